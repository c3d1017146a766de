/*
 * Tests views that lie beside or in both control sets: the break free struggle, the cutscene skip,
 * a look stick, a timed button lock and the puzzle skip button, together with the lookup of
 * actions. The fixture adds its own stick and locked button to the loaded controls and shows the
 * manager, after which the tests show and hide single views themselves. Many cases hold the task
 * of a Show without awaiting it, to act while it is pending. Only the last test calls Arm, as it
 * needs the current set's buttons to drive an action.
 */
#include "controls_test.h"

namespace Testing {
namespace {

struct SharedViewsTest : ControlsTest {
    SharedViewsTest() {
        // This text is spliced into the YAML of the controls, so the leading spaces of each line
        // decide where an object lands in the tree. The lock is a separate object that points at
        // its sibling, so it runs even while the Locked view is hidden. The Base is 200 wide,
        // which gives the stick a radius of 100.
        LoadControls("        - name: LookStick\n"
                     "          components: [{RectTransform: {anchoredPosition: [-600, 0], sizeDelta: [300, 300]}}, "
                     "CanvasGroup, Image, {GameLookInputMobileJoystick: {joyStickTransform: Knob, "
                     "backgroundTransform: Base}}]\n"
                     "          children:\n"
                     "            - {name: Base, components: [{RectTransform: {sizeDelta: [200, 200]}}, Image]}\n"
                     "            - {name: Knob, components: [{RectTransform: {sizeDelta: [80, 80]}}, Image]}\n"
                     "        - name: Locked\n"
                     "          components: [{RectTransform: {anchoredPosition: [600, 0]}}, CanvasGroup, Image, "
                     "Button, GameView]\n"
                     "        - {name: Lock, components: [{ButtonNotInteractableWhileSecondsOnShow: {seconds: 1, "
                     "view: ../Locked, button: ../Locked}}]}\n");
        // The shared views sit under the whole controls, shown here before their first frame.
        Await(manager->Show({}));
    }
    Vector2 Centre(const std::string& path) { return CentreOf("/UI/Controls/" + path); }
};

TEST_F(SharedViewsTest, ASecondShowOfTheBreakFreeViewJoinsThePendingStruggleWithOneTapHandler) {
    auto catched = Get<View>("/UI/Controls/Catched");
    // The task is kept instead of awaited, because it completes only when the struggle is over and
    // the taps come later in this same test.
    const Task<> first = catched->Show({});
    Run(0.5f);
    const Task<> second = catched->Show({});
    for (int tap = 0; tap < 5; ++tap)
        Tap(Centre("Catched/Free"));
    // A second tap handler would take two tenths per tap and empty the bar after five taps; one
    // handler leaves 0.5.
    EXPECT_NEAR(Get<Image>("/UI/Controls/Catched/Bar")->FillAmount(), 0.5f, 1e-4) << "each tap counts once";
    EXPECT_FALSE(first.IsCompleted() || second.IsCompleted());
    // Five more taps make ten in all, and the one struggle must then complete both tasks.
    for (int tap = 0; tap < 5; ++tap)
        Tap(Centre("Catched/Free"));
    EXPECT_TRUE(first.IsCompleted() && second.IsCompleted());
    Await(catched->Hide({}));

    // A hide during the fade-in ends the struggle and leaves no tap handler behind.
    const Task<> interrupted = catched->Show({});
    RunFrames(3);
    Await(catched->Hide({}));
    EXPECT_TRUE(interrupted.IsCompleted());
    const Task<> again = catched->Show({});
    Run(0.5f);
    for (int tap = 0; tap < 5; ++tap)
        Tap(Centre("Catched/Free"));
    // The value also shows that a new struggle starts from a full bar, whatever the earlier ones
    // left behind.
    EXPECT_NEAR(Get<Image>("/UI/Controls/Catched/Bar")->FillAmount(), 0.5f, 1e-4);
    // Half the bar is still left, so only the end of the game can complete the task now. Without
    // that, whoever awaits the struggle would wait forever.
    Resolve<IGameRestarter>()->EndGame();
    EXPECT_TRUE(RunUntil([&] { return again.IsCompleted(); }, 1)) << "the end of the game frees the player";
}

TEST_F(SharedViewsTest, TheCutsceneViewSkipsOncePerTapHoweverItWasShownAndHidden) {
    auto cutscene = Get<ICutsceneInputView>("/UI/Controls/Cutscene");
    int skips = 0;
    cutscene->OnSkip.Subscribe(&listener, [&] { ++skips; });
    Await(cutscene->Show({}));
    // Showing a view that is already shown must not add a second listener, or the one tap below
    // would count as two skips.
    Await(cutscene->Show({}));
    Tap(Centre("Cutscene/Skip"));
    EXPECT_EQ(skips, 1);

    Await(cutscene->Hide({}));
    // The show is left running and hidden after three frames. Awaiting it afterwards makes sure it
    // has ended, so it can't add its listener after the check.
    const Task<> show = cutscene->Show({});
    RunFrames(3);
    Await(cutscene->Hide({}));
    Await(show);
    EXPECT_EQ(Get<Button>("/UI/Controls/Cutscene/Skip")->onClick.ListenerCount(), 0) << "no listener while hidden";
    Await(cutscene->Show({}));
    Tap(Centre("Cutscene/Skip"));
    EXPECT_EQ(skips, 2);
    // Calling Skip directly raises the event without the button, so the count goes up although
    // nothing is tapped.
    cutscene->Skip();
    EXPECT_EQ(skips, 3);
}

TEST_F(SharedViewsTest, TheLookStickStopsTurningWhenItIsReleasedByAHide) {
    auto stick = Get<IGameLookInputView>("/UI/Controls/LookStick");
    int looks = 0;
    stick->OnActionBegin.Subscribe(&listener, [&] { ++looks; });
    Await(stick->Show({}));
    const Vector2 base = Centre("LookStick/Base");
    Down(0, base);
    // The finger goes 200 to the side but the knob stops at the radius of 100, and 100 / 50 gives
    // the 2 expected below. Unclamped it would be 4.
    Move(0, base + Vector2(200, 0));
    RunFrames(3);
    EXPECT_GE(looks, 3) << "re-sent every frame while held";
    EXPECT_NEAR(stick->Input().horizontal, 2, 1e-4) << "full deflection over an accuracy of 50";

    // The finger is still down during the hide, and no release is sent until the end. The view
    // must forget the finger by itself, or it would go on turning once shown again.
    Await(stick->Hide({}));
    Await(stick->Show({}));
    const int before = looks;
    RunFrames(5);
    EXPECT_EQ(looks, before) << "no finger is down any more";
    Up(0, base + Vector2(200, 0));
}

TEST_F(SharedViewsTest, AButtonLockThatFirstEndsWhileItsViewIsHiddenStillLocksAndUnlocksLaterShows) {
    auto button = Get<Button>("/UI/Controls/Locked");
    // Longer than the lock's one second, so its first run ends while the view is still hidden.
    Run(1.5f);
    EXPECT_FALSE(button->Interactable()) << "the view was hidden when the first lock ended";
    auto view = Get<View>("/UI/Controls/Locked");
    Await(view->Show({}));
    EXPECT_FALSE(button->Interactable());
    // 1.2 seconds is just over the lock's one second, counted from the show and not from the load.
    Run(1.2f);
    EXPECT_TRUE(button->Interactable());
    Await(view->Hide({}));
    Await(view->Show({}));
    EXPECT_FALSE(button->Interactable()) << "every show locks it again";
    Run(1.2f);
    EXPECT_TRUE(button->Interactable());
}

TEST_F(SharedViewsTest, ThePuzzleSkipButtonOfEitherSetReportsWhetherItIsOnScreen) {
    // Both sets report to this one event, so it is fetched once. The hide at the end of each round
    // must clear it, or the second set would pass on the first one's result.
    const auto cheaterShown = Resolve<ICheckableEventsProvider>()->GetCheckableEvent("CheaterButtonVisible");
    for (const char* set : {"Touch", "Keyboard"}) {
        SCOPED_TRACE(set);
        auto cheater = Get<View>(std::string("/UI/Controls/") + set + "/Cheater");
        Await(cheater->Show({}));
        EXPECT_TRUE(cheaterShown->Achieved());
        Await(cheater->Hide({}));
        EXPECT_FALSE(cheaterShown->Achieved());
    }
}

TEST_F(SharedViewsTest, ActionsAreFoundByKindAndTheShootActionFollowsTheActionButton) {
    const auto actions = manager->InputActions();
    EXPECT_EQ(InputActionExtensions::GetFirstInputOfType<ICrouchInputAction>(actions),
              Get<ICrouchInputAction>("/Game/Actions/Crouch"));
    // An empty list gives an empty reference, not an error, so callers have to test the result.
    EXPECT_FALSE(InputActionExtensions::GetFirstInputOfType<ICrouchInputAction>(List<Ref<InputAction>>{}));
    Arm();
    auto shoot = Get<IShootWeaponInputAction>("/Game/Actions/Shoot");
    int shots = 0;
    shoot->OnActionBegin.Subscribe(&listener, [&] { ++shots; });
    // The view named after shooting has no effect on the shoot action; the event comes from the
    // general action button below.
    Current()->ShootWeaponInputView()->ForceAction();
    EXPECT_EQ(shots, 0);
    Current()->ActionButtonInputView()->ForceAction();
    EXPECT_EQ(shots, 1);
}

} // namespace
} // namespace Testing
