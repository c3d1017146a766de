#pragma once

#include "prelude.h"

namespace Tolbarrows::Monetization::Ads {

/// One advert on show: its display number ("0" for app-open adverts) and its placement.
class AdEvent {
public:
    AdEvent(std::string id, std::string placementName) : id(std::move(id)), placementName(std::move(placementName)) {}

    const std::string& Id() const { return id; }
    const std::string& PlacementName() const { return placementName; }

private:
    std::string id;
    std::string placementName;
};

/// A self-contained advert service: it starts the mediation itself, keeps its own interval between interstitials and
/// pauses the game while an advert is on screen. It shares nothing with the ads manager and its displayers.
class IAdsService : public virtual Object {
public:
    Event<> OnInitializeSuccess;
    /// The error code.
    Event<int> OnInitializeFailed;
    Event<int> OnEnterAgeEvent;
    Event<> OnInterstitialAdLoad;
    Event<AdEvent> OnInterstitialStartedEvent;
    Event<AdEvent> OnInterstitialClosedEvent;
    Event<AdEvent, int> OnInterstitialErrorEvent;
    /// The placement and the reason: "TooSoon" or "NotCatched".
    Event<std::string, std::string> OnInterstitialShowAttempt;
    Event<int> OnInterstitialAdLoadFailed;
    Event<> OnInterstitialAdLoadSuccess;
    Event<> OnRewardedAdLoad;
    Event<AdEvent> OnRewardedStartedEvent;
    Event<AdEvent, int> OnRewardedErrorEvent;
    Event<AdEvent> OnRewardedClosedEvent;
    /// Whether the video earned its reward.
    Event<AdEvent, bool> OnReceiveRewardEvent;
    Event<std::string> OnRewardedShowAttempt;
    Event<int> OnRewardedAdLoadFailed;
    Event<> OnRewardedAdLoadSuccess;
    Event<AdEvent> OnOpenAppAdStartedEvent;
    Event<AdEvent> OnOpenAppAdClosedEvent;
    Event<AdEvent, int> OnOpenAppAdErrorEvent;
    Event<> OnAdStarted;
    Event<> OnAdClosed;
    Event<bool> OnRewardedVideoAvailableEvent;

    virtual bool IsInitialized() const = 0;
    virtual bool RewardedVideoReady() const = 0;
    virtual bool InterstitialReady() const = 0;
    virtual bool HasAge() const = 0;
    virtual bool ShowInterstitialAd(std::string placement, bool forceShow) = 0;
    /// Whether the video earned its reward.
    virtual Task<bool> ShowAndWaitRewardedAd(std::string placement) = 0;
    /// Whether the interstitial showed and closed.
    virtual Task<bool> ShowAndWaitInterstitialAd(std::string placement) = 0;
    virtual void OnOpenAppAdStarted(std::string placement) = 0;
    virtual void OnOpenAppAdClosed(std::string placement) = 0;
    virtual void OnOpenAppAdError(int code, std::string placement) = 0;
    virtual void Initialize() = 0;
    /// Asks the player's age and stores it; it does not start the service.
    virtual Task<> GetAgeAndInitialize() = 0;
};

} // namespace Tolbarrows::Monetization::Ads
