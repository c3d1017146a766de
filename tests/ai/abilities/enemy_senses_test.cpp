/*
 * Checks how the Warden walks, plans paths, sees, hears and catches in a room with one wall, and
 * how a separate watcher picks among several targets. The set-up loads the room with the player
 * behind the Warden and the difficulty at Medium. A test subscribes to an ability's events, begins
 * the ability, moves the player or adds noises, and then compares the events with the ability's
 * own state. Abilities work only between BeginAbility and StopAbility, so many tests check the
 * silence before the one or after the other. Where time matters, the waits are chosen just short
 * of or just past a limit.
 */
#include "ai/abilities/hearing.h"
#include "ai/abilities/sight.h"
#include "ai/abilities/walker.h"
#include "ai/attacks/catchers.h"
#include "ai/attacks/targets.h"
#include "ai/support/enemy_world.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::IA::Enemy::Abilities;
using Tolbarrows::Data::DifficultyMode;

/// A floor 20 m square with one wall, 6 m wide and 3 m high, across the Warden's view 3 m ahead of it. The Warden
/// stands at the origin facing +z; the player, whose object is at the middle of its body, is placed by each test.
const std::string roomYaml = R"(
- {name: Bindings, components: [{EnemyWorldBindings: {player: /Player, settings: /Settings}}]}
- name: Settings
  components: [{Settings: {intLabelProperties: [{label: Difficulty}]}}]
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [20, 1, 20]}}]
- name: Wall
  position: [0, 1.5, 3]
  components: [{BoxCollider: {size: [6, 3, 0.2]}}]
- name: Warden
  layer: Enemy
  components:
    - NavMeshAgent: {}
    - CapsuleCollider: {center: [0, 0.9, 0], radius: 0.3, height: 1.8}
    - EnemyWalkerNavigation: {agent: ., capsuleCollider: .}
    - PathCalculatorAbilityNavigation: {agent: .}
    - SeeTargetAbility: {layersToCheck: [Default, Player], originTransform: Eyes}
    - EnemyListenNoiseAbility: {earsTransform: Eyes}
    - EnemyPlayerCatcher: {layersToCheck: [Default, Player], enemyFeet: ., enemyEyes: Eyes}
  children:
    - {name: Eyes, position: [0, 1.6, 0.2]}
    - {name: KillPosition, position: [0, 1.2, 0.8]}
)";

class EnemySensesTest : public EngineTest {
protected:
    void SetUp() override {
        Load(roomYaml + PlayerYaml({0, 0, -8}));
        player = Get<StandInPlayer>("/Player");
        target = Get<PlayerTargetBehaviour>("/Player");
        Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Medium);
        RunFrames(2);
    }

    /// By the feet.
    void PlacePlayer(Vector3 position) {
        At("/Player")->SetPosition(position + Vector3(0, 0.9f, 0));
        // Abilities already begun judge the new place during these two frames and may raise
        // events. A test that counts events afterwards has to clear its counters after this call,
        // not before.
        RunFrames(2);
    }

    Ref<StandInPlayer> player;
    Ref<PlayerTargetBehaviour> target;
};

TEST_F(EnemySensesTest, TheWalkerFollowsTheMeshRoundTheWallAndReportsArrivalInEveryFrameUntilStopped) {
    const auto walker = Get<EnemyWalkerNavigation>("/Warden");
    const auto paths = Get<PathCalculatorAbilityNavigation>("/Warden");
    // Stopped before the subscriptions, so that this stop adds no 0 to `speeds`.
    walker->StopAbility();
    std::vector<float> speeds;
    int arrivals = 0;
    walker->OnWalkSpeedUpdated.Subscribe(&listener, [&](float speed) { speeds.push_back(speed); });
    walker->OnWalkingDestinationReached.Subscribe(&listener, [&] { ++arrivals; });

    const Vector3 goal{0, 0, 6};
    const NavMeshPath path = paths->CalculatePath(goal);
    // The wall stands at z = 3 between the Warden and the goal at z = 6. A straight path would
    // have two corners, a start and an end; a detour needs at least one more.
    ASSERT_GE(path.Corners().Count(), 3) << "round an end of the wall";
    walker->SetDestination(path, goal);
    RunFrames(30);
    // A destination alone moves nothing. The Warden stays within 5 cm of its resting place.
    EXPECT_THAT(At("/Warden")->Position(), IsNear(Vector3(0, 0.1f, 0), 0.05f)) << "no walking before BeginAbility";

    walker->BeginAbility(true);
    ASSERT_TRUE(RunUntil([&] { return arrivals > 0; }, 10));
    EXPECT_THAT(At("/Warden")->Position(), IsNear(goal, 0.6f));
    EXPECT_LT(glm::dot(At("/Warden")->Forward(), Vector3{0, 0, 1}), 1.01f);
    // RunUntil stops at the first report, so the five frames that follow must each add exactly
    // one.
    const int before = arrivals;
    RunFrames(5);
    EXPECT_EQ(arrivals, before + 5) << "a report in every frame within reach";
    walker->StopAbility();
    RunFrames(5);
    EXPECT_EQ(arrivals, before + 5);
    // Two reports in all: 3.5 for the run when the ability begins, and 0 when it stops.
    EXPECT_EQ(speeds, (std::vector<float>{3.5f, 0}));
}

TEST_F(EnemySensesTest, SpeedFollowsRunningCrouchingAndClimbing) {
    const auto walker = Get<EnemyWalkerNavigation>("/Warden");
    std::vector<float> speeds;
    walker->StopAbility();
    walker->OnWalkSpeedUpdated.Subscribe(&listener, [&](float speed) { speeds.push_back(speed); });
    walker->OnStartCrouching(); // stopped: only the flag
    walker->BeginAbility(true);
    walker->OnStartClimbing();
    walker->OnStopClimbing(); // the crouch flag is not consulted
    walker->OnStopCrouching();
    walker->BeginAbility(false);
    walker->StopAbility();
    walker->OnStartClimbing(); // stopped: nothing
    // Traced: the crouch before the start reports nothing, but beginning a run while crouched
    // gives 0.7. Climbing gives 0.4, and its end gives the full 3.5 although the crouch flag is
    // still set. Standing up repeats 3.5, the walk gives 1 and the stop 0. The last climb adds
    // nothing.
    EXPECT_EQ(speeds, (std::vector<float>{0.7f, 0.4f, 3.5f, 3.5f, 1, 0}));

    EnemyStatsData stats;
    stats.speed = 1.2f;
    stats.runSpeed = 4;
    stats.crouchSlowSpeed = 0.5f;
    stats.crouchFastSpeed = 0.9f;
    walker->UpdateStats(stats);
    walker->BeginAbility(true);
    // The crouch flag was cleared above, so the new run speed applies and not crouchFastSpeed,
    // 0.9.
    EXPECT_FLOAT_EQ(walker->Speed(), 4);
}

TEST_F(EnemySensesTest, APathToAPointOffTheMeshEndsAtTheNearestMeshPointWithinReach) {
    const auto paths = Get<PathCalculatorAbilityNavigation>("/Warden");
    // Two metres above the floor is within the 2.5 m search, so the path ends on the floor below
    // the point.
    const NavMeshPath near = paths->CalculatePath({0, 2, 8});
    ASSERT_GT(near.Corners().Count(), 0);
    EXPECT_THAT(near.Corners().Last(), IsNear(Vector3(0, 0, 8), 0.3f));
    const NavMeshPath far = paths->CalculatePath({0, 5, 8});
    // A failed search gives an empty path rather than an error, so the corner count has to be
    // checked before Last() is used.
    EXPECT_EQ(far.Corners().Count(), 0) << "no mesh within 2.5 m";
}

TEST_F(EnemySensesTest, SightSeesThePlayerInItsConeNotThroughTheWallNorBehindItsBackNorHidden) {
    const auto sight = Get<SeeTargetAbility>("/Warden");
    int seen = 0, lost = 0;
    sight->OnTargetSeen.Subscribe(&listener, [&] { ++seen; });
    sight->OnTargetLost.Subscribe(&listener, [&] { ++lost; });
    PlacePlayer({6, 0, 5});
    EXPECT_FALSE(sight->SeeTarget()) << "not looking yet";
    // Before BeginAbility the sight raises neither event, so an idle sight is not the same as a
    // lost target.
    EXPECT_EQ(seen + lost, 0);

    sight->BeginAbility();
    struct Case {
        Vector3 where;
        bool visible;
        bool seen;
        const char* why;
    };
    // The eyes are at (0, 1.6, 0.2). Their line to (6, 5) crosses the wall's plane, z = 3, at x =
    // 6 * 2.8 / 4.8 = 3.5, just past the wall's end at x = 3. The place behind the back at (0.3,
    // -0.8) is about 1.3 m from the eyes, counting the 0.7 m down to the middle of the body, so it
    // lies inside the 1.5 m radius where the cone does not matter.
    for (const Case& c :
         {Case{{6, 0, 5}, true, true, "in the cone, beside the wall"}, Case{{0, 0, 6}, true, false, "behind the wall"},
          Case{{2, 0, -6}, true, false, "behind the Warden's back"},
          Case{{0.3f, 0, -0.8f}, true, true, "behind its back but within 1.5 m"},
          Case{{6, 0, 5}, false, false, "hidden"}, Case{{6, 0, 14}, true, false, "beyond 15 m"}}) {
        target->SetIsVisible(c.visible);
        PlacePlayer(c.where);
        // Cleared only now, because the frames inside PlacePlayer have already raised events for
        // this place.
        seen = lost = 0;
        RunFrames(3);
        EXPECT_EQ(sight->SeeTarget(), c.seen) << c.why;
        EXPECT_EQ(c.seen ? seen : lost, 3) << c.why << ": a report in every frame";
    }

    target->SetIsVisible(true);
    target->SetMaskedToEnemiesWithLevel(1);
    // The loop has shown this place to be seen, so the mask alone can explain a failure. Level 0
    // takes the mask off again.
    PlacePlayer({6, 0, 5});
    EXPECT_FALSE(sight->SeeTarget()) << "masked at the sight's level";
    target->SetMaskedToEnemiesWithLevel(0);
    RunFrames(1);
    EXPECT_TRUE(sight->SeeTarget());
    sight->StopAbility();
    RunFrames(1);
    // The player is still in view, so StopAbility must drop the sighting itself.
    EXPECT_FALSE(sight->SeeTarget());
}

TEST_F(EnemySensesTest, HearingJudgesEachNoiseByItsDistanceBandAndIntensity) {
    const auto hearing = Get<EnemyListenNoiseAbility>("/Warden");
    const auto noises = Resolve<INoiseManager>();
    std::vector<Vector3> heard;
    int alarms = 0;
    hearing->OnHearNoise.Subscribe(&listener, [&](Vector3 where, Location) { heard.push_back(where); });
    hearing->OnHearAlarm.Subscribe(&listener, [&](Vector3, Location) { ++alarms; });
    hearing->BeginAbility();
    // Ears at 1.6 m: a noise at that height lies exactly its horizontal distance away.
    struct Case {
        float distance;
        NoiseIntensity intensity;
        bool heard;
    };
    // Each pair brackets a limit: Weak carries between 4 and 6 m, Medium between 9 and 11, and
    // Strong at least 14 but not 15. The last two cases fail for other reasons: one noise is
    // almost at the ears, the other is silent.
    for (const Case& c : {Case{4, NoiseIntensity::Weak, true}, Case{6, NoiseIntensity::Weak, false},
                          Case{9, NoiseIntensity::Medium, true}, Case{11, NoiseIntensity::Medium, false},
                          Case{14, NoiseIntensity::Strong, true}, Case{15, NoiseIntensity::Strong, false},
                          Case{0.1f, NoiseIntensity::Strong, false}, Case{3, NoiseIntensity::Silence, false}}) {
        heard.clear();
        // The ears are at z = 0.2, so distance 4 puts the noise at z = -3.8, behind the Warden and
        // away from the wall. It is judged within the call; no frame is needed.
        noises->AddNoise({0, 1.6f, 0.2f - c.distance}, c.intensity);
        EXPECT_EQ(heard.size(), c.heard ? 1u : 0u) << c.distance << " m, " << ToString(c.intensity);
        // A noise added during the wait would be held back and judged later, and would then be
        // counted in the wrong case.
        Run(2.1f); // past the reaction wait
    }
    // An alarm has its own event and is heard at 100 m, far beyond the Strong limit.
    noises->AddNoise({0, 1.6f, 100}, NoiseIntensity::Alarm);
    EXPECT_EQ(alarms, 1);
}

TEST_F(EnemySensesTest, DuringTheReactionWaitOnlyTheNewestNoiseIsKeptAndThenJudged) {
    const auto hearing = Get<EnemyListenNoiseAbility>("/Warden");
    const auto noises = Resolve<INoiseManager>();
    std::vector<Vector3> heard;
    hearing->OnHearNoise.Subscribe(&listener, [&](Vector3 where, Location) { heard.push_back(where); });
    hearing->BeginAbility();
    noises->AddNoise({1, 1.6f, 0}, NoiseIntensity::Weak);
    Run(0.5f);
    noises->AddNoise({2, 1.6f, 0}, NoiseIntensity::Weak);
    // Replaces the noise at x = 2, which is never reported.
    noises->AddNoise({3, 1.6f, 0}, NoiseIntensity::Weak);
    EXPECT_EQ(heard.size(), 1u);
    // 0.5 + 1.6 = 2.1 s since the first noise, so its wait is over and the stored noise has been
    // judged.
    Run(1.6f);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_THAT(heard[1], IsNear(Vector3(3, 1.6f, 0), 0.001f));
    Run(2.1f);
    EXPECT_EQ(heard.size(), 2u) << "nothing stored during the second wait";
}

TEST_F(EnemySensesTest, HearingBegunAtEveryZoneEntryReportsANoiseOnceAndAStopEndsIt) {
    const auto hearing = Get<EnemyListenNoiseAbility>("/Warden");
    const auto noises = Resolve<INoiseManager>();
    int heard = 0;
    hearing->OnHearNoise.Subscribe(&listener, [&] { ++heard; });
    hearing->BeginAbility();
    // Repeated begins must not register the listener again; otherwise one noise would be reported
    // three times.
    hearing->BeginAbility();
    hearing->BeginAbility();
    noises->AddNoise({1, 1.6f, 0}, NoiseIntensity::Weak);
    EXPECT_EQ(heard, 1);
    // Lets the reaction wait run out, so that the silence after the stop cannot be put down to it.
    Run(2.1f);
    hearing->StopAbility();
    noises->AddNoise({2, 1.6f, 0}, NoiseIntensity::Weak);
    EXPECT_EQ(heard, 1) << "one stop leaves no registration behind";
    hearing->BeginAbility();
    noises->AddNoise({1, 1.6f, 0}, NoiseIntensity::Weak);
    // Reported at once: the noise made while stopped neither started a wait nor was kept for
    // later.
    EXPECT_EQ(heard, 2);
}

TEST_F(EnemySensesTest, TheCatcherCatchesAVisiblePlayerWithinAMetreUntilStoppedOrDisabled) {
    const auto catcher = Get<EnemyPlayerCatcher>("/Warden");
    std::vector<Ref<Transform>> catches;
    catcher->OnCatchTarget.Subscribe(&listener, [&](Ref<Transform> where) { catches.push_back(where); });
    catcher->BeginAbility();
    PlacePlayer({0, 0, 1.6f});
    EXPECT_TRUE(catches.empty()) << "1.6 m away";
    // PlacePlayer runs two frames and the catcher may report in both, so only the first report is
    // examined.
    PlacePlayer({0, 0, 0.9f});
    ASSERT_FALSE(catches.empty());
    // The event carries the Warden's own KillPosition child, not the player's transform.
    EXPECT_EQ(catches.front(), At("/Warden/KillPosition"));

    // From here on the player stays 0.9 m away, so each silence below is due to the one condition
    // just changed.
    catches.clear();
    target->SetMaskedToEnemiesWithLevel(1);
    RunFrames(2);
    EXPECT_TRUE(catches.empty()) << "masked";
    target->SetMaskedToEnemiesWithLevel(0);
    // Hidden before any frame runs, so that lifting the mask cannot let a catch through.
    target->SetIsVisible(false);
    RunFrames(2);
    EXPECT_TRUE(catches.empty()) << "hidden";
    target->SetIsVisible(true);
    catcher->StopAbility();
    RunFrames(2);
    EXPECT_TRUE(catches.empty()) << "stopped";
    // Begun again first, so that the silence comes from DisableAbility and not from the stop
    // above.
    catcher->BeginAbility();
    catcher->DisableAbility();
    RunFrames(2);
    EXPECT_TRUE(catches.empty()) << "disabled for good";
}

TEST_F(EnemySensesTest, OnGhostTheCatcherIsNotSwitchedOnAgain) {
    const auto catcher = Get<EnemyPlayerCatcher>("/Warden");
    Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Ghost);
    catcher->StopAbility();
    // The scene was loaded on Medium, so the change to Ghost has to be taken into account by the
    // time of this call.
    catcher->BeginAbility();
    EXPECT_FALSE(catcher->CanCatch());
}

/// A watcher with eyes but no cone of its own, and a hunted character 5 m ahead of it.
const char* const watcherYaml = R"(
- name: Companion
  layer: Player
  position: [0, 0.9, 5]
  components:
    - CapsuleCollider: {radius: 0.3, height: 1.8}
    - AITargetBehaviour: {feetPos: ., targetCollidersCheckPositionFree: {Collider: ., CheckPosition: .}}
- name: Watcher
  position: [-5, 0, 0]
  components:
    - SeeMultiTargetAbility: {originTransform: Eyes, layersToCheck: [Default, Player], targetsToSee: [/Companion]}
  children:
    - {name: Eyes, position: [0, 1.6, 0]}
)";

TEST_F(EnemySensesTest, SeveralTargetsAreWatchedEvery200MsAndTheNearestSeenBecomesCurrent) {
    // Adds to the room loaded by the set-up: the player is still there and makes the second
    // target.
    Load(watcherYaml);
    RunFrames(1);
    const auto sight = Get<SeeMultiTargetAbility>("/Watcher");
    ASSERT_EQ(sight->Targets().Count(), 2) << "the list, then the player";
    int seen = 0;
    sight->OnTargetSeen.Subscribe(&listener, [&] { ++seen; });
    sight->BeginAbility();
    // Enough for at least two polls at 200 ms. The companion is about 7.1 m from the eyes and the
    // player about 9.6 m, so the companion wins, and seeing it again in a later poll raises no
    // further event.
    Run(0.5f);
    EXPECT_EQ(sight->CurrentTarget(), Ref<ITarget>(Get<AITargetBehaviour>("/Companion"))) << "nearer than the player";
    EXPECT_EQ(seen, 1) << "raised only when a new target becomes current";

    Get<AITargetBehaviour>("/Companion")->SetIsVisible(false);
    // Longer than one polling interval, so the hidden companion has been judged again and the
    // player has taken its place.
    Run(0.3f);
    EXPECT_EQ(sight->CurrentTarget(), Ref<ITarget>(Get<PlayerTargetBehaviour>("/Player")));

    // Taken while the polling task is alive; the count must fall once the component is destroyed,
    // or the loop would outlive its owner.
    const int before = Tasks::LiveCount();
    Get<SeeMultiTargetAbility>("/Watcher")->DestroyComponent();
    Run(0.5f);
    EXPECT_LT(Tasks::LiveCount(), before) << "a destroyed watcher stops polling";
}

TEST_F(EnemySensesTest, OnGhostAHuntedCharacterStartsInvisible) {
    // Set before the load, because the character settles its visibility when it starts.
    Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Ghost);
    Load(watcherYaml);
    RunFrames(1);
    EXPECT_FALSE(Get<AITargetBehaviour>("/Companion")->IsVisible());
}

} // namespace
} // namespace Testing
