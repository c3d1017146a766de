#pragma once

#include "player/api/input_views.h"
#include "state/api/checkable_events.h"
#include "ui/api/view.h"

namespace Tolbarrows::Views::Input {

/// What the button-like input views share: a stored value and a press-mode flag, which most of them keep without
/// effect.
class GameInputViewBase : public View, public virtual ::Tolbarrows::Game::Input::IGameInputView {
protected:
    ::Tolbarrows::Game::Input::BidimensionalInput input;
    bool clickOnPress = false;

public:
    COMPONENT(GameInputViewBase, View);

    Ref<::Engine::Transform> Transform() const override { return &Owner(); }
    bool Visible() const override { return View::Visible(); }
    bool InteractOnPress() const override { return clickOnPress; }
    void SetInteractOnPress(bool onPress) override { clickOnPress = onPress; }
    ::Tolbarrows::Game::Input::BidimensionalInput Input() const override { return input; }
    void SetInput(::Tolbarrows::Game::Input::BidimensionalInput value) override { input = value; }
    void ForceAction() override { OnActionBegin(); }
};

/// A puzzle-skip button or key: showing it achieves, and hiding it fails, its named checkable event, so that others
/// learn whether it is on screen.
template <class Base>
class CheaterInputView : public Base, public virtual ::Tolbarrows::Game::Input::IGameInputCheatButton {
protected:
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    std::string checkableEventName;

public:
    using View::Hide;
    using View::Show;
    Task<> Show(CancellationToken token) override {
        checkableEventsProvider->GetCheckableEvent(checkableEventName)->Achieve();
        co_await View::Show(token);
    }
    Task<> Hide(CancellationToken token) override {
        checkableEventsProvider->GetCheckableEvent(checkableEventName)->Fail();
        co_await View::Hide(token);
    }
};

} // namespace Tolbarrows::Views::Input
