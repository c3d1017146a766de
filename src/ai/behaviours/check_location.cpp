/*
 * Sends an enemy to look at a place, in a plain and an aggressive form. On arrival the plain one
 * stops, waits two seconds and takes the next state from its transitions; a noise on the way can
 * move the place it is heading for.
 */
#include "ai/behaviours/check_location.h"

#include "ai/zones/zones.h"

namespace Tolbarrows::Game::IA::Enemy::Behaviour {

Task<> EnemyGoToCheckLocationBehaviour::BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) {
    // The base is awaited first, so that its own start is complete before walking begins.
    co_await EnemyBehaviour::BeginBehaviour(animator, token);
    enemyAnimator->StartWalking(false);
}

Task<State> EnemyGoToCheckLocationBehaviour::DoOnTargetReached(CancellationToken) {
    enemyAnimator->StopWalking();
    co_await timeAdapter->Delay(2000);
    co_return GetNextState(Transition::TargetReached);
}

Task<State> EnemyGoToCheckLocationBehaviour::DoOnHearNoise(Vector3 noisePosition, IA::Location noiseLocation,
                                                           CancellationToken) {
    // Without a zone to stand in, the noise is not in the enemy's location.
    if (const Ref<IZoneDetector> detector = Find<IZoneDetector>())
        if (const Ref<ZoneTrigger> zone = detector->CurrentZone(); zone && zone->ZoneLocation() == noiseLocation)
            OnTargetNewPositionFound(noisePosition);
    // Asked for in either case: a noise in another location leaves the destination alone, but the
    // transition is still looked up.
    co_return GetNextState(Transition::HearNoise);
}

Task<> EnemyAggressiveGoToCheckLocationBehaviour::BeginBehaviour(Ref<IEnemyAnimator> animator,
                                                                 CancellationToken token) {
    co_await EnemyBehaviour::BeginBehaviour(animator, token);
    enemyAnimator->StartWalking(true);
    OnOpenEyes();
}

} // namespace Tolbarrows::Game::IA::Enemy::Behaviour
