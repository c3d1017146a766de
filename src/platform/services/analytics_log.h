#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

/// One parameter of an analytics event as a backend takes it: a text, an integer or a floating number.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;

    bool operator==(const AnalyticsParameter&) const = default;
};

/// The files of the data folder that our analytics stand-ins write, one JSON line an event. Each stays open for the run
/// and a line is one unsynced write: a crash may lose the last lines, never older ones. A file that a line would take
/// past 1 MiB is first kept as "NAME.1.jsonl", in place of the one kept before, and begun anew.
namespace AnalyticsLog {

inline constexpr std::uintmax_t rollOverBytes = 1u << 20;
inline constexpr std::string_view analyticsFile = "analytics.jsonl";
inline constexpr std::string_view attributionFile = "attribution.jsonl";

std::filesystem::path PathOf(std::string_view fileName);
/// Where a file's older lines went: "analytics.jsonl" keeps them in "analytics.1.jsonl".
std::filesystem::path RolledPathOf(std::string_view fileName);
/// Adds a line, which has no line break of its own. A file that cannot be written is a warning, and the line is lost.
void AppendLine(std::string_view fileName, std::string_view line);
/// An event of the analytics file: `service`, `event`, UTC `time` and the `parameters` in order, each
/// `{"name": n, "text"|"int"|"float": v}`.
void Record(std::string_view service, std::string_view event, const std::vector<AnalyticsParameter>& parameters);

} // namespace AnalyticsLog

/// The engine's own analytics, which ours writes to the analytics file as the "engine" service's events.
namespace EngineAnalytics {

void CustomEvent(std::string_view eventName, const std::vector<std::pair<std::string, std::string>>& data = {});

} // namespace EngineAnalytics

} // namespace Engine
