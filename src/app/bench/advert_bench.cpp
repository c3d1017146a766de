// The testers' advert bench: the self-contained advert service and the cross-promotion pieces in a scene of their own,
// with buttons for each show and a list of what the service announced.

#include "ads/ads_service.h"
#include "crosspromo/marketing.h"
#include "platform/canvas/text.h"
#include "state/events/checkable_events.h"

#include <deque>

namespace Tolbarrows::Core::Installers {

/// The bench's own context beside the utilities, settings and advert modules: both registries of flags, the bench's
/// canvas as the canvas root, and the campaign client's cross-promotion as the interstitial service.
class AdvertBenchModule final : public Installer {
    // Optional: left empty, this module binds no canvas root. When it is set, the object must
    // carry an `ICanvasRoot` component, since that is what gets asked of it.
    Ref<SceneObject> canvasRoot;

public:
    COMPONENT(AdvertBenchModule, Installer, FIELD(canvasRoot));

    // Each binding is keyed by interface, so the pieces under test ask for the same types here as
    // anywhere else and need not know that they run on the bench.
    void InstallBindings(Container& container) override {
        // Two separate registries: the panel's cross-promotion button goes through the persistent
        // one, so an event achieved there is not an entry of this plain registry.
        container.Bind<ICheckableEventsProvider>().To<::Tolbarrows::Data::CheckableEventsProvider>().Eager();
        container.Bind<IPersistentCheckableEventsProvider>()
            .To<::Tolbarrows::Data::PersistentCheckableEventsProvider>()
            .Eager();
        // The component is looked up while the bindings are being made, so the canvas object has
        // to exist in the scene by then. Without the check an empty field would be dereferenced
        // here.
        if (canvasRoot)
            container.Bind<::Tolbarrows::Views::ICanvasRoot>().FromInstance(
                canvasRoot->Require<::Tolbarrows::Views::ICanvasRoot>());
        container.Bind<::Tolbarrows::Marketing::ICrossPromoService>()
            .ToNewComponent<::Tolbarrows::Marketing::CampaignCrossPromoService>();
    }
};

} // namespace Tolbarrows::Core::Installers

namespace Tolbarrows::Monetization::Ads {

/// The bench's buttons and its list of the service's events, newest last.
class AdvertBenchPanel final : public Component {
public:
    COMPONENT(AdvertBenchPanel, Component, FIELD(service), FIELD(eventsText), FIELD(crossPromotionEvent),
              SERVICE(persistentEvents), OPERATION(Initialize), OPERATION(Age), OPERATION(Interstitial),
              OPERATION(ForcedInterstitial), OPERATION(Rewarded), OPERATION(CrossPromotion));

    // Must be set in the scene, because the buttons and `Start` use it unchecked. It is the
    // concrete service rather than the interface.
    Ref<MediationAdsService> service;
    // Where the list is drawn. It may be empty; the lines then go to the log alone.
    Ref<Text> eventsText;
    /// The persistent event that the cross-promotion button achieves.
    std::string crossPromotionEvent = "PlayMenuAfterGame";

    // How many lines stay on screen. With 14 lines shown, printing a fifteenth drops the first and
    // leaves the second to the fifteenth; the log still holds all of them.
    static constexpr std::size_t shownLines = 14;

    void Initialize() { service->Initialize(); }
    // Starts the task and returns at once. Nothing is printed for its end, so progress shows only
    // through the events subscribed in `Start`.
    void Age() { Detach(service->GetAgeAndInitialize()); }
    // The call is evaluated before its answer is printed, so events that the service raises during
    // the call stand above the answer in the list, and later ones below it.
    void Interstitial() { Print(Format("ShowInterstitialAd: {0}", service->ShowInterstitialAd("Default", false))); }
    // Uses the same placement as the plain button and differs only in the second argument. The
    // label says "forced" so that the two answers can be told apart in the list.
    void ForcedInterstitial() {
        Print(Format("ShowInterstitialAd forced: {0}", service->ShowInterstitialAd("Default", true)));
    }
    // A button handler cannot await, so the wait runs detached and prints its own result when it
    // finishes. Pressing again in the meantime starts a second wait.
    void Rewarded() { Detach(WaitRewarded()); }
    void CrossPromotion() {
        // The event is fetched by name on each press, so a name changed in the field takes effect
        // at the next press. The line below is printed after `Achieve` returns, hence beneath
        // anything printed during it.
        persistentEvents->GetCheckableEvent(crossPromotionEvent)->Achieve();
        Print("Achieved " + crossPromotionEvent);
    }

protected:
    // Subscribes to the service's events with this panel as the owner, which is what lets
    // `OnDestroy` remove them again. An event added here must also be added to the list there. The
    // handlers only print, so watching does not alter what the service does.
    void Start() override {
        IAdsService& ads = *service;
        ads.OnInitializeSuccess.Subscribe(this, [this] { Print("OnInitializeSuccess"); });
        ads.OnInitializeFailed.Subscribe(this, [this](int code) { Print(Format("OnInitializeFailed {0}", code)); });
        ads.OnEnterAgeEvent.Subscribe(this, [this](int age) { Print(Format("OnEnterAgeEvent {0}", age)); });
        ads.OnInterstitialAdLoad.Subscribe(this, [this] { Print("OnInterstitialAdLoad"); });
        ads.OnInterstitialAdLoadSuccess.Subscribe(this, [this] { Print("OnInterstitialAdLoadSuccess"); });
        ads.OnInterstitialAdLoadFailed.Subscribe(
            this, [this](int code) { Print(Format("OnInterstitialAdLoadFailed {0}", code)); });
        ads.OnInterstitialStartedEvent.Subscribe(
            this, [this](AdEvent ad) { Print("OnInterstitialStartedEvent " + Describe(ad)); });
        ads.OnInterstitialClosedEvent.Subscribe(
            this, [this](AdEvent ad) { Print("OnInterstitialClosedEvent " + Describe(ad)); });
        // Error events carry both the advert and a code, while the load failures above carry only
        // a code, as they name no advert.
        ads.OnInterstitialErrorEvent.Subscribe(this, [this](AdEvent ad, int code) {
            Print(Format("OnInterstitialErrorEvent {0} {1}", Describe(ad), code));
        });
        // An interstitial attempt reports a placement and a reason; the rewarded attempt further
        // down reports only its placement.
        ads.OnInterstitialShowAttempt.Subscribe(this, [this](std::string placement, std::string reason) {
            Print("OnInterstitialShowAttempt " + placement + " " + reason);
        });
        ads.OnRewardedAdLoad.Subscribe(this, [this] { Print("OnRewardedAdLoad"); });
        ads.OnRewardedAdLoadSuccess.Subscribe(this, [this] { Print("OnRewardedAdLoadSuccess"); });
        ads.OnRewardedAdLoadFailed.Subscribe(this,
                                             [this](int code) { Print(Format("OnRewardedAdLoadFailed {0}", code)); });
        ads.OnRewardedStartedEvent.Subscribe(this,
                                             [this](AdEvent ad) { Print("OnRewardedStartedEvent " + Describe(ad)); });
        ads.OnRewardedClosedEvent.Subscribe(this,
                                            [this](AdEvent ad) { Print("OnRewardedClosedEvent " + Describe(ad)); });
        ads.OnRewardedErrorEvent.Subscribe(
            this, [this](AdEvent ad, int code) { Print(Format("OnRewardedErrorEvent {0} {1}", Describe(ad), code)); });
        // The flag is printed beside the advert because receiving this event does not by itself
        // mean that the reward was granted.
        ads.OnReceiveRewardEvent.Subscribe(this, [this](AdEvent ad, bool rewarded) {
            Print(Format("OnReceiveRewardEvent {0} {1}", Describe(ad), rewarded));
        });
        ads.OnRewardedShowAttempt.Subscribe(
            this, [this](std::string placement) { Print("OnRewardedShowAttempt " + placement); });
        ads.OnRewardedVideoAvailableEvent.Subscribe(
            this, [this](bool ready) { Print(Format("OnRewardedVideoAvailableEvent {0}", ready)); });
        ads.OnOpenAppAdStartedEvent.Subscribe(this,
                                              [this](AdEvent ad) { Print("OnOpenAppAdStartedEvent " + Describe(ad)); });
        ads.OnOpenAppAdClosedEvent.Subscribe(this,
                                             [this](AdEvent ad) { Print("OnOpenAppAdClosedEvent " + Describe(ad)); });
        ads.OnOpenAppAdErrorEvent.Subscribe(
            this, [this](AdEvent ad, int code) { Print(Format("OnOpenAppAdErrorEvent {0} {1}", Describe(ad), code)); });
        ads.OnAdStarted.Subscribe(this, [this] { Print("OnAdStarted"); });
        ads.OnAdClosed.Subscribe(this, [this] { Print("OnAdClosed"); });
        // Printed after the last subscription, so once this line shows, the list is following the
        // service.
        Print("Ready: press a button");
    }

    void OnDestroy() override {
        // The service may be gone before the panel when the scene is taken down; there is then
        // nothing left to unsubscribe from.
        if (!service)
            return;
        IAdsService& ads = *service;
        // The events have different argument types, so they are gathered as pointers to their
        // common base, which is enough to unsubscribe by owner. The list mirrors the subscriptions
        // in `Start` one for one; an event left out would keep handlers that hold a pointer to the
        // destroyed panel.
        for (EventBase* event : std::initializer_list<EventBase*>{&ads.OnInitializeSuccess,
                                                                  &ads.OnInitializeFailed,
                                                                  &ads.OnEnterAgeEvent,
                                                                  &ads.OnInterstitialAdLoad,
                                                                  &ads.OnInterstitialAdLoadSuccess,
                                                                  &ads.OnInterstitialAdLoadFailed,
                                                                  &ads.OnInterstitialStartedEvent,
                                                                  &ads.OnInterstitialClosedEvent,
                                                                  &ads.OnInterstitialErrorEvent,
                                                                  &ads.OnInterstitialShowAttempt,
                                                                  &ads.OnRewardedAdLoad,
                                                                  &ads.OnRewardedAdLoadSuccess,
                                                                  &ads.OnRewardedAdLoadFailed,
                                                                  &ads.OnRewardedStartedEvent,
                                                                  &ads.OnRewardedClosedEvent,
                                                                  &ads.OnRewardedErrorEvent,
                                                                  &ads.OnReceiveRewardEvent,
                                                                  &ads.OnRewardedShowAttempt,
                                                                  &ads.OnRewardedVideoAvailableEvent,
                                                                  &ads.OnOpenAppAdStartedEvent,
                                                                  &ads.OnOpenAppAdClosedEvent,
                                                                  &ads.OnOpenAppAdErrorEvent,
                                                                  &ads.OnAdStarted,
                                                                  &ads.OnAdClosed})
            event->UnsubscribeAll(this);
    }

private:
    // An advert with id 7 and placement "Default" reads "#7 Default", so the started, closed and
    // error lines of one show can be matched by number.
    static std::string Describe(const AdEvent& ad) { return "#" + ad.Id() + " " + ad.PlacementName(); }

    // The outcome arrives here as a single answer, while the rewarded events of the same show are
    // listed separately by their handlers. That lets a tester compare the two.
    Task<> WaitRewarded() {
        const bool rewarded = co_await service->ShowAndWaitRewardedAd("Default");
        Print(Format("ShowAndWaitRewardedAd: {0}", rewarded));
    }

    // The one way into the list, for button results and service events alike, so the order on
    // screen is the order in which the calls were made. The log line comes first and does not
    // depend on the text field.
    void Print(const std::string& line) {
        Log::Info("[BENCH] " + line);
        lines.push_back(line);
        // Trimmed before the text check, so the queue stays bounded even when there is no field to
        // draw in.
        while (lines.size() > shownLines)
            lines.pop_front();
        if (!eventsText)
            return;
        std::string text;
        // The break goes before every line but the first, so the text has no trailing empty line:
        // "a" and "b" give "a", a break, then "b".
        for (const std::string& shown : lines)
            text += (text.empty() ? "" : "\n") + shown;
        eventsText->SetText(text);
    }

    Ref<IPersistentCheckableEventsProvider> persistentEvents;
    std::deque<std::string> lines;
};

} // namespace Tolbarrows::Monetization::Ads
