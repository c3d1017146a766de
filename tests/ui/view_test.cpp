/*
 * Pins down how a view shows and hides: the timing of its fades, overlapping requests, pauses, the
 * previous window, transparency, the highlight and the lookup of views from the root. Tests built
 * on LoadView use one panel with half-second fades and count its events; the others load their own
 * scene text. Requests return tasks, and a test either awaits them or runs frames to look at a
 * fade halfway. Pausing goes through the pause double, which also stops game time.
 */
#include "ui_test.h"

#include "ui/api/canvas_root.h"
#include "ui/api/transition.h"
#include "ui/api/view.h"

namespace Testing {
namespace {

// Holds the panel under test and counts its events. The view, Alpha() and Active() are usable only
// after LoadView, which fills the reference; tests with their own scene keep local references
// instead.
struct ViewTest : UiTest {
    Ref<View> view;
    int shows = 0, hides = 0;

    // The extra text lands inside the panel's component list, right after GameView, so it has to
    // begin with a comma. Subscribing comes after loading, so the counters cover only what happens
    // from then on.
    void LoadView(const std::string& extra = "") {
        LoadUi("    - name: Panel\n"
               "      components: [{RectTransform: {sizeDelta: [400, 300]}}, {CanvasGroup: {interactable: false}}, "
               "Image, {GameView: "
               "{showTimeSeconds: 0.5, hideTimeSeconds: 0.5}}" +
               extra + "]\n");
        view = Get<View>("/UI/Panel");
        view->OnShow.Subscribe(&listener, [this] { ++shows; });
        view->OnHide.Subscribe(&listener, [this] { ++hides; });
    }
    float Alpha() { return view->CanvasGroup()->Alpha(); }
    bool Active() { return view->Owner().ActiveSelf(); }
};

TEST_F(ViewTest, AViewStartsHiddenAndFadesInAndOutOnItsOwnTimes) {
    LoadView();
    EXPECT_FALSE(Active()) << "hidden at its first frame";
    EXPECT_EQ(Alpha(), 0);

    const Task<> show = view->Show({});
    // No frame has run since the request, so activation and OnShow have to happen within the call
    // to Show itself.
    EXPECT_TRUE(Active());
    EXPECT_EQ(shows, 1) << "raised when the fade starts";
    EXPECT_FALSE(view->CanvasGroup()->Interactable());
    // Half of the 0.5 second fade, hence an alpha near 0.5; the tolerance allows for the size of a
    // frame.
    Run(0.25f);
    EXPECT_NEAR(Alpha(), 0.5f, 0.05f) << "linear";
    Await(show);
    EXPECT_EQ(Alpha(), 1);
    EXPECT_TRUE(view->CanvasGroup()->Interactable());

    EXPECT_TRUE(view->Show({}).IsCompleted()) << "a shown view shows at once";
    EXPECT_EQ(shows, 1);

    Await(view->Hide({}));
    EXPECT_FALSE(Active());
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(view->Hide({}).IsCompleted());
    EXPECT_EQ(hides, 1) << "a hidden view raises nothing";
}

// Each step is a request made after some frames; the view ends as the latest request asked, however they overlap.
struct Overlap {
    const char* name;
    std::vector<std::pair<bool, int>> requests; // show?, frames before the next
};

TEST_F(ViewTest, OverlappingShowsAndHidesEndInTheStateOfTheLatestRequestAlsoWhilePaused) {
    // In the first case a show is requested, ten frames run, and a hide follows with no frame
    // after it. A count of 0 between requests puts them in the same frame.
    const std::vector<Overlap> cases = {
        {"hide during the fade-in", {{true, 10}, {false, 0}}},
        {"show during the fade-out", {{true, 40}, {false, 10}, {true, 0}}},
        {"three requests within a frame", {{true, 0}, {false, 0}, {true, 0}}},
        {"a show, two hides and a show, each mid-fade", {{true, 5}, {false, 5}, {false, 5}, {true, 0}}},
        {"hide last", {{true, 5}, {false, 5}, {true, 5}, {false, 0}}},
    };
    LoadView();
    for (const bool paused : {false, true})
        for (const Overlap& overlap : cases) {
            SCOPED_TRACE(std::string(overlap.name) + (paused ? ", paused" : ""));
            // A hide with zero duration brings each case to the same hidden start, whatever the
            // case before left behind.
            Await(view->Hide(0, {}));
            // Paused before the first request, so every fade of the case begins with game time
            // stopped.
            if (paused)
                Pause().ForcePauseAndTimeScale(true, 0);
            // All tasks are kept, since an interrupted request must complete as well; a caller
            // awaiting it would otherwise hang.
            List<Task<>> tasks;
            for (const auto& [show, frames] : overlap.requests) {
                tasks.Add(show ? view->Show({}) : view->Hide({}));
                RunFrames(frames);
            }
            for (int index = 0; index < tasks.Count(); ++index)
                EXPECT_TRUE(RunUntil([&] { return tasks[index].IsCompleted(); }, 5)) << "request " << index;
            // Only the last request counts: show, hide, show, hide ends hidden, so every flag
            // below is false and alpha is 0.
            const bool shown = overlap.requests.back().first;
            EXPECT_EQ(view->Visible(), shown);
            EXPECT_EQ(Active(), shown);
            EXPECT_EQ(Alpha(), shown ? 1 : 0);
            EXPECT_EQ(view->CanvasGroup()->Interactable(), shown);
            EXPECT_EQ(view->CanvasGroup()->BlocksRaycasts(), shown);
            // Time has to run again before the next case begins with its hide.
            Pause().ForcePauseAndTimeScale(false, 1);
        }
}

TEST_F(ViewTest, AHideDuringTheFadeInRaisesItsOnHideOnlyAfterItsOwnFadeAndNeverMakesTheViewInteractable) {
    LoadView();
    const Task<> show = view->Show({});
    Run(0.25f);
    const Task<> hide = view->Hide({});
    // One frame is enough to release the interrupted show, yet far too short for the hide to
    // finish, so OnHide must not have been raised.
    RunFrames(1);
    EXPECT_TRUE(show.IsCompleted()) << "the interrupted show is released";
    EXPECT_FALSE(view->CanvasGroup()->Interactable());
    EXPECT_EQ(hides, 0);
    const float reached = Alpha();
    Run(0.1f);
    EXPECT_LT(Alpha(), reached) << "the fade-out starts from the alpha reached";
    Await(hide);
    EXPECT_EQ(hides, 1);

    // A show during the fade-out: the hide completes without its tail.
    Await(view->Show({}));
    const Task<> second = view->Hide({});
    Run(0.1f);
    Await(view->Show({}));
    EXPECT_TRUE(second.IsCompleted());
    // Still 1 from the first hide: the second was cut short and raised no event.
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(Active());
}

TEST_F(ViewTest, AFadeStartedWhilePausedRunsOnAndOneStartedInPlayWaitsForTheGame) {
    LoadView();
    Pause().ForcePauseAndTimeScale(true, 0);
    // Game time stands still here, so this completes only if a fade begun during a pause runs on
    // another clock.
    Await(view->Show({}), 2);
    EXPECT_EQ(Alpha(), 1);

    Pause().ForcePauseAndTimeScale(false, 1);
    const Task<> hide = view->Hide({});
    Run(0.1f);
    Time::SetScale(0); // paused by someone else, after the fade began on game time
    const float reached = Alpha();
    // Twice the length of the hide, so a fade that ignored the stopped clock would have ended by
    // now.
    Run(1);
    EXPECT_EQ(Alpha(), reached);
    EXPECT_FALSE(hide.IsCompleted());
    Time::SetScale(1);
    Await(hide);
}

TEST_F(ViewTest, APreviousWindowIsShownAgainAfterEveryCompletedHide) {
    LoadUi("    - {name: A, components: [RectTransform, CanvasGroup, GameView]}\n"
           "    - {name: B, components: [RectTransform, CanvasGroup, GameView]}\n");
    const Ref<View> a = Get<View>("/UI/A"), b = Get<View>("/UI/B");
    // Showing B with A as its previous window leaves A hidden and makes B remember it.
    Await(b->Show(Ref<IWindow>(a), {}));
    EXPECT_FALSE(a->Visible());
    const Task<> hide = b->Hide({});
    EXPECT_TRUE(RunUntil([&] { return a->Visible(); }));
    EXPECT_FALSE(hide.IsCompleted()) << "the hide waits for the previous window's show";
    Await(hide);
    EXPECT_EQ(a->CanvasGroup()->Alpha(), 1);

    Await(a->Hide({}));
    // No previous window is passed this time; A returns after the hide only because B still holds
    // it from the first show.
    Await(b->Show({}));
    Await(b->Hide({}));
    EXPECT_TRUE(a->Visible()) << "the previous window stays recorded";
}

TEST_F(ViewTest, AViewOnATransparentableObjectFadesInToOneMinusTheTransparency) {
    LoadUi("    - {name: Plain, components: [RectTransform, CanvasGroup, GameView]}\n"
           "    - {name: Seen, components: [RectTransform, CanvasGroup, CanvasGroupRecordTransparentable, GameView]}\n"
           "    - {name: Follows, components: [RectTransform, CanvasGroup, CanvasGroupTransparentable]}\n");
    // Set before the views are shown, because the fade-in takes its target from it: 1 - 0.3 = 0.7
    // for Seen, while Plain ignores it and reaches 1.
    Settings().floats["Transparency"] = 0.3f;
    Await(Get<View>("/UI/Plain")->Show({}));
    Await(Get<View>("/UI/Seen")->Show({}));
    EXPECT_EQ(Get<CanvasGroup>("/UI/Plain")->Alpha(), 1);
    EXPECT_NEAR(Get<CanvasGroup>("/UI/Seen")->Alpha(), 0.7f, 1e-5f);

    Settings().floats["Transparency"] = 0.6f;
    // Changing the table alone notifies nobody; this raises the event that moves Follows to 1 -
    // 0.6 = 0.4.
    Settings().UpdateTransparency();
    EXPECT_NEAR(Get<CanvasGroup>("/UI/Follows")->Alpha(), 0.4f, 1e-5f);
    EXPECT_NEAR(Get<CanvasGroup>("/UI/Seen")->Alpha(), 0.7f, 1e-5f) << "a record only marks its object";
    EXPECT_TRUE(Get<CanvasGroup>("/UI/Follows")->IgnoreParentGroups());
}

TEST_F(ViewTest, TheHighlightPulsesItsTargetAndAHideLeavesItAtItsOwnScale) {
    LoadUi("    - name: Panel\n"
           "      components: [RectTransform, CanvasGroup, {GameView: {highLightRectTransform: Glow}}]\n"
           "      children: [{name: Glow, components: [RectTransform]}]\n");
    // Hides the fixture's member of the same name, which stays empty in this test.
    const Ref<View> view = Get<View>("/UI/Panel");
    const Ref<SceneObject> glow = At("/UI/Panel/Glow");
    Await(view->Show({}));
    view->SetHighLight(true);
    Run(0.5f);
    EXPECT_GT(glow->LocalScale().x, 1.05f);
    view->SetHighLight(true);
    // Checked with no frame in between, so the reset happens inside the call. Without it the new
    // pulse would take the enlarged scale as its base.
    EXPECT_EQ(glow->LocalScale(), Vector3(1)) << "a second highlight starts again from the element's scale";
    // Lets the pulse get under way again, so the hide has to stop it and restore the scale.
    Run(0.3f);
    Await(view->Hide({}));
    EXPECT_EQ(glow->LocalScale(), Vector3(1));
}

TEST_F(ViewTest, TheRootFindsTheFirstViewOfATypeAndStartsWithoutItsCentrePoint) {
    LoadUi(
        "    - {name: First, components: [RectTransform, CanvasGroup, GameView]}\n"
        "    - {name: Second, components: [RectTransform, CanvasGroup, GameView]}\n"
        "    - {name: Centre, components: [RectTransform, Image]}\n"
        "    - name: Root\n"
        "      components: [{CanvasRoot: {canvas: /UI, centerPoint: ../Centre, gameViews: [../Second, ../First]}}]\n");
    const Ref<ICanvasRoot> root = Get<ICanvasRoot>("/UI/Root");
    // The root lists Second before First, the reverse of their order in the scene, so this shows
    // that the list decides which view comes first.
    EXPECT_EQ(ViewExtensions::GetFirstViewOfType<IGameView>(root->GameViews()), At("/UI/Second")->Find<View>());
    // With no view of the type in the list, the result is an empty reference and not an error.
    EXPECT_FALSE(ViewExtensions::GetFirstViewOfType<ISceneTransitionView>(root->GameViews()));
    EXPECT_FALSE(Get<Image>("/UI/Centre")->IsEnabled());
    root->ShowCenterPoint();
    EXPECT_TRUE(Get<Image>("/UI/Centre")->IsEnabled());
}

} // namespace
} // namespace Testing
