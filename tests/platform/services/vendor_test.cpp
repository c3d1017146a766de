#include "support/engine_test.h"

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
    attribution.Record("dropped");
    EXPECT_FALSE(attribution.IsInitialized());

    std::vector<std::string> posted;
    attribution.Initialize({.appId = "crewmoor",
                            .appVersion = "1.0",
                            .customize = [](AttributionEvent& event) { event.SetParameter("GameMode", "NORMAL"); },
                            .posted = [&](const AttributionEvent& event) { posted.push_back(event.name); }});
    attribution.Record("UserInfo", {{"Age", "30"}, {"GameMode", "old"}});
    attribution.Record("Ad_Displayed");
    EXPECT_EQ(posted, (std::vector<std::string>{"UserInfo", "Ad_Displayed"}));

    Restart();
    Vendor::Attribution().Initialize({});
    Vendor::Attribution().Record("CrossPromotion_Click", {{"CampaignId", "7"}});

    const std::string text = Files::Read(DataDir() / "attribution.jsonl").value_or("");
    std::vector<Json> lines;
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

} // namespace
} // namespace Testing
