#include "platform/storage/preferences.h"

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"

#include <fmt/core.h>

#include <limits>
#include <map>
#include <variant>

namespace Engine {
namespace {

// The values live in memory and reach preferences.json at the end of a frame in which one changed.
class PreferenceStore final : public System {
public:
    using Value = std::variant<int, float, std::string>;

    PreferenceStore() : path(Files::DataDir() / "preferences.json") { Load(); }
    ~PreferenceStore() override { SavePending(); }

    void Step(Phase phase) override {
        if (phase == Phase::EndOfFrame && !failed)
            SavePending();
        else if (phase == Phase::Release)
            SavePending();
    }

    template <class T>
    const T* Find(const std::string& key) const {
        const auto found = values.find(key);
        return found == values.end() ? nullptr : std::get_if<T>(&found->second);
    }

    bool Has(const std::string& key) const { return values.contains(key); }
    const std::string& ReadProblem() const { return readProblem; }

    void Set(const std::string& key, Value value) {
        if (const auto found = values.find(key); found != values.end() && found->second == value)
            return;
        values.insert_or_assign(key, std::move(value));
        Changed();
    }

    void Delete(const std::string& key) {
        if (values.erase(key) != 0)
            Changed();
    }

    void DeleteAll() {
        if (!values.empty())
            Changed();
        values.clear();
    }

    void Save() {
        if (!writable)
            throw FileError(
                fmt::format("Cannot write {}: the file there could not be read or set aside", path.string()));
        Json file = Json::MakeObject();
        for (const auto& [key, value] : values)
            file.Set(key, std::visit([](const auto& held) { return Json(held); }, value));
        Files::Write(path, file.Dump(2));
        dirty = false;
        failed = false;
    }

private:
    void Changed() {
        dirty = true;
        // A value that changes is worth another try after a failed write.
        failed = false;
    }

    void SavePending() {
        // A file that could not be read or kept aside was told of once at the start and stays as it is.
        if (!dirty || !writable)
            return;
        try {
            Save();
        } catch (const FileError& error) {
            // Not again every frame: the next change or the shutdown tries once more.
            failed = true;
            Log::Error(fmt::format("The preferences were not saved: {}", error.what()));
        }
    }

    void Load() {
        std::optional<std::string> text;
        try {
            text = Files::Read(path);
        } catch (const FileError& error) {
            // A file that cannot be opened is not damaged: it is left where it is, for a run that can read it.
            writable = false;
            readProblem = error.what();
            Log::Warning(fmt::format("The preferences could not be read ({}); this run plays on with the starting "
                                     "values and does not write over them",
                                     error.what()));
            return;
        }
        if (!text)
            return;
        Json file;
        try {
            file = Json::Parse(*text);
        } catch (const JsonError& error) {
            KeepDamaged(error.what());
            return;
        }
        if (!file.IsObject()) {
            KeepDamaged("it is not a JSON object");
            return;
        }
        std::string unknown;
        for (const auto& [key, member] : file.AsObject()) {
            if (member.IsInteger() && member.AsLong() >= std::numeric_limits<int>::min() &&
                member.AsLong() <= std::numeric_limits<int>::max())
                values.insert_or_assign(key, member.AsInt());
            else if (member.IsNumber() && !member.IsInteger())
                values.insert_or_assign(key, static_cast<float>(member.AsDouble()));
            else if (member.IsString())
                values.insert_or_assign(key, member.AsString());
            else if (member.IsNull())
                continue; // A float that was no number: nothing to keep.
            else if (unknown.empty())
                unknown = key;
        }
        // The understood values are kept; the file as it was is kept as well, since the next write would lose the rest.
        if (!unknown.empty())
            KeepDamaged(fmt::format("the value of \"{}\" is no int, float or text", unknown));
    }

    void KeepDamaged(std::string_view reason) {
        try {
            const std::filesystem::path kept = Files::SetAside(path);
            Log::Warning(fmt::format("The preferences in {} could not be read ({}); the file is kept as {}",
                                     path.string(), reason, kept.filename().string()));
        } catch (const FileError& error) {
            // Writing now would destroy the only copy, so this run keeps its preferences in memory.
            writable = false;
            readProblem = error.what();
            Log::Warning(
                fmt::format("The preferences in {} could not be read ({}), nor set aside ({}); they will not be "
                            "saved",
                            path.string(), reason, error.what()));
        }
    }

    std::filesystem::path path;
    std::string readProblem;
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
    bool failed = false;
    bool writable = true;
};

PreferenceStore& Store() {
    return Runtime::Get<PreferenceStore>();
}

} // namespace

bool Preferences::Has(const std::string& key) {
    return Store().Has(key);
}

int Preferences::GetInt(const std::string& key, int fallback) {
    const int* value = Store().Find<int>(key);
    return value ? *value : fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) {
    const float* value = Store().Find<float>(key);
    return value ? *value : fallback;
}

std::string Preferences::GetString(const std::string& key, std::string fallback) {
    const std::string* value = Store().Find<std::string>(key);
    return value ? *value : fallback;
}

void Preferences::SetInt(const std::string& key, int value) {
    Store().Set(key, value);
}

void Preferences::SetFloat(const std::string& key, float value) {
    Store().Set(key, value);
}

void Preferences::SetString(const std::string& key, std::string value) {
    Store().Set(key, std::move(value));
}

void Preferences::Delete(const std::string& key) {
    Store().Delete(key);
}

void Preferences::DeleteAll() {
    Store().DeleteAll();
}

void Preferences::Save() {
    Store().Save();
}

std::string Preferences::ReadProblem() {
    return Store().ReadProblem();
}

} // namespace Engine
