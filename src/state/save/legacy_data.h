#pragma once

#include "state/save/local_data_io.h"

namespace Tolbarrows::Data::Local {

// The older persistence model. Only its written layout is still read (five lists of leaves at the top of the object,
// without the module's name or the `serializedData` wrapper), so it keeps its data and no behaviour.

/// Any value from the cloud, as the current merger takes it.
using PersistentCloudValue = LocalDataValue;

class PersistentDataBase : public virtual Object {
public:
    std::string label;
    std::string prefix;
    /// Never written, never used.
    PersistentCloudValue cloudValue;
    std::string m_fullLabel;

    std::string FullLabel() {
        m_fullLabel = prefix + label;
        return m_fullLabel;
    }
    std::string GetFullLabel() const { return prefix + label; }
};

class PersistentDataParent final : public PersistentDataBase {
public:
    std::vector<std::pair<std::string, Shared<PersistentDataBase>>> persistentDatas;
};

template <class T>
class IPersistentData : public virtual Object {
public:
    virtual T Content() const = 0;
};

template <class T>
class PersistentData final : public PersistentDataBase, public virtual IPersistentData<T> {
public:
    T m_storedValue{};
    Event<> OnChangeValue;
    Event<> OnMergeValue;

    T Content() const override { return m_storedValue; }

private:
    MergeType mergeType = MergeType::Greater;
};

/// The older save record.
struct PersistentSaveData {
    std::vector<std::pair<std::string, Shared<PersistentDataBase>>> storedData;
    std::map<std::string, Shared<PersistentDataBase>> storedDataFromDeserialization;
    /// Flattened label to outside value; never written.
    std::map<std::string, PersistentCloudValue> storedDataFromCloud;
    List<Shared<PersistentData<int>>> serializedStoredIntData;
    List<Shared<PersistentData<bool>>> serializedStoredBoolData;
    List<Shared<PersistentData<std::int64_t>>> serializedStoredLongData;
    List<Shared<PersistentData<std::string>>> serializedStoredStringData;
    List<Shared<PersistentData<float>>> serializedStoredFloatData;
    /// The container of the last merge; never written.
    const std::vector<std::pair<std::string, Shared<PersistentDataBase>>>* containerToMerge = nullptr;

    bool HasSerializedData(const std::string& label) const { return storedDataFromDeserialization.contains(label); }
    bool HasCloudData(const std::string& label) const { return storedDataFromCloud.contains(label); }
    bool HasData(const std::string& label) const { return HasSerializedData(label) || HasCloudData(label); }
};

/// Outside values of the older model: a typed value, or a parent's children.
class PersistentDataCloud : public virtual Object {};

/// `PersistentDataCloud<T>` of the older model; C++ cannot give a class and a template one name.
template <class T>
class PersistentDataCloudOf final : public PersistentDataCloud {
public:
    T content{};
};

class PersistentDataCloudParent final : public PersistentDataCloud {
public:
    std::map<std::string, PersistentCloudValue> childData;
};

namespace PersistentDataExtension {
inline Ref<PersistentData<int>> Initialize(Ref<PersistentData<int>> data) {
    return data;
}
} // namespace PersistentDataExtension

/// Converts the older layout into the current one. It has no state.
class LegacyDataFixer {
public:
    /// Older JSON in, compact current JSON out: a module named "Data" whose leaves sit at its top, each labelled with
    /// its old full label. Throws `JsonError`; with `dropped`, a leaf that does not read is named there and left out.
    std::string FixData(const std::string& jsonString, List<std::string>* dropped = nullptr) const;
};

/// A JSON reader that also takes the older layout. A top-level `serializedData` member marks the current layout and
/// the five lists at the top the older one, whatever the marker preference says, so neither is taken for the other;
/// a text of neither shape is kept aside.
class LegacyLocalDataReaderJSON final : public LocalDataReaderJSON {
public:
    COMPONENT(LegacyLocalDataReaderJSON, LocalDataReaderJSON);

protected:
    void GetDataFromJSON(LocalSaveData& result, const std::string& jsonData) override;
};

} // namespace Tolbarrows::Data::Local
