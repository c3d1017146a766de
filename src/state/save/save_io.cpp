/*
 * Loads, saves and erases the local save as JSON, as a binary record or as a preferences entry,
 * and fills the typed leaf lists from the live tree. Apart from the dummy, a load ends in either
 * the completed or the failed event. A file that cannot be read is set aside or protected through
 * SaveHealth, and the file writers ask Withheld first, so a protected file is not written over.
 * The JSON form holds only the lists, so SerializeData has to fill them before a save, and
 * DeserializeData unpacks them after a load.
 */
#include "state/save/cripto_save_load.h"
#include "state/save/local_data_io.h"
#include "state/save/nrbf.h"
#include "state/save/save_health.h"

#include "platform/storage/files.h"
#include "platform/storage/preferences.h"

#include <algorithm>
#include <set>

namespace Tolbarrows::Data::Local {

namespace {

constexpr std::string_view legacyMarker = "DontCheckLegacyData";

// The position in this array is the type number that ReadLeafInto switches on, so both must keep
// the same order.
constexpr std::string_view listNames[] = {"serializedStoredIntData", "serializedStoredBoolData",
                                          "serializedStoredLongData", "serializedStoredStringData",
                                          "serializedStoredFloatData"};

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

// The value is converted before the call and the leaf is added last, so a leaf with a bad value or
// label throws without leaving a partial entry in the list.
template <class T>
void AddLeaf(List<Shared<LocalData<T>>>& list, const Json& item, T value) {
    const auto leaf = MakeShared<LocalData<T>>();
    SaveJson::ReadLabels(*leaf, item);
    leaf->m_storedValue = std::move(value);
    list.Add(leaf);
}

} // namespace

// Writes the module name and the five lists, not storedData. Changes in the tree that were not
// serialized into the lists beforehand are missing from the text.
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

// With `dropped` null, the first bad leaf throws and the whole read fails. With a list, bad leaves
// are described there and the others still load. A root that is not an object throws in both
// cases.
LocalSaveData SaveJson::Read(std::string_view text, List<std::string>* dropped) {
    const Json root = Json::Parse(text);
    if (!root.IsObject())
        throw JsonError("A save is a JSON object");
    LocalSaveData data;
    data.saveDataModuleName = root["saveDataModuleName"].AsString();
    const Json& serialized = root["serializedData"];
    if (!serialized.IsNull() && !serialized.IsObject())
        throw JsonError("serializedData is not an object");
    for (int type = 0; type < 5; ++type)
        ForEachLeaf(serialized, listNames[type], dropped,
                    [&](const Json& leaf) { ReadLeafInto(*data.serializedData, leaf, type); });
    return data;
}

void SaveJson::ForEachLeaf(const Json& lists, std::string_view listName, List<std::string>* dropped,
                           const std::function<void(const Json&)>& read) {
    const Json& leaves = lists[listName];
    // The strict path lets whatever AsArray or `read` throws reach the caller.
    if (!dropped) {
        for (const Json& leaf : leaves.AsArray())
            read(leaf);
        return;
    }
    // Only this one list is given up; the other four are still read.
    if (!leaves.IsNull() && !leaves.IsArray()) {
        dropped->Add(std::string(listName) + " (not a list)");
        return;
    }
    if (leaves.IsNull())
        return;
    int index = 0;
    for (const Json& leaf : leaves.AsArray()) {
        try {
            read(leaf);
        } catch (const JsonError& error) {
            // Tests the types first, because the AsString calls below would otherwise throw inside
            // the handler. A leaf with prefix "a/" and label "b" is reported as "a/b", while a
            // third entry without a usable label becomes serializedStoredIntData[2].
            const bool named =
                leaf.IsObject() && (leaf["prefix"].IsString() || leaf["prefix"].IsNull()) && leaf["label"].IsString();
            const std::string label =
                named ? (leaf["prefix"].IsNull() ? "" : leaf["prefix"].AsString()) + leaf["label"].AsString()
                      : std::string(listName) + "[" + std::to_string(index) + "]";
            dropped->Add("\"" + label + "\" (" + error.what() + ")");
        }
        // Counts failed leaves too, so the reported index is the real position in the file.
        ++index;
    }
}

// Drops whatever follows the last closing brace: {"a":1}xyz becomes {"a":1}. A text without one
// gives an empty string.
std::string SaveJson::CutAfterLastBrace(std::string_view text) {
    const std::size_t last = text.rfind('}');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::filesystem::path SavePath(const std::string& fileNameOrKey, std::string_view extension) {
    return Files::DataDir() / (fileNameOrKey + std::string(extension));
}

// Once the file is set aside, its path is free and the run may save again. If that fails, the path
// is protected and Withheld stops later writes to it.
void SetAsideUnreadable(const std::filesystem::path& path, std::string_view reason) {
    try {
        const std::filesystem::path kept = Files::SetAside(path);
        Log::Warning("The save " + path.filename().string() + " cannot be read (" + std::string(reason) +
                     "); it is kept as " + kept.filename().string() + " and the game starts without it");
        SaveHealth::TellUnreadable(std::string(reason));
    } catch (const FileError& error) {
        // Not kept aside, so the file must stay as it is.
        Log::Warning("The save " + path.filename().string() + " cannot be read (" + std::string(reason) +
                     ") nor kept aside (" + error.what() + "); this run plays on without writing it");
        SaveHealth::Protect(path, std::string(reason));
    }
}

namespace {

// For a file that may still be good, such as one that could not be opened or whose key is out of
// reach. It stays under its own name and is not written in this run.
void KeepUnreadable(const std::filesystem::path& path, std::string_view reason) {
    Log::Warning("The save " + path.filename().string() + " cannot be read (" + std::string(reason) +
                 "); this run plays on with the starting values and does not write over it");
    SaveHealth::Protect(path, std::string(reason));
}

void KeepCopyWithoutDropped(const std::filesystem::path& path, const std::string& bytes,
                            const List<std::string>& dropped) {
    for (const std::string& leaf : dropped)
        Log::Warning("The save " + path.filename().string() + " holds a value that cannot be read, left out: " + leaf);
    try {
        // Copies the bytes as they were read, still encrypted if they were, because the next save
        // will replace the file without the dropped values.
        const std::filesystem::path kept = Files::KeepCopy(path, bytes);
        Log::Warning("The save " + path.filename().string() + " lost " + std::to_string(dropped.Count()) +
                     " value(s) and the rest loads; the file as it was is kept as " + kept.filename().string());
    } catch (const FileError& error) {
        // With no copy, the file itself is the only record of the dropped values, so it is
        // protected. The caller still returns what was loaded.
        KeepUnreadable(path, std::string("a copy could not be kept: ") + error.what());
    }
}

// Tells whether a key was the right one: decryption can yield bytes that are not the save, and
// only text that parses counts.
bool IsJson(const std::string& text) {
    try {
        Json::Parse(SaveJson::CutAfterLastBrace(text));
        return true;
    } catch (const JsonError&) {
        return false;
    }
}

} // namespace

// False means a read error that has already been protected and announced. True with `bytes` still
// empty means there was nothing to read, and the caller raises the failed event.
bool LocalDataReaderJSON::ReadFile(const std::filesystem::path& path, std::optional<std::string>& bytes) {
    try {
        bytes = Files::Read(path);
        return true;
    } catch (const FileError& error) {
        KeepUnreadable(path, error.what());
        OnLoadDataFailed();
        return false;
    }
}

std::optional<LocalSaveData> LocalDataReaderJSON::Load(std::string fileNameOrKey) {
    const std::filesystem::path path = SavePath(fileNameOrKey, EXTENSION);
    std::optional<std::string> bytes;
    if (!ReadFile(path, bytes))
        return std::nullopt;
    // Nothing is protected here, so a first save can be written normally.
    if (!bytes) {
        OnLoadDataFailed();
        return std::nullopt;
    }
    LocalSaveData result;
    // The list is a member that GetDataFromJSON fills, so entries from an earlier load must go
    // first.
    dropped.Clear();
    try {
        std::string text = *bytes;
        // If encryption is off, or the bytes do not decrypt at all, `text` keeps the raw bytes, so
        // a plain JSON save opens even with encryption on.
        if (std::optional<std::string> plain =
                encrypt ? CriptoSaveLoad::DecryptWith(*bytes, CriptoSaveLoad::Key()) : std::nullopt) {
            // Saves written before the install had a key of its own were made with the default one.
            const bool ownKey = CriptoSaveLoad::Key() != CriptoSaveLoad::DefaultKey();
            std::optional<std::string> older;
            if (IsJson(*plain))
                text = std::move(*plain);
            else if (ownKey && (older = CriptoSaveLoad::DecryptWith(*bytes, CriptoSaveLoad::DefaultKey())) &&
                     IsJson(*older)) {
                Log::Info("The save " + path.filename().string() +
                          " was written before the install had its own key and opens with the default one");
                text = std::move(*older);
            } else {
                const std::string keys = ownKey ? "neither the install's save key nor the default key opens it"
                                                : "the default save key does not open it";
                // While the install's key is out of reach the file may be perfectly good, so it
                // stays in place. With the key at hand and neither attempt working, it is set
                // aside.
                if (!CriptoSaveLoad::KeyReachable())
                    KeepUnreadable(path, "the install's save key cannot be reached, and " + keys);
                else
                    SetAsideUnreadable(path, keys);
                OnLoadDataFailed();
                return std::nullopt;
            }
        }
        GetDataFromJSON(result, SaveJson::CutAfterLastBrace(text));
    } catch (const std::exception& error) {
        Log::Info(std::string("Error converting data to JSON ") + error.what());
        // An empty file holds nothing worth keeping, so it stays where it is and the next save may
        // replace it.
        if (!bytes->empty())
            SetAsideUnreadable(path, error.what());
        OnLoadDataFailed();
        return std::nullopt;
    }
    // Waits until the whole text has been read, so a file that fails outright is set aside and not
    // copied as well.
    if (!dropped.Empty())
        KeepCopyWithoutDropped(path, *bytes, dropped);
    OnLoadDataCompleted();
    return result;
}

void LocalDataReaderJSON::GetDataFromJSON(LocalSaveData& result, const std::string& jsonData) {
    // Checks the layout before reading, to give a precise reason. A root that is not an object
    // passes this test and is refused by SaveJson::Read.
    if (const Json root = Json::Parse(jsonData); root.IsObject() && !root.Has("serializedData"))
        throw JsonError(SaveJson::IsOlderLayout(root) ? "it is in the older layout, which this reader does not take"
                                                      : "it holds no serializedData");
    result = SaveJson::Read(jsonData, &dropped);
}

bool SaveJson::IsOlderLayout(const Json& root) {
    if (!root.IsObject() || root.Has("serializedData"))
        return false;
    // The older layout has the leaf lists directly in the root, and one of the five names is
    // enough to recognise it.
    return std::ranges::any_of(listNames, [&](std::string_view name) { return root.Has(name); });
}

std::optional<LocalSaveData> LocalDataReaderBinary::Load(std::string fileNameOrKey) {
    const std::filesystem::path path = SavePath(fileNameOrKey, EXTENSION);
    std::optional<std::string> bytes;
    try {
        bytes = Files::Read(path);
    } catch (const FileError& error) {
        KeepUnreadable(path, error.what());
        OnLoadDataFailed();
        return std::nullopt;
    }
    if (!bytes) {
        OnLoadDataFailed();
        return std::nullopt;
    }
    LocalSaveData result;
    try {
        // All or nothing: unlike the JSON reader, no single value can be dropped, so any format
        // error sets the whole file aside.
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
        // Passes no list for dropped leaves, so one bad leaf makes the whole entry unreadable.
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

namespace {

/// Whether this run must write nothing to the file; the first time, the log says why.
bool Withheld(const std::filesystem::path& path, bool encrypt) {
    std::string why;
    // Protection is tested first, so its reason is the one logged when the key is out of reach as
    // well.
    if (std::string reason = SaveHealth::WhyProtected(path); !reason.empty())
        why = "it could not be read at the start (" + reason + ")";
    else if (encrypt && !CriptoSaveLoad::KeyReachable())
        why = "the save key cannot be reached";
    if (why.empty())
        return false;
    // Later attempts are skipped silently, so frequent saves do not fill the log.
    if (SaveHealth::FirstWithheld(path))
        Log::Info("The save " + path.filename().string() + " is not written in this run: " + why);
    return true;
}

} // namespace

void LocalDataWriterJson::Save(const LocalSaveData& dataToSave, std::string fileNameOrKey) {
    // A withheld save returns without raising either the completed or the failed event.
    if (Withheld(SavePath(fileNameOrKey, EXTENSION), encrypt))
        return;
    // Before `::` only types and namespaces are looked up, so this names the SaveJson type
    // although the class has a method of that name.
    std::string text = SaveJson::Write(dataToSave);
    if (encrypt)
        text = CriptoSaveLoad::EncryptString(text);
    // Compares the text as it will be stored, after any encryption. Before the first successful
    // write there is nothing to compare, so the save counts as changed. The file is written either
    // way.
    if (OnIsDirty.ListenerCount() > 0)
        OnIsDirty(!prevJson || *prevJson != text);
    // Updated only after a successful write, so a failed save still counts as changed next time.
    if (SaveJson(text, fileNameOrKey))
        prevJson = text;
}

bool LocalDataWriterJson::SaveJson(const std::string& json, const std::string& fileNameOrKey) {
    try {
        Files::Write(SavePath(fileNameOrKey, EXTENSION), json);
    } catch (const FileError& error) {
        Log::Error(std::string("The save could not be written; the earlier one stays: ") + error.what());
        // The shared state is updated before the event, so a listener that asks for it sees the
        // new state.
        SaveHealth::SaveFailed();
        OnSaveDataFailed();
        return false;
    }
    // Set only once the file is written, so a failed write does not set the marker.
    Preferences::SetInt(std::string(legacyMarker), 1);
    SaveHealth::SaveSucceeded();
    OnSaveDataCompleted();
    return true;
}

void LocalDataWriterBinary::Save(const LocalSaveData& dataToSave, std::string fileNameOrKey) {
    const std::filesystem::path path = SavePath(fileNameOrKey, EXTENSION);
    // The binary form is not encrypted, so an unreachable key is no reason to hold it back.
    if (Withheld(path, false))
        return;
    try {
        // Stores the tree as well as the lists, so both should be in step before the call.
        Files::Write(path, Nrbf::WriteSaveData(dataToSave));
    } catch (const FileError& error) {
        Log::Error(std::string("The save could not be written; the earlier one stays: ") + error.what());
        SaveHealth::SaveFailed();
        OnSaveDataFailed();
        return;
    }
    SaveHealth::SaveSucceeded();
    OnSaveDataCompleted();
}

void LocalDataWriterPrefs::Save(const LocalSaveData& dataToSave, std::string fileNameOrKey) {
    // Has no withheld check and no failure path: the entry is replaced and the save is reported as
    // complete.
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

// Visits the tree depth first. Parents only pass the walk on, so the lists stay flat and each leaf
// is identified by its full label.
void Walk(const LocalDataNodes& nodes, LocalSaveDataSerialized& serializedData, std::set<std::string>& written) {
    for (const auto& [label, node] : nodes) {
        if (const auto parent = node.As<LocalDataParent>()) {
            Walk(parent->localDatas, serializedData, written);
            continue;
        }
        node->PrepareSerialization();
        // Taken after PrepareSerialization, so the set holds the label as that call leaves it.
        written.insert(node->m_fullLabel);
        serializedData.AddSerializedData(node);
    }
}

} // namespace

// Carries over loaded values that no live node has claimed. If "a/x" and "a/y" were loaded and the
// tree holds only "a/x", the first is written from the tree and the second from the loaded leaf,
// so it survives the save.
void LocalDataSerializer::SerializeData(LocalDataNodes& storedData, LocalSaveDataSerialized& serializedData) {
    Log::Info("serialize data before save");
    OnBeforeSerialize();
    // Runs before the loop over storedDataFromDeserialization, so it must leave that map intact or
    // the unclaimed values would be lost.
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
    // Works on the lists alone and does not touch the live tree.
    serializedData.LoadStoredSerializedData();
    OnDeserialize();
}

} // namespace Tolbarrows::Data::Local::Serializer
