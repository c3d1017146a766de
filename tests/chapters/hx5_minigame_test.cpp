/*
 * Plays runs of the shooting gallery, first in a bare booth where the test achieves the level's
 * events by hand, then in the level's own template where bell, ducks and wiper do it. An installer
 * in the scene data puts recording controls and a recording transition in place, and the fixture
 * casts the resolved services back to them, so each scene loaded here has to contain it. A run is
 * a task that stays open until an event or the end of the game closes it. The tests hold that
 * task, advance time and check hands, board and views.
 */
#include "interaction/support/items_world.h"

#include "chapters/hx5/minigame.h"
#include "interaction/api/interactable_component.h"
#include "interaction/codes/passwords.h"
#include "interaction/weapons/guns.h"
#include "puzzles/board/board.h"
#include "state/chapter_save/chapter_save.h"

#include <filesystem>

namespace Testing {

/// The transition view's shows and hides, in order.
class TransitionRecord final : public Service, public NullSceneTransitionView {
public:
    std::vector<std::string> steps;
    // The current state, kept apart from `steps` so that a handler can ask whether the view is up
    // at that very moment. A test may also set it by hand to see whether a later Hide comes.
    bool up = false;
    Task<> Show(CancellationToken) override {
        steps.emplace_back("show");
        up = true;
        co_return;
    }
    Task<> Hide(CancellationToken) override {
        steps.emplace_back("hide");
        up = false;
        co_return;
    }
};

/// The buttons of a control set that the gallery's items show and hide, its shoot button among them.
class GalleryControls final : public Service, public virtual ::Tolbarrows::Game::Input::IGameInputController {
public:
    // These three have buttons of their own, so a test can read one without the others
    // interfering. The remaining buttons that are offered share `other`, whose state therefore
    // says nothing about any one of them.
    Shared<HudButton> action = MakeShared<HudButton>(), drop = MakeShared<HudButton>(), shoot = MakeShared<HudButton>();
    Shared<HudButton> other = MakeShared<HudButton>();

    Ref<::Tolbarrows::Views::IWindow> ControllerView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameMovementInputView> MovementInput() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameLookInputView> LookInput() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> InteractInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> DropItemInputView() const override { return drop; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> ShootWeaponInputView() const override { return shoot; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> RewardedVideoAdView() const override { return other; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> ActionButtonInputView() const override { return action; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> HintInputView() const override { return other; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> StandUpInputView() const override { return other; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> BendDownInputView() const override { return other; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> HidingPlaceInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> ExitHidingPlaceInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> PauseGameInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> OpenHintsInputButton() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> TrapInputView() const override { return other; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> CheaterInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IItemInfoView> ItemInfoView() const override { return {}; }
    List<Ref<::Tolbarrows::Views::View>> InputViews() const override { return {}; }
};

/// The gallery's control set, with the shared views that all sets have.
class GalleryControlSet final : public QuietControlSets {
public:
    Shared<GalleryControls> controls = MakeShared<GalleryControls>();
    // Handed over by the installer, as the set is made by the container and can't look up scene
    // objects by itself here.
    List<Ref<::Tolbarrows::Views::View>> views;

    Ref<::Tolbarrows::Game::Input::IGameInputController> GameInputController() const override { return controls; }
    List<Ref<::Tolbarrows::Views::View>> GameInputViews() const override { return views; }
};

class GalleryBindings final : public Installer {
public:
    // The field is filled from the scene data, where sharedViews: [/Hud/Leave] puts the Leave
    // button among the views that the control set returns.
    COMPONENT(GalleryBindings, Installer, FIELD(sharedViews));
    List<Ref<::Tolbarrows::Views::View>> sharedViews;

    void InstallBindings(Container& container) override {
        // A local copy, so that the factory captures the list by value and doesn't depend on the
        // installer when the container calls it later.
        const List<Ref<::Tolbarrows::Views::View>> views = sharedViews;
        // Replaces the control sets bound before this installer runs. The set is made by a factory
        // rather than by type because it needs the views from the scene.
        container.Rebind<::Tolbarrows::Game::Input::IGameInputControllerManager>().FromFactory([views](Container&) {
            auto set = MakeShared<GalleryControlSet>();
            set->views = views;
            return Shared<Object>(set);
        });
        container.Bind<::Tolbarrows::Views::ISceneTransitionView>().To<TransitionRecord>();
        container.Bind<IPasswordsProvider>().To<PasswordsProvider>();
    }
};

namespace {

using HX5::Game::HX5Minigame;
using Tolbarrows::Game::Interaction::Interactable;
using Tolbarrows::Game::Interaction::Weapons::Gun;
using Tolbarrows::Game::Puzzles::BoardSquare;

// The booth: a board of two ducks, the cork gun lying put away, the minigame with its four events and a "Leave"
// button among the shared views.
constexpr const char* booth = R"(
- name: Gallery
  components: [{GalleryBindings: {sharedViews: [/Hud/Leave]}}]
- name: Hud
  components: [RectTransform, Canvas]
  children:
    - name: Leave
      components: [RectTransform, CanvasGroup, {GameInputSkipEventView: {buttonSkip: Button}}]
      children: [{name: Button, components: [RectTransform, Button]}]
- name: Ducks
  components: [{Board: {boardSquares: [{Squares: [Duck1, Duck2]}]}}]
  children:
    - {name: Duck1, position: [0, 1, 6], components: [BoardSquare]}
    - {name: Duck2, position: [1, 1, 6], components: [BoardSquare]}
- name: CorkGun
  active: false
  position: [40, 1, 40]
  layer: Items
  components:
    - Rigidbody: {mass: 0.3, isKinematic: true}
    - BoxCollider: {size: [0.05, 0.1, 0.3]}
    - Grabbable: {itemAsset: {type: ItemDataAsset, itemName: CorkGun}}
    - ProjectilGun: {shootAudioName: Pop, rechargedEventName: GunLoaded, bulletStartAmount: 0, rechargeBulletAmount: 6, bulletPrefab: /Cork, shootPoint: .}
  children: [{name: GrabTransform}]
- {name: Cork, position: [50, 0, 50], components: [{SphereCollider: {radius: 0.01}}, {Rigidbody: {useGravity: false}}]}
- name: Bell
  components:
    - HX5Minigame: {checkableEventToEndMinigame: GalleryEnd, checkableEventToWinMinigame: GalleryWon, checkableEventToAchieveOnSkip: GallerySkip, checkableEventToEndSkip: GalleryEndSkip, miniGameTool: /CorkGun, board: /Ducks}
- name: Key
  position: [0.3, 0.2, 1]
  layer: Items
  components:
    - Rigidbody: {mass: 0.1}
    - BoxCollider: {size: 0.1}
    - Grabbable: {itemAsset: {type: ItemDataAsset, itemName: Key}}
  children: [{name: GrabTransform}]
)";

class MinigameTest : public ItemsTest {
protected:
    void LoadBooth() {
        LoadLevel(booth);
        game = Get<HX5Minigame>("/Bell");
        // The gun's object is inactive in the scene, put away until a run grants it, so these
        // lookups have to find inactive objects too.
        gun = Get<Gun>("/CorkGun");
        tool = At("/CorkGun");
        key = At("/Key");
    }
    GalleryControlSet& Controls() {
        // The cast holds because GalleryBindings rebound the manager to this type.
        return *Resolve<::Tolbarrows::Game::Input::IGameInputControllerManager>().As<GalleryControlSet>();
    }
    TransitionRecord& Transition() { return *Resolve<ISceneTransitionView>().As<TransitionRecord>(); }
    Ref<::Tolbarrows::Game::Input::IGameInputSkipEventView> Leave() {
        return Get<::Tolbarrows::Game::Input::IGameInputSkipEventView>("/Hud/Leave");
    }
    Ref<::Tolbarrows::Views::View> LeaveView() { return Get<::Tolbarrows::Views::View>("/Hud/Leave"); }
    // Stands in for the level, which in play would achieve the event. The name has to match one of
    // those given to HX5Minigame in the scene.
    void Achieve(const std::string& name) { Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name)->Achieve(); }
    /// Starts a run as the bell does, holding the key first.
    Task<bool> Ring(bool holdingKey = true) {
        if (holdingKey) {
            // The grab is awaited and given a moment more, so the key is really in the hand when
            // the run looks for an item to put away.
            Await(grabber->GrabItem(key->Require<IGrabbable>(), {}));
            Run(0.3f);
        }
        // Not awaited, since the run can't end before an event that the test has yet to send. The
        // time that follows carries it through its opening, and the caller gets the task still
        // open.
        Task<bool> run = game->PlayGameSequence({});
        Run(0.5f);
        return run;
    }
    Ref<HX5Minigame> game;
    Ref<Gun> gun;
    /// The items' objects, wherever the hands take them.
    Ref<SceneObject> tool, key;
};

// Follows one whole run, from the swap of the key for the gun to the swap back.
TEST_F(MinigameTest, ARunParksTheHeldItemGrantsTheLoadedToolOffersLeaveAndHandsTheItemBack) {
    LoadBooth();
    Task<bool> run = Ring();
    EXPECT_FALSE(key->ActiveSelf()) << "the key is put away";
    ASSERT_TRUE(grabber->CarryingItem());
    EXPECT_EQ(grabber->CurrentItem(), tool->Require<IGrabbable>());
    EXPECT_TRUE(tool->ActiveSelf());
    // The scene gives the gun bulletStartAmount 0 and rechargeBulletAmount 6, so a full 6 shows
    // that one recharge took place.
    EXPECT_EQ(gun->Bullets(), 6) << "recharged for the run";
    EXPECT_FALSE(Controls().controls->drop->shown) << "the drop button is hidden";
    EXPECT_TRUE(LeaveView()->Visible());

    Achieve("GalleryEnd");
    // The run does not close within the event's call, so time has to pass before its task is
    // completed and the key is back.
    Run(0.6f);
    EXPECT_TRUE(run.IsCompleted());
    // Completion was checked just above, so Await only fetches the result. It is false even for a
    // run that ended normally, and a caller must not read it as a loss.
    EXPECT_FALSE(Await(std::move(run))) << "the level's events tell the win";
    EXPECT_FALSE(LeaveView()->Visible());
    EXPECT_FALSE(tool->ActiveSelf());
    EXPECT_EQ(grabber->CurrentItem(), key->Require<IGrabbable>());
    EXPECT_TRUE(key->ActiveSelf());
}

TEST_F(MinigameTest, AnEndBeforeTheWinResetsTheBoardAndAWinFirstKeepsIt) {
    LoadBooth();
    int resets = 0;
    Get<Board>("/Ducks")->OnReset.Subscribe(&listener, [&] { ++resets; });
    // Sent before any run exists. A run that looked at whether the event had ever been achieved,
    // rather than waiting for it anew, would end at once.
    Achieve("GalleryEnd");
    Task<bool> run = Ring(false);
    EXPECT_FALSE(run.IsCompleted()) << "an end before the run does not end it";
    Get<BoardSquare>("/Ducks/Duck1")->Check();
    Achieve("GalleryEnd");
    Run(0.6f);
    ASSERT_TRUE(run.IsCompleted());
    // One reset for the first run, which ended with no win. The count is compared with 1 again
    // after the second run, so that run must add none.
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(Get<BoardSquare>("/Ducks/Duck1")->Checked());

    Task<bool> second = Ring(false);
    Get<BoardSquare>("/Ducks/Duck1")->Check();
    // The win has to come before the end, because the end is when the board is either reset or
    // kept.
    Achieve("GalleryWon");
    Achieve("GalleryEnd");
    Run(0.6f);
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(resets, 1) << "a won board stays as it is";
    EXPECT_TRUE(Get<BoardSquare>("/Ducks/Duck1")->Checked());
}

TEST_F(MinigameTest, BackToTheMenuEndsARunWithoutAReset) {
    LoadBooth();
    int resets = 0;
    Get<Board>("/Ducks")->OnReset.Subscribe(&listener, [&] { ++resets; });
    Task<bool> run = Ring();
    // Ends the run from outside, with neither an end event nor a skip. The board is left alone and
    // the transition is neither shown nor hidden.
    Resolve<IGameRestarter>()->EndGame();
    Run(0.6f);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(resets, 0);
    EXPECT_TRUE(Transition().steps.empty());
}

TEST_F(MinigameTest, LeaveKeepsTheTransitionUpUntilTheEndSkipWhichMayComeAfterTheRun) {
    LoadBooth();
    std::vector<std::string> order;
    // Notes at the moment of the skip whether the transition is already up. Checking after the run
    // of time would not tell which of the two came first.
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("GallerySkip")->OnAchieve.Subscribe(&listener, [&] {
        order.emplace_back(Transition().up ? "skip under the transition" : "skip in view");
    });
    Task<bool> run = Ring();
    Leave()->Skip();
    // Long enough for the transition to show and the skip event to go out. The run still stays
    // open, as the skip alone does not end it.
    Run(1);
    EXPECT_EQ(order, (std::vector<std::string>{"skip under the transition"}));
    EXPECT_TRUE(Transition().up);
    EXPECT_FALSE(run.IsCompleted()) << "the level answers the skip";

    // The level's answer: the end-skip first, then the end.
    Achieve("GalleryEndSkip");
    RunFrames(2);
    EXPECT_EQ(Transition().steps, (std::vector<std::string>{"show", "hide"}));
    EXPECT_FALSE(LeaveView()->Visible());
    Achieve("GalleryEnd");
    Run(0.6f);
    ASSERT_TRUE(run.IsCompleted());
    Achieve("GalleryEndSkip");
    // The show is from Leave, the first hide from the end-skip and the second from the end of the
    // run. The end-skip sent just above adds no fourth step, so its handler served one skip only.
    EXPECT_EQ(Transition().steps, (std::vector<std::string>{"show", "hide", "hide"}))
        << "only the end hid it again; the end-skip handler went with its skip";

    // A run that the booth's exit ends while a skip is under way: the end-skip still lowers the transition later.
    Task<bool> second = Ring(false);
    Leave()->Skip();
    // Kept short, so that the end arrives while the skip is still waiting for its end-skip.
    Run(0.2f);
    Achieve("GalleryEnd");
    Run(0.6f);
    ASSERT_TRUE(second.IsCompleted());
    // Raised by hand because the run's end may already have lowered it. Only a new Hide can now
    // turn it false, which shows that the handler outlived the run.
    Transition().up = true;
    Achieve("GalleryEndSkip");
    EXPECT_FALSE(Transition().up);
}

// The gallery as the level places it, the booth about the player, who faces the ducks.
class GalleryTest : public MinigameTest {
protected:
    // Sets only `game` and `tool`. `key` and `gun` stay empty, so these tests start the game by
    // the bell and not by Ring, which grabs the key unless told otherwise.
    void LoadGallery() {
        LoadLevel(R"(
- name: Gallery
  components: [{GalleryBindings: {sharedViews: [/Hud/Leave]}}]
- name: Hud
  components: [RectTransform, Canvas]
  children:
    - name: Leave
      components: [RectTransform, CanvasGroup, {GameInputSkipEventView: {buttonSkip: Button}}]
      children: [{name: Button, components: [RectTransform, Button]}]
- {name: TinDuckGallery, template: puzzles/tin_duck_gallery, position: [0, 0, 1.2]}
)");
        game = Get<HX5Minigame>("/TinDuckGallery/Game");
        tool = At("/TinDuckGallery/CorkGun");
    }
    // Ducks are numbered from 1 to 9, as in the names of their objects.
    Ref<BoardSquare> Duck(int number) {
        return Get<BoardSquare>("/TinDuckGallery/Board/Duck" + std::to_string(number));
    }
    // Reads what the player sees, the flat figure being active, while Checked on the square is the
    // state behind it.
    bool Flat(int number) { return At("/TinDuckGallery/Board/Duck" + std::to_string(number) + "/Flat")->ActiveSelf(); }
};

TEST_F(GalleryTest, NineDucksFlatAtOnceWinTheGameWhichEndsHalfASecondLaterOnThePrizeNote) {
    LoadGallery();
    const Ref<Interactable> bell = Get<Interactable>("/TinDuckGallery/Bell");
    // The interaction lasts as long as the game, so waiting for it here would hold up the shots
    // that are to end it.
    Detach(bell->Interact({}));
    Run(0.6f);
    EXPECT_FALSE(bell->Enabled()) << "the bell is off during a game";
    int ends = 0;
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("GalleryEnd")->OnAchieve.Subscribe(&listener, [&] {
        ++ends;
    });
    EXPECT_EQ(grabber->CurrentItem(), tool->Require<IGrabbable>());
    EXPECT_GT(tool->Require<Gun>()->Bullets(), 0);

    // The ducks out of the wiper's reach first, then the one beside it last.
    for (const int number : {3, 6, 9, 2, 5, 8, 1, 4}) {
        Duck(number)->Check();
        // Eight ducks take 8 x 0.05 = 0.4 seconds, while the next test allows the wiper 4.5 to
        // stand one up. All of them are thus still flat when the ninth falls.
        Run(0.05f);
    }
    EXPECT_FALSE(Achieved("GalleryWon"));
    Duck(7)->Check();
    Run(0.1f);
    EXPECT_TRUE(Achieved("GalleryWon"));
    EXPECT_TRUE(At("/TinDuckGallery/PrizeDrawer/Note")->ActiveSelf());
    // Only 0.1 seconds have passed since the last duck, less than the half second between win and
    // end. The next 0.6 bring it to 0.7, and the end has come exactly once.
    EXPECT_EQ(ends, 0) << "the player stands in the booth, and the win is not yet the end";
    Run(0.6f);
    EXPECT_EQ(ends, 1);
    // The end event only starts the closing of the run, so the bell needs this further time to be
    // enabled again.
    Run(0.6f);
    EXPECT_TRUE(bell->Enabled()) << "the bell comes back at the end";
    for (int number = 1; number <= 9; ++number)
        EXPECT_TRUE(Flat(number)) << "a won board is kept: " << number;
    EXPECT_FALSE(tool->ActiveSelf());
}

TEST_F(GalleryTest, TheWiperStandsUpTheDuckBesideItAndLeaveEndsTheGameWithTheDucksStoodUp) {
    LoadGallery();
    Detach(Get<Interactable>("/TinDuckGallery/Bell")->Interact({}));
    Run(0.6f);
    Duck(4)->Check();
    EXPECT_TRUE(Flat(4));
    // Each duck has an event of its own, achieved when it falls and taken back when it stands up,
    // as the checks after the scrub show.
    EXPECT_TRUE(Achieved("Duck_4"));
    EXPECT_FALSE(At("/TinDuckGallery/Board/Duck4/Standing")->ActiveSelf());
    Run(2.5f);
    // Only the height is compared, as the arm climbs to the duck's level. The small tolerance
    // allows for the rounding of a position reached in steps.
    EXPECT_NEAR(At("/TinDuckGallery/Wiper")->Position().y, Duck(4)->SquarePositionToInteract().y, 1e-3)
        << "the arm climbed to the duck";
    Run(2);
    EXPECT_FALSE(Duck(4)->Checked()) << "its scrub stood the duck up";
    EXPECT_FALSE(Achieved("Duck_4"));
    EXPECT_TRUE(At("/TinDuckGallery/Board/Duck4/Standing")->ActiveSelf());

    // Duck 3 is one of those out of the wiper's reach, so if it stands again the end of the game
    // did it and not a scrub.
    Duck(3)->Check();
    // Nothing is achieved by hand this time: the level itself has to answer the skip with both the
    // end-skip and the end.
    Get<::Tolbarrows::Game::Input::IGameInputSkipEventView>("/Hud/Leave")->Skip();
    Run(0.6f);
    EXPECT_TRUE(Achieved("GalleryEndSkip"));
    EXPECT_TRUE(Achieved("GalleryEnd"));
    EXPECT_FALSE(Duck(3)->Checked()) << "an unwon game stands every duck up";
    EXPECT_FALSE(Flat(3));
    EXPECT_FALSE(Transition().up);
}

} // namespace
} // namespace Testing
