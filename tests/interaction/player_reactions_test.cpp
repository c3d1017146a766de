#include "app/null_services.h"
#include "interaction/api/interactable_component.h"
#include "interaction/reactions/player_reactions.h"
#include "platform/physics/character_controller.h"
#include "player/api/hands.h"
#include "player/support/player_world.h"

namespace Testing {

using namespace Tolbarrows::Game::Interaction;

/// A pause that is recorded: "pause", with whether its menu was asked for, and "unpause".
class RecordingPause final : public Service, public virtual IPauseController {
public:
    // The calls in the order they came; the transition test compares the whole list, so an extra
    // pause would show up.
    std::vector<std::string> calls;
    bool paused = false;
    bool IsPaused() const override { return paused; }
    // Records the call and reports success at once, so a reaction that awaits the pause goes on
    // without needing a frame. The flag is set as well, because the transition reads it when it is
    // shown.
    Task<bool> PauseGame(bool showMenu, CancellationToken) override {
        calls.push_back(showMenu ? "pause with menu" : "pause");
        paused = true;
        co_return true;
    }
    void UnpauseGame(bool) override {
        calls.push_back("unpause");
        paused = false;
    }
    void ForcePauseAndTimeScale(bool, float) override {}
};

/// The transition, whose shows and hides are recorded with whether the game was paused at the time.
class RecordingTransition final : public Service, public NullSceneTransitionView {
public:
    std::vector<std::string> calls;
    // Set by the installer's factory. While it is empty a show is recorded as not paused.
    Ref<IPauseController> pause;
    // The pause state is written into the entry, which is how a test learns that the pause came
    // before the show. The finished task lets the caller continue at once.
    Task<> Show(CancellationToken) override {
        calls.push_back(pause && pause->IsPaused() ? "show paused" : "show");
        return {};
    }
    Task<> Hide(CancellationToken) override {
        calls.push_back("hide");
        return {};
    }
};

class PlayerReactionBindings final : public Installer {
public:
    COMPONENT(PlayerReactionBindings, Installer);
    void InstallBindings(Container& container) override {
        // The pause controller replaces an existing binding, while the transition is added as a
        // new one. The factory resolves the pause from the same container, so that the view
        // watches the very controller that the reactions pause.
        container.Rebind<IPauseController>().To<RecordingPause>();
        container.Bind<ISceneTransitionView>().FromFactory([](Container& context) {
            auto view = MakeShared<RecordingTransition>();
            view->pause = context.Resolve<IPauseController>();
            return Shared<Object>(view);
        });
    }
};

namespace {

class PlayerReactionsTest : public PlayerTest {
protected:
    // The bindings stand first in the level. The text passed in has to consist of complete
    // top-level entries ending in a line break, since the box is appended directly after it.
    void LoadWith(const std::string& level) {
        LoadLevel("- {name: ReactionBindings, components: [PlayerReactionBindings]}\n" + level +
                  Item("Box", {0, 1.1f, 0.9f}));
        StartLife();
    }

    /// After a scripted move the player walks, turns and selects what it faces.
    void ExpectInPlay() {
        // The order matters. The player is put back at the start to face the box, selection is
        // tested before the camera turns away from it, and the walk comes last because it moves
        // the character. The flags alone would not show that input really reaches the player.
        EXPECT_TRUE(player->CanMove());
        EXPECT_TRUE(player->CanLook());
        EXPECT_TRUE(controller->IsEnabled());
        player->Teleport(At("/Start"));
        RunFrames(3);
        EXPECT_EQ(player->ItemsSelector()->ItemSelected(), Get<TestSelectable>("/Box")) << "the player selects";
        const float yaw = player->PlayerCamera()->GetCameraRotation().y;
        player->PlayerCamera()->MoveCamera({20, 0});
        RunFrames(10);
        EXPECT_GT(std::abs(player->PlayerCamera()->GetCameraRotation().y - yaw), 1) << "the player looks";
        const Vector3 before = controller->Owner().Position();
        Hold(1, 0, 0.5f);
        EXPECT_GT(glm::length(controller->Owner().Position() - before), 0.2f) << "the player walks";
    }
};

const std::string carriers = R"(
- name: Raft
  position: [5, 0, 0]
  components: [Interactable, AttachPlayerToTransformOnInteract: {transformToAttach: /Raft/Seat}]
  children: [{name: Seat, position: [0, 0.7, 0]}]
- name: Barge
  position: [-5, 0, 0]
  components: [Interactable, AttachPlayerToTransformOnInteract: {transformToAttach: /Barge/Seat}]
  children: [{name: Seat, position: [0, 0.7, 0]}]
- {name: Shore, position: [0, 0.7, 3]}
)";

TEST_F(PlayerReactionsTest, ACarrierTakesThePlayerOnceAndLetsGoOnDeathAndOnTheEndOfTheGame) {
    LoadWith(carriers);
    const auto raft = Get<AttachPlayerToTransformOnInteract>("/Raft");
    const auto barge = Get<AttachPlayerToTransformOnInteract>("/Barge");
    // Parent and scene are noted before the first attachment, because being carried changes the
    // parent and the player must be returned to exactly these.
    const Ref<SceneObject> home = controller->Owner().Parent();
    const Ref<Scene> homeScene = controller->Owner().GetScene();

    const Vector3 standing = controller->Owner().Position();
    raft->FreePlayer(At("/Shore"));
    EXPECT_THAT(controller->Owner().Position(), IsNear(standing, 0.01f)) << "nothing is carried, nothing moves";

    EXPECT_TRUE(Await(Get<Interactable>("/Raft")->Interact({})));
    EXPECT_TRUE(raft->TransportingPlayer());
    EXPECT_EQ(controller->Owner().Parent(), At("/Raft/Seat"));
    EXPECT_FALSE(controller->IsEnabled());
    // A second use while the player is carried must change nothing. The raft is then moved to x 6,
    // and the seat at height 0.7 takes the player to (6, 0.7, 0).
    EXPECT_TRUE(Await(Get<Interactable>("/Raft")->Interact({})));
    At("/Raft")->SetPosition({6, 0, 0});
    EXPECT_THAT(controller->Owner().Position(), IsNear(Vector3(6, 0.7f, 0), 0.05f)) << "it rides the first carrier";

    // A death while carried frees the player, so that the carrier carries the next life.
    player->ForceDeath();
    // Read directly after the death, with no frame in between: the carrier has to let go as part
    // of the death itself.
    EXPECT_FALSE(raft->TransportingPlayer());
    EXPECT_EQ(controller->Owner().Parent(), home);
    EXPECT_EQ(controller->Owner().GetScene(), homeScene);
    EXPECT_TRUE(controller->IsEnabled());
    StartLife();
    EXPECT_TRUE(Await(Get<Interactable>("/Raft")->Interact({})));
    EXPECT_TRUE(raft->TransportingPlayer());
    // Unlike the call at the beginning, this one has a player to free, so it also moves the
    // character to the given place.
    raft->FreePlayer(At("/Shore"));
    EXPECT_FALSE(raft->TransportingPlayer());
    EXPECT_THAT(controller->Owner().Position(), IsNear(At("/Shore")->Position(), 0.05f));
    EXPECT_TRUE(controller->IsEnabled());

    // The end of the game only puts the character home; the carrier still counts itself carrying.
    EXPECT_TRUE(Await(Get<Interactable>("/Barge")->Interact({})));
    Resolve<IGameRestarter>()->EndGame();
    EXPECT_EQ(controller->Owner().Parent(), home);
    EXPECT_EQ(controller->Owner().GetScene(), homeScene);
    EXPECT_TRUE(barge->TransportingPlayer());
}

const std::string duct = R"(
- name: Grille
  components:
    - Interactable
    - MovePlayerToPositionOnInteract: {path: [/Duct/In, /Duct/Out], collidersToAvoid: [/Duct/Grate]}
- name: Duct
  children:
    - {name: In, position: [0, 0.7, -1]}
    - {name: Out, position: [0, 0.7, -3]}
    - {name: Grate, position: [0, 1, -2], components: [BoxCollider: {size: [2, 2, 0.1]}]}
)";

TEST_F(PlayerReactionsTest, AScriptedWalkCrouchesFirstAndGivesEverythingBackHoweverItEnds) {
    LoadWith(duct);
    const auto grille = Get<MovePlayerToPositionOnInteract>("/Grille");
    const auto grate = Get<BoxCollider>("/Duct/Grate");
    // The control set is reached through the input manager, so that the test can read how often
    // the crouch control is being forced.
    auto& controls = *Resolve<IGameInputControllerManager>().As<OneControlSet>()->controls;
    ASSERT_TRUE(player->IsStanding());

    // The reaction runs up to its first wait within this call. The forced crouch, the disabled
    // grate and the blocked controls can therefore be checked before a single frame has passed.
    Task<> walk = grille->DoOnInteract({});
    EXPECT_EQ(controls.bendDown->forced, 1) << "a standing player is made to crouch";
    EXPECT_FALSE(grate->IsEnabled());
    EXPECT_FALSE(player->CanMove());
    EXPECT_FALSE(player->CanLook());
    Run(0.05f);
    EXPECT_THAT(controller->Owner().Position(), IsNear(Vector3(0, 0.7f, 0), 0.05f)) << "the walk waits 0.1 s";
    Await(std::move(walk));
    // The grate stands at z -2, between the two path points at -1 and -3. Reaching the second
    // point shows that the collider was out of the way during the walk.
    EXPECT_THAT(controller->Owner().Position(), IsNear(At("/Duct/Out")->Position(), 0.1f));
    EXPECT_TRUE(grate->IsEnabled());
    EXPECT_TRUE(player->CanMove());
    EXPECT_TRUE(player->CanLook());

    // Cancelled while crouching, before the walk, it still gives the player back.
    StartLife();
    ASSERT_TRUE(player->IsStanding());
    CancellationSource cancel;
    Task<> cut = grille->DoOnInteract(cancel.Token());
    // Half of the 0.1 seconds that the reaction waits for the crouch, so the cancel falls into the
    // wait and not into the walk.
    Run(0.05f);
    EXPECT_FALSE(grate->IsEnabled());
    cancel.Cancel();
    RunFrames(2);
    EXPECT_TRUE(cut.IsCompleted());
    EXPECT_TRUE(grate->IsEnabled());
    // Beyond the collider and the finished task, this checks that movement, camera and selection
    // work again after the cut.
    ExpectInPlay();
}

TEST_F(PlayerReactionsTest, AWalkThatMayStandStartsAtOnce) {
    LoadWith(R"(
- name: Grille
  components:
    - MovePlayerToPositionOnInteract: {path: [/Out], canPassStandingUp: true}
- {name: Out, position: [0, 0.7, -2]}
)");
    // With canPassStandingUp there is neither a forced crouch nor the wait of 0.1 seconds. After
    // 0.05 seconds the player must already have moved towards the target at z -2.
    Task<> walk = Get<MovePlayerToPositionOnInteract>("/Grille")->DoOnInteract({});
    Run(0.05f);
    EXPECT_LT(controller->Owner().Position().z, -0.01f);
    EXPECT_EQ(Resolve<IGameInputControllerManager>().As<OneControlSet>()->controls->bendDown->forced, 0);
    Await(std::move(walk));
}

TEST_F(PlayerReactionsTest, ATransitionTeleportPausesWithoutTheMenuAroundTheMove) {
    LoadWith(R"(
- name: Hatch
  components:
    - InstantTeleportPlayerOnInteract: {targetTransform: /Barrow, doTransition: true}
    - +InstantTeleportPlayerOnInteract: {targetTransform: /Start}
- {name: Barrow, position: [4, 0.7, 4]}
)");
    // The two reactions are told apart by their order on the object: the first uses the
    // transition, the second does not.
    const auto teleports = At("/Hatch")->FindAll<InstantTeleportPlayerOnInteract>();
    Await(teleports[0]->DoOnInteract({}));
    EXPECT_THAT(controller->Owner().Position(), IsNear(At("/Barrow")->Position(), 0.05f));
    EXPECT_EQ(Resolve<IPauseController>().As<RecordingPause>()->calls, (std::vector<std::string>{"pause", "unpause"}));
    // "show paused" proves that the game was paused before the transition appeared. The hide is
    // recorded without the pause state, so this leaves open whether it comes before or after the
    // unpause.
    EXPECT_EQ(Resolve<ISceneTransitionView>().As<RecordingTransition>()->calls,
              (std::vector<std::string>{"show paused", "hide"}));

    EXPECT_TRUE(teleports[1]->DoOnInteract({}).IsCompleted()) << "without the transition it is done at once";
    EXPECT_THAT(controller->Owner().Position(), IsNear(At("/Start")->Position(), 0.05f));
    // The count is still the two calls of the first teleport, so the direct one did not pause.
    EXPECT_EQ(Resolve<IPauseController>().As<RecordingPause>()->calls.size(), 2u);
}

TEST_F(PlayerReactionsTest, SwappingToTheCharacterInControlAnnouncesNothing) {
    LoadWith(R"(
- name: Swapper
  components: [PlayerSwapper]
- name: Lever
  components:
    - SwapPlayerOnInteract: {swapToPlayerID: 1, playerSwapper: /Swapper}
    - +SwapPlayerOnInteract: {swapToPlayerID: 2, playerSwapper: /Swapper}
)");
    const auto swapper = Get<Tolbarrows::Game::Puzzles::PlayerSwapper>("/Swapper");
    std::vector<int> announced;
    swapper->OnSwapPlayer.Subscribe(&listener, [&](int id) { announced.push_back(id); });
    // Both reactions run in turn. The first asks for player 1, who is already in control, and is
    // not announced; the second changes to 2 and is.
    for (const auto& swap : At("/Lever")->FindAll<SwapPlayerOnInteract>())
        Await(swap->DoOnInteract({}));
    EXPECT_EQ(announced, (std::vector<int>{2}));
    EXPECT_EQ(swapper->CurrentPlayerID(), 2);
}

// A speed change is a percentage of the walking speed, and the last one stands in place of the one before.
TEST_F(PlayerReactionsTest, ASpeedChangeIsAPercentageOfTheWalkAndReplacesTheOneBefore) {
    LoadWith(R"(
- name: Mud
  components: [ChangePlayerSpeedOnInteract: {speedModifier: -50}]
- name: Downhill
  components: [ChangePlayerSpeedOnInteract: {speedModifier: 100}]
- name: Dry
  components: [ChangePlayerSpeedOnInteract: {speedModifier: 0}]
)");
    // Sideways, clear of the box in front.
    const auto walked = [&] {
        // Each measurement starts from the same place and takes the same second of input, so two
        // distances differ only by the speed. Height is dropped, so that settling on the ground
        // does not count as walking.
        player->Teleport(At("/Start"));
        RunFrames(3);
        const Vector3 before = controller->Owner().Position();
        Hold(1, 0, 1);
        return glm::length(Maths::Flattened(controller->Owner().Position() - before));
    };
    // Measured before a modifier is used, as the base of the ratios. The check after it keeps a
    // player who cannot move from turning them into a division by almost nothing.
    const float plain = walked();
    ASSERT_GT(plain, 0.5f);
    // A modifier m gives a ratio of 1 + m / 100, so -50 gives 0.5 and 100 gives 2. Multiplying the
    // changes would give 0.25 for two uses of /Mud and 1 for /Mud then /Downhill; the expected 0.5
    // and 2 show that the last one counts alone.
    const struct {
        std::vector<const char*> uses;
        float ratio;
    } cases[] = {
        {{"/Mud"}, 0.5f},
        {{"/Mud", "/Mud"}, 0.5f},
        {{"/Mud", "/Downhill"}, 2},
        {{"/Downhill", "/Dry"}, 1},
    };
    // The speed is not reset between rows. This works because a use replaces whatever the row
    // before has left, and it is also why a row must begin with a use.
    for (const auto& [uses, ratio] : cases) {
        SCOPED_TRACE(uses.back());
        for (const char* use : uses)
            Await(Get<ChangePlayerSpeedOnInteract>(use)->DoOnInteract({}));
        EXPECT_NEAR(walked() / plain, ratio, 0.05f);
    }
}

} // namespace
} // namespace Testing
