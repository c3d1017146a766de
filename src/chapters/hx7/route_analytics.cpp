// The route chapter's analytics: a designers' tool that lists the checkable events the route hints wait for, and the
// gameplay follower of the route, which sends nothing.

#include "chapters/hx7/route_analytics.h"
#include "hints/routes/route_missions.h"
#include "hints/routes/route_widget.h"
#include "liveops/analytics/checkable_events_analytics.h"
#include "player/api/controls.h"

namespace HX7::Analytics {

using Game::Hints::IRouteHintsManager;
using Game::Hints::IRouteMission;
using Game::Hints::RouteHintCondition;
using Game::Hints::RouteHintsWidgetView;
using ::Tolbarrows::Analytics::CheckableEventAnalyticsData;

void CheckableEventsAnalyticsFromRoutes::CopyCheckables() {
    List<CheckableEventAnalyticsData> events;
    for (const Ref<RouteHintCondition>& condition : data->FindAllInChildren<RouteHintCondition>(false)) {
        if (condition->CheckablesConditionsToAchieve().Empty())
            continue;
        const std::string& first = condition->CheckablesConditionsToAchieve().First();
        events.Add({first, first});
    }
    analyticEvents->SetCheckableEvents(std::move(events));
}

/// Follows the route's mission starts and completions and the widget's unlocks. The chapter sends no route analytics.
class HX7GameplayEventsAnalytics final : public Component {
    Ref<IRouteHintsManager> routeHintsManager;
    Ref<IGameInputControllerManager> gameInputControllerManager;

public:
    COMPONENT(HX7GameplayEventsAnalytics, Component, SERVICE(routeHintsManager),
              OPTIONAL_SERVICE(gameInputControllerManager));

protected:
    void Start() override {
        routeHintsManager->OnMissionStarted.Subscribe(this, &HX7GameplayEventsAnalytics::MissionStarted);
        routeHintsManager->OnMissionCompleted.Subscribe(this, &HX7GameplayEventsAnalytics::MissionCompleted);
    }

private:
    // The widget lies under the control set, which is ready by the first mission of a level.
    void MissionStarted(Ref<IRouteMission>) { FollowWidget(); }
    void MissionCompleted(Ref<IRouteMission>) {}
    void HintUnlocked(int, int) {}

    void FollowWidget() {
        if (widget || !gameInputControllerManager || !gameInputControllerManager->GameInputController())
            return;
        const Ref<SceneObject> button =
            ObjectOf(gameInputControllerManager->GameInputController()->OpenHintsInputButton());
        if (button && (widget = button->FindInChildren<RouteHintsWidgetView>(true)))
            widget->OnUnlockHint.Subscribe(this, &HX7GameplayEventsAnalytics::HintUnlocked);
    }

    Ref<RouteHintsWidgetView> widget;
};

} // namespace HX7::Analytics
