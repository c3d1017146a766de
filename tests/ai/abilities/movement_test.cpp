/*
 * Loads small scenes from YAML and plays them frame by frame to check how enemies cross links,
 * crouch, wander, choose where to flee and charge. A scene is the shared header and yard plus the
 * test's own enemies and a player; components are then fetched by scene path and driven through
 * their public calls. Walks go through one helper, which gives the walker a path before it begins.
 * The charge tests add a charger and a wall that can be switched on, and compare heading, speed
 * and agent settings before and after a tackle.
 */
#include "ai/abilities/charge.h"
#include "ai/abilities/enemy_animator.h"
#include "ai/abilities/movement.h"
#include "ai/attacks/killer.h"
#include "ai/attacks/stunners.h"
#include "ai/attacks/targets.h"
#include "ai/support/enemy_world.h"
#include "platform/animation/animator.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::IA::Enemy::Abilities;
using Tolbarrows::Data::DifficultyMode;
using Tolbarrows::Game::IA::Enemy::EnemyPlayerKiller;
using Tolbarrows::Game::IA::Enemy::EnemyTackleAttack;

// The bindings point to /Player and /Settings by path, so a scene that begins with this header
// needs a player as well; LoadYard appends one at the end.
const std::string worldHeader = R"(
- {name: Bindings, components: [{EnemyWorldBindings: {player: /Player, settings: /Settings}}]}
- name: Settings
  components: [{Settings: {intLabelProperties: [{label: Difficulty}]}}]
)";

/// A yard with a loft 4 m up over its far half, reached by a ladder whose foot stands under the loft's edge, so that
/// the climb is 4 m straight up; and to the east, 3 m down, a cellar reached by a chute.
const std::string ladderYaml = R"(
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [10, 1, 20]}}]
- name: Loft
  position: [0, 3.9, 7]
  components: [{BoxCollider: {size: [6, 0.2, 6]}}]
- name: Ladder
  position: [0, 0, 4.6]
  components: [{OffMeshLink: {endPoint: [0, 4, 0], area: 3}}]
- name: LadderVolume
  tag: Climb
  position: [0, 2, 4.4]
  rotation: [0, 180, 0]
  components: [{BoxCollider: {isTrigger: true, size: [1, 4, 0.4]}}]
- name: Cellar
  position: [7.5, -3.5, 0]
  components: [{BoxCollider: {size: [4, 1, 4]}}]
- name: Chute
  position: [4, 0, 0]
  components: [{OffMeshLink: {endPoint: [3, -3, 0], area: 6}}]
)";

/// A climber with no killer: only a walker and the climb.
const std::string climberYaml = R"(
- name: Climber
  layer: Enemy
  components:
    - NavMeshAgent: {speed: 1}
    - CapsuleCollider: {center: [0, 0.9, 0], radius: 0.3, height: 1.8}
    - Rigidbody: {isKinematic: true}
    - EnemyWalkerNavigation: {agent: ., capsuleCollider: ., walkSpeed: 1}
    - PathCalculatorAbilityNavigation: {agent: .}
    - ClimbAbility: {agent: .}
    - TeleportAbility: {agent: .}
)";

class MovementTest : public EngineTest {
protected:
    // Puts the player at (-4, 0, -9), near a corner of the floor, which spans x from -5 to 5 and z
    // from -10 to 10. The difficulty can only be set after the load, because the settings are
    // resolved from the loaded scene; two frames then pass before the test goes on.
    void LoadYard(const std::string& enemies) {
        Load(worldHeader + ladderYaml + enemies + PlayerYaml({-4, 0, -9}));
        Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Medium);
        RunFrames(2);
    }

    // Needs both a walker and a path calculator on the object at `path`. The path is worked out
    // from where the object stands at this moment, so a test that moves it must do so before this
    // call.
    void WalkTo(std::string_view path, Vector3 goal) {
        const auto walker = Get<EnemyWalkerNavigation>(path);
        // The destination goes in before the walk begins, so the walker starts with a path to
        // follow. The `false` below asks for a walk and not a run.
        walker->SetDestination(Get<PathCalculatorAbilityNavigation>(path)->CalculatePath(goal), goal);
        walker->BeginAbility(false);
    }
};

// The climb is found through the walker's speed reports: it begins with a report of 0.4 and ends
// with the next different one. Its length does not follow from that speed, since 4 m at 0.4 m/s
// would take 10 s; it is set by the 1.5 s for each metre, which gives 6 s.
TEST_F(MovementTest, AFourMetreLadderTakesSixSecondsAfterTheApproachAndCrawlsAtClimbingSpeed) {
    LoadYard(climberYaml);
    const auto walker = Get<EnemyWalkerNavigation>("/Climber");
    const auto agent = Get<NavMeshAgent>("/Climber");
    // With automatic crossing off, the agent waits on a link until other code moves it over, which
    // gives the climb its chance to set the pace.
    EXPECT_FALSE(agent->AutoTraverseOffMeshLink());
    std::vector<std::pair<float, float>> speeds;
    // Each report is kept with its time, so that the climb can be measured afterwards as the
    // difference between two entries.
    walker->OnWalkSpeedUpdated.Subscribe(&listener, [&](float speed) { speeds.emplace_back(Time::Now(), speed); });
    WalkTo("/Climber", {0, 4, 8});
    // More than one report is asked for, so the crawl has to follow an earlier speed and cannot be
    // the first thing heard.
    ASSERT_TRUE(RunUntil([&] { return speeds.size() > 1 && speeds.back().second == 0.4f; }, 20))
        << "it reaches the ladder's foot, without a killer to listen to";
    const float started = speeds.back().first;
    ASSERT_TRUE(RunUntil([&] { return speeds.back().second != 0.4f; }, 10));
    EXPECT_NEAR(speeds.back().first - started, 6, 0.1f) << "4 m at 1.5 s a metre";
    EXPECT_NEAR(At("/Climber")->Position().y, 4, 0.15f);
    EXPECT_FALSE(agent->IsOnOffMeshLink());
    // The loft's top lies at 3.9 + 0.1 = 4 m and reaches from z 4 to 10, so the goal at z 8 can
    // only be met by walking on from the ladder's head.
    ASSERT_TRUE(RunUntil([&] { return glm::distance(At("/Climber")->Position(), Vector3(0, 4, 8)) < 0.7f; }, 10))
        << "and walks on over the loft";
}

TEST_F(MovementTest, AKillDuringAClimbLeavesTheWardenOnTheLadderUntilThePlayerLivesAgain) {
    LoadYard(R"(
- {name: Warden, template: enemies/warden, components: [{ClimbAbility: {agent: .}}]}
)");
    const auto animator = Get<EnemyAnimatorBasic>("/Warden");
    const auto climb = Get<ClimbAbility>("/Warden");
    animator->Init(Get<EnemyWalkerNavigation>("/Warden"));
    WalkTo("/Warden", {0, 4, 8});
    // The animator's parameter serves as the sign that the climb has begun; the approach before it
    // may take up to 20 s.
    ASSERT_TRUE(RunUntil([&] { return animator->Animator()->GetBool("climb"); }, 20));
    EXPECT_EQ(climb->LastLadderTrigger(), Ref<Collider>(Get<BoxCollider>("/LadderVolume")));
    // One second is well short of the 6 s that 4 m take, so the kill below meets the Warden part
    // of the way up.
    Run(1);
    EXPECT_NEAR(At("/Warden")->EulerAngles().y, 180, 2) << "turned to face the ladder";
    Get<StandInPlayer>("/Player")->alive = false;
    Get<EnemyPlayerKiller>("/Warden")->OnKillPlayerBegin();
    RunFrames(2);
    // The position is noted two frames after the kill, once the cut has had time to act. The three
    // seconds that follow must then add no more than 1 cm.
    const Vector3 stopped = At("/Warden")->Position();
    Run(3);
    EXPECT_THAT(At("/Warden")->Position(), IsNear(stopped, 0.01f)) << "the climb is cut where it was";
    EXPECT_TRUE(Get<NavMeshAgent>("/Warden")->IsOnOffMeshLink());
    EXPECT_FALSE(climb->Climbing());

    Get<StandInPlayer>("/Player")->alive = true;
    ASSERT_TRUE(RunUntil([&] { return !Get<NavMeshAgent>("/Warden")->IsOnOffMeshLink(); }, 10))
        << "it climbs on from there: back to the foot and up";
    EXPECT_NEAR(At("/Warden")->Position().y, 4, 0.15f);
    EXPECT_FALSE(animator->Animator()->GetBool("climb"));
}

// The link leads from x 4 to x 7, while the floor ends at 5 and the cellar begins at 5.5. At 1 m/s
// a walk over the link would spend about two seconds between 4.5 and 6.5, so the sampling would
// catch it there; a jump leaves no sample in that band.
TEST_F(MovementTest, AChuteLinkIsCrossedAtOnce) {
    LoadYard(climberYaml);
    At("/Climber")->SetPosition({2, 0, 0});
    RunFrames(2);
    WalkTo("/Climber", {8, -3, 0});
    bool overTheGap = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The condition also does the recording: it notes a position in the gap each time it
            // is asked, and ends the run just short of the link's far end at 7.
            const float x = At("/Climber")->Position().x;
            overTheGap |= x > 4.5f && x < 6.5f;
            return x > 6.9f;
        },
        5));
    EXPECT_FALSE(overTheGap) << "no walk across the gap";
    EXPECT_FALSE(Get<TeleportAbility>("/Climber")->Teleporting());
}

// Entries and exits are called by hand, so the count follows from these calls and not from where
// the volumes hang. Entering A twice counts 1, entering B makes it two, leaving A keeps the
// crouch, and leaving B ends it. A repeated entry therefore needs no second exit.
TEST_F(MovementTest, CrouchVolumesOverlapAndTheBrainsStartStandsTheEnemyUp) {
    LoadYard(R"(
- {name: Warden, template: enemies/warden, components: [CrouchAbility]}
- {name: LowMainA, tag: Crouch, position: [-4, 3, -6], components: [{BoxCollider: {isTrigger: true, size: [1, 1, 1]}}]}
- {name: LowMainB, tag: Crouch, position: [-4, 3, -6], components: [{BoxCollider: {isTrigger: true, size: [1, 1, 1]}}]}
- {name: Doorway, tag: Climb, position: [-4, 3, -6], components: [{BoxCollider: {isTrigger: true, size: [1, 1, 1]}}]}
)");
    const auto crouch = Get<CrouchAbility>("/Warden");
    const auto walker = Get<EnemyWalkerNavigation>("/Warden");
    const auto animator = Get<EnemyAnimatorBasic>("/Warden")->Animator();
    auto& a = *Get<BoxCollider>("/LowMainA");
    auto& b = *Get<BoxCollider>("/LowMainB");
    crouch->OnTriggerEnter(*Get<BoxCollider>("/Doorway"));
    EXPECT_FALSE(walker->Crouching()) << "only volumes tagged Crouch";
    crouch->OnTriggerEnter(a);
    crouch->OnTriggerEnter(a);
    EXPECT_EQ(crouch->Volumes(), 1) << "a second entry adds nothing";
    crouch->OnTriggerEnter(b);
    EXPECT_TRUE(walker->Crouching());
    EXPECT_TRUE(animator->GetBool("crouch"));
    crouch->OnTriggerExit(a);
    EXPECT_TRUE(walker->Crouching()) << "still under the other";
    crouch->OnTriggerExit(b);
    EXPECT_FALSE(walker->Crouching());
    EXPECT_FALSE(animator->GetBool("crouch"));

    // The enemy is put back under a volume and then started again with no exit in between, as the
    // start itself must forget the volumes and stand it up.
    crouch->OnTriggerEnter(a);
    crouch->StartAbility();
    EXPECT_FALSE(walker->Crouching());
    EXPECT_EQ(crouch->Volumes(), 0);
}

TEST_F(MovementTest, AWandererIdlesTwoToSevenSecondsInOneOfItsPosesAndWalksNearby) {
    LoadYard(R"(
- name: Pony
  position: [0, 0, -4]
  components:
    - NavMeshAgent: {speed: 1}
    - EnemyWalkerNavigation: {agent: ., walkSpeed: 1, setOnStartLevel: false}
    - PathCalculatorAbilityNavigation: {agent: .}
    - Animator: {controller: {parameters: [{name: idleState, type: Float}, {name: walkSpeed, type: Float}], layers: [{name: Base, states: [{name: Idle}]}]}}
    - RandomWander: {animator: ., enemyWalker: ., pathCalculator: ., idleClips: 3, wanderRadius: 2}
)");
    const auto walker = Get<EnemyWalkerNavigation>("/Pony");
    const auto animator = Get<Animator>("/Pony");
    std::set<float> poses;
    std::vector<float> idles;
    float idleSince = 0;
    bool walking = false;
    // This is 240 s of play at 60 frames a second. With at most 7 s of idling and under 3 s of
    // walking to a point nearby, a round takes less than 10 s, so the ten idles asked for below
    // leave ample room.
    for (int frame = 0; frame < 60 * 240; ++frame) {
        RunFrames();
        poses.insert(animator->GetFloat("idleState"));
        // Only a change of state is noted: a start of walking closes the running idle, and a stop
        // opens the next one.
        if (walker->Walking() != walking) {
            walking = walker->Walking();
            if (walking)
                idles.push_back(Time::Now() - idleSince);
            else
                idleSince = Time::Now();
        }
        if (walking)
            EXPECT_LE(glm::distance(At("/Pony")->Position(), walker->Destination()), 2.7f);
    }
    ASSERT_GE(idles.size(), 10u);
    // The limits of 2 and 7 s are widened by 0.02 s, a little more than one frame of 1/60 s,
    // because the change is seen only at a frame's end.
    for (const float idle : idles) {
        EXPECT_GE(idle, 1.98f);
        EXPECT_LT(idle, 7.02f);
    }
    // An exact match of the set means that each of the three clips was chosen and that the
    // parameter was never seen at a value between two of them.
    EXPECT_EQ(poses, (std::set<float>{0, 1, 2}));
}

TEST_F(MovementTest, ARunawayMakesForTheFarthestPointAndTheEarlierOfTwoAsFar) {
    LoadYard(R"(
- name: Cat
  position: [0, 0, -2]
  components:
    - NavMeshAgent: {speed: 1}
    - EnemyWalkerNavigation: {agent: ., setOnStartLevel: false}
    - PathCalculatorAbilityNavigation: {agent: .}
    - SeeTargetAbility: {layersToCheck: [Default, Player], originTransform: .}
    - RunAwaySetWalkerFarthestDestinationOnSeeTarget:
        seeTargetAbility: .
        walkerNavigation: .
        pathCalculator: .
        transformsToRunAway: [/Near, /West, /East]
- {name: Near, position: [0, 0, -6]}
- {name: West, position: [-4, 0, 8]}
- {name: East, position: [4, 0, 8]}
)");
    const auto runaway = Get<RunAwaySetWalkerFarthestDestinationOnSeeTarget>("/Cat");
    const auto& target = *Get<PlayerTargetBehaviour>("/Player");
    At("/Player")->SetPosition({0, 0.9f, -9});
    EXPECT_EQ(runaway->FarthestFrom(target), Ref<Transform>(At("/West"))) << "equally far: the earlier";
    // In a straight line over the ground West is now 2 m from the player, East about 8.2 m and
    // Near about 12.6 m, so the first entry of the list wins by distance and not by a tie.
    At("/Player")->SetPosition({-4, 0.9f, 6});
    EXPECT_EQ(runaway->FarthestFrom(target), Ref<Transform>(At("/Near")));

    // From here West is 17 m away and East about 18.8 m, so there is one clear answer. The cat at
    // (0, 0, -2) is turned towards the player, as the sight starts the choice in this part.
    At("/Player")->SetPosition({-4, 0.9f, -9});
    At("/Cat")->SetRotation(Maths::LookRotation(Vector3(-4, 0, -7)));
    Get<SeeTargetAbility>("/Cat")->BeginAbility();
    ASSERT_TRUE(RunUntil([&] { return Get<SeeTargetAbility>("/Cat")->SeeTarget(); }, 2));
    EXPECT_THAT(Get<EnemyWalkerNavigation>("/Cat")->Destination(), IsNear(Vector3(4, 0, 8), 0.2f));
    EXPECT_FALSE(Get<EnemyWalkerNavigation>("/Cat")->Walking()) << "the flight itself is started elsewhere";
}

/// A charger facing +z, its eyes forward; a wall can be put between it and the player.
const std::string chargerYaml = R"(
- name: Pony
  layer: Enemy
  components:
    - NavMeshAgent: {speed: 1}
    - CapsuleCollider: {center: [0, 0.7, 0], radius: 0.4, height: 1.4}
    - AggresivePigNavigation: {agent: ., capsuleCollider: ., layersToCheckVisibleToTackle: [Default, Player], startTackleSoundName: PonySnort}
    - PathCalculatorAbilityNavigation: {agent: .}
    - SeeTargetAbility: {layersToCheck: [Default, Player], originTransform: Eyes, maxAngleToSee: 60, maxDistance: 10}
    - EnemyTackleAttack: {enemyEyes: Eyes}
  children:
    - {name: Eyes, position: [0, 1.2, 0.5]}
- name: Rail
  position: [0, 1, 1.5]
  active: false
  components: [{BoxCollider: {size: [2, 2, 0.1]}}]
)";

class ChargeTest : public MovementTest {
protected:
    void SetUp() override {
        LoadYard(chargerYaml);
        walker = Get<AggresivePigNavigation>("/Pony");
        agent = Get<NavMeshAgent>("/Pony");
    }

    /// The heading's change, in degrees, over a charge of a few frames at a target `distance` ahead and `angle`
    /// degrees to the side.
    float TurnTowards(float distance, float angle, bool wall) {
        // An earlier case has moved and turned the charger, so position and heading are reset. The
        // agent is warped as well, so that it begins at the same point as the object.
        At("/Pony")->SetPosition({0, 0, 0});
        At("/Pony")->SetRotation(Quaternion(1, 0, 0, 0));
        Get<NavMeshAgent>("/Pony")->Warp({0, 0, 0});
        At("/Rail")->SetActive(wall);
        // Distance and angle are measured from the eyes, half a metre in front of the body's
        // origin. For 2 m at 10 degrees the feet come to about (0.35, 0, 2.47), and the player's
        // own origin is 0.9 m above that.
        const Vector3 eyes{0, 0, 0.5f};
        const float radians = glm::radians(angle);
        const Vector3 feet = eyes + Vector3(std::sin(radians), 0, std::cos(radians)) * distance;
        At("/Player")->SetPosition(feet + Vector3(0, 0.9f, 0));
        const auto sight = Get<SeeTargetAbility>("/Pony");
        sight->BeginAbility();
        RunFrames(2);
        // A target is required in every case, with the wall up too: without one, a heading that
        // stays the same would prove nothing about the choice.
        EXPECT_TRUE(sight->CurrentTarget()) << distance << " m at " << angle << " degrees";
        walker->BeginAbility(true);
        Get<EnemyTackleAttack>("/Pony")->OnTackle();
        RunFrames(4);
        const float turned = std::abs(At("/Pony")->EulerAngles().y);
        Get<EnemyTackleAttack>("/Pony")->OnEndTackle();
        walker->StopAbility();
        // Euler angles run round the full circle, so a turn of 1 degree to the left may read as
        // 359; the smaller of 359 and 360 - 359 gives 1.
        return std::min(turned, 360 - turned);
    }

    Ref<AggresivePigNavigation> walker;
    Ref<NavMeshAgent> agent;
};

TEST_F(ChargeTest, TheChargeKeepsItsHeadingOnlyForATargetCloseAndStraightAheadInClearView) {
    struct Case {
        float distance;
        float angle;
        bool wall;
        bool turns;
    };
    // The first case is the one that keeps its heading, and each of the others changes a single
    // value of it: the distance, the angle or the wall. This places the limits between 2 and 4 m
    // and between 10 and 20 degrees.
    for (const Case& c :
         {Case{2, 10, false, false}, Case{4, 10, false, true}, Case{2, 20, false, true}, Case{2, 10, true, true}}) {
        const float turned = TurnTowards(c.distance, c.angle, c.wall);
        if (c.turns)
            EXPECT_GT(turned, 0.5f) << c.distance << " m, " << c.angle << " degrees, wall " << c.wall;
        else
            EXPECT_LT(turned, 0.01f) << c.distance << " m, " << c.angle << " degrees";
    }
}

TEST_F(ChargeTest, AChargeDrivesOnWithoutArrivingAndAStopHandsBackPathFollowing) {
    int arrivals = 0;
    walker->OnWalkingDestinationReached.Subscribe(&listener, [&] { ++arrivals; });
    // The goal is only 0.2 m ahead, so the walker arrives almost at once. This shows that arrivals
    // are reported while walking, without which the zero during the charge would mean little.
    walker->SetDestination(Get<PathCalculatorAbilityNavigation>("/Pony")->CalculatePath({0, 0, 0.2f}), {0, 0, 0.2f});
    walker->BeginAbility(false);
    RunFrames(2);
    ASSERT_GT(arrivals, 0) << "at its destination it arrives while walking";
    EXPECT_EQ(agent->AvoidancePriority(), 4);

    At("/Pony")->SetRotation(Quaternion(1, 0, 0, 0));
    At("/Player")->SetPosition({0, 0.9f, 9}); // straight ahead, too far to ram as it stands
    Get<EnemyTackleAttack>("/Pony")->OnTackle();
    EXPECT_TRUE(walker->Tackling());
    // For a navigation agent a lower number means a higher priority, so during the tackle others
    // give way to the charger; walking puts it back to 4.
    EXPECT_EQ(agent->AvoidancePriority(), 1);
    EXPECT_FALSE(agent->AutoBraking());
    const auto& played = Resolve<IAudioProvider>().As<RecordingAudio>()->played;
    EXPECT_EQ(std::ranges::count(played, std::string("PonySnort")), 1);
    // The arrivals of the walk are cleared, so that the count after the next second belongs to the
    // charge alone.
    arrivals = 0;
    const Vector3 start = At("/Pony")->Position();
    const Vector3 ahead = At("/Pony")->Forward();
    Run(1);
    EXPECT_EQ(arrivals, 0);
    EXPECT_THAT(At("/Pony")->Position(), IsNear(start + ahead * 3.5f, 0.2f)) << "straight on at the tackle speed";

    walker->StopAbility();
    EXPECT_FALSE(walker->Tackling());
    // The walking settings are checked only after a new walk has begun, since it is the stop and
    // the next start together that must undo the tackle.
    walker->BeginAbility(false);
    EXPECT_TRUE(agent->AutoBraking());
    EXPECT_EQ(agent->AvoidancePriority(), 4);
    EXPECT_FALSE(agent->IsStopped());
    EXPECT_THROW(walker->OnStartCrouching(), NotImplemented) << "a charger does not crouch";
}

} // namespace
} // namespace Testing
