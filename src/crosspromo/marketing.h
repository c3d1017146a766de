#pragma once

#include "app/api/time_adapter.h"
#include "crosspromo/api/campaigns.h"
#include "crosspromo/api/community.h"
#include "platform/scene/asset.h"
#include "state/api/checkable_events.h"
#include "ui/api/menus.h"

// The engine-side view of cross-promotion: an interstitial service with its base, the marker of the return to the
// play menu, a testers' component that shows a ready interstitial, and the community service's starter.
namespace Tolbarrows::Marketing {

/// Shows cross-promotion interstitials by identifier.
class ICrossPromoService : public virtual Object {
public:
    Event<> OnAdStarted;
    Event<> OnAdClosed;
    /// Whether an interstitial was shown.
    Event<bool> InterstitialAdResult;
    Event<> OnShowGhostModeAd;

    virtual bool InterstitialReady(std::string identifier) = 0;
    virtual int DisplayedInterstitialAmount() const = 0;
    virtual int DisplayedInterstitialAmountLastGame() const = 0;
    virtual void RequestInterstitial(std::string identifier) = 0;
    virtual void ShowInterstitialAd(std::string placementName, bool forceShow) = 0;
};

/// The base of a cross-promotion service: every identifier is ready, nothing is counted or requested, and a show is
/// left to `OnShowInterstitialAd`. It raises none of the events itself.
class CrossPromotionService : public Component, public virtual ICrossPromoService {
public:
    COMPONENT(CrossPromotionService, Component);

    bool InterstitialReady(std::string) override { return true; }
    int DisplayedInterstitialAmount() const override { return 0; }
    int DisplayedInterstitialAmountLastGame() const override { return 0; }
    void RequestInterstitial(std::string) override {}
    void ShowInterstitialAd(std::string placementName, bool forceShow) override {
        OnShowInterstitialAd(std::move(placementName), forceShow);
    }

protected:
    virtual void OnShowInterstitialAd(std::string placementName, bool forceShow) = 0;
};

/// Cross-promotion through the campaign client: ready while it has a campaign and its interstitial is loaded.
class CampaignCrossPromoService final : public CrossPromotionService {
public:
    COMPONENT(CampaignCrossPromoService, CrossPromotionService, SERVICE(campaignManager));

    bool InterstitialReady(std::string identifier) override;

protected:
    void OnShowInterstitialAd(std::string placementName, bool forceShow) override;
    void OnDestroy() override;

private:
    void Closed();

    Ref<QCrosspromo::Interfaces::ICampaignManager> campaignManager;
    Ref<QCrosspromo::Interfaces::IInterstitialService> listened;
};

/// An interstitial that the tester may show.
struct InterstitialData {
    std::string identifier;
    bool available = false;

    RECORD(FIELD(identifier), FIELD(available));
};

/// Achieves a persistent event each time the play menu comes back after the player started a game; never on its first
/// showing.
class ShowCrossPromotionOnPlayMenu final : public Component {
public:
    COMPONENT(ShowCrossPromotionOnPlayMenu, Component, FIELD(checkableEventToShowCrossPromotion), SERVICE(playMenu),
              SERVICE(persistentCheckableEventsProvider));

    std::string checkableEventToShowCrossPromotion;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnRestart();
    void OnShowMenu();

    Ref<::Tolbarrows::Views::IPlayMenu> playMenu;
    Ref<::Tolbarrows::Data::IPersistentCheckableEventsProvider> persistentCheckableEventsProvider;
};

/// For testers: when one of the named persistent events is achieved, shows one of the ready interstitials, picked at
/// random, and requests the others.
class TestCrossPromo final : public Component {
public:
    COMPONENT(TestCrossPromo, Component, FIELD(eventsToCheckName), FIELD(posibleInterstitials), SERVICE(timeAdapter),
              SERVICE(crossPromoService), SERVICE(checkableEventsProvider));

    List<std::string> eventsToCheckName;
    List<InterstitialData> posibleInterstitials;

    /// Game milliseconds after the start before every interstitial is requested.
    static constexpr int requestDelayMilliseconds = 3000;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Task<> RequestAll();
    void OnAchieve();

    Ref<::Tolbarrows::Utils::ITimeAdapter> timeAdapter;
    Ref<ICrossPromoService> crossPromoService;
    Ref<::Tolbarrows::Data::IPersistentCheckableEventsProvider> checkableEventsProvider;
    List<Ref<::Tolbarrows::Data::ICheckableSimpleEvent>> listened;
    CancellationSource lifetime;
};

/// The community service's keys. The asset ships empty: a deployment gives them in the environment
/// (CREWMOOR_COMMUNITY_APP_KEY and CREWMOOR_COMMUNITY_APP_SECRET) or in the data folder's file "community-keys", as
/// the lines "app_key=..." and "app_secret=...". They are never written to the log or shown.
class CommunityKeysAsset final : public Asset {
public:
    DATA_ASSET(CommunityKeysAsset, Asset, FIELD(androidAppKey), FIELD(androidAppSecret), FIELD(iosAppKey),
               FIELD(iosAppSecret));

    std::string androidAppKey;
    std::string androidAppSecret;
    std::string iosAppKey;
    std::string iosAppSecret;

    /// The asset's Android key, else the deployment's.
    std::string AppKey() const;
    std::string AppSecret() const;
};

/// Starts the community service with the keys when it wakes, while `init` is set.
class CommunityServiceStarter final : public CommunityStartComponent {
public:
    COMPONENT(CommunityServiceStarter, CommunityStartComponent, FIELD(communityKeysAsset), FIELD(init));

    Ref<CommunityKeysAsset> communityKeysAsset;
    bool init = false;

protected:
    void Awake() override;
};

} // namespace Tolbarrows::Marketing
