#pragma once

#include "app/api/time_adapter.h"
#include "cutscenes/api/cutscenes.h"

namespace Tolbarrows::Game::IA::Enemy {

/// A wait of game time that cutscenes lengthen: one that begins meanwhile replaces the time still to come with its
/// own duration, waited after the current wait. Whoever holds `outcome` may end it early with false.
struct StretchableWait {
    CompletionSource<bool> outcome;
    std::shared_ptr<float> pending;

    explicit StretchableWait(float seconds) : pending(std::make_shared<float>(seconds)) {}

    /// Subscribes the lengthening, owned by `owner`, to the manager's `OnCutsceneBegin`.
    void LengthenOnCutscenes(const Ref<ICutsceneManager>& manager, const Object* owner) const;
    void EndEarly() const { outcome.TrySetResult(false); }
};

/// Waits the pending time until none is left, then completes the outcome with true unless it was ended meanwhile.
Task<> RunStretchableWait(Ref<ITimeAdapter> timeAdapter, StretchableWait wait, CancellationToken token);

} // namespace Tolbarrows::Game::IA::Enemy
