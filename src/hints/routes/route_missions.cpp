// A route's missions, hints and conditions, the small reactions that tie hints together, and the initializers that
// hand the current route's missions to the route hints manager. Nothing here is saved: the counts start at every
// level start.

#include "hints/routes/route_missions.h"

#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "app/api/time_adapter.h"

namespace Tolbarrows::Game::Hints {

// Conditions.

void RouteHintCondition::Init() {
    count = 0;
    Erase();
    for (const std::string& name : checkablesConditionsToAchieve) {
        const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(name);
        event->OnAchieve.Subscribe(this, &RouteHintCondition::HandleAchieve);
        event->OnFail.Subscribe(this, &RouteHintCondition::HandleFail);
        events.Add(event);
    }
}

void RouteHintCondition::Erase() {
    for (const Ref<ICheckableSimpleEvent>& event : events)
        if (event) {
            event->OnAchieve.Unsubscribe(this, &RouteHintCondition::HandleAchieve);
            event->OnFail.Unsubscribe(this, &RouteHintCondition::HandleFail);
        }
    events.Clear();
}

void RouteHintCondition::HandleAchieve() {
    ++count;
    if (Completed())
        OnAchieveCondition();
}

void RouteHintCondition::HandleFail() {
    count = std::max(0, count - 1);
    if (!Completed())
        OnFailCondition();
}

// Hints.

std::string RouteHint::RadarElementName() const {
    return routeHintData ? routeHintData->RadarElementName() : std::string();
}

std::string RouteHint::Name() const {
    return routeHintData ? routeHintData->Name() : std::string();
}

std::string RouteHint::HintLocalizationName() const {
    return routeHintData ? const_cast<RouteHint*>(this)->GetText(routeHintData->NameLocalizationTerm()) : "";
}

std::string RouteHint::HintLocalizationDescription() const {
    return routeHintData ? const_cast<RouteHint*>(this)->GetText(routeHintData->HintLocalizationTerm()) : "";
}

bool RouteHint::Completed() const {
    return routeAchieveConditions.Any(
        [](const Ref<RouteHintCondition>& condition) { return condition && condition->Completed(); });
}

void RouteHint::Init(int position) {
    index = position;
    for (const Ref<RouteHintCondition>& condition : routeAchieveConditions) {
        if (!condition)
            continue;
        condition->Init();
        condition->OnAchieveCondition.Unsubscribe(this, &RouteHint::HandleConditionAchieved);
        condition->OnFailCondition.Unsubscribe(this, &RouteHint::HandleConditionFailed);
        condition->OnAchieveCondition.Subscribe(this, &RouteHint::HandleConditionAchieved);
        condition->OnFailCondition.Subscribe(this, &RouteHint::HandleConditionFailed);
    }
    unlocked = false;
    failed = false;
    OnInit();
}

void RouteHint::Erase() {
    for (const Ref<RouteHintCondition>& condition : routeAchieveConditions) {
        if (!condition)
            continue;
        condition->Erase();
        condition->OnAchieveCondition.Unsubscribe(this, &RouteHint::HandleConditionAchieved);
        condition->OnFailCondition.Unsubscribe(this, &RouteHint::HandleConditionFailed);
    }
}

void RouteHint::UnlockHint() {
    if (unlocked)
        return;
    unlocked = true;
    OnUnlock(true);
}

void RouteHint::OnFailHint() {
    OnFail(Ref<IRouteHint>(this));
}

void RouteHint::ForceFail(bool state) {
    failed = state;
    OnForceFail(state);
}

std::string RouteHint::GetText(std::string localizationName) {
    if (localizer)
        try {
            return localizer->GetText(localizationName);
        } catch (const std::exception& error) {
            Log::Warning(Owner().Path() + ": its localizer failed on \"" + localizationName + "\": " + error.what());
        }
    return localizationService->GetLocalizedText(localizationName);
}

void RouteHint::OnAchieveHint() {
    OnAchieved(Ref<IRouteHint>(this));
    failed = false;
}

void RouteHint::HandleConditionAchieved() {
    if (!Completed())
        return;
    OnAchieved(Ref<IRouteHint>(this));
    failed = false;
}

void RouteHint::HandleConditionFailed() {
    if (!Completed())
        OnFail(Ref<IRouteHint>(this));
}

// Missions.

void RouteMission::CollectHints() {
    if (collected)
        return;
    collected = true;
    hintsInThisRoute.Clear();
    for (const Ref<IRouteHint>& hint : FindAllInChildren<IRouteHint>(true))
        hintsInThisRoute.Add(hint);
}

bool RouteMission::Completed() const {
    return hintsInThisRoute.All([](const Ref<IRouteHint>& hint) { return hint && hint->Completed(); });
}

void RouteMission::Init(int position) {
    if (initialized)
        return;
    // A mission that the manager reaches before its own first frame has not gathered its hints yet.
    CollectHints();
    index = position;
    for (int i = 0; i < hintsInThisRoute.Count(); ++i) {
        const Ref<IRouteHint>& hint = hintsInThisRoute[i];
        if (!hint)
            continue;
        hint->Init(i);
        hint->OnAchieved.Subscribe(this, &RouteMission::AchieveHint);
        hint->OnFail.Subscribe(this, &RouteMission::FailHint);
    }
    initialized = true;
}

void RouteMission::Erase() {
    initialized = false;
    for (const Ref<IRouteHint>& hint : hintsInThisRoute) {
        if (!hint)
            continue;
        hint->Erase();
        hint->OnAchieved.Unsubscribe(this, &RouteMission::AchieveHint);
        hint->OnFail.Unsubscribe(this, &RouteMission::FailHint);
    }
}

void RouteMission::AchieveHint(Ref<IRouteHint> hint) {
    OnCompleteHint(Ref<IRouteMission>(this), hint);
    if (Completed())
        OnComplete(Ref<IRouteMission>(this));
}

void RouteMission::FailHint(Ref<IRouteHint> hint) {
    OnFailHint(Ref<IRouteMission>(this), hint);
    if (!Completed())
        OnFail(Ref<IRouteMission>(this));
}

/// Initialises a mission a while after each time it is enabled, in game time. A cancelled wait initialises nothing.
class RouteMissionInitializeOnEnable final : public Component {
    Ref<RouteMission> mission;
    int index = 0;
    float delay = 0;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> cancellationTokenProvider;

public:
    COMPONENT(RouteMissionInitializeOnEnable, Component, FIELD(mission), FIELD(index), FIELD(delay),
              SERVICE(timeAdapter), SERVICE(cancellationTokenProvider));

protected:
    void OnEnable() override { Detach(InitializeLater(this, cancellationTokenProvider->GetToken())); }

private:
    static Task<> InitializeLater(Ref<RouteMissionInitializeOnEnable> self, CancellationToken token) {
        co_await self->timeAdapter->Delay(TimeSpan(self->delay), token);
        // The wait ends normally when cancelled.
        if (token.IsCancelled() || !self || !self->mission)
            co_return;
        self->mission->Init(self->index);
    }
};

// Mission sources and initializers.

void HintSource::CopyMissions() {
    missions.Clear();
    for (const Ref<RouteMission>& mission : missionsInRoute)
        missions.Add(mission);
}

std::optional<List<Ref<IRouteMission>>>
RouteHintProvider::GetMissions(const Ref<RouteConfiguration>& routeConfig) const {
    for (const Ref<RouteHintSource>& source : routeHints)
        if (source && source->Route() == routeConfig)
            return source->Missions();
    return std::nullopt;
}

std::optional<List<Ref<IRouteMission>>> RouteHintInitializerByRoute::Init() {
    return routeHintsProvider->GetMissions(routeManager->GetCurrentRouteSC());
}

std::optional<List<Ref<IRouteMission>>> RouteHintInitializerBySerialize::Init() {
    missions.Clear();
    for (const Ref<IRouteMission>& mission : routeHintsSource->Missions()) {
        mission->Erase();
        missions.Add(mission);
    }
    return missions;
}

// Reactions of a hint, each on the hint's own object.

/// Reacts when its hint is initialised, at every level start.
class OnInitHint : public Component {
protected:
    Ref<RouteHint> routeHint;

    void Awake() override {
        routeHint = Find<RouteHint>();
        if (routeHint)
            routeHint->OnInit.Subscribe(this, &OnInitHint::OnInit);
    }
    virtual void OnInit() {}

public:
    COMPONENT(OnInitHint, Component);
};

/// Unlocks its hint for free at every level start.
class UnlockHintOnInitHint final : public OnInitHint {
public:
    COMPONENT(UnlockHintOnInitHint, OnInitHint);

protected:
    void OnInit() override { routeHint->UnlockHint(); }
};

/// Reacts when any of the listed hints other than its own is unlocked.
class OnUnlockHint : public Component {
protected:
    List<Ref<RouteHint>> hints;
    Ref<RouteHint> routeHint;

    void Awake() override {
        routeHint = Find<RouteHint>();
        for (const Ref<RouteHint>& hint : hints)
            if (hint && hint != routeHint)
                hint->OnUnlock.Subscribe(this, &OnUnlockHint::OnUnlock);
    }
    virtual void OnUnlock(bool) {}

public:
    COMPONENT(OnUnlockHint, Component, FIELD(hints));
};

/// One advert for any of the listed hints opens the others too. Only with a hint of its own.
class UnlockOnUnlockHint final : public OnUnlockHint {
public:
    COMPONENT(UnlockOnUnlockHint, OnUnlockHint);

protected:
    void OnUnlock(bool) override {
        if (!routeHint)
            return;
        for (const Ref<RouteHint>& hint : hints)
            if (hint && hint != routeHint && !hint->Unlocked()) {
                hint->SetUnlocked(true);
                hint->OnUnlock(true);
            }
    }
};

/// Reacts when its hint reports a failure.
class OnFailHint : public Component {
protected:
    Ref<RouteHint> routeHint;

    void Awake() override {
        routeHint = Find<RouteHint>();
        if (routeHint)
            routeHint->OnFail.Subscribe(this, &OnFailHint::OnFail);
    }
    virtual void OnFail(Ref<IRouteHint>) {}

public:
    COMPONENT(OnFailHint, Component);
};

/// A failure of its hint fails the listed hints too, each reporting a failure of its own, then marks its hint failed.
/// Hints that list each other pass a failure round once: while it is being passed on, it is not passed on again.
class FailOnFailHint final : public OnFailHint {
public:
    COMPONENT(FailOnFailHint, OnFailHint, FIELD(hints));

    List<Ref<RouteHint>> hints;

protected:
    void OnFail(Ref<IRouteHint> reporting) override {
        if (passing)
            return;
        const FlagGuard guard(passing);
        for (const Ref<RouteHint>& hint : hints) {
            if (!hint || Ref<IRouteHint>(hint) == reporting)
                continue;
            hint->SetFailed(true);
            hint->OnForceFail(true);
            hint->OnFail(Ref<IRouteHint>(hint));
        }
        if (reporting)
            reporting->ForceFail(true);
    }

private:
    bool passing = false;
};

/// Reacts when its hint is achieved.
class OnAchievedHint : public Component {
protected:
    Ref<RouteHint> routeHint;

    void Awake() override {
        routeHint = Find<RouteHint>();
        if (routeHint)
            routeHint->OnAchieved.Subscribe(this, &OnAchievedHint::OnAchieved);
    }
    virtual void OnAchieved(Ref<IRouteHint>) {}

public:
    COMPONENT(OnAchievedHint, Component);
};

/// An achievement of its hint clears the failure of the listed hints and of its own.
class ClearFailOnAchieveHint final : public OnAchievedHint {
public:
    COMPONENT(ClearFailOnAchieveHint, OnAchievedHint, FIELD(hints));

    List<Ref<RouteHint>> hints;

protected:
    void OnAchieved(Ref<IRouteHint> reporting) override {
        for (const Ref<RouteHint>& hint : hints) {
            if (!hint || Ref<IRouteHint>(hint) == reporting)
                continue;
            hint->SetFailed(false);
            hint->OnForceFail(false);
        }
        if (reporting)
            reporting->ForceFail(false);
    }
};

/// Gives a hint other texts once a checkable event is achieved during a game. The hint outlives the game, so at the
/// game's end it gets back the data it had when the game started.
class SetHintDataOnAnchieveCheckableEvent final : public Component {
    std::string checkableEventToCheck;
    Ref<RouteHintData> routeHintData;
    Ref<RouteHint> routeHintToChange;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IGameRestarter> gameRestarter;

public:
    COMPONENT(SetHintDataOnAnchieveCheckableEvent, Component, FIELD(checkableEventToCheck), FIELD(routeHintData),
              FIELD(routeHintToChange), SERVICE(checkableEventsProvider), SERVICE(gameRestarter));

protected:
    void Start() override {
        gameRestarter->OnStartGame.Subscribe(this, &SetHintDataOnAnchieveCheckableEvent::OnStartGame);
        gameRestarter->OnEndGame.Subscribe(this, &SetHintDataOnAnchieveCheckableEvent::OnEndGame);
    }

private:
    void OnStartGame() {
        if (routeHintToChange)
            dataAtStart = routeHintToChange->HintData();
        Unlisten();
        event = checkableEventsProvider->GetCheckableEvent(checkableEventToCheck);
        event->OnAchieve.Subscribe(this, &SetHintDataOnAnchieveCheckableEvent::Change);
    }
    void OnEndGame() {
        Unlisten();
        if (routeHintToChange && dataAtStart)
            routeHintToChange->SetRouteHintData(dataAtStart);
    }
    void Unlisten() {
        if (event)
            event->OnAchieve.Unsubscribe(this, &SetHintDataOnAnchieveCheckableEvent::Change);
        event = {};
    }
    void Change() {
        if (routeHintToChange)
            routeHintToChange->SetRouteHintData(routeHintData);
    }

    Ref<ICheckableSimpleEvent> event;
    Ref<RouteHintData> dataAtStart;
};

} // namespace Tolbarrows::Game::Hints
