/*
 * Turns trigger contacts and direct calls into trap catches and timed blasts. A caught object and
 * a forced call both end in one routine that raises the trap's event, and the reaction components
 * subscribed to that event do the visible work. The two explosives instead run as detached
 * coroutines: they switch their interactable off, wait on the time adapter, and then restore what
 * they changed. Their effects are hidden on waking and again on enabling.
 */
#include "interaction/weapons/traps.h"
#include "ai/api/targets.h"
#include "interaction/api/interactable.h"
#include "platform/physics/character_controller.h"

namespace Tolbarrows::Game::Interaction::Weapons {

namespace {

bool IsPlayer(Collider& collider) {
    return collider.Owner().Find<CharacterController>() && collider.Owner().FindInParent<IPlayer>();
}

} // namespace

void Trap::OnTriggerEnter(Collider& other) {
    if (broken)
        return;
    if (const Ref<ITrappable> trappable = other.Owner().Find<ITrappable>()) {
        // An object without an IKillable counts as catchable. One that has it must still be alive,
        // so a corpse lying in the volume does not spring the trap.
        const Ref<IKillable> killable = other.Owner().Find<IKillable>();
        if (!killable || killable->IsAlive())
            DoTrap(trappable);
    }
    // Read again because DoTrap may just have set it: the contact that breaks the trap does not
    // report the player as well.
    if (!broken && IsPlayer(other))
        OnPlayerEnter();
}

void Trap::OnTriggerExit(Collider& other) {
    // A trap that breaks while the player stands in it raises no exit, so listeners cannot count
    // on enters and exits coming in pairs.
    if (!broken && IsPlayer(other))
        OnPlayerExit();
}

void Trap::ForceTrap() {
    // Goes past the broken check, so a forced call raises the event even on a sprung trap. The
    // null tells the reactions that nothing was caught.
    DoTrap(nullptr);
}

void Trap::DoTrap(Ref<ITrappable> trappable) {
    // Raised first, while the graphics and the collider are still on and before this call marks
    // the trap broken.
    OnTrappableEnter(trappable);
    if (brokeTrapWhenTrap)
        broken = true;
    if (hideObjectWhenTrap) {
        for (const Ref<SceneObject>& graphic : graphics)
            if (graphic)
                graphic->SetActive(false);
        if (const Ref<Collider> volume = Find<Collider>())
            volume->EnableComponent(false);
    }
}

Task<> TrappableTrap::FallIntoTrap(Vector3) {
    // The trap's position plays no part here: the object stays where it is through the delay and
    // is then deactivated, not destroyed.
    co_await timeAdapter->Delay(200);
    Owner().SetActive(false);
}

Task<> ElectrocutableTrap::Electrocute() {
    // Set before the event, so that a listener asking Electrocuted() already gets true. A second
    // shock raises the event and forces the trap again.
    electrocuted = true;
    OnElectrocuted();
    if (const Ref<ITrap> trap = Find<ITrap>())
        trap->ForceTrap();
    return {};
}

Task<> ElectrocutableTrap::Electrocute(float) {
    // The disable time is dropped, since the shock never wears off.
    return Electrocute();
}

void OnTrappableEnterTrap::Start() {
    // Without a trap to find, the reaction stays idle. Derived classes supply just TrapTrappable
    // and leave the subscribing to this method.
    trap = Find<ITrap>();
    if (trap)
        trap->OnTrappableEnter.Subscribe(this, [this](const Ref<ITrappable>& trappable) { TrapTrappable(trappable); });
}

void TrapOnTrappableEnter::TrapTrappable(Ref<ITrappable> trappable) {
    // A forced trap passes null and has nothing to pull in. The fall is detached because the event
    // handler does not wait for it.
    if (trappable)
        Detach(trappable->FallIntoTrap(explosionPoint->Position()));
}

void ActiveObjectOnTrappableEnter::TrapTrappable(Ref<ITrappable>) {
    objectToActive->SetActive(true);
}

void PlayParticleSystemOnTrappableEnter::TrapTrappable(Ref<ITrappable>) {
    if (ps->IsPlaying())
        ps->Stop();
    ps->Play();
}

void PlaySoundOnTrappableEnter::TrapTrappable(Ref<ITrappable>) {
    audioProvider->Play3DSoundAtTransform(soundName, &Owner());
}

void SetKinematicOnTrappableEnter::TrapTrappable(Ref<ITrappable>) {
    rb->SetKinematic(true);
}

} // namespace Tolbarrows::Game::Interaction::Weapons

namespace Tolbarrows::Game::Interaction {

using ::Tolbarrows::Game::IA::Enemy::IHittableByExplosion;

void Explodable::Awake() {
    HideEffects();
}

void Explodable::OnEnable() {
    HideEffects();
}

void Explodable::HideEffects() {
    if (idleOnTriggerEnter)
        idleOnTriggerEnter->Owner().SetActive(false);
    if (explosionEffect)
        explosionEffect->SetActive(false);
}

void Explodable::Recharge() {
    if (explosionEffect)
        explosionEffect->SetActive(false);
    checkableEventsProvider->GetCheckableEvent(achieveEventOnRecharge)->Achieve();
}

void Explodable::Explode() {
    Detach(Explosion());
}

Task<> Explodable::Explosion() {
    // These local references are taken before the first wait and tested after it, since the
    // objects behind them may be gone by then.
    const Ref<Explodable> self = this;
    const Ref<IInteractable> interactable = Find<IInteractable>();
    // Off until the blast, so the player cannot start a second countdown through it.
    interactable->SetEnabled(false);
    const Ref<SceneObject> trigger = &idleOnTriggerEnter->Owner();
    // The collider becomes a trigger on its layer before the object is activated, so it is never
    // active in this sequence with its old settings.
    idleOnTriggerEnter->SetTrigger(true);
    trigger->SetLayer(Layer::Named(triggerLayerName));
    trigger->SetActive(true);
    audioProvider->Play3DSoundAtTransform(countDownSoundName, &Owner());
    noiseManager->AddNoise(Owner().Position(), NoiseIntensity::Alarm);
    co_await timeAdapter->Delay(TimeSpan(countDownToExplosion));
    if (self)
        audioProvider->Play3DSoundAtTransform(countDownEndSoundName, &Owner());
    // One more second for the end sound: with the default countdown of 10, the blast comes 11
    // seconds after the call.
    co_await timeAdapter->Delay(TimeSpan(1.0f));
    if (self)
        audioProvider->StopAll3DSoundOfTransform(&Owner());
    if (trigger)
        trigger->SetActive(false);
    if (interactable)
        interactable->SetEnabled(true);
    for (const std::string& name : failEventsOnExplode)
        checkableEventsProvider->GetCheckableEvent(name)->Fail();
    if (!self)
        co_return;
    const Vector3 position = Owner().Position();
    audioProvider->Play3DSoundAtTransform(explosionSoundName, &Owner());
    if (explosionEffect)
        explosionEffect->SetActive(true);
    const float toPlayer = glm::distance(position, player->PlayerMovement()->CharacterController()->Owner().Position());
    // The bound is strict: with the default range of 1.7 a player at 1.6 dies and one at exactly
    // 1.7 gets a camera shake.
    if (explosionRange > toPlayer)
        player->ForceDeath();
    else if (player->CanStandup())
        player->PlayerCamera()->ShakeCameraStrong();
    else
        player->PlayerCamera()->ShakeCameraSoft();
    for (const Ref<IHittableByExplosion>& enemy : Scenes::FindAll<IHittableByExplosion>()) {
        const Ref<SceneObject> body = ObjectOf(enemy);
        // Measured to a point 0.3 above the enemy's position, which shortens the reach a little.
        // An enemy level with the bomb and 1.69 away is at about 1.716 from that point, so a range
        // of 1.7 misses it.
        if (body && explosionRange > glm::distance(position, body->Position() + Vector3(0, 0.3f, 0)))
            enemy->HitByExplosion();
    }
}

void GasBottle::Awake() {
    if (gasEffect)
        gasEffect->SetActive(false);
}

void GasBottle::OnEnable() {
    Awake();
}

void GasBottle::Recharge() {
    if (gasEffect)
        gasEffect->SetActive(false);
}

void GasBottle::Explode() {
    Detach(Release());
}

Task<> GasBottle::Release() {
    const Ref<GasBottle> self = this;
    const Ref<IInteractable> interactable = Find<IInteractable>();
    const Ref<Rigidbody> body = Find<Rigidbody>();
    interactable->SetEnabled(false);
    // Turned back to zero rotation and then made kinematic, so physics does not tip the bottle
    // while the gas flows.
    Owner().SetEulerAngles(Vector3(0));
    body->SetKinematic(true);
    tapa->SetActive(false);
    gasEffect->SetActive(true);
    audioProvider->Play3DSoundAtTransform(gasSoundName, &Owner());
    co_await timeAdapter->Delay(TimeSpan(10.0f));
    // A bottle that went away during the wait restores nothing and fails no events.
    if (!self)
        co_return;
    audioProvider->StopAll3DSoundOfTransform(&Owner());
    gasEffect->SetActive(false);
    tapa->SetActive(true);
    body->SetKinematic(false);
    interactable->SetEnabled(true);
    for (const std::string& name : failEventsOnExplode)
        checkableEventsProvider->GetCheckableEvent(name)->Fail();
}

} // namespace Tolbarrows::Game::Interaction
