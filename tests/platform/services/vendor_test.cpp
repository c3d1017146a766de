/*
 * The tests cover the default vendor services: the ones that only answer that nothing is
 * available, and the attribution and backend services that append JSON lines to files in the data
 * folder. Events are sent through the service interfaces, and the files are then read back and
 * parsed line by line. The last test calls the log writer directly to check how a file rolls over
 * by size.
 */
#include "support/engine_test.h"

#include "platform/services/analytics_log.h"
#include "platform/services/vendor.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"

namespace Testing {
namespace {

class VendorTest : public EngineTest {};

TEST_F(VendorTest, OursHasNoStoreNoAdvertisingIdentifierAndNoInstallReferrer) {
    const StoreReviewFlow flow = Await(Vendor::StoreReview().RequestFlow());
    EXPECT_EQ(flow.status, StoreReviewStatus::NoStore);
    EXPECT_EQ(Await(Vendor::StoreReview().LaunchFlow(flow)), StoreReviewStatus::NoStore);
    EXPECT_EQ(Await(Vendor::AdvertisingId().Fetch()), std::nullopt);
    const InstallReferrerDetails referrer = Await(Vendor::InstallReferrer().Fetch());
    EXPECT_EQ(referrer.status, InstallReferrerStatus::Unavailable);
    EXPECT_EQ(referrer.referrer, "");
}

TEST_F(VendorTest, AttributionRecordsItsEventsInTheDataFolderOnceInitialized) {
    IAttribution& attribution = Vendor::Attribution();
    // An event recorded before Initialize() is dropped, not queued: the file read below has three
    // lines, and this would have been a fourth.
    attribution.Record("dropped");
    EXPECT_FALSE(attribution.IsInitialized());

    std::vector<std::string> posted;
    attribution.Initialize({.appId = "crewmoor",
                            .appVersion = "1.0",
                            .customize = [](AttributionEvent& event) { event.SetParameter("GameMode", "NORMAL"); },
                            .posted = [&](const AttributionEvent& event) { posted.push_back(event.name); }});
    // The customize callback runs after the event's own parameters are set, so "GameMode" changes
    // from "old" to "NORMAL".
    attribution.Record("UserInfo", {{"Age", "30"}, {"GameMode", "old"}});
    attribution.Record("Ad_Displayed");
    // No frame has run since Record(), so the posted callback is called from within it.
    EXPECT_EQ(posted, (std::vector<std::string>{"UserInfo", "Ad_Displayed"}));

    // After a restart the file is appended to, not begun anew. No customize callback is given this
    // time, so the third event holds only its own parameters.
    Restart();
    Vendor::Attribution().Initialize({});
    Vendor::Attribution().Record("CrossPromotion_Click", {{"CampaignId", "7"}});

    const std::string text = Files::Read(DataDir() / "attribution.jsonl").value_or("");
    std::vector<Json> lines;
    // Only text that ends in a newline counts as a line. For "a\nb\n" the rounds take "a" and "b",
    // and the search from 4 finds nothing and ends the loop.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(Json::Parse(text.substr(start, end - start)));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"].AsString(), "UserInfo");
    EXPECT_EQ(lines[0]["parameters"].Dump(), R"({"Age":"30","GameMode":"NORMAL"})");
    EXPECT_EQ(lines[1]["parameters"].Dump(), R"({"GameMode":"NORMAL"})");
    EXPECT_EQ(lines[2]["event"].AsString(), "CrossPromotion_Click");
    EXPECT_EQ(lines[2]["parameters"].Dump(), R"({"CampaignId":"7"})");
    EXPECT_TRUE(DateTime::ParseIso8601(lines[2]["time"].AsString()));
}

TEST_F(VendorTest, TheBackendWritesEachEventTypedAsSentAndNothingWhileCollectionIsOff) {
    IBackend& backend = Vendor::Backend();
    EXPECT_TRUE(backend.AnalyticsCollectionEnabled());
    // Each parameter keeps its type through the key its value is written under: "text", "float" or
    // "int". A zero is written, not left out.
    backend.LogAnalyticsEvent("ad_impression",
                              {{"ad_format", std::string("IV")}, {"value", 0.0012}, {"zero", std::int64_t{0}}});
    backend.SetAnalyticsCollectionEnabled(false);
    backend.LogAnalyticsEvent("dropped");
    backend.SetAnalyticsCollectionEnabled(true);
    // Engine events go to the same file as those of the backend and are told apart by "service".
    EngineAnalytics::CustomEvent("engine_event", {{"Door", "open"}});

    const std::string text = Files::Read(DataDir() / "analytics.jsonl").value_or("");
    const std::size_t firstEnd = text.find('\n');
    ASSERT_NE(firstEnd, std::string::npos);
    const Json first = Json::Parse(text.substr(0, firstEnd));
    EXPECT_EQ(first["service"].AsString(), "backend");
    EXPECT_EQ(first["event"].AsString(), "ad_impression");
    EXPECT_EQ(first["parameters"].Dump(),
              R"([{"name":"ad_format","text":"IV"},{"name":"value","float":0.0012},{"name":"zero","int":0}])");
    EXPECT_TRUE(DateTime::ParseIso8601(first["time"].AsString()));
    // The 2 stands for the newlines after the first and second lines: in "ab\ncd\n" this takes 6 -
    // 2 - 2 = 2 characters from index 3, "cd". A third line would stay in the substring and fail
    // to parse.
    const Json second = Json::Parse(text.substr(firstEnd + 1, text.size() - firstEnd - 2));
    EXPECT_EQ(second["service"].AsString(), "engine");
    EXPECT_EQ(second["parameters"].Dump(), R"([{"name":"Door","text":"open"}])");
    EXPECT_EQ(text.find("dropped"), std::string::npos);
}

TEST_F(VendorTest, AFileRollsOverAtOneMebibyteKeepingOneOlderFile) {
    const std::string line(1000, 'x');
    const std::string overflowing(600, 'y');
    const auto size = [&](std::string_view name) { return std::filesystem::file_size(DataDir() / name); };
    // Each line takes 1001 bytes with its newline, so 1047 lines make 1,048,047 bytes, 529 below 1
    // MiB.
    const auto fill = [&] {
        for (int i = 0; i < 1047; ++i)
            AnalyticsLog::AppendLine(AnalyticsLog::attributionFile, line);
    };
    fill();
    EXPECT_EQ(size("attribution.jsonl"), 1047u * 1001u) << "just under 1 MiB";
    // This needs 601 bytes where 529 are left, so the full file is moved aside first and the line
    // starts a new one.
    AnalyticsLog::AppendLine(AnalyticsLog::attributionFile, overflowing);
    EXPECT_EQ(Files::Read(DataDir() / "attribution.jsonl"), overflowing + "\n");
    EXPECT_EQ(size("attribution.1.jsonl"), 1047u * 1001u);
    // The current file already holds 601 bytes, so the last of these lines would bring it to
    // 1,048,648 and causes the second roll-over.
    fill();
    EXPECT_EQ(Files::Read(DataDir() / "attribution.1.jsonl").value_or("").substr(0, 600), overflowing)
        << "the second roll-over replaces the first one's file";
    EXPECT_LE(size("attribution.jsonl"), AnalyticsLog::rollOverBytes);
}

} // namespace
} // namespace Testing
