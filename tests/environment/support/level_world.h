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

/// Text settings kept in memory, and the difficulty a test chooses.
class LevelTestSettings final : public Service, public NullSettings {
public:
    std::map<std::string, std::string> texts;
    ::Tolbarrows::Data::DifficultyMode difficulty = ::Tolbarrows::Data::DifficultyMode::Easy;

    void UpdateSettings(std::string value, std::string label) override { texts[label] = std::move(value); }
    using NullSettings::UpdateSettings;
    std::string GetStringProperty(std::string label) const override {
        const auto found = texts.find(label);
        return found == texts.end() ? std::string() : found->second;
    }
    ::Tolbarrows::Data::DifficultyMode DifficultyMode() const override { return difficulty; }
};

/// Translations that show their key in brackets.
class LevelTestLocalization final : public Service, public NullLocalizationService {
public:
    std::string GetLocalizedText(std::string key) override { return "[" + key + "]"; }
};

/// Sounds that play nowhere.
class LevelTestAudio final : public Service, public NullAudioProvider {};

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
        container.Bind<ISettings>().To<LevelTestSettings>();
        container.Bind<ILocalizationService>().To<LevelTestLocalization>();
        container.Bind<IAudioProvider>().To<LevelTestAudio>();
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
