// The mediation service's notifications, per advert format, raised again as the game's own events.

#include "ads/api/ads.h"
#include "ads/mediation.h"

namespace Tolbarrows::Monetization::Ads {

/// Binds to the mediation service and asks it for the first advert of a format.
class IAdsCallbacks : public virtual Object {
public:
    virtual void InitializeCallbacks() = 0;
};

/// Binds to the service once it has started successfully; a failed start-up binds nothing and loads nothing.
class AdsCallbacksBase : public Component, public virtual IAdsCallbacks {
protected:
    // Optional: without an initializer `Awake` subscribes to nothing, so nothing here ever calls
    // `InitializeCallbacks`.
    Ref<IAdsInitializer> adsInitializer;

public:
    COMPONENT(AdsCallbacksBase, Component, OPTIONAL_SERVICE(adsInitializer), OPERATION(InitializeCallbacks));

protected:
    // The member pointer names the base's virtual method, so a successful start-up runs the
    // override of whichever format class this component is.
    void Awake() override {
        if (adsInitializer)
            adsInitializer->OnInitializeSuccessEvent.Subscribe(this, &AdsCallbacksBase::InitializeCallbacks);
    }

    /// Completes the latest request's record with the revenue when the service names the same placement, and
    /// otherwise starts a record of the service's placement alone.
    static AdCachePlacementInfo RevenueRecord(AdCachePlacementInfo& stored, const AdvertRevenue& revenue) {
        // With "Default" stored, revenue for "Default" fills in three fields and keeps whatever
        // else the displayer put in the record. Revenue for another placement replaces the whole
        // record, so nothing of the earlier request is reported under the wrong name.
        if (revenue.placement == stored.placementName) {
            stored.revenue = revenue.revenue;
            stored.currency = revenue.currency;
            stored.revenuePrecision = revenue.precision;
        } else
            stored = AdCachePlacementInfo{.placementName = revenue.placement};
        // Set after both branches, because the replacement record has only a placement name.
        stored.platform = "MEDIATION";
        return stored;
    }

    static void LogNotification(std::string_view format, std::string_view what) {
        Log::Debug(fmt::format("[ADS] {} {}", format, what));
    }
};

class AdsAOACallbacksBase : public AdsCallbacksBase, public virtual IAdsAOACallbacks {
protected:
    // Written by the app-open displayer just before it shows, and read when revenue arrives.
    // `RevenueRecord` takes it by reference, so a revenue notice also changes what is stored here.
    AdCachePlacementInfo adCachePlacementInfo;

public:
    COMPONENT(AdsAOACallbacksBase, AdsCallbacksBase);

    void SetCachePlacementInfo(AdCachePlacementInfo placementInfo) override {
        adCachePlacementInfo = std::move(placementInfo);
    }
};

class AdsIVCallbacksBase : public AdsCallbacksBase, public virtual IAdsIVCallbacks {
protected:
    // Holds the latest interstitial request until its revenue is reported; a newer request
    // overwrites it.
    AdCachePlacementInfo adCachePlacementInfo;

public:
    COMPONENT(AdsIVCallbacksBase, AdsCallbacksBase);

    // Must be called before the advert is shown, since the revenue handler matches placements
    // against this record.
    void SetCachePlacementInfo(AdCachePlacementInfo placementInfo) override {
        adCachePlacementInfo = std::move(placementInfo);
    }
};

class AdsRVCallbacksBase : public AdsCallbacksBase, public virtual IAdsRVCallbacks {
protected:
    // The rewarded counterpart; it is replaced at the start of a rewarded request, even one that
    // is then refused for want of a loaded advert.
    AdCachePlacementInfo adCachePlacementInfo;

public:
    COMPONENT(AdsRVCallbacksBase, AdsCallbacksBase);

    void SetCachePlacementInfo(AdCachePlacementInfo placementInfo) override {
        adCachePlacementInfo = std::move(placementInfo);
    }
};

class MediationAOACallbacks final : public AdsAOACallbacksBase {
    Ref<IAdvertUnit> appOpenAd;

public:
    COMPONENT(MediationAOACallbacks, AdsAOACallbacksBase);

    // Subscribes to everything first and calls `Load` last, so that even an outcome reported
    // during the `Load` call finds its handler in place.
    void InitializeCallbacks() override {
        appOpenAd = MediationUnit(AdvertFormat::AppOpen);
        // An empty unit means the format is not on offer, so there is nothing to bind and no
        // advert to load.
        if (!appOpenAd)
            return;
        appOpenAd->OnLoaded.Subscribe(this, [this] {
            LogNotification("AOA", "loaded");
            OnAOALoadSuccessEvent();
        });
        // The message goes to the log only, and the event is raised without the error code, unlike
        // a failure to open.
        appOpenAd->OnLoadFailed.Subscribe(this, [this](const AdvertError& error) {
            LogNotification("AOA", "failed to load: " + error.message);
            OnAOALoadFailedEvent();
        });
        appOpenAd->OnOpened.Subscribe(this, [this] {
            LogNotification("AOA", "opened");
            OnAOAOpenedEvent();
        });
        // Ends a waiting `AdsAOADisplayer` display with false.
        appOpenAd->OnOpenFailed.Subscribe(this, [this](const AdvertError& error) {
            LogNotification("AOA", "failed to open: " + error.message);
            OnAOAErrorEvent(error.code);
        });
        // For app-open adverts the close is the success signal: the waiting displayer answers true
        // on it.
        appOpenAd->OnClosed.Subscribe(this, [this] {
            LogNotification("AOA", "closed");
            OnAOAClosedEvent();
        });
        appOpenAd->OnRevenuePaid.Subscribe(this, [this](const AdvertRevenue& revenue) {
            LogNotification("AOA", "paid " + revenue.ToString());
            OnAOAPayReceivedEvent(RevenueRecord(adCachePlacementInfo, revenue));
        });
        appOpenAd->Load();
    }
};

class MediationIVCallbacks final : public AdsIVCallbacksBase {
public:
    COMPONENT(MediationIVCallbacks, AdsIVCallbacksBase);

    // Same order as for the app-open format: stop if there is no unit, bind, then load. No wait
    // hangs on these events in the interstitial displayer, which has already answered by the time
    // they arrive.
    void InitializeCallbacks() override {
        const Ref<IAdvertUnit> unit = MediationUnit(AdvertFormat::Interstitial);
        if (!unit)
            return;
        unit->OnLoaded.Subscribe(this, [this] {
            LogNotification("IV", "loaded");
            OnIVLoadedEvent();
        });
        // Here the code is passed on, so listeners can tell load failures apart.
        unit->OnLoadFailed.Subscribe(this, [this](const AdvertError& error) {
            LogNotification("IV", "failed to load: " + error.message);
            OnIVLoadFailedEvent(error.code);
        });
        unit->OnOpened.Subscribe(this, [this] {
            LogNotification("IV", "opened");
            OnIVOpenedEvent();
        });
        unit->OnOpenFailed.Subscribe(this, [this](const AdvertError& error) {
            LogNotification("IV", "failed to open: " + error.message);
            OnIVErrorEvent(error.code);
        });
        unit->OnClosed.Subscribe(this, [this] {
            LogNotification("IV", "closed");
            OnIVClosedEvent();
        });
        // The listener gets a copy of the completed record, so later requests that overwrite the
        // stored one do not alter what was reported.
        unit->OnRevenuePaid.Subscribe(this, [this](const AdvertRevenue& revenue) {
            LogNotification("IV", "paid " + revenue.ToString());
            OnIVPayReceivedEvent(RevenueRecord(adCachePlacementInfo, revenue));
        });
        unit->Load();
    }
};

/// `OnRVAvailableEvent` is never raised over the mediation service.
class MediationRVCallbacks final : public AdsRVCallbacksBase {
public:
    COMPONENT(MediationRVCallbacks, AdsRVCallbacksBase);

    // Three of the events raised here can settle a waiting `AdsRVDisplayer`: the reward with true,
    // an open failure or a close with false. The opened event only lifts its time limit.
    void InitializeCallbacks() override {
        const Ref<IAdvertUnit> unit = MediationUnit(AdvertFormat::Rewarded);
        if (!unit)
            return;
        unit->OnLoaded.Subscribe(this, [this] {
            LogNotification("RV", "loaded");
            OnRVLoadedEvent();
        });
        unit->OnLoadFailed.Subscribe(this, [this](const AdvertError& error) {
            LogNotification("RV", "failed to load: " + error.message);
            OnRVLoadFailedEvent(error.code);
        });
        unit->OnOpened.Subscribe(this, [this] {
            LogNotification("RV", "opened");
            OnRVOpenedEvent();
        });
        unit->OnOpenFailed.Subscribe(this, [this](const AdvertError& error) {
            LogNotification("RV", "failed to open: " + error.message);
            OnRVErrorEvent(error.code);
        });
        // Raised for every close, with or without a reward. It carries no verdict, so a listener
        // that needs one must also watch the reward event.
        unit->OnClosed.Subscribe(this, [this] {
            LogNotification("RV", "closed");
            OnRVClosedEvent();
        });
        // The amount and label are only logged; listeners learn just that a reward was earned, and
        // decide for themselves what it is worth.
        unit->OnRewardEarned.Subscribe(this, [this](const AdvertReward& reward) {
            LogNotification("RV", fmt::format("earned {} {}", reward.amount, reward.label));
            OnRVRewardReceivedEvent(true);
        });
        // Revenue is independent of the reward: this handler neither checks nor changes whether
        // the player earned one.
        unit->OnRevenuePaid.Subscribe(this, [this](const AdvertRevenue& revenue) {
            LogNotification("RV", "paid " + revenue.ToString());
            OnRVRewardAdPayReceivedEvent(RevenueRecord(adCachePlacementInfo, revenue));
        });
        unit->Load();
    }
};

} // namespace Tolbarrows::Monetization::Ads
