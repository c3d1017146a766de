#include "support/engine_test.h"

#include "app/services/in_app_review.h"

namespace Testing {
namespace {

/// A store that grants review information and records the launches.
class FakeStore final : public virtual IReviewClient {
public:
    // Shared by the clients of a test and left over after it, so the fixture resets these three
    // before loading anything.
    static inline std::vector<std::string> launchedWith;
    static inline ReviewErrorCode requestAnswer = ReviewErrorCode::NoError;
    static inline int made = 0;
    FakeStore() { ++made; }
    Task<ReviewFlowRequest> RequestReviewFlow() override {
        // The token carries the number of clients made so far: an answer given after the second
        // client was made reads info2.
        co_return ReviewFlowRequest{requestAnswer, PlayReviewInfo{"info" + std::to_string(made)}};
    }
    Task<ReviewErrorCode> LaunchReviewFlow(std::optional<PlayReviewInfo> info) override {
        // A launch without information is recorded as well, so it can be told from no launch.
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

    // The argument is pasted into a YAML component list, so it may be a bare component name or a
    // map with fields.
    Ref<IInAppReviewManager> LoadWith(const std::string& storeComponent) {
        Load(R"(
- {name: Installers, components: [{ReviewInstaller: {manager: template:test/review}}]}
- {name: Store, components: [)" +
             storeComponent + "]}");
        return Resolve<IInAppReviewManager>();
    }

    // The factory is global, so the one found at the start is put back by the destructor.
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
    // The first show takes info2 and leaves nothing behind; the second still launches, but with no
    // information.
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
    // The component itself throws when asked directly, while the manager's Initialize above passed
    // without an exception and without making a client.
    EXPECT_THROW(Get<IInAppReview>("/Store")->Initialize(), NotImplemented);

    // With an empty factory CreateClient still returns a client, and that one answers with an
    // error code.
    StoreReview::SetClientFactory({});
    EXPECT_EQ(Await(StoreReview::CreateClient()->RequestReviewFlow()).error, ReviewErrorCode::PlayStoreNotFound);
}

} // namespace
} // namespace Testing
