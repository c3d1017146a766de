#pragma once

#include "prelude.h"

namespace Tolbarrows::Data {

/// The reading half of the key/value save in the player preferences. Keys get the service's prefix unless they are
/// exempt; a missing key reads as 0, false or empty text.
class ILoadService : public virtual Object {
public:
    virtual bool HasKey(std::string key) = 0;
    virtual int LoadIntProperty(std::string propertyName) = 0;
    virtual std::string LoadStringProperty(std::string propertyName) = 0;
    /// True exactly when the stored integer is 1.
    virtual bool LoadBoolProperty(std::string propertyName) = 0;
    virtual float LoadFloatProperty(std::string propertyName) = 0;
    virtual void DeleteKey(std::string key) = 0;
};

/// The writing half. Each write reaches the preferences at once.
class ISaveService : public virtual Object {
public:
    virtual void SaveStringProperty(std::string propertyName, std::string saveString) = 0;
    virtual void SaveIntProperty(std::string propertyName, int saveInt) = 0;
    /// As the integer 1 or 0.
    virtual void SaveBoolProperty(std::string propertyName, bool saveBool) = 0;
    virtual void SaveFloatProperty(std::string propertyName, float saveFloat) = 0;
};

/// Typed key/value storage in the player preferences.
class ISaveLoadService : public virtual Object {
public:
    virtual Ref<ILoadService> LoadService() const = 0;
    virtual Ref<ISaveService> SaveService() const = 0;
};

/// Something that prepares itself once when asked.
class IInitializer : public virtual Object {
public:
    virtual void Init() = 0;
};

} // namespace Tolbarrows::Data
