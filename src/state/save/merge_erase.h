#pragma once

#include "liveops/api/cloud.h"
#include "state/save/local_data_lifecycle.h"

namespace Tolbarrows::Data::Local {

/// Exchanges the save with an outside copy as nested maps of labels (not full labels) and values.
class LocalDataMergerBase : public Component, public virtual ILocalDataMerger {
public:
    COMPONENT(LocalDataMergerBase, Component, SERVICE(logger));

    void MergeLocalData(LocalDataDictionary data) override;
    LocalDataDictionary UpdateLocalDataParametersAndGetDictionary() override = 0;

protected:
    Ref<IQLogger> logger;

    virtual void Merge(const LocalDataDictionary& data) = 0;
    /// Throws `std::invalid_argument` for a value that does not fit its node; what was merged before stays.
    void MergeData(const LocalDataDictionary::value_type& entry, LocalSaveData& saveData,
                   const LocalDataNodes* containerToMerge);
    LocalDataDictionary UpdateLocalDataParametersAndGetDictionary(const LocalSaveData& saveData);
};

/// Merges into every module; describes the first only.
class SingleModuleLocalDataMerger final : public LocalDataMergerBase {
public:
    COMPONENT(SingleModuleLocalDataMerger, LocalDataMergerBase, SERVICE(localDataModuleManager));

    LocalDataDictionary UpdateLocalDataParametersAndGetDictionary() override;

protected:
    void Merge(const LocalDataDictionary& data) override;

private:
    Ref<ILocalDataModuleManager> localDataModuleManager;
};

/// Removes the stored form of every module; the values in memory stay.
class ILocalDataEraser : public virtual Object {
public:
    Event<> OnErase;

    /// True when every removal finished without error.
    virtual bool EraseLocalData() = 0;
};

class LocalDataEraserBase : public Component, public virtual ILocalDataEraser {
public:
    COMPONENT(LocalDataEraserBase, Component, SERVICE(dataManager));

    bool EraseLocalData() override;

protected:
    Ref<ILocalDataIORemover> dataManager;

    virtual void Erase() = 0;
    void Erase(const LocalSaveData& saveData) { dataManager->Erase(saveData.saveDataModuleName); }
};

class SingleModuleLocalDataEraser final : public LocalDataEraserBase {
public:
    COMPONENT(SingleModuleLocalDataEraser, LocalDataEraserBase, SERVICE(localDataModuleManager));

protected:
    void Erase() override;

private:
    Ref<ILocalDataModuleManager> localDataModuleManager;
};

class OnEraseConsequence : public Component {
public:
    COMPONENT(OnEraseConsequence, Component, SERVICE(eraserService));

protected:
    Ref<ILocalDataEraser> eraserService;

    void Awake() override { eraserService->OnErase.Subscribe(this, &OnEraseConsequence::DoOnEraseData); }
    virtual void DoOnEraseData() = 0;
};

/// Keeps the saver from writing the erased values back when it is disabled; explicit saves still write.
class DisableLocalDataSaverOnErase final : public OnEraseConsequence {
public:
    COMPONENT(DisableLocalDataSaverOnErase, OnEraseConsequence, FIELD(localDataSaver));

protected:
    void DoOnEraseData() override { localDataSaver->SetServiceState(false); }

private:
    Ref<Saver::LocalDataSaverBase> localDataSaver;
};

/// Erases the cloud copy, then the local data. Nothing awaits it; a button calls it.
class EraseLocalAndCloudData final : public Component {
public:
    COMPONENT(EraseLocalAndCloudData, Component, SERVICE(cloudEraser), SERVICE(storageManager),
              SERVICE(localDataEraser), OPTIONAL_SERVICE(localDataSaver), OPERATION(Erase));

    void Erase() { Detach(EraseAll()); }

private:
    Ref<ICloudEraser> cloudEraser;
    Ref<ICloudStorageManager> storageManager;
    Ref<ILocalDataEraser> localDataEraser;
    // Held as the designers wired it; the erase does not use it.
    Ref<ILocalDataSaver> localDataSaver;

    Task<> EraseAll();
};

} // namespace Tolbarrows::Data::Local
