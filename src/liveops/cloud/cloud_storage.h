#pragma once

#include "liveops/api/cloud.h"
#include "liveops/api/remote_config.h"

namespace Tolbarrows::Data::Cloud {

/// The cloud save as JSON: leaves as values, inner nodes as objects, in label order.
std::string CloudDictionaryToJson(const CloudDictionary& data);

/// Names the player's cloud record (the device identifier) and keeps its save version in the local save. Ready once
/// the cloud start-up succeeded.
class CloudStorageManagerBase : public Component,
                                public virtual ICloudStorageManager,
                                public virtual ICloudStorageCallbacks {
public:
    COMPONENT(CloudStorageManagerBase, Component, FIELD(localSaveVersionParameter), OPTIONAL_SERVICE(cloudInitializer),
              OPTIONAL_SERVICE(cloudSaver));

    std::string SaveVersionParameter_Name() const override;
    std::string ID() override;
    int SaveVersion() const override;
    bool IsInitialized() const override { return initialized; }
    void MergeVersion(int version) override;

protected:
    void Start() override;

private:
    bool initialized = false;
    std::string id;
    Ref<LocalDataParameterIntAsset> localSaveVersionParameter;
    Ref<ICloudInitializer> cloudInitializer;
    Ref<ICloudSaver> cloudSaver;
};

/// The upload flow and its events; a subclass stores in its backend.
class CloudSaverBase : public Component, public virtual ICloudSaver {
public:
    COMPONENT(CloudSaverBase, Component, FIELD(legacySignUp), SERVICE(storageManager), SERVICE(qLogger));

    CloudDictionary& LastDataToBeSaved() override { return lastDataToBeSaved; }
    void SetLastDataToBeSaved(CloudDictionary data) override { lastDataToBeSaved = std::move(data); }
    bool SaveDataOnExit() const override { return saveDataOnExit; }
    void SetSaveDataOnExit(bool value) override { saveDataOnExit = value; }
    Task<bool> SaveData() override;
    Task<bool> SaveData(CloudDictionary dataToSave) override;
    Task<bool> SignUp() override;

    /// The document `SignUp` stores.
    CloudDictionary SignUpDocument() const;

protected:
    CloudDictionary lastDataToBeSaved;
    bool saveDataOnExit = true;
    bool legacySignUp = false;
    Ref<ICloudStorageManager> storageManager;
    Ref<IQLogger> qLogger;

    virtual Task<bool> SaveDataSDK(CloudDictionary data, std::string user) = 0;

private:
    Task<bool> Report(bool saved);
};

/// The download flow; no loader of a backend exists yet, so the game never reads its cloud copy back.
template <class T>
class CloudLoaderBase : public Component, public virtual ICloudLoader<T> {
public:
    DESCRIBE(Component, SERVICE(qLogger));

    const CloudDictionary& ContentDictionary() const override { return contentDictionary; }
    Task<bool> LoadData(std::string dataName) override {
        const bool loaded = co_await LoadDataSDK(std::move(dataName));
        this->OnUserDataLoaded(loaded);
        co_return loaded;
    }

protected:
    CloudDictionary contentDictionary;
    Ref<IQLogger> qLogger;

    virtual Task<bool> LoadDataSDK(std::string dataName) = 0;
};

/// The erase flow and its events; a subclass erases in its backend.
class CloudEraserBase : public Component, public virtual ICloudEraser {
public:
    COMPONENT(CloudEraserBase, Component, SERVICE(qLogger));

    Task<bool> EraseData(std::string dataName) override;

protected:
    Ref<IQLogger> qLogger;

    virtual Task<bool> EraseDataSDK(std::string dataName) = 0;
};

/// A typed record of the store, built from its dictionary by a subclass.
class CloudDataPackage : public virtual ICloudDataPackage {
public:
    int Version() const override { return version; }
    void SetVersion(int value) { version = value; }
    const CloudDictionary& ContentDictionary() const override { return contentDictionary; }
    bool HasKey(std::string_view key) const override { return contentDictionary.contains(std::string(key)); }

    virtual void InitializeData() = 0;

protected:
    CloudDictionary contentDictionary;
    int version = 0;
};

/// Uploads when the storage manager is ready to save and the local save has changed. `IsDirty` is cleared only
/// after a successful upload, and after a failed one the next ready event uploads again, changed or not.
class SaveLoadDataIntermediaryService final : public virtual ISaveLoadDataIntermediaryService {
public:
    SaveLoadDataIntermediaryService(Ref<ICloudStorageCallbacks> storageCallbacks, Ref<ICloudSaver> cloudSaver,
                                    Ref<ILocalDataSaver> localDataSaver, Ref<IQLogger> qLogger);

    void Initialize() override;

private:
    Ref<ICloudStorageCallbacks> storageCallbacks;
    Ref<ICloudSaver> cloudSaver;
    Ref<ILocalDataSaver> localDataSaver;
    Ref<IQLogger> qLogger;
    bool uploadFailed = false;

    void OnCloudSave() { Detach(Upload()); }
    Task<> Upload();
};

/// Runs on the loader's data event, without being awaited.
template <class T>
class OnReceiveCloudData : public Component {
public:
    DESCRIBE(Component, SERVICE(cloudLoader));

protected:
    Ref<ICloudLoader<T>> cloudLoader;

    void Awake() override {
        cloudLoader->OnReceiveDataEvent.Subscribe(this, [this](T data) { Detach(OnReceiveData(std::move(data))); });
    }
    virtual Task<> OnReceiveData(T data) = 0;
};

/// Refreshes the `ICloudMergeable` on its object after each successful load.
template <class T>
class RefreshMergeableOnCloudDataLoaded : public Component {
public:
    DESCRIBE(Component, SERVICE(cloudLoader), FIELD(refreshDataOnRetrieveFromCloud),
             FIELD(refreshDataOnMergeFromCloud));

protected:
    Ref<ICloudMergeable> mergeable;
    Ref<ICloudLoader<T>> cloudLoader;
    bool refreshDataOnRetrieveFromCloud = true;
    // Not consulted.
    bool refreshDataOnMergeFromCloud = true;

    void Awake() override {
        mergeable = this->Owner().template Find<ICloudMergeable>();
        if (mergeable && refreshDataOnRetrieveFromCloud)
            cloudLoader->OnUserDataLoaded.Subscribe(this, [this](bool loaded) {
                if (loaded && mergeable)
                    mergeable->Refresh();
            });
    }
};

} // namespace Tolbarrows::Data::Cloud
