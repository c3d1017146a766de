#include "support/engine_test.h"

#include "app/services/connectivity.h"
#include "app/services/in_app_review.h"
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

/// A store that grants review information and records the launches.
class FakeStore final : public virtual IReviewClient {
public:
    static inline std::vector<std::string> launchedWith;
    static inline ReviewErrorCode requestAnswer = ReviewErrorCode::NoError;
    static inline int made = 0;
    FakeStore() { ++made; }
    Task<ReviewFlowRequest> RequestReviewFlow() override {
        co_return ReviewFlowRequest{requestAnswer, PlayReviewInfo{"info" + std::to_string(made)}};
    }
    Task<ReviewErrorCode> LaunchReviewFlow(std::optional<PlayReviewInfo> info) override {
        launchedWith.push_back(info ? info->token : "none");
        co_return ReviewErrorCode::NoError;
    }
};

/// Binds the review manager from its own object.
class ReviewInstaller final : public Installer {
public:
    COMPONENT(ReviewInstaller, Installer, FIELD(manager));
    Ref<SceneObject> manager;
    void InstallBindings(Container& container) override { container.Bind<IInAppReviewManager>().FromTemplate(manager); }
};

struct InAppReviewTest : EngineTest {
    InAppReviewTest() {
        FakeStore::made = 0;
        FakeStore::launchedWith.clear();
        FakeStore::requestAnswer = ReviewErrorCode::NoError;
        previous = StoreReview::SetClientFactory([] { return Shared<IReviewClient>(MakeShared<FakeStore>()); });
        Content::Provide("templates/test/review.yaml", "components: [InAppReviewManager]");
    }
    ~InAppReviewTest() override { StoreReview::SetClientFactory(previous); }

    Ref<IInAppReviewManager> LoadWith(const std::string& storeComponent) {
        Load(R"(
- {name: Installers, components: [{ReviewInstaller: {manager: template:test/review}}]}
- {name: Store, components: [)" +
             storeComponent + "]}");
        return Resolve<IInAppReviewManager>();
    }

    StoreReview::ClientFactory previous;
};

TEST_F(InAppReviewTest, OneRequestGrantsOneDialogAndANewerRequestReplacesTheOlder) {
    const Ref<IInAppReviewManager> manager = LoadWith("AndroidInAppReview");
    EXPECT_EQ(Logged("AndroidInAppReview"), 1);
    manager->Show();
    EXPECT_EQ(Logged("no review client"), 1) << "a show before any request is logged and does nothing";
    EXPECT_TRUE(FakeStore::launchedWith.empty());

    manager->Initialize();
    manager->Initialize();
    RunFrames(2);
    EXPECT_EQ(FakeStore::made, 2) << "each request makes a new client";
    manager->Show();
    RunFrames(2);
    manager->Show();
    RunFrames(2);
    EXPECT_EQ(FakeStore::launchedWith, (std::vector<std::string>{"info2", "none"}))
        << "the launch spends the newest information";

    FakeStore::requestAnswer = ReviewErrorCode::ErrorRequestingFlow;
    manager->Initialize();
    RunFrames(2);
    EXPECT_EQ(Logged("errror de request ErrorRequestingFlow"), 1);
}

TEST_F(InAppReviewTest, WithoutAStoreComponentOrOnTheOtherPlatformAShowDoesNothing) {
    const Ref<IInAppReviewManager> manager = LoadWith("IosInAppReview");
    manager->Show();
    manager->Initialize();
    RunFrames(2);
    EXPECT_EQ(FakeStore::made, 0);
    EXPECT_THROW(Get<IInAppReview>("/Store")->Initialize(), NotImplemented);

    StoreReview::SetClientFactory({});
    EXPECT_EQ(Await(StoreReview::CreateClient()->RequestReviewFlow()).error, ReviewErrorCode::PlayStoreNotFound);
}

} // namespace
} // namespace Testing
