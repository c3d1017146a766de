#include "support/sandbox.h"

#include "platform/canvas/draw_list.h"
#include "platform/render/mesh.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace {

using namespace Engine;

// The work of all the process's threads, which the software GPU spreads over every core: unlike the frame rate, it
// does not depend on what else the machine is doing.
double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A large cellar at 1280 x 720: 300 furnishings, three point lights and a spot that casts shadows, with fog, at each
// quality level from low to high, standing still or with one thing moving, furnished or with plain boxes, and bare or
// under a canvas of 200 quads: a grid of 180 tiles and a label of 20 glyphs, which the canvas batches.
std::string CanvasOfQuads() {
    std::string yaml = R"(
- name: Hud
  components: [Canvas]
  children:
    - {name: Label, components: [{RectTransform: {anchoredPosition: [0, 320], sizeDelta: [900, 60]}}, {Text: {text: CrewmoorCellarBench0, fontSize: 36}}]}
)";
    for (int index = 0; index < 180; ++index)
        yaml += fmt::format(
            R"(    - {{name: Tile{}, components: [{{RectTransform: {{anchoredPosition: [{}, {}], sizeDelta: [40, 24]}}}}, {{Image: {{color: "#40608080"}}}}]}})"
            "\n",
            index, (index % 20) * 60 - 570, (index / 20) * 60 - 280);
    return yaml;
}

void DrawCellar(benchmark::State& state) {
    Testing::Sandbox sandbox(RuntimeOptions{.windowWidth = 1280, .windowHeight = 720});
    sandbox.KeepErrorsOnly();
    sandbox.Load(R"(
- name: Environment
  components: [{RenderEnvironment: {settings: {ambientColor: "#202229", fog: true, fogColor: "#101216", fogDensity: 0.04}}}]
- {name: Eye, tag: MainCamera, position: [0, 2.2, -11], rotation: [14, 0, 0], components: [{Camera: {farClipPlane: 60}}]}
- {name: Lamp1, position: [-6, 3, -2], components: [{Light: {type: Point, color: "#ffb46a", intensity: 2, range: 9}}]}
- {name: Lamp2, position: [6, 3, 2], components: [{Light: {type: Point, color: "#ffc890", intensity: 2, range: 9}}]}
- {name: Lamp3, position: [0, 3, 8], components: [{Light: {type: Point, color: "#7aa0ff", intensity: 1.5, range: 9}}]}
- name: Spot
  position: [0, 6, -6]
  rotation: [50, 0, 0]
  components: [{Light: {type: Spot, intensity: 6, range: 20, spotAngle: 70, shadows: true}}]
)");
    const Shared<Mesh> floor = Mesh::Plane({24, 24}, {12, 12});
    const Shared<Material> stone = MakeShared<Material>();
    stone->texture = Content::Load<Texture>("textures/flagstone.jpg");
    Ref<SceneObject> ground = SceneObject::Create("Floor");
    Ref<MeshRenderer> groundRenderer = ground->Add<MeshRenderer>();
    groundRenderer->SetMesh(floor);
    groundRenderer->SetSharedMaterial(stone);

    const char* models[] = {"models/crate.glb", "models/barrel.glb", "models/chair.glb",
                            "models/sacks.glb", "models/stool.glb",  "models/tin_can.glb"};
    // Furniture of some hundreds of triangles each, or plain boxes of twelve.
    const bool boxes = state.range(2) != 0;
    const Shared<Mesh> box = Mesh::Box({0.6f, 0.6f, 0.6f});
    const Shared<Material> wood = MakeShared<Material>();
    wood->texture = Content::Load<Texture>("textures/wood.jpg");
    for (int index = 0; index < 300; ++index) {
        Ref<SceneObject> thing = SceneObject::Create("Thing" + std::to_string(index));
        thing->SetPosition({static_cast<float>(index % 20) - 9.5f, 0, static_cast<float>(index / 20) * 1.2f - 8});
        thing->SetEulerAngles({0, static_cast<float>(index * 37 % 360), 0});
        if (boxes) {
            thing->SetPosition(thing->Position() + Vector3(0, 0.3f, 0));
            Ref<MeshRenderer> renderer = thing->Add<MeshRenderer>();
            renderer->SetMesh(box);
            renderer->SetSharedMaterial(wood);
        } else {
            Content::Load<Model>(models[index % 6])->Expand(*thing);
        }
    }
    if (state.range(3))
        sandbox.Load(CanvasOfQuads(), "Hud");
    sandbox.RunFrames(1);
    Render::DrawFrame();
    Render::SetQuality(static_cast<QualityLevel>(state.range(0)));
    // With one thing moving, the shadow map is drawn again each frame.
    const Ref<SceneObject> mover = state.range(1) ? sandbox.At("/Thing150") : Ref<SceneObject>();
    const double start = ProcessSeconds();
    for (auto _ : state) {
        sandbox.RunFrames(1);
        if (mover)
            mover->SetPosition(mover->Position() + Vector3(0, 0, 0.001f));
        Render::DrawFrame();
    }
    state.counters["cpuMsPerFrame"] = (ProcessSeconds() - start) * 1000 / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = Render::Stats().drawCalls;
    state.counters["visible"] = Render::Stats().visibleRenderers;
    state.counters["canvasQuads"] = static_cast<double>(Canvases::DrawList().vertices.size() / 4);
    state.counters["canvasBatches"] = static_cast<double>(Canvases::DrawList().batches.size());
}
BENCHMARK(DrawCellar)
    ->ArgNames({"quality", "moving", "boxes", "canvas"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1}, {0}})
    ->Args({0, 0, 0, 1})
    ->Args({2, 0, 0, 1})
    ->Args({2, 1, 0, 1})
    ->Args({2, 0, 1, 1})
    ->Args({2, 1, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

// The Waterworks at 1280 x 720 from four places a player stands, at each quality level: its real rooms, lamps and
// props.
void DrawWaterworks(benchmark::State& state) {
    Testing::Sandbox sandbox(RuntimeOptions{.windowWidth = 1280, .windowHeight = 720});
    sandbox.KeepErrorsOnly();
    sandbox.LoadScene("Waterworks");
    const struct {
        Vector3 at;
        Vector3 angles;
    } views[] = {{{0, 1.4f, -12}, {5, 0, 0}},
                 {{0, 1.4f, 1}, {10, 0, 0}},
                 {{-6, 4.8f, 11}, {8, 300, 0}},
                 {{6, 1.4f, 9}, {8, 100, 0}}};
    const auto& view = views[state.range(1)];
    sandbox.Load(
        fmt::format("- {{name: Eye, tag: MainCamera, position: [{}, {}, {}], rotation: [{}, {}, {}], components: "
                    "[{{Camera: {{fieldOfView: 70, farClipPlane: 120}}}}]}}",
                    view.at.x, view.at.y, view.at.z, view.angles.x, view.angles.y, view.angles.z),
        "Eye");
    sandbox.RunFrames(1);
    Render::SetQuality(static_cast<QualityLevel>(state.range(0)));
    Render::DrawFrame();
    const double start = ProcessSeconds();
    for (auto _ : state) {
        sandbox.RunFrames(1);
        Render::DrawFrame();
    }
    state.counters["cpuMsPerFrame"] = (ProcessSeconds() - start) * 1000 / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = Render::Stats().drawCalls;
    state.counters["triangles"] = Render::Stats().triangles;
    state.counters["occluded"] = Render::Stats().occludedRenderers;
    state.counters["lights"] = Render::Stats().lights;
    state.counters["cameras"] = Render::Stats().cameras;
    state.counters["shadowCached"] = Render::Stats().shadowCached ? 1 : 0;
    state.counters["shadowDrawn"] = Render::Stats().shadowDrawn ? 1 : 0;
}
BENCHMARK(DrawWaterworks)
    ->ArgNames({"quality", "view"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

} // namespace

namespace {

// The Waterworks drawn at one quality and then at another, as a player changes it in the options: the first frame at
// the new level, against the frames that follow.
void ChangeQuality(benchmark::State& state) {
    Testing::Sandbox sandbox(RuntimeOptions{.windowWidth = 1280, .windowHeight = 720});
    sandbox.KeepErrorsOnly();
    sandbox.LoadScene("Waterworks");
    sandbox.Load("- {name: Eye, tag: MainCamera, position: [0, 1.4, 1], rotation: [10, 0, 0], components: [{Camera: "
                 "{fieldOfView: 70, farClipPlane: 120}}]}",
                 "Eye");
    const auto timed = [&] {
        const auto start = std::chrono::steady_clock::now();
        sandbox.RunFrames(1);
        Render::DrawFrame();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    Render::SetQuality(static_cast<QualityLevel>(state.range(0)));
    for (int frame = 0; frame < 5; ++frame)
        timed();
    double first = 0;
    double after = 0;
    for (auto _ : state) {
        Render::SetQuality(static_cast<QualityLevel>(state.range(1)));
        first = timed();
        after = 0;
        for (int frame = 0; frame < 5; ++frame)
            after = std::max(after, timed());
    }
    state.counters["firstMs"] = first;
    state.counters["slowestAfterMs"] = after;
}
BENCHMARK(ChangeQuality)
    ->ArgNames({"from", "to"})
    ->Args({1, 2})
    ->Args({0, 2})
    ->Args({2, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
