/*
 * Loads a scene with the cloud module and test doubles, and records what the doubles are asked to
 * do as lines of text in one static list. A test loads the scene through CloudTest, runs frames
 * until an expected note appears and then compares the list, so the order of calls across
 * different services can be checked. The list and the app-open counters are shared by the whole
 * process, and the fixture's constructor resets them for each test.
 */
#pragma once

// The cloud and remote tuning on the real engine with our own backend, whose files live in the test's data folder.

#include "app/api/process_state.h"
#include "app/null_services.h"
#include "liveops/api/analytics.h"
#include "liveops/api/cloud.h"
#include "liveops/api/remote_config.h"
#include "platform/services/vendor.h"
#include "platform/storage/files.h"
#include "support/engine_test.h"

namespace Testing {

/// Interstitial, app-open and settings doubles that write down what the consumers asked of them.
struct LiveopsDoubles {
    // One list for all doubles, in call order; the texts are compared literally, so changing a
    // format below changes what tests must expect.
    static inline std::vector<std::string> notes;
    /// The app-open displayer can show from this poll on; 0 never.
    static inline int appOpenReadyAtPoll = 0;
    // Counts the calls of CanDisplayAd, including those that return false.
    static inline int appOpenPolls = 0;
};

// Overrides the limit alone and takes the rest from the null displayer; a limit of 30 is noted as
// "limit 30".
struct RecordingIVDisplayer final : Service, NullAdsIVDisplayer {
    void SetAdsFrecuencyLimit(int seconds) override { LiveopsDoubles::notes.push_back(Format("limit {0}", seconds)); }
};

struct RecordingAOADisplayer final : Service, NullAdsDisplayer, virtual IAdsAOADisplayer {
    // With appOpenReadyAtPoll at 3, the first two calls return false and the third and later ones
    // true. At 0 the first condition fails, however often it is asked.
    bool CanDisplayAd(std::string) override {
        ++LiveopsDoubles::appOpenPolls;
        return LiveopsDoubles::appOpenReadyAtPoll > 0 &&
               LiveopsDoubles::appOpenPolls >= LiveopsDoubles::appOpenReadyAtPoll;
    }
    Task<bool> DisplayAd(std::string placement) override {
        LiveopsDoubles::notes.push_back("app-open at " + placement);
        co_return true;
    }
};

struct RecordingSettings final : Service, NullSettings {
    // Knows a single label, so code that asks first finds no other setting.
    bool PropertyExists(std::string label) const override { return label == "DailyRewards"; }
    void UpdateSettings(bool value, std::string label) override {
        LiveopsDoubles::notes.push_back(Format("setting {0} {1}", label, value));
    }
};

struct RecordingAnalytics final : Service, virtual Tolbarrows::Data::Cloud::Analytics::IAnalyticsManager {
    void LogEvent(std::string eventName, List<std::string>) override {
        LiveopsDoubles::notes.push_back("event " + eventName);
    }
    // Notes the name alone: the parameter and its value are dropped, so the note looks like that
    // of an event without parameters.
    void LogEventValue(std::string eventName, std::string, Tolbarrows::Data::Cloud::Analytics::AnalyticsValue,
                       List<std::string>) override {
        LiveopsDoubles::notes.push_back("event " + eventName);
    }
    void LogEvent(std::string eventName, Tolbarrows::Data::Cloud::Analytics::AnalyticsParameters parameters,
                  List<std::string> servicesToIgnore) override {
        std::string note = "event " + eventName;
        // Takes text values only; std::get throws std::bad_variant_access for a number or an empty
        // value.
        for (const auto& [name, value] : parameters)
            note += " " + name + "=" + std::get<std::string>(value);
        note += Format(" ignoring {0}", servicesToIgnore.Count());
        LiveopsDoubles::notes.push_back(note);
    }
};

/// The scene of the cloud tests: the basic cloud module, crash reports, remote start and the test doubles.
inline constexpr const char* cloudServices = R"(
- name: Services
  components:
    - GameModuleUtils:
        tolbarrowsLogger: template:services/logger
        connectivityChecker: template:services/connectivity_checker
        timeAdapter: template:services/time_adapter
    - GameModuleCloudBasic:
        authenticator: template:cloud/authenticator
        initializer: template:cloud/initializer
        cloudRemoteConfigInitializer: template:cloud/remote_config_initializer
        cloudRemoteConfigLoader: template:cloud/remote_config_loader
    - LiveopsTestDoubles
- name: Cloud
  components: [BackendCrashService, InitializeRemoteConfigOnCloudInitialized, StartUpRecorder]
)";

/// Writes down the cloud's events in the order they come.
struct CloudTest : EngineTest {
    CloudTest() {
        LiveopsDoubles::notes.clear();
        LiveopsDoubles::appOpenReadyAtPoll = 0;
        LiveopsDoubles::appOpenPolls = 0;
    }

    static std::vector<std::string>& Notes() { return LiveopsDoubles::notes; }

    // The extra text is appended to the YAML list, so it must consist of further top-level "-
    // name:" entries.
    Ref<Scene> LoadCloud(const std::string& extra = "") { return Load(std::string(cloudServices) + extra); }

    template <class T>
    Ref<T> Service() {
        return Scenes::Active()->Context()->Resolve<T>();
    }

    // Searches the whole list, so a note from before a restart ends the wait at once unless the
    // list is cleared. Returns false when the time runs out.
    bool RunUntilNoted(const std::string& note, float seconds = 5) {
        return RunUntil([&] { return std::ranges::find(Notes(), note) != Notes().end(); }, seconds);
    }

    void WriteDataFile(std::string_view name, std::string_view text) { Files::Write(DataDir() / name, text); }
};

} // namespace Testing
