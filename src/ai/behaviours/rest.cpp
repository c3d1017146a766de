/*
 * Carries the resting states of an enemy, from the begin of a rest to the answer that ends it.
 * Each begin first runs the shared one in EnemyWakingRestBehaviour, then sleeps, walks to a
 * resting place or asks for a destination. Noises and alarms both go through WakeUp, which raises
 * events for the brain and returns the state to change to. A second Sleep-related flag, asleep,
 * lets the end of a rest undo what its begin did to the body. The two components at the end react
 * to a rest or play clips.
 */
#include "ai/behaviours/rest.h"

#include "ai/api/animator_ability.h"
#include "ai/behaviours/npc.h"
#include "platform/animation/animation_clip.h"

namespace Tolbarrows::Game::IA::Enemy::Behaviour {

void EnemyRestBehaviour::Awake() {
    locationChanger = Find<ILocationChanger>();
    SetMyState(State::Rest);
}

Task<> EnemyWakingRestBehaviour::BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) {
    wakingUp = false;
    co_await EnemyBehaviour::BeginBehaviour(animator, token);
}

Task<State> EnemyWakingRestBehaviour::WakeUp(Vector3 noisePosition, IA::Location noiseLocation, Transition transition,
                                             CancellationToken token) {
    // Answering with its own state means no change, because BasicAI::Apply ignores an answer equal
    // to the current state. An alarm during the get-up is answered at once, without waiting for
    // the first call to finish.
    if (wakingUp)
        co_return transition == Transition::Alarm ? GetNextState(Transition::Alarm) : MyState();
    const State next = GetNextState(transition);
    OnStopResting();
    wakingUp = true;
    co_await enemyAnimator->GetUp(token);
    wakingUp = false;
    // The eyes and the new target are raised before the answer is returned, while the brain still
    // listens to this behaviour. Once the answer is applied, ChangeBehaviour has unsubscribed it
    // and these events would be lost.
    OnOpenEyes();
    if (GoesToNoise(noiseLocation))
        OnTargetNewPositionFound(noisePosition);
    co_return next;
}

Task<State> EnemyWakingRestBehaviour::DoOnHearNoise(Vector3 noisePosition, IA::Location noiseLocation,
                                                    CancellationToken token) {
    return WakeUp(noisePosition, noiseLocation, Transition::HearNoise, token);
}

Task<State> EnemyWakingRestBehaviour::DoOnAlarm(Vector3 noisePosition, IA::Location noiseLocation,
                                                CancellationToken token) {
    return WakeUp(noisePosition, noiseLocation, Transition::Alarm, token);
}

Task<> EnemyRestBehaviour::BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) {
    co_await EnemyWakingRestBehaviour::BeginBehaviour(animator, token);
    OnStartResting();
    // A rest forced on a walking enemy stops him first: the animator refuses to sleep on the move, and he would doze
    // on his feet.
    enemyAnimator->StopWalking();
    enemyAnimator->Sleep();
    asleep = true;
    OnCloseEyes();
}

void EnemyRestBehaviour::SetBehaviourFinished() {
    EnemyWakingRestBehaviour::SetBehaviourFinished();
    // A rest may be finished more than once, and StopAI does so; the flag limits WakeBody to the
    // first time after a sleep.
    if (!asleep)
        return;
    asleep = false;
    if (const auto body = enemyAnimator.As<Abilities::EnemyAnimatorAbility>())
        body->WakeBody();
}

Task<> EnemyRestOpenEyesBehaviour::BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) {
    // Calls the grandparent's begin on purpose of staying awake: the direct parent's would put the
    // enemy to sleep. The asleep flag therefore stays false, and finishing this rest does not
    // touch the body.
    co_await EnemyWakingRestBehaviour::BeginBehaviour(animator, token);
    OnStartResting();
    enemyAnimator->StartWalking();
    OnTargetNewPositionFound(transformWhereRest->Position());
}

Task<State> EnemyRestOpenEyesBehaviour::DoOnTargetReached(CancellationToken token) {
    enemyAnimator->StopWalking();
    return EnemyBehaviour::DoOnTargetReached(token);
}

} // namespace Tolbarrows::Game::IA::Enemy::Behaviour

namespace Tolbarrows::Game::IA::Enemy::Behaviour {

Task<> EnemyRestDoingStuffBehabiour::BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) {
    co_await EnemyWakingRestBehaviour::BeginBehaviour(animator, token);
    enemyAnimator->Sleep();
    OnOpenEyes();
    enemyAnimator->StartWalking(false);
    destinationsManager->GoToNextDestination();
}

void EnemyRestDoingStuffBehabiour::SetNextDestination(Ref<Transform> destinationTransform) {
    nextDestination = std::move(destinationTransform);
}

Task<State> EnemyRestDoingStuffBehabiour::DoOnTargetReached(CancellationToken) {
    // The destination is kept after use, and SetNextDestination only stores it, so a new one takes
    // effect at the next arrival. With none set, the arrival still gives the TargetReached answer.
    if (nextDestination) {
        OnTargetNewPositionFound(nextDestination->Position());
        OnOpenEyes();
    }
    co_return GetNextState(Transition::TargetReached);
}

void ActiveObjectWhileSleeping::Start() {
    restBehaviour = Find<IEnemyRestBehaviour>();
    // Without a rest behaviour to follow, the object keeps the visibility it had.
    if (!restBehaviour)
        return;
    restBehaviour->OnStartResting.Subscribe(this, &ActiveObjectWhileSleeping::ActiveObject);
    restBehaviour->OnStopResting.Subscribe(this, &ActiveObjectWhileSleeping::DisactiveObject);
}

void EnemyAnimatorAnimationPlayer::PlayAnimation() {
    Detach(animator->StopAtTransformAndPlayCustomAnimation(transformWhereDoAnimation, clips, false, 0));
}

} // namespace Tolbarrows::Game::IA::Enemy::Behaviour
