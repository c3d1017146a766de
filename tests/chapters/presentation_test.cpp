/*
 * Checks two timed presentations by running the clock for set spans and looking at the scene in
 * between. The first sends a ball from a slot to a cup when a right digit is shown; the digit's
 * value picks the slot and its position in the password picks the ball and cup. The second shows a
 * title and then a subtitle on a transition curtain, which its fixture raises before each test.
 * Both also cover interruption: a digit shown again in mid-flight, a line that is already in use,
 * and a cancelled wait.
 */
#include "../cutscenes/character_world.h"

#include "interaction/api/codes.h"
#include "ui/api/transition_view.h"

namespace Testing {
namespace {

// Three cups under a rack of ten slots, one a digit value, each slot 0.2 m east of the one before, 1 m up.
const char* const rackYaml = R"(
- name: Figures
  components:
    - MeshesPasswordShower:
        meshFilters: [F0, F1, F2]
        meshes: [models/barrel.glb, models/chair.glb, models/crate.glb, models/desk.glb, models/mug.glb]
    - DoCustomAnimationOnShowDigit:
        passwordShower: .
        originTransforms: [/Slots/S0, /Slots/S1, /Slots/S2, /Slots/S3, /Slots/S4, /Slots/S5, /Slots/S6, /Slots/S7, /Slots/S8, /Slots/S9]
        ballsTransforms: [/Balls/B0, /Balls/B1, /Balls/B2]
        destTransforms: [/Cups/C0, /Cups/C1, /Cups/C2]
  children: [{name: F0, components: [MeshRenderer]}, {name: F1, components: [MeshRenderer]}, {name: F2, components: [MeshRenderer]}]
- name: Slots
  children:
    - {name: S0, position: [0, 1, 0]}
    - {name: S1, position: [0.2, 1, 0], rotation: [0, 0, 90]}
    - {name: S2, position: [0.4, 1, 0]}
    - {name: S3, position: [0.6, 1, 0], rotation: [0, 45, 0]}
    - {name: S4, position: [0.8, 1, 0]}
    - {name: S5, position: [1.0, 1, 0]}
    - {name: S6, position: [1.2, 1, 0]}
    - {name: S7, position: [1.4, 1, 0]}
    - {name: S8, position: [1.6, 1, 0]}
    - {name: S9, position: [1.8, 1, 0]}
- name: Balls
  children: [{name: B0, position: [0, 0, -1]}, {name: B1, position: [0, 0, -1]}, {name: B2, position: [0, 0, -1]}]
- name: Cups
  children: [{name: C0, position: [0, 0, 0.5]}, {name: C1, position: [0.5, 0, 0.5]}, {name: C2, position: [1, 0, 0.5]}]
)";

using DigitAnimationTest = EngineTest;

TEST_F(DigitAnimationTest, EachRightDigitDropsABallFromItsValuesSlotIntoItsCupAndAShowAgainRestartsIt) {
    Load(rackYaml);
    const Ref<IPasswordShower> figures = Get<IPasswordShower>("/Figures");
    const auto ball = [&](int position) { return At(Format("/Balls/B{0}", position)); };
    const Vector3 slot3 = At("/Slots/S3")->Position();

    // The last argument is the position in the password: "3" matches "312" at 0, so ball 0 starts
    // in slot 3 and ends in cup 0. Using 3 here keeps value and position apart.
    ASSERT_TRUE(figures->ShowDigitIfMatch("312", "3", 0));
    EXPECT_THAT(ball(0)->Position(), IsNear(slot3, 1e-4f)) << "placed in the slot at once";
    // S3 is turned 45 degrees about y, so a ball that took only the slot's position would fail
    // here.
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(ball(0)->Rotation())).y, 45, 0.5f) << "and turned as the slot is";
    Run(0.3f);
    // Slot 3 is at height 1, so 0.3 s into the flight the ball should be near 0.92.
    EXPECT_THAT(ball(0)->Position(), IsNear(slot3 - Vector3(0, 0.08f, 0), 0.01f)) << "dropped out of the slot";
    Run(0.15f);
    // 0.45 s have passed since the digit was shown, which covers the drop and the move to the cup.
    EXPECT_THAT(ball(0)->Position(), IsNear(At("/Cups/C0")->Position(), 1e-3f)) << "and in its cup";
    EXPECT_THAT(ball(1)->Position(), IsNear(Vector3(0, 0, -1), 1e-4f)) << "the other balls wait";

    // Shown again mid-flight: the running flight is killed, so the ball starts from the slot and still ends in the cup.
    EXPECT_FALSE(figures->ShowDigitIfMatch("312", "4", 0)) << "a wrong digit moves nothing";
    ASSERT_TRUE(figures->ShowDigitIfMatch("312", "3", 0));
    Run(0.2f);
    ASSERT_TRUE(figures->ShowDigitIfMatch("312", "3", 0));
    EXPECT_THAT(ball(0)->Position(), IsNear(slot3, 1e-4f));
    Run(0.2f);
    // The new flight is 0.2 s old and still in its drop, which bottoms out near 0.92. The first
    // flight would be 0.4 s old and already pulling the ball towards the cup at height 0, so a
    // height above 0.9 shows that it no longer acts.
    EXPECT_GT(ball(0)->Position().y, 0.9f) << "not pulled on by the killed flight";
    Run(0.3f);
    EXPECT_THAT(ball(0)->Position(), IsNear(At("/Cups/C0")->Position(), 1e-3f));

    ASSERT_TRUE(figures->ShowDigitIfMatch("312", "2", 2));
    EXPECT_THAT(ball(2)->Position(), IsNear(At("/Slots/S2")->Position(), 1e-4f)) << "the slot of its value";
    Run(0.5f);
    EXPECT_THAT(ball(2)->Position(), IsNear(At("/Cups/C2")->Position(), 1e-3f));
    EXPECT_TRUE(TakeErrors().empty());
}

struct HX7TransitionTest : UiTest {
    Ref<SceneTransitionView> view;

    // The curtain comes from the shipped template, so the timing limits in these tests depend on
    // the values set there. Show is awaited so that no fade-in of the curtain is counted in a
    // title's time.
    HX7TransitionTest() {
        LoadUi("", "- {name: More, components: [CharacterWorldBindings]}\n- {name: Curtain, template: "
                   "ui/screens/transition}\n");
        view = Get<SceneTransitionView>("/Curtain");
        Await(view->Show({}));
    }
    // Returns how long a whole title and subtitle display takes, measured on the unscaled clock.
    // The limit of 20 leaves ample room above the longest display, a little over 6 seconds.
    float Seconds(const std::string& title, const std::string& subtitle) {
        const float from = Time::UnscaledNow();
        Await(view->ShowTitle(title, subtitle, {}), 20);
        return Time::UnscaledNow() - from;
    }
    bool Up(const char* line) { return At(std::string("/Curtain/") + line)->ActiveSelf(); }
};

TEST_F(HX7TransitionTest, TheShippedCurtainShowsTheTitleAndThenTheSubtitleEachForItsThreeSeconds) {
    // Held without awaiting, so the lines can be inspected while the display is still going on.
    const Task<> both = view->ShowTitle("The Waterworks", "Lives left: 2", {});
    Run(1.5f);
    EXPECT_TRUE(Up("Title"));
    EXPECT_FALSE(Up("Subtitle")) << "the subtitle waits for the title";
    EXPECT_EQ(Get<Text>("/Curtain/Title")->GetText(), "The Waterworks");
    // Brings the time to 4 seconds: past the title's three and its fade-out, and well inside the
    // subtitle's three.
    Run(2.5f);
    EXPECT_TRUE(Up("Subtitle"));
    EXPECT_EQ(Get<Text>("/Curtain/Subtitle")->GetText(), "Lives left: 2");
    Await(both, 10);
    EXPECT_FALSE(Up("Title"));

    const float twice = Seconds("The Waterworks", "Lives left: 2");
    EXPECT_GT(twice, 6);
    // A single line is allowed up to 3.6 seconds, three plus its fade-out, and two lines get twice
    // that.
    EXPECT_LT(twice, 7.2f) << "a little over twice the time: each line's own fade-out";
    const float alone = Seconds("", "The spirits rest a while.");
    EXPECT_GT(alone, 3);
    EXPECT_LT(alone, 3.6f);
    EXPECT_FALSE(Up("Title")) << "an empty title is skipped";
    EXPECT_LT(Seconds("", ""), 0.1f);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(HX7TransitionTest, AMessageOnALineThatAnotherOwnsCompletesAtOnceAndACancelEndsTheWait) {
    const Task<> first = view->ShowTitle("Caught", "", {});
    Run(1);
    EXPECT_LT(Seconds("Lives left: 1", ""), 0.1f) << "the first display keeps the line and only restarts its time";
    EXPECT_EQ(Get<Text>("/Curtain/Title")->GetText(), "Lives left: 1");
    // The second message restarted the time of this line, so the first task ends later than its
    // own three seconds would suggest.
    Await(first, 10);

    CancellationSource source;
    const Task<> cancelled = view->ShowTitle("The Waterworks", "Lives left: 2", source.Token());
    Run(1);
    source.Cancel();
    // Only 1 of about 6 seconds has passed, so completing within one more second can only come
    // from the cancel.
    EXPECT_TRUE(RunUntil([&] { return cancelled.IsCompleted(); }, 1));
}

} // namespace
} // namespace Testing
