/*
 * Builds the world for the route hint tests: doubles for the services around the hints manager,
 * helpers that write missions and hints as YAML, and a fixture that loads them and records what
 * the manager announces. LoadRoute provides the route asset and the manager's template, loads a
 * scene whose installer binds the doubles and that template, and then subscribes to the manager.
 * Four of its events feed one list, so their order across kinds is kept. The YAML is put together
 * by joining strings, so the indents of the helpers have to fit each other.
 */
#pragma once

#include "state/support/app_doubles.h"
#include "state/support/state_test.h"
#include "ui/ui_test.h"

#include "ads/api/ads.h"
#include "app/api/routes.h"
#include "hints/api/hints.h"
#include "hints/routes/route_missions.h"
#include "hints/routes/route_widget.h"
#include "state/api/checkable_events.h"

namespace Testing {

using ::Tolbarrows::Game::Hints::IRouteHint;
using ::Tolbarrows::Game::Hints::IRouteHintsManager;
using ::Tolbarrows::Game::Hints::IRouteMission;
using ::Tolbarrows::Game::Hints::RouteHint;
using ::Tolbarrows::Game::Hints::RouteHintCondition;
using ::Tolbarrows::Game::Hints::RouteMission;

/// The current route, set by the tests; route 0 is the test's route asset, route 99 the free route.
class RouteChoiceDouble final : public Service, public virtual IRouteManager {
public:
    int route = 0;
    int CurrentRoute() const override { return route; }
    void SetCurrentRoute(int value) override { route = value; }
    bool IsFreeRoute() const override { return route == freeRoute; }
    void SetMaxDifficultyAchieved(int, int) override {}
    void SetMaxDifficultyAchieved(Ref<RouteConfiguration>, int) override {}
    int GetMaxDifficulty(int) override { return -1; }
    int GetMaxDifficulty(Ref<RouteConfiguration>) override { return -1; }
    std::string GetMedalName(int) override { return ""; }
    std::string GetMedalName(Ref<RouteConfiguration>) override { return ""; }
    bool IsThisCurrentRoute(Ref<RouteConfiguration> config) override { return config->RouteIndex() == route; }
    Ref<RouteConfiguration> GetCurrentRouteSC() override {
        // Any route but 0 has no asset here, the free route included, so the caller gets null.
        return route == 0 ? Content::Load<RouteConfiguration>("data/test_routes#Main") : nullptr;
    }
};

/// The rewarded advert: each request is kept, and it rewards after a second while `reward` is set.
class RouteAdvertDouble final : public Service, public virtual Monetization::Ads::IAdsRVDisplayer {
public:
    bool reward = true;
    std::vector<Monetization::Ads::AdCachePlacementInfo> requests;

    std::string LastDisplayedPlacement() const override { return ""; }
    Task<bool> DisplayAd(std::string placement) override {
        Monetization::Ads::AdCachePlacementInfo info;
        info.placementName = placement;
        // Goes through the other overload, so a request by name alone is also kept in the list,
        // and only once.
        return DisplayAd(info);
    }
    Task<bool> DisplayAd(Monetization::Ads::AdCachePlacementInfo info) override {
        // Recorded before the wait, so the request is already listed while its advert still runs.
        requests.push_back(info);
        co_await Wait::RealSeconds(1);
        // The flag is read after the wait, so a test can still change the result during that
        // second.
        co_return reward;
    }
    void BeforeDisplayAd(std::string) override {}
    bool CanDisplayAd(std::string) override { return true; }
};

/// A route's neighbours: the restarter, the route choice and the texts; the hints manager is the template's.
class RouteDoubles final : public Installer {
    // The manager's template, filled from the manager field that LoadRoute writes in the scene.
    Ref<SceneObject> manager;

public:
    COMPONENT(RouteDoubles, Installer, FIELD(manager));

    void InstallBindings(Container& container) override {
        container.Bind<IGameRestarter>().To<GameRestarterDouble>();
        container.Bind<IRouteManager>().To<RouteChoiceDouble>();
        container.Bind<ILocalizationService>().To<LocalizationDouble>();
        container.Bind<ICancellationTokenProvider>().To<TokenProviderDouble>();
        container.Bind<ITimeAdapter>().To<GameTime>();
        // Unlike the other bindings, this one builds the object from the template given in the
        // scene, so the tests run against the real manager component with the route as its child.
        container.Bind<IRouteHintsManager>().FromTemplate(manager);
        container.Bind<IAudioProvider>().To<RecordingAudio>();
        container.Bind<ISettings>().To<SettingsDouble>();
        container.Bind<IPauseController>().To<PauseDouble>();
        container.Bind<Monetization::Ads::IAdsRVDisplayer>().To<RouteAdvertDouble>();
    }
};

// Each reaction becomes one more entry in the hint's component list, four spaces deeper than the
// hint so that it lines up with the RouteHint entry. It may be a bare component name or a name
// with its fields. An empty list gives empty text.
inline std::string Reactions(const std::vector<std::string>& reactions, const std::string& indent) {
    std::string text;
    for (const std::string& reaction : reactions)
        text += indent + "    - " + reaction + "\n";
    return text;
}

/// One hint object: its conditions, one a line of event names, as children of its own, and reaction components.
inline std::string RouteHintYaml(const std::string& name, const std::vector<std::vector<std::string>>& conditions,
                                 const std::string& extra = "", const std::vector<std::string>& reactions = {},
                                 const std::string& indent = "      ") {
    // Each condition is written twice, as a child object and as a name in routeAchieveConditions,
    // and the two must match. For {{"EvX"}, {"EvY"}} the names become "C0, C1" and the children
    // are C0 with [EvX] and C1 with [EvY].
    std::string names;
    std::string children;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const std::string condition = "C" + std::to_string(i);
        names += (i ? ", " : "") + condition;
        std::string events;
        for (const std::string& event : conditions[i])
            events += (events.empty() ? "" : ", ") + event;
        children += indent + "    - {name: " + condition +
                    ", components: [{RouteHintCondition: {checkablesConditionsToAchieve: [" + events + "]}}]}\n";
    }
    // The texts are derived from the name, so hint A gets name_A, text_A and element_A, and the
    // tests compare against these. `extra` lands inside the braces right after the conditions and
    // so has to begin with a comma. A hint without conditions gets an explicit empty list, as a
    // bare "children:" would be null in YAML.
    return indent + "- name: " + name + "\n" + indent + "  components:\n" + indent +
           "    - RouteHint: {routeHintData: {hintName: " + name + ", nameLocalizationTerm: name_" + name +
           ", hintLocalizationTerm: text_" + name + ", radarNameTerm: element_" + name +
           "}, routeAchieveConditions: [" + names + "]" + extra + "}\n" + Reactions(reactions, indent) + indent +
           "  children:\n" + (children.empty() ? indent + "    []\n" : children);
}

/// A mission of the test route, at the route's level, with its hints.
inline std::string RouteMissionYaml(const std::string& name, const std::string& hints) {
    // The mission starts at two spaces and its hints at six, the default indent of RouteHintYaml.
    // Without hints the children key is left out altogether.
    return "  - name: " + name + "\n    components: [{RouteMission: {missionName: " + name +
           ", missionDescriptionTerm: title_" + name + "}}]\n" + (hints.empty() ? "" : "    children:\n" + hints);
}

/// The route hints manager of a template, whose one route holds the given missions.
class RouteWorld : public EngineTest {
protected:
    /// `missions` are children of the route source; `missionNames` its designer list.
    void LoadRoute(const std::string& missionNames, const std::string& missions, const std::string& scene = "",
                   bool recheck = true) {
        // The asset and the template are provided before Load, because the scene and the template
        // refer to them by path.
        Content::Provide("data/test_routes.yaml", "Main: {type: RouteConfiguration, routeIndex: 0, unlocked: true}\n");
        // The names in missionsInRoute must match missions among the children of Route. Indent
        // moves the missions four spaces in, so "  - name: First" ends up at six, below the
        // children key at four.
        Content::Provide("templates/test/route_hints.yaml",
                         std::string("name: Manager\ncomponents:\n  - RouteHintsManager: {recheckEnabled: ") +
                             (recheck ? "true" : "false") +
                             ", initializer: Initializer}\nchildren:\n"
                             "  - name: Initializer\n"
                             "    components: [{RouteHintInitializerByRoute: {routeHintsProvider: .}}, "
                             "{RouteHintProvider: {routeHints: [../Route]}}]\n"
                             "  - name: Route\n"
                             "    components: [{RouteHintSource: {route: data/test_routes#Main, missionsInRoute: [" +
                             missionNames + "]}}, RouteHintsListener]\n    children:\n" + Indent(missions));
        // `scene` is appended at the top level, so its objects have to begin at the first column.
        Load(std::string(installers) +
             "- {name: Services, components: [{RouteDoubles: {manager: template:test/route_hints}}]}\n" + scene);
        manager = Resolve<IRouteHintsManager>();
        // The subscriptions are made before any StartGame, so the announcements of the start are
        // recorded too.
        manager->OnHint.Subscribe(&listener, [this] { announced.push_back("hint"); });
        manager->OnUpdateHint.Subscribe(&listener, [this](Ref<IRouteMission> mission, Ref<IRouteHint> hint) {
            announced.push_back("update " + mission->Name() + "/" + hint->Name());
        });
        manager->OnMissionStarted.Subscribe(&listener, [this](Ref<IRouteMission> mission) {
            // A started event may come without a mission and is then written as "none".
            announced.push_back("started " + (mission ? mission->Name() : std::string("none")));
        });
        manager->OnMissionCompleted.Subscribe(
            &listener, [this](Ref<IRouteMission> mission) { announced.push_back("completed " + mission->Name()); });
        RunFrames(2);
    }

    static std::string Indent(const std::string& text) {
        std::string out;
        std::size_t start = 0;
        while (start < text.size()) {
            // Without a final line break `end` is npos. The length is then larger than what is
            // left, substr cuts it at the end of the text, and the line still gets its break:
            // "a\nb" becomes "    a\n    b\n". A break at the very end adds no empty line.
            const std::size_t end = text.find('\n', start);
            out += "    " + text.substr(start, end - start) + "\n";
            start = end == std::string::npos ? text.size() : end + 1;
        }
        return out;
    }

    // A test's game is running only after both calls, first the game and then its level.
    void StartGame() {
        Resolve<IGameRestarter>()->StartGame();
        Resolve<IGameRestarter>()->StartLevel();
    }
    void EndGame() {
        Resolve<IGameRestarter>()->EndGame();
        // The events are reset after the game has ended, so what was achieved in one game does not
        // count in the next.
        Resolve<ICheckableEventsProvider>()->Reset();
    }
    void Achieve(const std::string& name) { Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name)->Achieve(); }
    void Fail(const std::string& name) { Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name)->Fail(); }
    std::string Current() {
        const Ref<IRouteHint> hint = manager->CurrentHint();
        // The mission is asked for its name only when there is a hint, so a current mission
        // without hints gives "none" as well.
        return hint ? manager->CurrentMission()->Name() + "/" + hint->Name() : "none";
    }
    Ref<RouteHint> Hint(const std::string& path) {
        // The path starts below Route, the child of the manager's template that holds the
        // missions, so "M/A" is looked up as Route/M/A.
        return ObjectOf(manager)->FindChild("Route/" + path)->Require<RouteHint>();
    }
    /// What was announced since the last call.
    std::vector<std::string> Announced() { return std::exchange(announced, {}); }

    Ref<IRouteHintsManager> manager;
    // Filled by the handlers of LoadRoute in the order the events are raised, and emptied by each
    // call of Announced().
    std::vector<std::string> announced;
};

} // namespace Testing
