#pragma once

#include "platform/core/object.h"

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

/// The engine log. Any thread may write.
namespace Log {

using Sink = std::function<void(LogLevel, std::string_view)>;

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

/// Inside a catch block: logs the exception as an error of `context`, which may be null. A cancellation is no error.
void CurrentException(const Object* context) noexcept;

/// Replaces the output, which is the standard error stream when `sink` is empty, and answers the one before.
Sink SetSink(Sink sink);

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
