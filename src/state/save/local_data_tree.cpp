/*
 * Keeps saved values as a tree of labelled nodes and joins them to what a load brought in. A
 * request first looks for a live node and, on a miss, creates one: below a parent the constructor
 * enters it in that parent, at the top RegisterData enters it in the first module. A new leaf
 * starts from the loaded leaf with the same full label, or else from the given default.
 * LoadStoredSerializedData must therefore run before leaves are requested, because a live leaf is
 * returned as it is.
 */
#include "state/save/local_save_data.h"

#include <stdexcept>

namespace Tolbarrows::Data::Local {

Shared<LocalDataBase> LocalDataNodes::Find(std::string_view label) const {
    for (const auto& [key, node] : entries)
        if (key == label)
            return node;
    return nullptr;
}

bool LocalDataNodes::Add(std::string label, Shared<LocalDataBase> node) {
    // Labels stay unique among siblings: a duplicate is refused and the node already held stays.
    if (Contains(label))
        return false;
    entries.emplace_back(std::move(label), std::move(node));
    return true;
}

// With a parent, the node enters itself in that parent's children during construction, so whoever
// makes one must not register it again. A leaf "x" under the top-level parent "A" gets the prefix
// "A_" and the full label "A_x".
LocalDataBase::LocalDataBase(std::string label, Ref<LocalDataParent> parent) : label(std::move(label)) {
    if (!parent)
        return;
    parent->Register(Shared<LocalDataBase>(this));
    parent->m_fullLabel = parent->prefix + parent->label;
    prefix = parent->m_fullLabel + "_";
}

std::string LocalDataBase::FullLabel() {
    m_fullLabel = prefix + label;
    return m_fullLabel;
}

std::string LocalDataBase::GetFullLabel() const {
    return prefix + label;
}

// LoadStoredSerializedData indexes leaves by the stored m_fullLabel, so it has to be current when
// a leaf is written.
void LocalDataBase::PrepareSerialization() {
    m_fullLabel = prefix + label;
}

void LocalDataBase::UpdateReference(LocalDataDictionary&) {}

LocalDataParent::LocalDataParent(std::string label, Ref<LocalDataParent> parent)
    : LocalDataBase(std::move(label), parent) {
    // An inner node's own prefix has no separator: "B" inside "A" is "AB".
    if (parent) {
        parent->m_fullLabel = parent->prefix + parent->label;
        // Replaces the "A_" that the base constructor has just set. A leaf "x" inside that "B"
        // then has the full label "AB_x".
        prefix = parent->m_fullLabel;
    } else
        prefix.clear();
}

void LocalDataParent::UpdateReference(LocalDataDictionary& childData) {
    LocalDataDictionary& mine = childData[label].children;
    // Old children are dropped so that a reused dictionary keeps no stale entries. The empty leaf
    // set next marks the entry as a dictionary, which MergeData checks for.
    mine.clear();
    childData[label].leaf = std::monostate{};
    for (const auto& [key, child] : localDatas)
        child->UpdateReference(mine);
}

void LocalDataParent::Register(Shared<LocalDataBase> node) {
    const std::string key = node->label;
    if (!localDatas.Add(key, std::move(node)))
        throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
}

template <class T>
LocalData<T>::LocalData(std::string label, T defaultValue, Ref<LocalDataParent> parent)
    : LocalDataBase(std::move(label), parent), m_storedValue(std::move(defaultValue)) {}

template <class T>
void LocalData<T>::UpdateReference(LocalDataDictionary& childData) {
    LocalDataValue& entry = childData[label];
    entry.children.clear();
    entry.leaf = m_storedValue;
}

template <class T>
void LocalData<T>::Initialize(T defaultValue) {
    m_storedValue = std::move(defaultValue);
}

template <class T>
void LocalData<T>::SetValue(T value, bool notify) {
    // Stored before the event so that a listener reading the leaf sees the new value.
    m_storedValue = std::move(value);
    if (notify)
        OnChangeValue();
}

template <class T>
void LocalData<T>::Merge(T value, bool canMerge) {
    // Server takes the incoming value whatever canMerge says, Greater takes it only with canMerge,
    // and any other type keeps the stored one.
    if (mergeType == MergeType::Server || (mergeType == MergeType::Greater && canMerge))
        m_storedValue = std::move(value);
    // Raised even when the stored value was kept.
    OnMergeValue();
}

template <class T>
Ref<LocalData<T>> LocalData<T>::GetLocalData(LocalSaveData& saveData, LocalDataModule& dataModule, std::string label,
                                             T defaultValue, Ref<LocalDataParent> parent) {
    std::string lookup;
    if (parent) {
        // A live leaf wins over both the loaded value and the default. A node of another type
        // under this label gives an empty reference, so a label must be requested with one type
        // throughout.
        if (const Shared<LocalDataBase> found = parent->localDatas.Find(label))
            return found.As<LocalData<T>>();
        // Has to equal the full label the new leaf will get, since the index is keyed by it: with
        // "B" inside "A", the label "x" gives "AB_x".
        lookup = parent->FullLabel() + "_" + label;
    } else {
        if (const Shared<LocalDataBase> found = saveData.storedData.Find(label))
            return found.As<LocalData<T>>();
        lookup = label;
    }
    T start = std::move(defaultValue);
    // The loaded leaf only lends its value; the new leaf is a separate object. If the types
    // differ, the default stands.
    if (saveData.HasSerializedData(lookup))
        if (const auto loaded = saveData.serializedData->storedDataFromDeserialization.at(lookup).As<LocalData<T>>())
            start = loaded->m_storedValue;
    const auto leaf = MakeShared<LocalData<T>>(std::move(label), std::move(start), parent);
    // With a parent, the base constructor has already placed the leaf, and registering it here
    // would put it at the top level as well.
    if (!parent)
        dataModule.RegisterData(leaf);
    return leaf;
}

template class LocalData<int>;
template class LocalData<bool>;
template class LocalData<std::int64_t>;
template class LocalData<std::string>;
template class LocalData<float>;

template <class T>
void LocalDataParameterAsset<T>::SetValue(T value, bool notify) {
    if (const Ref<LocalData<T>> leaf = ParameterData())
        leaf->SetValue(std::move(value), notify);
}

template <class T>
T LocalDataParameterAsset<T>::GetValue() const {
    return ParameterData()->m_storedValue;
}

template class LocalDataParameterAsset<int>;
template class LocalDataParameterAsset<bool>;
template class LocalDataParameterAsset<std::int64_t>;
template class LocalDataParameterAsset<std::string>;
template class LocalDataParameterAsset<float>;

Ref<LocalData<int>> LocalDataParameterIntAsset::ParameterData() const {
    // A linked leaf wins. Until one is set, reads and writes share a fallback leaf that is
    // registered in no tree.
    if (parameter)
        return parameter;
    // The cast lets a const read create the fallback once and keep it, so a value written through
    // the asset is still there on the next read.
    if (!designerLeaf)
        const_cast<LocalDataParameterIntAsset*>(this)->designerLeaf = MakeShared<LocalData<int>>();
    return designerLeaf;
}

void LocalDataParameterIntAsset::SetParameterData(Ref<LocalData<int>> leaf) {
    // The fallback's value is not carried over; an empty reference brings the fallback back into
    // use.
    parameter = std::move(leaf);
}

int LocalDataParameterIntAsset::Content() const {
    return ParameterData()->m_storedValue;
}

void LocalSaveDataSerialized::Initialize() {
    // The index is left alone because GetLocalData still takes loaded values from it for leaves
    // requested later.
    serializedStoredIntData.Clear();
    serializedStoredBoolData.Clear();
    serializedStoredLongData.Clear();
    serializedStoredStringData.Clear();
    serializedStoredFloatData.Clear();
}

void LocalSaveDataSerialized::AddSerializedData(const Shared<LocalDataBase>& leaf) {
    if (!leaf)
        return;
    if (const auto typed = leaf.As<LocalData<int>>())
        serializedStoredIntData.Add(typed);
    else if (const auto typed = leaf.As<LocalData<bool>>())
        serializedStoredBoolData.Add(typed);
    else if (const auto typed = leaf.As<LocalData<std::int64_t>>())
        serializedStoredLongData.Add(typed);
    else if (const auto typed = leaf.As<LocalData<std::string>>())
        serializedStoredStringData.Add(typed);
    else if (const auto typed = leaf.As<LocalData<float>>())
        serializedStoredFloatData.Add(typed);
}

void LocalSaveDataSerialized::LoadStoredSerializedData() {
    storedDataFromDeserialization.clear();
    const auto index = [this](const auto& list) {
        // The five lists share one key space, and the order of the calls below decides a clash: an
        // int "A_x" beats a string "A_x".
        for (const auto& leaf : list)
            if (!storedDataFromDeserialization.emplace(leaf->m_fullLabel, leaf).second)
                Log::Warning("The save holds \"" + leaf->m_fullLabel + "\" twice; the first is kept");
    };
    index(serializedStoredIntData);
    index(serializedStoredBoolData);
    index(serializedStoredLongData);
    index(serializedStoredStringData);
    index(serializedStoredFloatData);
}

bool LocalSaveDataSerialized::ContainsSerializedData(const std::string& fullLabel) const {
    return storedDataFromDeserialization.contains(fullLabel);
}

void LocalSaveDataSerialized::TakeListsOf(const LocalSaveDataSerialized& other) {
    // Copies the references, not the leaves, and does not touch the index; lookups see the new
    // lists only after LoadStoredSerializedData.
    serializedStoredIntData = other.serializedStoredIntData;
    serializedStoredBoolData = other.serializedStoredBoolData;
    serializedStoredLongData = other.serializedStoredLongData;
    serializedStoredStringData = other.serializedStoredStringData;
    serializedStoredFloatData = other.serializedStoredFloatData;
}

LocalSaveData LocalSaveData::Fresh() const {
    LocalSaveData fresh;
    fresh.saveDataModuleName = saveDataModuleName;
    return fresh;
}

void LocalDataModule::Awake() {
    saveDatas.Clear();
    // Fresh is used because a plain copy would share the container's written form, and changes
    // made here would reach it.
    for (const Ref<LocalSaveDataContainer>& container : FindAllInChildren<LocalSaveDataContainer>())
        saveDatas.Add(container->localSaveData.Fresh());
    Log::Info("Local Data Module initialized");
}

LocalSaveData& LocalDataModule::CurrentSaveData() {
    // Needs at least one entry, so Awake or SetSaveDatas has to fill the list before the first
    // lookup.
    return saveDatas.First();
}

void LocalDataModule::RegisterData(const Shared<LocalDataBase>& node) {
    LocalSaveData& current = CurrentSaveData();
    if (current.storedData.Contains(node->label)) {
        Log::Error("Label <" + node->label + "> is already in use");
        return;
    }
    node->m_fullLabel = node->prefix + node->label;
    Log::Info(
        Format("Registrar dato {0}, prefix = {1} / {2}", node->m_fullLabel, node->prefix, current.storedData.Count()));
    current.storedData.Add(node->label, node);
}

Ref<LocalDataBase> LocalDataModule::GetData(std::string label, Ref<LocalDataParent> parent) {
    // A parent with an empty label counts as no parent here, and the node goes to the top level.
    if (parent && !parent->label.empty()) {
        if (const auto found = parent->localDatas.Find(label))
            return found;
        return MakeShared<LocalDataBase>(std::move(label), parent);
    }
    if (const auto found = CurrentSaveData().storedData.Find(label))
        return found;
    const auto node = MakeShared<LocalDataBase>(std::move(label), nullptr);
    RegisterData(node);
    return node;
}

Ref<LocalDataParent> LocalDataModule::GetParentData(std::string label, Ref<LocalDataParent> parent) {
    if (parent && !parent->label.empty()) {
        // The result is empty if the label belongs to a leaf or a plain node instead of a parent.
        if (const auto found = parent->localDatas.Find(label))
            return found.As<LocalDataParent>();
        return MakeShared<LocalDataParent>(std::move(label), parent);
    }
    if (const auto found = CurrentSaveData().storedData.Find(label))
        return found.As<LocalDataParent>();
    const auto node = MakeShared<LocalDataParent>(std::move(label), nullptr);
    RegisterData(node);
    return node;
}

Ref<LocalData<int>> LocalDataModule::GetData(std::string label, int defaultValue, Ref<LocalDataParent> parent) {
    return LocalData<int>::GetLocalData(CurrentSaveData(), *this, std::move(label), defaultValue, parent);
}

Ref<LocalData<bool>> LocalDataModule::GetData(std::string label, bool defaultValue, Ref<LocalDataParent> parent) {
    return LocalData<bool>::GetLocalData(CurrentSaveData(), *this, std::move(label), defaultValue, parent);
}

Ref<LocalData<std::int64_t>> LocalDataModule::GetData(std::string label, std::int64_t defaultValue,
                                                      Ref<LocalDataParent> parent) {
    return LocalData<std::int64_t>::GetLocalData(CurrentSaveData(), *this, std::move(label), defaultValue, parent);
}

Ref<LocalData<std::string>> LocalDataModule::GetData(std::string label, std::string defaultValue,
                                                     Ref<LocalDataParent> parent) {
    return LocalData<std::string>::GetLocalData(CurrentSaveData(), *this, std::move(label), std::move(defaultValue),
                                                parent);
}

Ref<LocalData<float>> LocalDataModule::GetData(std::string label, float defaultValue, Ref<LocalDataParent> parent) {
    return LocalData<float>::GetLocalData(CurrentSaveData(), *this, std::move(label), defaultValue, parent);
}

} // namespace Tolbarrows::Data::Local
