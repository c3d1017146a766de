/*
 * Follows the cloud through a good start, a restart, sign-outs and four kinds of failing start.
 * The tests load the fixture's scene, wait for a closing note, "remote ready" or "cloud failed",
 * and then compare the notes, the logged errors and the authenticator's state. The failing starts
 * share one parameterized test, whose backend behaviour must be chosen before the scene loads.
 */
#include "cloud_fixture.h"
#include "platform/storage/json.h"

namespace Testing {
namespace {

TEST_F(CloudTest, StartsInOrderAndKeepsTheUserAcrossARestart) {
    LoadCloud();
    const Ref<ICloudAuthenticator> authenticator = Service<ICloudAuthenticator>();
    EXPECT_EQ(authenticator->ID(), "undefined");
    EXPECT_FALSE(authenticator->Authenticated());

    ASSERT_TRUE(RunUntilNoted("remote ready"));
    // Compared as a whole, so the order counts: sign-in comes before the cloud's success, and
    // remote tuning last.
    EXPECT_EQ(Notes(),
              (std::vector<std::string>{"sign-in success", "cloud success, crash reports on", "remote ready"}));
    EXPECT_TRUE(Vendor::Backend().ReportUncaughtAsFatal());
    const std::string id = authenticator->ID();
    EXPECT_EQ(id.size(), 28u);
    EXPECT_TRUE(std::ranges::all_of(id, [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }));
    EXPECT_EQ(Json::Parse(*Files::Read(DataDir() / "backend_user.json"))["userId"].AsString(), id);

    Restart();
    // Without this the "remote ready" of the first run would end the next wait before the second
    // start had finished.
    Notes().clear();
    LoadCloud();
    ASSERT_TRUE(RunUntilNoted("remote ready"));
    EXPECT_EQ(Service<ICloudAuthenticator>()->ID(), id);
}

TEST_F(CloudTest, SignOutRunsItsEventsOnlyWhenSignedIn) {
    LoadCloud();
    const Ref<ICloudAuthenticator> authenticator = Service<ICloudAuthenticator>();
    int before = 0, after = 0;
    authenticator->OnBeforeSignOutEvent.Subscribe(&listener, [&] { ++before; });
    authenticator->OnSignOutSuccessEvent.Subscribe(&listener, [&] { ++after; });
    // Signing out before the sign-in has finished raises neither event.
    Await(authenticator->SignOut());
    EXPECT_EQ(before + after, 0);

    ASSERT_TRUE(RunUntilNoted("remote ready"));
    Await(authenticator->SignOut());
    EXPECT_EQ(Logged("Disposed"), 1);
    EXPECT_EQ(authenticator->ID(), "undefined");
    // The flag and the user handle outlive a sign-out, so a second one runs again without the application handle.
    Await(authenticator->SignOut());
    EXPECT_EQ(Logged("application handle is missing"), 1);
    // The early call added nothing, and the two after the sign-in added one each. The user file is
    // still there afterwards.
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "backend_user.json"));
}

struct FailingStartUp {
    BackendBehaviour behaviour;
    std::vector<std::string> notes;
    std::vector<std::string> errors;
};

// GoogleTest finds this by argument-dependent lookup and prints the behaviour's name for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const FailingStartUp& failing, std::ostream* stream) {
    *stream << ToString(failing.behaviour);
}

struct FailingStartUpTest : CloudTest, testing::WithParamInterface<FailingStartUp> {};

TEST_P(FailingStartUpTest, RaisesOnlyTheFailureAndKeepsTheDefaults) {
    Vendor::Backend();
    Backend::SetBehaviour(GetParam().behaviour);
    // Shortened so that the slow sign-in gives up within the time the test waits for "cloud
    // failed".
    Backend::Settings().signInTimeoutSeconds = 1;
    LoadCloud(R"(
- name: RemoteConfig
  children:
    - name: Interval
      components:
        - FetchIntParameterOnCloudRemoteConfigInitialized: {parameterName: iv_frequency_limit}
        - SetAdsFrequencyLimitOnFetchIntParameterOnCloudRemoteConfig
)");
    // Tests for an empty list first, because back() on an empty vector is undefined.
    ASSERT_TRUE(
        RunUntil([] { return !LiveopsDoubles::notes.empty() && LiveopsDoubles::notes.back() == "cloud failed"; }));
    // Gives anything late the time to show. The exact comparison that follows then also proves
    // that no "limit" note came, so the frequency limit was left alone.
    Run(2);
    EXPECT_EQ(Notes(), GetParam().notes);
    EXPECT_EQ(TakeErrors(), GetParam().errors);
    EXPECT_EQ(Service<ICloudAuthenticator>()->ID(), "undefined");
    EXPECT_FALSE(Vendor::Backend().CrashCollection());
}

// A row holds the behaviour, the notes in order and the errors in order. The faulted sign-in gives
// three errors, one for the failure and one for each of its two inner exceptions; missing
// dependencies fail before any sign-in note.
INSTANTIATE_TEST_SUITE_P(
    Behaviours, FailingStartUpTest,
    testing::Values(FailingStartUp{BackendBehaviour::DependenciesMissing,
                                   {"cloud failed"},
                                   {"Could not resolve all backend dependencies: UnavailableOther"}},
                    FailingStartUp{BackendBehaviour::SignInCancelled,
                                   {"sign-in failure", "cloud failed"},
                                   {"The anonymous sign-in was cancelled."}},
                    FailingStartUp{BackendBehaviour::SignInFaulted,
                                   {"sign-in failure", "cloud failed"},
                                   {"The anonymous sign-in met an error: One or more errors occurred.",
                                    "Inner exception: The network is unreachable.",
                                    "Inner exception: The sign-in service refused the device."}},
                    FailingStartUp{BackendBehaviour::SignInSlow,
                                   {"sign-in failure", "cloud failed"},
                                   {"The anonymous sign-in met an error: The sign-in did not finish.",
                                    "Inner exception: timed out"}}));

} // namespace
} // namespace Testing
