/*
 * Loads small YAML scenes to check two behaviours: a services module creates its route services
 * lazily and shares one instance, and CopyCheckables rebuilds an analytics list from the hint
 * conditions in the scene. The copy tests load the scene, fetch the list and the copying component
 * from one object, run the copy and compare through Names. The comparison is on ordered strings,
 * so a missing, doubled or reordered entry fails it.
 */
#include "hints/route_hints_world.h"

#include "chapters/hx7/route_analytics.h"

namespace Testing {
namespace {

using HX7::Analytics::CheckableEventsAnalyticsFromRoutes;
using ::Tolbarrows::Analytics::CheckableEventsAnalytics;

// Joins both fields of an entry with a bar, so one vector comparison covers names, order and
// count: an entry holding Lit twice reads "Lit|Lit".
std::vector<std::string> Names(const CheckableEventsAnalytics& analytics) {
    std::vector<std::string> names;
    for (const auto& entry : analytics.CheckableEvents())
        names.push_back(entry.Name() + "|" + entry.PuzleName());
    return names;
}

using HX7Test = RouteWorld;

TEST_F(HX7Test, TheModuleMakesEachRouteServiceOnceAndOnlyWhenFirstAskedFor) {
    // Both templates have to be provided ahead of the module that names them, or its references
    // would have nothing to find.
    Content::Provide("templates/test/route_choice.yaml", "name: Routes\ncomponents: [RouteManager]\n");
    Content::Provide("templates/test/empty_route.yaml", "name: Hints\ncomponents: [RouteHintsManager]\n");
    Load(R"(
- name: Services
  components:
    - HX7GameModule:
        settings: template:services/reduced_settings
        gameRestarter: template:services/game_restarter
        routeManager: template:test/route_choice
        routeHintsManager: template:test/empty_route
)");
    RunFrames(2);
    EXPECT_TRUE(Scenes::FindAll<IRouteManager>().Empty()) << "nothing asked for the routes yet";
    EXPECT_TRUE(Scenes::FindAll<IRouteHintsManager>().Empty());
    const Ref<IRouteHintsManager> hints = Resolve<IRouteHintsManager>();
    EXPECT_EQ(Scenes::FindAll<IRouteHintsManager>().Count(), 1);
    // Creating the hints may or may not create the route manager too, so zero and one both pass
    // here. The exact count is checked once the manager itself has been resolved.
    EXPECT_TRUE(Scenes::FindAll<IRouteManager>().Count() <= 1);
    EXPECT_EQ(Resolve<IRouteHintsManager>(), hints) << "one shared instance";
    EXPECT_EQ(Resolve<IRouteManager>(), Resolve<IRouteManager>());
    EXPECT_EQ(Scenes::FindAll<IRouteManager>().Count(), 1);
    // The settings ask for the controls, which this module's scene leaves without a template.
    EXPECT_THAT(TakeErrors(), testing::Each(testing::HasSubstr("IGameInputControllerManager")));
}

TEST_F(HX7Test, TheShippedListIsWhatTheToolCopiesAndTwoCopiesGiveOneList) {
    Load(std::string(installers) +
         "- {name: Services, components: [{RouteDoubles: {manager: template:hints/route_hints_manager}}]}\n");
    const Ref<SceneObject> analytics = ObjectOf(Resolve<IRouteHintsManager>())->FindChild("Analytics");
    RunFrames(2);
    const Ref<CheckableEventsAnalytics> list = analytics->Require<CheckableEventsAnalytics>();
    // Copied out as strings before the tool runs, because the tool rewrites this same list.
    const std::vector<std::string> shipped = Names(*list);
    // An empty shipped list would let both comparisons below pass without proving that anything
    // was copied.
    ASSERT_FALSE(shipped.empty());
    analytics->Require<CheckableEventsAnalyticsFromRoutes>()->CopyCheckables();
    EXPECT_EQ(Names(*list), shipped) << "the shipped list is kept as the tool makes it";
    analytics->Require<CheckableEventsAnalyticsFromRoutes>()->CopyCheckables();
    EXPECT_EQ(Names(*list), shipped) << "a second copy replaces, not doubles";
}

TEST_F(HX7Test, AConditionOfSeveralEventsGivesItsFirstAndAnInactiveOneNothing) {
    Load(std::string(installers) + R"(
- {name: Services, components: [{RouteDoubles: {manager: template:hints/route_hints_manager}}]}
- name: Data
  children:
    - {name: Two, components: [{RouteHintCondition: {checkablesConditionsToAchieve: [Lit, Warm]}}]}
    - {name: Off, active: false, components: [{RouteHintCondition: {checkablesConditionsToAchieve: [Cold]}}]}
    - {name: One, components: [{RouteHintCondition: {checkablesConditionsToAchieve: [Open]}}]}
- name: Tool
  components:
    - CheckableEventsAnalytics: {checkableEvents: [{checkableEvent: Old, puzleName: Old}]}
    - {CheckableEventsAnalyticsFromRoutes: {analyticEvents: ., data: ../Data}}
)");
    Get<CheckableEventsAnalyticsFromRoutes>("/Tool")->CopyCheckables();
    // Two lists Lit and Warm but yields only Lit, Off is inactive so Cold is absent, and One
    // yields Open. The Old entry is gone because a copy replaces what the list held.
    EXPECT_EQ(Names(*Get<CheckableEventsAnalytics>("/Tool")), (std::vector<std::string>{"Lit|Lit", "Open|Open"}));
}

} // namespace
} // namespace Testing
