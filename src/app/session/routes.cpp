// The routes (story branches) of a level: the current one, the best difficulty reached on each, and the scene
// components that switch level content on at each level start when the current route is one of theirs.

#include "app/api/routes.h"
#include "ai/api/brain.h"
#include "app/api/cancellation.h"
#include "app/api/session.h"
#include "app/session/enemies_starter.h"
#include "interaction/api/interactable.h"
#include "platform/navigation/nav_mesh_components.h"
#include "platform/physics/collider.h"
#include "state/api/checkable_events.h"
#include "state/api/save_load.h"
#include "state/api/settings.h"

#include <map>

namespace Tolbarrows::Game {

/// Keeps one route's best difficulty in the player preferences. It only ever rises.
class RouteController final : public Component {
    Ref<RouteConfiguration> routeConfiguration;
    Ref<ISaveLoadService> saveLoadService;

public:
    COMPONENT(RouteController, Component, FIELD(routeConfiguration), SERVICE(saveLoadService));

    static constexpr const char* keyPrefix = "MaxDifficultyAchieved_";

    Ref<RouteConfiguration> RouteAsset() const { return routeConfiguration; }
    int GetDifficultyAchieved() const { return routeConfiguration->MaxDifficultyAchieved(); }
    void SetDifficultyAchieved(int difficulty) {
        if (difficulty < routeConfiguration->MaxDifficultyAchieved())
            return;
        routeConfiguration->SetMaxDifficultyAchieved(difficulty);
        saveLoadService->SaveService()->SaveIntProperty(Key(), difficulty);
    }

protected:
    void Start() override { LoadData(); }

private:
    std::string Key() const { return keyPrefix + std::to_string(routeConfiguration->RouteIndex()); }
    void LoadData() {
        const Ref<ILoadService> load = saveLoadService->LoadService();
        routeConfiguration->SetMaxDifficultyAchieved(load->HasKey(Key()) ? load->LoadIntProperty(Key()) : -1);
    }
};

/// The current route and the results per route, through one controller per route. Two controllers of one route index
/// stop the mapping at the second.
class RouteManager final : public Component, public virtual IRouteManager {
    int currentRoute = 0;
    List<Ref<RouteController>> routeControllerArray;

public:
    COMPONENT(RouteManager, Component, FIELD(currentRoute), FIELD(routeControllerArray));

    static constexpr const char* GHOST_MEDAL = "GhostMedal";
    static constexpr const char* BRONZE_MEDAL = "BronzeMedal";
    static constexpr const char* SILVER_MEDAL = "SilverMedal";
    static constexpr const char* GOLD_MEDAL = "GoldMedal";

    int CurrentRoute() const override { return currentRoute; }
    void SetCurrentRoute(int route) override { currentRoute = route; }
    bool IsFreeRoute() const override { return currentRoute == freeRoute; }
    void SetMaxDifficultyAchieved(int index, int difficulty) override {
        if (const auto found = routeControllers.find(index); found != routeControllers.end())
            found->second->SetDifficultyAchieved(difficulty);
    }
    void SetMaxDifficultyAchieved(Ref<RouteConfiguration> routeAsset, int difficulty) override {
        SetMaxDifficultyAchieved(routeAsset->RouteIndex(), difficulty);
    }
    int GetMaxDifficulty(int index) override {
        const auto found = routeControllers.find(index);
        return found == routeControllers.end() ? 0 : found->second->RouteAsset()->MaxDifficultyAchieved();
    }
    int GetMaxDifficulty(Ref<RouteConfiguration> routeAsset) override {
        return GetMaxDifficulty(routeAsset->RouteIndex());
    }
    /// Empty for a route without a result.
    std::string GetMedalName(int index) override {
        switch (GetMaxDifficulty(index)) {
        case 0:
            return GHOST_MEDAL;
        case 1:
            return BRONZE_MEDAL;
        case 2:
            return SILVER_MEDAL;
        case 3:
            return GOLD_MEDAL;
        default:
            return {};
        }
    }
    std::string GetMedalName(Ref<RouteConfiguration> routeAsset) override {
        return GetMedalName(routeAsset->RouteIndex());
    }
    bool IsThisCurrentRoute(Ref<RouteConfiguration> routeConfiguration) override {
        return routeConfiguration->RouteIndex() == currentRoute;
    }
    Ref<RouteConfiguration> GetCurrentRouteSC() override {
        for (const Ref<RouteController>& controller : routeControllerArray)
            if (controller->RouteAsset()->RouteIndex() == currentRoute)
                return controller->RouteAsset();
        return nullptr;
    }

protected:
    void Awake() override { Initialize(); }

private:
    void Initialize() {
        routeControllers.clear();
        for (const Ref<RouteController>& controller : routeControllerArray)
            if (!routeControllers.emplace(controller->RouteAsset()->RouteIndex(), controller).second)
                throw std::runtime_error("Two route controllers have the route index " +
                                         std::to_string(controller->RouteAsset()->RouteIndex()));
    }

    std::map<int, Ref<RouteController>> routeControllers;
};

/// Records the difficulty of every won game as reached on the route it was played on, from the main game on its own
/// object: the medals and the routes that a win unlocks follow it.
class SetRouteDifficultyOnMainGameCompleted final : public Component {
    Ref<IRouteManager> routeManager;
    Ref<ISettings> settings;

public:
    COMPONENT(SetRouteDifficultyOnMainGameCompleted, Component, SERVICE(routeManager), SERVICE(settings));

protected:
    void Awake() override {
        if (const Ref<IMainGame> mainGame = Find<IMainGame>())
            mainGame->OnMainGameCompleted.Subscribe(this, &SetRouteDifficultyOnMainGameCompleted::Record);
    }

private:
    void Record() {
        routeManager->SetMaxDifficultyAchieved(routeManager->CurrentRoute(),
                                               static_cast<int>(settings->DifficultyMode()));
    }
};

/// Acts at every level start by whether the current route is one of `routes`. No member undoes what it did, so one
/// whose test fails leaves its object as it is.
class SetRouteBehaviour : public Component {
protected:
    List<Ref<RouteConfiguration>> routes;
    Ref<IGameRestarter> gameRestarter;
    Ref<IRouteManager> routeManager;

public:
    COMPONENT(SetRouteBehaviour, Component, FIELD(routes), SERVICE(gameRestarter), SERVICE(routeManager));

    virtual bool CheckByRoute() const { return checkByRoute; }
    bool ContainsRoute(Ref<RouteConfiguration> routeConfig) const { return routes.Contains(routeConfig); }

protected:
    void Awake() override { gameRestarter->OnStartLevel.Subscribe(this, &SetRouteBehaviour::Check); }
    virtual void DoAction() {}
    virtual void DoInverse() {}

private:
    void Check() {
        if (CheckByRoute())
            DoAction();
        else
            DoInverse();
    }

    bool checkByRoute = false;
};

/// True when the current route is listed.
class SetByRoute : public SetRouteBehaviour {
public:
    COMPONENT(SetByRoute, SetRouteBehaviour);

    bool CheckByRoute() const override { return IsThisRoute(); }
    bool IsThisRoute() const {
        return routes.Any(
            [this](const Ref<RouteConfiguration>& route) { return routeManager->IsThisCurrentRoute(route); });
    }
};

class SetStateByRoute : public SetByRoute {
protected:
    bool state = false;

public:
    COMPONENT(SetStateByRoute, SetByRoute, FIELD(state));

protected:
    void DoAction() override {
        if (Owner().ActiveSelf() != state)
            Owner().SetActive(state);
    }
};

class SetStateByRouteAchiveCheckableEvent final : public SetStateByRoute {
    std::string eventToAchieve;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(SetStateByRouteAchiveCheckableEvent, SetStateByRoute, FIELD(eventToAchieve),
              SERVICE(checkableEventsProvider));

protected:
    void DoAction() override {
        Log::Info(routes.First()->AssetName());
        SetStateByRoute::DoAction();
        checkableEventsProvider->GetCheckableEvent(eventToAchieve)->Achieve();
    }
};

class SetInteractableByRoute final : public SetByRoute {
    bool state = false;

public:
    COMPONENT(SetInteractableByRoute, SetByRoute, FIELD(state));

protected:
    void Awake() override {
        SetByRoute::Awake();
        interactable = Find<IInteractable>();
    }
    void DoAction() override {
        if (interactable->Enabled() != state)
            interactable->SetEnabled(state);
    }

private:
    Ref<IInteractable> interactable;
};

class SetColliderByRoute final : public SetByRoute {
    bool state = false;

public:
    COMPONENT(SetColliderByRoute, SetByRoute, FIELD(state));

protected:
    void Awake() override {
        SetByRoute::Awake();
        collider = Find<Collider>();
    }
    void DoAction() override {
        if (collider->IsEnabled() != state)
            collider->EnableComponent(state);
    }

private:
    Ref<Collider> collider;
};

/// Ends with carving opposite to `state`, as the levels were laid out for.
class SetNavMeshObstacleByRoute final : public SetByRoute {
    bool state = false;

public:
    COMPONENT(SetNavMeshObstacleByRoute, SetByRoute, FIELD(state));

protected:
    void Awake() override {
        SetByRoute::Awake();
        obstacle = Find<NavMeshObstacle>();
    }
    void DoAction() override {
        if (obstacle->Carving() == state)
            obstacle->SetCarving(!state);
    }

private:
    Ref<NavMeshObstacle> obstacle;
};

/// Switches an enemy on or off for the route and hands it to the enemies starter at its configured state and place.
class ActivateEnemyByRoute final : public SetByRoute {
    Ref<SceneObject> enemy;
    bool state = true;
    Ref<EnemyInitialStatePosition> enemyInitialStatePosition;
    Ref<EnemiesStarter> enemiesStarter;
    Ref<ICancellationTokenProvider> cancellationTokenProvider;

public:
    COMPONENT(ActivateEnemyByRoute, SetByRoute, FIELD(enemy), FIELD(state), FIELD(enemyInitialStatePosition),
              FIELD(enemiesStarter), SERVICE(cancellationTokenProvider));

protected:
    void DoAction() override {
        enemy->SetActive(state);
        Detach(enemiesStarter->StartEnemie(enemy, enemyInitialStatePosition, cancellationTokenProvider->GetToken()));
    }
};

/// False exactly when every listed route is the current one.
class SetIfNotThisRoute : public SetByRoute {
public:
    COMPONENT(SetIfNotThisRoute, SetByRoute);

    bool CheckByRoute() const override {
        return !routes.All(
            [this](const Ref<RouteConfiguration>& route) { return routeManager->IsThisCurrentRoute(route); });
    }
};

/// Takes no part in the level start, so it never acts by itself.
class SetInteractableIfNotThisRoute final : public SetIfNotThisRoute {
    bool state = false;

public:
    COMPONENT(SetInteractableIfNotThisRoute, SetIfNotThisRoute, FIELD(state));

protected:
    void Awake() override { interactable = Find<IInteractable>(); }
    void DoAction() override {
        if (interactable->Enabled() != state)
            interactable->SetEnabled(true);
    }

private:
    Ref<IInteractable> interactable;
};

} // namespace Tolbarrows::Game
