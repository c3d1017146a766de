#pragma once

#include "player/api/input_views.h"
#include "player/api/player.h"
#include "player/input/input_view_base.h"
#include "ui/api/view.h"

#include "platform/canvas/graphic.h"
#include "platform/canvas/text.h"
#include "platform/input/input.h"

namespace Tolbarrows::Views::Input {

/// One key of the keyboard-and-mouse set, read only while the view is shown; holding it raises the action once.
class GameInputKeyboardView : public GameInputViewBase {
protected:
    Key key = Key::None;
    Ref<Image> icon;
    Ref<Text> updateText;
    bool canInteract = true;

    void Start() override;
    void Update() override;

public:
    COMPONENT(GameInputKeyboardView, GameInputViewBase, FIELD(key), FIELD(icon), FIELD(updateText));

    void SetKeycode(Key value) { key = value; }
    void ChangeIcon(Ref<Sprite> sprite) override;
    void ChangeText(std::string text) override;
    void CanInteract(bool interactionAvailable) override { canInteract = interactionAvailable; }
};

} // namespace Tolbarrows::Views::Input
