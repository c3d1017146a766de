#include "platform/core/runtime.h"

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/task.h"

#include <atomic>
#include <random>
#include <stdexcept>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Engine {
namespace {

Runtime* current = nullptr;
std::atomic<bool> quitRequested = false;
std::size_t slotCount = 0;

// The C library's allocator raises its thresholds each time a big block is freed, until it keeps up to 64 MB of freed
// memory in each heap: a level's textures and sounds, and the navigation mesh's scratch on the baking threads, stay
// resident after the level has gone. Fixed thresholds give big blocks back when they are freed, and trim a heap once
// it holds more than a few megabytes it does not use. The engine's other threads are few and brief (a load's baking
// helpers, a video's decoder): a heap of their own for each kept what they freed, and each load's helpers left their
// share in another, so the process grew by a megabyte every few games. They share the main heap.
void HoldMemoryThresholds() {
#ifdef __GLIBC__
    static const bool set = [] {
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
        mallopt(M_TRIM_THRESHOLD, 4 << 20);
        mallopt(M_ARENA_MAX, 1);
        return true;
    }();
    (void)set;
#endif
}

constexpr Phase framePhasesBeforePhysics[] = {Phase::Input, Phase::Pointer, Phase::SceneChanges};
constexpr Phase framePhasesAfterPhysics[] = {Phase::Update,    Phase::Waits,      Phase::Navigation, Phase::Tweens,
                                             Phase::Animation, Phase::LateUpdate, Phase::Audio,      Phase::Layout,
                                             Phase::Render,    Phase::EndOfFrame, Phase::Destruction};

Runtime& Current() {
    if (!current)
        throw std::logic_error("The engine is not running");
    return *current;
}

} // namespace

Runtime::Runtime(RuntimeOptions given) : options(std::move(given)) {
    if (current)
        throw std::logic_error("Only one engine may run at a time");
    current = this;
    HoldMemoryThresholds();
    quitRequested = false;
    slots.assign(slotCount, nullptr);
    Random::Seed(options.seed.value_or(std::random_device{}()));
    Time::SetFixedFrameTime(options.headless ? 1.0 / 60 : 0);
}

Runtime::~Runtime() {
    Run(Phase::Exit);
    Tasks::StopAll();
    Run(Phase::Release);
    Tasks::StopAll();
    // The last made goes first: a system may rely on those that existed when it was made.
    while (!systems.empty()) {
        System* last = systems.back().get();
        for (System*& slot : slots)
            if (slot == last)
                slot = nullptr;
        const std::unique_ptr<System> ending = std::move(systems.back());
        systems.pop_back();
    }
    Tasks::RunPosted();
    current = nullptr;
}

void Runtime::RunFrame() {
    Tasks::RunPosted();
    const int fixedSteps = Detail::AdvanceClocks();
    for (const Phase phase : framePhasesBeforePhysics)
        Run(phase);
    for (int step = 0; step < fixedSteps; ++step) {
        Run(Phase::FixedUpdate);
        Run(Phase::Physics);
    }
    for (const Phase phase : framePhasesAfterPhysics)
        Run(phase);
    if (std::exchange(returnFreedMemory, false)) {
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    }
}

void Runtime::Run(Phase phase) {
    // A system made during a step joins in at once.
    for (std::size_t index = 0; index < systems.size(); ++index)
        Guarded(nullptr, [&] { systems[index]->Step(phase); });
    Tasks::RunPosted();
}

const RuntimeOptions& Runtime::Options() {
    return Current().options;
}

void Runtime::Quit() {
    quitRequested = true;
}

bool Runtime::QuitRequested() {
    return quitRequested;
}

void Runtime::ReturnFreedMemory() {
    Current().returnFreedMemory = true;
}

std::size_t Runtime::NewSlot() {
    return slotCount++;
}

System* Runtime::InSlot(std::size_t slot) {
    Runtime& runtime = Current();
    return slot < runtime.slots.size() ? runtime.slots[slot] : nullptr;
}

System& Runtime::Install(std::size_t slot, std::unique_ptr<System> system) {
    Runtime& runtime = Current();
    if (runtime.slots.size() <= slot)
        runtime.slots.resize(slot + 1, nullptr);
    System& installed = *system;
    runtime.systems.push_back(std::move(system));
    runtime.slots[slot] = &installed;
    return installed;
}

} // namespace Engine
