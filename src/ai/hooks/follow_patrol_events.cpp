/*
 * Turns enemy chase and patrol events into overridable hooks. The simple listeners look for one
 * behaviour above them and subscribe in Start. WhileEnemyIsFollowingPlayer instead gathers the
 * behaviours, killables and disablers of the starter's enemies and funnels their events into
 * DoOnStartFollowing and DoOnEndFollowing. The last three classes switch an object's active state.
 */
#include "ai/hooks/follow_patrol_events.h"

namespace Tolbarrows::Game::IA::Enemy {

void OnFollowPlayer::Start() {
    // Searching upwards lets the component sit on a child of the enemy; without a behaviour it
    // stays idle.
    followPlayerBehaviour = FindInParent<Behaviour::IEnemyFollowPlayerBehaviour>();
    if (followPlayerBehaviour)
        followPlayerBehaviour->OnStartFollowingPlayer.Subscribe(this, &OnFollowPlayer::DoOnFollowPlayer);
}

void OnStopFollowPlayer::Start() {
    followPlayerBehaviour = FindInParent<Behaviour::IEnemyFollowPlayerBehaviour>();
    if (followPlayerBehaviour)
        followPlayerBehaviour->OnStopFollowingPlayer.Subscribe(this, &OnStopFollowPlayer::DoOnStopFollowPlayer);
}

void OnReachPatrolPoint::Start() {
    patrolBehaviour = FindInParent<Behaviour::IEnemyPatrolBehaviour>();
    if (patrolBehaviour)
        patrolBehaviour->OnReachPatrolWaypoint.Subscribe(this, &OnReachPatrolPoint::DoOnReachPatrolPoint);
}

void WhileFollowPlayer::Start() {
    followPlayerBehaviour = FindInParent<Behaviour::IEnemyFollowPlayerBehaviour>();
    if (!followPlayerBehaviour)
        return;
    followPlayerBehaviour->OnStartFollowingPlayer.Subscribe(this, &WhileFollowPlayer::DoOnFollowPlayer);
    followPlayerBehaviour->OnStopFollowingPlayer.Subscribe(this, &WhileFollowPlayer::DoOnStopFollowPlayer);
}

namespace {
constexpr int startSuppressionMilliseconds = 2000;
}

void WhileEnemyIsFollowingPlayer::Start() {
    enemiesFollowPlayerBehaviours.Clear();
    killableEnemies.Clear();
    enemydisablers.Clear();
    // The three lookups are independent: an enemy without a killable part is still watched for its
    // chases. Only the disabler is also sought on child objects.
    for (const Ref<SceneObject>& enemy : enemiesStarter->Enemies()) {
        if (!enemy)
            continue;
        if (const auto follow = enemy->Find<Behaviour::IEnemyFollowPlayerBehaviour>())
            enemiesFollowPlayerBehaviours.Add(follow);
        if (const auto killable = enemy->Find<IKillable>())
            killableEnemies.Add(killable);
        if (const auto disabler = enemy->FindInChildren<EnemyTemporarilyDisabler>())
            enemydisablers.Add(disabler);
    }
    for (const Ref<Behaviour::IEnemyFollowPlayerBehaviour>& follow : enemiesFollowPlayerBehaviours)
        follow->OnStopFollowingPlayer.Subscribe(this, &WhileEnemyIsFollowingPlayer::DoOnEndFollowing);
    SubscribeStarts();
    // A chase can end by stopping, by a kill or by a disabling, and one enemy may report more than
    // one of these, so DoOnEndFollowing has to bear repeated calls.
    for (const Ref<IKillable>& killable : killableEnemies)
        killable->OnBeKilled.Subscribe(this, &WhileEnemyIsFollowingPlayer::DoOnEndFollowing);
    for (const Ref<EnemyTemporarilyDisabler>& disabler : enemydisablers)
        disabler->OnTemporarilyDisabled.Subscribe(this, &WhileEnemyIsFollowingPlayer::HandleTemporarilyDisabled);
}

void WhileEnemyIsFollowingPlayer::SubscribeStarts() {
    // Once per behaviour, also when two suppressions overlap.
    for (const Ref<Behaviour::IEnemyFollowPlayerBehaviour>& follow : enemiesFollowPlayerBehaviours)
        if (follow)
            follow->OnStartFollowingPlayer.SubscribeUnique(this, &WhileEnemyIsFollowingPlayer::DoOnStartFollowing);
}

// The end of a disabling counts as a chase start at once, without waiting for a new
// OnStartFollowingPlayer.
void WhileEnemyIsFollowingPlayer::HandleTemporarilyDisabled(bool disabled) {
    if (!disabled) {
        DoOnStartFollowing();
        return;
    }
    DoOnEndFollowing();
    Detach(SuppressStarts());
}

Task<> WhileEnemyIsFollowingPlayer::SuppressStarts() {
    // Starts are muted for the whole list, not just for the disabled enemy. After a single
    // disabling at 10 seconds, a chase begun at 11.5 is not told and one begun at 12.5 is.
    for (const Ref<Behaviour::IEnemyFollowPlayerBehaviour>& follow : enemiesFollowPlayerBehaviours)
        if (follow)
            follow->OnStartFollowingPlayer.Unsubscribe(this, &WhileEnemyIsFollowingPlayer::DoOnStartFollowing);
    co_await timeAdapter->Delay(startSuppressionMilliseconds);
    // The component may have been destroyed during the wait, and then it must not be subscribed
    // again.
    if (!IsDestroyed())
        SubscribeStarts();
}

void DisableInteractableWhileEnemyIsFollowingPlayer::Start() {
    // Filled before the base Start subscribes, so that the field is set by the time those events
    // arrive.
    interactable = Find<IInteractable>();
    WhileEnemyIsFollowingPlayer::Start();
}

// Uses the behaviour already in the field and does no search. The lambda reads setActive when the
// event comes, and nothing here sets the object back afterwards.
void ActiveObjectOnBeginPatrol::Start() {
    if (patrolBehaviour)
        patrolBehaviour->OnBeginPatrol.Subscribe(this, [this] { objectToActive->SetActive(setActive); });
}

void ActiveObjectOnFollowPlayer::Start() {
    if (followPlayerBehaviour)
        followPlayerBehaviour->OnStartFollowingPlayer.Subscribe(this, [this] { objectToActive->SetActive(setActive); });
}

void ActiveObjectOnStopFollowPlayer::Start() {
    if (followPlayerBehaviour)
        followPlayerBehaviour->OnStopFollowingPlayer.Subscribe(this, [this] { objectToActive->SetActive(setActive); });
}

} // namespace Tolbarrows::Game::IA::Enemy
