/*
 * Moves characters on a navigation mesh in two ways and lets small components respond when a walk
 * ends. The first walker gives its agent a destination, and its Update turns the character and
 * detects the arrival. The second turns to given angles, then pushes the agent forward each frame
 * until it is blocked or off the mesh. Both need BeginAbility to lift a stop or a pause, and
 * neither resumes a walk by itself: a new WalkTo or StartWalk is needed.
 */
#include "cutscenes/characters/walkers.h"

#include "platform/tween/tween.h"

namespace Tolbarrows::Game::Character::Abilities {

namespace {
constexpr float minSteeringDistanceSquared = 1e-10f;
constexpr float parameterEaseSeconds = 0.4f;
} // namespace

void CharacterWalkerNavigation::BeginAbility() {
    canWalk = true;
    paused = false;
}

void CharacterWalkerNavigation::StopAbility() {
    // Blocks new walks and the arrival check in Update but leaves the agent alone, unlike
    // SetCanWalk(false), which halts it first.
    canWalk = false;
}

void CharacterWalkerNavigation::SetCanWalk(bool value) {
    if (!value)
        StopWalking();
    canWalk = value;
}

void CharacterWalkerNavigation::WalkTo(Vector3 destination) {
    // A destination given while stopped or paused is dropped, not kept for later.
    if (!canWalk || paused)
        return;
    walking = true;
    navMeshAgent->SetStopped(false);
    if (navMeshAgent->IsEnabled() && navMeshAgent->IsOnNavMesh())
        navMeshAgent->SetDestination(destination);
    // Set for each walk, since StopWalking and an arrival leave the agent's speed at 0.
    navMeshAgent->SetSpeed(walkSpeed);
}

void CharacterWalkerNavigation::StopWalking() {
    walking = false;
    navMeshAgent->SetStopped(true);
    navMeshAgent->SetSpeed(0);
}

Task<> CharacterWalkerNavigation::PauseWalk(float seconds, CancellationToken token) {
    // A second pause does not lengthen the first: 3 seconds asked for, then 5 more a second later,
    // still end after 3.
    if (paused)
        co_return;
    StopWalking();
    paused = true;
    co_await timeAdapter->Delay(TimeSpan(seconds), token);
    paused = false;
}

void CharacterWalkerNavigation::Update() {
    if (!canWalk || !walking || paused)
        return;
    SceneObject& agentObject = navMeshAgent->Owner();
    const Vector3 position = agentObject.Position();
    const Vector3 steering = navMeshAgent->SteeringTarget();
    const Vector3 offset = steering - position;
    // An offset of almost no length has no direction to look in. On an off-mesh link, or off the
    // mesh, the character keeps its rotation.
    if (glm::dot(offset, offset) >= minSteeringDistanceSquared && !navMeshAgent->IsOnOffMeshLink() &&
        navMeshAgent->IsOnNavMesh()) {
        const Quaternion look = Maths::LookRotation(offset);
        const Quaternion current = agentObject.Rotation();
        // Only the turn about the vertical is taken from the look; the quaternion is not normalised again.
        Quaternion target = current;
        target.y = look.y;
        target.w = look.w;
        // The share of the turn made in this frame. An angular speed of 5 at 0.016 seconds gives
        // 0.08 of the way; 120 gives 1.92, clamped to 1, so the turn completes at once.
        const float factor = std::clamp(navMeshAgent->AngularSpeed() * Time::DeltaTime(), 0.0f, 1.0f);
        agentObject.SetRotation(Maths::Slerp(current, target, factor));
    }
    if (!navMeshAgent->IsOnNavMesh())
        return;
    // Both distances must agree. With a limit of 0.5, an agent that reports 0 remaining but stands
    // 3 units from its destination has not arrived.
    if (navMeshAgent->RemainingDistance() <= minDistanceToReachDestination &&
        glm::distance(agentObject.Position(), navMeshAgent->Destination()) < minDistanceToReachDestination) {
        // Stopped before the notifications, so that a handler that walks on at once is not undone.
        navMeshAgent->SetSpeed(0);
        walking = false;
        OnWalkerDestinationReached();
        onReachDestinationEvent->AchieveEvent();
    }
}

CharacterWalkerInDirectionNavigation::CharacterWalkerInDirectionNavigation() {
    // The walking methods of this class test ownCanWalk, not this flag.
    canWalk = true;
    minDistanceToReachDestination = 0.5f;
    walkSpeed = 1;
}

void CharacterWalkerInDirectionNavigation::BeginAbility() {
    ownCanWalk = true;
    ownPaused = false;
}

void CharacterWalkerInDirectionNavigation::StopAbility() {
    ownCanWalk = false;
}

void CharacterWalkerInDirectionNavigation::StopWalking() {
    // Cleared before the notifications, and Update returns while it is clear, so a blocked
    // character is reported once and not every frame. PauseWalk comes through here too and so also
    // raises the stopped events.
    ownWalking = false;
    navMeshAgent->SetStopped(true);
    navMeshAgent->SetSpeed(0);
    OnWalkerStopped();
    onWalkerStoppedWalking->AchieveEvent();
}

Task<> CharacterWalkerInDirectionNavigation::PauseWalk(float seconds, CancellationToken token) {
    if (ownPaused)
        co_return;
    StopWalking();
    ownPaused = true;
    co_await ownTimeAdapter->Delay(TimeSpan(seconds), token);
    ownPaused = false;
}

float CharacterWalkerInDirectionNavigation::TargetSpeed() const {
    // Drops the fraction: 1.8 becomes 1. StartWalk's ramp and Update's stop test must both use
    // this value; tested against 1.8, a ramp that ends at 1 would never count as finished.
    return std::trunc(walkSpeed);
}

Task<> CharacterWalkerInDirectionNavigation::StartWalk(Vector3 direction, bool makePauseAtStart) {
    if (!ownCanWalk)
        co_return;
    if (makePauseAtStart)
        co_await Wait::RealSeconds(static_cast<int>(waitBetweenSteps * 1000) / 1000.0);
    // The turn is awaited, so walking begins only once the character faces its way. The direction
    // holds Euler angles, not a vector to travel along.
    co_await AwaitAsync(Tweens::Rotate(Ref<::Engine::Transform>(navMeshAgent->Owner()), direction, rotationTime),
                        ct->GetToken());
    currentRotation = direction;
    ownWalking = true;
    navMeshAgent->SetStopped(false);
    // Not awaited: the task ends while the speed is still rising, and Update reads the value as it
    // changes.
    Tweens::To<float>(
        this, [this] { return walkSpeedToApply; }, [this](float value) { walkSpeedToApply = value; }, TargetSpeed(),
        accelerationTime);
    // Update moves the agent itself through Move and uses the agent's speed to hold what it
    // measures.
    navMeshAgent->SetSpeed(0);
}

void CharacterWalkerInDirectionNavigation::Update() {
    const float deltaTime = Time::DeltaTime();
    // A frame without elapsed time must not reach the division by deltaTime below.
    if (!ownCanWalk || !ownWalking || ownPaused || deltaTime <= 0)
        return;
    SceneObject& agentObject = navMeshAgent->Owner();
    agentObject.SetLocalEulerAngles(currentRotation);
    navMeshAgent->Move(agentObject.Forward() * deltaTime * walkSpeedToApply);
    const bool onMesh = navMeshAgent->IsOnNavMesh();
    if (onMesh) {
        const Vector3 velocity = (agentObject.Position() - prevPosition) / deltaTime;
        // This is the squared speed, so thresholdSpeedToStop is on that scale too: moving at 0.5
        // units a second is stored as 0.25.
        navMeshAgent->SetSpeed(glm::dot(velocity, velocity));
    }
    // Slow movement means blocked only after the ramp has reached its goal; without that test a
    // character just setting off would be stopped at once.
    if (!onMesh || (navMeshAgent->Speed() < thresholdSpeedToStop && walkSpeedToApply >= TargetSpeed()))
        StopWalking();
    // Kept for the next frame's measurement: a character held at an edge barely changes position,
    // so its measured speed falls towards 0.
    prevPosition = agentObject.Position();
}

} // namespace Tolbarrows::Game::Character::Abilities

namespace Tolbarrows::Game::Character {

void OnCharacterWalkerDestinationReachedConsequence::Start() {
    // A component without a walker stays silent. The subscribed method is virtual, so the derived
    // class decides what an arrival does.
    if (characterWalkerNavigation)
        characterWalkerNavigation->OnWalkerDestinationReached.Subscribe(
            this, &OnCharacterWalkerDestinationReachedConsequence::DoOnDestinationReached);
}

void ChangeAnimatorBoolParameterOnWalkerDestinationReached::DoOnDestinationReached() {
    animator->SetBool(parameterName, state);
}

void ChangeAnimatorIntParameterOnWalkerDestinationReached::DoOnDestinationReached() {
    const float target = static_cast<float>(Random::Range(0, maxValue));
    // The tween runs on after this call, so its functions hold the animator and the name by value
    // and do not use this component.
    const Ref<Animator> parameters = animator;
    const std::string name = parameterName;
    Tweens::To<float>(
        animator, [parameters, name] { return parameters->GetFloat(name); },
        [parameters, name](float value) { parameters->SetFloat(name, value); }, target, parameterEaseSeconds);
}

void EnableDisableOnWalkerDestinationReached::DoOnDestinationReached() {
    // Switching off first makes the activation below a real change for an object that is already
    // active. One that was inactive ends up active.
    objectToRestart->SetActive(false);
    objectToRestart->SetActive(true);
}

void RandomWalkSpeedOnWalkerDestinationReached::DoOnDestinationReached() {
    // The arrival has already set the agent's speed to 0; the drawn value counts when a later
    // WalkTo passes it on.
    characterWalkerNavigation->SetWalkSpeed(Random::Range(minSpeedValue, maxSpeedValue));
}

void PlayAnimationOnWalkerDirectionStopped::Awake() {
    if (characterWalkerDirection)
        characterWalkerDirection->OnWalkerStopped.Subscribe(this,
                                                            &PlayAnimationOnWalkerDirectionStopped::HandleStopped);
}

void PlayAnimationOnWalkerDirectionStopped::HandleStopped() {
    for (int layer = 0; layer < animator->LayerCount(); ++layer)
        if (animator->HasState(clipName, layer)) {
            // Only the first layer that has the state plays it, from its beginning; if none has
            // it, the stop passes without an animation.
            animator->Play(clipName, layer, 0);
            return;
        }
}

} // namespace Tolbarrows::Game::Character
