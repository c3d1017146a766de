/*
 * Applies fetched remote values to adverts, settings and analytics. Each class overrides the
 * handler of a DoOnFetch base, whose Awake subscribes it to the fetch component on the same owner,
 * so the handler runs with a value already parsed and does not run when the parameter was missing
 * or unreadable. Most handlers pass the value on at once; the app-open advert instead starts a
 * polling task that outlasts the call and is tied to the component's life by a cancellation
 * source.
 */
#include "ads/api/ads.h"
#include "ads/ghost_mode.h"
#include "liveops/api/analytics.h"
#include "liveops/remote_config/remote_config.h"
#include "state/api/settings.h"

namespace Tolbarrows::Data::Cloud::RemoteConfig {

namespace {
constexpr double appOpenPollSeconds = 0.5;
} // namespace

/// Sets the Ghost difficulty's advert interval, unbounded.
class SetGhostModeIVRateOnFetchIntParameterOnCloudRemoteConfig final : public DoOnFetchIntParameterOnCloudRemoteConfig {
    Ref<Monetization::Ads::GhostMode> ghostMode;

public:
    COMPONENT(SetGhostModeIVRateOnFetchIntParameterOnCloudRemoteConfig, DoOnFetchIntParameterOnCloudRemoteConfig,
              FIELD(ghostMode));

protected:
    void DOOnFetchIntParameter(int value) override {
        // This reference is a field and not a service, so it may be unset; the value is then
        // dropped.
        if (ghostMode)
            ghostMode->SetGhostModeIVAdsRate(value);
    }
};

/// Sets a bool of the settings registry, which saves it; a label it does not hold is ignored.
class UpdateSettingsBoolOnFetchBoolParameterOnCloudRemoteConfig final
    : public DoOnFetchBoolParameterOnCloudRemoteConfig {
    std::string settingParameterName;
    Ref<ISettings> settings;

public:
    COMPONENT(UpdateSettingsBoolOnFetchBoolParameterOnCloudRemoteConfig, DoOnFetchBoolParameterOnCloudRemoteConfig,
              FIELD(settingParameterName), SERVICE(settings));

protected:
    void DOOnFetchBoolParameter(bool value) override {
        if (settings->PropertyExists(settingParameterName))
            settings->UpdateSettings(value, settingParameterName);
    }
};

/// On true, shows one app-open advert at the first 500 ms poll at which one can be shown. The poll ends when the
/// component is destroyed.
class DOShowAppOpenAdOnFetchBoolParameterOnCloudRemoteConfigInitialized final
    : public DoOnFetchBoolParameterOnCloudRemoteConfig {
    Ref<Monetization::Ads::IAdsAOADisplayer> adsAOADisplayer;
    std::string placementName = "Default";
    CancellationSource polling;

public:
    COMPONENT(DOShowAppOpenAdOnFetchBoolParameterOnCloudRemoteConfigInitialized,
              DoOnFetchBoolParameterOnCloudRemoteConfig, SERVICE(adsAOADisplayer), FIELD(placementName));

protected:
    // The handler returns at once while the poll runs on. The token is what lets OnDestroy end it.
    void DOOnFetchBoolParameter(bool value) override { Detach(ShowWhenReady(value, polling.Token())); }
    void OnDestroy() override { polling.Cancel(); }

private:
    Task<> ShowWhenReady(bool value, CancellationToken token) {
        if (!value)
            co_return;
        while (true) {
            // The wait comes before the first question, so nothing is shown in the first half
            // second. An advert that becomes ready after 1.2 s is found at the third poll, at
            // about 1.5 s.
            co_await Wait::RealSeconds(appOpenPollSeconds, token);
            // Must stay ahead of every use of a member: a cancelled token means that the component
            // is being destroyed. The token itself is a by-value parameter and lives in the
            // coroutine's own frame.
            if (token.IsCancelled())
                co_return;
            if (adsAOADisplayer->CanDisplayAd(placementName)) {
                // The task ends after this one attempt whatever the result, so a display that
                // fails is not tried again.
                const bool result = co_await adsAOADisplayer->DisplayAd(placementName);
                Log::Info(Format("Result of AOA is {0}", result));
                co_return;
            }
        }
    }
};

/// Sends the A/B test's event with its two texts to every analytics service; an empty text sends nothing.
class SendTrackABTestEventOnFetchIntParameterOnCloudRemoteConfig final
    : public DoOnFetchMultipleStringParameterOnCloudRemoteConfig {
    Ref<Analytics::IAnalyticsManager> analyticsManager;
    std::string event_name;
    std::string parameter_1_name;
    std::string parameter_2_name;

public:
    COMPONENT(SendTrackABTestEventOnFetchIntParameterOnCloudRemoteConfig,
              DoOnFetchMultipleStringParameterOnCloudRemoteConfig, SERVICE(analyticsManager), FIELD(event_name),
              FIELD(parameter_1_name), FIELD(parameter_2_name));

protected:
    void DOOnFetchMultipleStringParameter(std::string value1, std::string value2) override {
        if (value1.empty() || value2.empty())
            return;
        // The parameters are keyed by name, so two equal names could not carry both texts. The
        // empty texts are sorted out first, so equal names throw only when there is something to
        // send.
        if (parameter_1_name == parameter_2_name)
            throw std::invalid_argument(
                Format("An item with the same key has already been added. Key: {0}", parameter_1_name));
        Analytics::AnalyticsParameters parameters{{parameter_1_name, std::move(value1)},
                                                  {parameter_2_name, std::move(value2)}};
        analyticsManager->LogEvent(event_name, std::move(parameters), {});
    }
};

/// Sets the interstitials' pacing interval.
class SetAdsFrequencyLimitOnFetchIntParameterOnCloudRemoteConfig final
    : public DoOnFetchIntParameterOnCloudRemoteConfig {
    Ref<Monetization::Ads::IAdsIVDisplayer> adsIVDisplayer;

public:
    COMPONENT(SetAdsFrequencyLimitOnFetchIntParameterOnCloudRemoteConfig, DoOnFetchIntParameterOnCloudRemoteConfig,
              SERVICE(adsIVDisplayer));

protected:
    // The number goes on as it was parsed; no range is applied here.
    void DOOnFetchIntParameter(int value) override { adsIVDisplayer->SetAdsFrecuencyLimit(value); }
};

} // namespace Tolbarrows::Data::Cloud::RemoteConfig
