/*
 * Measures a canvas in two cases: whole frames in which nothing changes, and a forced layout after
 * one label gets new text. Both load the same scene text, built by a loop.
 */
#include "support/sandbox.h"

#include "platform/canvas/controls.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

namespace {

using namespace Testing;

/// A busy HUD: a grid of a hundred icons and thirty labels that wrap.
std::string Hud() {
    std::string yaml = R"(
- name: UI
  components: [Canvas, {CanvasScaler: {referenceResolution: [1920, 1080]}}]
  children:
    - name: Grid
      components: [{RectTransform: {anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}}, {GridLayoutGroup: {cellSize: [64, 64], spacing: [8, 8]}}]
      children:
)";
    // The indent makes the icons children of Grid, so they must be appended before the labels,
    // whose smaller indent makes them its siblings. Doubled braces come out of the format as
    // single ones.
    for (int i = 0; i < 100; ++i)
        yaml += fmt::format(
            "        - {{name: Icon{}, components: [RectTransform, {{Image: {{sprite: ui/key.png}}}}]}}\n", i);
    for (int i = 0; i < 30; ++i)
        yaml +=
            fmt::format("    - {{name: Label{}, components: [{{RectTransform: {{anchoredPosition: [0, {}], sizeDelta: "
                        "[300, 80]}}}}, {{Text: {{text: \"Label number {} of the heads-up display\"}}}}]}}\n",
                        i, i * 20 - 300, i);
    return yaml;
}

void BM_FrameOfAnUnchangedHud(benchmark::State& state) {
    Sandbox sandbox;
    sandbox.Load(Hud());
    for (auto _ : state)
        sandbox.RunFrames();
}
BENCHMARK(BM_FrameOfAnUnchangedHud);

void BM_LayOutTheHudAfterOneLabelChanged(benchmark::State& state) {
    Sandbox sandbox;
    sandbox.Load(Hud());
    const Ref<Text> label = sandbox.Get<Text>("/UI/Label0");
    int count = 0;
    for (auto _ : state) {
        // The number differs from the last on each pass, also when 99 wraps to 0, so no pass sets
        // an unchanged text.
        label->SetText(fmt::format("Score {}", ++count % 100));
        Canvases::ForceUpdateCanvases();
    }
}
BENCHMARK(BM_LayOutTheHudAfterOneLabelChanged);

} // namespace
