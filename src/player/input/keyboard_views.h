#pragma once

#include "player/api/input_views.h"
#include "player/api/player.h"
#include "ui/api/view.h"

#include "platform/canvas/graphic.h"
#include "platform/canvas/text.h"
#include "platform/input/input.h"

namespace Tolbarrows::Views::Input {

/// One key of the keyboard-and-mouse set, read only while the view is shown; holding it raises the action once.
class GameInputKeyboardView : public View, public virtual ::Tolbarrows::Game::Input::IGameInputView {
protected:
    Key key = Key::None;
    Ref<Image> icon;
    ::Tolbarrows::Game::Input::BidimensionalInput input;
    bool clickOnPress = false;
    Ref<Text> updateText;
    bool canInteract = true;

    void Start() override;
    void Update() override;

public:
    COMPONENT(GameInputKeyboardView, View, FIELD(key), FIELD(icon), FIELD(updateText));

    void SetKeycode(Key value) { key = value; }
    Ref<::Engine::Transform> Transform() const override;
    bool Visible() const override { return View::Visible(); }
    bool InteractOnPress() const override { return clickOnPress; }
    void SetInteractOnPress(bool onPress) override { clickOnPress = onPress; }
    ::Tolbarrows::Game::Input::BidimensionalInput Input() const override { return input; }
    void SetInput(::Tolbarrows::Game::Input::BidimensionalInput value) override { input = value; }
    void ChangeIcon(Ref<Sprite> sprite) override;
    void ChangeText(std::string text) override;
    void ForceAction() override { OnActionBegin(); }
    void CanInteract(bool interactionAvailable) override { canInteract = interactionAvailable; }
};

} // namespace Tolbarrows::Views::Input
