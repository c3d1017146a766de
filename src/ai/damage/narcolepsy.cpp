/*
 * Counts down the awake time each frame, then fades into the sleep clip and hands the sleep itself
 * to the temporary disabler.
 */
#include "ai/damage/narcolepsy.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {
constexpr float sleepFade = 0.1f;
} // namespace

void MinionNarcolepsyBehaviour::Start() {
    enemyDisabler->OnDisableAI.Subscribe(this, &MinionNarcolepsyBehaviour::StopCount);
    enemyDisabler->OnEnableAI.Subscribe(this, &MinionNarcolepsyBehaviour::RestartCount);
    gameProgress->OnNewLifeStarts.Subscribe(this, &MinionNarcolepsyBehaviour::RestartCount);
    RestartCount();
}

void MinionNarcolepsyBehaviour::RestartCount() {
    narcolepsy = true;
    nextSleepTime = timeBetweenSleep;
}

void MinionNarcolepsyBehaviour::Update() {
    if (!narcolepsy)
        return;
    nextSleepTime -= Time::DeltaTime();
    if (nextSleepTime > 0)
        return;
    // Cleared first, so that the next frames do not send the minion to sleep again; only
    // `RestartCount` sets it back, with the full `timeBetweenSleep`.
    narcolepsy = false;
    enemyAnimatorAbility->Animator()->CrossFade(narcolepsyClip->AssetName(), sleepFade);
    Detach(enemyTemporarilyDisabler->DisableTemp(sleepTime, ctProvider->GetToken()));
}

} // namespace Tolbarrows::Game::IA::Enemy
