#pragma once

#include "ads/api/ads_service.h"
#include "app/api/cancellation.h"
#include "app/api/session.h"
#include "platform/services/adverts.h"
#include "ui/api/canvas_root.h"

namespace Tolbarrows::Monetization::Ads {

/// The advert service as a scene component. Its counters always answer 0.
class AdsService : public Component, public virtual IAdsService {
public:
    COMPONENT(AdsService, Component);

    virtual int DisplayedInterstitialAmount() const { return 0; }
    virtual int DisplayedRVAmount() const { return 0; }
    virtual int DisplayedInterstitialAmountLastGame() const { return 0; }
    virtual int DisplayedRVAmountLastGame() const { return 0; }

    void OnOpenAppAdStarted(std::string placement) override { OnOpenAppAdStartedEvent(AdEvent("0", placement)); }
    void OnOpenAppAdClosed(std::string placement) override { OnOpenAppAdClosedEvent(AdEvent("0", placement)); }
    void OnOpenAppAdError(int code, std::string placement) override {
        OnOpenAppAdErrorEvent(AdEvent("0", placement), code);
    }
};

/// The advert service over the mediation. Nothing starts it but `Initialize`; a mediation that another initializer
/// started already is taken as it is.
class MediationAdsService final : public AdsService {
public:
    COMPONENT(MediationAdsService, AdsService, FIELD(minAdRate), FIELD(placementsPrefix),
              OPTIONAL_SERVICE(pauseController), OPTIONAL_SERVICE(canvasRoot), OPTIONAL_SERVICE(ctProvider));

    /// Least seconds of game time between the last close and a new interstitial.
    int minAdRate = 15;
    /// Put in front of every placement given to the show operations.
    std::string placementsPrefix;

    /// Real seconds that a show waits for the advert to open.
    static constexpr float openTimeout = 10;

    /// The prefixed placement of the latest display, or "Missing".
    std::string LastPlacementName() const;
    int PlacementId() const { return placementId; }

    bool IsInitialized() const override { return initialized; }
    bool RewardedVideoReady() const override;
    bool InterstitialReady() const override;
    bool HasAge() const override;
    bool ShowInterstitialAd(std::string placement, bool forceShow) override;
    Task<bool> ShowAndWaitRewardedAd(std::string placement) override;
    Task<bool> ShowAndWaitInterstitialAd(std::string placement) override;
    void Initialize() override;
    Task<> GetAgeAndInitialize() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void HandleStarted(bool success, ::Engine::AdvertError error);
    void BindAfterStart();
    void LoadInterstitial();
    void LoadRewarded();
    void ShowRewarded(const std::string& placement);
    AdEvent CurrentEvent() const;
    /// Gives up a show that never opened: the game runs again and the show's later notifications are ignored.
    Task<> OpenTimeout(CompletionSource<bool> done, CancellationToken opened, ::Engine::AdvertFormat format);
    bool Abandoned(::Engine::AdvertFormat format) const;

    void InterstitialLoaded();
    void InterstitialLoadFailed(::Engine::AdvertError error);
    void InterstitialOpened();
    void InterstitialOpenFailed(::Engine::AdvertError error);
    void InterstitialClosed();
    void RewardedLoaded();
    void RewardedLoadFailed(::Engine::AdvertError error);
    void RewardedOpened();
    void RewardedOpenFailed(::Engine::AdvertError error);
    void RewardEarned(::Engine::AdvertReward reward);
    void RewardedClosed();
    void AppOpenLoaded();
    void PauseForAdvert();
    void ResumeAfterAdvert();

    Ref<IPauseController> pauseController;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<ICancellationTokenProvider> ctProvider;

    bool rewardedAdWasRewarded = false;
    bool initialized = false;
    bool handlersBound = false;
    bool startupSubscribed = false;
    float lastAdTime = 0;
    int placementId = 0;
    std::optional<std::string> lastPlacementName;
    Ref<::Engine::IAdvertUnit> interstitialAd;
    Ref<::Engine::IAdvertUnit> rewardedAd;
    Ref<::Engine::IAdvertUnit> appOpenAd;
    /// The format of a show that was given up for not opening, until the next show of it.
    std::optional<::Engine::AdvertFormat> abandonedFormat;
    /// Cancelled when the show being waited for opens.
    CancellationSource openWait;
};

} // namespace Tolbarrows::Monetization::Ads
