/*
 * Works the analytics log window with keys and mouse and reads back what the overlay drew in its
 * last pass. Open loads the services with the window, and events logged through the manager then
 * appear as a line for each service that takes them. Press looks an element up by its text, so it
 * must have been drawn in the latest pass, and a switch whose caption went from ON to OFF is found
 * under the new caption. Frames have to run after an input before its effect can be read.
 */
#include "analytics_fixture.h"
#include "liveops/analytics/analytics_debugger.h"
#include "platform/canvas/overlay.h"
#include "platform/input/input.h"

namespace Testing {
namespace {

class DebuggerTestDoubles final : public Installer {
public:
    COMPONENT(DebuggerTestDoubles, Installer);

    void InstallBindings(Container& container) override {
        // Campaigns() casts the manager to this class, and Open uses it to hand out an identifier.
        container.Bind<ICampaignManager>().To<TestCampaignManager>();
        container.Bind<ISettings>().To<TestSettings>();
    }
};

// Leaves out the advert and cross-promotion modules, so the lines in the window come from the
// events that the tests log.
constexpr const char* debuggerScene = R"(
- name: Services
  components:
    - GameModuleUtils:
        tolbarrowsLogger: template:services/logger
        connectivityChecker: template:services/connectivity_checker
        timeAdapter: template:services/time_adapter
    - AnalyticsInstaller:
        analyticsManager: template:analytics/manager
        backendCloudAnalytics: template:analytics/backend
        attributionCloudAnalytics: template:analytics/attribution
    - DebuggerTestDoubles
- name: Debugger
  components: [AnalyticsDebugger]
)";

// Needed to turn overlay positions, counted from the top, into mouse positions, counted from the
// bottom.
constexpr float screenHeight = 720;

/// The debugger as a tester works it: F9, then presses on what the overlay drew.
struct AnalyticsDebuggerTest : AnalyticsTest {
    void Open() {
        Load(debuggerScene);
        debugger = Get<OverlayDrawer>("/Debugger");
        Campaigns()->Answer("GAID", "ad-9");
    }

    // Keeps the order of drawing, which is why tests can compare whole lists and pick lines by
    // index.
    std::vector<std::string> Texts(OverlayElementKind kind) const {
        std::vector<std::string> texts;
        for (const OverlayElement& element : debugger->LastPass())
            if (element.kind == kind)
                texts.push_back(element.text);
        return texts;
    }
    std::vector<std::string> Buttons() const { return Texts(OverlayElementKind::Button); }
    // Takes in every label, so with the side panel open the caption of the filter is among them.
    std::vector<std::string> ShownLines() const { return Texts(OverlayElementKind::Label); }

    // "<field>" stands for the first text field, whose own text changes with typing. Without a
    // match the result is empty, which makes Press fail.
    std::optional<OverlayRect> Place(const std::string& text) const {
        for (const OverlayElement& element : debugger->LastPass())
            if (element.text == text || (element.kind == OverlayElementKind::TextField && text == "<field>"))
                return element.rect;
        return std::nullopt;
    }

    /// A press and a release on the middle of what shows that text, a frame apart.
    void Press(const std::string& text) {
        const std::optional<OverlayRect> rect = Place(text);
        // Leaves only this helper when the element is missing; the calling test carries on with
        // the failure recorded.
        ASSERT_TRUE(rect) << text;
        // The middle of the rectangle with its height flipped: an element at y 10 that is 20 high
        // has its middle at 20, which is 700 for the mouse.
        const Vector2 at(rect->x + rect->width / 2, screenHeight - (rect->y + rect->height / 2));
        UserInput::PushMouseMove(at, {0, 0});
        UserInput::PushMouseButton(0, true, at);
        RunFrames(1);
        UserInput::PushMouseButton(0, false, at);
        RunFrames(2);
    }

    void Type(const std::string& text) {
        // Goes to the field that has the focus, so the tests press "<field>" first.
        UserInput::PushText(text);
        RunFrames(2);
    }

    Ref<OverlayDrawer> debugger;
};

TEST_F(AnalyticsDebuggerTest, ItStaysHiddenUntilF9AndListsEachServicesEventsInItsColour) {
    Open();
    // Logged while the window is hidden, yet listed once it opens: lines are gathered either way.
    Manager()->LogEvent("Opened", List<std::string>{});
    RunFrames(2);
    EXPECT_TRUE(debugger->LastPass().empty()) << "hidden, it draws nothing";
    UserInput::PushKey(Key::F9, true);
    RunFrames(1);
    UserInput::PushKey(Key::F9, false);
    RunFrames(2);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"<b>Analytics Logs</b>", "→"}));
    EXPECT_EQ(ShownLines(), (std::vector<std::string>{"<color=#FF0000>BACKEND</color>: Event: Opened",
                                                      "<color=#FFA500>ATTRIBUTION</color>: Event: Opened"}));
    // The list at the end names the services to leave out: this event shows up for ATTRIBUTION
    // only, and the next one, with the other name, for BACKEND only.
    Manager()->LogEvent("Claim", AnalyticsParameters{{"Day", std::int64_t{2}}, {"Where", std::string("Menu")}},
                        {"BackendAnalytics"});
    Manager()->LogEvent("Score", "Points", 5, {"AttributionAnalytics"});
    RunFrames(1);
    // Indexes 0 and 1 belong to "Opened", which left one line per service. An event with a single
    // parameter lists just its name, so the 5 of "Score" does not appear.
    EXPECT_EQ(ShownLines()[2], "<color=#FFA500>ATTRIBUTION</color>: Event: Claim, Parameters: [Day, 2], [Where, Menu]");
    EXPECT_EQ(ShownLines()[3], "<color=#FF0000>BACKEND</color>: Event: Score, Parameter: Points");

    Press("<b>Analytics Logs</b>");
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"<b>Analytics Logs</b>", "→"})) << "logs hidden";
    EXPECT_TRUE(ShownLines().empty());
    // F9 was released earlier, so this counts as a new press.
    UserInput::PushKey(Key::F9, true);
    RunFrames(1);
    EXPECT_FALSE(At("/Debugger/Overlay")->ActiveInHierarchy()) << "F9 hides the overlay again";
}

TEST_F(AnalyticsDebuggerTest, SwitchesFilterFontSizeAndExportWorkByPressesEvenWithEveryServiceOff) {
    Open();
    // Shows the overlay directly; the key has its own test.
    Overlay::SetVisible(true);
    Manager()->LogEvent("Ad_Displayed", List<std::string>{});
    Manager()->LogEvent("Daily_Rewards_Claim", List<std::string>{});
    RunFrames(1);
    // Opens the side panel, and the arrow turns round to close it again.
    Press("→");
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"<b>Analytics Logs</b>", "←", "■", "Download Logs",
                                                   "BackendAnalytics ON", "AttributionAnalytics ON", "+", "-"}));

    const auto logLines = [&] {
        std::vector<std::string> lines = ShownLines();
        // The filter's caption is a label too and would otherwise be counted as a log line.
        std::erase(lines, std::string("Filter by Event Name: "));
        return lines;
    };
    Press("BackendAnalytics ON");
    EXPECT_EQ(logLines(), (std::vector<std::string>{"<color=#FFA500>ATTRIBUTION</color>: Event: Ad_Displayed",
                                                    "<color=#FFA500>ATTRIBUTION</color>: Event: Daily_Rewards_Claim"}));
    Press("AttributionAnalytics ON");
    // Sent while both services are switched off, to see below whether it turns up once they are
    // back on.
    Manager()->LogEvent("WhileOff", List<std::string>{});
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"<b>Analytics Logs</b>", "←", "■", "Download Logs",
                                                   "BackendAnalytics OFF", "AttributionAnalytics OFF", "+", "-"}))
        << "with every service off the switches still show";
    EXPECT_TRUE(logLines().empty());
    Press("BackendAnalytics OFF");
    Press("AttributionAnalytics OFF");
    // Two events for two services make 4; "WhileOff" would have made it 6.
    EXPECT_EQ(logLines().size(), 4u) << "kept lines come back; the one sent while off is lost";

    Press("<field>");
    // Finds "Daily_Rewards_Claim" in spite of the capital letter, so the filter ignores case.
    Type("daily");
    EXPECT_EQ(Get<AnalyticsDebugger>("/Debugger")->EventFilter(), "daily");
    EXPECT_EQ(logLines(), (std::vector<std::string>{"<color=#FF0000>BACKEND</color>: Event: Daily_Rewards_Claim",
                                                    "<color=#FFA500>ATTRIBUTION</color>: Event: Daily_Rewards_Claim"}));
    // Writes the lines that pass the filter, colour tags included, with a line break after each.
    Press("Download Logs");
    EXPECT_EQ(Files::Read(DataDir() / "FilteredLogs.txt").value_or(""),
              "<color=#FF0000>BACKEND</color>: Event: Daily_Rewards_Claim\n"
              "<color=#FFA500>ATTRIBUTION</color>: Event: Daily_Rewards_Claim\n");
    EXPECT_EQ(Logged("Logs downloaded to: " + (DataDir() / "FilteredLogs.txt").string()), 1);

    Press("<field>");
    Type("zzz");
    Press("Download Logs");
    // The fallback "?" tells a missing file from an empty one, so this also proves that the
    // earlier content was overwritten.
    EXPECT_EQ(Files::Read(DataDir() / "FilteredLogs.txt").value_or("?"), "") << "nothing visible, an empty file";

    const Ref<AnalyticsDebugger> window = Get<AnalyticsDebugger>("/Debugger");
    // The steps are 2 points from a starting size of 14: up to 16, then down to 10, where a
    // further press changes nothing.
    for (const auto& [press, size] :
         std::vector<std::pair<std::string, int>>{{"+", 16}, {"-", 14}, {"-", 12}, {"-", 10}, {"-", 10}}) {
        Press(press);
        EXPECT_EQ(window->LogFontSize(), size) << press;
    }
}

} // namespace
} // namespace Testing
