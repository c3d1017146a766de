/*
 * Turns enemy events and player use into animation or a dropped prop. In Start the event hooks
 * find their sources and subscribe, and a missing source leaves that hook silent. The gesture
 * hooks go through Pick and CrossFadeTo, where an empty list or a missing animator ends in no
 * action, while staged clips go to the enemy's animator interface as detached tasks. The interact
 * hooks are coroutines, and only the clip one waits before it completes.
 */
#include "ai/hooks/animation_feedback.h"

#include "platform/navigation/nav_mesh_agent.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {

constexpr float gestureFade = 0.2f;
constexpr float idleDampTime = 0.3f;

/// A state name drawn from a list; empty for an empty list.
std::string Pick(const List<std::string>& names) {
    // The index relies on Range leaving out its upper bound: three names give 0, 1 or 2. An empty
    // list has no index to draw, so it is answered first.
    return names.Count() > 0 ? names[Random::Range(0, names.Count())] : std::string();
}

void CrossFadeTo(const Ref<::Engine::Animator>& animator, const std::string& state) {
    if (animator && !state.empty())
        animator->CrossFade(state, gestureFade);
}

} // namespace

void PlayAnimationOnStopWalkingWithAnimationConditions::Start() {
    enemyAnimation = FindInParent<IEnemyAnimator>();
    if (enemyAnimation)
        enemyAnimation->OnStopWalking.Subscribe(this, &PlayAnimationOnStopWalkingWithAnimationConditions::Play);
    if (!animator)
        animator = FindInParent<::Engine::Animator>();
}

bool PlayAnimationOnStopWalkingWithAnimationConditions::CanPlay() const {
    // The state is read from the enemy's own animator when there is one, although Play fades on
    // the `animator` field; the field is only the fallback here.
    const Ref<::Engine::Animator> body = enemyAnimation ? enemyAnimation->Animator() : animator;
    if (!body)
        return false;
    const std::string current = body->CurrentStateName(0);
    // Names are compared whole, and an empty condition list blocks nothing.
    return std::ranges::find(animationConditions, current) == animationConditions.end();
}

void PlayAnimationOnStopWalkingWithAnimationConditions::Play() {
    if (CanPlay())
        CrossFadeTo(animator, Pick(playAnimationClips));
}

void PlayAnimationOnStopWalking::Start() {
    enemyAnimation = FindInParent<IEnemyAnimator>();
    if (!animator)
        animator = FindInParent<::Engine::Animator>();
    // The lambda draws a name when the event fires, so successive stops can show different
    // gestures.
    if (enemyAnimation)
        enemyAnimation->OnStopWalking.Subscribe(this, [this] { CrossFadeTo(animator, Pick(animationNames)); });
}

void PlayAnimationOnSeePlayer::Start() {
    enemyAnimation = FindInParent<IEnemyAnimator>();
    if (!animator)
        animator = FindInParent<::Engine::Animator>();
    if (enemyAnimation)
        enemyAnimation->OnStopWhenSeePlayer.Subscribe(this, [this] { CrossFadeTo(animator, Pick(animationNames)); });
}

void PlayAnimationOnInteract::Start() {
    enemyAnimator = FindInParent<IEnemyAnimator>();
    // The animator is asked for at each event rather than kept from Start, so the gesture goes to
    // the one the enemy has at that moment.
    if (enemyAnimator)
        enemyAnimator->OnStopToInteract.Subscribe(
            this, [this] { CrossFadeTo(enemyAnimator->Animator(), Pick(animationNames)); });
}

void PlayAnimationOnShoot::Start() {
    enemyAnimator = FindInParent<IEnemyAnimator>();
    // Both references are tested here because the lambda uses enemyAnimator without a test of its
    // own.
    if (enemyWeapon && enemyAnimator)
        enemyWeapon->OnShoot.Subscribe(this, [this] { CrossFadeTo(enemyAnimator->Animator(), Pick(animationNames)); });
}

void PlayAnimationOnStopFollowingPlayer::Start() {
    enemyFollowPlayerBehaviour = FindInParent<Behaviour::IEnemyFollowPlayerBehaviour>();
    if (enemyFollowPlayerBehaviour)
        enemyFollowPlayerBehaviour->OnStopFollowingPlayer.Subscribe(this, &PlayAnimationOnStopFollowingPlayer::Play);
    // This lookup comes after the subscription and may find nothing, which is why Play tests the
    // result.
    animator = FindInParent<IEnemyAnimator>();
}

void PlayAnimationOnStopFollowingPlayer::Play() {
    if (!animator)
        return;
    // Stopping at the agent's own object keeps the enemy where it stands.
    const auto agent = FindInParent<NavMeshAgent>();
    // The handler returns at once and the staged clips run on as a detached task. Without an agent
    // an empty target is passed.
    Detach(animator->StopAtTransformAndPlayCustomAnimation(agent ? Ref<Transform>(&agent->Owner()) : Ref<Transform>{},
                                                           animationClips, walkAfter, 0));
}

void EnemyDoAnimationOnHearNoise::Start() {
    listenNoiseAbility = FindInParent<IEnemyListenNoiseAbility>();
    animator = FindInParent<IEnemyAnimator>();
    if (listenNoiseAbility)
        listenNoiseAbility->OnHearNoise.Subscribe(this, &EnemyDoAnimationOnHearNoise::HandleHearNoise);
}

void EnemyDoAnimationOnHearNoise::HandleHearNoise(Vector3 position, IA::Location) {
    // The range is inclusive: with a distance of 1, a noise exactly 1 unit from this object still
    // counts.
    if (animator && glm::distance(Owner().Position(), position) <= distanceToDoAnimation)
        Detach(animator->PlayCustomAnimation(clips, true));
}

void EnemyDropObjectOnHearNoise::Start() {
    listenNoiseAbility = FindInParent<IEnemyListenNoiseAbility>();
    if (listenNoiseAbility)
        listenNoiseAbility->OnHearNoise.Subscribe(this, &EnemyDropObjectOnHearNoise::HandleHearNoise);
}

void EnemyDropObjectOnHearNoise::HandleHearNoise(Vector3 position, IA::Location) {
    // An object that is inactive, itself or through a parent, stays where it is. The handler
    // remains subscribed, so a noise that comes too early does not use up the drop.
    if (glm::distance(Owner().Position(), position) > distanceToDoAnimation || !objectToDrop ||
        !objectToDrop->ActiveInHierarchy())
        return;
    // A kinematic body ignores gravity, so it has to be released to fall. Clearing the parent
    // below stops the object from following its carrier, and happens even without a body.
    if (objectToDropRigibody)
        objectToDropRigibody->SetKinematic(false);
    objectToDrop->SetParent(nullptr);
}

void EnemyIdleWithRandomAnimatorParameter::Start() {
    if (enemyWalker)
        enemyWalker->OnWalkingDestinationReached.Subscribe(this, &EnemyIdleWithRandomAnimatorParameter::DrawVariant);
}

void EnemyIdleWithRandomAnimatorParameter::DrawVariant() {
    // With an animationsCount of 3 the target is 0, 1 or 2, so the animator's variants have to be
    // numbered from zero.
    const int variant = Random::Range(0, animationsCount);
    animator->SetFloat(parameterName, static_cast<float>(variant), idleDampTime, idleDampTime * Time::DeltaTime());
}

void HeadLookBehaviour::Start() {
    lookAt->SetTarget(CameraTransform());
    lookAt->EnableComponent(false);
    if (seeTarget)
        seeTarget->OnTargetSeen.Subscribe(this, &HeadLookBehaviour::BeginLooking);
    if (enemyDisabler)
        enemyDisabler->OnDisableAI.Subscribe(this, &HeadLookBehaviour::StopLooking);
}

Ref<::Engine::Transform> HeadLookBehaviour::CameraTransform() const {
    const Ref<IPlayerCamera> camera = player->PlayerCamera();
    return camera ? camera->Transform() : Ref<::Engine::Transform>{};
}

void HeadLookBehaviour::BeginLooking() {
    // Needs seeTarget, which is certain when the call comes from its event. Loss of sight is
    // listened for only from here on, and StopLooking removes that subscription again.
    seeTarget->OnTargetLost.Subscribe(this, &HeadLookBehaviour::StopLooking);
    // Dropping its own subscription is what limits the look to the first sighting.
    seeTarget->OnTargetSeen.Unsubscribe(this, &HeadLookBehaviour::BeginLooking);
    // The camera is fetched again because there may have been none at Start.
    lookAt->SetTarget(CameraTransform());
    lookAt->EnableComponent(true);
}

void HeadLookBehaviour::StopLooking() {
    // The disabler can also bring control here, with no seeTarget set or before any sighting.
    if (seeTarget)
        seeTarget->OnTargetLost.Unsubscribe(this, &HeadLookBehaviour::StopLooking);
    lookAt->ClearTarget();
    lookAt->EnableComponent(false);
}

void PlayAnimationClipOnInteract::Start() {
    if (!animator)
        animator = FindInParent<::Engine::Animator>();
}

Task<> PlayAnimationClipOnInteract::DoOnInteract(CancellationToken token) {
    CrossFadeTo(animator, clip->AssetName());
    // The wait runs even when there was no animator to fade, and the token can end it early.
    co_await timeAdapter->Delay(TimeSpan(clip->Length()), token);
}

void PlayAnimatorOnInteract::Start() {
    if (!animator)
        animator = FindInParent<::Engine::Animator>();
}

Task<> PlayAnimatorOnInteract::DoOnInteract(CancellationToken) {
    CrossFadeTo(animator, animName);
    co_return;
}

void PlayRandomAnimationOnInteract::Start() {
    if (!animator)
        animator = FindInParent<::Engine::Animator>();
}

Task<> PlayRandomAnimationOnInteract::DoOnInteract(CancellationToken) {
    CrossFadeTo(animator, Pick(animNames));
    co_return;
}

} // namespace Tolbarrows::Game::IA::Enemy
