#pragma once

#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/factory.h"
#include "app/api/localization.h"
#include "app/api/time_adapter.h"
#include "environment/api/noise.h"
#include "interaction/api/items.h"
#include "interaction/api/weapons.h"
#include "platform/physics/physics.h"
#include "platform/render/particles.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"
#include "state/api/settings.h"
#include "ui/api/canvas_root.h"

namespace Tolbarrows::Game::Interaction::Weapons {

/// A hand-held weapon fired from its item's action button and refilled from its rewarded-video button. A shot is
/// refused with a message against a wall close ahead, and silently when nothing is within 60 m; it does not test the
/// count, so the action button's own conditions decide whether an empty gun fires.
class Gun : public Component, public virtual IShootable, public virtual IRechargable {
protected:
    std::string shootAudioName;
    std::string rechargedEventName;
    std::string canBeFilledEventName;
    std::string rechargedSoundName;
    std::string rechargedSoundSparksName;
    float distanceToWall = 0.5f;
    std::string cantShootHereText;
    LayerMask layersToCheckCanShoot;
    Ref<IShowRewardedVideoButton> rewardedVideoEvent;
    Ref<IActionButtonOnGrabDrop> actionEvent;
    int bulletStartAmount = 1;
    bool rechargeOnStart = true;
    int rechargeBulletAmount = 3;
    float timeBetweenBullets = 0;
    std::string animatorTriggerName;

    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IAudioProvider> audioProvider;
    Ref<IPlayer> player;
    Ref<IGrabbable> grabbable;

    int bullets = 0;
    /// Seconds of unscaled time.
    float previousShootTime = 0;
    float shootTime = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnRechargeWithVideo();
    virtual void DoShoot(const RaycastHit& hit) = 0;
    virtual void OnTakeItem();
    virtual void OnDropItem() {}

    /// Achieve the charged event, re-test the buttons, show the count, tell of it, sound.
    void RechargeEffects();
    void EmptyCheck();
    void UpdateButtons();
    void ShowCount();
    /// The named checkable event, or none for an empty name.
    Ref<ICheckableSimpleEvent> NamedEvent(const std::string& name);

public:
    COMPONENT(Gun, Component, FIELD(shootAudioName), FIELD(rechargedEventName), FIELD(canBeFilledEventName),
              FIELD(rechargedSoundName), FIELD(rechargedSoundSparksName), FIELD(distanceToWall),
              FIELD(cantShootHereText), FIELD(layersToCheckCanShoot), FIELD(rewardedVideoEvent), FIELD(actionEvent),
              FIELD(bulletStartAmount), FIELD(rechargeOnStart), FIELD(rechargeBulletAmount), FIELD(timeBetweenBullets),
              FIELD(animatorTriggerName), SERVICE(canvasRoot), SERVICE(localizationService),
              SERVICE(checkableEventsProvider), SERVICE(audioProvider), SERVICE(player), OPERATION(Shoot),
              OPERATION(Empty));

    int Bullets() const override { return bullets; }
    void SetBullets(int value) override;
    void Shoot() override;
    void Empty() override;
    void Recharge() override;
    void Recharge(int amount) override;
    /// Guns lose bullets only by shooting and emptying: nothing changes.
    void UnCharge(int amount) override;
    void Recharge(Ref<SceneObject> projectileTemplate, int amount) override;
    void AddAmmo(int amount) override;
};

/// Fires a physical bullet from its shoot point towards what the camera aims at.
class ProjectilGun : public Gun {
protected:
    Ref<SceneObject> bulletPrefab;
    float shootForce = 30;
    Ref<::Engine::Transform> shootPoint;
    Ref<ITolbarrowsFactory> tolbarrowsFactory;

    void DoShoot(const RaycastHit& hit) override;

public:
    COMPONENT(ProjectilGun, Gun, FIELD(bulletPrefab), FIELD(shootForce), FIELD(shootPoint), SERVICE(tolbarrowsFactory));

    using Gun::Recharge;
    void Recharge(Ref<SceneObject> projectileTemplate, int amount) override;
};

/// A projectile gun whose start and recharge amounts follow the difficulty.
class DifficultyModeAmmoGun : public ProjectilGun {
    int ghostAmmo = 20;
    int easyAmmo = 30;
    int mediumAmmo = 20;
    int hardAmmo = 15;
    Ref<ISettings> settings;

protected:
    void Start() override;

public:
    COMPONENT(DifficultyModeAmmoGun, ProjectilGun, FIELD(ghostAmmo), FIELD(easyAmmo), FIELD(mediumAmmo),
              FIELD(hardAmmo), SERVICE(settings));
};

/// Opens a hit volume in front of it for `timeBetweenBullets` seconds; what it does belongs to what reacts on its
/// layer.
class ShortRangeGun : public Gun {
    Ref<Collider> shootRangeTrigger;
    int shootLayerValue = 18;
    bool shooting = false;
    Ref<ITimeAdapter> timeAdapter;

    Task<> OpenVolume();

protected:
    void Awake() override;
    void DoShoot(const RaycastHit& hit) override;

public:
    COMPONENT(ShortRangeGun, Gun, FIELD(shootRangeTrigger), FIELD(shootLayerValue), SERVICE(timeAdapter));
};

/// The base of the reactions to each shot of the shootable on its object.
class OnShoot : public Component {
protected:
    Ref<IShootable> myShootable;

    void Start() override;
    virtual void OnShootShootable() = 0;

public:
    COMPONENT(OnShoot, Component);
};

/// The base of the reactions to each recharge of the rechargeable on its object, if there is one.
class OnRechargableRechargeConsequence : public Component {
protected:
    Ref<IRechargable> rechargable;

    void Start() override;
    virtual void DoOnRecharge() = 0;

public:
    COMPONENT(OnRechargableRechargeConsequence, Component);
};

class DoNoiseOnShoot : public OnShoot {
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    Ref<INoiseManager> noiseManager;

protected:
    void OnShootShootable() override;

public:
    COMPONENT(DoNoiseOnShoot, OnShoot, FIELD(noiseIntensity), SERVICE(noiseManager));
};

class PlayParticleSystemOnShoot : public OnShoot {
    Ref<ParticleSystem> ps;

protected:
    void OnShootShootable() override;

public:
    COMPONENT(PlayParticleSystemOnShoot, OnShoot, FIELD(ps));
};

class PlaySoundOnShoot : public OnShoot {
    std::string shootAudioName;
    Ref<IAudioProvider> audioProvider;

protected:
    void OnShootShootable() override;

public:
    COMPONENT(PlaySoundOnShoot, OnShoot, FIELD(shootAudioName), SERVICE(audioProvider));
};

class SetObjectActiveOnShoot : public OnShoot {
    Ref<SceneObject> objectToSetActive;
    bool setActive = true;

protected:
    void OnShootShootable() override;

public:
    COMPONENT(SetObjectActiveOnShoot, OnShoot, FIELD(objectToSetActive), FIELD(setActive));
};

/// After a delay, and only while the shootable still has enough bullets; the shot's own bullet is already used then.
class SetObjectActiveOnShootIfBullets : public OnShoot {
    Ref<SceneObject> objectToSetActive;
    bool setActive = true;
    float secondsToDelay = 0;
    int minBulletsToSet = 1;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;

    Task<> SetLater();

protected:
    void OnShootShootable() override;

public:
    COMPONENT(SetObjectActiveOnShootIfBullets, OnShoot, FIELD(objectToSetActive), FIELD(setActive),
              FIELD(secondsToDelay), FIELD(minBulletsToSet), SERVICE(timeAdapter), SERVICE(ctProvider));
};

class VibrateOnShoot : public OnShoot {
    Ref<ISettings> settings;

protected:
    void OnShootShootable() override;

public:
    COMPONENT(VibrateOnShoot, OnShoot, SERVICE(settings));
};

class PlaySoundOnRechargableRecharge : public OnRechargableRechargeConsequence {
    std::string audioName;
    Ref<IAudioProvider> audioProvider;

protected:
    void DoOnRecharge() override;

public:
    COMPONENT(PlaySoundOnRechargableRecharge, OnRechargableRechargeConsequence, FIELD(audioName),
              SERVICE(audioProvider));
};

} // namespace Tolbarrows::Game::Interaction::Weapons

namespace Tolbarrows::Game::Interaction {

/// A box of ammunition. Depositing replaces what it held.
class IBulletsContainer : public virtual Object {
public:
    virtual int StartBulletsAmount() const = 0;
    virtual List<Ref<SceneObject>> BulletGraphics() const = 0;
    virtual int BulletAmount() const = 0;
    virtual void Deposit(int amount) = 0;
    /// Everything it holds; it is empty afterwards.
    virtual int Withdraw() = 0;
};

/// Shows one graphic per bullet it holds, from the first.
class BulletsContainer : public Component, public virtual IBulletsContainer {
    int startBulletsAmount = 0;
    List<Ref<SceneObject>> bulletGraphics;
    int bulletAmount = 0;
    List<Ref<SceneObject>> graphics;

    void Awake() override;
    void UpdateGraphics();

public:
    COMPONENT(BulletsContainer, Component, FIELD(startBulletsAmount), FIELD(bulletGraphics));

    int StartBulletsAmount() const override { return startBulletsAmount; }
    List<Ref<SceneObject>> BulletGraphics() const override { return graphics; }
    int BulletAmount() const override { return bulletAmount; }
    void Deposit(int amount) override;
    int Withdraw() override;
};

} // namespace Tolbarrows::Game::Interaction
