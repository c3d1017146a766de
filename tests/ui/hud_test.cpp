/*
 * Drives the views drawn over the game and checks their texts, their visibility and how long their
 * tasks last. A test loads a small screen as scene text, keeps the task a view returns, steps time
 * with `Run` and looks whether the task has ended. The waits lie a few tenths of a second to
 * either side of a deadline, so changed fade or display times in the scene text call for changed
 * waits. A pause with time scale 0 tells views that count real seconds from those that count game
 * seconds. The currency test replaces the economy with doubles that raise the events themselves.
 */
#include "ui_test.h"

#include "state/api/economy.h"
#include "ui/api/overlays.h"
#include "ui/api/transition_view.h"
#include "ui/api/view.h"

namespace Testing {
namespace {

const Color noColor{};

TEST_F(UiTest, AMessageLineKeepsOneTextAtATimeAndCountsItsTimeInRealSecondsThroughAPause) {
    LoadUi("    - name: Line\n"
           "      components: [RectTransform, {CanvasGroup: {interactable: false}}, {GameMessageView: {textMesh: "
           "Label, showTextTime: 1, showTimeSeconds: 0.1, hideTimeSeconds: 0.1}}]\n"
           "      children: [{name: Label, components: [RectTransform, Text]}]\n");
    const Ref<IGameMessageView> line = Get<IGameMessageView>("/UI/Line");
    int shown = 0;
    line->OnShowMessage.Subscribe(&listener, [&] { ++shown; });

    // The task is kept, since it is the one that reports the end of the display, even after a
    // newer text has taken the line over.
    const Task<> first = line->ShowMessage("one", 2, CancellationToken{}, noColor);
    Run(1);
    // A repeated text returns a finished task, and its 5 seconds are not added to the display.
    EXPECT_TRUE(line->ShowMessage("one", 5, CancellationToken{}, noColor).IsCompleted());
    EXPECT_EQ(shown, 1) << "the text already up changes nothing";

    EXPECT_TRUE(line->ShowMessage("two", 3, CancellationToken{}, noColor).IsCompleted());
    EXPECT_EQ(Get<Text>("/UI/Line/Label")->GetText(), "two");
    // Time scale 0 stops game time, so whatever still ends from here on is counted in real
    // seconds.
    Pause().ForcePauseAndTimeScale(true, 0);
    // The second text was asked for with 3 seconds to stay. After 2.5 it is still up; after 3.2
    // both its time and the 0.1 second fade are over.
    Run(2.5f);
    EXPECT_FALSE(first.IsCompleted()) << "the newer text stays for its own time, counted from its request";
    Run(0.7f);
    EXPECT_TRUE(first.IsCompleted()) << "real time runs on during the pause";
    EXPECT_FALSE(At("/UI/Line")->ActiveSelf());
    Pause().ForcePauseAndTimeScale(false, 1);

    // The end of the game cuts the display short.
    const Task<> third = line->ShowMessage("three", 10, CancellationToken{}, noColor);
    // Long enough for the 0.1 second fade-in, so the end of the game meets a text that is fully up
    // with most of its 10 seconds left.
    Run(0.3f);
    Resolve<IGameRestarter>()->EndGame();
    Await(third, 1);
    EXPECT_FALSE(At("/UI/Line")->ActiveSelf());
}

// Loads a transition view with its title, subtitle, loading line, splash and three points. The
// names in the scene text are the paths the tests look up, so both change together.
struct TransitionTest : UiTest {
    Ref<SceneTransitionView> view;

    TransitionTest() {
        LoadUi(R"(    - name: Transition
      components: [RectTransform, {CanvasGroup: {interactable: false}}, {SceneTransitionView: {titleMessage: Title, subtitleMessage: Subtitle, loadingMessage: Loading, loadingTextKey: loading_text, splashScreen: Splash, splashGreyBackground: Grey, fillImage: Splash/Bar, loadingPoints: [Points/A, Points/B, Points/C]}}]
      children:
        - {name: Title, components: [RectTransform, CanvasGroup, {GameMessageView: {textMesh: .}}, Text]}
        - {name: Subtitle, components: [RectTransform, CanvasGroup, {GameMessageView: {textMesh: .}}, Text]}
        - {name: Loading, components: [RectTransform, CanvasGroup, {GameMessageView: {textMesh: ., showTextTime: 30}}, Text]}
        - {name: Grey, components: [RectTransform, Image]}
        - name: Splash
          active: false
          components: [RectTransform]
          children: [{name: Bar, components: [RectTransform, {Image: {type: Filled, fillMethod: Horizontal}}]}]
        - name: Points
          components: [RectTransform]
          children:
            - {name: A, components: [RectTransform, {Text: {text: .}}]}
            - {name: B, components: [RectTransform, {Text: {text: .}}]}
            - {name: C, components: [RectTransform, {Text: {text: .}}]}
)");
        view = Get<SceneTransitionView>("/UI/Transition");
    }
    int Lit() {
        int lit = 0;
        // `IsEnabled` adds 1 for each point that is switched on, so the result runs from 0 to 3.
        for (const char* point : {"A", "B", "C"})
            lit += Get<Text>(std::string("/UI/Transition/Points/") + point)->IsEnabled();
        return lit;
    }
};

TEST_F(TransitionTest, TheLoadingLineDropsItsOwnPointsAndTheViewsPointsStartAfreshAfterAHide) {
    Await(view->Show({}));
    const Task<> loading = view->ShowLoading({});
    EXPECT_EQ(Get<Text>("/UI/Transition/Loading")->GetText(), "Loading");
    // The points light up one by one, about a second apart: two after 2.1 seconds here, and one
    // after 1.1 seconds further down. The extra tenth keeps the check off the moment of change.
    Run(2.1f);
    EXPECT_EQ(Lit(), 2);
    EXPECT_TRUE(view->ShowLoading({}).IsCompleted()) << "the same text returns at once";

    Await(view->Hide({}));
    EXPECT_EQ(Lit(), 0) << "a hide stops the points and clears them";
    // The second round shows that the hide also forgot the current text. Otherwise the same
    // loading line would count as already up and its points would stand still.
    Await(view->Show({}));
    Detach(view->ShowLoading({}));
    Run(1.1f);
    EXPECT_EQ(Lit(), 1) << "the next loading line moves its points again";
    (void)loading;
}

TEST_F(TransitionTest, HidingWhileTheSplashFillsCompletesTheBarAndOnlyAPlainShowRemovesTheSplash) {
    Await(view->Show({}));
    Detach(view->ShowLoadingWithSplash(12, {}));
    // One second into a fill of 12 leaves the bar well below half, so the full bar after the hide
    // can only come from the hide itself.
    Run(1);
    EXPECT_LT(Get<Image>("/UI/Transition/Splash/Bar")->FillAmount(), 0.5f);
    Await(view->Hide({}));
    EXPECT_EQ(Get<Image>("/UI/Transition/Splash/Bar")->FillAmount(), 1);
    EXPECT_FALSE(At("/UI/Transition/Grey")->ActiveSelf());
    EXPECT_TRUE(At("/UI/Transition/Splash")->ActiveSelf());
    // The overload with a duration leaves the splash up, while the one without removes it. Both
    // are called after a hide, so the difference lies in the show alone.
    Await(view->Show(0.1f, {}));
    EXPECT_TRUE(At("/UI/Transition/Splash")->ActiveSelf());
    Await(view->Hide({}));
    Await(view->Show({}));
    EXPECT_FALSE(At("/UI/Transition/Splash")->ActiveSelf());
}

/// A currency whose amount and infinite state a test sets.
class CurrencyDouble final : public Service, public virtual ICurrency {
public:
    int amount = 5;
    // Zero stands for no maximum: the label then reads "5", and with a maximum of 10 it reads
    // "6/10".
    int maximum = 0;
    bool infinite = false;

    std::string SaveName() const override { return "Coins"; }
    int ProgressAmount() const override { return amount; }
    int StartAmount() const override { return 0; }
    void Initialize() override {}
    void LoadFromDisk(int value) override { amount = value; }
    // The amount changes before the event is raised, so a handler that reads `ProgressAmount` gets
    // the new one. The event carries the change, not the total.
    void Add(int value) override {
        amount += value;
        OnAdd(value);
    }
    // While infinite the amount stays as it is, but the event is raised all the same, so a view
    // still has to decide what to write.
    void Spend(int value) override {
        if (!infinite)
            amount -= value;
        OnSpend(value);
    }
    // Raises `OnAdd` with 0 and not `OnRefresh`, which is why the test raises `OnRefresh` itself.
    void Refresh() override { Add(0); }
    bool AutoSave() const override { return true; }
    void SetAutoSave(bool) override {}
    bool HasMaxAmount() const override { return maximum > 0; }
    bool IsInfinite() const override { return infinite; }
    std::int64_t InfiniteTimeStart() const override { return 0; }
    std::int64_t InfiniteTimeToWait() const override { return 0; }
    int MaxAmount() const override { return maximum; }
    Ref<Sprite> Icon() const override { return {}; }
    void SetInfiniteCurrency(std::int64_t, std::int64_t) override {}
    // The state is set before the event, so handlers asking `IsInfinite` get the new answer.
    void SetInfiniteState(bool state) override {
        infinite = state;
        OnSetInfinite(state);
    }
    void Animate() override { OnAnimate(); }
};

class EconomyDouble final : public Service, public virtual IEconomy {
public:
    // Declared before `currencies`, whose initializer puts this same object into the map. What a
    // test does through `coins` therefore reaches the view that finds it by name.
    Shared<CurrencyDouble> coins = MakeShared<CurrencyDouble>();
    std::map<std::string, Ref<ICurrency>> currencies{{"Coins", coins}};

    bool HasEnoughCurrency(std::string, int) override { return true; }
    void Initialize() override {}
    void RefreshAllCurrencies() override {}
    void SetAllAutoSave(bool) override {}
    void AnimateAll() override {}
    const std::map<std::string, Ref<ICurrency>>& Currencies() const override { return currencies; }
};

class EconomyDoubles final : public Installer {
public:
    COMPONENT(EconomyDoubles, Installer);
    void InstallBindings(Container& container) override { container.Bind<IEconomy>().To<EconomyDouble>(); }
};

// `updateOnShowView` ties the label to the Shop view, so the shop has to be shown before the first
// check and hidden before the last.
TEST_F(UiTest, ACurrencyShowsInfinityExactlyWhileItIsInfiniteAndItsAmountOtherwise) {
    LoadUi(R"(    - name: Shop
      components: [RectTransform, CanvasGroup, GameView]
    - name: Coins
      components: [RectTransform, CanvasGroup, {CurrencyView: {currencyAmountText: Label, currencyName: Coins, updateOnShowView: ../Shop}}]
      children: [{name: Label, components: [RectTransform, Text]}]
)",
           "- {name: Economy, components: [EconomyDoubles]}\n");
    // The cast reaches the concrete double behind the interface, whose fields the test sets
    // directly. It throws if another economy was bound.
    CurrencyDouble& coins = *dynamic_cast<EconomyDouble&>(*Resolve<IEconomy>()).coins;
    const Ref<Text> label = Get<Text>("/UI/Coins/Label");
    Await(Get<View>("/UI/Shop")->Show({}));
    EXPECT_EQ(label->GetText(), "5");
    // Setting the field raises no event, so the label learns of the maximum with the `Add` that
    // follows.
    coins.maximum = 10;
    coins.Add(1);
    EXPECT_EQ(label->GetText(), "6/10");

    coins.SetInfiniteState(true);
    EXPECT_EQ(label->GetText(), "∞");
    coins.Refresh();
    coins.OnRefresh();
    EXPECT_EQ(label->GetText(), "∞") << "a refresh while infinite keeps the sign";
    // An infinite currency is not used up: the amount remains 6, which the label shows once the
    // state ends.
    coins.Spend(2);
    EXPECT_EQ(label->GetText(), "∞");

    coins.SetInfiniteState(false);
    EXPECT_EQ(label->GetText(), "6/10") << "finite again: the amount";
    coins.Add(2);
    EXPECT_EQ(label->GetText(), "8/10");

    Await(Get<View>("/UI/Shop")->Hide({}));
    // The amount is now 9, so the unchanged "8/10" proves that the event was not followed.
    coins.Add(1);
    EXPECT_EQ(label->GetText(), "8/10") << "no updates while the host is hidden";
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

TEST_F(UiTest, ANotificationReplacesTheOneOutAndLeavesOnceAfterTheNewLifetime) {
    // The panel starts at the same height as the hide position, 700, and comes in to 400.
    LoadUi(R"(    - name: Notice
      components: [RectTransform, {CanvasGroup: {interactable: false}}, {GameNotificationView: {textMesh: Panel/Label, notification: Panel, showPosition: Shown, hidePosition: Hidden}}]
      children:
        - {name: Shown, components: [{RectTransform: {anchoredPosition: [0, 400]}}]}
        - {name: Hidden, components: [{RectTransform: {anchoredPosition: [0, 700]}}]}
        - name: Panel
          components: [{RectTransform: {anchoredPosition: [0, 700]}}]
          children: [{name: Label, components: [RectTransform, Text]}]
)");
    const Ref<IGameNotificationView> notice = Get<IGameNotificationView>("/UI/Notice");
    int leaves = 0;
    notice->OnHide.Subscribe(&listener, [&] { ++leaves; });
    const Task<> first = notice->ShowNotification("first", 5, {});
    Run(1);
    const Task<> second = notice->ShowNotification("second", 2, {});
    EXPECT_EQ(Get<Text>("/UI/Notice/Panel/Label")->GetText(), "second");
    // Longer than the 2 seconds of the second notice, yet the first task is still open, because
    // the arrival is not part of the lifetime.
    Run(2.2f);
    EXPECT_FALSE(first.IsCompleted()) << "the lifetime counts from the end of the second arrival";
    Await(first, 2);
    Await(second, 1);
    // Both tasks end with the one departure, so replacing a notice must not raise `OnHide` for the
    // one it replaces.
    EXPECT_EQ(leaves, 1);

    // An explicit hide while a notification is out ends it at once.
    const Task<> third = notice->ShowNotification("third", 30, {});
    Run(1);
    // Against a lifetime of 30 seconds, a limit of 1 second shows that the hide ends the notice
    // and releases the task waiting on it.
    Await(notice->HideNotification(0, {}), 1);
    Await(third, 1);
    EXPECT_FALSE(At("/UI/Notice")->ActiveSelf());
    EXPECT_TRUE(notice->HideNotification(0, {}).IsCompleted()) << "nothing is out";
}

TEST_F(UiTest, ATitleStaysForItsGameSecondsAndWaitsThroughAPause) {
    LoadUi("    - name: Title\n"
           "      components: [RectTransform, {CanvasGroup: {interactable: false}}, {GameTitlesView: {titleTextMesh: "
           "Label}}]\n"
           "      children: [{name: Label, components: [RectTransform, Text]}]\n");
    const Task<> title = Get<IGameTitlesView>("/UI/Title")->ShowTitle("Cellar", 2, {});
    Run(1);
    Pause().ForcePauseAndTimeScale(true, 0);
    // Three real seconds would outlast the title's 2 if the pause counted. After the pause one
    // game second is left, which fits the 2 second limit below.
    Run(3);
    EXPECT_FALSE(title.IsCompleted());
    Pause().ForcePauseAndTimeScale(false, 1);
    Await(title, 2);
    EXPECT_EQ(Get<Text>("/UI/Title/Label")->GetText(), "Cellar");
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

TEST_F(UiTest, TheRadarWritesOneDecimalAndStartsWithoutDistanceOrArrow) {
    // The distance label is authored with a text, so finding it empty shows that the view cleared
    // it and not that nothing was ever written.
    LoadUi("    - name: Radar\n"
           "      components: [RectTransform, CanvasGroup, {RadarView: {textDistance: Distance, textElementName: Name, "
           "arrowImage: Arrow}}]\n"
           "      children:\n"
           "        - {name: Distance, components: [RectTransform, {Text: {text: designer}}]}\n"
           "        - {name: Name, components: [RectTransform, Text]}\n"
           "        - {name: Arrow, components: [RectTransform, Image]}\n");
    const Ref<IRadarView> radar = Get<IRadarView>("/UI/Radar");
    EXPECT_EQ(Get<Text>("/UI/Radar/Distance")->GetText(), "");
    EXPECT_FALSE(Get<Image>("/UI/Radar/Arrow")->IsEnabled());
    radar->SetDistance(3);
    EXPECT_EQ(Get<Text>("/UI/Radar/Distance")->GetText(), "3.0m");
    radar->SetDistance(12.46f);
    // The value is rounded and not cut off: 12.46 gives 12.5.
    EXPECT_EQ(Get<Text>("/UI/Radar/Distance")->GetText(), "12.5m");
    radar->SetUpIcon();
    EXPECT_TRUE(Get<Image>("/UI/Radar/Arrow")->IsEnabled());
    radar->HideHighIcon();
    EXPECT_FALSE(Get<Image>("/UI/Radar/Arrow")->IsEnabled());
    // The name passes through the translation, so a key goes in and the text of the current
    // language comes out.
    radar->SetElementName("menu_play");
    EXPECT_EQ(Get<Text>("/UI/Radar/Name")->GetText(), "Play");
}

TEST_F(UiTest, AMultiLineMessageKeepsOnlyItsLinesAndStaysUntilReplacedForMinusOne) {
    LoadUi("    - name: Recipe\n"
           "      components: [RectTransform, {CanvasGroup: {interactable: false}}, {MultipleLinesGameMessageView: "
           "{textTitle: Title, textMeshes: [L0, L1, L2], showTextTime: 1}}]\n"
           "      children:\n"
           "        - {name: Title, components: [RectTransform, Text]}\n"
           "        - {name: L0, components: [RectTransform, Text]}\n"
           "        - {name: L1, components: [RectTransform, Text]}\n"
           "        - {name: L2, components: [RectTransform, Text]}\n");
    const Ref<IMultipleLinesGameMessageView> recipe = Get<IMultipleLinesGameMessageView>("/UI/Recipe");
    // The task ends although the message stays, so a caller can await a message of -1 without
    // waiting for its removal.
    Await(recipe->ShowMessage("", List<std::string>{"a", "b"}, -1, {}));
    EXPECT_FALSE(At("/UI/Recipe/Title")->ActiveSelf()) << "an empty title hides its label";
    EXPECT_TRUE(At("/UI/Recipe/L1")->ActiveSelf());
    EXPECT_FALSE(At("/UI/Recipe/L2")->ActiveSelf());
    // Well beyond the `showTextTime` of 1 second, so a display that fell back on that time would
    // be gone.
    Run(3);
    EXPECT_TRUE(At("/UI/Recipe")->ActiveSelf()) << "-1 stays";

    // A timed message replaced by another keeps the new lines up.
    Detach(recipe->ShowMessage("Code", List<std::string>{"1"}, 0, {}));
    Run(0.5f);
    Detach(recipe->ShowMessage("Code", List<std::string>{"2", "3", "4"}, -1, {}));
    // Gives a timer left over from the replaced message time to fire. Were it still running, it
    // would take the new lines down.
    Run(2);
    EXPECT_TRUE(At("/UI/Recipe")->ActiveSelf());
    // The third line was hidden for the two-line message and is in use again here.
    EXPECT_EQ(Get<Text>("/UI/Recipe/L2")->GetText(), "4");
}

} // namespace
} // namespace Testing
