/*
 * Takes lines from any thread and writes them to the terminal and a log file, or hands them to a
 * sink that replaces both. The level functions end in the local `Write`, which holds the one mutex
 * for the whole call; each `Output` then filters by level, strips markup and folds repeats on its
 * own. The mutex is not recursive and stays locked while a sink runs, so a sink must not log or
 * change the log's settings. A count of repeats waits in memory until a different line, a flush,
 * or a change of terminal level or file writes it out.
 */
#include "platform/core/log.h"

#include "platform/core/cancellation.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace Engine {
namespace {

// Indexed by the value of `LogLevel`, so the order must follow that enum.
constexpr std::array<std::string_view, 4> levelPrefixes = {"Debug: ", "", "Warning: ", "Error: "};

/// The tags that message views read; anything else between angle brackets is text.
constexpr std::array<std::string_view, 12> markupTags = {"align", "alpha", "b",    "color", "font", "i",
                                                         "mark",  "s",     "size", "sub",   "sup",  "u"};

bool IsMarkupTag(std::string_view tag) {
    if (tag.starts_with('/'))
        tag.remove_prefix(1);
    // Without a '=', `find` gives npos and the minimum keeps the whole tag. "/color" and
    // "color=red" both end up as "color".
    const std::string_view name = tag.substr(0, std::min(tag.find('='), tag.size()));
    return std::ranges::find(markupTags, name) != markupTags.end();
}

/// One place lines go to, which writes a line that comes again unchanged once and then counts it.
struct Output {
    std::FILE* file = nullptr;
    LogLevel lowest = LogLevel::Info;
    std::string last;
    int repeats = 0;

    void Write(LogLevel level, std::string_view text) {
        if (!file || level < lowest)
            return;
        std::string line = std::string(levelPrefixes[static_cast<std::size_t>(level)]) + Log::WithoutMarkup(text);
        // The prefix takes part in the comparison, so one text logged as a warning and then as an
        // error is two lines.
        if (line == last) {
            ++repeats;
            return;
        }
        // The count must go out before the new line, since it speaks of the line above it. Three
        // equal lines give that line once and then a count of 2.
        Flush();
        fmt::print(file, "{}\n", line);
        std::fflush(file);
        last = std::move(line);
    }

    void Flush() {
        if (repeats > 0 && file) {
            fmt::print(file, "    (the line above {} more time{})\n", repeats, repeats == 1 ? "" : "s");
            std::fflush(file);
        }
        repeats = 0;
    }
};

struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    // What the game says of its own work is for the file; a player's terminal shows what went wrong.
    Output terminal{stderr, LogLevel::Warning};
    Output logFile{nullptr, LogLevel::Debug};
};

LogState& State() {
    // Never destroyed, so that a thread may still log while the program exits.
    static auto* state = new LogState;
    return *state;
}

void FlushAtExit() {
    Log::Flush();
}

void Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    if (state.sink) {
        state.sink(level, text);
        return;
    }
    state.terminal.Write(level, text);
    state.logFile.Write(level, text);
}

} // namespace

std::string Log::WithoutMarkup(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '<')
            if (const std::size_t end = text.find('>', at + 1); end != std::string_view::npos) {
                // An unknown tag costs just its '<', so that a real tag further on is still found:
                // "a < b <i>c</i>" becomes "a < b c".
                if (IsMarkupTag(text.substr(at + 1, end - at - 1))) {
                    at = end + 1;
                    continue;
                }
            }
        plain += text[at++];
    }
    return plain;
}

void Log::Debug(std::string_view text) {
    Write(LogLevel::Debug, text);
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}

void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}

void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::CurrentException(const Object* context) noexcept {
    try {
        const std::string where = context ? context->DebugName() + ": " : std::string();
        try {
            // Throws the exception being handled once more, so that the handlers below can sort it
            // by type. With none being handled this would end the program.
            throw;
        } catch (const OperationCancelled&) {
        } catch (const std::exception& error) {
            Error(where + error.what());
        } catch (...) {
            Error(where + "an exception of unknown type");
        }
    } catch (...) {
        // Naming the object failed; there is nothing better to say.
        Write(LogLevel::Error, "An exception was thrown while another was being logged");
    }
}

Log::Sink Log::SetSink(Sink sink) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    return std::exchange(state.sink, std::move(sink));
}

void Log::SetTerminalLevel(LogLevel level) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    state.terminal.Flush();
    state.terminal.lowest = level;
}

LogLevel Log::TerminalLevel() {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    return state.terminal.lowest;
}

bool Log::SetFile(const std::filesystem::path& path) {
    static const bool flushesAtExit = std::atexit(FlushAtExit) == 0;
    (void)flushesAtExit;
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    if (state.logFile.file) {
        state.logFile.Flush();
        std::fclose(state.logFile.file);
    }
    // Starting afresh also forgets the last line, so a new file gets its first line even when the
    // old one ended with the same.
    state.logFile = {nullptr, LogLevel::Debug};
    if (path.empty())
        return true;
    state.logFile.file = std::fopen(path.c_str(), "w");
    return state.logFile.file != nullptr;
}

void Log::Flush() {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    state.terminal.Flush();
    state.logFile.Flush();
}

} // namespace Engine
