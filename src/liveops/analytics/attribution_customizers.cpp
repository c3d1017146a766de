/*
 * Adds extra parameters to attribution events just before they go out. On Awake the base component
 * looks for the attribution service among the injected analytics services and subscribes to its
 * customization event. From then on the service calls back for each outgoing event, and the
 * derived class reads its source at that moment and sets its parameter. A new customizer only has
 * to override OnCustomizeEvents.
 */
#include "liveops/analytics/analytics_services.h"
#include "state/api/settings.h"

#include <cctype>

namespace Tolbarrows::Data::Cloud::Analytics {

/// Adds one parameter to every event of the attribution service, found by name among the analytics services.
class AttributionCloudAnalyticsCustomizeEvents : public Component {
protected:
    List<Ref<ICloudAnalytics>> cloudAnalytics;
    Ref<AttributionCloudAnalytics> attributionAnalytics;

public:
    COMPONENT(AttributionCloudAnalyticsCustomizeEvents, Component, SERVICE(cloudAnalytics));

    // Called while the service prepares an event. Change the event during the call and do not keep
    // the pointer.
    virtual void OnCustomizeEvents(AttributionEvent* event) = 0;

protected:
    // The service may send "UserInfo" from its own start, so a subscription made after that would
    // miss it.
    void Awake() override {
        for (const Ref<ICloudAnalytics>& service : cloudAnalytics)
            if (service && service->GetServiceName() == attributionAnalyticsName) {
                // The customization event exists only on the concrete class. ICloudAnalytics is a
                // virtual base, so a static_cast down from it would not compile.
                attributionAnalytics = dynamic_cast<AttributionCloudAnalytics*>(service.Get());
                break;
            }
        // Without a match the component stays idle. The pointer names the pure virtual method, so
        // the call reaches the derived override.
        if (attributionAnalytics)
            attributionAnalytics->OnCustomizeEvents.Subscribe(
                this, &AttributionCloudAnalyticsCustomizeEvents::OnCustomizeEvents);
    }
};

/// "TolUID": the advertising identifier, once cross-promotion knows it.
class AttributionCloudAnalyticsCustomizeEventsWithGAID final : public AttributionCloudAnalyticsCustomizeEvents {
    Ref<ICampaignManager> campaignManager;

public:
    COMPONENT(AttributionCloudAnalyticsCustomizeEventsWithGAID, AttributionCloudAnalyticsCustomizeEvents,
              SERVICE(campaignManager));

    void OnCustomizeEvents(AttributionEvent* event) override {
        // Asked again for every event, so an identifier that arrives late appears from then on.
        // While it is empty the event is left untouched.
        if (const std::string id = campaignManager->TolID(); !id.empty())
            event->SetParameter("TolUID", id);
    }
};

/// "AdPlatformVersion": the advert mediation's version.
class AttributionCloudAnalyticsCustomizeEventsWithMediationVersion final
    : public AttributionCloudAnalyticsCustomizeEvents {
    Ref<AttributionExtraInfoAsset> attributionExtraInfoAsset;

public:
    COMPONENT(AttributionCloudAnalyticsCustomizeEventsWithMediationVersion, AttributionCloudAnalyticsCustomizeEvents,
              FIELD(attributionExtraInfoAsset));

    void OnCustomizeEvents(AttributionEvent* event) override {
        // Read for each event, so a version stored later is picked up; the asset's default is "0".
        event->SetParameter("AdPlatformVersion", attributionExtraInfoAsset->MediationSdkVersion());
    }
};

/// "GameMode": the difficulty's name in upper case, or its number when it has no name.
class AttributionCloudAnalyticsCustomizeEventsWithISettings final : public AttributionCloudAnalyticsCustomizeEvents {
    Ref<ISettings> settings;

public:
    COMPONENT(AttributionCloudAnalyticsCustomizeEventsWithISettings, AttributionCloudAnalyticsCustomizeEvents,
              OPTIONAL_SERVICE(settings));

    static std::string GameModeName(DifficultyMode mode) {
        std::string name = ToString(mode);
        if (name.empty())
            return std::to_string(static_cast<int>(mode));
        // std::toupper is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast to unsigned char.
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    }

    void OnCustomizeEvents(AttributionEvent* event) override {
        // The settings are optional; without them the event goes out with no "GameMode".
        if (settings)
            event->SetParameter("GameMode", GameModeName(settings->DifficultyMode()));
    }
};

} // namespace Tolbarrows::Data::Cloud::Analytics
