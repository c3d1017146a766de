/*
 * Tests a double-page book and the components that turn achieved events into counter messages, a
 * cutscene button or a review request. The book tests supply their own clips, whose timed events
 * finish a page turn, and then read the renderers' textures, the tabs and the order of
 * notifications. The counting tests load a small HUD and bind a canvas root and controls that hand
 * out just the views named in the level. In both, a test loads its level first, then interacts or
 * achieves events, and lets time run where the effect is not immediate.
 */
#include "app/api/session.h"
#include "app/session/pause.h"
#include "environment/api/book.h"
#include "interaction/api/interactable_component.h"
#include "platform/canvas/text.h"
#include "platform/render/renderer.h"
#include "player/api/controls.h"
#include "player/api/input_views.h"
#include "support/level_world.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"
#include "ui/api/view.h"

namespace Testing {

using Tolbarrows::Game::Environment::IBook;
using Tolbarrows::Views::View;

/// A UI root with the given views.
class CountsTestRoot final : public Service, public NullCanvasRoot {
public:
    List<Ref<View>> views;
    List<Ref<View>> GameViews() const override { return views; }
};

/// The active control set, with the given input views and nothing else.
class CountsTestControls final : public Service,
                                 public NullGameInputControllerManager,
                                 public virtual IGameInputController {
public:
    List<Ref<View>> views;

    // The same object is both the manager and the control set it manages. The getter is const
    // while the Ref is not, hence the cast.
    Ref<IGameInputController> GameInputController() const override { return const_cast<CountsTestControls*>(this); }
    // The getters for single views return empty Refs; InputViews is the one that hands out what
    // the level supplied.
    Ref<IWindow> ControllerView() const override { return {}; }
    Ref<IGameMovementInputView> MovementInput() const override { return {}; }
    Ref<IGameLookInputView> LookInput() const override { return {}; }
    Ref<IGameInputView> InteractInputView() const override { return {}; }
    Ref<IGameInputView> DropItemInputView() const override { return {}; }
    Ref<IGameInputView> ShootWeaponInputView() const override { return {}; }
    Ref<IGameInputView> RewardedVideoAdView() const override { return {}; }
    Ref<IGameInputView> ActionButtonInputView() const override { return {}; }
    Ref<IGameInputView> HintInputView() const override { return {}; }
    Ref<IGameInputView> StandUpInputView() const override { return {}; }
    Ref<IGameInputView> BendDownInputView() const override { return {}; }
    Ref<IGameInputView> HidingPlaceInputView() const override { return {}; }
    Ref<IGameInputView> ExitHidingPlaceInputView() const override { return {}; }
    Ref<IGameInputView> PauseGameInputView() const override { return {}; }
    Ref<IGameInputView> OpenHintsInputButton() const override { return {}; }
    Ref<IGameInputView> TrapInputView() const override { return {}; }
    Ref<IGameInputView> CheaterInputView() const override { return {}; }
    Ref<IItemInfoView> ItemInfoView() const override { return {}; }
    List<Ref<View>> InputViews() const override { return views; }
    using NullGameInputControllerManager::Hide;
    using NullGameInputControllerManager::Show;
};

/// The HUD and the controls that the counting reactions reach, and the shipped review manager.
class CountsTestBindings final : public Installer {
    List<Ref<View>> gameViews;
    List<Ref<View>> inputViews;
    Ref<SceneObject> inAppReviewManager;

public:
    COMPONENT(CountsTestBindings, Installer, FIELD(gameViews), FIELD(inputViews), FIELD(inAppReviewManager));
    void InstallBindings(Container& container) override {
        // Copied into locals and captured by value, so the factories hold no pointer to the
        // installer and don't depend on its fields when they run.
        const List<Ref<View>> views = gameViews;
        const List<Ref<View>> buttons = inputViews;
        container.Bind<ICanvasRoot>().FromFactory([views](Container&) {
            auto root = MakeShared<CountsTestRoot>();
            root->views = views;
            return Shared<Object>(root);
        });
        container.Bind<IGameInputControllerManager>().FromFactory([buttons](Container&) {
            auto controls = MakeShared<CountsTestControls>();
            controls->views = buttons;
            return Shared<Object>(controls);
        });
        container.Bind<IInAppReviewManager>().FromTemplate(inAppReviewManager);
        container.Bind<IPauseController>().To<PauseController>();
    }
};

namespace {

// Six pages of a log, and clips whose ends tell the book that the turn is over.
constexpr const char* pages[] = {"textures/brick.jpg",       "textures/brass.jpg",      "textures/board_office.jpg",
                                 "textures/board_store.jpg", "textures/board_hall.jpg", "textures/board_loft.jpg"};

class BookTest : public LevelTest {
protected:
    BookTest() {
        // The finishing operation is called by the event at 0.5 s, the end of the clip. Stuck has
        // the same length but no event, so a turn played with it is never reported as finished.
        Content::Provide("anim/test_book_clips.yaml", R"(
Next: {type: AnimationClip, length: 0.5, events: [{time: 0.5, operation: OnFinishNextPage}]}
Prev: {type: AnimationClip, length: 0.5, events: [{time: 0.5, operation: OnFinishPrevPage}]}
Stuck: {type: AnimationClip, length: 0.5}
)");
        // The state names are the values that LoadBook passes as nextClip and previousClip, so the
        // two have to be changed together.
        Content::Provide("anim/test_book.yaml", R"(
type: AnimatorController
layers:
  - name: Base
    states:
      - {name: Closed}
      - {name: Next, clip: anim/test_book_clips#Next}
      - {name: Prev, clip: anim/test_book_clips#Prev}
      - {name: Stuck, clip: anim/test_book_clips#Stuck}
)");
    }

    // Builds a level with a log of the first pageCount pages, at most six because the pages array
    // holds no more. The data sets currentPage to 4 on purpose: the tests expect the book to open
    // at its first spread all the same.
    void LoadBook(int pageCount, const std::string& nextClip = "Next") {
        std::string textures;
        for (int page = 0; page < pageCount; ++page)
            textures += std::string(page ? ", " : "") + pages[page];
        // The designer's template, with a photograph that waits for the last spread.
        LoadLevel(R"(
- template: environment/double_page_book
  with: {name: Log, pages: [)" +
                  textures + R"(], controller: anim/test_book, nextClip: )" + nextClip +
                  R"(, previousClip: Prev}
  components:
    - DoublePageBook: {currentPage: 4}
    - +SetInteractableEnableOnBookLastPage: {interactableToSetEnable: /Photo, enableOnLast: true}
    - +SetInteractableEnableOnBookChangePage: {interactableToSetEnable: /Photo}
- {name: Photo, components: [Interactable: {enabledItem: false}]}
)");
        book = Get<IBook>("/Log");
        // Subscribed after the load, so heard holds nothing that was raised while the level was
        // being set up.
        book->OnChangePage.Subscribe(&listener, [this] { heard.push_back("change"); });
        book->OnFirstPage.Subscribe(&listener, [this](bool first) { heard.push_back(first ? "first" : "not first"); });
        book->OnLastPage.Subscribe(&listener, [this](bool last) { heard.push_back(last ? "last" : "not last"); });
    }

    /// Uses a tab and lets its turn run to the end of its clip.
    std::vector<std::string> Use(const std::string& tab) {
        // Emptied first, so the returned list belongs to this one turn.
        heard.clear();
        Detach(Get<Interactable>(tab)->Interact({}));
        // Longer than the 0.5 s clip, so the event at its end has been raised when the list is
        // returned.
        Run(0.7f);
        return heard;
    }
    bool On(const std::string& path) { return Get<Interactable>(path)->Enabled(); }
    /// The pages that the four renderers show, by their position in the list; -1 is blank.
    std::vector<int> Shown() {
        // The result is ordered left page, right page, front of the leaf, back of the leaf. {0, 3,
        // 1, 2} thus means page 0 on the left, page 3 on the right and a turning leaf with 1 and 2
        // on its sides.
        std::vector<int> shown;
        for (const char* part : {"/Log/Left", "/Log/Right", "/Log/LeafFront", "/Log/LeafBack"}) {
            const Ref<Texture> texture = Get<SkinnedMeshRenderer>(part)->GetMaterial()->texture;
            // Stays -1 for a renderer without a texture, and also for one whose texture is none of
            // the six pages.
            int index = -1;
            // Textures are compared by address, which relies on Content::Load giving the same
            // object for the same path each time.
            for (int page = 0; page < 6; ++page)
                if (texture && texture.Get() == Content::Load<Texture>(pages[page]).Get())
                    index = page;
            shown.push_back(index);
        }
        return shown;
    }

    Ref<IBook> book;
    // Kept in the order of arrival; the tests compare whole sequences, so a swapped or an extra
    // notification fails them.
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

TEST_F(BookTest, TheTabsTurnTheLogAndKeepOffDuringATurnAndAtItsEnds) {
    LoadBook(6);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, -1, -1})) << "open at the first spread, whatever the data said";
    EXPECT_TRUE(On("/Log/NextTab"));
    EXPECT_FALSE(On("/Log/BackTab"));

    // Interacts directly and not through Use, which would run the clip to its end and hide the
    // state in the middle of the turn.
    Detach(Get<Interactable>("/Log/NextTab")->Interact({}));
    EXPECT_EQ(heard, Heard{"change"}) << "nothing more until the clip ends";
    EXPECT_FALSE(On("/Log/NextTab")) << "no second turn while one runs";
    EXPECT_EQ(Shown(), (std::vector<int>{0, 3, 1, 2})) << "the outer pages of the next spread under the leaf";
    Run(0.7f);
    EXPECT_EQ(heard, (Heard{"change", "not first", "not last"}));
    // The left page changes from 0 to 2 only when the clip has ended; until then the old page
    // stays visible beside the moving leaf.
    EXPECT_EQ(Shown()[0], 2);
    EXPECT_TRUE(On("/Log/NextTab"));
    EXPECT_TRUE(On("/Log/BackTab"));

    EXPECT_EQ(Use("/Log/NextTab"), (Heard{"change", "not first", "last"}));
    EXPECT_EQ(Shown(), (std::vector<int>{4, 5, 3, 4}));
    EXPECT_FALSE(On("/Log/NextTab")) << "off at the back cover";
    EXPECT_TRUE(On("/Photo")) << "the photograph can be taken at the last spread";

    // Turning back reports the last-page state before the first-page state, the reverse of a turn
    // forward.
    EXPECT_EQ(Use("/Log/BackTab"), (Heard{"change", "not last", "not first"}));
    // The leaf still carries pages 3 and 4, the two sides that were just turned back.
    EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 3, 4}));
    EXPECT_FALSE(On("/Photo"));
    EXPECT_EQ(Use("/Log/BackTab"), (Heard{"change", "not last", "first"}));
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 1, 2}));
    EXPECT_FALSE(On("/Log/BackTab"));
    EXPECT_TRUE(On("/Log/NextTab"));
}

TEST_F(BookTest, TurnsPastEitherCoverAreIgnored) {
    LoadBook(6);
    // Calls the book itself, because the back tab is disabled at the first spread and could not
    // show how the book guards its own limits.
    book->PreviousPage();
    Run(0.7f);
    EXPECT_TRUE(heard.empty()) << "nothing before the first spread";
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, -1, -1}));

    // Six pages make three spreads, so two turns lead from the first to the last.
    Use("/Log/NextTab");
    Use("/Log/NextTab");
    heard.clear();
    book->NextPage();
    Run(0.7f);
    EXPECT_TRUE(heard.empty()) << "nothing past the last spread";
    EXPECT_EQ(Shown(), (std::vector<int>{4, 5, 3, 4}));
    EXPECT_EQ(Use("/Log/BackTab"), (Heard{"change", "not last", "not first"})) << "still at the last spread before";
}

TEST_F(BookTest, AnOddLogEndsOnItsLastPageBesideABlank) {
    // Five pages make the spreads 0 and 1, 2 and 3, then 4 beside a blank. Counting only full
    // pairs would end the book after the second spread and never show page 4.
    LoadBook(5);
    Use("/Log/NextTab");
    EXPECT_EQ(Use("/Log/NextTab"), (Heard{"change", "not first", "last"})) << "the fifth page is reached";
    EXPECT_EQ(Shown(), (std::vector<int>{4, -1, 3, 4}));
    heard.clear();
    // No time has to run before the check: an accepted turn raises its change notification at
    // once.
    book->NextPage();
    EXPECT_TRUE(heard.empty());
}

TEST_F(BookTest, ASinglePageIsBothCovers) {
    // One page gives a single spread with a blank on the right, so there is nowhere to turn to.
    LoadBook(1);
    EXPECT_EQ(Shown(), (std::vector<int>{0, -1, -1, -1}));
    book->NextPage();
    EXPECT_TRUE(heard.empty()) << "a single page is the first and the last spread";
}

TEST_F(BookTest, AClipThatNeverEndsLeavesTheTabsOff) {
    // Without the finishing event only the change is heard. The first-page and last-page notices
    // and the enabling of the tabs wait for the end of the turn.
    LoadBook(6, "Stuck");
    EXPECT_EQ(Use("/Log/NextTab"), Heard{"change"});
    EXPECT_FALSE(On("/Log/NextTab"));
    EXPECT_FALSE(On("/Log/BackTab"));
}

class CountsTest : public LevelTest {
protected:
    // The given YAML is appended to the same top-level list, so its entries have to start in the
    // first column with a dash. The button starts with alpha 0, and the message view and the
    // button are the two views that the bindings hand out.
    void LoadCounts(const std::string& yaml) {
        LoadLevel(R"(
- name: Bindings
  components: [CountsTestBindings: {gameViews: [/HUD/Message], inputViews: [/HUD/PlayCutscene], inAppReviewManager: template:services/in_app_review}]
- name: HUD
  components: [RectTransform, Canvas]
  children:
    - {template: ui/message_line, with: {name: Message, time: 1}}
    - {name: PlayCutscene, components: [RectTransform, CanvasGroup: {alpha: 0}, GameInputPlayCutsceneButtonView]}
)" + yaml);
    }
    void Achieve(const std::string& name) { Event(name)->Achieve(); }
    std::string Line() { return Get<Text>("/HUD/Message/Label")->GetText(); }
    /// The message shown last, then a line cleared for the next.
    std::string TakeLine() {
        // Gives the message two frames to reach the label before it is read.
        RunFrames(2);
        std::string line = Line();
        // Without this an achievement that shows nothing would still find the previous message in
        // the label, and the check for an empty line would fail.
        Get<Tolbarrows::Views::IGameMessageView>("/HUD/Message")->SetMessage("");
        return line;
    }
};

TEST_F(CountsTest, CountsShowInTheMessageLineAtEachAchievementOrWhenUsed) {
    // Tally counts up and is silent when the count equals the total; Cocks counts down and speaks
    // at the last one too. Slate listens from the start but shows its count only when used, so it
    // shares Seen and Read with Tally without disturbing its messages.
    LoadCounts(R"(
- {name: Tally, components: [ShowCountOnAchieveSeveralCheckableEvents: {messageText: "Found {0} of {1}", eventsToCheckName: [Seen, Read, Letter]}]}
- {name: Cocks, components: [ShowCountOnAchieveSeveralCheckableEvents: {messageText: "{0} left of {1}", eventsToCheckName: [Left, Right], showTextInLastOne: true, showInverseCount: true}]}
- name: Slate
  components: [Interactable, ShowCountByAchievedCheckableEventsOnInteract: {messageText: "{0}/{1}, {0}", eventsToCheckName: [Seen, Read], showInverseCount: true}]
)");
    Achieve("Seen");
    // The brackets are not part of messageText; they are added on the way to the label.
    EXPECT_EQ(TakeLine(), "[Found 1 of 3]");
    Achieve("Read");
    EXPECT_EQ(TakeLine(), "[Found 2 of 3]");
    Achieve("Letter");
    EXPECT_EQ(TakeLine(), "") << "the last one shows nothing";
    // The fourth notification takes the count past the total of 3. It no longer equals the total,
    // so the message appears again.
    Achieve("Read");
    EXPECT_EQ(TakeLine(), "[Found 4 of 3]") << "notifications are counted, not events";

    Achieve("Left");
    EXPECT_EQ(TakeLine(), "[1 left of 2]");
    Achieve("Right");
    EXPECT_EQ(TakeLine(), "[0 left of 2]");
    // The remaining count is 2 minus 3 and is shown as it is, without stopping at zero.
    Achieve("Right");
    EXPECT_EQ(TakeLine(), "[-1 left of 2]");

    // Slate heard three notifications for its two events, so it shows 2 minus 3. Letter is not in
    // its list and does not count.
    Detach(Get<Interactable>("/Slate")->Interact({}));
    EXPECT_EQ(TakeLine(), "[-1/2, -1]") << "Seen once and Read twice since the slate started; every placeholder";
}

TEST_F(CountsTest, ThePlayCutsceneButtonShowsOnceAllHoldAndHidesOnAnyFail) {
    LoadCounts(R"(
- name: Gallery
  components: [ShowOrHidePlayCutsceneViewOnAchieveOrFailMultipleCheckableEvents: {eventsToCheckName: [Seen, Lit]}]
)");
    const Ref<View> button = Get<View>("/HUD/PlayCutscene");
    Achieve("Seen");
    Run(1);
    EXPECT_FALSE(button->Visible());
    Achieve("Lit");
    Run(1);
    EXPECT_TRUE(button->Visible());
    // Neither Gone nor Read is in eventsToCheckName, so their failing must leave the button alone.
    Event("Gone")->Fail();
    Event("Read")->Fail();
    Run(1);
    EXPECT_TRUE(button->Visible()) << "other events are not heard";
    // Achieving an event that already holds must not turn the button off again.
    Achieve("Seen");
    Run(1);
    EXPECT_TRUE(button->Visible());
    Event("Lit")->Fail();
    Run(1);
    EXPECT_FALSE(button->Visible());
    Event("Lit")->Fail();
    Run(1);
    EXPECT_FALSE(button->Visible()) << "a fail of an event not achieved hides too";
}

TEST_F(CountsTest, TheReviewIsAskedOncePerLevelLoad) {
    // LogRead is both in the list of the review component and the trigger of two analytics
    // components, so one achievement drives all three, while the counter below follows the review
    // requests alone.
    const std::string level = R"(
- name: Ending
  components:
    - ShowInAppReviewOnAchieveAnyCheckableEvent: {eventsToCheckName: [GameCompleted, LogRead]}
    - ShowInAppReviewOnAchieveCheckableEvent: {eventToCheckName: Credits}
    - SendAnalyticsEventOnAchieveCheckableEvent: {eventToCheckName: LogRead, analyticsEventName: LogRead}
    - +SendAnalyticsEventOnAchieveCheckableEvent: {eventToCheckName: LogRead}
    - SendPuzleAnalyticsEventOnAchieveCheckableEvent: {eventToCheckName: Cocks, puzzleName: LaundryCocks}
)";
    // Lives outside load, so it goes on counting across both loads: 1, then 3, then 4.
    int asked = 0;
    const auto load = [&] {
        LoadCounts(level);
        // Subscribed again after each load, because the manager is bound by the installer that the
        // level itself contains.
        Resolve<IInAppReviewManager>()->OnShowEvent.Subscribe(&listener, [&] { ++asked; });
    };
    load();
    // Three achievements from the list of the any-event component bring one request, whichever of
    // its events comes first. Credits belongs to the other component, whose two requests make the
    // total 3.
    Achieve("LogRead");
    Achieve("GameCompleted");
    Achieve("GameCompleted");
    EXPECT_EQ(asked, 1);
    Achieve("Credits");
    Achieve("Credits");
    EXPECT_EQ(asked, 3) << "the single event asks every time";

    // A new load gives a fresh component that has not asked yet, so one more achievement raises
    // the total from 3 to 4.
    load();
    Achieve("GameCompleted");
    EXPECT_EQ(asked, 4) << "nothing is saved: the next load asks again";
}

} // namespace

} // namespace Testing
