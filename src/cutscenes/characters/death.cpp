/*
 * Keeps a character's dead-or-alive state, lets components react when it changes, and adds ragdoll
 * bones and step sounds. Kill and Recover raise their events only when the state really flips. The
 * two reaction bases find the manager in Start and subscribe a virtual method, so a subclass
 * supplies just its effect. Bones need Initialize before any other physics call, since it finds
 * the rigidbody and stores the pose that RestoreBone returns to.
 */
#include "cutscenes/characters/death.h"

#include "platform/physics/physics.h"

namespace Tolbarrows::Game::Character {

namespace {
constexpr float recoverCrossFade = 0.2f;
// Far beyond any level, yet finite for the physics world.
constexpr float unlimitedRay = 10000;
} // namespace

void CharacterDeathManager::Kill() {
    // Example: after Kill, Kill, Kill the character is dead with rekill set. The first Recover
    // only clears rekill and raises nothing; the second one revives and raises OnRecover.
    if (dead) {
        rekill = true;
        return;
    }
    // Set before the event, so a listener that asks IsAlive during OnDead gets false.
    dead = true;
    OnDead();
}

void CharacterDeathManager::Recover() {
    if (!dead)
        return;
    if (rekill) {
        rekill = false;
        return;
    }
    // Changed before the event for the same reason: BeginLater, started from OnRecover, must find
    // the character alive when its wait is over.
    dead = false;
    OnRecover();
}

void CharacterOnDead::Start() {
    characterDeathManager = Find<CharacterDeathManager>();
    if (characterDeathManager)
        characterDeathManager->OnDead.Subscribe(this, &CharacterOnDead::DoOnDead);
}

void CharacterOnRecoverFromDeath::Start() {
    characterDeathManager = Find<CharacterDeathManager>();
    if (characterDeathManager)
        characterDeathManager->OnRecover.Subscribe(this, &CharacterOnRecoverFromDeath::DoOnRecover);
}

void CharacterCannotWalkOnDead::Update() {
    if (!check || !characterDeathManager)
        return;
    if (characterDeathManager->IsAlive()) {
        // Disarms until the next DoOnDead, so walking allowed after the recovery is left alone.
        check = false;
        return;
    }
    // Repeated on each update while dead, so walking that something else allows in the meantime is
    // withdrawn again.
    characterWalkerNavigation->StopWalking();
    characterWalkerNavigation->SetCanWalk(false);
}

void SetInteractableEnableOnCharacterDead::DoOnDead() {
    interactableToSet->SetEnabled(setEnable);
}

void SetObjectActiveOnCharacterDead::DoOnDead() {
    objectToSet->SetActive(setActive);
}

void StopAllSoundsOnCharacterDeath::DoOnDead() {
    audioProvider->StopAll3DSoundOfTransform(customTransform ? customTransform : Ref<::Engine::Transform>(Owner()));
}

void StopCurrentCharacterBehaviourOnDead::DoOnDead() {
    Behaviour::StopCurrentBehavioursBelow(behavioursParentTransform);
}

void AnimatorStateOnCharacterRecoverFromDeath::DoOnRecover() {
    animator->CrossFade(recoverStateName, recoverCrossFade);
}

Task<> BeginBehaviourOnCharacterRecoverFromDeath::BeginLater() {
    co_await timeAdapter->Delay(TimeSpan(secondsToRecover), ctProvider->GetToken());
    // A character that died again during the wait stays as its death left it.
    if (characterDeathManager && !characterDeathManager->IsAlive())
        co_return;
    characterBehaviour->Initialize();
}

void CharacterCanWalkOnRecoverFromDeath::DoOnRecover() {
    // Gives back the permission only; no walk is requested here.
    characterWalkerNavigation->SetCanWalk(true);
}

void FinishCatchTargetBehaviourOnCharacterRecoverFromDeath::DoOnRecover() {
    targetBehaviour->FinishCatch();
}

void SetAnimatorBoolParameterOnCharacterRecoverFromDeath::DoOnRecover() {
    animator->SetBool(animatorParameter, parameterValue);
}

void SetInteractableEnableOnCharacterRecoverFromDeath::DoOnRecover() {
    interactableToSet->SetEnabled(setEnable);
}

void SetObjectActiveOnCharacterRecoverFromDead::DoOnRecover() {
    objectToSet->SetActive(setActive);
}

void RagdollBone::Initialize() {
    rb = Find<Rigidbody>();
    // The pose is stored relative to the parent, so a restored bone fits the skeleton wherever the
    // character has moved since. A second Initialize would take the pose of that moment as the
    // original.
    originalPosition = Owner().LocalPosition();
    originalEuler = Owner().LocalEulerAngles();
    rb->SetKinematic(true);
    Owner().SetTag("Body");
    Owner().SetLayer(Layer::Named("Ragdoll"));
}

void RagdollBone::RestoreBone() {
    // Kinematic first, so that the simulation no longer drives the bone when its pose is written
    // back.
    rb->SetKinematic(true);
    Owner().SetLocalPosition(originalPosition);
    Owner().SetLocalEulerAngles(originalEuler);
}

void RagdollBone::PushForce(Vector3 force, ForceMode forceMode) {
    rb->AddForce(force, forceMode);
}

bool RagdollBone::Kinematic() const {
    return rb->IsKinematic();
}

void RagdollBone::SetKinematic(bool kinematic) {
    rb->SetKinematic(kinematic);
}

void GroundDetector::UpdateSurface() {
    // Casts along the object's own down axis, not the world's, so a tilted body probes in the
    // direction it leans.
    const Ray down{Owner().Position(), -Owner().Up()};
    if (const auto hit = Physics::Raycast(down, unlimitedRay, LayerMask::All()))
        lastSurface = hit->collider->Owner().Tag();
}

void GroundDetector::OnStep() {
    // Probed before the tag is read, so the sound fits the floor at this step and not at the last
    // one.
    UpdateSurface();
    std::string sound;
    if (lastSurface == "CarpetSurface")
        sound = carpetStep;
    else if (lastSurface == "TrashSurface")
        sound = trashStep;
    else if (lastSurface == "CementSurface")
        sound = cementStep;
    else if (lastSurface == "TileSurface")
        sound = tileStep;
    else if (lastSurface == "MetallicSurface")
        sound = metalStep;
    else
        return;
    audioProvider->Play3DSoundAtTransform(sound, Owner());
}

void GroundDetector::OnCrawlStep() {
    UpdateSurface();
    // Unlike OnStep, which stays silent for a tag it does not list, a crawl step has a sound for
    // any surface: all but metal, even the empty tag before a first hit, take the normal one.
    audioProvider->Play3DSoundAtTransform(lastSurface == "MetallicSurface" ? crouchMetalStep : crouchNormalStep,
                                          Owner());
}

void GroundDetector::OnControllerColliderHit(const ControllerColliderHit& hit) {
    if (!hit.collider)
        return;
    lastColliderName = hit.collider->Owner().Name();
    // Both step methods cast their ray first, so a tag stored here decides a sound only when that
    // ray finds nothing.
    lastSurface = hit.collider->Owner().Tag();
}

} // namespace Tolbarrows::Game::Character
