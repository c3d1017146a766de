/*
 * Covers the coloured logger, the two connectivity checkers, the web probe behind one of them and
 * the online clock. Logger tests read back the lines that were written, and the checkers run in a
 * scene with a listener that records their announcements. The probe and the clock talk to a real
 * HTTP server on the local machine, which runs on a thread of its own. That test changes shared
 * settings, so scope guards put them back and stop the server however the test ends.
 */
#include "support/engine_test.h"

#include "app/services/connectivity.h"
#include "app/services/logger.h"
#include "app/services/time_utils.h"
#include "platform/net/http.h"

#include <httplib.h>

#include <thread>

namespace Testing {
namespace {

struct LoggerTest : EngineTest {
    // The argument is the component's field map in YAML, with {} for the defaults.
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
    // RED has two rows and the first wins: 1, 0.5, 0 becomes FF8000, as half of 255 rounds up to
    // 128. WHITE has no row, and its lines fall back to the colour name white.
    const Ref<IQLogger> logger = Logger(R"({colors: [
        {colorName: BLUE, color: [0, 0, 1, 1]}, {colorName: RED, color: [1, 0.5, 0, 1]},
        {colorName: RED, color: [0, 1, 0, 1]}]})");
    logger->LogWithTitle("CLOUD", "Signed up", LoggerColor::BLUE);
    logger->LogWithTitle("CLOUD", "Failed", LoggerColor::RED);
    logger->LogWithTitle("LOCAL SAVE", "Save data", LoggerColor::WHITE);
    // An empty title keeps its markup and the separator, so the line has the same shape as a
    // titled one.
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
    // Still the one warning from before: none of the four calls made while the logger was disabled
    // left a line.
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

TEST_F(LoggerTest, BothCheckersReportOnTheirSchedule) {
    Time::SetFixedFrameTime(1.0 / 64);
    // The two checkers share one interface, so the same steps run for both, each from a template
    // of its own.
    for (const char* checker : {"ConnectivityChecker: {checkInterval: 2}",
                                "NetworkConnectivityChecker: {startAutomaticCheckOnStart: false}"}) {
        // Doubled braces stand for literal ones, so the first round gives components:
        // [{ConnectivityChecker: {checkInterval: 2}}].
        Content::Provide("templates/test/checker.yaml", Format("components: [{{{0}}}]", checker));
        Load(R"(
- {name: Installers, components: [{CheckerInstaller: {checker: template:test/checker}}]}
- {name: Listener, components: [ConnectionListener]}
)");
        const Ref<ConnectionListener> listener = Get<ConnectionListener>("/Listener");
        const Ref<IConnectivityChecker> service = Resolve<IConnectivityChecker>();
        // The reachability checker asks the machine; the probing one has no address to reach in the shipped settings.
        const bool expected = std::string_view(checker).starts_with("ConnectivityChecker") && Http::Reachable();
        // The probing checker starts its loop here, since it was told not to at its start.
        EXPECT_EQ(service->IsConnectionAvailable(), expected);
        // Five seconds cover more than one interval of 2 seconds, yet the listener holds a single
        // entry: an answer equal to the last one is not announced again.
        Run(5);
        EXPECT_EQ(listener->statuses, std::vector<bool>{expected})
            << checker << ": the first answer is raised, false too";
        EXPECT_EQ(service->IsConnectionAvailableInstant(), expected);
        EXPECT_EQ(Await(service->IsConnectionAvailableInstantAsync({})), expected);
        // Ends the round, so that the next checker does not meet the services and the listener of
        // this one.
        Restart();
    }
    // Without addresses there is nothing to try, and the check counts as offline.
    EXPECT_FALSE(Await(InternetConnectionCheckerTool::Check({})));
    EXPECT_TRUE(InternetConnectionCheckerTool::TestUrls().Empty()) << "the shipped settings name no addresses";
}

/// Runs frames until a request that goes off the main thread has ended, in real time.
template <class T>
T AwaitReply(EngineTest& test, Task<T> task) {
    // The limit is in real time because the reply comes from a socket, while the frame clock moves
    // by fixed steps however long a frame takes.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < giveUp) {
        // Frames have to keep running so that a task can continue on the main thread once its
        // request has ended.
        test.RunFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return task.Result();
}

TEST_F(LoggerTest, AProbeIsOnlineOnASuccessStatusAndTheFirstGoodAddressEndsTheCheck) {
    httplib::Server server;
    // One request a connection, so that stopping the server waits for no idle connection.
    server.set_keep_alive_max_count(1);
    int okRequests = 0;
    server.Get("/ok", [&](const httplib::Request&, httplib::Response& response) {
        ++okRequests;
        // A success without a body, which shows that the probe judges the status and needs no
        // content.
        response.status = 204;
    });
    server.Get("/broken", [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
    // Binding comes before the thread starts, so the port is already known when the addresses are
    // built.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    // Declared after the server and the thread, so it runs before either is destroyed. Destroying
    // a thread that was not joined would end the whole program, even after a failed check.
    const ScopeGuard stop([&] {
        server.stop();
        serving.join();
    });
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    EXPECT_TRUE(AwaitReply(*this, InternetConnectionCheckerTool::CheckIfOnline(base + "/ok", {})));
    EXPECT_FALSE(AwaitReply(*this, InternetConnectionCheckerTool::CheckIfOnline(base + "/broken", {})));
    // A malformed address is reported as offline and does not throw.
    EXPECT_FALSE(AwaitReply(*this, InternetConnectionCheckerTool::CheckIfOnline("not an address", {})));
    CancellationSource cancelled;
    cancelled.Cancel();
    // The address would answer, so the false comes from the token cancelled beforehand.
    EXPECT_FALSE(AwaitReply(*this, InternetConnectionCheckerTool::CheckIfOnline(base + "/ok", cancelled.Token())));

    // A reference to the tool's own list, so the assignment below changes what Check reads, and
    // the copy is needed to restore it.
    List<std::string>& addresses = InternetConnectionCheckerTool::TestUrls();
    const List<std::string> shipped = addresses;
    const ScopeGuard restore([&] { addresses = shipped; });
    // The failing address comes first, to show that the check goes on after it. The good one is
    // there twice, so an unneeded further request would raise the counter to 2.
    addresses = {base + "/broken", base + "/ok", base + "/ok"};
    // The single probes above have already been counted.
    okRequests = 0;
    EXPECT_TRUE(AwaitReply(*this, InternetConnectionCheckerTool::Check({})));
    EXPECT_TRUE(InternetConnectionCheckerTool::CachedResponse());
    EXPECT_EQ(okRequests, 1) << "the addresses after the first good one are not tried";

    server.Get("/time", [](const httplib::Request&, httplib::Response& response) {
        // The line break at the end must not keep the time from being read.
        response.set_content("2031-01-02T03:04:05Z\n", "text/plain");
    });
    // The change below reaches TimeRequester through this loaded object, so the old address is put
    // back afterwards.
    const Ref<ConnectivitySettings> settings = Content::Load<ConnectivitySettings>("settings/connectivity");
    const std::string shippedTime = settings->timeServiceUrl;
    const ScopeGuard restoreTime([&] { settings->timeServiceUrl = shippedTime; });
    EXPECT_EQ(TimeRequester::GetOnlineTime().instant, (Time::WallClock().ToUtc()).instant) << "no address, no answer";
    settings->timeServiceUrl = base + "/time";
    // The call returns the time itself, with no frames run meanwhile; the server can answer
    // because it listens on another thread.
    EXPECT_EQ(TimeRequester::GetOnlineTime().ToIso8601(), "2031-01-02T03:04:05.0000000Z");
    EXPECT_EQ(Logged("Current Time: 2031-01-02T03:04:05"), 1);
}

} // namespace
} // namespace Testing
