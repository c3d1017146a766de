#include "puzzles/api/starting_puzzles.h"
#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "app/api/scene_helpers.h"
#include "app/api/time_adapter.h"
#include "cutscenes/api/cutscenes.h"
#include "interaction/api/interactable_component.h"
#include "interaction/api/items.h"
#include "interaction/api/selection.h"
#include "player/api/hands.h"
#include "player/api/player.h"
#include "puzzles/rides/item_position_restorer.h"
#include "puzzles/swapping/player_swapper.h"
#include "state/api/checkable_events.h"
#include "state/api/route_configuration.h"
#include "state/api/settings.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"
#include "ui/api/transition.h"

namespace Tolbarrows::Game::Puzzles {
namespace {

/// The time the transition view keeps over a cutscene's remaining fade.
constexpr float transitionMarginSeconds = 0.1f;
constexpr float transitionHideSeconds = 0.5f;

} // namespace

/// One starting situation of the level. Showing it achieves and fails its events, brings its objects back unconsumed
/// on a visible layer, switches its interactables and may put the level's items back; hiding it only hides its
/// objects.
class FirstPuzzle : public Component, public virtual IPuzzle {
    Ref<Transform> playerPuzzleTransform;
    bool beginStandingUp = true;
    bool beginVisible = false;
    List<Ref<SceneObject>> objectsInPuzzle;
    List<Ref<SceneObject>> objectsToDisable;
    List<Ref<IInteractable>> interactablesToEnable;
    List<Ref<IInteractable>> interactablesToDisable;
    List<std::string> checkableEventsToFail;
    Ref<ItemPositionRestorer> itemPositionRestorer;
    List<std::string> checkableEventsToAchieveOnShowPuzzle;
    std::string checkableEventToFailOnShowPuzzle;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(FirstPuzzle, Component, FIELD(playerPuzzleTransform), FIELD(beginStandingUp), FIELD(beginVisible),
              FIELD(objectsInPuzzle), FIELD(objectsToDisable), FIELD(interactablesToEnable),
              FIELD(interactablesToDisable), FIELD(checkableEventsToFail), FIELD(itemPositionRestorer),
              FIELD(checkableEventsToAchieveOnShowPuzzle), FIELD(checkableEventToFailOnShowPuzzle),
              SERVICE(checkableEventsProvider), OPERATION(ShowPuzzle), OPERATION(HidePuzzle));

    Ref<Transform> PlayerPuzzleTransform() const override { return playerPuzzleTransform; }
    bool BeginStandingUp() const override { return beginStandingUp; }
    bool PlayerIsVisible() const override { return beginVisible; }

    void ShowPuzzle() override {
        for (const std::string& name : checkableEventsToAchieveOnShowPuzzle)
            Event(name)->Achieve();
        if (!checkableEventToFailOnShowPuzzle.empty())
            Event(checkableEventToFailOnShowPuzzle)->Fail();
        for (const Ref<SceneObject>& object : objectsInPuzzle)
            if (object)
                Bring(object);
        for (const Ref<SceneObject>& object : objectsToDisable)
            if (object)
                object->SetActive(false);
        SetEnabled(interactablesToEnable, true);
        SetEnabled(interactablesToDisable, false);
        for (const std::string& name : checkableEventsToFail)
            Event(name)->Fail();
        if (itemPositionRestorer)
            itemPositionRestorer->RestoreItems();
    }

    void HidePuzzle() override {
        for (const Ref<SceneObject>& object : objectsInPuzzle)
            if (object)
                object->SetActive(false);
    }

    void SetPuzzleShown() override { OnPuzzleShown(); }

private:
    Ref<ICheckableSimpleEvent> Event(const std::string& name) {
        return checkableEventsProvider->GetCheckableEvent(name);
    }

    static void Bring(const Ref<SceneObject>& object) {
        object->SetActive(true);
        const Layer defaultLayer = Layer::Named("Default");
        if (const Layer layer = object->GetLayer(); layer != defaultLayer && layer != Layer::Named("NotCutscenes"))
            LayerUtils::ChangeLayers(object, defaultLayer);
        if (const Ref<IConsumable> consumable = object->Find<IConsumable>())
            consumable->SetConsumed(false);
    }

    static void SetEnabled(const List<Ref<IInteractable>>& interactables, bool enabled) {
        for (const Ref<IInteractable>& interactable : interactables)
            if (interactable)
                interactable->SetEnabled(enabled);
    }
};

/// Starting situations found below it, drawn at random or taken in turn. The first one collected is current from the
/// start, so the first random draw never gives it while there are others.
class FirstPuzzleManager : public Component, public virtual IFirstPuzzleManager {
protected:
    List<Ref<IPuzzle>> puzzles;
    Ref<IPuzzle> currentPuzzle;
    int nNextPuzzle = 0;

    void Awake() override {
        puzzles = GetPuzzles();
        if (!puzzles.Empty())
            currentPuzzle = puzzles[0];
    }

public:
    COMPONENT(FirstPuzzleManager, Component, OPERATION(ShowRandomPuzzle), OPERATION(ShowNextPuzzle),
              OPERATION(ShowTutorialPuzzle));

    Ref<Transform> PlayerPuzzleTransform() const override { return currentPuzzle->PlayerPuzzleTransform(); }
    bool PuzzlePlayerBeginStandingUp() const override { return currentPuzzle->BeginStandingUp(); }
    bool PlayerIsVisible() const override { return currentPuzzle->PlayerIsVisible(); }
    void SetCurrentPuzzleShown() override { currentPuzzle->SetPuzzleShown(); }

    /// Never the same one twice in a row until every other one was drawn; after a refill the last can come again.
    void ShowRandomPuzzle() override {
        HideAll();
        if (currentPuzzle)
            puzzles.Remove(currentPuzzle);
        if (puzzles.Empty())
            puzzles = GetPuzzles();
        Show(puzzles[Random::Range(0, puzzles.Count())]);
    }

    void ShowNextPuzzle() override {
        HideAll();
        if (nNextPuzzle >= puzzles.Count())
            nNextPuzzle = 0;
        Show(puzzles[nNextPuzzle]);
        ++nNextPuzzle;
    }

    /// The first puzzle; the next one in turn is then the second.
    void ShowTutorialPuzzle() override {
        HideAll();
        nNextPuzzle = 0;
        Show(puzzles[0]);
        nNextPuzzle = 1;
    }

    /// A new list, of the puzzles on this object and its active descendants at this moment.
    virtual List<Ref<IPuzzle>> GetPuzzles() { return FindAllInChildren<IPuzzle>(); }

private:
    void HideAll() {
        for (const Ref<IPuzzle>& puzzle : puzzles)
            puzzle->HidePuzzle();
    }

    void Show(const Ref<IPuzzle>& puzzle) {
        currentPuzzle = puzzle;
        puzzle->ShowPuzzle();
    }
};

/// A list of starting situations that play can replace; a manager sees a replacement only at its next refill.
class PuzzleListProvider final : public Component {
    List<Ref<FirstPuzzle>> firstPuzzles;

public:
    COMPONENT(PuzzleListProvider, Component, FIELD(firstPuzzles));

    List<Ref<IPuzzle>> GetPuzzles() const { return List<Ref<IPuzzle>>(firstPuzzles); }
    void SetPuzzles(List<Ref<FirstPuzzle>> list) { firstPuzzles = std::move(list); }
};

class FirstPuzzleManagerUsingProvider final : public FirstPuzzleManager {
    Ref<PuzzleListProvider> puzzlesProvider;

public:
    COMPONENT(FirstPuzzleManagerUsingProvider, FirstPuzzleManager, FIELD(puzzlesProvider));

    List<Ref<IPuzzle>> GetPuzzles() override { return puzzlesProvider->GetPuzzles(); }
};

/// The starting situations of one playable character, taken in turn.
struct PlayerFirstPuzzles {
    /// For the designers; the position in the manager's list is the character's id.
    int playerID = 0;
    int nextPuzzle = 0;
    List<Ref<FirstPuzzle>> firstPuzzles;

    RECORD(FIELD(playerID), FIELD(nextPuzzle), FIELD(firstPuzzles));

    Ref<IPuzzle> GetNextPuzzle() {
        const Ref<IPuzzle> puzzle = firstPuzzles[nextPuzzle];
        nextPuzzle = (nextPuzzle + 1) % firstPuzzles.Count();
        return puzzle;
    }
};

/// The tutorial situation first, then the next situation of the character being played, each character keeping its
/// own turn. It needs a list for every id the swapper can hold, and the swapper even with one character.
class FirstPuzzleManager2Players final : public Component, public virtual IFirstPuzzleManager {
    Ref<PlayerSwapper> playerSwapper;
    Ref<FirstPuzzle> tutorialFirstPuzzle;
    List<PlayerFirstPuzzles> playerPuzzles;
    Ref<IPuzzle> currentPuzzle;

public:
    COMPONENT(FirstPuzzleManager2Players, Component, FIELD(playerSwapper), FIELD(tutorialFirstPuzzle),
              FIELD(playerPuzzles), OPERATION(ShowNextPuzzle), OPERATION(ShowTutorialPuzzle));

    Ref<Transform> PlayerPuzzleTransform() const override { return currentPuzzle->PlayerPuzzleTransform(); }
    bool PuzzlePlayerBeginStandingUp() const override { return currentPuzzle->BeginStandingUp(); }
    bool PlayerIsVisible() const override { return currentPuzzle->PlayerIsVisible(); }
    void SetCurrentPuzzleShown() override { currentPuzzle->SetPuzzleShown(); }

    void ShowRandomPuzzle() override {}

    void ShowNextPuzzle() override {
        if (playerPuzzles.Empty())
            return;
        HideAll();
        currentPuzzle = playerPuzzles[playerSwapper->CurrentPlayerID()].GetNextPuzzle();
        currentPuzzle->ShowPuzzle();
    }

    void ShowTutorialPuzzle() override {
        if (playerPuzzles.Empty())
            return;
        HideAll();
        currentPuzzle = tutorialFirstPuzzle;
        currentPuzzle->ShowPuzzle();
    }

private:
    void HideAll() {
        for (const PlayerFirstPuzzles& entry : playerPuzzles)
            for (const Ref<FirstPuzzle>& puzzle : entry.firstPuzzles)
                if (puzzle)
                    puzzle->HidePuzzle();
    }
};

/// Gives a puzzle-list provider another list when its object is used.
class SetPuzzlesProviderOnInteract final : public OnInteract {
    Ref<PuzzleListProvider> puzzleListProvider;
    List<Ref<FirstPuzzle>> firstPuzzles;

public:
    COMPONENT(SetPuzzlesProviderOnInteract, OnInteract, FIELD(puzzleListProvider), FIELD(firstPuzzles));

    Task<> DoOnInteract(CancellationToken) override {
        puzzleListProvider->SetPuzzles(firstPuzzles);
        return {};
    }
};

/// Uses, without waiting, each listed interactable whose mandatory event is achieved; `needAchieved` is not read.
class FirstPuzzlesStateChecker final : public Component, public virtual IFirstPuzzlesStateChecker {
    List<InteractableByCheckableEvent> interactables;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ICancellationTokenProvider> cancellationTokenProvider;

public:
    COMPONENT(FirstPuzzlesStateChecker, Component, FIELD(interactables), SERVICE(checkableEventsProvider),
              SERVICE(cancellationTokenProvider), OPERATION(CheckCompletedPuzles));

    void CheckCompletedPuzles() override {
        for (const InteractableByCheckableEvent& entry : interactables)
            if (checkableEventsProvider->GetCheckableEvent(entry.mandatoryEventToInteract)->Achieved())
                Detach(entry.interactable->Interact(cancellationTokenProvider->GetToken()));
    }
};

/// Plays a cutscene when the starting situation on its object is shown, and covers its end with the transition view.
class PlayCutsceneOnPuzzleShown final : public Component {
    std::string cutsceneName;
    float fadeTime = 1;
    Ref<IPuzzle> puzzle;
    Ref<ICutsceneManager> cutsceneManager;
    Ref<ISceneTransitionView> transitionView;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(PlayCutsceneOnPuzzleShown, Component, FIELD(cutsceneName), FIELD(fadeTime), SERVICE(cutsceneManager),
              SERVICE(transitionView), SERVICE(ctProvider));

protected:
    void Start() override {
        puzzle = Find<IPuzzle>();
        if (puzzle)
            puzzle->OnPuzzleShown.Subscribe(this, &PlayCutsceneOnPuzzleShown::PlayCutscene);
    }

private:
    Task<> PlayCutscene() {
        const CancellationToken token = ctProvider->GetToken();
        co_await cutsceneManager->PlayCutscene(cutsceneName, fadeTime, true, true, token);
        const Ref<ICutscene> cutscene = cutsceneManager->Cutscenes().FirstOrDefault(
            [this](const Ref<ICutscene>& candidate) { return candidate->CutSceneName() == cutsceneName; });
        // The manager has only logged an unknown name.
        if (!cutscene)
            co_return;
        const float timeLeft = fadeTime == 0 ? 0 : cutscene->LeftTime();
        co_await transitionView->Show(timeLeft + transitionMarginSeconds, token);
        cutsceneManager->StopCutscene(cutsceneName);
        Detach(transitionView->Hide(transitionHideSeconds, token));
    }
};

/// Tells the player where a life begins, when the starting situation on its object is shown: a title and lines in the
/// game's message lines, `delaySeconds` after the life has begun, as the curtain lifts, unless it has ended meanwhile.
/// "{0}" in a line is the number of lives left. When the player was caught holding something, `heldItemLine` (with
/// "{0}" the thing's name) says what became of it, told before the line at `heldItemLineIndex`: the catch drops it,
/// and it stays in the level to be found again.
class ShowMessageOnPuzzleShown final : public Component {
    std::string title;
    List<std::string> lines;
    float delaySeconds = 1.25f;
    float showSeconds = 6;
    std::string heldItemLine;
    int heldItemLineIndex = 1;
    Ref<IPuzzle> puzzle;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<::Tolbarrows::Data::ISettings> settings;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<Player::IPlayer> player;

public:
    COMPONENT(ShowMessageOnPuzzleShown, Component, FIELD(title), FIELD(lines), FIELD(delaySeconds), FIELD(showSeconds),
              FIELD(heldItemLine), FIELD(heldItemLineIndex), SERVICE(canvasRoot), SERVICE(localizationService),
              SERVICE(settings), SERVICE(timeAdapter), SERVICE(ctProvider), OPTIONAL_SERVICE(player));

protected:
    void Start() override {
        puzzle = Find<IPuzzle>();
        if (puzzle)
            puzzle->OnPuzzleShown.Subscribe(this, &ShowMessageOnPuzzleShown::Tell);
        if (player && !heldItemLine.empty()) {
            // The Warden's grab knocks the held thing from the hand as it begins, a moment before the catch is told.
            if (const Ref<Player::IItemsGrabber> hands = player->ItemsGrabber())
                hands->OnItemDropped.Subscribe(this, [this, hands] {
                    dropped = hands->CurrentItem();
                    droppedAt = Time::RealTime();
                });
            player->OnCatched.Subscribe(this, [this] {
                const Ref<Player::IItemsGrabber> hands = player->ItemsGrabber();
                const bool justDropped = Time::RealTime() - droppedAt <= catchDropSeconds;
                lost = justDropped && hands && !hands->CarryingItem() ? dropped : nullptr;
            });
        }
    }

    void OnDestroy() override {
        if (puzzle)
            puzzle->OnPuzzleShown.UnsubscribeAll(this);
        if (player) {
            player->OnCatched.UnsubscribeAll(this);
            if (const Ref<Player::IItemsGrabber> hands = player->ItemsGrabber())
                hands->OnItemDropped.UnsubscribeAll(this);
        }
    }

private:
    Task<> Tell() {
        const CancellationToken token = ctProvider->GetToken();
        const int livesLeft = settings->CurrentGameLifes();
        co_await timeAdapter->Delay(static_cast<int>(delaySeconds * 1000), token);
        // A life that ended meanwhile has nothing more to be told.
        if (settings->CurrentGameLifes() != livesLeft)
            co_return;
        const auto view = ::Tolbarrows::UI::Utilities::ViewExtensions::GetFirstViewOfType<
            ::Tolbarrows::Views::IMultipleLinesGameMessageView>(canvasRoot->GameViews());
        if (!view)
            co_return;
        const std::string lives = std::to_string(livesLeft);
        List<std::string> texts;
        for (const std::string& line : lines)
            texts.Add(Strings::ReplaceAll(localizationService->GetLocalizedText(line), "{0}", lives));
        if (const std::string held = LostItemName(); !held.empty()) {
            List<std::string> told;
            const int at = std::clamp(heldItemLineIndex, 0, static_cast<int>(texts.Count()));
            for (int index = 0; index <= static_cast<int>(texts.Count()); ++index) {
                if (index == at)
                    told.Add(Strings::ReplaceAll(localizationService->GetLocalizedText(heldItemLine), "{0}", held));
                if (index < static_cast<int>(texts.Count()))
                    told.Add(texts[index]);
            }
            texts = std::move(told);
        }
        lost = nullptr;
        co_await view->ShowMessage(localizationService->GetLocalizedText(title), std::move(texts), showSeconds, token);
    }

    /// The name, as its label shows it, of what the last catch made the player drop; empty if nothing.
    std::string LostItemName() {
        if (!lost)
            return {};
        const Ref<SceneObject> item = ObjectOf(lost);
        const Ref<Interaction::ISelectable> label = item ? item->Find<Interaction::ISelectable>() : nullptr;
        return label ? localizationService->GetLocalizedText(label->ItemName()) : std::string();
    }

    /// How long before the catch is told a drop counts as the catch's.
    static constexpr double catchDropSeconds = 2;

    Ref<Interaction::IGrabbable> dropped;
    Ref<Interaction::IGrabbable> lost;
    double droppedAt = -1000;
};

/// Holds a route and the route behaviours of its objects for the designers; it does nothing in play.
class RoutePuzzleManager final : public Component {
    Ref<RouteConfiguration> route;
    /// Components of the route behaviours.
    List<Ref<Component>> objectsInThisRoute;

public:
    COMPONENT(RoutePuzzleManager, Component, FIELD(route), FIELD(objectsInThisRoute));

    void ShowComponents() {}
    void PrepareList(Ref<RouteConfiguration>) {}
};

} // namespace Tolbarrows::Game::Puzzles
