/*
 * Tests four small screens: the route choice with its medal, the game selector, the game complete
 * screen and the credits. Scene text is generated by helper functions and refers to assets under
 * data/routes, which the fixture provides first. Progress is kept in those shared assets, so a
 * test changes a route and the next show of the screen has to pick it up. The choice screens
 * return a task with the answer: a test starts it, runs the clock past the fade, taps, and runs
 * again before reading the result.
 */
#include "../ui_test.h"

#include "app/api/routes.h"
#include "app/api/sprites.h"
#include "liveops/api/analytics.h"
#include "platform/canvas/graphic.h"
#include "state/api/route_configuration.h"
#include "state/events/checkable_events.h"
#include "ui/api/canvas_root.h"
#include "ui/api/menus.h"
#include "ui/api/view.h"

namespace Testing {
namespace {

using ::Tolbarrows::Views::View;

// Keeps no progress of its own: for a route asset it reads the difficulty stored in that asset, so
// a test sets progress on the asset and the medal view sees it through this service.
class RoutesDouble final : public Service, public virtual IRouteManager {
public:
    int CurrentRoute() const override { return 0; }
    void SetCurrentRoute(int) override {}
    bool IsFreeRoute() const override { return false; }
    void SetMaxDifficultyAchieved(int, int) override {}
    void SetMaxDifficultyAchieved(Ref<RouteConfiguration>, int) override {}
    int GetMaxDifficulty(int) override { return -1; }
    int GetMaxDifficulty(Ref<RouteConfiguration> route) override { return route->MaxDifficultyAchieved(); }
    std::string GetMedalName(int) override { return ""; }
    std::string GetMedalName(Ref<RouteConfiguration> route) override {
        static const char* const names[] = {"GhostMedal", "BronzeMedal", "SilverMedal", "GoldMedal"};
        // The clamp keeps the index inside the four names: an unfinished route at -1 gives entry
        // 0, a 1 gives BronzeMedal, and 3 or more gives GoldMedal.
        return names[std::clamp(route->MaxDifficultyAchieved(), 0, 3)];
    }
    bool IsThisCurrentRoute(Ref<RouteConfiguration>) override { return false; }
    Ref<RouteConfiguration> GetCurrentRouteSC() override { return nullptr; }
};

/// Pictures by name: the medal asked for last.
class SpritesDouble final : public Service, public virtual ISpriteProvider {
public:
    std::string asked;
    Ref<Sprite> GetSprite(std::string name) override {
        // With a null sprite as the answer, the name kept here is what shows which medal picture
        // the view wanted.
        asked = name;
        return nullptr;
    }
};

class MenuViewDoubles final : public Installer {
    Ref<SceneObject> root;

public:
    COMPONENT(MenuViewDoubles, Installer, FIELD(root));
    void InstallBindings(Container& container) override {
        container.Bind<IRouteManager>().To<RoutesDouble>();
        container.Bind<ISpriteProvider>().To<SpritesDouble>();
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>();
        // The canvas root is a component of the loaded scene and not a new object, so it is looked
        // up on the object given as root and bound as it stands. The events provider above is the
        // real one, as the tests rely on its events.
        container.Bind<::Tolbarrows::Views::ICanvasRoot>().FromInstance(root->Find<::Tolbarrows::Views::ICanvasRoot>());
    }
};

const char* const data = R"(
First: {type: RouteConfiguration, routeIndex: 0}
Second: {type: RouteConfiguration, routeIndex: 1}
Third: {type: RouteConfiguration, routeIndex: 2}
Credentials: {type: AttributionCredentialsAsset, identifier: app}
)";

// Builds one route cell with view, model and presenter on the same object, which is why the
// presenter refers to both with a dot. The buttons stand 500 apart: index 0 lies at -500, 1 at 0
// and 2 at 500, so a tap hits one cell only.
std::string Cell(int index, const char* route) {
    const std::string name = "Cell" + std::to_string(index);
    return "        - template: ui/view\n          with: {name: " + name +
           "}\n          components: [{RouteCellView: {button: Button}}, {RouteCellModel: {routeConfig: data/routes#" +
           route + "}}, {RouteCellPresenter: {routeCellView: ., routeCellModel: .}}]\n" +
           "          children: [{template: ui/button, name: Button, with: {position: [" +
           std::to_string(-500 + 500 * index) + ", 0]}}]\n";
}

// The buttons go down in steps of 150, from 300 for index 0 to -150 for index 3.
std::string GameButton(int index) {
    return "        - {template: ui/button, name: G" + std::to_string(index) + ", with: {position: [0, " +
           std::to_string(300 - 150 * index) + "]}, components: [{ButtonGameID: {Button: .}}]}\n";
}

// Joins the fixed text with the generated cells and buttons, whose eight leading spaces place them
// in the children list of their screen. The medal shows the route Second but depends on First
// being finished, and it updates when its parent view Medals is shown. The names in routeCellViews
// and gameButtonsIDs must match those the helpers generate.
std::string Screens() {
    return R"(    - template: ui/view
      with: {name: Routes}
      components: [{RouteSelectionView: {routeMedalsWidget: Medals, backButton: Back, routeCellViews: [Cell0, Cell1, Cell2]}}]
      children:
        - template: ui/view
          with: {name: Medals}
          components: [View]
          children:
            - template: ui/view
              with: {name: Medal}
              components:
                - RouteMedalView:
                    routeConfiguration: data/routes#Second
                    medalIcon: Icon
                    medalRoute: Route
                    updateOnShowView: ..
                    prevRoutesToGetUnlocked: [data/routes#First]
              children: [{name: Icon, components: [RectTransform, Image]}, {name: Route, components: [RectTransform, Image]}]
)" + Cell(0, "First") +
           Cell(1, "Second") + Cell(2, "Third") +
           R"(        - {template: ui/button, name: Back, with: {position: [0, -400]}}
    - template: ui/view
      with: {name: Games}
      components: [{GameSelectorView: {gameButtonsIDs: [G0, G1, G2, G3], attributionCredentials: data/routes#Credentials}}]
      children:
)" + GameButton(0) +
           GameButton(1) + GameButton(2) + GameButton(3) +
           R"(    - template: ui/view
      with: {name: Complete}
      components: [{CompleteGameUIView: {gameModeText: Mode, backToMenuButton: Back}}]
      children:
        - {name: Mode, components: [RectTransform, Text]}
        - {template: ui/button, name: Back, with: {position: [0, -400]}}
        - {template: ui/button, name: Locked, with: {position: [0, 0]}, components: [{LockButtonUntilCheckableEvent: {button: ., eventName: GateOpen}}]}
    - template: ui/view
      with: {name: Credits}
      components: [{CreditsUIView: {backButton: Back}}]
      children: [{template: ui/button, name: Back, with: {position: [0, -400]}}]
)";
}

struct SmallMenusTest : UiTest {
    SmallMenusTest() {
        // The assets have to be there before the scene is loaded, because its components refer to
        // them by name.
        Content::Provide("data/routes.yaml", data);
        // The canvas root lists just the complete screen among its game views, and it is on
        // showing that screen that the rule achieves GameFinished.
        LoadUi(Screens(), "- {name: Root, components: [{CanvasRoot: {gameViews: [/UI/Complete]}}]}\n"
                          "- {name: More, components: [{MenuViewDoubles: {root: /Root}}]}\n"
                          "- {name: Rule, components: [{AchieveCheckableEventOnShowCreditsView: "
                          "{eventToAchieveName: GameFinished}}]}\n");
    }
    // Gives the asset that the views use too, so a change made through it shows up in the scene.
    Ref<RouteConfiguration> Route(const std::string& name) {
        return Content::Load<RouteConfiguration>("data/routes#" + name);
    }
    Ref<View> ViewAt(const std::string& path) { return Get<View>(path); }
};

TEST_F(SmallMenusTest, TheRouteChoiceAnswersTheTappedCellOnceOrMinusOneForBack) {
    const Ref<IRouteSelectionView> routes = Get<IRouteSelectionView>("/UI/Routes");
    std::vector<int> announced;
    routes->OnSelectRoute.Subscribe(&listener, [&](int route) { announced.push_back(route); });
    Task<int> answer = routes->ShowAndGetRoute(CancellationToken{});
    Run(0.5f);
    EXPECT_FALSE(ViewAt("/UI/Routes/Medals/Medal")->Visible()) << "the first route is not finished yet";
    Tap(CentreOf("/UI/Routes/Cell2/Button"));
    // Follows the first tap with no time between, while the cells are still on screen; the answer
    // of Cell2 has to stand.
    Tap(CentreOf("/UI/Routes/Cell1/Button"));
    Run(0.5f);
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_EQ(answer.Result(), 2);
    EXPECT_EQ(announced, std::vector<int>{2}) << "a second tap after the answer changes nothing";
    EXPECT_FALSE(ViewAt("/UI/Routes")->Visible());

    // Finishing First unlocks the medal of Second, yet Second itself is still unfinished, so the
    // medal is visible with its icon switched off.
    Route("First")->SetMaxDifficultyAchieved(1);
    answer = routes->ShowAndGetRoute(CancellationToken{});
    Run(0.5f);
    EXPECT_TRUE(ViewAt("/UI/Routes/Medals/Medal")->Visible()) << "unlocked by the first route";
    EXPECT_FALSE(Get<Image>("/UI/Routes/Medals/Medal/Icon")->IsEnabled()) << "but not finished itself";
    Tap(CentreOf("/UI/Routes/Back"));
    Run(0.5f);
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_EQ(answer.Result(), -1);
    EXPECT_EQ(announced, std::vector<int>{2}) << "backing out announces nothing";

    Route("Second")->SetMaxDifficultyAchieved(3);
    answer = routes->ShowAndGetRoute(CancellationToken{});
    Run(0.5f);
    EXPECT_TRUE(Get<Image>("/UI/Routes/Medals/Medal/Icon")->IsEnabled());
    EXPECT_TRUE(Get<Image>("/UI/Routes/Medals/Medal/Route")->IsEnabled());
    EXPECT_EQ(dynamic_cast<SpritesDouble&>(*Resolve<ISpriteProvider>()).asked, "GoldMedal");
    Tap(CentreOf("/UI/Routes/Cell0/Button"));
    // Route 0 is a valid answer and must not be mixed up with the -1 that Back gives.
    Run(0.5f);
    EXPECT_EQ(answer.Result(), 0);
}

TEST_F(SmallMenusTest, TheGameSelectorNamesTheCredentialsOfTheFirstThreeGamesOnly) {
    const Ref<IGameSelectorView> games = Get<IGameSelectorView>("/UI/Games");
    const auto credentials = Content::Load<AttributionCredentialsAsset>("data/routes#Credentials");
    Task<int> answer = games->ShowAndWaitAnswer(CancellationToken{});
    Run(0.5f);
    Tap(CentreOf("/UI/Games/G1"));
    Run(0.5f);
    EXPECT_EQ(answer.Result(), 1);
    EXPECT_EQ(credentials->Identifier(), "ym2");
    EXPECT_EQ(Get<Button>("/UI/Games/G1")->onClick.ListenerCount(), 0) << "the buttons are let go after the answer";

    answer = games->ShowAndWaitAnswer(CancellationToken{});
    Run(0.5f);
    // The fourth button still answers with its index, but there is no identifier for it, so the
    // one from the round before has to remain.
    Tap(CentreOf("/UI/Games/G3"));
    Run(0.5f);
    EXPECT_EQ(answer.Result(), 3);
    EXPECT_EQ(credentials->Identifier(), "ym2") << "a fourth game keeps the identifier";
}

TEST_F(SmallMenusTest, TheGameCompleteScreenWaitsForItsButtonAndAchievesItsEventOnceAGame) {
    const Ref<ICompleteGameUIView> complete = Get<ICompleteGameUIView>("/UI/Complete");
    int achieved = 0;
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("GameFinished")->OnAchieve.Subscribe(&listener, [&] {
        ++achieved;
    });
    // Two starts come before the first show, which would expose a rule that listens once more with
    // each start and so achieves its event twice.
    Resolve<IGameRestarter>()->StartGame();
    Resolve<IGameRestarter>()->StartGame();

    // The show is detached and not awaited, as the text has to be asked for while the screen is
    // still opening; Run then moves both on together.
    Detach(complete->Show(CancellationToken{}));
    Task<> leave = complete->ShowGameComplete("endgame_ui_text_challenge", CancellationToken{});
    Run(0.5f);
    EXPECT_FALSE(Get<Button>("/UI/Complete/Locked")->Interactable()) << "locked until the gate is open";
    EXPECT_EQ(Get<Text>("/UI/Complete/Mode")->GetText(), "Try again on a harder difficulty.");
    Tap(CentreOf("/UI/Complete/Back"));
    Run(0.5f);
    EXPECT_TRUE(leave.IsCompleted());
    EXPECT_FALSE(ViewAt("/UI/Complete")->Visible());

    Detach(complete->Show(CancellationToken{}));
    leave = complete->ShowGameComplete("", CancellationToken{});
    Run(0.5f);
    EXPECT_EQ(Get<Text>("/UI/Complete/Mode")->GetText(), "");
    EXPECT_EQ(achieved, 1) << "shown twice, achieved once, though two games started";
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("GateOpen")->Achieve();
    // Checked without a Run: the button has to unlock in the moment the event is achieved, even
    // though the screen is already open.
    EXPECT_TRUE(Get<Button>("/UI/Complete/Locked")->Interactable());
    Tap(CentreOf("/UI/Complete/Back"));
    Run(0.5f);
    EXPECT_TRUE(leave.IsCompleted());

    Detach(ViewAt("/UI/Credits")->Show(CancellationToken{}));
    Run(0.5f);
    Tap(CentreOf("/UI/Credits/Back"));
    Run(0.5f);
    EXPECT_FALSE(ViewAt("/UI/Credits")->Visible());
}

} // namespace
} // namespace Testing
