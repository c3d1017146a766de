/*
 * Runs the local save through three phases, initialise, load and save, each raising events around
 * its own work. Small components subscribe in Awake and do the steps between: after initialising
 * comes the load, the load event deserialises the modules, and the before-save event serialises
 * them. The first start of an installation also saves from within the load event. A save made
 * before initialisation loads first, and a shared counter keeps that load from starting another
 * save.
 */
#include "state/save/local_data_lifecycle.h"

#include "state/save/cripto_save_load.h"

#include "platform/core/build_info.h"

namespace Tolbarrows::Data::Local::Initializer {

void LocalDataInitializerBase::Initialization() {
    OnInitializeEvent();
    // Set before Initialize and the after-event, so a save begun from either finds the flag true
    // and does not load first. Handlers of OnInitializeEvent still see false the first time.
    m_initialized = true;
    Initialize();
    OnAfterInitializeEvent();
}

void InitializeLocalDataOnStart::Start() {
    Log::Info("(1) Initialize Local Data!");
    localDataInitializer->Initialization();
}

void OnInitializeConsequence::Awake() {
    localDataInitializer->OnInitializeEvent.Subscribe(this, &OnInitializeConsequence::DoOnInitializeLocalData);
}

void OnAfterInitializeConsequence::Awake() {
    localDataInitializer->OnAfterInitializeEvent.Subscribe(this,
                                                           &OnAfterInitializeConsequence::DoOnAfterInitializeEvent);
}

} // namespace Tolbarrows::Data::Local::Initializer

namespace Tolbarrows::Data::Local::Loader {

namespace {

// A count rather than a flag, so that when marks nest, the end of the inner one does not clear the
// outer.
int beforeSaveLoads = 0;

/// Marks a load that a save starts, so that the load does not start a save of its own.
class BeforeSaveLoad {
public:
    BeforeSaveLoad() { ++beforeSaveLoads; }
    ~BeforeSaveLoad() { --beforeSaveLoads; }
    // A copy would lower the count without having raised it.
    BeforeSaveLoad(const BeforeSaveLoad&) = delete;
    BeforeSaveLoad& operator=(const BeforeSaveLoad&) = delete;
};

// Loading does not mark the initializer as initialised, so each save made before Initialization()
// loads again.
void LoadBeforeSave(const Ref<ILocalDataInitializer>& initializer, const Ref<ILocalDataLoader>& loader,
                    const Ref<IQLogger>& logger) {
    if (initializer->Initialized())
        return;
    logger->LogWithTitle("LOCAL SAVE", "Initialize data", LoggerColor::WHITE);
    const BeforeSaveLoad marker;
    loader->LoadLocalData();
}

} // namespace

bool LoadingBeforeSave() {
    return beforeSaveLoads > 0;
}

void LocalDataLoaderBase::LoadLocalData() {
    try {
        qLogger->LogWithTitle("LOCAL SAVE", "Load data", LoggerColor::WHITE);
        OnBeforeLoadEvent();
        Load();
        OnLoadEvent();
        // Set between the two events: after-load listeners already see Loaded() as true, while a
        // failed read or deserialisation leaves it as it was.
        loaded = true;
        OnAfterLoadEvent();
    } catch (...) {
        // Because the exception stops here, a save that needed this load still goes on.
        Log::CurrentException(this);
    }
}

std::optional<LocalSaveData> LocalDataLoaderBase::Load(const LocalSaveData& saveData) {
    return dataIOReader->Load(saveData.saveDataModuleName);
}

void SingleModuleLocalDataLoader::Load() {
    const List<LocalSaveData> saveDatas = localDataModuleManager->SaveDatas();
    // The base name is spelled out because this class's own Load() hides the overload that takes a
    // record. A module with nothing stored keeps its present lists. The update relies on
    // serializedData being shared with the manager's records, since saveDatas is a local list.
    for (const LocalSaveData& record : saveDatas)
        if (const std::optional<LocalSaveData> stored = LocalDataLoaderBase::Load(record))
            // The name and the tree stay: a stored name would move the file, and a new tree would lose the leaves
            // that listeners already hold.
            record.serializedData->TakeListsOf(*stored->serializedData);
}

void OnBeforeLoadLocalDataConsequence::Awake() {
    loadLocalDataService->OnBeforeLoadEvent.Subscribe(this,
                                                      &OnBeforeLoadLocalDataConsequence::DoOnBeforeLoadConsequence);
}

void OnLoadLocalDataConsequence::Awake() {
    loadLocalDataService->OnLoadEvent.Subscribe(this, &OnLoadLocalDataConsequence::DoOnLoadConsequence);
}

void OnAfterLoadLocalDataConsequence::Awake() {
    loadLocalDataService->OnAfterLoadEvent.Subscribe(this, &OnAfterLoadLocalDataConsequence::DoOnAfterLoadConsequence);
}

void SaveAllLocalDataOnLoad::DoOnLoadConsequence() {
    // Every module is deserialised before the save below, because that save covers all of them.
    for (const LocalSaveData& record : localDataModuleManager->SaveDatas())
        localDataSerializer->DeserializeData(*record.serializedData);
    // Without the second test, a save before initialisation would never end: it loads, the load
    // would save, and that save would load again. With it, the count is 1 during the load, no
    // inner save starts, and the outer save does the writing.
    if (!CriptoSaveLoad::Encrypted() && !LoadingBeforeSave())
        saveLocalDataService->SaveLocalData();
}

void SaveLocalDataOnLoad::DoOnLoadConsequence() {
    localDataSerializer->DeserializeData(*localSaveData.serializedData);
    if (!CriptoSaveLoad::Encrypted() && !LoadingBeforeSave())
        saveLocalDataService->SaveLocalData();
}

} // namespace Tolbarrows::Data::Local::Loader

namespace Tolbarrows::Data::Local::Saver {

void LocalDataSaverBase::Awake() {
    localDataWriter->OnIsDirty.Subscribe(this, &LocalDataSaverBase::DoOnDirty);
}

void LocalDataSaverBase::OnDisable() {
    // Unsubscribing comes first, so the closing save no longer changes isDirty through the
    // writer's event.
    if (localDataWriter)
        localDataWriter->OnIsDirty.Unsubscribe(this, &LocalDataSaverBase::DoOnDirty);
    // canSave starts false, so a saver disabled before SetServiceState(true) writes nothing here.
    if (canSave && forceSaveOnDisable)
        SaveLocalData();
}

// The order matters: before-save handlers fill the written lists, save handlers stamp their
// values, and only then does the writer run. Unlike a load, an exception here reaches the caller.
void LocalDataSaverBase::SaveLocalData() {
    qLogger->LogWithTitle("LOCAL SAVE", "Save data", LoggerColor::WHITE);
    OnBeforeSaveEvent();
    OnSaveEvent();
    Save();
}

void SingleModuleLocalDataSaver::Save() {
    // The module name is the file name or key, so names have to be unique or one module overwrites
    // another.
    for (const LocalSaveData& record : localDataModuleManager->SaveDatas())
        LocalDataSaverBase::Save(record);
}

void OnBeforeSaveLocalDataConsequence::Awake() {
    savePersistanteService->OnBeforeSaveEvent.Subscribe(this,
                                                        &OnBeforeSaveLocalDataConsequence::DoOnBeforeSaveConsequence);
}

void OnSaveLocalDataConsequence::Awake() {
    savePersistanteService->OnSaveEvent.Subscribe(this, &OnSaveLocalDataConsequence::DoOnSaveConsequence);
}

void LoadAllLocalDataBeforeSave::DoOnBeforeSaveConsequence() {
    // The load has to come before serialising: the serializer writes back loaded leaves that
    // nobody has asked for yet, and without the load those values would be missing from the new
    // save.
    Loader::LoadBeforeSave(initializerLocalDataService, loadLocalDataService, qLogger);
    for (const LocalSaveData& record : localDataModuleManager->SaveDatas()) {
        // The tree is passed by non-const reference and record is const, hence the local copy.
        LocalSaveData live = record;
        persistentDataSerializer->SerializeData(live.storedData, *live.serializedData);
    }
}

void SerializeLocalDataBeforeSave::DoOnBeforeSaveConsequence() {
    Loader::LoadBeforeSave(initializerLocalDataService, loadLocalDataService, qLogger);
    persistentDataSerializer->SerializeData(localSaveData.storedData, *localSaveData.serializedData);
}

void SetGameVersionLocalDataParameterModifierOnSave::ModifyParameter() {
    localDataParameter->SetValue(BuildInfo::Version(), notify);
}

} // namespace Tolbarrows::Data::Local::Saver
