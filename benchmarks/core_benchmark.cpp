#include "support/sandbox.h"

#include <benchmark/benchmark.h>

#include <atomic>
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
