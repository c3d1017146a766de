/*
 * Checks that a key-value store puts its values into the platform's preferences under a
 * configurable prefix, and that a route keeps its best difficulty there. The tests write through
 * the store's save side, then read the preferences directly to see the real key, or the load side
 * to see the same prefix rule applied on the way back.
 */
#include "platform/storage/preferences.h"
#include "state/api/route_configuration.h"
#include "state/settings/save_load_service.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Data;

struct SaveLoadServiceTest : EngineTest {
    // `fields` is pasted between the braces of a YAML mapping, so it must be written as flow
    // members; an empty string leaves the component's own defaults. The static counter gives each
    // store a new name, Store1, Store2 and so on, so one test can load several and find each by
    // its path.
    Ref<SaveLoadService> LoadStore(const std::string& fields) {
        static int loads = 0;
        const std::string name = "Store" + std::to_string(++loads);
        Load("- {name: " + name + ", components: [{SaveLoadService: {" + fields + "}}]}");
        return Get<SaveLoadService>("/" + name);
    }
};

TEST_F(SaveLoadServiceTest, KeysArePrefixedUnlessExempt) {
    const Ref<SaveLoadService> store = LoadStore("prefix: 'P_', keysToIgnorePrefix: [Shared]");
    EXPECT_EQ(Logged("Init SaveLoad Service"), 1);
    store->SaveService()->SaveIntProperty("Level", 4);
    store->SaveService()->SaveStringProperty("Shared", "common");
    EXPECT_EQ(Preferences::GetInt("P_Level"), 4);
    EXPECT_FALSE(Preferences::Has("Level"));
    EXPECT_EQ(Preferences::GetString("Shared"), "common");
    EXPECT_TRUE(store->LoadService()->HasKey("Shared"));
    EXPECT_EQ(store->LoadService()->LoadStringProperty("Shared"), "common");
    store->LoadService()->DeleteKey("Shared");
    EXPECT_FALSE(Preferences::Has("Shared"));

    store->KeysToIgnorePrefix()->Add("Level");
    // "Level" is exempt from now on, so the lookup asks for plain "Level", while the value still
    // lies under "P_Level".
    EXPECT_FALSE(store->LoadService()->HasKey("Level")) << "the shared list is read at every call";
}

TEST_F(SaveLoadServiceTest, WithoutAnExemptListEveryKeyIsPrefixed) {
    const Ref<SaveLoadService> store = LoadStore("prefix: 'Q'");
    store->SaveService()->SaveFloatProperty("Volume", 0.5f);
    // The prefix is joined as it is, with no separator: "Q" and "Volume" give "QVolume".
    EXPECT_FLOAT_EQ(Preferences::GetFloat("QVolume"), 0.5f);
    EXPECT_FLOAT_EQ(store->LoadService()->LoadFloatProperty("Volume"), 0.5f);
}

TEST_F(SaveLoadServiceTest, BooleansAreTheIntegersOneAndZeroAndMissingKeysReadEmpty) {
    const Ref<SaveLoadService> store = LoadStore("");
    const Ref<ILoadService> load = store->LoadService();
    store->SaveService()->SaveBoolProperty("Seen", true);
    EXPECT_EQ(load->LoadIntProperty("Seen"), 1);
    // Writes over the same key as the boolean, since both kinds share one stored integer.
    store->SaveService()->SaveIntProperty("Seen", 2);
    EXPECT_FALSE(load->LoadBoolProperty("Seen")) << "only 1 is true";
    EXPECT_EQ(load->LoadStringProperty("Nothing"), "");
    EXPECT_EQ(load->LoadIntProperty("Nothing"), 0);
    EXPECT_FALSE(load->LoadBoolProperty("Nothing"));
    EXPECT_NO_THROW(load->DeleteKey("Nothing"));
}

TEST_F(SaveLoadServiceTest, ARouteKeepsItsBestDifficultyAcrossRuns) {
    Content::Provide("data/test/routes.yaml", R"(
North: {type: RouteConfiguration, routeIndex: 2, unlocked: true}
Twin: {type: RouteConfiguration, routeIndex: 2}
South: {type: RouteConfiguration, routeIndex: 5}
)");
    const Ref<SaveLoadService> store = LoadStore("prefix: 'R_'");
    const Ref<RouteConfiguration> north = Content::Load<RouteConfiguration>("data/test/routes#North");
    const Ref<RouteConfiguration> south = Content::Load<RouteConfiguration>("data/test/routes#South");
    south->LoadData(store);
    EXPECT_EQ(south->MaxDifficultyAchieved(), -1);
    EXPECT_FALSE(south->Completed());
    // 0 is a real result: it beats the -1 that stands for no result, and so completes the route.
    south->SaveMaxDifficulty(store, 0);
    EXPECT_TRUE(south->Completed());

    north->LoadData(store);
    north->SaveMaxDifficulty(store, 3);
    // 2 is below the 3 already reached, so both the object and the preferences stay at 3.
    north->SaveMaxDifficulty(store, 2);
    EXPECT_EQ(north->MaxDifficultyAchieved(), 3);
    EXPECT_EQ(Preferences::GetInt("R_MaxDifficultyAchieved_2"), 3) << "a lower result writes nothing";

    // A separate object with the same `routeIndex` 2, so it reads the key that North wrote,
    // `R_MaxDifficultyAchieved_2`.
    const Ref<RouteConfiguration> twin = Content::Load<RouteConfiguration>("data/test/routes#Twin");
    twin->LoadData(store);
    EXPECT_EQ(twin->MaxDifficultyAchieved(), 3) << "one route index, one stored value";
    EXPECT_TRUE(north->Unlocked());

    Restart();
    Content::Provide("data/test/routes.yaml", "North: {type: RouteConfiguration, routeIndex: 2}");
    const Ref<RouteConfiguration> again = Content::Load<RouteConfiguration>("data/test/routes#North");
    EXPECT_EQ(again->MaxDifficultyAchieved(), -1) << "not loaded yet";
    // The new store needs the same prefix 'R_', or the route would look under another key and stay
    // at -1.
    again->LoadData(LoadStore("prefix: 'R_'"));
    EXPECT_EQ(again->MaxDifficultyAchieved(), 3) << "the record survives a restart";
}

} // namespace
} // namespace Testing
