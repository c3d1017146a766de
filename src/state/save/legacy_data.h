#pragma once

#include "state/save/local_data_io.h"

namespace Tolbarrows::Data::Local {

// The older persistence model: only its written layout is still read, five lists of leaves at the top of the
// object, without the module's name or the `serializedData` wrapper.

class PersistentDataBase : public virtual Object {
public:
    std::string label;
    std::string prefix;
    std::string m_fullLabel;

    std::string FullLabel() {
        m_fullLabel = prefix + label;
        return m_fullLabel;
    }
    std::string GetFullLabel() const { return prefix + label; }
    virtual void PrepareSerialization() { m_fullLabel = prefix + label; }
};

class PersistentDataParent final : public PersistentDataBase {
public:
    LocalDataNodes persistentDatas;
};

template <class T>
class PersistentData final : public PersistentDataBase {
public:
    T m_storedValue{};
    Event<> OnChangeValue;
    Event<> OnMergeValue;

    T Content() const { return m_storedValue; }

private:
    MergeType mergeType = MergeType::Greater;
};

/// The older save record, as far as it is written.
struct PersistentSaveData {
    List<Shared<PersistentData<int>>> serializedStoredIntData;
    List<Shared<PersistentData<bool>>> serializedStoredBoolData;
    List<Shared<PersistentData<std::int64_t>>> serializedStoredLongData;
    List<Shared<PersistentData<std::string>>> serializedStoredStringData;
    List<Shared<PersistentData<float>>> serializedStoredFloatData;
};

/// Converts the older layout into the current one. It has no state.
class LegacyDataFixer {
public:
    /// Older JSON in, compact current JSON out: a module named "Data" whose leaves sit at its top, each labelled with
    /// its old full label. Throws `JsonError`.
    std::string FixData(const std::string& jsonString) const;
};

/// A JSON reader that also takes the older layout. A top-level `serializedData` member marks the current layout,
/// whatever the marker preference says, so neither layout is taken for the other.
class LegacyLocalDataReaderJSON final : public LocalDataReaderJSON {
public:
    COMPONENT(LegacyLocalDataReaderJSON, LocalDataReaderJSON);

protected:
    void GetDataFromJSON(LocalSaveData& result, const std::string& jsonData) override;
};

} // namespace Tolbarrows::Data::Local
