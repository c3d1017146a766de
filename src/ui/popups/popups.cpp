/*
 * Asks the player something in a popup and completes a task once a button is pressed. The waiting
 * methods share one path: make a local completion source, subscribe lambdas that hold a copy of
 * it, start the show without waiting, await the answer, then hide the popup and remove the
 * listeners. Because the source is local, each request has its own answer, and `TrySetResult` lets
 * only the first press decide it. Message, title and button texts passed to a request are
 * localization keys, translated before they reach a label. The presenters at the end attach to a
 * popup's show event instead of asking anything.
 */
#include "ui/popups/popups.h"

#include "platform/canvas/graphic.h"

namespace Tolbarrows::Views {

namespace {

// Line breaks go between texts only: three keys give three texts and two breaks, and an empty list
// gives an empty string.
std::string JoinLocalized(ILocalizationService& localization, const List<std::string>& keys) {
    std::string joined;
    for (int index = 0; index < keys.Count(); ++index) {
        if (index > 0)
            joined += "\n";
        joined += localization.GetLocalizedText(keys[index]);
    }
    return joined;
}

} // namespace

Task<> PopupAcceptView::ShowAndWaitToAccept(CancellationToken token) {
    CompletionSource<> answer;
    // A local reference ensures the listener is later removed from the very button it was added
    // to; it is tested again after the wait, when the button may be gone.
    const Ref<Button> button = acceptButton;
    const Subscription listener = button->onClick.Subscribe(this, [answer] { answer.TrySetResult(); });
    // Detached so that a press counts even while the popup is still appearing.
    Detach(View::Show(token));
    co_await answer;
    Detach(View::Hide(token));
    if (button)
        button->onClick.Unsubscribe(listener);
}

Task<bool> PopupAcceptCancelView::ShowAndWaitForAcceptOrCancel(CancellationToken token) {
    CompletionSource<bool> answer;
    const Ref<Button> accept = acceptButton, cancel = cancelButton;
    const Subscription accepted = accept->onClick.Subscribe(this, [answer] { answer.TrySetResult(true); });
    const Subscription cancelled = cancel->onClick.Subscribe(this, [answer] { answer.TrySetResult(false); });
    Detach(Show(token));
    const bool result = co_await answer;
    Detach(Hide(token));
    if (accept)
        accept->onClick.Unsubscribe(accepted);
    if (cancel)
        cancel->onClick.Unsubscribe(cancelled);
    // Raised before the caller receives the result, with the listeners already removed; the hide
    // started above may still be running.
    OnAcceptOrCancelEvent(result);
    co_return result;
}

/// A localised message with a title. Every request ends by emptying both labels, so a request that fills only the
/// message shows no title.
class PopupAcceptMessageView final : public PopupBaseView, public virtual IPopupAcceptMessageView {
    Ref<ILocalizationService> localizationService;
    Ref<ITimeAdapter> timeAdapter;
    Ref<LayoutGroup> layout;
    Ref<Button> acceptButton;
    Ref<Text> title;
    Ref<Text> message;
    Ref<SceneObject> emptySpace;
    List<std::string> testKeys;

public:
    COMPONENT(PopupAcceptMessageView, PopupBaseView, FIELD(layout), FIELD(acceptButton), FIELD(title), FIELD(message),
              FIELD(emptySpace), FIELD(testKeys), SERVICE(localizationService), SERVICE(timeAdapter), OPERATION(Test));

    // Shows the labels as they stand, without setting either text.
    Task<> ShowAndWaitToAccept(CancellationToken token) final { co_await CommonWait(token); }

    Task<> ShowAndWaitToAccept(std::string messageKey, CancellationToken token) final {
        SetMessage(localizationService->GetLocalizedText(messageKey));
        co_await CommonWait(token);
    }

    Task<> ShowAndWaitToAccept(std::string titleKey, std::string messageKey, CancellationToken token) final {
        SetMessage(localizationService->GetLocalizedText(messageKey));
        SetTitle(localizationService->GetLocalizedText(titleKey));
        co_await CommonWait(token);
    }

    Task<> ShowAndWaitToAccept(List<std::string> messageKeys, CancellationToken token) final {
        SetMessage(JoinLocalized(*localizationService, messageKeys));
        co_await CommonWait(token);
    }

    // Only the title is set here; the list overload sets the message and does the waiting, so the
    // title must be in place before that call.
    Task<> ShowAndWaitToAccept(std::string titleKey, List<std::string> messageKeys, CancellationToken token) final {
        SetTitle(localizationService->GetLocalizedText(titleKey));
        co_await ShowAndWaitToAccept(std::move(messageKeys), token);
    }

    /// A designer's check of the list form.
    void Test() { Detach(RunTest()); }

private:
    Task<> RunTest() {
        co_await ShowAndWaitToAccept(List<std::string>{"test1", "test2", "test3"}, CancellationToken{});
        Log::Info("Accept message finished correctly");
    }

    // Switches the label on as well, because `CommonWait` may have switched it off for an earlier
    // request that left it empty.
    void SetMessage(std::string text) {
        if (message) {
            message->SetText(std::move(text));
            message->Owner().SetActive(true);
        }
    }

    void SetTitle(std::string text) {
        if (title) {
            title->SetText(std::move(text));
            title->Owner().SetActive(true);
        }
    }

    // The callers fill the labels first, since empty labels are detected and switched off here,
    // before the popup shows.
    Task<> CommonWait(CancellationToken token) {
        CompletionSource<> answer;
        const Ref<Button> button = acceptButton;
        const Subscription listener = button->onClick.Subscribe(this, [answer] { answer.TrySetResult(); });
        if (message && message->GetText().empty())
            message->Owner().SetActive(false);
        // False also when no title label is assigned, so the spacer appears only in place of a
        // label that exists but is empty.
        const bool noTitle = title && title->GetText().empty();
        if (noTitle)
            title->Owner().SetActive(false);
        if (emptySpace)
            emptySpace->SetActive(noTitle);
        Detach(Show(token));
        if (const Ref<LayoutGroup> group = layout) {
            // The group is off for one yield and on again afterwards, once the labels have their
            // final texts and visibility. A press during that yield is not lost: the source keeps
            // it until the await below.
            group->EnableComponent(false);
            co_await timeAdapter->Yield();
            // Tested a second time because the group may have been destroyed during the yield.
            if (group)
                group->EnableComponent(true);
        }
        co_await answer;
        if (button)
            button->onClick.Unsubscribe(listener);
        // This hide is awaited, unlike in the other popups here, so the texts are not emptied
        // while the popup is still visible.
        co_await Hide(token);
        // The setters also switch both labels on again; the next `CommonWait` switches off
        // whichever is still empty.
        SetMessage("");
        SetTitle("");
    }
};

class IPurchasable;

/// A generic question whose cancel button appears after a delay of game time.
class PopupUIView : public View, public virtual IPopupUIView {
protected:
    Ref<Button> acceptButton;
    Ref<Button> cancelButton;
    Ref<Text> messageText;
    Ref<Text> acceptText;
    Ref<Text> cancelText;
    // In seconds; `ShowCancelLater` converts it to milliseconds.
    float cancelButtonAppearDelay = 0;
    Ref<Image> iconImage;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ILocalizationService> localizationService;

public:
    COMPONENT(PopupUIView, View, FIELD(acceptButton), FIELD(cancelButton), FIELD(messageText), FIELD(acceptText),
              FIELD(cancelText), FIELD(cancelButtonAppearDelay), FIELD(iconImage), SERVICE(timeAdapter),
              SERVICE(localizationService));

    void SetMessageText(std::string text) { messageText->SetText(std::move(text)); }

    // An empty `accept` or `cancel` leaves that button's present text, and an empty message list
    // leaves the present message. The cancel button is hidden first and comes back only through
    // `ShowCancelLater`, though its listener is attached from the start.
    virtual Task<bool> ShowAcceptCancelPopUp(List<std::string> messages, std::string accept, std::string cancel,
                                             CancellationToken token) {
        Detach(Show(token));
        Prepare(messages, accept);
        if (!cancel.empty())
            cancelText->SetText(localizationService->GetLocalizedText(cancel));
        CompletionSource<bool> answer;
        acceptButton->onClick.Subscribe(this, [answer] { answer.TrySetResult(true); });
        cancelButton->onClick.Subscribe(this, [answer] { answer.TrySetResult(false); });
        Detach(ShowCancelLater(answer));
        const bool result = co_await answer;
        RemoveListeners();
        Detach(Hide(token));
        co_return result;
    }

    /// Asks as `ShowAcceptCancelPopUp` does, without waiting and without using the article.
    virtual Task<> ShowPuchasePopUp(Ref<IPurchasable> purchasableItem, List<std::string> messages, std::string accept,
                                    std::string cancel, CancellationToken token) {
        Detach(ShowAcceptCancelPopUp(std::move(messages), std::move(accept), std::move(cancel), token));
        co_return;
    }

    // Can only answer true: no listener is attached to the cancel button, which stays hidden
    // throughout.
    Task<bool> ShowAcceptPopUp(List<std::string> messages, std::string accept, CancellationToken token) {
        Detach(Show(token));
        Prepare(messages, accept);
        cancelButton->Owner().SetActive(false);
        CompletionSource<bool> answer;
        acceptButton->onClick.Subscribe(this, [answer] { answer.TrySetResult(true); });
        co_await answer;
        RemoveListeners();
        Detach(Hide(token));
        co_return true;
    }

private:
    // Resets what an earlier request may have left behind, above all a cancel button that had
    // already appeared.
    void Prepare(const List<std::string>& messages, const std::string& accept) {
        cancelButton->Owner().SetActive(false);
        if (iconImage)
            iconImage->Owner().SetActive(false);
        if (!messages.Empty())
            SetMessageText(JoinLocalized(*localizationService, messages));
        acceptButton->Owner().SetActive(true);
        if (!accept.empty())
            acceptText->SetText(localizationService->GetLocalizedText(accept));
    }

    // Removes by subscriber, not by single subscription, so listeners a derived class adds to
    // these buttons under the same `this` go as well.
    void RemoveListeners() {
        if (acceptButton)
            acceptButton->onClick.UnsubscribeAll(this);
        if (cancelButton)
            cancelButton->onClick.UnsubscribeAll(this);
    }

    Task<> ShowCancelLater(CompletionSource<bool> answer) {
        // Rounded to whole milliseconds: 1.5 seconds becomes 1500.
        co_await timeAdapter->Delay(static_cast<int>(std::nearbyint(cancelButtonAppearDelay * 1000)));
        // A press before the delay ends leaves the cancel button hidden. As `answer` belongs to
        // one request, a delay left over from an answered request cannot reveal the button during
        // a later one.
        if (!answer.IsCompleted() && cancelButton)
            cancelButton->Owner().SetActive(true);
    }
};

/// The hook for code that fills a popup each time it shows.
class PopupPresenter : public Component {
public:
    COMPONENT(PopupPresenter, Component);

    // Asked once, in `Awake`, so a derived class must have its reference by then; with an empty
    // one nothing is subscribed.
    virtual Ref<IPopupUIView> View() const = 0;

protected:
    void Awake() override {
        if (const Ref<IPopupUIView> view = View())
            view->OnShow.Subscribe(this, &PopupPresenter::UpdatePopup);
    }
    virtual void UpdatePopup() = 0;
};

// Supplies the accept popup to the base's hook. Its update is empty, so showing the popup changes
// none of its contents from here.
class PopupAcceptPresenter final : public PopupPresenter {
    Ref<PopupAcceptView> view;

public:
    COMPONENT(PopupAcceptPresenter, PopupPresenter, FIELD(view));

    Ref<IPopupUIView> View() const override { return view; }

protected:
    void UpdatePopup() override {}
};

// The same arrangement for the accept-or-cancel popup, also with an empty update; the answer goes
// to whoever asked, not through this class.
class PopupAcceptCancelPresenter final : public PopupPresenter {
    Ref<PopupAcceptCancelView> view;

public:
    COMPONENT(PopupAcceptCancelPresenter, PopupPresenter, FIELD(view));

    Ref<IPopupUIView> View() const override { return view; }

protected:
    void UpdatePopup() override {}
};

} // namespace Tolbarrows::Views
