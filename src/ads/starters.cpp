// Scene components that show an advert without code. Each runs its sequence once, from when its object starts; none
// takes a cancellation, so an advert that is never ready keeps them polling for the rest of the run.

#include "ads/api/ads.h"
#include "interaction/api/selection.h"
#include "state/api/checkable_events.h"

#include <cmath>

namespace Tolbarrows::Monetization::Ads {
namespace {

constexpr double appOpenPollSeconds = 0.5;

/// Milliseconds of a designer's seconds, halves to the even neighbour.
int Milliseconds(float seconds) {
    return static_cast<int>(std::nearbyint(static_cast<double>(seconds) * 1000));
}

} // namespace

/// Shows the app-open advert as soon as one can be shown.
class ShowAOAOnAdReady final : public Component {
    Ref<IAdsAOADisplayer> adsAOADisplayer;
    std::string placementName = "Default";

public:
    COMPONENT(ShowAOAOnAdReady, Component, SERVICE(adsAOADisplayer), FIELD(placementName));

protected:
    void Start() override { Detach(Show()); }

private:
    Task<> Show() {
        do
            co_await Wait::RealSeconds(appOpenPollSeconds);
        while (!adsAOADisplayer->CanDisplayAd(placementName));
        const bool result = co_await adsAOADisplayer->DisplayAd(placementName);
        Log::Debug(fmt::format("Result of AOA is {}", result ? "True" : "False"));
    }
};

/// Waits a little after the start, then asks the displayer with pauses that grow by a second each time, and shows.
class ShowIVOnStartDelayed final : public Component {
    Ref<IAdsIVDisplayer> adsIVDisplayer;
    float showAdDelay = 2;
    std::string placementName = "Default";
    int delayRate = 1;

public:
    COMPONENT(ShowIVOnStartDelayed, Component, SERVICE(adsIVDisplayer), FIELD(showAdDelay), FIELD(placementName),
              FIELD(delayRate));

protected:
    void Start() override { Detach(Show()); }

private:
    Task<> Show() {
        co_await Wait::RealSeconds(Milliseconds(showAdDelay) / 1000.0);
        do {
            co_await Wait::RealSeconds(delayRate);
            ++delayRate;
        } while (!adsIVDisplayer->CanDisplayAd(placementName));
        Detach(adsIVDisplayer->DisplayAd(placementName));
    }
};

/// The same for a rewarded video, whose outcome it logs.
class ShowRVOnStartDelayed final : public Component {
    Ref<IAdsRVDisplayer> adsRVDisplayer;
    float showAdDelay = 2;
    std::string placementName = "Default";
    int delayRate = 1;

public:
    COMPONENT(ShowRVOnStartDelayed, Component, SERVICE(adsRVDisplayer), FIELD(showAdDelay), FIELD(placementName),
              FIELD(delayRate));

protected:
    void Start() override { Detach(Show()); }

private:
    Task<> Show() {
        co_await Wait::RealSeconds(Milliseconds(showAdDelay) / 1000.0);
        do {
            co_await Wait::RealSeconds(delayRate);
            ++delayRate;
        } while (!adsRVDisplayer->CanDisplayAd(placementName));
        const bool result = co_await adsRVDisplayer->DisplayAd(placementName);
        Log::Debug(fmt::format("Result of RV is {}", result ? "True" : "False"));
    }
};

/// Achieves a checkable event each time the selection button's rewarded video was watched to its reward.
class AchieveCheckableEventOnClickRewardedVideoButton final : public Component {
    std::string eventToAchieveOnInteractName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IShowRewardedVideoButton> rewardedVideoEvent;

public:
    COMPONENT(AchieveCheckableEventOnClickRewardedVideoButton, Component, FIELD(eventToAchieveOnInteractName),
              SERVICE(checkableEventsProvider), FIELD(rewardedVideoEvent));

protected:
    void Awake() override {
        if (rewardedVideoEvent)
            rewardedVideoEvent->OnRewardedVideoShown.Subscribe(
                this, [this] { checkableEventsProvider->GetCheckableEvent(eventToAchieveOnInteractName)->Achieve(); });
    }
};

} // namespace Tolbarrows::Monetization::Ads
