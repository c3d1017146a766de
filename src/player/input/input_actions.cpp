/*
 * Connects the actions that gameplay subscribes to with the views of the current control set.
 * ChangeControls drops the subscription to the old view, picks the matching view from the new set
 * and subscribes to it; a null set leaves the action unbound. Button actions pick their view with
 * a getter, while the look, movement and ride actions search the set's InputViews. When a bound
 * button, look or movement view raises its event, the action raises its own in turn.
 */
#include "player/input/input_actions.h"

namespace Tolbarrows::Game::Input {

/// A button action: the seven kinds differ only in the view they take from the set and the field that holds it.
template <class Marker>
class ButtonInputAction : public SimpleInputAction, public virtual Marker {
protected:
    // Returns a reference to the derived class's own field, not a copy, because ChangeControls
    // assigns the new view through it.
    virtual Ref<IGameInputView>& BoundView() = 0;
    virtual Ref<IGameInputView> ViewOf(const IGameInputController& controller) const = 0;

public:
    void ChangeControls(Ref<IGameInputController> gameInputController) override {
        Ref<IGameInputView>& bound = BoundView();
        // The old view is let go before the field is overwritten, as afterwards there is no way to
        // reach it. Left subscribed, it would go on raising this action beside the new view.
        if (bound)
            bound->OnActionBegin.Unsubscribe(this, &ButtonInputAction::Forward);
        bound = gameInputController ? ViewOf(*gameInputController) : nullptr;
        if (bound)
            bound->OnActionBegin.Subscribe(this, &ButtonInputAction::Forward);
    }

protected:
    // The view belongs to the control set and may outlive this action, so the subscription has to
    // end here or the view would call a destroyed listener.
    void OnDestroy() override {
        if (Ref<IGameInputView>& bound = BoundView())
            bound->OnActionBegin.Unsubscribe(this, &ButtonInputAction::Forward);
    }

private:
    void Forward() {
        // With no listeners the press is dropped, not kept for one that subscribes later.
        if (ISimpleInputAction::OnActionBegin.ListenerCount() > 0)
            ISimpleInputAction::OnActionBegin();
    }
};

// Defines a final class with one field and the two overrides that ButtonInputAction needs. The
// text ends without a semicolon, so each use supplies it. CrouchInputAction, for example, keeps
// its view in crouchInputView and fetches it with controller.BendDownInputView().
#define BUTTON_INPUT_ACTION(Action, Marker, field, Getter)                                                             \
    class Action final : public ButtonInputAction<Marker> {                                                            \
        Ref<IGameInputView> field;                                                                                     \
                                                                                                                       \
    public:                                                                                                            \
        COMPONENT(Action, SimpleInputAction);                                                                          \
                                                                                                                       \
    protected:                                                                                                         \
        Ref<IGameInputView>& BoundView() override {                                                                    \
            return field;                                                                                              \
        }                                                                                                              \
        Ref<IGameInputView> ViewOf(const IGameInputController& controller) const override {                            \
            return controller.Getter();                                                                                \
        }                                                                                                              \
    }

BUTTON_INPUT_ACTION(CrouchInputAction, ICrouchInputAction, crouchInputView, BendDownInputView);
BUTTON_INPUT_ACTION(DropItemInputAction, IDropItemInputAction, dropItemInputView, DropItemInputView);
BUTTON_INPUT_ACTION(InteractInputAction, IInteractInputAction, interactInputView, InteractInputView);
// The getter answers with openHintsInputButton in the touch set and with openDiaryInputView in the
// keyboard set.
BUTTON_INPUT_ACTION(OpenHintsInputAction, IOpenHintsInputAction, openHintsInputView, OpenHintsInputButton);
BUTTON_INPUT_ACTION(PauseInputAction, IPauseInputAction, pauseInputView, PauseGameInputView);
// The action button, not the shoot-weapon button, raises the shoot action.
BUTTON_INPUT_ACTION(ShootWeaponInputAction, IShootWeaponInputAction, shootWeaponInputView, ActionButtonInputView);
BUTTON_INPUT_ACTION(StandUpInputAction, IStandUpInputAction, standUpInputView, StandUpInputView);

#undef BUTTON_INPUT_ACTION

// Searches the set's InputViews list and not its MovementInput or LookInput getter. A null
// controller gives null, so callers can pass on whatever they received.
template <class T>
Ref<T> FirstInputView(const Ref<IGameInputController>& controller) {
    return controller ? ViewExtensions::GetFirstViewOfType<T>(controller->InputViews()) : nullptr;
}

class LookInputAction final : public BidimensionalInputAction, public virtual ILookInputAction {
    Ref<IGameLookInputView> gameLookInputView;

public:
    COMPONENT(LookInputAction, BidimensionalInputAction);

    void ChangeControls(Ref<IGameInputController> gameInputController) override {
        if (gameLookInputView)
            gameLookInputView->OnActionBegin.Unsubscribe(this, &LookInputAction::Forward);
        gameLookInputView = FirstInputView<IGameLookInputView>(gameInputController);
        if (gameLookInputView)
            gameLookInputView->OnActionBegin.Subscribe(this, &LookInputAction::Forward);
    }

protected:
    void OnDestroy() override {
        if (gameLookInputView)
            gameLookInputView->OnActionBegin.Unsubscribe(this, &LookInputAction::Forward);
    }

private:
    // Input is read at the moment of the event, so a view has to store its value before raising
    // OnActionBegin. In the mouse view, a Mouse X of 2 in a frame of 1/30 second becomes 2 * 25 *
    // 0.5 = 25, is stored, and is then announced.
    void Forward() { IBidimensionalInputAction::OnActionBegin(gameLookInputView->Input()); }
};

/// Its end event reaches the view as a copy of its subscribers at binding: a later subscriber is heard from the next
/// binding on.
class MovementInputAction final : public BidimensionalInputAction, public virtual IMovementInputAction {
    Ref<IGameMovementInputView> gameMovementInputView;
    Event<> boundActionEnd;

public:
    COMPONENT(MovementInputAction, BidimensionalInputAction);

    void ChangeControls(Ref<IGameInputController> gameInputController) override {
        // Has to come before the assignment, since it unsubscribes from the view still in the
        // field.
        Release();
        gameMovementInputView = FirstInputView<IGameMovementInputView>(gameInputController);
        if (!gameMovementInputView)
            return;
        gameMovementInputView->OnActionBegin.Subscribe(this, &MovementInputAction::Forward);
        // With two listeners now and a third added afterwards, ForwardEnd calls two until
        // ChangeControls runs again, so listeners should subscribe before the binding.
        boundActionEnd = OnActionEnd;
        gameMovementInputView->OnActionEnd.Subscribe(this, &MovementInputAction::ForwardEnd);
    }

protected:
    void OnDestroy() override { Release(); }

private:
    void Release() {
        // ChangeControls fills boundActionEnd only once a view is found, so without a view there
        // is nothing to clear either.
        if (!gameMovementInputView)
            return;
        gameMovementInputView->OnActionBegin.Unsubscribe(this, &MovementInputAction::Forward);
        gameMovementInputView->OnActionEnd.Unsubscribe(this, &MovementInputAction::ForwardEnd);
        boundActionEnd.Clear();
    }
    void Forward() { IBidimensionalInputAction::OnActionBegin(gameMovementInputView->Input()); }
    // Can come many times in a row: the keyboard movement view raises its end in every update in
    // which no movement key is held. Listeners have to bear repeats.
    void ForwardEnd() { boundActionEnd(); }
};

/// Binds to the riding view for form's sake; the enemy ride talks to the view directly.
class RideInputAction final : public InputAction {
    Ref<IGameRidingInputView> ridingInputView;

public:
    COMPONENT(RideInputAction, InputAction);

    void ChangeControls(Ref<IGameInputController> gameInputController) override {
        if (ridingInputView) {
            ridingInputView->OnPressLeft.Unsubscribe(this, &RideInputAction::OnPressLeft);
            ridingInputView->OnPressRight.Unsubscribe(this, &RideInputAction::OnPressRight);
            ridingInputView->OnPressForward.Unsubscribe(this, &RideInputAction::OnPressForward);
            ridingInputView->OnPressStop.Unsubscribe(this, &RideInputAction::OnPressStop);
        }
        // A set without a riding view gives null here, and the action stays unbound until a later
        // ChangeControls finds one.
        ridingInputView = FirstInputView<IGameRidingInputView>(gameInputController);
        if (ridingInputView) {
            ridingInputView->OnPressLeft.Subscribe(this, &RideInputAction::OnPressLeft);
            ridingInputView->OnPressRight.Subscribe(this, &RideInputAction::OnPressRight);
            ridingInputView->OnPressForward.Subscribe(this, &RideInputAction::OnPressForward);
            ridingInputView->OnPressStop.Subscribe(this, &RideInputAction::OnPressStop);
        }
    }

private:
    void OnPressLeft() {}
    void OnPressRight() {}
    void OnPressForward() {}
    void OnPressStop() {}
};

} // namespace Tolbarrows::Game::Input
