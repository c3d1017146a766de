/*
 * Drives the player's chase detector through a small hand-built scene and counts how often it
 * tells of a chase's start and end. The installer binds a player double, a recording audio
 * provider and game time, and the enemies carry ChaserSight, whose See raises the sighting. SetUp
 * loads the scene, subscribes the two counters and then hands the enemies to Initialize. Tests
 * raise sightings or shocks, let time run and read the counters.
 */
#include "ai/abilities/sight.h"
#include "ai/api/damage.h"
#include "app/null_services.h"
#include "platform/render/camera.h"
#include "player/api/chase.h"
#include "state/support/app_doubles.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::IA::Enemy;

class ChasedCamera final : public Component, public NullPlayerCamera {
public:
    COMPONENT(ChasedCamera, Component);
    // The engine camera is looked up on this same object, while ChasedPlayer looks for this
    // component among its children, so the scene must keep Camera and ChasedCamera together below
    // the player.
    Ref<::Engine::Camera> Camera() const override { return Find<::Engine::Camera>(); }
};

class ChasedTarget final : public Component, public virtual ITarget {
public:
    COMPONENT(ChasedTarget, Component);
    bool IsVisible() const override { return true; }
    void SetIsVisible(bool) override {}
    bool Alive() const override { return true; }
    int MaskedToEnemiesWithLevel() const override { return 0; }
    void SetMaskedToEnemiesWithLevel(int) override {}
    bool CanBeCatched(Ref<Transform>, Ref<Transform>, Ref<Transform>, LayerMask) override { return false; }
    void OnCatch(Ref<Transform>) override {}
    void OnHit() override {}
    void FinishCatch() override {}
    Ref<Transform> CheckPosition() const override { return Owner(); }
    Ref<Transform> FeetPosition() const override { return Owner(); }
    Ref<::Engine::Collider> Collider() const override { return {}; }
};

/// The player as the chase detector sees it: a camera that looks along +z and a target.
class ChasedPlayer final : public Component, public NullPlayer {
public:
    COMPONENT(ChasedPlayer, Component);
    Ref<IPlayerCamera> PlayerCamera() const override { return FindInChildren<ChasedCamera>(); }
    Ref<ITarget> TargetBehaviour() const override { return Find<ITarget>(); }
};

/// An enemy's sight that a test opens and closes, and the shock and trap it can suffer.
class ChaserSight final : public Component, public virtual IEnemySeeTarget {
public:
    COMPONENT(ChaserSight, Component, FIELD(target));
    Ref<SceneObject> target;
    bool sees = false;

    void BeginAbility() override {}
    void StopAbility() override {}
    void ModifySeeAngle(float) override {}
    bool SeeTarget() const override { return sees; }
    // The target is followed without a check, so each enemy in the scene text has to name the
    // player's object, which carries the ITarget.
    Ref<ITarget> CurrentTarget() const override { return target->Find<ITarget>(); }
    Ref<Transform> OriginPoint() const override { return Owner(); }
    float MaxDistanceToSee() const override { return 10; }
    void SetMaxDistanceToSee(float) override {}
    float AngleToSee() const override { return 60; }
    void SetAngleToSee(float) override {}
    // Writing to sees by hand changes what SeeTarget answers but raises no event. See does both,
    // the flag first, so that a listener asking SeeTarget during the event gets true. The flag
    // stays up until a test clears it.
    void See() {
        sees = true;
        OnTargetSeen();
    }
};

// Both shock methods finish at once and raise nothing; a test raises the events itself. Of the
// four enemies just Ahead has this component, so Initialize also meets enemies that cannot be
// shocked.
class Shockable final : public Component, public virtual IElectrocutable, public virtual ITrappable {
public:
    COMPONENT(Shockable, Component);
    bool Electrocuted() const override { return false; }
    Task<> Electrocute() override { co_return; }
    Task<> Electrocute(float) override { co_return; }
    Task<> FallIntoTrap(Vector3) override { co_return; }
};

class ChaseBindings final : public Installer {
public:
    COMPONENT(ChaseBindings, Installer, FIELD(player));
    Ref<SceneObject> player;

    void InstallBindings(Container& container) override {
        container.Bind<IPlayer>().FromInstance(player->Find<ChasedPlayer>());
        // The first test casts the resolved provider to RecordingAudio to read what was played, so
        // it depends on this binding.
        container.Bind<IAudioProvider>().To<RecordingAudio>();
        container.Bind<ITimeAdapter>().To<GameTime>();
    }
};

/// The player at the origin looks north. One enemy with the chase music stands ahead, one off to the east, one behind
/// its back, and one without the chase music ahead as well.
const char* const chaseYaml = R"(
- {name: Bindings, components: [{ChaseBindings: {player: /Player}}]}
- name: Player
  components: [ChasedPlayer, ChasedTarget]
  children:
    - {name: Camera, position: [0, 1.6, 0], components: [Camera, ChasedCamera]}
- {name: Ahead, position: [1, 1.6, 6], components: [PlayChaseMusicAbility, {ChaserSight: {target: /Player}}, Shockable]}
- {name: East, position: [6, 1.6, 0.5], components: [PlayChaseMusicAbility, {ChaserSight: {target: /Player}}]}
- {name: Behind, position: [0, 1.6, -6], components: [PlayChaseMusicAbility, {ChaserSight: {target: /Player}}]}
- {name: Silent, position: [-1, 1.6, 6], components: [{ChaserSight: {target: /Player}}]}
- {name: Chase, template: player/chase_audio}
)";

class ChaseTest : public EngineTest {
protected:
    void SetUp() override {
        Load(chaseYaml);
        chase = Get<IPlayerChaseDetector>("/Chase");
        chase->OnStartChase.Subscribe(&listener, [this] { ++starts; });
        chase->OnEndChase.Subscribe(&listener, [this] { ++ends; });
        chase->Initialize({At("/Ahead"), At("/East"), At("/Behind"), At("/Silent")}, {});
    }
    Ref<ChaserSight> Sight(const char* path) { return Get<ChaserSight>(path); }

    Ref<IPlayerChaseDetector> chase;
    int starts = 0;
    int ends = 0;
};

TEST_F(ChaseTest, OnlyAChaseMusicEnemyWithinTheViewStartsAChase) {
    // Seen from the camera, which looks along +z, East at x = 6, z = 0.5 lies atan2(6, 0.5), about
    // 85 degrees, to the side, and Behind lies at 180. Ahead at x = 1, z = 6 is less than 10
    // degrees off.
    Sight("/East")->See();
    Sight("/Behind")->See();
    EXPECT_EQ(starts, 0) << "more than 80 degrees off the view";
    Sight("/East")->sees = false;
    Sight("/Behind")->sees = false;
    Sight("/Silent")->See();
    EXPECT_EQ(starts, 0) << "no chase music";
    Sight("/Ahead")->See();
    EXPECT_EQ(starts, 1);
    // The whole list is compared, so the three sightings that started no chase must have played
    // nothing either.
    EXPECT_EQ(Resolve<IAudioProvider>().As<RecordingAudio>()->played, (std::vector<std::string>{"TenseHit"}));
}

TEST_F(ChaseTest, AChaseEndsTenGameSecondsAfterTheLastSightingWithOneCountdownOnly) {
    Sight("/Ahead")->See();
    Run(5);
    Sight("/Ahead")->See();
    // The sightings fall at 0 s and 5 s, so the end is due at 15 s. This run stops at 13.5 s, past
    // the 10 s at which the first countdown would have ended the chase; the next run reaches 15.5
    // s.
    Run(8.5f);
    EXPECT_EQ(ends, 0) << "the second sighting gave it 10 s again";
    Run(2);
    EXPECT_EQ(ends, 1);

    // Chased again right after a stop: the old countdown must not run along and end it early.
    Sight("/Ahead")->See();
    Run(0.5f);
    chase->StopChase();
    Sight("/Ahead")->See();
    // The three starts are the first sighting, the one after the countdown ran out and the one
    // after StopChase. The sighting at 5 s merely prolonged a running chase and adds none.
    EXPECT_EQ(starts, 3);
    Run(9.2f);
    EXPECT_EQ(ends, 2);
    Run(1.5f);
    EXPECT_EQ(ends, 3);
}

TEST_F(ChaseTest, AShockEndsTheChaseOnceHoweverOftenTheLivesStartedAndAStopWhileIdleIsStillTold) {
    // SetUp has already called Initialize once, so these two calls make three. A handler added
    // anew by each call would tell of a single shock three times.
    chase->Initialize({At("/Ahead"), At("/East"), At("/Behind"), At("/Silent")}, {});
    chase->Initialize({At("/Ahead"), At("/East"), At("/Behind"), At("/Silent")}, {});
    Sight("/Ahead")->See();
    Get<Shockable>("/Ahead")->OnElectrocuted();
    EXPECT_EQ(ends, 1);
    Get<Shockable>("/Ahead")->OnTemporarilyElectrocuted(3);
    EXPECT_EQ(ends, 2) << "an end while idle is told as well";
    Run(12);
    EXPECT_EQ(ends, 2) << "no countdown was left running";
}

} // namespace
} // namespace Testing
