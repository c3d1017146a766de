#include "support/sandbox.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using namespace Engine;

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

// The Waterworks loaded with the game's services, headless, up to its first frame: the scene, its templates, the
// pictures and sounds it names, and the navigation mesh baked from its colliders. Each load starts with nothing decoded
// yet, as a player's first game does; the resident memory after it is reported beside the time.
void LoadWaterworks(benchmark::State& state) {
    double resident = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Testing::Sandbox sandbox(RuntimeOptions{.seed = 1, .headless = true});
            sandbox.KeepErrorsOnly();
            sandbox.UseApplication();
            // The application's services come up first, as the launcher brings them up before any level.
            sandbox.Load("- {name: Launcher}");
            state.ResumeTiming();
            sandbox.LoadScene("Waterworks");
            sandbox.RunFrames(1);
            state.PauseTiming();
            resident = ResidentMegabytes();
            (void)sandbox.TakeErrors();
        }
        state.ResumeTiming();
    }
    state.counters["rssMb"] = resident;
}
BENCHMARK(LoadWaterworks)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

} // namespace
