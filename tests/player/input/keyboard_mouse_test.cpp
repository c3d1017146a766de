/*
 * Drives the keyboard and mouse controls with simulated keys, mouse moves and taps, and checks
 * what the objects behind Hands() and Player() recorded. The fixture loads the controls but starts
 * no life, so a test calls Arm before it expects input to have an effect, and StopPlayerInput
 * takes the controls away again. The recorded counters and lists grow over a whole test, so later
 * steps compare with a saved value or clear the list first. Views that normally appear through
 * play are sometimes shown by hand to test a key alone.
 */
#include "controls_test.h"

namespace Testing {
namespace {

struct KeyboardMouseTest : ControlsTest {
    // Arm is left to the tests because the first one needs the controls loaded but not yet shown.
    KeyboardMouseTest() { LoadControls(); }
};

TEST_F(KeyboardMouseTest, KeysWalkAndTheMouseLooksOnlyWhileTheControlsAreShown) {
    Hold(Key::W, true);
    Hold(Key::W, false);
    UserInput::PushMouseMove({900, 500}, {20, 0});
    RunFrames();
    EXPECT_TRUE(Player().looks.empty() && Hands().moves.empty()) << "nothing is shown before the life starts";

    Arm();
    Hold(Key::W, true);
    Hold(Key::D, true);
    ASSERT_FALSE(Hands().moves.empty());
    EXPECT_EQ(Hands().moves.back().vertical, 1);
    EXPECT_EQ(Hands().moves.back().horizontal, 1);
    // D is still down here, so both horizontal keys are held at once and the result must stay 1
    // instead of cancelling to 0.
    Hold(Key::A, true);
    EXPECT_EQ(Hands().moves.back().horizontal, 1) << "D wins over A";
    const int stops = Hands().stops;
    for (Key key : {Key::W, Key::D, Key::A})
        Hold(key, false);
    EXPECT_GT(Hands().stops, stops) << "a frame without movement keys stops the player";

    // Horizontally 20 pixels become 2 on the axis and 2 * 25 = 50; vertically -10 becomes -1 and
    // then -25. The single entry expected below also proves that the move pushed before Arm was
    // dropped, not kept for later.
    UserInput::PushMouseMove({900, 500}, {20, -10});
    RunFrames();
    ASSERT_EQ(Player().looks.size(), 1u) << "a still mouse sends nothing";
    EXPECT_FLOAT_EQ(Player().looks[0].horizontal, 50) << "2 on the axis, times 25";
    EXPECT_FLOAT_EQ(Player().looks[0].vertical, -25);

    Await(controller->StopPlayerInput({}));
    // The list still holds the moves from the first half of the test, so it has to be emptied
    // before it can show that nothing new arrives.
    Hands().moves.clear();
    Hold(Key::W, true);
    Hold(Key::W, false);
    EXPECT_TRUE(Hands().moves.empty()) << "hidden keys do nothing";
}

TEST_F(KeyboardMouseTest, EachButtonKeyActsOnlyWhileItsViewIsShown) {
    Arm();
    // The cast is to a reference, so it throws if the resolved service is not the double, instead
    // of giving a null to check.
    auto& hints = dynamic_cast<HintsDouble&>(*Resolve<IHintsService>());
    Press(Key::H);
    EXPECT_EQ(hints.opened, 1) << "the hint book key is shown with the controls";

    Press(Key::Q);
    EXPECT_EQ(Hands().dropsAsked, 0) << "the drop key is hidden with empty hands";
    // Nothing is picked up in this test, so the drop view is shown directly; the same key press
    // that did nothing above now counts.
    Await(Current()->DropItemInputView()->Show({}));
    Press(Key::Q);
    EXPECT_EQ(Hands().dropsAsked, 1);

    Press(Key::E);
    EXPECT_EQ(Hands().interacts, 0) << "nothing is selected";
    // Using the object hides this view again, so it has to be shown anew before each further use.
    Await(manager->ShowInteractionControlsView({}));
    Press(Key::E);
    EXPECT_EQ(Hands().interacts, 1);
    EXPECT_FALSE(Current()->InteractInputView()->Visible()) << "the use key vanishes before the interaction";

    Press(Key::C);
    // The posture change gets a second to finish before the swap of the two buttons is checked.
    Run(1);
    EXPECT_EQ(Player().bendDowns, 1);
    EXPECT_TRUE(Current()->StandUpInputView()->Visible());
    EXPECT_FALSE(Current()->BendDownInputView()->Visible());
    // C serves both postures. A refused attempt must leave the stand up button in place, or the
    // next press would ask for the wrong change.
    Player().roomAbove = false;
    Press(Key::C);
    Run(1);
    EXPECT_EQ(Player().standUps, 0) << "no room above the head";
    EXPECT_TRUE(Current()->StandUpInputView()->Visible());
    Player().roomAbove = true;
    Press(Key::C);
    Run(1);
    EXPECT_EQ(Player().standUps, 1);
    EXPECT_TRUE(Current()->BendDownInputView()->Visible());
}

TEST_F(KeyboardMouseTest, AFailedPostureChangeDoesNotBlockTheNextOne) {
    Arm();
    Player().failPosture = true;
    Press(Key::C);
    Run(1);
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_TRUE(Player().standing);
    // The buttons are put back by hand to offer crouching again, as the player is still standing
    // after the failure. The count of 2 below includes the failed attempt, so only the standing
    // flag shows that the second one worked.
    Await(Current()->StandUpInputView()->Hide({}));
    Await(Current()->BendDownInputView()->Show({}));
    Press(Key::C);
    Run(1);
    EXPECT_EQ(Player().bendDowns, 2);
    EXPECT_FALSE(Player().standing);
}

TEST_F(KeyboardMouseTest, TheCursorIsFreeWheneverTheControlsAreOffScreenOrTheGameIsPaused) {
    Arm();
    EXPECT_TRUE(UserInput::CursorLocked());
    EXPECT_FALSE(UserInput::CursorVisible());

    Pause().ForcePauseAndTimeScale(true, 0);
    RunFrames();
    EXPECT_FALSE(UserInput::CursorLocked()) << "the menus must be clickable";
    EXPECT_TRUE(UserInput::CursorVisible());
    // The controls stay loaded and armed during the pause, so resuming alone must lock the cursor
    // again, without another Arm.
    Pause().ForcePauseAndTimeScale(false, 1);
    RunFrames();
    EXPECT_TRUE(UserInput::CursorLocked()) << "play resumed";

    Await(controller->StopPlayerInput({}));
    Run(1);
    EXPECT_FALSE(UserInput::CursorLocked());
    EXPECT_TRUE(UserInput::CursorVisible());
}

TEST_F(KeyboardMouseTest, TheStunHidesTheControlsUntilThePlayerHasTappedFreeAndASecondHasPassed) {
    Arm();
    Player().OnPlayerStun();
    Run(1);
    EXPECT_FALSE(Current()->ControllerView().As<View>()->Visible());
    // Each tap takes a tenth off a full bar: nine leave 1 - 0.9 = 0.1, and the tenth in the step
    // after empties it.
    for (int tap = 0; tap < 9; ++tap)
        Tap(CentreOf("/UI/Controls/Catched/Free"));
    EXPECT_NEAR(Get<Image>("/UI/Controls/Catched/Bar")->FillAmount(), 0.1f, 1e-4);
    EXPECT_EQ(Player().frees, 0);
    Tap(CentreOf("/UI/Controls/Catched/Free"));
    // Half a second after the last tap the player is restored but not yet free. The next Run
    // brings the total to 1.5 seconds, past the one second delay.
    Run(0.5f);
    EXPECT_EQ(Player().restores, 1);
    EXPECT_EQ(Player().frees, 0) << "a second of game time first";
    Run(1);
    EXPECT_EQ(Player().frees, 1);
    EXPECT_TRUE(Current()->ControllerView().As<View>()->Visible());
    Hold(Key::W, true);
    EXPECT_FALSE(Hands().moves.empty()) << "the actions are bound again";
}

TEST_F(KeyboardMouseTest, TheSelectedObjectIsNamedAndOnlyAnInteractableOneGetsTheUseKey) {
    const auto object = MakeShared<SelectableDouble>();
    auto label = Get<Text>("/UI/Controls/Keyboard/ItemInfo");
    auto icon = Get<Image>("/UI/Controls/Keyboard/Use/Icon");
    // The icon is remembered before any selection, so that the later check can tell a replaced
    // sprite from the one the image started with.
    const Ref<Sprite> ownIcon = icon->GetSprite();
    Arm();
    object->interactable = false;
    Hands().OnItemSelected(object.Get());
    Run(0.5f);
    EXPECT_EQ(label->GetText(), "Crowbar");
    EXPECT_TRUE(Get<View>("/UI/Controls/Keyboard/ItemInfo")->Visible());
    EXPECT_FALSE(Current()->InteractInputView()->Visible()) << "a selectable without an interactable is only named";

    object->interactable = true;
    Hands().selected = object.Get();
    // Each change to the doubles is followed by a new selection event, so every expectation covers
    // the decision taken at that event and not a leftover from the case before.
    Hands().grabbing = true;
    Hands().OnItemSelected(object.Get());
    Run(0.5f);
    EXPECT_FALSE(Current()->InteractInputView()->Visible()) << "nothing while an item flies into the hand";
    Hands().grabbing = false;
    Hands().OnItemSelected(object.Get());
    Run(0.5f);
    EXPECT_TRUE(Current()->InteractInputView()->Visible());
    EXPECT_TRUE(icon->GetSprite() && icon->GetSprite() != ownIcon) << "the default icon for an object without one";
    EXPECT_EQ(Hands().CurrentInteractable(), Ref<IInteractable>(object.Get()));

    Hands().OnItemUnselected();
    Run(0.5f);
    EXPECT_FALSE(Current()->InteractInputView()->Visible());
    EXPECT_FALSE(Get<View>("/UI/Controls/Keyboard/ItemInfo")->Visible());
    EXPECT_FALSE(Hands().CurrentInteractable());
}

TEST_F(KeyboardMouseTest, SpawningPutsThePlayerInTheAskedPostureAndTheNextControlsShowItsButton) {
    // The second argument asks for standing. The player already stands, so neither posture counter
    // may move; the next spawn passes false and must crouch him exactly once.
    Await(controller->SpawnPlayer(nullptr, true, true, {}));
    EXPECT_EQ(Player().standUps + Player().bendDowns, 0) << "standing already";
    Await(controller->SpawnPlayer(nullptr, false, true, {}));
    EXPECT_EQ(Player().bendDowns, 1);
    Arm();
    EXPECT_TRUE(Current()->StandUpInputView()->Visible());
    EXPECT_FALSE(Current()->BendDownInputView()->Visible());
}

TEST_F(KeyboardMouseTest, AfterSeveralLivesEachDropUnselectsOnce) {
    // Each round binds the actions and lets them go. If subscriptions survived a life, the drop in
    // the fourth life would unselect four times instead of once.
    for (int life = 0; life < 3; ++life) {
        Arm();
        Await(controller->StopPlayerInput({}));
    }
    Arm();
    Hands().OnItemDropped();
    EXPECT_EQ(Hands().unselects, 1);
    const int stops = Hands().stops;
    Player().OnCatched();
    // No frame is run between the event and this check, so the stop has to happen inside the event
    // itself; only hiding the controls may take time.
    EXPECT_EQ(Hands().stops, stops + 1) << "being caught stops the player at once";
    Run(0.5f);
    EXPECT_FALSE(Get<View>("/UI/Controls/Keyboard")->Visible()) << "and takes the controls away";
}

} // namespace
} // namespace Testing
