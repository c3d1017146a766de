/*
 * Loads a small level whose item assets come from in-memory text, starts games on it and checks
 * which item copies exist, where they lie and how they are handed out. The fixture's constructor
 * provides the texts first, LoadItems then builds the scene, and copies are asked for only after
 * OnStartGame. Placement is random, so KeyPlace seeds the generator right before each start to
 * make a result repeatable. The later tests vary one input each: a holder in another scene, a
 * route condition and an absent spawn table.
 */
#include "puzzles_test.h"

#include "puzzles/api/items_facade.h"
#include "puzzles/items/item_spawn_route_condition.h"

#include <set>

namespace Testing {
namespace {

/// The level's items: a key with three copies and two places of four positions each, the second on a shelf; a rope
/// that starts with none; a lamp whose only place has its positions on a shelf that another scene would hold.
const char* const itemsFile = R"(
Cellar: {type: SpawnLocationDataAsset, locationName: Cellar}
Attic: {type: SpawnLocationDataAsset, locationName: Attic}
Key:
  type: ItemDataAsset
  itemName: key
  itemTemplate: template:test/puzzle_item
  startItemAmount: 3
  locations:
    - locationAsset: test/puzzle_items#Cellar
      positions: [{position: [1, 0, 0]}, {position: [2, 0, 0]}, {position: [3, 0, 0]}, {position: [4, 0, 0]}]
    - locationAsset: test/puzzle_items#Attic
      positions:
        - {position: [0, 1, 0], rotation: [0, 90, 0], guid: {scene: Level, path: /Shelf}}
        - {position: [0, 2, 0], rotation: [0, 90, 0], guid: {scene: Level, path: /Shelf}}
        - {position: [0, 3, 0], rotation: [0, 90, 0], guid: {scene: Level, path: /Shelf}}
        - {position: [0, 4, 0], rotation: [0, 90, 0], guid: {scene: Level, path: /Shelf}}
Rope:
  type: ItemDataAsset
  itemName: rope
  itemTemplate: template:test/puzzle_item
  locations: [{locationAsset: test/puzzle_items#Cellar, positions: [{position: [9, 0, 0]}]}]
Lamp:
  type: ItemDataAsset
  itemName: lamp
  itemTemplate: template:test/puzzle_item
  startItemAmount: 1
  locations: [{locationAsset: test/puzzle_items#Attic, positions: [{position: [7, 0, 0], guid: {scene: Elsewhere, path: /Shelf}}]}]
Spawns:
  type: ItemSpawnDataAsset
  items: [{itemAsset: test/puzzle_items#Key}, {itemAsset: test/puzzle_items#Rope}, {itemAsset: test/puzzle_items#Lamp}]
SecondRoute: {type: ItemSpawnRouteCondition, routes: [{routeIndex: 2}]}
Map:
  type: ItemDataAsset
  itemName: map
  itemTemplate: template:test/puzzle_item
  startItemAmount: 1
  spawnConditions: [test/puzzle_items#SecondRoute]
  locations: [{locationAsset: test/puzzle_items#Cellar, positions: [{position: [5, 0, 0]}]}]
MapSpawns: {type: ItemSpawnDataAsset, items: [{itemAsset: test/puzzle_items#Map}]}
)";

/// The route of the current game, and nothing else.
class OnRoute final : public Service, public virtual IRouteManager {
public:
    // Written directly by the test between two starts; the spawn condition reads it through
    // CurrentRoute.
    int route = 0;
    int CurrentRoute() const override { return route; }
    void SetCurrentRoute(int value) override { route = value; }
    bool IsFreeRoute() const override { return false; }
    void SetMaxDifficultyAchieved(int, int) override {}
    void SetMaxDifficultyAchieved(Ref<RouteConfiguration>, int) override {}
    int GetMaxDifficulty(int) override { return -1; }
    int GetMaxDifficulty(Ref<RouteConfiguration>) override { return -1; }
    std::string GetMedalName(int) override { return {}; }
    std::string GetMedalName(Ref<RouteConfiguration>) override { return {}; }
    bool IsThisCurrentRoute(Ref<RouteConfiguration>) override { return false; }
    Ref<RouteConfiguration> GetCurrentRouteSC() override { return {}; }
};

struct ItemsFacadeTest : PuzzleTest {
    Ref<IItemsFacade> items;

    // The texts have to be in place before LoadItems, because the level names its assets as
    // test/puzzle_items#Key and so on. The template's object name, Item, is also what the first
    // test searches for when it counts copies.
    ItemsFacadeTest() {
        Content::Provide("templates/test/puzzle_item.yaml", "name: Item\ncomponents: [{BoxCollider: {size: 0.1}}]\n");
        Content::Provide("test/puzzle_items.yaml", itemsFile);
    }

    // Both arguments are pasted into the level text as they are: list goes between the square
    // brackets, spawnData stands as a plain value. The scene is loaded under the name Level, which
    // is the scene that the Shelf references in the item data name.
    void LoadItems(const std::string& spawnData = "test/puzzle_items#Spawns",
                   const std::string& list = "test/puzzle_items#Key, test/puzzle_items#Rope, test/puzzle_items#Lamp") {
        Load(R"(
- {name: Services, components: [PuzzleServices]}
- {name: Shelf, position: [10, 0, 0]}
- name: Items
  template: puzzles/items_service
  with:
    items: [)" + list +
                 R"(]
    spawnData: )" +
                 spawnData + "\n",
             "Level");
        items = Get<IItemsFacade>("/Items");
    }

    /// Where the key's placed copy lies after a new game under a seed.
    Vector3 KeyPlace(std::uint64_t seed) {
        // The seed must be set immediately before the start, since any random draw in between
        // would shift the chosen place.
        Random::Seed(seed);
        items->OnStartGame();
        // The first flag asks for activation, the second for the copy that was placed in the level
        // instead of a spare. The result is used without a check, so the key must have been
        // placed.
        return items->GetGameplayItem("key", false, true)->Position();
    }
};

TEST_F(ItemsFacadeTest, OneCopyOfEachItemIsPlacedAtAPreparedPositionRepeatablyBySeed) {
    LoadItems();
    const Vector3 first = KeyPlace(7);
    const Ref<SceneObject> placed = items->GetGameplayItem("key", false, true);
    EXPECT_TRUE(placed->ActiveSelf());
    const Ref<SceneObject> parent = placed->Parent();
    ASSERT_TRUE(parent);
    // Looks only at direct children of scene roots. A copy that is itself a root, or lies deeper,
    // would not be counted.
    const std::vector<SceneObject*> copies = [&] {
        std::vector<SceneObject*> found;
        for (const Ref<SceneObject>& root : Scenes::AllRoots())
            for (const Ref<SceneObject>& child : root->Children())
                if (child->Name() == "Item")
                    found.push_back(child.Get());
        return found;
    }();
    // Three keys and one lamp are made at the start and the rope adds none, so two of the four
    // copies are active.
    EXPECT_EQ(std::ranges::count_if(copies, [](SceneObject* copy) { return copy->ActiveSelf(); }), 2)
        << "one key and one lamp; the other key copies wait inactive";

    // The Cellar positions appear as stored. The Attic ones are relative to the Shelf at x = 10,
    // so a stored (0, 2, 0) becomes (10, 2, 0).
    const std::set<std::tuple<float, float, float>> prepared{{1, 0, 0},  {2, 0, 0},  {3, 0, 0},  {4, 0, 0},
                                                             {10, 1, 0}, {10, 2, 0}, {10, 3, 0}, {10, 4, 0}};
    std::set<std::tuple<float, float, float>> places;
    // Each pass starts a new game on the same facade, so this also shows that a restart places the
    // key afresh.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const Vector3 place = KeyPlace(seed);
        // Rounding removes the float error of the parent transform; without it a 9.99999 would
        // miss the 10 in the exact set lookup.
        places.insert({std::round(place.x), std::round(place.y), std::round(place.z)});
    }
    for (const auto& place : places)
        EXPECT_TRUE(prepared.contains(place));
    // At least four different places out of the eight must turn up in twelve games.
    EXPECT_GT(places.size(), 3u) << "other seeds hide the key elsewhere";
    // Twelve other games lie between the two starts under seed 7, so the place depends on the seed
    // and not on what was played before.
    EXPECT_THAT(KeyPlace(7), IsNear(first, 1e-4)) << "the same seed, the same place";
}

TEST_F(ItemsFacadeTest, CopiesAreHandedOutByNameAndMadeOnDemand) {
    LoadItems();
    items->OnStartGame();
    // The rope's data leaves out startItemAmount, which therefore reads as zero.
    EXPECT_EQ(items->GetItem("rope")->StartItemAmount(), 0);
    EXPECT_FALSE(items->GetItem("Rope")) << "names are exact";

    const Ref<SceneObject> placed = items->GetGameplayItem("key", false, true);
    EXPECT_EQ(items->GetGameplayItem("key", false, true), placed) << "asking without activating changes nothing";
    // Without activation the spare is only looked at: it stays inactive, so the activating request
    // below gets the same object.
    const Ref<SceneObject> spare = items->GetGameplayItem("key", false, false);
    EXPECT_NE(spare, placed);
    EXPECT_FALSE(spare->ActiveSelf());
    EXPECT_EQ(items->GetGameplayItem("key", true, false), spare);
    EXPECT_TRUE(spare->ActiveSelf());

    // The key starts with three copies: the placed one, the spare and this one. All are active
    // now, so the next request finds none waiting and has to make a fourth.
    const Ref<SceneObject> third = items->GetGameplayItem("key", true, false);
    const Ref<SceneObject> made = items->GetGameplayItem("key", true, false);
    EXPECT_TRUE(third && made && third != made && made->ActiveSelf()) << "the fourth key is made on demand";
    EXPECT_FALSE(made->Parent()) << "a copy made on demand is not put under CurrentItems";

    const Ref<SceneObject> rope = items->GetGameplayItem("rope", true, false);
    EXPECT_TRUE(rope && rope->ActiveSelf()) << "an item that starts with none gets its copies on demand";
    // An unknown name gives null even when activation is asked for; nothing is made for it.
    EXPECT_FALSE(items->GetGameplayItem("ghost", true, false));
    EXPECT_EQ(TakeErrors().size(), 1u) << "an unknown name is reported";
}

TEST_F(ItemsFacadeTest, AHolderOfAnotherSceneLeavesTheCopyAtItsStoredPlace) {
    LoadItems();
    items->OnStartGame();
    // The lamp's holder is in scene Elsewhere while the loaded scene is Level. If the Shelf of
    // this level were taken by its path alone, the lamp would lie at x = 17 instead of 7.
    const Ref<SceneObject> lamp = items->GetGameplayItem("lamp", false, true);
    EXPECT_EQ(lamp->Parent()->Name(), "CurrentItems");
    EXPECT_THAT(lamp->Position(), IsNear(Vector3(7, 0, 0), 1e-4));
}

TEST_F(ItemsFacadeTest, ARouteConditionedItemIsMadeOnlyOnItsRoutes) {
    LoadItems("test/puzzle_items#MapSpawns", "test/puzzle_items#Map");
    const auto route = MakeShared<OnRoute>();
    // The condition needs its route manager before the first start. It is set on the asset that
    // the map's spawnConditions name, and the local variable keeps the manager alive to the end of
    // the test.
    Content::Load<ItemSpawnRouteCondition>("test/puzzle_items#SecondRoute")->InitializeAsset(route.Get());
    route->route = 1;
    items->OnStartGame();
    EXPECT_FALSE(items->GetGameplayItem("map", false, true)) << "no copies on another route";
    // The same facade is started again, so the condition must be evaluated at each start and not
    // once at load.
    route->route = 2;
    items->OnStartGame();
    const Ref<SceneObject> map = items->GetGameplayItem("map", false, true);
    ASSERT_TRUE(map);
    EXPECT_THAT(map->Position(), IsNear(Vector3(5, 0, 0), 1e-4));
}

TEST_F(ItemsFacadeTest, WithoutTheSpawnTableNothingIsMade) {
    // The tilde is YAML's null, so the service gets its item list but no spawn data.
    LoadItems("~");
    items->OnStartGame();
    // The whole error list is compared, so the start must report exactly this text and nothing
    // else.
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"No se ha encontrado el ItemSpawnerEditor"});
    EXPECT_FALSE(items->GetGameplayItem("key", false, true));
}

} // namespace
} // namespace Testing
