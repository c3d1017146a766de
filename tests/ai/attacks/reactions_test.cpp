/*
 * Runs enemy reactions as tasks and checks how long they last, in what order they report, and what
 * is left behind when one is cut short. One object carries a chain of three reactions, a choice by
 * distance, a capture and a held animator parameter, all acting on a single Warden. The fixture
 * writes the start and end events of the chain and its links into one shared list of texts, so a
 * test can compare the whole sequence at once. Time comes from the frames the tests run
 * themselves, and noises, the player and the controls are replaced by objects that count or
 * record.
 */
#include "ai/abilities/walker.h"
#include "ai/attacks/reactions.h"
#include "ai/support/enemy_world.h"

namespace Testing {
namespace {

/// Counts the controls shown again after a capture.
class CountingControls final : public Service, public NullGameInputControllerManager {
public:
    // Returns a task that is already complete, so the capture does not wait for any view; whether
    // the call asked to show or hide is not recorded.
    Task<> ShowControlsView(bool, CancellationToken) override {
        ++shown;
        return {};
    }
    int shown = 0;
};

class ReactionBindings final : public EnemyWorldBindings {
public:
    COMPONENT(ReactionBindings, EnemyWorldBindings);

    // The base installs the world's other services first, and the counting controls are bound
    // after them; the capture test later resolves this same object to read its count.
    void InstallBindings(Container& container) override {
        EnemyWorldBindings::InstallBindings(container);
        container.Bind<::Tolbarrows::Game::Input::IGameInputControllerManager>().To<CountingControls>();
    }
};

/// The Warden with a set of reactions beside it: a chain whose second link may be cut short, sharing its object with
/// the chain, and a choice by distance. The player stands 5 m ahead of the choice, at the same height.
const std::string reactionsYaml = R"(
- {name: Bindings, components: [{ReactionBindings: {player: /Player, settings: /Settings}}]}
- name: Settings
  components: [{Settings: {intLabelProperties: [{label: Difficulty}]}}]
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [30, 1, 30]}}]
- {name: Warden, template: enemies/warden}
- name: Reactions
  position: [0, 0.9, 0]
  components:
    - MultiReactionsManager: {enemyReactionManagers: [.#PlayCustomReactAnimation, .#PlayCustomReactAnimationInterruptibleByNoiseIntensity, .#PlayCustomReactAnimation#2]}
    - {PlayCustomReactAnimation: {enemyAnimatorAbility: /Warden, animatorStateName: Walk, animationReactionTime: 1}}
    - {PlayCustomReactAnimationInterruptibleByNoiseIntensity: {enemyAnimatorAbility: /Warden, animatorStateName: Walk, animationReactionTime: 2.5, stopSoundsOfTransform: /Warden}}
    - {+PlayCustomReactAnimation: {enemyAnimatorAbility: /Warden, animatorStateName: Walk, animationReactionTime: 1}}
    - EnemyReactionManagerByDistanceToPlayer: {closeReaction: .#PlayCustomReactAnimation, farReaction: .#PlayCustomReactAnimation#2}
    - ReactWithAnimatorParameterForTimeCheckingCrouchClimb: {enemyAnimatorAbility: /Warden, enemyHitter: /Warden, animatorParameter: disabled, animationReactionTime: 1, animationRecoverBackTime: 0.5}
    - CapturePlayerEnemyReaction: {enemyAnimatorAbility: /Warden, animatorCatchingParameter: attacking, recoverFromCaptureAnimatorStateName: GetUp, disableAfterCatchTime: 1, killableEnemy: /Warden}
)";

class ReactionsTest : public EngineTest {
protected:
    void SetUp() override {
        Load(reactionsYaml + PlayerYaml({0, 0, 5}));
        const auto reactions = At("/Reactions");
        chain = reactions->Require<MultiReactionsManager>();
        // The two plain animations are the first and third links of the chain. Index 1 here is the
        // component the YAML calls #2, as the names there count from 1.
        first = reactions->FindAll<PlayCustomReactAnimation>()[0];
        last = reactions->FindAll<PlayCustomReactAnimation>()[1];
        interruptible = reactions->Require<PlayCustomReactAnimationInterruptibleByNoiseIntensity>();
        noises = Resolve<INoiseManager>().As<NoiseBoard>();
        Note(chain, "chain");
        Note(first, "first");
        Note(interruptible, "interruptible");
        Note(last, "last");
        chain->OnInterrupt.Subscribe(&listener, [this] { told.push_back("chain interrupted"); });
        interruptible->OnInterrupt.Subscribe(&listener, [this] { told.push_back("interruptible interrupted"); });
    }

    void Note(const Ref<EnemyReactionManager>& manager, const std::string& name) {
        // The name is captured by value, because the subscription lives on after this call has
        // returned and its argument is gone.
        manager->OnReact.Subscribe(&listener, [this, name] { told.push_back(name + " reacts"); });
        manager->OnEndReaction.Subscribe(&listener, [this, name] { told.push_back(name + " ends"); });
    }

    /// Game seconds until the task ends.
    float Lasts(const Task<>& task) {
        float seconds = 0;
        // A task that is already complete gives 0, and one that never ends gives about 10 rather
        // than hanging the test.
        while (!task.IsCompleted() && seconds < 10) {
            RunFrames(1);
            seconds += 1.0f / 60;
        }
        return seconds;
    }

    Ref<MultiReactionsManager> chain;
    Ref<PlayCustomReactAnimation> first;
    Ref<PlayCustomReactAnimation> last;
    Ref<PlayCustomReactAnimationInterruptibleByNoiseIntensity> interruptible;
    Ref<NoiseBoard> noises;
    std::vector<std::string> told;
};

// The reaction counts in whole seconds, so 2.5 becomes 3 and an alarm is acted on only at the end
// of a second. Raised at 1.5 s, it ends the run at 2 s, which leaves 0.5 s to measure.
TEST_F(ReactionsTest, TheInterruptibleReactionLastsWholeSecondsAndOnlyAnAlarmCutsItShort) {
    EXPECT_NEAR(Lasts(interruptible->ManageEnemyReaction({})), 3, 0.05f) << "2.5 s rounds up";
    EXPECT_EQ(told, (std::vector<std::string>{"interruptible reacts", "interruptible ends"}));
    EXPECT_EQ(Logged("SOUND INTERRUPTED!"), 1);

    const Task<> strong = interruptible->ManageEnemyReaction({});
    Run(0.5f);
    noises->AddNoise({1, 0, 1}, NoiseIntensity::Strong);
    // Half a second had already passed before the noise, so 2.5 s more make up the full 3 s.
    EXPECT_NEAR(Lasts(strong), 2.5f, 0.05f) << "a strong noise is below the alarm";

    const Task<> alarm = interruptible->ManageEnemyReaction({});
    Run(1.5f);
    noises->AddNoise({1, 0, 1}, NoiseIntensity::Alarm);
    EXPECT_NEAR(Lasts(alarm), 0.5f, 0.05f) << "at the end of the running second";
    // The first two entries are the test's own noises, and the third is the alarm that the
    // reaction adds again.
    EXPECT_EQ(noises->added,
              (std::vector<NoiseIntensity>{NoiseIntensity::Strong, NoiseIntensity::Alarm, NoiseIntensity::Alarm}))
        << "the alarm is announced again for the enemy to hear";
    // The count covers the whole test: one for the undisturbed run, one for the run with the
    // strong noise, and two for the alarm.
    EXPECT_EQ(Logged("SOUND INTERRUPTED!"), 4) << "the alarm's run stops them before and after the announcement";
}

TEST_F(ReactionsTest, AChainInterruptedInItsSecondLinkCutsThatShortAndStartsNoThird) {
    const Task<> run = chain->ManageEnemyReaction({});
    // The first link takes 1 s, so at 1.5 s the second one is half a second into its run.
    Run(1.5f);
    // The chain is the first interruptible on its object: it must pass the call on, not back to itself.
    chain->Interrupt();
    Await(run, 3);
    // The link reports its interruption before the chain does, and neither of them reports an end.
    EXPECT_EQ(told, (std::vector<std::string>{"chain reacts", "first reacts", "first ends", "interruptible reacts",
                                              "interruptible interrupted", "chain interrupted"}));
}

// The reactions stand at height 0.9 like the player, so height adds nothing and the distance is
// exactly 5 m. That still counts as close, while 5.1 m is far.
TEST_F(ReactionsTest, ThePlayerExactlyAtTheBorderGetsTheCloseReaction) {
    const auto choice = Get<EnemyReactionManagerByDistanceToPlayer>("/Reactions");
    Await(choice->ManageEnemyReaction({}));
    EXPECT_EQ(told, (std::vector<std::string>{"first reacts", "first ends"}));
    told.clear();
    At("/Player")->SetPosition({0, 0.9f, 5.1f});
    Await(choice->ManageEnemyReaction({}));
    EXPECT_EQ(told, (std::vector<std::string>{"last reacts", "last ends"}));
}

TEST_F(ReactionsTest, ACaptureHoldsThePlayerUntilTheWardenDiesAndThenFreesIt) {
    const auto capture = Get<CapturePlayerEnemyReaction>("/Reactions");
    const auto killable = Get<KillableEnemy>("/Warden");
    const auto player = Get<StandInPlayer>("/Player");
    const auto animator = Get<Enemy::Abilities::EnemyAnimatorBasic>("/Warden")->Animator();
    killable->Init({});
    int reactions = 0;
    int ends = 0;
    capture->OnReact.Subscribe(&listener, [&] { ++reactions; });
    capture->OnEndReaction.Subscribe(&listener, [&] { ++ends; });
    // The capture is kept as a running task, since it lasts until the Warden dies; the checks that
    // follow look at it while it holds.
    const Task<> held = capture->ManageEnemyReaction({});
    RunFrames(5);
    EXPECT_EQ(player->stuns, 1);
    EXPECT_TRUE(animator->GetBool("attacking"));
    EXPECT_TRUE(capture->ManageEnemyReaction({}).IsCompleted()) << "a second capture completes at once";
    EXPECT_EQ(reactions, 1);

    // The death has to undo all that the capture set: the parameter, the player's stun and the
    // hidden controls. One stun is matched by one release.
    killable->Die(false);
    Await(held, 2);
    EXPECT_FALSE(animator->GetBool("attacking"));
    EXPECT_EQ(player->frees, 1);
    EXPECT_EQ(Resolve<::Tolbarrows::Game::Input::IGameInputControllerManager>().As<CountingControls>()->shown, 1);
    EXPECT_EQ(ends, 0) << "an ended hold is no finished reaction";
    EXPECT_FALSE(capture->DoingCapture());
}

TEST_F(ReactionsTest, AHeldParameterReactionBecomesADeadlyHitForACrouchingWarden) {
    const auto reaction = Get<ReactWithAnimatorParameterForTimeCheckingCrouchClimb>("/Reactions");
    const auto killable = Get<KillableEnemy>("/Warden");
    const auto animator = Get<Enemy::Abilities::EnemyAnimatorBasic>("/Warden")->Animator();
    // As the brain does at every start.
    killable->Init({});
    Get<Enemy::Abilities::EnemyAnimatorBasic>("/Warden")->Init(Get<Enemy::Abilities::EnemyWalkerNavigation>("/Warden"));
    Note(reaction, "held");
    const Task<> standing = reaction->ManageEnemyReaction({});
    RunFrames(5);
    EXPECT_TRUE(animator->GetBool("disabled"));
    // After 1 s the parameter is cleared, but the task still has its 0.5 s of recovery to run,
    // which the wait below allows for.
    Run(1);
    EXPECT_FALSE(animator->GetBool("disabled")) << "after its time, then the recovery";
    Await(standing, 1);
    EXPECT_EQ(told, (std::vector<std::string>{"held reacts", "held ends"}));

    told.clear();
    // The pose is set directly on the animator, without any crouch volume, so this parameter alone
    // turns the reaction into the deadly hit.
    animator->SetBool("crouch", true);
    const Task<> crouching = reaction->ManageEnemyReaction({});
    RunFrames(5);
    EXPECT_FALSE(killable->IsAlive()) << "a deadly hit instead";
    EXPECT_FALSE(animator->GetBool("disabled"));
    Await(crouching, 10);
    EXPECT_EQ(told, (std::vector<std::string>{"held reacts"})) << "and no end of the reaction";
}

} // namespace
} // namespace Testing
