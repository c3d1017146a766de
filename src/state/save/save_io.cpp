#include "state/save/cripto_save_load.h"
#include "state/save/local_data_io.h"
#include "state/save/nrbf.h"

#include "platform/storage/files.h"
#include "platform/storage/preferences.h"

#include <set>

namespace Tolbarrows::Data::Local {

namespace {

constexpr std::string_view legacyMarker = "DontCheckLegacyData";

template <class T>
Json LeafList(const List<Shared<LocalData<T>>>& leaves) {
    Json list = Json::MakeArray();
    for (const auto& leaf : leaves)
        list.Add(Json::MakeObject({{"label", leaf->label},
                                   {"prefix", leaf->prefix},
                                   {"m_fullLabel", leaf->m_fullLabel},
                                   {"m_storedValue", Json(leaf->m_storedValue)}}));
    return list;
}

template <class T>
void AddLeaf(List<Shared<LocalData<T>>>& list, const Json& item, T value) {
    const auto leaf = MakeShared<LocalData<T>>();
    SaveJson::ReadLabels(*leaf, item);
    leaf->m_storedValue = std::move(value);
    list.Add(leaf);
}

} // namespace

std::string SaveJson::Write(const LocalSaveData& data) {
    const LocalSaveDataSerialized& lists = *data.serializedData;
    return Json::MakeObject(
               {{"saveDataModuleName", data.saveDataModuleName},
                {"serializedData", Json::MakeObject({
                                       {"serializedStoredIntData", LeafList(lists.serializedStoredIntData)},
                                       {"serializedStoredBoolData", LeafList(lists.serializedStoredBoolData)},
                                       {"serializedStoredLongData", LeafList(lists.serializedStoredLongData)},
                                       {"serializedStoredStringData", LeafList(lists.serializedStoredStringData)},
                                       {"serializedStoredFloatData", LeafList(lists.serializedStoredFloatData)},
                                   })}})
        .Dump(4);
}

void SaveJson::ReadLeafInto(LocalSaveDataSerialized& lists, const Json& leaf, int type) {
    const Json& value = leaf["m_storedValue"];
    switch (type) {
    case 0:
        return AddLeaf(lists.serializedStoredIntData, leaf, value.AsInt());
    case 1:
        return AddLeaf(lists.serializedStoredBoolData, leaf, value.AsBool());
    case 2:
        return AddLeaf(lists.serializedStoredLongData, leaf, value.AsLong());
    case 3:
        return AddLeaf(lists.serializedStoredStringData, leaf, value.AsString());
    default:
        return AddLeaf(lists.serializedStoredFloatData, leaf, value.AsFloat());
    }
}

LocalSaveData SaveJson::Read(std::string_view text) {
    static constexpr std::string_view names[] = {"serializedStoredIntData", "serializedStoredBoolData",
                                                 "serializedStoredLongData", "serializedStoredStringData",
                                                 "serializedStoredFloatData"};
    const Json root = Json::Parse(text);
    if (!root.IsObject())
        throw JsonError("A save is a JSON object");
    LocalSaveData data;
    data.saveDataModuleName = root["saveDataModuleName"].AsString();
    const Json& serialized = root["serializedData"];
    if (!serialized.IsNull() && !serialized.IsObject())
        throw JsonError("serializedData is not an object");
    for (int type = 0; type < 5; ++type)
        for (const Json& leaf : serialized[names[type]].AsArray())
            ReadLeafInto(*data.serializedData, leaf, type);
    return data;
}

std::string SaveJson::CutAfterLastBrace(std::string_view text) {
    const std::size_t last = text.rfind('}');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::filesystem::path SavePath(const std::string& fileNameOrKey, std::string_view extension) {
    return Files::DataDir() / (fileNameOrKey + std::string(extension));
}

void SetAsideUnreadable(const std::filesystem::path& path, std::string_view reason) {
    try {
        const std::filesystem::path kept = Files::SetAside(path);
        Log::Warning("The save " + path.filename().string() + " cannot be read (" + std::string(reason) +
                     "); it is kept as " + kept.filename().string() + " and the game starts without it");
    } catch (const FileError& error) {
        Log::Error("The save " + path.filename().string() + " cannot be read (" + std::string(reason) +
                   ") nor kept aside: " + error.what());
    }
}

std::optional<LocalSaveData> LocalDataReaderJSON::Load(std::string fileNameOrKey) {
    const std::filesystem::path path = SavePath(fileNameOrKey, EXTENSION);
    const std::optional<std::string> bytes = Files::Read(path);
    if (!bytes) {
        OnLoadDataFailed();
        return std::nullopt;
    }
    std::string text = encrypt ? CriptoSaveLoad::DecryptString(*bytes, "") : *bytes;
    text = SaveJson::CutAfterLastBrace(text);
    LocalSaveData result;
    try {
        GetDataFromJSON(result, text);
    } catch (const std::exception& error) {
        Log::Info(std::string("Error converting data to JSON ") + error.what());
        if (!bytes->empty())
            SetAsideUnreadable(path, error.what());
        OnLoadDataFailed();
        return std::nullopt;
    }
    OnLoadDataCompleted();
    return result;
}

void LocalDataReaderJSON::GetDataFromJSON(LocalSaveData& result, const std::string& jsonData) {
    result = SaveJson::Read(jsonData);
}

std::optional<LocalSaveData> LocalDataReaderBinary::Load(std::string fileNameOrKey) {
    const std::filesystem::path path = SavePath(fileNameOrKey, EXTENSION);
    const std::optional<std::string> bytes = Files::Read(path);
    if (!bytes) {
        OnLoadDataFailed();
        return std::nullopt;
    }
    LocalSaveData result;
    try {
        result = Nrbf::ReadSaveData(*bytes);
    } catch (const Nrbf::FormatError& error) {
        SetAsideUnreadable(path, error.what());
        OnLoadDataFailed();
        return std::nullopt;
    }
    OnLoadDataCompleted();
    return result;
}

std::optional<LocalSaveData> LocalDataReaderPrefs::Load(std::string fileNameOrKey) {
    if (!Preferences::Has(fileNameOrKey)) {
        OnLoadDataFailed();
        return std::nullopt;
    }
    const std::string text = Preferences::GetString(fileNameOrKey);
    LocalSaveData result;
    try {
        result = SaveJson::Read(text);
    } catch (const JsonError& error) {
        // The next save replaces the entry, so its text is kept under another key first.
        Preferences::SetString(fileNameOrKey + ".unreadable", text);
        Log::Warning("The saved entry " + fileNameOrKey + " cannot be read (" + error.what() + "); it is kept as " +
                     fileNameOrKey + ".unreadable and the game starts without it");
        OnLoadDataFailed();
        return std::nullopt;
    }
    OnLoadDataCompleted();
    return result;
}

std::optional<LocalSaveData> LocalDataReaderDummy::Load(std::string) {
    Log::Error("LocalDataReaderDummy, no se está cargando nada");
    return std::nullopt;
}

void LocalDataWriterJson::Save(const LocalSaveData& dataToSave, std::string fileNameOrKey) {
    std::string text = SaveJson::Write(dataToSave);
    if (encrypt)
        text = CriptoSaveLoad::EncryptString(text);
    if (OnIsDirty.ListenerCount() > 0)
        OnIsDirty(!prevJson || *prevJson != text);
    if (SaveJson(text, fileNameOrKey))
        prevJson = text;
}

bool LocalDataWriterJson::SaveJson(const std::string& json, const std::string& fileNameOrKey) {
    try {
        Files::Write(SavePath(fileNameOrKey, EXTENSION), json);
    } catch (const FileError& error) {
        Log::Error(std::string("The save could not be written; the earlier one stays: ") + error.what());
        OnSaveDataFailed();
        return false;
    }
    Preferences::SetInt(std::string(legacyMarker), 1);
    OnSaveDataCompleted();
    return true;
}

void LocalDataWriterBinary::Save(const LocalSaveData& dataToSave, std::string fileNameOrKey) {
    try {
        Files::Write(SavePath(fileNameOrKey, EXTENSION), Nrbf::WriteSaveData(dataToSave));
    } catch (const FileError& error) {
        Log::Error(std::string("The save could not be written; the earlier one stays: ") + error.what());
        OnSaveDataFailed();
        return;
    }
    OnSaveDataCompleted();
}

void LocalDataWriterPrefs::Save(const LocalSaveData& dataToSave, std::string fileNameOrKey) {
    Preferences::SetString(fileNameOrKey, SaveJson::Write(dataToSave));
    OnSaveDataCompleted();
}

void LocalDataWriterDummy::Save(const LocalSaveData&, std::string) {
    Log::Error("DummySaver, no se está guardando nada");
}

bool LocalDataRemoverJSON::Erase(std::string fileNameOrKey) {
    return Files::Remove(SavePath(fileNameOrKey, EXTENSION));
}

bool LocalDataRemoverDummy::Erase(std::string) {
    Log::Error("LocalDataRemoverDummy, no se está eliminando nada");
    return false;
}

} // namespace Tolbarrows::Data::Local

namespace Tolbarrows::Data::Local::Serializer {

namespace {

void Walk(const LocalDataNodes& nodes, LocalSaveDataSerialized& serializedData, std::set<std::string>& written) {
    for (const auto& [label, node] : nodes) {
        if (const auto parent = node.As<LocalDataParent>()) {
            Walk(parent->localDatas, serializedData, written);
            continue;
        }
        node->PrepareSerialization();
        written.insert(node->m_fullLabel);
        serializedData.AddSerializedData(node);
    }
}

} // namespace

void LocalDataSerializer::SerializeData(LocalDataNodes& storedData, LocalSaveDataSerialized& serializedData) {
    Log::Info("serialize data before save");
    OnBeforeSerialize();
    serializedData.Initialize();
    std::set<std::string> written;
    Walk(storedData, serializedData, written);
    for (const auto& [fullLabel, leaf] : serializedData.storedDataFromDeserialization)
        if (!written.contains(fullLabel))
            serializedData.AddSerializedData(leaf);
    OnSerialize();
}

void LocalDataSerializer::DeserializeData(LocalSaveDataSerialized& serializedData) {
    Log::Info("deserialize data start on Load");
    OnBeforeDeserialize();
    serializedData.LoadStoredSerializedData();
    OnDeserialize();
}

} // namespace Tolbarrows::Data::Local::Serializer
