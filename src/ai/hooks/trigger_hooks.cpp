/*
 * Turns entries into trigger volumes into orders for enemies. Each trigger handler filters the
 * collider by tag, by an interface found on its object, or by both, then acts on that object or on
 * the parts set in its own fields. Glides and reactions take time, so they run as detached tasks
 * and the physics callback does not wait for them. The last component has no volume: it subscribes
 * to sightings in Awake and sends its listed group from that event.
 */
#include "ai/hooks/trigger_hooks.h"

#include "ai/api/behaviours.h"
#include "ai/api/enemy_interaction.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {

/// An empty tag matches nothing.
bool HasTag(const Collider& other, const std::string& tag) {
    return !tag.empty() && other.Owner().Tag() == tag;
}

/// Without a manager the animator would stop the enemy and keep its reaction flag set for the rest of the life.
void ReactWith(const Ref<Abilities::EnemyAnimatorAbility>& animator, const Ref<EnemyReactionManager>& manager,
               CancellationToken token) {
    if (animator && manager)
        Detach(animator->ForceReaction(manager, token));
}

} // namespace

void EnemyReactionAtTransformGettingComponentsOnTagTriggerEnter::OnTriggerEnter(Collider& other) {
    if (HasTag(other, enemyTag))
        Detach(React(&other.Owner()));
}

// The ref is taken by value so that it lives in the coroutine frame; a reference parameter could
// dangle once the glide suspends. An enemy without a walker skips the glide and goes straight to
// its reaction.
Task<> EnemyReactionAtTransformGettingComponentsOnTagTriggerEnter::React(Ref<SceneObject> enemy) {
    if (const auto walker = enemy->Find<IEnemyWalker>())
        co_await walker->MoveToTransformSmooth(&Owner());
    // The enemy can be destroyed while the glide is awaited, so the ref is tested again before
    // anything is looked up on it.
    if (!enemy)
        co_return;
    const auto animator = enemy->Find<Abilities::EnemyAnimatorAbility>();
    if (!animator)
        co_return;
    ReactWith(animator, enemy->FindInChildren<EnemyReactionManager>(), ctProvider->GetToken());
}

void EnemyReactionAtTransformOnTagTriggerEnter::OnTriggerEnter(Collider& other) {
    if (HasTag(other, enemyTag))
        Detach(React());
}

Task<> EnemyReactionAtTransformOnTagTriggerEnter::React() {
    // The reaction waits for the glide to end, and the token is fetched only then.
    co_await enemyWalker->MoveToTransformSmooth(&Owner());
    ReactWith(enemyAnimatorAbility, reactionManager, ctProvider->GetToken());
}

void EnemyReactionOnTagTriggerEnter::OnTriggerEnter(Collider& other) {
    if (HasTag(other, enemyTag))
        ReactWith(enemyAnimatorAbility, reactionManager, ctProvider->GetToken());
}

void EnemyMoveToTransformSmoothOnTagTriggerEnter::OnTriggerEnter(Collider& other) {
    if (HasTag(other, enemyTag))
        Detach(enemyWalker->MoveToTransformSmooth(&Owner()));
}

void SetEnemyWalkerDestinationOnTagTriggerEnter::OnTriggerEnter(Collider& other) {
    if (HasTag(other, enemyTag))
        enemyWalker->SetDestination(newDestinationTransform->Position());
}

void EnemySetNewDestinationOnTriggerEnter::OnTriggerEnter(Collider& other) {
    if (const auto settable = other.Owner().Find<IDestinationSettable>())
        settable->SetNextDestination(nextDestination);
}

void ActiveObjectOnEnemyTriggerEnter::OnTriggerEnter(Collider& other) {
    // The tag alone is not enough: a tagged collider whose own object carries no brain leaves the
    // target object as it is.
    if (HasTag(other, enemyTag) && other.Owner().Find<IAI>())
        objectToActive->SetActive(setEnabledState);
}

void EnableColliderOnTagTriggerEnter::OnTriggerEnter(Collider& other) {
    if (HasTag(other, tagToCheck))
        colliderToEnable->EnableComponent(setEnabledState);
}

void EnemyBlindOnTriggerEnter::OnTriggerEnter(Collider& other) {
    if (const auto ai = other.Owner().Find<IAI>())
        ai->GoBlind();
}

void EnemyEncloserOnTriggerEnter::OnTriggerEnter(Collider& other) {
    if (const auto enclosable = other.Owner().Find<IEnclosableEnemy>())
        enclosable->Enclose();
}

void ChangeTransformWhereBeginOnTriggerEnter::OnTriggerEnter(Collider& other) {
    if (const auto statePosition = other.Owner().Find<EnemyInitialStatePosition>())
        statePosition->SetBeginInTransform(newBeginInTransform);
}

void ChangeTargetMaskerValueOnTriggerEnter::OnTriggerEnter(Collider& other) {
    if (!HasTag(other, checkTag))
        return;
    if (const auto masker = other.Owner().Find<ITargetMasker>())
        masker->SetMaskTargetToLevel(newMaskerValue);
}

void MoveEnemyToPositionOnSeePlayer::Awake() {
    enemySeeTarget = Find<IEnemySeeTarget>();
    if (enemySeeTarget)
        enemySeeTarget->OnTargetSeen.Subscribe(this, &MoveEnemyToPositionOnSeePlayer::SendEnemies);
}

void MoveEnemyToPositionOnSeePlayer::SendEnemies() {
    for (const Ref<SceneObject>& enemy : enemiesToMove) {
        if (!enemy)
            continue;
        const auto changer = enemy->Find<ILocationChanger>();
        // Enemies without a location changer are skipped like those already there. With the
        // default goal Initial, an enemy whose location is Initial gets no order.
        if (!changer || changer->Location() == locationWhereMove)
            continue;
        // Each walk is detached, so the loop goes on to the next enemy without waiting for this
        // one to arrive.
        if (const auto walker = enemy->Find<IEnemyWalker>())
            Detach(walker->MoveToTransform(transformWhereMove, locationWhereMove));
    }
}

} // namespace Tolbarrows::Game::IA::Enemy
