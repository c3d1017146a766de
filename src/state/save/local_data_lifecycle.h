#pragma once

#include "state/save/local_data_io.h"

namespace Tolbarrows::Data::Local::Initializer {

/// Starts the local save. `Initialized` is true from the middle of the first `Initialization()` on, for good.
class LocalDataInitializerBase : public Component, public virtual ILocalDataInitializer {
public:
    COMPONENT(LocalDataInitializerBase, Component);

    bool Initialized() const override { return m_initialized; }
    void Initialization() override;

protected:
    virtual void Initialize() = 0;
    /// Nothing calls it.
    LocalSaveData Init(const LocalSaveData&) { return {}; }

private:
    bool m_initialized = false;
};

class DummyLocalDataInitializer final : public LocalDataInitializerBase {
public:
    COMPONENT(DummyLocalDataInitializer, LocalDataInitializerBase);

protected:
    void Initialize() override {}
};

/// Starts its initializer in the first frame.
class InitializeLocalDataOnStart final : public Component {
public:
    COMPONENT(InitializeLocalDataOnStart, Component, FIELD(localDataInitializer));

protected:
    void Start() override;

private:
    Ref<LocalDataInitializerBase> localDataInitializer;
};

class OnInitializeConsequence : public Component {
public:
    COMPONENT(OnInitializeConsequence, Component, SERVICE(localDataInitializer));

protected:
    Ref<ILocalDataInitializer> localDataInitializer;

    void Awake() override;
    virtual void DoOnInitializeLocalData() = 0;
};

class OnAfterInitializeConsequence : public Component {
public:
    COMPONENT(OnAfterInitializeConsequence, Component, SERVICE(localDataInitializer));

protected:
    Ref<ILocalDataInitializer> localDataInitializer;

    void Awake() override;
    virtual void DoOnAfterInitializeEvent() = 0;
};

class LoadLocalDataOnAfterInitialize final : public OnAfterInitializeConsequence {
public:
    COMPONENT(LoadLocalDataOnAfterInitialize, OnAfterInitializeConsequence, SERVICE(localDataLoader));

protected:
    void DoOnAfterInitializeEvent() override { localDataLoader->LoadLocalData(); }

private:
    Ref<ILocalDataLoader> localDataLoader;
};

} // namespace Tolbarrows::Data::Local::Initializer

namespace Tolbarrows::Data::Local::Loader {

/// Runs the whole load at once: before-load, the reads, load (deserialise), after-load (listeners). An exception ends
/// that load and is logged; it does not reach the caller.
class LocalDataLoaderBase : public Component, public virtual ILocalDataLoader {
public:
    COMPONENT(LocalDataLoaderBase, Component, SERVICE(qLogger), SERVICE(dataIOReader));

    void LoadLocalData() override;
    bool Loaded() const override { return loaded; }

protected:
    Ref<IQLogger> qLogger;
    Ref<ILocalDataIOReader> dataIOReader;
    bool loaded = false;

    virtual void Load() = 0;
    std::optional<LocalSaveData> Load(const LocalSaveData& saveData);
};

/// Takes the stored lists into each module; the module keeps its designer's name and its live tree.
class SingleModuleLocalDataLoader final : public LocalDataLoaderBase {
public:
    COMPONENT(SingleModuleLocalDataLoader, LocalDataLoaderBase, SERVICE(localDataModuleManager));

protected:
    void Load() override;

private:
    Ref<ILocalDataModuleManager> localDataModuleManager;
};

class OnBeforeLoadLocalDataConsequence : public Component {
public:
    COMPONENT(OnBeforeLoadLocalDataConsequence, Component, SERVICE(loadLocalDataService));

protected:
    Ref<ILocalDataLoader> loadLocalDataService;

    void Awake() override;
    virtual void DoOnBeforeLoadConsequence() = 0;
};

class OnLoadLocalDataConsequence : public Component {
public:
    COMPONENT(OnLoadLocalDataConsequence, Component, SERVICE(loadLocalDataService));

protected:
    Ref<ILocalDataLoader> loadLocalDataService;

    void Awake() override;
    virtual void DoOnLoadConsequence() = 0;
};

class OnAfterLoadLocalDataConsequence : public Component {
public:
    COMPONENT(OnAfterLoadLocalDataConsequence, Component, SERVICE(loadLocalDataService));

protected:
    Ref<ILocalDataLoader> loadLocalDataService;

    void Awake() override;
    virtual void DoOnAfterLoadConsequence() = 0;
};

/// Deserialises every module; on the first start of an installation it then saves, so the files take the new key.
/// It starts no save from a load that a save itself began.
class SaveAllLocalDataOnLoad final : public OnLoadLocalDataConsequence {
public:
    COMPONENT(SaveAllLocalDataOnLoad, OnLoadLocalDataConsequence, SERVICE(localDataModuleManager),
              SERVICE(localDataSerializer), SERVICE(saveLocalDataService));

protected:
    void DoOnLoadConsequence() override;

private:
    Ref<ILocalDataModuleManager> localDataModuleManager;
    Ref<ILocalDataSerializer> localDataSerializer;
    Ref<ILocalDataSaver> saveLocalDataService;
};

/// The same for one designer-set module record.
class SaveLocalDataOnLoad final : public OnLoadLocalDataConsequence {
public:
    COMPONENT(SaveLocalDataOnLoad, OnLoadLocalDataConsequence, FIELD(localSaveData), SERVICE(localDataSerializer),
              SERVICE(saveLocalDataService));

protected:
    void DoOnLoadConsequence() override;

private:
    LocalSaveData localSaveData;
    Ref<ILocalDataSerializer> localDataSerializer;
    Ref<ILocalDataSaver> saveLocalDataService;
};

/// True while a save runs the load it needs first.
bool LoadingBeforeSave();

} // namespace Tolbarrows::Data::Local::Loader

namespace Tolbarrows::Data::Local::Saver {

/// Announces and writes a save. `canSave` only gates the save made when the saver is disabled.
class LocalDataSaverBase : public Component, public virtual ILocalDataSaver {
public:
    COMPONENT(LocalDataSaverBase, Component, FIELD(forceSaveOnDisable), SERVICE(qLogger), SERVICE(localDataWriter));

    bool IsDirty() const override { return isDirty; }
    void SetIsDirty(bool dirty) override { isDirty = dirty; }
    void SaveLocalData() override;
    virtual void DoOnDirty(bool dirty) { isDirty = dirty; }
    void SetServiceState(bool state) { canSave = state; }
    bool CanSave() const { return canSave; }

protected:
    bool forceSaveOnDisable = true;
    Ref<IQLogger> qLogger;
    Ref<ILocalDataIOWriter> localDataWriter;

    void Awake() override;
    void OnDisable() override;
    virtual void Save() = 0;
    void Save(const LocalSaveData& saveData) { localDataWriter->Save(saveData, saveData.saveDataModuleName); }

private:
    bool isDirty = false;
    bool canSave = false;
};

class SingleModuleLocalDataSaver final : public LocalDataSaverBase {
public:
    COMPONENT(SingleModuleLocalDataSaver, LocalDataSaverBase, SERVICE(localDataModuleManager));

protected:
    void Save() override;

private:
    Ref<ILocalDataModuleManager> localDataModuleManager;
};

class OnBeforeSaveLocalDataConsequence : public Component {
public:
    COMPONENT(OnBeforeSaveLocalDataConsequence, Component, SERVICE(savePersistanteService));

protected:
    Ref<ILocalDataSaver> savePersistanteService;

    void Awake() override;
    virtual void DoOnBeforeSaveConsequence() = 0;
};

class OnSaveLocalDataConsequence : public Component {
public:
    COMPONENT(OnSaveLocalDataConsequence, Component, SERVICE(savePersistanteService));

protected:
    Ref<ILocalDataSaver> savePersistanteService;

    void Awake() override;
    virtual void DoOnSaveConsequence() = 0;
};

/// Loads first when the save is not initialised yet, then serialises every module.
class LoadAllLocalDataBeforeSave final : public OnBeforeSaveLocalDataConsequence {
public:
    COMPONENT(LoadAllLocalDataBeforeSave, OnBeforeSaveLocalDataConsequence, SERVICE(localDataModuleManager),
              SERVICE(persistentDataSerializer), SERVICE(initializerLocalDataService), SERVICE(loadLocalDataService),
              SERVICE(qLogger));

protected:
    void DoOnBeforeSaveConsequence() override;

private:
    Ref<ILocalDataModuleManager> localDataModuleManager;
    Ref<ILocalDataSerializer> persistentDataSerializer;
    Ref<ILocalDataInitializer> initializerLocalDataService;
    Ref<ILocalDataLoader> loadLocalDataService;
    Ref<IQLogger> qLogger;
};

/// The same for one designer-set module record.
class SerializeLocalDataBeforeSave final : public OnBeforeSaveLocalDataConsequence {
public:
    COMPONENT(SerializeLocalDataBeforeSave, OnBeforeSaveLocalDataConsequence, FIELD(localSaveData),
              SERVICE(persistentDataSerializer), SERVICE(initializerLocalDataService), SERVICE(loadLocalDataService),
              SERVICE(qLogger));

protected:
    void DoOnBeforeSaveConsequence() override;

private:
    LocalSaveData localSaveData;
    Ref<ILocalDataSerializer> persistentDataSerializer;
    Ref<ILocalDataInitializer> initializerLocalDataService;
    Ref<ILocalDataLoader> loadLocalDataService;
    Ref<IQLogger> qLogger;
};

/// Serialises one designer-set module record, whether or not the save is initialised.
class SerializeDataOnBeforeSave final : public OnBeforeSaveLocalDataConsequence {
public:
    COMPONENT(SerializeDataOnBeforeSave, OnBeforeSaveLocalDataConsequence, FIELD(localSaveData),
              SERVICE(localDataSerializer));

protected:
    void DoOnBeforeSaveConsequence() override {
        localDataSerializer->SerializeData(localSaveData.storedData, *localSaveData.serializedData);
    }

private:
    LocalSaveData localSaveData;
    Ref<ILocalDataSerializer> localDataSerializer;
};

/// Stamps a value during every save, after the tree is serialised and before it is written.
template <class T>
class LocalDataParameterModifierOnSave : public OnSaveLocalDataConsequence {
public:
    DESCRIBE(OnSaveLocalDataConsequence, FIELD(localDataParameter), FIELD(notify));

protected:
    Ref<LocalDataParameterAsset<T>> localDataParameter;
    bool notify = false;

    void DoOnSaveConsequence() override { ModifyParameter(); }
    virtual void ModifyParameter() = 0;
};

/// Counts saves.
class AddToLocalDataParameterModifierOnSave final : public LocalDataParameterModifierOnSave<int> {
public:
    COMPONENT(AddToLocalDataParameterModifierOnSave, LocalDataParameterModifierOnSave<int>);

protected:
    void ModifyParameter() override { localDataParameter->SetValue(localDataParameter->GetValue() + 1, notify); }
};

/// Stamps the application's version.
class SetGameVersionLocalDataParameterModifierOnSave final : public LocalDataParameterModifierOnSave<std::string> {
public:
    COMPONENT(SetGameVersionLocalDataParameterModifierOnSave, LocalDataParameterModifierOnSave<std::string>);

protected:
    void ModifyParameter() override;
};

} // namespace Tolbarrows::Data::Local::Saver
