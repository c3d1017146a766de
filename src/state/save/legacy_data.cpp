#include "state/save/legacy_data.h"

#include "platform/storage/preferences.h"

namespace Tolbarrows::Data::Local {

namespace {

constexpr std::string_view listNames[] = {"serializedStoredIntData", "serializedStoredBoolData",
                                          "serializedStoredLongData", "serializedStoredStringData",
                                          "serializedStoredFloatData"};

template <class T, class As>
void ReadOlder(List<Shared<PersistentData<T>>>& list, const Json& items, As as) {
    for (const Json& item : items.AsArray()) {
        const auto leaf = MakeShared<PersistentData<T>>();
        SaveJson::ReadLabels(*leaf, item);
        leaf->m_storedValue = as(item["m_storedValue"]);
        list.Add(leaf);
    }
}

template <class T>
void Convert(const List<Shared<PersistentData<T>>>& older, LocalSaveDataSerialized& lists) {
    for (const auto& leaf : older) {
        // The stored full label is not trusted: it is made again from prefix and label.
        const auto current = MakeShared<LocalData<T>>(leaf->GetFullLabel(), leaf->m_storedValue, nullptr);
        current->PrepareSerialization();
        lists.AddSerializedData(current);
    }
}

} // namespace

std::string LegacyDataFixer::FixData(const std::string& jsonString) const {
    const Json root = Json::Parse(jsonString);
    if (!root.IsObject())
        throw JsonError("An older save is a JSON object");
    PersistentSaveData older;
    ReadOlder(older.serializedStoredIntData, root[listNames[0]], [](const Json& value) { return value.AsInt(); });
    ReadOlder(older.serializedStoredBoolData, root[listNames[1]], [](const Json& value) { return value.AsBool(); });
    ReadOlder(older.serializedStoredLongData, root[listNames[2]], [](const Json& value) { return value.AsLong(); });
    ReadOlder(older.serializedStoredStringData, root[listNames[3]], [](const Json& value) { return value.AsString(); });
    ReadOlder(older.serializedStoredFloatData, root[listNames[4]], [](const Json& value) { return value.AsFloat(); });

    LocalSaveData record;
    record.saveDataModuleName = "Data";
    Convert(older.serializedStoredIntData, *record.serializedData);
    Convert(older.serializedStoredBoolData, *record.serializedData);
    Convert(older.serializedStoredLongData, *record.serializedData);
    Convert(older.serializedStoredStringData, *record.serializedData);
    Convert(older.serializedStoredFloatData, *record.serializedData);
    return Json::Parse(SaveJson::Write(record)).Dump();
}

void LegacyLocalDataReaderJSON::GetDataFromJSON(LocalSaveData& result, const std::string& jsonData) {
    const std::string text = SaveJson::CutAfterLastBrace(jsonData);
    try {
        bool current = Preferences::Has("DontCheckLegacyData");
        try {
            current = Json::Parse(text).Has("serializedData");
        } catch (const JsonError&) {
        }
        result = SaveJson::Read(current ? text : LegacyDataFixer().FixData(text));
    } catch (const JsonError&) {
        Log::Info("FIX user data!!");
        result = SaveJson::Read(LegacyDataFixer().FixData(text));
    }
}

} // namespace Tolbarrows::Data::Local
