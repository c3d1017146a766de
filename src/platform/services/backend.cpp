/*
 * Serves the mobile backend's interface from local files and, for remote values, an optional HTTP
 * address. The public coroutines of LocalBackend first wait for the next frame; then, where a test
 * behaviour applies, they play that failure instead of doing the work. Remote values pass through
 * three maps: FetchRemote fills `fetched`, ActivateRemote copies it to `activated`, and
 * RemoteValues lays that over `defaults`. User, switches and values belong to one LocalBackend,
 * while settings, behaviour and the files in the data folder are shared by the instances of a run.
 */
#include "platform/services/backend.h"

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/text.h"
#include "platform/net/http.h"
#include "platform/services/vendor.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"

#include <fmt/core.h>

#include <random>

namespace Engine {
namespace {

constexpr std::string_view userFile = "backend_user.json";
constexpr std::string_view dataFolderRemoteValues = "remote_config.json";
constexpr std::string_view shippedRemoteValues = "backend/remote_config.json";
constexpr std::string_view cloudFolder = "cloud";
constexpr std::size_t maxRemoteBytes = 64u << 10;
constexpr int userIdLength = 28;
constexpr std::string_view userIdAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

/// What the backend shares in a run.
class BackendSystem final : public System {
public:
    void Step(Phase phase) override {
        if (phase == Phase::Release) {
            settings = nullptr;
            behaviour = BackendBehaviour::Normal;
        }
    }

    static BackendSystem& Get() { return Runtime::Get<BackendSystem>(); }

    // Looked up once and then kept until Release. A project without such settings gets the
    // defaults: no address, 5 seconds for a request and 10 for a sign-in. Callers share the one
    // object, so a change made through the reference is seen by later calls.
    BackendSettings& Settings() {
        if (!settings) {
            const Ref<BackendSettings> project = Project::Settings<BackendSettings>();
            settings = project ? Shared<BackendSettings>(project.Get()) : MakeShared<BackendSettings>();
        }
        return *settings;
    }

    BackendBehaviour behaviour = BackendBehaviour::Normal;

private:
    Shared<BackendSettings> settings;
};

/// Letters and digits from the system's random source: a user id must not follow the game's seeded generator.
std::string NewUserId() {
    std::random_device source;
    // The distribution's upper bound is inclusive, so 61 picks the last of the 62 characters;
    // size() itself would read past the end.
    std::uniform_int_distribution<std::size_t> pick(0, userIdAlphabet.size() - 1);
    std::string id;
    for (int i = 0; i < userIdLength; ++i)
        id += userIdAlphabet[pick(source)];
    return id;
}

std::filesystem::path UserPath() {
    return Files::DataDir() / userFile;
}

/// The kept user id, or a new one written down; empty when it can be neither read nor written.
std::string KeptUserId() {
    // A missing file or an empty userId falls through to a new id, and an unreadable file does so
    // after a warning.
    try {
        if (const auto text = Files::Read(UserPath()))
            if (const std::string id = Json::Parse(*text)["userId"].AsString(); !id.empty())
                return id;
    } catch (const std::exception& error) {
        Log::Warning(fmt::format("The backend's user file is unreadable and is made anew: {}", error.what()));
    }
    const std::string id = NewUserId();
    Json user = Json::MakeObject();
    user.Set("userId", id);
    // This write is outside the try: an exception from it reaches SignInAnonymously, which answers
    // Faulted instead of handing out an id that was not kept.
    Files::Write(UserPath(), user.Dump(2));
    return id;
}

bool DataFolderWritable() {
    const std::filesystem::path probe = Files::DataDir() / ".backend_probe";
    try {
        Files::Write(probe, "");
        Files::Remove(probe);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

/// Only https, or http to this machine for tests: remote values retune the game.
bool AllowedAddress(std::string_view url) {
    if (url.starts_with("https://"))
        return true;
    constexpr std::string_view local = "http://127.0.0.1";
    return url.starts_with(local) &&
           (url.size() == local.size() || url[local.size()] == ':' || url[local.size()] == '/');
}

/// A JSON object of name to text, number or bool, each kept as its text.
std::map<std::string, RemoteValue> ParseRemoteValues(std::string_view text) {
    // One bad entry refuses the whole document, because the throw leaves before anything is
    // returned. {"coins": 250, "sale": true} gives the texts "250" and "true"; a null, an array or
    // a nested object throws.
    const Json document = Json::Parse(text);
    if (!document.IsObject())
        throw JsonError("remote values must be a JSON object");
    std::map<std::string, RemoteValue> values;
    for (const auto& [name, value] : document.AsObject()) {
        if (value.IsString())
            values[name].text = value.AsString();
        else if (value.IsBool())
            values[name].text = value.AsBool() ? "true" : "false";
        else if (value.IsNumber())
            values[name].text = value.Dump();
        else
            throw JsonError(fmt::format("remote value \"{}\" is neither text, number nor bool", name));
    }
    return values;
}

class LocalBackend final : public IBackend {
public:
    Task<BackendDependencyStatus> CheckAndFixDependencies() override {
        co_await Wait::NextFrame();
        if (Backend::Behaviour() == BackendBehaviour::DependenciesMissing || !DataFolderWritable())
            co_return BackendDependencyStatus::UnavailableOther;
        co_return BackendDependencyStatus::Available;
    }

    void SetLogLevel(int level) override { logLevel = level; }
    int LogLevel() const override { return logLevel; }

    Task<BackendSignIn> SignInAnonymously() override {
        co_await Wait::NextFrame();
        // Each failing case returns before `user` is assigned, so a user signed in earlier stays
        // the current one. With the default settings SignInSlow answers after 10 real seconds.
        switch (Backend::Behaviour()) {
        case BackendBehaviour::SignInCancelled:
            co_return BackendSignIn{BackendTaskStatus::Cancelled, {}, {}, {}};
        case BackendBehaviour::SignInFaulted:
            co_return BackendSignIn{BackendTaskStatus::Faulted,
                                    "One or more errors occurred.",
                                    {"The network is unreachable.", "The sign-in service refused the device."},
                                    {}};
        case BackendBehaviour::SignInSlow:
            co_await Wait::RealSeconds(Backend::Settings().signInTimeoutSeconds);
            co_return BackendSignIn{BackendTaskStatus::Faulted, "The sign-in did not finish.", {"timed out"}, {}};
        default:
            break;
        }
        try {
            user = KeptUserId();
        } catch (const std::exception& error) {
            co_return BackendSignIn{BackendTaskStatus::Faulted, "The user could not be kept.", {error.what()}, {}};
        }
        co_return BackendSignIn{BackendTaskStatus::Completed, {}, {}, *user};
    }

    std::optional<std::string> CurrentUserId() const override { return user; }
    // Forgets the user in memory only. The file keeps the id, so the next sign-in brings the same
    // user back.
    void SignOut() override { user.reset(); }

    void SetCrashCollection(bool enabled) override { crashCollection = enabled; }
    void SetReportUncaughtAsFatal(bool enabled) override { uncaughtAsFatal = enabled; }
    bool CrashCollection() const override { return crashCollection; }
    bool ReportUncaughtAsFatal() const override { return uncaughtAsFatal; }

    void SetAnalyticsCollectionEnabled(bool enabled) override { analyticsCollection = enabled; }
    bool AnalyticsCollectionEnabled() const override { return analyticsCollection; }

    void LogAnalyticsEvent(std::string name, std::vector<AnalyticsParameter> parameters) override {
        if (analyticsCollection)
            AnalyticsLog::Record("backend", name, parameters);
    }

    // The new list replaces the old defaults altogether, and of two entries with one name the
    // later wins. The list is taken by value because the coroutine still needs it a frame later,
    // when the caller's own may be gone.
    Task<> SetRemoteDefaults(std::vector<std::pair<std::string, std::string>> given) override {
        co_await Wait::NextFrame();
        defaults.clear();
        for (auto& [name, value] : given)
            defaults[name].text = std::move(value);
    }

    // Whatever cache age is given, each call reads the source again. Exceptions from reading or
    // parsing end here: `fetched` is emptied and the time of the failure noted, while `activated`
    // keeps what an earlier fetch brought.
    Task<> FetchRemote(double) override {
        co_await Wait::NextFrame();
        std::string failure;
        try {
            fetched = ParseRemoteValues(co_await ReadRemoteSource());
            lastFetch = {RemoteFetchStatus::Success, Time::WallClock()};
            co_return;
        } catch (const std::exception& error) {
            failure = error.what();
        }
        fetched.clear();
        lastFetch = {RemoteFetchStatus::Failure, Time::WallClock()};
        Log::Warning(fmt::format("Remote values were not fetched: {}", failure));
    }

    RemoteFetchInfo LastFetch() const override { return lastFetch; }

    // Activates only when the last fetch succeeded. The copy replaces the earlier values as a
    // whole, so a name that the new fetch lacks falls back to its default. `fetched` stays filled,
    // so a second call answers true again.
    Task<bool> ActivateRemote() override {
        co_await Wait::NextFrame();
        if (lastFetch.status != RemoteFetchStatus::Success)
            co_return false;
        activated = fetched;
        co_return true;
    }

    // Defaults {"a": "1", "b": "2"} under activated {"b": "5"} give a = "1" and b = "5". A name
    // found only among the activated values is added as well.
    std::map<std::string, RemoteValue> RemoteValues() const override {
        std::map<std::string, RemoteValue> values = defaults;
        for (const auto& [name, value] : activated)
            values[name] = value;
        return values;
    }

    Task<bool> StoreRecord(std::string name, std::string json) override {
        co_await Wait::NextFrame();
        // The name is checked before it becomes part of a path, as RecordPath does not check it. A
        // refused name, the StoreFails behaviour and a failed write each warn and answer false.
        if (!Backend::IsValidRecordName(name)) {
            Log::Warning(fmt::format("The cloud store refuses the record name \"{}\".", name));
            co_return false;
        }
        if (Backend::Behaviour() == BackendBehaviour::StoreFails) {
            Log::Warning(fmt::format("The cloud store failed to keep \"{}\".", name));
            co_return false;
        }
        try {
            Files::Write(Backend::RecordPath(name), json);
        } catch (const std::exception& error) {
            Log::Warning(fmt::format("The cloud store failed to keep \"{}\": {}", name, error.what()));
            co_return false;
        }
        co_return true;
    }

    Task<bool> EraseRecord(std::string name) override {
        co_await Wait::NextFrame();
        if (!Backend::IsValidRecordName(name)) {
            Log::Warning(fmt::format("The cloud store refuses the record name \"{}\".", name));
            co_return false;
        }
        if (Backend::Behaviour() == BackendBehaviour::StoreFails)
            co_return false;
        try {
            Files::Remove(Backend::RecordPath(name));
        } catch (const std::exception& error) {
            Log::Warning(fmt::format("The cloud store failed to erase \"{}\": {}", name, error.what()));
        }
        // The answer rests on whether the file is still there, not on how Remove went, so a
        // warning above does not by itself mean false.
        co_return !std::filesystem::exists(Backend::RecordPath(name));
    }

private:
    /// The configured address, else the data folder's file, else the shipped one. Throws what went wrong.
    static Task<std::string> ReadRemoteSource() {
        // The first source that applies decides alone: a configured address that fails throws and
        // does not fall back to the files.
        const BackendSettings& settings = Backend::Settings();
        if (!settings.remoteConfigUrl.empty()) {
            if (!AllowedAddress(settings.remoteConfigUrl))
                throw std::runtime_error("the address is neither https nor http on 127.0.0.1");
            HttpRequest request = HttpRequest::Get(settings.remoteConfigUrl);
            request.timeoutSeconds = settings.requestTimeoutSeconds;
            request.maxBytes = maxRemoteBytes;
            const HttpResponse response = co_await Http::Send(std::move(request));
            if (!response.IsSuccess())
                throw std::runtime_error(fmt::format("status {}: {}", response.status, response.error));
            co_return response.body;
        }
        if (auto local = Files::Read(Files::DataDir() / dataFolderRemoteValues)) {
            // A file of 65,536 bytes passes and one of 65,537 throws. The shipped file below is
            // read without this check.
            if (local->size() > maxRemoteBytes)
                throw std::runtime_error("the data folder's remote values are larger than 64 KiB");
            co_return std::move(*local);
        }
        co_return Content::ReadFile(shippedRemoteValues);
    }

    int logLevel = 0;
    std::optional<std::string> user;
    bool crashCollection = false;
    bool uncaughtAsFatal = false;
    bool analyticsCollection = true;
    std::map<std::string, RemoteValue> defaults;
    std::map<std::string, RemoteValue> fetched;
    std::map<std::string, RemoteValue> activated;
    RemoteFetchInfo lastFetch;
};

} // namespace

// stod throws on text that starts with no number and on a value outside double's range, such as
// "1e999"; both read as 0.
double RemoteValue::AsDouble() const {
    try {
        return std::stod(std::string(Strings::Trim(text)));
    } catch (const std::exception&) {
        return 0;
    }
}

std::int64_t RemoteValue::AsLong() const {
    return Strings::ParseLong(Strings::Trim(text)).value_or(0);
}

Shared<IBackend> Backend::CreateLocal() {
    return MakeShared<LocalBackend>();
}

// The name "save_1" gives "cloud/save_1.json" in the data folder. The name goes in unchecked, so
// callers test it with IsValidRecordName first.
std::filesystem::path Backend::RecordPath(std::string_view name) {
    return Files::DataDir() / cloudFolder / (std::string(name) + ".json");
}

// With neither dot nor slash let through, a valid name cannot lead out of the cloud folder. The
// cast is needed because isalnum is undefined for the negative values that a plain char may have.
bool Backend::IsValidRecordName(std::string_view name) {
    if (name.empty())
        return false;
    for (const char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'))
            return false;
    return true;
}

BackendSettings& Backend::Settings() {
    return BackendSystem::Get().Settings();
}

void Backend::SetBehaviour(BackendBehaviour behaviour) {
    BackendSystem::Get().behaviour = behaviour;
}

BackendBehaviour Backend::Behaviour() {
    return BackendSystem::Get().behaviour;
}

} // namespace Engine
