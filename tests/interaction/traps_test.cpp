#include "ai/api/targets.h"
#include "interaction/weapons/traps.h"
#include "player/support/doubles.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;
using namespace Tolbarrows::Game::Interaction::Weapons;

/// An enemy's life, alive or not.
class TestKillable final : public Component, public virtual IKillable {
public:
    bool alive = true;
    COMPONENT(TestKillable, Component, FIELD(alive));
    bool IsAlive() const override { return alive; }
    void SetIsAlive(bool value) override { alive = value; }
    bool CanBeKilled() const override { return true; }
    void SetCanBeKilled(bool) override {}
    void Init(CancellationToken) override {}
    Task<> Die(bool, float) override { co_return; }
    void Die(bool) override {}
    Task<> BackFromDead(bool) override { co_return; }
};

} // namespace

class TrapTestBindings final : public Installer {
public:
    COMPONENT(TrapTestBindings, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<IAudioProvider>().To<RecordingAudio>();
        container.Bind<ITimeAdapter>().To<GameTime>();
    }
};

namespace {

/// A crate that falls into the trap, to be caught and vanish; `alive` false makes it a dead enemy.
std::string Crawler(const std::string& name, float x, float height, bool alive = true) {
    return Format(R"(
- name: {0}
  position: [{1}, {2}, 0]
  components: [{{BoxCollider: {{size: 0.3}}}}, Rigidbody, TrappableTrap, {{TestKillable: {{alive: {3}}}}}]
)",
                  name, x, height, alive ? "true" : "false");
}

class TrapsTest : public EngineTest {
protected:
    void LoadTrap(const std::string& trapComponents, const std::string& crawlers) {
        Load(R"(
- {name: Bindings, components: [TrapTestBindings]}
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [20, 1, 20]}}]
- name: Trap
  template: interaction/trap
  components: )" +
             trapComponents + crawlers);
        trap = Get<Trap>("/Trap");
        trap->OnTrappableEnter.Subscribe(&listener, [&](const Ref<ITrappable>& caught) {
            catches.push_back(caught ? ObjectOf(caught)->Name() : "forced");
        });
    }
    std::vector<std::string>& Played() { return Resolve<IAudioProvider>().As<RecordingAudio>()->played; }

    Ref<Trap> trap;
    std::vector<std::string> catches;
};

TEST_F(TrapsTest, ItCatchesTheFirstLivingEnemyThatFallsInAndIsSpent) {
    LoadTrap("[]", Crawler("Dead", 0, 1.5f, false) + Crawler("First", 0, 3) + Crawler("Second", 0, 6));
    ASSERT_TRUE(RunUntil([&] { return !catches.empty(); }, 3));
    Run(2);
    EXPECT_EQ(catches, std::vector<std::string>{"First"}) << "the dead one is passed over, the second finds it spent";
    EXPECT_TRUE(trap->Broken());
    EXPECT_FALSE(At("/First")->ActiveSelf()) << "the caught one vanishes";
    EXPECT_TRUE(At("/Second")->ActiveSelf());
    EXPECT_FALSE(At("/Trap/Open")->ActiveSelf());
    EXPECT_TRUE(At("/Trap/Closed")->ActiveSelf());
    EXPECT_FALSE(Get<BoxCollider>("/Trap")->IsEnabled()) << "its volume no longer reacts";
    EXPECT_EQ(Played(), std::vector<std::string>{"TrapSnap"});
}

TEST_F(TrapsTest, UnbrokenItCatchesEveryLivingEnemy) {
    LoadTrap("[{Trap: {brokeTrapWhenTrap: false, hideObjectWhenTrap: false}}]",
             Crawler("First", 0, 1.5f) + Crawler("Second", 0, 4));
    ASSERT_TRUE(RunUntil([&] { return catches.size() == 2; }, 4));
    EXPECT_EQ(catches, (std::vector<std::string>{"First", "Second"}));
    EXPECT_FALSE(trap->Broken());
}

TEST_F(TrapsTest, AShockSpringsItWithNobodyToFall) {
    LoadTrap("[ElectrocutableTrap]", "");
    const Ref<ElectrocutableTrap> shock = Get<ElectrocutableTrap>("/Trap");
    int shocks = 0;
    shock->OnElectrocuted.Subscribe(&listener, [&] { ++shocks; });
    EXPECT_TRUE(shock->Electrocute(3).IsCompleted());
    EXPECT_EQ(catches, std::vector<std::string>{"forced"});
    EXPECT_EQ(shocks, 1);
    EXPECT_TRUE(shock->Electrocuted());
    EXPECT_TRUE(At("/Trap/Closed")->ActiveSelf());
    EXPECT_EQ(Played(), std::vector<std::string>{"TrapSnap"});
}

} // namespace
} // namespace Testing
