#pragma once

#include "platform/core/counted.h"
#include "platform/core/object.h"

#include <coroutine>
#include <exception>
#include <optional>
#include <variant>

// The machinery behind `Task`. Nothing outside the engine core needs it.
namespace Engine::Detail {

/// Recycles the small blocks that tasks are made of.
void* AllocateTaskMemory(std::size_t size);
void FreeTaskMemory(void* block, std::size_t size) noexcept;

/// A link of a circular list that takes itself out when it dies. A list is a link that is no element.
struct Link {
    Link() = default;
    Link(const Link&) = delete;
    ~Link() { Unlink(); }

    bool Linked() const { return next != this; }
    void Unlink() noexcept {
        previous->next = next;
        next->previous = previous;
        previous = next = this;
    }
    void AppendTo(Link& list) noexcept {
        Unlink();
        previous = list.previous;
        next = &list;
        previous->next = this;
        list.previous = this;
    }

    Link* previous = this;
    Link* next = this;
};

class TaskState;

/// A suspended coroutine's place in the queue of a task that it waits for.
struct Waiter : Link {
    TaskState* coroutine = nullptr;
};

/// The outcome of a task and, while it is a running coroutine, its frame. As a link, it is in the list of live tasks.
class TaskState : public Counted, public Link {
public:
    enum class Status : std::uint8_t { Pending, Succeeded, Failed, Cancelled };

    virtual ~TaskState() {
        if (unobservedError)
            ReportError();
    }

    static void* operator new(std::size_t size) { return AllocateTaskMemory(size); }
    static void operator delete(void* block, std::size_t size) noexcept { FreeTaskMemory(block, size); }

    bool Done() const { return status != Status::Pending; }
    /// Throws what the task ended with, unless it succeeded.
    void Observe() {
        if (status != Status::Succeeded)
            ThrowOutcome();
    }
    void Fail(std::exception_ptr exception) noexcept;
    void ResumeWaiters() noexcept;

    /// Called by a coroutine as it suspends. If it was told to stop while running, its frame is destroyed here.
    void Suspend(TaskState* awaitedTask) noexcept;
    /// The same for a coroutine that waits in a list of its own kind rather than for a task.
    void SuspendIn(Link& list) noexcept {
        running = false;
        awaited = nullptr;
        AppendTo(list);
        if (stopping)
            Stop();
    }
    /// Ends the coroutine as cancelled, with whatever it awaits of the same owner. Only its scope guards still run.
    void Stop() noexcept;

    Status status = Status::Pending;
    bool running = false;
    bool stopping = false;
    bool unobservedError = false;
    std::coroutine_handle<> frame;
    Shared<Object> owner;
    TaskState* awaited = nullptr;
    Link waiters;

private:
    [[noreturn]] void ThrowOutcome();
    void ReportError() noexcept;

    std::exception_ptr error;
    std::string errorContext;
};

/// Coroutines that wait for the next frame, each linked in by itself: those that began to wait in this frame, and those
/// whose frame has come. The clocks resume them; the end of a scene or of the program stops them as it stops the
/// others that are suspended.
inline Link framesWaiting;
inline Link framesDue;

template <class T>
struct ValueState final : TaskState {
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
};

template <class T>
class PromiseBase {
public:
    explicit PromiseBase(const Object* owner) : state(new ValueState<T>) {
        state->running = true;
        state->owner = Shared<Object>(const_cast<Object*>(owner));
    }
    // Runs after the coroutine's locals are gone, whether it came to its end or was stopped.
    ~PromiseBase() {
        const Shared<Object> owner = std::move(state->owner);
        state->frame = nullptr;
        state->running = false;
        state->Unlink();
        if (!state->Done())
            state->status = TaskState::Status::Cancelled;
        if (state->waiters.Linked())
            state->ResumeWaiters();
    }

    static void* operator new(std::size_t size) { return AllocateTaskMemory(size); }
    static void operator delete(void* block, std::size_t size) noexcept { FreeTaskMemory(block, size); }

    std::suspend_never initial_suspend() const noexcept { return {}; }
    std::suspend_never final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { state->Fail(std::current_exception()); }

    CountedPointer<ValueState<T>> state;
};

template <class T>
struct ReturningPromise : PromiseBase<T> {
    using PromiseBase<T>::PromiseBase;
    void return_value(T value) {
        this->state->value.emplace(std::move(value));
        this->state->status = TaskState::Status::Succeeded;
    }
};

template <>
struct ReturningPromise<void> : PromiseBase<void> {
    using PromiseBase<void>::PromiseBase;
    void return_void() { state->status = TaskState::Status::Succeeded; }
};

} // namespace Engine::Detail
