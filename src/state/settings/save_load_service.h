#pragma once

#include "state/api/save_load.h"

#include <memory>

namespace Tolbarrows::Data {

/// Where a key is stored: the key itself when it is exempt, else the prefix followed by it. The exempt list is shared
/// with the service, so a change of it reaches every reader and writer at once.
struct PrefixedKeys {
    std::string prefix;
    std::shared_ptr<List<std::string>> keysToIgnorePrefix;

    std::string Effective(const std::string& key) const;
};

class LoadService final : public virtual ILoadService {
public:
    explicit LoadService(PrefixedKeys keys) : keys(std::move(keys)) {}

    bool HasKey(std::string key) override;
    int LoadIntProperty(std::string propertyName) override;
    std::string LoadStringProperty(std::string propertyName) override;
    bool LoadBoolProperty(std::string propertyName) override;
    float LoadFloatProperty(std::string propertyName) override;
    void DeleteKey(std::string key) override;

private:
    PrefixedKeys keys;
};

class SaveService final : public virtual ISaveService {
public:
    explicit SaveService(PrefixedKeys keys) : keys(std::move(keys)) {}

    void SaveStringProperty(std::string propertyName, std::string saveString) override;
    void SaveIntProperty(std::string propertyName, int saveInt) override;
    void SaveBoolProperty(std::string propertyName, bool saveBool) override;
    void SaveFloatProperty(std::string propertyName, float saveFloat) override;

private:
    PrefixedKeys keys;
};

/// Typed values in the player preferences, kept apart from other builds by a prefix. The reader and the writer exist
/// from the moment it wakes, and the prefix is read only then.
class SaveLoadService final : public Component, public virtual ISaveLoadService {
    std::string prefix;
    /// Absent when designers leave it out: then every key is prefixed.
    std::optional<List<std::string>> keysToIgnorePrefix;

public:
    COMPONENT(SaveLoadService, Component, FIELD(prefix), FIELD(keysToIgnorePrefix));

    Ref<ILoadService> LoadService() const override { return loadService; }
    Ref<ISaveService> SaveService() const override { return saveService; }

    /// The list that the reader and the writer consult at every call.
    std::shared_ptr<List<std::string>> KeysToIgnorePrefix() const { return sharedKeys; }

protected:
    void Awake() override;

private:
    std::shared_ptr<List<std::string>> sharedKeys;
    Shared<ILoadService> loadService;
    Shared<ISaveService> saveService;
};

} // namespace Tolbarrows::Data
