#include "ads/api/ads.h"
#include "ads/api/ghost_mode.h"
#include "app/api/process_state.h"
#include "app/null_services.h"
#include "app/session/game_restarter.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "platform/services/house_adverts.h"
#include "platform/services/vendor.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

// Shared by the doubles because the container creates them and the tests mostly do not hold them.
// The fixture empties it before each test.
std::vector<std::string> notes;

// Turns the services' delays into engine waits, so they pass with the time that Run and RunUntil
// simulate. A delay of 500 milliseconds becomes a wait of 0.5 s.
struct TimeAdapter final : Service, virtual ITimeAdapter {
    Task<> Delay(int milliseconds) override { return Wait::Seconds(static_cast<float>(milliseconds) / 1000); }
    Task<> Delay(TimeSpan duration) override { return Wait::Seconds(static_cast<float>(duration.count())); }
    Task<> Delay(int milliseconds, CancellationToken token) override {
        co_await Wait::Seconds(static_cast<float>(milliseconds) / 1000, token);
        // A cancelled delay ends in an exception here, so the code after it in the caller does not
        // run on.
        token.ThrowIfCancelled();
    }
    Task<> Delay(TimeSpan duration, CancellationToken token) override {
        return Wait::Seconds(static_cast<float>(duration.count()), token);
    }
    Task<> Yield() override { return Wait::EndOfFrame(); }
};

// Writes down the calls and hands back an empty task without waiting, so the fades add no time of
// their own. The default format prints 1.0 as "1" and 1.5 as "1.5", which is how the expected
// notes spell them.
struct Transition final : Service, NullSceneTransitionView {
    Task<> Show(float seconds, CancellationToken) override {
        notes.push_back(fmt::format("transition shown over {}", seconds));
        return {};
    }
    Task<> Hide(float seconds, CancellationToken) override {
        notes.push_back(fmt::format("transition hidden over {}", seconds));
        return {};
    }
    Task<> ShowTitle(std::string title, std::string subtitle, CancellationToken) override {
        notes.push_back("title '" + title + "' '" + subtitle + "'");
        return {};
    }
};

// The brackets show in a note that a text went through the lookup: text_ad_break comes out as
// <text_ad_break>.
struct Localization final : Service, NullLocalizationService {
    std::string GetLocalizedText(std::string key) override { return "<" + key + ">"; }
};

struct Canvas final : Service, NullCanvasRoot {};

/// The filler cutscene, a few seconds long from the moment it is played.
class FillerCutscene final : public Component, public NullCutscene {
public:
    COMPONENT(FillerCutscene, Component);
    // Negative means not played yet; until then LeftTime gives the full 8 s.
    float startedAt = -1;
    std::string CutSceneName() const override { return "Ghost"; }
    // Played at 35, it gives 5 at time 38, since 35 + 8 - 38 = 5, and stays at 0 from 43 on.
    float LeftTime() const override { return startedAt < 0 ? 8 : std::max(0.0f, startedAt + 8 - Time::Now()); }
};

struct FakeCutscenes final : Service, NullCutsceneManager {
    // Set by the test alone. PlayCutscene leaves it false, so the filler does not count as a
    // cutscene that holds a break back.
    bool playing = false;
    List<Ref<ICutscene>> Cutscenes() const override { return List<Ref<ICutscene>>(Scenes::FindAll<FillerCutscene>()); }
    // Starts the clock of the fillers in the scene whatever name is asked for, and does not wait
    // for them to end.
    Task<> PlayCutscene(std::string name, float, bool, bool, CancellationToken) override {
        notes.push_back("cutscene " + name);
        for (const Ref<FillerCutscene>& filler : Scenes::FindAll<FillerCutscene>())
            filler->startedAt = Time::Now();
        return {};
    }
    void StopCutscene(Ref<ICutscene> cutscene) override { notes.push_back("stopped " + cutscene->CutSceneName()); }
    bool IsPlaying() const override { return playing; }
};

// Holds the two control flags as plain fields, so a test can set them before a break and see what
// the break does to them.
class BreakPlayer final : public Component, public NullPlayer {
public:
    COMPONENT(BreakPlayer, Component);
    bool canMove = true;
    bool canLook = true;
    bool CanMove() const override { return canMove; }
    void SetCanMove(bool value) override { canMove = value; }
    bool CanLook() const override { return canLook; }
    void SetCanLook(bool value) override { canLook = value; }
};

class AdvertDoubles final : public Installer {
public:
    COMPONENT(AdvertDoubles, Installer);
    // Services are bound with To, while the player and the restarter are components and need
    // ToNewComponent. The restarter is the game's own class, not a double.
    void InstallBindings(Container& container) override {
        container.Bind<ITimeAdapter>().To<TimeAdapter>();
        container.Bind<ISceneTransitionView>().To<Transition>();
        container.Bind<ILocalizationService>().To<Localization>();
        container.Bind<ICanvasRoot>().To<Canvas>();
        container.Bind<ICutsceneManager>().To<FakeCutscenes>();
        container.Bind<IPlayer>().ToNewComponent<BreakPlayer>();
        container.Bind<IGameRestarter>().ToNewComponent<Game::GameRestarter>();
    }
};

// Goes to Load as it stands, so its braces are single. Tests append more objects to it, and the
// line break at its end is what lets an appended "- " begin a new list entry.
constexpr const char* scene = R"(
- name: Services
  components:
    - AdvertDoubles
    - GameModuleAds:
        adsManager: template:ads/manager
        adsInitializer: template:ads/initializer
        adsAOACallbacks: template:ads/aoa_callbacks
        adsAOADisplayer: template:ads/aoa_displayer
        adsIVCallbacks: template:ads/iv_callbacks
        adsIVDisplayer: template:ads/iv_displayer
        adsRVCallbacks: template:ads/rv_callbacks
        adsRVDisplayer: template:ads/rv_displayer
- {name: Filler, components: [FillerCutscene]}
- name: Ghost
  components: [{GhostMode: {ghostModeRateTimeInSeconds: 20}}]
)";

/// The advert services of the launcher over the house adverts, which start a second after the load.
struct AdvertsTest : EngineTest {
    AdvertsTest() {
        PersistentSettings::adsInitialized = false;
        HouseAdverts::SetBehaviour(HouseAdBehaviour::Normal);
        notes.clear();
    }
    ~AdvertsTest() override { HouseAdverts::SetBehaviour(HouseAdBehaviour::Normal); }

    // Loads the scene, fetches the services and waits until the manager is initialized. Tests that
    // must subscribe earlier or add objects call Load themselves.
    void Start(HouseAdBehaviour behaviour = HouseAdBehaviour::Normal) {
        HouseAdverts::SetBehaviour(behaviour);
        Load(scene);
        manager = Resolve<IAdsManager>();
        interstitials = Resolve<IAdsIVDisplayer>();
        rewarded = Resolve<IAdsRVDisplayer>();
        // Refusals of interstitials and rewarded videos go into one list in the order they come.
        // The app-open displayer is not listened to.
        for (const Ref<IAdsDisplayer>& displayer : {Ref<IAdsDisplayer>(interstitials), Ref<IAdsDisplayer>(rewarded)})
            displayer->OnDisplayAdAttemptEvent.Subscribe(
                &listener, [this](const std::string& placement, const std::string& reason) {
                    refusals.push_back(placement + " " + reason);
                });
        ASSERT_TRUE(RunUntil([&] { return manager->Initialized(); }, 3));
    }

    Ref<IAdsManager> manager;
    Ref<IAdsIVDisplayer> interstitials;
    Ref<IAdsRVDisplayer> rewarded;
    std::vector<std::string> refusals;
};

TEST_F(AdvertsTest, InterstitialsAreKeptApartByThePacingClock) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return manager->IsIVLoaded(); }, 1));
    EXPECT_TRUE(interstitials->CanDisplayAd("STARTUP")) << "nothing was requested yet";
    EXPECT_TRUE(Await(interstitials->DisplayAd("STARTUP")));
    EXPECT_EQ(manager->DisplayedIVAmount(), 1);
    EXPECT_EQ(manager->ElapsedTimeWithoutDisplayingAds(), 0);

    // While it plays nothing is loaded; once it has closed the manager loads the next, which is then too soon.
    EXPECT_FALSE(interstitials->CanDisplayAd("LOSE_LIFE"));
    ASSERT_TRUE(RunUntil([&] { return !HouseAdverts::Current() && manager->IsIVLoaded(); }, 5));
    EXPECT_FALSE(interstitials->CanDisplayAd("LOSE_LIFE"));
    // CanDisplayAd does more than answer: each of the two false answers reported its reason. The
    // true answer at the start left no entry.
    EXPECT_EQ(refusals, (std::vector<std::string>{"LOSE_LIFE NotCached", "LOSE_LIFE TooSoon"}));

    // The clock counts from the last advert, which set it to 0. At exactly 30 the show is still
    // refused, and one second later it is allowed, so the comparison is a strict one.
    ASSERT_TRUE(RunUntil([&] { return manager->ElapsedTimeWithoutDisplayingAds() == 30; }, 40));
    EXPECT_FALSE(interstitials->CanDisplayAd("LOSE_LIFE")) << "30 s is not more than the limit";
    Run(1);
    EXPECT_TRUE(interstitials->CanDisplayAd("LOSE_LIFE"));

    interstitials->SetAdsFrecuencyLimit(0);
    EXPECT_TRUE(Await(interstitials->DisplayAd(AdCachePlacementInfo{.placementName = "BACK_TO_MENU"})));
    EXPECT_EQ(interstitials->LastDisplayedPlacement(), "BACK_TO_MENU");
    EXPECT_EQ(manager->DisplayedIVAmount(), 2);
}

// One way a video can go, with the answer expected and the line that must be logged exactly once.
struct RewardedCase {
    HouseAdBehaviour behaviour;
    bool earned;
    const char* logged;
};

struct RewardedVideoTest : AdvertsTest, testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedVideoTest, OnlyAReportedRewardAnswersTrue) {
    Start(GetParam().behaviour);
    ASSERT_TRUE(RunUntil([&] { return manager->IsRVLoaded(); }, 1));
    // Filled by the revenue event, and left as constructed if none comes.
    AdCachePlacementInfo paid;
    Resolve<IAdsRVCallbacks>()->OnRVRewardAdPayReceivedEvent.Subscribe(
        &listener, [&](const AdCachePlacementInfo& info) { paid = info; });

    ASSERT_TRUE(rewarded->CanDisplayAd("Hint"));
    const Task<bool> shown = rewarded->DisplayAd(AdCachePlacementInfo{.placementName = "Hint", .info = "CROWBAR"});
    // The wait of 15 s has to outlast the displayer's own timeout, which ends the video that never
    // opens.
    EXPECT_EQ(Await(shown, 15), GetParam().earned);
    EXPECT_EQ(Logged(GetParam().logged), 1);
    // Counts the videos asked for, not the rewards: it is 1 even when the video was closed early
    // or never opened.
    EXPECT_EQ(manager->DisplayedRVAmount(), 1);
    // A video that never opened brings no revenue report and no close, so there is nothing to
    // compare and no reload to wait for.
    if (GetParam().behaviour != HouseAdBehaviour::NeverOpen) {
        EXPECT_EQ(paid.placementName, "Hint");
        EXPECT_EQ(paid.info, "CROWBAR") << "the revenue report matches the request";
        EXPECT_EQ(paid.platform, "MEDIATION");
        EXPECT_TRUE(RunUntil([&] { return manager->IsRVLoaded(); }, 1)) << "a close loads the next video";
    }
}

INSTANTIATE_TEST_SUITE_P(Adverts, RewardedVideoTest,
                         testing::Values(RewardedCase{HouseAdBehaviour::Normal, true, "[ADS] RV Reward Received!"},
                                         RewardedCase{HouseAdBehaviour::CloseEarly, false, "[ADS] RV Cancel Timeout."},
                                         RewardedCase{HouseAdBehaviour::NeverOpen, false, "[ADS] RV Timed out!"}));

TEST_F(AdvertsTest, WithoutFillNoAdvertIsShownAndTheRefusalIsReported) {
    Start(HouseAdBehaviour::NoFill);
    // Gives the loads time to fail. Waiting for a loaded advert would never end here.
    Run(1);
    int requests = 0;
    rewarded->OnDisplayAdEvent.Subscribe(&listener, [&] { ++requests; });
    EXPECT_FALSE(Await(rewarded->DisplayAd("HINT_HUD_UNLOCK")));
    EXPECT_FALSE(interstitials->CanDisplayAd("STARTUP"));
    EXPECT_FALSE(Resolve<IAdsAOADisplayer>()->CanDisplayAd("STARTUP"));
    EXPECT_EQ(requests, 0);
    // The app-open refusal is missing from the list because Start listens to the other two
    // displayers only.
    EXPECT_EQ(refusals, (std::vector<std::string>{"HINT_HUD_UNLOCK NotCached", "STARTUP NotCached"}));
}

TEST_F(AdvertsTest, ASecondStartInTheProcessOnlyReportsSuccess) {
    // Has to come after the fixture's constructor, which clears the flag, and before Load, where
    // the initializer starts its work.
    PersistentSettings::adsInitialized = true;
    int successes = 0;
    Load(scene);
    Resolve<IAdsInitializer>()->OnInitializeSuccessEvent.Subscribe(&listener, [&] { ++successes; });
    ASSERT_TRUE(RunUntil([&] { return Resolve<IAdsManager>()->Initialized(); }, 2));
    EXPECT_EQ(successes, 1);
    Resolve<IAdsInitializer>()->InitializeAds();
    // The count stays at 1 after a direct call too, so success is reported once however often the
    // start is asked for.
    EXPECT_EQ(successes, 1);
    Run(1);
    EXPECT_FALSE(Resolve<IAdsManager>()->IsIVLoaded()) << "the service was not started again";
}

/// A mediation service that fails to start.
struct BrokenMediation final : IAdvertMediation {
    MediationPrivacy privacy;
    int starts = 0;
    void SetPrivacy(const MediationPrivacy& value) override { privacy = value; }
    const MediationPrivacy& Privacy() const override { return privacy; }
    void Start() override {
        ++starts;
        // Detached, so Start returns before the failure is reported, and the caller has a frame in
        // which it is still waiting.
        Detach(Fail());
    }
    bool IsStarted() const override { return false; }
    // An empty unit for each format: with this mediation there is nothing that could load or show.
    Ref<IAdvertUnit> Unit(AdvertFormat) override { return {}; }
    Task<> Fail() {
        co_await Wait::NextFrame();
        OnStarted(false, AdvertError{7, "no network"});
    }
};

TEST_F(AdvertsTest, AFailedStartUpShowsNothingButStillStartsCrossPromotion) {
    const Shared<BrokenMediation> broken = MakeShared<BrokenMediation>();
    // Put in place before the load, as the services start with whatever mediation is set by then.
    Vendor::SetAdvertMediation(broken);
    Load(std::string(scene) + R"(
- name: CrossPromotion
  components: [{GameModuleCrossPromotion: {campaignManager: template:crosspromo/campaign_manager}}]
)");
    int failures = 0;
    Resolve<IAdsInitializer>()->OnInitializeFailedEvent.Subscribe(&listener, [&] { ++failures; });
    Run(2);
    EXPECT_EQ(broken->starts, 1);
    EXPECT_TRUE(broken->privacy.gdprConsent);
    EXPECT_FALSE(broken->privacy.consentDialog || broken->privacy.coppa || broken->privacy.ccpa);
    EXPECT_EQ(failures, 1);
    // Initialized means that the start is over, not that it succeeded. Code that waits for it goes
    // on after a failure, and the displayers then refuse.
    EXPECT_TRUE(Resolve<IAdsManager>()->Initialized());
    EXPECT_FALSE(Resolve<IAdsIVDisplayer>()->CanDisplayAd("STARTUP"));
    EXPECT_FALSE(Await(Resolve<IAdsRVDisplayer>()->DisplayAd("Hint")));
    // The campaign manager's log line is the sign that cross promotion was started in spite of the
    // failure.
    EXPECT_EQ(Logged("[CampaignManager] No campaign server is set"), 1) << "the shipped game has none";
    // The fixture's destructor restores the behaviour but not the mediation, so the test has to
    // take its own one out.
    Vendor::SetAdvertMediation(nullptr);
}

TEST_F(AdvertsTest, AGhostBreakPlaysTheFillerAndGivesTheControlsBack) {
    Start();
    const Ref<BreakPlayer> player = Resolve<IPlayer>().As<BreakPlayer>();
    // Differs from canLook on purpose: a break that simply switched both back on would pass for
    // the look but fail for the move.
    player->canMove = false;
    const Ref<IGhostMode> ghost = Get<IGhostMode>("/Ghost");
    const float playedAt = Time::Now();
    ghost->Play({});

    // A cutscene on screen holds the break back; each try comes 5 s after the last.
    Resolve<ICutsceneManager>().As<FakeCutscenes>()->playing = true;
    // With a rate of 20 s the break is tried at 20, 25 and 30 s and held back each time. The next
    // try, at 35 s, is the first after the cutscene has ended, hence the 35 below.
    Run(30);
    EXPECT_TRUE(notes.empty());
    Resolve<ICutsceneManager>().As<FakeCutscenes>()->playing = false;
    ASSERT_TRUE(RunUntil([&] { return !notes.empty(); }, 6));
    EXPECT_NEAR(Time::Now() - playedAt, 35, 0.1);
    EXPECT_FALSE(player->canLook);
    EXPECT_FALSE(player->canMove);

    ASSERT_TRUE(RunUntil([&] { return !player->canLook; }, 1));
    ASSERT_TRUE(RunUntil([&] { return player->canLook; }, 15));
    EXPECT_FALSE(player->canMove) << "a player who could not move before the break still cannot";
    // The full order of a break: fade out, title, filler, fade in, then a longer fade out, the
    // filler stopped and a last fade in. The title is empty and the text sits in the subtitle.
    EXPECT_EQ(notes,
              (std::vector<std::string>{"transition shown over 1", "title '' '<text_ad_break>'", "cutscene Ghost",
                                        "transition hidden over 1", "transition shown over 1.5", "stopped Ghost",
                                        "transition hidden over 1"}));
    // The break shows an interstitial under its own placement name.
    EXPECT_EQ(interstitials->LastDisplayedPlacement(), "GHOST_MODE");

    notes.clear();
    ghost->Stop();
    // Three times the rate of 20 s, so a break that was still scheduled would show up in the
    // notes.
    Run(60);
    EXPECT_TRUE(notes.empty()) << "no break after the stop";
}

TEST_F(AdvertsTest, StartersShowAdvertsOnTheirOwnAndThePlayerMayCloseThem) {
    // The added objects show adverts without being asked, and the Screen object draws the house
    // advert, so the test can press its buttons.
    Load(std::string(scene) + R"(
- {name: AppOpen, components: [{ShowAOAOnAdReady: {placementName: STARTUP}}]}
- {name: Interstitial, components: [{ShowIVOnStartDelayed: {placementName: MINIGAME}}]}
- {name: Screen, template: ads/house_advert_view}
)");
    const float startedAt = Time::Now();
    const Ref<SceneObject> panel = At("/Screen/Panel");
    ASSERT_TRUE(RunUntil([&] { return panel->ActiveSelf(); }, 3));
    EXPECT_EQ(HouseAdverts::Current()->Format(), AdvertFormat::AppOpen);
    // An app-open advert can be closed from the start and earns nothing, so the close button is up
    // and the reward note is not.
    EXPECT_TRUE(At("/Screen/Panel/Close")->ActiveSelf());
    EXPECT_FALSE(At("/Screen/Panel/RewardNote")->ActiveSelf());
    EXPECT_EQ(Get<Text>("/Screen/Panel/SecondsLeft")->GetText(), "3");
    // Closing goes through the real button, and the result then has to come back to the starter,
    // which logs it.
    Get<Button>("/Screen/Panel/Close")->Press();
    ASSERT_TRUE(RunUntil([&] { return Logged("Result of AOA is True") == 1; }, 1));
    EXPECT_FALSE(panel->ActiveSelf());

    // The interstitial starter asks 3 s after its start, and the one before it did not count as too soon.
    const Ref<IAdsManager> adverts = Resolve<IAdsManager>();
    ASSERT_TRUE(RunUntil([&] { return adverts->DisplayedIVAmount() == 1; }, 5));
    // Measured from the load, with a little room for the length of a frame.
    EXPECT_NEAR(Time::Now() - startedAt, 3, 0.05);
    EXPECT_EQ(adverts->DisplayedAOAAmount(), 1);
}

TEST_F(AdvertsTest, TheRewardedStarterLogsAVideoClosedBeforeItsReward) {
    // Set before the load, because the starter shows its video with no call from the test.
    HouseAdverts::SetBehaviour(HouseAdBehaviour::CloseEarly);
    Load(std::string(scene) + "- {name: Video, components: [{ShowRVOnStartDelayed: {showAdDelay: 0.5}}]}");
    // Waits for the part of the line that both results share, so a wrong answer fails at once in
    // the next check instead of running out the 10 s.
    ASSERT_TRUE(RunUntil([&] { return Logged("Result of RV is ") == 1; }, 10));
    EXPECT_EQ(Logged("Result of RV is False"), 1);
}

} // namespace
} // namespace Testing
