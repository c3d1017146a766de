// The Warden played fair on the Waterworks, from the launcher: a player who keeps still at the start of an Easy game
// is not caught, and a player who walks about hears the Warden before he sees them. With CREWMOOR_WARDEN_SEEDS set
// (a count), the measurement runs that many seeds of each difficulty and each way of playing and prints what happened,
// also whether each catch came after the player had him or his lamp's glow before their eyes, as one without sound
// plays.

#include "session_world.h"

#include "ai/api/abilities.h"
#include "ai/api/brain.h"
#include "ai/api/targets.h"
#include "ai/zones/zones.h"
#include "platform/audio/audio.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/light.h"

#include <cstdlib>

namespace Testing {
namespace {

using Tolbarrows::Game::IA::ZoneWaypointData;
using Tolbarrows::Game::IA::Enemy::IAI;
using Tolbarrows::Game::IA::Enemy::IEnemySeeTarget;

/// Where a sound of the Warden is heard: his steps carry about this far, as a player would still make them out.
constexpr float hearingDistance = 20;
constexpr float observeStep = 0.1f;

enum class Play { StandStill, WalkAbout };

/// What one game showed, in seconds from the moment the player had the controls; negative for never.
struct Outcome {
    float firstHeard = -1;
    float firstSeen = -1;
    float caught = -1;
    /// Of each sighting that began while he had not been heard for `noticeSeconds`, and of a catch with none before.
    int unheralded = 0;
    int sightings = 0;
    /// The first moment that he or his lamp's light was before the player's eyes.
    float firstShown = -1;
    /// A catch with neither him nor his light in view in the `noticeSeconds` before it.
    bool caughtUnseen = false;
};

class WardenFairnessTest : public RealSessionTest {
protected:
    /// CREWMOOR_WARDEN_CONTENT measures another content folder, such as an earlier version's.
    explicit WardenFairnessTest(unsigned seed = 1) : RealSessionTest(Options(seed)) {}

    static RuntimeOptions Options(unsigned seed) {
        RuntimeOptions options{.seed = seed};
        if (const char* content = std::getenv("CREWMOOR_WARDEN_CONTENT"))
            options.contentDir = content;
        return options;
    }

    void Begin(const char* difficulty) {
        Launch();
        AnswerTheAge();
        if (std::getenv("CREWMOOR_WARDEN_TUTORIAL")) {
            Resolve<ISettings>()->UpdateSettings(true, "Tutorial");
            Resolve<ISettings>()->UpdateSettings(true, "SkipIntro");
        }
        StartGame(difficulty);
        ASSERT_EQ(level, "Waterworks");
        sight = At("/Warden")->Require<IEnemySeeTarget>();
        warden = At("/Warden")->Require<IAI>();
    }

    /// A sound of his sounding near enough to the player's ears to be heard.
    bool WardenHeard() {
        const Vector3 ears = Player()->PlayerCamera()->Transform()->Position();
        for (const Ref<Voice>& voice : Audio::Voices()) {
            const Vector3 at = voice->Anchor() ? voice->Anchor()->Position() : voice->Position();
            if (voice->IsSounding() && voice->GroupName().starts_with("Warden") &&
                glm::distance(at, ears) < hearingDistance)
                return true;
        }
        return false;
    }

    /// Whether the Warden or the light of his lamp is before the player's eyes: his eyes or the flame within the view
    /// and not behind a wall or a door, or the flame near enough in front for its pool of light on the floor and walls
    /// to show, walls or no walls, as the lamp casts no shadow.
    bool WardenShown() {
        const Ref<Transform> view = Player()->PlayerCamera()->Transform();
        const Vector3 eye = view->Position();
        const Vector3 forward = glm::normalize(view->Forward());
        const Ref<SceneObject> flame = At("/Warden")->FindDescendant("Flame");
        const float glowReach = flame->Require<Light>()->range * glowShare;
        const auto angleTo = [&](Vector3 to) {
            return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(to - eye), forward), -1.0f, 1.0f)));
        };
        for (const Vector3& at : {At("/Warden/Eyes")->Position(), flame->Position()}) {
            const float distance = glm::distance(at, eye);
            if (distance > 25 || angleTo(at) > halfViewDegrees)
                continue;
            const std::optional<RaycastHit> wall =
                Physics::Raycast(Ray{eye, glm::normalize(at - eye)}, distance - 0.4f,
                                 LayerMask::Named({"Default", "Doors"}), QueryTriggers::Ignore);
            if (!wall)
                return true;
        }
        const float distance = glm::distance(flame->Position(), eye);
        return distance < glowReach * 0.5f || (distance < glowReach && angleTo(flame->Position()) < 75);
    }

    /// Plays for `seconds`, or until the first catch, and notes what the player could have told.
    Outcome Observe(Play play, float seconds) {
        Outcome outcome;
        float lastShown = -100;
        float lastHeard = -100;
        bool seenBefore = false;
        for (float time = 0; time < seconds; time += observeStep) {
            if (play == Play::WalkAbout)
                Walk();
            Run(observeStep);
            if (WardenHeard()) {
                lastHeard = time;
                if (outcome.firstHeard < 0)
                    outcome.firstHeard = time;
            }
            if (WardenShown()) {
                lastShown = time;
                if (outcome.firstShown < 0)
                    outcome.firstShown = time;
            }
            const bool seen = sight->SeeTarget();
            if (seen && !seenBefore) {
                ++outcome.sightings;
                if (outcome.firstSeen < 0)
                    outcome.firstSeen = time;
                if (time - lastHeard > noticeSeconds)
                    ++outcome.unheralded;
            }
            seenBefore = seen;
            if (std::getenv("CREWMOOR_WARDEN_TRACE") && static_cast<int>(time * 10) % 20 == 0)
                fmt::print("  {:.0f} s: Warden at {} in {}, player at {}\n", time, ToString(At("/Warden")->Position()),
                           ToString(warden->EnemyBehaviour()->MyState()),
                           ToString(Player()->PlayerTransform()->Position()));
            if (deaths > 0 || !Player()->Alive()) {
                outcome.caught = time;
                outcome.caughtUnseen = time - lastShown > noticeSeconds;
                // Walked into unseen, he must still have been heard coming.
                if (outcome.sightings == 0 && time - lastHeard > noticeSeconds)
                    ++outcome.unheralded;
                break;
            }
        }
        UserInput::PushKey(Key::W, false);
        return outcome;
    }

    /// Walks the ground floor as a visitor would: to a room drawn at random, along the way that the map allows.
    void Walk() {
        const Vector3 feet = Player()->PlayerTransform()->Position() - Vector3(0, 0.6f, 0);
        if (path.empty() || glm::distance(Maths::Flattened(feet), Maths::Flattened(lastPlace)) > 0.02f)
            stuckFor = 0;
        else
            stuckFor += observeStep;
        lastPlace = feet;
        while (!path.empty() && glm::distance(Maths::Flattened(path.front()), Maths::Flattened(feet)) < 0.4f)
            path.erase(path.begin());
        if (path.empty() || stuckFor > 2) {
            stuckFor = 0;
            PlanTo(RandomWaypoint(), feet);
        }
        if (path.empty()) {
            UserInput::PushKey(Key::W, false);
            return;
        }
        const Vector3 to = path.front() - feet;
        const auto movement = Player()->PlayerCamera()->CameraMovement();
        movement->SetDesiredRotation(glm::degrees(std::atan2(to.x, to.z)), 0);
        movement->ForceRotation();
        UserInput::PushKey(Key::W, true);
    }
    Vector3 RandomWaypoint() {
        std::vector<Vector3> ground;
        for (const Ref<ZoneWaypointData>& waypoint : Scenes::FindAll<ZoneWaypointData>())
            if (waypoint->Position().y < 1)
                ground.push_back(waypoint->Position());
        return ground[static_cast<std::size_t>(Random::Range(0, static_cast<int>(ground.size())))];
    }
    void PlanTo(Vector3 goal, Vector3 feet) {
        NavMeshPath planned;
        path.clear();
        if (NavMesh::CalculatePath(feet, goal, Areas::all, planned))
            for (const Vector3& corner : planned.Corners())
                path.push_back(corner);
    }

    /// How long before a sighting the player must have heard him for it to count as announced.
    static constexpr float noticeSeconds = 3;
    /// Half the view's width across, in degrees, at 16:9 and a 60 degree view upright.
    static constexpr float halfViewDegrees = 45;
    /// The share of the lamp's range within which its light on floor and walls stands out of the dark.
    static constexpr float glowShare = 0.6f;

    Ref<IEnemySeeTarget> sight;
    Ref<IAI> warden;
    std::vector<Vector3> path;
    Vector3 lastPlace{};
    float stuckFor = 0;
};

/// The seeds that show the rounds differ: the first life begins in the corridor on every one.
class WardenStillStartTest : public WardenFairnessTest, public testing::WithParamInterface<unsigned> {
protected:
    WardenStillStartTest() : WardenFairnessTest(GetParam()) {}
};

TEST_P(WardenStillStartTest, OnEasyAPlayerWhoKeepsStillAtTheStartIsNotCaughtInTheFirstMinute) {
    Begin("Easy");
    const Outcome outcome = Observe(Play::StandStill, 60);
    EXPECT_LT(outcome.caught, 0) << "caught after " << outcome.caught << " s";
    EXPECT_EQ(outcome.unheralded, 0) << "he came into sight unheard, first at " << outcome.firstSeen << " s";
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Seeds, WardenStillStartTest, testing::Values(1u, 2u, 3u));

class WardenWalkAboutTest : public WardenFairnessTest, public testing::WithParamInterface<unsigned> {
protected:
    WardenWalkAboutTest() : WardenFairnessTest(GetParam()) {}
};

TEST_P(WardenWalkAboutTest, OnMediumHisStepsAreHeardBeforeHeSeesAPlayerWhoWalksAbout) {
    Begin("Medium");
    const Outcome outcome = Observe(Play::WalkAbout, 120);
    ASSERT_GE(outcome.firstHeard, 0) << "in two minutes of walking the station he was never heard";
    EXPECT_EQ(outcome.unheralded, 0) << "of " << outcome.sightings << " sightings; the first at " << outcome.firstSeen
                                     << " s, first heard at " << outcome.firstHeard << " s";
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Seeds, WardenWalkAboutTest, testing::Values(1u, 2u));

TEST_F(WardenFairnessTest, ACatchFromBehindTurnsThePlayersViewOntoTheWarden) {
    Begin("Medium");
    // Back to the corridor's east end, where he comes from on his round.
    const auto movement = Player()->PlayerCamera()->CameraMovement();
    movement->SetDesiredRotation(270, 0);
    movement->ForceRotation();
    bool caught = false;
    At("/Warden")->Require<Tolbarrows::Game::IA::Enemy::IEnemyPlayerKiller>()->OnKillPlayerBegin.Subscribe(
        &listener, [&] { caught = true; });
    // Once his first round is over (45 s on Medium), he comes up behind the player's back, as his round brings him
    // there on some draws.
    Run(46);
    const Vector3 feet = Player()->PlayerTransform()->Position();
    At("/Warden")->Require<NavMeshAgent>()->Warp({feet.x + 2.5f, feet.y - 0.9f, feet.z});
    At("/Warden")->SetRotation(Maths::FromEuler({0, 270, 0}));
    ASSERT_TRUE(RunUntil([&] { return caught; }, 60)) << "he never came by";
    float closest = 180;
    for (float time = 0; time < 2; time += observeStep) {
        Run(observeStep);
        const Ref<Transform> view = Player()->PlayerCamera()->Transform();
        const Vector3 toEyes = At("/Warden/Eyes")->Position() - view->Position();
        closest =
            std::min(closest, glm::degrees(std::acos(std::clamp(
                                  glm::dot(glm::normalize(toEyes), glm::normalize(view->Forward())), -1.0f, 1.0f))));
    }
    // Within the view, not behind the player's back.
    EXPECT_LT(closest, 40) << "the player is shown who caught them";
    TakeErrors();
}

/// The measurement: every difficulty but Hard, both ways of playing, over CREWMOOR_WARDEN_SEEDS seeds.
class WardenMeasurement : public WardenFairnessTest,
                          public testing::WithParamInterface<std::tuple<const char*, Play, unsigned>> {
protected:
    WardenMeasurement() : WardenFairnessTest(std::get<2>(GetParam())) {}
};

TEST_P(WardenMeasurement, Prints) {
    const char* count = std::getenv("CREWMOOR_WARDEN_SEEDS");
    if (!count || std::get<2>(GetParam()) > static_cast<unsigned>(std::atoi(count)))
        GTEST_SKIP() << "set CREWMOOR_WARDEN_SEEDS to measure";
    const auto& [difficulty, play, seed] = GetParam();
    Begin(difficulty);
    const Outcome outcome = Observe(play, 180);
    fmt::print("warden {} {} seed {}: heard {:.1f} s, shown {:.1f} s, seen {:.1f} s, caught {:.1f} s{}, sightings {}, "
               "unheard {}\n",
               difficulty, play == Play::StandStill ? "still" : "walking", seed, outcome.firstHeard, outcome.firstShown,
               outcome.firstSeen, outcome.caught, outcome.caughtUnseen ? " unseen" : "", outcome.sightings,
               outcome.unheralded);
    TakeErrors();
}

INSTANTIATE_TEST_SUITE_P(Runs, WardenMeasurement,
                         testing::Combine(testing::Values("Ghost", "Easy", "Medium"),
                                          testing::Values(Play::StandStill, Play::WalkAbout), testing::Range(1u, 11u)));

} // namespace
} // namespace Testing
