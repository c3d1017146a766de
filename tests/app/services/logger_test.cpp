#include "support/engine_test.h"

#include "app/services/connectivity.h"
#include "app/services/logger.h"

namespace Testing {
namespace {

struct LoggerTest : EngineTest {
    Ref<IQLogger> Logger(const std::string& fields) {
        Load("- {name: Logger, components: [{QLogger: " + fields + "}]}");
        return Get<IQLogger>("/Logger");
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const LogLine& line : Lines())
            texts.push_back(line.text);
        return texts;
    }
};

TEST_F(LoggerTest, TitledLinesAreMarkupInTheFirstMatchingColour) {
    const Ref<IQLogger> logger = Logger(R"({colors: [
        {colorName: BLUE, color: [0, 0, 1, 1]}, {colorName: RED, color: [1, 0.5, 0, 1]},
        {colorName: RED, color: [0, 1, 0, 1]}]})");
    logger->LogWithTitle("CLOUD", "Signed up", LoggerColor::BLUE);
    logger->LogWithTitle("CLOUD", "Failed", LoggerColor::RED);
    logger->LogWithTitle("LOCAL SAVE", "Save data", LoggerColor::WHITE);
    logger->LogWithTitle("", "untitled", LoggerColor::WHITE);
    logger->Log("plain", LoggerColor::BLUE);
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "<color=#0000FF><size=12><b>CLOUD</b></size></color> : <color=#0000FF>Signed up</color>",
                           "<color=#FF8000><size=12><b>CLOUD</b></size></color> : <color=#FF8000>Failed</color>",
                           "<color=white><size=12><b>LOCAL SAVE</b></size></color> : <color=white>Save data</color>",
                           "<color=white><size=12><b></b></size></color> : <color=white>untitled</color>",
                           "<color=#0000FF>plain</color>",
                       }));
    EXPECT_EQ(StringExtension::Italic("a"), "<i>a</i>");
}

TEST_F(LoggerTest, WarningsAreWrittenUnchangedAndADisabledLoggerWritesNothing) {
    const Ref<IQLogger> logger = Logger("{}");
    logger->LogWarning("<b>as is</b>");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(Lines()[0].text, "<b>as is</b>");

    logger->SetEnabled(false);
    EXPECT_FALSE(logger->Enabled());
    logger->Log("x");
    logger->LogWithTitle("T", "x");
    logger->LogWarning("x");
    logger->LogError("x");
    EXPECT_EQ(Lines().size(), 1u);
    logger->SetEnabled(true);
    logger->LogError("broken");
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"broken"});
}

/// Counts the announcements of its checker.
class ConnectionListener final : public OnCheckConnection {
public:
    COMPONENT(ConnectionListener, OnCheckConnection);
    std::vector<bool> statuses;
    void DoOnConnectionStatusChanged(bool status) override { statuses.push_back(status); }
};

/// Offers the checker on its own object to the listeners.
class CheckerInstaller final : public Installer {
public:
    COMPONENT(CheckerInstaller, Installer, FIELD(checker));
    Ref<SceneObject> checker;
    void InstallBindings(Container& container) override {
        container.Bind<IConnectivityChecker>().FromTemplate(checker);
    }
};

TEST_F(LoggerTest, WithoutANetworkLayerBothCheckersReportOfflineOnTheirSchedule) {
    Time::SetFixedFrameTime(1.0 / 64);
    for (const char* checker : {"ConnectivityChecker: {checkInterval: 2}",
                                "NetworkConnectivityChecker: {startAutomaticCheckOnStart: false}"}) {
        Content::Provide("templates/test/checker.yaml", Format("components: [{{{0}}}]", checker));
        Load(R"(
- {name: Installers, components: [{CheckerInstaller: {checker: template:test/checker}}]}
- {name: Listener, components: [ConnectionListener]}
)");
        const Ref<ConnectionListener> listener = Get<ConnectionListener>("/Listener");
        const Ref<IConnectivityChecker> service = Resolve<IConnectivityChecker>();
        // The probing checker starts its loop here, since it was told not to at its start.
        EXPECT_FALSE(service->IsConnectionAvailable());
        Run(5);
        EXPECT_EQ(listener->statuses, std::vector<bool>{false}) << checker << ": the first answer is raised, false too";
        EXPECT_FALSE(service->IsConnectionAvailableInstant());
        EXPECT_FALSE(Await(service->IsConnectionAvailableInstantAsync({})));
        Restart();
    }
    EXPECT_FALSE(Await(InternetConnectionCheckerTool::Check({})));
    EXPECT_TRUE(InternetConnectionCheckerTool::TestUrls().Empty()) << "the shipped settings name no addresses";
}

} // namespace
} // namespace Testing
