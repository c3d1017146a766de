#include "support/sandbox.h"

#include "chapters/hx7/arcade.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace Engine;
using HX7::Game::Minigame::ArcadeGameManager;
using HX7::Game::Minigame::ArcadeMachineState;

// A frame of the Waterworks, headless, with the Moor Runner on its menu or with a run in progress: its camera, its 2D
// world and its sprites are what a run adds. Frames of the run are timed alone, and their 99th percentile reported;
// a run that ends is started again.
void WaterworksFrameWithArcade(benchmark::State& state) {
    const bool running = state.range(0) != 0;
    Testing::Sandbox sandbox(RuntimeOptions{.seed = 1, .headless = true});
    sandbox.KeepErrorsOnly();
    sandbox.UseApplication();
    sandbox.Load("- {name: Launcher}");
    sandbox.LoadScene("Waterworks");
    sandbox.RunFrames(90);
    const Ref<ArcadeGameManager> manager =
        sandbox.Get<ArcadeGameManager>("/FilterHouse/Recreation/MoorRunner/Arcade/Manager");
    std::vector<double> milliseconds;
    for (auto _ : state) {
        if (running && manager->State() == ArcadeMachineState::MENU)
            manager->StartGame();
        const auto begin = std::chrono::steady_clock::now();
        sandbox.RunFrames(1);
        const double spent =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        if (!running || manager->State() == ArcadeMachineState::PLAYING)
            milliseconds.push_back(spent);
    }
    std::ranges::sort(milliseconds);
    if (!milliseconds.empty()) {
        state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
        state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
        state.counters["frames"] = static_cast<double>(milliseconds.size());
    }
    (void)sandbox.TakeErrors();
}
BENCHMARK(WaterworksFrameWithArcade)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(10);

} // namespace
