// The self-contained advert service, which a scene uses in place of the ads manager and its displayers.

#include "ads/ads_service.h"

#include "app/api/process_state.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/services/vendor.h"
#include "platform/storage/preferences.h"
#include "ui/api/popups.h"

namespace Tolbarrows::Monetization::Ads {

using ::Engine::AdvertError;
using ::Engine::AdvertFormat;
using ::Engine::AdvertReward;
using ::Engine::IAdvertUnit;
using Tolbarrows::Data::PersistentSettings;

namespace {

// Stored ages live under this key, and both `HasAge` and `GetAgeAndInitialize` use it. Changing it
// makes players who already gave an age count as having none.
constexpr const char* agePreference = "Age";
constexpr int ageWithoutPopup = 16;

void LogNotice(std::string_view text) {
    Log::Info(fmt::format("[ADS SERVICE] {}", text));
}

} // namespace

// An unset name and an empty one both read as "Missing", so adverts and events carry a non-empty
// placement even before the first show.
std::string MediationAdsService::LastPlacementName() const {
    return lastPlacementName && !lastPlacementName->empty() ? *lastPlacementName : std::string("Missing");
}

bool MediationAdsService::RewardedVideoReady() const {
    return rewardedAd && rewardedAd->IsLoaded();
}

bool MediationAdsService::InterstitialReady() const {
    return interstitialAd && interstitialAd->IsLoaded();
}

// -1 is the answer for a key that was never written, so it cannot serve as a real age.
bool MediationAdsService::HasAge() const {
    return ::Engine::Preferences::GetInt(agePreference, -1) != -1;
}

void MediationAdsService::Start() {
    placementId = 0;
    // Dates the last advert one full interval back, so the first interstitial is not held up. At
    // time 3 with a rate of 15 this gives -12, and 3 - (-12) = 15 is not below 15.
    lastAdTime = Time::Now() - static_cast<float>(minAdRate);
}

void MediationAdsService::OnDestroy() {
    // Ends a pending `OpenTimeout`, which returns on a cancelled token before it touches the
    // service's state.
    openWait.Cancel();
    if (startupSubscribed)
        ::Engine::Vendor::AdvertMediation().OnStarted.UnsubscribeAll(this);
    // The units come from the mediation and may outlive this component, so no handler bound to it
    // may stay behind. Units are null until `BindAfterStart` has run, or when the format is not
    // offered.
    for (const Ref<IAdvertUnit>& unit : {interstitialAd, rewardedAd, appOpenAd})
        if (unit) {
            unit->OnLoaded.UnsubscribeAll(this);
            unit->OnLoadFailed.UnsubscribeAll(this);
            unit->OnOpened.UnsubscribeAll(this);
            unit->OnOpenFailed.UnsubscribeAll(this);
            unit->OnRewardEarned.UnsubscribeAll(this);
            unit->OnClosed.UnsubscribeAll(this);
        }
    OnAdStarted.UnsubscribeAll(this);
    OnAdClosed.UnsubscribeAll(this);
}

// Start-up.

void MediationAdsService::Initialize() {
    if (initialized)
        return;
    // Set when the start-up is requested, not when it ends: `IsInitialized` is already true while
    // the mediation is still starting, and also after a failure. Use the two start-up events to
    // learn the outcome.
    initialized = true;
    if (PersistentSettings::adsInitialized) {
        // Another initializer started the mediation in this process: carry on as after its start-up.
        HandleStarted(true, {});
        return;
    }
    // The flag is shared with the other initializers of the process, so whichever comes first
    // starts the mediation and later ones skip it.
    PersistentSettings::adsInitialized = true;
    ::Engine::IAdvertMediation& mediation = ::Engine::Vendor::AdvertMediation();
    // Subscribed before `Start`, so that a result reported during that call is not missed.
    mediation.OnStarted.Subscribe(this, &MediationAdsService::HandleStarted);
    startupSubscribed = true;
    // The same flags whatever age is stored.
    mediation.SetPrivacy({.consentDialog = false, .gdprConsent = true, .coppa = false, .ccpa = false});
    mediation.Start();
}

void MediationAdsService::HandleStarted(bool success, AdvertError error) {
    // False when `Initialize` came here directly because the mediation was already started; there
    // is then no subscription to drop.
    if (startupSubscribed) {
        ::Engine::Vendor::AdvertMediation().OnStarted.UnsubscribeAll(this);
        startupSubscribed = false;
    }
    // A failed start-up never reaches `BindAfterStart`. The units stay null, so both ready checks
    // answer false and shows are refused.
    if (!success) {
        LogNotice(fmt::format("start-up failed: {} ({})", error.message, error.code));
        OnInitializeFailed(error.code);
        return;
    }
    LogNotice("started");
    // Raised before the units are fetched: a listener that asks for readiness inside this event
    // still gets false on the first start.
    OnInitializeSuccess();
    BindAfterStart();
}

void MediationAdsService::BindAfterStart() {
    // A second pass would subscribe each handler again, and one close would then be handled twice.
    if (handlersBound)
        return;
    handlersBound = true;
    ::Engine::IAdvertMediation& mediation = ::Engine::Vendor::AdvertMediation();
    // A format that the mediation does not offer has no unit: its shows are refused as not loaded.
    interstitialAd = mediation.Unit(AdvertFormat::Interstitial);
    if (interstitialAd) {
        interstitialAd->OnLoaded.Subscribe(this, &MediationAdsService::InterstitialLoaded);
        interstitialAd->OnLoadFailed.Subscribe(this, &MediationAdsService::InterstitialLoadFailed);
        interstitialAd->OnOpened.Subscribe(this, &MediationAdsService::InterstitialOpened);
        interstitialAd->OnOpenFailed.Subscribe(this, &MediationAdsService::InterstitialOpenFailed);
        interstitialAd->OnClosed.Subscribe(this, &MediationAdsService::InterstitialClosed);
        // The first load comes after the subscriptions so that its outcome reaches them. Later
        // loads follow a close or a failed opening, which keeps one advert prepared ahead of the
        // next show.
        LoadInterstitial();
    }
    rewardedAd = mediation.Unit(AdvertFormat::Rewarded);
    if (rewardedAd) {
        rewardedAd->OnLoaded.Subscribe(this, &MediationAdsService::RewardedLoaded);
        rewardedAd->OnLoadFailed.Subscribe(this, &MediationAdsService::RewardedLoadFailed);
        rewardedAd->OnOpened.Subscribe(this, &MediationAdsService::RewardedOpened);
        rewardedAd->OnOpenFailed.Subscribe(this, &MediationAdsService::RewardedOpenFailed);
        rewardedAd->OnRewardEarned.Subscribe(this, &MediationAdsService::RewardEarned);
        rewardedAd->OnClosed.Subscribe(this, &MediationAdsService::RewardedClosed);
        LoadRewarded();
    }
    appOpenAd = mediation.Unit(AdvertFormat::AppOpen);
    if (appOpenAd) {
        appOpenAd->OnLoaded.Subscribe(this, &MediationAdsService::AppOpenLoaded);
        appOpenAd->OnLoadFailed.Subscribe(
            this, [](AdvertError error) { LogNotice(fmt::format("app-open advert failed to load: {}", error.code)); });
        appOpenAd->OnOpened.Subscribe(this, [] { LogNotice("app-open advert opened"); });
        appOpenAd->OnOpenFailed.Subscribe(
            this, [](AdvertError error) { LogNotice(fmt::format("app-open advert failed to open: {}", error.code)); });
        appOpenAd->OnClosed.Subscribe(this, [] { LogNotice("app-open advert closed"); });
        appOpenAd->Load();
    }
    // `PauseForAdvert` and `ResumeAfterAdvert` use the controller without a null check, so they
    // may only be subscribed under this condition.
    if (pauseController) {
        OnAdStarted.Subscribe(this, &MediationAdsService::PauseForAdvert);
        OnAdClosed.Subscribe(this, &MediationAdsService::ResumeAfterAdvert);
    }
}

void MediationAdsService::PauseForAdvert() {
    // The pause is detached, so the show goes on without waiting for it to complete.
    Detach(pauseController->PauseGame(false, ctProvider ? ctProvider->GetToken() : CancellationToken{}));
}

void MediationAdsService::ResumeAfterAdvert() {
    pauseController->UnpauseGame(true);
}

void MediationAdsService::LoadInterstitial() {
    OnInterstitialAdLoad();
    if (interstitialAd)
        interstitialAd->Load();
}

void MediationAdsService::LoadRewarded() {
    OnRewardedAdLoad();
    if (rewardedAd)
        rewardedAd->Load();
}

// Shows.

AdEvent MediationAdsService::CurrentEvent() const {
    // Built from the current state at the moment of the call, so a number or placement changed by
    // a later show also appears in events raised after it.
    return AdEvent(std::to_string(placementId), LastPlacementName());
}

bool MediationAdsService::ShowInterstitialAd(std::string placement, bool forceShow) {
    const std::string name = placementsPrefix + placement;
    // `forceShow` skips only this interval, not the loaded check below. With a rate of 15 and a
    // close at 100, a request at 110 is refused, while one at 115 passes because 15 is not below
    // 15.
    if (!forceShow && Time::Now() - lastAdTime < static_cast<float>(minAdRate)) {
        OnInterstitialShowAttempt(name, "TooSoon");
        return false;
    }
    // Stored before the loaded check, so a "NotCatched" refusal replaces the name, while a
    // "TooSoon" refusal leaves the old one.
    lastPlacementName = name;
    if (!InterstitialReady()) {
        OnInterstitialShowAttempt(LastPlacementName(), "NotCatched");
        return false;
    }
    // A new show of the given-up format must clear the mark, or its own notices would be dropped
    // as late ones.
    if (abandonedFormat == AdvertFormat::Interstitial)
        abandonedFormat.reset();
    // Refused requests use up no number: the first advert really shown is "1".
    ++placementId;
    OnInterstitialStartedEvent(CurrentEvent());
    // Raised before `Show`, so the pause is requested before the advert can cover the game.
    OnAdStarted();
    interstitialAd->Show(LastPlacementName());
    return true;
}

// The caller must have checked `RewardedVideoReady`, since the unit is used here without a null
// check. Rewarded videos are not held to the interstitials' interval.
void MediationAdsService::ShowRewarded(const std::string& placement) {
    lastPlacementName = placementsPrefix + placement;
    if (abandonedFormat == AdvertFormat::Rewarded)
        abandonedFormat.reset();
    ++placementId;
    OnRewardedStartedEvent(CurrentEvent());
    OnAdStarted();
    rewardedAd->Show(LastPlacementName());
}

Task<bool> MediationAdsService::ShowAndWaitRewardedAd(std::string placement) {
    if (!RewardedVideoReady()) {
        OnRewardedShowAttempt(placement);
        co_return false;
    }
    // Reward, error and timeout all try to complete this one source. The first wins, and
    // `TrySetResult` lets the later ones pass without effect.
    CompletionSource<bool> done;
    const Subscription reward =
        OnReceiveRewardEvent.Subscribe(this, [done](AdEvent, bool rewarded) { done.TrySetResult(rewarded); });
    const Subscription error = OnRewardedErrorEvent.Subscribe(this, [done](AdEvent, int) { done.TrySetResult(false); });
    // Stops the timer of an earlier show. A cancelled source stays cancelled, so the new show
    // needs a fresh one.
    openWait.Cancel();
    openWait = CancellationSource();
    // The timer runs before the show begins, so an opening reported inside `Show` already finds
    // the right source to cancel.
    Detach(OpenTimeout(done, openWait.Token(), AdvertFormat::Rewarded));
    ShowRewarded(placement);
    const bool rewarded = co_await done;
    OnReceiveRewardEvent.Unsubscribe(reward);
    OnRewardedErrorEvent.Unsubscribe(error);
    co_return rewarded;
}

// Never forces the show, so both the interval and a missing advert lead to an immediate false.
// Otherwise it waits until the interstitial closes, fails to open or is given up.
Task<bool> MediationAdsService::ShowAndWaitInterstitialAd(std::string placement) {
    CompletionSource<bool> done;
    const Subscription closed = OnInterstitialClosedEvent.Subscribe(this, [done](AdEvent) { done.TrySetResult(true); });
    if (!ShowInterstitialAd(placement, false)) {
        OnInterstitialClosedEvent.Unsubscribe(closed);
        co_return false;
    }
    const Subscription error =
        OnInterstitialErrorEvent.Subscribe(this, [done](AdEvent, int) { done.TrySetResult(false); });
    openWait.Cancel();
    openWait = CancellationSource();
    Detach(OpenTimeout(done, openWait.Token(), AdvertFormat::Interstitial));
    const bool shown = co_await done;
    OnInterstitialClosedEvent.Unsubscribe(closed);
    OnInterstitialErrorEvent.Unsubscribe(error);
    co_return shown;
}

Task<> MediationAdsService::OpenTimeout(CompletionSource<bool> done, CancellationToken opened, AdvertFormat format) {
    // Counted in real time because game time may be stopped by the pause. If nothing opens within
    // 10 seconds, the waiting caller gets false; an opening at second 12 is only logged, and the
    // close after it only loads the next advert.
    co_await Wait::RealSeconds(openTimeout, opened);
    if (opened.IsCancelled() || done.IsCompleted())
        co_return;
    LogNotice(fmt::format("{} did not open within {} s: given up", ToString(format), openTimeout));
    // The mark is set before anyone is told, so a notice arriving from here on is already treated
    // as late.
    abandonedFormat = format;
    done.TrySetResult(false);
    // Balances the `OnAdStarted` of the show, as no close notice will do so for an advert given
    // up.
    OnAdClosed();
    Time::SetScale(1);
}

bool MediationAdsService::Abandoned(AdvertFormat format) const {
    // With no mark set the optional is empty and differs from every format, so notices pass
    // normally.
    if (abandonedFormat != format)
        return false;
    LogNotice(fmt::format("a late notice of a {} given up is ignored", ToString(format)));
    return true;
}

// The interstitial's notices.

void MediationAdsService::InterstitialLoaded() {
    LogNotice("interstitial loaded");
    OnInterstitialAdLoadSuccess();
}

void MediationAdsService::InterstitialLoadFailed(AdvertError error) {
    LogNotice(fmt::format("interstitial failed to load: {}", error.code));
    OnInterstitialAdLoadFailed(error.code);
}

void MediationAdsService::InterstitialOpened() {
    LogNotice("interstitial opened");
    if (!Abandoned(AdvertFormat::Interstitial))
        openWait.Cancel();
}

void MediationAdsService::InterstitialOpenFailed(AdvertError error) {
    LogNotice(fmt::format("interstitial failed to open: {}", error.code));
    // The timeout has already resumed the game and answered the caller, so only the reload is left
    // to do.
    if (Abandoned(AdvertFormat::Interstitial)) {
        LoadInterstitial();
        return;
    }
    openWait.Cancel();
    OnAdClosed();
    Time::SetScale(1);
    // Completes a waiting `ShowAndWaitInterstitialAd` with false. `lastAdTime` is left alone, so
    // an advert that failed to open does not restart the interval.
    OnInterstitialErrorEvent(CurrentEvent(), error.code);
    LoadInterstitial();
}

void MediationAdsService::InterstitialClosed() {
    LogNotice("interstitial closed");
    if (Abandoned(AdvertFormat::Interstitial)) {
        LoadInterstitial();
        return;
    }
    Time::SetScale(1);
    OnInterstitialClosedEvent(CurrentEvent());
    // The interval runs from the close, so the time spent watching does not count towards it.
    lastAdTime = Time::Now();
    OnAdClosed();
    LoadInterstitial();
}

// The rewarded video's notices.

void MediationAdsService::RewardedLoaded() {
    LogNotice("rewarded video loaded");
    OnRewardedAdLoadSuccess();
}

void MediationAdsService::RewardedLoadFailed(AdvertError error) {
    LogNotice(fmt::format("rewarded video failed to load: {}", error.code));
    OnRewardedAdLoadFailed(error.code);
}

void MediationAdsService::RewardedOpened() {
    LogNotice("rewarded video opened");
    if (Abandoned(AdvertFormat::Rewarded))
        return;
    openWait.Cancel();
    // Cleared at each accepted opening, so a reward from the previous video cannot be credited to
    // this one.
    rewardedAdWasRewarded = false;
}

void MediationAdsService::RewardedOpenFailed(AdvertError error) {
    LogNotice(fmt::format("rewarded video failed to open: {}", error.code));
    if (Abandoned(AdvertFormat::Rewarded)) {
        LoadRewarded();
        return;
    }
    openWait.Cancel();
    OnAdClosed();
    OnRewardedErrorEvent(CurrentEvent(), error.code);
    LoadRewarded();
    Time::SetScale(1);
}

void MediationAdsService::RewardEarned(AdvertReward) {
    LogNotice("rewarded video earned its reward");
    if (Abandoned(AdvertFormat::Rewarded))
        return;
    Time::SetScale(1);
    // Only remembered here; `RewardedClosed` passes it on, so the waiting caller gets its answer
    // once the video has closed.
    rewardedAdWasRewarded = true;
}

void MediationAdsService::RewardedClosed() {
    LogNotice("rewarded video closed");
    if (Abandoned(AdvertFormat::Rewarded)) {
        LoadRewarded();
        return;
    }
    OnRewardedClosedEvent(CurrentEvent());
    // Rewarded videos also push back interstitials: after a close at 200 with a rate of 15, an
    // unforced one is refused until 215.
    lastAdTime = Time::Now();
    OnAdClosed();
    // This is what completes `ShowAndWaitRewardedAd`: true if a reward notice came since the
    // opening, false if the player closed the video without one.
    OnReceiveRewardEvent(CurrentEvent(), rewardedAdWasRewarded);
    OnRewardedVideoAvailableEvent(RewardedVideoReady());
    LoadRewarded();
    Time::SetScale(1);
}

void MediationAdsService::AppOpenLoaded() {
    LogNotice("app-open advert loaded");
    // Shown as soon as it is loaded. It raises no `OnAdStarted` and takes no display number, so
    // the game is not paused through this service.
    appOpenAd->Show(LastPlacementName());
}

// The player's age.

Task<> MediationAdsService::GetAgeAndInitialize() {
    Ref<::Tolbarrows::Views::IPopup_Accept_EnterAge> popup;
    if (canvasRoot)
        for (const Ref<::Tolbarrows::Views::View>& view : canvasRoot->GameViews())
            if ((popup = view.As<::Tolbarrows::Views::IPopup_Accept_EnterAge>()))
                break;
    // Kept when there is no canvas or no view offers the popup. It is stored like an entered age,
    // so `HasAge` is true afterwards, but `OnEnterAgeEvent` is raised only after the popup.
    int age = ageWithoutPopup;
    if (popup) {
        age = co_await popup->ShowAndWaitToGetAge(ctProvider ? ctProvider->GetToken() : CancellationToken{});
        OnEnterAgeEvent(age);
    }
    ::Engine::Preferences::SetInt(agePreference, age);
}

} // namespace Tolbarrows::Monetization::Ads
