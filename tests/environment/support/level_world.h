#pragma once

#include "ai/zones/zones.h"
#include "app/api/session.h"
#include "app/null_services.h"
#include "app/services/cancellation.h"
#include "app/services/time_adapter.h"
#include "state/events/checkable_events.h"
#include "support/engine_test.h"

namespace Testing {

/// A player that only the trigger volumes' tests need: its presence on a collider.
class LevelTestPlayer final : public Component, public NullPlayer {
public:
    COMPONENT(LevelTestPlayer, Component);
};

/// An enemy brain whose presence marks an enemy.
class LevelTestEnemy final : public Component, public NullAI {
public:
    COMPONENT(LevelTestEnemy, Component);
};

/// The level services of the environment's components: the shipped noise manager and restarter, and the rest plain.
class LevelTestInstaller final : public Installer {
    Ref<SceneObject> noiseManager;
    Ref<SceneObject> gameRestarter;

public:
    COMPONENT(LevelTestInstaller, Installer, FIELD(noiseManager), FIELD(gameRestarter));
    void InstallBindings(Container& container) override {
        container.Bind<ILocationsManager>().To<BasicLocationsManager>();
        container.Bind<INoiseManager>().FromTemplate(noiseManager);
        container.Bind<IGameRestarter>().FromTemplate(gameRestarter);
        container.Bind<ITimeAdapter>().To<BasicTimeAdapter>();
        container.Bind<ICancellationTokenProvider>().To<MainCancellationTokenProvider>();
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>().Eager();
        container.Bind<IPersistentCheckableEventsProvider>().To<PersistentCheckableEventsProvider>().Eager();
    }
};

/// A level scene on the real physics with the environment's services.
class LevelTest : public EngineTest {
protected:
    static constexpr const char* services = R"(
- name: Installers
  components:
    - LevelTestInstaller: {noiseManager: template:environment/noise_manager, gameRestarter: template:services/game_restarter}
)";

    void LoadLevel(const std::string& yaml) { Load(services + yaml); }
    Ref<ICheckableSimpleEvent> Event(const std::string& name) {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name);
    }
    bool Achieved(const std::string& name) { return Event(name)->Achieved(); }
};

} // namespace Testing
