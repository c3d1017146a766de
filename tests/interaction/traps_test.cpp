/*
 * Drops crates into a trap, shocks it, opens a gas bottle and sets off bombs, then reads the state
 * that each leaves behind. The trap and bottle tests run on the bare engine with bindings for
 * recorded sounds, game time, events and settings. The bomb tests load the player's level instead,
 * because the blast is measured against a real body. Catches arrive through an event and are kept
 * as names in order. Falls and countdowns advance only while a test runs time, so each check
 * belongs to a certain moment.
 */
#include "ai/api/targets.h"
#include "interaction/api/interactable_component.h"
#include "interaction/support/hud_world.h"
#include "interaction/weapons/traps.h"
#include "platform/physics/rigidbody.h"
#include "player/support/doubles.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;
using namespace Tolbarrows::Game::Interaction::Weapons;

/// An enemy's life, alive or not.
class TestKillable final : public Component, public virtual IKillable {
public:
    // Declared as a field of the component, so that a level can place an enemy that is already
    // dead.
    bool alive = true;
    COMPONENT(TestKillable, Component, FIELD(alive));
    bool IsAlive() const override { return alive; }
    void SetIsAlive(bool value) override { alive = value; }
    bool CanBeKilled() const override { return true; }
    void SetCanBeKilled(bool) override {}
    void Init(CancellationToken) override {}
    // Completes at once and leaves `alive` alone, so a catch has to be read from the event and the
    // hidden object, not from this flag.
    Task<> Die(bool, float) override { co_return; }
    void Die(bool) override {}
    Task<> BackFromDead(bool) override { co_return; }
};

} // namespace

class TrapTestBindings final : public Installer {
public:
    COMPONENT(TrapTestBindings, Installer);
    void InstallBindings(Container& container) override {
        // Played() casts the provider to this class to read the names of the sounds.
        container.Bind<IAudioProvider>().To<RecordingAudio>();
        container.Bind<ITimeAdapter>().To<GameTime>();
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>();
        container.Bind<ISettings>().To<MemorySettings>();
    }
};

namespace {

/// A crate that falls into the trap, to be caught and vanish; `alive` false makes it a dead enemy.
std::string Crawler(const std::string& name, float x, float height, bool alive = true) {
    // Doubled braces come out as single ones in the level text. The height decides the order of
    // arrival: of several crawlers dropped over the trap, the lowest gets there first.
    return Format(R"(
- name: {0}
  position: [{1}, {2}, 0]
  components: [{{BoxCollider: {{size: 0.3}}}}, Rigidbody, TrappableTrap, {{TestKillable: {{alive: {3}}}}}]
)",
                  name, x, height, alive ? "true" : "false");
}

class TrapsTest : public EngineTest {
protected:
    // The components are added to those of the trap template, so "[]" leaves it as it is. The
    // crawlers follow as further list entries. The floor's box is 1 high and centred at -0.5,
    // which puts its top at height 0.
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
        // Subscribed before any time has run, so that the first catch cannot be missed. A trap
        // sprung without a victim passes an empty reference, which is listed as "forced".
        trap->OnTrappableEnter.Subscribe(&listener, [&](const Ref<ITrappable>& caught) {
            catches.push_back(caught ? ObjectOf(caught)->Name() : "forced");
        });
    }
    std::vector<std::string>& Played() { return Resolve<IAudioProvider>().As<RecordingAudio>()->played; }

    Ref<Trap> trap;
    std::vector<std::string> catches;
};

TEST_F(TrapsTest, ItCatchesTheFirstLivingEnemyThatFallsInAndIsSpent) {
    // The heights 1.5, 3 and 6 bring the dead one in first, then First, then Second.
    LoadTrap("[]", Crawler("Dead", 0, 1.5f, false) + Crawler("First", 0, 3) + Crawler("Second", 0, 6));
    // Stops the test if nothing is caught within 3 seconds, as the checks below would mean
    // nothing.
    ASSERT_TRUE(RunUntil([&] { return !catches.empty(); }, 3));
    // Gives Second the time to come down as well; only then does a list with one name show that
    // the spent trap ignored it.
    Run(2);
    EXPECT_EQ(catches, std::vector<std::string>{"First"}) << "the dead one is passed over, the second finds it spent";
    EXPECT_TRUE(trap->Broken());
    EXPECT_FALSE(At("/First")->ActiveSelf()) << "the caught one vanishes";
    EXPECT_TRUE(At("/Second")->ActiveSelf());
    EXPECT_FALSE(At("/Trap/Iron/Open")->ActiveSelf());
    EXPECT_TRUE(At("/Trap/Iron/Closed")->ActiveSelf());
    EXPECT_FALSE(Get<BoxCollider>("/Trap")->IsEnabled()) << "its volume no longer reacts";
    EXPECT_EQ(Played(), std::vector<std::string>{"TrapSnap"});
}

TEST_F(TrapsTest, UnbrokenItCatchesEveryLivingEnemy) {
    // Changes two settings of the template's own Trap: it stays unbroken after a catch, and the
    // caught crate stays in the scene.
    LoadTrap("[{Trap: {brokeTrapWhenTrap: false, hideObjectWhenTrap: false}}]",
             Crawler("First", 0, 1.5f) + Crawler("Second", 0, 4));
    ASSERT_TRUE(RunUntil([&] { return catches.size() == 2; }, 4));
    EXPECT_EQ(catches, (std::vector<std::string>{"First", "Second"}));
    EXPECT_FALSE(trap->Broken());
}

TEST_F(TrapsTest, TheGasBottleReleasesForTenSecondsOfGameTimeAndClosesAgain) {
    Load(R"(
- {name: Bindings, components: [TrapTestBindings]}
- name: Bottle
  rotation: [80, 20, 0]
  components:
    - Interactable
    - Rigidbody
    - GasBottle: {gasEffect: Gas, tapa: Cap, failEventsOnExplode: [GasReady], gasSoundName: Hiss}
  children: [{name: Gas}, {name: Cap}]
)");
    const Ref<ICheckableSimpleEvent> ready = Resolve<ICheckableEventsProvider>()->GetCheckableEvent("GasReady");
    // Achieved beforehand, so that finding it unachieved at the end proves that the explosion took
    // it back.
    ready->Achieve();
    EXPECT_FALSE(At("/Bottle/Gas")->ActiveSelf());
    Get<GasBottle>("/Bottle")->Explode();
    // No frame has run since Explode, so the gas, the cap, the interactable and the body change
    // within the call itself.
    EXPECT_TRUE(At("/Bottle/Gas")->ActiveSelf());
    EXPECT_FALSE(At("/Bottle/Cap")->ActiveSelf());
    EXPECT_FALSE(Get<Interactable>("/Bottle")->Enabled());
    EXPECT_TRUE(Get<Rigidbody>("/Bottle")->IsKinematic());
    EXPECT_THAT(At("/Bottle")->EulerAngles(), IsNear(Vector3(0), 0.01f)) << "upright";
    EXPECT_EQ(Played(), std::vector<std::string>{"Hiss"});
    // The two runs enclose the ten seconds: at 9.8 the gas still flows, at 10.2 it has stopped.
    Run(9.8f);
    EXPECT_TRUE(At("/Bottle/Gas")->ActiveSelf());
    Run(0.4f);
    EXPECT_FALSE(At("/Bottle/Gas")->ActiveSelf());
    EXPECT_TRUE(At("/Bottle/Cap")->ActiveSelf());
    EXPECT_TRUE(Get<Interactable>("/Bottle")->Enabled());
    // Closing gives the body back to physics and the bottle back to the player, but the failed
    // event stays failed.
    EXPECT_FALSE(Get<Rigidbody>("/Bottle")->IsKinematic());
    EXPECT_FALSE(ready->Achieved());
}

TEST_F(TrapsTest, AShockSpringsItWithNobodyToFall) {
    // With no crawlers in the level, only the shock can spring the trap.
    LoadTrap("[ElectrocutableTrap]", "");
    const Ref<ElectrocutableTrap> shock = Get<ElectrocutableTrap>("/Trap");
    int shocks = 0;
    shock->OnElectrocuted.Subscribe(&listener, [&] { ++shocks; });
    // The task is complete on return, so the catch, the event and the sound below are checked
    // without running time.
    EXPECT_TRUE(shock->Electrocute(3).IsCompleted());
    EXPECT_EQ(catches, std::vector<std::string>{"forced"});
    EXPECT_EQ(shocks, 1);
    EXPECT_TRUE(shock->Electrocuted());
    EXPECT_TRUE(At("/Trap/Iron/Closed")->ActiveSelf());
    EXPECT_EQ(Played(), std::vector<std::string>{"TrapSnap"});
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;

/// An enemy part that a blast can hit; it counts the hits.
class TestBlastTarget final : public Component, public virtual Tolbarrows::Game::IA::Enemy::IHittableByExplosion {
public:
    int hits = 0;
    COMPONENT(TestBlastTarget, Component);
    void HitByExplosion() override { ++hits; }
};

/// A bomb held out beside the real player, with an enemy part below it and one above.
class BombTest : public PlayerTest {
protected:
    // BombArmed is named twice: recharging achieves it and exploding fails it, so Armed() tells
    // which of the two came last. Below and Above get no position here because ExplodeAt places
    // them.
    void LoadBomb() {
        LoadLevel(R"(
- name: HudBindings
  components: [HudTestBindings: {centre: /UI/Centre, canvas: /UI}]
- name: Bomb
  position: [5, 1, 5]
  components:
    - Interactable
    - Explodable: {explosionEffect: Blast, failEventsOnExplode: [BombArmed], idleOnTriggerEnter: Stopper, triggerLayerName: Triggers, countDownSoundName: Tick, countDownEndSoundName: Beep, explosionSoundName: Boom, achieveEventOnRecharge: BombArmed}
  children:
    - {name: Blast}
    - {name: Stopper, components: [{SphereCollider: {radius: 2}}]}
- {name: Below, components: [TestBlastTarget]}
- {name: Above, components: [TestBlastTarget]}
)");
        StartLife();
        bomb = Get<Explodable>("/Bomb");
    }
    /// Sets the bomb off `distance` metres beside the player's body and waits out its countdown.
    void ExplodeAt(float distance) {
        const Vector3 body = controller->Owner().Position();
        At("/Bomb")->SetPosition(body + Vector3(distance, 0, 0));
        // The blast looks at a point 0.3 above a part's origin. For Below that point is 1.75 - 0.3
        // = 1.45 away, inside the range of 1.7; for Above it is 1.5 + 0.3 = 1.8 away, outside it.
        // Both move with the bomb, so these distances hold wherever it goes off.
        At("/Below")->SetPosition(body + Vector3(distance, -1.75f, 0));
        At("/Above")->SetPosition(body + Vector3(distance, 1.5f, 0));
        // Returns with the countdown still running; the tests run the time themselves, so they can
        // also look at the state in between.
        bomb->Explode();
    }
    bool Armed() { return Resolve<ICheckableEventsProvider>()->GetCheckableEvent("BombArmed")->Achieved(); }

    Ref<Explodable> bomb;
};

TEST_F(BombTest, TheCountdownHoldsEnemiesThenTheBlastKillsWithinItsRangeAndHitsEnemyParts) {
    LoadBomb();
    EXPECT_FALSE(At("/Bomb/Stopper")->ActiveSelf());
    EXPECT_FALSE(At("/Bomb/Blast")->ActiveSelf());
    // Arms the bomb first; otherwise the check that it is unarmed after the blast would prove
    // nothing.
    bomb->Recharge();
    ExplodeAt(1.69f);
    // The stopper, hidden until now, is active from the start of the countdown, as a trigger on
    // the layer named in the level.
    EXPECT_TRUE(At("/Bomb/Stopper")->ActiveSelf());
    EXPECT_EQ(At("/Bomb/Stopper")->GetLayer(), Layer::Named("Triggers"));
    EXPECT_TRUE(Get<Collider>("/Bomb/Stopper")->IsTrigger());
    EXPECT_FALSE(Get<IInteractable>("/Bomb")->Enabled());
    // The alarm is raised as the countdown starts, since no time has run yet.
    EXPECT_EQ(Resolve<INoiseManager>().As<RecordingNoise>()->noises,
              std::vector<NoiseIntensity>{NoiseIntensity::Alarm});
    // Together with the next wait this places the blast between 10.5 and 11.5 seconds.
    Run(10.5f);
    EXPECT_TRUE(player->Alive()) << "still counting down";
    EXPECT_TRUE(RunUntil([&] { return !player->Alive(); }, 1)) << "1.69 m is within 1.7 m";
    EXPECT_TRUE(At("/Bomb/Blast")->ActiveSelf());
    EXPECT_FALSE(At("/Bomb/Stopper")->ActiveSelf());
    EXPECT_TRUE(Get<IInteractable>("/Bomb")->Enabled());
    EXPECT_FALSE(Armed());
    EXPECT_EQ(Get<TestBlastTarget>("/Below")->hits, 1) << "its point 0.3 m up is within range";
    EXPECT_EQ(Get<TestBlastTarget>("/Above")->hits, 0);
}

TEST_F(BombTest, AtItsRangeThePlayerLivesAndTheBombGoesOffAgain) {
    LoadBomb();
    // Exactly the range, which no longer kills: the distance has to be below 1.7.
    ExplodeAt(1.7f);
    Run(11.5f);
    EXPECT_TRUE(player->Alive());
    EXPECT_EQ(Get<TestBlastTarget>("/Below")->hits, 1);
    // Recharging hides the old blast effect and achieves the event again, so the second round
    // starts like a first one.
    bomb->Recharge();
    EXPECT_FALSE(At("/Bomb/Blast")->ActiveSelf());
    EXPECT_TRUE(Armed());
    ExplodeAt(1.7f);
    Run(11.5f);
    // The count going from 1 to 2 shows that the second blast really happened.
    EXPECT_EQ(Get<TestBlastTarget>("/Below")->hits, 2);
    EXPECT_FALSE(Armed());
}

} // namespace
} // namespace Testing
