/*
 * Delays in rounds: each round takes the pending seconds, and a cutscene begun meanwhile leaves
 * its duration for another.
 */
#include "ai/damage/stretchable_wait.h"

namespace Tolbarrows::Game::IA::Enemy {

void StretchableWait::LengthenOnCutscenes(const Ref<ICutsceneManager>& manager, const Object* owner) const {
    if (!manager)
        return;
    manager->OnCutsceneBegin.Subscribe(owner, [manager, pending = pending] {
        for (const Ref<ICutscene>& cutscene : manager->Cutscenes())
            if (cutscene && cutscene->CutSceneName() == manager->LastCutscenePlayedName()) {
                *pending = cutscene->Duration();
                return;
            }
    });
}

Task<> RunStretchableWait(Ref<ITimeAdapter> timeAdapter, StretchableWait wait, CancellationToken token) {
    while (!wait.outcome.IsCompleted()) {
        // Taking the time leaves zero, so anything found after the delay is new. With 10 seconds
        // and a 4-second cutscene begun at second 3, the wait lasts 14.
        const float seconds = std::exchange(*wait.pending, 0.0f);
        co_await timeAdapter->Delay(TimeSpan(seconds), token);
        if (wait.outcome.IsCompleted())
            co_return;
        if (*wait.pending == 0) {
            wait.outcome.TrySetResult(true);
            co_return;
        }
    }
}

} // namespace Tolbarrows::Game::IA::Enemy
