#pragma once

#include "interaction/api/selection.h"
#include "ui/api/show_conditions.h"

namespace Tolbarrows::Game::Interaction {

/// The show test of the contextual buttons: a missing list answers `whenAbsent`, an empty one true.
inline bool MetAllShowConditions(const std::optional<List<Ref<ShowViewCondition>>>& conditions, bool whenAbsent) {
    if (!conditions)
        return whenAbsent;
    for (const Ref<ShowViewCondition>& condition : *conditions)
        if (!condition->ConditionIsMet())
            return false;
    return true;
}

} // namespace Tolbarrows::Game::Interaction
