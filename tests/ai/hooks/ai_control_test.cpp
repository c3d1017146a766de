/*
 * Checks the hooks by which a level steers the Warden's AI from outside: checkable events,
 * animation clip events, a trigger volume and the enabling of an object. The fixture starts the AI
 * in the house, and a test then fires a hook and reads the current state, the walker or the
 * animator. Many checks follow the call with no frame between, because the effect must come at
 * once. Where a hook must be refused, the test first brings the Warden into the state that refuses
 * it.
 */
#include "ai/attacks/killer.h"
#include "ai/behaviours/follow_player.h"
#include "ai/behaviours/rest.h"
#include "ai/hooks/ai_control.h"
#include "ai/support/house.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace Testing {
namespace {

using Tolbarrows::Data::DifficultyMode;
using Tolbarrows::Game::IA::Enemy::Behaviour::State;

/// The house with its Warden, who can rest, and the level's hooks that force, restart and relay him.
const std::string controlYaml = R"(
- name: Warden0
  template: enemies/patrolling_warden
  with: {name: Warden0, start: ../West/W1, minIdle: 1, maxIdle: 2}
  components:
    - RestartAIOnAchieveCheckableEvent: {eventToCheckName: Restart}
    - DisabledValueAnimatorManager
    - {ForceEndBehaviourFromAnimationEvent: {ai: ., changeToState: LookForPlayer, blockChangeBehaviour: true}}
    - AchieveCheckableEventFromAnimationEvent: {eventNameCode: Boiler}
    - FailCheckableEventFromAnimationEvent
- name: Forcing
  components:
    - ForceEndBehaviourOnAchieveCheckableEvent: {eventToCheckName: Now, ai: /Warden0, changeToState: LookForPlayer}
    - {ForceEndBehaviourOnFailCheckableEvent: {eventToCheckName: Later, ai: /Warden0, changeToState: GoToCheckLocation, delay: 1}}
- {name: Starter, components: [{EnemiesStarter: {enemiesAIsObjects: [/Warden0]}}]}
- {name: KillerWatch, components: [{UpdateKillerAtEnemiesStarterOnEnable: {enemyPlayerKiller: /Warden0, enemiesStarter: /Starter}}]}
- name: Idle
  position: [0, 0, 0]
  components: [{BoxCollider: {isTrigger: true, size: [1, 2, 1]}}, EnemyIdleOnTriggerEnter]
# Pickers that never, always and always-but-from-nothing draw the rare object.
- name: HandNever
  components: [{ActiveRandomObjectWithEasterEggFromAnimationEvent: {objectsToSelect: [Pipe, Watch], easterEggObjects: [Soldier], probToEasterEgg: 0}}]
  children: [{name: Pipe, active: false}, {name: Watch, active: false}, {name: Soldier, active: false}]
- name: HandAlways
  components: [{ActiveRandomObjectWithEasterEggFromAnimationEvent: {objectsToSelect: [Pipe, Watch], easterEggObjects: [Soldier], probToEasterEgg: 100}}]
  children: [{name: Pipe, active: false}, {name: Watch, active: false}, {name: Soldier, active: false}]
- name: HandNoEgg
  components: [{ActiveRandomObjectWithEasterEggFromAnimationEvent: {objectsToSelect: [Pipe, Watch], probToEasterEgg: 100}}]
  children: [{name: Pipe, active: false}, {name: Watch, active: false}, {name: Soldier, active: false}]
)";

class AIControlTest : public EngineTest {
protected:
    // The difficulty and the zones are set up before the AI starts. The start is awaited, so a
    // test begins with a behaviour already running.
    void SetUp() override {
        Load(HouseYaml(0) + controlYaml);
        Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Medium);
        Resolve<IZonesDataProvider>()->OnStartGame();
        ai = Get<MainEnemyAI>("/Warden0");
        Await(ai->StartAI(source.Token()));
    }

    // Asks the AI anew each time, since a change of state puts another behaviour in place. It
    // needs a started AI.
    State Current() const { return ai->EnemyBehaviour()->MyState(); }
    Ref<ICheckableSimpleEvent> Event(const std::string& name) const {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name);
    }
    /// Stands him still until the animator's walking speed has settled, so that he may fall asleep.
    void StandStill() {
        Get<EnemyWalkerNavigation>("/Warden0")->StopAbility();
        const auto animator = Get<::Engine::Animator>("/Warden0");
        // A failed ASSERT here leaves only this helper and not the test that called it. The limit
        // keeps a Warden who never settles from hanging the run.
        ASSERT_TRUE(RunUntil([&] { return animator->GetFloat("walkSpeed") <= 0; }, 5));
    }

    // Held by the fixture so that the token given to StartAI stays valid for the whole test and
    // not only for SetUp.
    CancellationSource source;
    Ref<MainEnemyAI> ai;
};

TEST_F(AIControlTest, AForcedStateComesAtOnceOrAfterItsDelayAndNeverToAStoppedOrTasedWarden) {
    // This hook sets no delay in the scene, so the state is expected on the next line without
    // running a frame.
    Event("Now")->Achieve();
    EXPECT_EQ(Current(), State::LookForPlayer) << "a zero delay does not wait a frame";
    Event("Later")->Fail();
    // The delay is 1 s. After 0.9 s nothing may have changed, and the further 0.2 s take the total
    // to 1.1 s, past it.
    Run(0.9f);
    EXPECT_EQ(Current(), State::LookForPlayer);
    Run(0.2f);
    EXPECT_EQ(Current(), State::GoToCheckLocation);

    const auto disabler = Get<EnemyDisabler>("/Warden0");
    disabler->DisableAI();
    Event("Now")->Achieve();
    Event("Later")->Fail();
    // Longer than the 1 s delay, so the delayed hook also had its chance to act on the disabled
    // Warden.
    Run(1.5f);
    EXPECT_EQ(Current(), State::GoToCheckLocation) << "a tased Warden keeps his eyes shut";

    // He is enabled again before being stopped, so that the last refusal can come only from the
    // stop.
    disabler->EnableAI();
    RunFrames(2);
    ai->StopAI();
    // Read after StopAI, so the comparison holds whatever state the stop itself leaves him in.
    const State stopped = Current();
    Event("Now")->Achieve();
    EXPECT_EQ(Current(), stopped) << "nor does a stopped one wake";
}

TEST_F(AIControlTest, ARestartLeavesOneBehaviourSteering) {
    // A state other than Patrol is chosen so that the wait below can see the restart happen.
    ai->ChangeBehaviour(State::GoToCheckLocation);
    // The old behaviour is held here because EnemyBehaviour() gives another one after the restart,
    // and it is the old one's listeners that must be counted.
    const auto check = ai->EnemyBehaviour();
    const int steering = check->OnTargetNewPositionFound.ListenerCount();
    Event("Restart")->Achieve();
    ASSERT_TRUE(RunUntil([&] { return Current() == State::Patrol; }, 5));
    // One listener fewer means that the AI let go of the old behaviour. If it stayed subscribed,
    // two behaviours would send him to their targets at the same time.
    EXPECT_EQ(check->OnTargetNewPositionFound.ListenerCount(), steering - 1)
        << "the behaviour that ran no longer leads the Warden";
}

TEST_F(AIControlTest, HoweverARestEndsTheWardenCanWalkAgain) {
    const auto agent = Get<NavMeshAgent>("/Warden0");
    const auto capsule = Get<CapsuleCollider>("/Warden0");
    const auto walker = Get<EnemyWalkerNavigation>("/Warden0");
    const auto disabler = Get<EnemyDisabler>("/Warden0");
    for (const bool tased : {false, true}) {
        SCOPED_TRACE(tased ? "tased in his sleep" : "forced out of his sleep");
        StandStill();
        ai->ChangeBehaviour(State::Rest);
        // Sleep switches off both the agent and the capsule. Each way out has to switch them on
        // again, or he could neither move nor be touched.
        ASSERT_FALSE(agent->IsEnabled()) << "asleep";
        ASSERT_FALSE(capsule->IsEnabled());
        if (tased) {
            disabler->DisableAI();
            // Checked before EnableAI, so it is the disabling itself that ends the sleep and gives
            // both back.
            EXPECT_TRUE(agent->IsEnabled());
            EXPECT_TRUE(capsule->IsEnabled());
            disabler->EnableAI();
        } else {
            ai->ChangeBehaviour(State::Patrol);
            EXPECT_TRUE(agent->IsEnabled());
            EXPECT_TRUE(capsule->IsEnabled());
        }
        // Walking is asked for as well as the state, because he could be in Patrol and still
        // stand. It also brings him back to a normal patrol before the next round puts him to
        // sleep.
        ASSERT_TRUE(RunUntil([&] { return Current() == State::Patrol && walker->Walking(); }, 5));
    }
}

TEST_F(AIControlTest, AChasingWardenPassesTheIdleVolumeAndAPatrollingOneStopsThere) {
    const auto idle = Get<EnemyIdleOnTriggerEnter>("/Idle");
    const auto walker = Get<EnemyWalkerNavigation>("/Warden0");
    const auto capsule = Get<CapsuleCollider>("/Warden0");
    ai->ChangeBehaviour(State::FollowPlayer);
    RunFrames(2);
    ASSERT_TRUE(Get<Enemy::Behaviour::EnemyFollowPlayerBehaviour>("/Warden0")->FollowingPlayer());
    // He must be walking before the volume is touched, or finding him walking afterwards would
    // prove nothing about the hook.
    ASSERT_TRUE(walker->Walking());
    // The trigger is called by hand with his capsule, so the test does not depend on his path
    // leading through the volume.
    idle->OnTriggerEnter(*capsule);
    EXPECT_TRUE(walker->Walking());

    ai->ChangeBehaviour(State::Patrol);
    // The change of behaviour may leave him standing for a while. The volume must meet a walking
    // Warden, or the stop could not be put down to it.
    ASSERT_TRUE(RunUntil([&] { return walker->Walking(); }, 3));
    idle->OnTriggerEnter(*capsule);
    EXPECT_FALSE(walker->Walking());
    Run(0.5f);
    EXPECT_FALSE(walker->Walking()) << "he stands until something moves him on";
}

TEST_F(AIControlTest, ClipEventsRelayToCheckableEventsObjectsAndTheAnimator) {
    // The scene sets the code Boiler, so the argument Stoked reaches the event named BoilerStoked.
    Get<AchieveCheckableEventFromAnimationEvent>("/Warden0")->AchieveEvent("Stoked");
    EXPECT_TRUE(Event("BoilerStoked")->Achieved()) << "the code and the argument are joined";
    // Achieved first, so that the fail has something to undo.
    Event("Logged")->Achieve();
    Get<FailCheckableEventFromAnimationEvent>("/Warden0")->FailEvent("Logged");
    EXPECT_FALSE(Event("Logged")->Achieved()) << "an empty code fails the argument alone";

    // The scene asks for LookForPlayer but also sets blockChangeBehaviour, and the block wins.
    Get<ForceEndBehaviourFromAnimationEvent>("/Warden0")->ForceEndBehaviour();
    EXPECT_EQ(Current(), State::Patrol) << "blocked";

    const auto animator = Get<::Engine::Animator>("/Warden0");
    Get<EnemyDisabler>("/Warden0")->DisableAI();
    EXPECT_TRUE(animator->GetBool("disabled"));
    // The catch comes while he is still disabled, so the parameter is cleared by the catch and not
    // by EnableAI. The pair of calls after it checks the ordinary way.
    Get<StandInPlayer>("/Player")->OnCatched();
    EXPECT_FALSE(animator->GetBool("disabled")) << "a catch clears it";
    Get<EnemyDisabler>("/Warden0")->DisableAI();
    Get<EnemyDisabler>("/Warden0")->EnableAI();
    EXPECT_FALSE(animator->GetBool("disabled"));
}

TEST_F(AIControlTest, AnEasterEggIsPickedByItsChanceAndAnEmptyListGivesWay) {
    struct Case {
        const char* hand;
        int soldiers;
    };
    // Chances of 0 and 100 leave nothing to luck, so 50 draws must give exactly 0 or 50 soldiers.
    // The third hand has a chance of 100 but no rare objects, and must fall back on the ordinary
    // list.
    for (const Case& test : {Case{"/HandNever", 0}, Case{"/HandAlways", 50}, Case{"/HandNoEgg", 0}}) {
        SCOPED_TRACE(test.hand);
        const auto picker = Get<ActiveRandomObjectWithEasterEggFromAnimationEvent>(test.hand);
        const auto shown = [&](const char* prop) { return At(std::string(test.hand) + "/" + prop)->ActiveSelf(); };
        int soldiers = 0;
        for (int draw = 0; draw < 50; ++draw) {
            picker->ActiveObjectOnHand();
            // The flags add up as 0 or 1 each, so the sum is the number of objects showing.
            ASSERT_EQ(shown("Pipe") + shown("Watch") + shown("Soldier"), 1) << "one object at a time";
            soldiers += shown("Soldier");
            // Hidden after each draw; an object left showing would make the sum 2 as soon as
            // another one is drawn.
            picker->InactiveObjectOnHand();
        }
        EXPECT_EQ(soldiers, test.soldiers);
    }
}

TEST_F(AIControlTest, AKillerFollowedAtEveryEnablingIsCountedOnce) {
    const auto watch = At("/KillerWatch");
    // The object was already enabled once on loading, so this makes a second enabling. If each one
    // added a listener, the single death below would be counted twice.
    watch->SetActive(false);
    watch->SetActive(true);
    int deaths = 0;
    Get<EnemiesStarter>("/Starter")->OnPlayerIsDead.Subscribe(&listener, [&] { ++deaths; });
    Get<EnemyPlayerKiller>("/Warden0")->OnPlayerIsDead();
    EXPECT_EQ(deaths, 1);
}

} // namespace
} // namespace Testing
