#pragma once

#include "platform/core/object.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

/// Debug lines are for whoever reads the log file; the terminal shows them only when asked to.
enum class LogLevel { Debug, Info, Warning, Error };

/// The engine log. Any thread may write. Its own output writes each line to the terminal, from `TerminalLevel` up, and
/// every line to the log file once one is set, both without rich-text markup (`<color=red>`, `<b>`); a line that comes
/// again unchanged is written once, followed by how many times more it came.
namespace Log {

using Sink = std::function<void(LogLevel, std::string_view)>;

void Debug(std::string_view text);
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

/// Inside a catch block: logs the exception as an error of `context`, which may be null. A cancellation is no error.
void CurrentException(const Object* context) noexcept;

/// Replaces the output, which is the log's own when `sink` is empty, and answers the one before. A sink is given
/// every line as it was written, markup and repeats included.
Sink SetSink(Sink sink);

/// The lowest level that the terminal (the standard error stream) shows; Warning until set.
void SetTerminalLevel(LogLevel level);
LogLevel TerminalLevel();
/// Writes every line from now on to this file as well, which is emptied first; an empty path closes it. Answers
/// false when the file cannot be opened.
bool SetFile(const std::filesystem::path& path);
/// Writes out the count of a repeating line that is still being counted.
void Flush();

/// The text without the rich-text tags of the message views; other angle brackets stay.
std::string WithoutMarkup(std::string_view text);

} // namespace Log

/// Runs a callback of game code. An exception ends that one callback and is logged with the object's path.
template <class Callback>
void Guarded(const Object* context, Callback&& callback) noexcept {
    const OnBehalfOf acting(context);
    try {
        callback();
    } catch (...) {
        Log::CurrentException(context);
    }
}

/// Runs an action when the scope is left, also by an error or because the task it is in is cancelled.
template <class Action>
class [[nodiscard]] ScopeGuard {
public:
    explicit ScopeGuard(Action action) : action(std::move(action)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ~ScopeGuard() {
        if (armed)
            Guarded(nullptr, action);
    }

    void Dismiss() { armed = false; }

private:
    Action action;
    bool armed = true;
};

/// Sets a busy flag until the scope is left.
class [[nodiscard]] FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag(flag) { flag = true; }
    FlagGuard(const FlagGuard&) = delete;
    ~FlagGuard() { flag = false; }

private:
    bool& flag;
};

/// Thrown by an operation that an implementation does not support.
class NotImplemented : public std::logic_error {
public:
    NotImplemented() : std::logic_error("The operation is not implemented") {}
};

} // namespace Engine
