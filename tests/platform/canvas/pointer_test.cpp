/*
 * Checks how pointers, the mouse wheel and typed text reach canvas controls, from hit testing
 * through handler calls to the values the controls end up with. A test loads a small scene from
 * YAML, drives it with screen positions or input events, and reads the controls back. The two
 * recorder components append what they receive to one shared journal, and a test empties it with
 * Take, so a comparison covers just the events since the previous one. In these scenes y grows
 * upwards and the canvas is centred at (960, 540), so a centred element with an anchored position
 * of (300, 0) has its middle at (1260, 540).
 */
#include "canvas_test.h"

#include "platform/input/input.h"

namespace Testing {
namespace {

// Handlers run inside components that Load creates from YAML, so they hold no link to the fixture.
// A variable at namespace scope is what both sides can reach.
std::vector<std::string> journal;

/// Writes every pointer event it takes into the journal.
class PointerRecorder final : public Component,
                              public IPointerDownHandler,
                              public IPointerUpHandler,
                              public IPointerClickHandler,
                              public IBeginDragHandler,
                              public IDragHandler,
                              public IEndDragHandler {
public:
    // Listing label as a field is how "label: outer" in a scene's YAML reaches it. The label is
    // what tells two recorders in the same scene apart.
    COMPONENT(PointerRecorder, Component, FIELD(label));

    std::string label;

    void OnPointerDown(const PointerEventData& data) override { Note("Down", data); }
    void OnPointerUp(const PointerEventData& data) override { Note("Up", data); }
    void OnPointerClick(const PointerEventData& data) override { Note("Click", data); }
    void OnBeginDrag(const PointerEventData& data) override { Note("BeginDrag", data); }
    void OnDrag(const PointerEventData& data) override { Note("Drag", data); }
    void OnEndDrag(const PointerEventData& data) override { Note("EndDrag", data); }

private:
    void Note(const std::string& what, const PointerEventData& data) {
        // Finger 0 gets no suffix: its press on the object labelled pad gives "pad.Down", while
        // finger 3 gives "pad.Down#3". An expected entry without a number therefore also checks
        // that finger 0 sent the event.
        journal.push_back(label + "." + what + (data.fingerId ? "#" + std::to_string(data.fingerId) : ""));
    }
};

/// Takes clicks and nothing else.
class ClickRecorder final : public Component, public IPointerClickHandler {
public:
    COMPONENT(ClickRecorder, Component, FIELD(label));

    std::string label;

    // The event data is ignored, so no finger number is added here. Lacking the down and up
    // interfaces matters too: those events pass this component by and climb to an ancestor that
    // takes them.
    void OnPointerClick(const PointerEventData&) override { journal.push_back(label + ".Click"); }
};

struct PointerTest : CanvasTest {
    // GoogleTest builds a new fixture for each test, but the journal outlives it, so entries left
    // by an earlier test in the same process must go before this one starts.
    PointerTest() { journal.clear(); }

    // Hands over the entries and leaves the journal empty in one step; otherwise old entries would
    // stand in front of those the next expectation is about.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

using Journal = std::vector<std::string>;

// One topmost object is hit first, and each kind of event then climbs from there by itself, so a
// single tap can be split between objects. Outer spans y 140 to 940, Middle 340 to 740 and Inner
// 490 to 590, which decides what the taps along x 960 hit.
TEST_F(PointerTest, AnEventGoesFromTheTopmostHitToTheNearestHandlerOfItsKindAndGroupsCanLetItThrough) {
    Load(R"(
- name: UI
  components: [Canvas]
  children:
    - name: Outer
      components: [{RectTransform: {sizeDelta: [800, 800]}}, Image, {PointerRecorder: {label: outer}}]
      children:
        - name: Middle
          components: [{RectTransform: {sizeDelta: [400, 400]}}, Image]
          children:
            - {name: Inner, components: [{RectTransform: {sizeDelta: [100, 100]}}, Image, {ClickRecorder: {label: inner}}]}
        - name: Near
          components: [{RectTransform: {anchoredPosition: [300, 0], sizeDelta: [100, 100]}}, Image, {PointerRecorder: {label: near}}]
        - name: Ghost
          components: [{RectTransform: {anchoredPosition: [300, 300], sizeDelta: [100, 100]}}, {Image: {raycastTarget: false}}, {PointerRecorder: {label: ghost}}]
    - name: Cover
      components: [{RectTransform: {anchoredPosition: [-300, 0], sizeDelta: [150, 150]}}, Image, {CanvasGroup: {blocksRaycasts: false}}]
)");
    // Inner is hit but takes only clicks. Down and up climb past it and past Middle, which has no
    // recorder, to Outer.
    Tap({960, 540});
    EXPECT_EQ(Take(), (Journal{"outer.Down", "outer.Up", "inner.Click"})) << "a click stops at the inner object";
    Tap({960, 700});
    EXPECT_EQ(Take(), (Journal{"outer.Down", "outer.Up", "outer.Click"})) << "from the middle up to the outer";
    Tap({1260, 540});
    EXPECT_EQ(Take(), (Journal{"near.Down", "near.Up", "near.Click"}));
    // Ghost is centred here and has a full recorder, yet its image is no raycast target, so the
    // hit falls to Outer behind it. Having handlers does not make an object a target.
    Tap({1260, 840});
    EXPECT_EQ(Take(), (Journal{"outer.Down", "outer.Up", "outer.Click"})) << "a graphic that is no target";

    // The cover lies on top, but lets pointers through until it blocks them.
    EXPECT_EQ(Canvases::HitTest({660, 540}), At("/UI/Outer"));
    Tap({660, 540});
    EXPECT_EQ(Take(), (Journal{"outer.Down", "outer.Up", "outer.Click"}));
    // Cover is a sibling of Outer, not its child. Once it is hit, events climb from Cover to UI
    // and meet no recorder on the way.
    Get<CanvasGroup>("/UI/Cover")->SetBlocksRaycasts(true);
    EXPECT_EQ(Canvases::HitTest({660, 540}), At("/UI/Cover"));
    Tap({660, 540});
    EXPECT_EQ(Take(), Journal{}) << "the cover has no handler, and nothing below it hears";

    // A group that blocks nothing lets its whole subtree through; outside every element nothing is hit.
    At("/UI/Outer")->AddComponent(MakeShared<CanvasGroup>());
    Get<CanvasGroup>("/UI/Outer")->SetBlocksRaycasts(false);
    // The same point gave three events on Near earlier. Near has no group of its own; the one on
    // its parent is enough to take it out of hit testing.
    Tap({1260, 540});
    EXPECT_EQ(Take(), Journal{});
    EXPECT_FALSE(Canvases::HitTest({10, 10}));
    At("/UI/Outer")->SetActive(false);
    EXPECT_FALSE(Canvases::HitTest({960, 540}));
}

TEST_F(PointerTest, ADragBeginsPastTheThresholdAndStaysWithItsFingerWhereverItGoes) {
    Load(R"(
- name: UI
  components: [Canvas]
  children:
    - {name: Pad, components: [{RectTransform: {sizeDelta: [400, 400]}}, Image, {PointerRecorder: {label: pad}}]}
)");
    Down(0, {960, 540});
    Move(0, {965, 540});
    EXPECT_EQ(Take(), (Journal{"pad.Down"})) << "5 pixels are not yet a drag";
    // Now 15 pixels from the press, this move passes the threshold and gives two events, BeginDrag
    // and a Drag. The next move adds a single Drag, although the pad ends at x 1160.
    Move(0, {975, 540});
    Move(0, {1900, 50});
    // Up is delivered before EndDrag, so a handler that receives Up cannot take the drag to be
    // over already.
    Up(0, {1900, 50});
    EXPECT_EQ(Take(), (Journal{"pad.BeginDrag", "pad.Drag", "pad.Drag", "pad.Up", "pad.EndDrag"}))
        << "off the pad, the drag goes on; lifted off it, there is no click";

    // A move of 15 pixels was a drag under the default threshold. With 30, even a move of 20 stays
    // a press and ends in a click.
    Canvases::SetDragThreshold(30);
    Down(0, {960, 540});
    Move(0, {980, 540});
    Up(0, {980, 540});
    EXPECT_EQ(Take(), (Journal{"pad.Down", "pad.Up", "pad.Click"}));
    EXPECT_FALSE(Canvases::IsPointerOverCanvas(0));
    // The answer is kept per finger. Finger 3 rests on the pad, while finger 4 at (10, 10) is over
    // nothing and so leaves no entry in the journal either.
    Down(3, {960, 540});
    EXPECT_TRUE(Canvases::IsPointerOverCanvas(3));
    Down(4, {10, 10});
    EXPECT_FALSE(Canvases::IsPointerOverCanvas(4));
    EXPECT_EQ(Take(), (Journal{"pad.Down#3"}));
    // Down again without being lifted, as when a touch's end was lost: its old press ends first.
    Down(3, {980, 540});
    // The five entries are two whole presses. The second Down closes the first press, which still
    // counts as a click because it did not become a drag, and this Up closes the second.
    Up(3, {980, 540});
    EXPECT_EQ(Take(), (Journal{"pad.Up#3", "pad.Click#3", "pad.Down#3", "pad.Up#3", "pad.Click#3"}));
}

TEST_F(PointerTest, TwoFingersDragTwoControlsAtOnce) {
    Load(R"(
- name: UI
  components: [Canvas]
  children:
    - {name: Left, components: [{RectTransform: {anchoredPosition: [-500, 0], sizeDelta: [400, 40]}}, Image, Slider]}
    - {name: Right, components: [{RectTransform: {anchoredPosition: [500, 0], sizeDelta: [400, 40]}}, Image, Slider]}
    - {name: Pad, components: [{RectTransform: {anchoredPosition: [0, 300], sizeDelta: [200, 200]}}, Image, {PointerRecorder: {label: pad}}]}
)");
    const Ref<Slider> left = Get<Slider>("/UI/Left");
    const Ref<Slider> right = Get<Slider>("/UI/Right");
    std::vector<float> leftValues;
    left->OnValueChanged.Subscribe(&listener, [&](float value) { leftValues.push_back(value); });

    // The left slider spans x 260 to 660, the right one 1260 to 1660.
    Canvases::Pointer(0, {360, 540}, PointerPhase::Down);
    Canvases::Pointer(1, {1560, 540}, PointerPhase::Down);
    Canvases::Pointer(2, {960, 840}, PointerPhase::Down);
    RunFrames();
    // A slider's value is the finger's distance from the left end over the width of 400: (360 -
    // 260) / 400 = 0.25 and (1560 - 1260) / 400 = 0.75.
    EXPECT_NEAR(left->Value(), 0.25f, 1e-4f);
    EXPECT_NEAR(right->Value(), 0.75f, 1e-4f);

    // Each finger keeps its control, far outside it too.
    Canvases::Pointer(0, {560, 1000}, PointerPhase::Move);
    Canvases::Pointer(1, {1300, 20}, PointerPhase::Move);
    Canvases::Pointer(2, {1000, 840}, PointerPhase::Move);
    RunFrames();
    // (560 - 260) / 400 = 0.75 and (1300 - 1260) / 400 = 0.1. The heights of 1000 and 20 play no
    // part in a horizontal slider.
    EXPECT_NEAR(left->Value(), 0.75f, 1e-4f);
    EXPECT_NEAR(right->Value(), 0.1f, 1e-4f);
    Canvases::Pointer(1, {100, 540}, PointerPhase::Move);
    // The lift carries a new position of its own and still sets the value: x 2000 lies past the
    // right end at 660 and is clamped to 1. The right slider's finger at x 100 lies before its
    // left end at 1260 and is clamped to 0.
    Canvases::Pointer(0, {2000, 540}, PointerPhase::Up);
    Canvases::Pointer(1, {100, 540}, PointerPhase::Up);
    Canvases::Pointer(2, {1000, 840}, PointerPhase::Up);
    RunFrames();
    EXPECT_EQ(left->Value(), 1);
    EXPECT_EQ(right->Value(), 0);
    EXPECT_THAT(leftValues,
                testing::ElementsAre(testing::FloatNear(0.25f, 1e-4f), testing::FloatNear(0.75f, 1e-4f), 1.0f));
    // Finger 2 moved 40 pixels, enough for a drag, but was lifted while still on the pad, which
    // spans x 860 to 1060. A drag lifted off the pad gives no click.
    EXPECT_EQ(Take(),
              (Journal{"pad.Down#2", "pad.BeginDrag#2", "pad.Drag#2", "pad.Up#2", "pad.Click#2", "pad.EndDrag#2"}))
        << "a drag that its own press target takes may still click";
}

// Besides the listener subscribed in code, the scene itself wires a SetActive call into onClick,
// so a click has two effects to check.
TEST_F(PointerTest, AButtonClicksWhenLiftedOnItselfWhileInteractableAndShowsItsState) {
    Load(R"(
- name: UI
  components: [Canvas]
  children:
    - name: Panel
      components: [{RectTransform: {sizeDelta: [600, 600]}}, CanvasGroup]
      children:
        - name: Button
          components:
            - {RectTransform: {sizeDelta: [200, 80]}}
            - Image
            - Button: {onClick: [{target: /UI/Target, call: SetActive, argument: false}]}
    - name: Target
)");
    const Ref<Button> button = Get<Button>("/UI/Panel/Button");
    const Ref<Image> image = Get<Image>("/UI/Panel/Button");
    int clicks = 0;
    button->onClick.Subscribe(&listener, [&] { ++clicks; });

    Down(0, {960, 540});
    EXPECT_EQ(image->StateTint(), (Color{0.78f, 0.78f, 0.78f, 1})) << "pressed";
    // Five pixels off in x and y is still inside the 200 by 80 button, so the lift completes the
    // click.
    Up(0, {965, 545});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->StateTint(), Colors::white);
    EXPECT_FALSE(At("/UI/Target")->ActiveSelf()) << "the designer's call";

    Down(0, {960, 540});
    // The button ends at x 1060. That the press began on it is not enough; the lift has to land on
    // it as well.
    Up(0, {1500, 540});
    EXPECT_EQ(clicks, 1) << "lifted elsewhere";

    button->SetInteractable(false);
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->StateTint(), (Color{0.78f, 0.78f, 0.78f, 0.5f}));
    button->SetInteractable(true);
    // The button's own switch is on again, so what follows comes from the group alone.
    // IsInteractable needs both, and with either one off the button takes the faded tint and
    // ignores taps.
    Get<CanvasGroup>("/UI/Panel")->SetInteractable(false);
    RunFrames();
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(image->StateTint(), (Color{0.78f, 0.78f, 0.78f, 0.5f})) << "the group's switch shows too";
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
    Get<CanvasGroup>("/UI/Panel")->SetInteractable(true);
    Tap({960, 540});
    EXPECT_EQ(clicks, 2);
    // Calling Press by name needs no pointer and reaches the same onClick listeners as a tap.
    EXPECT_TRUE(CallOperation(*button, "Press"));
    EXPECT_EQ(clicks, 3);
}

TEST_F(PointerTest, AButtonLightsUpWhileTheMouseIsOverItButAFingerLightsNothing) {
    Load(R"(
- name: UI
  components: [Canvas]
  children:
    - name: Button
      components:
        - {RectTransform: {sizeDelta: [200, 80]}}
        - Image
        - Button: {colors: {highlightedColor: "#ccddee"}}
)");
    const Ref<Button> button = Get<Button>("/UI/Button");
    const Ref<Image> image = Get<Image>("/UI/Button");
    // The scene's hex colour as fractions: 0xcc is 204, and 204 / 255 = 0.8.
    const Color lit{0.8f, 0xdd / 255.0f, 0xee / 255.0f, 1};
    // Uses UserInput instead of the helpers that take a finger, so that the position arrives as a
    // mouse's. Frames run before the effect is read.
    const auto mouseTo = [&](Vector2 at) {
        UserInput::PushMouseMove(at, {0, 0});
        RunFrames();
    };

    mouseTo({960, 540});
    EXPECT_TRUE(button->IsHighlighted());
    EXPECT_EQ(image->StateTint(), lit);
    UserInput::PushMouseButton(0, true, {960, 540});
    RunFrames();
    // The scene overrides only the highlighted colour, so the pressed tint is the default one.
    EXPECT_EQ(image->StateTint(), (Color{0.78f, 0.78f, 0.78f, 1})) << "pressed shows over lit";
    UserInput::PushMouseButton(0, false, {960, 540});
    RunFrames();
    EXPECT_EQ(image->StateTint(), lit) << "let go where it was, the mouse is still over it";
    mouseTo({100, 100});
    EXPECT_FALSE(button->IsHighlighted());
    EXPECT_EQ(image->StateTint(), Colors::white);

    mouseTo({960, 540});
    At("/UI/Button")->SetActive(false);
    // No frame runs between switching the button back on and the check, so the mouse, which has
    // not moved, gets no chance to light it again.
    At("/UI/Button")->SetActive(true);
    EXPECT_FALSE(button->IsHighlighted()) << "hidden, it forgets the mouse";

    // Fingers go down and up without ever hovering.
    mouseTo({100, 100});
    // The mouse was moved off first, so a highlight seen after this tap could come only from
    // finger 3.
    Tap({960, 540}, 3);
    EXPECT_FALSE(button->IsHighlighted());
}

// The view spans y 340 to 740 and the content hangs from its top edge. The item starts 10 below
// that and is 80 high, so its centre is at 740 - 10 - 40 = 690. Content of 1000 in a view of 400
// leaves 600 to scroll, with a normalized position of 1 at the top and 0 at the bottom.
TEST_F(PointerTest, ADragOverAButtonScrollsItsViewInsteadOfClickingIt) {
    Load(R"(
- name: UI
  components: [Canvas]
  children:
    - name: Scroll
      components:
        - {RectTransform: {sizeDelta: [400, 400]}}
        - Image
        - RectMask
        - ScrollRect: {content: Content, horizontal: false, movementType: Clamped, inertia: false}
      children:
        - name: Content
          components: [{RectTransform: {anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0.5, 1], sizeDelta: [0, 1000]}}]
          children:
            - name: Item
              components:
                - {RectTransform: {anchorMin: [0.5, 1], anchorMax: [0.5, 1], pivot: [0.5, 1], anchoredPosition: [0, -10], sizeDelta: [300, 80]}}
                - Image
                - Button
)");
    const Ref<ScrollRect> scroll = Get<ScrollRect>("/UI/Scroll");
    int clicks = 0;
    Get<Button>("/UI/Scroll/Content/Item")->onClick.Subscribe(&listener, [&] { ++clicks; });
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1, 1e-4f) << "at the top";
    EXPECT_EQ(CentreOf("/UI/Scroll/Content/Item"), Vector2(960, 690));

    Down(0, {960, 690});
    // Five pixels are still a press on the button, and the next move makes it a drag. The view
    // above the button takes that drag, so press and drag belong to different objects and the lift
    // gives no click.
    Move(0, {960, 695});
    Move(0, {960, 890});
    Up(0, {960, 890});
    EXPECT_EQ(clicks, 0);
    // The whole way from the press counts, 890 - 690 = 200, with nothing lost to the threshold.
    // Inertia is off, so the content stays exactly where the finger left it.
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1 - 200.0f / 600, 1e-4f);
    EXPECT_EQ(CentreOf("/UI/Scroll/Content/Item"), Vector2(960, 890));
    EXPECT_FALSE(Canvases::HitTest({960, 890})) << "clipped by the view";

    // Clamped at the far end.
    Down(0, {960, 400});
    // The finger travels 1000 while only 400 of the 600 are left to scroll.
    Move(0, {960, 1400});
    Up(0, {960, 1400});
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-4f);
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_EQ(CentreOf("/UI/Scroll/Content/Item"), Vector2(960, 690));
    // A plain tap on the same spot does click, so the drags have left neither the button nor the
    // view in the middle of a gesture.
    Tap({960, 690});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, TheWheelOverAViewScrollsItAStepAtATimeAndStopsAtItsEnds) {
    Load(R"(
- name: UI
  components: [Canvas]
  children:
    - name: Scroll
      components:
        - {RectTransform: {sizeDelta: [400, 400]}}
        - Image
        - RectMask
        - ScrollRect: {content: Content, horizontal: false, scrollSensitivity: 50}
      children:
        - name: Content
          components: [{RectTransform: {anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0.5, 1], sizeDelta: [0, 1000]}}]
    - name: Beside
      components: [{RectTransform: {anchoredPosition: [600, 0], sizeDelta: [200, 200]}}, Image]
)");
    const Ref<RectTransform> content = Get<RectTransform>("/UI/Scroll/Content");
    const auto wheel = [&](Vector2 at, float steps) {
        UserInput::PushMouseMove(at, {0, 0});
        // The wheel event is given no position, so the mouse has to be moved first; where it
        // stands decides which view scrolls.
        UserInput::Push({.type = InputEventType::MouseWheel, .delta = {0, steps}});
        RunFrames();
    };
    // The rows build on one another and must keep their order, as contentY is where the content
    // stands after all rows so far. A step is worth the scrollSensitivity of 50, and a negative
    // one raises the content: -2 gives 100, then 1 gives 50, 5 would give -200 and stops at 0, and
    // -40 would give 2000 and stops at 600.
    const struct {
        const char* what;
        Vector2 at;
        float steps;
        float contentY;
    } turns[] = {
        {"towards the player, the content rises", {960, 540}, -2, 100},
        {"away, it comes back down", {960, 540}, 1, 50},
        {"not past the top", {960, 540}, 5, 0},
        {"not past the bottom", {960, 540}, -40, 600},
        {"outside the view, nothing", {1560, 540}, 3, 600},
    };
    for (const auto& [what, at, steps, contentY] : turns) {
        wheel(at, steps);
        EXPECT_NEAR(content->AnchoredPosition().y, contentY, 1e-3f) << what;
    }
    Run(1);
    EXPECT_NEAR(content->AnchoredPosition().y, 600, 1e-3f) << "an elastic view stays where the wheel left it";
}

// The scene names neither movementType nor inertia, so this test depends on the defaults being
// elastic and gliding.
TEST_F(PointerTest, AnElasticViewSpringsBackAfterADragPastItsEndAndAFlickGlidesOn) {
    Load(R"(
- name: UI
  components: [Canvas]
  children:
    - name: Scroll
      components: [{RectTransform: {sizeDelta: [400, 400]}}, Image, {ScrollRect: {content: Content, horizontal: false}}]
      children:
        - name: Content
          components: [{RectTransform: {anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0.5, 1], sizeDelta: [0, 1000]}}]
)");
    const Ref<ScrollRect> scroll = Get<ScrollRect>("/UI/Scroll");
    const Ref<RectTransform> content = Get<RectTransform>("/UI/Scroll/Content");

    // Pulled down past the top, the content follows the finger less and less.
    Down(0, {960, 500});
    Move(0, {960, 400});
    Move(0, {960, 200});
    // Pulled down from the view's top, the content has a negative y, hence the sign. The finger
    // went 500 - 200 = 300 down, so a result under 300 shows the resistance.
    const float pulled = -content->AnchoredPosition().y;
    EXPECT_GT(pulled, 20);
    EXPECT_LT(pulled, 300);
    Up(0, {960, 200});
    Run(1);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5f) << "back at the top";

    // A quick flick upwards goes on after the finger has left and comes to rest.
    Down(0, {960, 400});
    // Six moves of 20 pixels keep the content rising until the lift, and stay far enough from its
    // end at 600 to leave room for the glide.
    for (int y = 420; y <= 520; y += 20)
        Move(0, {960, static_cast<float>(y)});
    Up(0, {960, 520});
    const float released = content->AnchoredPosition().y;
    EXPECT_GT(scroll->Velocity().y, 0);
    Run(0.5f);
    const float glided = content->AnchoredPosition().y;
    EXPECT_GT(glided, released + 10);
    Run(3);
    // The speed has to reach exactly zero, not merely become small.
    EXPECT_EQ(scroll->Velocity(), Vector2(0, 0));
    EXPECT_LE(content->AnchoredPosition().y, 600.5f) << "within the content's end";
}

TEST_F(PointerTest, TogglesAndSlidersTellOfEveryChangeAlsoFromCodeUnlessToldNotTo) {
    Load(R"(
- name: UI
  components: [Canvas]
  children:
    - name: Check
      components: [{RectTransform: {sizeDelta: [50, 50]}}, Image, {Toggle: {graphic: Mark}}]
      children: [{name: Mark, components: [Image]}]
    - name: Group
      components: [{RectTransform: {anchoredPosition: [0, 300]}}, ToggleGroup]
      children:
        - {name: A, components: [Image, {Toggle: {group: .., isOn: true}}]}
        - {name: B, components: [Image, {Toggle: {group: ..}}]}
    - name: Volume
      components: [{RectTransform: {anchoredPosition: [0, -300], sizeDelta: [400, 40]}}, Slider: {fillRect: Fill}]
      children: [{name: Fill, components: [{RectTransform: {anchorMin: [0, 0], anchorMax: [0, 1], sizeDelta: [0, 0]}}, Image]}]
)");
    const Ref<Toggle> check = Get<Toggle>("/UI/Check");
    std::vector<bool> changes;
    check->OnValueChanged.Subscribe(&listener, [&](bool on) { changes.push_back(on); });
    EXPECT_EQ(Get<Image>("/UI/Check/Mark")->StateTint(), Colors::clear) << "off shows no mark";
    Tap({960, 540});
    EXPECT_TRUE(check->IsOn());
    EXPECT_EQ(Get<Image>("/UI/Check/Mark")->StateTint(), Colors::white);
    // Three calls give one notification: false is a change, the next call is silent, and the last
    // finds the toggle already on. Together with the tap that makes true, false.
    check->SetIsOn(false);
    check->SetIsOnWithoutNotify(true);
    check->SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_TRUE(check->IsOn());

    const Ref<Toggle> a = Get<Toggle>("/UI/Group/A");
    const Ref<Toggle> b = Get<Toggle>("/UI/Group/B");
    std::vector<std::string> groupChanges;
    a->OnValueChanged.Subscribe(&listener, [&](bool on) { groupChanges.push_back(on ? "a on" : "a off"); });
    b->OnValueChanged.Subscribe(&listener, [&](bool on) { groupChanges.push_back(on ? "b on" : "b off"); });
    // Turning B on turns A off first, so "a off" comes before "b on". Turning B off is then
    // refused without an event, since the group would have no toggle left on.
    b->SetIsOn(true);
    b->SetIsOn(false);
    EXPECT_EQ(groupChanges, (std::vector<std::string>{"a off", "b on"})) << "one must stay on";
    EXPECT_TRUE(b->IsOn());
    EXPECT_FALSE(a->IsOn());

    const Ref<Slider> volume = Get<Slider>("/UI/Volume");
    std::vector<float> values;
    volume->OnValueChanged.Subscribe(&listener, [&](float value) { values.push_back(value); });
    // Of these four calls the listener hears two. The 0.8 is set silently and then asked for again
    // without a change, and 5 is clamped to 1 before it is told.
    volume->SetValue(0.4f);
    volume->SetValueWithoutNotify(0.8f);
    volume->SetValue(0.8f);
    volume->SetValue(5);
    EXPECT_EQ(values, (std::vector<float>{0.4f, 1}));
    volume->SetRange(0, 10);
    volume->SetWholeNumbers(true);
    // 3.6 is rounded to 4, which is 4 / 10 of the range, so the fill's right anchor goes to 0.4
    // and its width to 0.4 * 400 = 160.
    volume->SetValue(3.6f);
    EXPECT_EQ(volume->Value(), 4);
    EXPECT_NEAR(Get<RectTransform>("/UI/Volume/Fill")->AnchorMax().x, 0.4f, 1e-5f);
    RunFrames();
    const auto fill = Get<RectTransform>("/UI/Volume/Fill")->WorldCorners();
    EXPECT_NEAR(fill[2].x - fill[0].x, 160, 1e-3f);
    // The argument arrives as text and is turned into a number, and listeners are told as with a
    // direct call.
    EXPECT_TRUE(CallOperation(*volume, "SetValue", "7"));
    EXPECT_EQ(values.back(), 7);
}

TEST_F(PointerTest, ATextFieldTakesTypingOnceClickedAndEndsTheEditOnReturnOrAPressElsewhere) {
    Load(R"(
- name: UI
  components: [Canvas]
  children:
    - name: Name
      components: [{RectTransform: {sizeDelta: [400, 60]}}, Image, {InputField: {textComponent: Label, placeholder: Hint, characterLimit: 8}}]
      children:
        - {name: Label, components: [Text]}
        - {name: Hint, components: [{Text: {text: Your name}}]}
    - name: Code
      components: [{RectTransform: {anchoredPosition: [0, 200], sizeDelta: [400, 60]}}, Image, {InputField: {textComponent: Label, contentType: Pin}}]
      children: [{name: Label, components: [Text]}]
    - {name: Amount, components: [{InputField: {contentType: DecimalNumber}}]}
)");
    const Ref<InputField> field = Get<InputField>("/UI/Name");
    std::vector<std::string> values;
    std::vector<std::string> ends;
    field->OnValueChanged.Subscribe(&listener, [&](const std::string& text) { values.push_back(text); });
    field->OnEndEdit.Subscribe(&listener, [&](const std::string& text) { ends.push_back(text); });

    // No field has the focus yet, so the text goes nowhere and the hint stays visible.
    Canvases::EnterText("ignored");
    EXPECT_EQ(field->GetText(), "");
    EXPECT_EQ(Get<Text>("/UI/Name/Hint")->StateTint(), Colors::white);
    Tap({960, 540});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(Canvases::WantsTextEntry());
    Canvases::EnterText("Ñoño");
    // The limit counts characters, not UTF-8 bytes: "Ñoño" takes 4 of the 8 although it is 6 bytes
    // long. Four more fit, " de ", and the rest is cut before listeners are told.
    Canvases::EnterText(" de la Peña");
    EXPECT_EQ(field->GetText(), "Ñoño de ") << "eight characters at most";
    Canvases::PressEditKey(Canvases::EditKey::Backspace);
    EXPECT_EQ(values, (std::vector<std::string>{"Ñoño", "Ñoño de ", "Ñoño de"}));
    // The bar is added to the label only while the field has the focus. GetText does not contain
    // it.
    EXPECT_EQ(Get<Text>("/UI/Name/Label")->GetText(), "Ñoño de|");
    EXPECT_EQ(Get<Text>("/UI/Name/Hint")->StateTint(), Colors::clear);
    Canvases::PressEditKey(Canvases::EditKey::Return);
    EXPECT_EQ(ends, (std::vector<std::string>{"Ñoño de"}));
    EXPECT_EQ(field->LastEditEnd(), EditEnd::Submitted);
    EXPECT_FALSE(Canvases::WantsTextEntry());
    EXPECT_EQ(Get<Text>("/UI/Name/Label")->GetText(), "Ñoño de");

    const Ref<InputField> code = Get<InputField>("/UI/Code");
    Tap({960, 740});
    // Pin drops the letter, and the label shows a star for each digit while GetText returns the
    // digits themselves.
    Canvases::EnterText("12a3");
    EXPECT_EQ(code->GetText(), "123");
    EXPECT_EQ(Get<Text>("/UI/Code/Label")->GetText(), "***|");
    Tap({100, 100});
    EXPECT_FALSE(code->IsFocused()) << "a press elsewhere";
    EXPECT_EQ(code->LastEditEnd(), EditEnd::FocusLost);
    Tap({960, 740});
    Canvases::PressEditKey(Canvases::EditKey::Escape);
    EXPECT_EQ(code->LastEditEnd(), EditEnd::Cancelled);
    // Opens another edit for the next tap to end. Without it Code would have no focus to lose, and
    // its last end would stay Cancelled.
    Tap({960, 740});
    Tap({960, 540});
    EXPECT_EQ(code->LastEditEnd(), EditEnd::FocusLost) << "another field takes the focus";
    field->DeactivateField();
    EXPECT_EQ(field->LastEditEnd(), EditEnd::Deactivated);

    const Ref<InputField> amount = Get<InputField>("/UI/Amount");
    amount->SetText("-1.5");
    // Text set from code is filtered too: 2 stays, the minus goes as it is not in front, the point
    // and 5 stay, the second point goes, 0 stays and x goes.
    amount->SetText("2-.5.0x");
    EXPECT_EQ(amount->GetText(), "2.50") << "one point, and a sign only in front";

    field->SetTextWithoutNotify("Bo");
    // Nine characters are cut to the limit of 8, which drops the last one. The field no longer has
    // the focus, so no bar is added to the 8 in the label.
    field->SetText("<b>Al</b>");
    EXPECT_EQ(values.back(), "<b>Al</b");
    EXPECT_EQ(Get<Text>("/UI/Name/Label")->Characters().size(), 8u) << "typed text is not markup";
}

} // namespace
} // namespace Testing
