/*
 * Sends an enemy to search near the place its walker was last heading for. BeginBehaviour picks
 * one destination, and the handlers then clear the search flag or redirect the walk to a noise.
 */
#include "ai/behaviours/look_for_player.h"

#include "ai/zones/zones.h"

namespace Tolbarrows::Game::IA::Enemy::Behaviour {

void EnemyLookForPlayerBehaviour::Awake() {
    zoneDetector = Find<IZoneDetector>();
    SetMyState(State::LookForPlayer);
    isAgressiveBehaviour = true;
}

Task<> EnemyLookForPlayerBehaviour::BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) {
    co_await EnemyBehaviour::BeginBehaviour(animator, token);
    OnOpenEyes();
    lookingForPlayer = true;
    const Ref<IEnemyWalker> walker = enemyAnimator->EnemyWalker();
    // Read before a new destination is announced, while the walker still holds the old one.
    // Without a walker the search starts from the enemy's own position.
    playerLastSeenPosition = walker ? walker->Destination() : Owner().Position();
    if (const Ref<ZoneWaypointData> destination =
            zonesDataProvider->GetDestinationToSearch(zoneDetector, playerLastSeenPosition))
        OnTargetNewPositionFound(destination->Position());
    enemyAnimator->StartWalking(false);
}

Task<State> EnemyLookForPlayerBehaviour::DoOnSeePlayer(CancellationToken token) {
    lookingForPlayer = false;
    return EnemyBehaviour::DoOnSeePlayer(token);
}

Task<State> EnemyLookForPlayerBehaviour::DoOnTargetReached(CancellationToken token) {
    lookingForPlayer = false;
    return EnemyBehaviour::DoOnTargetReached(token);
}

// The noise becomes the destination whatever its location, which is not looked at here.
Task<State> EnemyLookForPlayerBehaviour::DoOnHearNoise(Vector3 noisePosition, IA::Location, CancellationToken) {
    const State next = GetNextState(Transition::HearNoise);
    OnTargetNewPositionFound(noisePosition);
    co_return next;
}

} // namespace Tolbarrows::Game::IA::Enemy::Behaviour
