#pragma once

#include "player/api/controls.h"

namespace Tolbarrows::Game::Input {

/// What gameplay listens to. It is bound to one view of the current control set and re-bound by the manager, so its
/// subscribers never see the view change.
class IInputAction : public virtual Object {
public:
    virtual void ChangeControls(Ref<IGameInputController> gameInputController) = 0;
};

class ISimpleInputAction : public virtual IInputAction {
public:
    Event<> OnActionBegin;
};

/// Its subscribers get the view's value at the moment the view raised its event.
class IBidimensionalInputAction : public virtual IInputAction {
public:
    Event<BidimensionalInput> OnActionBegin;
};

class IEndingInputAction : public virtual Object {
public:
    Event<> OnActionEnd;
};

class ICrouchInputAction : public virtual ISimpleInputAction {};
class IDropItemInputAction : public virtual ISimpleInputAction {};
class IInteractInputAction : public virtual ISimpleInputAction {};
class IOpenHintsInputAction : public virtual ISimpleInputAction {};
class IPauseInputAction : public virtual ISimpleInputAction {};
class IShootWeaponInputAction : public virtual ISimpleInputAction {};
class IStandUpInputAction : public virtual ISimpleInputAction {};
class ILookInputAction : public virtual IBidimensionalInputAction {};
class IMovementInputAction : public virtual IBidimensionalInputAction, public virtual IEndingInputAction {};

class InputAction : public Component, public virtual IInputAction {
public:
    COMPONENT(InputAction, Component);
};

class SimpleInputAction : public InputAction, public virtual ISimpleInputAction {
public:
    COMPONENT(SimpleInputAction, InputAction);
};

class BidimensionalInputAction : public InputAction, public virtual IBidimensionalInputAction {
public:
    COMPONENT(BidimensionalInputAction, InputAction);
};

namespace InputActionExtensions {

/// The first action of the list that implements `T`; the earlier one wins.
template <class T>
Ref<T> GetFirstInputOfType(const List<Ref<InputAction>>& inputActions) {
    for (const Ref<InputAction>& action : inputActions)
        if (Ref<T> found = action.template As<T>())
            return found;
    return nullptr;
}

} // namespace InputActionExtensions

} // namespace Tolbarrows::Game::Input
