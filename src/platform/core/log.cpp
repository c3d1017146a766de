#include "platform/core/log.h"

#include "platform/core/cancellation.h"

#include <fmt/core.h>

#include <mutex>

namespace Engine {
namespace {

constexpr std::string_view levelPrefixes[] = {"", "Warning: ", "Error: "};

struct LogState {
    std::mutex mutex;
    Log::Sink sink;
};

LogState& State() {
    // Never destroyed, so that a thread may still log while the program exits.
    static auto* state = new LogState;
    return *state;
}

void Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    if (state.sink)
        state.sink(level, text);
    else
        fmt::print(stderr, "{}{}\n", levelPrefixes[static_cast<int>(level)], text);
}

} // namespace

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

} // namespace Engine
