/*
 * Exercises the round trip of item places at design time: stored positions are laid out as copies
 * in a scene, the copies are moved or put under other parents, and writing them back replaces the
 * stored list. Spawn has to come before Clear or Cancel; Clear writes a location's copies back and
 * removes them, while Cancel removes them and leaves the stored places alone. The fixture provides
 * the assets as text and keeps design mode on for its lifetime, except in the last test, which
 * turns it off to run the scene as a game.
 */
#include "puzzles_test.h"

#include "interaction/api/interactable_component.h"
#include "platform/render/renderer.h"
#include "puzzles/items/item_placement.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Interaction::Interactable;

/// A lamp with three places in the cellar, the last on a shelf that is a holder, and one in the attic.
const char* const placesFile = R"(
Cellar: {type: SpawnLocationDataAsset, locationName: Cellar}
Attic: {type: SpawnLocationDataAsset, locationName: Attic}
Lamp:
  type: ItemDataAsset
  itemName: lamp
  itemTemplate: template:test/placed_lamp
  startItemAmount: 1
  locations:
    - locationAsset: test/places#Cellar
      positions:
        - {position: [1, 0.5, 2], rotation: [90, 20, 0]}
        - {position: [3, 0.5, 2], rotation: [0, 45, 0]}
        - {position: [0, 0.8, 0], rotation: [0, 30, 90], guid: {scene: Level, path: /Shelf}}
    - locationAsset: test/places#Attic
      positions: [{position: [0, 4, 9]}]
Spawns: {type: ItemSpawnDataAsset, sceneName: Level, items: [{itemAsset: test/places#Lamp}]}
)";

struct ItemPlacementTest : PuzzleTest {
    // Points into the loaded spawn asset and is not owned here. It is null until LoadRoom sets it,
    // so a test must load the room before using it.
    ItemSpawnLocation* lamp = nullptr;

    ItemPlacementTest() {
        // Both texts have to be provided before LoadRoom loads the spawn asset, which leads to the
        // lamp and through it to this template.
        Content::Provide("templates/test/placed_lamp.yaml",
                         "name: Lamp\ncomponents: [{BoxCollider: {size: 0.1}}, MeshRenderer, Interactable]\n");
        Content::Provide("test/places.yaml", placesFile);
        ItemEditorInfo::SetDesignMode(true);
    }
    // The mode is static and would otherwise carry over into whatever test runs next.
    ~ItemPlacementTest() override { ItemEditorInfo::SetDesignMode(false); }

    // The flag adds the object ItemsSpawnTransform, under which SpawnNew then puts its copy. The
    // scene must be called Level, the name that the spawn asset and the shelf's guid in the places
    // text refer to.
    void LoadRoom(bool spawnTransform = false) {
        Load(std::string(R"(
- {name: Services, components: [PuzzleServices]}
- {name: Shelf, position: [10, 0, 0], rotation: [0, 90, 0], components: [ItemSpawnHolderInfo]}
- {name: Crate, position: [-5, 0, 0], components: [ItemSpawnHolderInfo]}
)") + (spawnTransform ? "- {name: ItemsSpawnTransform, position: [0, 1, 0]}\n" : ""),
             "Level");
        lamp = &Content::Load<ItemSpawnDataAsset>("test/places#Spawns")->Items()[0];
    }
    List<ItemSpawnPositionData> Stored(const std::string& location) {
        return lamp->GetLocationData(Content::Load<SpawnLocationDataAsset>("test/places#" + location))->positions;
    }
    List<Ref<ItemEditorInfo>> Copies(const std::string& location) { return lamp->EditorCopies(location); }
};

TEST_F(ItemPlacementTest, ALaidOutLocationIsWrittenBackUnmovedAndNeverLaidOutTwice) {
    LoadRoom();
    const List<ItemSpawnPositionData> before = Stored("Cellar");
    ASSERT_TRUE(lamp->Spawn("Cellar"));
    EXPECT_FALSE(lamp->Spawn("Cellar")) << "a location is laid out once";
    EXPECT_FALSE(lamp->Spawn("Loft")) << "no such location";
    const List<Ref<ItemEditorInfo>> copies = Copies("Cellar");
    ASSERT_EQ(copies.Count(), 3);
    EXPECT_THAT(copies[0]->Owner().Position(), IsNear(Vector3(1, 0.5f, 2), 1e-5));
    EXPECT_EQ(copies[2]->Owner().Parent(), At("/Shelf"));
    // The third place is relative to its holder: (0, 0.8, 0) under a shelf at (10, 0, 0) lands at
    // (10, 0.8, 0), and the shelf's quarter turn about the vertical does not move a point on that
    // axis.
    EXPECT_THAT(copies[2]->Owner().Position(), IsNear(Vector3(10, 0.8f, 0), 1e-5));
    EXPECT_EQ(copies[0]->ItemName(), "lamp");
    EXPECT_EQ(copies[0]->LocationName(), "Cellar");
    // A copy shows and collides, and nothing else of it runs.
    EXPECT_TRUE(copies[0]->Find<MeshRenderer>()->IsEnabled());
    EXPECT_TRUE(copies[0]->Find<BoxCollider>()->IsEnabled());
    EXPECT_FALSE(copies[0]->Find<Interactable>()->IsEnabled());
    RunFrames(2);
    EXPECT_TRUE(TakeErrors().empty());

    ASSERT_TRUE(lamp->Clear("Cellar", false));
    // The removal takes effect by the next frame, after which the held references test as false.
    RunFrames();
    EXPECT_FALSE(copies[0] || copies[1] || copies[2]) << "the copies go";
    EXPECT_FALSE(lamp->ItemAvailableInEditor("Cellar"));
    const List<ItemSpawnPositionData> after = Stored("Cellar");
    ASSERT_EQ(after.Count(), 3);
    for (int index = 0; index < 3; ++index) {
        // Compared exactly and not by nearness. One rotation can be written as several sets of
        // angles, above all with the 90 degree pitch of the first place, so angles read back from
        // the copy could differ from those written.
        EXPECT_EQ(after[index].position, before[index].position) << index;
        EXPECT_EQ(after[index].rotation, before[index].rotation) << "an unmoved copy keeps its written angles";
        EXPECT_EQ(after[index].guid.has_value(), before[index].guid.has_value());
    }
    EXPECT_EQ(after[2].guid->path, "/Shelf");

    EXPECT_FALSE(lamp->Clear("Cellar", false)) << "nothing laid out, nothing written";
    EXPECT_EQ(Stored("Cellar").Count(), 3) << "and nothing lost";
}

TEST_F(ItemPlacementTest, ACopyUnderAHolderIsStoredRelativeToItAndOneElsewhereInTheWorld) {
    LoadRoom(true);
    ASSERT_TRUE(lamp->Spawn("Attic"));
    // A second copy beside the one from the stored place, so writing back must give two places,
    // the stored one first.
    const Ref<ItemEditorInfo> added = lamp->SpawnNew("Attic");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Owner().Parent(), At("/ItemsSpawnTransform"));
    EXPECT_THAT(added->Owner().Position(), IsNear(Vector3(0, 1, 0), 1e-5));
    EXPECT_FALSE(lamp->SpawnNew("Loft"));

    // Carried to the shelf and put under the nearest holder, it keeps where it is.
    added->Owner().SetPosition(Vector3(9.5f, 0.9f, 0.2f));
    // From (9.5, 0.9, 0.2) the shelf's origin is about 1 away and the crate's more than 14, so the
    // shelf is nearest.
    added->ParentInNearHolder();
    EXPECT_EQ(added->Owner().Parent(), At("/Shelf"));
    EXPECT_THAT(added->Owner().Position(), IsNear(Vector3(9.5f, 0.9f, 0.2f), 1e-5));
    // Taken now because Clear removes the copy. Under a holder this local position is what must be
    // stored, not the world one.
    const Vector3 local = added->Owner().LocalPosition();

    const Ref<ItemEditorInfo> loose = Copies("Attic")[0];
    loose->Owner().SetPosition(Vector3(-4, 2, 1));
    loose->ParentInNearHolder();
    EXPECT_EQ(loose->Owner().Parent(), At("/Crate"));
    // Back at the top level, where it was laid out, the copy has no holder, so its place is stored
    // in world coordinates and without a guid.
    loose->RestoreParent();
    EXPECT_FALSE(loose->Owner().Parent());

    ASSERT_TRUE(lamp->Clear("Attic", false));
    const List<ItemSpawnPositionData> stored = Stored("Attic");
    ASSERT_EQ(stored.Count(), 2);
    EXPECT_THAT(stored[0].position, IsNear(Vector3(-4, 2, 1), 1e-5));
    EXPECT_FALSE(stored[0].guid);
    EXPECT_THAT(stored[1].position, IsNear(local, 1e-5));
    ASSERT_TRUE(stored[1].guid);
    EXPECT_EQ(stored[1].guid->scene, "Level");
    EXPECT_EQ(stored[1].guid->path, "/Shelf");
    // Scene name and path together must lead back to the same shelf object, or the place could not
    // be laid out under it again.
    EXPECT_EQ(stored[1].guid->Resolve(), At("/Shelf"));
}

TEST_F(ItemPlacementTest, KeepingEveryCopyCollectsOtherLocationsAndDiscardingKeepsTheStoredPlaces) {
    LoadRoom();
    ASSERT_TRUE(lamp->Spawn("Cellar"));
    ASSERT_TRUE(lamp->Spawn("Attic"));
    lamp->Cancel("Attic");
    RunFrames();
    EXPECT_EQ(Stored("Attic").Count(), 1) << "discarding keeps the stored positions";
    EXPECT_FALSE(lamp->ItemAvailableInEditor("Attic"));

    ASSERT_TRUE(lamp->Spawn("Attic"));
    // With true, the copies of the other location are gathered in as well: three from the cellar
    // and one from the attic make four.
    ASSERT_TRUE(lamp->Clear("Attic", true));
    EXPECT_EQ(Stored("Attic").Count(), 4) << "the cellar's three and the attic's own";
    EXPECT_TRUE(Copies("Cellar").Empty()) << "the cellar's copies were written into the attic";
    EXPECT_FALSE(lamp->Clear("Cellar", true)) << "no copy is left to write, so the cellar keeps its places";
    EXPECT_EQ(Stored("Cellar").Count(), 3);

    // The cellar kept its three stored places and the attic now stores four, so laying out
    // everything gives seven copies.
    lamp->SpawnAll();
    EXPECT_EQ(Copies("Cellar").Count() + Copies("Attic").Count(), 7);
    // Each copy goes back to its own location, so the lists stay at three and four and do not
    // merge as they did above.
    lamp->ClearAll();
    EXPECT_EQ(Stored("Cellar").Count(), 3);
    EXPECT_EQ(Stored("Attic").Count(), 4);
    EXPECT_FALSE(lamp->ItemAvailableInEditor("Cellar") || lamp->ItemAvailableInEditor("Attic"));
}

TEST_F(ItemPlacementTest, ACopyLeftInASceneRemovesItselfInAGame) {
    // The fixture turned design mode on, so it has to go off before the load for the scene to run
    // as in a game.
    ItemEditorInfo::SetDesignMode(false);
    Load(R"(
- {name: Services, components: [PuzzleServices]}
- {name: Forgotten, components: [{ItemEditorInfo: {locationName: Cellar, itemName: lamp}}]}
)");
    RunFrames();
    EXPECT_FALSE(Scenes::FindObject("/Forgotten"));
}

} // namespace
} // namespace Testing
