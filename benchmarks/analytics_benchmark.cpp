/*
 * Measures what one analytics event costs its caller, in wall time and in this thread's processor
 * time. The scene's bindings supply a known identifier and null settings beside the real manager
 * and services, the manager is resolved from the sandbox, and the loop sends it the same kind of
 * event again and again. Both times go into arrays in the order of sending, so that the start and
 * the end of the run can be compared: a cost that grows with the events already logged shows as a
 * gap between the two windows.
 */
#include "support/sandbox.h"

#include "app/null_services.h"
#include "liveops/api/analytics.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <numeric>

namespace {

using namespace Engine;
using namespace Tolbarrows;

/// This thread's processor time in microseconds, its system calls included: on a loaded machine it shows the work of
/// an event apart from the time spent waiting for a processor.
double ThreadMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Both parts are brought to microseconds in floating point, so fractions survive: 2 s and
    // 500,500 ns give 2,000,000 + 500.5.
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

/// A campaign manager that already knows the advertising identifier, so that the attribution service records.
struct BenchCampaignManager final : Service, Testing::NullCampaignManager {
    std::string TolID() const override { return "bench-id"; }
    std::string TolIDType() const override { return "GAID"; }
    bool GotTolID() const override { return true; }
};

struct BenchSettings final : Service, Testing::NullSettings {};

class AnalyticsBenchBindings final : public Installer {
public:
    COMPONENT(AnalyticsBenchBindings, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<ICampaignManager>().To<BenchCampaignManager>();
        container.Bind<ISettings>().To<BenchSettings>();
    }
};

// 10,000 events with a map of six parameters through the manager to both services, each written to its file in the
// data folder with the customizers' parameters added, as a map event of the game is. Each event is timed alone.
void AnalyticsMapEvents(benchmark::State& state) {
    constexpr int events = 10000;
    constexpr int window = 1000;
    for (auto _ : state) {
        Testing::Sandbox sandbox(RuntimeOptions{.seed = 1, .headless = true});
        sandbox.KeepErrorsOnly();
        sandbox.Load(R"(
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
    - AnalyticsBenchBindings
- name: Analytics
  components:
    - AttributionCloudAnalyticsCustomizeEventsWithGAID
    - AttributionCloudAnalyticsCustomizeEventsWithMediationVersion: {attributionExtraInfoAsset: data/attribution_extra_info}
    - AttributionCloudAnalyticsCustomizeEventsWithISettings
)");
        const Ref<Tolbarrows::Data::Cloud::Analytics::IAnalyticsManager> manager =
            sandbox.Resolve<Tolbarrows::Data::Cloud::Analytics::IAnalyticsManager>();
        std::vector<double> micros;
        std::vector<double> cpuMicros;
        // Room for every sample is taken before the loop, so that the arrays do not grow and move
        // between timed events.
        micros.reserve(events);
        cpuMicros.reserve(events);
        for (int i = 0; i < events; ++i) {
            // The map is built anew for each event because the call below moves it away, and
            // before the clocks are read, so that building it is not counted.
            Tolbarrows::Data::Cloud::Analytics::AnalyticsParameters parameters{
                {"AdPlatform", std::string("MEDIATION")}, {"Type", std::string("RV")},
                {"Placement", std::string("Hint")},       {"Info", std::string("LOFT")},
                {"Revenue", std::string("0.00120000")},   {"Index", std::int64_t{i}}};
            const auto start = std::chrono::steady_clock::now();
            // The processor clock is read inside the wall clock's span, so the wall time includes
            // both of these reads.
            const double cpuStart = ThreadMicros();
            manager->LogEvent("Ad_Impression", std::move(parameters), {});
            cpuMicros.push_back(ThreadMicros() - cpuStart);
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        const auto mean = [](const std::vector<double>& times, int from, int count) {
            // The 0.0 makes the sum a double; an integer zero would cut the fraction off at each
            // addition.
            return std::accumulate(times.begin() + from, times.begin() + from + count, 0.0) / count;
        };
        const auto median = [](const std::vector<double>& times, int from, int count) {
            // Works on a copy, because nth_element reorders its range and the samples must stay in
            // the order of sending. For 1000 samples it takes index 500, the upper of the two
            // middle ones. A count of zero is not allowed.
            std::vector<double> part(times.begin() + from, times.begin() + from + count);
            std::ranges::nth_element(part, part.begin() + count / 2);
            return part[count / 2];
        };
        std::vector<double> sorted = micros;
        std::ranges::sort(sorted);
        state.counters["mean_us"] = mean(micros, 0, events);
        state.counters["first_1000_median_us"] = median(micros, 0, window);
        state.counters["last_1000_median_us"] = median(micros, events - window, window);
        // Index 9900 of the 10,000 sorted times, so 99 events lie above it.
        state.counters["p99_us"] = sorted[events * 99 / 100];
        state.counters["cpu_mean_us"] = mean(cpuMicros, 0, events);
        state.counters["cpu_first_1000_us"] = mean(cpuMicros, 0, window);
        state.counters["cpu_last_1000_us"] = mean(cpuMicros, events - window, window);
        (void)sandbox.TakeErrors();
    }
}
// One iteration is enough, as it holds all the events; with more, each would overwrite the
// counters of the one before.
BENCHMARK(AnalyticsMapEvents)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
