/*
 * Plays tutorial steps as coroutines that show an input or a message and return a bool. Steps that
 * wait for the player share one completion source: each play replaces it first, shows its view,
 * subscribes to the view's action event and then awaits its own copy. The action completes it with
 * true, the player's death with false, and whichever comes first decides. The two message steps
 * never wait on that source and return true once their message call is over.
 */
#include "app/api/localization.h"
#include "player/api/controls.h"
#include "puzzles/api/tutorial.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"
#include "ui/api/overlays.h"

namespace Tolbarrows::Game::Tutorial {
namespace {

using ::Tolbarrows::UI::Utilities::ViewExtensions::GetFirstViewOfType;

constexpr Color defaultMessageColour{0, 0, 0, 0};

// Finds a view the step cannot do without and throws when the canvas has none, so callers use the
// result without a test; the second argument only names the view in the error text.
template <class View>
Ref<View> RequireView(const Ref<ICanvasRoot>& canvasRoot, std::string_view what) {
    const Ref<View> view = GetFirstViewOfType<View>(canvasRoot->GameViews());
    if (!view)
        throw std::runtime_error("The canvas has no " + std::string(what));
    return view;
}

} // namespace

void ControlsTutorial::Start() {
    player->OnKilledByEnemy.Subscribe(this, &ControlsTutorial::EndTutorial);
}

// Gives up the step in progress with false. The subscription made in Start goes with the first
// death, so a later one does not come here.
void ControlsTutorial::EndTutorial() {
    if (player)
        player->OnKilledByEnemy.Unsubscribe(this, &ControlsTutorial::EndTutorial);
    tcs.TrySetResult(false);
}

void ControlsTutorial::ActionBegin() {
    tcs.TrySetResult(true);
}

/// Shows the movement controls and waits for the first step, with the stick or keys highlighted meanwhile.
class PlayerMovementControlTutorial final : public ControlsTutorial {
    Ref<IGameInputControllerManager> gameInputControllerManager;

public:
    COMPONENT(PlayerMovementControlTutorial, ControlsTutorial, SERVICE(gameInputControllerManager));

    Task<bool> PlayGameSequence(CancellationToken token) override {
        // A fresh source comes before anything is awaited: a result left from an earlier play
        // cannot end this one, and a death while the input is still being shown is kept, so that
        // the later await returns false at once.
        const CompletionSource<bool> play = tcs = {};
        co_await gameInputControllerManager->ShowMovePlayerInput(token);
        const Ref<IGameMovementInputView> movement = gameInputControllerManager->GameInputController()->MovementInput();
        movement->SetHighLight(true);
        const Subscription handler = movement->OnActionBegin.Subscribe(this, &ControlsTutorial::ActionBegin);
        const bool value = co_await play;
        // Tested again because the view may have gone during the wait. Both outcomes take the
        // highlight off.
        if (movement) {
            movement->OnActionBegin.Unsubscribe(handler);
            movement->SetHighLight(false);
        }
        co_return value;
    }
};

/// Shows the look controls under the touch-screen tutorial overlay and waits for the first look.
class CameraControlTutorial final : public ControlsTutorial {
    Ref<ICanvasRoot> canvasRoot;
    Ref<IGameInputControllerManager> gameInputControllerManager;

public:
    COMPONENT(CameraControlTutorial, ControlsTutorial, SERVICE(canvasRoot), SERVICE(gameInputControllerManager));

    Task<bool> PlayGameSequence(CancellationToken token) override {
        const CompletionSource<bool> play = tcs = {};
        // Looked up before anything is shown, so a canvas without the overlay fails the step
        // before the look controls appear.
        const Ref<ITouchScreenTutorialView> overlay =
            RequireView<ITouchScreenTutorialView>(canvasRoot, "touch-screen tutorial view");
        co_await overlay->Show(token);
        co_await gameInputControllerManager->ShowMoveCameraInput(token);
        const Ref<IGameLookInputView> look = gameInputControllerManager->GameInputController()->LookInput();
        const Subscription handler = look->OnActionBegin.Subscribe(this, &ControlsTutorial::ActionBegin);
        const bool value = co_await play;
        if (look)
            look->OnActionBegin.Unsubscribe(handler);
        // Hidden after a death too, since the false result takes the same path.
        co_await overlay->Hide(token);
        co_return value;
    }
};

/// Teaches one posture button. Nothing is shown when the player is in the posture already; at the end the other
/// posture's button loses its highlight, while the taught one keeps it.
class PostureControlTutorial : public ControlsTutorial {
protected:
    Ref<IGameInputControllerManager> gameInputControllerManager;

    // With standUp true the step is skipped for a standing player; for one who is not standing it
    // teaches the stand-up button and treats bend-down as the other.
    Task<bool> PlayPosture(bool standUp, CancellationToken token) {
        const CompletionSource<bool> play = tcs = {};
        if (player->IsStanding() == standUp)
            co_return true;
        const Ref<IGameInputController> controls = gameInputControllerManager->GameInputController();
        const Ref<IGameInputView> taught = standUp ? controls->StandUpInputView() : controls->BendDownInputView();
        const Ref<IGameInputView> other = standUp ? controls->BendDownInputView() : controls->StandUpInputView();
        co_await taught->Show(token);
        taught->SetHighLight(true);
        const Subscription handler = taught->OnActionBegin.Subscribe(this, &ControlsTutorial::ActionBegin);
        const bool value = co_await play;
        if (taught)
            taught->OnActionBegin.Unsubscribe(handler);
        // An earlier posture step leaves its button highlighted: after a bend-down step, the
        // stand-up step turns the bend-down highlight off here.
        if (other)
            other->SetHighLight(false);
        co_return value;
    }

public:
    COMPONENT(PostureControlTutorial, ControlsTutorial, SERVICE(gameInputControllerManager));
};

class StandUpControlTutorial final : public PostureControlTutorial {
public:
    COMPONENT(StandUpControlTutorial, PostureControlTutorial);
    Task<bool> PlayGameSequence(CancellationToken token) override { return PlayPosture(true, token); }
};

class BendDownControlTutorial final : public PostureControlTutorial {
public:
    COMPONENT(BendDownControlTutorial, PostureControlTutorial);
    Task<bool> PlayGameSequence(CancellationToken token) override { return PlayPosture(false, token); }
};

/// Points at the hint book's button with a message. A player who opens the book before the step gets no step; the
/// highlight stays until the message line hides or shows its next message. It never listens for the player's death.
class HintsButtonTutorial final : public ControlsTutorial {
    std::string text;
    float duration = 4;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<IGameInputControllerManager> gameInputControllerManager;
    Ref<IGameMessageView> gameMessageView;
    // Set by opening the book or by playing the step, so the step plays at most once for this
    // component.
    bool tutorialCanceled = false;
    Ref<IGameInputView> listenedButton;
    Ref<IGameInputView> highlightedButton;

public:
    COMPONENT(HintsButtonTutorial, ControlsTutorial, FIELD(text), FIELD(duration), SERVICE(canvasRoot),
              SERVICE(localizationService), SERVICE(gameInputControllerManager));

    Task<bool> PlayGameSequence(CancellationToken token) override {
        if (tutorialCanceled)
            co_return true;
        tutorialCanceled = true;
        gameMessageView = GetFirstViewOfType<IGameMessageView>(canvasRoot->GameViews());
        StopListening();
        // Fetched anew, as the controller may have changed since Start; the button listened to is
        // therefore kept apart from the one highlighted.
        highlightedButton = gameInputControllerManager->GameInputController()->OpenHintsInputButton();
        highlightedButton->SetHighLight(true);
        if (!gameMessageView)
            throw std::runtime_error("The canvas has no message view");
        // Subscribed before the message is shown, so a hide that comes while ShowMessage is still
        // awaited also ends the highlight.
        gameMessageView->OnHide.Subscribe(this, &HintsButtonTutorial::StopHighlight);
        gameMessageView->OnShowMessage.Unsubscribe(this, &HintsButtonTutorial::StopHighlight);
        co_await gameMessageView->ShowMessage(localizationService->GetLocalizedText(text), duration, token,
                                              defaultMessageColour);
        // Subscribed only after the step's own message, which could otherwise end the highlight by
        // being shown. If the hide has come already, the next message just switches the highlight
        // off a second time.
        if (gameMessageView)
            gameMessageView->OnShowMessage.Subscribe(this, &HintsButtonTutorial::StopHighlight);
        co_return true;
    }

protected:
    void Start() override {
        listenedButton = gameInputControllerManager->GameInputController()->OpenHintsInputButton();
        if (listenedButton)
            listenedButton->OnActionBegin.Subscribe(this, &HintsButtonTutorial::CancelTutorial);
    }

private:
    void CancelTutorial() {
        StopListening();
        tutorialCanceled = true;
    }

    void StopListening() {
        if (listenedButton)
            listenedButton->OnActionBegin.Unsubscribe(this, &HintsButtonTutorial::CancelTutorial);
    }

    // Whichever event comes first removes both subscriptions; the one left over would otherwise
    // switch the highlight off again at some later time.
    void StopHighlight() {
        if (gameMessageView) {
            gameMessageView->OnHide.Unsubscribe(this, &HintsButtonTutorial::StopHighlight);
            gameMessageView->OnShowMessage.Unsubscribe(this, &HintsButtonTutorial::StopHighlight);
        }
        if (highlightedButton)
            highlightedButton->SetHighLight(false);
    }
};

/// A message for its duration; the step always succeeds.
class ShowTextTutorial final : public ControlsTutorial {
    std::string text;
    float duration = 2;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;

public:
    COMPONENT(ShowTextTutorial, ControlsTutorial, FIELD(text), FIELD(duration), SERVICE(canvasRoot),
              SERVICE(localizationService));

    // A canvas without a message view ends the step with an exception, not with false.
    Task<bool> PlayGameSequence(CancellationToken token) override {
        const Ref<IGameMessageView> view = RequireView<IGameMessageView>(canvasRoot, "message view");
        co_await view->ShowMessage(localizationService->GetLocalizedText(text), duration, token, defaultMessageColour);
        co_return true;
    }
};

} // namespace Tolbarrows::Game::Tutorial
