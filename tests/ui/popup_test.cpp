/*
 * Plays three popups, a question, a message and an age prompt, through taps on a canvas built from
 * scene text. A test starts the popup's request first and keeps the returned task, runs frames so
 * that the popup appears, taps button centres, and then checks the task, the labels and the active
 * flags. The question's task completes at the tap itself, while the message's task completes only
 * after the fade-out, so the first is checked straight after tapping and the second is awaited.
 */
#include "ui_test.h"

#include "ui/api/popups.h"
#include "ui/api/view.h"

namespace Testing {
namespace {

// The view fields name child objects, so renaming a child means changing the field and the paths
// in the tests too. The two Question buttons have centres 400 apart and are 160 wide, which leaves
// a gap of 240 between them: a tap on one centre cannot land on the other.
const char* const popups = R"(    - name: Question
      components: [RectTransform, {CanvasGroup: {interactable: false}}, {PopupAcceptCancelPauseView: {acceptButton: Accept, cancelButton: Cancel}}]
      children:
        - {name: Accept, components: [{RectTransform: {anchoredPosition: [-200, 0], sizeDelta: [160, 80]}}, Image, Button]}
        - {name: Cancel, components: [{RectTransform: {anchoredPosition: [200, 0], sizeDelta: [160, 80]}}, Image, Button]}
    - name: Message
      components: [RectTransform, {CanvasGroup: {interactable: false}}, {PopupAcceptMessageView: {acceptButton: Ok, title: Title, message: Body, emptySpace: Space}}]
      children:
        - {name: Title, components: [RectTransform, {Text: {text: Designer title}}]}
        - {name: Space, components: [RectTransform]}
        - {name: Body, components: [RectTransform, Text]}
        - {name: Ok, components: [{RectTransform: {anchoredPosition: [0, -300], sizeDelta: [160, 80]}}, Image, Button]}
)";

struct PopupTest : UiTest {
    PopupTest() { LoadUi(popups); }
};

TEST_F(PopupTest, TheFirstClickAnswersAQuestionOnceAndADoubleClickChangesNothing) {
    const Ref<IPopupAcceptCancelPauseView> popup = Get<IPopupAcceptCancelPauseView>("/UI/Question");
    std::vector<bool> raised;
    // Subscribed once for both passes of the loop, which is why the list is cleared at the start
    // of each pass.
    popup->OnAcceptOrCancelEvent.Subscribe(&listener, [&](bool answer) { raised.push_back(answer); });

    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accept" : "cancel");
        raised.clear();
        const Task<bool> answer = popup->ShowAndWaitForAcceptOrCancel({});
        Run(0.3f);
        const Vector2 first = CentreOf(accept ? "/UI/Question/Accept" : "/UI/Question/Cancel");
        const Vector2 other = CentreOf(accept ? "/UI/Question/Cancel" : "/UI/Question/Accept");
        // Three taps with one answer expected: the first decides, the second is the double click,
        // and the third tries the opposite button while the popup is still fading out.
        Tap(first);
        Tap(first);
        Tap(other);
        ASSERT_TRUE(answer.IsCompleted());
        EXPECT_EQ(answer.Result(), accept);
        EXPECT_EQ(raised, std::vector<bool>{accept}) << "answered once";
        EXPECT_TRUE(At("/UI/Question")->ActiveSelf()) << "the answer comes before the fade-out ends";
        // Besides checking the end of the fade, this leaves the popup inactive, so the second pass
        // shows it from the hidden state again.
        Run(0.3f);
        EXPECT_FALSE(At("/UI/Question")->ActiveSelf());
    }
}

TEST_F(PopupTest, ACancelledTokenOnlyShortensTheFadesAndTheNextClickStillAnswers) {
    const Ref<IPopupAcceptCancelView> popup = Get<IPopupAcceptCancelView>("/UI/Question");
    CancellationSource cancel;
    const Task<bool> answer = popup->ShowAndWaitForAcceptOrCancel(cancel.Token());
    RunFrames(3);
    cancel.Cancel();
    // A whole second goes by after the cancellation, so a request that gave up on a cancelled
    // token would have completed by now.
    Run(1);
    EXPECT_FALSE(answer.IsCompleted());
    EXPECT_TRUE(At("/UI/Question")->ActiveSelf());
    Tap(CentreOf("/UI/Question/Cancel"));
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_FALSE(answer.Result());
}

TEST_F(PopupTest, AMessagePopupShowsItsLinesAndHidesAnEmptyTitleBehindTheSpacer) {
    const Ref<IPopupAcceptMessageView> popup = Get<IPopupAcceptMessageView>("/UI/Message");
    // Not const, because the same variable takes the task of the second request below.
    Task<> shown = popup->ShowAndWaitToAccept("popup_title_leave", "popup_message_leave", CancellationToken{});
    Run(0.3f);
    EXPECT_EQ(Get<Text>("/UI/Message/Body")->GetText(), "Your progress in this game will be lost.");
    EXPECT_TRUE(At("/UI/Message/Title")->ActiveSelf());
    EXPECT_FALSE(At("/UI/Message/Space")->ActiveSelf());
    Tap(CentreOf("/UI/Message/Ok"));
    Tap(CentreOf("/UI/Message/Ok"));
    EXPECT_FALSE(shown.IsCompleted()) << "the message popup completes after its fade-out";
    Await(shown);
    EXPECT_FALSE(At("/UI/Message")->ActiveSelf());

    // Every request ends by emptying both labels, so a message alone shows no title.
    shown =
        popup->ShowAndWaitToAccept(List<std::string>{"menu_play", "menu_settings", "menu_exit"}, CancellationToken{});
    Run(0.3f);
    // The list overload translates each key and joins the results with line breaks, in the order
    // given.
    EXPECT_EQ(Get<Text>("/UI/Message/Body")->GetText(), "Play\nSettings\nExit");
    EXPECT_FALSE(At("/UI/Message/Title")->ActiveSelf());
    EXPECT_TRUE(At("/UI/Message/Space")->ActiveSelf());
    Tap(CentreOf("/UI/Message/Ok"));
    Await(shown);
    EXPECT_EQ(Get<Text>("/UI/Message/Body")->GetText(), "");
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

TEST_F(UiTest, TheAgeQuestionKeepsAskingAtOneAndAnswersTheRoundedAgeTheSliderShows) {
    // The slider entry gives no name, so the path /UI/Age/Slider relies on the name that the
    // template brings.
    LoadUi(R"(    - name: Age
      components: [RectTransform, {CanvasGroup: {interactable: false}}, {Popup_Accept_EnterAge: {acceptButton: Ok, ageText: Value, slider: Slider, alertMessage: Alert}}]
      children:
        - {name: Value, components: [RectTransform, Text]}
        - {name: Alert, components: [RectTransform, Text]}
        - {name: Ok, components: [{RectTransform: {anchoredPosition: [0, -300], sizeDelta: [160, 80]}}, Image, Button]}
        - template: ui/slider
          with: {min: 1, max: 99, position: [0, 0]}
)");
    const Task<int> age = Get<IPopup_Accept_EnterAge>("/UI/Age")->ShowAndWaitToGetAge({});
    Run(0.3f);
    EXPECT_EQ(Get<Text>("/UI/Age/Value")->GetText(), "1");
    // The slider still stands at its minimum of 1, so the tap is refused: the alert appears and
    // the same task stays open for the next tap.
    Tap(CentreOf("/UI/Age/Ok"));
    EXPECT_FALSE(age.IsCompleted());
    EXPECT_TRUE(At("/UI/Age/Alert")->ActiveSelf()) << "an age of 1 is not an answer";

    // A value between two whole numbers: the label shows 16, the alert goes away on the change,
    // and the task later returns the same 16.
    Get<Slider>("/UI/Age/Slider")->SetValue(16.4f);
    EXPECT_EQ(Get<Text>("/UI/Age/Value")->GetText(), "16");
    EXPECT_FALSE(At("/UI/Age/Alert")->ActiveSelf());
    Tap(CentreOf("/UI/Age/Ok"));
    ASSERT_TRUE(age.IsCompleted());
    EXPECT_EQ(age.Result(), 16);
}

} // namespace
} // namespace Testing
