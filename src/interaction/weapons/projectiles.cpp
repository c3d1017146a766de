#include "interaction/weapons/projectiles.h"

#include "ai/api/damage.h"
#include "ai/api/targets.h"
#include "app/api/audio.h"
#include "environment/api/noise.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "puzzles/api/starting_puzzles.h"

namespace Tolbarrows::Game::Interaction::Weapons {

namespace {

/// A softer strike does not hurt an enemy.
constexpr float hitImpulse = 2;
/// Shorter directions are not turned to nor pushed along.
constexpr float shortestDirection = 0.00001f;

} // namespace

void EnemyWeapon::Start() {
    enemySeeTargetAbility = FindInParent<IEnemySeeTarget>();
}

void EnemyWeapon::Shoot() {
    Detach(ShootOnce());
}

Task<bool> EnemyWeapon::TryShoot() {
    if (bullets < 1)
        co_return false;
    co_await ShootOnce();
    co_return true;
}

Task<> EnemyWeapon::ShootOnce() {
    if (shooting)
        co_return;
    const FlagGuard busy(shooting);
    Fire();
    co_await timeAdapter->Delay(static_cast<int>(cadence * 1000), ctProvider->GetToken());
}

void EnemyWeapon::Fire() {
    // Made on the weapon's behalf, the bullet joins the weapon's scene and ends with it.
    const Ref<SceneObject> bullet = tolbarrowsFactory->InstantiatePrefab(bulletPrefab);
    const Ref<ITarget> target = enemySeeTargetAbility ? enemySeeTargetAbility->CurrentTarget() : nullptr;
    const Vector3 direction =
        target ? target->CheckPosition()->Position() - shootPoint->Position() : shootPoint->Forward();
    const bool aimed = glm::length(direction) >= shortestDirection;
    bullet->SetPosition(shootPoint->Position());
    if (aimed)
        bullet->SetRotation(Maths::LookRotation(glm::normalize(direction)));
    const Ref<Rigidbody> body = bullet->Require<Rigidbody>();
    body->SetDetection(CollisionDetection::Continuous);
    if (aimed)
        body->AddForce(glm::normalize(direction) * shootForce, ForceMode::Impulse);
    OnShoot();
    --bullets;
}

/// Strikes a shooting target and disappears; one that strikes no target bounces on, and without `activeInRebound`
/// strikes nothing after its first contact.
class Projectil final : public Component, public virtual ICollisionListener {
    bool activeInRebound = true;
    bool rebound = false;

    void OnCollisionEnter(const Collision& collision) override {
        if (!activeInRebound && rebound)
            return;
        rebound = true;
        const Ref<IWeaponTarget> target = collision.object ? collision.object->FindInParent<IWeaponTarget>() : nullptr;
        if (!target)
            return;
        target->GetShot();
        Owner().Destroy();
    }

public:
    COMPONENT(Projectil, Component, FIELD(activeInRebound));
};

/// Hurts what reacts to projectiles when it strikes hard enough.
class HitEnemyProjectil final : public Component, public virtual ICollisionListener {
    void OnCollisionEnter(const Collision& collision) override {
        const Ref<IHittableByProjectil> hittable =
            collision.object ? collision.object->FindInParent<IHittableByProjectil>() : nullptr;
        if (hittable && glm::length(collision.impulse) > hitImpulse)
            Detach(hittable->Hit());
    }

public:
    COMPONENT(HitEnemyProjectil, Component);
};

/// Electrocutes for good what it strikes.
class ElectrifyEnemyProjectil final : public Component, public virtual ICollisionListener {
    void OnCollisionEnter(const Collision& collision) override {
        if (const Ref<IElectrocutable> electrocutable =
                collision.object ? collision.object->FindInParent<IElectrocutable>() : nullptr)
            Detach(electrocutable->Electrocute());
    }

public:
    COMPONENT(ElectrifyEnemyProjectil, Component);
};

/// Lets a moving agent strike what it runs into above a speed.
class EnemyRideOnTriggerEnter final : public Component, public virtual ITriggerListener {
    Ref<NavMeshAgent> agent;
    float tresholdSpeed = 0;

    void OnTriggerEnter(Collider& other) override {
        const Ref<IHittableByRide> hittable = other.Owner().FindInParent<IHittableByRide>();
        if (hittable && glm::length(agent->Velocity()) > tresholdSpeed)
            Detach(hittable->Hit());
    }

public:
    COMPONENT(EnemyRideOnTriggerEnter, Component, FIELD(agent), FIELD(tresholdSpeed));
};

/// The base of the reactions to the shots at the target on its object, which must be there.
class OnGetShotReaction : public Component {
protected:
    Ref<IWeaponTarget> weaponTarget;

    void Start() override {
        weaponTarget = Owner().Require<IWeaponTarget>();
        weaponTarget->OnGetShot.Subscribe(this, &OnGetShotReaction::HandleGetShot);
    }
    virtual void HandleGetShot() = 0;

public:
    COMPONENT(OnGetShotReaction, Component);
};

/// Leaves one object of its list active, drawn at random at each shot, possibly the same again.
class ActiveObjectOnGetShot final : public OnGetShotReaction {
    List<Ref<SceneObject>> objectsToActive;

    void HandleGetShot() override {
        if (objectsToActive.Empty())
            throw std::runtime_error("ActiveObjectOnGetShot on " + Owner().Name() + " has no objects");
        for (const Ref<SceneObject>& object : objectsToActive)
            object->SetActive(false);
        objectsToActive[Random::Range(0, objectsToActive.Count())]->SetActive(true);
    }

public:
    COMPONENT(ActiveObjectOnGetShot, OnGetShotReaction, FIELD(objectsToActive));
};

/// Checks a square of the board puzzle.
class CheckSquareOnGetShot final : public OnGetShotReaction {
    Ref<IBoardSquare> boardSquare;

    void HandleGetShot() override { boardSquare->Check(); }

public:
    COMPONENT(CheckSquareOnGetShot, OnGetShotReaction, FIELD(boardSquare));
};

/// Sounds and makes a noise where the target is, at every shot or only the first.
class PlaySoundOnGetShot final : public OnGetShotReaction {
    std::string audioName;
    bool playOnce = false;
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    Ref<IAudioProvider> audioProvider;
    Ref<INoiseManager> noiseManager;
    bool played = false;

    void HandleGetShot() override {
        if (playOnce && played)
            return;
        played = true;
        audioProvider->Play3DSoundAtPosition(audioName, Owner().Position());
        noiseManager->AddNoise(Owner().Position(), noiseIntensity);
    }

public:
    COMPONENT(PlaySoundOnGetShot, OnGetShotReaction, FIELD(audioName), FIELD(playOnce), FIELD(noiseIntensity),
              SERVICE(audioProvider), SERVICE(noiseManager));
};

} // namespace Tolbarrows::Game::Interaction::Weapons
