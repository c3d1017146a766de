#pragma once

#include "ai/support/enemy_world.h"
#include "app/services/cancellation.h"
#include "state/api/progression.h"
#include "state/events/checkable_events.h"

namespace Testing {

/// Lives that the test starts.
class LivesByHand final : public Service, public virtual IGameProgressService {
public:
    Ref<IGameProgressItem> CurrentGame() const override { return {}; }
    void InitializeGame(CancellationToken) override {}
    Task<> OnStartLocation(Location, CancellationToken) override { co_return; }
    void OnStartNewDay() override { OnNewLifeStarts(); }
};

/// A level without views or texts, for the refusal lines and guns that ask for them.
class NoCanvas final : public Service, public NullCanvasRoot {};
class NoTexts final : public Service, public NullLocalizationService {};

/// The enemy world with the checkable events, lives and a factory that injects its copies: what the yard's creatures
/// and the keeper need besides.
class KennelBindings final : public EnemyWorldBindings {
public:
    COMPONENT(KennelBindings, EnemyWorldBindings);

    void InstallBindings(Container& container) override {
        EnemyWorldBindings::InstallBindings(container);
        container.Bind<ICheckableEventsProvider>().To<::Tolbarrows::Data::CheckableEventsProvider>();
        container.Bind<IGameProgressService>().To<LivesByHand>();
        container.Bind<ITolbarrowsFactory>().To<FactoryDI>();
    }
};

/// An empty yard: the bindings, the settings and the floor.
inline const std::string yardYaml = R"(
- {name: Bindings, components: [{KennelBindings: {player: /Player, settings: /Settings}}]}
- name: Settings
  components: [{Settings: {intLabelProperties: [{label: Difficulty}]}}]
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [30, 1, 30]}}]
)";

} // namespace Testing
