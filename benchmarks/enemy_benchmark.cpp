#include "ai/support/house.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Testing;

/// One frame of a level with this many patrolling Wardens, four to a house: brains, senses, walkers on the navigation
/// mesh, animation and the door rays. The player stays outside, so that every Warden patrols.
void BM_FrameWithPatrollingWardens(benchmark::State& state) {
    const int wardens = static_cast<int>(state.range(0));
    constexpr int perHouse = 4;
    RuntimeOptions options;
    options.seed = 1;
    options.headless = true;
    Sandbox sandbox(options);
    sandbox.KeepErrorsOnly();
    sandbox.Load(HouseYaml(perHouse, {0, 0, -40}, wardens / perHouse));
    sandbox.Resolve<ISettings>()->SetDifficultyMode(Tolbarrows::Data::DifficultyMode::Medium);
    sandbox.Resolve<IZonesDataProvider>()->OnStartGame();
    CancellationSource source;
    for (const Ref<MainEnemyAI>& ai : Scenes::FindAll<MainEnemyAI>())
        sandbox.Await(ai->StartAI(source.Token()));
    // Past the start, so that every Warden walks its rounds.
    sandbox.Run(5);
    for (auto _ : state)
        sandbox.RunFrames(1);
    state.counters["wardens"] = wardens;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithPatrollingWardens)->Arg(4)->Arg(32)->Unit(benchmark::kMicrosecond);

} // namespace
