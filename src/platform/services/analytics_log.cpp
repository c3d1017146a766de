#include "platform/services/analytics_log.h"

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"

#include <fmt/core.h>

#include <cmath>
#include <system_error>

namespace Engine {
namespace {

constexpr std::string_view lineSuffix = ".jsonl";

/// Moves a full file aside so that the next line starts a new one.
void RollOverIfFull(const std::filesystem::path& path, std::string_view fileName, std::size_t adding) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size + adding <= AnalyticsLog::rollOverBytes)
        return;
    std::filesystem::rename(path, AnalyticsLog::RolledPathOf(fileName), error);
    if (error)
        Log::Warning(fmt::format("Cannot keep the older lines of {}: {}", path.string(), error.message()));
}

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

std::filesystem::path AnalyticsLog::RolledPathOf(std::string_view fileName) {
    std::string name(fileName);
    if (name.ends_with(lineSuffix))
        name.resize(name.size() - lineSuffix.size());
    return Files::DataDir() / (name + ".1" + std::string(lineSuffix));
}

void AnalyticsLog::AppendLine(std::string_view fileName, std::string_view line) {
    const std::filesystem::path path = PathOf(fileName);
    std::string bytes(line);
    bytes += '\n';
    try {
        RollOverIfFull(path, fileName, bytes.size());
        Files::Append(path, bytes);
    } catch (const FileError& error) {
        Log::Warning(error.what());
    }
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
    std::vector<AnalyticsParameter> parameters;
    parameters.reserve(data.size());
    for (const auto& [name, value] : data)
        parameters.push_back({name, value});
    AnalyticsLog::Record("engine", eventName, parameters);
}

} // namespace Engine
