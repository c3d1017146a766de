// The villain's rest between his bed, his sacks and the places he busies himself at, with his props and his animator.

#include "chapters/hx5/villain_rest.h"

#include "environment/api/hit_contracts.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/particles.h"

namespace HX5::Game::IA::Enemy::Abilities {

// Puts the slider straight to its outside place, without the tween and sound of `MoveSlider`, then
// ties `SliderOut` to resurrection, so a villain who comes back finds the curtain where it stood
// at the start.
void GorvObjectsAnimationManager::Start() {
    if (slider && sliderOutsideTransform) {
        slider->SetPosition(sliderOutsideTransform->Position());
        slider->SetRotation(sliderOutsideTransform->Rotation());
    }
    // Kept as a member so that `OnDestroy` unsubscribes from the same object that was subscribed
    // to here.
    killable = FindInParent<IKillable>();
    if (killable)
        killable->OnResurrect.Subscribe(this, &GorvObjectsAnimationManager::SliderOut);
}

void GorvObjectsAnimationManager::OnDestroy() {
    if (killable)
        killable->OnResurrect.Unsubscribe(this, &GorvObjectsAnimationManager::SliderOut);
}

// The shared path of `SliderIn` and `SliderOut`. Without a slider or a target it returns before
// the sound, so no sound plays for a move that does not happen.
void GorvObjectsAnimationManager::MoveSlider(const Ref<::Engine::Transform>& to) {
    if (!slider || !to)
        return;
    Tweens::Move(slider, to->Position(), sliderMoveTime);
    if (!sliderAudioName.empty())
        audioProvider->Play3DSoundAtTransform(sliderAudioName, slider);
}

void GorvObjectsAnimationManager::EnableFreezeParticles() {
    if (!freezeParticles)
        return;
    freezeParticles->SetActive(true);
    if (const Ref<ParticleSystem> particles = freezeParticles->Find<ParticleSystem>())
        particles->Play();
}

void GorvObjectsAnimationManager::DisableFreezeParticles() {
    if (freezeParticles)
        freezeParticles->SetActive(false);
}

// This switches an object on and hides none. Emptying the hand is left to `InactiveObjectOnHand`,
// which walks both lists because the choice made here is not recorded.
void GorvObjectsAnimationManager::ActiveObjectOnHand() {
    const bool special = Random::Range(0, 50) == 7;
    const List<Ref<SceneObject>>* list = special ? &spetialObjectsOnHand : &objectsOnHand;
    if (list->Empty())
        list = special ? &objectsOnHand : &spetialObjectsOnHand;
    if (list->Empty())
        return;
    if (const Ref<SceneObject> chosen = Random::Pick(*list))
        chosen->SetActive(true);
}

void GorvObjectsAnimationManager::InactiveObjectOnHand() {
    for (const List<Ref<SceneObject>>* list : {&objectsOnHand, &spetialObjectsOnHand})
        for (const Ref<SceneObject>& object : *list)
            if (object)
                object->SetActive(false);
}

} // namespace HX5::Game::IA::Enemy::Abilities

namespace HX5::Game::IA::Enemy::Abilities::Minions {

void GorvAnimator::Sleep() {
    if (enemyCapsuleCollider)
        enemyCapsuleCollider->EnableComponent(false);
    if (const auto agent = Find<NavMeshAgent>())
        agent->EnableComponent(false);
    if (enemyWalker)
        enemyWalker->StopAbility();
}

Task<> GorvAnimator::GetUp(CancellationToken) {
    if (enemyWalker)
        enemyWalker->BeginAbility();
    co_return;
}

} // namespace HX5::Game::IA::Enemy::Abilities::Minions

namespace HX5::Game::IA::Enemy::Behaviour {

// Both lists start switched off. From then on `BeginRestLoop` and `DoSecondaryRest` activate just
// the spot they have drawn.
void EnemyRestGorvBehaviour::Awake() {
    SetMyState(State::Rest);
    Deactivate(beginRestAnimationPositions);
    Deactivate(secondaryAnimationPositions);
}

void EnemyRestGorvBehaviour::Deactivate(const List<Ref<EnemyDoAnimationOnTriggerEnter>>& spots) {
    for (const Ref<EnemyDoAnimationOnTriggerEnter>& spot : spots)
        if (spot)
            spot->Owner().SetActive(false);
}

Task<> EnemyRestGorvBehaviour::BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) {
    // Raised before the first wait, so a `DoSecondaryRest` still suspended from an earlier visit
    // finds another number when it resumes.
    ++visit;
    wakingUp = false;
    primaryRestState = false;
    co_await EnemyBehaviour::BeginBehaviour(animator, token);
    countDownPrimaryRest = waitToSecondarySeconds;
    enemyAnimator->StartWalking(false);
    OnOpenEyes();
    BeginRestLoop();
}

// Runs at the start of the behaviour and again when a secondary spot reports its animation done.
// The listener goes first, so a spot already left cannot send him to yet another rest spot later.
void EnemyRestGorvBehaviour::BeginRestLoop() {
    StopListeningToSecondarySpot();
    Deactivate(beginRestAnimationPositions);
    if (beginRestAnimationPositions.Empty())
        return;
    currentBeginWithAnimation = Random::Pick(beginRestAnimationPositions);
    if (!currentBeginWithAnimation)
        return;
    // The spot is switched on before its position is announced as the target, so it is active by
    // the time he arrives.
    currentBeginWithAnimation->Owner().SetActive(true);
    if (const Ref<::Engine::Transform> where = currentBeginWithAnimation->TransformWhereDoAnimation())
        OnTargetNewPositionFound(where->Position());
}

// Raising the flag is what lets `Update` count. The count itself is not reloaded here:
// `BeginBehaviour` and the expiry in `Update` do that.
void EnemyRestGorvBehaviour::PrimaryRestState() {
    OnCloseEyes();
    primaryRestState = true;
    OnStartResting();
}

void EnemyRestGorvBehaviour::Update() {
    if (!primaryRestState)
        return;
    countDownPrimaryRest -= Time::DeltaTime();
    if (countDownPrimaryRest > 0)
        return;
    // With the flag down the count stands still until `PrimaryRestState` raises it again, so one
    // expiry starts one secondary rest.
    primaryRestState = false;
    countDownPrimaryRest = waitToSecondarySeconds;
    Detach(DoSecondaryRest());
}

Task<> EnemyRestGorvBehaviour::DoSecondaryRest() {
    Deactivate(secondaryAnimationPositions);
    if (secondaryAnimationPositions.Empty())
        co_return;
    const Ref<EnemyDoAnimationOnTriggerEnter> spot = Random::Pick(secondaryAnimationPositions);
    // The member can change during the get-up below, while the local `spot` keeps this draw;
    // comparing the two afterwards shows whether the draw still holds.
    currentSecondaryAnimation = spot;
    if (spot)
        spot->Owner().SetActive(true);
    // Taken before the wait. If this is 3 and he leaves his rest meanwhile, `SetBehaviourFinished`
    // makes `visit` 4 and a new begin makes it 5, so the comparison with 3 ends this task.
    const int thisVisit = visit;
    co_await PlayChangeToWalk();
    // He left his rest during the get-up: the next rest draws its own spots.
    if (thisVisit != visit || !spot || currentSecondaryAnimation != spot)
        co_return;
    // Subscribed after the checks, so an abandoned get-up leaves no listener behind. One spot may
    // be drawn many times, and a doubled listener would draw two rest spots for one finished
    // animation.
    spot->OnAnimationDone.SubscribeUnique(this, &EnemyRestGorvBehaviour::BeginRestLoop);
    if (const Ref<::Engine::Transform> where = spot->TransformWhereDoAnimation())
        OnTargetNewPositionFound(where->Position());
}

Task<> EnemyRestGorvBehaviour::PlayChangeToWalk() {
    // Stays raised for the whole clip; `DoOnHearNoise` and `DoOnSeePlayer` answer with the present
    // state while it is, which also keeps them from starting a second get-up.
    wakingUp = true;
    List<Ref<AnimationClip>> clips;
    if (changeToWalkClip)
        clips.Add(changeToWalkClip);
    co_await enemyAnimator->PlayCustomAnimation(clips, true);
    primaryRestState = false;
    wakingUp = false;
    // Looked up after the clip, because he may have been killed or electrocuted while it played.
    // His eyes open only if both components exist and he is alive and not electrocuted.
    const Ref<IKillable> killable = FindInParent<IKillable>();
    const Ref<IElectrocutable> electrocutable = FindInParent<IElectrocutable>();
    if (killable && killable->IsAlive() && electrocutable && !electrocutable->Electrocuted())
        OnOpenEyes();
}

Task<State> EnemyRestGorvBehaviour::DoOnHearNoise(Vector3 noisePosition, Tolbarrows::Game::IA::Location noiseLocation,
                                                  CancellationToken token) {
    if (wakingUp)
        co_return MyState();
    const State next = co_await EnemyBehaviour::DoOnHearNoise(noisePosition, noiseLocation, token);
    // Raised whether or not he was lying down; the get-up below runs only from the primary rest.
    OnStopResting();
    if (primaryRestState)
        co_await PlayChangeToWalk();
    // Announced after the get-up has ended, so he is not sent to the noise while still rising.
    OnTargetNewPositionFound(noisePosition);
    co_return next;
}

Task<State> EnemyRestGorvBehaviour::DoOnSeePlayer(CancellationToken) {
    if (wakingUp)
        co_return MyState();
    if (primaryRestState)
        co_await PlayChangeToWalk();
    // Otherwise a secondary animation that finishes later would call `BeginRestLoop` and give him
    // a rest spot as target after he has seen the player.
    StopListeningToSecondarySpot();
    co_return GetNextState(Transition::SeePlayer);
}

// The onward destination is optional and is announced only to a listener; the state transition
// follows in either case.
Task<State> EnemyRestGorvBehaviour::DoOnTargetReached(CancellationToken) {
    if (nextDestination && OnTargetNewPositionFound.ListenerCount() > 0)
        OnTargetNewPositionFound(nextDestination->Position());
    co_return GetNextState(Transition::TargetReached);
}

void EnemyRestGorvBehaviour::SetBehaviourFinished() {
    // Outdates a `DoSecondaryRest` that still waits for its get-up, even if no new visit begins.
    ++visit;
    OnStopResting();
    StopListeningToSecondarySpot();
    primaryRestState = false;
    wakingUp = false;
    Deactivate(beginRestAnimationPositions);
    Deactivate(secondaryAnimationPositions);
    if (gorvObjectsAnimationManager)
        gorvObjectsAnimationManager->InactiveObjectOnHand();
}

void EnemyRestGorvBehaviour::OnDestroy() {
    StopListeningToSecondarySpot();
}

// Leaves `currentSecondaryAnimation` set, so `CurrentSecondarySpot` still answers and the call can
// be repeated from each place that ends or restarts the rest.
void EnemyRestGorvBehaviour::StopListeningToSecondarySpot() {
    if (currentSecondaryAnimation)
        currentSecondaryAnimation->OnAnimationDone.Unsubscribe(this, &EnemyRestGorvBehaviour::BeginRestLoop);
}

} // namespace HX5::Game::IA::Enemy::Behaviour
