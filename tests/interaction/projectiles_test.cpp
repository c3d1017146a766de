/*
 * Fires rounds in small scenes written as text and checks how the gun counts them, where they fly
 * and what they do to whatever they strike. Test doubles stand in for the enemy's sight, bodies,
 * rails, board squares and game progress. The first fixture loads an armed enemy as a second scene
 * beside the player's level and fires through its gun; the second launches copies of rounds by
 * hand at a bell or a wall. The tests step frames between a shot and the checks on its flight or
 * impact, and the last one sends walking agents through trigger rails instead.
 */
#include "ai/api/damage.h"
#include "ai/api/targets.h"
#include "app/null_services.h"
#include "interaction/support/items_world.h"
#include "interaction/weapons/projectiles.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "puzzles/api/starting_puzzles.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;
using namespace Tolbarrows::Game::Interaction::Weapons;
using Tolbarrows::Game::IA::Enemy::IEnemySeeTarget;
using Tolbarrows::Game::IA::Enemy::ITarget;

/// An enemy's sight that sees what the test says.
class TestSight final : public Component, public virtual IEnemySeeTarget {
public:
    // Empty until a test assigns it. SeeTarget and CurrentTarget both read this one field, so they
    // cannot disagree, and leaving it empty is how a test gets a straight shot.
    Ref<ITarget> target;
    COMPONENT(TestSight, Component);
    void BeginAbility() override {}
    void StopAbility() override {}
    void ModifySeeAngle(float) override {}
    bool SeeTarget() const override { return static_cast<bool>(target); }
    Ref<ITarget> CurrentTarget() const override { return target; }
    Ref<Transform> OriginPoint() const override { return Owner(); }
    float MaxDistanceToSee() const override { return 20; }
    void SetMaxDistanceToSee(float) override {}
    float AngleToSee() const override { return 60; }
    void SetAngleToSee(float) override {}
};

/// The enemy's side of a shot: fires its weapon from its own update, as the shooting attack does.
class TestTrigger final : public Component {
public:
    Ref<EnemyWeapon> weapon;
    // Shots still to fire at the next update. Setting 2 makes two Shoot calls within one frame,
    // and the loop leaves 0 behind, so later frames fire nothing until a test sets it again.
    int shots = 0;
    COMPONENT(TestTrigger, Component, FIELD(weapon), FIELD(shots));
    void Update() override {
        for (; shots > 0; --shots)
            weapon->Shoot();
    }
};

/// Counts the hits and shocks it takes.
class TestEnemyBody final : public Component,
                            public virtual ::Tolbarrows::Game::IA::Enemy::IHittableByProjectil,
                            public virtual ::Tolbarrows::Game::Environment::IElectrocutable {
public:
    int hits = 0;
    int shocks = 0;
    COMPONENT(TestEnemyBody, Component);
    bool IsHit() const override { return hits > 0; }
    // The amount is dropped and the call goes on to the overload below, so a hit counts once
    // whichever of the two is used.
    Task<> Hit(float) override { return Hit(); }
    Task<> Hit() override {
        // The impulse test reads the count right after the collision call, with no frame in
        // between, so nothing may be awaited before this.
        ++hits;
        co_return;
    }
    bool Electrocuted() const override { return shocks > 0; }
    Task<> Electrocute() override {
        ++shocks;
        co_return;
    }
    Task<> Electrocute(float) override { return Electrocute(); }
};

/// A rail that a running animal breaks through.
class TestRail final : public Component, public virtual ::Tolbarrows::Game::IA::Enemy::IHittableByRide {
public:
    // A count rather than a flag, because the gallop test expects exactly 1 and a second strike in
    // the same passage has to show.
    int hits = 0;
    COMPONENT(TestRail, Component);
    bool IsHit() const override { return hits > 0; }
    Task<> Hit(float) override { return Hit(); }
    Task<> Hit() override {
        ++hits;
        co_return;
    }
};

/// A square of the board, which counts its checks.
class TestSquare final : public Component, public virtual ::Tolbarrows::Game::Puzzles::IBoardSquare {
public:
    // Uncheck and EnemyUncheck leave this alone, so it only grows, and tests compare it with a
    // running total or with its value before a shot.
    int checks = 0;
    COMPONENT(TestSquare, Component);
    int Row() const override { return 0; }
    void SetRow(int) override {}
    int Column() const override { return 0; }
    void SetColumn(int) override {}
    bool Checked() const override { return checks > 0; }
    bool AccessibleFromUp() const override { return true; }
    bool AccessibleFromDown() const override { return true; }
    bool AccessibleFromRight() const override { return true; }
    bool AccessibleFromLeft() const override { return true; }
    Vector3 SquarePositionToInteract() const override { return {}; }
    void Check() override { ++checks; }
    void Uncheck() override {}
    void EnemyUncheck() override {}
    void PreCheck() override {}
};

/// Lives that the test starts.
class TestProgress final : public Service, public virtual IGameProgressService {
public:
    Ref<IGameProgressItem> CurrentGame() const override { return {}; }
    void InitializeGame(CancellationToken) override {}
    Task<> OnStartLocation(Location, CancellationToken) override { co_return; }
    // Raises the new-life event inside the call. The gun's reloader answers it, so the test can
    // read the new bullet count on the next line.
    void OnStartNewDay() override { OnNewLifeStarts(); }
};

// Sits in the player's level, which LoadEnemy loads first, so the progress service is bound before
// the enemy's scene comes in.
class ProgressBindings final : public Installer {
public:
    COMPONENT(ProgressBindings, Installer);
    void InstallBindings(Container& container) override { container.Bind<IGameProgressService>().To<TestProgress>(); }
};

/// The bell in the yard: one of its three weathervane headings shows after each shot, and it rings.
constexpr const char* bell = R"(
- name: Bell
  position: [0, 1.5, 6]
  components:
    - BoxCollider: {size: [1, 1, 0.2]}
    - WeaponTarget
    - ActiveObjectOnGetShot: {objectsToActive: [North, East, South]}
    - PlaySoundOnGetShot: {audioName: BellRing, playOnce: true, noiseIntensity: Strong}
    - CheckSquareOnGetShot: {boardSquare: .}
    - TestSquare
  children: [{name: North}, {name: East, active: false}, {name: South, active: false}]
)";

// Keeps the gun and a log of its counts for tests that fire through the enemy. Each test has to
// call LoadEnemy first: the scene and weapon references are empty until then.
class ProjectilesTest : public ItemsTest {
protected:
    /// The armed enemy in a scene of its own, added to the player's, 4 m ahead and facing the player.
    void LoadEnemy(const std::string& extra = "") {
        // `extra` is appended to the player's level, not to the enemy's scene loaded after it.
        LoadLevel(std::string(R"(
- name: Progress
  components: [ProgressBindings]
)") + extra);
        // The half turn of the enemy carries over to its gun: the local offset of 0.3 along z
        // points back towards the player, which puts the shoot point at z 4 - 0.3 = 3.7 and makes
        // "straight on" the direction (0, 0, -1). The round at /Round is the template that the gun
        // copies, parked far from the line of fire.
        enemyScene = Load(R"(
- name: Enemy
  position: [0, 0, 4]
  rotation: [0, 180, 0]
  components:
    - TestSight
    - TestTrigger: {weapon: Gun}
    - WeaponReloaderOnStartNewDay: {enemyWeapon: Gun, bulletsAmount: 3}
  children:
    - name: Gun
      position: [0, 1.2, 0.3]
      components: [{EnemyWeapon: {bulletPrefab: /Round, shootPoint: ., cadence: 1, shootForce: 0.3}}]
- name: Round
  position: [30, 5, 30]
  components: [{SphereCollider: {radius: 0.02}}, {Rigidbody: {useGravity: false, mass: 0.01}}, Projectil]
)",
                          "Armoury");
        weapon = Get<EnemyWeapon>("/Enemy/Gun");
        // Records the count at the moment the event is raised, so a test can tell it from the
        // count after the shot: the first shot logs 1, while Bullets() reads 0 once TryShoot has
        // returned.
        weapon->OnShoot.Subscribe(&listener, [this] { bulletsAtShot.push_back(weapon->Bullets()); });
    }
    /// The bullets fired so far, in the order they were made.
    List<Ref<SceneObject>> Rounds() {
        // Copies bear the template's name and are looked for among the roots, so the template
        // itself has to be left out. The name is compared first, which means /Round is not looked
        // up when no root has that name, as after the unload.
        List<Ref<SceneObject>> rounds;
        for (const Ref<SceneObject>& root : Scenes::AllRoots())
            if (root->Name() == "Round" && root != At("/Round"))
                rounds.Add(root);
        return rounds;
    }

    Ref<Scene> enemyScene;
    Ref<EnemyWeapon> weapon;
    std::vector<int> bulletsAtShot;
};

TEST_F(ProjectilesTest, TheEnemysGunFiresOncePerCadenceCountsBelowZeroAndReloadsEachLife) {
    LoadEnemy();
    EXPECT_TRUE(weapon->CanShoot());
    // The scene gives the gun no count, so this 1 is its default. The numbers below are all
    // counted from it.
    ASSERT_EQ(weapon->Bullets(), 1);
    // Held without awaiting, so that the state inside the cadence can be seen: the count is
    // already down while the task still runs.
    Task<bool> first = weapon->TryShoot();
    EXPECT_EQ(weapon->Bullets(), 0);
    EXPECT_EQ(bulletsAtShot, std::vector<int>{1}) << "told of before the count goes down";
    EXPECT_FALSE(first.IsCompleted()) << "it waits for the cadence";
    EXPECT_TRUE(Await(first));
    EXPECT_FALSE(Await(weapon->TryShoot())) << "no bullet left";
    EXPECT_EQ(bulletsAtShot.size(), 1u);

    // Shoot, unlike TryShoot, fires at a count of 0. Of the two calls in this one update the
    // second falls within the cadence, so the count goes from 0 to -1 and not to -2. With the
    // round from TryShoot that makes two rounds in the scene.
    Get<TestTrigger>("/Enemy")->shots = 2;
    RunFrames(1);
    EXPECT_EQ(weapon->Bullets(), -1) << "an empty gun still fires, once within the cadence";
    EXPECT_EQ(Rounds().Count(), 2);
    Run(0.5f);
    Get<TestTrigger>("/Enemy")->shots = 1;
    RunFrames(1);
    EXPECT_EQ(weapon->Bullets(), -1) << "dropped while the cadence runs";
    // Together with the 0.5 s above this puts 1.1 s behind the last shot that fired, past the
    // cadence of 1, so the next one goes off.
    Run(0.6f);
    Get<TestTrigger>("/Enemy")->shots = 1;
    RunFrames(1);
    EXPECT_EQ(weapon->Bullets(), -2);

    // The reload replaces the count instead of adding to it: from -2, adding 3 would give 1.
    Resolve<IGameProgressService>()->OnStartNewDay();
    EXPECT_EQ(weapon->Bullets(), 3);
}

// The level is an added scene during a game, and what it makes must end with it.
TEST_F(ProjectilesTest, BulletsFlyAtTheSeenTargetOrStraightOnAndBelongToTheEnemysScene) {
    LoadEnemy();
    Get<TestTrigger>("/Enemy")->shots = 1;
    RunFrames(2);
    ASSERT_EQ(Rounds().Count(), 1);
    const Ref<SceneObject> straight = Rounds()[0];
    EXPECT_EQ(straight->GetScene(), enemyScene);
    // Normalized, so that only the direction counts and the force or mass in the scene can change
    // freely.
    EXPECT_THAT(glm::normalize(straight->Require<Rigidbody>()->Velocity()), IsNear(Vector3(0, 0, -1), 1e-3f));

    // Outlasts the cadence of 1; otherwise the second shot would be dropped and there would be no
    // second round to look at.
    Run(1.1f);
    const Ref<ITarget> target = player->TargetBehaviour();
    Get<TestSight>("/Enemy")->target = target;
    // The gun is its own shoot point, so the expected direction runs from here to the target's
    // check position.
    const Vector3 from = At("/Enemy/Gun")->Position();
    Get<TestTrigger>("/Enemy")->shots = 1;
    RunFrames(2);
    ASSERT_EQ(Rounds().Count(), 2);
    EXPECT_THAT(glm::normalize(Rounds()[1]->Require<Rigidbody>()->Velocity()),
                IsNear(glm::normalize(target->CheckPosition()->Position() - from), 1e-2f));
    EXPECT_THAT(Rounds()[1]->Forward(), IsNear(glm::normalize(target->CheckPosition()->Position() - from), 1e-2f));

    Await(Scenes::Unload("Armoury"));
    RunFrames(1);
    EXPECT_TRUE(Rounds().Empty()) << "the bullets went with the enemy's scene";
}

/// Rounds that stay live after a rebound, or not, fired by hand from the right of the bell.
std::string Rounds() {
    // The bell's text comes first, so each level built from this has the target too. The two
    // templates differ only in activeInRebound, which Live leaves at its default. Sting has no
    // collider, so it meets a collision only when a test hands it one.
    return std::string(bell) + R"(
- name: Wall
  position: [3, 1.5, 3]
  components: [{BoxCollider: {size: [0.2, 2, 2]}}]
- name: Live
  position: [30, 5, 30]
  components: [{SphereCollider: {radius: 0.02}}, {Rigidbody: {useGravity: false, mass: 0.01}}, Projectil]
- name: Dead
  position: [30, 5, 32]
  components: [{SphereCollider: {radius: 0.02}}, {Rigidbody: {useGravity: false, mass: 0.01}}, {Projectil: {activeInRebound: false}}]
- name: Body
  position: [-5, 1, 5]
  components: [TestEnemyBody]
- name: Sting
  position: [-5, 1, 4]
  components: [HitEnemyProjectil, ElectrifyEnemyProjectil]
)";
}

// Launches rounds without a gun, so that start and direction are exact and no cadence gets in the
// way.
class TargetsTest : public ItemsTest {
protected:
    /// A copy of a round at `from`, moving at 6 m/s along `direction`.
    Ref<SceneObject> Fire(const std::string& round, Vector3 from, Vector3 direction) {
        const Ref<SceneObject> copy = Resolve<ITolbarrowsFactory>()->InstantiatePrefab(At(round));
        copy->SetPosition(from);
        // `direction` is not normalized here, so it has to be of unit length for the speed to be
        // 6.
        copy->Require<Rigidbody>()->SetVelocity(direction * 6.0f);
        return copy;
    }
    int Rings() { return static_cast<int>(std::ranges::count(Played(), "BellRing")); }
};

TEST_F(TargetsTest, RoundsThatStrikeTheBellRingItOnceTurnTheVaneAndAreGone) {
    LoadLevel(Rounds());
    const List<Ref<SceneObject>> vane = {At("/Bell/North"), At("/Bell/East"), At("/Bell/South")};
    std::set<std::string> headings;
    for (int shot = 1; shot <= 12; ++shot) {
        // The bell's near face is at z 6 - 0.1 = 5.9, so the round has 1.4 m to go and needs about
        // 0.23 s at 6 m/s, well within the 0.5 s run below.
        const Ref<SceneObject> round = Fire("/Live", {0, 1.5f, 4.5f}, {0, 0, 1});
        Run(0.5f);
        ASSERT_FALSE(round) << "a round that strikes a target is gone";
        EXPECT_EQ(Get<TestSquare>("/Bell")->checks, shot);
        // North is active from the start, so exactly one active heading also shows that a shot
        // switches the others off.
        EXPECT_EQ(std::ranges::count_if(vane, [](const Ref<SceneObject>& heading) { return heading->ActiveSelf(); }),
                  1);
        for (const Ref<SceneObject>& heading : vane)
            if (heading->ActiveSelf())
                headings.insert(heading->Name());
    }
    // If the three headings are drawn evenly, twelve shots all show the same one with a chance of
    // 3 / 3^12, about 1 in 177,000.
    EXPECT_GT(headings.size(), 1u) << "drawn at random";
    EXPECT_EQ(Rings(), 1) << "it rings only the first time";
    ASSERT_EQ(Noises().size(), 1u);
    EXPECT_EQ(Noises()[0].intensity, NoiseIntensity::Strong);
    EXPECT_THAT(Noises()[0].position, IsNear(At("/Bell")->Position(), 1e-4f));
}

TEST_F(TargetsTest, ARoundOffAWallStrikesTheBellOnlyIfItStaysLive) {
    LoadLevel(Rounds());
    for (const std::string round : {"/Live", "/Dead"}) {
        SCOPED_TRACE(round);
        // Both rounds are fired in the same level, so the check left by the live one is still
        // counted when the dead one has its turn. Only the difference tells them apart.
        const int before = Get<TestSquare>("/Bell")->checks;
        const Ref<SceneObject> copy = Fire(round, {1.5f, 1.5f, 3}, {1, 0, 0});
        Run(0.5f);
        ASSERT_TRUE(copy) << "a wall is no target: it stays";
        // After the bounce the round is placed before the bell by hand, so the result hangs on its
        // state after the rebound and not on the angle at which it left the wall.
        copy->SetPosition({0, 1.5f, 4.5f});
        copy->Require<Rigidbody>()->SetVelocity({0, 0, 6});
        Run(0.5f);
        EXPECT_EQ(Get<TestSquare>("/Bell")->checks - before, round == "/Live" ? 1 : 0);
        EXPECT_EQ(!copy, round == "/Live");
    }
}

TEST_F(TargetsTest, ARoundHurtsAnEnemyOnlyAboveAnImpulseOfTwoAndAlwaysElectrocutes) {
    LoadLevel(Rounds());
    const Ref<TestEnemyBody> body = Get<TestEnemyBody>("/Body");
    int shocks = 0;
    // 2 and 2.01 show that the limit itself does not hurt. The weak 0.5 comes after the strong one
    // to show that an earlier hit does not carry over.
    for (const auto& [impulse, hurts] : {std::pair{2.0f, false}, std::pair{2.01f, true}, std::pair{0.5f, false}}) {
        SCOPED_TRACE(impulse);
        const int hits = body->hits;
        Collision contact;
        contact.object = At("/Body");
        contact.impulse = {0, impulse, 0};
        // The contact is built by hand to make the impulse exact, and both reactions on Sting
        // receive the same one. Over the three contacts the body takes one hit but three shocks.
        for (const Ref<ICollisionListener>& sting : At("/Sting")->FindAll<ICollisionListener>())
            sting->OnCollisionEnter(contact);
        EXPECT_EQ(body->hits - hits, hurts ? 1 : 0);
        EXPECT_EQ(body->shocks, ++shocks);
    }
}

/// A pony that runs at `speed` through a rail across its lane at `z`.
std::string Lane(const std::string& name, float z, float speed) {
    // Doubled braces come out of Format as single ones; {0}, {1} and {2} take the name, the lane's
    // z and the speed. The rail is a trigger, so it does not hold the pony back. The chest reaches
    // 0.3 ahead of the agent, so it meets the rail's near face at 5.9 when the agent is at about x
    // 5.6.
    return Format(R"(
- name: {0}Rail
  layer: DontAffectNavMesh
  position: [6, 0.8, {1}]
  components: [{{BoxCollider: {{isTrigger: true, size: [0.2, 1, 2]}}}}, TestRail]
- name: {0}
  position: [3, 0, {1}]
  components: [{{NavMeshAgent: {{speed: {2}, acceleration: 50}}}}]
  children:
    - name: Chest
      position: [0, 0.8, 0]
      components: [{{BoxCollider: {{isTrigger: true, size: 0.6}}}}, {{Rigidbody: {{isKinematic: true}}}}, {{EnemyRideOnTriggerEnter: {{agent: .., tresholdSpeed: 2}}}}]
)",
                  name, z, speed);
}

// The rails stand off the navigation mesh's way; the volume runs ahead of the agent that carries it.
TEST_F(TargetsTest, AnAgentStrikesWhatItsVolumeRunsIntoOnlyAboveItsSpeed) {
    // Speeds 1 and 3 lie on either side of the threshold of 2. The lanes are 4 m apart and the
    // rails 2 m wide, so neither pony reaches the other's rail.
    LoadLevel(Lane("Trot", 6, 1) + Lane("Gallop", 10, 3));
    for (const char* pony : {"/Trot", "/Gallop"})
        Get<NavMeshAgent>(pony)->SetDestination(At(pony)->Position() + Vector3(6, 0, 0));
    // Past x 7 the whole chest is beyond the rail. Without this the slow pony's 0 hits could
    // simply mean that it never got there. Trot needs about 4 s for its 4 m, so the limit of 10
    // leaves room.
    ASSERT_TRUE(RunUntil([&] { return At("/Trot")->Position().x > 7 && At("/Gallop")->Position().x > 7; }, 10));
    EXPECT_EQ(Get<TestRail>("/TrotRail")->hits, 0) << "too slow";
    EXPECT_EQ(Get<TestRail>("/GallopRail")->hits, 1);
}

} // namespace
} // namespace Testing
