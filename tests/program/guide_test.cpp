// The designer's guide as a designer would use it: its complete room, read out of the document, with the real player
// standing at the origin inside it.

#include "interaction/api/door_component.h"
#include "interaction/selection/selectable.h"
#include "interaction/support/items_world.h"
#include "platform/core/build_info.h"
#include "platform/navigation/navigation.h"

#include <fstream>
#include <sstream>

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;

/// The first YAML block after the heading that introduces the whole example.
std::string GuideExample() {
    const std::filesystem::path path = BuildInfo::ContentDir().parent_path() / "docs" / "designers-guide.md";
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path.string());
    std::string line;
    while (std::getline(file, line) && line != "## The whole room") {
    }
    while (std::getline(file, line) && line != "```yaml") {
    }
    std::ostringstream block;
    while (std::getline(file, line) && line != "```")
        block << line << '\n';
    if (block.str().empty())
        throw std::runtime_error("the guide has no complete example");
    return block.str();
}

struct GuideTest : ItemsTest {
    GuideTest() {
        LoadLevel(GuideExample());
        door = Get<InteractableOpenClose>("/Storeroom/Door");
        key = At("/StoreKey");
        leaf = At("/Storeroom/Door")->Position() + Vector3(-0.58f, 1.08f, 0);
    }

    Ref<InteractableOpenClose> door;
    Ref<SceneObject> key;
    Vector3 leaf;
};

TEST_F(GuideTest, TheDoorRefusesWithoutTheKeyAndOpensWithIt) {
    LookAt(leaf);
    ASSERT_EQ(selector->ItemSelected(), Get<Selectable>("/Storeroom/Door"));
    Use();
    Run(0.2f);
    EXPECT_EQ(Message(), "English:door_locked");
    EXPECT_FALSE(door->IsOpen());
    Run(1);

    // The key fell onto the table, within reach of the start.
    EXPECT_NEAR(key->Position().y, 0.8f, 0.05f);
    LookAt(key->Position());
    ASSERT_EQ(selector->ItemSelected(), key->Find<Selectable>());
    Use();
    ASSERT_TRUE(RunUntil([&] { return grabber->CarryingItem() && !interactor->Grabbing(); }, 2));
    EXPECT_TRUE(Achieved("StoreKeyInHand"));

    LookAt(leaf);
    Use();
    ASSERT_TRUE(RunUntil([&] { return door->IsOpen(); }, 2));
    EXPECT_FALSE(key->ActiveSelf()) << "the key is used up";
    EXPECT_FALSE(grabber->CarryingItem());
}

TEST_F(GuideTest, TheWardenWalksBetweenTheZonesThroughTheClosedDoor) {
    const Vector3 from = At("/Zones/Storeroom/A")->Position();
    const Vector3 to = At("/Zones/Passage/B")->Position();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, Areas::all, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    EXPECT_LT(glm::distance(path.Corners().Last(), to), 0.5f);
    EXPECT_FALSE(door->IsOpen());
}

} // namespace
} // namespace Testing
