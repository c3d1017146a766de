/*
 * Connects enemies to the rest of the game: Start methods subscribe to events, and the handlers
 * switch interactables, call enemies or achieve checkable events. Trigger volumes do similar work
 * for scripted characters, acting on entry and undoing it on exit. The two chase listeners
 * subscribe in two stages, first to the game's start and end, then to the enemy's chase between
 * them.
 */
#include "ai/hooks/enemy_event_hooks.h"

#include "ai/api/behaviours.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {

/// An empty tag matches nothing.
bool HasTag(const Collider& other, const std::string& tag) {
    return !tag.empty() && other.Owner().Tag() == tag;
}

} // namespace

Task<> InitEnemyAtZoneOnInteract::DoOnInteract(CancellationToken token) {
    // The order matters: the return from death is awaited before the AI is touched, and the old
    // run is stopped before zone and state are replaced. StartAI comes last, so that it begins
    // with the new zone already forced.
    co_await enemyDeathManager->BackFromDeath();
    if (!enemyAI->Owner().ActiveInHierarchy())
        enemyAI->Owner().SetActive(true);
    enemyAI->StopAI();
    enemyZoneDetector->ForceNewZone(newZone);
    killableEnemy->CancelDie();
    co_await enemyAI->StartAI(newInitialStatePosition.Get(), token);
}

void EnableInteractableOnDisableAI::Start() {
    enemyDisabler->OnDisableAI.Subscribe(this, &EnableInteractableOnDisableAI::MakeUsable);
    enemyDisabler->OnEnableAI.Subscribe(this, &EnableInteractableOnDisableAI::MakeUnusable);
    interactable->OnInteract.Subscribe(this, &EnableInteractableOnDisableAI::EndLink);
    // Being grabbable is optional; an object that is not can still end the link by being used.
    grabbable = interactable->Owner().Find<Interaction::IGrabbable>();
    if (grabbable)
        grabbable->OnGrab.Subscribe(this, &EnableInteractableOnDisableAI::EndLink);
    // No event has told the AI's state yet, so the object starts out unusable until the first
    // OnDisableAI.
    interactable->SetEnabled(false);
}

// Runs at the first use or grab and removes the subscriptions made in Start, its own included. If
// the player takes the object from a disabled enemy and the AI then comes back, MakeUnusable is no
// longer called. The references are tested because their objects may be gone by then.
void EnableInteractableOnDisableAI::EndLink() {
    if (enemyDisabler) {
        enemyDisabler->OnDisableAI.Unsubscribe(this, &EnableInteractableOnDisableAI::MakeUsable);
        enemyDisabler->OnEnableAI.Unsubscribe(this, &EnableInteractableOnDisableAI::MakeUnusable);
    }
    if (interactable)
        interactable->OnInteract.Unsubscribe(this, &EnableInteractableOnDisableAI::EndLink);
    if (grabbable)
        grabbable->OnGrab.Unsubscribe(this, &EnableInteractableOnDisableAI::EndLink);
}

void CallEnemyToPositionOnAchieveCheckableEvent::Start() {
    enclosableEnemy = Find<IEnclosableEnemy>();
    checkableEventsProvider->GetCheckableEvent(eventToCheckName)
        ->OnAchieve.Subscribe(this, &CallEnemyToPositionOnAchieveCheckableEvent::Call);
}

void CallEnemyToPositionOnAchieveCheckableEvent::Call() {
    // Nothing in the game can be shut in yet; without such an enemy the call is silent.
    if (enclosableEnemy)
        enclosableEnemy->CallToPosition(OnCallGoToPosition->Position());
}

void FreeEnemyOnAchieveCheckableEvent::Start() {
    enclosableEnemy = Find<IEnclosableEnemy>();
    checkableEventsProvider->GetCheckableEvent(eventToCheckName)
        ->OnAchieve.Subscribe(this, &FreeEnemyOnAchieveCheckableEvent::Free);
}

// Goes to fixed coordinates, whereas Call above reads its transform's position when the event
// comes.
void FreeEnemyOnAchieveCheckableEvent::Free() {
    if (enclosableEnemy)
        enclosableEnemy->CallToPosition(OnFreeGoToPosition);
}

// The chain raises this event only if none of its steps failed, so a chain that was refused or cut
// short achieves nothing.
void AchieveCheckableEventOnAnimationSequenceDone::Start() {
    if (animationSequence)
        animationSequence->OnAnimationSequenceDone.Subscribe(this,
                                                             &AchieveCheckableEventOnAnimationSequenceDone::Achieve);
}

void AchieveCheckableEventOnKilledByEnemy::Start() {
    player->OnKilledByEnemy.Subscribe(this, &AchieveCheckableEventOnKilledByEnemy::Achieve);
}

// Replaces the base Start without calling it, so the chase is subscribed only through Connect and
// not already at scene start.
void AchieveCheckableEventOnEnemyFollowPlayer::Start() {
    gameRestarter->OnStartGame.Subscribe(this, &AchieveCheckableEventOnEnemyFollowPlayer::Connect);
    gameRestarter->OnEndGame.Subscribe(this, &AchieveCheckableEventOnEnemyFollowPlayer::Disconnect);
}

// The behaviour is kept for later games once it is found. SubscribeUnique leaves one handler even
// if two starts come without an end between them, so one chase achieves the event once.
void AchieveCheckableEventOnEnemyFollowPlayer::Connect() {
    if (!followPlayerBehaviour)
        followPlayerBehaviour = FindInParent<Behaviour::IEnemyFollowPlayerBehaviour>();
    if (followPlayerBehaviour)
        followPlayerBehaviour->OnStartFollowingPlayer.SubscribeUnique(
            this, &AchieveCheckableEventOnEnemyFollowPlayer::DoOnFollowPlayer);
}

void AchieveCheckableEventOnEnemyFollowPlayer::Disconnect() {
    if (followPlayerBehaviour)
        followPlayerBehaviour->OnStartFollowingPlayer.Unsubscribe(
            this, &AchieveCheckableEventOnEnemyFollowPlayer::DoOnFollowPlayer);
}

void AchieveChekableEventOnEnemyStopsFollowPlayer::Start() {
    gameRestarter->OnStartGame.Subscribe(this, &AchieveChekableEventOnEnemyStopsFollowPlayer::Connect);
    gameRestarter->OnEndGame.Subscribe(this, &AchieveChekableEventOnEnemyStopsFollowPlayer::Disconnect);
}

void AchieveChekableEventOnEnemyStopsFollowPlayer::Connect() {
    if (!followPlayerBehaviour)
        followPlayerBehaviour = FindInParent<Behaviour::IEnemyFollowPlayerBehaviour>();
    if (followPlayerBehaviour)
        followPlayerBehaviour->OnStopFollowingPlayer.SubscribeUnique(
            this, &AchieveChekableEventOnEnemyStopsFollowPlayer::DoOnStopFollowPlayer);
}

// A chase that stops after the game's end is no longer heard and does not achieve the event. The
// behaviour itself is kept for the next Connect.
void AchieveChekableEventOnEnemyStopsFollowPlayer::Disconnect() {
    if (followPlayerBehaviour)
        followPlayerBehaviour->OnStopFollowingPlayer.Unsubscribe(
            this, &AchieveChekableEventOnEnemyStopsFollowPlayer::DoOnStopFollowPlayer);
}

void AddInteractableToCharacterInteractionOnEnemyTagTriggerEnter::OnTriggerEnter(Collider& other) {
    if (HasTag(other, enemyTag))
        characterInteractionByInteractable->AddInteractable(interactable);
}

void AddInteractableToCharacterInteractionOnEnemyTagTriggerEnter::OnTriggerExit(Collider& other) {
    if (HasTag(other, enemyTag))
        characterInteractionByInteractable->RemoveInteractable(interactable);
}

void AddInteractableToCharacterInteractionReactOnTagTriggerEnter::OnTriggerEnter(Collider& other) {
    if (HasTag(other, tag))
        characterInteractionReact->AddInteractable(interactable);
}

void AddInteractableToCharacterInteractionReactOnTagTriggerEnter::OnTriggerExit(Collider& other) {
    if (HasTag(other, tag))
        characterInteractionReact->RemoveInteractable();
}

void EnableDisableCharacterReactBehaviourOnTagTriggerEnter::OnTriggerEnter(Collider& other) {
    if (HasTag(other, tag))
        characterReactionBehaviour->EnableReact();
}

// The tag is tested on exit as well, or an unrelated collider leaving the volume would switch the
// reaction off while the tagged one is still inside.
void EnableDisableCharacterReactBehaviourOnTagTriggerEnter::OnTriggerExit(Collider& other) {
    if (HasTag(other, tag))
        characterReactionBehaviour->DisableReact();
}

} // namespace Tolbarrows::Game::IA::Enemy
