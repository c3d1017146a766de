// The designer's guide's scripted character as a designer would use it: read out of the document and placed with the
// player in a room.

#include "character_world.h"

#include "cutscenes/characters/patrols.h"
#include "cutscenes/characters/target_behaviours.h"

#include "platform/animation/constraints.h"
#include "platform/core/build_info.h"
#include "platform/navigation/nav_mesh_agent.h"

#include <fstream>

namespace Testing {
namespace {

using namespace ::Tolbarrows::Game::Character::Behaviour;

/// The YAML block after the heading of the whole character.
std::string GuideCharacter() {
    const std::filesystem::path path = BuildInfo::ContentDir().parent_path() / "docs" / "designers-guide.md";
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path.string());
    std::string line;
    while (std::getline(file, line) && line != "## The whole character") {
    }
    while (std::getline(file, line) && line != "```yaml") {
    }
    std::string block;
    while (std::getline(file, line) && line != "```")
        block += line + '\n';
    if (block.empty())
        throw std::runtime_error("the guide has no complete character");
    return block;
}

class CharacterGuideTest : public CharacterWorldTest {
protected:
    bool Current(std::string_view path) { return Get<CharacterBehaviour>(path)->IsCurrentCharacterBehaviour(); }
    Ref<ITarget> Target() { return Resolve<IPlayer>()->TargetBehaviour(); }
    float FromPlayer() { return glm::distance(At("/Engineer")->Position(), At("/Player/Feet")->Position()); }
};

TEST_F(CharacterGuideTest, TheEngineerWandersFleesWhenSeenCalmsUnseenAndFollowsOnceTheLogIsRead) {
    LoadWorld(GuideCharacter());
    const Ref<NavMeshAgent> agent = Get<NavMeshAgent>("/Engineer");
    EXPECT_TRUE(Current("/Engineer/BeforeTheLog/Wander"));
    const Vector3 waypoint = agent->Destination();
    EXPECT_GT(waypoint.z, 2) << "a waypoint of the quarters or the gallery";

    // The player stands ahead of him: he flees to the first of the two farthest corners.
    ASSERT_TRUE(RunUntil([&] { return Current("/Engineer/BeforeTheLog/Flee"); }, 0.3f));
    EXPECT_THAT(agent->Destination(), IsNear(At("/DarkCorners/Boiler")->Position(), 0.15f));
    EXPECT_EQ(Get<HeadLookAt>("/Engineer/Head")->target, Ref<Transform>(At("/Player/Head")));

    // Out of sight, he wanders again 3 s after he reached the corner.
    Target()->SetIsVisible(false);
    ASSERT_TRUE(RunUntil([&] { return glm::distance(At("/Engineer")->Position(), agent->Destination()) < 0.5f; }, 10));
    Run(2.8f);
    EXPECT_TRUE(Current("/Engineer/BeforeTheLog/Flee"));
    Run(0.4f);
    EXPECT_TRUE(Current("/Engineer/BeforeTheLog/Wander"));

    // After the log he comes to the player and stays 2.5 m off; lost, he wanders until he sees the player again.
    Target()->SetIsVisible(true);
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("LogRead")->Achieve();
    EXPECT_FALSE(Current("/Engineer/BeforeTheLog/Wander"));
    RunFrames(1);
    EXPECT_TRUE(Current("/Engineer/AfterTheLog/Follow")) << "the new graph begins as its object starts";
    Run(8);
    EXPECT_TRUE(Current("/Engineer/AfterTheLog/Follow"));
    EXPECT_FALSE(Current("/Engineer/BeforeTheLog/Flee")) << "the old graph stays stopped";
    EXPECT_LT(FromPlayer(), 2.6f);
    EXPECT_GT(FromPlayer(), 1.5f);
    // Hidden and gone elsewhere: beside a player that he cannot see he would wait for good.
    Target()->SetIsVisible(false);
    At("/Player")->SetPosition({6, 0.9f, 0});
    ASSERT_TRUE(RunUntil([&] { return Current("/Engineer/AfterTheLog/Roam"); }, 6));
    // Met again where he wanders to, he follows again.
    At("/Player")->SetPosition(agent->Destination() + Vector3(0, 0.9f, 0));
    Target()->SetIsVisible(true);
    ASSERT_TRUE(RunUntil([&] { return Current("/Engineer/AfterTheLog/Follow"); }, 6));
}

} // namespace
} // namespace Testing
