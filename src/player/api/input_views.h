#pragma once

#include "player/api/input_value.h"
#include "ui/api/window.h"

namespace Engine {
class RectTransform;
class Sprite;
} // namespace Engine

namespace Tolbarrows::Game::Input {

/// A button-like input of a control set, shown and hidden as a window.
class IGameInputView : public virtual IWindow {
public:
    /// Pressed, or its key went down.
    Event<> OnActionBegin;

    virtual Ref<::Engine::Transform> Transform() const = 0;
    virtual bool Visible() const = 0;
    /// Act on pointer down instead of on click.
    virtual bool InteractOnPress() const = 0;
    virtual void SetInteractOnPress(bool onPress) = 0;
    virtual BidimensionalInput Input() const = 0;
    virtual void SetInput(BidimensionalInput input) = 0;
    virtual void ChangeIcon(Ref<Sprite> icon) = 0;
    virtual void ChangeText(std::string text) = 0;
    /// Raises `OnActionBegin` as if the player had pressed it.
    virtual void ForceAction() = 0;
    virtual void CanInteract(bool interactionAvailable) = 0;
};

/// The movement stick or keys. The "JoystickSize" setting sizes its rectangle.
class IGameMovementInputView : public virtual IGameView {
public:
    Event<> OnActionBegin;
    Event<> OnActionEnd;

    virtual Ref<::Engine::RectTransform> RectTransform() const = 0;
    virtual bool Visible() const = 0;
    virtual BidimensionalInput Input() const = 0;
    virtual void SetInput(float horizontal, float vertical) = 0;
    virtual void SetToOrigin() = 0;
};

/// The look area, stick or mouse.
class IGameLookInputView : public virtual IGameView {
public:
    Event<> OnActionBegin;

    virtual bool Visible() const = 0;
    virtual bool Available() const = 0;
    virtual void SetAvailable(bool available) = 0;
    virtual BidimensionalInput Input() const = 0;
    virtual void SetInput(float horizontal, float vertical) = 0;
};

/// The steering controls while the player rides an enemy.
class IGameRidingInputView : public virtual IGameView {
public:
    Event<> OnPressLeft;
    Event<> OnPressRight;
    Event<> OnPressForward;
    Event<> OnPressStop;
    Event<> OnStopRide;
};

/// The label that names the selected object.
class IItemInfoView : public virtual IGameView {
public:
    virtual std::string ItemName() const = 0;
    virtual void SetItemName(std::string name) = 0;
};

/// The input view of cutscenes, with its skip control.
class ICutsceneInputView : public virtual IGameView {
public:
    Event<> OnSkip;

    virtual void Skip() = 0;
};

/// A skip-button overlay that code can also press.
class IGameInputSkipEventView : public virtual IGameView {
public:
    Event<> OnSkip;

    virtual void Skip() = 0;
};

/// The controls of a telescope, with the button that leaves it.
class ITelescopeInputView : public virtual IGameView {
public:
    Event<> OnLeave;

    virtual void Leave() = 0;
};

/// Shown while an enemy holds the player; the struggle ends when it hides.
class ICatchedInputView : public virtual IGameView {
public:
    /// Ends the struggle as if the player had broken free.
    virtual void ForceAction() = 0;
};

/// The hint button of a control set.
class IGameInputHintButton : public virtual IGameView {};

/// The puzzle-skip button: showing it achieves, and hiding it fails, a designer-named checkable event.
class IGameInputCheatButton : public virtual IGameView {};

} // namespace Tolbarrows::Game::Input

namespace Tolbarrows::Views {

/// The play-cutscene button view.
class IPlayCutsceneView : public virtual IGameView {};

} // namespace Tolbarrows::Views
