#pragma once

#include "platform/core/counted.h"
#include "platform/core/object.h"

#include <array>
#include <coroutine>
#include <exception>
#include <optional>
#include <variant>
#include <vector>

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

/// Coroutines that wait for the next frame, in order. A growable array of its own, as every such wait appends to it.
class FrameWaiterList {
public:
    FrameWaiterList() = default;
    FrameWaiterList(const FrameWaiterList&) = delete;
    ~FrameWaiterList() { delete[] items; }

    std::uint32_t Count() const { return count; }
    TaskState*& operator[](std::uint32_t index) { return items[index]; }
    TaskState* const* begin() const { return items; }
    TaskState* const* end() const { return items + count; }
    std::uint32_t Append(TaskState* waiter) {
        if (count == capacity)
            Grow();
        items[count] = waiter;
        return count++;
    }
    void Clear() { count = 0; }

private:
    void Grow();

    TaskState** items = nullptr;
    std::uint32_t count = 0;
    std::uint32_t capacity = 0;
};

/// Those that wait for the next frame, in two lists that take turns: one fills with those that begin to wait in this
/// frame while the clocks resume those of the other in one pass. A coroutine that goes meanwhile leaves an empty slot.
/// The end of a scene or of the program stops them as it stops the others that are suspended.
struct FrameWaiters {
    std::array<FrameWaiterList, 2> lists;
    std::uint8_t filling = 0;

    FrameWaiterList& Filling() { return lists[filling]; }
    FrameWaiterList& Due() { return lists[filling ^ 1]; }
};
inline FrameWaiters frameWaiters;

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
    /// The same for a coroutine that waits for the next frame.
    void SuspendForFrame() noexcept {
        running = false;
        frameList = frameWaiters.filling;
        frameSlot = static_cast<std::int32_t>(frameWaiters.Filling().Append(this));
        if (stopping)
            Stop();
    }
    /// Takes a coroutine out of the frame's waiters as it goes. A slot that it has left since holds another or none.
    void LeaveFrameWaiters() noexcept {
        if (frameSlot < 0)
            return;
        FrameWaiterList& list = frameWaiters.lists[frameList];
        if (const auto slot = static_cast<std::uint32_t>(frameSlot); slot < list.Count() && list[slot] == this)
            list[slot] = nullptr;
        frameSlot = -1;
    }
    /// Ends the coroutine as cancelled, with whatever it awaits of the same owner. Only its scope guards still run.
    void Stop() noexcept;

    // What a frame's resume touches comes first, close together.
    Status status = Status::Pending;
    bool running = false;
    bool stopping = false;
    bool unobservedError = false;
    // Where it waits among the frame's waiters, if it does.
    std::int32_t frameSlot = -1;
    std::uint8_t frameList = 0;
    std::coroutine_handle<> frame;
    Shared<Object> owner;
    // Only while it is suspended on a task.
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
        state->LeaveFrameWaiters();
        if (!state->Done())
            state->status = TaskState::Status::Cancelled;
        if (state->waiters.Linked())
            state->ResumeWaiters();
    }

    static void* operator new(std::size_t size) { return AllocateTaskMemory(size); }
    static void operator delete(void* block, std::size_t size) noexcept { FreeTaskMemory(block, size); }

    /// A member coroutine runs on behalf of its owner from its first line, as it does at every later resume, so that
    /// what it makes before its first wait joins the owner's scene rather than its caller's.
    struct StartForOwner {
        const Object* owner;
        bool await_ready() const noexcept { return owner == nullptr; }
        bool await_suspend(std::coroutine_handle<> coroutine) const noexcept {
            // The first run may end the coroutine and free its frame, this awaiter with it: nothing of it is read
            // after.
            const OnBehalfOf acting(owner);
            coroutine.resume();
            return true;
        }
        void await_resume() const noexcept {}
    };
    StartForOwner initial_suspend() const noexcept { return {state->owner.Get()}; }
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
