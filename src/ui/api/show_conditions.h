#pragma once

#include "prelude.h"

namespace Tolbarrows::Views {

/// Whether an on-screen button may show. `OnConditionsDirtyEvent` tells that the answer may have changed.
class IShowViewCondition : public virtual Object {
public:
    Event<> OnConditionsDirtyEvent;

    virtual bool ConditionIsMet() = 0;
};

/// The base of show conditions: a checkable event, the held item, the availability of hints and the like.
class ShowViewCondition : public Component, public virtual IShowViewCondition {
public:
    COMPONENT(ShowViewCondition, Component);
};

} // namespace Tolbarrows::Views
