#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/rect_transform.h"
#include "platform/input/input.h"

namespace Tolbarrows::UI::Widgets {

namespace {

/// Whether a click at the control's centre would reach it: shown, interactable and under no other element.
bool Reachable(const SelectableControl& control) {
    if (!control.Owner().ActiveInHierarchy() || !control.IsInteractable())
        return false;
    const Ref<RectTransform> rect = control.Owner().Find<RectTransform>();
    if (!rect)
        return false;
    const auto corners = rect->WorldCorners();
    const Ref<SceneObject> hit = Canvases::HitTest((corners[0] + corners[2]) * 0.5f);
    return hit && (hit.Get() == &control.Owner() || hit->IsChildOf(control.Owner()));
}

} // namespace

/// Presses a button when one of its keys goes down, as a click would, while a click would reach the button: a popup
/// over it or a screen still fading in keeps the keys from it. It reads the keys after the frame's updates and only
/// once the button was reachable in the frame before too, so that the key that opened or closed a screen does nothing
/// more.
class KeyPressesButton final : public Component {
    List<Key> keys;
    Ref<Button> button;
    bool reachableBefore = false;

public:
    COMPONENT(KeyPressesButton, Component, FIELD(keys), FIELD(button));

protected:
    void OnDisable() override { reachableBefore = false; }
    void LateUpdate() override {
        const bool reachable = button && Reachable(*button);
        if (reachable && reachableBefore && AnyDown())
            button->Press();
        reachableBefore = reachable;
    }

private:
    bool AnyDown() const {
        for (const Key key : keys)
            if (UserInput::GetKeyDown(key))
                return true;
        return false;
    }
};

/// Moves a slider by `step` for each press of the left or right arrow key (down and up too), while a click would
/// reach it. Holding a key keeps it moving, `repeatsPerSecond` steps a second after the first half second.
class ArrowKeysMoveSlider final : public Component {
    Ref<Slider> slider;
    float step = 1;
    float repeatsPerSecond = 12;
    float heldFor = 0;
    float repeatDue = 0;

    static constexpr float repeatDelay = 0.5f;

public:
    COMPONENT(ArrowKeysMoveSlider, Component, FIELD(slider), FIELD(step), FIELD(repeatsPerSecond));

protected:
    void LateUpdate() override {
        if (!slider || !Reachable(*slider)) {
            heldFor = 0;
            return;
        }
        // A press may begin and end within one frame: it still moves the slider once.
        if (const int pressed = Direction(UserInput::GetKeyDown); pressed != 0) {
            heldFor = 0;
            repeatDue = repeatDelay;
            Move(pressed);
            return;
        }
        const int direction = Direction(UserInput::GetKey);
        if (direction == 0) {
            heldFor = 0;
            return;
        }
        // Menus run while the game is paused: the repeat counts real time.
        heldFor += Time::UnscaledDeltaTime();
        while (repeatsPerSecond > 0 && heldFor >= repeatDue) {
            Move(direction);
            repeatDue += 1 / repeatsPerSecond;
        }
    }

private:
    static int Direction(bool (*pressed)(Key)) {
        const bool up = pressed(Key::RightArrow) || pressed(Key::UpArrow);
        const bool down = pressed(Key::LeftArrow) || pressed(Key::DownArrow);
        return up == down ? 0 : up ? 1 : -1;
    }
    void Move(int direction) {
        slider->SetValue(
            std::clamp(slider->Value() + static_cast<float>(direction) * step, slider->MinValue(), slider->MaxValue()));
    }
};

} // namespace Tolbarrows::UI::Widgets
