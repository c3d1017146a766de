#include "puzzles/api/tutorial.h"
#include "app/api/audio.h"
#include "app/api/localization.h"
#include "interaction/api/interactable.h"
#include "interaction/api/selection.h"
#include "platform/physics/collider.h"
#include "player/api/controls.h"
#include "state/api/checkable_events.h"
#include "state/api/settings.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"

namespace Tolbarrows::Game::Tutorial {
namespace {

using ::Tolbarrows::UI::Utilities::ViewExtensions::GetFirstViewOfType;

/// The message view picks its own colour and time for an all-zero colour.
constexpr Color defaultMessageColour{0, 0, 0, 0};
/// A life's curtain takes this long to lift once the player has the controls.
constexpr float curtainSeconds = 1.5f;

} // namespace

/// The in-level tutorial: a posture, hidden movement controls and the level's other interactions off, then its steps
/// in order, then a wait for its end event, the end of the game or a cancel. A death or a quit ends the current step
/// and the walk with false; the end of the game does the same with true; the end event alone lets the steps run out.
/// A run started by a trigger goes on while the trigger's object is inactive. One that `waitsForTheView` begins only
/// once the player can move and the curtain has lifted, for a trigger at a life's start fires while it is still down.
class Tutorial final : public Component, public virtual IGame {
    bool playerBeginStandUp = true;
    bool waitsForTheView = false;
    List<Ref<ControlsTutorial>> miniTutorials;
    List<Ref<IInteractable>> interactablesToDisable;
    List<Ref<ISelectable>> selectablesToDisable;
    List<Ref<SceneObject>> objectsToActive;
    List<std::string> eventsToFailOnBeginTutorial;
    std::string startTutorialMessage;
    std::string endTutorialMessage;
    std::string eventToEndTutorial;
    std::string endTutorialSound;

    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<IAudioProvider> audioProvider;
    Ref<IGameRestarter> gameRestarter;
    Ref<IPlayer> player;
    Ref<IGameInputControllerManager> gameInputControllerManager;

    List<Ref<IInteractable>> interactables;
    List<Ref<ISelectable>> selectables;
    Event<> cancelTutorialEvent;

    /// One subscription of a run, with the object whose event it is on.
    struct Handler {
        Ref<Object> holder;
        EventBase* event;
        Subscription subscription;
    };

    /// What one run shares with its handlers; every run makes its own.
    struct RunState {
        CompletionSource<bool> result;
        bool canContinue = true;
        Ref<ControlsTutorial> mt;
        Ref<IGameMessageView> messageView;
        Ref<ICheckableSimpleEvent> endEvent;
        std::vector<Handler> handlers;
    };

public:
    COMPONENT(Tutorial, Component, FIELD(playerBeginStandUp), FIELD(waitsForTheView), FIELD(miniTutorials),
              FIELD(interactablesToDisable), FIELD(selectablesToDisable), FIELD(objectsToActive),
              FIELD(eventsToFailOnBeginTutorial), FIELD(startTutorialMessage), FIELD(endTutorialMessage),
              FIELD(eventToEndTutorial), FIELD(endTutorialSound), SERVICE(checkableEventsProvider), SERVICE(canvasRoot),
              SERVICE(localizationService), SERVICE(audioProvider), SERVICE(gameRestarter), SERVICE(player),
              SERVICE(gameInputControllerManager), OPERATION(QuitTutorial));

    Task<bool> PlayGameSequence(CancellationToken token) override {
        const auto run = std::make_shared<RunState>();
        std::exception_ptr error;
        try {
            co_await Begin(run, token);
            co_await WalkMiniTutorials(run, token);
            // The lessons give back only the controls that they teach; the posture buttons that the start hid come
            // back with them once the last is over, for the way out of the tutorial's room may need a crouch. A run
            // stopped by a death or the game's end leaves that to the next life's controls.
            if (run->canContinue && player->Alive())
                co_await gameInputControllerManager->ShowMovementControlsView(player->IsStanding(), token);
        } catch (...) {
            error = std::current_exception();
        }
        if (error) {
            // A broken step must not leave the level without its interactions and the player without controls.
            Unsubscribe(*run);
            Restore();
            co_await gameInputControllerManager->ShowMovementControlsView(player->IsStanding(), token);
            std::rethrow_exception(error);
        }
        const bool result = co_await run->result;
        Unsubscribe(*run);
        if (result)
            Celebrate(*run, token);
        Restore();
        co_return result;
    }

    /// An entry for a control or an animation event of the scene; outside a run it does nothing.
    void QuitTutorial() { cancelTutorialEvent(); }

private:
    Task<> Begin(std::shared_ptr<RunState> run, CancellationToken token) {
        if (waitsForTheView) {
            co_await WaitUntil([this] { return player->CanMove(); });
            co_await Wait::Seconds(curtainSeconds, token);
        }
        run->messageView = GetFirstViewOfType<IGameMessageView>(canvasRoot->GameViews());
        if (run->messageView)
            Detach(run->messageView->ShowMessage(localizationService->GetLocalizedText(startTutorialMessage), token,
                                                 defaultMessageColour));
        if (playerBeginStandUp && !player->IsStanding())
            co_await player->StandUp(token);
        else if (!playerBeginStandUp && player->IsStanding())
            co_await player->BendDown(token);
        co_await HideWhatTheLessonsTeach(token);
        SwitchOffTheLevel();
        run->endEvent = checkableEventsProvider->GetCheckableEvent(eventToEndTutorial);
        if (!miniTutorials.Empty())
            run->mt = miniTutorials[0];
        for (const std::string& name : eventsToFailOnBeginTutorial)
            checkableEventsProvider->GetCheckableEvent(name)->Fail();
        Subscribe(run);
    }

    void SwitchOffTheLevel() {
        interactables = {};
        for (const Ref<IInteractable>& entry : interactablesToDisable)
            if (entry)
                if (const Ref<IInteractable> interactable = ObjectOf(entry)->Find<IInteractable>())
                    interactables.Add(interactable);
        selectables = {};
        for (const Ref<ISelectable>& entry : selectablesToDisable)
            if (entry)
                if (const Ref<ISelectable> selectable = ObjectOf(entry)->Find<ISelectable>())
                    selectables.Add(selectable);
        for (const Ref<IInteractable>& interactable : interactables)
            interactable->SetEnabled(false);
        SetColliders(false);
        for (const Ref<SceneObject>& object : objectsToActive)
            if (object)
                object->SetActive(true);
    }

    void Restore() {
        for (const Ref<IInteractable>& interactable : interactables)
            if (interactable)
                interactable->SetEnabled(true);
        SetColliders(true);
        for (const Ref<SceneObject>& object : objectsToActive)
            if (object)
                object->SetActive(false);
    }

    void SetColliders(bool enabled) {
        for (const Ref<ISelectable>& selectable : selectables)
            if (selectable)
                for (const Ref<Collider>& collider : selectable->Collider())
                    if (collider)
                        collider->EnableComponent(enabled);
    }

    void Subscribe(const std::shared_ptr<RunState>& run) {
        const std::weak_ptr<RunState> weak = run;
        const auto end = [weak] {
            if (const auto state = weak.lock(); state && !state->result.IsCompleted())
                state->result.TrySetResult(true);
        };
        // The end of the game also ends the waiting step, or its handlers would outlive the level.
        const auto endGame = [weak, end] {
            end();
            if (const auto state = weak.lock())
                StopWalk(*state);
        };
        const auto cancel = [weak] {
            if (const auto state = weak.lock()) {
                state->result.TrySetResult(false);
                StopWalk(*state);
            }
        };
        run->handlers = {
            {gameRestarter, &gameRestarter->OnEndGame, gameRestarter->OnEndGame.Subscribe(this, endGame)},
            {run->endEvent, &run->endEvent->OnAchieve, run->endEvent->OnAchieve.Subscribe(this, end)},
            {player, &player->OnKilledByEnemy, player->OnKilledByEnemy.Subscribe(this, cancel)},
            {this, &cancelTutorialEvent, cancelTutorialEvent.Subscribe(this, cancel)},
        };
    }

    static void StopWalk(RunState& run) {
        run.canContinue = false;
        if (run.mt)
            run.mt->EndTutorial();
    }

    /// The stick goes until its lesson brings it back. The look area stays, as the first line asks the player to look
    /// around as well as walk: hidden, it turned the mouse and the swipe off until the first step. So does the posture
    /// button: no lesson brings it back, and without it the player could not crouch until his next life.
    Task<> HideWhatTheLessonsTeach(CancellationToken token) {
        const Ref<IGameInputController> controls = gameInputControllerManager->GameInputController();
        if (controls && controls->MovementInput())
            co_await controls->MovementInput()->Hide(token);
    }

    static void Unsubscribe(RunState& run) {
        for (const Handler& handler : run.handlers)
            if (handler.holder)
                handler.event->Unsubscribe(handler.subscription);
        run.handlers.clear();
    }

    Task<> WalkMiniTutorials(std::shared_ptr<RunState> run, CancellationToken token) {
        for (const Ref<ControlsTutorial>& miniTutorial : List<Ref<ControlsTutorial>>(miniTutorials)) {
            if (!run->canContinue)
                break;
            if (!player->Alive())
                continue;
            run->mt = miniTutorial;
            co_await miniTutorial->PlayGameSequence(token);
        }
    }

    void Celebrate(const RunState& run, CancellationToken token) {
        if (!endTutorialMessage.empty() && run.messageView)
            Detach(run.messageView->ShowMessage(localizationService->GetLocalizedText(endTutorialMessage), token,
                                                defaultMessageColour));
        audioProvider->PlaySound(endTutorialSound);
    }
};

/// Keeps its object, such as the tutorial's trigger, only in games where the player ticked the bool setting; in the
/// others the object goes inactive as the level starts.
class ActiveOnlyIfSettingIsOn final : public Component {
    std::string propertyName = "Tutorial";
    Ref<ISettings> settings;

public:
    COMPONENT(ActiveOnlyIfSettingIsOn, Component, FIELD(propertyName), SERVICE(settings));

protected:
    void Start() override {
        if (!settings->GetBoolProperty(propertyName))
            Owner().SetActive(false);
    }
};

} // namespace Tolbarrows::Game::Tutorial
