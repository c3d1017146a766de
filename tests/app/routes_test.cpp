/*
 * Checks the best difficulty kept for each route, the choice of the current route, and the scene
 * components that react to that route when a level starts. Difficulties pass from the route
 * manager into FakeSaveLoad, whose map the test can inspect. The fixture's constructor only
 * registers content and clears the journal, so a test must call LoadLevel before it uses routes.
 * Route switches need the current route to be set before StartLevel runs.
 */
#include "app/api/routes.h"
#include "app/session/enemies_starter.h"
#include "app/session_doubles.h"
#include "platform/navigation/nav_mesh_components.h"
#include "state/api/save_load.h"

namespace Testing {
namespace {

/// The player preferences in memory.
struct FakeSaveLoad final : Service, virtual ISaveLoadService, virtual ILoadService, virtual ISaveService {
    // Only integers are stored. Saves of strings, booleans and floats are dropped, and loading
    // them gives an empty string, false or 0.
    std::map<std::string, int> ints;
    // One object plays all three roles. The getters are const but must return a reference to a
    // mutable interface, hence the cast.
    Ref<ILoadService> LoadService() const override { return const_cast<FakeSaveLoad*>(this); }
    Ref<ISaveService> SaveService() const override { return const_cast<FakeSaveLoad*>(this); }
    bool HasKey(std::string key) override { return ints.contains(key); }
    // For an unknown name the map's operator[] inserts 0 and returns it, so HasKey answers true
    // from then on. A caller has to ask HasKey first to tell a missing key from a stored 0.
    int LoadIntProperty(std::string name) override { return ints[name]; }
    std::string LoadStringProperty(std::string) override { return {}; }
    bool LoadBoolProperty(std::string) override { return false; }
    float LoadFloatProperty(std::string) override { return 0; }
    void DeleteKey(std::string key) override { ints.erase(key); }
    void SaveStringProperty(std::string, std::string) override {}
    void SaveIntProperty(std::string name, int value) override { ints[name] = value; }
    void SaveBoolProperty(std::string, bool) override {}
    void SaveFloatProperty(std::string, float) override {}
};

class RouteInstaller final : public Installer {
public:
    COMPONENT(RouteInstaller, Installer, FIELD(routes));
    Ref<SceneObject> routes;
    void InstallBindings(Container& container) override {
        container.Bind<ISaveLoadService>().To<FakeSaveLoad>();
        container.Bind<IRouteManager>().FromTemplate(routes);
    }
};

struct RoutesTest : EngineTest {
    RoutesTest() {
        journal.clear();
        // Roof, with index 3, gets no controller in the template below; the test uses it for the
        // route that answers 0 instead of -1.
        Content::Provide("data/routes.yaml", R"(
Cellar: {type: RouteConfiguration, routeIndex: 1}
Attic: {type: RouteConfiguration, routeIndex: 2}
Roof: {type: RouteConfiguration, routeIndex: 3}
)");
        Content::Provide("templates/test/routes.yaml", R"(
components: [{RouteManager: {routeControllerArray: [Cellar, Attic]}}]
children:
  - {name: Cellar, components: [{RouteController: {routeConfiguration: data/routes#Cellar}}]}
  - {name: Attic, components: [{RouteController: {routeConfiguration: data/routes#Attic}}]}
)");
    }

    // The content is appended to the same YAML list as Services, so it must consist of further
    // items at the same indentation.
    void LoadLevel(const std::string& content = {}) {
        Load(R"(
- {name: Services, components: [SessionDoubles, {RouteInstaller: {routes: template:test/routes}}]}
)" + content);
        routes = Resolve<IRouteManager>();
        RunFrames(1);
    }

    Ref<IRouteManager> routes;
};

TEST_F(RoutesTest, TheBestDifficultyOfARouteOnlyRisesAndNamesItsMedal) {
    LoadLevel();
    EXPECT_EQ(routes->GetMaxDifficulty(1), -1) << "never finished";
    EXPECT_EQ(routes->GetMaxDifficulty(3), 0) << "a route without a controller answers 0";
    routes->SetMaxDifficultyAchieved(1, 3);
    // The lower value is ignored: route 1 stays at 3, which names the gold medal, while 1 on route
    // 2 names the bronze one.
    routes->SetMaxDifficultyAchieved(1, 1);
    EXPECT_EQ(routes->GetMaxDifficulty(1), 3);
    EXPECT_EQ(routes->GetMedalName(1), "GoldMedal");
    routes->SetMaxDifficultyAchieved(2, 1);
    EXPECT_EQ(routes->GetMedalName(2), "BronzeMedal");
    // The key ends in the route's index, so each route has its own entry.
    EXPECT_EQ(Resolve<ISaveLoadService>().As<FakeSaveLoad>()->ints.at("MaxDifficultyAchieved_1"), 3);

    EXPECT_FALSE(routes->IsFreeRoute());
    routes->SetCurrentRoute(IRouteManager::freeRoute);
    EXPECT_TRUE(routes->IsFreeRoute());
    // The free route has no configuration, so the reference is empty.
    EXPECT_FALSE(routes->GetCurrentRouteSC());
    routes->SetCurrentRoute(2);
    EXPECT_EQ(routes->GetCurrentRouteSC(), Content::Load<RouteConfiguration>("data/routes#Attic"));
}

TEST_F(RoutesTest, RouteSwitchesActAtTheLevelStartOnlyOnTheirRoutes) {
    // With route 1 current, the Cellar entries match, while the Attic entry and the empty list do
    // not. Guard starts inactive, so finding it active later shows that the switch on GuardSwitch
    // turned it on.
    LoadLevel(R"(
- {name: CellarOnly, components: [{SetStateByRoute: {routes: [data/routes#Cellar], state: false}}]}
- {name: AtticOnly, components: [{SetStateByRoute: {routes: [data/routes#Attic], state: false}}]}
- {name: Nowhere, components: [{SetStateByRoute: {routes: [], state: false}}]}
- name: Rubble
  components: [{NavMeshObstacle: {carving: true}}, {SetNavMeshObstacleByRoute: {routes: [data/routes#Cellar], state: true}}]
- name: GuardSwitch
  components:
    - ActivateEnemyByRoute:
        routes: [data/routes#Cellar]
        enemy: ../Guard
        enemyInitialStatePosition: ../Guard
        enemiesStarter: ../Enemies
- {name: Enemies, components: [EnemiesStarter]}
- name: Guard
  active: false
  components: [FakeBrain, FakeKiller, {EnemyInitialStatePosition: {beginInTransform: ../Post}}]
- {name: Post}
)");
    routes->SetCurrentRoute(1);
    Resolve<IGameRestarter>()->StartLevel();
    RunFrames(1);
    EXPECT_FALSE(At("/CellarOnly")->ActiveSelf());
    EXPECT_TRUE(At("/AtticOnly")->ActiveSelf()) << "a switch whose route is not current leaves its object";
    EXPECT_TRUE(At("/Nowhere")->ActiveSelf());
    EXPECT_FALSE(Get<NavMeshObstacle>("/Rubble")->Carving()) << "the obstacle ends opposite to the state";
    EXPECT_TRUE(At("/Guard")->ActiveSelf());
    EXPECT_EQ(Noted("restored Guard at Post"), 1);

    int deaths = 0;
    // The death is raised on Guard's killer but counted on the starter, so the count reaches 1
    // only if the starter was connected to the enemy when the route activated it.
    Get<Game::EnemiesStarter>("/Enemies")->OnPlayerIsDead.Subscribe(&listener, [&] { ++deaths; });
    Get<FakeKiller>("/Guard")->OnPlayerIsDead();
    EXPECT_EQ(deaths, 1) << "the starter hears the enemy's killer";
}

} // namespace
} // namespace Testing
