/*
 * Turns the noise manager's noises into heard noises and alarms. A noise that passes the distance
 * test is reported at once and starts a wait; noises arriving meanwhile overwrite one another, and
 * the last is put through the same tests when the wait ends.
 */
#include "ai/abilities/hearing.h"

namespace Tolbarrows::Game::IA::Enemy::Abilities {

void EnemyListenNoiseAbility::Start() {
    if (setOnStartLevel && gameRestarter)
        gameRestarter->OnStartLevel.Subscribe(this, &EnemyListenNoiseAbility::OnStartLevel);
}

void EnemyListenNoiseAbility::OnStartLevel() {
    enemyProperties = Find<IEnemyProperties>();
    if (enemyProperties)
        UpdateStats(enemyProperties->CurrentStats());
}

void EnemyListenNoiseAbility::BeginAbility() {
    listening = true;
    // The brain begins hearing at every zone entry: one registration, or one noise would be reported several times.
    if (noiseManager)
        noiseManager->OnNoise.SubscribeUnique(this, &EnemyListenNoiseAbility::OnNoiseManagerNoise);
}

void EnemyListenNoiseAbility::StopAbility() {
    listening = false;
    if (noiseManager)
        noiseManager->OnNoise.Unsubscribe(this, &EnemyListenNoiseAbility::OnNoiseManagerNoise);
}

void EnemyListenNoiseAbility::ModifyNoiseDistance(float modifier) {
    // The modifier is the percentage of the range that remains, stored as metres to take off: with
    // a range of 15, 40 gives 15 * 0.6 = 9 and leaves 6. 0 restores the full range.
    distanceToHearModifier = modifier == 0 ? 0 : maxDistanceToHear * (1 - modifier / 100);
}

void EnemyListenNoiseAbility::ForceListenNoise(Vector3 noisePosition, IA::Location location) {
    if (listening)
        OnHearNoise(noisePosition, location);
}

void EnemyListenNoiseAbility::OnNoiseManagerNoise(Vector3 noisePosition, IA::Location location,
                                                  NoiseIntensity noiseIntensity) {
    // The replay from ReactToNoise does not come through the subscription, so this test is what
    // drops it after StopAbility.
    if (!listening)
        return;
    if (waitingToReactToNewNoise) {
        lastNoisePosition = noisePosition;
        lastLocation = location;
        lastNoiseIntensity = noiseIntensity;
        return;
    }
    if (!earsTransform)
        return;
    // Alarms are heard at any distance and start no wait. With `canListenAlarm` off they are
    // judged by distance like other noises.
    if (noiseIntensity == NoiseIntensity::Alarm && canListenAlarm) {
        OnHearAlarm(noisePosition, location);
        return;
    }
    const float range = CurrentMaxDistanceToHear();
    if (range == 0)
        return;
    // With a range of 15 the borders lie at about 5 and 10, so a noise 7 away needs an intensity
    // value of at least 2.
    const float distance = glm::distance(earsTransform->Position(), noisePosition);
    const float nearBorder = range * 0.33333334f;
    const float farBorder = range * 0.6666667f;
    const int loudness = static_cast<int>(noiseIntensity);
    const bool heard = (minDistanceToHear < distance && distance < nearBorder && loudness >= 1) ||
                       (nearBorder < distance && distance < farBorder && loudness >= 2) ||
                       (farBorder < distance && distance < range && loudness >= 3);
    if (!heard)
        return;
    OnHearNoise(noisePosition, location);
    Detach(ReactToNoise(noisePosition));
}

Task<> EnemyListenNoiseAbility::ReactToNoise(Vector3 noisePosition) {
    waitingToReactToNewNoise = true;
    lastNoisePosition.reset();
    co_await timeAdapter->Delay(TimeSpan(timeToReactToNewNoise), ctProvider->GetToken());
    waitingToReactToNewNoise = false;
    if (!lastNoisePosition)
        co_return;
    const Vector3 stored = *lastNoisePosition;
    // Cleared before the replay, which may start a new wait. A stored noise from practically the
    // same spot, less than 0.00001 away, is not replayed.
    lastNoisePosition.reset();
    const Vector3 offset = stored - noisePosition;
    if (glm::dot(offset, offset) >= 1e-10f)
        OnNoiseManagerNoise(stored, lastLocation, lastNoiseIntensity);
}

void EnemyListenNoiseWithHeightLimitationAbility::OnNoiseManagerNoise(Vector3 noisePosition, IA::Location location,
                                                                      NoiseIntensity noiseIntensity) {
    if (!earsTransform || std::abs(earsTransform->Position().y - noisePosition.y) > heightLimit)
        return;
    EnemyListenNoiseAbility::OnNoiseManagerNoise(noisePosition, location, noiseIntensity);
}

} // namespace Tolbarrows::Game::IA::Enemy::Abilities
