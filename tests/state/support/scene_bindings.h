/*
 * Puts objects that already stand in a test's scene into the container under their interfaces, so
 * that injected code works on the same instances the test inspects. A reference left empty adds no
 * binding, which lets a scene carry only the services it needs.
 */
#pragma once

#include "state/chapter_save/chapter_save.h"
#include "state/economy/economy.h"
#include "state/progression/game_progress.h"
#include "state/settings/settings.h"
#include "state/support/app_doubles.h"

namespace Testing {

/// Binds the services that a test's scene holds itself, and with `appDoubles` the stand-ins of the services that other
/// parts of the game provide.
class SceneBindings final : public Installer {
public:
    COMPONENT(SceneBindings, Installer, FIELD(settings), FIELD(progress), FIELD(economy), FIELD(dataManager),
              FIELD(appDoubles));
    Ref<SceneObject> settings;
    Ref<SceneObject> progress;
    Ref<SceneObject> economy;
    Ref<SceneObject> dataManager;
    // Off by default, so a scene that binds these four services in another way does not get them
    // twice.
    bool appDoubles = false;

    void InstallBindings(Container& container) override {
        using namespace Tolbarrows::Data;
        // One instance serves both interfaces, so a write made through one raises its save request
        // on the other.
        if (settings)
            container.Bind<ISettings, IPersistentDataSaver>().FromInstance(settings->Find<Settings>());
        if (progress)
            container.Bind<IGameProgressService>().FromInstance(progress->Find<GameProgressService>());
        if (economy)
            container.Bind<IEconomy>().FromInstance(economy->Find<Economy>());
        if (dataManager)
            container.Bind<IDataManager>().FromInstance(dataManager->Find<DataManager>());
        if (appDoubles) {
            container.Bind<ILocalizationService>().To<TwoLanguages>();
            container.Bind<IAudioProvider>().To<RecordingAudio>();
            container.Bind<ITimeAdapter>().To<GameTime>();
            container.Bind<Tolbarrows::Views::ISceneTransitionView>().To<TitleBoard>();
        }
    }
};

} // namespace Testing
