/*
 * Harms a Warden in an empty yard by shock, trap, item stun and disable, and then lets it attack
 * the player, to check that it stops, recovers and reports as expected. The set-up leaves the
 * Warden alive and walking and counts the disabler's notices in `disabled` and `enabled`. Most
 * tests start an asynchronous harm, let frames or seconds pass, and read the walker, the animator,
 * the life state and those counters while the harm lasts and again once it is over. Where only the
 * end result matters, the task is awaited instead.
 */
#include "ai/abilities/enemy_animator.h"
#include "ai/abilities/hearing.h"
#include "ai/abilities/sight.h"
#include "ai/abilities/walker.h"
#include "ai/attacks/killer.h"
#include "ai/attacks/stunners.h"
#include "ai/attacks/targets.h"
#include "ai/damage/disabler.h"
#include "ai/damage/electrocution.h"
#include "ai/damage/traps.h"
#include "ai/support/enemy_world.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::IA::Enemy::Abilities;
using Tolbarrows::Data::DifficultyMode;

/// The designers' Warden in an empty yard, with the player far off behind it.
const std::string yardYaml = R"(
- {name: Bindings, components: [{EnemyWorldBindings: {player: /Player, settings: /Settings}}]}
- name: Settings
  components: [{Settings: {intLabelProperties: [{label: Difficulty}]}}]
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [30, 1, 30]}}]
- {name: Warden, template: enemies/warden, components: [{EnemyTacklePlayer: {killableEnemy: .}}]}
)";

class EnemyHarmTest : public EngineTest {
protected:
    void SetUp() override {
        Load(yardYaml + PlayerYaml({0, 0, -10}));
        Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Medium);
        animator = Get<EnemyAnimatorBasic>("/Warden");
        walker = Get<EnemyWalkerNavigation>("/Warden");
        killable = Get<KillableEnemy>("/Warden");
        disabler = Get<EnemyDisabler>("/Warden");
        // Tests compare these counters with absolute values such as 1, so nothing in the set-up
        // may raise either event once the subscriptions are in place.
        disabler->OnDisableAI.Subscribe(&listener, [this] { ++disabled; });
        disabler->OnEnableAI.Subscribe(&listener, [this] { ++enabled; });
        // As the brain does at every start.
        killable->Init({});
        // The animator must have its walker before StartWalking, because the walk it starts is
        // read back from that same walker below.
        animator->Init(walker);
        animator->StartWalking(false);
        RunFrames(2);
        // Later checks that the Warden stopped would prove nothing had it never walked. A fatal
        // failure here also keeps the test body from running.
        ASSERT_TRUE(walker->Walking());
    }

    Ref<EnemyAnimatorBasic> animator;
    Ref<EnemyWalkerNavigation> walker;
    Ref<KillableEnemy> killable;
    Ref<EnemyDisabler> disabler;
    int disabled = 0;
    int enabled = 0;
};

TEST_F(EnemyHarmTest, ATasedWardenLiesDownForItsTimeThenWalksAndThinksAgain) {
    const auto shock = Get<ElectrocutableEnemyDisableTemp>("/Warden");
    // Detached, so that the test can look at the Warden in the middle of the shock.
    Detach(shock->Electrocute(2));
    RunFrames(30);
    EXPECT_TRUE(shock->Electrocuted());
    // A shock counts as a loss of life for its duration; IsAlive() turns true again only after the
    // Warden has got up.
    EXPECT_FALSE(killable->IsAlive());
    EXPECT_FALSE(walker->Walking());
    EXPECT_EQ(disabled, 1);
    Detach(shock->Electrocute(2));
    EXPECT_EQ(disabled, 1) << "a second shock during the first is refused";

    // Recovery has two stages: the shock ends first, and life returns later. The check between the
    // two waits holds them apart.
    ASSERT_TRUE(RunUntil([&] { return !shock->Electrocuted(); }, 15));
    EXPECT_FALSE(killable->IsAlive()) << "it still gets up";
    ASSERT_TRUE(RunUntil([&] { return killable->IsAlive(); }, 10));
    EXPECT_EQ(enabled, 1) << "the brain is told to switch its senses on again";
    RunFrames(2);
    EXPECT_TRUE(walker->Walking());
}

TEST_F(EnemyHarmTest, ATrappedWardenLiesForARandomTimeWithinItsBoundsAndComesBack) {
    const auto trap = Get<Trappable>("/Warden");
    std::vector<float> times;
    trap->OnBeTrapped.Subscribe(&listener, [&](float time) { times.push_back(time); });
    Detach(trap->FallIntoTrap({0, 0, 0.5f}));
    // The time is announced before any frame has run, so FallIntoTrap draws it in its synchronous
    // part.
    ASSERT_EQ(times.size(), 1u);
    EXPECT_GE(times[0], 20);
    EXPECT_LE(times[0], 35);
    RunFrames(5);
    EXPECT_FALSE(killable->IsAlive());
    // Waits by the announced time, not a fixed one: if 20 was drawn, the Warden must still be down
    // after five frames and 19 more seconds.
    Run(times[0] - 1);
    EXPECT_FALSE(killable->IsAlive());
    ASSERT_TRUE(RunUntil([&] { return killable->IsAlive() && walker->Walking(); }, 10));
    EXPECT_EQ(enabled, 1);
}

TEST_F(EnemyHarmTest, AnItemStunLetsTheWardenWalkAndThinkAgain) {
    const auto hitter = Get<EnemyHitter>("/Warden");
    Detach(hitter->GetHit("disabled", false, 1));
    RunFrames(2);
    EXPECT_TRUE(animator->Disabled());
    EXPECT_FALSE(walker->Walking());
    // Only an upper bound: the release may come at any moment within these 4.2 s.
    Run(4.2f);
    EXPECT_FALSE(animator->Disabled());
    EXPECT_EQ(enabled, 1);
    RunFrames(2);
    EXPECT_TRUE(walker->Walking()) << "not left frozen for the rest of its life";
}

TEST_F(EnemyHarmTest, ACancelledDisableStillLetsGoOfTheWardenButRestartsNothing) {
    const auto temporary = Get<EnemyTemporarilyDisabler>("/Warden");
    std::vector<bool> changes;
    temporary->OnTemporarilyDisabled.Subscribe(&listener, [&](bool on) { changes.push_back(on); });
    CancellationSource source;
    Detach(temporary->DisableTemp(5, source.Token()));
    RunFrames(2);
    // Cancelling ends the disable long before its 5 s. The animator is released and `false` is
    // reported, but neither the walk nor the senses are started again.
    source.Cancel();
    RunFrames(2);
    EXPECT_FALSE(animator->Disabled());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(enabled, 0);
    EXPECT_FALSE(walker->Walking());

    // The same component must work again after a cancel. `enabled` was still 0, so the 1 below
    // belongs to this disable alone.
    Detach(temporary->DisableTemp(1, {}));
    Run(1.7f);
    EXPECT_TRUE(walker->Walking()) << "a disable that runs out hands the Warden back";
    EXPECT_EQ(enabled, 1);
}

TEST_F(EnemyHarmTest, AttackEventsWithoutAKillOrAKillerDoNothing) {
    // The clip's event handlers are called directly, with no Kill under way to give them a target.
    animator->AnimationOnCatchPlayer();
    EXPECT_EQ(Get<StandInPlayer>("/Player")->catches, 0);
    animator->AnimationOnHitPlayer();
    EXPECT_EQ(Get<StandInPlayer>("/Player")->hits, 0);
    // One message in total for both calls.
    EXPECT_EQ(Logged("va a matar a un target NULL"), 1);
}

TEST_F(EnemyHarmTest, TheKillPlaysTheAttackAndTellsTheSessionBeforeAndAfter) {
    const auto killer = Get<EnemyPlayerKiller>("/Warden");
    const auto sight = Get<SeeTargetAbility>("/Warden");
    std::vector<std::string> told;
    killer->OnKillPlayerBegin.Subscribe(&listener, [&] { told.push_back("begin"); });
    killer->OnPlayerIsDead.Subscribe(&listener, [&] { told.push_back("dead"); });
    At("/Player")->SetPosition({0, 0.9f, 0.8f});
    sight->BeginAbility();
    RunFrames(2);
    ASSERT_TRUE(sight->SeeTarget());
    // The task is kept rather than detached, because the test awaits its end further down. "begin"
    // is already recorded before the next frame, so it is raised in the synchronous part of Kill.
    const Task<> kill = killer->Kill(animator, {}, {});
    EXPECT_EQ(told, (std::vector<std::string>{"begin"}));
    RunFrames(10);
    EXPECT_EQ(animator->Animator()->CurrentStateName(), "Attack");
    Await(kill);
    EXPECT_EQ(told, (std::vector<std::string>{"begin", "dead"}));
    EXPECT_FALSE(Get<StandInPlayer>("/Player")->alive) << "the jump scare";
    EXPECT_EQ(killer->LastTargetKilled(), Ref<ITarget>(Get<PlayerTargetBehaviour>("/Player")));
    EXPECT_EQ(Get<StandInPlayer>("/Player")->catches, 1) << "the attack clip's events";
    EXPECT_EQ(Get<StandInPlayer>("/Player")->hits, 1);
    const auto& played = Resolve<IAudioProvider>().As<RecordingAudio>()->played;
    EXPECT_EQ(std::ranges::count(played, std::string("Slap")), 1);
}

TEST_F(EnemyHarmTest, ATackleStunsOnceUntilThePlayerRecoversAndADeadWardenTakesNothing) {
    const auto tackle = Get<EnemyTacklePlayer>("/Warden");
    const auto player = Get<StandInPlayer>("/Player");
    // A Warden that is not alive must leave the player's state untouched, including the flag that
    // permits a stun.
    killable->Die(false);
    Await(tackle->StunPlayer({}, {}));
    EXPECT_EQ(player->stuns, 0);
    EXPECT_TRUE(player->CanBeStunned()) << "no stun, so the flag stays";

    // Init brings the dead Warden back to life, so the following calls differ from the first only
    // in that.
    killable->Init({});
    Await(tackle->StunPlayer({}, {}));
    // The first stun has cleared CanBeStunned() on the player, and nothing here sets it again, so
    // this call adds no second stun.
    Await(tackle->StunPlayer({}, {}));
    EXPECT_EQ(player->stuns, 1);
    EXPECT_FALSE(player->CanBeStunned());
}

} // namespace
} // namespace Testing
