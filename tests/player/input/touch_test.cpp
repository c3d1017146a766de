/*
 * Tests the touch controls with simulated fingers, each known by its number so that two can be
 * down at once. The fixture arms the keyboard set and then switches, so every test starts in a
 * running life with the touch set, index 0, current. From there the tests follow drags, taps and
 * holds to the recorded moves, looks and actions, and one switches back and forth to see what is
 * carried over.
 */
#include "controls_test.h"

#include "player/input/button_views.h"

namespace Testing {
namespace {

struct TouchTest : ControlsTest {
    std::vector<int> changes;

    TouchTest() {
        LoadControls();
        // Subscribed before Arm and the switch, so the list would also show an unwanted change
        // during Arm; the first test expects just the one entry.
        manager->OnControllersChanged.Subscribe(&listener, [this](int index) { changes.push_back(index); });
        Arm();
        SwitchSets();
    }
    Vector2 Centre(const std::string& path) { return CentreOf("/UI/Controls/Touch/" + path); }
};

TEST_F(TouchTest, TheStickAndTheLookAreaWorkWithTwoFingersAtOnce) {
    ASSERT_EQ(changes, std::vector<int>{0}) << "F1 made the touch set, the first, current";
    const Vector2 stick = Centre("Stick/Base");
    const Vector2 look(1400, 700);
    Down(0, stick);
    Down(1, look);
    // The finger goes 250 sideways, past the radius of 100, so the value is held at 1 instead of
    // reaching 2.5.
    Move(0, stick + Vector2(250, 0));
    Move(1, look + Vector2(10, 0));
    // The look is the step since the last event, not since the press: (40, 20) - (10, 0) = (30,
    // 20).
    Move(1, look + Vector2(40, 20));
    ASSERT_FALSE(Hands().moves.empty());
    EXPECT_NEAR(Hands().moves.back().horizontal, 1, 1e-4) << "the knob stops at the stick's radius";
    EXPECT_NEAR(Hands().moves.back().vertical, 0, 1e-4);
    ASSERT_FALSE(Player().looks.empty());
    EXPECT_FLOAT_EQ(Player().looks.back().horizontal, 30) << "pixels since the previous drag event";
    EXPECT_FLOAT_EQ(Player().looks.back().vertical, 20);

    // Inside the radius the offset is divided by 100, so (60, -30) gives 0.6 and -0.3.
    Move(0, stick + Vector2(60, -30));
    EXPECT_NEAR(Hands().moves.back().horizontal, 0.6f, 1e-4) << "inside the radius the knob follows the finger";
    EXPECT_NEAR(Hands().moves.back().vertical, -0.3f, 1e-4);
    const int stops = Hands().stops;
    Up(0, stick + Vector2(60, -30));
    EXPECT_EQ(Hands().stops, stops + 1) << "letting go stops the player";
    EXPECT_THAT(At("/UI/Controls/Touch/Stick/Knob")->LocalPosition(),
                IsNear(At("/UI/Controls/Touch/Stick/Base")->LocalPosition(), 1e-3));
    Up(1, look + Vector2(40, 20));

    Down(0, stick);
    Move(0, stick + Vector2(0, 80));
    // The finger is still on the stick when the advert opens, so the event has to stop the player.
    // The total of 2 is the release above plus this one; the last Up comes after the check.
    Resolve<IAdsIVCallbacks>()->OnIVOpenedEvent();
    EXPECT_EQ(Hands().stops, stops + 2) << "an advert over a walking player stops him";
    Up(0, stick + Vector2(0, 80));
}

TEST_F(TouchTest, ASwitchInMidGameCarriesThePostureAndDropButtonsAndRebindsTheActions) {
    SwitchSets();
    ASSERT_EQ(changes, (std::vector<int>{0, 1}));
    // Drop and crouch are set up on the keyboard set, so that after the switch the touch set can
    // only have them by being handed the state.
    Await(Current()->DropItemInputView()->Show({}));
    Press(Key::C);
    Run(1);
    ASSERT_EQ(Player().bendDowns, 1);

    SwitchSets();
    EXPECT_EQ(changes.back(), 0);
    EXPECT_TRUE(Current()->StandUpInputView()->Visible()) << "crouched";
    EXPECT_FALSE(Current()->BendDownInputView()->Visible());
    EXPECT_TRUE(Current()->DropItemInputView()->Visible());
    EXPECT_FALSE(Get<View>("/UI/Controls/Keyboard")->Visible());

    Hold(Key::W, true);
    Hold(Key::W, false);
    Press(Key::Q);
    EXPECT_TRUE(Hands().moves.empty()) << "the old set's keys are off screen";
    EXPECT_EQ(Hands().dropsAsked, 0);

    Tap(Centre("Drop"));
    EXPECT_EQ(Hands().dropsAsked, 1) << "the same listeners hear the new set's button";
    Tap(Centre("StandUp"));
    Run(1);
    EXPECT_EQ(Player().standUps, 1);
    EXPECT_TRUE(Current()->BendDownInputView()->Visible());
}

TEST_F(TouchTest, ADragFromAButtonTurnsTheViewFromWhereTheButtonWasPressed) {
    // This whole drag leaves the look area with a last position of x = 1450. The button drag must
    // start from its own press, or its first step would be a jump measured from there.
    Down(1, {1400, 700});
    Move(1, {1450, 700});
    Up(1, {1450, 700});
    Await(manager->ShowInteractionControlsView({}));
    const Vector2 use = Centre("Use");
    Down(0, use);
    Move(0, use + Vector2(40, 0));
    ASSERT_FALSE(Player().looks.empty());
    EXPECT_FLOAT_EQ(Player().looks.back().horizontal, 40) << "not from the look area's last drag";
    EXPECT_FLOAT_EQ(Player().looks.back().vertical, 0);
    // The second step is again relative to the one before: 50 - 40 = 10.
    Move(0, use + Vector2(50, 5));
    EXPECT_FLOAT_EQ(Player().looks.back().horizontal, 10);
    Up(0, use + Vector2(50, 5));
}

TEST_F(TouchTest, AButtonInPressModeActsOnThePressAndAClickModeOneOnTheRelease) {
    Await(manager->ShowInteractionControlsView({}));
    const Vector2 use = Centre("Use");
    Down(0, use);
    EXPECT_EQ(Hands().interacts, 0);
    Up(0, use);
    EXPECT_EQ(Hands().interacts, 1);

    // The interaction above hid the button, so it must be shown again before it can be pressed.
    Await(manager->ShowInteractionControlsView({}));
    Current()->InteractInputView()->SetInteractOnPress(true);
    Down(0, use);
    EXPECT_EQ(Hands().interacts, 2);
    Up(0, use);
    // The release and two more frames must add nothing, or one press would use the object twice.
    RunFrames(2);
    EXPECT_EQ(Hands().interacts, 2);

    const Ref<Sprite> dropIcon = Get<Image>("/UI/Controls/Touch/Drop/Icon")->GetSprite();
    Current()->InteractInputView()->ChangeIcon(dropIcon);
    EXPECT_EQ(Get<Image>("/UI/Controls/Touch/Use/Icon")->GetSprite(), dropIcon) << "the icon, not the backdrop";
}

TEST_F(TouchTest, AHoldButtonStopsHoldingAtEveryReleaseAlsoWhileLocked) {
    auto riding = Get<View>("/UI/Controls/Touch/Riding");
    Await(riding->Show({}));
    RunFrames();
    auto left = Get<GameInputHoldButtonView>("/UI/Controls/Touch/Riding/RideLeft");
    int begins = 0, holds = 0, ends = 0;
    left->OnActionBegin.Subscribe(&listener, [&] { ++begins; });
    left->OnActionHold.Subscribe(&listener, [&] { ++holds; });
    left->OnActionEnd.Subscribe(&listener, [&] { ++ends; });
    const Vector2 at = CentreOf("/UI/Controls/Touch/Riding/RideLeft");
    Down(0, at);
    RunFrames();
    Up(0, at);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(holds, 3) << "at the press and at the end of each frame until the release";
    EXPECT_EQ(ends, 1);

    Down(0, at);
    // The button is locked with the finger still on it. The release then ends the hold without
    // raising the end event, so ends stays at the 1 from the first press.
    left->CanInteract(false);
    Up(0, at);
    // Saved after the release, since the second press may itself have added holds.
    const int held = holds;
    RunFrames(5);
    EXPECT_EQ(holds, held) << "a release while locked ends the hold too";
    EXPECT_EQ(ends, 1);
}

} // namespace
} // namespace Testing
