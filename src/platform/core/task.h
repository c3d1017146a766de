#pragma once

#include "platform/core/cancellation.h"
#include "platform/core/list.h"
#include "platform/core/task_state.h"

#include <functional>

namespace Engine {

/// What every task offers, whatever its value.
class TaskBase {
public:
    bool IsCompleted() const { return !state || state->Done(); }
    bool IsSucceeded() const { return !state || state->status == Detail::TaskState::Status::Succeeded; }
    bool IsFailed() const { return state && state->status == Detail::TaskState::Status::Failed; }
    bool IsCancelled() const { return state && state->status == Detail::TaskState::Status::Cancelled; }

    /// Ends a coroutine where it waits, as cancelled; its scope guards run. Harmless on a finished task.
    void Stop() const {
        if (state)
            state->Stop();
    }

    Detail::TaskState* State() const { return state.Get(); }

protected:
    Detail::CountedPointer<Detail::TaskState> state;
};

/// A coroutine on the main thread, or any other work that ends with a value, an error or cancelled. It is eager: a call
/// runs to its first real wait, and awaiting a finished task does not yield. The handle can be copied and kept.
///
/// A member task keeps its owner's memory alive and runs on when the owner is disabled or destroyed. It ends as
/// cancelled when the owner's scene is unloaded. Coroutines take parameters by value and are never capturing lambdas.
template <class T = void>
class [[nodiscard]] Task : public TaskBase {
public:
    struct promise_type : Detail::ReturningPromise<T> {
        promise_type() : Detail::ReturningPromise<T>(nullptr) {}
        template <std::derived_from<Object> Self, class... Parameters>
        promise_type(Self& self, Parameters&...) : Detail::ReturningPromise<T>(&self) {}

        Task get_return_object() {
            this->state->frame = std::coroutine_handle<promise_type>::from_promise(*this);
            return Task(this->state.Get());
        }
    };

    /// A task that has succeeded already, with a default value.
    Task() = default;
    explicit Task(Detail::TaskState* taskState) { state = taskState; }
    /// Any task can be seen as one without a value.
    template <class U>
        requires std::is_void_v<T> && (!std::is_void_v<U>)
    Task(const Task<U>& other) : Task(other.State()) {}

    /// The value of a finished task. Throws its error, or `OperationCancelled`.
    T Result() const {
        if (state)
            state->Observe();
        if constexpr (!std::is_void_v<T>) {
            if constexpr (std::is_default_constructible_v<T>)
                if (!state)
                    return T{};
            return static_cast<Detail::ValueState<T>*>(state.Get())->value.value();
        }
    }

    struct Awaiter {
        Task task;
        Detail::Waiter waiter{};

        bool await_ready() const noexcept { return task.IsCompleted(); }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> coroutine) noexcept {
            waiter.coroutine = coroutine.promise().state.Get();
            waiter.AppendTo(task.State()->waiters);
            waiter.coroutine->Suspend(task.State());
        }
        T await_resume() const { return task.Result(); }
    };

    Awaiter operator co_await() const& noexcept { return {*this}; }
    Awaiter operator co_await() && noexcept { return {std::move(*this)}; }
};

/// Lets a task run on by itself. If it fails, the error is logged.
inline void Detach(const TaskBase&) {}

/// Waits for all, then reports the first error; cancelled if there were only cancellations.
Task<> WhenAll(List<Task<>> tasks);
template <class... Values>
Task<> WhenAll(Task<Values>... tasks) {
    return WhenAll(List<Task<>>{Task<>(tasks)...});
}

/// Answers the position of the first task to end, however it ends. The others run on.
Task<int> WhenAny(List<Task<>> tasks);
template <class... Values>
Task<int> WhenAny(Task<Values>... tasks) {
    return WhenAny(List<Task<>>{Task<>(tasks)...});
}

/// The engine's hold on all waiting coroutines.
namespace Tasks {

int LiveCount();
void StopAllOf(SceneId scene);
void StopAll();

/// Queues a call for the main thread's next pause between two steps of the frame. Any thread may call this.
void Post(std::function<void()> call);
void RunPosted();
bool OnMainThread();

} // namespace Tasks

} // namespace Engine

/// Only an `Object` can be kept alive by its task, so only its members may be coroutines.
template <class T, class Self, class... Parameters>
struct std::coroutine_traits<Engine::Task<T>, Self&, Parameters...> {
    static_assert(std::derived_from<Self, Engine::Object> || std::is_empty_v<Self>,
                  "A coroutine is a member of an Object or a free function, and takes its parameters by value");
    using promise_type = typename Engine::Task<T>::promise_type;
};
