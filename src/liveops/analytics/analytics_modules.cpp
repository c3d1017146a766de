/*
 * Listens to advert and cross-promotion services and turns what they report into analytics events.
 * Both components subscribe in Awake and keep no state between events: a handler builds names and
 * parameters and passes them to the analytics manager with the services to leave out. Advert
 * revenue takes a second path as well, straight to the backend. The sources are optional, so each
 * is tested first and a missing one leaves just its own events unsent.
 */
#include "ads/api/ads.h"
#include "crosspromo/api/campaigns.h"
#include "liveops/api/analytics.h"
#include "platform/services/vendor.h"

#include <fmt/core.h>

#include <cctype>

namespace Tolbarrows::Data::Cloud::Analytics {

/// Reports advert attempts, displays and failures to the backend, and each revenue report both straight to the
/// backend, in its own vocabulary, and as a summary to the attribution service.
class AnalyticsModuleAds final : public Component {
    // Each format has a pair of services: the callbacks tell what became of an advert, and the
    // displayer knows which placement was asked for.
    Ref<::Tolbarrows::Monetization::Ads::IAdsIVCallbacks> adsIVCallbacks;
    Ref<::Tolbarrows::Monetization::Ads::IAdsRVCallbacks> adsRVCallbacks;
    Ref<::Tolbarrows::Monetization::Ads::IAdsAOACallbacks> adsAOACallbacks;
    Ref<::Tolbarrows::Monetization::Ads::IAdsIVDisplayer> adsIVDisplayer;
    Ref<::Tolbarrows::Monetization::Ads::IAdsRVDisplayer> adsRVDisplayer;
    Ref<::Tolbarrows::Monetization::Ads::IAdsAOADisplayer> adsAOADisplayer;
    Ref<::Tolbarrows::Monetization::Ads::IAdsManager> adsManager;
    Ref<IAnalyticsManager> analyticsManager;

public:
    COMPONENT(AnalyticsModuleAds, Component, OPTIONAL_SERVICE(adsIVCallbacks), OPTIONAL_SERVICE(adsRVCallbacks),
              OPTIONAL_SERVICE(adsAOACallbacks), OPTIONAL_SERVICE(adsIVDisplayer), OPTIONAL_SERVICE(adsRVDisplayer),
              OPTIONAL_SERVICE(adsAOADisplayer), OPTIONAL_SERVICE(adsManager), SERVICE(analyticsManager));

protected:
    // The subscriptions end with the component.
    void Awake() override {
        // The attempts are subscribed inside this test too, so a format without its callbacks
        // reports nothing at all, even when its displayer is present.
        if (adsIVCallbacks) {
            // An advert counts as displayed when it closes, not when it opens.
            adsIVCallbacks->OnIVClosedEvent.Subscribe(this, [this] { Outcome("Displayed", "IV", adsIVDisplayer); });
            adsIVCallbacks->OnIVErrorEvent.Subscribe(this, [this] { Outcome("Failed", "IV", adsIVDisplayer); });
            adsIVCallbacks->OnIVPayReceivedEvent.Subscribe(
                this, [this](const AdCachePlacementInfo& info) { Revenue(info, "IV"); });
            // An attempt brings its own placement, so it goes to SendOutcome directly and does not
            // ask the displayer.
            if (adsIVDisplayer)
                adsIVDisplayer->OnDisplayAdAttemptEvent.Subscribe(
                    this, [this](const std::string& placement, const std::string&) {
                        SendOutcome("Attempted", "IV", placement);
                    });
        }
        if (adsRVCallbacks) {
            adsRVCallbacks->OnRVClosedEvent.Subscribe(this, [this] { Outcome("Displayed", "RV", adsRVDisplayer); });
            adsRVCallbacks->OnRVErrorEvent.Subscribe(this, [this] { Outcome("Failed", "RV", adsRVDisplayer); });
            adsRVCallbacks->OnRVRewardAdPayReceivedEvent.Subscribe(
                this, [this](const AdCachePlacementInfo& info) { Revenue(info, "RV"); });
            if (adsRVDisplayer)
                adsRVDisplayer->OnDisplayAdAttemptEvent.Subscribe(
                    this, [this](const std::string& placement, const std::string&) {
                        SendOutcome("Attempted", "RV", placement);
                    });
        }
        // This format reports displays, failures and revenue, but no attempts.
        if (adsAOACallbacks) {
            adsAOACallbacks->OnAOAClosedEvent.Subscribe(this, [this] { Outcome("Displayed", "AOA", adsAOADisplayer); });
            adsAOACallbacks->OnAOAErrorEvent.Subscribe(this, [this] { Outcome("Failed", "AOA", adsAOADisplayer); });
            adsAOACallbacks->OnAOAPayReceivedEvent.Subscribe(
                this, [this](const AdCachePlacementInfo& info) { Revenue(info, "AOA"); });
        }
    }

private:
    /// The placement of the latest display request of the format, whatever the outcome concerns.
    template <class Displayer>
    void Outcome(const std::string& what, const std::string& format, const Ref<Displayer>& displayer) {
        SendOutcome(what, format, displayer ? displayer->LastDisplayedPlacement() : std::string());
    }

    // Sends the same outcome under three names, from narrow to broad, so each level can be counted
    // by itself. A failed RV at "Store" gives Ad_Failed_RV_Store, Ad_Failed_RV and Ad_Failed. With
    // an empty placement the first name ends in an underscore.
    void SendOutcome(const std::string& what, const std::string& format, const std::string& placement) {
        const std::string base = "Ad_" + what;
        // Attribution gets none of the three; of the advert events here, it receives the revenue
        // summary.
        const List<std::string> ignore{std::string(attributionAnalyticsName)};
        analyticsManager->LogEvent(base + "_" + format + "_" + placement, ignore);
        analyticsManager->LogEvent(base + "_" + format, ignore);
        analyticsManager->LogEvent(base, ignore);
    }

    static std::string Lower(std::string text) {
        // The cast keeps bytes above 127 from reaching std::tolower as negative values, for which
        // it is undefined.
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    void Revenue(const AdCachePlacementInfo& info, const std::string& format) {
        // A revenue of 1 or more, a negative one or not a number is taken as partial information.
        const bool full = info.revenue >= 0 && info.revenue < 1;
        // Partial information goes out with a value of 0 and no currency, so a doubtful amount
        // adds nothing to a revenue total. The integer 0 stands in place of the floating-point
        // amount.
        const std::vector<AnalyticsParameter> backendParameters{
            {"ad_platform", info.platform},
            {"ad_format", format},
            full ? AnalyticsParameter{"value", info.revenue} : AnalyticsParameter{"value", std::int64_t{0}},
            {"currency", full ? info.currency : std::string()},
        };
        const std::string name = full ? "ad_impression" : "ad_impression_partial";
        const std::string lowerFormat = Lower(format);
        IBackend& backend = Vendor::Backend();
        // One report becomes two or three events with the same parameters. An RV at "Store" with a
        // revenue of 0.002 sends ad_impression, ad_impression_rv and ad_impression_rv_Store; the
        // format is lowered but the placement keeps its case.
        backend.LogAnalyticsEvent(name, backendParameters);
        backend.LogAnalyticsEvent(name + "_" + lowerFormat, backendParameters);
        // An empty placement would only repeat the format's event with an underscore at its end.
        if (!info.placementName.empty())
            backend.LogAnalyticsEvent(name + "_" + lowerFormat + "_" + info.placementName, backendParameters);

        // Unlike the backend's list, this one keeps the received amount in both cases. A full one
        // is written as text with eight decimals, 0.00012 as "0.00012000", and a partial one is
        // passed on as the number it was.
        AnalyticsParameters summary{
            {"AdPlatform", info.platform},
            {"Type", format},
            {"Placement", info.placementName},
            {"Info", info.info},
            {"Revenue", full ? AnalyticsValue(fmt::format("{:.8f}", info.revenue)) : AnalyticsValue(info.revenue)},
            {"RevenuePrecision", info.revenuePrecision},
            {"Currency", info.currency},
        };
        // The backend is left out because it has had its own events just above and would count the
        // impression twice.
        analyticsManager->LogEvent(full ? "Ad_Impression" : "Ad_Impression_Partial_Info", std::move(summary),
                                   {std::string(backendAnalyticsName)});
    }
};

/// Reports cross-promotion impressions, clicks and attributed installs to the attribution service.
class AnalyticsModuleCrossPromotion final : public Component {
    Ref<ICampaignManager> campaignManager;
    Ref<IAnalyticsManager> analyticsManager;

public:
    COMPONENT(AnalyticsModuleCrossPromotion, Component, OPTIONAL_SERVICE(campaignManager), SERVICE(analyticsManager));

protected:
    void Awake() override {
        // The game may run without cross-promotion. The component then logs that and stays idle.
        if (!campaignManager) {
            Log::Info("CampaignManager is null");
            return;
        }
        Log::Info("CampaignManager is not null");
        // Tracking and deep links are tested apart, so installs are still reported when there is
        // no tracking service, and the other way round.
        if (const Ref<ITrackingService> tracking = campaignManager->TrackingService()) {
            tracking->OnImpressionTracked.Subscribe(this, &AnalyticsModuleCrossPromotion::HandleImpression);
            tracking->OnImpressionClicked.Subscribe(this, &AnalyticsModuleCrossPromotion::HandleClick);
        }
        if (const Ref<IDeepLinkManager> deepLinks = campaignManager->DeepLinkManager())
            deepLinks->OnInstallReferrerReceived.Subscribe(this, &AnalyticsModuleCrossPromotion::HandleInstall);
    }

private:
    // Shared by impressions and clicks, so both carry the same five parameters and can be
    // compared.
    static AnalyticsParameters ImpressionParameters(const Campaign& campaign, const std::string& placementName) {
        return {{"ImpressionType", std::string("Interstitial")},
                {"PlacementName", placementName},
                {"CampaignId", campaign.id},
                {"CampaignName", campaign.name},
                {"CampaignPackageName", campaign.package_name}};
    }

    // All three cross-promotion events pass through here, which is what keeps them away from the
    // backend.
    void Send(std::string eventName, AnalyticsParameters parameters) {
        analyticsManager->LogEvent(std::move(eventName), std::move(parameters), {std::string(backendAnalyticsName)});
    }

    void HandleImpression(Campaign campaign, std::string placementName) {
        Send("CrossPromotion_Impression", ImpressionParameters(campaign, placementName));
    }

    void HandleClick(Campaign campaign, std::string trackingToken, std::string placementName) {
        AnalyticsParameters parameters = ImpressionParameters(campaign, placementName);
        // A click is an impression's five parameters and the token as the sixth.
        parameters.emplace_back("TrackingToken", std::move(trackingToken));
        Send("CrossPromotion_Click", std::move(parameters));
    }

    void HandleInstall(InstallVerifyTrack track) {
        // Built apart from ImpressionParameters because an install arrives as a track and not as a
        // campaign; it has no placement to report.
        AnalyticsParameters parameters{{"CampaignId", track.campaign_id},
                                       {"CampaignName", track.campaign_name},
                                       {"ImpressionType", std::string("Interstitial")},
                                       {"TrackingToken", track.tracking_token},
                                       {"DeviceId", track.device_id},
                                       {"CampaignPackageName", track.package_name},
                                       {"AttributionSource", track.attributionSource},
                                       {"AttributionDataJson", track.attributionDataJson}};
        // The reward details exist only with a verification response. Without one the install is
        // still sent, with eight parameters where it would otherwise have ten.
        if (track.installVerifyResponse) {
            parameters.emplace_back("RewardId", track.installVerifyResponse->reward_item_id);
            parameters.emplace_back("RewardStatus", track.installVerifyResponse->reward_status);
        }
        Send("CrossPromotion_Install", std::move(parameters));
    }
};

} // namespace Tolbarrows::Data::Cloud::Analytics
