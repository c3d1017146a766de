// Stretches of a route with guidance of their own: between two checkable events the route's missions give way to
// another list, and afterwards the route returns to where it was. None acts on the free route.

#include "hints/routes/route_missions.h"

namespace Tolbarrows::Game::Hints {

/// What the swaps keep of the route while another list stands in for it.
struct RoutePlace {
    List<Ref<IRouteMission>> previousMissions;
    int previousMissionIndex = 0;
    int previousHintIndex = 0;

    void Store(const IRouteHintsManager& manager) {
        previousMissions = manager.CurrentMissions();
        previousHintIndex = manager.CurrentHintIndex();
        previousMissionIndex = manager.CurrentMissionIndex();
    }
};

/// Swaps one list in at a chosen mission and hint, one swap at a time, while it may. The mark of a swap in force is
/// cleared at every game start, so that a game that ended during a swap leaves the next one free to swap again.
class SwapRouteHintsOnCheckableEvent final : public Component {
    std::string checkableEventToStart;
    std::string checkableEventToEnd;
    Ref<HintSource> missionsSourceToSwap;
    int startMissionIndex = 0;
    int startHintIndex = 0;
    Ref<IRouteHintsManager> routeHintsManager;
    Ref<IRouteManager> routeManager;
    Ref<IGameRestarter> gameRestarter;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    RoutePlace place;
    bool currentMission = false;
    bool canSwap = true;

public:
    COMPONENT(SwapRouteHintsOnCheckableEvent, Component, FIELD(checkableEventToStart), FIELD(checkableEventToEnd),
              FIELD(missionsSourceToSwap), FIELD(startMissionIndex), FIELD(startHintIndex), SERVICE(routeHintsManager),
              SERVICE(routeManager), SERVICE(gameRestarter), SERVICE(checkableEventsProvider), OPERATION(SwapMissions),
              OPERATION(RestorePreviousMissions));

    bool CanSwap() const { return canSwap; }
    void SetCanSwap(bool state) { canSwap = state; }
    bool SwapInForce() const { return currentMission; }

    void SwapMissions() {
        if (routeManager->IsFreeRoute() || currentMission || !canSwap)
            return;
        currentMission = true;
        place.Store(*routeHintsManager);
        routeHintsManager->SetCurrentMissions(missionsSourceToSwap->Missions());
        routeHintsManager->ChangeCurrentHint(startMissionIndex, startHintIndex);
    }

    void RestorePreviousMissions() {
        if (routeManager->IsFreeRoute() || !currentMission || !canSwap)
            return;
        currentMission = false;
        routeHintsManager->SetCurrentMissions(place.previousMissions);
        routeHintsManager->ChangeCurrentHint(place.previousMissionIndex, place.previousHintIndex);
    }

protected:
    void Start() override {
        gameRestarter->OnStartGame.Subscribe(this, &SwapRouteHintsOnCheckableEvent::OnStartGame);
        gameRestarter->OnEndGame.Subscribe(this, &SwapRouteHintsOnCheckableEvent::OnEndGame);
    }

private:
    void OnStartGame() {
        canSwap = true;
        currentMission = false;
        OnEndGame();
        start = checkableEventsProvider->GetCheckableEvent(checkableEventToStart);
        end = checkableEventsProvider->GetCheckableEvent(checkableEventToEnd);
        start->OnAchieve.Subscribe(this, &SwapRouteHintsOnCheckableEvent::SwapMissions);
        end->OnAchieve.Subscribe(this, &SwapRouteHintsOnCheckableEvent::RestorePreviousMissions);
    }
    void OnEndGame() {
        if (start)
            start->OnAchieve.Unsubscribe(this, &SwapRouteHintsOnCheckableEvent::SwapMissions);
        if (end)
            end->OnAchieve.Unsubscribe(this, &SwapRouteHintsOnCheckableEvent::RestorePreviousMissions);
        start = end = {};
    }

    Ref<ICheckableSimpleEvent> start;
    Ref<ICheckableSimpleEvent> end;
};

/// The plain swap: always at the first hint of the other list. It restores only after a swap of its own, and stores
/// the route's place only when not swapped already, so a repeated start or an early end leaves the route as it was.
class SwapHintOnAchieveCheckableEvent final : public Component {
    std::string checkableEventToStart;
    std::string checkableEventToEnd;
    Ref<HintSource> missionsSourceToSwap;
    Ref<IRouteHintsManager> routeHintsManager;
    Ref<IRouteManager> routeManager;
    Ref<IGameRestarter> gameRestarter;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    RoutePlace place;

public:
    COMPONENT(SwapHintOnAchieveCheckableEvent, Component, FIELD(checkableEventToStart), FIELD(checkableEventToEnd),
              FIELD(missionsSourceToSwap), SERVICE(routeHintsManager), SERVICE(routeManager), SERVICE(gameRestarter),
              SERVICE(checkableEventsProvider), OPERATION(SwapHint), OPERATION(RestorePreviousHint));

    void SwapHint() {
        if (routeManager->IsFreeRoute())
            return;
        if (!swapped)
            place.Store(*routeHintsManager);
        swapped = true;
        routeHintsManager->SetCurrentMissions(missionsSourceToSwap->Missions());
        routeHintsManager->ChangeCurrentHint(0, 0);
    }

    void RestorePreviousHint() {
        if (routeManager->IsFreeRoute() || !swapped)
            return;
        swapped = false;
        routeHintsManager->SetCurrentMissions(place.previousMissions);
        routeHintsManager->ChangeCurrentHint(place.previousMissionIndex, place.previousHintIndex);
    }

protected:
    void Start() override {
        gameRestarter->OnStartGame.Subscribe(this, &SwapHintOnAchieveCheckableEvent::OnStartGame);
        gameRestarter->OnEndGame.Subscribe(this, &SwapHintOnAchieveCheckableEvent::OnEndGame);
    }

private:
    void OnStartGame() {
        swapped = false;
        OnEndGame();
        start = checkableEventsProvider->GetCheckableEvent(checkableEventToStart);
        end = checkableEventsProvider->GetCheckableEvent(checkableEventToEnd);
        start->OnAchieve.Subscribe(this, &SwapHintOnAchieveCheckableEvent::SwapHint);
        end->OnAchieve.Subscribe(this, &SwapHintOnAchieveCheckableEvent::RestorePreviousHint);
    }
    void OnEndGame() {
        if (start)
            start->OnAchieve.Unsubscribe(this, &SwapHintOnAchieveCheckableEvent::SwapHint);
        if (end)
            end->OnAchieve.Unsubscribe(this, &SwapHintOnAchieveCheckableEvent::RestorePreviousHint);
        start = end = {};
    }

    bool swapped = false;
    Ref<ICheckableSimpleEvent> start;
    Ref<ICheckableSimpleEvent> end;
};

/// Gives a swap its permission; an entry for scene events.
class SetCanSwapMission : public Component {
protected:
    Ref<SwapRouteHintsOnCheckableEvent> swapRouteHints;
    bool stateToSet = false;

public:
    COMPONENT(SetCanSwapMission, Component, FIELD(swapRouteHints), FIELD(stateToSet), OPERATION(SetCanSwapState));

    void SetCanSwapState() {
        if (swapRouteHints)
            swapRouteHints->SetCanSwap(stateToSet);
    }
};

/// Gives the permission when a checkable event is achieved during a game.
class SetCanSwapMissionOnAchieveCheckableEvent final : public SetCanSwapMission {
    std::string checkableEventToCheck;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IGameRestarter> gameRestarter;

public:
    COMPONENT(SetCanSwapMissionOnAchieveCheckableEvent, SetCanSwapMission, FIELD(checkableEventToCheck),
              SERVICE(checkableEventsProvider), SERVICE(gameRestarter));

protected:
    void Start() override {
        gameRestarter->OnStartGame.Subscribe(this, &SetCanSwapMissionOnAchieveCheckableEvent::OnStartGame);
        gameRestarter->OnEndGame.Subscribe(this, &SetCanSwapMissionOnAchieveCheckableEvent::OnEndGame);
    }

private:
    void OnStartGame() {
        OnEndGame();
        event = checkableEventsProvider->GetCheckableEvent(checkableEventToCheck);
        event->OnAchieve.Subscribe(this, &SetCanSwapMissionOnAchieveCheckableEvent::SetCanSwapState);
    }
    void OnEndGame() {
        if (event)
            event->OnAchieve.Unsubscribe(this, &SetCanSwapMissionOnAchieveCheckableEvent::SetCanSwapState);
        event = {};
    }

    Ref<ICheckableSimpleEvent> event;
};

} // namespace Tolbarrows::Game::Hints
