#include "ai/abilities/sight.h"
#include "ai/abilities/walker.h"
#include "ai/attacks/droppable_weapons.h"
#include "ai/attacks/shoot_player.h"
#include "ai/attacks/target_hooks.h"
#include "ai/damage/killable.h"
#include "ai/interaction/take_weapon.h"
#include "ai/support/kennel_world.h"
#include "environment/api/hit_contracts.h"
#include "interaction/api/interactable_component.h"
#include "platform/physics/rigidbody.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::IA::Enemy::Abilities;
using Tolbarrows::Data::DifficultyMode;
using Tolbarrows::Game::Interaction::Grabbable;
using Tolbarrows::Game::Interaction::Weapons::EnemyWeapon;

/// The pick-up copy's gun: its bullets and its refills.
class StandInGun final : public Component,
                         public virtual Tolbarrows::Game::Interaction::IShootable,
                         public virtual Tolbarrows::Game::Interaction::IRechargable {
public:
    COMPONENT(StandInGun, Component, FIELD(bullets));
    int bullets = 0;
    int Bullets() const override { return bullets; }
    void SetBullets(int value) override { bullets = value; }
    void Shoot() override {}
    void Empty() override {}
    void Recharge() override {}
    void Recharge(int) override {}
    void UnCharge(int) override {}
    void Recharge(Ref<SceneObject>, int) override {}
    // Together with SetBullets this is the only way the count changes here. The Recharge
    // overloads, Shoot and UnCharge do nothing, so a refill that went through them would not show
    // in `bullets`.
    void AddAmmo(int amount) override { bullets += amount; }
};

/// The keeper, the Warden's figure with a gun on a holder and a cap, in the empty yard; his gun lies 5 m off. A wall
/// can be put between him and the player, 6 m ahead of him, or behind the player.
const std::string keeperYaml = yardYaml + R"(
- name: Keeper
  template: enemies/warden
  components:
    - SeeMultiTargetAbility: {originTransform: Eyes, layersToCheck: [Default, Player], maxDistance: 15, maxAngleToSee: 90}
    - FaceToTargetRotationModifier: {navMeshAgent: .}
    - ShootPlayerManager:
        enemyWeapon: GunHolder/Gun
        animator: .
        prepareToShootClip: models/warden.glb#Stamp
        stopShootingClip: models/warden.glb#Startle
        animParameterToShoot: dozing
        seeTargetAbility: .
        faceToTarget: .
        killableEnemy: .
        layerToCheckCanShoot: [Default]
    - EnemyTakeWeaponInteractableDetector: {shotGunManager: GunHolder, enemyTakeWeaponTrigger: /TakeBack, enemyWalkerNavigation: .}
    - ShootWeaponFromAnimationEvent: {enemyWeapon: GunHolder/Gun}
  children:
    - name: GunHolder
      components:
        - ShotGunManager:
            weaponGraphics: InHands
            weapon: Gun
            positionToPlaceGrabbableWeaponOnRelease: Drop
            grabbableWeapon: /DroppedGun
            eventToRecharge: GunRecharged
            eventPlayerHasGun: PlayerHasGun
      children:
        - {name: InHands, active: false}
        - {name: Gun, position: [0, 1.3, 0.4], components: [{EnemyWeapon: {bulletPrefab: /Round, shootPoint: ., enemySeeTargetAbility: /Keeper}}]}
        - {name: Drop, position: [0.6, 0.3, 0.5], rotation: [0, 90, 0]}
    - name: CapHolder
      components: [{EnemyElementOutOfRagdollSwitcher: {weaponGraphics: OnHead, weaponOnRagdollGraphics: Loose}}]
      children: [{name: OnHead}, {name: Loose, active: false}]
- name: DroppedGun
  position: [5, 0.2, 0]
  components: [{BoxCollider: {size: [0.1, 0.1, 0.6]}}, {Rigidbody: {isKinematic: true}}, Grabbable, {StandInGun: {bullets: 2}}, Interactable]
- name: TakeBack
  components: [{InteractableByEnemy: {interactable: /DroppedGun}}, {EnemyTakeWeaponTrigger: {interactable: .}}]
- name: Round
  position: [30, 5, 30]
  components: [{SphereCollider: {radius: 0.02}}, {Rigidbody: {useGravity: false, mass: 0.01}}]
- {name: Wall, position: [0, 1.5, 6], active: false, components: [{BoxCollider: {size: [4, 3, 0.2]}}]}
)" + PlayerYaml({0, 0, 4});

class KeeperTest : public EngineTest {
protected:
    // The scene has to be loaded before anything is fetched or subscribed. The counters are
    // attached here, ahead of the first take, so they include every release and shot of a test.
    void SetUp() override {
        Load(keeperYaml);
        Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Medium);
        guns = Get<ShotGunManager>("/Keeper/GunHolder");
        weapon = Get<EnemyWeapon>("/Keeper/GunHolder/Gun");
        killable = Get<KillableEnemy>("/Keeper");
        dropped = At("/DroppedGun");
        killable->Init({});
        Get<EnemyAnimatorAbility>("/Keeper")->Init(Get<EnemyWalkerNavigation>("/Keeper"));
        guns->OnReleaseWeapon.Subscribe(&listener, [this] { ++releases; });
        weapon->OnShoot.Subscribe(&listener, [this] { ++shots; });
    }
    // Looks an event up by the name the scene gives it, such as GunRecharged or PlayerHasGun on
    // the gun holder; the names in the tests must match those in the YAML.
    Ref<ICheckableSimpleEvent> Event(const char* name) {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name);
    }

    Ref<ShotGunManager> guns;
    Ref<EnemyWeapon> weapon;
    Ref<KillableEnemy> killable;
    Ref<SceneObject> dropped;
    int releases = 0;
    int shots = 0;
};

// The count goes from gun to gun: 2 on the lying gun, 2 in the hands after the take, set to 1, 1
// on the dropped gun, 2 after the refill, and 2 in the hands again.
TEST_F(KeeperTest, TwoRagdollsDropTheGunOnceAndTheBulletsTravelWithIt) {
    guns->TakeWeapon();
    EXPECT_TRUE(At("/Keeper/GunHolder/InHands")->ActiveSelf());
    EXPECT_FALSE(dropped->ActiveSelf());
    EXPECT_TRUE(weapon->CanShoot());
    EXPECT_EQ(weapon->Bullets(), 2) << "the lying gun's count";
    // A value other than the lying gun's starting 2 is needed, as otherwise the dropped gun could
    // show the right number without anything having been copied to it.
    weapon->SetBullets(1);

    killable->OnActiveRagdoll();
    // The second ragdoll comes with no take in between, so there is nothing to let go of and the
    // release count stays at 1.
    killable->OnActiveRagdoll();
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(weapon->CanShoot());
    EXPECT_FALSE(At("/Keeper/GunHolder/InHands")->ActiveSelf());
    ASSERT_TRUE(dropped->ActiveSelf());
    EXPECT_THAT(dropped->Position(), IsNear(At("/Keeper/GunHolder/Drop")->Position(), 1e-4f));
    EXPECT_FALSE(dropped->Require<Rigidbody>()->IsKinematic()) << "it falls";
    EXPECT_TRUE(dropped->Require<Interactable>()->Enabled());
    EXPECT_EQ(dropped->Require<StandInGun>()->bullets, 1);

    // The refill arrives while the gun lies on the ground, so it must reach the pick-up's count
    // and then come along with the next take.
    Event("GunRecharged")->Achieve();
    EXPECT_EQ(dropped->Require<StandInGun>()->bullets, 2) << "a refill adds one, wherever the gun is";
    guns->TakeWeapon();
    EXPECT_EQ(weapon->Bullets(), 2);
    killable->OnActiveRagdoll();
    EXPECT_EQ(releases, 2) << "each take listens to the next ragdoll";

    // From this event on a take has no effect: the weapon stays unable to fire although the
    // ragdoll before it has left the gun in the scene.
    Event("PlayerHasGun")->Achieve();
    guns->TakeWeapon();
    EXPECT_FALSE(weapon->CanShoot()) << "in the player's hand it never changes hands";
}

// No gun is taken here, so the two caps change places on the ragdoll's events alone, whatever the
// state of the weapon.
TEST_F(KeeperTest, TheCapFallsOffWhileLimpAndComesBackWithHim) {
    killable->OnActiveRagdoll();
    EXPECT_FALSE(At("/Keeper/CapHolder/OnHead")->ActiveSelf());
    EXPECT_TRUE(At("/Keeper/CapHolder/Loose")->ActiveSelf());
    killable->OnRestoreRagdoll();
    EXPECT_TRUE(At("/Keeper/CapHolder/OnHead")->ActiveSelf());
    EXPECT_FALSE(At("/Keeper/CapHolder/Loose")->ActiveSelf());
}

TEST_F(KeeperTest, HeTakesTheGunWalkingCloserThanItsDistanceAndNotRunningOrHeldOrStopped) {
    const auto detector = Get<EnemyTakeWeaponInteractableDetector>("/Keeper");
    const auto walker = Get<EnemyWalkerNavigation>("/Keeper");
    int reports = 0;
    // What is reported is the /TakeBack trigger, which refers to the gun, and not the gun itself;
    // the distance, though, is tested by moving the gun.
    detector->OnInteractionDetected.Subscribe(&listener, [&](const Ref<IInteractableByEnemy>& taken, Vector3, bool) {
        EXPECT_EQ(taken, Ref<IInteractableByEnemy>(Get<InteractableByEnemy>("/TakeBack")));
        ++reports;
    });
    struct Case {
        float distance;
        bool running;
        bool checking;
        bool gunLying;
        bool reported;
    };
    // Only the first case reports. Each of the others differs from it in one value, so a failure
    // points to one condition. At exactly 1.5 m the gun is already too far.
    for (const Case& test : {Case{1.4f, false, true, true, true}, Case{1.5f, false, true, true, false},
                             Case{1.4f, true, true, true, false}, Case{1.4f, false, false, true, false},
                             Case{1.4f, false, true, false, false}}) {
        SCOPED_TRACE(Format("at {0} m, running {1}, checking {2}, lying {3}", test.distance, test.running,
                            test.checking, test.gunLying));
        // The gun is placed anew from where the keeper stands now, as he may have moved during an
        // earlier case.
        dropped->SetPosition(At("/Keeper")->Position() + Vector3(test.distance, 0, 0));
        dropped->SetActive(test.gunLying);
        walker->BeginAbility(test.running);
        if (test.checking)
            detector->BeginAbility();
        else
            detector->StopAbility();
        // The count is cleared after the detector has been started or stopped, so that only the
        // single frame below is judged.
        reports = 0;
        RunFrames(1);
        EXPECT_EQ(reports > 0, test.reported);
    }
}

// Both ways of firing from a clip are tried while the gun lies on the ground. Time then runs on
// for 1.2 s, so that a shot that comes late is counted too. After the next take one shot turns the
// 2 bullets into 1.
TEST_F(KeeperTest, ADroppedGunDoesNotFireFromTheClips) {
    const auto clips = Get<ShootWeaponFromAnimationEvent>("/Keeper");
    guns->TakeWeapon();
    killable->OnActiveRagdoll();
    clips->TryShootWeapon();
    clips->ShootWeapon();
    Run(1.2f);
    EXPECT_EQ(shots, 0);
    guns->TakeWeapon();
    clips->TryShootWeapon();
    Run(1.2f);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(weapon->Bullets(), 1);
}

class ShootPlayerTest : public KeeperTest {
protected:
    // The base setup comes first, because it loads the scene that everything here is fetched from.
    // The sight is started and the gun taken before the wait, so each test begins with an armed
    // keeper who sees the player.
    void SetUp() override {
        KeeperTest::SetUp();
        shooter = Get<ShootPlayerManager>("/Keeper");
        shooter->OnReact.Subscribe(&listener, [this] { ++reacts; });
        shooter->OnEndReaction.Subscribe(&listener, [this] { ++ends; });
        sight = Get<SeeMultiTargetAbility>("/Keeper");
        sight->BeginAbility();
        guns->TakeWeapon();
        ASSERT_TRUE(RunUntil([&] { return sight->SeeTarget(); }, 1));
    }
    // The scene names `dozing` as the shooting parameter, so this flag stands for the raised
    // weapon in these tests.
    bool Aiming() { return Get<Animator>("/Keeper")->GetBool("dozing"); }

    Ref<ShootPlayerManager> shooter;
    Ref<SeeMultiTargetAbility> sight;
    int reacts = 0;
    int ends = 0;
};

TEST_F(ShootPlayerTest, AWallBetweenRefusesTheShotAndAWallBehindThePlayerDoesNot) {
    At("/Wall")->SetActive(true);
    // The keeper is at z 0 and the player at z 4, so the wall at 2 cuts the line between them,
    // while at 6 it stands 2 m behind the player.
    At("/Wall")->SetPosition({0, 1.5f, 2});
    RunFrames(2);
    Await(shooter->ManageEnemyReaction({}));
    EXPECT_EQ(reacts, 0);
    EXPECT_FALSE(Aiming());

    At("/Wall")->SetPosition({0, 1.5f, 6});
    RunFrames(2);
    // The task is kept and not awaited, so that frames can pass while he aims. OnReact is raised
    // before the call returns, which is why the count can be read at once.
    const Task<> run = shooter->ManageEnemyReaction({});
    EXPECT_EQ(reacts, 1) << "the ray stops at the player";
    RunFrames(2);
    EXPECT_TRUE(Aiming());
    // The test fires the shot itself, in the place of the clip's event, while the weapon is
    // raised.
    Get<ShootWeaponFromAnimationEvent>("/Keeper")->ShootWeapon();
    Await(run);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(Aiming());
    EXPECT_FALSE(shooter->Shooting());
}

TEST_F(ShootPlayerTest, AnEmptyWeaponPausesSevenTenthsOfASecondWithoutAim) {
    weapon->SetBullets(0);
    const Task<> run = shooter->ManageEnemyReaction({});
    EXPECT_EQ(reacts, 1);
    Await(shooter->ManageEnemyReaction({}));
    EXPECT_EQ(reacts, 1) << "a second run during the first completes at once";
    // The two checks close in on the 0.7 s: after 0.65 s the pause still runs, and after 0.75 s it
    // is over. OnReact is raised for it but OnEndReaction is not.
    Run(0.65f);
    EXPECT_FALSE(run.IsCompleted());
    EXPECT_FALSE(Aiming());
    Run(0.1f);
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(shooter->Shooting());

    CancellationSource cancel;
    // Cancelling must end the task and also clear the shooting state, since a run that finds that
    // state set returns without doing anything.
    const Task<> cancelled = shooter->ManageEnemyReaction(cancel.Token());
    cancel.Cancel();
    RunFrames(2);
    EXPECT_TRUE(cancelled.IsCompleted());
    EXPECT_FALSE(shooter->Shooting()) << "a cancelled pause does not leave him refusing every later run";
}

TEST_F(ShootPlayerTest, LosingThePlayerStopsTheTurnAndADeathClearsTheAim) {
    const auto face = Get<FaceToTargetRotationModifier>("/Keeper");
    const Task<> run = shooter->ManageEnemyReaction({});
    EXPECT_TRUE(face->Rotating());
    // The loss is announced by hand while the player stays where he was. It stops the turning at
    // once but not the reaction, which goes on to lower the weapon.
    sight->OnTargetLost();
    EXPECT_FALSE(face->Rotating());
    Await(run);
    EXPECT_EQ(ends, 1) << "lowered after the aiming time";
    EXPECT_EQ(shots, 0);

    const Task<> second = shooter->ManageEnemyReaction({});
    Run(0.5f);
    // He dies half a second into the aim. The pose and the shooting state are cleared, but the end
    // count stays at the 1 from the first run.
    killable->SetIsAlive(false);
    Await(second);
    EXPECT_FALSE(Aiming()) << "the pose ends with the aim";
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(shooter->Shooting());
}

/// A hittable that refuses every hit at once, as a busy one does, or takes it for a second.
class StandInHittable final : public Component, public virtual Tolbarrows::Game::IA::Enemy::IHittableByProjectil {
public:
    COMPONENT(StandInHittable, Component, FIELD(refuse));
    bool refuse = false;
    int hits = 0;
    bool IsHit() const override { return false; }
    Task<> Hit() override { return Hit(1); }
    // When refusing, nothing is awaited, so the restore is raised before the call returns to its
    // caller. Otherwise it comes after `time` seconds, which is 1 for the overload without an
    // argument. The hit is counted in both cases.
    Task<> Hit(float time) override {
        ++hits;
        if (!refuse)
            co_await Wait::Seconds(time);
        OnRestoreFromHit();
    }
};

/// The environment's own hittable of the object.
class StandInPlainHittable final : public Component, public virtual Tolbarrows::Game::Environment::IHittable {
public:
    COMPONENT(StandInPlainHittable, Component);
    int hits = 0;
    Task<> Hit() override {
        ++hits;
        co_return;
    }
};

const std::string friendsYaml = yardYaml + R"(
- name: Friend
  template: enemies/warden
  position: [3, 0, 0]
  # Its only environment hittable is the stand-in.
  remove: [HittableByProjectil]
  components:
    - AITargetBehaviour: {feetPos: ., targetCollidersCheckPositionFree: {Collider: ., CheckPosition: Eyes}}
    - StandInPlainHittable
    - {HitLikeProjectilOnAITargetBehaviourBeHit: {aiTargetBehaviour: ., hittableByProjectil: Stun}}
    - {HitHittableOnAITargetBehaviourBeHit: {aiTargetBehaviour: .}}
    - {StopAndAnimationOnAITargetBehaviourBeCatched: {aiTargetBehaviour: ., enemyAnimator: ., animatorStateName: Startle}}
    - {FinishCatchTargetBehaviourOnKillableResurrect: {killableEnemy: ., targetBehaviour: .}}
    - {SetTargetVisibleOnInteract: {targetBehaviour: ., setVisible: true}}
  children: [{name: Stun, components: [{StandInHittable: {refuse: true}}]}]
)" + PlayerYaml({0, 0, -10});

class TargetHooksTest : public EngineTest {
protected:
    // The difficulty is set after the load, so this first scene started without it; a test that
    // depends on the mode at the start has to load again.
    void SetUp() override {
        Load(friendsYaml);
        Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Ghost);
        RunFrames(1);
        target = Get<AITargetBehaviour>("/Friend");
        Get<KillableEnemy>("/Friend")->Init({});
        Get<EnemyAnimatorAbility>("/Friend")->Init(Get<EnemyWalkerNavigation>("/Friend"));
    }
    Ref<AITargetBehaviour> target;
};

// Alive stands for being catchable: a catch clears it and the end of a hit sets it again. Three
// ways back are followed: a refused hit within the same call, a hit of one second, and a
// resurrection without a hit.
TEST_F(TargetHooksTest, ACaughtFriendStopsAndYelpsAndIsCatchableAgainAfterARefusedOrAnEndedHit) {
    target->OnCatch({});
    EXPECT_FALSE(target->Alive());
    RunFrames(1);
    EXPECT_EQ(Get<Animator>("/Friend")->CurrentStateName(), "Startle");

    target->OnHit();
    EXPECT_TRUE(target->Alive()) << "the refused hit restored it at once";
    EXPECT_EQ(Get<StandInHittable>("/Friend/Stun")->hits, 1);
    EXPECT_EQ(Get<StandInPlainHittable>("/Friend")->hits, 1) << "the object's own hittable is hit as well";

    Get<StandInHittable>("/Friend/Stun")->refuse = false;
    target->OnCatch({});
    target->OnHit();
    // Half a second into the one-second hit the friend is still caught; one more second takes it
    // past the end.
    Run(0.5f);
    EXPECT_FALSE(target->Alive());
    Run(1);
    EXPECT_TRUE(target->Alive());

    target->OnCatch({});
    Get<KillableEnemy>("/Friend")->OnResurrect();
    EXPECT_TRUE(target->Alive()) << "a return finishes the catch";
}

TEST_F(TargetHooksTest, OnGhostAFriendStartsUnseenAndAnInteractionShowsIt) {
    // With Ghost already chosen the scene is loaded a second time, so that the friend starts under
    // it. The friend is fetched again by path, because `target` belongs to the first scene.
    Load(friendsYaml, "Second");
    EXPECT_FALSE(Get<AITargetBehaviour>("/Friend")->IsVisible());
    Await(Get<SetTargetVisibleOnInteract>("/Friend")->DoOnInteract({}));
    EXPECT_TRUE(Get<AITargetBehaviour>("/Friend")->IsVisible());
}

} // namespace
} // namespace Testing
