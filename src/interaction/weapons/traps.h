#pragma once

#include "ai/api/damage.h"
#include "app/api/audio.h"
#include "app/api/time_adapter.h"
#include "environment/api/hit_contracts.h"
#include "environment/api/noise.h"
#include "interaction/api/weapons.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particles.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Interaction::Weapons {

/// A trigger volume that catches living enemies and lets its reaction components do the catching. Sprung with
/// `brokeTrapWhenTrap`, it catches nothing more and no longer reports the player.
class Trap : public Component, public virtual ITrap, public virtual ITriggerListener {
    bool brokeTrapWhenTrap = true;
    bool hideObjectWhenTrap = false;
    List<Ref<SceneObject>> graphics;
    bool broken = false;

    void DoTrap(Ref<ITrappable> trappable);

public:
    COMPONENT(Trap, Component, FIELD(brokeTrapWhenTrap), FIELD(hideObjectWhenTrap), FIELD(graphics),
              OPERATION(ForceTrap));

    bool Broken() const { return broken; }
    void ForceTrap() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

/// Something a trap catches that then vanishes.
class TrappableTrap : public Component, public virtual ITrappable {
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(TrappableTrap, Component, SERVICE(timeAdapter));
    Task<> FallIntoTrap(Vector3 trapPosition) override;
};

/// Lets an electric shock set off the trap on its object. It stays shocked for good.
class ElectrocutableTrap : public Component, public virtual IElectrocutable {
    bool electrocuted = false;

public:
    COMPONENT(ElectrocutableTrap, Component);

    bool Electrocuted() const override { return electrocuted; }
    Task<> Electrocute() override;
    Task<> Electrocute(float disableTime) override;
};

/// The base of the reactions to a trap's catch; a forced trap hands them no trappable.
class OnTrappableEnterTrap : public Component {
    Ref<ITrap> trap;

    void Start() override;

protected:
    virtual void TrapTrappable(Ref<ITrappable> trappable) = 0;

public:
    COMPONENT(OnTrappableEnterTrap, Component);
};

class TrapOnTrappableEnter : public OnTrappableEnterTrap {
    Ref<::Engine::Transform> explosionPoint;

protected:
    void TrapTrappable(Ref<ITrappable> trappable) override;

public:
    COMPONENT(TrapOnTrappableEnter, OnTrappableEnterTrap, FIELD(explosionPoint));
};

class ActiveObjectOnTrappableEnter : public OnTrappableEnterTrap {
    Ref<SceneObject> objectToActive;

protected:
    void TrapTrappable(Ref<ITrappable> trappable) override;

public:
    COMPONENT(ActiveObjectOnTrappableEnter, OnTrappableEnterTrap, FIELD(objectToActive));
};

class PlayParticleSystemOnTrappableEnter : public OnTrappableEnterTrap {
    Ref<ParticleSystem> ps;

protected:
    void TrapTrappable(Ref<ITrappable> trappable) override;

public:
    COMPONENT(PlayParticleSystemOnTrappableEnter, OnTrappableEnterTrap, FIELD(ps));
};

class PlaySoundOnTrappableEnter : public OnTrappableEnterTrap {
    std::string soundName;
    Ref<IAudioProvider> audioProvider;

protected:
    void TrapTrappable(Ref<ITrappable> trappable) override;

public:
    COMPONENT(PlaySoundOnTrappableEnter, OnTrappableEnterTrap, FIELD(soundName), SERVICE(audioProvider));
};

class SetKinematicOnTrappableEnter : public OnTrappableEnterTrap {
    Ref<Rigidbody> rb;

protected:
    void TrapTrappable(Ref<ITrappable> trappable) override;

public:
    COMPONENT(SetKinematicOnTrappableEnter, OnTrappableEnterTrap, FIELD(rb));
};

} // namespace Tolbarrows::Game::Interaction::Weapons

namespace Tolbarrows::Game::Interaction {

/// A bomb the player carries and sets off: a countdown with an alarm that holds nearby enemies in place, then a blast
/// that kills the player within its range and hits the enemies within it. It can go off again afterwards.
class Explodable : public Component, public virtual IExplodable {
    Ref<SceneObject> explosionEffect;
    std::string achieveEventOnRecharge;
    List<std::string> failEventsOnExplode;
    float explosionRange = 1.7f;
    float countDownToExplosion = 10;
    std::string explosionSoundName;
    std::string countDownSoundName;
    std::string countDownEndSoundName;
    /// The collider of the object that stops enemies walking in during the countdown.
    Ref<Collider> idleOnTriggerEnter;
    std::string triggerLayerName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IAudioProvider> audioProvider;
    Ref<INoiseManager> noiseManager;
    Ref<IPlayer> player;
    Ref<ITimeAdapter> timeAdapter;

    void Awake() override;
    void OnEnable() override;
    void HideEffects();
    Task<> Explosion();

public:
    COMPONENT(Explodable, Component, FIELD(explosionEffect), FIELD(achieveEventOnRecharge), FIELD(failEventsOnExplode),
              FIELD(explosionRange), FIELD(countDownToExplosion), FIELD(explosionSoundName), FIELD(countDownSoundName),
              FIELD(countDownEndSoundName), FIELD(idleOnTriggerEnter), FIELD(triggerLayerName),
              SERVICE(checkableEventsProvider), SERVICE(audioProvider), SERVICE(noiseManager), SERVICE(player),
              SERVICE(timeAdapter), OPERATION(Recharge));

    void Explode() override;
    void Recharge();
};

/// A bottle that, opened, releases gas for 10 seconds of game time and closes again.
class GasBottle : public Component, public virtual IExplodable {
    Ref<SceneObject> gasEffect;
    Ref<SceneObject> tapa;
    List<std::string> failEventsOnExplode;
    std::string gasSoundName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IAudioProvider> audioProvider;
    Ref<ITimeAdapter> timeAdapter;

    void Awake() override;
    void OnEnable() override;
    Task<> Release();

public:
    COMPONENT(GasBottle, Component, FIELD(gasEffect), FIELD(tapa), FIELD(failEventsOnExplode), FIELD(gasSoundName),
              SERVICE(checkableEventsProvider), SERVICE(audioProvider), SERVICE(timeAdapter), OPERATION(Recharge));

    void Explode() override;
    void Recharge();
};

} // namespace Tolbarrows::Game::Interaction
