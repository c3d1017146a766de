#pragma once

#include "player/api/input_views.h"
#include "ui/api/view.h"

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

} // namespace Tolbarrows::Views::Input
