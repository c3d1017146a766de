#pragma once

// The analytics on the real engine with our own backend and attribution stand-ins, whose files live in the test's
// data folder; the adverts, cross-promotion and settings that feed them are doubles that tests raise by hand.

#include "app/api/process_state.h"
#include "app/null_services.h"
#include "liveops/analytics/analytics_services.h"
#include "liveops/api/analytics.h"
#include "platform/services/analytics_log.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"
#include "support/engine_test.h"

namespace Testing {

using namespace Tolbarrows::Data::Cloud::Analytics;

struct TestIVCallbacks final : Service, virtual IAdsIVCallbacks {
    void SetCachePlacementInfo(AdCachePlacementInfo) override {}
};
struct TestRVCallbacks final : Service, virtual IAdsRVCallbacks {
    void SetCachePlacementInfo(AdCachePlacementInfo) override {}
};
struct TestAOACallbacks final : Service, virtual IAdsAOACallbacks {
    void SetCachePlacementInfo(AdCachePlacementInfo) override {}
};

/// Answers the placement that a test gives it as the latest display's.
template <class Base>
struct TestDisplayer : Service, Base {
    std::string placement;
    std::string LastDisplayedPlacement() const override { return placement; }
};
struct TestIVDisplayer final : TestDisplayer<NullAdsIVDisplayer> {};
struct TestRVDisplayer final : TestDisplayer<NullAdsDisplayer>, virtual IAdsRVDisplayer {};
struct TestAOADisplayer final : TestDisplayer<NullAdsDisplayer>, virtual IAdsAOADisplayer {};

/// A campaign manager whose identifier a test hands out, and which is its own tracking and deep-link service.
struct TestCampaignManager final : Service, NullCampaignManager, virtual ITrackingService, virtual IDeepLinkManager {
    std::string id;
    std::string type;
    bool got = false;

    Ref<ITrackingService> TrackingService() const override {
        return const_cast<ITrackingService*>(static_cast<const ITrackingService*>(this));
    }
    Ref<IDeepLinkManager> DeepLinkManager() override { return static_cast<IDeepLinkManager*>(this); }
    std::string TolID() const override { return id; }
    std::string TolIDType() const override { return type; }
    bool GotTolID() const override { return got; }

    void Answer(std::string givenType, std::string givenId) {
        id = givenId;
        type = givenType;
        OnGetTolID(givenType, givenId);
        got = true;
    }
};

struct TestSettings final : Service, NullSettings {
    Tolbarrows::Data::DifficultyMode mode = Tolbarrows::Data::DifficultyMode::Easy;
    Tolbarrows::Data::DifficultyMode DifficultyMode() const override { return mode; }
};

/// The analytics services of the game with the doubles that feed them.
inline constexpr const char* analyticsScene = R"(
- name: Services
  components:
    - GameModuleUtils:
        tolbarrowsLogger: template:services/logger
        connectivityChecker: template:services/connectivity_checker
        timeAdapter: template:services/time_adapter
    - AnalyticsInstaller:
        analyticsManager: template:analytics/manager
        backendCloudAnalytics: template:analytics/backend
        attributionCloudAnalytics: template:analytics/attribution
    - AnalyticsTestDoubles
- name: Analytics
  components:
    - AnalyticsModuleAds
    - AnalyticsModuleCrossPromotion
    - AttributionCloudAnalyticsCustomizeEventsWithGAID
    - AttributionCloudAnalyticsCustomizeEventsWithMediationVersion: {attributionExtraInfoAsset: data/attribution_extra_info}
    - AttributionCloudAnalyticsCustomizeEventsWithISettings
    - AnalyticsDebugger
)";

struct AnalyticsTest : EngineTest {
    Ref<Scene> LoadAnalytics(const std::string& extra = "") { return Load(std::string(analyticsScene) + extra); }

    Ref<IAnalyticsManager> Manager() { return Resolve<IAnalyticsManager>(); }
    Ref<TestCampaignManager> Campaigns() { return Resolve<ICampaignManager>().As<TestCampaignManager>(); }
    Ref<CloudAnalyticsBase> ServiceNamed(std::string_view name) {
        for (const Ref<ICloudAnalytics>& service : Context()->ResolveAll<ICloudAnalytics>())
            if (service->GetServiceName() == name)
                return service.As<CloudAnalyticsBase>();
        return {};
    }

    /// The lines of a file of the data folder, each parsed.
    std::vector<Json> JsonLines(std::string_view fileName) {
        std::vector<Json> lines;
        const std::string text = Files::Read(DataDir() / std::string(fileName)).value_or("");
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find('\n', start);
            lines.push_back(Json::Parse(text.substr(start, end - start)));
            start = end == std::string::npos ? text.size() : end + 1;
        }
        return lines;
    }
    std::vector<std::string> EventNames(std::string_view fileName) {
        std::vector<std::string> names;
        for (const Json& line : JsonLines(fileName))
            names.push_back(line["event"].AsString());
        return names;
    }
    /// The named parameter of an attribution line.
    static std::string Attribute(const Json& line, std::string_view name) {
        return line["parameters"][name].AsString();
    }
};

} // namespace Testing
