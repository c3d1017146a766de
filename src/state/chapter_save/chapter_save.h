#pragma once

#include "platform/storage/json.h"
#include "prelude.h"

#include <functional>
#include <optional>
#include <set>

namespace Tolbarrows::Data {

/// How one type of data object is written: `ToJson`, `FromJson`, `ToBinary` and `FromBinary`, each throwing for a form
/// it cannot read. Specialised for every type that the chapter save keeps.
template <class T>
struct SaveCodec;

/// A data object on its way to a store, in the forms the stores write.
struct SavedForm {
    std::function<Json()> json;
    std::function<std::string()> binary;
};

/// Where a loaded object goes, from the form a store read.
struct LoadedForm {
    std::function<void(const Json&)> json;
    std::function<void(std::string_view)> binary;
};

template <class T>
SavedForm SavedFormOf(const T& data) {
    return {[&data] { return SaveCodec<T>::ToJson(data); }, [&data] { return SaveCodec<T>::ToBinary(data); }};
}

template <class T>
LoadedForm LoadedFormInto(std::optional<T>& result) {
    return {[&result](const Json& json) { result = SaveCodec<T>::FromJson(json); },
            [&result](std::string_view bytes) { result = SaveCodec<T>::FromBinary(bytes); }};
}

class ISaveData : public virtual Object {
public:
    Event<> OnSaveDataCompleted;
    /// A write that did not reach storage; the error then reaches the caller too.
    Event<> OnSaveDataFailed;

    template <class T>
    void Save(const T& dataToSave, std::string fileNameOrKey) {
        SaveForm(SavedFormOf(dataToSave), std::move(fileNameOrKey));
    }
    virtual void SaveForm(const SavedForm& dataToSave, std::string fileNameOrKey) = 0;
};

class ILoadData : public virtual Object {
public:
    /// After the object has been read.
    Event<> OnLoadDataCompleted;
    /// Nothing stored under the name.
    Event<> OnLoadDataFailed;

    /// Nothing when nothing is stored; a store that cannot be read throws.
    template <class T>
    std::optional<T> Load(std::string fileNameOrKey) {
        std::optional<T> result;
        LoadForm(LoadedFormInto(result), std::move(fileNameOrKey));
        return result;
    }
    virtual void LoadForm(const LoadedForm& loaded, std::string fileNameOrKey) = 0;
};

class ISaveLoadDataService : public virtual ISaveData, public virtual ILoadData {};

/// Saves and loads whole data objects by name through one store.
class IDataManager : public virtual Object {
public:
    template <class T>
    void Save(const T& dataToSave, std::string fileNameOrKey) {
        SaveForm(SavedFormOf(dataToSave), std::move(fileNameOrKey));
    }
    template <class T>
    std::optional<T> Load(std::string fileNameOrKey) {
        std::optional<T> result;
        LoadForm(LoadedFormInto(result), std::move(fileNameOrKey));
        return result;
    }
    virtual void SaveForm(const SavedForm& dataToSave, std::string fileNameOrKey) = 0;
    virtual void LoadForm(const LoadedForm& loaded, std::string fileNameOrKey) = 0;
};

/// A store of whole data objects. A store that could not be read is kept under another name by the next save instead
/// of being overwritten, and every file is replaced whole or not at all.
class SaveLoadTypeAbstract : public Component, public virtual ISaveLoadDataService {
public:
    COMPONENT(SaveLoadTypeAbstract, Component);

protected:
    /// Runs a read, noting the name when its content cannot be understood.
    void Understand(const std::string& fileNameOrKey, const std::function<void()>& read);
    /// Whether the last load of the name failed to understand it; the next save clears it.
    bool TakeUnreadable(const std::string& fileNameOrKey);
    /// Writes, raising the completion or the failure.
    void Report(const std::function<void()>& write);
    /// Reads a whole file into the object, or reports that there is none.
    void LoadFile(const std::string& fileNameOrKey, const std::filesystem::path& path,
                  const std::function<void(const std::string&)>& read);
    /// Keeps an unreadable file beside the one about to replace it.
    void SetAsideIfUnreadable(const std::string& fileNameOrKey, const std::filesystem::path& path);

private:
    std::set<std::string> unreadable;
};

/// Each object as an MS-NRBF stream in a file of its own.
class SaveLoadDataBinary final : public SaveLoadTypeAbstract {
public:
    COMPONENT(SaveLoadDataBinary, SaveLoadTypeAbstract);

    static constexpr const char* EXTENSION = ".tolbarrows";

    void SaveForm(const SavedForm& dataToSave, std::string fileNameOrKey) override;
    void LoadForm(const LoadedForm& loaded, std::string fileNameOrKey) override;
};

/// Each object as pretty JSON, always encrypted, in a file of its own. Reading cuts the text after its last "}", which
/// drops the characters that decryption leaves.
class SaveLoadDataJson final : public SaveLoadTypeAbstract {
public:
    COMPONENT(SaveLoadDataJson, SaveLoadTypeAbstract);

    static constexpr const char* EXTENSION = ".json";

    void SaveForm(const SavedForm& dataToSave, std::string fileNameOrKey) override;
    void LoadForm(const LoadedForm& loaded, std::string fileNameOrKey) override;
};

/// Each object as pretty JSON in the player preferences, under its name alone and not encrypted.
class SaveLoadDataPlayerPrefs final : public SaveLoadTypeAbstract {
public:
    COMPONENT(SaveLoadDataPlayerPrefs, SaveLoadTypeAbstract);

    void SaveForm(const SavedForm& dataToSave, std::string fileNameOrKey) override;
    void LoadForm(const LoadedForm& loaded, std::string fileNameOrKey) override;
};

/// Hands every save and load to the store that designers chose.
class DataManager final : public Component, public virtual IDataManager {
    Ref<SaveLoadTypeAbstract> saveType;

public:
    COMPONENT(DataManager, Component, FIELD(saveType));

    void SaveForm(const SavedForm& dataToSave, std::string fileNameOrKey) override {
        saveType->SaveForm(dataToSave, std::move(fileNameOrKey));
    }
    void LoadForm(const LoadedForm& loaded, std::string fileNameOrKey) override {
        saveType->LoadForm(loaded, std::move(fileNameOrKey));
    }
};

/// One module of the chapter save: a name and its data object. Nothing loads or saves by itself.
class ISaveLoadModule : public virtual Object {
public:
    virtual std::string ModuleName() const = 0;
    virtual void Save() = 0;
    virtual void Init() = 0;
    virtual void Load() = 0;
};

/// The module of one type of data object, which is absent until it is loaded or made.
template <class T>
class SaveLoadModuleAbstract : public Component, public virtual ISaveLoadModule {
protected:
    std::string moduleName;
    Ref<IDataManager> dataManager;
    std::optional<T> auxClass;

public:
    DESCRIBE(Component, FIELD(moduleName), SERVICE(dataManager));

    std::string ModuleName() const override { return moduleName; }
    void Save() override { dataManager->Save(*auxClass, moduleName); }
    void Init() override { auxClass = dataManager->template Load<T>(moduleName); }
    void Load() override { auxClass = dataManager->template Load<T>(moduleName); }
    virtual bool IsAuxClassInit() const { return auxClass.has_value(); }
    void SetAuxClass(T value) { auxClass = std::move(value); }
    virtual void CreateAuxClassNewInstance() { auxClass = T{}; }
    const std::optional<T>& AuxClass() const { return auxClass; }
};

} // namespace Tolbarrows::Data
