#pragma once

#include "state/save/merge_erase.h"

namespace Tolbarrows::Core::Installers {

/// Binds the store: the reader, writer and remover of the templates' components, each one eager instance.
class GameModuleFileSave : public Installer {
public:
    COMPONENT(GameModuleFileSave, Installer, FIELD(dataReader), FIELD(dataWriter), FIELD(dataRemover));

    void InstallBindings(Container& container) override;

protected:
    Ref<SceneObject> dataReader;
    Ref<SceneObject> dataWriter;
    Ref<SceneObject> dataRemover;
};

/// The store and every local-save service, in the order the start-up relies on.
class GameModuleFileSaveLocalData final : public GameModuleFileSave {
public:
    COMPONENT(GameModuleFileSaveLocalData, GameModuleFileSave, FIELD(dataModule), FIELD(dataSerializer),
              FIELD(loadLocalService), FIELD(saveLocalService), FIELD(mergerLocalService),
              FIELD(initializeLocalService), FIELD(eraserLocalService));

    void InstallBindings(Container& container) override;

private:
    Ref<SceneObject> dataModule;
    Ref<SceneObject> dataSerializer;
    Ref<SceneObject> loadLocalService;
    Ref<SceneObject> saveLocalService;
    Ref<SceneObject> mergerLocalService;
    Ref<SceneObject> initializeLocalService;
    Ref<SceneObject> eraserLocalService;
};

} // namespace Tolbarrows::Core::Installers
