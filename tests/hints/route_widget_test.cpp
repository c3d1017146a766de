/*
 * Drives the hint widget through its public calls and reads the result back from the objects under
 * /UI/Widget and from a list of radar signals. LoadWidget has to run first, since it builds the
 * route and subscribes to the signals; StartGame then puts the first hint on display. The tests go
 * on by pressing the widget's buttons and letting time run before they look again. One shared list
 * takes the signals in order of arrival, so tests clear it before a step whose signals they want
 * to see alone.
 */
#include "hints/route_hints_world.h"

#include "platform/canvas/graphic.h"
#include "platform/canvas/text.h"

namespace Testing {
namespace {

using ::Tolbarrows::Game::Hints::RouteHintsWidgetView;

/// The shipped widget on a canvas, over a route of one mission: a hint without an icon, a locked one with an icon and
/// a name in mixed case, and one that its neighbour's reaction unlocks.
class RouteWidgetTest : public RouteWorld {
protected:
    // Leaves the game unstarted, so that a test can also check how the widget behaves before the
    // route's first hint.
    void LoadWidget() {
        LoadRoute("M",
                  RouteMissionYaml("M", RouteHintYaml("Plain", {{"EvA"}}, "", {"UnlockHintOnInitHint"}) +
                                            RouteHintYaml("Gear", {{"EvB"}}, "") + RouteHintYaml("Linked", {{"EvC"}})),
                  R"(
- name: UI
  components: [Canvas]
  children:
    - template: ui/hints/route_widget
      name: Widget
      remove: [PlayUIParticlesOnUnlockHint]
)");
        // The second hint's data: an icon and a name in mixed case.
        const Ref<RouteHint> gear = Hint("M/Gear");
        // The hint's path in the route stays M/Gear, while Name() gives the hintName from this
        // data, gearBox. The tests use the path to find the hint and the name to recognise it on
        // display.
        Content::Provide("data/test_hint.yaml",
                         "Gear: {type: RouteHintData, hintName: gearBox, nameLocalizationTerm: "
                         "name_Gear, hintLocalizationTerm: text_Gear, radarNameTerm: element_Gear, "
                         "hintIcon: {type: Sprite, image: ui/key.png}}\n");
        gear->SetRouteHintData(Content::Load<Game::Hints::RouteHintData>("data/test_hint#Gear"));
        widget = Get<RouteHintsWidgetView>("/UI/Widget");
        radar = manager.As<Game::Hints::IRadarListener>();
        // The three subscriptions write to one list, which keeps their order. OnHint and
        // OnStopRadar both write "stop", so an entry doesn't tell which of them fired.
        radar->OnRadar.Subscribe(&listener, [this](std::string name, bool) { requests.push_back("radar " + name); });
        manager->OnHint.Subscribe(&listener, [this] { requests.push_back("stop"); });
        manager->OnStopRadar.Subscribe(&listener, [this] { requests.push_back("stop"); });
    }
    bool Active(const std::string& path) { return At("/UI/Widget/" + path)->ActiveSelf(); }
    // The type needs its full name here, because within the class plain Text means this method.
    std::string Text(const std::string& path) { return At("/UI/Widget/" + path)->Require<::Engine::Text>()->GetText(); }
    // Asks the Image component, not its object: an icon or tick can be off while its object stays
    // active.
    bool Enabled(const std::string& path) { return At("/UI/Widget/" + path)->Require<Image>()->IsEnabled(); }

    Ref<RouteHintsWidgetView> widget;
    Ref<Game::Hints::IRadarListener> radar;
    // Holds "stop" and "radar " plus the element's name, oldest first.
    std::vector<std::string> requests;
};

TEST_F(RouteWidgetTest, ALockedHintOffersTheAdvertAndAnUnlockShowsTextIconAndRadar) {
    LoadWidget();
    widget->NextHint();
    widget->UnlockHintButton();
    EXPECT_TRUE(requests.empty()) << "nothing is on display before the route's first hint";
    StartGame();
    Run(0.5f);
    EXPECT_TRUE(widget->Visible());
    EXPECT_EQ(widget->DisplayedHint()->Name(), "Plain");
    EXPECT_FALSE(Active("Body/Unlock")) << "unlocked for free";
    EXPECT_TRUE(Active("Body/Radar"));
    EXPECT_FALSE(Enabled("Body/Radar/Switch/Box/Tick")) << "but the radar is not granted";
    EXPECT_FALSE(Enabled("Body/Icon")) << "its data has no icon";
    // The list has not been cleared since loading, so this covers the whole start: showing an
    // unlocked hint doesn't by itself ask for its radar.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "radar element_Plain"), 0);

    // Without this, front() would return an entry from the game's start.
    requests.clear();
    widget->NextHint();
    EXPECT_EQ(requests.front(), "stop") << "the radars stop before the new hint is shown";
    EXPECT_EQ(widget->DisplayedHint()->Name(), "gearBox");
    EXPECT_TRUE(Active("Body/Unlock"));
    EXPECT_FALSE(Active("Body/Radar"));
    EXPECT_EQ(Text("Body/Text"), "name_Gear - NT -");
    EXPECT_EQ(Current(), "M/Plain") << "browsing leaves the route where it is";

    // A cast to a reference throws if the container holds another type, so a wrong binding fails
    // here and not at a later read.
    auto& adverts = dynamic_cast<RouteAdvertDouble&>(*Resolve<Monetization::Ads::IAdsRVDisplayer>());
    widget->UnlockHintButton();
    Run(1.2f);
    // Must be an ASSERT: the next lines index the first request and would read past the end of an
    // empty list.
    ASSERT_EQ(adverts.requests.size(), 1u);
    EXPECT_EQ(adverts.requests[0].placementName, "HINT_UNLOCK_ROUTE");
    EXPECT_EQ(adverts.requests[0].info, "GEARBOX") << "the hint's name in upper case";
    EXPECT_TRUE(Hint("M/Gear")->Unlocked());
    EXPECT_FALSE(Active("Body/Unlock"));
    EXPECT_TRUE(Enabled("Body/Icon"));
    // The same text object showed name_Gear while the hint was locked; unlocking swaps the name
    // for the hint's own text.
    EXPECT_EQ(Text("Body/Text"), "text_Gear - NT -");
    EXPECT_TRUE(Enabled("Body/Radar/Switch/Box/Tick")) << "the advert granted the radar";
    EXPECT_EQ(requests.back(), "radar element_Gear");

    adverts.reward = false;
    widget->NextHint();
    widget->UnlockHintButton();
    Run(1.2f);
    EXPECT_FALSE(Hint("M/Linked")->Unlocked()) << "an unearned advert changes nothing";
    // The route has three hints and the widget already stands on the third, so a wrap to the start
    // would show Plain here.
    widget->NextHint();
    EXPECT_EQ(widget->DisplayedHint()->Name(), "Linked") << "browsing past the last hint stays there";
}

TEST_F(RouteWidgetTest, TheRadarSwitchGrantsAndStopsAndHardStartsFolded) {
    LoadWidget();
    StartGame();
    // Drops what the start wrote, so the comparison below can demand exactly one entry.
    requests.clear();
    widget->ToggleRadar();
    EXPECT_TRUE(Enabled("Body/Radar/Switch/Box/Tick"));
    EXPECT_EQ(requests, std::vector<std::string>{"radar element_Plain"}) << "switching it on grants it";
    widget->ToggleRadar();
    EXPECT_FALSE(Enabled("Body/Radar/Switch/Box/Tick"));
    EXPECT_EQ(requests.back(), "stop");
    EXPECT_FALSE(manager->IsRadarEnabled());

    EndGame();
    // Set between two games, so that the next start meets the new difficulty. The number 3 stands
    // for Hard here.
    dynamic_cast<SettingsDouble&>(*Resolve<ISettings>()).ints["Difficulty"] = 3;
    StartGame();
    Run(0.5f);
    EXPECT_FALSE(widget->Showed()) << "folded on Hard";
    widget->CollapseOrExpand();
    EXPECT_TRUE(widget->Showed());
    // Showed() answers at once after the press, but the body is checked only after half a second.
    Run(0.5f);
    EXPECT_TRUE(Active("Body"));
}

TEST_F(RouteWidgetTest, TheFreeRouteHidesTheWidgetAtEveryGameStart) {
    LoadWidget();
    StartGame();
    Run(0.5f);
    // Proves that the widget was on screen in the first game, so that its absence in the second is
    // due to the change of route.
    ASSERT_TRUE(widget->Visible());
    EndGame();
    Resolve<IRouteManager>()->SetCurrentRoute(IRouteManager::freeRoute);
    StartGame();
    Run(0.5f);
    EXPECT_FALSE(widget->Visible());
    EXPECT_FALSE(widget->DisplayedHint());
}

} // namespace
} // namespace Testing
