/*
 * Carries the player's save data to the cloud, erases it there, and binds the cloud services.
 * After a local save, UploadToCloudAfterLocalSave waits a frame and raises the ready-to-save
 * event; the intermediary then uploads if there is something new or the last upload failed. The
 * saver lets the before-save hooks fill its dictionary, sends it as JSON under the storage
 * identifier and reports the result by event. Sign-up and erasing follow the same pattern, with a
 * backend call first and one outcome announced afterwards. The small hook classes attach game code
 * to these events, and the installers at the end create the services.
 */
#include "liveops/cloud/cloud_storage.h"

#include "app/api/process_state.h"
#include "platform/input/device.h"
#include "platform/services/vendor.h"
#include "platform/storage/json.h"

namespace Tolbarrows::Data::Cloud {

namespace {

constexpr std::string_view cloudTitle = "CLOUD";
constexpr std::string_view intermediaryTitle = "SAVE LOAD INTERMEDIARY";

// Turns a node into JSON recursively. A node with a leaf becomes that plain value and its children
// are ignored; a node without one becomes an object, which is {} rather than null when it has no
// children.
Json ValueToJson(const LocalDataValue& value) {
    if (!std::holds_alternative<std::monostate>(value.leaf))
        return std::visit(
            [](const auto& leaf) -> Json {
                // The check above keeps an empty leaf from getting here, but std::visit must
                // compile for each alternative, and this branch gives the empty one a result.
                if constexpr (std::is_same_v<std::decay_t<decltype(leaf)>, std::monostate>)
                    return Json();
                else
                    return Json(leaf);
            },
            value.leaf);
    Json object = Json::MakeObject();
    for (const auto& [label, child] : value.children)
        object.Set(label, ValueToJson(child));
    return object;
}

// The argument's type decides which alternative of the variant is filled, so Leaf(true) and
// Leaf(0) give different kinds of value.
LocalDataValue Leaf(auto value) {
    LocalDataValue node;
    node.leaf = std::move(value);
    return node;
}

} // namespace

// The top level is always an object, so an empty dictionary gives an object without members.
std::string CloudDictionaryToJson(const CloudDictionary& data) {
    Json object = Json::MakeObject();
    for (const auto& [label, value] : data)
        object.Set(label, ValueToJson(value));
    return object.Dump(2);
}

// The storage manager.

std::string CloudStorageManagerBase::SaveVersionParameter_Name() const {
    // A missing asset gives an empty name here, whereas SaveVersion and MergeVersion need the
    // asset to be set.
    return localSaveVersionParameter ? localSaveVersionParameter->ParameterName() : std::string();
}

// The identifier is fetched on the first call and kept, so the records of one run share the same
// key even if this is called before the cloud has started.
std::string CloudStorageManagerBase::ID() {
    if (id.empty())
        id = Identifier::Unique();
    return id;
}

int CloudStorageManagerBase::SaveVersion() const {
    return localSaveVersionParameter->Content();
}

// Replaces the local version with the given one, whether higher or lower; the two are not
// compared.
void CloudStorageManagerBase::MergeVersion(int version) {
    localSaveVersionParameter->SetValue(version, false);
}

void CloudStorageManagerBase::Start() {
    // Both services may be absent. The mark is set by the success event, so it stays unset if that
    // event came before this subscription.
    if (cloudInitializer)
        cloudInitializer->OnInitializeCloudSuccessEvent.Subscribe(this, [this] { initialized = true; });
    // A sign-up stores a fresh document, whose versionSave is 0 in the nested form, so the local
    // version goes back to 0 with it.
    if (cloudSaver)
        cloudSaver->OnSignUpSuccessEvent.Subscribe(this, [this] { MergeVersion(0); });
}

// Saving.

Task<bool> CloudSaverBase::SaveData() {
    // The hooks change lastDataToBeSaved during this event, so it must come before the dictionary
    // is read. With no hooks, the data of the previous save is sent again.
    OnCloudBeforeSaveEvent();
    // SaveDataSDK takes the dictionary by value, so changes made to lastDataToBeSaved during the
    // upload do not reach the record being written.
    co_return co_await Report(co_await SaveDataSDK(lastDataToBeSaved, storageManager->ID()));
}

Task<bool> CloudSaverBase::SaveData(CloudDictionary dataToSave) {
    // Remembered so that a later SaveData without arguments starts from this data. The before-save
    // event is not raised on this path, so the hooks neither replace nor extend what the caller
    // passed.
    lastDataToBeSaved = dataToSave;
    co_return co_await Report(co_await SaveDataSDK(std::move(dataToSave), storageManager->ID()));
}

// Raises one of the two save events and passes the result through, so both SaveData forms announce
// their outcome in the same way.
Task<bool> CloudSaverBase::Report(bool saved) {
    if (saved)
        OnCloudSaveSuccessEvent();
    else
        OnCloudSaveFailureEvent();
    co_return saved;
}

// Builds the first record of a new user. The legacy form is flat, {"registered": true}; the other
// nests registered, versionSave 0 and the application's version under "Config". Code that reads
// the record has to know which form was written.
CloudDictionary CloudSaverBase::SignUpDocument() const {
    if (legacySignUp)
        return {{"registered", Leaf(true)}};
    LocalDataValue config;
    config.children = {
        {"registered", Leaf(true)}, {"versionSave", Leaf(0)}, {"gameVersion", Leaf(Device::ApplicationVersion())}};
    return {{"Config", config}};
}

Task<bool> CloudSaverBase::SignUp() {
    // The document goes straight to the backend: lastDataToBeSaved keeps its content and the
    // before-save hooks do not run.
    CloudDictionary document = SignUpDocument();
    qLogger->LogWithTitle(std::string(cloudTitle), "Signed up", LoggerColor::BLUE);
    const bool saved = co_await SaveDataSDK(std::move(document), storageManager->ID());
    if (saved) {
        // The sign-up event comes first, so the storage manager has set the version back to 0
        // before handlers of the save event run. A sign-up therefore also triggers whatever reacts
        // to ordinary saves.
        OnSignUpSuccessEvent();
        OnCloudSaveSuccessEvent();
    } else {
        OnSignUpFailureEvent();
        OnCloudSaveFailureEvent();
    }
    co_return saved;
}

/// Stores the dictionary as JSON in the backend's record of the user.
class BackendCloudSaver final : public CloudSaverBase {
public:
    COMPONENT(BackendCloudSaver, CloudSaverBase);

protected:
    // The record's key is the storage identifier passed in by the base class, not the user of the
    // anonymous sign-in.
    Task<bool> SaveDataSDK(CloudDictionary data, std::string user) override {
        co_return co_await Vendor::Backend().StoreRecord(std::move(user), CloudDictionaryToJson(data));
    }
};

// Erasing.

Task<bool> CloudEraserBase::EraseData(std::string dataName) {
    // The outcome events come after the backend has answered, so handlers of the success event can
    // rely on the erase having been reported as done.
    if (co_await EraseDataSDK(std::move(dataName))) {
        OnCloudDataEraseSuccessEvent();
        co_return true;
    }
    OnCloudDataEraseFailureEvent();
    co_return false;
}

/// Removes the backend's record; true when it is gone.
class BackendCloudEraser final : public CloudEraserBase {
public:
    COMPONENT(BackendCloudEraser, CloudEraserBase);

protected:
    // The name is used as the record's key. The saver stores under the storage identifier, so that
    // identifier is the name to pass for removing a save.
    Task<bool> EraseDataSDK(std::string dataName) override {
        qLogger->LogWithTitle(std::string(cloudTitle), "Storage - Erase Data", LoggerColor::BLUE);
        co_return co_await Vendor::Backend().EraseRecord(std::move(dataName));
    }
};

// The intermediary.

SaveLoadDataIntermediaryService::SaveLoadDataIntermediaryService(Ref<ICloudStorageCallbacks> storageCallbacks,
                                                                 Ref<ICloudSaver> cloudSaver,
                                                                 Ref<ILocalDataSaver> localDataSaver,
                                                                 Ref<IQLogger> qLogger)
    : storageCallbacks(std::move(storageCallbacks)), cloudSaver(std::move(cloudSaver)),
      localDataSaver(std::move(localDataSaver)), qLogger(std::move(qLogger)) {}

void SaveLoadDataIntermediaryService::Initialize() {
    localDataSaver->OnSaveEvent.Subscribe(this, [] {});
    // Uploads hang on this event and not on the local save itself, which leaves their timing to
    // whoever raises it.
    storageCallbacks->OnReadyToSaveEvent.Subscribe(this, &SaveLoadDataIntermediaryService::OnCloudSave);
}

Task<> SaveLoadDataIntermediaryService::Upload() {
    qLogger->LogWithTitle(std::string(intermediaryTitle), "OnCloudSave", LoggerColor::GREEN);
    // The local writer reports only whether its last write changed the file, so a save with nothing new after a
    // failed upload would read clean: the failure is remembered until an upload succeeds.
    if (!localDataSaver->IsDirty() && !uploadFailed)
        co_return;
    qLogger->LogWithTitle(std::string(intermediaryTitle), "OnCloudSave - Is Dirty", LoggerColor::GREEN);
    // The result replaces the mark of the previous attempt. If a changed save fails to upload, the
    // mark turns true, and the next save uploads even when it changed nothing; a success then sets
    // it back to false.
    uploadFailed = !co_await cloudSaver->SaveData();
    // The local dirty mark is cleared after a successful upload and not before, so a failed one
    // does not pass for data already stored.
    if (!uploadFailed)
        localDataSaver->SetIsDirty(false);
}

/// Uploads after local saves once the cloud has started: it makes the intermediary, then raises the storage
/// manager's ready-to-save event one frame after each local save.
class UploadToCloudAfterLocalSave final : public Component {
    Ref<ICloudInitializer> cloudInitializer;
    Ref<ICloudStorageCallbacks> storageCallbacks;
    Ref<ICloudSaver> cloudSaver;
    Ref<ILocalDataSaver> localDataSaver;
    Ref<IQLogger> qLogger;
    // Empty until the cloud has started, and kept from then on; Begin uses it to tell whether it
    // has already run.
    Shared<SaveLoadDataIntermediaryService> intermediary;

public:
    COMPONENT(UploadToCloudAfterLocalSave, Component, SERVICE(cloudInitializer), SERVICE(storageCallbacks),
              SERVICE(cloudSaver), SERVICE(localDataSaver), SERVICE(qLogger));

protected:
    void Awake() override {
        cloudInitializer->OnInitializeCloudSuccessEvent.Subscribe(this, &UploadToCloudAfterLocalSave::Begin);
    }

private:
    void Begin() {
        // A repeated success event would otherwise make a second intermediary and a second
        // subscription, and one local save would lead to two uploads.
        if (intermediary)
            return;
        intermediary =
            MakeShared<SaveLoadDataIntermediaryService>(storageCallbacks, cloudSaver, localDataSaver, qLogger);
        // Done before the subscription below, so the intermediary is already listening when the
        // first ready-to-save event is raised.
        intermediary->Initialize();
        // Each local save starts its own wait, so two saves in the same frame raise the
        // ready-to-save event twice.
        localDataSaver->OnSaveEvent.Subscribe(this, [this] { Detach(ReadyNextFrame()); });
    }

    Task<> ReadyNextFrame() {
        // The pause lets the other handlers of the local save event finish their immediate work
        // before an upload looks at the data.
        co_await Wait::NextFrame();
        storageCallbacks->OnReadyToSaveEvent();
    }
};

// Hooks.

/// Runs before each upload that fills its data from the hooks.
class OnBeforeSaveCloudData : public Component {
public:
    COMPONENT(OnBeforeSaveCloudData, Component, SERVICE(cloudSaver));

protected:
    Ref<ICloudSaver> cloudSaver;

    // A subclass with its own Awake must call this one to stay subscribed. The hook runs inside
    // SaveData, so its changes to the dictionary have to be complete when it returns.
    void Awake() override {
        cloudSaver->OnCloudBeforeSaveEvent.Subscribe(this, &OnBeforeSaveCloudData::BeforeSaveCloudData);
    }
    virtual void BeforeSaveCloudData() {}
};

/// Replaces the upload with the whole local save tree: it comes before the hooks that add to it.
class RefreshLocalDataOnBeforeSaveCloudData final : public OnBeforeSaveCloudData {
    Ref<ILocalDataMerger> saveLoadPersistanceService;

public:
    COMPONENT(RefreshLocalDataOnBeforeSaveCloudData, OnBeforeSaveCloudData, SERVICE(saveLoadPersistanceService));

protected:
    void BeforeSaveCloudData() override {
        // Whatever another hook put into the dictionary earlier in the same event is lost here.
        cloudSaver->SetLastDataToBeSaved(saveLoadPersistanceService->UpdateLocalDataParametersAndGetDictionary());
    }
};

/// Adds one remote value to the upload, replacing an entry of the same name from an earlier save.
template <class T>
class AddParameterToCloudDataOnBeforeSaveCloudData : public OnBeforeSaveCloudData {
public:
    DESCRIBE(OnBeforeSaveCloudData, SERVICE(remoteConfigLoader), FIELD(parameterName));

protected:
    Ref<RemoteConfig::ICloudRemoteConfigLoader> remoteConfigLoader;
    std::string parameterName;

    void BeforeSaveCloudData() override {
        T value{};
        // A value that is missing or does not parse changes nothing: no default is written, and an
        // entry of that name already in the dictionary stays. A bool that reads as false is still
        // a found value and is stored.
        if (remoteConfigLoader->TryLoadValue<T>(parameterName, value))
            this->cloudSaver->LastDataToBeSaved()[parameterName] = Leaf(value);
    }
};

// Fixes the value type and nothing else; the parameter name, the loader and the subscription come
// from the template and its base.
class AddBoolParameterToCloudDataOnBeforeSaveCloudData final
    : public AddParameterToCloudDataOnBeforeSaveCloudData<bool> {
public:
    COMPONENT(AddBoolParameterToCloudDataOnBeforeSaveCloudData, AddParameterToCloudDataOnBeforeSaveCloudData<bool>);
};

/// Runs after each successful upload.
class OnSaveCloudData : public Component {
public:
    COMPONENT(OnSaveCloudData, Component, SERVICE(cloudSaver));

protected:
    Ref<ICloudSaver> cloudSaver;

    // Sign-up raises the same event after storing its document, so this hook runs then as well as
    // after ordinary saves.
    void Awake() override { cloudSaver->OnCloudSaveSuccessEvent.Subscribe(this, &OnSaveCloudData::DOOnSaveCloudData); }
    virtual void DOOnSaveCloudData() {}
};

/// Runs before a sign-out.
class OnBeforeCloudSignOut : public Component {
public:
    COMPONENT(OnBeforeCloudSignOut, Component, SERVICE(cloudAuthenticator));

protected:
    Ref<ICloudAuthenticator> cloudAuthenticator;

    void Awake() override {
        // The hook runs before the backend signs out, but the sign-out does not wait for tasks it
        // starts.
        cloudAuthenticator->OnBeforeSignOutEvent.Subscribe(this, &OnBeforeCloudSignOut::BeforeSignOut);
    }
    virtual void BeforeSignOut() {}
};

/// Meant to upload before a sign-out; it uploads nothing, whatever `forceSaveOnExit` says.
class SaveCloudDataBeforeCloudSignOut final : public OnBeforeCloudSignOut {
    bool forceSaveOnExit = false;
    Ref<ICloudSaver> cloudSaver;

public:
    COMPONENT(SaveCloudDataBeforeCloudSignOut, OnBeforeCloudSignOut, FIELD(forceSaveOnExit), SERVICE(cloudSaver));
};

// Runs once the sign-up document is stored and before the handlers of the save event that follows
// it.
class OnCloudSignedUpSuccess : public Component {
public:
    COMPONENT(OnCloudSignedUpSuccess, Component, SERVICE(cloudSaver), OPTIONAL_SERVICE(storageManager));

protected:
    Ref<ICloudSaver> cloudSaver;
    // Optional, so a subclass must check it before use.
    Ref<ICloudStorageManager> storageManager;

    void Awake() override {
        cloudSaver->OnSignUpSuccessEvent.Subscribe(this, &OnCloudSignedUpSuccess::CloudSignUpSuccess);
    }
    virtual void CloudSignUpSuccess() {}
};

// Runs when the sign-up document could not be stored; the general save failure event comes right
// after it.
class OnCloudSignedUpFailure : public Component {
public:
    COMPONENT(OnCloudSignedUpFailure, Component, SERVICE(cloudSaver));

protected:
    Ref<ICloudSaver> cloudSaver;

    void Awake() override {
        cloudSaver->OnSignUpFailureEvent.Subscribe(this, &OnCloudSignedUpFailure::CloudSignUpFailure);
    }
    virtual void CloudSignUpFailure() {}
};

/// Runs after the cloud data was erased.
class OnEraseCloudDataConsequence : public Component {
public:
    COMPONENT(OnEraseCloudDataConsequence, Component, SERVICE(eraserService));

protected:
    Ref<ICloudEraser> eraserService;

    void Awake() override {
        // A failed erase raises a different event, so subclasses act when the backend has
        // confirmed the removal.
        eraserService->OnCloudDataEraseSuccessEvent.Subscribe(this, &OnEraseCloudDataConsequence::DoOnEraseCloudData);
    }
    virtual void DoOnEraseCloudData() {}
};

// Turns off the saver's save-on-exit setting after an erase, since saving at exit would put data
// back into the cloud. SaveData does not look at this setting, so uploads that follow local saves
// go on.
class DisableCloudSaverOnEraseCloudDataConsequence final : public OnEraseCloudDataConsequence {
    Ref<ICloudSaver> cloudSaver;

public:
    COMPONENT(DisableCloudSaverOnEraseCloudDataConsequence, OnEraseCloudDataConsequence, SERVICE(cloudSaver));

protected:
    void DoOnEraseCloudData() override { cloudSaver->SetSaveDataOnExit(false); }
};

/// Keeps the cloud save version and the game version in the local save.
class CloudServiceSaveDataListener final : public DataSaverListener, public virtual ICloudMergeable {
    Ref<LocalDataParameterIntAsset> saveVersion;
    Ref<LocalDataParameterStringAsset> gameVersion;
    Ref<ICloudStorageCallbacks> storageCallbacks;

public:
    COMPONENT(CloudServiceSaveDataListener, DataSaverListener, FIELD(saveVersion), FIELD(gameVersion),
              SERVICE(storageCallbacks));

    void Refresh() override {}

protected:
    void Awake() override {
        // The base class does its own set-up in Awake, which this override would otherwise
        // replace.
        DataSaverListener::Awake();
        storageCallbacks->OnVersionSavedChange.Subscribe(this, &CloudServiceSaveDataListener::OnVersionChanged);
    }

    void Initialized() override {
        qLogger->LogWithTitle(std::string(cloudTitle), "Initialized Main DataSaver Listener", LoggerColor::BLUE);
        // Either asset may be left unset here and is then skipped, while OnVersionChanged needs
        // both.
        if (saveVersion)
            saveVersion->SetData(localDataModuleManager->GetData(saveVersion->ParameterName(), 0, nullptr));
        if (gameVersion)
            gameVersion->SetData(
                localDataModuleManager->GetData(gameVersion->ParameterName(), Device::ApplicationVersion(), nullptr));
    }

private:
    // Writes the two values together, so the local save pairs its save version with the
    // application version that was running when it changed.
    void OnVersionChanged(int version) {
        saveVersion->SetValue(version, false);
        gameVersion->SetValue(Device::ApplicationVersion(), false);
    }
};

} // namespace Tolbarrows::Data::Cloud

namespace Tolbarrows::Core::Installers {

/// Binds the whole cloud module, each service one instance from its template, made when the container is built.
class GameModuleCloud final : public Installer {
    Ref<SceneObject> authenticator;
    Ref<SceneObject> initializer;
    Ref<SceneObject> storageManager;
    Ref<SceneObject> saver;
    Ref<SceneObject> eraser;
    Ref<SceneObject> cloudRemoteconfigInitializer;
    Ref<SceneObject> cloudRemoteConfigLoader;

public:
    COMPONENT(GameModuleCloud, Installer, FIELD(authenticator), FIELD(initializer), FIELD(storageManager), FIELD(saver),
              FIELD(eraser), FIELD(cloudRemoteconfigInitializer), FIELD(cloudRemoteConfigLoader));

    void InstallBindings(Container& container) override {
        container.Bind<ICloudAuthenticator>().FromTemplate(authenticator).Eager();
        // Eager creation matters here: the initializer begins the cloud's start-up from its own
        // Start, so it has to exist without waiting for something to ask for it.
        container.Bind<ICloudInitializer>().FromTemplate(initializer).Eager();
        // One instance serves both interfaces, so the template must carry a component that
        // implements both. Bound apart, the events raised on one object would not reach listeners
        // on the other.
        container.Bind<ICloudStorageManager, ICloudStorageCallbacks>().FromTemplate(storageManager).Eager();
        container.Bind<ICloudSaver>().FromTemplate(saver).Eager();
        container.Bind<ICloudEraser>().FromTemplate(eraser).Eager();
        container.Bind<RemoteConfig::ICloudRemoteConfigInitializer>()
            .FromTemplate(cloudRemoteconfigInitializer)
            .Eager();
        container.Bind<RemoteConfig::ICloudRemoteConfigLoader>().FromTemplate(cloudRemoteConfigLoader).Eager();
    }
};

/// The sign-in and remote configuration alone.
class GameModuleCloudBasic final : public Installer {
    Ref<SceneObject> authenticator;
    Ref<SceneObject> initializer;
    Ref<SceneObject> cloudRemoteConfigInitializer;
    Ref<SceneObject> cloudRemoteConfigLoader;

public:
    COMPONENT(GameModuleCloudBasic, Installer, FIELD(authenticator), FIELD(initializer),
              FIELD(cloudRemoteConfigInitializer), FIELD(cloudRemoteConfigLoader));

    // No storage manager, saver or eraser is bound here, so components that require one of them
    // need GameModuleCloud or a binding of their own.
    void InstallBindings(Container& container) override {
        container.Bind<ICloudAuthenticator>().FromTemplate(authenticator).Eager();
        container.Bind<ICloudInitializer>().FromTemplate(initializer).Eager();
        container.Bind<RemoteConfig::ICloudRemoteConfigInitializer>()
            .FromTemplate(cloudRemoteConfigInitializer)
            .Eager();
        container.Bind<RemoteConfig::ICloudRemoteConfigLoader>().FromTemplate(cloudRemoteConfigLoader).Eager();
    }
};

} // namespace Tolbarrows::Core::Installers
