/*
 * Appends analytics events as JSON lines to files in the data folder. EngineAnalytics::CustomEvent
 * turns its pairs into text parameters and passes them to Record, which builds the JSON object and
 * hands its text to AppendLine. From there the line goes to the AppendedFile that
 * AnalyticsLogSystem keeps for that file name, which opens, rolls over and writes as needed. The
 * system holds the shared state: its files are kept until the Release phase clears them.
 */
#include "platform/services/analytics_log.h"

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"

#include <fmt/core.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <system_error>

namespace Engine {
namespace {

constexpr std::string_view lineSuffix = ".jsonl";

/// One file kept open for appending, with its size, so that a line costs one write. Lines are not synced: a crash
/// may lose the last ones, never the older ones.
class AppendedFile {
public:
    AppendedFile() = default;
    AppendedFile(const AppendedFile&) = delete;
    ~AppendedFile() { Close(); }

    /// Answers false, with a warning, when the file cannot be opened or written.
    bool Append(std::string_view fileName, std::string_view bytes) {
        // The size is checked before the write, so a file of 1,048,500 bytes is rolled over ahead
        // of a 100-byte line, while one that the line brings to exactly 1,048,576 stays. An empty
        // file is not rolled over here, since that would replace the kept older lines with
        // nothing.
        if (descriptor >= 0 && size > 0 && size + bytes.size() > AnalyticsLog::rollOverBytes)
            RollOver(fileName);
        if (descriptor < 0 && !Open(fileName, true))
            return false;
        // A write may take only part of the bytes, so the loop goes on from where it stopped; an
        // EINTR means nothing was written and the same bytes are tried again.
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0) {
                Warn("append to", AnalyticsLog::PathOf(fileName), errno);
                Close();
                return false;
            }
            done += static_cast<std::size_t>(written);
        }
        size += bytes.size();
        return true;
    }

private:
    /// A file that an earlier run filled is rolled over before its first new line.
    bool Open(std::string_view fileName, bool mayRollOver) {
        const std::filesystem::path path = AnalyticsLog::PathOf(fileName);
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        descriptor = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
        struct stat status{};
        if (descriptor < 0 || fstat(descriptor, &status) != 0) {
            Warn("open", path, errno);
            Close();
            return false;
        }
        size = static_cast<std::uintmax_t>(status.st_size);
        if (size < AnalyticsLog::rollOverBytes || !mayRollOver)
            return true;
        RollOver(fileName);
        // Passing false means that a file which could not be renamed is used as it is, instead of
        // being rolled over again without end.
        return Open(fileName, false);
    }

    /// Keeps the full file as the one older file and starts a new one at the next line.
    void RollOver(std::string_view fileName) {
        // Closing first leaves no descriptor on the renamed file and sets size to 0, which makes
        // Append open a file under the old name.
        Close();
        std::error_code error;
        std::filesystem::rename(AnalyticsLog::PathOf(fileName), AnalyticsLog::RolledPathOf(fileName), error);
        if (error)
            Log::Warning(fmt::format("Cannot keep the older lines of {}: {}", AnalyticsLog::PathOf(fileName).string(),
                                     error.message()));
    }

    void Close() {
        if (descriptor >= 0)
            close(descriptor);
        descriptor = -1;
        size = 0;
    }

    static void Warn(std::string_view action, const std::filesystem::path& path, int error) {
        Log::Warning(fmt::format("Cannot {} {}: {}", action, path.string(), std::strerror(error)));
    }

    int descriptor = -1;
    std::uintmax_t size = 0;
};

/// The open files of the run, closed when the engine stops.
class AnalyticsLogSystem final : public System {
public:
    void Step(Phase phase) override {
        if (phase == Phase::Release)
            files.clear();
    }

    static AnalyticsLogSystem& Get() { return Runtime::Get<AnalyticsLogSystem>(); }

    // The entry is made on first use without opening anything. std::less<> lets find take the
    // string_view as it is, and a map's nodes do not move, so the reference holds until the files
    // are cleared.
    AppendedFile& File(std::string_view name) {
        auto found = files.find(name);
        if (found == files.end())
            found = files.try_emplace(std::string(name)).first;
        return found->second;
    }

private:
    std::map<std::string, AppendedFile, std::less<>> files;
};

// The variant has three kinds, so std::get<double> finds its number once text and integer are
// ruled out. `number` stays in scope in the last branch, where an infinity is written as the text
// "inf".
Json ParameterJson(const AnalyticsParameter& parameter) {
    Json entry = Json::MakeObject();
    entry.Set("name", parameter.name);
    if (const auto* text = std::get_if<std::string>(&parameter.value))
        entry.Set("text", *text);
    else if (const auto* integer = std::get_if<std::int64_t>(&parameter.value))
        entry.Set("int", *integer);
    else if (const double number = std::get<double>(parameter.value); std::isfinite(number))
        entry.Set("float", number);
    else
        // JSON has no such number; the text keeps what was sent.
        entry.Set("float", fmt::format("{}", number));
    return entry;
}

} // namespace

std::filesystem::path AnalyticsLog::PathOf(std::string_view fileName) {
    return Files::DataDir() / std::string(fileName);
}

// A name without the suffix keeps its whole length: "notes" becomes "notes.1.jsonl".
std::filesystem::path AnalyticsLog::RolledPathOf(std::string_view fileName) {
    std::string name(fileName);
    if (name.ends_with(lineSuffix))
        name.resize(name.size() - lineSuffix.size());
    return Files::DataDir() / (name + ".1" + std::string(lineSuffix));
}

void AnalyticsLog::AppendLine(std::string_view fileName, std::string_view line) {
    std::string bytes;
    bytes.reserve(line.size() + 1);
    bytes += line;
    bytes += '\n';
    AnalyticsLogSystem::Get().File(fileName).Append(fileName, bytes);
}

void AnalyticsLog::Record(std::string_view service, std::string_view event,
                          const std::vector<AnalyticsParameter>& parameters) {
    Json line = Json::MakeObject();
    line.Set("service", std::string(service));
    line.Set("event", std::string(event));
    line.Set("time", Time::WallClock().ToUtc().ToIso8601());
    Json& values = line.Set("parameters", Json::MakeArray());
    for (const AnalyticsParameter& parameter : parameters)
        values.Add(ParameterJson(parameter));
    AppendLine(analyticsFile, line.Dump());
}

void EngineAnalytics::CustomEvent(std::string_view eventName,
                                  const std::vector<std::pair<std::string, std::string>>& data) {
    // Each value is sent as text, even one that looks like a number: {"level", "3"} is written as
    // {"name": "level", "text": "3"}.
    std::vector<AnalyticsParameter> parameters;
    parameters.reserve(data.size());
    for (const auto& [name, value] : data)
        parameters.push_back({name, value});
    AnalyticsLog::Record("engine", eventName, parameters);
}

} // namespace Engine
