/*
 * Shows, hides and swaps the on-screen control sets and points the input actions at the set in
 * use. The manager collects its sets in `Awake` and keeps one of them current, and its show and
 * hide methods act on that one. `ShowControlsView` also stores its token, which later calls
 * without a token of their own reuse. A switch hides the old set, rebinds the actions, then shows
 * the new set with the visibility of some buttons carried over. The switcher component starts such
 * a switch from a key or, for simulated touch, at the start.
 */
#include "player/api/controls.h"
#include "player/input/input_actions.h"
#include "ui/api/view.h"

#include "platform/input/input.h"

namespace Tolbarrows::Game::Input {

namespace {

// A missing view adds no task, so a control set may leave out buttons that are shown through this
// helper.
void StartShow(List<Task<>>& tasks, const Ref<IWindow>& view, CancellationToken token) {
    if (view)
        tasks.Add(view->Show(token));
}

void StartHide(List<Task<>>& tasks, const Ref<IWindow>& view, CancellationToken token) {
    if (view)
        tasks.Add(view->Hide(token));
}

} // namespace

/// Owns the control sets and the current one. The second set of the list is current from the start. Showing the
/// controls and switching sets re-bind every input action to the current set.
class GameInputControllerManager final : public Component, public virtual IGameInputControllerManager {
    Ref<View> canvasView;
    List<Ref<InputAction>> inputActions;
    List<Ref<View>> gameInputViews;
    List<Ref<SceneObject>> gameInputControllersObjects;
    // Kept in the same order as `gameInputControllersObjects`; the number given to
    // `ChangeControls` is an index into this list.
    List<Ref<IGameInputController>> gameInputControllers;
    Ref<IGameInputController> currentGameInputController;
    // The token of the latest `ShowControlsView`, used by `ForceHide` and `ChangeControls`, which
    // receive none.
    CancellationToken cancellationToken;

protected:
    void Awake() override {
        for (const Ref<SceneObject>& controllerObject : gameInputControllersObjects)
            gameInputControllers.Add(controllerObject->Find<IGameInputController>());
        // At least two sets must be configured, since index 1 is read without a check. Until this
        // line has run there is no current set, and the methods that use it must not be called.
        currentGameInputController = gameInputControllers[1];
    }

public:
    COMPONENT(GameInputControllerManager, Component, FIELD(canvasView), FIELD(inputActions), FIELD(gameInputViews),
              FIELD(gameInputControllersObjects));

    List<Ref<View>> GameInputViews() const override { return gameInputViews; }
    Ref<IGameInputController> GameInputController() const override { return currentGameInputController; }
    List<Ref<InputAction>> InputActions() const override { return inputActions; }

    Task<> ShowMoveCameraInput(CancellationToken token) override {
        co_await currentGameInputController->LookInput()->Show(token);
    }
    Task<> ShowMovePlayerInput(CancellationToken token) override {
        co_await currentGameInputController->MovementInput()->Show(token);
    }

    Task<> ShowControlsView(bool standingUp, CancellationToken token) override {
        cancellationToken = token;
        // Held in a local, so a switch during one of the waits below cannot mix buttons of two
        // sets in one call.
        const Ref<IGameInputController> controller = currentGameInputController;
        // The set's root view is waited for first; the buttons are then shown together.
        co_await controller->ControllerView()->Show(token);
        List<Task<>> shows;
        // A posture button is shown only when the set has both. With `standingUp` true it is the
        // bend-down button, as that is the move open to the player.
        if (controller->StandUpInputView() && controller->BendDownInputView())
            StartShow(shows, standingUp ? controller->BendDownInputView() : controller->StandUpInputView(), token);
        StartShow(shows, controller->PauseGameInputView(), token);
        StartShow(shows, controller->OpenHintsInputButton(), token);
        StartShow(shows, controller->TrapInputView(), token);
        StartShow(shows, controller->MovementInput(), token);
        StartShow(shows, controller->LookInput(), token);
        co_await WhenAll(std::move(shows));
        // Binds to the set that is current now, not to the local `controller`. If a switch
        // happened during the waits, the actions go to the new set.
        BindActions();
    }

    // The pause, movement and look views are not hidden one by one here, although
    // `ShowControlsView` shows them one by one.
    Task<> HideControlsView(CancellationToken token) override {
        const Ref<IGameInputController> controller = currentGameInputController;
        List<Task<>> hides;
        StartHide(hides, controller->ControllerView(), token);
        StartHide(hides, controller->StandUpInputView(), token);
        StartHide(hides, controller->BendDownInputView(), token);
        StartHide(hides, controller->OpenHintsInputButton(), token);
        StartHide(hides, controller->TrapInputView(), token);
        co_await WhenAll(std::move(hides));
    }

    // Crouched shows the stand-up button, standing the bend-down one, as `ShowControlsView` does.
    Task<> ShowMovementControlsView(bool standingUp, CancellationToken token) override {
        const Ref<IGameInputController> controller = currentGameInputController;
        List<Task<>> shows;
        if (controller->StandUpInputView() && controller->BendDownInputView())
            StartShow(shows, standingUp ? controller->BendDownInputView() : controller->StandUpInputView(), token);
        StartShow(shows, controller->MovementInput(), token);
        StartShow(shows, controller->LookInput(), token);
        co_await WhenAll(std::move(shows));
    }

    Task<> HideMovementControlsView(CancellationToken token) override {
        const Ref<IGameInputController> controller = currentGameInputController;
        List<Task<>> hides;
        // Both are hidden without asking which one is showing, so the caller need not know the
        // posture.
        if (controller->StandUpInputView() && controller->BendDownInputView()) {
            StartHide(hides, controller->StandUpInputView(), token);
            StartHide(hides, controller->BendDownInputView(), token);
        }
        StartHide(hides, controller->MovementInput(), token);
        StartHide(hides, controller->LookInput(), token);
        co_await WhenAll(std::move(hides));
    }

    Task<> ShowInteractionControlsView(CancellationToken token) override {
        co_await currentGameInputController->InteractInputView()->Show(0.0f, token);
    }
    Task<> HideInteractionControlsView(CancellationToken token) override {
        co_await currentGameInputController->InteractInputView()->Hide(0.0f, token);
    }

    Task<> ShowItemInfoView(std::string itemName, CancellationToken token) override {
        const Ref<IItemInfoView> itemInfo = currentGameInputController->ItemInfoView();
        // Set before the view is shown, so that it does not come up with the previous item's name.
        itemInfo->SetItemName(std::move(itemName));
        co_await itemInfo->Show(token);
    }
    Task<> HideItemInfoView(CancellationToken token) override {
        co_await currentGameInputController->ItemInfoView()->Hide(token);
    }

    Task<> Show(CancellationToken token) override { co_await canvasView->Show(token); }
    Task<> ShowInput(CancellationToken token) override { co_await canvasView->Show(token); }
    Task<> HideInput(CancellationToken token) override { co_await canvasView->Hide(token); }
    Task<> Hide(CancellationToken token) override {
        co_await canvasView->Hide(token);
        // Runs only after the hide has finished, unlike in `ForceHide`.
        currentGameInputController->MovementInput()->SetToOrigin();
    }

    // For callers that cannot wait: the hide is detached with the stored token, and the movement
    // input is reset without waiting for it to finish.
    void ForceHide() override {
        Detach(canvasView->Hide(0.0f, cancellationToken));
        currentGameInputController->MovementInput()->SetToOrigin();
    }

    Task<> ChangeControls() override {
        const int current = gameInputControllers.IndexOf(currentGameInputController);
        // Wraps round at the end of the list. With two sets, index 1 gives (1 + 1) % 2 = 0, and
        // the next call gives (0 + 1) % 2 = 1.
        co_await ChangeControls((current + 1) % gameInputControllers.Count());
    }

    // `nControls` must be a valid index, as it is not checked.
    Task<> ChangeControls(int nControls) override {
        // Copied, so the whole switch uses one token even if `ShowControlsView` stores another
        // during a wait.
        const CancellationToken token = cancellationToken;
        const Ref<IGameInputController> old = currentGameInputController;
        // Visibility is read before the old set is hidden, because afterwards it might no longer
        // tell what the player had on screen. The drop and shoot views must exist in the set,
        // while the stand-up and trap views are checked first.
        const bool dropVisible = old->DropItemInputView()->Visible();
        const bool standUpVisible = old->StandUpInputView() && old->StandUpInputView()->Visible();
        const bool shootVisible = old->ShootWeaponInputView()->Visible();
        const bool trapVisible = old->TrapInputView() && old->TrapInputView()->Visible();
        co_await old->ControllerView()->Hide(token);

        const Ref<IGameInputController> controller = gameInputControllers[nControls];
        // Must come before `BindActions`, which reads the field. From here on
        // `GameInputController` returns the new set, although its root view is not shown yet.
        currentGameInputController = controller;
        BindActions();

        // Captures the token by reference, which holds because `token` lives in this coroutine
        // until it ends.
        const auto showOrHide = [&token](const Ref<IGameInputView>& view, bool show) {
            return show ? view->Show(token) : view->Hide(token);
        };
        List<Task<>> carried{showOrHide(controller->DropItemInputView(), dropVisible),
                             showOrHide(controller->ShootWeaponInputView(), shootVisible)};
        // The trap button stays with the player across a switch, as the carried item's buttons do.
        if (controller->TrapInputView())
            carried.Add(showOrHide(controller->TrapInputView(), trapVisible));
        // One flag drives both buttons, so exactly one is asked to show. If the old set showed
        // stand-up, the new one shows it and hides bend-down; otherwise it is the other way round.
        List<Task<>> posture{showOrHide(controller->StandUpInputView(), standUpVisible),
                             showOrHide(controller->BendDownInputView(), !standUpVisible)};

        co_await controller->ControllerView()->Show(token);
        List<Task<>> shows;
        StartShow(shows, controller->MovementInput(), token);
        StartShow(shows, controller->LookInput(), token);
        StartShow(shows, controller->PauseGameInputView(), token);
        StartShow(shows, controller->OpenHintsInputButton(), token);
        // Raised once the new root view is shown and the actions are bound, but before the wait
        // for the buttons, so listeners must not expect those to be fully shown.
        OnControllersChanged(nControls);

        shows.AddRange(carried);
        shows.AddRange(posture);
        co_await WhenAll(std::move(shows));
    }

private:
    void BindActions() {
        // Each action gets the current set again, even if it already had it, so
        // `InputAction::ChangeControls` has to cope with repeats.
        for (const Ref<InputAction>& action : inputActions)
            action->ChangeControls(currentGameInputController);
    }
};

/// Switches to the next control set when F1 goes down. Where the mouse acts as a finger, `touchControls` is made
/// current before the controls are first shown.
class GameInputControllerSwitcher final : public Component {
    Ref<SceneObject> touchControls;
    Ref<IGameInputControllerManager> gameInputControllerManager;

protected:
    void Start() override {
        // The manager must sit on the same object as this component.
        gameInputControllerManager = Owner().Require<IGameInputControllerManager>();
        const Ref<IGameInputController> touch = touchControls ? touchControls->Find<IGameInputController>() : nullptr;
        // When the touch set is already current no switch is made, since `ChangeControls` steps to
        // the next set and would leave it.
        if (UserInput::SimulatesTouch() && touch && gameInputControllerManager->GameInputController() != touch)
            Detach(gameInputControllerManager->ChangeControls());
    }
    void Update() override {
        if (UserInput::GetKeyDown(Key::F1))
            Detach(gameInputControllerManager->ChangeControls());
    }

public:
    COMPONENT(GameInputControllerSwitcher, Component, FIELD(touchControls));
};

} // namespace Tolbarrows::Game::Input
