#include "support/sandbox.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Testing;

constexpr int tweenCount = 1000;

/// A frame of the headless engine, so that the next benchmark's cost can be told from the frame's own.
void BM_EmptyFrame(benchmark::State& state) {
    Sandbox sandbox;
    for (auto _ : state)
        sandbox.RunFrames(1);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithThousandFloatTweens(benchmark::State& state) {
    Sandbox sandbox;
    std::vector<float> values(tweenCount, 0);
    for (float& value : values)
        Tweens::To<float>(nullptr, [&value] { return value; }, [&value](float v) { value = v; }, 1, 1e6f);
    for (auto _ : state)
        sandbox.RunFrames(1);
    state.SetItemsProcessed(state.iterations() * tweenCount);
}
BENCHMARK(BM_FrameWithThousandFloatTweens);

/// Making, running to the end and dropping tweens of no duration: the cost of a tween's whole life.
void BM_ThousandTweensMadeAndFinished(benchmark::State& state) {
    Sandbox sandbox;
    float value = 0;
    for (auto _ : state) {
        for (int i = 0; i < tweenCount; ++i)
            Tweens::To<float>(nullptr, [&value] { return value; }, [&value](float v) { value = v; }, 1, 0);
        sandbox.RunFrames(1);
    }
    state.SetItemsProcessed(state.iterations() * tweenCount);
}
BENCHMARK(BM_ThousandTweensMadeAndFinished);

} // namespace
