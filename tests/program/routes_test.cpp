// The routes in the shipped game: the choice on the play menu, what a win opens, the gate that follows the route, and
// the route widget on the way out, played by keyboard.

#include "program/session_world.h"

#include "app/api/localization.h"
#include "app/api/routes.h"
#include "hints/api/hints.h"
#include "hints/routes/route_widget.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_particles.h"
#include "platform/canvas/graphic.h"
#include "platform/services/house_adverts.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Hints::IRouteHintsManager;
using Tolbarrows::Game::Hints::RouteHintsWidgetView;

// Plays the shipped game from its launcher and checks the routes by what the live scene shows. The
// puzzles are not played: checkable events are raised by name, and the route manager, the gate and
// the widget must follow. The helpers look buttons, medals and the widget up afresh on each call,
// so they still hold after a return to the menu and a second game. Waits have a limit, so a step
// that never comes fails the test instead of hanging it.
class RoutesInPlayTest : public RealSessionTest {
protected:
    // Stops at the open route choice without choosing: the caller picks by key or tap. It must
    // return void, because ASSERT_TRUE leaves the function with a plain return.
    void ToTheRouteChoice(const char* difficulty) {
        TapWhenShown("Play");
        TapWhenShown(difficulty);
        TapWhenShown("Start");
        ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Reachable("Route0")); }, 10)) << "no route choice";
        Run(0.5f);
    }
    void AwaitLife() {
        // The order matters: the player is asked for only once the level's scene is there.
        ASSERT_TRUE(RunUntil([&] { return Scenes::Get(level) && Player()->Alive() && ControlsShown(); }, 90))
            << "no life began";
        Run(5);
    }
    // Raises the win's event instead of walking out, then goes back to the menu, where the next
    // ToTheRouteChoice has to begin. The win counts for the route and difficulty being played.
    void WinAndReturn() {
        Resolve<ICheckableEventsProvider>()->GetCheckableEvent("GameCompleted")->Achieve();
        TapWhenShown("Back", 120);
        AwaitMenu();
    }
    /// The lock over the cell of the route whose button has that name.
    static bool Locked(const std::string& button) {
        for (const Ref<Button>& cell : Scenes::FindAll<Button>())
            if (cell->Owner().Name() == button)
                return cell->Owner().Parent()->FindChild("Lock")->ActiveInHierarchy();
        // Without a button of that name the answer is false, as for an open route.
        return false;
    }
    // Finds the image at Medals/<route>/Icon, such as Medals/WayOut/Icon. Many images may be
    // called Icon, so both parents are checked, and a missing parent is passed over. Callers use
    // the result unchecked, so ask only while the route choice is loaded.
    static Ref<Image> Medal(const std::string& route) {
        for (const Ref<Image>& icon : Scenes::FindAll<Image>())
            if (const Ref<SceneObject> medal = icon->Owner().Parent(); icon->Owner().Name() == "Icon" && medal &&
                                                                       medal->Name() == route && medal->Parent() &&
                                                                       medal->Parent()->Name() == "Medals")
                return icon;
        return nullptr;
    }
    // The widget hangs below the button that opens the hints, so it is reached through the input
    // controller of the life being played.
    Ref<RouteHintsWidgetView> Widget() {
        const Ref<SceneObject> button =
            ObjectOf(Resolve<IGameInputControllerManager>()->GameInputController()->OpenHintsInputButton());
        return button->FindInChildren<RouteHintsWidgetView>(true);
    }
    // A locked hint reads as its short line, "Open the store"; once unlocked, the text says where,
    // with "north wall" in it.
    std::string Description() { return ObjectOf(Widget())->FindChild("Body/Text")->Require<Text>()->GetText(); }
    std::string Title() { return ObjectOf(Widget())->FindChild("Header/Title")->Require<Text>()->GetText(); }
    // Reads the button's own flag, whatever the state of its parents.
    bool UnlockOffered() { return ObjectOf(Widget())->FindChild("Body/Unlock")->ActiveSelf(); }
    bool RadarTicked() {
        return ObjectOf(Widget())->FindChild("Body/Radar/Switch/Box/Tick")->Require<Image>()->IsEnabled();
    }
    std::string Metres() {
        return ObjectOf(Widget())->FindChild("Body/Radar/Readout/Distance")->Require<Text>()->GetText();
    }
    // "none" stands for no hint, so a wait for a name can go on polling before the first hint is
    // up.
    std::string Hint() {
        const Ref<Tolbarrows::Game::Hints::IRouteHint> hint = Widget()->DisplayedHint();
        return hint ? hint->Name() : "none";
    }
    void Achieve(const std::string& name) { Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name)->Achieve(); }
    // Takes an achieved event back, as when the player drops the thing he held.
    void Fail(const std::string& name) { Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name)->Fail(); }
    /// A key of the widget, and the frames for what it does.
    void WidgetKey(Engine::Key key) { Press(key, 5); }
    /// U, once no advert is on show (the game's first interstitial may be), and the house advert watched to its end.
    void UnlockByAdvert() {
        // Call it on a locked hint: the advert's success is seen by the offer going away.
        ASSERT_TRUE(RunUntil([] { return !HouseAdverts::Current(); }, 20));
        WidgetKey(Key::U);
        ASSERT_TRUE(RunUntil([&] { return !UnlockOffered(); }, 10)) << "the house advert unlocks it";
    }
};

// Three visits to the route choice in one save: a win on Easy opens the second route, a win on
// Hard there earns its medal, and the last visit only looks.
TEST_F(RoutesInPlayTest, TheKeepersNightOpensWithAWinAndTheRouteChoiceSwitchesTheEastGate) {
    Launch();
    AnswerTheAge();
    ToTheRouteChoice("Easy");
    EXPECT_TRUE(Locked("Route1")) << "a fresh save has only the way out";
    EXPECT_FALSE(Reachable("Route1"));
    EXPECT_FALSE(Medal("WayOut")->IsEnabled()) << "no medal before a win";
    Press(Key::Alpha2);
    Run(0.5f);
    EXPECT_TRUE(Reachable("Route0")) << "the locked route's key does nothing";
    Press(Key::Alpha1);
    AwaitLife();
    // Routes count from 0, keys from 1: Alpha1 starts route 0, the button Route0.
    EXPECT_EQ(Resolve<IRouteManager>()->CurrentRoute(), 0);
    // The gate is two objects, one shut and one open. Both are checked, so that they can be
    // neither shown together nor both hidden.
    EXPECT_TRUE(At("/EastGate/Shut")->ActiveSelf()) << "the paddock's gate is shut on the way out";
    EXPECT_FALSE(At("/EastGate/Open")->ActiveSelf());
    WinAndReturn();

    ToTheRouteChoice("Hard");
    EXPECT_FALSE(Locked("Route1")) << "a win on the way out opens the keeper's night";
    EXPECT_TRUE(Medal("WayOut")->IsEnabled()) << "and gives the way out its medal";
    EXPECT_FALSE(Medal("KeepersNight")->IsEnabled());
    TapWhenShown("Route1");
    AwaitLife();
    EXPECT_EQ(Resolve<IRouteManager>()->CurrentRoute(), 1);
    EXPECT_FALSE(At("/EastGate/Shut")->ActiveSelf());
    EXPECT_TRUE(At("/EastGate/Open")->ActiveSelf()) << "and on the keeper's night it stands open";
    WinAndReturn();

    ToTheRouteChoice("Easy");
    EXPECT_TRUE(Medal("KeepersNight")->IsEnabled()) << "its medal after a win on it";
    // The medal follows the difficulty of the win: route 1 was won on Hard, route 0 on Easy.
    EXPECT_EQ(Resolve<IRouteManager>()->GetMedalName(1), "GoldMedal");
    EXPECT_EQ(Resolve<IRouteManager>()->GetMedalName(0), "BronzeMedal");
    Press(Key::Escape);
    EXPECT_TRUE(RunUntil([&] { return static_cast<bool>(Reachable("Start")); }, 3)) << "back to the play menu";
}

// Follows the route hint by hint. Each event moves the widget on or back, and the test waits for
// the hint by name before it reads the texts, since the widget may need some frames to follow.
TEST_F(RoutesInPlayTest, TheWidgetLeadsTheWayOutByKeyboard) {
    Launch();
    AnswerTheAge();
    StartGame("Easy");
    ASSERT_TRUE(RunUntil([&] { return Hint() == "FindKey"; }, 10));
    EXPECT_EQ(Title(), "The store");
    EXPECT_FALSE(UnlockOffered()) << "the first hint is free";
    EXPECT_FALSE(RadarTicked());
    EXPECT_EQ(Metres(), "") << "no reading before the radar is granted";
    WidgetKey(Key::N);
    EXPECT_TRUE(RadarTicked());
    EXPECT_TRUE(RunUntil([&] { return Metres().ends_with("m"); }, 2)) << "N grants the radar";

    Achieve("KeyInHand");
    ASSERT_TRUE(RunUntil([&] { return Hint() == "OpenStore"; }, 3));
    EXPECT_TRUE(UnlockOffered()) << "locked";
    EXPECT_EQ(Description(), "Open the store");
    UnlockByAdvert();
    EXPECT_NE(Description().find("north wall"), std::string::npos);
    EXPECT_TRUE(ObjectOf(Widget())->FindChild("Glow")->Require<CanvasParticles>()->IsPlaying()) << "a glow bursts";
    EXPECT_TRUE(ObjectOf(Widget())->FindChild("Body/Icon")->Require<Image>()->IsEnabled());
    EXPECT_TRUE(RunUntil([&] { return Metres().ends_with("m"); }, 2)) << "the distance to the store door";

    Fail("KeyInHand");
    EXPECT_TRUE(RunUntil([&] { return Hint() == "FindKey"; }, 2)) << "dropping the key steps back";
    // The key has to be in hand again before the store opens, or the step just taken back would
    // stay undone.
    Achieve("KeyInHand");
    Achieve("StoreOpened");
    ASSERT_TRUE(RunUntil([&] { return Hint() == "TakeJaws"; }, 3));
    UnlockByAdvert();
    Achieve("JawsInHand");
    ASSERT_TRUE(RunUntil([&] { return Hint() == "FindCode"; }, 3));
    EXPECT_EQ(Title(), "The loft") << "the jaws start the loft";

    // This leaves FindCode on show but changes its text, which is read after the unlock below.
    Achieve("KeypadSeen");
    // B pages forward and Z back, two presses each way between FindCode and TakeHandles, with no
    // event raised.
    WidgetKey(Key::B);
    WidgetKey(Key::B);
    EXPECT_EQ(Hint(), "TakeHandles");
    EXPECT_FALSE(UnlockOffered()) << "one advert for the jaws opened the handles too";
    WidgetKey(Key::Z);
    WidgetKey(Key::Z);
    EXPECT_EQ(Hint(), "FindCode");
    // FindCode was not part of the jaws' unlock, so it takes an advert of its own.
    UnlockByAdvert();
    EXPECT_NE(Description().find("office desk"), std::string::npos) << "its second text, once the keypad was seen";

    Achieve("TaserInHand");
    ASSERT_TRUE(RunUntil([&] { return Hint() == "ShockWarden"; }, 3));
    EXPECT_EQ(Title(), "The taser");
    // Dropping the taser is an event of its own, not a Fail of TaserInHand.
    Achieve("TaserDropped");
    ASSERT_TRUE(RunUntil([&] { return Hint() == "FindCode"; }, 3)) << "back to the same hint";

    // Three steps in one go: only the hint after the last of them is awaited.
    Achieve("CodeRead");
    Achieve("LoftOpened");
    Achieve("HandlesInHand");
    ASSERT_TRUE(RunUntil([&] { return Hint() == "MakeCutters"; }, 5));
    Achieve("CuttersInHand");
    ASSERT_TRUE(RunUntil([&] { return Hint() == "CutChain"; }, 3));
    Fail("CuttersInHand");
    // The cutters are already made, so the route asks to hold them again and does not go back to
    // MakeCutters.
    ASSERT_TRUE(RunUntil([&] { return Hint() == "HoldCutters"; }, 3)) << "dropping the cutters before the chain";
    Achieve("CuttersInHand");
    Achieve("ChainCut");
    ASSERT_TRUE(RunUntil([&] { return Hint() == "WalkOut"; }, 5));
    Achieve("TaserInHand");
    // No change is expected, so there is nothing to wait for: a second is run in which the taser
    // could have interrupted.
    Run(1);
    EXPECT_EQ(Hint(), "WalkOut") << "once the chain is cut the taser no longer interrupts";
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});

    WinAndReturn();
    StartGame("Hard");
    ASSERT_TRUE(RunUntil([&] { return Hint() == "FindKey"; }, 10)) << "a second game starts the route afresh";
    EXPECT_FALSE(Widget()->Showed()) << "folded on Hard";
    WidgetKey(Key::Tab);
    EXPECT_TRUE(Widget()->Showed());
}

/// The route choice and the widget as a player sees them, open and folded, locked and unlocked, in both languages, at a
/// phone's size and a wide one. With CREWMOOR_SCREENSHOTS set, each is kept there to look at.
class RouteWidgetShotsTest : public RealSessionTest, public testing::WithParamInterface<glm::ivec2> {
protected:
    // The window's size must be known before the launch. GoogleTest sets the parameter before it
    // makes the fixture, so it can be read here.
    RouteWidgetShotsTest()
        : RealSessionTest(RuntimeOptions{.windowWidth = GetParam().x, .windowHeight = GetParam().y}) {}
    std::string Size() const { return std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y); }
};

TEST_P(RouteWidgetShotsTest, TheWidgetAndTheRouteChoiceReadInBothLanguages) {
    Launch();
    AnswerTheAge();
    for (const int language : {0, 1}) {
        const std::string tag = (language ? "es-" : "en-") + Size();
        const Ref<ILocalizationService> texts = Resolve<ILocalizationService>();
        // The ID is looked up by name, so the loop's 0 and 1 need not match the service's own
        // numbers.
        texts->SetLanguage(texts->GetLanguageID(language ? "Spanish" : "English"));
        TapWhenShown("Play");
        TapWhenShown("Easy");
        TapWhenShown("Start");
        ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Reachable("Route0")); }, 10));
        Run(0.5f);
        KeepScreenshot("route-choice-" + tag);
        EXPECT_FALSE(Shown(" - NT -"));
        TapWhenShown("Route0");
        ASSERT_TRUE(RunUntil([&] { return Scenes::Get(level) && Player()->Alive() && ControlsShown(); }, 90));
        Run(5);
        KeepScreenshot("widget-unlocked-" + tag);
        EXPECT_FALSE(Shown(" - NT -"));
        // Moves on from the free first hint to OpenStore, which is locked.
        Resolve<ICheckableEventsProvider>()->GetCheckableEvent("KeyInHand")->Achieve();
        Run(1);
        KeepScreenshot("widget-locked-" + tag);
        EXPECT_FALSE(Shown(" - NT -"));
        Press(Key::Tab, 30);
        KeepScreenshot("widget-folded-" + tag);
        // Unfolds the widget again before the pause menu is opened to leave; the second language
        // then starts from the menu.
        Press(Key::Tab, 30);
        Press(Key::Escape);
        TapWhenShown("Leave");
        TapWhenShown("Accept");
        AwaitMenu();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RouteWidgetShotsTest, testing::Values(glm::ivec2(1280, 720), glm::ivec2(2400, 1080)),
                         [](const testing::TestParamInfo<glm::ivec2>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, hence 1280x720.
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
} // namespace Testing
