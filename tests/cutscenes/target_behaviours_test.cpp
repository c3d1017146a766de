/*
 * Lets characters look for, follow and flee from the player in a small world, and judges them by
 * raised events, positions and elapsed game time. The tests change the player's mask, visibility
 * and place; the sight ability notices at its next look, and the follower and the runner act on
 * what it reports. Because looks are 200 ms apart, a test runs a little longer than that after a
 * change before it expects an effect. The YAML strings share the event objects under /Events,
 * which the tests count by path.
 */
#include "character_world.h"

#include "cutscenes/characters/target_behaviours.h"

#include "platform/navigation/nav_mesh_agent.h"

namespace Testing {
namespace {

using namespace ::Tolbarrows::Game::Character::Abilities;
using namespace ::Tolbarrows::Game::Character::Behaviour;

class TargetBehavioursTest : public CharacterWorldTest {
protected:
    Ref<ITarget> Target() { return Resolve<IPlayer>()->TargetBehaviour(); }
    WatchedPlayer& ThePlayer() { return *Get<WatchedPlayer>("/Player"); }
    // Takes the place of the feet, while the object's own origin is 0.9 m higher: {5, 0, -1} puts
    // the object at y 0.9.
    void MovePlayer(Vector3 feet) { At("/Player")->SetPosition(feet + Vector3(0, 0.9f, 0)); }
};

/// Eyes 1.6 m up, 6 m in front of the player and looking at it, unless turned away.
std::string Watcher(std::string_view name, Vector3 at, float yaw, std::string_view settings) {
    // Doubled braces come out of Format as single ones. The extra settings are pasted directly
    // behind the last one, so they are either empty or begin with a comma. The height in at is not
    // used; the watcher stands at y 0.
    return Format(R"(
- name: {0}
  position: [{1}, 0, {2}]
  rotation: [0, {3}, 0]
  components:
    - {{CharacterSeeTargetAbility: {{layersToCheck: [Default, Player], originTransform: Eyes, onSeeTargetEvent: /Events/Seen, onLostTargetEvent: /Events/Lost{4}}}}}
  children: [{{name: Eyes, position: [0, 1.6, 0]}}]
)",
                  name, at.x, at.z, yaw, settings);
}

const char* const eventsYaml = R"(
- name: Events
  children:
    - {name: Seen, components: [{CharacterBehaviourEvent: {eventName: Seen}}]}
    - {name: Lost, components: [{CharacterBehaviourEvent: {eventName: Lost}}]}
    - {name: GaveUp, components: [{CharacterBehaviourEvent: {eventName: GaveUp}}]}
    - {name: Safe, components: [{CharacterBehaviourEvent: {eventName: Safe}}]}
    - {name: Arrived, components: [{CharacterBehaviourEvent: {eventName: Arrived}}]}
)";

TEST_F(TargetBehavioursTest, WhoSeesThePlayerDependsOnItsMaskItsVisibilityTheStunAndTheNearBand) {
    LoadWorld(std::string(eventsYaml) + Watcher("Plain", {0, 0, -6}, 0, "") +
              Watcher("Deeper", {2, 0, -6}, 0, ", maskPlayerToLevel: 2") +
              Watcher("Ghosts", {-2, 0, -6}, 0, ", canSeePlayerInGhostMode: true") +
              Watcher("NotStunned", {4, 0, -6}, 0, ", canSeePlayerWhileStuned: false") +
              Watcher("NearBehind", {0, 0, 1}, 0, "") + Watcher("FarBehind", {0, 0, 3}, 0, ""));
    // The order matches the columns of each case's seen array, so a new watcher needs a name, a
    // column and a higher loop bound.
    const char* const names[] = {"Plain", "Deeper", "Ghosts", "NotStunned", "NearBehind", "FarBehind"};
    struct Case {
        const char* state;
        std::array<bool, 6> seen;
    };
    // NearBehind and FarBehind both look away from the player, at 1 m and 3 m, so their difference
    // in the first row is the near band. That band does not help against a mask or invisibility:
    // NearBehind is false in both of those rows.
    const Case cases[] = {
        {"in view", {true, true, true, true, true, false}},
        {"masked at level 1", {false, true, false, false, false, false}},
        {"invisible", {false, false, true, false, false, false}},
        {"unstunnable", {true, true, true, false, true, false}},
    };
    for (const char* name : names)
        Get<CharacterSeeTargetAbility>(std::string("/") + name)->BeginAbility();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.state);
        const std::string state = test.state;
        // Each case sets all three switches, so nothing is left over from the case before.
        Target()->SetMaskedToEnemiesWithLevel(state == "masked at level 1" ? 1 : 0);
        Target()->SetIsVisible(state != "invisible");
        ThePlayer().canBeStunned = state != "unstunnable";
        // Longer than the 200 ms between looks, so each watcher has looked at least once since the
        // switches changed.
        Run(0.25f);
        for (int index = 0; index < 6; ++index)
            EXPECT_EQ(Get<CharacterSeeTargetAbility>(std::string("/") + names[index])->SeeTarget(), test.seen[index])
                << names[index];
    }
}

// Spans x 3 to 7, y 0 to 2 and z -3.2 to -2.8. The line from the watcher at (0, -6) to the later
// place of the player at (5, -1) crosses z -3 at x 3, right at the wall's end, so a small shift of
// any of them can open the view.
const char* const wallYaml = R"(
- name: Wall
  position: [5, 1, -3]
  components: [{BoxCollider: {size: [4, 2, 0.4]}}]
)";

TEST_F(TargetBehavioursTest, ThePollTellsEveryLookFrom200MsOnAndEndsWhenStoppedOrItsCharacterIsGone) {
    LoadWorld(std::string(eventsYaml) + wallYaml + Watcher("Watcher", {0, 0, -6}, 0, ""));
    const Ref<CharacterSeeTargetAbility> sight = Get<CharacterSeeTargetAbility>("/Watcher");
    int& seen = Count("/Events/Seen");
    int& lost = Count("/Events/Lost");
    int told = 0;
    // Both notifications raise the same counter, which is later compared with the sum of the two
    // event counts.
    sight->OnSeeTarget.Subscribe(&listener, [&] { ++told; });
    sight->OnLostTarget.Subscribe(&listener, [&] { ++told; });

    // A look every 200 ms of game time, each wait beginning in the frame in which the last one ended.
    sight->BeginAbility();
    Run(0.19f);
    EXPECT_EQ(seen + lost, 0) << "the first look is 200 ms after the begin";
    Run(0.04f);
    EXPECT_EQ(seen, 1);
    // Now 1.13 s after the begin: five looks fit, even if each wait overshoots by a frame of a
    // sixtieth of a second, while the sixth is not due before 1.2 s.
    Run(0.9f);
    EXPECT_EQ(seen, 5);

    // Behind the wall it is lost at every look, not only the first.
    MovePlayer({5, 0, -1});
    Run(1.1f);
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(lost, 5);
    EXPECT_EQ(told, seen + lost) << "the plain notifications come with the events";

    // Stopped and begun again within one period, two polls run side by side.
    const int looks = told;
    // Waiting for a fresh look puts the stop at the start of a wait. The stop, the 0.05 s and the
    // new begin then all fall within that wait, and the old poll never wakes while stopped.
    ASSERT_TRUE(RunUntil([&] { return told > looks; }, 0.3f));
    sight->StopAbility();
    Run(0.05f);
    sight->BeginAbility();
    const int before = lost;
    Run(1.1f);
    // One poll manages about five looks in 1.1 s and two manage about ten, so nine can't come from
    // a single poll.
    EXPECT_GE(lost - before, 9) << "the old poll found it looking again and went on";
    sight->StopAbility();
    // Both polls are in the middle of a wait when stopped; half a second lets each wake and end
    // before the count is taken.
    Run(0.5f);
    EXPECT_FALSE(sight->SeeTarget());
    const int stopped = lost;
    Run(1);
    EXPECT_EQ(lost, stopped);

    // A character that goes before its level looks no more.
    sight->BeginAbility();
    Run(0.3f);
    // At 0.3 s the first look is over and the second is pending, so the character goes in the
    // middle of a wait. The player is still behind the wall, which makes lost the counter that a
    // further look would raise.
    At("/Watcher")->Destroy();
    const int destroyed = lost;
    Run(1);
    EXPECT_EQ(lost, destroyed);
}

const char* const followerYaml = R"(
- name: Engineer
  position: [0, 0, -8]
  components:
    - NavMeshAgent: {speed: 3, angularSpeed: 720}
    - {CharacterWalkerNavigation: {navMeshAgent: ., onReachDestinationEvent: /Events/Arrived, walkSpeed: 3}}
    - {FollowTargetBehaviour: {characterWalkerNavigation: ., characterSeeTargetAbility: Eyes, distanceToStop: 2.5, behaviourEventCantFindTarget: /Events/GaveUp, secondsToWaitTargetWhenLost: 1, secondsToDefinitelyForgetTarget: 2}}
    - {BeginCharacterBehaviourOnStart: {characterBehaviour: .}}
  children:
    - name: Eyes
      position: [0, 1.6, 0]
      components:
        - {CharacterSeeTargetAbility: {layersToCheck: [Default, Player], originTransform: ., maxDistance: 12, maxAngleToSee: 180, onSeeTargetEvent: /Events/Seen, onLostTargetEvent: /Events/Lost}}
        - {BeginCharacterAbilityOnStart: {characterAbility: .}}
)";

TEST_F(TargetBehavioursTest, AFollowerStopsShortOfThePlayerWaitsWhenItIsLostAndGivesUpFourSecondsLater) {
    LoadWorld(std::string(eventsYaml) + followerYaml);
    const Ref<FollowTargetBehaviour> follow = Get<FollowTargetBehaviour>("/Engineer");
    int& gaveUp = Count("/Events/GaveUp");

    // He starts 8 m away and walks 3 m/s, so the 5.5 m to the stopping distance take about 2 s;
    // the rest shows that he stays there.
    Run(5);
    const float shortOf = glm::distance(At("/Engineer")->Position(), follow->LastTargetKnownPosition());
    // Between two looks he covers 3 m/s times 0.2 s, or 0.6 m. He can therefore overshoot 2.5 m
    // down to about 1.9 m, and the lower bound leaves a little more for frame rounding.
    EXPECT_LE(shortOf, 2.5f);
    EXPECT_GT(shortOf, 1.8f) << "he stops at the first look that finds him within 2.5 m";
    EXPECT_TRUE(follow->FollowingTarget());
    EXPECT_EQ(gaveUp, 0);

    // Hidden for half the grace time: the check ends, and he has not moved.
    const Vector3 stood = At("/Engineer")->Position();
    Target()->SetIsVisible(false);
    // The check begins with the first look that misses the player, which is up to one look period
    // after the hiding.
    ASSERT_TRUE(RunUntil([&] { return follow->CheckingFollowing(); }, 0.3f));
    Run(0.5f);
    Target()->SetIsVisible(true);
    // Runs past the end of the 1 s grace time, half of which was spent hidden, so the check has
    // had time to close.
    Run(1);
    EXPECT_FALSE(follow->CheckingFollowing());
    EXPECT_THAT(At("/Engineer")->Position(), IsNear(stood, 0.05f));
    EXPECT_EQ(gaveUp, 0);

    // Hidden for good, and gone elsewhere: one check at a time, the walk to where the player is by then, the give-up.
    float lostAt = -1;
    float gaveUpAt = -1;
    // The ability reports the loss again at each look, so only the first time is kept; the latest
    // one would make the measured span far too short.
    Get<CharacterSeeTargetAbility>("/Engineer/Eyes")->OnLostTarget.Subscribe(&listener, [&] {
        if (lostAt < 0)
            lostAt = Time::Now();
    });
    Get<CharacterBehaviourEvent>("/Events/GaveUp")->OnAchieve.Subscribe(&listener, [&](std::string) {
        if (gaveUpAt < 0)
            gaveUpAt = Time::Now();
    });
    Target()->SetIsVisible(false);
    // Moved in the same frame as the hiding, so no look sees the player at the new place. The
    // follower's last known position still ends up there, which shows that it is read after the
    // loss.
    MovePlayer({6, 0, 4});
    Run(0.9f);
    EXPECT_THAT(At("/Engineer")->Position(), IsNear(stood, 0.05f)) << "still waiting out the grace time";
    // 4.4 s since the hiding in all: up to about 0.2 s until the look that misses, then the 4 s
    // until the give-up.
    Run(3.5f);
    EXPECT_NEAR(gaveUpAt - lostAt, 4, 0.05f) << "grace 1 s, forget 2 s, grace 1 s again";
    EXPECT_LT(glm::distance(follow->LastTargetKnownPosition(), Vector3(6, 0, 4)), 0.15f);
    // Read after the give-up with up to 5 s to spare, so it passes whether he has already arrived
    // or is still walking.
    EXPECT_TRUE(RunUntil([&] { return glm::distance(At("/Engineer")->Position(), Vector3(6, 0, 4)) < 0.6f; }, 5));
}

// From the player at the origin, NearCorner is about 2.8 m away and the other two are 10 m each.
// The nearest is listed first, so taking simply the first entry would fail the test.
const char* const runnerYaml = R"(
- {name: NearCorner, position: [-2, 0, -2]}
- {name: WestCorner, position: [-8, 0, 6]}
- {name: EastCorner, position: [8, 0, 6]}
- name: Engineer
  position: [0, 0, -4]
  components:
    - NavMeshAgent: {speed: 6, angularSpeed: 720}
    - {CharacterWalkerNavigation: {navMeshAgent: ., onReachDestinationEvent: /Events/Arrived, walkSpeed: 6}}
    - {CharacterSeeTargetAbility: {layersToCheck: [Default, Player], originTransform: Eyes, maxDistance: 30, maxAngleToSee: 180, onSeeTargetEvent: /Events/Seen, onLostTargetEvent: /Events/Lost}}
    - {RunAwayFromTargetBehaviour: {characterSeeTargetAbility: ., characterWalkerNavigation: ., behaviourEventDoesNotSeeTarget: /Events/Safe, secondsToWaitTargetWhenLost: 3, transformsToRunAway: [/NearCorner, /WestCorner, /EastCorner]}}
  children: [{name: Eyes, position: [0, 1.6, 0]}]
)";

TEST_F(TargetBehavioursTest, ARunnerFleesToTheFarthestCornerTheFirstOfEqualsAndFeelsSafeOnlyUnseen) {
    LoadWorld(std::string(eventsYaml) + runnerYaml);
    const Ref<RunAwayFromTargetBehaviour> flee = Get<RunAwayFromTargetBehaviour>("/Engineer");
    const Ref<NavMeshAgent> agent = Get<NavMeshAgent>("/Engineer");
    int& safe = Count("/Events/Safe");
    int& arrived = Count("/Events/Arrived");

    // West and east are equally far from the player: the one listed first.
    flee->Initialize();
    EXPECT_THAT(agent->Destination(), IsNear(At("/WestCorner")->Position(), 0.15f));

    // Arrived and unseen: safe 3 s after the arrival, not before.
    Target()->SetIsVisible(false);
    Get<CharacterSeeTargetAbility>("/Engineer")->BeginAbility();
    ASSERT_TRUE(RunUntil([&] { return arrived == 1; }, 5));
    // 2.9 s and then 3.1 s after the arrival enclose the 3 s of secondsToWaitTargetWhenLost.
    Run(2.9f);
    EXPECT_EQ(safe, 0);
    Run(0.2f);
    EXPECT_EQ(safe, 1);
    EXPECT_FALSE(flee->RunningAway());

    // Seen again from the west: he runs east.
    MovePlayer({-6, 0, 4});
    Target()->SetIsVisible(true);
    Run(0.25f);
    EXPECT_THAT(agent->Destination(), IsNear(At("/EastCorner")->Position(), 0.15f));
    Target()->SetIsVisible(false);
    ASSERT_TRUE(RunUntil([&] { return arrived == 2; }, 5));

    // Seen from the east during the wait there: he is still on his way west when it ends, so he is not safe yet.
    Run(1);
    MovePlayer({6, 0, 4});
    Target()->SetIsVisible(true);
    Run(0.25f);
    Target()->SetIsVisible(false);
    // Now 3.25 s after the arrival in the east, so the wait begun there has run out. The 16 m to
    // the west take about 2.7 s at 6 m/s and he set off at most 2.25 s ago, so he is still
    // running.
    Run(2);
    EXPECT_TRUE(flee->RunningAway());
    EXPECT_EQ(safe, 1) << "he was seen during the wait";

    // Ended while waiting to feel safe in the west, he raises nothing.
    ASSERT_TRUE(RunUntil([&] { return arrived == 3; }, 5));
    // One second into the 3 s wait; the 4 s after the stop reach well past the moment when the
    // event would have come.
    Run(1);
    flee->StopBehaviour();
    Run(4);
    EXPECT_EQ(safe, 1);
}

} // namespace
} // namespace Testing
