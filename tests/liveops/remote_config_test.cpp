/*
 * Follows remote values from their source to their effect. They come from a data file or a local
 * HTTP server, fetch components look them up by name, and the consumer beside each one acts, which
 * the doubles record as notes. The source has to be set before LoadCloud, which begins the fetch.
 * A failed fetch also ends in "remote ready", so tests wait for that note and then tell success
 * from failure by the other notes, the log and the errors.
 */
#include "cloud_fixture.h"
#include "crosspromo/campaign_server.h"
#include "platform/input/device.h"

namespace Testing {
namespace {

using namespace std::chrono_literals;

// Each child pairs one fetch component with the consumer that acts on its result. The child
// Unknown names a setting that does not exist, and the tests expect no note from it. The number of
// children matters: the failed-fetch test counts one error for each.
constexpr const char* consumers = R"(
- name: RemoteConfig
  children:
    - name: Interval
      components:
        - FetchIntParameterOnCloudRemoteConfigInitialized: {parameterName: iv_frequency_limit}
        - SetAdsFrequencyLimitOnFetchIntParameterOnCloudRemoteConfig
    - name: Rewards
      components:
        - FetchBoolParameterOnCloudRemoteConfigInitialized: {parameterName: daily_rewards}
        - UpdateSettingsBoolOnFetchBoolParameterOnCloudRemoteConfig: {settingParameterName: DailyRewards}
    - name: Unknown
      components:
        - FetchBoolParameterOnCloudRemoteConfigInitialized: {parameterName: daily_rewards}
        - UpdateSettingsBoolOnFetchBoolParameterOnCloudRemoteConfig: {settingParameterName: NoSuchSetting}
    - name: ABTest
      components:
        - FetchMultipleStringParameterOnCloudRemoteConfigInitialized: {parameterName1: ab_test_name, parameterName2: ab_test_group}
        - SendTrackABTestEventOnFetchIntParameterOnCloudRemoteConfig: {event_name: AB_Test, parameter_1_name: TestName, parameter_2_name: Group}
    - name: AppOpen
      components:
        - FetchBoolParameterOnCloudRemoteConfigInitialized: {parameterName: aoa_on_start}
        - DOShowAppOpenAdOnFetchBoolParameterOnCloudRemoteConfigInitialized
)";

// The first five values feed the scene above. The last four are read directly by the parsing test:
// two texts tried as a bool, a whole number and a fraction.
constexpr const char* tunedValues =
    R"({"iv_frequency_limit": 9, "daily_rewards": false, "aoa_on_start": true,
        "ab_test_name": "first_chapter", "ab_test_group": "B",
        "caps": "TRUE", "one": "1", "whole": 42, "decimal": 4.2})";

TEST_F(CloudTest, DataFolderValuesReachEachConsumerOnce) {
    WriteDataFile("remote_config.json", tunedValues);
    // The app-open advert reports ready at the third poll, so the consumer has to keep asking. The
    // test later expects exactly 3 polls.
    LiveopsDoubles::appOpenReadyAtPoll = 3;
    LoadCloud(consumers);
    ASSERT_TRUE(RunUntilNoted("remote ready"));
    ASSERT_TRUE(RunUntilNoted("app-open at Default"));
    // Runs on after the last expected note, so that a consumer acting twice would add an entry and
    // fail the comparison of the whole list.
    Run(3);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"sign-in success", "cloud success, crash reports on", "remote ready",
                                                 "limit 9", "setting DailyRewards False",
                                                 "event AB_Test TestName=first_chapter Group=B ignoring 0",
                                                 "app-open at Default"}));
    EXPECT_EQ(LiveopsDoubles::appOpenPolls, 3);
    EXPECT_EQ(Logged("Result of AOA is True"), 1);
    EXPECT_EQ(Logged("GOT RESULT, iv_frequency_limit: 9"), 1);
}

TEST_F(CloudTest, ValuesParseAsTheirTypeSays) {
    WriteDataFile("remote_config.json", tunedValues);
    LoadCloud();
    ASSERT_TRUE(RunUntilNoted("remote ready"));
    const Ref<ICloudRemoteConfigLoader> loader = Service<ICloudRemoteConfigLoader>();

    bool flag = false;
    // Letter case is ignored for a bool, so "TRUE" is read as true, while "1" is refused rather
    // than taken as true.
    EXPECT_TRUE(loader->TryLoadValue("caps", flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(loader->TryLoadValue("one", flag));
    int whole = -1;
    EXPECT_TRUE(loader->TryLoadValue("whole", whole));
    EXPECT_EQ(whole, 42);
    // A fraction is not cut down to 4. The failed read also overwrites the 42 from before with 0,
    // so a caller cannot count on its old value surviving.
    EXPECT_FALSE(loader->TryLoadValue("decimal", whole));
    EXPECT_EQ(whole, 0);
    double decimal = 0;
    EXPECT_TRUE(loader->TryLoadValue("decimal", decimal));
    EXPECT_DOUBLE_EQ(decimal, 4.2);
    std::int64_t large = 0;
    EXPECT_TRUE(loader->TryLoadValue("whole", large));
    EXPECT_EQ(large, 42);
    std::string text;
    // Neither Version nor Example is in the data file, so values from elsewhere stay available
    // beside the ones it sets.
    EXPECT_TRUE(loader->TryLoadValue("Version", text));
    EXPECT_EQ(text, Device::ApplicationVersion());
    EXPECT_TRUE(loader->TryLoadValue("Example", text));
    EXPECT_EQ(text, "Example");
    // A failed text lookup overwrites the "Example" read just before.
    EXPECT_FALSE(loader->TryLoadValue("absent", text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"The remote parameter one is not a bool.",
                                                      "The remote parameter decimal is not an int.",
                                                      "The remote parameter absent was not found."}));

    // An unsupported type is a programming error and throws, unlike a bad value, which returns
    // false and logs. The pattern leaves the type name in the message open.
    float unsupported = 0;
    try {
        loader->TryLoadValue("decimal", unsupported);
        ADD_FAILURE() << "a float was read";
    } catch (const std::logic_error& error) {
        EXPECT_THAT(error.what(), testing::MatchesRegex("El tipo .* no es soportado\\."));
    }
}

TEST_F(CloudTest, AnEmptyABValueSendsNothingAndADestroyedAppOpenPollEnds) {
    WriteDataFile("remote_config.json",
                  R"({"aoa_on_start": true, "ab_test_name": "first_chapter", "ab_test_group": ""})");
    LoadCloud(consumers);
    ASSERT_TRUE(RunUntilNoted("remote ready"));
    Run(1.2f);
    const int polls = LiveopsDoubles::appOpenPolls;
    EXPECT_EQ(polls, 2);
    // Destroys the object between two polls, then makes the advert ready at once. A poll that
    // outlived its object would raise the count and log a result.
    Scenes::FindObject("RemoteConfig/AppOpen")->Destroy();
    LiveopsDoubles::appOpenReadyAtPoll = 1;
    Run(2);
    EXPECT_EQ(LiveopsDoubles::appOpenPolls, polls);
    EXPECT_EQ(Logged("Result of AOA"), 0);
    EXPECT_THAT(Notes(), testing::Not(testing::Contains(testing::StartsWith("event"))));
    TakeErrors();
}

/// Remote values from a server on this machine, with the ways a fetch can fail.
struct RemoteServerTest : CloudTest {
    // The routes are registered before the server starts. The short timeout keeps the hanging
    // route from slowing the tests.
    RemoteServerTest() {
        server->Get("/values", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(tunedValues, "application/json");
        });
        // The body is valid JSON, so only the status 500 can make this fetch fail.
        server->Get("/broken", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("{}", "application/json");
        });
        // Status 200 with JSON that breaks off after the comma, so the failure has to come from
        // parsing.
        server->Get("/bad", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"iv_frequency_limit": 9,)", "application/json");
        });
        // Well-formed JSON with status 200 but over 70000 bytes long, so only its size can be the
        // reason for refusal.
        server->Get("/large", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"pad": ")" + std::string(70000, 'x') + R"("})", "application/json");
        });
        // Holds the answer back for up to 300 x 10 ms, about 3 seconds, against a client timeout
        // of 0.5. Setting release ends the wait early.
        server->Get("/hang", [this](const httplib::Request&, httplib::Response& response) {
            for (int i = 0; i < 300 && !server.release; ++i)
                std::this_thread::sleep_for(10ms);
            response.set_content(tunedValues, "application/json");
        });
        server.Start();
        Backend::Settings().requestTimeoutSeconds = 0.5;
    }

    /// Runs frames in real time, since the server does not follow the engine's clocks.
    bool RunRealUntilNoted(const std::string& note) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // The two calls must refer to the same list for the iterators to be comparable, so Notes
        // has to return a reference.
        while (std::ranges::find(Notes(), note) == Notes().end()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            RunFrames(1);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // As a member it is built before the constructor body that adds the routes, and destroyed
    // before the CloudTest base.
    CampaignServer server;
};

TEST_F(RemoteServerTest, FetchesFromTheServer) {
    Backend::Settings().remoteConfigUrl = server.Url("/values");
    LoadCloud(consumers);
    ASSERT_TRUE(RunRealUntilNoted("remote ready"));
    RunFrames(2);
    EXPECT_THAT(Notes(), testing::Contains("limit 9"));
    // One request serves all the fetch components, which read the loaded values instead of asking
    // the server again.
    EXPECT_EQ(server.Requests("GET", "/values").size(), 1u);
}

TEST_F(RemoteServerTest, AFailedFetchIsStillReadyWithTheDefaults) {
    for (const std::string path : {"/broken", "/bad", "/large", "/hang"}) {
        SCOPED_TRACE(path);
        // Taken before the fetch so that only the increase counts, whatever earlier rounds have
        // logged.
        const int warned = Logged("Remote values were not fetched");
        Restart();
        Notes().clear();
        // Set again after each Restart, so the timeout does not depend on the constructor's
        // setting surviving it.
        Backend::Settings().requestTimeoutSeconds = 0.5;
        Backend::Settings().remoteConfigUrl = server.Url(path);
        LoadCloud(consumers);
        ASSERT_TRUE(RunRealUntilNoted("remote ready"));
        RunFrames(2);
        // No consumer leaves a note, not even for /hang, whose late answer carries good values.
        EXPECT_EQ(Notes(),
                  (std::vector<std::string>{"sign-in success", "cloud success, crash reports on", "remote ready"}));
        EXPECT_EQ(Logged("Remote values were not fetched"), warned + 1);
        // Five children give five errors. The A/B component asks for two parameters but stops at
        // the first missing one, so there is no sixth.
        EXPECT_EQ(TakeErrors().size(), 5u) << "each fetch component reports its first missing value";
    }
}

// Plain http is accepted only for 127.0.0.1. A refused address does not block the start: "remote
// ready" still comes, and one log line gives the reason.
TEST_F(CloudTest, AnAddressOtherThanHttpsOrTheLoopbackIsRefused) {
    Backend::Settings().remoteConfigUrl = "http://example.org/values";
    LoadCloud();
    ASSERT_TRUE(RunUntilNoted("remote ready"));
    EXPECT_EQ(Logged("neither https nor http on 127.0.0.1"), 1);
}

} // namespace
} // namespace Testing
