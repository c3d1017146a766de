#pragma once

#include "state/save/local_save_data.h"

#include "platform/storage/json.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace Tolbarrows::Data::Local {

/// Reads a whole module. A missing or unreadable store raises `OnLoadDataFailed` and answers nothing; an unreadable
/// file is first kept beside its place under another name, so that the next save does not overwrite it.
class ILocalDataIOReader : public virtual Object {
public:
    Event<> OnLoadDataCompleted;
    Event<> OnLoadDataFailed;

    virtual std::optional<LocalSaveData> Load(std::string fileNameOrKey) = 0;
};

/// Writes a whole module. A write that fails is logged and raises `OnSaveDataFailed`; the earlier file stays whole.
class ILocalDataIOWriter : public virtual Object {
public:
    /// Whether the text differs from the last one this writer saved.
    Event<bool> OnIsDirty;
    Event<> OnSaveDataCompleted;
    Event<> OnSaveDataFailed;

    virtual void Save(const LocalSaveData& dataToSave, std::string fileNameOrKey) = 0;
};

class ILocalDataIORemover : public virtual Object {
public:
    Event<> OnRemoveDataCompleted;
    Event<> OnRemoveDataFailed;

    virtual bool Erase(std::string fileNameOrKey) = 0;
};

class LocalDataReaderBase : public Component, public virtual ILocalDataIOReader {
public:
    COMPONENT(LocalDataReaderBase, Component);
};

class LocalDataWriterBase : public Component, public virtual ILocalDataIOWriter {
public:
    COMPONENT(LocalDataWriterBase, Component);
};

class LocalDataRemoverBase : public Component, public virtual ILocalDataIORemover {
public:
    COMPONENT(LocalDataRemoverBase, Component);
};

/// The JSON form: the module's name and its five lists, members in a fixed order.
namespace SaveJson {
/// Pretty-printed.
std::string Write(const LocalSaveData& data);
/// Throws `JsonError`. With `dropped`, a leaf or a list that does not read is left out and named there instead, so
/// that one bad value does not cost the others.
LocalSaveData Read(std::string_view text, List<std::string>* dropped = nullptr);
/// Calls `read` for each leaf of the named list of `lists`; with `dropped`, as `Read` does.
void ForEachLeaf(const Json& lists, std::string_view listName, List<std::string>* dropped,
                 const std::function<void(const Json&)>& read);
/// An object with the five lists at its top and no `serializedData`: the layout of the older persistence model.
bool IsOlderLayout(const Json& root);
/// Adds one leaf object to the list of the given type: 0 int, 1 bool, 2 long, 3 text, 4 float. Throws `JsonError`.
void ReadLeafInto(LocalSaveDataSerialized& lists, const Json& leaf, int type);
/// The labels of a leaf object, for a leaf of either model. Throws `JsonError`.
template <class Node>
void ReadLabels(Node& node, const Json& item) {
    if (!item.IsObject())
        throw JsonError("A saved value is not an object");
    node.label = item["label"].AsString();
    node.prefix = item["prefix"].AsString();
    node.m_fullLabel = item["m_fullLabel"].AsString();
}
/// The text up to and including its last "}", or empty.
std::string CutAfterLastBrace(std::string_view text);
} // namespace SaveJson

/// The file of a module in the data folder.
std::filesystem::path SavePath(const std::string& fileNameOrKey, std::string_view extension);
/// Keeps a save that cannot be read under another name and logs where.
void SetAsideUnreadable(const std::filesystem::path& path, std::string_view reason);

/// Reads the JSON file, decrypting when `encrypt` is on; a plain file reads all the same. A file that cannot be opened
/// is left as it is and not written in this run; one that opens but cannot be understood is kept aside; values that
/// do not read are left out, and a copy of the file as it was is kept before the next save changes it.
class LocalDataReaderJSON : public LocalDataReaderBase {
public:
    static constexpr std::string_view EXTENSION = ".json";
    COMPONENT(LocalDataReaderJSON, LocalDataReaderBase, FIELD(encrypt));

    std::optional<LocalSaveData> Load(std::string fileNameOrKey) override;

protected:
    bool encrypt = true;
    /// The values that the last text left out, by full label.
    List<std::string> dropped;

    /// Throws for text that is not the current layout, and adds the values it leaves out to `dropped`.
    virtual void GetDataFromJSON(LocalSaveData& result, const std::string& jsonData);

private:
    bool ReadFile(const std::filesystem::path& path, std::optional<std::string>& bytes);
};

class LocalDataReaderBinary final : public LocalDataReaderBase {
public:
    static constexpr std::string_view EXTENSION = ".tolbarrows";
    COMPONENT(LocalDataReaderBinary, LocalDataReaderBase);

    std::optional<LocalSaveData> Load(std::string fileNameOrKey) override;
};

class LocalDataReaderPrefs final : public LocalDataReaderBase {
public:
    COMPONENT(LocalDataReaderPrefs, LocalDataReaderBase);

    std::optional<LocalSaveData> Load(std::string fileNameOrKey) override;
};

class LocalDataReaderDummy final : public LocalDataReaderBase {
public:
    COMPONENT(LocalDataReaderDummy, LocalDataReaderBase);

    std::optional<LocalSaveData> Load(std::string fileNameOrKey) override;
};

class LocalDataWriterJson final : public LocalDataWriterBase {
public:
    static constexpr std::string_view EXTENSION = ".json";
    COMPONENT(LocalDataWriterJson, LocalDataWriterBase, FIELD(encrypt));

    void Save(const LocalSaveData& dataToSave, std::string fileNameOrKey) override;

private:
    bool encrypt = true;
    std::optional<std::string> prevJson;

    bool SaveJson(const std::string& json, const std::string& fileNameOrKey);
};

class LocalDataWriterBinary final : public LocalDataWriterBase {
public:
    static constexpr std::string_view EXTENSION = ".tolbarrows";
    COMPONENT(LocalDataWriterBinary, LocalDataWriterBase);

    void Save(const LocalSaveData& dataToSave, std::string fileNameOrKey) override;
};

class LocalDataWriterPrefs final : public LocalDataWriterBase {
public:
    COMPONENT(LocalDataWriterPrefs, LocalDataWriterBase);

    void Save(const LocalSaveData& dataToSave, std::string fileNameOrKey) override;
};

class LocalDataWriterDummy final : public LocalDataWriterBase {
public:
    COMPONENT(LocalDataWriterDummy, LocalDataWriterBase);

    void Save(const LocalSaveData& dataToSave, std::string fileNameOrKey) override;
};

class LocalDataRemoverJSON final : public LocalDataRemoverBase {
public:
    static constexpr std::string_view EXTENSION = ".json";
    COMPONENT(LocalDataRemoverJSON, LocalDataRemoverBase);

    bool Erase(std::string fileNameOrKey) override;
};

class LocalDataRemoverDummy final : public LocalDataRemoverBase {
public:
    COMPONENT(LocalDataRemoverDummy, LocalDataRemoverBase);

    bool Erase(std::string fileNameOrKey) override;
};

} // namespace Tolbarrows::Data::Local

namespace Tolbarrows::Data::Local::Serializer {

/// Flattens a module's tree into its written form before a save, and indexes the loaded lists after a load.
class ILocalDataSerializer : public virtual Object {
public:
    Event<> OnBeforeSerialize;
    Event<> OnSerialize;
    Event<> OnBeforeDeserialize;
    Event<> OnDeserialize;

    virtual void SerializeData(LocalDataNodes& storedData, LocalSaveDataSerialized& serializedData) = 0;
    virtual void DeserializeData(LocalSaveDataSerialized& serializedData) = 0;
};

/// A loaded leaf that no one has asked for yet is written again, so that a save before every listener has its values
/// keeps what the file held.
class LocalDataSerializer final : public Component, public virtual ILocalDataSerializer {
public:
    COMPONENT(LocalDataSerializer, Component);

    void SerializeData(LocalDataNodes& storedData, LocalSaveDataSerialized& serializedData) override;
    void DeserializeData(LocalSaveDataSerialized& serializedData) override;
};

} // namespace Tolbarrows::Data::Local::Serializer
