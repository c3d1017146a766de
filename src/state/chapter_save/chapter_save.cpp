/*
 * Puts whole data objects into a file or into the player preferences and reads them back, with
 * event and error handling shared by the three stores. A save encodes the object first and only
 * then enters `Report`, so an encoder that throws raises neither event and leaves the stored copy
 * alone. A load that cannot make sense of the content marks the name, and the next save of that
 * name through the same store object keeps the old content aside before it writes.
 */
#include "state/chapter_save/chapter_save.h"

#include "platform/storage/files.h"
#include "platform/storage/preferences.h"
#include "state/save/cripto_save_load.h"

namespace Tolbarrows::Data {
namespace {

std::filesystem::path PathOf(const std::string& fileNameOrKey, const char* extension) {
    return Files::DataDir() / (fileNameOrKey + extension);
}

/// The text up to and including its last "}", or nothing.
std::string CutAfterLastBrace(const std::string& text) {
    // For `{"a": 1}` followed by padding the last brace is at 7, so the first 8 characters stay.
    const std::size_t last = text.rfind('}');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

} // namespace

void SaveLoadTypeAbstract::Understand(const std::string& fileNameOrKey, const std::function<void()>& read) {
    try {
        // A `FileError` speaks of the storage and not of the content, so it must be caught first
        // and leaves the name unmarked.
        read();
    } catch (const FileError&) {
        throw;
    } catch (...) {
        unreadable.insert(fileNameOrKey);
        throw;
    }
}

bool SaveLoadTypeAbstract::TakeUnreadable(const std::string& fileNameOrKey) {
    // Asks and clears in one step: a second call answers false until another load fails.
    return unreadable.erase(fileNameOrKey) > 0;
}

void SaveLoadTypeAbstract::Report(const std::function<void()>& write) {
    try {
        write();
    } catch (...) {
        OnSaveDataFailed();
        throw;
    }
    // Raised outside the `try`, so that an exception from a subscriber is not reported as a failed
    // write.
    OnSaveDataCompleted();
}

void SaveLoadTypeAbstract::LoadFile(const std::string& fileNameOrKey, const std::filesystem::path& path,
                                    const std::function<void(const std::string&)>& read) {
    const std::optional<std::string> content = Files::Read(path);
    if (!content) {
        // The caller's object stays untouched here, which `Load` returns as nothing.
        OnLoadDataFailed();
        return;
    }
    Understand(fileNameOrKey, [&] { read(*content); });
    OnLoadDataCompleted();
}

void SaveLoadTypeAbstract::SetAsideIfUnreadable(const std::string& fileNameOrKey, const std::filesystem::path& path) {
    if (TakeUnreadable(fileNameOrKey) && std::filesystem::exists(path))
        Log::Warning("The save " + path.string() + " could not be read and is kept as " +
                     Files::SetAside(path).string());
}

void SaveLoadDataBinary::SaveForm(const SavedForm& dataToSave, std::string fileNameOrKey) {
    const std::filesystem::path path = PathOf(fileNameOrKey, EXTENSION);
    const std::string bytes = dataToSave.binary();
    Report([&] {
        // Must come before the write, which replaces the file at this path.
        SetAsideIfUnreadable(fileNameOrKey, path);
        Files::Write(path, bytes);
    });
}

void SaveLoadDataBinary::LoadForm(const LoadedForm& loaded, std::string fileNameOrKey) {
    LoadFile(fileNameOrKey, PathOf(fileNameOrKey, EXTENSION), [&](const std::string& bytes) { loaded.binary(bytes); });
}

void SaveLoadDataJson::SaveForm(const SavedForm& dataToSave, std::string fileNameOrKey) {
    const std::filesystem::path path = PathOf(fileNameOrKey, EXTENSION);
    const std::string text = CriptoSaveLoad::EncryptString(dataToSave.json().Dump(4));
    Report([&] {
        SetAsideIfUnreadable(fileNameOrKey, path);
        Files::Write(path, text);
    });
}

void SaveLoadDataJson::LoadForm(const LoadedForm& loaded, std::string fileNameOrKey) {
    LoadFile(fileNameOrKey, PathOf(fileNameOrKey, EXTENSION), [&](const std::string& text) {
        // Undoes the save in reverse order; a failure in decrypting, parsing or decoding marks the
        // name.
        loaded.json(Json::Parse(CutAfterLastBrace(CriptoSaveLoad::DecryptString(text, ""))));
    });
}

void SaveLoadDataPlayerPrefs::SaveForm(const SavedForm& dataToSave, std::string fileNameOrKey) {
    const std::string text = dataToSave.json().Dump(4);
    Report([&] {
        // The mark is cleared even when the entry has gone since the load; then there is nothing
        // to keep.
        if (TakeUnreadable(fileNameOrKey) && Preferences::Has(fileNameOrKey)) {
            const std::string kept = fileNameOrKey + ".unreadable";
            Preferences::SetString(kept, Preferences::GetString(fileNameOrKey));
            Log::Warning("The save entry " + fileNameOrKey + " could not be read and is kept as " + kept);
        }
        Preferences::SetString(fileNameOrKey, text);
        Preferences::Save();
    });
}

void SaveLoadDataPlayerPrefs::LoadForm(const LoadedForm& loaded, std::string fileNameOrKey) {
    if (!Preferences::Has(fileNameOrKey)) {
        OnLoadDataFailed();
        return;
    }
    const std::string text = Preferences::GetString(fileNameOrKey);
    Understand(fileNameOrKey, [&] { loaded.json(Json::Parse(text)); });
    OnLoadDataCompleted();
}

} // namespace Tolbarrows::Data
