/*
 * Implements the guns, the reactions to their shots and recharges, and a container of bullets.
 * `Shoot` aims from the player's camera, hands the hit to the virtual `DoShoot`, raises `OnShoot`,
 * and lowers the count through `SetBullets`, which keeps the displayed number and the
 * can-be-filled event in step. `RechargeEffects` announces new ammunition through an event, the
 * buttons and sounds. `DoShoot` decides what a shot is: a projectile pushed by force or a volume
 * opened for a moment.
 */
#include "interaction/weapons/guns.h"
#include "platform/input/device.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "ui/api/messages.h"
#include "ui/api/view.h"

namespace Tolbarrows::Game::Interaction::Weapons {

using UI::Utilities::ViewExtensions::GetFirstViewOfType;

namespace {

/// The longest shot.
constexpr float shootRange = 60;

} // namespace

// An empty name means that the gun does not use that event, so callers have to test the result for
// null.
Ref<ICheckableSimpleEvent> Gun::NamedEvent(const std::string& name) {
    return name.empty() ? nullptr : checkableEventsProvider->GetCheckableEvent(name);
}

void Gun::Awake() {
    grabbable = Find<IGrabbable>();
    if (grabbable) {
        grabbable->OnGrab.Subscribe(this, [this] { OnTakeItem(); });
        grabbable->OnDrop.Subscribe(this, [this] { OnDropItem(); });
    }
    if (rewardedVideoEvent)
        rewardedVideoEvent->OnRewardedVideoShown.Subscribe(this, [this] { OnRechargeWithVideo(); });
    if (actionEvent)
        actionEvent->OnActionButtonClicked.Subscribe(this, [this] { Shoot(); });
    previousShootTime = Time::UnscaledNow();
}

void Gun::Start() {
    if (bulletStartAmount < 1 || !rechargeOnStart)
        return;
    SetBullets(bulletStartAmount);
    if (const Ref<ICheckableSimpleEvent> recharged = NamedEvent(rechargedEventName))
        recharged->Achieve();
}

void Gun::OnEnable() {
    if (bullets < 1)
        return;
    if (!rechargedSoundName.empty())
        audioProvider->Play3DSoundFollowingTransform(rechargedSoundName, &Owner());
    if (!rechargedSoundSparksName.empty())
        audioProvider->Play3DSoundFollowingTransform(rechargedSoundSparksName, &Owner());
}

void Gun::OnDisable() {
    if (rechargedSoundName.empty())
        return;
    audioProvider->Stop3DSoundOfTransform(rechargedSoundName, &Owner());
    audioProvider->Stop3DSoundOfTransform(rechargedSoundSparksName, &Owner());
}

void Gun::ShowCount() {
    if (actionEvent)
        actionEvent->UpdateText(std::to_string(bullets));
}

void Gun::UpdateButtons() {
    for (const Ref<IOnGrab>& reaction : FindAll<IOnGrab>())
        reaction->DoOnUpdate();
}

// Achieves the event at 1 bullet or fewer and fails it from 2 upwards, only when its state
// differs: 3 to 2 signals nothing, 2 to 1 achieves once.
void Gun::SetBullets(int value) {
    bullets = value;
    ShowCount();
    const Ref<ICheckableSimpleEvent> canBeFilled = NamedEvent(canBeFilledEventName);
    if (!canBeFilled)
        return;
    if (bullets <= 1 && !canBeFilled->Achieved())
        canBeFilled->Achieve();
    else if (bullets >= 2 && canBeFilled->Achieved())
        canBeFilled->Fail();
}

void Gun::Shoot() {
    const Ref<::Engine::Transform> camera = player->PlayerCamera()->Transform();
    const Vector3 from = camera->Position();
    const Vector3 forward = camera->Forward();
    if (Physics::Linecast(from, from + forward * distanceToWall, layersToCheckCanShoot)) {
        if (const Ref<IGameMessageView> view = GetFirstViewOfType<IGameMessageView>(canvasRoot->GameViews()))
            Detach(view->ShowMessage(localizationService->GetLocalizedText(cantShootHereText), {}, Colors::clear));
        return;
    }
    // Unscaled time, so slowing or pausing the game's time scale does not stretch the interval
    // between shots.
    shootTime = Time::UnscaledNow();
    if (shootTime - previousShootTime < timeBetweenBullets)
        return;
    // With nothing in range there is no shot at all: no bullet is spent, no sound is played and
    // the timer keeps its old value.
    const std::optional<RaycastHit> hit = Physics::Raycast(Ray{from, forward}, shootRange, layersToCheckCanShoot);
    if (!hit)
        return;
    DoShoot(*hit);
    if (!animatorTriggerName.empty())
        player->OnShoot(animatorTriggerName);
    audioProvider->Play3DSoundAtTransform(shootAudioName, &Owner());
    OnShoot();
    // Bounded below by 0 and above by `rechargeBulletAmount`, which must not be negative for
    // `std::clamp`. With 10 as that amount, 10 gives 9 and 12 gives 10.
    SetBullets(std::clamp(bullets - 1, 0, rechargeBulletAmount));
    previousShootTime = shootTime;
    EmptyCheck();
}

// Serves both the shot and the taking up of the gun, so an empty gun announces itself again each
// time it is grabbed.
void Gun::EmptyCheck() {
    if (bullets != 0) {
        ShowCount();
        return;
    }
    if (!rechargedSoundName.empty()) {
        audioProvider->Stop3DSoundOfTransform(rechargedSoundName, &Owner());
        audioProvider->Stop3DSoundOfTransform(rechargedSoundSparksName, &Owner());
    }
    if (const Ref<ICheckableSimpleEvent> recharged = NamedEvent(rechargedEventName))
        recharged->Fail();
    UpdateButtons();
}

void Gun::RechargeEffects() {
    if (const Ref<ICheckableSimpleEvent> recharged = NamedEvent(rechargedEventName))
        recharged->Achieve();
    UpdateButtons();
    if (actionEvent && actionEvent.As<Component>()->IsEnabled())
        ShowCount();
    OnRecharge();
    if (!rechargedSoundName.empty())
        audioProvider->Play3DSoundFollowingTransform(rechargedSoundName, &Owner());
    if (!rechargedSoundSparksName.empty())
        audioProvider->Play3DSoundFollowingTransform(rechargedSoundSparksName, &Owner());
}

void Gun::Empty() {
    SetBullets(0);
    if (const Ref<ICheckableSimpleEvent> recharged = NamedEvent(rechargedEventName))
        recharged->Fail();
    ShowCount();
    UpdateButtons();
}

// An empty gun takes the full path with event and sounds. With bullets left, only the count is set
// and shown, and `OnRecharge` is not raised.
void Gun::Recharge() {
    if (bullets == 0) {
        OnRechargeWithVideo();
        return;
    }
    SetBullets(rechargeBulletAmount);
    if (actionEvent && actionEvent.As<Component>()->IsEnabled())
        ShowCount();
}

void Gun::Recharge(int amount) {
    // Never lowers the count: 7 bullets with an amount of 5 stay 7, and the effects still run.
    if (bullets < amount)
        SetBullets(amount);
    RechargeEffects();
}

void Gun::UnCharge(int) {}

void Gun::Recharge(Ref<SceneObject>, int amount) {
    Recharge(amount);
}

void Gun::AddAmmo(int amount) {
    if (bullets >= rechargeBulletAmount)
        return;
    SetBullets(bullets + amount);
    RechargeEffects();
}

void Gun::OnRechargeWithVideo() {
    Recharge(rechargeBulletAmount);
}

void Gun::OnTakeItem() {
    EmptyCheck();
}

// The template is stored before the base call, so it is in place when recharge listeners run.
void ProjectilGun::Recharge(Ref<SceneObject> projectileTemplate, int amount) {
    bulletPrefab = projectileTemplate;
    Gun::Recharge(projectileTemplate, amount);
}

void ProjectilGun::DoShoot(const RaycastHit& hit) {
    const Ref<SceneObject> bullet = tolbarrowsFactory->InstantiatePrefab(bulletPrefab);
    const Ref<Collider> bulletCollider = bullet->Find<Collider>();
    const Ref<Collider> gunCollider = Find<Collider>();
    if (bulletCollider && gunCollider)
        Physics::IgnoreCollision(*bulletCollider, *gunCollider);
    // The hit was found from the camera, but the bullet leaves from `shootPoint`; aiming at the
    // hit point makes the two lines meet there.
    const Vector3 direction = hit.point - shootPoint->Position();
    bullet->SetPosition(shootPoint->Position());
    // A length near zero cannot be normalised into a direction, so such a bullet keeps its
    // rotation and below gets no impulse.
    if (glm::length(direction) >= 0.00001f)
        bullet->SetRotation(Maths::LookRotation(glm::normalize(direction)));
    const Ref<Rigidbody> body = bullet->Require<Rigidbody>();
    body->SetDetection(CollisionDetection::Continuous);
    if (glm::length(direction) >= 0.00001f)
        body->AddForce(glm::normalize(direction) * shootForce, ForceMode::Impulse);
}

// The amounts have to be replaced before the base `Start`, which fills the gun from
// `bulletStartAmount`. A mode outside the four cases keeps the configured amounts.
void DifficultyModeAmmoGun::Start() {
    std::optional<int> ammo;
    switch (settings->DifficultyMode()) {
    case ::Tolbarrows::Data::DifficultyMode::Ghost:
        ammo = ghostAmmo;
        break;
    case ::Tolbarrows::Data::DifficultyMode::Easy:
        ammo = easyAmmo;
        break;
    case ::Tolbarrows::Data::DifficultyMode::Medium:
        ammo = mediumAmmo;
        break;
    case ::Tolbarrows::Data::DifficultyMode::Hard:
        ammo = hardAmmo;
        break;
    }
    if (ammo) {
        bulletStartAmount = *ammo;
        rechargeBulletAmount = *ammo;
    }
    ProjectilGun::Start();
}

void ShortRangeGun::Awake() {
    Gun::Awake();
    shootRangeTrigger->EnableComponent(false);
}

void ShortRangeGun::DoShoot(const RaycastHit&) {
    if (shooting)
        return;
    shooting = true;
    // The layer is set before the volume is enabled, so its first contacts already happen on it.
    shootRangeTrigger->Owner().SetLayer(Layer{shootLayerValue});
    shootRangeTrigger->EnableComponent(true);
    Detach(OpenVolume());
}

Task<> ShortRangeGun::OpenVolume() {
    const Ref<ShortRangeGun> self = this;
    co_await timeAdapter->Delay(TimeSpan(timeBetweenBullets));
    if (!self)
        co_return;
    if (shootRangeTrigger)
        shootRangeTrigger->EnableComponent(false);
    shooting = false;
}

void OnShoot::Start() {
    myShootable = Find<IShootable>();
    myShootable->OnShoot.Subscribe(this, [this] { OnShootShootable(); });
}

void OnRechargableRechargeConsequence::Start() {
    rechargable = Find<IRechargable>();
    if (rechargable)
        rechargable->OnRecharge.Subscribe(this, [this] { DoOnRecharge(); });
}

void DoNoiseOnShoot::OnShootShootable() {
    noiseManager->AddNoise(Owner().Position(), noiseIntensity);
}

void PlayParticleSystemOnShoot::OnShootShootable() {
    if (ps->IsPlaying())
        ps->Stop();
    ps->Play();
}

void PlaySoundOnShoot::OnShootShootable() {
    audioProvider->Play3DSoundAtTransform(shootAudioName, &Owner());
}

void SetObjectActiveOnShoot::OnShootShootable() {
    objectToSetActive->SetActive(setActive);
}

void SetObjectActiveOnShootIfBullets::OnShootShootable() {
    Detach(SetLater());
}

Task<> SetObjectActiveOnShootIfBullets::SetLater() {
    const Ref<SetObjectActiveOnShootIfBullets> self = this;
    co_await timeAdapter->Delay(static_cast<int>(secondsToDelay * 1000), ctProvider->GetToken());
    // `Gun::Shoot` raises `OnShoot` before it lowers the count, so reading the bullets after the
    // wait takes the shot just fired into account. The wait also makes the tests for vanished
    // objects necessary.
    if (self && myShootable && myShootable->Bullets() >= minBulletsToSet && objectToSetActive)
        objectToSetActive->SetActive(setActive);
}

void VibrateOnShoot::OnShootShootable() {
    if (settings->GetBoolProperty("Vibration"))
        Device::Vibrate();
}

void PlaySoundOnRechargableRecharge::DoOnRecharge() {
    audioProvider->Play3DSoundAtTransform(audioName, &Owner());
}

} // namespace Tolbarrows::Game::Interaction::Weapons

namespace Tolbarrows::Game::Interaction {

void BulletsContainer::Awake() {
    bulletAmount = startBulletsAmount;
    graphics = bulletGraphics;
    UpdateGraphics();
}

void BulletsContainer::UpdateGraphics() {
    // With 3 bullets and 5 graphics, indices 0 to 2 are on, 3 and 4 off. More bullets than
    // graphics turn them all on. Empty entries are skipped but keep their position.
    for (int index = 0; index < graphics.Count(); ++index)
        if (graphics[index])
            graphics[index]->SetActive(index < bulletAmount);
}

// Replaces the content and does not add to it: a deposit of 2 into a container of 4 leaves 2.
void BulletsContainer::Deposit(int amount) {
    bulletAmount = amount;
    UpdateGraphics();
}

// Empties the container whole; a second call gives 0 until something is deposited.
int BulletsContainer::Withdraw() {
    const int amount = bulletAmount;
    bulletAmount = 0;
    UpdateGraphics();
    return amount;
}

} // namespace Tolbarrows::Game::Interaction
