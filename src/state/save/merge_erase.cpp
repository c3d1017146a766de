/*
 * Merges an incoming dictionary into the saved tree, turns the tree back into a dictionary, and
 * erases local and cloud data. MergeLocalData raises its events and passes the entries on to
 * MergeData, which descends through parents by label and converts each value to the type of the
 * leaf it meets. A value that cannot be converted throws and ends the merge, while leaves merged
 * earlier keep their new values. Local erasing turns an exception into a false result, which
 * EraseAll combines with the cloud's answer.
 */
#include "state/save/merge_erase.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Tolbarrows::Data::Local {

namespace {

using Leaf = decltype(LocalDataValue::leaf);

/// A number of any kind, or a numeric text; fractions go to the nearest integer, halves to the even one.
double Number(const Leaf& value, const std::string& key) {
    if (std::holds_alternative<std::monostate>(value))
        return 0;
    if (const auto* number = std::get_if<int>(&value))
        return *number;
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*number);
    if (const auto* number = std::get_if<float>(&value))
        return *number;
    if (const auto* text = std::get_if<std::string>(&value)) {
        double parsed = 0;
        // The whole text must be a number: "12" and "1e3" pass, while "12 gold" and an empty text
        // end in the throw below, as does a bool.
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), parsed);
        if (error == std::errc() && end == text->data() + text->size())
            return parsed;
    }
    throw std::invalid_argument("The value of \"" + key + "\" is not a number");
}

template <class Integer>
Integer Whole(const Leaf& value, const std::string& key) {
    const double rounded = std::nearbyint(Number(value, key));
    // Written as a negated test so that NaN, for which both comparisons are false, is refused too.
    // For int, 3000000000 throws, while 2.5 has become 2 and passes.
    if (!(rounded >= static_cast<double>(std::numeric_limits<Integer>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<Integer>::max())))
        throw std::invalid_argument("The value of \"" + key + "\" is out of range");
    return static_cast<Integer>(rounded);
}

std::string Text(const Leaf& value) {
    // An empty value gives an empty text, and a bool gives a capitalised word, not JSON's
    // lowercase one.
    return std::visit(
        []<class T>(const T& held) -> std::string {
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, std::string>)
                return held;
            else if constexpr (std::is_same_v<T, bool>)
                return held ? "True" : "False";
            else
                return Json(held).Dump();
        },
        value);
}

} // namespace

void LocalDataMergerBase::MergeLocalData(LocalDataDictionary data) {
    logger->LogWithTitle("LOCAL SAVE", "Load data", LoggerColor::WHITE);
    // Both events come before Merge changes a leaf, so their handlers still read the old values.
    OnBeforeMergeEvent();
    OnMergeEvent();
    Merge(data);
}

void LocalDataMergerBase::MergeData(const LocalDataDictionary::value_type& entry, LocalSaveData& saveData,
                                    const LocalDataNodes* containerToMerge) {
    const auto& [key, value] = entry;
    Shared<LocalDataBase> node;
    // Below a parent only that parent's children count. At the top, a live node goes before a
    // loaded one. Merging into a loaded leaf still matters, because GetLocalData starts from its
    // value when the live leaf is created later.
    if (containerToMerge)
        node = containerToMerge->Find(key);
    else if (const auto live = saveData.storedData.Find(key))
        node = live;
    else if (const auto loaded = saveData.serializedData->storedDataFromDeserialization.find(key);
             loaded != saveData.serializedData->storedDataFromDeserialization.end())
        node = loaded->second;
    if (!node)
        return;
    if (const auto parent = node.As<LocalDataParent>()) {
        if (!std::holds_alternative<std::monostate>(value.leaf))
            throw std::invalid_argument("The value of \"" + key + "\" is not a dictionary");
        for (const auto& child : value.children)
            MergeData(child, saveData, &parent->localDatas);
        return;
    }
    if (const auto leaf = node.As<LocalData<int>>())
        leaf->Merge(Whole<int>(value.leaf, key), true);
    else if (const auto leaf = node.As<LocalData<std::int64_t>>())
        leaf->Merge(Whole<std::int64_t>(value.leaf, key), true);
    else if (const auto leaf = node.As<LocalData<float>>())
        leaf->Merge(static_cast<float>(Number(value.leaf, key)), true);
    else if (const auto leaf = node.As<LocalData<std::string>>())
        leaf->Merge(Text(value.leaf), true);
    else if (const auto leaf = node.As<LocalData<bool>>()) {
        // Only a real bool is accepted: 1, "True" and an empty value all throw.
        const bool* flag = std::get_if<bool>(&value.leaf);
        if (!flag)
            throw std::invalid_argument("The value of \"" + key + "\" is not a boolean");
        leaf->Merge(*flag, true);
    }
}

LocalDataDictionary LocalDataMergerBase::UpdateLocalDataParametersAndGetDictionary(const LocalSaveData& saveData) {
    logger->LogWithTitle("CLOUD", "Refresh persistent data parameters", LoggerColor::GREEN);
    LocalDataDictionary dictionary;
    for (const auto& [label, node] : saveData.storedData)
        node->UpdateReference(dictionary);
    return dictionary;
}

LocalDataDictionary SingleModuleLocalDataMerger::UpdateLocalDataParametersAndGetDictionary() {
    return LocalDataMergerBase::UpdateLocalDataParametersAndGetDictionary(localDataModuleManager->SaveDatas().First());
}

void SingleModuleLocalDataMerger::Merge(const LocalDataDictionary& data) {
    // The loop works on copies, but these share their nodes, so merged values reach the real tree.
    // Each module is offered every entry.
    for (LocalSaveData module : localDataModuleManager->SaveDatas())
        for (const auto& entry : data)
            MergeData(entry, module, nullptr);
}

bool LocalDataEraserBase::EraseLocalData() {
    // Raised outside the try, so an exception from a handler reaches the caller instead of
    // becoming false.
    OnErase();
    try {
        Erase();
    } catch (...) {
        Log::CurrentException(this);
        return false;
    }
    return true;
}

void SingleModuleLocalDataEraser::Erase() {
    for (const LocalSaveData& module : localDataModuleManager->SaveDatas())
        LocalDataEraserBase::Erase(module);
}

Task<> EraseLocalAndCloudData::EraseAll() {
    const bool cloudErased = co_await cloudEraser->EraseData(storageManager->ID());
    // Runs even when the cloud erase returned false, but an exception from that call leaves before
    // this line.
    const bool localErased = localDataEraser->EraseLocalData();
    if (cloudErased && localErased)
        Log::Info("ALL DATA ERASED SUCCESSFULLY!!");
    else
        Log::Error(cloudErased ? "The local data could not be erased" : "The cloud data could not be erased");
}

} // namespace Tolbarrows::Data::Local
