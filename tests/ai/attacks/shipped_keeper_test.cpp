/*
 * Runs the shipped gamekeeper, brain included, and follows his gun as he takes it, fires it,
 * empties it, drops it and picks it up again. Each test starts his brain with the player far off,
 * waits until he is armed, and then brings in one cause: limpness, the sight of the player, or a
 * bottle followed by the ram. What he does about it takes time, so most results are awaited with a
 * limit in seconds. The gun in his hand and the dropped one are two separate objects, which are
 * switched on and off in turn.
 */
#include "ai/attacks/droppable_weapons.h"
#include "ai/damage/hits.h"
#include "ai/damage/killable.h"
#include "ai/damage/wall_hits.h"
#include "ai/support/house.h"
#include "ai/support/kennel_world.h"
#include "platform/physics/rigidbody.h"

namespace Testing {
namespace {

using Tolbarrows::Data::DifficultyMode;
using Tolbarrows::Game::Interaction::Weapons::EnemyWeapon;

/// What the keeper needs besides the house's services: lives for his reloads and a factory for his shots.
class KeeperExtras final : public Installer {
public:
    COMPONENT(KeeperExtras, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<IGameProgressService>().To<LivesByHand>();
        container.Bind<ITolbarrowsFactory>().To<FactoryDI>();
        container.Bind<ICanvasRoot>().To<NoCanvas>();
        container.Bind<ILocalizationService>().To<NoTexts>();
    }
};

/// The shipped gamekeeper on a round of the grey-box house, the player far off.
const std::string keeperHouseYaml = HouseYaml(0, {0, 0, 40}) + R"(
- {name: Extras, components: [KeeperExtras]}
- name: Keeper
  template: creatures/keeper
  with: {start: /West/W1}
)";

class ShippedKeeperTest : public EngineTest {
protected:
    void SetUp() override {
        Load(keeperHouseYaml);
        // Difficulty and zones are set up before the brain starts, so that its first steps already
        // find them.
        Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Easy);
        Resolve<IZonesDataProvider>()->OnStartGame();
        Await(Get<MainEnemyAI>("/Keeper")->StartAI(source.Token()));
    }
    // The path runs through the template's bones, so it has to change along with their names.
    bool Armed() { return At("/Keeper/Hips/Spine/Chest/UpperArmR/ForearmR/HandR/InHands")->ActiveSelf(); }

    CancellationSource source;
};

TEST_F(ShippedKeeperTest, HeIsArmedAtStartDropsHisGunLimpAndTakesItBackWalkingPast) {
    ASSERT_TRUE(RunUntil([&] { return Armed(); }, 1)) << "the holder's Take arms him";
    const auto weapon = Get<EnemyWeapon>("/Keeper");
    EXPECT_TRUE(weapon->CanShoot());
    const Ref<SceneObject> dropped = At("/Keeper/GunHolder/Dropped");
    EXPECT_FALSE(dropped->ActiveSelf());

    // Limpness is caused directly, without a death, and the gun changes over within the call.
    Get<KillableEnemy>("/Keeper")->OnActiveRagdoll();
    EXPECT_FALSE(Armed());
    EXPECT_FALSE(weapon->CanShoot());
    ASSERT_TRUE(dropped->ActiveSelf());
    EXPECT_THAT(dropped->Position(), IsNear(At("/Keeper/GunHolder/DropPlace")->Position(), 1e-3f));

    // Lying in his way: he walks up to it and takes it.
    dropped->Require<Rigidbody>()->SetKinematic(true);
    // Once he walks, his forward is the way he is going, so the gun can be laid on his path.
    ASSERT_TRUE(RunUntil([&] { return Get<EnemyWalkerNavigation>("/Keeper")->Walking(); }, 10));
    // Still his child, the gun would move along with him and he could never reach it.
    dropped->SetParent(nullptr, true);
    dropped->SetPosition(At("/Keeper")->Position() + 0.6f * At("/Keeper")->Forward() + Vector3(0, 0.1f, 0));
    EXPECT_TRUE(RunUntil([&] { return Armed(); }, 10));
    EXPECT_FALSE(dropped->ActiveSelf());
}

TEST_F(ShippedKeeperTest, SeeingThePlayerHeStandsAndFires) {
    ASSERT_TRUE(RunUntil([&] { return Armed(); }, 1));
    const auto weapon = Get<EnemyWeapon>("/Keeper");
    int shots = 0;
    weapon->OnShoot.Subscribe(&listener, [&] { ++shots; });
    const Ref<SceneObject> keeper = At("/Keeper");
    At("/Player")->SetPosition(keeper->Position() + 4.0f * keeper->Forward() + Vector3(0, 0.9f, 0));
    EXPECT_TRUE(RunUntil([&] { return shots > 0; }, 10));
    EXPECT_FALSE(Get<EnemyWalkerNavigation>("/Keeper")->Walking()) << "he stands to shoot";
    // The wait covers both shots, however long he pauses between them.
    EXPECT_TRUE(RunUntil([&] { return weapon->Bullets() == 0; }, 10)) << "his two cartridges";
    Resolve<IGameProgressService>()->OnStartNewDay();
    // Read with no frame in between, before he could fire again.
    EXPECT_EQ(weapon->Bullets(), 2) << "a new life reloads him";
}

TEST_F(ShippedKeeperTest, ABottleMakesHimTurnAndFireAndTheRamDropsHisGun) {
    ASSERT_TRUE(RunUntil([&] { return Armed(); }, 1));
    const auto weapon = Get<EnemyWeapon>("/Keeper");
    int shots = 0;
    weapon->OnShoot.Subscribe(&listener, [&] { ++shots; });
    EXPECT_FALSE(At("/Keeper")->Find<Tolbarrows::Game::IA::Enemy::HittableByItem>()) << "no daze for him";
    // Behind him, out of his view: the bottle turns him round to fire.
    const Ref<SceneObject> keeper = At("/Keeper");
    At("/Player")->SetPosition(keeper->Position() - 4.0f * keeper->Forward() + Vector3(0, 0.9f, 0));
    // Detached, because the reaction has to run on while the test waits for the shot.
    Detach(Get<Tolbarrows::Game::IA::Enemy::HittableByItemWithReactionManager>("/Keeper")->GetHitByItem());
    EXPECT_TRUE(RunUntil([&] { return shots > 0; }, 6));

    Detach(Get<Tolbarrows::Game::IA::Enemy::HittableByRide>("/Keeper")->Hit());
    ASSERT_TRUE(RunUntil([&] { return At("/Keeper/GunHolder/Dropped")->ActiveSelf(); }, 4)) << "limp, he drops it";
    EXPECT_FALSE(Armed());
    // He has fired at least once by now, so a dropped gun with a full load would not match his own
    // count.
    EXPECT_EQ(At("/Keeper/GunHolder/Dropped")->Require<Tolbarrows::Game::Interaction::IShootable>()->Bullets(),
              weapon->Bullets());
    EXPECT_FALSE(At("/Keeper")->FindDescendant("Torch")->ActiveSelf()) << "his torch goes out";
}

} // namespace
} // namespace Testing
