#pragma once

#include "app/api/logger.h"
#include "crosspromo/api/campaigns.h"
#include "liveops/api/analytics.h"
#include "platform/services/vendor.h"

namespace Tolbarrows::Data::Cloud::Analytics {

/// One event in a service's history.
struct LogEventInfo {
    std::string eventName;
    std::optional<AnalyticsParameters> data;
};

/// The front half that every analytics service shares: the history, the "ANALYTICS" line, the delivery and then the
/// listeners, so that a listener sees an event only once the service has handed it on.
class CloudAnalyticsBase : public Component, public virtual ICloudAnalytics {
protected:
    Ref<::Tolbarrows::Utils::IQLogger> logger;
    List<LogEventInfo> logEvents;

public:
    COMPONENT(CloudAnalyticsBase, Component, SERVICE(logger));

    std::string GetServiceName() const override = 0;
    using ICloudAnalytics::LogEvent;
    void LogEvent(std::string eventName) override;
    void LogEvent(std::string eventName, const AnalyticsParameters& dictionary) override;
    void LogEventValue(std::string eventName, std::string parameterName, AnalyticsValue value) override;

    /// Every event it took, never trimmed.
    const List<LogEventInfo>& LogEvents() const { return logEvents; }

protected:
    virtual void LogEventSDK(const std::string& eventName, const std::string& parameterName,
                             const AnalyticsValue& value);
    virtual void LogEventSDK(const std::string& eventName);
    virtual void LogEventSDK(const std::string& eventName, const AnalyticsParameters& parameters);
    /// When the component starts.
    virtual void OnStart() {}

    void Start() override { OnStart(); }

private:
    void WriteLine(const std::string& text);
};

/// Hands each event to every service but those the producer names, in binding order. It logs nothing itself.
class AnalyticsManager final : public Component, public virtual IAnalyticsManager {
    List<Ref<ICloudAnalytics>> analyticsServices;

public:
    COMPONENT(AnalyticsManager, Component, SERVICE(analyticsServices));

    using IAnalyticsManager::LogEvent;
    void LogEvent(std::string eventName, List<std::string> servicesToIgnore) override;
    void LogEvent(std::string eventName, AnalyticsParameters parameters, List<std::string> servicesToIgnore) override;
    void LogEventValue(std::string eventName, std::string parameterName, AnalyticsValue value,
                       List<std::string> servicesToIgnore) override;

    const List<Ref<ICloudAnalytics>>& AnalyticsServices() const { return analyticsServices; }

private:
    template <class Deliver>
    void FanOut(const List<std::string>& servicesToIgnore, Deliver deliver);
};

/// The mobile backend's analytics. Every value goes as text; what the backend fails at is logged and lost.
class BackendCloudAnalytics final : public CloudAnalyticsBase {
public:
    COMPONENT(BackendCloudAnalytics, CloudAnalyticsBase);

    std::string GetServiceName() const override { return std::string(backendAnalyticsName); }

protected:
    void LogEventSDK(const std::string& eventName, const std::string& parameterName,
                     const AnalyticsValue& value) override;
    void LogEventSDK(const std::string& eventName) override;
    void LogEventSDK(const std::string& eventName, const AnalyticsParameters& parameters) override;
    void OnStart() override;
};

/// The attribution service's analytics. It waits for the advertising identifier, drops every event until then, and
/// sends "UserInfo" once when it starts. Customizers add parameters to each event it posts.
class AttributionCloudAnalytics final : public CloudAnalyticsBase {
    Ref<ICampaignManager> campaignManager;
    Ref<AttributionCredentialsAsset> credentials;
    bool initialized = false;

public:
    COMPONENT(AttributionCloudAnalytics, CloudAnalyticsBase, SERVICE(campaignManager));

    /// Each outgoing event, before it is recorded.
    Event<AttributionEvent*> OnCustomizeEvents;

    std::string GetServiceName() const override { return std::string(attributionAnalyticsName); }
    bool Initialized() const { return initialized; }
    void InitializeAttribution(std::string idType, std::string id);

protected:
    void LogEventSDK(const std::string& eventName, const std::string& parameterName,
                     const AnalyticsValue& value) override;
    void LogEventSDK(const std::string& eventName) override;
    void LogEventSDK(const std::string& eventName, const AnalyticsParameters& parameters) override;
    void OnStart() override;
};

} // namespace Tolbarrows::Data::Cloud::Analytics
