#include "analytics_fixture.h"

#include <cmath>
#include <limits>

namespace Testing {
namespace {

// Puts doubles behind the advert, campaign and settings interfaces. A test resolves the interface
// and raises its event directly, or casts back to the double to set a field such as the placement
// or the difficulty mode.
class AnalyticsTestDoubles final : public Installer {
public:
    COMPONENT(AnalyticsTestDoubles, Installer);

    void InstallBindings(Container& container) override {
        container.Bind<IAdsIVCallbacks>().To<TestIVCallbacks>();
        container.Bind<IAdsRVCallbacks>().To<TestRVCallbacks>();
        container.Bind<IAdsAOACallbacks>().To<TestAOACallbacks>();
        container.Bind<IAdsIVDisplayer>().To<TestIVDisplayer>();
        container.Bind<IAdsRVDisplayer>().To<TestRVDisplayer>();
        container.Bind<IAdsAOADisplayer>().To<TestAOADisplayer>();
        container.Bind<ICampaignManager>().To<TestCampaignManager>();
        container.Bind<ISettings>().To<TestSettings>();
    }
};

using Ignore = List<std::string>;

// Names in the ignore list are compared whole and with their case: "backendanalytics" silences
// nobody, while "BackendAnalytics" silences the backend alone.
TEST_F(AnalyticsTest, TheFanOutSkipsOnlyServicesNamedExactly) {
    LoadAnalytics();
    const Ref<CloudAnalyticsBase> backend = ServiceNamed("BackendAnalytics");
    const Ref<CloudAnalyticsBase> attribution = ServiceNamed("AttributionAnalytics");
    ASSERT_TRUE(backend && attribution);
    // The cast brings the concrete service to the interface type that the manager's list holds, so
    // that two pointers of the same type are compared.
    EXPECT_EQ(Resolve<AnalyticsManager>()->AnalyticsServices()[0].Get(), static_cast<ICloudAnalytics*>(backend.Get()))
        << "the backend is bound first";
    // One ignore list and the number of events that each of the two services should gain from it,
    // 0 or 1.
    struct Case {
        Ignore ignore;
        int backend;
        int attribution;
    };
    for (const Case& test : std::vector<Case>{{{}, 1, 1},
                                              {{"Nobody"}, 1, 1},
                                              {{"backendanalytics"}, 1, 1},
                                              {{"BackendAnalytics"}, 0, 1},
                                              {{"BackendAnalytics", "AttributionAnalytics"}, 0, 0}}) {
        SCOPED_TRACE(test.ignore.Count());
        // The services and the log live through the whole loop, so a row is judged by the growth
        // since these counts and not by totals, which also hold the earlier rows.
        const int backendBefore = backend->LogEvents().Count();
        const int attributionBefore = attribution->LogEvents().Count();
        const int linesBefore = Logged("LOGEVENT(parameter):Spread");
        Manager()->LogEvent("Spread", test.ignore);
        EXPECT_EQ(backend->LogEvents().Count() - backendBefore, test.backend);
        EXPECT_EQ(attribution->LogEvents().Count() - attributionBefore, test.attribution);
        // A service logs its own line for an event it takes, so the growth is the sum of the two:
        // ignoring the backend gives 0 + 1 = 1, ignoring both gives 0.
        EXPECT_EQ(Logged("LOGEVENT(parameter):Spread") - linesBefore, test.backend + test.attribution);
    }
}

TEST_F(AnalyticsTest, EachFormIsKeptLoggedDeliveredAndToldInItsOwnWay) {
    LoadAnalytics();
    const Ref<CloudAnalyticsBase> backend = ServiceNamed("BackendAnalytics");
    std::vector<std::string> simple;
    // Addresses are kept instead of copies because the check is for identity. They are compared
    // but never followed, since the map made for the call is gone by then.
    std::vector<const AnalyticsParameters*> maps;
    for (const Ref<ICloudAnalytics>& service : Context()->ResolveAll<ICloudAnalytics>()) {
        // The callbacks write into locals of this test by reference, so these events must not be
        // raised after the test returns.
        service->OnLogSimpleEvent.Subscribe(&listener, [&](const std::string& name, const auto& parameter) {
            simple.push_back(name + "/" + parameter.value_or("none"));
        });
        service->OnLogDictionaryEvent.Subscribe(
            &listener, [&](const std::string&, const AnalyticsParameters& parameters) { maps.push_back(&parameters); });
    }
    Manager()->LogEvent("Single", "Score", 3, {});
    // With no parameter the listener gets an empty optional, which value_or turns into "none". The
    // attribution is ignored here, so there is one such entry against two for "Single".
    Manager()->LogEvent("Opened", Ignore{"AttributionAnalytics"});
    // The empty braces make a value that holds std::monostate, the form in which a parameter
    // without a value stays in the history.
    Manager()->LogEvent("Map", AnalyticsParameters{{"Number", std::int64_t{3}}, {"Missing", {}}}, {});

    EXPECT_EQ(simple, (std::vector<std::string>{"Single/Score", "Single/Score", "Opened/none"}))
        << "the parameter's name reaches listeners, its value does not";
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0], maps[1]) << "every service and listener has the one map that the manager was given";
    EXPECT_EQ(Logged("LOGEVENT:Single"), 2);
    EXPECT_EQ(Logged("LOGEVENT(parameter):Opened"), 1);
    EXPECT_EQ(Logged("LOGEVENT:Map"), 2);
    const List<LogEventInfo>& history = backend->LogEvents();
    // The backend is in none of the three ignore lists, so its history holds all three events in
    // the order sent: Single at 0, Opened at 1, Map at 2.
    ASSERT_EQ(history.Count(), 3);
    EXPECT_FALSE(history[0].data) << "a one-parameter event keeps no map";
    ASSERT_TRUE(history[2].data);
    EXPECT_TRUE(std::holds_alternative<std::monostate>((*history[2].data)[1].second));

    // The backend takes every value of a map as text; none is the empty text.
    const std::vector<Json> lines = JsonLines("analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["service"].AsString(), "backend");
    EXPECT_EQ(lines[0]["parameters"].Dump(), R"([{"name":"Score","text":"3"}])");
    EXPECT_EQ(lines[2]["parameters"].Dump(), R"([{"name":"Number","text":"3"},{"name":"Missing","text":""}])");
    // A Vector3 is refused with a logic_error, unlike the integer 3 above, which goes out as the
    // text "3".
    EXPECT_THROW(Manager()->LogEvent("Odd", "Where", Vector3(1, 2, 3), {}), std::logic_error);
}

/// Revenue reports of the three formats, and what reaches each file.
TEST_F(AnalyticsTest, RevenueReachesTheBackendTypedAsSentAndTheAttributionAsASummary) {
    LoadAnalytics();
    Campaigns()->Answer("", "");
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    Resolve<IAdsIVCallbacks>()->OnIVPayReceivedEvent({"STARTUP", "", 0, "exact", "USD", "MEDIATION"});
    Resolve<IAdsRVCallbacks>()->OnRVRewardAdPayReceivedEvent({"Hint", "LOFT", 0.0012, "estimated", "EUR", "MEDIATION"});
    Resolve<IAdsAOACallbacks>()->OnAOAPayReceivedEvent({"LAUNCH", "", 1, "exact", "USD", "MEDIATION"});
    // Not a number stands in for a revenue that no range test can accept, and the empty placement
    // tests the shorter list of names in the same report.
    Resolve<IAdsIVCallbacks>()->OnIVPayReceivedEvent({"", "", notANumber, "", "USD", "MEDIATION"});

    const std::vector<Json> backend = JsonLines("analytics.jsonl");
    std::vector<std::string> names;
    for (const Json& line : backend)
        names.push_back(line["event"].AsString());
    // A report gives a general name, one with the format and, if there is a placement, one with
    // that too. The four reports make 3 + 3 + 3 + 2 = 11 lines, so they begin at indexes 0, 3, 6
    // and 9. Revenues 0 and 0.0012 take the plain names, 1 and not a number the partial ones.
    EXPECT_EQ(names, (std::vector<std::string>{"ad_impression", "ad_impression_iv", "ad_impression_iv_STARTUP",
                                               "ad_impression", "ad_impression_rv", "ad_impression_rv_Hint",
                                               "ad_impression_partial", "ad_impression_partial_aoa",
                                               "ad_impression_partial_aoa_LAUNCH", "ad_impression_partial",
                                               "ad_impression_partial_iv"}))
        << "an empty placement sends two events";
    // A revenue of 0 is a full report, not a partial one: it is sent as the float 0.0 with its
    // currency. The partial form differs in type as well, with the integer 0.
    EXPECT_EQ(backend[0]["parameters"].Dump(),
              R"([{"name":"ad_platform","text":"MEDIATION"},{"name":"ad_format","text":"IV"},)"
              R"({"name":"value","float":0.0},{"name":"currency","text":"USD"}])");
    EXPECT_EQ(backend[3]["parameters"].AsArray()[2].Dump(), R"({"name":"value","float":0.0012})");
    EXPECT_EQ(backend[6]["parameters"].Dump(),
              R"([{"name":"ad_platform","text":"MEDIATION"},{"name":"ad_format","text":"AOA"},)"
              R"({"name":"value","int":0},{"name":"currency","text":""}])")
        << "a revenue of 1 is partial: the integer 0 and no currency";
    EXPECT_EQ(backend[9]["parameters"].AsArray()[2].Dump(), R"({"name":"value","int":0})") << "not a number is partial";

    const std::vector<Json> attribution = JsonLines("attribution.jsonl");
    ASSERT_EQ(attribution.size(), 5u);
    EXPECT_EQ(attribution[1]["event"].AsString(), "Ad_Impression");
    // Full summaries write the revenue with eight decimals, so 0.0012 becomes "0.00120000".
    // Partial ones keep the short text of the number that came in, here "1" and "NaN", although
    // the backend was sent 0 for both.
    EXPECT_EQ(Attribute(attribution[1], "Revenue"), "0.00000000");
    EXPECT_EQ(Attribute(attribution[2], "Revenue"), "0.00120000");
    EXPECT_EQ(Attribute(attribution[2], "Info"), "LOFT");
    EXPECT_EQ(attribution[3]["event"].AsString(), "Ad_Impression_Partial_Info");
    EXPECT_EQ(Attribute(attribution[3], "Revenue"), "1");
    EXPECT_EQ(Attribute(attribution[4], "Revenue"), "NaN");
    EXPECT_EQ(Attribute(attribution[4], "Placement"), "") << "the summary keeps its empty placement";
    EXPECT_EQ(Logged("LOGEVENT:ad_impression"), 0) << "the direct events pass by the manager";
}

// An outcome sends three names from the most to the least specific, the reverse of the order used
// for revenue.
TEST_F(AnalyticsTest, AdvertOutcomesNameTheLatestDisplaysPlacementAndReachOnlyTheBackend) {
    LoadAnalytics();
    Campaigns()->Answer("GAID", "ad-1");
    // No placement has been set on the rewarded displayer, so the first name ends in a bare
    // underscore. An empty placement does not drop that name here, as it does for revenue.
    Resolve<IAdsRVCallbacks>()->OnRVErrorEvent(3);
    // An attempt takes its placement from the event itself, "LOSE_LIFE", and the reason "TooSoon"
    // shows in none of the names.
    Resolve<IAdsIVDisplayer>()->OnDisplayAdAttemptEvent("LOSE_LIFE", "TooSoon");
    // The closed event carries no placement, so the name is built from what the displayer holds at
    // that moment. It has to be set before the event is raised.
    Resolve<IAdsIVDisplayer>().As<TestIVDisplayer>()->placement = "STARTUP";
    Resolve<IAdsIVCallbacks>()->OnIVClosedEvent();
    Resolve<IAdsAOACallbacks>()->OnAOAErrorEvent(1);
    EXPECT_EQ(EventNames("analytics.jsonl"),
              (std::vector<std::string>{"Ad_Failed_RV_", "Ad_Failed_RV", "Ad_Failed", "Ad_Attempted_IV_LOSE_LIFE",
                                        "Ad_Attempted_IV", "Ad_Attempted", "Ad_Displayed_IV_STARTUP", "Ad_Displayed_IV",
                                        "Ad_Displayed", "Ad_Failed_AOA_", "Ad_Failed_AOA", "Ad_Failed"}));
    // The identifier was answered at the start, so the attribution could have written. That
    // UserInfo stands alone shows that the outcomes were kept from it.
    EXPECT_EQ(EventNames("attribution.jsonl"), std::vector<std::string>{"UserInfo"});
}

TEST_F(AnalyticsTest, CrossPromotionEventsCarryTheirParametersInOrder) {
    LoadAnalytics();
    Campaigns()->Answer("GAID", "ad-1");
    Campaign campaign;
    campaign.id = "c7";
    campaign.name = "Lighthouse";
    campaign.package_name = "com.example.lighthouse";
    TestCampaignManager& manager = *Campaigns();
    manager.OnImpressionTracked(campaign, "LAUNCH");
    manager.OnImpressionClicked(campaign, "tok", "LAUNCH");
    InstallVerifyTrack plain("tok", "device", "com.example.lighthouse");
    plain.SetCampaignData("c7", "Lighthouse");
    manager.OnInstallReferrerReceived(plain);
    // A copy, so the second report differs from the first in the verification response alone, and
    // the reward attributes can come from nowhere else.
    InstallVerifyTrack rewarded = plain;
    rewarded.SetInstallVerifyResponse({.reward_status = "granted", .reward_item_id = "coins"});
    manager.OnInstallReferrerReceived(rewarded);

    // Collects the parameter names in the order in which the parsed object lists them. The
    // comparisons below are on ordered vectors, so a changed order fails just as a missing name
    // does.
    const auto keys = [](const Json& line) {
        std::vector<std::string> names;
        for (const auto& [name, value] : line["parameters"].AsObject())
            names.push_back(name);
        return names;
    };
    const std::vector<Json> lines = JsonLines("attribution.jsonl");
    // UserInfo, the impression, the click and the two install reports: 1 + 1 + 1 + 2 = 5.
    ASSERT_EQ(lines.size(), 5u);
    const std::vector<std::string> custom{"TolUID", "AdPlatformVersion", "GameMode"};
    // Takes the list by value and appends the three customized names, which come after an event's
    // own parameters in every line compared here.
    const auto with = [&](std::vector<std::string> names) {
        names.insert(names.end(), custom.begin(), custom.end());
        return names;
    };
    EXPECT_EQ(keys(lines[1]),
              with({"ImpressionType", "PlacementName", "CampaignId", "CampaignName", "CampaignPackageName"}));
    EXPECT_EQ(keys(lines[2]), with({"ImpressionType", "PlacementName", "CampaignId", "CampaignName",
                                    "CampaignPackageName", "TrackingToken"}));
    EXPECT_EQ(keys(lines[3]), with({"CampaignId", "CampaignName", "ImpressionType", "TrackingToken", "DeviceId",
                                    "CampaignPackageName", "AttributionSource", "AttributionDataJson"}));
    EXPECT_EQ(Attribute(lines[4], "RewardId"), "coins");
    EXPECT_EQ(Attribute(lines[4], "RewardStatus"), "granted");
    EXPECT_EQ(EventNames("analytics.jsonl"), std::vector<std::string>{}) << "the backend hears none of them";
}

// An event from before the identifier is lost to the attribution file rather than held back for
// later.
TEST_F(AnalyticsTest, AttributionDropsWhatComesBeforeTheIdentifierThenCustomizesEveryLine) {
    LoadAnalytics();
    Manager()->LogEvent("Early", AnalyticsParameters{}, {});
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "attribution.jsonl"));
    // The first answer triggers UserInfo with "UNKNOWN" and "-" in place of the empty strings. The
    // second sends no further UserInfo, but "ad-2" shows in the lines that follow.
    Campaigns()->Answer("", "");
    Campaigns()->Answer("GAID", "ad-2");
    Resolve<ISettings>().As<TestSettings>()->mode = Tolbarrows::Data::DifficultyMode::Hard;
    Manager()->LogEvent("Later", AnalyticsParameters{{"Missing", {}}}, {});
    // A mode outside the named values is written as its number, so 7 gives "7" where Hard gives
    // "HARD".
    Resolve<ISettings>().As<TestSettings>()->mode = static_cast<Tolbarrows::Data::DifficultyMode>(7);
    Manager()->LogEvent("Named", Ignore{});

    const std::vector<Json> lines = JsonLines("attribution.jsonl");
    ASSERT_EQ(lines.size(), 3u) << "one UserInfo, and nothing of the early event";
    EXPECT_EQ(lines[0]["event"].AsString(), "UserInfo");
    EXPECT_EQ(Attribute(lines[0], "TolUIDType"), "UNKNOWN");
    EXPECT_EQ(Attribute(lines[0], "TolUID"), "-");
    EXPECT_EQ(Attribute(lines[0], "GameMode"), "EASY");
    EXPECT_EQ(Attribute(lines[1], "TolUID"), "ad-2") << "the identifier is read as each line goes out";
    EXPECT_EQ(Attribute(lines[1], "Missing"), "");
    EXPECT_EQ(Attribute(lines[1], "GameMode"), "HARD");
    EXPECT_EQ(Attribute(lines[1], "AdPlatformVersion"), "house-1");
    EXPECT_EQ(Attribute(lines[2], "GameMode"), "7");
    EXPECT_EQ(Logged("LOGEVENT:UserInfo"), 0) << "UserInfo passes by the history and the listeners";
}

TEST_F(AnalyticsTest, WithoutCredentialsTheAttributionLogsOneErrorAndWritesNothing) {
    // Provided before the load, so that the scene starts with a credentials asset that has a type
    // and no values.
    Content::Provide("data/AttributionCredentials.yaml", "type: AttributionExtraInfoAsset\n");
    LoadAnalytics();
    Campaigns()->Answer("GAID", "ad-3");
    Manager()->LogEvent("Lost", Ignore{});
    // Both the identifier's answer and the event have passed by now, and still there is a single
    // error. The backend's line below shows that the failure stays within the attribution.
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("AttributionCredentials"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "attribution.jsonl"));
    EXPECT_EQ(EventNames("analytics.jsonl"), std::vector<std::string>{"Lost"});
}

TEST_F(AnalyticsTest, TheCustomizeCallbackOutlivingItsComponentDoesNothing) {
    LoadAnalytics();
    Campaigns()->Answer("GAID", "ad-4");
    ServiceNamed("AttributionAnalytics")->Owner().Destroy();
    RunFrames(1);
    // The attribution service lasts for the run and still holds the callback of the destroyed component.
    Vendor::Attribution().Record("Later");
    const std::vector<Json> lines = JsonLines("attribution.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Attribute(lines[0], "GameMode"), "EASY");
    EXPECT_EQ(lines[1]["event"].AsString(), "Later");
    EXPECT_FALSE(lines[1]["parameters"].Has("GameMode"));
}

// A subscription left behind by the destroyed module would report the revenue a second time and
// give six names instead of three.
TEST_F(AnalyticsTest, AnAdvertsModuleMadeAgainReportsEachRevenueOnce) {
    LoadAnalytics();
    At("/Analytics")->Destroy();
    RunFrames(1);
    Load("- {name: AnalyticsAgain, components: [AnalyticsModuleAds]}");
    Resolve<IAdsIVCallbacks>()->OnIVPayReceivedEvent({"STARTUP", "", 0.5, "exact", "USD", "MEDIATION"});
    EXPECT_EQ(EventNames("analytics.jsonl"),
              (std::vector<std::string>{"ad_impression", "ad_impression_iv", "ad_impression_iv_STARTUP"}));
}

TEST_F(AnalyticsTest, CustomEventComponentsReachOnlyTheBackendByDefault) {
    // Panel starts inactive, so neither of its events is sent by the load. Level is active and
    // sends its start event during the load, before the identifier is answered.
    LoadAnalytics(R"(
- name: Panel
  active: false
  components:
    - CloudAnalyticsCustomEventOnEnable: {customEventName: Panel_Open}
    - CloudAnalyticsCustomEventOnDisable: {customEventName: Panel_Close}
- name: Level
  components:
    - CloudAnalyticsCustomEventOnStart: {customEventName: Level_Start, ignoreAnalyticsID: BackendAnalytics}
)");
    Campaigns()->Answer("GAID", "ad-5");
    At("/Panel")->SetActive(true);
    At("/Panel")->SetActive(false);
    EXPECT_EQ(EventNames("analytics.jsonl"), (std::vector<std::string>{"Panel_Open", "Panel_Close"}));
    // The history keeps an event even when no line is written for it. The two panel events are
    // missing from it because their components leave the attribution out unless told otherwise.
    EXPECT_EQ(ServiceNamed("AttributionAnalytics")->LogEvents().Count(), 1) << "the level's start, dropped early";
}

// This service shares analytics.jsonl with the backend, and its lines are told apart by "engine"
// in the service field. The prefix goes on event names and not on parameter names: "Door" becomes
// "cm_Door" while "Count" stays.
TEST_F(AnalyticsTest, TheEngineSideServiceWritesUnderItsPrefixAndKeepsJsonOnRequest) {
    LoadAnalytics(R"(
- name: Engine
  components: [{AnalyticsService: {eventsToJson: true, prefix: "cm_"}}]
)");
    const Ref<Tolbarrows::Analytics::IAnalyticsService> service =
        Get<Tolbarrows::Analytics::IAnalyticsService>("/Engine");
    service->CustomEvent("Door", {{"Count", std::int64_t{2}}});
    service->SimpleEvent("Quit");
    const std::vector<Json> lines = JsonLines("analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["service"].AsString(), "engine");
    EXPECT_EQ(lines[0]["event"].AsString(), "cm_Door");
    EXPECT_EQ(lines[0]["parameters"].Dump(), R"([{"name":"Count","text":"2"}])");
    // The operation logs the events kept so far as one JSON text, in the order sent. An event
    // without parameters has an empty fields list there.
    CallOperation(*service, "DebugJSON");
    EXPECT_EQ(
        Logged(R"(Analytics={"AllEvents":[{"eventName":"cm_Door","fields":[{"parameterName":"Count","value":"2"}]},)"
               R"({"eventName":"cm_Quit","fields":[]}]})"),
        1);
}

TEST_F(AnalyticsTest, TheShippedLauncherSendsUserInfoFirstAndTheABTestToTheBackend) {
    // The flag is static and outlasts a test, so it is cleared before the launcher starts;
    // otherwise a value left by an earlier test would carry over.
    Tolbarrows::Data::PersistentSettings::adsInitialized = false;
    UseApplication();
    LoadScene("GameLauncherScene");
    // Reads the file afresh at each poll, because the event is written while the frames run.
    const auto backendHas = [&](const std::string& name) {
        const std::vector<std::string> names = EventNames("analytics.jsonl");
        return std::ranges::find(names, name) != names.end();
    };
    ASSERT_TRUE(RunUntil([&] { return backendHas("AB_Test"); }, 15));
    // Runs on after the AB_Test event, so that later lines are in both files before they are
    // checked.
    Run(2);
    for (const Json& line : JsonLines("analytics.jsonl"))
        if (line["event"].AsString() == "AB_Test")
            EXPECT_EQ(line["parameters"].Dump(),
                      R"([{"name":"TestName","text":"first_chapter"},{"name":"Group","text":"A"}])");
    const std::vector<Json> lines = JsonLines("attribution.jsonl");
    // Has to stop the test on an empty file, since the next checks index the first line.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0]["event"].AsString(), "UserInfo");
    EXPECT_EQ(Attribute(lines[0], "TolUIDType"), "UNKNOWN");
    EXPECT_EQ(Attribute(lines[0], "TolUID"), "-");
    for (const Json& line : lines) {
        SCOPED_TRACE(line.Dump());
        EXPECT_TRUE(line["parameters"].Has("GameMode"));
        EXPECT_EQ(Attribute(line, "AdPlatformVersion"), "house-1");
    }
}

} // namespace
} // namespace Testing
