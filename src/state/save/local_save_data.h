#pragma once

#include "state/api/local_save.h"

namespace Tolbarrows::Data::Local {

/// The written form of a module: five typed lists of leaves and, after a load, those leaves by full label. The lists
/// hold the live leaves, so what is written is what they hold at that moment.
class LocalSaveDataSerialized final : public virtual Object {
public:
    /// Not written: rebuilt from the lists by `LoadStoredSerializedData`.
    std::map<std::string, Shared<LocalDataBase>> storedDataFromDeserialization;
    List<Shared<LocalData<int>>> serializedStoredIntData;
    List<Shared<LocalData<bool>>> serializedStoredBoolData;
    List<Shared<LocalData<std::int64_t>>> serializedStoredLongData;
    List<Shared<LocalData<std::string>>> serializedStoredStringData;
    List<Shared<LocalData<float>>> serializedStoredFloatData;

    /// Empties the five lists; the index stays.
    void Initialize();
    /// Appends a leaf to the list of its type; anything else is ignored.
    void AddSerializedData(const Shared<LocalDataBase>& leaf);
    /// Indexes the lists by stored full label. A full label met twice keeps its first leaf and is logged.
    void LoadStoredSerializedData();
    bool ContainsSerializedData(const std::string& fullLabel) const;
    /// Takes the other's lists, in place, so that every holder of this one sees them.
    void TakeListsOf(const LocalSaveDataSerialized& other);
};

/// The top level of a module's tree.
struct LocalSaveDataStructureBase {
    LocalDataNodes storedData;
};

/// One save module: read and written as one file or entry. Copies share their nodes and their written form.
struct LocalSaveData : LocalSaveDataStructureBase {
    std::string saveDataModuleName;
    Shared<LocalSaveDataSerialized> serializedData = MakeShared<LocalSaveDataSerialized>();

    RECORD(FIELD(saveDataModuleName));

    bool HasSerializedData(const std::string& fullLabel) const {
        return serializedData->ContainsSerializedData(fullLabel);
    }
    /// A record of the same name with its own, empty, tree and written form.
    LocalSaveData Fresh() const;
};

/// Names one save module. One a module, on the module manager's object or below it.
class LocalSaveDataContainer final : public Component {
public:
    COMPONENT(LocalSaveDataContainer, Component, FIELD(localSaveData));

    LocalSaveData localSaveData;
};

/// The module manager: the tree lives in the first module, so at least one container must exist. The other modules
/// are loaded, serialised and written like the first, but no lookup places nodes in them.
class LocalDataModule final : public Component, public virtual ILocalDataModuleManager {
public:
    COMPONENT(LocalDataModule, Component);

    List<LocalSaveData> SaveDatas() const override { return saveDatas; }
    void SetSaveDatas(List<LocalSaveData> datas) override { saveDatas = std::move(datas); }
    Ref<LocalDataBase> GetData(std::string label, Ref<LocalDataParent> parent) override;
    Ref<LocalDataParent> GetParentData(std::string label, Ref<LocalDataParent> parent) override;
    Ref<LocalData<int>> GetData(std::string label, int defaultValue, Ref<LocalDataParent> parent) override;
    Ref<LocalData<bool>> GetData(std::string label, bool defaultValue, Ref<LocalDataParent> parent) override;
    Ref<LocalData<std::int64_t>> GetData(std::string label, std::int64_t defaultValue,
                                         Ref<LocalDataParent> parent) override;
    Ref<LocalData<std::string>> GetData(std::string label, std::string defaultValue,
                                        Ref<LocalDataParent> parent) override;
    Ref<LocalData<float>> GetData(std::string label, float defaultValue, Ref<LocalDataParent> parent) override;

    /// Places a top-level node in the first module; a label in use is logged and the node stays outside.
    void RegisterData(const Shared<LocalDataBase>& node);

protected:
    void Awake() override;

private:
    LocalSaveData& CurrentSaveData();

    List<LocalSaveData> saveDatas;
};

/// A typed value for scene wiring; nothing in the game raises or calls it.
template <class T>
class ILocalGenericData : public virtual Object {
public:
    Event<> OnInitialize;
    Event<T> OnChangeValue;

    virtual T CurrentValue() const = 0;
    virtual T DefaultValue() const = 0;
    /// Raises `OnChangeValue` without storing.
    virtual void DoCurrentValue(T value) = 0;
    /// Stores without raising.
    virtual void SetCurrentValue(T value) = 0;
};
using ILocalGenericIntData = ILocalGenericData<int>;
using ILocalGenericFloatData = ILocalGenericData<float>;
using ILocalGenericLongData = ILocalGenericData<std::int64_t>;
using ILocalGenericStringData = ILocalGenericData<std::string>;

template <class T>
class LocalGenericData : public Component, public virtual ILocalGenericData<T> {
public:
    DESCRIBE(Component, FIELD(parameterName), FIELD(defaultValue), FIELD(currentValue));

    T CurrentValue() const override { return currentValue; }
    T DefaultValue() const override { return defaultValue; }
    void DoCurrentValue(T value) override { this->OnChangeValue(value); }
    void SetCurrentValue(T value) override { currentValue = std::move(value); }

protected:
    std::string parameterName;
    T defaultValue{};
    T currentValue{};
};

class LocalGenericIntData final : public LocalGenericData<int> {
public:
    COMPONENT(LocalGenericIntData, LocalGenericData<int>);
};
class LocalGenericFloatData final : public LocalGenericData<float> {
public:
    COMPONENT(LocalGenericFloatData, LocalGenericData<float>);
};
class LocalGenericLongData final : public LocalGenericData<std::int64_t> {
public:
    COMPONENT(LocalGenericLongData, LocalGenericData<std::int64_t>);
};
class LocalGenericStringData final : public LocalGenericData<std::string> {
public:
    COMPONENT(LocalGenericStringData, LocalGenericData<std::string>);
};

} // namespace Tolbarrows::Data::Local
