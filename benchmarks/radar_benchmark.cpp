#include "support/sandbox.h"

#include "ai/api/target_behaviour.h"
#include "app/api/localization.h"
#include "app/null_services.h"
#include "hints/radar/radars.h"
#include "ui/api/overlays.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Engine;

/// Stands where its object stands, with its feet there: the one thing of the player that the line asks for.
class RadarBenchPlayer final : public Component, public Testing::NullPlayer {
public:
    COMPONENT(RadarBenchPlayer, Component);
    Ref<Crewmoor::ITarget> TargetBehaviour() const override { return Owner().Find<Crewmoor::ITarget>(); }
};

/// A key is its own text.
class RadarBenchTexts final : public Service, public virtual Tolbarrows::ILocalizationService {
public:
    std::string GetLocalizedText(std::string key) override { return key; }
    std::string CurrentLanguage() const override { return "English"; }
    bool ExistsTranslation(std::string) override { return true; }
    void SetLanguage(int) override {}
    int GetLanguageID(std::string) override { return 0; }
};

class RadarBenchBindings final : public Installer {
public:
    COMPONENT(RadarBenchBindings, Installer, FIELD(player));
    Ref<RadarBenchPlayer> player;
    void InstallBindings(Container& container) override {
        container.Bind<Tolbarrows::Game::Player::IPlayer>().FromInstance(player);
        container.Bind<Tolbarrows::ILocalizationService>().To<RadarBenchTexts>();
    }
};

// A frame of the Waterworks, headless, with the advanced radar's line drawn or not: each frame plans the way from the
// west wing's ground floor to the loft over the navigation mesh and hands its points to the line, as the radar does
// while it runs. The difference between the two is what the radar adds to a frame.
void WaterworksFrame(benchmark::State& state) {
    const bool withPath = state.range(0) != 0;
    Testing::Sandbox sandbox(RuntimeOptions{.seed = 1, .headless = true});
    sandbox.KeepErrorsOnly();
    sandbox.UseApplication();
    sandbox.Load("- {name: Launcher}");
    sandbox.LoadScene("Waterworks");
    sandbox.Load(R"(
- name: RadarBench
  components: [{RadarBenchBindings: {player: /Walker}}]
- name: Walker
  position: [-10, 0.05, 5]
  components: [RadarBenchPlayer, {TargetBehaviour: {feetPos: .}}]
- name: RadarPath
  components: [{DrawNavmeshPath: {lineRenderer: Line}}]
  children: [{name: Line, components: [{LineRenderer: {useWorldSpace: true, width: 0.06}}]}]
)");
    sandbox.RunFrames(10);
    const Ref<Tolbarrows::Game::Hints::DrawNavmeshPath> path =
        sandbox.Get<Tolbarrows::Game::Hints::DrawNavmeshPath>("/RadarPath");
    // The loft, upstairs in the east wing, reached by the east stairs at the far end of the corridor.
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

// The same frame with the route widget's two radars at work or not: the advanced one's own line to the loft's handles
// and its name and distance in the widget's readout, and the basic one's distance there, every frame.
void WaterworksRouteRadarsFrame(benchmark::State& state) {
    const bool running = state.range(0) != 0;
    Testing::Sandbox sandbox(RuntimeOptions{.seed = 1, .headless = true});
    sandbox.KeepErrorsOnly();
    sandbox.UseApplication();
    sandbox.Load("- {name: Launcher}");
    sandbox.LoadScene("Waterworks");
    sandbox.Load(R"(
- name: RadarBench
  components: [{RadarBenchBindings: {player: /Walker}}]
- name: Walker
  position: [-10, 0.05, 5]
  components: [RadarBenchPlayer, {TargetBehaviour: {feetPos: .}}]
- name: RoutePath
  components: [{DrawNavmeshPath: {lineRenderer: Line, floorYDistance: 0.12}}]
  children: [{name: Line, components: [{LineRenderer: {useWorldSpace: true, width: 0.07}}]}]
- name: Widget
  components: [Canvas]
  children:
    - name: Readout
      components:
        - RectTransform
        - CanvasGroup
        - {RadarView: {textDistance: Distance, textElementName: Name, arrowImage: Arrow}}
      children:
        - {name: Name, components: [RectTransform, {Text: {fontSize: 22}}]}
        - {name: Distance, components: [RectTransform, {Text: {fontSize: 28}}]}
        - {name: Arrow, components: [RectTransform, Image]}
)");
    sandbox.RunFrames(10);
    const Ref<Tolbarrows::Game::Hints::DrawNavmeshPath> path =
        sandbox.Get<Tolbarrows::Game::Hints::DrawNavmeshPath>("/RoutePath");
    const Ref<Tolbarrows::Views::IRadarView> readout = sandbox.Get<Tolbarrows::Views::IRadarView>("/Widget/Readout");
    const Ref<SceneObject> walker = sandbox.At("/Walker");
    const Vector3 handles(11, 3.4f, 4);
    for (auto _ : state) {
        if (running) {
            const float metres = glm::distance(walker->Position(), handles);
            path->ShowPath(handles);
            readout->SetElementName("item_cutter_handles");
            readout->SetDistance(metres);
            readout->SetDistance(metres);
        }
        sandbox.RunFrames(1);
    }
    (void)sandbox.TakeErrors();
}
BENCHMARK(WaterworksRouteRadarsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(5);

} // namespace
