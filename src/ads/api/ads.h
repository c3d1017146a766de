#pragma once

#include "prelude.h"

namespace Tolbarrows::Monetization::Ads {

/// One advert request and, once the service reports it, the impression's revenue. A request by placement alone has
/// every other field empty.
struct AdCachePlacementInfo {
    std::string placementName;
    /// What the advert is for: callers that grant an element put its upper-cased name here.
    std::string info;
    double revenue = 0;
    std::string revenuePrecision;
    std::string currency;
    /// "MEDIATION" once the callbacks report revenue.
    std::string platform;
};

/// The counters and load state of the three formats, and the pacing clock in whole seconds.
class IAdsManager : public virtual Object {
public:
    virtual int DisplayedIVAmount() const = 0;
    virtual int DisplayedRVAmount() const = 0;
    virtual int DisplayedAOAAmount() const = 0;
    virtual int ElapsedTimeWithoutDisplayingAds() const = 0;
    virtual bool Initialized() const = 0;
    virtual bool IsAOALoaded() const = 0;
    virtual bool IsIVLoaded() const = 0;
    virtual bool IsRVLoaded() const = 0;
};

/// The start-up of the ad-mediation service, once per process.
class IAdsInitializer : public virtual Object {
public:
    Event<> OnInitializeSuccessEvent;
    Event<> OnInitializeFailedEvent;

    /// Finished, with success or failure, or found done already.
    virtual bool Initialized() const = 0;
    virtual void InitializeAds() = 0;
    virtual void InitializeCustom() = 0;
    virtual void OnInitializeAds(bool success) = 0;
};

/// Shows adverts of one format. Callers ask `CanDisplayAd` first; a refusal is reported with the reason "NotCached" or
/// "TooSoon".
class IAdsDisplayer : public virtual Object {
public:
    /// The placement, just before the service is asked to show.
    Event<std::string> OnDisplayAdEvent;
    /// The placement and the reason of a refusal.
    Event<std::string, std::string> OnDisplayAdAttemptEvent;

    virtual std::string LastDisplayedPlacement() const = 0;
    /// Whether it was shown; for rewarded videos, whether the reward was earned.
    virtual Task<bool> DisplayAd(std::string placementName) = 0;
    virtual Task<bool> DisplayAd(AdCachePlacementInfo placementInfo) = 0;
    virtual void BeforeDisplayAd(std::string placementName) = 0;
    virtual bool CanDisplayAd(std::string placementName) = 0;
};

/// Interstitials, paced by a minimum time between adverts.
class IAdsIVDisplayer : public virtual IAdsDisplayer {
public:
    virtual void SetAdsFrecuencyLimit(int seconds) = 0;
};

class IAdsRVDisplayer : public virtual IAdsDisplayer {};

class IAdsAOADisplayer : public virtual IAdsDisplayer {};

/// The mediation service's notifications of the app-open format.
class IAdsAOACallbacks : public virtual Object {
public:
    Event<> OnAOALoadSuccessEvent;
    Event<> OnAOALoadFailedEvent;
    Event<> OnAOAOpenedEvent;
    /// The service's error code.
    Event<int> OnAOAErrorEvent;
    Event<> OnAOAClosedEvent;
    Event<AdCachePlacementInfo> OnAOAPayReceivedEvent;

    virtual void SetCachePlacementInfo(AdCachePlacementInfo placementInfo) = 0;
};

class IAdsIVCallbacks : public virtual Object {
public:
    Event<> OnIVLoadedEvent;
    Event<int> OnIVLoadFailedEvent;
    Event<> OnIVOpenedEvent;
    Event<> OnIVClosedEvent;
    Event<int> OnIVErrorEvent;
    Event<AdCachePlacementInfo> OnIVPayReceivedEvent;

    virtual void SetCachePlacementInfo(AdCachePlacementInfo placementInfo) = 0;
};

class IAdsRVCallbacks : public virtual Object {
public:
    Event<> OnRVLoadedEvent;
    Event<int> OnRVLoadFailedEvent;
    Event<> OnRVOpenedEvent;
    Event<> OnRVClosedEvent;
    Event<int> OnRVErrorEvent;
    /// Whether the reward was earned.
    Event<bool> OnRVRewardReceivedEvent;
    Event<AdCachePlacementInfo> OnRVRewardAdPayReceivedEvent;
    /// Rewarded videos became available or unavailable.
    Event<bool> OnRVAvailableEvent;

    virtual void SetCachePlacementInfo(AdCachePlacementInfo placementInfo) = 0;
};

} // namespace Tolbarrows::Monetization::Ads
