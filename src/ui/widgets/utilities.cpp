/*
 * Small components that tie buttons and game events to views, plus a progress bar on a slider. The
 * button components subscribe to a click when they wake or start. The event components subscribe
 * to the game's start and end, and only between those two to the checkable event that their
 * subclass names. Showing and hiding a view is detached, with a token fetched at that moment, so a
 * handler returns at once and does not learn when the view has finished.
 */
#include "app/api/cancellation.h"
#include "app/api/session.h"
#include "platform/canvas/canvas_tweens.h"
#include "platform/input/device.h"
#include "player/api/input_views.h"
#include "state/api/checkable_events.h"
#include "ui/api/view.h"

namespace Tolbarrows::UI::Utilities {

/// Opens an address in the store or the browser when the button on its object is clicked.
class EnterURLOnClick : public Component {
protected:
    std::string url;
    std::string targetName;
    std::string placement;

public:
    COMPONENT(EnterURLOnClick, Component, FIELD(url), FIELD(targetName), FIELD(placement));

protected:
    void Awake() override {
        // An object without a button is accepted; the component then does nothing.
        if (const Ref<Button> button = Find<Button>())
            button->onClick.Subscribe(this, &EnterURLOnClick::Open);
    }

private:
    void Open() { Device::OpenUrl(url); }
};

/// Keeps the other mobile platform's address too; this build opens `url`.
class EnterURLByPlatformOnClick final : public EnterURLOnClick {
    std::string appleURL;

public:
    COMPONENT(EnterURLByPlatformOnClick, EnterURLOnClick, FIELD(appleURL));
};

/// Of the two platform variants of a button, this build keeps the Android one.
class SelectButtonByPlatform final : public Component {
    Ref<Button> iphoneButton;
    Ref<Button> androidButton;

public:
    COMPONENT(SelectButtonByPlatform, Component, FIELD(iphoneButton), FIELD(androidButton));

protected:
    // The button component and its object are switched separately, so the kept button works even
    // if either was saved switched off. Both references must be set.
    void Start() override {
        iphoneButton->EnableComponent(false);
        iphoneButton->Owner().SetActive(false);
        androidButton->Owner().SetActive(true);
        androidButton->EnableComponent(true);
    }
};

/// Shows a view when its button is clicked.
class ShowViewOnClickButton final : public Component {
    Ref<Button> button;
    Ref<View> viewToShow;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(ShowViewOnClickButton, Component, FIELD(button), FIELD(viewToShow), SERVICE(ctProvider));

protected:
    void Start() override { button->onClick.Subscribe(this, &ShowViewOnClickButton::ShowView); }
    // Takes this component off the button's click list, since the button may outlive it. The test
    // covers a button that is already gone.
    void OnDestroy() override {
        if (button)
            button->onClick.UnsubscribeAll(this);
    }

private:
    // The token is fetched at the click and not kept from Start, so the view gets the one that is
    // current when it opens.
    void ShowView() { Detach(viewToShow->Show(ctProvider->GetToken())); }
};

/// Follows one checkable event of the current game: it listens from each game start to the game's end, so a component
/// made during a game reacts from the next one on. The event's state when it subscribes is not applied.
class OnCheckableEventOfGame : public Component {
protected:
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<IGameRestarter> gameRestarter;

public:
    COMPONENT(OnCheckableEventOfGame, Component, SERVICE(checkableEventsProvider), SERVICE(ctProvider),
              SERVICE(gameRestarter));

protected:
    void Start() override {
        gameRestarter->OnStartGame.Subscribe(this, &OnCheckableEventOfGame::SubscribeEvent);
        gameRestarter->OnEndGame.Subscribe(this, &OnCheckableEventOfGame::UnsubscribeEvent);
    }
    // Read at both subscribing and unsubscribing, so it must give the same name throughout a game;
    // otherwise the handlers would be removed from a different event than the one they were added
    // to.
    virtual std::string EventName() const = 0;
    // Both handlers are subscribed whatever the subclass overrides, so the empty bodies let it
    // react to just one outcome.
    virtual void EventAchieved() {}
    virtual void EventFailed() {}

    // The handlers are named through the base class, but both are virtual, so the subclass's
    // override runs. SubscribeUnique keeps a second game start without an end in between from
    // adding them twice.
    void SubscribeEvent() {
        const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(EventName());
        event->OnAchieve.SubscribeUnique(this, &OnCheckableEventOfGame::EventAchieved);
        event->OnFail.SubscribeUnique(this, &OnCheckableEventOfGame::EventFailed);
    }
    // Looks the event up again by name, as no reference is kept from the game's start. The
    // handlers must be named exactly as in SubscribeEvent to be matched.
    void UnsubscribeEvent() {
        const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(EventName());
        event->OnAchieve.Unsubscribe(this, &OnCheckableEventOfGame::EventAchieved);
        event->OnFail.Unsubscribe(this, &OnCheckableEventOfGame::EventFailed);
    }
};

class ShowViewOnAchieveCheckableEvent final : public OnCheckableEventOfGame {
    std::string checkableEventToStart;
    Ref<View> view;

public:
    COMPONENT(ShowViewOnAchieveCheckableEvent, OnCheckableEventOfGame, FIELD(checkableEventToStart), FIELD(view));

protected:
    std::string EventName() const override { return checkableEventToStart; }
    void EventAchieved() override { Detach(view->Show(ctProvider->GetToken())); }
};

class HideViewOnAchieveCheckableEvent final : public OnCheckableEventOfGame {
    std::string checkableEventToStart;
    Ref<View> view;

public:
    COMPONENT(HideViewOnAchieveCheckableEvent, OnCheckableEventOfGame, FIELD(checkableEventToStart), FIELD(view));

protected:
    std::string EventName() const override { return checkableEventToStart; }
    void EventAchieved() override { Detach(view->Hide(ctProvider->GetToken())); }
};

/// Hides the puzzle-skip button on its object when the event is achieved and shows it when the event fails.
class ShowOrHideCheatButtonOnAchieveCheckableEvent final : public OnCheckableEventOfGame {
    Ref<IGameInputCheatButton> cheatButtonToShow;
    std::string eventToCheckName;

public:
    COMPONENT(ShowOrHideCheatButtonOnAchieveCheckableEvent, OnCheckableEventOfGame, FIELD(eventToCheckName));

    virtual void EventCheckableOnFail() { Detach(cheatButtonToShow->Show(ctProvider->GetToken())); }

protected:
    // Found in Awake so that it is there before Start subscribes to the game. The handlers use it
    // without a test, so the object must carry such a button.
    void Awake() override { cheatButtonToShow = Find<IGameInputCheatButton>(); }
    // Drops the event's handlers when the object goes before the game ends. It may also run when
    // no game has started and nothing was subscribed.
    void OnDestroy() override {
        if (checkableEventsProvider)
            UnsubscribeEvent();
    }
    std::string EventName() const override { return eventToCheckName; }
    void EventAchieved() override { Detach(cheatButtonToShow->Hide(ctProvider->GetToken())); }
    void EventFailed() override { EventCheckableOnFail(); }
};

/// A progress bar.
class ProgressBarManager : public Component {
public:
    COMPONENT(ProgressBarManager, Component);

    // A bar that does not override this reports 0, whatever it shows.
    virtual float CurrentValue() const { return 0; }
    virtual void ShowProgress(float currentValue, float maxValue) = 0;
    virtual void EmptyProgress() = 0;
    virtual void AnimateProgress(float endValue, float duration) = 0;
};

// Works in fractions of a full bar, which takes a slider that runs from 0 to 1.
class SliderProgressBarManager final : public ProgressBarManager {
    Ref<Slider> slider;

public:
    COMPONENT(SliderProgressBarManager, ProgressBarManager, FIELD(slider));

    float CurrentValue() const override { return slider->Value(); }
    // 30 of 120 sets the slider to 0.25, and CurrentValue then returns 0.25, not 30. The maximum
    // must not be 0.
    void ShowProgress(float currentValue, float maxValue) override { slider->SetValue(currentValue / maxValue); }
    void EmptyProgress() override { slider->SetValue(0); }
    // Unlike ShowProgress, this takes the slider's own value: to move to 30 of 120, pass 0.25.
    // InCubic starts slowly and speeds up towards the end.
    void AnimateProgress(float endValue, float duration) override {
        Tweens::Value(slider, endValue, duration).SetEase(Ease::InCubic);
    }
};

} // namespace Tolbarrows::UI::Utilities
