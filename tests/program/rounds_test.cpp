// The Warden's rounds on the Waterworks, from the launcher: the rooms he walks while the player keeps still and unseen,
// and that he never stands about.

#include "session_world.h"

#include "ai/api/targets.h"
#include "ai/api/zones.h"
#include "ai/brain/basic_ai.h"
#include "ai/zones/zones.h"
#include "interaction/api/door_component.h"

#include <map>

namespace Testing {
namespace {

using Tolbarrows::Game::IA::IZoneDetector;
using Tolbarrows::Game::IA::Enemy::ITarget;
using Tolbarrows::Game::IA::Enemy::MainEnemyAI;
using Tolbarrows::Game::IA::Enemy::Behaviour::State;
using Tolbarrows::Game::Interaction::InteractableOpenClose;

/// The longest that he may stand on his round: his longest idle at a waypoint (5 s), a turn and a door.
constexpr float longestStand = 8;

class WardenRoundsTest : public RealSessionTest {
protected:
    void SetUp() override {
        Launch();
        AnswerTheAge();
        StartGame("Easy");
        ASSERT_EQ(level, "Waterworks");
        // In the yard, out of his sight.
        Player()->PlayerMovement()->SetCharacterControllerPositionAndRotation({-12, 0.6f, -10}, {0, 0, 0});
        Scenes::Find<ITarget>()->SetIsVisible(false);
        // A trap holds him for half a minute: that is no round.
        At("/Traps")->SetActive(false);
        // Nor is his supper, which ends in a doze until a noise gets him up.
        At("/WardenRounds/Supper")->SetActive(false);
        warden = Get<MainEnemyAI>("/Warden");
    }

    /// Walks his round for `seconds`, counting the seconds spent in each zone.
    void Patrol(float seconds) {
        const Ref<IZoneDetector> zones = At("/Warden")->Require<IZoneDetector>();
        constexpr float step = 0.5f;
        for (float time = 0; time < seconds; time += step) {
            Run(step);
            ASSERT_EQ(warden->EnemyBehaviour()->MyState(), State::Patrol) << "at " << time << " s";
            if (const auto zone = zones->CurrentZone())
                secondsIn[zone->Owner().Name()] += step;
            const Vector3 place = Maths::Flattened(At("/Warden")->Position());
            stillFor = glm::distance(place, lastPlace) > 0.05f ? 0 : stillFor + step;
            lastPlace = place;
            if (stillFor > longestStill) {
                longestStill = stillFor;
                where = ToString(At("/Warden")->Position());
            }
        }
    }

    Ref<MainEnemyAI> warden;
    std::map<std::string, float> secondsIn;
    Vector3 lastPlace{};
    float stillFor = 0;
    float longestStill = 0;
    std::string where;
};

TEST_F(WardenRoundsTest, HeWalksTheRoomsHeCanReachAndTheStoreAndLoftOnlyOnceTheirDoorsStandOpen) {
    Patrol(600);
    EXPECT_LE(longestStill, longestStand) << "he stood at " << where;
    EXPECT_EQ(secondsIn["Store"], 0) << "the store is shut";
    EXPECT_EQ(secondsIn["Loft"], 0) << "the loft is shut";
    EXPECT_GT(secondsIn["Quarters"], 0) << "he goes upstairs";
    EXPECT_GT(secondsIn["Workshop"], 0);

    for (const char* door : {"/Doors/Store/Door", "/Doors/Loft/Door"})
        Detach(Get<InteractableOpenClose>(door)->SetOpen(true, false));
    secondsIn.clear();
    longestStill = 0;
    // Which room he walks to next is drawn at random, the loft lies at the end of one way only, and on Easy he walks
    // slowly: give him time.
    for (float walked = 0; walked < 4800 && !(secondsIn["Store"] > 0 && secondsIn["Loft"] > 0); walked += 300)
        Patrol(300);
    EXPECT_LE(longestStill, longestStand) << "he stood at " << where;
    EXPECT_GT(secondsIn["Store"], 0) << "the open store is on his round";
    EXPECT_GT(secondsIn["Loft"], 0) << "and so is the open loft";

    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

} // namespace
} // namespace Testing
