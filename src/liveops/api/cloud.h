#pragma once

#include "prelude.h"
#include "state/api/local_save.h"

namespace Tolbarrows::Data::Cloud {

/// What the cloud saver uploads: the local save tree as a nested map, and whatever the before-save hooks add.
using CloudDictionary = Local::LocalDataDictionary;

/// Something that takes fresh values after a cloud load.
class ICloudMergeable : public virtual Object {
public:
    virtual void Refresh() = 0;
};

/// The start-up of the cloud: exactly one of its two events is raised, once, when the sign-in has ended.
class ICloudInitializer : public virtual Object {
public:
    Event<> OnInitializeCloudSuccessEvent;
    Event<> OnInitializeCloudFailedEvent;

    virtual bool UpdateCloudOnExit() const = 0;
    virtual void SetUpdateCloudOnExit(bool value) = 0;
};

/// The anonymous sign-in of the backend.
class ICloudAuthenticator : public virtual Object {
public:
    Event<> OnSignInSuccessEvent;
    Event<> OnSignInFailureEvent;
    Event<> OnBeforeSignOutEvent;
    Event<> OnSignOutSuccessEvent;

    virtual bool Authenticated() const = 0;
    /// The backend user, or "undefined".
    virtual std::string ID() const = 0;
    virtual Task<bool> Authenticate() = 0;
    /// Completes at once when nobody is signed in.
    virtual Task<> SignOut() = 0;
};

/// The cloud user and the version of the saved data.
class ICloudStorageManager : public virtual Object {
public:
    virtual std::string SaveVersionParameter_Name() const = 0;
    /// The cloud user identifier; while none is stored, the first read takes the device's identifier and keeps it.
    virtual std::string ID() = 0;
    virtual int SaveVersion() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual void MergeVersion(int version) = 0;
};

/// The storage manager's events, which the game raises when it wants an upload or has a new version.
class ICloudStorageCallbacks : public virtual Object {
public:
    Event<int> OnVersionSavedChange;
    Event<> OnReadyToSaveEvent;
};

/// Uploads to the cloud store. The before-save hooks fill `LastDataToBeSaved` during `OnCloudBeforeSaveEvent`.
class ICloudSaver : public virtual Object {
public:
    Event<> OnSignUpSuccessEvent;
    Event<> OnSignUpFailureEvent;
    Event<> OnCloudBeforeSaveEvent;
    Event<> OnCloudSaveSuccessEvent;
    Event<> OnCloudSaveFailureEvent;

    virtual CloudDictionary& LastDataToBeSaved() = 0;
    virtual void SetLastDataToBeSaved(CloudDictionary data) = 0;
    virtual bool SaveDataOnExit() const = 0;
    virtual void SetSaveDataOnExit(bool value) = 0;
    virtual Task<bool> SaveData() = 0;
    virtual Task<bool> SaveData(CloudDictionary dataToSave) = 0;
    virtual Task<bool> SignUp() = 0;
};

/// Downloads a record from the cloud store and offers it as a `T`.
template <class T>
class ICloudLoader : public virtual Object {
public:
    Event<T> OnReceiveDataEvent;
    Event<bool> OnUserDataLoaded;

    virtual const CloudDictionary& ContentDictionary() const = 0;
    virtual Task<bool> LoadData(std::string dataName) = 0;
};

/// Erases data stored in the cloud back end. An error of the back end ends the task with that error.
class ICloudEraser : public virtual Object {
public:
    Event<> OnCloudDataEraseSuccessEvent;
    Event<> OnCloudDataEraseFailureEvent;

    virtual Task<bool> EraseData(std::string dataName) = 0;
};

/// A typed record of the cloud store.
class ICloudDataPackage : public virtual Object {
public:
    virtual int Version() const = 0;
    virtual const CloudDictionary& ContentDictionary() const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
};

/// Uploads when the local save has changed and the storage manager says it is ready to save.
class ISaveLoadDataIntermediaryService : public virtual Object {
public:
    virtual void Initialize() = 0;
};

} // namespace Tolbarrows::Data::Cloud
