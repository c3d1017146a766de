/*
 * Drives canvas controls through pushed input events, from the event queue to the button, slider
 * or text field that reacts. SetUp loads one canvas, and each test pushes mouse, touch or key
 * events, runs frames and reads the controls' state. Nothing happens at the push itself: events
 * take effect when the next frame runs. Positions are in pixels with y growing upwards from the
 * bottom edge.
 */
#include "support/engine_test.h"

#include "platform/canvas/controls.h"
#include "platform/input/input.h"

namespace Testing {
namespace {

// A 1280 × 720 screen: a button in the middle, two sliders along the bottom, a text field at the top.
class CanvasInputTest : public EngineTest {
protected:
    void SetUp() override {
        // Anchored positions count from the middle, (640, 360). The button therefore covers x 540
        // to 740 and y 320 to 400, and the text field is centred on (640, 610).
        Load(R"(
- name: UI
  components: [Canvas]
  children:
    - {name: Button, components: [{RectTransform: {sizeDelta: [200, 80]}}, Image, Button]}
    - {name: Left, components: [{RectTransform: {anchoredPosition: [-400, -250], sizeDelta: [400, 40]}}, Image, Slider]}
    - {name: Right, components: [{RectTransform: {anchoredPosition: [400, -250], sizeDelta: [400, 40]}}, Image, Slider]}
    - name: Name
      components: [{RectTransform: {anchoredPosition: [0, 250], sizeDelta: [400, 60]}}, Image, {InputField: {textComponent: Label}}]
      children: [{name: Label, components: [Text]}]
)");
        Get<Button>("/UI/Button")->onClick.Subscribe(&listener, [this] { ++clicks; });
    }

    // Press and release are queued together. The second frame is needed when the mouse acts as a
    // touch, because a tap that begins and ends in one frame has its end reported a frame later.
    void Click(Vector2 at) {
        UserInput::PushMouseMove(at, {0, 0});
        UserInput::PushMouseButton(0, true, at);
        UserInput::PushMouseButton(0, false, at);
        RunFrames(2);
    }

    int clicks = 0;
};

TEST_F(CanvasInputTest, TheMouseClicksAsFingerZeroAlsoWhenItActsAsATouch) {
    Click({640, 360});
    EXPECT_EQ(clicks, 1) << "a press and release within one frame";
    Click({100, 360});
    EXPECT_EQ(clicks, 1) << "beside the button";
    UserInput::PushMouseButton(1, true, {640, 360});
    UserInput::PushMouseButton(1, false, {640, 360});
    RunFrames(2);
    EXPECT_EQ(clicks, 1) << "another button";

    // Pressed on the button and dragged off it while held: no click.
    UserInput::PushMouseButton(0, true, {640, 360});
    // A frame runs between press and release so that the button can be seen held down.
    RunFrames();
    EXPECT_TRUE(Get<Button>("/UI/Button")->IsPressed());
    EXPECT_TRUE(Canvases::IsPointerOverCanvas(0));
    // At x 900 the pointer is well past the button's right edge at 740, so the release is not a
    // click.
    UserInput::PushMouseMove({900, 360}, {260, 0});
    UserInput::PushMouseButton(0, false, {900, 360});
    RunFrames();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Get<Button>("/UI/Button")->IsPressed());

    UserInput::SetSimulatesTouch(true);
    Click({640, 360});
    EXPECT_EQ(clicks, 2) << "one click through the touch path, not two";
    UserInput::PushTouch(3, TouchPhase::Began, {650, 350});
    UserInput::PushTouch(3, TouchPhase::Canceled, {650, 350});
    RunFrames(2);
    EXPECT_EQ(clicks, 3) << "a cancelled touch lets go as an up";
    // The finger is gone by now, so its id must no longer count as over the canvas.
    EXPECT_FALSE(Canvases::IsPointerOverCanvas(3));
}

TEST_F(CanvasInputTest, TwoFingersDragTwoSlidersAtOnce) {
    const Ref<Slider> left = Get<Slider>("/UI/Left");
    const Ref<Slider> right = Get<Slider>("/UI/Right");
    // The left slider spans x 40 to 440, the right one 840 to 1240, both at y 110.
    UserInput::PushTouch(0, TouchPhase::Began, {140, 110});
    UserInput::PushTouch(1, TouchPhase::Began, {1140, 110});
    RunFrames();
    // The value is the finger's share of the width: (140 - 40) / 400 = 0.25, and on the right
    // (1140 - 840) / 400 = 0.75.
    EXPECT_NEAR(left->Value(), 0.25f, 1e-4f);
    EXPECT_NEAR(right->Value(), 0.75f, 1e-4f);
    // Both fingers leave their slider's height, yet the drag goes on, because a slider follows the
    // finger that pressed it and reads x alone: (340 - 40) / 400 = 0.75 and (880 - 840) / 400 =
    // 0.1.
    UserInput::PushTouch(0, TouchPhase::Moved, {340, 400});
    UserInput::PushTouch(1, TouchPhase::Moved, {880, 20});
    RunFrames();
    EXPECT_NEAR(left->Value(), 0.75f, 1e-4f);
    EXPECT_NEAR(right->Value(), 0.1f, 1e-4f);
    UserInput::PushTouch(0, TouchPhase::Ended, {340, 400});
    UserInput::PushTouch(1, TouchPhase::Ended, {880, 20});
    RunFrames();
    // Had the finger still been followed, x 40 would pull the slider to 0.
    UserInput::PushTouch(0, TouchPhase::Moved, {40, 110});
    RunFrames();
    EXPECT_NEAR(left->Value(), 0.75f, 1e-4f) << "a lifted finger drags nothing";
}

TEST_F(CanvasInputTest, TypingReachesTheFocusedFieldAndTextEntryFollowsItsFocus) {
    const Ref<InputField> field = Get<InputField>("/UI/Name");
    // No field has the focus and text entry is off, so this text must be dropped and not saved for
    // the field focused later.
    UserInput::PushText("lost");
    RunFrames();
    EXPECT_FALSE(UserInput::TextEntryActive());
    Click({640, 610});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(UserInput::TextEntryActive());

    // The field handles text and keys in the order they were pushed. Backspace removes the x, the
    // arrow puts the caret before the a, and the second ñ goes in there: "Peñ|a" becomes "Peñña".
    UserInput::PushText("Peña");
    UserInput::PushText("x");
    UserInput::PushKey(Key::Backspace, true);
    UserInput::PushKey(Key::Backspace, false);
    UserInput::PushKey(Key::LeftArrow, true);
    UserInput::PushText("ñ");
    RunFrames();
    EXPECT_EQ(field->GetText(), "Peñña");
    // This is the raw typed text, so the x that was deleted in the field is still in it.
    EXPECT_EQ(UserInput::InputString(), "Peñaxñ") << "the game sees what was typed too";
    // A held key repeats in the field, and the field's keys do not reach the game while it edits.
    UserInput::Push({.type = InputEventType::KeyDown, .key = Key::LeftArrow, .repeat = true});
    UserInput::Push({.type = InputEventType::KeyDown, .key = Key::E, .repeat = true});
    RunFrames();
    EXPECT_FALSE(UserInput::GetKeyDown(Key::E)) << "a repeat is no new press";
    // Up moves the caret to the start, so the mark lands in front. Return ends the edit, and the
    // text pushed after it in the same frame no longer reaches the field.
    UserInput::PushKey(Key::UpArrow, true);
    UserInput::PushText("¡");
    UserInput::PushKey(Key::Return, true);
    UserInput::PushText("after");
    RunFrames();
    EXPECT_FALSE(UserInput::GetKey(Key::Return));
    EXPECT_EQ(field->GetText(), "¡Peñña");
    EXPECT_FALSE(field->IsFocused());
    // Text entry follows the focus with a delay, so it takes one more frame to switch off.
    RunFrames();
    EXPECT_FALSE(UserInput::TextEntryActive()) << "stopped once the edit ended";
    Click({640, 610});
    UserInput::PushKey(Key::Escape, true);
    RunFrames();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(UserInput::GetKeyDown(Key::Escape)) << "the field's Escape does not pause the game";
    // Let go of the key so that it is not held into the next part.
    UserInput::PushKey(Key::Escape, false);
    RunFrames(2);

    // Text entry that the game started itself is left alone.
    UserInput::StartTextEntry();
    RunFrames(2);
    EXPECT_TRUE(UserInput::TextEntryActive());
}

} // namespace
} // namespace Testing
