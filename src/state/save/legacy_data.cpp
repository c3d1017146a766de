/*
 * Reads a save text of either layout into a LocalSaveData. The reader picks the path from the
 * members at the top of the JSON: current text goes straight to SaveJson::Read, while older text
 * first passes through LegacyDataFixer. The fixer reads the five older lists into typed leaves,
 * rebuilds each as a current leaf and writes the record out as JSON, which is then read like any
 * current save. Text of neither shape throws JsonError.
 */
#include "state/save/legacy_data.h"

namespace Tolbarrows::Data::Local {

namespace {

// The order is fixed: FixData passes these positions by hand, each with the matching conversion,
// and they follow the type numbers of SaveJson::ReadLeafInto.
constexpr std::string_view listNames[] = {"serializedStoredIntData", "serializedStoredBoolData",
                                          "serializedStoredLongData", "serializedStoredStringData",
                                          "serializedStoredFloatData"};

template <class T, class As>
void ReadOlder(List<Shared<PersistentData<T>>>& list, const Json& root, int type, List<std::string>* dropped, As as) {
    SaveJson::ForEachLeaf(root, listNames[type], dropped, [&](const Json& item) {
        const auto leaf = MakeShared<PersistentData<T>>();
        SaveJson::ReadLabels(*leaf, item);
        leaf->m_storedValue = as(item["m_storedValue"]);
        // Added last, so a leaf whose labels or value throw never enters the list half read.
        list.Add(leaf);
    });
}

template <class T>
void Convert(const List<Shared<PersistentData<T>>>& older, LocalSaveDataSerialized& lists) {
    // The full label becomes the new leaf's own label: prefix "shop/" and label "coins" give one
    // leaf "shop/coins" with no parent above it.
    for (const auto& leaf : older) {
        // The stored full label is not trusted: it is made again from prefix and label.
        const auto current = MakeShared<LocalData<T>>(leaf->GetFullLabel(), leaf->m_storedValue, nullptr);
        current->PrepareSerialization();
        lists.AddSerializedData(current);
    }
}

} // namespace

std::string LegacyDataFixer::FixData(const std::string& jsonString, List<std::string>* dropped) const {
    const Json root = Json::Parse(jsonString);
    if (!root.IsObject())
        throw JsonError("An older save is a JSON object");
    PersistentSaveData older;
    ReadOlder(older.serializedStoredIntData, root, 0, dropped, [](const Json& value) { return value.AsInt(); });
    ReadOlder(older.serializedStoredBoolData, root, 1, dropped, [](const Json& value) { return value.AsBool(); });
    ReadOlder(older.serializedStoredLongData, root, 2, dropped, [](const Json& value) { return value.AsLong(); });
    ReadOlder(older.serializedStoredStringData, root, 3, dropped, [](const Json& value) { return value.AsString(); });
    ReadOlder(older.serializedStoredFloatData, root, 4, dropped, [](const Json& value) { return value.AsFloat(); });

    LocalSaveData record;
    // The older layout holds no module name, so a fixed one is filled in.
    // SingleModuleLocalDataLoader takes only the lists, so this name does not rename a module.
    record.saveDataModuleName = "Data";
    Convert(older.serializedStoredIntData, *record.serializedData);
    Convert(older.serializedStoredBoolData, *record.serializedData);
    Convert(older.serializedStoredLongData, *record.serializedData);
    Convert(older.serializedStoredStringData, *record.serializedData);
    Convert(older.serializedStoredFloatData, *record.serializedData);
    // Write pretty-prints; parsing and dumping again makes the text compact.
    return Json::Parse(SaveJson::Write(record)).Dump();
}

void LegacyLocalDataReaderJSON::GetDataFromJSON(LocalSaveData& result, const std::string& jsonData) {
    // The text says which layout it is; the marker preference only tells whether a save of ours was ever written.
    const std::string text = SaveJson::CutAfterLastBrace(jsonData);
    // The cut above also removes the padding characters that decryption leaves behind the last
    // brace.
    const Json root = Json::Parse(text);
    // Tested first, so an object with serializedData counts as current even if it also has older
    // lists.
    if (root.IsObject() && root.Has("serializedData")) {
        result = SaveJson::Read(text, &dropped);
        return;
    }
    if (!SaveJson::IsOlderLayout(root))
        throw JsonError(root.IsObject() ? "it holds neither serializedData nor the older layout's lists"
                                        : "a save is a JSON object");
    Log::Info("The save is in the older layout and is converted");
    // FixData has already left out and named the unreadable leaves. This Read gets no list, so a
    // failure in the converted text throws.
    result = SaveJson::Read(LegacyDataFixer().FixData(text, &dropped));
}

} // namespace Tolbarrows::Data::Local
