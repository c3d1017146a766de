#include "platform/core/task.h"

#include "platform/core/log.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>
#include <thread>

namespace Engine {
namespace Detail {
namespace {

// Task frames are small and short-lived; recycling them keeps a task that never waits close to a bare coroutine.
// The sanitizers must see every block, so they get the plain allocator.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_PLAIN_TASK_MEMORY 1
#endif
#endif

#ifndef ENGINE_PLAIN_TASK_MEMORY
constexpr std::size_t memoryGrain = 64;
constexpr std::size_t recycledSizes = 16;

struct FreeBlock {
    FreeBlock* next;
};

// Each thread recycles its own blocks, so no lock is needed; another thread's few blocks are simply kept at its end.
thread_local std::array<FreeBlock*, recycledSizes> freeBlocks{};

std::size_t SizeClass(std::size_t size) {
    return (size + memoryGrain - 1) / memoryGrain - 1;
}
#endif

// Suspended coroutines, so that a scene's or the program's end can stop them.
Link& SuspendedTasks() {
    static Link list;
    return list;
}

} // namespace

void* AllocateTaskMemory(std::size_t size) {
#ifndef ENGINE_PLAIN_TASK_MEMORY
    if (const std::size_t sizeClass = SizeClass(size); sizeClass < recycledSizes) {
        if (FreeBlock* block = freeBlocks[sizeClass]) {
            freeBlocks[sizeClass] = block->next;
            return block;
        }
        // On a line of its own, so that what a resume reads of a frame and of its state shares no line with another's.
        return ::operator new((sizeClass + 1) * memoryGrain, std::align_val_t{memoryGrain});
    }
#endif
    return ::operator new(size);
}

void FreeTaskMemory(void* block, std::size_t size) noexcept {
#ifndef ENGINE_PLAIN_TASK_MEMORY
    if (const std::size_t sizeClass = SizeClass(size); sizeClass < recycledSizes) {
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = freeBlocks[sizeClass];
        freeBlocks[sizeClass] = freed;
        return;
    }
    ::operator delete(block, (SizeClass(size) + 1) * memoryGrain);
    return;
#else
    ::operator delete(block, size);
#endif
}

void FrameWaiterList::Grow() {
    capacity = std::max<std::uint32_t>(64, capacity * 2);
    auto* grown = new TaskState*[capacity];
    std::copy(items, items + count, grown);
    delete[] std::exchange(items, grown);
}

void TaskState::Fail(std::exception_ptr exception) noexcept {
    try {
        std::rethrow_exception(exception);
    } catch (const OperationCancelled&) {
        status = Status::Cancelled;
        return;
    } catch (...) {
    }
    status = Status::Failed;
    error = std::move(exception);
    unobservedError = true;
    try {
        if (const Object* context = owner.Get())
            errorContext = context->DebugName();
    } catch (...) {
    }
}

void TaskState::ThrowOutcome() {
    unobservedError = false;
    if (status == Status::Failed && error)
        std::rethrow_exception(error);
    throw OperationCancelled();
}

void TaskState::ReportError() noexcept {
    try {
        std::rethrow_exception(error);
    } catch (...) {
        if (errorContext.empty())
            Log::CurrentException(nullptr);
        else {
            try {
                throw;
            } catch (const std::exception& exception) {
                Log::Error(errorContext + ": " + exception.what());
            } catch (...) {
                Log::Error(errorContext + ": an exception of unknown type");
            }
        }
    }
}

void TaskState::ResumeWaiters() noexcept {
    // The last resumed awaiter may drop the last handle to this task.
    const CountedPointer<TaskState> keep(this);
    while (waiters.Linked()) {
        auto* waiter = static_cast<Waiter*>(waiters.next);
        waiter->Unlink();
        TaskState* resumed = waiter->coroutine;
        resumed->Unlink();
        resumed->awaited = nullptr;
        resumed->running = true;
        const OnBehalfOf acting(resumed->owner.Get());
        resumed->frame.resume();
    }
}

void TaskState::Suspend(TaskState* awaitedTask) noexcept {
    running = false;
    awaited = awaitedTask;
    AppendTo(SuspendedTasks());
    if (stopping)
        Stop();
}

void TaskState::Stop() noexcept {
    if (Done() && !frame)
        return;
    if (!frame) {
        // Work that is no coroutine, such as a wait, simply ends.
        status = Status::Cancelled;
        ResumeWaiters();
        return;
    }
    if (running) {
        // It stops at its next wait.
        stopping = true;
        return;
    }
    const CountedPointer<TaskState> keep(this);
    CountedPointer<TaskState> inner(awaited);
    const Object* self = owner.Get();
    stopping = true;
    status = Status::Cancelled;
    // Destroying the frame runs the scope guards, takes its waiter out of `inner` and resumes whoever awaits this.
    std::exchange(frame, nullptr).destroy();
    if (inner && inner->frame && self && inner->owner.Get() == self)
        inner->Stop();
}

} // namespace Detail

namespace {

using Detail::TaskState;

std::thread::id mainThread = std::this_thread::get_id();
std::mutex postedMutex;
std::vector<std::function<void()>> posted;

Task<> WatchForAny(Task<> task, int index, Detail::CountedPointer<Detail::ValueState<int>> winner) {
    try {
        co_await task;
    } catch (...) {
        // However it ends, it has ended.
    }
    if (!winner->Done()) {
        winner->value = index;
        winner->status = TaskState::Status::Succeeded;
        winner->ResumeWaiters();
    }
}

} // namespace

Task<> WhenAll(List<Task<>> tasks) {
    std::exception_ptr firstError;
    bool cancelled = false;
    for (const Task<>& task : tasks) {
        try {
            co_await task;
        } catch (const OperationCancelled&) {
            cancelled = true;
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
    if (cancelled)
        throw OperationCancelled();
}

Task<int> WhenAny(List<Task<>> tasks) {
    Detail::CountedPointer<Detail::ValueState<int>> winner = new Detail::ValueState<int>;
    if (tasks.Empty()) {
        winner->value = -1;
        winner->status = TaskState::Status::Succeeded;
    }
    for (int index = 0; index < tasks.Count(); ++index)
        if (tasks[index].IsCompleted()) {
            winner->value = index;
            winner->status = TaskState::Status::Succeeded;
            return Task<int>(winner.Get());
        }
    for (int index = 0; index < tasks.Count(); ++index)
        Detach(WatchForAny(tasks[index], index, winner));
    return Task<int>(winner.Get());
}

namespace {

// The frame's waiters are found from where the last search left off: stopping one may resume others, which then wait
// at the end of a list, and the slots before are either empty or were passed over already.
template <class Wanted>
TaskState* FindSuspended(Wanted wanted, std::array<std::size_t, 2>& from) {
    // Stopping one may end, resume or start others, so the walk of the linked ones begins again each time.
    const Detail::Link& list = Detail::SuspendedTasks();
    for (const Detail::Link* link = list.next; link != &list; link = link->next)
        if (auto* state = static_cast<TaskState*>(const_cast<Detail::Link*>(link)); wanted(*state))
            return state;
    for (std::size_t which = 0; which < 2; ++which) {
        Detail::FrameWaiterList& waiters = Detail::frameWaiters.lists[which];
        for (std::size_t& index = from[which]; index < waiters.Count(); ++index)
            if (TaskState* state = waiters[static_cast<std::uint32_t>(index)]; state && wanted(*state))
                return state;
    }
    return nullptr;
}

} // namespace

int Tasks::LiveCount() {
    int count = 0;
    const Detail::Link& list = Detail::SuspendedTasks();
    for (const Detail::Link* link = list.next; link != &list; link = link->next)
        ++count;
    for (const Detail::FrameWaiterList& waiters : Detail::frameWaiters.lists)
        count += static_cast<int>(
            std::count_if(waiters.begin(), waiters.end(), [](const TaskState* state) { return state; }));
    return count;
}

void Tasks::StopAllOf(SceneId scene) {
    std::array<std::size_t, 2> from{};
    const auto ofScene = [scene](const TaskState& state) {
        const Object* owner = state.owner.Get();
        return owner && !state.stopping && owner->HomeScene() == scene;
    };
    while (TaskState* state = FindSuspended(ofScene, from))
        state->Stop();
}

void Tasks::StopAll() {
    // Stopping one may resume another, which then waits anywhere.
    constexpr int enough = 1'000'000;
    std::array<std::size_t, 2> from{};
    for (int stopped = 0; stopped < enough; ++stopped) {
        TaskState* state = FindSuspended([](const TaskState&) { return true; }, from);
        if (!state)
            return;
        if (state->stopping) {
            // Told to stop while running and never suspended since: it is already on its way out.
            state->Unlink();
            state->LeaveFrameWaiters();
            continue;
        }
        state->Stop();
    }
}

void Tasks::Post(std::function<void()> call) {
    const std::lock_guard lock(postedMutex);
    posted.push_back(std::move(call));
}

void Tasks::RunPosted() {
    for (;;) {
        std::vector<std::function<void()>> calls;
        {
            const std::lock_guard lock(postedMutex);
            if (posted.empty())
                return;
            calls.swap(posted);
        }
        for (auto& call : calls)
            Guarded(nullptr, call);
    }
}

bool Tasks::OnMainThread() {
    return std::this_thread::get_id() == mainThread;
}

} // namespace Engine
