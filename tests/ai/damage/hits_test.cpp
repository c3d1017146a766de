/*
 * Drives the Warden and a charger through the blows that can reach them: thrown items, shots,
 * rams, explosions, traps, shocks and walls. A test takes components by object path, triggers a
 * hit by a direct call or by real physics, then moves simulated time on with RunFrames, Run or
 * RunUntil until the reaction shows. Results are read from the hit flags, the killable's alive
 * state, the recorded sounds and the message line. Hits that run as tasks are detached, so their
 * first effects can be checked before a frame passes and the later ones after waiting.
 */
#include "ai/abilities/charge.h"
#include "ai/abilities/enemy_animator.h"
#include "ai/abilities/walker.h"
#include "ai/attacks/stunners.h"
#include "ai/damage/death_reactions.h"
#include "ai/damage/electrocution.h"
#include "ai/damage/hits.h"
#include "ai/damage/traps.h"
#include "ai/damage/wall_hits.h"
#include "ai/support/enemy_world.h"
#include "interaction/api/weapons.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::IA::Enemy;
using namespace Tolbarrows::Game::IA::Enemy::Abilities;
using Tolbarrows::Data::DifficultyMode;

/// Something the player has thrown.
class ThrownThing final : public Component,
                          public NullGrabbable,
                          public virtual ::Tolbarrows::Game::Interaction::IThrowable {
public:
    COMPONENT(ThrownThing, Component);
};

/// A trap on the floor that holds nothing of its own.
class FloorTrap final : public Component, public virtual ::Tolbarrows::Game::Interaction::ITrap {
public:
    COMPONENT(FloorTrap, Component);
    // Does nothing, because the trap message test only needs a trap that can be present or absent
    // and never springs it.
    void ForceTrap() override {}
};

/// The shipped Warden in an empty yard, the player 10 m behind him, a bottle and a pebble that is no item.
const std::string yardYaml = R"(
- {name: Bindings, components: [{EnemyWorldBindings: {player: /Player, settings: /Settings}}]}
- name: Settings
  components: [{Settings: {intLabelProperties: [{label: Difficulty}]}}]
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [30, 1, 30]}}]
- {name: Warden, template: enemies/warden}
- name: Bottle
  layer: Items
  position: [3, 1.2, 0.05]
  components:
    - Rigidbody: {mass: 0.4, isKinematic: true}
    - CapsuleCollider: {radius: 0.04, height: 0.26}
    - ThrownThing
- name: Pebble
  position: [-3, 0.2, 0]
  components: [{SphereCollider: {radius: 0.05}}]
- {name: Line, components: [CanvasGroup, MessageLine]}
)";

class EnemyHitsTest : public EngineTest {
protected:
    // The scene is loaded first because the lookups go by object path. The animator is given its
    // walker before StartWalking(false), and the two frames leave him standing still when a test
    // begins.
    void SetUp() override {
        Load(yardYaml + PlayerYaml({0, 0, -10}));
        Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Medium);
        animator = Get<EnemyAnimatorBasic>("/Warden");
        walker = Get<EnemyWalkerNavigation>("/Warden");
        killable = Get<KillableEnemy>("/Warden");
        killable->Init({});
        animator->Init(walker);
        animator->StartWalking(false);
        RunFrames(2);
    }

    /// A contact of the Warden's body with `other` at `speed`.
    void Touch(std::string_view other, float speed) {
        // The contact is filled in by hand, so the kinematic bottle can hit him from where it
        // hangs, without a physics step.
        Collision contact;
        contact.thisCollider = Get<CapsuleCollider>("/Warden");
        contact.collider = At(other)->Find<Collider>();
        contact.object = At(other);
        // With only x set, the length of the vector is `speed` itself, so 2 and 2.01 fall on
        // either side of the limit.
        contact.relativeVelocity = {speed, 0, 0};
        Get<HittableByItem>("/Warden")->OnCollisionEnter(contact);
    }

    // Gives the running total for the test, not the sounds since the last call, so a silent second
    // hit shows as an unchanged number.
    int Played(const std::string& sound) const {
        const auto& played = Resolve<IAudioProvider>().As<RecordingAudio>()->played;
        return static_cast<int>(std::ranges::count(played, sound));
    }
    bool Achieved(const std::string& name) const {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name)->Achieved();
    }
    // This is a reference to the live list. A test that wants the size from before a call must
    // copy it first.
    const std::vector<std::string>& Shown() const { return Get<MessageLine>("/Line")->shown; }

    Ref<EnemyAnimatorBasic> animator;
    Ref<EnemyWalkerNavigation> walker;
    Ref<KillableEnemy> killable;
};

TEST_F(EnemyHitsTest, OnlyAThrownItemFasterThanTwoMetresASecondDazesTheWarden) {
    const auto item = Get<HittableByItem>("/Warden");
    // Each of these two contacts lacks one condition: the bottle is a thrown item but not fast
    // enough, the pebble is fast enough but no thrown item.
    Touch("/Bottle", 2);
    Touch("/Pebble", 6);
    EXPECT_FALSE(item->Hitted()) << "exactly 2 is a bottle set down; a pebble is no item";
    Touch("/Bottle", 2.01f);
    EXPECT_TRUE(item->Hitted());
    RunFrames(5);
    EXPECT_TRUE(animator->Disabled()) << "dazed";
    EXPECT_TRUE(killable->IsAlive()) << "standing, he is only dazed";
    EXPECT_EQ(Played("WardenGrunt"), 1);
    EXPECT_TRUE(Achieved("WardenBottled"));
    Touch("/Bottle", 5);
    EXPECT_EQ(Played("WardenGrunt"), 1) << "a second bottle while dazed does nothing";
    // The 10 is only an upper limit on the wait. The bottle after it must be taken, which shows
    // that the refusal above came from the daze and not from a hit that counts once.
    ASSERT_TRUE(RunUntil([&] { return !item->Hitted(); }, 10));
    EXPECT_FALSE(animator->Disabled());
    Touch("/Bottle", 5);
    EXPECT_EQ(Played("WardenGrunt"), 2);
}

TEST_F(EnemyHitsTest, ABottleThrownAtTheWardenBentUnderTheMainKnocksHimDown) {
    // This parameter makes the difference to the test before: standing he is dazed and stays
    // alive, bent he goes down.
    animator->Animator()->SetBool("crouch", true);
    const auto bottle = Get<Rigidbody>("/Bottle");
    // The scene holds the bottle kinematic, so it must be released before a velocity can carry it.
    // From x = 3 at 8 m/s it needs about 0.375 s to the origin, well within the 2 s limit. Here
    // the contact comes from physics and not from Touch.
    bottle->SetKinematic(false);
    bottle->SetVelocity({-8, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return Get<HittableByItem>("/Warden")->Hitted(); }, 2)) << "the bottle reaches him";
    ASSERT_TRUE(RunUntil([&] { return !killable->IsAlive(); }, 3));
    ASSERT_TRUE(RunUntil([&] { return killable->IsAlive(); }, 15)) << "for a while only";
}

TEST_F(EnemyHitsTest, AShotDownsTheWardenOnceAtATimeAndCriesOutOnlyWhileHeLives) {
    const auto shot = Get<HittableByProjectil>("/Warden");
    // All three events write to one list, so their order is checked along with their number.
    std::vector<std::string> told;
    shot->OnHit.Subscribe(&listener, [&] { told.push_back("hit"); });
    shot->OnTemporarilyHit.Subscribe(&listener, [&](float time) { told.push_back(Format("for {0}", time)); });
    shot->OnRestoreFromHit.Subscribe(&listener, [&] { told.push_back("restored"); });
    // The task runs up to its first wait inside the call. That is why both messages and the cry
    // can be expected on the next lines, before any frame.
    Detach(shot->Hit());
    EXPECT_EQ(told, (std::vector<std::string>{"hit", "for 15"}));
    EXPECT_EQ(Played("WardenPain"), 1);
    RunFrames(5);
    // The task is kept instead of detached, because a refusal is recognised by its being complete
    // already. A hit that was taken would still be waiting for his recovery.
    const Task<> refused = shot->Hit();
    EXPECT_TRUE(refused.IsCompleted()) << "a second shot while down is refused at once";
    EXPECT_EQ(told.size(), 2u);
    // The fall comes some frames after the hit is told, so it is waited for. Without this step the
    // wait for his recovery would not prove that he had been down.
    ASSERT_TRUE(RunUntil([&] { return !killable->IsAlive(); }, 5));
    ASSERT_TRUE(RunUntil([&] { return !shot->IsHit(); }, 30));
    EXPECT_EQ(told.back(), "restored");

    // He is killed without a hit, so the ram below meets a dead Warden. The count of cries must
    // stay at the 1 from the shot.
    killable->Die(false);
    Detach(Get<HittableByRide>("/Warden")->Hit());
    EXPECT_EQ(Played("WardenPain"), 1);
}

TEST_F(EnemyHitsTest, ARamWhileStillDownFromTheLastIsIgnored) {
    const auto ram = Get<HittableByRide>("/Warden");
    int hits = 0;
    ram->OnHit.Subscribe(&listener, [&] { ++hits; });
    Detach(ram->Hit());
    // Thirty frames put the second ram in the middle of the first one's time, where IsHit is still
    // true. It must be dropped and not queued, so the count stays at 1.
    RunFrames(30);
    Detach(ram->Hit());
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(ram->IsHit());
    ASSERT_TRUE(RunUntil([&] { return !ram->IsHit(); }, 30));
    Detach(ram->Hit());
    EXPECT_EQ(hits, 2);
}

TEST_F(EnemyHitsTest, AnExplosionKillsTheWardenForGood) {
    Get<HittableByExplosion>("/Warden")->HitByExplosion();
    RunFrames(5);
    EXPECT_FALSE(killable->IsAlive());
    Get<HittableByExplosion>("/Warden")->HitByExplosion();
    // The second explosion strikes a dead Warden, and 90 s is far longer than the 15 s told for a
    // shot. A timed recovery started by either explosion would show by then.
    Run(90);
    EXPECT_FALSE(killable->IsAlive());
}

TEST_F(EnemyHitsTest, AHitThatFailsIsLoggedAndTheNextOneIsTaken) {
    Load(R"(
- {name: Broken, components: [HittableByProjectil]}
)");
    // The object has no EnemyHitter, so the hit fails after it has begun. Were the flag left set
    // by the failure, the next hit would be refused as one that comes while he is down.
    const auto shot = Get<HittableByProjectil>("/Broken");
    Detach(shot->Hit());
    EXPECT_FALSE(TakeErrors().empty()) << "no hitter: the error is logged";
    EXPECT_FALSE(shot->IsHit()) << "and the flag does not stay set";
    int hits = 0;
    shot->OnHit.Subscribe(&listener, [&] { ++hits; });
    Detach(shot->Hit());
    // OnHit is told before the step that fails, so the second hit is counted although it ends in
    // an error as well.
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(TakeErrors().empty());
}

TEST_F(EnemyHitsTest, TheWardensDeathSilencesHisBreathingUntilHeIsUp) {
    const Ref<SceneObject> breath = At("/Warden/Breath");
    EXPECT_TRUE(breath->ActiveSelf());
    // The hitter is called directly, so the breathing is shown to follow his death and recovery
    // themselves and not one kind of hit.
    Detach(Get<EnemyHitter>("/Warden")->GetDeadlyHit(true, "", 3));
    ASSERT_TRUE(RunUntil([&] { return !killable->IsAlive(); }, 5));
    EXPECT_FALSE(breath->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return killable->IsAlive(); }, 15));
    EXPECT_TRUE(breath->ActiveSelf());
}

TEST_F(EnemyHitsTest, TheTrapMessageShowsNearOrWhenTheTrapIsInSightInWholeSeconds) {
    Load(R"(
- {name: Trap, components: [{BoxCollider: {isTrigger: true, center: [0, 0.25, 0], size: [0.9, 0.5, 0.9]}}, FloorTrap]}
)");
    const auto trappable = Get<Trappable>("/Warden");
    struct Case {
        float distance;
        bool trapThere;
        bool shown;
    };
    // The first two cases bracket the distance limit with no trap active: 5.0 m still shows the
    // message, 5.1 m does not. The third keeps 5.1 m and only adds the trap, so sight alone must
    // bring the message.
    for (const Case& c : {Case{5.0f, false, true}, Case{5.1f, false, false}, Case{5.1f, true, true}}) {
        // The distance is from his feet to the middle of the player's body.
        const Vector3 feet = At("/Warden")->Position();
        const float rise = 0.9f - feet.y;
        // Solves the distance for z. With his feet at height 0 the rise is 0.9, so 5 m needs z =
        // -sqrt(25 - 0.81), about -4.92. Using -5 would give about 5.08 m and miss the limit.
        At("/Player")->SetPosition({0, 0.9f, -std::sqrt(c.distance * c.distance - rise * rise)});
        At("/Trap")->SetActive(c.trapThere);
        RunFrames(2);
        const size_t before = Shown().size();
        trappable->OnBeTrapped(24.6f);
        EXPECT_EQ(Shown().size(), before + (c.shown ? 1 : 0)) << c.distance << " m, trap " << c.trapThere;
    }
    // 24.6 is rounded to 25; cutting off the fraction would give 24.
    EXPECT_EQ(Shown().front(), "The Warden is caught: 25 s");
}

TEST_F(EnemyHitsTest, TheShockMessageShowsOnlyWhileTheWardenLives) {
    const auto shock = Get<ElectrocutableEnemyDisableTemp>("/Warden");
    shock->OnTemporarilyElectrocuted(8);
    // An ASSERT, because the next line reads the first entry and must not run on an empty list.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "Stunned for 8 s");
    killable->Die(false);
    shock->OnTemporarilyElectrocuted(8);
    EXPECT_EQ(Shown().size(), 1u);
}

/// A charger dazed for 12 s when its tackle meets a wall.
const std::string chargerYaml = R"(
- name: Pony
  layer: Enemy
  position: [5, 0, 5]
  components:
    - NavMeshAgent: {}
    - CapsuleCollider: {center: [0, 0.7, 0], radius: 0.4, height: 1.4}
    - AggresivePigNavigation: {agent: ., capsuleCollider: .}
    - SeeTargetAbility: {layersToCheck: [Default, Player], originTransform: .}
    - Animator: {controller: {parameters: [{name: walkSpeed, type: Float}, {name: isAlive, type: Bool}], layers: [{name: Base, states: [{name: Walk}, {name: Dazed}, {name: GetUp}]}]}}
    - EnemyAnimatorBasic: {animator: ., killPosition: ., enemyCapsuleCollider: .}
    - KillableEnemy
    - EnemyDisabler
    - EnemyDeathManager
    - EnemyHitter: {enemyAnimatorAbility: ., enemyDisabler: ., killableEnemy: ., enemyDeath: .}
    - EnemyTackleAttack: {enemyEyes: .}
    - TackleHitWallDisableTemp: {enemyHitter: ., dieStateName: Dazed, recoverStateName: GetUp, disableTime: 12, hitAudioName: PonyHitRail}
)";

TEST_F(EnemyHitsTest, ATackleIntoAWallEndsAtOnceAndDazesTheChargerForItsTime) {
    Load(chargerYaml);
    const auto tackle = Get<EnemyTackleAttack>("/Pony");
    const auto wall = Get<TackleHitWallDisableTemp>("/Pony");
    const auto pony = Get<KillableEnemy>("/Pony");
    pony->Init({});
    Get<EnemyAnimatorBasic>("/Pony")->Init(Get<AggresivePigNavigation>("/Pony"));
    // Starts as true so that the check below also fails if the death is never told.
    bool tacklingAtDeath = true;
    // The flag is sampled at the moment of death, since looking later could not tell whether the
    // charge ended before or after it.
    pony->OnBeKilled.Subscribe(&listener, [&] { tacklingAtDeath = tackle->Tackling(); });
    tackle->DoTackle();
    ASSERT_TRUE(tackle->Tackling());
    Detach(wall->HitWall());
    EXPECT_FALSE(tackle->Tackling()) << "the charge stops at the wall";
    EXPECT_EQ(Played("PonyHitRail"), 1);
    ASSERT_TRUE(RunUntil([&] { return !pony->IsAlive(); }, 2));
    EXPECT_FALSE(tacklingAtDeath);
    Detach(wall->HitWall());
    EXPECT_EQ(Played("PonyHitRail"), 1) << "a dazed charger hears no second wall";
    // Brackets the 12 s of the daze, counted from the moment he is seen down: still down after
    // 10.5 s, up again before 16.5 s.
    Run(10.5f);
    EXPECT_FALSE(pony->IsAlive());
    ASSERT_TRUE(RunUntil([&] { return pony->IsAlive(); }, 6));
    EXPECT_FALSE(wall->Hitted());
}

} // namespace
} // namespace Testing
