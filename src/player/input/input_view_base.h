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

/// The puzzle-skip button's report: shown is achieved, hidden is failed.
void ReportCheaterShown(ICheckableEventsProvider& provider, const std::string& eventName, bool shown);

} // namespace Tolbarrows::Views::Input
