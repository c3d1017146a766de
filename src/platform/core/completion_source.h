#pragma once

#include "platform/core/task.h"

#include <atomic>
#include <memory>

namespace Engine {

/// A task that a handler completes by hand, from any thread, before or after it is awaited. The awaiter resumes in the
/// same frame, after the completing call has returned. Copies share the task; assign a new source to start over.
/// Await it directly: `bool answer = co_await source;`.
template <class T = void>
class CompletionSource {
    using Status = Detail::TaskState::Status;
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

public:
    /// Each of these answers false, and changes nothing, if the source is completed already.
    bool TrySetResult(Value value = {}) const {
        return Complete([value = std::move(value)](Detail::ValueState<T>& state) {
            state.value = value;
            state.status = Status::Succeeded;
        });
    }
    bool TrySetCancelled() const {
        return Complete([](Detail::TaskState& state) { state.status = Status::Cancelled; });
    }
    bool TrySetError(std::exception_ptr error) const {
        return Complete([error](Detail::TaskState& state) { state.Fail(error); });
    }

    bool IsCompleted() const { return core->completed; }
    Task<T> GetTask() const { return Task<T>(core->state.Get()); }
    auto operator co_await() const noexcept { return GetTask().operator co_await(); }

    bool operator==(const CompletionSource&) const = default;

private:
    struct Core {
        ~Core() {
            // The state's holder count belongs to the main thread.
            if (!Tasks::OnMainThread())
                Tasks::Post([state = std::move(state)] {});
        }

        std::atomic<bool> completed = false;
        Detail::CountedPointer<Detail::ValueState<T>> state = new Detail::ValueState<T>;
    };

    template <class Settle>
    bool Complete(Settle settle) const {
        if (core->completed.exchange(true))
            return false;
        const bool settleNow = Tasks::OnMainThread();
        if (settleNow)
            settle(*core->state.Get());
        if (!settleNow || core->state->waiters.Linked())
            Tasks::Post([core = core, settle, settleNow] {
                if (!settleNow)
                    settle(*core->state.Get());
                core->state->ResumeWaiters();
            });
        return true;
    }

    // Copy-only, so that moving a source never leaves an empty one behind.
    struct Handle : std::shared_ptr<Core> {
        Handle() : std::shared_ptr<Core>(std::make_shared<Core>()) {}
        Handle(const Handle&) = default;
        Handle& operator=(const Handle&) = default;
    } core;
};

} // namespace Engine
