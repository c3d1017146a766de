/*
 * Checks that the play menu stores its choices, raises its start and close events, and offers a
 * start with more traps in return for a watched advert. The scene text is put together from a
 * fixed frame and generated option buttons. The advert double lets a test decide when an advert is
 * ready and whether it pays out, and counts how often the menu asks. The menu is shown first in
 * both tests, since that show also starts the polling for an advert.
 */
#include "../../app/null_services.h"
#include "../ui_test.h"

#include "platform/canvas/controls.h"
#include "ui/api/menus.h"
#include "ui/api/view.h"

namespace Testing {
namespace {

class RewardedDouble final : public Service, public virtual IAdsRVDisplayer {
public:
    bool ready = false;
    int polls = 0;
    CompletionSource<bool> reward;
    std::string LastDisplayedPlacement() const override { return ""; }
    Task<bool> DisplayAd(std::string placement) override {
        EXPECT_EQ(placement, "STARTUP_WITH_TRAPS");
        // The old source is replaced on each request, so a test must tap first and set the reward
        // afterwards. The menu then waits in the next line until the test answers with true or
        // false.
        reward = {};
        co_return co_await reward;
    }
    Task<bool> DisplayAd(AdCachePlacementInfo) override { co_return false; }
    void BeforeDisplayAd(std::string) override {}
    bool CanDisplayAd(std::string) override {
        ++polls;
        return ready;
    }
};

class PlayMenuDoubles final : public Installer {
public:
    COMPONENT(PlayMenuDoubles, Installer);
    void InstallBindings(Container& container) override { container.Bind<IAdsRVDisplayer>().To<RewardedDouble>(); }
};

// Builds the scene line for one option button. Option("Hard", 3, 300, 0) gives a button at [300,
// 0] that selects the value 3. The twelve leading spaces and the closing line break are part of
// the contract: they make the line an entry of the children list it is appended to.
std::string Option(const std::string& name, int value, int x, int y) {
    return "            - {name: " + name + ", components: [{RectTransform: {anchoredPosition: [" + std::to_string(x) +
           ", " + std::to_string(y) +
           "], sizeDelta: [160, 70]}}, Image, Button, {SelectOptionsButtonSource: {button: ., "
           "optionValue: " +
           std::to_string(value) + "}}]}\n";
}

// Each piece of fixed text that comes before options ends with an open children line, so the
// options that follow become its entries. The option values count up from 0 in the order of the
// widget's options list.
std::string PlayScreen() {
    return R"(    - template: ui/view
      with: {name: Play}
      components: [{PlayMenu: {playGameButton: Start, playWithTrapsGameButton: Traps, closeButton: Close, selectionDifficultyWidget: Difficulty, graphicsQualityWidget: Quality, trapSkinWidget: Skin}}]
      children:
        - {template: ui/button, with: {label: menu_play, position: [0, -400]}, name: Start}
        - {template: ui/button, with: {label: menu_play, position: [400, -400]}, name: Traps}
        - {template: ui/button, with: {label: menu_exit, position: [-400, -400]}, name: Close}
        - name: Skin
          components: [{RectTransform: {anchoredPosition: [0, -250], sizeDelta: [120, 80]}}, Image, Button, {CustomCheckboxWidget: {propertyName: PremiumSkinSelected, button: ., enabledImage: Tick}}]
          children: [{name: Tick, components: [RectTransform]}]
        - name: Difficulty
          components: [{RectTransform: {anchoredPosition: [0, 200]}}, {OptionSelectionSettingsWidget: {propertyName: Difficulty, options: [Ghost, Easy, Medium, Hard]}}]
          children:
)" + Option("Ghost", 0, -300, 0) +
           Option("Easy", 1, -100, 0) + Option("Medium", 2, 100, 0) + Option("Hard", 3, 300, 0) +
           R"(        - name: Quality
          components: [{RectTransform: {anchoredPosition: [0, 0]}}, {OptionSelectionSettingsWidgetSlider: {propertyName: GraphicsQuality, options: [Low, Mid, High], slider: Marker}}]
          children:
            - {name: Marker, components: [{RectTransform: {anchoredPosition: [0, 80]}}]}
)" + Option("Low", 0, -200, 0) +
           Option("Mid", 1, 0, 0) + Option("High", 2, 200, 0);
}

struct PlayMenuTest : UiTest {
    Ref<IPlayMenu> menu;
    int starts = 0, closes = 0, trapsAtStart = -1;
    PlayMenuTest() {
        LoadUi(PlayScreen(), "- {name: MenuServices, components: [PlayMenuDoubles]}\n");
        menu = Get<IPlayMenu>("/UI/Play");
        menu->OnClickStartGame.Subscribe(&listener, [this] {
            ++starts;
            // Read inside the event and not after it, so the test sees the trap count that a
            // listener finds at the moment of the start.
            trapsAtStart = Settings().StartTraps();
        });
        menu->OnClickCloseMenu.Subscribe(&listener, [this] { ++closes; });
    }
    RewardedDouble& Ads() { return dynamic_cast<RewardedDouble&>(*Resolve<IAdsRVDisplayer>()); }
    bool TrapsInteractable() { return Get<Button>("/UI/Play/Traps")->IsInteractable(); }
};

TEST_F(PlayMenuTest, TheChoicesLandInTheSettingsAndStartAndCloseAnswerOnce) {
    Await(menu->Show(CancellationToken{}));
    Tap(CentreOf("/UI/Play/Difficulty/Hard"));
    EXPECT_EQ(static_cast<int>(Settings().DifficultyMode()), 3);
    Tap(CentreOf("/UI/Play/Quality/High"));
    EXPECT_EQ(Settings().GetIntProperty("GraphicsQuality"), 2);
    Tap(CentreOf("/UI/Play/Skin"));
    EXPECT_TRUE(Settings().GetBoolProperty("PremiumSkinSelected"));
    EXPECT_TRUE(At("/UI/Play/Skin/Tick")->ActiveSelf());

    Tap(CentreOf("/UI/Play/Close"));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(starts, 0);
    // Close only announces itself: nothing here hides the menu in answer to it, so Start can still
    // be tapped in the same show.
    Tap(CentreOf("/UI/Play/Start"));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(trapsAtStart, 1) << "a plain start leaves the trap count";
}

TEST_F(PlayMenuTest, TheTrapsButtonFollowsTheAdvertAndOnlyARewardStartsWithMoreTraps) {
    Await(menu->Show(CancellationToken{}));
    EXPECT_FALSE(TrapsInteractable()) << "the first poll runs at once";
    Ads().ready = true;
    // Long enough for the next poll, which has to find the advert ready and enable the button.
    Run(1.1f);
    ASSERT_TRUE(TrapsInteractable());

    Tap(CentreOf("/UI/Play/Traps"));
    Ads().reward.TrySetResult(false);
    Run(0.1f);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(Settings().StartTraps(), 1);

    // The refused reward must leave the button usable, so that the same advert can be asked for
    // again.
    Tap(CentreOf("/UI/Play/Traps"));
    Ads().reward.TrySetResult(true);
    Run(0.1f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(trapsAtStart, 5) << "the count is set before the start is told";

    // The start ended the watch: the readiness is no longer polled.
    const int polls = Ads().polls;
    // Three seconds would hold further polls if the watch still ran, since a poll came within 1.1
    // seconds before.
    Run(3);
    EXPECT_EQ(Ads().polls, polls);
}

} // namespace
} // namespace Testing
