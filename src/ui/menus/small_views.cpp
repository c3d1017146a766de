/*
 * Turns button clicks and view events into answers, visibility changes and achieved events. The
 * two screens that wait for the player keep a completion source in an optional member: the waiting
 * method creates it and awaits a local copy, a click handler completes it through the member, and
 * the member is emptied once the wait is over. The remaining components hold no such wait. They
 * react to another view being shown or hidden, to a checkable event, or to the start of a game,
 * and look up what they need when they start or when that event arrives.
 */
#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "app/api/session.h"
#include "liveops/api/analytics.h"
#include "platform/animation/sequence.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "state/api/checkable_events.h"
#include "ui/api/canvas_root.h"
#include "ui/api/menus.h"
#include "ui/api/view.h"
#include "ui/hud/image_swapper_view.h"

namespace Tolbarrows::Views {

/// A button that stands for one game of the series.
class ButtonGameID final : public Component {
    Ref<Button> button;
    int id = 0;

public:
    // The button is registered under the explicit name "Button", with a capital, so data that
    // binds it must use that spelling. `id` is not registered; it stays 0 until `Init` sets it.
    COMPONENT(ButtonGameID, Component, members.AddField("Button", this->button), OPERATION(SetListener));

    Event<int> OnButtonClick;

    int ID() const { return id; }
    // Each call adds a listener to the button, so pair it with `Deactive` before calling it again.
    // The lambda reads `id` at the click, not the argument given here.
    void Init(int identifier) {
        id = identifier;
        button->onClick.Subscribe(this, [this] { OnButtonClick(id); });
    }
    /// For designer wiring.
    void SetListener() { OnButtonClick(id); }
    // Clears the button's listeners as a whole, not just the one `Init` added.
    void Deactive() { button->onClick.Clear(); }
};

/// The choice of a game of the series. Choosing one of the first games also names its attribution credentials, by
/// the designer's identifiers in the same order.
class GameSelectorView final : public View, public virtual IGameSelectorView {
    List<Ref<ButtonGameID>> gameButtonsIDs;
    Ref<AttributionCredentialsAsset> attributionCredentials;
    List<std::string> credentialIdentifiers{"qo1", "ym2", "wk8"};
    // Holds a value only while a choice is being waited for; `Answer` uses this to ignore presses
    // outside that time.
    std::optional<CompletionSource<int>> tcs;

public:
    COMPONENT(GameSelectorView, View, FIELD(gameButtonsIDs), FIELD(attributionCredentials),
              FIELD(credentialIdentifiers));

    // A button's position in the list becomes its identifier and so the answer: the third button
    // answers 2. The source is created before the buttons are connected, so the first press
    // already finds it.
    virtual Task<int> ShowAndWaitAnswer(CancellationToken token) override {
        Detach(View::Show(token));
        tcs = CompletionSource<int>();
        // The copy shares its result with the member, so `Answer` can complete this wait through
        // `tcs`.
        const CompletionSource<int> answer = *tcs;
        for (int position = 0; position < gameButtonsIDs.Count(); ++position) {
            gameButtonsIDs[position]->Init(position);
            gameButtonsIDs[position]->OnButtonClick.Subscribe(this, &GameSelectorView::Answer);
        }
        const int chosen = co_await answer;
        // The references are tested because a button may have gone during the wait. Both the
        // button's own listener and the one on its event are removed, as the next show adds them
        // again.
        for (const Ref<ButtonGameID>& button : gameButtonsIDs)
            if (button) {
                button->Deactive();
                button->OnButtonClick.UnsubscribeAll(this);
            }
        tcs.reset();
        Detach(View::Hide(token));
        co_return chosen;
    }

private:
    void Answer(int game) {
        if (!tcs)
            return;
        tcs->TrySetResult(game);
        // Identifiers match games by position. With the three default entries, games 0 to 2 set
        // credentials, while game 3 is still answered but leaves the credentials as they were.
        if (attributionCredentials && credentialIdentifiers.HasIndex(game))
            attributionCredentials->SetCredentials(credentialIdentifiers[game]);
    }
};

/// The credits, opened from the settings screen; its back button hides it under the token of the latest show.
class CreditsUIView final : public View {
    Ref<Button> backButton;
    CancellationToken ct;

public:
    COMPONENT(CreditsUIView, View, FIELD(backButton));

    Task<> Show(CancellationToken token) override {
        // Set before the base show is awaited, so the back button can already use it while the
        // credits are appearing.
        ct = token;
        co_await View::Show(token);
    }
    using View::Show;

protected:
    void Start() override {
        View::Start();
        ct = {};
        backButton->onClick.Subscribe(this, [this] { Detach(Hide(ct)); });
    }
    void OnDestroy() override {
        if (backButton)
            backButton->onClick.UnsubscribeAll(this);
    }
};

/// The screen after a completed game. `ShowGameComplete` fills it and waits for the back-to-menu button; the caller
/// shows it first.
class CompleteGameUIView final : public View, public virtual ICompleteGameUIView {
    Ref<Text> gameModeText;
    Ref<Button> backToMenuButton;
    Ref<SequenceDirector> creditsAnimation;
    Ref<ILocalizationService> localizationService;
    std::optional<CompletionSource<bool>> tcs;

public:
    COMPONENT(CompleteGameUIView, View, FIELD(gameModeText), FIELD(backToMenuButton), FIELD(creditsAnimation),
              SERVICE(localizationService));

    // `text` is a localization key, not the final wording. The label and the credits animation are
    // optional, but the button is required. The task ends when the button is pressed and does not
    // wait for the hide to finish.
    virtual Task<> ShowGameComplete(std::string text, CancellationToken token) override {
        if (gameModeText)
            gameModeText->SetText(localizationService->GetLocalizedText(text));
        if (creditsAnimation)
            creditsAnimation->Play();
        // Must come before the subscription below: `Leave` completes the wait only if it finds a
        // source here.
        tcs = CompletionSource<bool>();
        const CompletionSource<bool> answer = *tcs;
        backToMenuButton->onClick.Subscribe(this, &CompleteGameUIView::Leave);
        co_await answer;
        tcs.reset();
        Detach(View::Hide(token));
    }

protected:
    void OnDestroy() override {
        if (backToMenuButton)
            backToMenuButton->onClick.Clear();
    }

private:
    void Leave() {
        if (tcs)
            tcs->TrySetResult(true);
        // Removing the listener with the first press makes further presses do nothing, so
        // `ShowGameComplete` has to subscribe anew on each call.
        backToMenuButton->onClick.Clear();
    }
};

/// The portrait of the character being played: it shows and hides with the HUD's location title.
class CurrentCharacterView final : public ImageSwapperView, public virtual ICurrentCharacterView {
    Ref<View> scenarioLocationView;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(CurrentCharacterView, ImageSwapperView, FIELD(scenarioLocationView), SERVICE(ctProvider));

protected:
    // The portrait shows itself at once, whatever the state of the location title. Without a title
    // assigned it takes no further part in showing or hiding.
    void Start() override {
        ImageSwapperView::Start();
        Detach(Show(ctProvider->GetToken()));
        if (!scenarioLocationView)
            return;
        scenarioLocationView->OnShow.Subscribe(this, [this] {
            // The portrait may already be visible from `Start`, and then the title's show must not
            // start a second one.
            if (!Visible())
                Detach(Show(ctProvider->GetToken()));
        });
        scenarioLocationView->OnHide.Subscribe(this, [this] { Detach(Hide(ctProvider->GetToken())); });
    }
    void OnDestroy() override {
        if (!scenarioLocationView)
            return;
        scenarioLocationView->OnShow.UnsubscribeAll(this);
        scenarioLocationView->OnHide.UnsubscribeAll(this);
    }
};

/// Keeps a button disabled from its first frame until the named event is next achieved.
class LockButtonUntilCheckableEvent final : public Component {
    Ref<Button> button;
    std::string eventName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ICheckableSimpleEvent> lockEvent;

public:
    COMPONENT(LockButtonUntilCheckableEvent, Component, FIELD(button), FIELD(eventName),
              SERVICE(checkableEventsProvider));

protected:
    void Start() override {
        button->SetInteractable(false);
        // Kept in a member so that `OnDestroy` can unsubscribe from the same event without another
        // lookup. The result is used untested, so `eventName` must name an event the provider
        // knows.
        lockEvent = checkableEventsProvider->GetCheckableEvent(eventName);
        lockEvent->OnAchieve.Subscribe(this, [this] { button->SetInteractable(true); });
    }
    void OnDestroy() override {
        // `lockEvent` is still empty if the component is destroyed before its `Start` has run.
        if (checkableEventsProvider && lockEvent)
            lockEvent->OnAchieve.UnsubscribeAll(this);
    }
};

} // namespace Tolbarrows::Views

namespace Tolbarrows::UI {

/// Achieves a checkable event whenever the game-complete screen shows, once for ever when `achieveEventJustOnce`.
class AchieveCheckableEventOnShowCreditsView final : public Component {
    std::string eventToAchieveName;
    bool achieveEventJustOnce = true;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<IGameRestarter> gameRestarter;
    Ref<::Tolbarrows::Views::ICompleteGameUIView> screen;

public:
    COMPONENT(AchieveCheckableEventOnShowCreditsView, Component, FIELD(eventToAchieveName), FIELD(achieveEventJustOnce),
              SERVICE(checkableEventsProvider), SERVICE(canvasRoot), SERVICE(gameRestarter));

protected:
    void Start() override {
        // The screen is looked for when a game starts, not here, so it need not be among the views
        // yet.
        gameRestarter->OnStartGame.Subscribe(this, &AchieveCheckableEventOnShowCreditsView::Listen);
    }
    void OnDestroy() override {
        if (gameRestarter)
            gameRestarter->OnStartGame.UnsubscribeAll(this);
        // The screen came from the canvas root's views, so it is touched only while that root is
        // still there.
        if (canvasRoot && screen)
            screen->OnShow.UnsubscribeAll(this);
    }

private:
    // Without a game-complete screen among the views nothing is subscribed.
    void Listen() {
        // A screen once found is kept, so later game starts do not subscribe a second time and
        // each show calls `Achieve` once. After a failed search the member stays empty and the
        // next start searches again.
        if (screen)
            return;
        screen = Utilities::ViewExtensions::GetFirstViewOfType<::Tolbarrows::Views::ICompleteGameUIView>(
            canvasRoot->GameViews());
        if (screen)
            screen->OnShow.Subscribe(this, &AchieveCheckableEventOnShowCreditsView::Achieve);
    }

    void Achieve() {
        const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(eventToAchieveName);
        // The test asks the event itself, so an achievement made elsewhere also counts. With the
        // flag off, every show achieves the event again.
        if (achieveEventJustOnce && event->Achieved())
            return;
        event->Achieve();
    }
};

} // namespace Tolbarrows::UI
