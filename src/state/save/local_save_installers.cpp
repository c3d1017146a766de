/*
 * Binds each local-save interface to a component found on a template scene object, as one eager
 * instance. The plain installer binds the reader, writer and remover; the derived one runs it
 * first and then adds the module manager and the services, so the store's bindings come first.
 */
#include "state/save/local_save_installers.h"

namespace Tolbarrows::Core::Installers {

namespace {

/// The component of that class on a template, so that the binding serves it.
template <class T>
Ref<Object> ServingComponent(const Ref<SceneObject>& original) {
    // Looked up during installation, so a template without the component stops it at once with an
    // error naming both. The template reference itself must be set.
    const Ref<T> component = original->Find<T>();
    if (!component)
        throw std::runtime_error("The template " + original->Name() + " has no " + TypeName(typeid(T)));
    return component;
}

} // namespace

void GameModuleFileSave::InstallBindings(Container& container) {
    container.Bind<ILocalDataIOReader>().FromTemplate(ServingComponent<LocalDataReaderBase>(dataReader)).Eager();
    container.Bind<ILocalDataIOWriter>().FromTemplate(ServingComponent<LocalDataWriterBase>(dataWriter)).Eager();
    container.Bind<ILocalDataIORemover>().FromTemplate(ServingComponent<LocalDataRemoverBase>(dataRemover)).Eager();
}

void GameModuleFileSaveLocalData::InstallBindings(Container& container) {
    // The override replaces the base method, so without this call the reader, writer and remover
    // would stay unbound.
    GameModuleFileSave::InstallBindings(container);
    container.Bind<ILocalDataModuleManager>().FromTemplate(ServingComponent<LocalDataModule>(dataModule)).Eager();
    container.Bind<ILocalDataSerializer>().FromTemplate(ServingComponent<LocalDataSerializer>(dataSerializer)).Eager();
    container.Bind<ILocalDataInitializer>()
        .FromTemplate(ServingComponent<LocalDataInitializerBase>(initializeLocalService))
        .Eager();
    container.Bind<ILocalDataEraser>().FromTemplate(ServingComponent<LocalDataEraserBase>(eraserLocalService)).Eager();
    container.Bind<ILocalDataLoader>().FromTemplate(ServingComponent<LocalDataLoaderBase>(loadLocalService)).Eager();
    container.Bind<ILocalDataSaver>().FromTemplate(ServingComponent<LocalDataSaverBase>(saveLocalService)).Eager();
    container.Bind<ILocalDataMerger>().FromTemplate(ServingComponent<LocalDataMergerBase>(mergerLocalService)).Eager();
}

} // namespace Tolbarrows::Core::Installers
