/*
 * Drives one enemy by feeding what its abilities detect to the current behaviour and switching to
 * the state that the behaviour answers. An event handler asks the behaviour, waits for its answer
 * and hands it to Apply, which calls ChangeBehaviour if the answer still counts. In the other
 * direction, the behaviour's own events move the walker and open or close the eyes. The generation
 * number ties these paths together: starting, stopping, disabling and changing behaviour advance
 * it, which makes answers still on their way stale. StartAI has to run first, since it supplies
 * the token and the first behaviour that the handlers work with.
 */
#include "ai/brain/basic_ai.h"

#include "ai/zones/zones.h"
#include "platform/navigation/navigation.h"

namespace Tolbarrows::Game::IA::Enemy {

using Behaviour::State;

Vector3 BasicAI::Position() const {
    return enemyWalker ? enemyWalker->Position() : Owner().Position();
}

// Most abilities found here are optional and are tested before use. The walker is not tested in
// StartAI, so an enemy that is started must have one.
void BasicAI::Awake() {
    enemyWalker = Find<IEnemyWalker>();
    pathCalculator = Find<IPathCalculator>();
    seeTarget = Find<IEnemySeeTarget>();
    interactableDetectorAbilities = FindAll<IEnemyInteractableDetector>();
    enemyInteractor = Find<IEnemyInteractor>();
    playerCatcher = Find<IEnemyPlayerCatcher>();
    tackle = Find<IEnemyTackleAttack>();
    zoneDetector = Find<IEnemyZoneDetector>();
    listenNoiseAbility = Find<IEnemyListenNoiseAbility>();
    // Each row gives the behaviour of its fromState the state that follows one transition, for
    // instance where a rest goes on HearNoise. Rows whose state has no behaviour are skipped.
    if (behavioursProvider)
        for (const Behaviour::StateTransitionState& row : stateTransitions)
            if (const auto behaviour = behavioursProvider->GetEnemyBehaviour(row.fromState))
                behaviour->SetOnTransition(row.transition, row.toState);
    killable = Find<IKillable>();
    if (killable)
        killable->OnBeKilled.SubscribeUnique(this, &BasicAI::OnDie);
    if (const Ref<IRagdoll> ragdoll = Find<IRagdoll>())
        ragdoll->Initialize();
}

Task<> BasicAI::StartAI(CancellationToken token) {
    return StartAI(beginWithState.Get(), token);
}

// Repeats the latest start: StartAI wrote its state and transform into beginWithState, and ct is
// still the token it was given.
void BasicAI::RestartAI() {
    Detach(StartAI(beginWithState.Get(), ct));
}

Task<> BasicAI::StartAI(Ref<IEnemyStatePosition> initialStateAndPosition, CancellationToken token) {
    ct = token;
    const Ref<Transform> begin = initialStateAndPosition->BeginInTransform();
    const State initialState = initialStateAndPosition->State();
    co_await enemyWalker->MoveToTransform(begin, IA::Location::Initial);
    animator->Init(enemyWalker);
    // Keeps the state and place of this start, even when they came from another object, because
    // RestartAI and EnableAbilities read them from beginWithState later.
    if (beginWithState) {
        beginWithState->SetState(initialState);
        beginWithState->SetBeginInTransform(begin);
    }
    const Ref<Behaviour::IEnemyBehaviour> initial =
        behavioursProvider ? behavioursProvider->GetEnemyBehaviour(initialState) : nullptr;
    // By now the enemy has been moved and its animator initialised, but the generation, the
    // running flag and the current behaviour are still untouched.
    if (!initial) {
        Log::Error("AI not started at " + Owner().Name());
        co_return;
    }
    ++generation;
    running = true;
    currentBehaviour = initial;
    // Has to come before BeginBehaviour, which may raise these events at once: a sleeping rest
    // closes the eyes as it begins, and an open-eyed one sends its target.
    SubscribeBehaviour();
    enemyDisabler->OnDisableAI.SubscribeUnique(this, &BasicAI::DisableAbilities);
    enemyDisabler->OnEnableAI.SubscribeUnique(this, &BasicAI::EnableAbilitiesHandler);
    BeginHearing();
    if (killable) {
        if (!killable->IsAlive()) {
            OnResurrect();
            killable->SetIsAlive(true);
        }
        killable->Init(ct);
    }
    if (const Ref<ICrouch> crouch = Find<ICrouch>())
        crouch->StartAbility();
    // A start on a zone waypoint forces the zone that holds it. Any other start forces a null
    // zone, so the zone of an earlier start does not linger.
    if (zoneDetector) {
        Ref<ZoneTrigger> zone;
        if (begin && begin->Find<ZoneWaypointData>())
            zone = begin->FindInParent<ZoneTrigger>();
        zoneDetector->ForceZone(zone);
    }
    co_await currentBehaviour->BeginBehaviour(animator, ct);
    BeginDetectors();
    enemyWalker->OnWalkingDestinationReached.SubscribeUnique(this, &BasicAI::ManageDestinationReached);
    Detach(EnableAbilities());
    if (const Ref<IEnclosableEnemy> enclosable = Find<IEnclosableEnemy>())
        enclosable->Enclose();
    // Looked up until it is found once, then kept, so later starts do not search the children
    // again.
    if (!tackleStun)
        if ((tackleStun = Owner().FindInChildren<IEnemyTacklePlayer>()))
            tackleStun->OnStun.SubscribeUnique(this, &BasicAI::OnTacklePlayer);
    // A catch or sighting that was cut short leaves its flag set, and the handlers return early on
    // a set flag. Clearing both lets a restarted enemy see and catch again.
    catchingPlayer = false;
    seeingPlayer = false;
}

void BasicAI::SubscribeBehaviour() {
    if (!currentBehaviour)
        return;
    currentBehaviour->OnTargetNewPositionFound.SubscribeUnique(this, &BasicAI::OnCurrentBehaviourTargetNewPosition);
    currentBehaviour->OnEndBehaviour.SubscribeUnique(this, &BasicAI::OnCurrentBehaviourEnd);
    currentBehaviour->OnOpenEyes.SubscribeUnique(this, &BasicAI::OpenEyes);
    currentBehaviour->OnCloseEyes.SubscribeUnique(this, &BasicAI::CloseEyes);
}

// Mirrors SubscribeBehaviour: an event added there needs its line here, or a behaviour that has
// been left would go on steering the enemy.
void BasicAI::UnsubscribeBehaviour() {
    if (!currentBehaviour)
        return;
    currentBehaviour->OnTargetNewPositionFound.Unsubscribe(this, &BasicAI::OnCurrentBehaviourTargetNewPosition);
    currentBehaviour->OnEndBehaviour.Unsubscribe(this, &BasicAI::OnCurrentBehaviourEnd);
    currentBehaviour->OnOpenEyes.Unsubscribe(this, &BasicAI::OpenEyes);
    currentBehaviour->OnCloseEyes.Unsubscribe(this, &BasicAI::CloseEyes);
}

void BasicAI::BeginHearing() {
    if (listenNoiseAbility)
        listenNoiseAbility->BeginAbility();
}

void BasicAI::StopHearing() {
    if (listenNoiseAbility)
        listenNoiseAbility->StopAbility();
}

void BasicAI::EnableAbilitiesHandler() {
    Detach(EnableAbilities());
}

Task<> BasicAI::EnableAbilities() {
    running = true;
    if (listenNoiseAbility) {
        listenNoiseAbility->OnHearNoise.SubscribeUnique(this, &BasicAI::OnHearNoise);
        listenNoiseAbility->OnHearAlarm.SubscribeUnique(this, &BasicAI::OnHearAlarm);
    }
    // Opening the eyes begins the catcher, the tackle and sight; after enabling, sight reports a loss too.
    if (seeTarget)
        seeTarget->OnTargetLost.SubscribeUnique(this, &BasicAI::OnLostTargetPlayer);
    // The eyes open before the behaviour is begun below, so a rest that closes them in its begin
    // has the last word.
    OpenEyes();
    enemyWalker->OnResurrect();
    animator->Init(enemyWalker);
    BeginDetectors();
    // Enabling returns the enemy to its start state, not to the one it was disabled in.
    if (beginWithState)
        ChangeBehaviour(beginWithState->State());
    if (currentBehaviour)
        co_await currentBehaviour->BeginBehaviour(animator, ct);
}

void BasicAI::BeginDetectors() {
    for (const Ref<IEnemyInteractableDetector>& detector : interactableDetectorAbilities) {
        detector->BeginAbility();
        detector->OnInteractionDetected.SubscribeUnique(this, &BasicAI::OnInteractionDetected);
    }
}

void BasicAI::DisableAbilities() {
    // Makes any answer still awaited stale, so a behaviour asked before the disabling cannot
    // change the state after it.
    ++generation;
    running = false;
    // Only the handlers are removed and the hearing ability itself is not stopped here, which is
    // why EnableAbilities resubscribes without beginning it again.
    if (listenNoiseAbility) {
        listenNoiseAbility->OnHearNoise.Unsubscribe(this, &BasicAI::OnHearNoise);
        listenNoiseAbility->OnHearAlarm.Unsubscribe(this, &BasicAI::OnHearAlarm);
    }
    if (seeTarget)
        seeTarget->OnTargetLost.Unsubscribe(this, &BasicAI::OnLostTargetPlayer);
    for (const Ref<IEnemyInteractableDetector>& detector : interactableDetectorAbilities) {
        detector->StopAbility();
        detector->OnInteractionDetected.Unsubscribe(this, &BasicAI::OnInteractionDetected);
    }
    CloseEyes();
    enemyWalker->OnDie();
    if (currentBehaviour)
        currentBehaviour->SetBehaviourFinished();
}

void BasicAI::OpenEyes() {
    if (seeTarget) {
        seeTarget->BeginAbility();
        seeTarget->OnTargetSeen.SubscribeUnique(this, &BasicAI::OnSeeTargetPlayer);
    }
    if (playerCatcher) {
        playerCatcher->BeginAbility();
        playerCatcher->OnCatchTarget.SubscribeUnique(this, &BasicAI::CatchPlayer);
    }
    if (tackle)
        tackle->BeginAbility();
}

// Covers more than sight: the catcher and the tackle stop too, so an enemy with closed eyes
// neither catches nor tackles.
void BasicAI::CloseEyes() {
    if (playerCatcher) {
        playerCatcher->StopAbility();
        playerCatcher->OnCatchTarget.Unsubscribe(this, &BasicAI::CatchPlayer);
    }
    if (tackle)
        tackle->StopAbility();
    if (seeTarget) {
        seeTarget->StopAbility();
        seeTarget->OnTargetSeen.Unsubscribe(this, &BasicAI::OnSeeTargetPlayer);
    }
}

// Does not compare the new state with the current one, so a direct call with the same state
// finishes the behaviour and begins it afresh. A state without a behaviour changes nothing, and
// the generation stays as it was.
void BasicAI::ChangeBehaviour(State state) {
    const Ref<Behaviour::IEnemyBehaviour> next =
        behavioursProvider ? behavioursProvider->GetEnemyBehaviour(state) : nullptr;
    if (!next)
        return;
    ++generation;
    if (currentBehaviour) {
        // Unsubscribing first keeps whatever the old behaviour raises while finishing from moving
        // the walker or the eyes.
        UnsubscribeBehaviour();
        currentBehaviour->SetBehaviourFinished();
        if (debug)
            Log::Debug(Format("{0}: CHANGE BEHAVIOUR to {1}", ToString(currentBehaviour->MyState()), ToString(state)));
    }
    currentBehaviour = next;
    SubscribeBehaviour();
    Detach(currentBehaviour->BeginBehaviour(animator, ct));
}

void BasicAI::Apply(State answer, int askedGeneration, const char* debugFormat) {
    // An answer counts only if nothing changed while it was awaited. Say a noise is asked at
    // generation 4 and the enemy is still getting up when a tackle changes the behaviour, making
    // it 5: the noise's answer arrives with 4 and is dropped.
    if (askedGeneration != generation || !Asking() || answer == currentBehaviour->MyState())
        return;
    if (debug && debugFormat)
        Log::Debug(Format(debugFormat, ToString(currentBehaviour->MyState()), ToString(answer)));
    ChangeBehaviour(answer);
}

Task<> BasicAI::ManageDestinationReached() {
    if (!Asking())
        co_return;
    // Copied before the wait, as in the other handlers; read after it, the number would be
    // compared with itself and a stale answer would pass.
    const int asked = generation;
    Apply(co_await currentBehaviour->DoOnTargetReached(ct), asked);
}

Task<> BasicAI::OnCurrentBehaviourEnd() {
    if (!Asking())
        co_return;
    const int asked = generation;
    Apply(co_await currentBehaviour->DoOnEndState(ct), asked);
}

Task<> BasicAI::OnHearNoise(Vector3 noisePosition, IA::Location noiseLocation) {
    if (!Asking())
        co_return;
    const int asked = generation;
    Apply(co_await currentBehaviour->DoOnHearNoise(noisePosition, noiseLocation, ct), asked);
}

Task<> BasicAI::OnHearAlarm(Vector3 alarmPosition, IA::Location alarmLocation) {
    if (!Asking())
        co_return;
    const int asked = generation;
    Apply(co_await currentBehaviour->DoOnAlarm(alarmPosition, alarmLocation, ct), asked);
}

Task<> BasicAI::OnSeeTargetPlayer() {
    if (seeingPlayer || !Asking())
        co_return;
    // Stays set until the answer has been applied, which holds back both a second sighting and
    // CatchPlayer meanwhile.
    seeingPlayer = true;
    OnPlayerSeen(Ref<IAI>(this), seeTarget->OriginPoint() ? seeTarget->OriginPoint()->Position() : Position());
    // Sight alternates: a sighting swaps the seen handler for the lost one, and OnLostTargetPlayer
    // swaps them back, so one continuous sighting is handled once.
    seeTarget->OnTargetLost.SubscribeUnique(this, &BasicAI::OnLostTargetPlayer);
    seeTarget->OnTargetSeen.Unsubscribe(this, &BasicAI::OnSeeTargetPlayer);
    const int asked = generation;
    Apply(co_await currentBehaviour->DoOnSeePlayer(ct), asked, "ON SEE TARGET--> {0}: CHANGE BEHAVIOUR to {1}");
    seeingPlayer = false;
}

Task<> BasicAI::OnLostTargetPlayer() {
    // The swap comes before the Asking test, so that the next sighting is heard even if this loss
    // is not passed on.
    seeTarget->OnTargetLost.Unsubscribe(this, &BasicAI::OnLostTargetPlayer);
    seeTarget->OnTargetSeen.SubscribeUnique(this, &BasicAI::OnSeeTargetPlayer);
    if (!Asking())
        co_return;
    const int asked = generation;
    Apply(co_await currentBehaviour->DoOnStopSeeingPlayer(ct), asked, "ON LOST TARGET--> {0}: CHANGE BEHAVIOUR to {1}");
}

Task<> BasicAI::CatchPlayer(Ref<Transform> catchTransform) {
    if (catchingPlayer || seeingPlayer)
        co_return;
    catchingPlayer = true;
    playerCatcher->StopAbility();
    playerCatcher->OnCatchTarget.Unsubscribe(this, &BasicAI::CatchPlayer);
    // Cuts the behaviour off for the length of the catch, so it can neither send the walker
    // elsewhere nor reopen the eyes during the kill or stun.
    UnsubscribeBehaviour();
    animator->SetTransformToCatchPlayer(catchTransform);
    // A killer takes precedence over a stuner, and only the kill stops the walker. With neither,
    // the catch just ends.
    if (const Ref<IEnemyPlayerKiller> killer = Find<IEnemyPlayerKiller>()) {
        enemyWalker->StopAbility();
        const Vector3 eyes = seeTarget && seeTarget->OriginPoint() ? seeTarget->OriginPoint()->Position() : Position();
        co_await killer->Kill(animator, eyes, ct);
        enemyWalker->BeginAbility();
    } else if (const Ref<IEnemyPlayerStuner> stuner = Owner().FindInChildren<IEnemyPlayerStuner>()) {
        co_await stuner->StunPlayer(catchTransform, ct);
    }
    // Reads currentBehaviour anew, so the handlers go to whichever behaviour is current after the
    // wait.
    SubscribeBehaviour();
    catchingPlayer = false;
    playerCatcher->BeginAbility();
    playerCatcher->OnCatchTarget.SubscribeUnique(this, &BasicAI::CatchPlayer);
}

Task<> BasicAI::OnInteractionDetected(Ref<IInteractableByEnemy> interactable, Vector3 lastHitNormal, bool) {
    if (!animator || !enemyWalker || !enemyInteractor || enemyInteractor->Interacting())
        co_return;
    // A running enemy interacts without being stopped. The test is made again after the wait, so
    // the pace at that moment decides whether walking is resumed.
    if (!enemyWalker->IsRunning())
        animator->StopToInteract();
    StopHearing();
    co_await enemyInteractor->Interact(interactable, lastHitNormal, ct);
    BeginHearing();
    if (!enemyWalker->IsRunning())
        animator->StartWalking();
}

void BasicAI::OnCurrentBehaviourTargetNewPosition(Vector3 targetPos) {
    if (!pathCalculator)
        return;
    const NavMeshPath path = pathCalculator->CalculatePath(targetPos);
    // An invalid path or one without corners is ignored, and the walker is left with the
    // destination it had.
    if (path.Status() != NavMeshPathStatus::PathInvalid && path.Corners().Count() > 0)
        enemyWalker->SetDestination(path, targetPos);
}

// Dying and resurrecting swap subscriptions: a dead enemy listens only for its resurrection, a
// living one only for its death.
void BasicAI::OnDie() {
    killable->OnBeKilled.Unsubscribe(this, &BasicAI::OnDie);
    killable->OnResurrect.SubscribeUnique(this, &BasicAI::OnResurrect);
    StopAI();
    enemyWalker->OnDie();
}

void BasicAI::OnResurrect() {
    if (killable) {
        killable->OnBeKilled.SubscribeUnique(this, &BasicAI::OnDie);
        killable->OnResurrect.Unsubscribe(this, &BasicAI::OnResurrect);
    }
    if (ragdolResurrectTransform)
        enemyWalker->MoveToTransformInstant(ragdolResurrectTransform);
    animator->OnResurrect();
    enemyWalker->OnWalkingDestinationReached.SubscribeUnique(this, &BasicAI::ManageDestinationReached);
    // The stop at death ended hearing; a resurrected enemy hears again.
    BeginHearing();
    running = true;
    ChangeBehaviour(State::Patrol);
    Detach(EnableAbilities());
}

void BasicAI::StopAI() {
    ++generation;
    running = false;
    if (currentBehaviour) {
        // DisableAbilities below finishes the same behaviour a second time, so every
        // SetBehaviourFinished must bear a repeat. The generation also advances twice, which does
        // no harm because only equality is tested.
        currentBehaviour->SetBehaviourFinished();
        UnsubscribeBehaviour();
    }
    DisableAbilities();
    if (animator)
        animator->StopWalking();
    for (const Ref<IAbility>& ability : FindAll<IAbility>())
        ability->StopAbility();
}

void BasicAI::GoBlind() {
    CloseEyes();
    ChangeBehaviour(State::Patrol);
}

// Goes past Apply, so an enemy already on patrol begins its patrol again.
void BasicAI::OnTacklePlayer() {
    ChangeBehaviour(State::Patrol);
}

void BasicAI::SetZone(Ref<ILocationTrigger> zone) {
    // A trigger of another kind than ZoneTrigger is passed on as null, the same value that StartAI
    // forces for a start outside the waypoints.
    if (zoneDetector)
        zoneDetector->ForceZone(zone.As<ZoneTrigger>());
}

} // namespace Tolbarrows::Game::IA::Enemy
