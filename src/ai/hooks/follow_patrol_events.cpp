#include "ai/hooks/follow_patrol_events.h"

namespace Tolbarrows::Game::IA::Enemy {

void OnFollowPlayer::Start() {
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
