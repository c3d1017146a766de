#pragma once

#include "liveops/analytics/checkable_events_analytics.h"

namespace HX7 {
using namespace ::Tolbarrows;
}

namespace HX7::Analytics {

/// Fills the checkable-events list with the first event of every active route hint condition below `data`, in
/// hierarchy order, in place of what it held. The game never calls it.
class CheckableEventsAnalyticsFromRoutes final : public Component {
    Ref<::Tolbarrows::Analytics::CheckableEventsAnalytics> analyticEvents;
    Ref<SceneObject> data;

public:
    COMPONENT(CheckableEventsAnalyticsFromRoutes, Component, FIELD(analyticEvents), FIELD(data),
              OPERATION(CopyCheckables));

    void CopyCheckables();
};

} // namespace HX7::Analytics
