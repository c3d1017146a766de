/*
 * Spawns and recycles pooled objects through the pool service and checks their order, their state
 * after return and the errors for unknown pools. The fixture provides a coin and a gem template,
 * and the factory double hands these to the spawners that fill the pools. Each template carries a
 * counter below it that shows how often the object was reset. The templates must be provided
 * before the level loads, because the pools ask for them by name.
 */
#include "puzzles_test.h"

#include "interaction/api/collisions.h"
#include "interaction/api/reaction_contracts.h"
#include "puzzles/api/pools.h"

namespace Testing {
namespace {

/// The collectables' templates by name: "coin" and "gem".
class CollectableTemplates final : public Service, public virtual ICollectablesFactory {
public:
    List<Ref<Collectable>> Populate(List<CollectableSpawnData>) override { return {}; }
    Ref<SceneObject> GetCollectable(std::string name) override {
        // Names match exactly; for any other name the spawner gets null.
        return name == "coin" || name == "gem" ? Content::Template("test/pooled_" + name) : nullptr;
    }
};

class PoolDoubles final : public Installer {
public:
    COMPONENT(PoolDoubles, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<ICollectablesFactory>().To<CollectableTemplates>();
    }
};

/// A reset group that counts its resets.
class CountedReset final : public Component, public virtual ::Tolbarrows::Game::Interaction::IResetable {
public:
    int resets = 0;
    COMPONENT(CountedReset, Component);
    void Reset() override { ++resets; }
};

struct PoolsTest : PuzzleTest {
    Ref<IPoolService> pools;

    // The counter sits on an inactive child, so a reset that visits only active objects would
    // leave it at zero. In the level, the spawner given as a dot is the component on the pool's
    // own object.
    PoolsTest() {
        for (const std::string name : {"coin", "gem"})
            Content::Provide("templates/test/pooled_" + name + ".yaml",
                             "name: " + name + "\ncomponents: [{Poolable: {poolName: " + name +
                                 "}}, ResetOnRecycle]\nchildren: [{name: Shine, active: false, components: "
                                 "[CountedReset]}]\n");
        LoadLevel(R"(
- {name: Doubles, components: [PoolDoubles]}
- name: Pools
  position: [0, -5, 0]
  components: [PoolService]
  children:
    - {name: Coins, components: [{Pool: {poolName: coin, spawner: .}}, CollectablesPoolSpawner]}
    - {name: Gems, components: [{Pool: {poolName: gem, spawner: .}}, CollectablesPoolSpawner]}
    - {name: Off, active: false, components: [{Pool: {poolName: off, spawner: .}}, CollectablesPoolSpawner]}
)");
        pools = Get<IPoolService>("/Pools");
    }

    // The result is used unchecked, so this helper suits only names whose pool exists. The test of
    // unknown names calls the service directly.
    Ref<SceneObject> Spawn(const std::string& name) { return pools->Spawn(name)->SceneObject(); }
    void Recycle(const Ref<SceneObject>& object) { pools->Recycle(object->Require<IPoolable>()); }
};

TEST_F(PoolsTest, ReturnedObjectsComeBackFirstInTheOrderTheyWereReturned) {
    const Ref<SceneObject> a = Spawn("coin");
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_FALSE(a->Parent()) << "handed out at the scene root";
    a->SetPosition({3, 0, 0});
    Recycle(a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->Parent(), At("/Pools/Coins"));
    // This is a world position. The pools' root lies at y = -5, so an object merely zeroed
    // relative to its pool would read -5 here.
    EXPECT_THAT(a->Position(), IsNear(Vector3(0, 0, 0), 1e-5));
    EXPECT_EQ(a->FindInChildren<CountedReset>(true)->resets, 1) << "the object's reset groups, inactive ones too";
    EXPECT_EQ(Spawn("coin"), a);
    EXPECT_THAT(a->Position(), IsNear(Vector3(0, 0, 0), 1e-5));

    // The first coin is out again at this point, so these two are further objects.
    const Ref<SceneObject> b = Spawn("coin");
    const Ref<SceneObject> c = Spawn("coin");
    for (const Ref<SceneObject>& object : {a, b, c})
        Recycle(object);
    // The object is already back. If this call were accepted, it would stand in the queue twice
    // and be handed out to two users.
    Recycle(a);
    // One reset from the first return and one from the loop; the repeated return adds none.
    EXPECT_EQ(a->FindInChildren<CountedReset>(true)->resets, 2) << "a second return is ignored";
    // Returned as a, b, c and handed out as a, b, c. A stack would give c first.
    EXPECT_EQ(Spawn("coin"), a);
    EXPECT_EQ(Spawn("coin"), b);
    EXPECT_EQ(Spawn("coin"), c);
}

TEST_F(PoolsTest, RecycleAllReturnsWhatEveryPoolHandedOutAndUnknownNamesAreReported) {
    const Ref<SceneObject> coin = Spawn("coin");
    const Ref<SceneObject> gem = Spawn("gem");
    // Called by its name on the component, and the assertion makes sure that the operation was
    // found.
    ASSERT_TRUE(CallOperation(*Get<Component>("/Pools"), "RecycleAll"));
    EXPECT_EQ(coin->Parent(), At("/Pools/Coins"));
    EXPECT_EQ(gem->Parent(), At("/Pools/Gems"));
    EXPECT_FALSE(coin->ActiveSelf() || gem->ActiveSelf());

    EXPECT_FALSE(pools->Spawn("off")) << "a pool under an inactive object is not collected";
    // Pool names are case-sensitive: the pool is called coin.
    EXPECT_FALSE(pools->Spawn("Coin"));
    // Errors are compared in the order of the two calls above, with their exact text.
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"Pool off not found.", "Pool Coin not found."}));
}

} // namespace
} // namespace Testing
