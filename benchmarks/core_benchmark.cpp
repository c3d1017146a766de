#include "support/sandbox.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <coroutine>
#include <cstdlib>
#include <functional>
#include <new>

// Counts the heap allocations of the whole program, so that a benchmark can show that a path allocates nothing.
namespace {
std::atomic<long> allocations = 0;
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

using namespace Testing;

struct Hearer : Object {
    int heard = 0;
    void Hear(int value) { heard += value; }
};

void BM_RaiseEventWithFourSubscribers(benchmark::State& state) {
    Sandbox sandbox;
    Event<int> event;
    Hearer hearers[4];
    for (Hearer& hearer : hearers)
        event.Subscribe(&hearer, &Hearer::Hear);
    const long before = allocations;
    for (auto _ : state)
        event(1);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations - before), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(hearers[0].heard);
}
BENCHMARK(BM_RaiseEventWithFourSubscribers);

void BM_LoopOverFourStdFunctions(benchmark::State& state) {
    Hearer hearers[4];
    std::vector<std::function<void(int)>> functions;
    for (Hearer& hearer : hearers)
        functions.emplace_back([&hearer](int value) { hearer.Hear(value); });
    for (auto _ : state)
        for (const auto& function : functions)
            function(1);
    benchmark::DoNotOptimize(hearers[0].heard);
}
BENCHMARK(BM_LoopOverFourStdFunctions);

/// The least a coroutine that hands back a result can be: eager, with its frame on the heap until it is read.
struct BareCoroutine {
    struct promise_type {
        int result = 0;
        BareCoroutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_value(int value) { result = value; }
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;

    int Result() {
        const int result = handle.promise().result;
        handle.destroy();
        return result;
    }
};

// Kept out of line, as a task's body is, so that the compiler cannot fold the coroutine away.
[[gnu::noinline]] BareCoroutine BareAnswer(int value) {
    co_return value + 1;
}

[[gnu::noinline]] Task<int> TaskAnswer(int value) {
    co_return value + 1;
}

void BM_BareCoroutine(benchmark::State& state) {
    int value = 0;
    for (auto _ : state)
        value = BareAnswer(value).Result();
    benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_BareCoroutine);

void BM_TaskThatNeverWaits(benchmark::State& state) {
    Sandbox sandbox;
    int value = 0;
    for (auto _ : state)
        value = TaskAnswer(value).Result();
    benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_TaskThatNeverWaits);

template <class Work>
double SecondsFor(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr int callCount = 1000;

/// An event raised to one receiver against a `std::function` that calls the same method; `ratio` is the first's time
/// over the second's, both measured in the same iterations.
void BM_EventRaiseAgainstStdFunction(benchmark::State& state) {
    Sandbox sandbox;
    Hearer hearer;
    Event<int> event;
    event.Subscribe(&hearer, &Hearer::Hear);
    std::function<void(int)> function = [&hearer](int value) { hearer.Hear(value); };
    double ours = 0, floor = 0;
    for (auto _ : state) {
        ours += SecondsFor([&] {
            for (int call = 0; call < callCount; ++call) {
                benchmark::DoNotOptimize(event);
                event(1);
            }
        });
        floor += SecondsFor([&] {
            for (int call = 0; call < callCount; ++call) {
                benchmark::DoNotOptimize(function);
                function(1);
            }
        });
    }
    benchmark::DoNotOptimize(hearer.heard);
    state.SetItemsProcessed(state.iterations() * callCount);
    state.counters["ratio"] = ours / floor;
    state.counters["ns_per_raise"] = ours * 1e9 / (static_cast<double>(state.iterations()) * callCount);
}
BENCHMARK(BM_EventRaiseAgainstStdFunction);

/// The least a coroutine that is resumed again and again can be: it only suspends.
struct BareLoop {
    struct promise_type {
        BareLoop get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

[[gnu::noinline]] BareLoop BareCounter(int* count) {
    for (;;) {
        ++*count;
        co_await std::suspend_always{};
    }
}

[[gnu::noinline]] Task<> FrameCounter(int* count) {
    for (;;) {
        ++*count;
        co_await Wait::NextFrame();
    }
}

/// Tasks that each wait for the next frame, resumed by a frame, against as many bare coroutines resumed by hand. A
/// frame of an empty scene is taken off the first, so that `ratio` compares one resume with one resume.
void BM_FrameWaitAgainstBareResume(benchmark::State& state) {
    const auto waiterCount = static_cast<int>(state.range(0));
    Sandbox sandbox;
    sandbox.Load("- {name: Nothing}");
    sandbox.RunFrames(2);
    int bareCount = 0, frameCount = 0;
    std::vector<BareLoop> bare;
    for (int index = 0; index < waiterCount; ++index)
        bare.push_back(BareCounter(&bareCount));
    constexpr int emptyFrames = 1000;
    const double emptyFrame = SecondsFor([&] { sandbox.RunFrames(emptyFrames); }) / emptyFrames;
    double ours = 0, floor = 0;
    std::vector<Task<>> tasks;
    for (int index = 0; index < waiterCount; ++index)
        tasks.push_back(FrameCounter(&frameCount));
    for (auto _ : state) {
        ours += SecondsFor([&] { sandbox.RunFrames(1); });
        floor += SecondsFor([&] {
            for (const BareLoop& loop : bare)
                loop.handle.resume();
        });
    }
    benchmark::DoNotOptimize(bareCount);
    benchmark::DoNotOptimize(frameCount);
    for (const Task<>& task : tasks)
        task.Stop();
    for (const BareLoop& loop : bare)
        loop.handle.destroy();
    state.SetItemsProcessed(state.iterations() * waiterCount);
    const double resumes = ours - emptyFrame * static_cast<double>(state.iterations());
    state.counters["ratio"] = resumes / floor;
    state.counters["ns_per_resume"] = resumes * 1e9 / (static_cast<double>(state.iterations()) * waiterCount);
}
// As many as a level has, and as many as overflow the caches.
BENCHMARK(BM_FrameWaitAgainstBareResume)->Arg(1'000)->Arg(10'000);

/// A component with no per-frame hook.
class Idle final : public Component {
public:
    COMPONENT(Idle, Component, FIELD(weight));
    int weight = 0;
};

void BM_FrameOfAnEmptyScene(benchmark::State& state) {
    Sandbox sandbox;
    sandbox.Load("- {name: Nothing}");
    sandbox.RunFrames(2);
    for (auto _ : state)
        sandbox.RunFrames(1);
}
BENCHMARK(BM_FrameOfAnEmptyScene);

void BM_FrameWithTenThousandIdleComponents(benchmark::State& state) {
    Sandbox sandbox;
    std::string scene;
    for (int object = 0; object < 10'000; ++object)
        scene += "- {name: Idle" + std::to_string(object) + ", components: [Idle]}\n";
    sandbox.Load(scene);
    sandbox.RunFrames(2);
    for (auto _ : state)
        sandbox.RunFrames(1);
}
BENCHMARK(BM_FrameWithTenThousandIdleComponents);

/// Reading, building, injecting and waking a scene of objects that each have a child and a component.
void BM_LoadObjects(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    std::string scene;
    for (int object = 0; object < count; ++object)
        scene += "- {name: Crate" + std::to_string(object) + ", position: [" + std::to_string(object) +
                 ", 0, 1], components: [{Idle: {weight: 3}}], children: [{name: Lid}]}\n";
    Sandbox sandbox;
    sandbox.Load("- {name: Base}", "Base");
    int round = 0;
    for (auto _ : state) {
        const std::string name = "Load" + std::to_string(++round);
        sandbox.Load(scene, name);
        state.PauseTiming();
        sandbox.Await(Scenes::Unload(name));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LoadObjects)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

} // namespace
