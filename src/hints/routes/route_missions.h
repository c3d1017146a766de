#pragma once

#include "app/api/localization.h"
#include "app/api/routes.h"
#include "app/api/session.h"
#include "hints/api/hints.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Utils {
class Localizer;
}

namespace Tolbarrows::Game::Hints {

/// Counts the achievements of its checkable events from the level start: it is complete once it has counted as many
/// as it has names, repeats included. A fail counts one back, never below 0. A condition without names is complete at
/// once; the count starts at 0 even for events achieved before.
class RouteHintCondition final : public Component {
    List<std::string> checkablesConditionsToAchieve;
    int count = 0;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(RouteHintCondition, Component, FIELD(checkablesConditionsToAchieve), SERVICE(checkableEventsProvider));

    Event<> OnAchieveCondition;
    Event<> OnFailCondition;

    const List<std::string>& CheckablesConditionsToAchieve() const { return checkablesConditionsToAchieve; }
    int Count() const { return count; }
    bool Completed() const { return count >= checkablesConditionsToAchieve.Count(); }

    void Init();
    void Erase();

private:
    void HandleAchieve();
    void HandleFail();

    List<Ref<ICheckableSimpleEvent>> events;
};

/// One hint of a mission: complete while any of its conditions is, locked until unlocked by advert or by a reaction
/// of another hint. Its texts come from its data, which a scene component may replace during a game.
class RouteHint : public Component, public virtual IRouteHint {
protected:
    Ref<RouteHintData> routeHintData;
    List<Ref<RouteHintCondition>> routeAchieveConditions;
    bool onlyShowOnFail = false;
    Ref<Utils::Localizer> localizer;
    Ref<ILocalizationService> localizationService;
    int index = -1;
    bool unlocked = false;
    bool failed = false;

public:
    COMPONENT(RouteHint, Component, FIELD(routeHintData), FIELD(routeAchieveConditions), FIELD(onlyShowOnFail),
              FIELD(localizer), SERVICE(localizationService));

    int Index() const override { return index; }
    std::string RadarElementName() const override;
    std::string HintLocalizationName() const override;
    std::string HintLocalizationDescription() const override;
    /// A hint without conditions never completes.
    bool Completed() const override;
    bool Failed() const override { return failed; }
    bool Unlocked() const override { return unlocked; }
    bool OnlyShowOnFail() const override { return onlyShowOnFail; }
    std::string Name() const override;
    Ref<RouteHintData> HintData() const override { return routeHintData; }
    void Init(int position) override;
    void Erase() override;
    void UnlockHint() override;
    void OnFailHint() override;
    void ForceFail(bool state) override;
    void SetRouteHintData(Ref<RouteHintData> data) override { routeHintData = std::move(data); }
    virtual std::string GetText(std::string localizationName);

    /// Reports the hint achieved without testing its conditions.
    void OnAchieveHint();
    /// For the reaction components: the flags without the events.
    void SetUnlocked(bool state) { unlocked = state; }
    void SetFailed(bool state) { failed = state; }

private:
    void HandleConditionAchieved();
    void HandleConditionFailed();
};

/// A mission of a route: the hints on its object and below it, in hierarchy order. It is complete once every hint is;
/// a mission without hints is complete.
class RouteMission : public Component, public virtual IRouteMission {
protected:
    List<Ref<IRouteHint>> hintsInThisRoute;
    std::string missionName;
    std::string missionDescriptionTerm;
    int index = -1;
    bool initialized = false;

public:
    COMPONENT(RouteMission, Component, FIELD(missionName), FIELD(missionDescriptionTerm));

    int Index() const override { return index; }
    bool Completed() const override;
    std::string Name() const override { return missionName; }
    std::string MissionTitle() const override { return missionDescriptionTerm; }
    List<Ref<IRouteHint>> Hints() const override { return hintsInThisRoute; }
    /// Ignored while initialised.
    void Init(int position) override;
    void Erase() override;
    void AchieveHint(Ref<IRouteHint> hint) override;
    void FailHint(Ref<IRouteHint> hint) override;
    bool Initialized() const { return initialized; }

protected:
    void Start() override { CollectHints(); }

private:
    void CollectHints();
    bool collected = false;
};

/// A list of missions, copied from the designer's list when it is created.
class HintSource : public Component {
protected:
    List<Ref<RouteMission>> missionsInRoute;
    List<Ref<IRouteMission>> missions;

    void Awake() override { CopyMissions(); }
    virtual void CopyMissions();

public:
    COMPONENT(HintSource, Component, FIELD(missionsInRoute));

    const List<Ref<IRouteMission>>& Missions() const { return missions; }
};

/// The missions of one route.
class RouteHintSource : public HintSource {
    Ref<RouteConfiguration> route;

public:
    COMPONENT(RouteHintSource, HintSource, FIELD(route));

    Ref<RouteConfiguration> Route() const { return route; }
};

class RouteHintProvider final : public Component {
    List<Ref<RouteHintSource>> routeHints;

public:
    COMPONENT(RouteHintProvider, Component, FIELD(routeHints));

    /// The missions of the first source of that route; none without one.
    std::optional<List<Ref<IRouteMission>>> GetMissions(const Ref<RouteConfiguration>& routeConfig) const;
};

/// Supplies the route hints manager with the current route's missions.
class RouteHintInitializer : public Component {
public:
    COMPONENT(RouteHintInitializer, Component);

    /// None when the route has no missions.
    virtual std::optional<List<Ref<IRouteMission>>> Init() = 0;
};

class RouteHintInitializerByRoute final : public RouteHintInitializer {
    Ref<RouteHintProvider> routeHintsProvider;
    Ref<IRouteManager> routeManager;

public:
    COMPONENT(RouteHintInitializerByRoute, RouteHintInitializer, FIELD(routeHintsProvider), SERVICE(routeManager));

    std::optional<List<Ref<IRouteMission>>> Init() override;
};

/// Always one source's missions, erased first so that the manager initialises them again.
class RouteHintInitializerBySerialize final : public RouteHintInitializer {
    Ref<RouteHintSource> routeHintsSource;
    List<Ref<IRouteMission>> missions;

public:
    COMPONENT(RouteHintInitializerBySerialize, RouteHintInitializer, FIELD(routeHintsSource));

    std::optional<List<Ref<IRouteMission>>> Init() override;
};

} // namespace Tolbarrows::Game::Hints
