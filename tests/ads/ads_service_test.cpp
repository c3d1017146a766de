/*
 * Runs MediationAdsService against the house adverts and checks when a show is allowed, what it
 * answers and whether the game runs again afterwards. Open loads a small scene and records the
 * service's events as strings, StartAndLoad brings it to the point where both advert kinds are
 * ready, and CountingPause stands in for the game's pause. The house adverts' behaviour, the
 * mediation and the adsInitialized flag are process-wide, so the fixture sets them before each
 * test.
 */
#include "ads/ads_service.h"
#include "app/api/process_state.h"
#include "app/null_services.h"
#include "platform/services/house_adverts.h"
#include "platform/services/vendor.h"
#include "platform/storage/preferences.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using Monetization::Ads::AdEvent;
using Monetization::Ads::IAdsService;
using Monetization::Ads::MediationAdsService;

/// Counts the pauses that adverts ask for and the resumes.
struct CountingPause final : Service, virtual IPauseController {
    int pauses = 0;
    int resumes = 0;
    // Paused means that a pause has not been matched by a resume: 1 and 0 is paused, 1 and 1 is
    // running.
    bool IsPaused() const override { return pauses > resumes; }
    Task<bool> PauseGame(bool showMenu, CancellationToken) override {
        // An advert has to pause the game without bringing up the pause menu.
        EXPECT_FALSE(showMenu);
        ++pauses;
        // The scale is really set to 0, so a test can tell from Time::Scale() whether the service
        // let the game go on.
        Time::SetScale(0);
        co_return true;
    }
    void UnpauseGame(bool) override {
        ++resumes;
        Time::SetScale(1);
    }
    void ForcePauseAndTimeScale(bool, float) override {}
};

struct NoViews final : Service, NullCanvasRoot {};

class ServiceDoubles final : public Installer {
public:
    COMPONENT(ServiceDoubles, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<IPauseController>().To<CountingPause>();
        container.Bind<ICanvasRoot>().To<NoViews>();
    }
};

/// The service over the house adverts, with its events written down as they come.
struct AdsServiceTest : EngineTest {
    // A flag left true by an earlier test would make the service believe it had been started, and
    // a used mediation could still be running, so both begin anew.
    AdsServiceTest() {
        PersistentSettings::adsInitialized = false;
        HouseAdverts::SetBehaviour(HouseAdBehaviour::Normal);
        Vendor::SetAdvertMediation(HouseAdverts::CreateMediation());
    }
    ~AdsServiceTest() override {
        HouseAdverts::SetBehaviour(HouseAdBehaviour::Normal);
        Vendor::SetAdvertMediation(nullptr);
    }

    // The doubled braces come out of Format as single ones, and {0} takes the prefix. The
    // listeners are attached before Initialize is called, so that the start is recorded too.
    void Open(const std::string& prefix = "") {
        Load(Format(R"(
- name: Services
  components: [ServiceDoubles]
- name: Adverts
  components: [{{MediationAdsService: {{placementsPrefix: "{0}"}}}}]
)",
                    prefix));
        service = Get<MediationAdsService>("/Adverts");
        service->OnInterstitialShowAttempt.Subscribe(&listener, [this](std::string placement, std::string reason) {
            events.push_back("refused " + placement + " " + reason);
        });
        service->OnReceiveRewardEvent.Subscribe(&listener, [this](AdEvent ad, bool rewarded) {
            events.push_back(Format("reward {0} {1}", ad.Id(), rewarded));
        });
        service->OnInitializeSuccess.Subscribe(&listener, [this] { events.push_back("started"); });
        service->OnAdClosed.Subscribe(&listener, [this] { events.push_back("closed"); });
    }
    void StartAndLoad() {
        service->Initialize();
        ASSERT_TRUE(RunUntil([&] { return service->InterstitialReady() && service->RewardedVideoReady(); }, 3));
    }
    CountingPause& Pause() { return *Resolve<IPauseController>().As<CountingPause>(); }

    Ref<MediationAdsService> service;
    std::vector<std::string> events;
};

TEST_F(AdsServiceTest, InterstitialsShowAtOnceThenWaitOutTheRateUnlessForced) {
    Open("BENCH_");
    StartAndLoad();
    EXPECT_TRUE(service->IsInitialized());
    EXPECT_TRUE(service->ShowInterstitialAd("LOSE_LIFE", false)) << "the first may show at once";
    EXPECT_EQ(service->LastPlacementName(), "BENCH_LOSE_LIFE");
    // Waiting for the next advert to be loaded makes sure that the refusal below comes from the
    // rate and not from a missing advert.
    ASSERT_TRUE(RunUntil([&] { return !HouseAdverts::Current() && service->InterstitialReady(); }, 6));
    EXPECT_EQ(Pause().pauses, 1);
    EXPECT_EQ(Pause().resumes, 1);
    EXPECT_EQ(Time::Scale(), 1);

    Run(10);
    EXPECT_FALSE(service->ShowInterstitialAd("LOSE_LIFE", false));
    EXPECT_EQ(events.back(), "refused BENCH_LOSE_LIFE TooSoon") << "with the prefix";
    EXPECT_TRUE(service->ShowInterstitialAd("LOSE_LIFE", true));
    // Two shows went through, the first and the forced one; the refused one in between was not
    // counted.
    EXPECT_EQ(service->PlacementId(), 2);
}

TEST_F(AdsServiceTest, RewardedVideosAnswerWhetherTheyWereWatched) {
    struct Case {
        HouseAdBehaviour behaviour;
        bool earned;
    };
    for (const Case& video : {Case{HouseAdBehaviour::Normal, true}, Case{HouseAdBehaviour::CloseEarly, false}}) {
        SCOPED_TRACE(ToString(video.behaviour));
        // Each case needs a start of its own, so the flag, the mediation and the scene are all
        // renewed. That is also why the expected id is 1 both times.
        PersistentSettings::adsInitialized = false;
        Vendor::SetAdvertMediation(HouseAdverts::CreateMediation());
        Restart();
        events.clear();
        Open();
        StartAndLoad();
        // Set after loading, so that the cases differ in how the video plays and not in how it
        // loads.
        HouseAdverts::SetBehaviour(video.behaviour);
        EXPECT_EQ(Await(service->ShowAndWaitRewardedAd("Hint")), video.earned);
        EXPECT_EQ(events.back(), Format("reward 1 {0}", video.earned));
        EXPECT_EQ(Time::Scale(), 1);
        HouseAdverts::SetBehaviour(HouseAdBehaviour::Normal);
    }
}

TEST_F(AdsServiceTest, WithNoFillEveryShowIsRefusedAsNotLoaded) {
    // Set before the service starts, as its first load must already fail.
    HouseAdverts::SetBehaviour(HouseAdBehaviour::NoFill);
    Open();
    int loadFailures = 0;
    service->OnInterstitialAdLoadFailed.Subscribe(&listener, [&](int) { ++loadFailures; });
    service->Initialize();
    Run(1);
    EXPECT_GE(loadFailures, 1);
    // Forcing lifts the rate limit, but not the need for a loaded advert.
    EXPECT_FALSE(service->ShowInterstitialAd("STARTUP", true));
    EXPECT_EQ(events.back(), "refused STARTUP NotCatched");
    std::vector<std::string> rewardRefusals;
    service->OnRewardedShowAttempt.Subscribe(&listener,
                                             [&](std::string placement) { rewardRefusals.push_back(placement); });
    EXPECT_FALSE(Await(service->ShowAndWaitRewardedAd("Hint")));
    EXPECT_EQ(rewardRefusals, std::vector<std::string>{"Hint"});
    // The refusals come before the game is paused, so there is nothing to resume.
    EXPECT_EQ(Pause().pauses, 0);
}

TEST_F(AdsServiceTest, AShowThatNeverOpensIsGivenUpAfterTenSecondsWithTheGameRunningAgain) {
    Open();
    StartAndLoad();
    HouseAdverts::SetBehaviour(HouseAdBehaviour::NeverOpen);
    for (const bool rewarded : {true, false}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        events.clear();
        const float started = static_cast<float>(Time::RealTime());
        Task<bool> shown =
            rewarded ? service->ShowAndWaitRewardedAd("Hint") : service->ShowAndWaitInterstitialAd("STARTUP");
        // After one second no advert has opened, yet the game is paused: the pause does not wait
        // for the opening.
        Run(1);
        EXPECT_TRUE(Pause().IsPaused());
        // The limit of 12 s leaves room for the service's own 10 s to run out first.
        EXPECT_FALSE(Await(std::move(shown), 12));
        // Measured in real time, because game time stands still at scale 0. The 0.1 s below ten
        // allows for rounding to frames.
        EXPECT_GE(static_cast<float>(Time::RealTime()) - started, 9.9f);
        EXPECT_FALSE(Pause().IsPaused());
        EXPECT_EQ(Time::Scale(), 1);
        EXPECT_EQ(events, std::vector<std::string>{"closed"});
        Run(11);
    }
}

TEST_F(AdsServiceTest, AServiceStartedElsewhereIsTakenAsStartedAndBindsOnce) {
    // The ads module started the mediation already in this process.
    PersistentSettings::adsInitialized = true;
    Vendor::AdvertMediation().Start();
    ASSERT_TRUE(RunUntil([] { return Vendor::AdvertMediation().IsStarted(); }, 2));
    Open();
    service->Initialize();
    EXPECT_TRUE(service->IsInitialized());
    // A second call must neither announce the start again nor bind the callbacks again. Bound
    // twice, one video would give two pauses, two resumes and two reward events, which the counts
    // below would show.
    service->Initialize();
    EXPECT_EQ(events, std::vector<std::string>{"started"});
    ASSERT_TRUE(RunUntil([&] { return service->RewardedVideoReady(); }, 3));
    EXPECT_TRUE(Await(service->ShowAndWaitRewardedAd("Hint")));
    EXPECT_EQ(Pause().pauses, 1);
    EXPECT_EQ(Pause().resumes, 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), Format("reward 1 {0}", true)), 1);
}

TEST_F(AdsServiceTest, WithoutAnAgePopupTheAgeIsSixteenAndNothingIsAnnounced) {
    Open();
    EXPECT_FALSE(service->HasAge());
    int announced = 0;
    service->OnEnterAgeEvent.Subscribe(&listener, [&](int) { ++announced; });
    Await(service->GetAgeAndInitialize());
    // The fallback of -1 tells a missing age from the stored 16.
    EXPECT_EQ(Preferences::GetInt("Age", -1), 16);
    EXPECT_TRUE(service->HasAge());
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(service->IsInitialized()) << "it starts nothing";
}

} // namespace
} // namespace Testing
