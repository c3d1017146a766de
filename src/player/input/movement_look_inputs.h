#pragma once

#include "player/api/input_views.h"
#include "player/api/player.h"
#include "player/input/button_views.h"
#include "ui/api/view.h"

#include <optional>

namespace Tolbarrows::Views::Input {

/// W, A, S and D, read every frame while the view is shown; a later key of an axis wins.
class GameMovementInputPC final : public View, public virtual ::Tolbarrows::Game::Input::IGameMovementInputView {
    ::Tolbarrows::Game::Input::BidimensionalInput input;

protected:
    void Update() override;

public:
    COMPONENT(GameMovementInputPC, View);

    Ref<::Engine::RectTransform> RectTransform() const override;
    bool Visible() const override { return View::Visible(); }
    ::Tolbarrows::Game::Input::BidimensionalInput Input() const override { return input; }
    void SetInput(float horizontal, float vertical) override { input = {horizontal, vertical}; }
    void SetToOrigin() override {}
};

/// The mouse: its axes times 25, only while available and shown.
class GameLookInputPC final : public View, public virtual ::Tolbarrows::Game::Input::IGameLookInputView {
    ::Tolbarrows::Game::Input::BidimensionalInput input;
    bool available = false;

protected:
    void Update() override;

public:
    COMPONENT(GameLookInputPC, View);

    using View::Hide;
    using View::Show;
    Task<> Show(CancellationToken token) override;
    Task<> Hide(CancellationToken token) override;
    bool Visible() const override { return View::Visible(); }
    bool Available() const override { return available; }
    void SetAvailable(bool value) override { available = value; }
    ::Tolbarrows::Game::Input::BidimensionalInput Input() const override { return input; }
    void SetInput(float horizontal, float vertical) override;
    void SetInput(::Tolbarrows::Game::Input::BidimensionalInput value) { input = value; }
};

/// The touch drag area. It turns the camera itself on every drag event, also for drags that start on its drag buttons;
/// those are measured from where the finger pressed the button. `dragScale` multiplies the pixels dragged: a finger
/// crosses a screen in few strokes, a mouse in many.
class GameLookInputMobile final : public View,
                                  public virtual ::Tolbarrows::Game::Input::IGameLookInputView,
                                  public IBeginDragHandler,
                                  public IDragHandler,
                                  public IEndDragHandler {
    ::Tolbarrows::Game::Input::BidimensionalInput input;
    bool available = false;
    List<Ref<GameInputButtonView>> dragButtons;
    float dragScale = 1;
    Vector2 initialDragPosition{0, 0};
    Ref<IPlayer> player;
    // The press point of the drag that a button forwards now: a new one starts from its own press.
    std::optional<Vector2> forwardedPress;

protected:
    void Start() override {
        View::Start();
        for (const Ref<GameInputButtonView>& button : dragButtons)
            if (button)
                button->OnDragButton.Subscribe(this, &GameLookInputMobile::OnForwardedDrag);
    }

public:
    COMPONENT(GameLookInputMobile, View, FIELD(dragButtons), FIELD(dragScale), SERVICE(player));

    bool Visible() const override { return View::Visible(); }
    bool Available() const override { return available; }
    void SetAvailable(bool value) override { available = value; }
    ::Tolbarrows::Game::Input::BidimensionalInput Input() const override { return input; }
    void SetInput(float horizontal, float vertical) override { input = {horizontal, vertical}; }
    void SetInput(::Tolbarrows::Game::Input::BidimensionalInput value) { input = value; }

    bool UsesDragThreshold() const override { return false; }
    void OnBeginDrag(const PointerEventData& data) override {
        initialDragPosition = data.position;
        forwardedPress.reset();
        input = {};
        player->PlayerCamera()->MoveCamera(input);
        OnActionBegin();
    }
    void OnDrag(const PointerEventData& data) override;
    float DragScale() const { return dragScale; }
    void OnEndDrag(const PointerEventData&) override {}

private:
    void OnForwardedDrag(const PointerEventData& data) {
        if (forwardedPress != data.pressPosition) {
            forwardedPress = data.pressPosition;
            initialDragPosition = data.pressPosition;
        }
        OnDrag(data);
    }
};

} // namespace Tolbarrows::Views::Input
