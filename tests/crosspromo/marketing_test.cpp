/*
 * Runs the marketing components in small scenes and watches them from outside, through events,
 * recorded calls, log lines and drawn overlay elements. The marketing scenes get their menu,
 * interstitials and clock from doubles bound by an installer, while the persistent events come
 * from the real provider, so a test and a component meet on an event by its name. The community
 * starter is observed through a replaceable global service. The debug panel runs over the real
 * campaign manager instead.
 */
#include "crosspromo/marketing.h"
#include "platform/canvas/overlay.h"
#include "platform/core/random.h"
#include "platform/storage/files.h"
#include "state/events/checkable_events.h"
#include "support/engine_test.h"

#include <cstdlib>

namespace Testing {
namespace {

using Tolbarrows::Marketing::ICommunityService;
using Tolbarrows::Marketing::ICrossPromoService;

/// The play menu: the player's start and the menu's return are raised by the test.
struct PlayMenu final : Service, virtual Tolbarrows::Views::IPlayMenu {
    void SetHighLight(bool) override {}
    // The menu counts as shown at once: OnShow is raised before the task completes, and the other
    // overloads pass through here so that they raise it too.
    Task<> Show(CancellationToken) override {
        OnShow();
        co_return;
    }
    Task<> Show(float, CancellationToken token) override { return Show(token); }
    Task<> Show(Ref<IWindow>, CancellationToken token) override { return Show(token); }
    Task<> Hide(CancellationToken) override { co_return; }
    Task<> Hide(float, CancellationToken) override { co_return; }
};

/// Interstitials ready by identifier, writing down what they were asked.
struct Interstitials final : Service, virtual ICrossPromoService {
    // Filled by the test; an identifier missing from it counts as not ready.
    std::set<std::string> ready;
    std::vector<std::string> requested;
    std::vector<std::string> shown;
    bool InterstitialReady(std::string identifier) override { return ready.contains(identifier); }
    int DisplayedInterstitialAmount() const override { return 0; }
    int DisplayedInterstitialAmountLastGame() const override { return 0; }
    void RequestInterstitial(std::string identifier) override { requested.push_back(identifier); }
    void ShowInterstitialAd(std::string placement, bool forceShow) override {
        // Fails whichever test is running if a component tries to force a show.
        EXPECT_FALSE(forceShow);
        shown.push_back(placement);
    }
};

// Turns delays into engine waits, so that a component's timers advance with the frames a test runs
// and not with the wall clock. Milliseconds are divided as floats, so 2500 becomes 2.5 seconds
// rather than 2.
struct GameTime final : Service, virtual ITimeAdapter {
    Task<> Delay(int milliseconds) override { return Wait::Seconds(static_cast<float>(milliseconds) / 1000); }
    Task<> Delay(TimeSpan duration) override { return Wait::Seconds(static_cast<float>(duration.count())); }
    Task<> Delay(int milliseconds, CancellationToken token) override {
        return Wait::Seconds(static_cast<float>(milliseconds) / 1000, token);
    }
    Task<> Delay(TimeSpan duration, CancellationToken token) override {
        return Wait::Seconds(static_cast<float>(duration.count()), token);
    }
    Task<> Yield() override { return Wait::EndOfFrame(); }
};

class MarketingDoubles final : public Installer {
public:
    COMPONENT(MarketingDoubles, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<Tolbarrows::Views::IPlayMenu>().To<PlayMenu>();
        container.Bind<ICrossPromoService>().To<Interstitials>();
        container.Bind<ITimeAdapter>().To<GameTime>();
        container.Bind<IPersistentCheckableEventsProvider>()
            .To<Tolbarrows::Data::PersistentCheckableEventsProvider>()
            .Eager();
    }
};

/// Writes down the starts it is asked for.
struct CommunityDouble final : ICommunityService {
    int starts = 0;
    int initializations = 0;
    std::string key;
    std::string secret;
    void Start(const std::string& appKey, const std::string& appSecret) override {
        ++starts;
        key = appKey;
        secret = appSecret;
    }
    void CommonInitialization() override { ++initializations; }
    int Starts() const override { return starts; }
    int Initializations() const override { return initializations; }
    // Depends on the key alone; an empty secret would not change the answer.
    bool StartedWithKeys() const override { return !key.empty(); }
};

struct MarketingTest : EngineTest {
    // The level text is appended to the same YAML list, so its entries must start at the first
    // column with a dash. The installer's object comes ahead of them.
    void Open(const std::string& level) {
        Load(R"(
- name: Services
  components: [MarketingDoubles]
)" + level);
    }
    // The cast works only while MarketingDoubles binds this interface to the double, and the tests
    // rely on getting the same object the component received.
    PlayMenu& Menu() { return *Resolve<Tolbarrows::Views::IPlayMenu>().As<PlayMenu>(); }
    Interstitials& Promo() { return *Resolve<ICrossPromoService>().As<Interstitials>(); }
    Ref<ICheckableSimpleEvent> Persistent(const std::string& name) {
        return Resolve<IPersistentCheckableEventsProvider>()->GetCheckableEvent(name);
    }
};

TEST_F(MarketingTest, TheMenuMarkerAchievesItsEventOnEachReturnFromAGameButNotOnTheFirstShowing) {
    Open(R"(
- name: Marker
  components: [{ShowCrossPromotionOnPlayMenu: {checkableEventToShowCrossPromotion: PlayMenuAfterGame}}]
)");
    int achieved = 0;
    Persistent("PlayMenuAfterGame")->OnAchieve.Subscribe(&listener, [&] { ++achieved; });
    // Shown without a game before it, so nothing may be achieved yet.
    Menu().OnShow();
    EXPECT_EQ(achieved, 0);
    for (int game = 1; game <= 3; ++game) {
        // Pressing play arms the marker and the next showing uses that up. In the second round the
        // count stays 1 after the click, becomes 2 at the first OnShow and is still 2 after the
        // second.
        Menu().OnClickStartGame();
        EXPECT_EQ(achieved, game - 1) << "pressing play is no return";
        Menu().OnShow();
        Menu().OnShow();
        EXPECT_EQ(achieved, game) << "once per return";
    }
    At("/Marker")->Destroy();
    // Gives the destruction a frame to take effect. The sum is zero only if the marker has left
    // both events, so a menu that outlives it won't call into a destroyed object.
    RunFrames(1);
    EXPECT_EQ(Menu().OnShow.ListenerCount() + Menu().OnClickStartGame.ListenerCount(), 0);
}

TEST_F(MarketingTest, TheTesterShowsOneOfTheReadyInterstitialsEvenlyAndRequestsTheRest) {
    const std::string tester = R"(
- name: Tester
  components:
    - TestCrossPromo:
        eventsToCheckName: [PlayMenuAfterGame]
        posibleInterstitials: [{identifier: first}, {identifier: second}, {identifier: third}]
)";
    Open(tester);
    // The two runs add up to 3.1 seconds and so straddle the 3 second delay: nothing at 2.9, all
    // three requests after it.
    Run(2.9f);
    EXPECT_TRUE(Promo().requested.empty());
    Run(0.2f);
    EXPECT_EQ(Promo().requested, (std::vector<std::string>{"first", "second", "third"})) << "3 s after the start";

    Promo().ready = {"first", "third"};
    std::map<std::string, int> picks;
    constexpr int draws = 400;
    for (int seed = 0; seed < draws; ++seed) {
        // Fixed seeds make the 400 draws the same on each run, so the tolerance below can't fail
        // by chance. The seed must be set before Achieve, because the pick is made during that
        // call.
        Random::Seed(static_cast<std::uint64_t>(seed));
        Promo().requested.clear();
        Persistent("PlayMenuAfterGame")->Achieve();
        // Only the one that isn't ready is requested; the ready one that lost the draw is left
        // alone. The list is cleared each round to make this exact comparison possible.
        EXPECT_EQ(Promo().requested, std::vector<std::string>{"second"});
        ++picks[Promo().shown.back()];
    }
    EXPECT_EQ(picks.size(), 2u);
    // Even picking gives about 200 each, and 160 to 240 is accepted.
    EXPECT_NEAR(picks["first"], draws / 2, draws / 10);
    EXPECT_NEAR(picks["third"], draws / 2, draws / 10);

    // None ready: only requests.
    Promo().ready.clear();
    // Still holds the 400 picks from the loop, which would hide whether this last event showed
    // anything.
    Promo().shown.clear();
    Persistent("PlayMenuAfterGame")->Achieve();
    EXPECT_TRUE(Promo().shown.empty());
}

TEST_F(MarketingTest, TheCommunityStarterStartsOnlyWhenSetAndTakesTheKeysFromTheDeployment) {
    const Shared<CommunityDouble> community = MakeShared<CommunityDouble>();
    // Has to be in place before the scene opens, since the starter calls the service while the
    // scene loads.
    Tolbarrows::Marketing::SetCommunity(community);
    Content::Provide("data/community.yaml", "Keys: {type: CommunityKeysAsset}");
    Open(R"(
- name: Off
  components: [{CommunityServiceStarter: {communityKeysAsset: data/community#Keys, init: false}}]
)");
    EXPECT_EQ(community->starts, 0);
    EXPECT_EQ(community->initializations, 0);

    // The key file is written before the next scene opens, as its starter reads it on starting.
    // The counts checked afterwards were still zero, so a 1 can only come from this second scene.
    Files::Write(DataDir() / "community-keys", "app_key=from-file\napp_secret=hidden-secret\n");
    Restart();
    Content::Provide("data/community.yaml", "Keys: {type: CommunityKeysAsset}");
    Open(R"(
- name: On
  components: [{CommunityServiceStarter: {communityKeysAsset: data/community#Keys, init: true}}]
)");
    EXPECT_EQ(community->starts, 1);
    EXPECT_EQ(community->initializations, 1);
    EXPECT_EQ(community->key, "from-file");
    EXPECT_EQ(community->secret, "hidden-secret");
    for (const LogLine& line : Lines())
        EXPECT_EQ(line.text.find("hidden-secret"), std::string::npos) << line.text;
    // Withdrawn before the third scene, so that its starter reaches the built-in service and not
    // the double.
    Tolbarrows::Marketing::SetCommunity(nullptr);

    // Ours records the start and writes a line without the keys.
    Restart();
    Content::Provide("data/community.yaml", "Keys: {type: CommunityKeysAsset}");
    Open(R"(
- name: Again
  components: [{CommunityServiceStarter: {communityKeysAsset: data/community#Keys, init: true}}]
)");
    EXPECT_EQ(Tolbarrows::Marketing::Community().Starts(), 1);
    // The key file was not written again, so this also shows that it is still found after another
    // Restart.
    EXPECT_TRUE(Tolbarrows::Marketing::Community().StartedWithKeys());
    EXPECT_EQ(Logged("started with keys, nothing sent"), 1);
    for (const LogLine& line : Lines())
        EXPECT_EQ(line.text.find("hidden-secret"), std::string::npos) << line.text;
}

/// The campaign debug panel over the real campaign manager, which reports each refused show as an error line.
struct DebugPanelTest : EngineTest {
    void Open() {
        Load(R"(
- name: Services
  components: [{GameModuleCrossPromotion: {campaignManager: template:crosspromo/campaign_manager}}]
- {name: Debug, components: [CampaignDebugUI]}
)");
        panel = Get<OverlayDrawer>("/Debug");
        // The testers' overlay shows on F9.
        Overlay::SetVisible(true);
    }
    // Keeps the labels whose left edge lies in the half-open range from x0 up to but not including
    // x1, in drawing order, which the callers index by.
    std::vector<OverlayElement> Labels(const std::vector<OverlayElement>& pass, float x0, float x1) {
        std::vector<OverlayElement> found;
        for (const OverlayElement& element : pass)
            if (element.kind == OverlayElementKind::Label && element.rect.x >= x0 && element.rect.x < x1)
                found.push_back(element);
        return found;
    }
    Ref<OverlayDrawer> panel;
};

TEST_F(DebugPanelTest, TheTextSizeFollowsTheScreenWidthWithinTenAndTwenty) {
    Open();
    // The cases fit the width divided by 80 and held between 10 and 20: 1200 gives 15, 640 would
    // give 8 and is raised to 10, 2400 would give 30 and is cut to 20.
    for (const auto& [width, size] :
         std::vector<std::pair<float, float>>{{640, 10}, {1200, 15}, {2400, 20}, {400, 10}}) {
        SCOPED_TRACE(width);
        const std::vector<OverlayElement> pass = panel->DrawPassAt(width, 900);
        // One box and four labels. This is an ASSERT because the lines below index into the pass.
        ASSERT_EQ(pass.size(), 5u);
        EXPECT_EQ(pass[0].kind, OverlayElementKind::Box);
        // A margin of 20 on the left, right and bottom; at a height of 900 the box starts at 580
        // and ends at 880.
        EXPECT_EQ(pass[0].rect, (OverlayRect{20, 900 - 300 - 20, width - 40, 300}));
        EXPECT_EQ(pass[0].style.fontSize, size);
        EXPECT_TRUE(pass[0].style.wordWrap);
        const std::vector<OverlayElement> labels = Labels(pass, 0, width);
        ASSERT_EQ(labels.size(), 4u);
        EXPECT_EQ(labels[0].text, "Player Logs");
        EXPECT_EQ(labels[0].style.fontSize, size + 4);
        EXPECT_EQ(labels[0].style.textColor, Color(1, 0.92156863f, 0.015686275f, 1));
        EXPECT_EQ(labels[1].text, "Error Logs");
        // Each column takes a third of the box, so at a width of 1200 the second begins 1160 / 3,
        // about 386.7, to the right of the first.
        EXPECT_NEAR(labels[1].rect.x - labels[0].rect.x, (width - 40) / 3, 0.01f) << "side by side";
        EXPECT_EQ(labels[2].text, "Campaign Data");
        EXPECT_EQ(labels[3].text, "No Campaign Loaded");
        EXPECT_EQ(labels[3].style.fontSize, size);
    }
}

TEST_F(DebugPanelTest, TheHundredAndFirstLinePushesOutTheFirst) {
    Open();
    const Ref<QCrosspromo::Interfaces::ICampaignManager> manager = Resolve<QCrosspromo::Interfaces::ICampaignManager>();
    // No campaign is loaded, so each call is refused and adds one error line, one more than the
    // panel keeps.
    for (int line = 0; line < 101; ++line)
        manager->ShowInterstitial("BENCH");
    // The overlay needs a frame to draw, and LastPass then holds what that frame drew.
    RunFrames(1);
    const std::vector<OverlayElement>& pass = panel->LastPass();
    int errors = 0;
    // Counting elements works because each log line is drawn as a label of its own; the prefix
    // sets the refusals apart from headings and other text.
    for (const OverlayElement& element : pass)
        errors += element.text.starts_with("No hay campa") ? 1 : 0;
    EXPECT_EQ(errors, 100);
    EXPECT_TRUE(At("/Debug/Overlay")->ActiveInHierarchy()) << "drawn over the screen";
}

} // namespace
} // namespace Testing
