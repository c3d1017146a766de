#include "interaction/support/items_world.h"

#include "chapters/hx5/minigame.h"
#include "interaction/weapons/guns.h"
#include "puzzles/board/board.h"
#include "state/chapter_save/chapter_save.h"

#include <filesystem>

namespace Testing {

/// The transition view's shows and hides, in order.
class TransitionRecord final : public Service, public NullSceneTransitionView {
public:
    std::vector<std::string> steps;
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

/// The item controls of the real player's world, with the shared views that all sets have.
class GalleryControlSet final : public QuietControlSets {
public:
    Shared<ItemControls> controls = MakeShared<ItemControls>();
    List<Ref<::Tolbarrows::Views::View>> views;

    Ref<::Tolbarrows::Game::Input::IGameInputController> GameInputController() const override { return controls; }
    List<Ref<::Tolbarrows::Views::View>> GameInputViews() const override { return views; }
};

class GalleryBindings final : public Installer {
public:
    COMPONENT(GalleryBindings, Installer, FIELD(sharedViews));
    List<Ref<::Tolbarrows::Views::View>> sharedViews;

    void InstallBindings(Container& container) override {
        const List<Ref<::Tolbarrows::Views::View>> views = sharedViews;
        container.Rebind<::Tolbarrows::Game::Input::IGameInputControllerManager>().FromFactory([views](Container&) {
            auto set = MakeShared<GalleryControlSet>();
            set->views = views;
            return Shared<Object>(set);
        });
        container.Bind<::Tolbarrows::Views::ISceneTransitionView>().To<TransitionRecord>();
    }
};

namespace {

using HX5::Game::HX5Minigame;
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
        gun = Get<Gun>("/CorkGun");
        tool = At("/CorkGun");
        key = At("/Key");
    }
    GalleryControlSet& Controls() {
        return *Resolve<::Tolbarrows::Game::Input::IGameInputControllerManager>().As<GalleryControlSet>();
    }
    TransitionRecord& Transition() { return *Resolve<ISceneTransitionView>().As<TransitionRecord>(); }
    Ref<::Tolbarrows::Game::Input::IGameInputSkipEventView> Leave() {
        return Get<::Tolbarrows::Game::Input::IGameInputSkipEventView>("/Hud/Leave");
    }
    Ref<::Tolbarrows::Views::View> LeaveView() { return Get<::Tolbarrows::Views::View>("/Hud/Leave"); }
    void Achieve(const std::string& name) { Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name)->Achieve(); }
    /// Starts a run as the bell does, holding the key first.
    Task<bool> Ring(bool holdingKey = true) {
        if (holdingKey) {
            Await(grabber->GrabItem(key->Require<IGrabbable>(), {}));
            Run(0.3f);
        }
        Task<bool> run = game->PlayGameSequence({});
        Run(0.5f);
        return run;
    }
    Ref<HX5Minigame> game;
    Ref<Gun> gun;
    /// The items' objects, wherever the hands take them.
    Ref<SceneObject> tool, key;
};

TEST_F(MinigameTest, ARunParksTheHeldItemGrantsTheLoadedToolOffersLeaveAndHandsTheItemBack) {
    LoadBooth();
    Task<bool> run = Ring();
    EXPECT_FALSE(key->ActiveSelf()) << "the key is put away";
    ASSERT_TRUE(grabber->CarryingItem());
    EXPECT_EQ(grabber->CurrentItem(), tool->Require<IGrabbable>());
    EXPECT_TRUE(tool->ActiveSelf());
    EXPECT_EQ(gun->Bullets(), 6) << "recharged for the run";
    EXPECT_FALSE(Controls().controls->drop->shown) << "the drop button is hidden";
    EXPECT_TRUE(LeaveView()->Visible());

    Achieve("GalleryEnd");
    Run(0.6f);
    EXPECT_TRUE(run.IsCompleted());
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
    Achieve("GalleryEnd");
    Task<bool> run = Ring(false);
    EXPECT_FALSE(run.IsCompleted()) << "an end before the run does not end it";
    Get<BoardSquare>("/Ducks/Duck1")->Check();
    Achieve("GalleryEnd");
    Run(0.6f);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(Get<BoardSquare>("/Ducks/Duck1")->Checked());

    Task<bool> second = Ring(false);
    Get<BoardSquare>("/Ducks/Duck1")->Check();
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
    Resolve<IGameRestarter>()->EndGame();
    Run(0.6f);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(resets, 0);
    EXPECT_TRUE(Transition().steps.empty());
}

TEST_F(MinigameTest, LeaveKeepsTheTransitionUpUntilTheEndSkipWhichMayComeAfterTheRun) {
    LoadBooth();
    std::vector<std::string> order;
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("GallerySkip")->OnAchieve.Subscribe(&listener, [&] {
        order.emplace_back(Transition().up ? "skip under the transition" : "skip in view");
    });
    Task<bool> run = Ring();
    Leave()->Skip();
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
    EXPECT_EQ(Transition().steps, (std::vector<std::string>{"show", "hide", "hide"}))
        << "only the end hid it again; the end-skip handler went with its skip";

    // A run that the booth's exit ends while a skip is under way: the end-skip still lowers the transition later.
    Task<bool> second = Ring(false);
    Leave()->Skip();
    Run(0.2f);
    Achieve("GalleryEnd");
    Run(0.6f);
    ASSERT_TRUE(second.IsCompleted());
    Transition().up = true;
    Achieve("GalleryEndSkip");
    EXPECT_FALSE(Transition().up);
}

} // namespace
} // namespace Testing
