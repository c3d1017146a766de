/*
 * Steps a position counter at each use and matches one named event to it, achieving the event on
 * arrival at the correct position and failing it when the control moves on.
 */
#include "interaction/reactions/rotation_state_reactions.h"

namespace Tolbarrows::Game::Interaction {

void CheckRotationStateOnInteract::Start() {
    currentID = Random::Range(0, 3);
}

Task<> CheckRotationStateOnInteract::DoOnInteract(CancellationToken) {
    // The remainder wraps the count: 3 goes to 0.
    currentID = (currentID + 1) % positions;
    const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(eventToAchieveOnCorrect);
    if (currentID == correctID) {
        Log::Info("achieve rotation event");
        if (!event->Achieved())
            event->Achieve();
    } else if (event->Achieved()) {
        Log::Info("fail rotation event");
        event->Fail();
    }
    return {};
}

} // namespace Tolbarrows::Game::Interaction
