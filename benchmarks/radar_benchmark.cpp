#include "support/sandbox.h"

#include "hints/radar/radars.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Engine;

// A frame of the Waterworks, headless, with the advanced radar's line drawn or not: each frame plans the way from the
// player's feet to the loft over the navigation mesh and hands its points to the line, as the radar does while it
// runs. The difference between the two is what the radar adds to a frame.
void WaterworksFrame(benchmark::State& state) {
    const bool withPath = state.range(0) != 0;
    Testing::Sandbox sandbox(RuntimeOptions{.seed = 1, .headless = true});
    sandbox.KeepErrorsOnly();
    sandbox.UseApplication();
    sandbox.Load("- {name: Launcher}");
    sandbox.LoadScene("Waterworks");
    sandbox.Load(R"(
- name: RadarPath
  components: [{DrawNavmeshPath: {lineRenderer: Line}}]
  children: [{name: Line, components: [{LineRenderer: {useWorldSpace: true, width: 0.06}}]}]
)");
    sandbox.RunFrames(10);
    const Ref<Tolbarrows::Game::Hints::DrawNavmeshPath> path =
        sandbox.Get<Tolbarrows::Game::Hints::DrawNavmeshPath>("/RadarPath");
    // The loft, upstairs in the east wing.
    const Vector3 loft(11, 3.4f, 4);
    for (auto _ : state) {
        if (withPath)
            path->ShowPath(loft);
        sandbox.RunFrames(1);
    }
    state.counters["points"] = static_cast<double>(sandbox.Get<LineRenderer>("/RadarPath/Line")->PositionCount());
    (void)sandbox.TakeErrors();
}
BENCHMARK(WaterworksFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(5);

} // namespace
