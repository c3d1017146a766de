#include "ai/support/house.h"
#include "ai/support/kennel_world.h"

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

namespace {

using namespace Testing;

/// What the yard's creatures need besides the house's services: lives for the keeper's reloads, a factory for his
/// shots, and no views or texts for his gun's lines.
class CreatureExtras final : public Installer {
public:
    COMPONENT(CreatureExtras, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<IGameProgressService>().To<LivesByHand>();
        container.Bind<ITolbarrowsFactory>().To<FactoryDI>();
        container.Bind<ICanvasRoot>().To<NoCanvas>();
        container.Bind<ILocalizationService>().To<NoTexts>();
    }
};

/// One frame of a level with this many creatures, four to a house: two patrolling Wardens, Bess on a round of the west
/// room and a gamekeeper; their brains, senses, walkers, animation, the minion's naps and the keeper's guns.
void BM_FrameWithTheYardsCreatures(benchmark::State& state) {
    const int creatures = static_cast<int>(state.range(0));
    constexpr int perHouse = 4;
    const int houses = creatures / perHouse;
    RuntimeOptions options;
    options.seed = 1;
    options.headless = true;
    Sandbox sandbox(options);
    sandbox.KeepErrorsOnly();
    std::string yaml = HouseYaml(2, {0, 0, -40}, houses) + "\n- {name: Extras, components: [CreatureExtras]}\n";
    for (int home = 0; home < houses; ++home) {
        const std::string house = home == 0 ? "" : Format("/House{0}", home);
        yaml += Format(R"(
- name: Bess{0}
  template: creatures/bess
  position: [-6, 0, {1}]
  with: {{start: {2}/West/W1, round: [{2}/West/W1, {2}/West/W2], calm: template:creatures/bess_calm}}
- name: Keeper{0}
  template: creatures/keeper
  position: [5, 0, {1}]
  with: {{start: {2}/East/E1}}
)",
                       home, 20 * home, house);
    }
    sandbox.Load(yaml);
    sandbox.Resolve<ISettings>()->SetDifficultyMode(Tolbarrows::Data::DifficultyMode::Medium);
    sandbox.Resolve<IZonesDataProvider>()->OnStartGame();
    CancellationSource source;
    for (const Ref<MainEnemyAI>& ai : Scenes::FindAll<MainEnemyAI>())
        sandbox.Await(ai->StartAI(source.Token()));
    sandbox.Run(5);
    for (auto _ : state)
        sandbox.RunFrames(1);
    state.counters["creatures"] = creatures;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithTheYardsCreatures)->Arg(4)->Arg(32)->Unit(benchmark::kMicrosecond);

} // namespace
