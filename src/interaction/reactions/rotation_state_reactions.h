#pragma once

#include "interaction/api/interactable_component.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Interaction {

/// Counts the uses of a control with four positions, such as a cock that another reaction turns a quarter at a time,
/// and holds its event achieved while the control stands at position 0. It starts at 0, 1 or 2 at random and turns
/// nothing itself.
class CheckRotationStateOnInteract : public OnInteract {
    std::string eventToAchieveOnCorrect;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    int currentID = 1;

    static constexpr int positions = 4;
    static constexpr int correctID = 0;

    void Start() override;

public:
    COMPONENT(CheckRotationStateOnInteract, OnInteract, FIELD(eventToAchieveOnCorrect),
              SERVICE(checkableEventsProvider));

    int CurrentID() const { return currentID; }
    Task<> DoOnInteract(CancellationToken token) override;
};

} // namespace Tolbarrows::Game::Interaction
