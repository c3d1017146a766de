#pragma once

#include "app/api/logger.h"

#include <map>
#include <variant>

namespace Tolbarrows::Data::Local {

struct LocalSaveData;
class LocalDataBase;
class LocalDataModule;
class LocalDataParent;

/// How a leaf takes a value that comes from elsewhere.
ENUM(MergeType, Local = 0, Server = 1, Greater = 2);

/// One value of the save as a nested map: a leaf's value, or a parent's children by label.
struct LocalDataValue {
    std::variant<std::monostate, int, bool, std::int64_t, float, std::string> leaf;
    std::map<std::string, LocalDataValue> children;
};
using LocalDataDictionary = std::map<std::string, LocalDataValue>;

/// Child nodes by label, in the order they were registered: the written form follows that order.
class LocalDataNodes {
public:
    using Entry = std::pair<std::string, Shared<LocalDataBase>>;

    /// Null when absent.
    Shared<LocalDataBase> Find(std::string_view label) const;
    bool Contains(std::string_view label) const { return static_cast<bool>(Find(label)); }
    /// Answers false, and keeps the first, for a label already present.
    bool Add(std::string label, Shared<LocalDataBase> node);
    int Count() const { return static_cast<int>(entries.size()); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    std::vector<Entry> entries;
};

/// A node of the local save tree. Its full label is the name under which it is written and found again.
class LocalDataBase : public virtual Object {
public:
    std::string label;
    std::string prefix;
    /// Refreshed by `FullLabel`, `PrepareSerialization`, registration and the creation of a child.
    std::string m_fullLabel;

    LocalDataBase() = default;
    /// With a parent it registers itself there, and throws if the parent has a child of that label.
    LocalDataBase(std::string label, Ref<LocalDataParent> parent);

    std::string FullLabel();
    std::string GetFullLabel() const;
    virtual void PrepareSerialization();
    /// Adds itself to a nested map by its label.
    virtual void UpdateReference(LocalDataDictionary& childData);
};

/// An inner node. A second child of a label already present is refused.
class LocalDataParent : public LocalDataBase {
public:
    LocalDataNodes localDatas;

    LocalDataParent() = default;
    LocalDataParent(std::string label, Ref<LocalDataParent> parent);

    void UpdateReference(LocalDataDictionary& childData) override;
    /// Throws `std::invalid_argument` for a label already present.
    void Register(Shared<LocalDataBase> node);
};

template <class T>
class ILocalData : public virtual Object {
public:
    virtual void SetValue(T value, bool notify) = 0;
    virtual void Initialize(T defaultValue) = 0;
};

/// A leaf of one of the five saved types: int, bool, long, text and float.
template <class T>
class LocalData : public LocalDataBase, public virtual ILocalData<T> {
public:
    T m_storedValue{};
    /// Raised by `SetValue` only when asked to notify.
    Event<> OnChangeValue;
    /// Raised by every `Merge`.
    Event<> OnMergeValue;

    LocalData() = default;
    LocalData(std::string label, T defaultValue, Ref<LocalDataParent> parent);

    T Content() const { return m_storedValue; }
    void UpdateReference(LocalDataDictionary& childData) override;
    void Initialize(T defaultValue) override;
    void SetValue(T value, bool notify) override;
    void Merge(T value, bool canMerge);

    /// Finds the leaf of that label under the parent, or at the top of the module, or creates it with the value
    /// loaded for its full label, else the default. None when the label holds another kind of node.
    static Ref<LocalData<T>> GetLocalData(LocalSaveData& saveData, LocalDataModule& dataModule, std::string label,
                                          T defaultValue, Ref<LocalDataParent> parent);

private:
    // Not written; nothing changes it.
    MergeType mergeType = MergeType::Greater;
};

/// The module manager: every lookup of the tree, which lives in the first save module. A lookup creates what is
/// missing, holding the loaded value for its full label, else the default.
class ILocalDataModuleManager : public virtual Object {
public:
    virtual List<LocalSaveData> SaveDatas() const = 0;
    virtual void SetSaveDatas(List<LocalSaveData> saveDatas) = 0;
    virtual Ref<LocalDataBase> GetData(std::string label, Ref<LocalDataParent> parent) = 0;
    virtual Ref<LocalDataParent> GetParentData(std::string label, Ref<LocalDataParent> parent) = 0;
    virtual Ref<LocalData<int>> GetData(std::string label, int defaultValue, Ref<LocalDataParent> parent) = 0;
    virtual Ref<LocalData<bool>> GetData(std::string label, bool defaultValue, Ref<LocalDataParent> parent) = 0;
    virtual Ref<LocalData<std::int64_t>> GetData(std::string label, std::int64_t defaultValue,
                                                 Ref<LocalDataParent> parent) = 0;
    virtual Ref<LocalData<std::string>> GetData(std::string label, std::string defaultValue,
                                                Ref<LocalDataParent> parent) = 0;
    virtual Ref<LocalData<float>> GetData(std::string label, float defaultValue, Ref<LocalDataParent> parent) = 0;
};

/// The first step of the save's start-up.
class ILocalDataInitializer : public virtual Object {
public:
    Event<> OnInitializeEvent;
    Event<> OnAfterInitializeEvent;

    virtual bool Initialized() const = 0;
    virtual void Initialization() = 0;
};

/// Loads every save module; listeners create their values after its first `OnAfterLoadEvent`.
class ILocalDataLoader : public virtual Object {
public:
    Event<> OnBeforeLoadEvent;
    Event<> OnLoadEvent;
    Event<> OnAfterLoadEvent;

    virtual void LoadLocalData() = 0;
    /// True once a load has raised `OnAfterLoadEvent`, for a listener that wakes later and must not wait for another.
    virtual bool Loaded() const = 0;
};

/// Writes the local save: `OnBeforeSaveEvent` (the tree is serialised), then `OnSaveEvent`, then every module.
class ILocalDataSaver : public virtual Object {
public:
    Event<> OnBeforeSaveEvent;
    Event<> OnSaveEvent;

    /// The writer's last change report.
    virtual bool IsDirty() const = 0;
    virtual void SetIsDirty(bool dirty) = 0;
    virtual void SaveLocalData() = 0;
};

/// Merges values that came from elsewhere, such as the cloud, into the save.
class ILocalDataMerger : public virtual Object {
public:
    Event<> OnBeforeMergeEvent;
    Event<> OnMergeEvent;

    virtual void MergeLocalData(LocalDataDictionary data) = 0;
    /// Refreshes every entry of the first module and answers its tree.
    virtual LocalDataDictionary UpdateLocalDataParametersAndGetDictionary() = 0;
};

/// A designer asset naming one saved value. Until a listener attaches the tree's leaf, setting does nothing.
template <class T>
class LocalDataParameterAsset : public Asset {
protected:
    std::string parameterName;

public:
    DESCRIBE(Asset, FIELD(parameterName));

    virtual Ref<LocalData<T>> ParameterData() const = 0;
    virtual void SetParameterData(Ref<LocalData<T>> leaf) = 0;

    const std::string& ParameterName() const { return parameterName; }
    void SetData(Ref<LocalData<T>> leaf) { SetParameterData(std::move(leaf)); }
    void SetName(std::string name) { parameterName = std::move(name); }
    void SetValue(T value, bool notify);
    T GetValue() const;
};

class LocalDataParameterBoolAsset final : public LocalDataParameterAsset<bool> {
public:
    DATA_ASSET(LocalDataParameterBoolAsset, LocalDataParameterAsset<bool>);

    Ref<LocalData<bool>> ParameterData() const override { return parameter; }
    void SetParameterData(Ref<LocalData<bool>> leaf) override { parameter = std::move(leaf); }

private:
    Ref<LocalData<bool>> parameter;
};

/// Its value is also designer data, so it answers from that before a listener attaches the tree's leaf.
class LocalDataParameterIntAsset final : public LocalDataParameterAsset<int> {
public:
    DATA_ASSET(LocalDataParameterIntAsset, LocalDataParameterAsset<int>);

    Ref<LocalData<int>> ParameterData() const override;
    void SetParameterData(Ref<LocalData<int>> leaf) override;
    /// Needs a leaf.
    int Content() const;

private:
    Shared<LocalData<int>> designerLeaf;
    Ref<LocalData<int>> parameter;
};

class LocalDataParameterLongAsset final : public LocalDataParameterAsset<std::int64_t> {
public:
    DATA_ASSET(LocalDataParameterLongAsset, LocalDataParameterAsset<std::int64_t>);

    Ref<LocalData<std::int64_t>> ParameterData() const override { return parameter; }
    void SetParameterData(Ref<LocalData<std::int64_t>> leaf) override { parameter = std::move(leaf); }

private:
    Ref<LocalData<std::int64_t>> parameter;
};

class LocalDataParameterFloatAsset final : public LocalDataParameterAsset<float> {
public:
    DATA_ASSET(LocalDataParameterFloatAsset, LocalDataParameterAsset<float>);

    Ref<LocalData<float>> ParameterData() const override { return parameter; }
    void SetParameterData(Ref<LocalData<float>> leaf) override { parameter = std::move(leaf); }

private:
    Ref<LocalData<float>> parameter;
};

class LocalDataParameterStringAsset final : public LocalDataParameterAsset<std::string> {
public:
    DATA_ASSET(LocalDataParameterStringAsset, LocalDataParameterAsset<std::string>);

    Ref<LocalData<std::string>> ParameterData() const override { return parameter; }
    void SetParameterData(Ref<LocalData<std::string>> leaf) override { parameter = std::move(leaf); }

private:
    Ref<LocalData<std::string>> parameter;
};

/// A designer asset naming an inner node of the tree.
class LocalDataParameterParentAsset final : public Asset {
    std::string parentName;

public:
    DATA_ASSET(LocalDataParameterParentAsset, Asset, FIELD(parentName));

    /// The node once resolved.
    Ref<LocalDataParent> data;

    const std::string& ParentName() const { return parentName; }
    void SetData(Ref<LocalDataParent> node) { data = std::move(node); }
    void SetName(std::string name) { parentName = std::move(name); }
};

/// Marks the components that keep their state in the save.
class ILocalDataSaverListener : public virtual Object {};

/// The base of every component that keeps its state in the save: it creates its values once, `delayMs` of real time
/// after the loader's first after-load event, under its parent node when it has one.
class DataSaverListener : public Component, public virtual ILocalDataSaverListener {
protected:
    Ref<LocalDataParameterParentAsset> parent;
    int delayMs = 0;
    Ref<ILocalDataSaver> localDataSaver;
    Ref<ILocalDataModuleManager> localDataModuleManager;
    Ref<ILocalDataLoader> localDataLoader;
    Ref<IQLogger> qLogger;

    void Awake() override;
    void OnDestroy() override;
    /// The after-load routine: it leaves the after-load event, waits `delayMs`, resolves the parent and runs
    /// `Initialized`. A subclass may run it again on events of its own.
    Task<> OnInitialize();
    /// Creates the values.
    virtual void Initialized() = 0;
    void OnSave();

public:
    COMPONENT(DataSaverListener, Component, FIELD(parent), FIELD(delayMs), SERVICE(localDataSaver),
              SERVICE(localDataModuleManager), SERVICE(localDataLoader), SERVICE(qLogger));

    void SetParentAsset(Ref<LocalDataParameterParentAsset> asset) { parent = std::move(asset); }
};

} // namespace Tolbarrows::Data::Local
