/*
 * Moves and animates the player's body, detects long falls and turns steps into sound and noise.
 * Walking only stores a speed, which the late update eases into the body animator. A touched
 * surface with a new tag raises an event; the sound component keeps that tag, and the step
 * handlers choose the sound and its noise from it. The fall detector adds up airborne time while
 * it is armed and reports on landing.
 */
#include "player/body.h"

#include "app/api/cancellation.h"
#include "player/hands/grabber.h"

namespace Tolbarrows::Game::Player {

Ref<::Engine::Animator> PlayerAnimator::Animator() const {
    return itemsGrabberAnimator ? itemsGrabberAnimator->ArmsAnimator() : nullptr;
}

void PlayerAnimator::Climb() {
    // Written only on a change, so repeated calls during one climb do nothing; a missing animator
    // or parameter is skipped.
    if (animator && animator->HasParameter("climb") && !animator->GetBool("climb"))
        animator->SetBool("climb", true);
}

void PlayerAnimator::EndClimb() {
    if (animator && animator->HasParameter("climb") && animator->GetBool("climb"))
        animator->SetBool("climb", false);
}

void PlayerAnimator::PlayShootAnimation(std::string triggerEvent) {
    if (animatorForShoot)
        animatorForShoot->SetTrigger(triggerEvent);
}

void PlayerAnimator::LateUpdate() {
    if (!animator || !animator->HasParameter("walkSpeed"))
        return;
    // Damping only creeps towards zero, so an idle value below 0.1 is set to exactly 0. Otherwise
    // the parameter eases towards the speed last given to `Walk` or `Idle`.
    if (currentSpeed == 0 && animator->GetFloat("walkSpeed") < 0.1f)
        animator->SetFloat("walkSpeed", 0);
    else
        animator->SetFloat("walkSpeed", currentSpeed, 0.3f, Time::DeltaTime() * 10);
}

Task<> PlayerAnimator::MoveByPath(List<Ref<::Engine::Transform>> transformsPath, CancellationToken token) {
    const Ref<::Engine::Transform> body = characterController->Owner();
    Tween sequence = Tweens::Sequence();
    for (const Ref<::Engine::Transform>& point : transformsPath) {
        // `Append` waits for the previous waypoint, while the joined turns of body and camera run
        // beside the move: three waypoints take 1.5 s in all.
        sequence.Append(Tweens::Move(body, point->Position(), 0.5f));
        sequence.Join(Tweens::Rotate(body, point->EulerAngles(), 0.5f));
        sequence.Join(Tweens::Rotate(cameraTransform, point->EulerAngles(), 0.5f));
    }
    co_await AwaitAsync(sequence, token);
}

Task<> PlayerAnimator::MoveByAnimationCurve(Vector3 position, float duration, Curve curve, CancellationToken token) {
    co_await AwaitAsync(Tweens::Move(characterController->Owner(), position, duration).SetEase(std::move(curve)),
                        token);
}

Task<> PlayerAnimator::LookAt(Vector3 position, CancellationToken token) {
    co_await AwaitAsync(Tweens::Sequence().Append(Tweens::LookAt(cameraTransform, position, 0.2f)), token);
}

// Arms the detector: `canFall` starts false, and a reported fall clears it again.
void PlayerFallDetector::Initialize() {
    playerIsFalling = false;
    currentFallTime = 0;
    canFall = true;
    climber = FindInParent<IClimber>();
}

void PlayerFallDetector::Update() {
    if (!canFall || !characterController)
        return;
    // A climb holds on to the wall: it is no time in the air.
    if (climber && climber->Climbing()) {
        // Airborne time before the climb is dropped too: 0.8 s in the air, a grip on the wall and
        // 0.5 s more count as 0.5 s.
        playerIsFalling = false;
        currentFallTime = 0;
        return;
    }
    if (!characterController->IsGrounded()) {
        playerIsFalling = true;
        currentFallTime += Time::DeltaTime();
        return;
    }
    playerIsFalling = false;
    // With the default limit of 1, a landing after 0.9 s clears the count, and one after 1.2 s
    // goes on to raise the event.
    if (currentFallTime < MaxFallTime) {
        currentFallTime = 0;
        return;
    }
    // Disarmed before the event, so a handler that calls `Initialize` leaves the detector armed.
    canFall = false;
    OnFall();
}

void FloorDetector::OnControllerColliderHit(const ControllerColliderHit& hit) {
    if (!hit.collider)
        return;
    const std::string& tag = hit.collider->Owner().Tag();
    // A move reports its contacts again and again; only a change of tag passes.
    if (tag == lastTag)
        return;
    lastTag = tag;
    OnFloorTagChanged(tag);
}

void PlayerSoundEvents::Start() {
    if (floorDetector)
        floorDetector->OnFloorTagChanged.Subscribe(this, &PlayerSoundEvents::UpdateFloorTag);
}

// A surface with no branch here, or none touched yet, plays nothing but still reports the
// configured noise. Carpet plays its sound and reports silence.
void PlayerSoundEvents::OnStep() {
    auto noise = stepNoiseIntensity;
    if (lastSurface == "MetallicSurface") {
        PlaySound(metalStep);
    } else if (lastSurface == "CarpetSurface") {
        PlaySound(carpetStep);
        noise = Environment::Noise::NoiseIntensity::Silence;
    } else if (lastSurface == "CementSurface") {
        PlaySound(cementStep);
    } else if (lastSurface == "TileSurface") {
        PlaySound(tileStep);
    } else if (lastSurface == "TrashSurface") {
        PlaySound(trashStep);
    }
    ReportNoise(noise);
}

void PlayerSoundEvents::OnCrawlStep() {
    auto noise = stepNoiseIntensity;
    if (lastSurface == "MetallicSurface") {
        PlaySound(crouchMetalStep);
    } else if (lastSurface == "TrashSurface") {
        PlaySound(crouchTrashStep);
    } else {
        // Crawling is silent to enemies except on metal and trash, which keep the configured
        // noise.
        PlaySound(crouchNormalStep);
        noise = Environment::Noise::NoiseIntensity::Silence;
    }
    ReportNoise(noise);
}

void PlayerSoundEvents::OnClimbStep() {
    PlaySound(climbStepName);
}

void PlayerSoundEvents::PlaySound(std::string soundName) {
    audioProvider->PlaySound(std::move(soundName));
}

void PlayerSoundEvents::ReportNoise(Environment::Noise::NoiseIntensity noise) {
    if (!doNoiseOnStep || settings->DifficultyMode() == ::Tolbarrows::Data::DifficultyMode::Ghost)
        return;
    noiseManager->AddNoise(Owner().Position(), noise);
}

} // namespace Tolbarrows::Game::Player
