/*
 * Runs the cross-promotion client against real HTTP servers on the loopback address and checks
 * what it sends, shows, caches and logs. The main server plays the campaign service with canned
 * replies; the second stands for another origin, which must not receive the bearer token. A test
 * usually sets a reply, calls Launch and Initialize, and waits in RunReal for the expected state,
 * since replies come from other threads. Closing an interstitial loads the next campaign, and the
 * tests with lists of cases use that to move from case to case.
 */
#include "crosspromo/campaign_server.h"
#include "crosspromo/client.h"
#include "platform/canvas/controls.h"
#include "platform/input/device.h"
#include "platform/net/http.h"
#include "platform/services/vendor.h"
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"
#include "platform/video/video_player.h"

#include <stb_image_write.h>

#include <filesystem>
#include <set>

namespace Testing {
namespace {

using namespace std::chrono_literals;
using QCrosspromo::ConfigManager;
using QCrosspromo::Services::CampaignFromJson;
using QCrosspromo::Services::InterstitialService;
using QCrosspromo::Services::MediaService;

constexpr const char* token = "s3cret-bearer";

constexpr const char* scene = R"(
- name: Services
  components: [{GameModuleCrossPromotion: {campaignManager: template:crosspromo/campaign_manager}}]
)";

// Doubled braces are how fmt writes a literal brace. Both arguments go in without JSON escaping,
// so an address with a quote or a backslash would break the reply.
std::string Campaign(std::string_view mediaType, std::string_view address) {
    return fmt::format(R"({{"campaign": {{"id": "c1", "name": "Lamplighter", "media_type": "{}", "image_url": "{}",
        "redirect_url": "https://example.org/lamplighter", "package_name": "org.example.lamp"}}}})",
                       mediaType, address);
}

/// A video that the cache accepts: the shipped splash, under the brand that the cache check knows.
std::string CacheableVideo() {
    std::string video = Content::ReadFile("video/splash.mp4");
    // An MP4 file opens with four bytes of length, the letters ftyp and then the major brand, so
    // bytes 8 to 11 are the brand. The replacement has the same length, which leaves all later
    // offsets as they were.
    video.replace(8, 4, "mp42");
    return video;
}

// Hands the client the referrer text that a test has put in it, with status Ok and zero for the
// two remaining fields.
struct InstallReferrer final : IInstallReferrer {
    std::string referrer;
    Task<InstallReferrerDetails> Fetch() override {
        co_return InstallReferrerDetails{InstallReferrerStatus::Ok, referrer, 0, 0};
    }
};

/// The cross-promotion client against a campaign server on the loopback address, and a second server of another
/// origin that the campaign may name.
struct CampaignsTest : EngineTest {
    CampaignsTest() {
        // Both calls clear static state, which could otherwise carry an earlier test's
        // configuration or token into this one.
        ConfigManager::Forget();
        QCrosspromo::Utilities::TokenManager::ClearToken();
        server->Post("/api/v2/register", [this](const httplib::Request&, httplib::Response& response) {
            // The old value is compared, so with 2 the first two requests see 2 and 1 and fail,
            // and the third sees 0 and gets a token. The counter then runs on below zero, which
            // still means success, until a test sets it again.
            if (failedRegistrations-- > 0) {
                response.status = 500;
                return;
            }
            response.set_content(fmt::format(R"({{"player_id": "p7", "token": "{}"}})",
                                             longToken ? std::string(30000, 't') : std::string(token)),
                                 "application/json");
        });
        server->Get("/api/v3/campaign/crewmoor", [this](const httplib::Request&, httplib::Response& response) {
            const std::lock_guard lock(replyMutex);
            response.status = campaignStatus;
            response.set_content(campaignReply, "application/json");
        });
        server->Get("/media/picture.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(Content::ReadFile("ui/close.png"), "image/png");
        });
        server->Get("/media/elsewhere.png", [this](const httplib::Request&, httplib::Response& response) {
            // The other server has a different port and is therefore another origin. The client
            // may follow the redirect but must leave the Authorization header behind.
            response.set_redirect(other.Url("/picture.png"));
        });
        server->Get("/media/clip.mp4", [](const httplib::Request& request, httplib::Response& response) {
            // The suggested file name climbs out of its folder; the video test checks that new
            // files still land only in CrosspromoVideos.
            response.set_header("Content-Disposition", "attachment; filename=\"../../escaped.mp4\"");
            // httplib serves HEAD through the Get handler, so both methods come here. HEAD claims
            // one byte, which is not the length of the video that GET sends.
            if (request.method == "HEAD")
                response.set_header("Content-Length", "1");
            else
                response.set_content(CacheableVideo(), "video/mp4");
        });
        server->Get("/media/slow.png", [this](const httplib::Request&, httplib::Response& response) {
            // At most 300 waits of 10 ms, three seconds, far beyond the half-second time-out of
            // the failure test. release ends the loop early, or stopping the server would have to
            // wait for it.
            for (int wait = 0; wait < 300 && !server.release; ++wait)
                std::this_thread::sleep_for(10ms);
            response.set_content("late", "text/plain");
        });
        for (const char* path : {"/api/v2/track/impression", "/api/v2/rewards/claim"})
            server->Post(path, [](const httplib::Request&, httplib::Response& response) {
                response.set_content("{}", "application/json");
            });
        server->Post("/api/v2/track/click", [this](const httplib::Request&, httplib::Response& response) {
            const std::lock_guard lock(replyMutex);
            response.set_content(fmt::format(R"({{"store_url": "{}", "tracking_token": "tt-9"}})", storeUrl),
                                 "application/json");
        });
        server->Get("/api/v2/rewards/pending", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                R"({"rewards": [{"campaign_id": "c1", "reward_item_id": "ITWORKS", "tracking_token": "tt-9"},
                                {"campaign_id": "c1", "reward_item_id": "LANTERN", "tracking_token": "tt-10"}]})",
                "application/json");
        });
        server->Post("/api/v2/track/attribution", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"success": true})", "application/json");
        });
        server->Post("/api/v2/track/verify-install", [](const httplib::Request&, httplib::Response& response) {
            // The reply carries no tracking token, so the one that the install test finds in the
            // track has to come from the referrer.
            response.set_content(R"({"success": true, "campaign_id": "c1", "campaign_name": "Lamplighter",
                                     "reward_status": "pending", "reward_item_id": "ITWORKS"})",
                                 "application/json");
        });
        other->Get("/picture.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(Content::ReadFile("ui/close.png"), "image/png");
        });
        server.Start();
        other.Start();
        // Set only now, because the address needs the port that Start picked. The routes, by
        // contrast, were all in place before the servers began to listen.
        SetCampaign(Campaign("image", server.Url("/media/picture.png")));
    }

    // The configuration is provided before the scene loads, so that whatever reads it during the
    // load finds the address. The concrete InterstitialService is kept as well, for its Instance
    // and IsShowing.
    void Launch(std::string serverUrl) {
        Content::Provide("crosspromo/config.json", fmt::format(R"({{"serverUrl": "{}"}})", serverUrl));
        Load(scene);
        manager = Resolve<ICampaignManager>();
        interstitial = manager->InterstitialService().As<InterstitialService>();
    }

    // Changes text and status under one lock, so that a request gets both from the same call. It
    // may be used while the servers run.
    void SetCampaign(std::string reply, int status = 200) {
        const std::lock_guard lock(replyMutex);
        campaignReply = std::move(reply);
        campaignStatus = status;
    }

    /// Runs frames in real time, since the servers do not follow the engine's clocks.
    bool RunReal(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
        // The condition is asked first, so if it already holds no frame runs. Otherwise each turn
        // runs one engine frame, in which finished replies can be handled, and sleeps a
        // millisecond to leave the servers time. The false after the limit also lets a test show
        // that something does not happen.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            RunFrames(1);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    void Press(std::string_view path) { interstitial->Instance()->FindChild(path)->Require<Button>()->Press(); }

    /// Files of the data folder, by path relative to it.
    std::set<std::string> DataFiles() const {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DataDir()))
            if (entry.is_regular_file())
                files.insert(std::filesystem::relative(entry.path(), DataDir()).string());
        return files;
    }

    void ExpectTheTokenStayedHome() {
        // Two ways out are checked: the header of a request to the other origin, and a line of the
        // log.
        for (const Received& request : other.Requests())
            EXPECT_EQ(request.authorization, "") << request.path;
        for (const LogLine& line : Lines())
            EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
    }

    // Guards campaignReply, campaignStatus and storeUrl, which the test thread writes and the
    // server's threads read.
    std::mutex replyMutex;
    std::string campaignReply;
    int campaignStatus = 200;
    std::string storeUrl = "market://details?id=org.example.lamp";
    // Atomic, as is longToken, because the register handler uses both without taking the mutex.
    std::atomic<int> failedRegistrations = 0;
    std::atomic<bool> longToken = false;
    Ref<ICampaignManager> manager;
    Ref<InterstitialService> interstitial;
    // Last, so that they stop first: a request still being answered reads the replies above.
    CampaignServer server;
    CampaignServer other;
};

// The whole path of a picture campaign: register, fetch the campaign, load the picture, show it,
// report the impression and the click, and load the next.
TEST_F(CampaignsTest, RegistersFetchesShowsAndTracksAnImageCampaign) {
    Launch(server.Url());
    EXPECT_TRUE(manager->GotTolID());
    manager->Initialize();
    ASSERT_TRUE(RunReal([&] { return manager->InterstitialService()->InterstitialReady(); }));
    EXPECT_TRUE(manager->CampaignAvailable());

    const std::vector<Received> registrations = server.Requests("POST", "/api/v2/register");
    ASSERT_EQ(registrations.size(), 1u);
    const Json body = Json::Parse(registrations[0].body);
    EXPECT_EQ(body["device_id"].AsString(), Device::DeviceId());
    EXPECT_TRUE(body["ad_id"].IsNull()) << "the desktop lends no advertising identifier";
    EXPECT_EQ(body["platform"].AsString(), "android");
    EXPECT_EQ(body["game_identifier"].AsString(), "crewmoor");
    EXPECT_EQ(body["sdk_version"].AsString(), "0.5");
    EXPECT_EQ(registrations[0].authorization, "");
    ASSERT_EQ(server.Requests("GET", "/api/v3/campaign/crewmoor").size(), 1u);
    EXPECT_EQ(server.Requests("GET", "/api/v3/campaign/crewmoor")[0].authorization, std::string("Bearer ") + token);
    EXPECT_EQ(server.Requests("GET", "/media/picture.png")[0].authorization, std::string("Bearer ") + token);

    std::vector<std::string> tracked;
    manager->TrackingService()->OnImpressionTracked.Subscribe(
        &listener, [&](const Models::Campaign& campaign, const std::string& placement) {
            tracked.push_back("impression " + campaign.id + " at " + placement);
        });
    manager->TrackingService()->OnImpressionClicked.Subscribe(
        &listener, [&](const Models::Campaign& campaign, const std::string& tracking, const std::string& placement) {
            tracked.push_back("click " + campaign.id + " " + tracking + " at " + placement);
        });
    manager->ShowInterstitial("LAUNCH");
    EXPECT_TRUE(interstitial->Instance()->ActiveSelf());
    EXPECT_TRUE(interstitial->Instance()->FindChild("ImageContainer/Picture")->Require<Image>()->GetSprite());
    ASSERT_TRUE(RunReal([&] { return tracked.size() == 1; }));
    const Received impression = server.Requests("POST", "/api/v2/track/impression").at(0);
    EXPECT_EQ(impression.Param("campaign_id"), "c1");
    EXPECT_EQ(impression.Param("placement"), "LAUNCH");
    EXPECT_EQ(impression.authorization, std::string("Bearer ") + token);

    int closes = 0;
    manager->InterstitialService()->OnInterstitialClosed.Subscribe(&listener, [&] { ++closes; });
    Press("ImageContainer/Picture");
    EXPECT_EQ(closes, 1) << "a tap closes at once";
    EXPECT_FALSE(interstitial->Instance()->ActiveSelf());
    // The click event carries the tracking token that only the server's reply holds, so it cannot
    // come before that reply. The close above does not wait for it.
    ASSERT_TRUE(RunReal([&] { return tracked.size() == 2; }));
    const Received click = server.Requests("POST", "/api/v2/track/click").at(0);
    EXPECT_EQ(click.Param("device_id"), Device::DeviceId());
    EXPECT_EQ(click.Param("placement"), "LAUNCH");
    EXPECT_EQ(click.params.count("ad_id"), 0u);
    EXPECT_EQ(tracked, (std::vector<std::string>{"impression c1 at LAUNCH", "click c1 tt-9 at LAUNCH"}));
    EXPECT_EQ(Device::OpenedUrls().back(), "market://details?id=org.example.lamp");
    EXPECT_EQ(Preferences::GetString("last_tracking_token"), "tt-9");

    // The close asks for the next campaign.
    ASSERT_TRUE(RunReal([&] { return manager->InterstitialService()->InterstitialReady(); }));
    EXPECT_EQ(server.Requests("GET", "/api/v3/campaign/crewmoor").size(), 2u);
    ExpectTheTokenStayedHome();
}

// The reply to a click names the store address, and only some schemes may reach Device. An empty
// second member means that nothing may be opened; the first case expects the campaign's own
// redirect_url.
TEST_F(CampaignsTest, AClickOpensOnlyWebAndStoreAddresses) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "https://example.org/lamplighter"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"https://store.example.org/lamp", "https://store.example.org/lamp"},
    };
    Launch(server.Url());
    manager->Initialize();
    for (const auto& [reply, opened] : cases) {
        SCOPED_TRACE(reply);
        {
            const std::lock_guard lock(replyMutex);
            storeUrl = reply;
        }
        // Pressing the picture closes the interstitial, which loads the next one, so each case can
        // wait for a new one here without another launch.
        ASSERT_TRUE(RunReal([&] { return manager->InterstitialService()->InterstitialReady(); }));
        const int redirections = Logged("Redirecting to");
        const std::size_t openedBefore = Device::OpenedUrls().size();
        manager->ShowInterstitial("LAUNCH");
        Press("ImageContainer/Picture");
        // The line is logged for a refused address too, which makes it the signal to wait for when
        // nothing is going to be opened.
        ASSERT_TRUE(RunReal([&] { return Logged("Redirecting to") > redirections; }));
        RunFrames(1);
        if (opened.empty())
            EXPECT_EQ(Device::OpenedUrls().size(), openedBefore);
        else {
            ASSERT_EQ(Device::OpenedUrls().size(), openedBefore + 1);
            EXPECT_EQ(Device::OpenedUrls().back(), opened);
        }
    }
}

// PreloadInterstitial must end the running show within the call itself: the checks come right
// after it, with no frame in between. The second show then has to work on the same service.
TEST_F(CampaignsTest, ALatePreloadDuringAShowEndsTheShowSoThatTheNextCanBegin) {
    Launch(server.Url());
    manager->Initialize();
    ASSERT_TRUE(RunReal([&] { return manager->InterstitialService()->InterstitialReady(); }));
    const Models::Campaign campaign = CampaignFromJson(Json::Parse(campaignReply)["campaign"]);
    manager->ShowInterstitial("LAUNCH");
    ASSERT_TRUE(interstitial->IsShowing());

    const Task<> preload = interstitial->PreloadInterstitial(campaign);
    EXPECT_FALSE(interstitial->IsShowing());
    EXPECT_FALSE(interstitial->Instance()->ActiveSelf());
    ASSERT_TRUE(RunReal([&] { return preload.IsCompleted(); }));
    ASSERT_TRUE(interstitial->InterstitialReady());
    interstitial->ShowInterstitial(campaign, "BACK_TO_MENU");
    EXPECT_TRUE(interstitial->IsShowing());
    EXPECT_TRUE(interstitial->Instance()->ActiveSelf());
}

TEST_F(CampaignsTest, AVideoIsCachedOnceAndReportsItsStartAndEnd) {
    SetCampaign(Campaign("VIDEO", server.Url("/media/clip.mp4")));
    Launch(server.Url());
    manager->Initialize();
    // Taken after the launch, so that files written while starting are not mistaken for files of
    // the download.
    const std::set<std::string> before = DataFiles();
    ASSERT_TRUE(RunReal([&] { return manager->InterstitialService()->InterstitialReady(); }, 20s));
    EXPECT_EQ(server.Requests("HEAD", "/media/clip.mp4").size(), 1u);
    EXPECT_EQ(server.Requests("GET", "/media/clip.mp4").size(), 1u);

    // The cache file follows from the address alone, not from the name in the reply's
    // Content-Disposition header.
    const std::filesystem::path cached = MediaService::CacheFileOf(server.Url("/media/clip.mp4"));
    EXPECT_EQ(cached.parent_path(), DataDir() / "CrosspromoVideos");
    EXPECT_TRUE(std::filesystem::exists(cached));
    for (const std::string& file : DataFiles())
        if (!before.contains(file))
            EXPECT_TRUE(file.starts_with("CrosspromoVideos/")) << file;

    int started = 0;
    int finished = 0;
    // These events belong to the class and not to an instance, so one subscription covers any
    // show.
    InterstitialService::OnVideoStarted().Subscribe(&listener, [&] { ++started; });
    InterstitialService::OnVideoFinished().Subscribe(&listener, [&] { ++finished; });
    manager->ShowInterstitial("BACK_TO_MENU");
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(interstitial->Instance()->FindChild("VideoContainer")->ActiveSelf());
    // Lets some frames of the video pass, so that the close comes during playback and not at its
    // very start.
    RunFrames(30);
    Press("VideoContainer/CloseButton");
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(std::filesystem::exists(cached)) << "the cached video stays for the next show";

    // The next preload finds the file sound and asks the server for nothing but the campaign.
    ASSERT_TRUE(RunReal([&] { return manager->InterstitialService()->InterstitialReady(); }, 20s));
    EXPECT_EQ(server.Requests("GET", "/media/clip.mp4").size(), 1u);
    EXPECT_EQ(server.Requests("GET", "/api/v3/campaign/crewmoor").size(), 2u);
}

TEST_F(CampaignsTest, ClaimsWaitingRewardsAndVerifiesAnInstallFromTheReferrer) {
    const Shared<InstallReferrer> referrer = MakeShared<InstallReferrer>();
    referrer->referrer = "tracking_token=tt-9&utm_source=google-play&installer_package=com.android.vending";
    Vendor::SetInstallReferrer(referrer);
    Launch(server.Url());
    manager->Initialize();
    ASSERT_TRUE(RunReal([&] { return QCrosspromo::Utilities::TokenManager::GetToken() == token; }));

    std::vector<Models::InstallVerifyTrack> installs;
    manager->DeepLinkManager()->OnInstallReferrerReceived.Subscribe(
        &listener, [&](const Models::InstallVerifyTrack& track) { installs.push_back(track); });
    ASSERT_TRUE(RunReal([&] { return installs.size() == 1; }));
    const Received verification = server.Requests("POST", "/api/v2/track/verify-install").at(0);
    EXPECT_EQ(verification.Param("tracking_token"), "tt-9");
    EXPECT_EQ(verification.Param("attribution_source"), "qcrosspromo");
    // The data is not a copy of the referrer: that said google-play, while utm_source here is
    // crosspromo. Of its values, only installer_package is taken over.
    EXPECT_EQ(verification.Param("attribution_data"),
              R"({"utm_source":"crosspromo","utm_medium":"game","referrer_click_timestamp":"0",)"
              R"("install_begin_timestamp":"0","installer_package":"com.android.vending"})");
    EXPECT_EQ(verification.authorization, "") << "attribution sends no token";
    EXPECT_EQ(installs[0].CampaignId(), "c1");
    EXPECT_EQ(installs[0].CampaignName(), "Lamplighter");
    EXPECT_EQ(installs[0].TrackingToken(), "tt-9");
    EXPECT_EQ(Preferences::GetInt("IS_FIRST_LAUNCH"), 1);

    QCrosspromo::Services::ClaimPendingRewards();
    ASSERT_TRUE(RunReal([&] { return Logged("Finished processing all rewards") == 1; }));
    const std::vector<Received> claims = server.Requests("POST", "/api/v2/rewards/claim");
    // The reward of unknown type is claimed as well; the difference shows in the log lines checked
    // below.
    ASSERT_EQ(claims.size(), 2u);
    EXPECT_EQ(claims[0].Param("tracking_token"), "tt-9");
    EXPECT_EQ(claims[1].Param("tracking_token"), "tt-10");
    EXPECT_EQ(claims[0].authorization, std::string("Bearer ") + token);
    EXPECT_EQ(Logged("Successfully marked reward ITWORKS as claimed"), 1);
    EXPECT_EQ(Logged("Unknown reward type: LANTERN"), 1);
    Vendor::SetInstallReferrer(nullptr);
}

TEST_F(CampaignsTest, AStoreCampaignIsAttributedUnderItsSourceAndAnUnknownOneNotAtAll) {
    const Shared<InstallReferrer> referrer = MakeShared<InstallReferrer>();
    // There is no tracking token in this text, so utm_source decides: fb becomes
    // playstore-facebook, and the install goes to the attribution route instead of verify-install.
    referrer->referrer = "utm_source=fb&utm_medium=cpc&utm_campaign=spring&install_begin_timestamp=1700";
    Vendor::SetInstallReferrer(referrer);
    Launch(server.Url());
    std::vector<Models::InstallVerifyTrack> installs;
    // Initialize is not called in this test: the referrer is read without it, and so without any
    // registration.
    manager->DeepLinkManager()->OnInstallReferrerReceived.Subscribe(
        &listener, [&](const Models::InstallVerifyTrack& track) { installs.push_back(track); });
    ASSERT_TRUE(RunReal([&] { return installs.size() == 1; }));
    const Received attribution = server.Requests("POST", "/api/v2/track/attribution").at(0);
    EXPECT_EQ(attribution.Param("attribution_source"), "playstore-facebook");
    EXPECT_EQ(attribution.Param("attribution_data"),
              R"({"utm_source":"fb","utm_medium":"cpc","utm_campaign":"spring","install_begin_timestamp":"1700"})");
    EXPECT_EQ(installs[0].CampaignId(), "spring");
    EXPECT_EQ(installs[0].AttributionSource(), "playstore-facebook");
    EXPECT_TRUE(server.Requests("POST", "/api/v2/track/verify-install").empty());

    // A deep link's token may hide in its own referrer parameter.
    ASSERT_TRUE(CallOperation(*manager->DeepLinkManager().As<Object>(), "OnDeepLinkActivated",
                              "crewmoor://open?referrer=tracking_token%3Dxyz%26utm_source%3Dgame"));
    // Decoded, %3D is an equals sign and %26 an ampersand, so the parameter reads
    // tracking_token=xyz&utm_source=game. The token inside it sends this link to verify-install.
    ASSERT_TRUE(RunReal([&] { return installs.size() == 2; }));
    const Received verification = server.Requests("POST", "/api/v2/track/verify-install").at(0);
    EXPECT_EQ(verification.Param("tracking_token"), "xyz");
    EXPECT_EQ(verification.Param("attribution_source"), "qcrosspromo");
    EXPECT_EQ(verification.params.count("attribution_data"), 0u);
    Vendor::SetInstallReferrer(nullptr);
}

TEST_F(CampaignsTest, APaidStoreCampaignIsNotSentAndALaterLaunchReadsNoReferrer) {
    const Shared<InstallReferrer> referrer = MakeShared<InstallReferrer>();
    // This pair of source and medium ends in a log line and no request, unlike fb with the same
    // medium in the test above.
    referrer->referrer = "utm_source=GooglePlay&utm_medium=cpc";
    Vendor::SetInstallReferrer(referrer);
    Launch(server.Url());
    (void)manager->DeepLinkManager();
    ASSERT_TRUE(RunUntil([&] { return Logged("Atribución no es de una campaña válida") == 1; }, 6));
    Restart();
    Load(scene);
    (void)Resolve<ICampaignManager>()->DeepLinkManager();
    Run(6);
    EXPECT_EQ(Logged("Received install referrer"), 1) << "only the first launch reads it";
    EXPECT_TRUE(server.Requests().empty());
    Vendor::SetInstallReferrer(nullptr);
}

TEST_F(CampaignsTest, ARegistrationIsRetriedWithGrowingWaitsAndThenGivenUp) {
    // Two failures and one success make three requests. The wait between them doubles, from 1.5 to
    // 3 seconds.
    failedRegistrations = 2;
    Launch(server.Url());
    manager->Initialize();
    ASSERT_TRUE(RunReal([&] { return QCrosspromo::Utilities::TokenManager::GetToken() == token; }));
    EXPECT_EQ(server.Requests("POST", "/api/v2/register").size(), 3u);
    EXPECT_EQ(Logged("Intento 1 fallido. Reintentando en 1.5 segundos..."), 1);
    EXPECT_EQ(Logged("Intento 2 fallido. Reintentando en 3 segundos..."), 1);

    // The counter went below zero with the success above, so it is set anew. Three failures use up
    // every try, which brings the total to six requests.
    failedRegistrations = 3;
    manager->Initialize();
    ASSERT_TRUE(RunReal([&] { return server.Requests("POST", "/api/v2/register").size() == 6; }));
    ASSERT_TRUE(RunReal([&] { return !TakeErrors().empty(); }));
    // Half a second of real time in which a fourth try could show. The limit has to run out, so
    // false is the good result.
    EXPECT_FALSE(RunReal([&] { return server.Requests("POST", "/api/v2/register").size() > 6; }, 500ms))
        << "three sends and no more";
}

// Seven videos, one to seven hours old, lie in the cache before the new one arrives. The five
// newest of them stay beside the new one, so six videos are left, and the text file is not
// touched.
TEST_F(CampaignsTest, ANewVideoLeavesOnlyTheFiveNewestOfTheCache) {
    std::filesystem::create_directories(MediaService::CacheFolder());
    const auto now = std::filesystem::file_time_type::clock::now();
    for (int age = 1; age <= 7; ++age) {
        const std::filesystem::path file = MediaService::CacheFolder() / fmt::format("video_old{}.mp4", age);
        Files::Write(file, "old");
        // Set after the write, because writing stamps the file with the present time.
        std::filesystem::last_write_time(file, now - std::chrono::hours(age));
    }
    Files::Write(MediaService::CacheFolder() / "notes.txt", "kept");
    SetCampaign(Campaign("video", server.Url("/media/clip.mp4")));
    Launch(server.Url());
    manager->Initialize();
    ASSERT_TRUE(RunReal([&] { return manager->InterstitialService()->InterstitialReady(); }, 20s));
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(MediaService::CacheFolder()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{
                        "video_old1.mp4", "video_old2.mp4", "video_old3.mp4", "video_old4.mp4", "video_old5.mp4",
                        "notes.txt", MediaService::CacheFileOf(server.Url("/media/clip.mp4")).filename().string()}));
}

TEST_F(CampaignsTest, TheSecondPictureLoaderKeepsEachPictureForTheRun) {
    Launch(server.Url());
    // Made by hand, with a request handler of its own. Initialize is not called, so the picture
    // requests counted below come from this loader alone.
    const Shared<QCrosspromo::Services::ImageService> images =
        QCrosspromo::Services::MakeService<QCrosspromo::Services::ImageService>(
            SceneId::none, MakeShared<QCrosspromo::Services::NetworkRequestHandler>());
    std::vector<Shared<Sprite>> loaded;
    std::vector<std::string> failures;
    // The callbacks write to locals of the test by reference, so each task returned here has to be
    // finished before the test ends.
    const auto load = [&](std::string url) {
        return images->GetCachedImage(
            url, [&](Shared<Sprite> image) { loaded.push_back(image); },
            [&](std::string failure) { failures.push_back(failure); });
    };
    const Task<> first = load(server.Url("/media/picture.png"));
    ASSERT_TRUE(RunReal([&] { return first.IsCompleted(); }));
    const Task<> second = load(server.Url("/media/picture.png"));
    EXPECT_TRUE(second.IsCompleted()) << "a kept picture is answered at once";
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0], loaded[1]);
    EXPECT_EQ(server.Requests("GET", "/media/picture.png").size(), 1u);

    const Task<> missing = load(server.Url("/media/none.png"));
    ASSERT_TRUE(RunReal([&] { return missing.IsCompleted(); }));
    // The loader tries three times and the request handler sends three times in each try: 3 x 3 =
    // 9. The caller still hears of the failure only once.
    EXPECT_EQ(server.Requests("GET", "/media/none.png").size(), 9u) << "three tries of three sends each";
    EXPECT_EQ(failures.size(), 1u);
    TakeErrors();
}

TEST_F(CampaignsTest, AnUnreadableReplyDoesNotPassTheLastCampaignOffAsFresh) {
    Launch(server.Url());
    manager->Initialize();
    ASSERT_TRUE(RunReal([&] { return manager->InterstitialService()->InterstitialReady(); }));

    // Cut off in the middle of a key, so it cannot be parsed. It is set before the close, because
    // the close is what asks for the next campaign.
    SetCampaign("{\"campaign\": {\"id\": \"c2\", \"image_u");
    manager->ShowInterstitial("LAUNCH");
    Press("ImageContainer/CloseButton");
    std::vector<std::string> errors;
    ASSERT_TRUE(RunReal([&] {
        errors = TakeErrors();
        return !errors.empty();
    }));
    EXPECT_FALSE(manager->InterstitialService()->InterstitialReady());
    EXPECT_TRUE(manager->CampaignAvailable()) << "it stays true once a campaign came";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("[CampaignService] Respuesta no válida")) << errors[0];
}

// One reply and its outcome. error is the start of the first error line; where it is empty, the
// case must end with a ready interstitial and no error.
struct FailureCase {
    const char* name;
    std::string reply;
    int status;
    const char* error;
};

/// Each fault ends the load with an error line and no interstitial, and the token goes nowhere else.
TEST_F(CampaignsTest, FaultsOfTheServerOrTheCampaignLeaveNothingReady) {
    // All but the last two must fail. Those two take the picture from the other origin, once
    // directly and once by a redirect, to show that the token is left out.
    const std::vector<FailureCase> cases{
        {"garbage", "<html>no json</html>", 200, "[CampaignService] Respuesta no válida"},
        {"no campaign", R"({"campaign": null})", 200, "[CampaignService] No se recibió ninguna campaña válida"},
        {"server error", "{}", 500, "[CampaignService] Error al obtener campañas: HTTP/1.1 500"},
        {"no medium", Campaign("image", ""), 200, "[CampaignService] URL de medio inválida"},
        {"hostile scheme", Campaign("image", "file:///etc/passwd"), 200, "[InterstitialService] Error al cargar"},
        {"hostile video", Campaign("video", "file:///etc/passwd"), 200, "[InterstitialService] Error al cargar"},
        {"time-out", Campaign("image", server.Url("/media/slow.png")), 200, "[InterstitialService] Error al cargar"},
        {"elsewhere", Campaign("image", other.Url("/picture.png")), 200, ""},
        {"redirected", Campaign("image", server.Url("/media/elsewhere.png")), 200, ""},
    };
    Launch(server.Url());
    // Comes after Launch because it needs the loaded scene. With half a second, the slow picture,
    // which takes up to three, runs into the time-out.
    Scenes::Find<ConfigManager>(true)->SetRequestTimeoutSeconds(0.5f);
    const std::set<std::string> before = DataFiles();
    for (const FailureCase& fault : cases) {
        SCOPED_TRACE(fault.name);
        SetCampaign(fault.reply, fault.status);
        // Counted before the show, so that the wait below knows this case's campaign has been
        // asked for and does not take the state of the case before for the result.
        const std::size_t fetched = server.Requests("GET", "/api/v3/campaign/crewmoor").size();
        // A ready interstitial is shown and closed, which loads the next; otherwise the show itself loads one.
        const bool wasReady = manager->InterstitialService()->InterstitialReady();
        manager->ShowInterstitial("BACK_TO_MENU");
        if (wasReady)
            Press("ImageContainer/CloseButton");
        ASSERT_TRUE(RunReal([&] { return server.Requests("GET", "/api/v3/campaign/crewmoor").size() > fetched; }));
        std::vector<std::string> errors;
        ASSERT_TRUE(RunReal([&] {
            // Moves the strings out of the returned temporary and adds them to those of earlier
            // frames, since a load may log over several frames.
            for (std::string& error : TakeErrors())
                errors.push_back(std::move(error));
            // A load ends in one of three ways: the campaign service reports an error, the preload
            // fails, or the interstitial is ready.
            const bool ended = std::ranges::any_of(errors, [](const std::string& error) {
                return error.starts_with("[CampaignService]") || error.find("Falló la pre-carga") != std::string::npos;
            });
            return ended || manager->InterstitialService()->InterstitialReady();
        }));
        const bool ready = manager->InterstitialService()->InterstitialReady();
        if (*fault.error) {
            EXPECT_FALSE(ready);
            ASSERT_FALSE(errors.empty());
            EXPECT_TRUE(errors[0].starts_with(fault.error)) << errors[0];
        } else {
            // Another origin gets the picture's request, but not the token.
            EXPECT_TRUE(ready);
            // front() is evaluated only when the check fails, and then the list has an element.
            EXPECT_TRUE(errors.empty()) << errors.front();
            EXPECT_FALSE(other.Requests("GET", "/picture.png").empty());
        }
    }
    EXPECT_EQ(DataFiles(), before) << "no fault writes a file";
    ExpectTheTokenStayedHome();
}

/// A picture of the given size, but with a header that claims another: the size is read before anything is decoded.
std::string PictureClaiming(int width, int height) {
    const unsigned char pixel[] = {40, 80, 120, 255};
    std::string png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
        },
        &png, 1, 1, 4, pixel, 4);
    // After 8 bytes of signature and 8 of chunk length and type, a PNG holds its width at byte 16
    // and its height at byte 20, highest byte first. For 8192 the four bytes are 0, 0, 32, 0. The
    // checksum of the chunk is not recomputed.
    for (int at = 0; at < 4; ++at) {
        png[16 + at] = static_cast<char>((width >> (24 - 8 * at)) & 0xff);
        png[20 + at] = static_cast<char>((height >> (24 - 8 * at)) & 0xff);
    }
    return png;
}

struct HostileCase {
    const char* name;
    std::string campaign;
    /// What the one error line that tells the cause holds.
    const char* cause;
};

/// A server that sends what no honest one would: each reply costs one line of the log that says why, and the game
/// plays on with no campaign ready.
TEST_F(CampaignsTest, AHostileServerCostsOneLineOfTheLogForEachOfItsTricks) {
    server->Get("/hostile/huge.png", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(PictureClaiming(8192, 8192), "image/png");
    });
    // Points to itself, so only a limit on the number of redirects can end it.
    server->Get("/hostile/loop.png", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/hostile/loop.png");
    });
    server->Get("/hostile/slow.png", [this](const httplib::Request&, httplib::Response& response) {
        // One byte every 50 ms: data keeps arriving, so a limit on silence alone would not
        // trigger, and it takes one on the whole request to end this at half a second. Returning
        // false on release lets the server stop.
        response.set_chunked_content_provider("image/png", [this](std::size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(50ms);
            return !server.release && sink.write("x", 1);
        });
    });
    // Seven characters of scheme, 60000 of host and 20 of ending make the 60027 bytes that the
    // first case expects in the log.
    const std::string longHost = "http://" + std::string(60000, 'a') + ".example/picture.png";
    const std::vector<HostileCase> cases{
        {"long host", Campaign("image", longHost), "URL de medio demasiado larga: 60027 bytes"},
        {"huge image", Campaign("image", server.Url("/hostile/huge.png")), "8192 x 8192, over the limit of 4096"},
        {"redirect loop", Campaign("image", server.Url("/hostile/loop.png")), "redirect"},
        {"slow body", Campaign("image", server.Url("/hostile/slow.png")), "timed out"},
        {"bad JSON", R"({"campaign": {"id": "c9", "image_url": [)", "[CampaignService] Respuesta no válida"},
        {"hostile redirect", Campaign("image", "ftp://example.org/picture.png"), "not an http or https one"},
    };
    Launch(server.Url());
    Scenes::Find<ConfigManager>(true)->SetRequestTimeoutSeconds(0.5f);
    // A good campaign comes first, so that the first case begins with something ready and has to
    // lose it.
    manager->Initialize();
    ASSERT_TRUE(RunReal([&] { return manager->InterstitialService()->InterstitialReady(); }));
    for (const HostileCase& hostile : cases) {
        SCOPED_TRACE(hostile.name);
        SetCampaign(hostile.campaign);
        const std::size_t fetched = server.Requests("GET", "/api/v3/campaign/crewmoor").size();
        const bool wasReady = manager->InterstitialService()->InterstitialReady();
        manager->ShowInterstitial("BACK_TO_MENU");
        if (wasReady)
            Press("ImageContainer/CloseButton");
        ASSERT_TRUE(RunReal([&] { return server.Requests("GET", "/api/v3/campaign/crewmoor").size() > fetched; }));
        std::vector<std::string> errors;
        ASSERT_TRUE(RunReal([&] {
            for (std::string& error : TakeErrors())
                errors.push_back(std::move(error));
            // Being ready is not an accepted end here: if a case succeeded, the wait would run out
            // and the assertion fail.
            return std::ranges::any_of(errors, [](const std::string& error) {
                return error.starts_with("[CampaignService]") || error.find("Falló la pre-carga") != std::string::npos;
            });
        }));
        EXPECT_FALSE(manager->InterstitialService()->InterstitialReady());
        // Counts instead of searching, so that a cause logged twice fails as well. Other error
        // lines may stand beside it.
        EXPECT_EQ(std::ranges::count_if(
                      errors, [&](const std::string& error) { return error.find(hostile.cause) != std::string::npos; }),
                  1)
            << (errors.empty() ? std::string() : errors.front());
        // The long address alone has 60027 bytes, so a line that quoted it in full would break
        // this limit.
        for (const std::string& error : errors)
            EXPECT_LT(error.size(), 2000u) << "no line carries the whole reply";
    }
    // The register reply with a token of tens of kilobytes is refused, and the last good token kept for nothing.
    longToken = true;
    // Cleared first, so that the empty token at the end shows that the refused one was not stored.
    QCrosspromo::Utilities::TokenManager::ClearToken();
    const std::size_t registrations = server.Requests("POST", "/api/v2/register").size();
    manager->Initialize();
    std::vector<std::string> errors;
    ASSERT_TRUE(RunReal([&] {
        for (std::string& error : TakeErrors())
            errors.push_back(std::move(error));
        return server.Requests("POST", "/api/v2/register").size() > registrations && !errors.empty();
    }));
    EXPECT_EQ(std::ranges::count_if(errors,
                                    [](const std::string& error) {
                                        return error.starts_with("[PlayerAuthService] Token demasiado largo: 30000");
                                    }),
              1);
    EXPECT_EQ(QCrosspromo::Utilities::TokenManager::GetToken(), "");
    RunFrames(10);
    TakeErrors();
}

/// The largest picture allowed comes without a long frame: it is decoded off the main thread, and its pixels are
/// handed to the sprite rather than copied.
TEST_F(CampaignsTest, TheLargestAllowedPictureKeepsEveryFrameShort) {
    // Static, so that it is encoded once, before any frame is timed, and the handler can use it
    // without a capture. 4096 x 4096 pixels of 4 bytes are 67,108,864 bytes before encoding.
    static const std::string picture = [] {
        std::vector<unsigned char> pixels(std::size_t(4096) * 4096 * 4, 200);
        std::string png;
        // A setting of the whole library: a low level shortens the encoding, and it stays in force
        // for later writes.
        stbi_write_png_compression_level = 1;
        stbi_write_png_to_func(
            [](void* context, void* data, int size) {
                static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
            },
            &png, 4096, 4096, 4, pixels.data(), 4096 * 4);
        return png;
    }();
    server->Get("/media/large.png", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(picture, "image/png");
    });
    SetCampaign(Campaign("image", server.Url("/media/large.png")));
    Launch(server.Url());
    manager->Initialize();
    double longest = 0;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // Written out because RunReal does not tell how long single frames take. The loop ends when
    // the picture is ready or after 30 seconds, and the assertion below tells the two apart.
    while (!manager->InterstitialService()->InterstitialReady() && std::chrono::steady_clock::now() < deadline) {
        const auto start = std::chrono::steady_clock::now();
        RunFrames(1);
        // Only RunFrames is timed, not the sleep. The longest frame counts, since an average would
        // hide a single one spent on decoding.
        longest = std::max(longest,
                           std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(manager->InterstitialService()->InterstitialReady());
    EXPECT_LT(longest, 50) << "milliseconds of the longest frame";
}

TEST_F(CampaignsTest, WithoutAServerNothingIsSent) {
    Launch("");
    manager->Initialize();
    // Asked at once and again after 30 simulated seconds, long past the 1.5 and 3 seconds after
    // which a failed registration is retried.
    EXPECT_EQ(Http::PendingCount(), 0);
    Run(30);
    EXPECT_EQ(Http::PendingCount(), 0);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(manager->CampaignAvailable()) << "so the menu does not wait for a campaign";
    EXPECT_EQ(Logged("Registrando"), 0);
    EXPECT_NO_THROW(manager->ShowInterstitial("LAUNCH"));
    TakeErrors();
}

} // namespace
} // namespace Testing
