// The route widget beside the close-ups of the shipped game, by input: at the spyglass, the keypad, the pump panel,
// the lift's map, the trolley's console, the lower gate's levers, the gallery's booth and the cabinet, the widget is
// out of the way of what the player works, and once the player turns from it the widget is back as it was, open or
// folded. Every close-up is kept as a picture in both languages, at a phone's size and a wide one, with
// CREWMOOR_SCREENSHOTS set.

#include "session_world.h"

#include "hints/routes/route_widget.h"
#include "interaction/api/interactable_component.h"
#include "platform/canvas/text.h"
#include "platform/render/camera.h"
#include "puzzles/api/starting_puzzles.h"
#include "ui/api/view.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Hints::RouteHintsWidgetView;
using Tolbarrows::Views::View;

constexpr Vector3 house{0, -60, 40};
constexpr Vector3 booth{-4.8f, -60, 40};

struct Screen {
    glm::ivec2 size;
    const char* language;
};

class CloseUpsTest : public RealSessionTest, public testing::WithParamInterface<Screen> {
protected:
    CloseUpsTest()
        : RealSessionTest(RuntimeOptions{.windowWidth = GetParam().size.x, .windowHeight = GetParam().size.y}) {}

    void SetUp() override {
        Launch();
        AnswerTheAge();
        const Ref<ILocalizationService> texts = Resolve<ILocalizationService>();
        texts->SetLanguage(texts->GetLanguageID(GetParam().language));
        StartGame("Easy");
        for (const char* keeper : {"/Warden", "/FilterHouseGalleries/Porter", "/FilterHouseGalleries/Automaton"})
            At(keeper)->SetActive(false);
        ASSERT_TRUE(RunUntil([&] { return Widget()->DisplayedHint() && Opaque(); }, 10)) << "the widget never showed";
    }

    Ref<RouteHintsWidgetView> Widget() {
        const Ref<SceneObject> button =
            ObjectOf(Resolve<IGameInputControllerManager>()->GameInputController()->OpenHintsInputButton());
        return button->FindInChildren<RouteHintsWidgetView>(true);
    }
    float Alpha() { return Widget()->CanvasGroup()->Alpha(); }
    bool Opaque() { return Alpha() > 0.99f; }
    /// The part of the widget on show: the header always, the body while it is open.
    std::vector<std::array<Vector2, 2>> WidgetRects() {
        std::vector<std::array<Vector2, 2>> rects;
        for (const char* part : {"Header", "Body"}) {
            const Ref<SceneObject> object = ObjectOf(Widget())->FindChild(part);
            if (!object->ActiveInHierarchy())
                continue;
            const auto corners = object->Require<RectTransform>()->WorldCorners();
            rects.push_back({Vector2(corners[0]), Vector2(corners[2])});
        }
        return rects;
    }
    /// Whether the widget, as far as it is seen, lies over this point of the screen.
    bool Covers(Vector2 point) {
        if (Alpha() < 0.01f)
            return false;
        for (const auto& [low, high] : WidgetRects())
            if (point.x >= std::min(low.x, high.x) && point.x <= std::max(low.x, high.x) &&
                point.y >= std::min(low.y, high.y) && point.y <= std::max(low.y, high.y))
                return true;
        return false;
    }
    static Vector2 OnScreen(Vector3 world) { return Vector2(::Engine::Camera::Main()->WorldToScreenPoint(world)); }
    Vector2 CentreOf(const std::string& path) {
        const auto corners = At(path)->Require<RectTransform>()->WorldCorners();
        return Vector2((corners[0] + corners[2]) * 0.5f);
    }
    std::string Tag() const {
        return std::string(GetParam().language) + "-" + std::to_string(GetParam().size.x) + "x" +
               std::to_string(GetParam().size.y);
    }

    /// With the close-up on, the widget fades away within a moment and covers none of the points given.
    void ExpectClear(const std::string& closeUp, const std::vector<Vector2>& buttons) {
        EXPECT_TRUE(RunUntil([&] { return Alpha() < 0.01f; }, 1)) << "the widget stays over the " << closeUp;
        for (std::size_t button = 0; button < buttons.size(); ++button)
            EXPECT_FALSE(Covers(buttons[button])) << closeUp << ": button " << button;
        KeepScreenshot("close-up-" + closeUp + "-" + Tag());
    }
    /// Away from the close-up, the widget is back, open or folded as before.
    void ExpectBack(const std::string& closeUp, bool open) {
        EXPECT_TRUE(RunUntil([&] { return Opaque(); }, 2)) << "the widget did not come back after the " << closeUp;
        EXPECT_EQ(Widget()->Showed(), open) << closeUp;
        EXPECT_EQ(ObjectOf(Widget())->FindChild("Body")->ActiveSelf(), open) << closeUp;
    }
    void StepBack() {
        Stand(house + Vector3(0, 0, 2));
        RunFrames(3);
    }
    std::vector<Vector2> InWorld(const std::string& parent, std::initializer_list<const char*> children) {
        std::vector<Vector2> points;
        for (const char* child : children)
            points.push_back(OnScreen(At(parent + "/" + child)->Position()));
        return points;
    }
    bool ViewShown(const std::string& path) { return Get<View>(path)->Visible(); }
};

TEST_P(CloseUpsTest, TheRouteWidgetKeepsClearOfEveryCloseUpAndComesBackAsItWas) {
    // The spyglass in the linen room, over the yard.
    Player()->PlayerMovement()->SetCharacterControllerPositionAndRotation({-10, 4.0f, 1.6f}, {0, 180, 0});
    RunFrames(3);
    LookAt(At("/Spyglass")->Position() + Vector3(0, 1.1f, 0));
    Press(Key::E);
    ASSERT_TRUE(RunUntil([&] { return ViewShown("/Controls/Telescope"); }, 3)) << "the glass did not come up";
    Run(0.5f);
    ExpectClear("spyglass", {CentreOf("/Controls/Telescope/Leave")});
    Press(Key::Q, 5);
    ASSERT_TRUE(RunUntil([&] { return !ViewShown("/Controls/Telescope"); }, 3));
    ExpectBack("spyglass", true);

    // The loft's keypad, its four wheels on screen.
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("PowerOn")->Achieve();
    Stand({11.6f, 3.4f, 9});
    LookAt(At("/LoftKeypad")->Position());
    ASSERT_TRUE(Aims(At("/LoftKeypad")));
    Press(Key::E);
    ASSERT_TRUE(RunUntil([&] { return ViewShown("/Controls/EnterCode"); }, 3)) << "the keypad did not come up";
    Run(0.5f);
    ExpectClear("keypad",
                {CentreOf("/Controls/EnterCode/Panel/Wheel3/Up"), CentreOf("/Controls/EnterCode/Panel/Cancel")});
    TapWhenShown("Cancel", 3);
    ASSERT_TRUE(RunUntil([&] { return !ViewShown("/Controls/EnterCode"); }, 3));
    ExpectBack("keypad", true);

    // The control room's pump panel, its five levers in reach.
    Stand({7, 3.4f, 9.0f});
    LookAt({7, 4.4f, 8.25f});
    ExpectClear("pump-panel", InWorld("/PumpPanel", {"Lever1", "Lever2", "Lever3", "Lever4", "Lever5"}));
    StepBack();
    ExpectBack("pump-panel", true);

    // The lift's map, called from the office's panel: its stops, and on each stop its name clear of its padlock.
    const Ref<SceneObject> panel = At("/OfficeLift/Panel");
    const Vector3 front = panel->Position() + panel->Forward() * 1.0f;
    Stand({front.x, panel->Position().y - 1.25f, front.z});
    LookAt(panel->Position());
    ASSERT_TRUE(Aims(panel));
    Press(Key::E, 3);
    ASSERT_TRUE(RunUntil([&] { return ViewShown("/FilterHouse/LiftMap/Map"); }, 3)) << "the map did not come up";
    Run(0.6f);
    const std::string stops = "/FilterHouse/LiftMap/Map/Stops/";
    ExpectClear("lift-map", {CentreOf(stops + "Office"), CentreOf(stops + "Galleries"), CentreOf(stops + "Recreation"),
                             CentreOf("/FilterHouse/LiftMap/Map/Back")});
    for (const char* stop : {"Office", "Galleries", "Recreation"}) {
        const Ref<Text> label = At(stops + stop + "/Label")->Require<Text>();
        const Ref<RectTransform> box = label->Owner().Require<RectTransform>();
        const float shownWidth = label->PreferredSize().x * label->ShownSize() / label->FontSize();
        EXPECT_LE(shownWidth, box->GetRect().size.x) << stop << " is wider than its place";
        EXPECT_EQ(label->LineCount(), 1) << stop;
        const auto lock = At(stops + stop + "/Lock")->Require<RectTransform>()->WorldCorners();
        EXPECT_LE(box->WorldCorners()[2].x, lock[0].x) << stop << "'s place runs into its padlock";
    }
    // All of the map is on the screen, its way back too.
    for (const char* part : {"Title", "Drawing", "Back"}) {
        const auto corners =
            At(std::string("/FilterHouse/LiftMap/Map/") + part)->Require<RectTransform>()->WorldCorners();
        for (const Vector2& corner : {Vector2(corners[0]), Vector2(corners[2])})
            EXPECT_TRUE(corner.x >= -1 && corner.y >= -1 && corner.x <= GetParam().size.x + 1 &&
                        corner.y <= GetParam().size.y + 1)
                << part << " runs off the screen at " << ToString(corner);
    }
    TapWhenShown("Back", 3);
    ASSERT_TRUE(RunUntil([&] { return !ViewShown("/FilterHouse/LiftMap/Map") && Player()->CanMove(); }, 3));
    StepBack();
    ExpectBack("lift-map", true);

    // The trolley's console in the Galleries, the widget open.
    Stand(house + Vector3(10.8f, 0, 1.1f));
    LookAt(At("/FilterHouse/Console")->Position());
    ExpectClear("console", InWorld("/FilterHouse/Console", {"Left", "Right", "Up", "Down", "Store", "Reset", "Slot3"}));
    StepBack();
    ExpectBack("console", true);

    // Folded, the widget comes back folded from the levers of the lower gate.
    RunFrames(3);
    Press(Key::Tab, 30);
    ASSERT_FALSE(Widget()->Showed());
    Stand(house + Vector3(7.2f, 0, -3.6f));
    LookAt(At("/FilterHouse/GateLock")->Position() + Vector3(0, 0.4f, 0));
    ExpectClear("levers", InWorld("/FilterHouse/GateLock", {"Lever1", "Lever2", "Lever3", "Lever4", "Cups/C0"}));
    StepBack();
    ExpectBack("levers", false);
    Press(Key::Tab, 30);

    // The gallery's booth, while a game is on.
    Stand(booth);
    LookAt(At("/FilterHouseGalleries/TinDuckGallery/Bell")->Position());
    ASSERT_TRUE(Aims(At("/FilterHouseGalleries/TinDuckGallery/Bell")));
    Press(Key::E, 3);
    ASSERT_TRUE(RunUntil([&] { return ViewShown("/Controls/Leave"); }, 4)) << "no game at the booth";
    LookAt(At("/FilterHouseGalleries/TinDuckGallery/Board/Duck9")->Position());
    ExpectClear("booth", InWorld("/FilterHouseGalleries/TinDuckGallery/Board", {"Duck1", "Duck3", "Duck7", "Duck9"}));
    Run(1);
    Press(Key::Backspace);
    ASSERT_TRUE(RunUntil(
        [&] {
            return Get<Tolbarrows::Game::Interaction::Interactable>("/FilterHouseGalleries/TinDuckGallery/Bell")
                ->Enabled();
        },
        4))
        << "Leave did not end the game";
    ExpectBack("booth", true);

    // The cabinet in the Recreation room, mid-run.
    const Ref<SceneObject> glass = At("/FilterHouse/Recreation/MoorRunner/Body/Glass");
    Stand(house + Vector3(8.5f, 0, -11.45f));
    LookAt(glass->Position());
    ASSERT_TRUE(Aims(At("/FilterHouse/Recreation/MoorRunner/Body")));
    Press(Key::E, 2);
    Run(3);
    ExpectClear("cabinet", {OnScreen(glass->Position() + Vector3(0.24f, 0.18f, 0)), OnScreen(glass->Position())});
    Stand(house + Vector3(8.5f, 0, -9));
    ExpectBack("cabinet", true);
    EXPECT_TRUE(TakeErrors().empty());
}

// The touch set's widget gives way in the same way.
class CloseUpsOnTouchTest : public RealSessionTest {
protected:
    CloseUpsOnTouchTest() : RealSessionTest(RuntimeOptions{.touch = true}) {}
    Ref<RouteHintsWidgetView> Widget() {
        const Ref<SceneObject> button =
            ObjectOf(Resolve<IGameInputControllerManager>()->GameInputController()->OpenHintsInputButton());
        return button->FindInChildren<RouteHintsWidgetView>(true);
    }
    float Alpha() { return Widget()->CanvasGroup()->Alpha(); }
};

TEST_F(CloseUpsOnTouchTest, TheTouchSetsWidgetKeepsClearOfTheConsole) {
    Launch();
    AnswerTheAge();
    StartGame("Easy");
    ASSERT_TRUE(RunUntil([&] { return Widget()->DisplayedHint() && Alpha() > 0.99f; }, 10));
    ASSERT_TRUE(ObjectOf(Widget())->IsChildOf(*At("/Controls/Sets/Touch")));
    Stand(house + Vector3(10.8f, 0, 1.1f));
    LookAt(At("/FilterHouse/Console")->Position());
    EXPECT_TRUE(RunUntil([&] { return Alpha() < 0.01f; }, 1)) << "the widget stays over the console";
    EXPECT_FALSE(Widget()->CanvasGroup()->Interactable()) << "its buttons are not to be pressed through";
    Stand(house + Vector3(0, 0, 2));
    EXPECT_TRUE(RunUntil([&] { return Alpha() > 0.99f && Widget()->CanvasGroup()->Interactable(); }, 2));
    EXPECT_TRUE(Widget()->Showed());
    EXPECT_TRUE(TakeErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, CloseUpsTest,
                         testing::Values(Screen{{1280, 720}, "English"}, Screen{{1280, 720}, "Spanish"},
                                         Screen{{2400, 1080}, "English"}, Screen{{2400, 1080}, "Spanish"}),
                         [](const testing::TestParamInfo<Screen>& info) {
                             return std::string(info.param.language) + "_" + std::to_string(info.param.size.x) + "x" +
                                    std::to_string(info.param.size.y);
                         });

} // namespace
} // namespace Testing
