/*
 * Checks the helpers under the cross-promotion client one at a time, with small tables of input
 * and expected answer where the rules branch. The token, the configuration and the advertising
 * source are set through static calls, so the tests that set them clear them again as their last
 * step. What the client stores between calls is checked through its effects: a header on a
 * request, a preference key, or how often the system was asked.
 */
#include "crosspromo/client.h"
#include "platform/services/vendor.h"
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace QCrosspromo;
using Services::MediaService;

using HelpersTest = EngineTest;

TEST_F(HelpersTest, StoreCampaignsMapToTheServersAttributionSources) {
    // An empty source falls back on the medium, whose case matters: "organic" is known, "Organic"
    // gives playstore-unknown. A known source can outrank the medium, as AdWords with "organic"
    // still yields playstore-ads.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases{
        {"", "organic", "playstore-organic"},
        {"", "Organic", "playstore-unknown"},
        {"Crosspromo", "cpc", "qcrosspromo"},
        {"GooglePlay", "cpc", "playstore-paid"},
        {"google-play", "organic", "playstore-organic"},
        {"fb", "", "playstore-facebook"},
        {"AdWords", "organic", "playstore-ads"},
        {"Xiaomi", "", "playstore-xiaomi"},
    };
    for (const auto& [source, medium, expected] : cases)
        EXPECT_EQ(DetermineAttributionSource(source, medium), expected) << source << " " << medium;
}

TEST_F(HelpersTest, QueriesAreDecodedAndMalformedPartsLeftOut) {
    // Both leading question marks are skipped, "broken" has no equals sign and "x=1=2" has two, so
    // both are dropped. The later "a" wins, which leaves two entries. The escaped %26 must be
    // decoded after the split, or the referrer would break into separate parameters; parsing its
    // value again gives the inner ones.
    const auto query = ParseQueryString("??a=1&referrer=tracking_token%3Dxyz%26utm_source%3Dfb&broken&x=1=2&a=2");
    EXPECT_EQ(query.size(), 2u);
    EXPECT_EQ(query.at("a"), "2");
    EXPECT_EQ(ParseQueryString(query.at("referrer")).at("tracking_token"), "xyz");
    EXPECT_TRUE(ParseQueryString("").empty());
    EXPECT_EQ(ParseQueryString("tracking_token=a+b%2Bc%20d").at("tracking_token"), "a+b+c d")
        << "only percent escapes are decoded";
}

TEST_F(HelpersTest, TheTokenGoesOnlyToTheServersOwnOrigin) {
    // The capital C in the configured host, against lower case in the table, shows that host names
    // are compared without regard to case.
    Content::Provide("crosspromo/config.json", R"({"serverUrl": "https://Campaigns.example.org"})");
    Load("- {name: Config, components: [ConfigManager]}");
    QCrosspromo::Utilities::TokenManager::StoreToken("abc");
    // Scheme, host and port must all match, with 443 counting as the default for https. The
    // configured name as a mere prefix, inside the query or before an @ does not make it the host.
    const std::vector<std::pair<std::string, bool>> cases{
        {"https://campaigns.example.org/media/a.png", true},
        {"https://campaigns.example.org:443/media/a.png", true},
        {"http://campaigns.example.org/media/a.png", false},
        {"https://campaigns.example.org:8443/media/a.png", false},
        {"https://campaigns.example.org.evil.test/a.png", false},
        {"https://evil.test/?https://campaigns.example.org", false},
        {"https://campaigns.example.org@evil.test/a.png", false},
        {"file:///etc/passwd", false},
    };
    for (const auto& [url, authorised] : cases)
        EXPECT_EQ(QCrosspromo::Utilities::Authorized(HttpRequest::Get(url)).Header("Authorization"),
                  authorised ? "Bearer abc" : "")
            << url;
    QCrosspromo::Utilities::TokenManager::ClearToken();
    ConfigManager::Forget();
}

TEST_F(HelpersTest, ACachedVideoIsKeptOnlyWithAKnownHeaderAndEnoughBytes) {
    std::filesystem::create_directories(MediaService::CacheFolder());
    // The header goes in after the first four bytes, and replacing equal lengths keeps the file at
    // exactly the requested size. Each call overwrites the same probe file, so its result has to
    // be checked before the next call.
    const auto file = [](std::string_view header, std::size_t size) {
        std::string bytes(size, '\0');
        bytes.replace(4, header.size(), header);
        const std::filesystem::path path = MediaService::CacheFolder() / "probe.mp4";
        Files::Write(path, bytes);
        return path;
    };
    EXPECT_TRUE(MediaService::IsValidVideoFile(file("ftypmp42", 10240)));
    EXPECT_TRUE(MediaService::IsValidVideoFile(file("moov", 20000)));
    // One byte below the accepted 10240, with the same header, so the size alone decides here.
    EXPECT_FALSE(MediaService::IsValidVideoFile(file("ftypmp42", 10239)));
    EXPECT_FALSE(MediaService::IsValidVideoFile(file("ftypisom", 20000)));
    EXPECT_FALSE(MediaService::IsValidVideoFile(MediaService::CacheFolder() / "absent.mp4"));

    EXPECT_EQ(MediaService::CacheFileOf("http://a.test/V.mp4"), MediaService::CacheFileOf("http://a.test/V.mp4"));
    EXPECT_NE(MediaService::CacheFileOf("http://a.test/V.mp4"), MediaService::CacheFileOf("http://a.test/v.mp4"));
    // Dots and slashes in the address must not lead the cached file out of the cache folder.
    EXPECT_EQ(MediaService::CacheFileOf("http://a.test/../../x").parent_path(), MediaService::CacheFolder());
}

struct AdvertisingId final : IAdvertisingId {
    std::optional<AdvertisingIdentity> identity;
    int asked = 0;
    Task<std::optional<AdvertisingIdentity>> Fetch() override {
        ++asked;
        co_return identity;
    }
};

TEST_F(HelpersTest, TheAdvertisingIdentifierIsKeptOnceTheSystemLendsOne) {
    const Shared<AdvertisingId> system = MakeShared<AdvertisingId>();
    Vendor::SetAdvertisingId(system);
    QCrosspromo::Services::AdvertisementIdProvider provider;
    std::vector<std::string> answers;
    const auto ask = [&] {
        // No frames are run between asking and checking, so the answer has to arrive before
        // GetAdvertisementId returns.
        provider.GetAdvertisementId([&](std::string id, std::string type) { answers.push_back(id + "/" + type); },
                                    false);
    };

    system->identity = AdvertisingIdentity{"g-1", "gaid", true};
    ask();
    EXPECT_FALSE(Preferences::Has("qcp_ad_id")) << "limited tracking stores nothing";
    system->identity = AdvertisingIdentity{"g-1", "gaid", false};
    ask();
    ask();
    EXPECT_EQ(answers, (std::vector<std::string>{"/", "g-1/GAID", "g-1/GAID"}));
    // Of three calls, the first finds tracking limited and stores nothing, the second asks again
    // and stores, and the third is served from the store.
    EXPECT_EQ(system->asked, 2) << "the stored identifier is answered without asking";
    Vendor::SetAdvertisingId(nullptr);
}

} // namespace
} // namespace Testing
