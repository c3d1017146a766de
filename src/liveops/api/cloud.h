#pragma once

#include "prelude.h"

namespace Tolbarrows::Data::Cloud {

/// Something that takes fresh values after a cloud load.
class ICloudMergeable : public virtual Object {
public:
    virtual void Refresh() = 0;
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

/// Erases data stored in the cloud back end. An error of the back end ends the task with that error.
class ICloudEraser : public virtual Object {
public:
    Event<> OnCloudDataEraseSuccessEvent;
    Event<> OnCloudDataEraseFailureEvent;

    virtual Task<bool> EraseData(std::string dataName) = 0;
};

} // namespace Tolbarrows::Data::Cloud
