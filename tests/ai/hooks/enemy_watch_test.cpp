/*
 * The hooks here watch a list of enemies and switch objects, sounds and particles by what those
 * report. Neither Warden's AI is started: the tests raise chase, waypoint, kill and disable events
 * on A and B, then read the gate, the lever and the list of played sounds. The gate and the lever
 * follow the latest report without counting chasers. A temporary disable makes them ignore chase
 * starts for two seconds, so the order and timing of the events decide each result.
 */
#include "ai/behaviours/follow_player.h"
#include "ai/behaviours/patrol.h"
#include "ai/damage/disabler.h"
#include "ai/damage/killable.h"
#include "ai/hooks/follow_patrol_events.h"
#include "ai/hooks/sound_feedback.h"
#include "ai/support/house.h"
#include "interaction/api/interactable_component.h"

namespace Testing {
namespace {

/// Two Wardens that the level's starter lists, a gate that hides while either chases, a lever that may not be used
/// then, and each Warden's cues while it is disabled and when it chases or reaches a waypoint.
const std::string watchYaml = R"(
- {name: Bindings, components: [{HouseBindings: {player: /Player, settings: /Settings}}]}
- name: Settings
  components: [{Settings: {intLabelProperties: [{label: Difficulty}]}}]
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [30, 1, 30]}}]
- {name: Starter, components: [{EnemiesStarter: {enemiesAIsObjects: [/A, /B]}}]}
- {name: Gate, components: [{DisableGameObjectWhileEnemyIsFollowingPlayer: {enemiesStarter: /Starter}}]}
- {name: Lever, components: [Interactable, {DisableInteractableWhileEnemyIsFollowingPlayer: {enemiesStarter: /Starter}}]}
- name: A
  template: enemies/warden
  components: [EnemyFollowPlayerBehaviour, EnemyPatrolBehaviour]
  children:
    - name: Voice
      components:
        - RandomizableSetOfSounds: {soundsPrevalent: [Growl], soundsMedium: [Huff], soundsRare: [Whisper]}
        - PlayRandomizableVoicesOnFollowPlayer: {randomizableSetOfSounds: .}
        - PlayRandomizableVoicesOnReachPatrolPoint: {randomizableSetOfSounds: .}
        - PlaySoundWhileTemporarilyDisable: {audioNameEffect: Groan, secondsBetweenSounds: 2, disabler: /A}
        - ParticleSystem: {playOnAwake: false}
        - PlayParticleSystemWhileTemporarilyDisable: {ps: ., disabler: /A}
- name: B
  position: [5, 0, 0]
  template: enemies/warden
  components: [EnemyFollowPlayerBehaviour]
)";

class EnemyWatchTest : public EngineTest {
protected:
    void SetUp() override {
        // This scene brings its own floor, settings and bindings in place of the house, since no
        // one has to walk between rooms.
        Load(watchYaml + PlayerYaml({0, 0, -10}));
        followA = Get<Enemy::Behaviour::EnemyFollowPlayerBehaviour>("/A");
        followB = Get<Enemy::Behaviour::EnemyFollowPlayerBehaviour>("/B");
        gate = At("/Gate");
        lever = Get<Interaction::Interactable>("/Lever");
    }
    // Returns the recorder's own list by reference, so that clearing it in a test empties the
    // record itself.
    std::vector<std::string>& Played() { return Resolve<IAudioProvider>().As<RecordingAudio>()->played; }

    Ref<Enemy::Behaviour::EnemyFollowPlayerBehaviour> followA;
    Ref<Enemy::Behaviour::EnemyFollowPlayerBehaviour> followB;
    Ref<SceneObject> gate;
    Ref<Interaction::Interactable> lever;
};

TEST_F(EnemyWatchTest, TheLatestReportOfAnyEnemyWinsAndAKillEndsTheChase) {
    followA->OnStartFollowingPlayer();
    EXPECT_FALSE(gate->ActiveSelf());
    EXPECT_FALSE(lever->Enabled());
    followB->OnStartFollowingPlayer();
    // B is still chasing when A stops, and A's report alone brings back the gate and the lever.
    followA->OnStopFollowingPlayer();
    EXPECT_TRUE(gate->ActiveSelf()) << "no count is kept: B still chases";
    EXPECT_TRUE(lever->Enabled());

    // The gate has to hear this while B's chase is already on, because the next check needs it
    // hidden again before the kill.
    followB->OnStartFollowingPlayer();
    EXPECT_FALSE(gate->ActiveSelf()) << "a switched-off gate still hears";
    // A kill raises no stop event of the chase, so the hook has to listen for it separately or the
    // gate would stay hidden.
    Get<KillableEnemy>("/B")->OnBeKilled();
    EXPECT_TRUE(gate->ActiveSelf()) << "a killed enemy ends the chase without stopping to follow";
}

TEST_F(EnemyWatchTest, ForTwoSecondsAfterADisableNoStartCountsAndTheRecoveryStartsAgain) {
    const auto disabler = Get<EnemyTemporarilyDisabler>("/A");
    followA->OnStartFollowingPlayer();
    disabler->OnTemporarilyDisabled(true);
    EXPECT_TRUE(gate->ActiveSelf());
    Run(1);
    // A was disabled, yet B's start is ignored too: the suppression covers the whole list of
    // enemies.
    followB->OnStartFollowingPlayer();
    EXPECT_TRUE(gate->ActiveSelf()) << "within 2 s of the stun";
    // This makes 2.2 s since the disable, just past the two-second window, so the same event now
    // counts.
    Run(1.2f);
    followB->OnStartFollowingPlayer();
    EXPECT_FALSE(gate->ActiveSelf()) << "after them";
    // B's stop shows the gate again, so that the hiding checked below can come only from A's
    // recovery.
    followB->OnStopFollowingPlayer();
    disabler->OnTemporarilyDisabled(false);
    EXPECT_FALSE(gate->ActiveSelf()) << "the recovered enemy chases again";

    // The baseline is taken after the first suppression has run out, when the hooks are subscribed
    // again.
    const int listeners = followA->OnStartFollowingPlayer.ListenerCount();
    disabler->OnTemporarilyDisabled(true);
    Run(0.5f);
    // The second disable comes 0.5 s into the first window, so the windows end at 2 s and 2.5 s.
    // The 3 s run passes both, and a hook that subscribed at each end would raise the count.
    disabler->OnTemporarilyDisabled(true);
    Run(3);
    EXPECT_EQ(followA->OnStartFollowingPlayer.ListenerCount(), listeners)
        << "two overlapping suppressions subscribe it again once";
}

TEST_F(EnemyWatchTest, WhileDisabledTheCuesRepeatAndTheCountIsKeptForTheNextDisable) {
    const auto disabler = Get<EnemyTemporarilyDisabler>("/A");
    const auto particles = Get<ParticleSystem>("/A/Voice");
    const auto groans = [&] { return std::ranges::count(Played(), std::string("Groan")); };
    disabler->OnTemporarilyDisabled(true);
    // One frame is enough for the first groan, which does not wait for the interval.
    RunFrames(1);
    EXPECT_EQ(groans(), 1) << "the first at once";
    EXPECT_TRUE(particles->IsEmitting());
    // Groans are due at 0 s and 2 s, so the count at 2.1 s is two.
    Run(2.1f);
    EXPECT_EQ(groans(), 2);
    // About 3.1 s have passed and the next groan is due at 4 s, so roughly 0.9 s of the interval
    // remain when he recovers.
    Run(1);
    disabler->OnTemporarilyDisabled(false);
    EXPECT_FALSE(particles->IsEmitting());
    // Five seconds without a disable neither play a sound nor use up the remaining 0.9 s.
    Run(5);
    EXPECT_EQ(groans(), 2);
    disabler->OnTemporarilyDisabled(true);
    // 0.5 s is less than the 0.9 s left over; the further 0.6 s makes 1.1 s and brings the third
    // groan.
    Run(0.5f);
    EXPECT_EQ(groans(), 2) << "what was left of the interval is waited out first";
    Run(0.6f);
    EXPECT_EQ(groans(), 3);
}

TEST_F(EnemyWatchTest, AVoiceSetSpeaksAtAChaseAndAWaypointMostlyFromItsCommonList) {
    std::map<std::string, int> counts;
    constexpr int draws = 1000;
    for (int draw = 0; draw < draws; ++draw) {
        Played().clear();
        // Draws alternate between the two events, 500 each, so both hooks feed the same counts.
        if (draw % 2 == 0)
            followA->OnStartFollowingPlayer();
        else
            Get<Enemy::Behaviour::EnemyPatrolBehaviour>("/A")->OnReachPatrolWaypoint();
        // The list was cleared just before, so a size of 1 means one sound for one event. It is an
        // ASSERT because the next line reads the first element.
        ASSERT_EQ(Played().size(), 1u);
        ++counts[Played()[0]];
    }
    // The expected counts are 500, 300 and 200, each within 60. For independent draws the widest
    // spread, at 500, is about 16, so chance will rarely break the bounds.
    EXPECT_NEAR(counts["Growl"], draws * 0.5, draws * 0.06);
    EXPECT_NEAR(counts["Huff"], draws * 0.3, draws * 0.06);
    EXPECT_NEAR(counts["Whisper"], draws * 0.2, draws * 0.06);
}

} // namespace
} // namespace Testing
