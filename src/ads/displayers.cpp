// The one entry per advert format through which the game shows adverts.

#include "ads/api/ads.h"
#include "ads/mediation.h"

namespace Tolbarrows::Monetization::Ads {

/// Records and announces each display request, and reports refusals with their reason. Callers ask `CanDisplayAd`
/// first; only the rewarded display asks again itself.
class AdsDisplayerBase : public Component, public virtual IAdsDisplayer {
protected:
    Ref<IAdsManager> adsManager;
    // The placement of the latest announced request, whether or not its advert ever opened.
    std::string lastDisplayedPlacement;

public:
    COMPONENT(AdsDisplayerBase, Component, SERVICE(adsManager));

    std::string LastDisplayedPlacement() const override { return lastDisplayedPlacement; }

    // Wraps the bare name in a record and hands it to the virtual overload that the concrete
    // displayers implement, so both ways of calling share one path.
    Task<bool> DisplayAd(std::string placementName) override {
        return DisplayAd(AdCachePlacementInfo{.placementName = std::move(placementName)});
    }
    using IAdsDisplayer::DisplayAd;

    // Stores the name before raising the event, so a listener that reads `LastDisplayedPlacement`
    // already sees the new placement.
    void BeforeDisplayAd(std::string placementName) override {
        lastDisplayedPlacement = placementName;
        OnDisplayAdEvent(placementName);
    }

protected:
    // Asks the service to show and returns without an outcome. What became of the advert arrives
    // through the format's callbacks.
    virtual void DisplayAdSDKCall(std::string placementName) = 0;

    // Only announces the refusal; it does not change `lastDisplayedPlacement`, which belongs to
    // requests that went ahead.
    void ReportAttempt(const std::string& placementName, const std::string& reason) {
        Log::Debug(fmt::format("DisplayAdAttemp: PlacementName = {}, Reason = {}", placementName, reason));
        OnDisplayAdAttemptEvent(placementName, reason);
    }

    /// Shows at a placement and waits for the outcome, for the formats whose outcome matters. The service has 10 s of
    /// real time to open the advert; once it is open the wait lasts until it reports back.
    template <class Handlers>
    Task<bool> DisplayAndWait(std::string placementName, Handlers handlers) {
        // The handlers and the timer take both sources by value, so the wait relies on the copies
        // sharing one state: whichever copy sets the result first decides it.
        CompletionSource<bool> done;
        CancellationSource timeout;
        // Subscribes before the show call; an advert that failed or closed during that call would
        // otherwise go unnoticed and leave the wait to the time limit.
        const std::vector<std::function<void()>> unsubscribe = handlers(done, timeout);
        // Runs however the wait ends. Cancelling lets the detached timer finish early, and
        // removing the handlers keeps this display from reacting to the events of the next one.
        const ScopeGuard cleanUp([&] {
            timeout.Cancel();
            for (const auto& remove : unsubscribe)
                remove();
        });
        // Detached so that the time limit runs beside the show instead of delaying it.
        Detach(TimeOut(done, timeout, handlers.format));
        DisplayAdSDKCall(placementName);
        co_return co_await done;
    }

private:
    // Takes its arguments by value because it is detached and may still be finishing after
    // `DisplayAndWait` has returned.
    Task<> TimeOut(CompletionSource<bool> done, CancellationSource timeout, std::string format) {
        co_await Wait::RealSeconds(5, timeout.Token());
        co_await Wait::RealSeconds(5, timeout.Token());
        // The waits also return when cancelled, so the reason has to be checked here. An advert
        // that opens after 3 s cancels the timer, and the display is then not failed at 10 s even
        // if the video lasts 30 s.
        if (timeout.IsCancelled() || done.IsCompleted())
            co_return;
        Log::Debug(fmt::format("[ADS] {} Timed out!", format));
        done.TrySetResult(false);
    }
};

/// Interstitials, kept apart by the pacing clock. The display answers true at once: whether the advert then opens
/// reaches only the callbacks.
class AdsIVDisplayer : public AdsDisplayerBase, public virtual IAdsIVDisplayer {
protected:
    // Seconds that must be exceeded since the last advert before another interstitial is allowed.
    int limitTimeInSeconds = 30;

public:
    COMPONENT(AdsIVDisplayer, AdsDisplayerBase, FIELD(limitTimeInSeconds));

    void SetAdsFrecuencyLimit(int seconds) override { limitTimeInSeconds = seconds; }

    // The checks run from the cheapest refusal to the pacing rule. Before initialization it
    // refuses silently; the later refusals are reported with a reason.
    bool CanDisplayAd(std::string placementName) override {
        if (!adsManager->Initialized())
            return false;
        if (!adsManager->IsIVLoaded()) {
            ReportAttempt(placementName, "NotCached");
            return false;
        }
        // Strictly greater: with a limit of 30, an elapsed 30 is still too soon and 31 passes.
        if (adsManager->ElapsedTimeWithoutDisplayingAds() > limitTimeInSeconds)
            return true;
        // The first advert of all is exempt from the pacing. Rewarded videos count too, so after
        // one of those even the first interstitial has to wait out the limit.
        if (adsManager->DisplayedIVAmount() == 0 && adsManager->DisplayedRVAmount() == 0)
            return true;
        ReportAttempt(placementName, "TooSoon");
        return false;
    }
};

/// Rewarded videos: only a reported reward answers true.
class AdsRVDisplayer : public AdsDisplayerBase, public virtual IAdsRVDisplayer {
protected:
    Ref<IAdsRVCallbacks> rvCallbacks;

public:
    COMPONENT(AdsRVDisplayer, AdsDisplayerBase, SERVICE(rvCallbacks));

    // No pacing here: a rewarded video is limited only by whether one is loaded.
    bool CanDisplayAd(std::string placementName) override {
        if (!adsManager->Initialized())
            return false;
        if (adsManager->IsRVLoaded())
            return true;
        ReportAttempt(placementName, "NotCached");
        return false;
    }

protected:
    // What `DisplayAndWait` needs to know about this format: a label for the log, and a call that
    // subscribes and returns the functions that undo it.
    struct Handlers {
        AdsRVDisplayer* self;
        std::string format = "RV";

        std::vector<std::function<void()>> operator()(CompletionSource<bool> done, CancellationSource timeout) const {
            IAdsRVCallbacks& callbacks = *self->rvCallbacks;
            // The completion check keeps a late or repeated reward from being logged;
            // `TrySetResult` leaves an outcome that is already set as it is.
            const Subscription reward = callbacks.OnRVRewardReceivedEvent.Subscribe(self, [done](bool rewarded) {
                if (done.IsCompleted())
                    return;
                Log::Debug("[ADS] RV Reward Received!");
                done.TrySetResult(rewarded);
            });
            const Subscription error = callbacks.OnRVErrorEvent.Subscribe(self, [done] {
                if (done.IsCompleted())
                    return;
                Log::Debug("[ADS] RV Failed Received!");
                done.TrySetResult(false);
            });
            // A reward comes before the close, and has ended the wait already.
            const Subscription closed = callbacks.OnRVClosedEvent.Subscribe(self, [done] { done.TrySetResult(false); });
            // Opening is not an outcome, so it cancels the timer and leaves `done` open for the
            // reward, error or close that follows.
            const Subscription opened = callbacks.OnRVOpenedEvent.Subscribe(self, [done, timeout] {
                if (done.IsCompleted() || timeout.IsCancelled())
                    return;
                Log::Debug("[ADS] RV Cancel Timeout.");
                timeout.Cancel();
            });
            const Ref<IAdsRVCallbacks> owner = self->rvCallbacks;
            // Captures by value, since the subscriptions are locals of this call while the remover
            // runs only when the wait is over.
            return {[=] {
                if (owner) {
                    owner->OnRVRewardReceivedEvent.Unsubscribe(reward);
                    owner->OnRVErrorEvent.Unsubscribe(error);
                    owner->OnRVClosedEvent.Unsubscribe(closed);
                    owner->OnRVOpenedEvent.Unsubscribe(opened);
                }
            }};
        }
    };

    // Stores the record first so that revenue can be matched to it, then checks, announces, and
    // waits for the outcome.
    Task<bool> DisplayRewarded(AdCachePlacementInfo placementInfo) {
        if (rvCallbacks)
            rvCallbacks->SetCachePlacementInfo(placementInfo);
        // A refusal ends here with false, before the request is announced, so `OnDisplayAdEvent`
        // is not raised for it.
        if (!CanDisplayAd(placementInfo.placementName))
            co_return false;
        BeforeDisplayAd(placementInfo.placementName);
        co_return co_await DisplayAndWait(LastDisplayedPlacement(), Handlers{this});
    }
};

/// App-open adverts: true once one closed after showing.
class AdsAOADisplayer : public AdsDisplayerBase, public virtual IAdsAOADisplayer {
protected:
    Ref<IAdsAOACallbacks> aoaCallbacks;

public:
    COMPONENT(AdsAOADisplayer, AdsDisplayerBase, SERVICE(aoaCallbacks));

    // Ignores the placement and reports no refusal. Callers such as `ShowAOAOnAdReady` poll this
    // every half second until it answers true.
    bool CanDisplayAd(std::string) override { return adsManager->Initialized() && adsManager->IsAOALoaded(); }

protected:
    // Differs from the rewarded handlers in its verdict: there is no reward to wait for, so a
    // close means true and only an error or the time limit means false.
    struct Handlers {
        AdsAOADisplayer* self;
        std::string format = "AOA";

        std::vector<std::function<void()>> operator()(CompletionSource<bool> done, CancellationSource timeout) const {
            IAdsAOACallbacks& callbacks = *self->aoaCallbacks;
            const Subscription closed = callbacks.OnAOAClosedEvent.Subscribe(self, [done] {
                if (done.IsCompleted())
                    return;
                Log::Debug("[ADS] AOA Closed Event received!");
                done.TrySetResult(true);
            });
            const Subscription error = callbacks.OnAOAErrorEvent.Subscribe(self, [done] {
                if (done.IsCompleted())
                    return;
                Log::Debug("[ADS] AOA Failed Event received!");
                done.TrySetResult(false);
            });
            // Lifts the time limit once the advert is on screen, so the player may take as long as
            // they like to close it.
            const Subscription opened = callbacks.OnAOAOpenedEvent.Subscribe(self, [done, timeout] {
                if (done.IsCompleted() || timeout.IsCancelled())
                    return;
                Log::Debug("[ADS] AOA Cancel Timeout.");
                timeout.Cancel();
            });
            const Ref<IAdsAOACallbacks> owner = self->aoaCallbacks;
            return {[=] {
                if (owner) {
                    owner->OnAOAClosedEvent.Unsubscribe(closed);
                    owner->OnAOAErrorEvent.Unsubscribe(error);
                    owner->OnAOAOpenedEvent.Unsubscribe(opened);
                }
            }};
        }
    };

    // Does not ask `CanDisplayAd` itself. If nothing opens, the answer is false, from the error
    // event or after the 10 s limit.
    Task<bool> DisplayAppOpen(AdCachePlacementInfo placementInfo) {
        if (aoaCallbacks)
            aoaCallbacks->SetCachePlacementInfo(placementInfo);
        BeforeDisplayAd(placementInfo.placementName);
        co_return co_await DisplayAndWait(LastDisplayedPlacement(), Handlers{this});
    }
};

/// The interstitial displayer over the mediation service.
class MediationIVDisplayer final : public AdsIVDisplayer {
    Ref<IAdsIVCallbacks> adsIVCallbacks;

public:
    COMPONENT(MediationIVDisplayer, AdsIVDisplayer, OPTIONAL_SERVICE(adsIVCallbacks));

    MediationIVDisplayer() { limitTimeInSeconds = 30; }

    using AdsDisplayerBase::DisplayAd;
    // Stores the record before showing so that the revenue handler finds the right placement. True
    // means only that the request was made, so callers must not take it as proof that an advert
    // was seen.
    Task<bool> DisplayAd(AdCachePlacementInfo placementInfo) override {
        if (adsIVCallbacks)
            adsIVCallbacks->SetCachePlacementInfo(placementInfo);
        BeforeDisplayAd(placementInfo.placementName);
        DisplayAdSDKCall(LastDisplayedPlacement());
        co_return true;
    }

protected:
    // Without a unit this does nothing, and `DisplayAd` still answers true.
    void DisplayAdSDKCall(std::string placementName) override {
        if (const Ref<IAdvertUnit> unit = MediationUnit(AdvertFormat::Interstitial))
            unit->Show(std::move(placementName));
    }
};

class MediationRVDisplayer final : public AdsRVDisplayer {
public:
    COMPONENT(MediationRVDisplayer, AdsRVDisplayer);

    using AdsDisplayerBase::DisplayAd;
    Task<bool> DisplayAd(AdCachePlacementInfo placementInfo) override { return DisplayRewarded(placementInfo); }

protected:
    // Looks the unit up at each show. If there is none, no event follows from this call and the
    // waiting display ends by its time limit.
    void DisplayAdSDKCall(std::string placementName) override {
        if (const Ref<IAdvertUnit> unit = MediationUnit(AdvertFormat::Rewarded))
            unit->Show(std::move(placementName));
    }
};

class MediationAOADisplayer final : public AdsAOADisplayer {
public:
    COMPONENT(MediationAOADisplayer, AdsAOADisplayer);

    using AdsDisplayerBase::DisplayAd;
    Task<bool> DisplayAd(AdCachePlacementInfo placementInfo) override { return DisplayAppOpen(placementInfo); }

protected:
    // As with rewarded videos, a missing unit leaves the wait to its time limit, which answers
    // false.
    void DisplayAdSDKCall(std::string placementName) override {
        if (const Ref<IAdvertUnit> unit = MediationUnit(AdvertFormat::AppOpen))
            unit->Show(std::move(placementName));
    }
};

} // namespace Tolbarrows::Monetization::Ads
