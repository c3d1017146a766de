/*
 * Checks the designers' data assets: what the hint data marks as required, when and where items
 * spawn, how sprites are looked up by name, and where signing passwords come from. The fixture
 * provides one YAML text whose entries refer to each other by name, and Item loads them from it.
 * Loading a name again gives the same object, and the tests rely on this: they change an asset
 * through one call and read it through another.
 */
#include "support/engine_test.h"

#include "app/api/hints_data_asset.h"
#include "app/data/designer_data.h"
#include "puzzles/api/item_spawning.h"

#include <cstdlib>

namespace Testing {
namespace {

/// A condition that answers as its designer set it.
class FixedCondition final : public ItemSpawnCondition {
public:
    // Only a listed field can be set from YAML. An entry that leaves `answer` out, as Yes does,
    // keeps the default true.
    DATA_ASSET(FixedCondition, ItemSpawnCondition, FIELD(answer));
    bool answer = true;
    bool CheckCondition() const override { return answer; }
};

struct DataAssetsTest : EngineTest {
    // The entries form a chain: Tower needs Gate, and Gate needs Key. Lamp is listed in the hints
    // but needed by no puzzle, and Idle needs nothing. Guarded carries one condition that holds
    // and one that fails.
    DataAssetsTest() {
        Content::Provide("data/test/items.yaml", R"(
Key: {type: ItemDataAsset, itemName: item_key}
Lamp: {type: ItemDataAsset, itemName: item_lamp}
Spare: {type: ItemDataAsset, itemName: item_spare}
Cellar: {type: SpawnLocationDataAsset, locationName: cellar}
Gate: {type: PuzleDataAsset, puzleName: puzle_gate, items: [data/test/items#Key], locations: [data/test/items#Cellar]}
Tower: {type: PuzleDataAsset, puzleName: puzle_tower, puzles: [data/test/items#Gate]}
Idle: {type: PuzleDataAsset, puzleName: puzle_idle}
Yes: {type: FixedCondition}
No: {type: FixedCondition, answer: false}
Guarded:
  type: ItemDataAsset
  itemName: item_guarded
  spawnConditions: [data/test/items#Yes, data/test/items#No]
  locations: [{locationAsset: data/test/items#Cellar, positions: [{position: [1, 2, 3], rotation: [0, 90, 0]}]}]
Hints:
  type: HintsDataAsset
  items: [{itemData: data/test/items#Key}, {itemData: data/test/items#Lamp}]
  puzles: [{puzleData: data/test/items#Gate}, {puzleData: data/test/items#Tower}, {puzleData: data/test/items#Idle}]
)");
    }

    template <class T>
    Ref<T> Item(const std::string& name) {
        return Content::Load<T>("data/test/items#" + name);
    }
};

TEST_F(DataAssetsTest, TheHintDataWorksOutWhatIsRequired) {
    // Set to true beforehand, so that the false expected below proves that Initialize works the
    // value out afresh and does not merely leave it alone.
    Item<ItemDataAsset>("Lamp")->SetHasRequirements(true);
    const Ref<HintsDataAsset> hints = Item<HintsDataAsset>("Hints");
    hints->Initialize();
    EXPECT_EQ(hints->Items().Count(), 2);
    EXPECT_EQ(hints->Puzles().Count(), 3);
    EXPECT_TRUE(Item<PuzleDataAsset>("Gate")->HasRequirements()) << "it needs an item";
    EXPECT_TRUE(Item<PuzleDataAsset>("Tower")->HasRequirements()) << "it needs a sub-puzzle";
    EXPECT_FALSE(Item<PuzleDataAsset>("Idle")->HasRequirements());
    // Required because Gate lists it; the item's own entry says nothing of it.
    EXPECT_TRUE(Item<ItemDataAsset>("Key")->HasRequirements());
    EXPECT_FALSE(Item<ItemDataAsset>("Lamp")->HasRequirements()) << "listed by no puzzle, whatever it was before";
    const Ref<PuzleDataAsset> gate = Item<PuzleDataAsset>("Gate");
    ASSERT_EQ(gate->Locations().Count(), 1);
    EXPECT_EQ(gate->Locations()[0]->LocationName(), "cellar");
}

TEST_F(DataAssetsTest, ItemsSpawnOnlyWhenEveryConditionHoldsAndDevModeSwitchesTheirPlaces) {
    EXPECT_TRUE(Item<ItemDataAsset>("Key")->CanSpawn()) << "no conditions";
    const Ref<ItemDataAsset> guarded = Item<ItemDataAsset>("Guarded");
    EXPECT_FALSE(guarded->CheckSpawn()) << "one failing condition among several";

    ASSERT_EQ(guarded->Locations().Count(), 1);
    ItemSpawnLocationData place = guarded->Locations()[0];
    // Initialize builds ItemPositions from the list that GetPositions answers. AddPosition extends
    // that list alone, which is why the counts below are 2 and 1 until the next Initialize.
    place.Initialize();
    ASSERT_EQ(place.ItemPositions().Count(), 1);
    EXPECT_EQ(place.ItemPositions()[0].Rotation(), Vector3(0, 90, 0));
    EXPECT_FALSE(place.ItemPositions()[0].GUID()) << "no holder: the position stands alone";
    place.AddPosition({4, 5, 6}, {}, CrossSceneRef{"Level", "/Shelf"});
    EXPECT_EQ(place.GetPositions().Count(), 2);
    EXPECT_EQ(place.ItemPositions().Count(), 1) << "until it is initialised again";
    place.Clear();
    EXPECT_TRUE(place.GetPositions().Empty());

    // Dev mode has a location list of its own, empty at first. Two additions and one removal leave
    // one entry there, while the release list keeps the entry from the YAML text.
    guarded->SetDevMode(true);
    EXPECT_TRUE(guarded->Locations().Empty());
    guarded->AddLocation();
    guarded->AddLocation();
    EXPECT_EQ(guarded->Locations().Count(), 2);
    guarded->RemoveLocation(guarded->Locations()[0]);
    EXPECT_EQ(guarded->Locations().Count(), 1);
    guarded->SetDevMode(false);
    EXPECT_EQ(guarded->Locations().Count(), 1) << "the release list was not touched";
    // Dev mode is off by now, so it is the release list that is emptied.
    guarded->Initialize();
    EXPECT_TRUE(guarded->Locations().Empty()) << "initialising empties the list in use";
    EXPECT_EQ(Logged("Initialize Item Asset item_guarded"), 1);

    // The last argument is optional; a position can be set without a reference to a holder.
    ItemSpawnPositionData position;
    position.SetData({1, 1, 1}, {2, 2, 2}, std::nullopt);
    EXPECT_EQ(position.Position(), Vector3(1));

    Items::Spawn::ItemSpawnDataAsset table;
    table.AddItem();
    table.AddItem();
    table.RemoveItem(table.Items()[1]);
    EXPECT_EQ(table.Items().Count(), 1);
}

TEST_F(DataAssetsTest, SpritesGoByTheirFirstNameAndANewAvailableIsAvailable) {
    // Both entries bear the same name and image and differ in their border, 0 by default and 1
    // where written, so the border tells which of them was found.
    Load(R"(
- name: Provider
  components:
    - SpriteProvider:
        sprites:
          - {spriteName: GoldMedal, sprite: textures/damp_stain.png}
          - {spriteName: GoldMedal, sprite: {type: Sprite, image: textures/damp_stain.png, border: [1, 1, 1, 1]}}
- name: Empty
  components: [SpriteProvider, Available]
)");
    const Ref<ISpriteProvider> provider = Get<ISpriteProvider>("/Provider");
    const Ref<Sprite> gold = provider->GetSprite("GoldMedal");
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->Border(), Vector4(0)) << "the first entry of the name";
    // Names are matched with their case.
    EXPECT_FALSE(provider->GetSprite("goldmedal")) << "an unlisted name answers the default, empty here";
    EXPECT_TRUE(Get<IAvailable>("/Empty")->IsAvailable());
}

TEST_F(DataAssetsTest, SigningPasswordsComeFromTheEnvironmentAndAreNeverWrittenOut) {
    ::setenv(keystorePassVariable, "store-secret", 1);
    ::setenv(keystoreAliasPassVariable, "alias-secret", 1);
    Content::Provide("data/test/build.yaml",
                     "{type: BuildGameDataAsset, gameName: Crewmoor, keystoreAliasName: upload}");
    // Loaded as a plain asset and then asked for its interface, so the test does not need the
    // concrete type.
    const Ref<IBuildGameDataAsset> build = Content::Load<Asset>("data/test/build").As<IBuildGameDataAsset>();
    ASSERT_TRUE(build);
    EXPECT_EQ(build->KeystorePass(), "store-secret");
    EXPECT_EQ(build->KeystoreAliasPass(), "alias-secret");
    EXPECT_EQ(build->KeystoreAliasName(), "upload");
    const std::string written = Members(*build.As<Object>()).Print();
    // Both passwords set above contain this word, so one search covers the two of them.
    EXPECT_EQ(written.find("secret"), std::string::npos) << written;
    // Shows that the type is described at all; otherwise the next check would pass merely because
    // the type was absent.
    EXPECT_NE(TypeRegistry::DescribeAll().find("BuildGameDataAsset"), std::string::npos);
    EXPECT_EQ(TypeRegistry::DescribeAll().find("keystorePass"), std::string::npos);
    ::unsetenv(keystorePassVariable);
    ::unsetenv(keystoreAliasPassVariable);
    // The asset was loaded before the variable was removed and yet its answer changes: the
    // password is read from the environment at the call and not kept.
    EXPECT_EQ(build->KeystorePass(), "");
}

} // namespace
} // namespace Testing
