// Reactions to named events that talk to the player or the platform: counts in the message line, the play-cutscene
// button, the store's review prompt and the bookkeeping of analytics events.

#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "app/api/session.h"
#include "environment/reactions/event_reaction.h"
#include "interaction/api/interactable.h"
#include "player/api/controls.h"
#include "player/api/input_views.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"
#include "ui/api/window.h"

namespace Tolbarrows::Game::Environment {

using ::Tolbarrows::Views::IGameMessageView;
using UI::Utilities::ViewExtensions::GetFirstViewOfType;

namespace {

/// The count message of the counting components: "{0}" is the count, or what remains with `inverse`, and "{1}" the
/// number of events. More notifications than events, an event achieved again, make what remains negative.
void ShowCount(ICanvasRoot& canvasRoot, ILocalizationService& localization, ICancellationTokenProvider& tokens,
               const std::string& messageText, int events, int counter, bool inverse) {
    const Ref<IGameMessageView> view = GetFirstViewOfType<IGameMessageView>(canvasRoot.GameViews());
    if (!view)
        return;
    std::string text = Strings::ReplaceAll(localization.GetLocalizedText(messageText), "{0}",
                                           std::to_string(inverse ? events - counter : counter));
    text = Strings::ReplaceAll(text, "{1}", std::to_string(events));
    // A colour of zeros is the view's own.
    Detach(view->ShowMessage(std::move(text), tokens.GetToken(), Color{0, 0, 0, 0}));
}

} // namespace

/// Counts every achievement of its events, twice for one achieved twice, and shows the count when used.
class ShowCountByAchievedCheckableEventsOnInteract final : public OnInteract {
    std::string messageText;
    List<std::string> eventsToCheckName;
    bool showInverseCount = false;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ILocalizationService> localizationService;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ICancellationTokenProvider> ctProvider;
    int counter = 0;

public:
    COMPONENT(ShowCountByAchievedCheckableEventsOnInteract, OnInteract, FIELD(messageText), FIELD(eventsToCheckName),
              FIELD(showInverseCount), SERVICE(checkableEventsProvider), SERVICE(localizationService),
              SERVICE(canvasRoot), SERVICE(ctProvider));

    Task<> DoOnInteract(CancellationToken) override {
        ShowCount(*canvasRoot, *localizationService, *ctProvider, messageText, eventsToCheckName.Count(), counter,
                  showInverseCount);
        return {};
    }

protected:
    void Start() override {
        for (const std::string& name : eventsToCheckName)
            checkableEventsProvider->GetCheckableEvent(name)->OnAchieve.Subscribe(
                this, &ShowCountByAchievedCheckableEventsOnInteract::EventCheckableOnAchieve);
    }

private:
    void EventCheckableOnAchieve() { ++counter; }
};

/// Counts every achievement of its events and shows the count each time; the one that brings it to the number of
/// events shows nothing unless `showTextInLastOne`. Later ones show again.
class ShowCountOnAchieveSeveralCheckableEvents final : public Component {
    std::string messageText;
    List<std::string> eventsToCheckName;
    bool showTextInLastOne = false;
    bool showInverseCount = false;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ILocalizationService> localizationService;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ICancellationTokenProvider> ctProvider;
    int counter = 0;

public:
    COMPONENT(ShowCountOnAchieveSeveralCheckableEvents, Component, FIELD(messageText), FIELD(eventsToCheckName),
              FIELD(showTextInLastOne), FIELD(showInverseCount), SERVICE(checkableEventsProvider),
              SERVICE(localizationService), SERVICE(canvasRoot), SERVICE(ctProvider));

protected:
    void Start() override {
        for (const std::string& name : eventsToCheckName)
            checkableEventsProvider->GetCheckableEvent(name)->OnAchieve.Subscribe(
                this, &ShowCountOnAchieveSeveralCheckableEvents::EventCheckableOnAchieve);
    }

private:
    void EventCheckableOnAchieve() {
        ++counter;
        if (counter == eventsToCheckName.Count() && !showTextInLastOne)
            return;
        ShowCount(*canvasRoot, *localizationService, *ctProvider, messageText, eventsToCheckName.Count(), counter,
                  showInverseCount);
    }
};

/// Shows a view once every listed event is achieved, a name listed twice counting twice, and hides it on any fail,
/// also of an event that was never achieved.
class ShowOrHideViewOnAchieveOrFailMultipleCheckableEvents : public Component {
protected:
    List<std::string> eventsToCheckName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<Input::IGameInputControllerManager> gameInputManager;

    void Start() override {
        for (const std::string& name : eventsToCheckName) {
            const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(name);
            event->OnAchieve.Subscribe(this,
                                       &ShowOrHideViewOnAchieveOrFailMultipleCheckableEvents::EventCheckableOnAchieve);
            event->OnFail.Subscribe(this, &ShowOrHideViewOnAchieveOrFailMultipleCheckableEvents::EventCheckableOnFail);
        }
    }

    virtual void EventCheckableOnFail() { HideView(); }
    virtual void EventCheckableOnAchieve() {
        int achieved = 0;
        for (const std::string& name : eventsToCheckName)
            if (checkableEventsProvider->GetCheckableEvent(name)->Achieved())
                ++achieved;
        if (achieved == eventsToCheckName.Count())
            ShowView();
    }
    virtual void HideView() = 0;
    virtual void ShowView() = 0;

public:
    COMPONENT(ShowOrHideViewOnAchieveOrFailMultipleCheckableEvents, Component, FIELD(eventsToCheckName),
              SERVICE(checkableEventsProvider), SERVICE(gameInputManager));
};

/// The play-cutscene button of the active control set. Without one nothing shows.
class ShowOrHidePlayCutsceneViewOnAchieveOrFailMultipleCheckableEvents final
    : public ShowOrHideViewOnAchieveOrFailMultipleCheckableEvents {
    Ref<::Tolbarrows::Views::IPlayCutsceneView> playCutsceneInputView;

public:
    COMPONENT(ShowOrHidePlayCutsceneViewOnAchieveOrFailMultipleCheckableEvents,
              ShowOrHideViewOnAchieveOrFailMultipleCheckableEvents, OPERATION(ForceShow));

    /// For callbacks wired in the scene.
    void ForceShow() { ShowView(); }

protected:
    void ShowView() override {
        if (FindView())
            Detach(playCutsceneInputView->Show(CancellationToken{}));
    }
    void HideView() override {
        if (FindView())
            Detach(playCutsceneInputView->Hide(CancellationToken{}));
    }

private:
    bool FindView() {
        const Ref<Input::IGameInputController> controls = gameInputManager->GameInputController();
        playCutsceneInputView =
            controls ? GetFirstViewOfType<::Tolbarrows::Views::IPlayCutsceneView>(controls->InputViews()) : nullptr;
        return static_cast<bool>(playCutsceneInputView);
    }
};

/// Asks for the store's review at the first achievement of any listed event, once for the life of the component: the
/// next load of the level asks again, for nothing is saved. The store decides whether anything shows.
class ShowInAppReviewOnAchieveAnyCheckableEvent final : public Component {
    List<std::string> eventsToCheckName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IInAppReviewManager> inAppReviewManager;
    bool showRateCompleted = false;

public:
    COMPONENT(ShowInAppReviewOnAchieveAnyCheckableEvent, Component, FIELD(eventsToCheckName),
              SERVICE(checkableEventsProvider), SERVICE(inAppReviewManager));

protected:
    void Start() override {
        for (const std::string& name : eventsToCheckName)
            checkableEventsProvider->GetCheckableEvent(name)->OnAchieve.Subscribe(
                this, &ShowInAppReviewOnAchieveAnyCheckableEvent::EventCheckableOnAchieve);
    }

private:
    void EventCheckableOnAchieve() {
        if (showRateCompleted)
            return;
        showRateCompleted = true;
        inAppReviewManager->Show();
    }
};

/// Asks for the store's review at every achievement of its event.
class ShowInAppReviewOnAchieveCheckableEvent final : public CheckableEventReaction {
    Ref<IInAppReviewManager> inAppReviewManager;

public:
    COMPONENT(ShowInAppReviewOnAchieveCheckableEvent, CheckableEventReaction, SERVICE(inAppReviewManager));

protected:
    void EventCheckableOnAchieve() override { inAppReviewManager->Show(); }
};

/// The designer's record of an analytics event and whether it went out: it keeps the once-only bookkeeping and sends
/// nothing.
class SendAnalyticsEventOnAchieveCheckableEvent : public CheckableEventReaction {
protected:
    std::string analyticsEventName;
    bool sendOnce = true;
    bool sent = false;

    void EventCheckableOnAchieve() override {
        if (analyticsEventName.empty() || (sent && sendOnce))
            return;
        sent = true;
    }

public:
    COMPONENT(SendAnalyticsEventOnAchieveCheckableEvent, CheckableEventReaction, FIELD(analyticsEventName),
              FIELD(sendOnce));
};

/// The same for a puzzle's completion, with the puzzle's name.
class SendPuzleAnalyticsEventOnAchieveCheckableEvent final : public SendAnalyticsEventOnAchieveCheckableEvent {
    std::string puzzleName;

public:
    SendPuzleAnalyticsEventOnAchieveCheckableEvent() { analyticsEventName = "PuzzleCompleted"; }
    COMPONENT(SendPuzleAnalyticsEventOnAchieveCheckableEvent, SendAnalyticsEventOnAchieveCheckableEvent,
              FIELD(puzzleName));
};

} // namespace Tolbarrows::Game::Environment
