/*
 * Runs a component's routines and delayed calls, and hands switching, destruction and unused frame
 * hooks to `LifeCycle`. Both kinds of task share `scheduled`: a routine has an empty name, a
 * delayed call that of its operation, which is how `CancelInvoke` and `IsInvoking` pass over
 * routines. Finished tasks stay listed until another is added or the list is cleared.
 */
#include "platform/scene/component.h"

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/scene/life_cycle.h"

namespace Engine {

// The index holds plain pointers, so one left behind would dangle. Does nothing if the component
// is not in it.
Component::~Component() {
    Detail::ComponentIndex::Remove(*this);
}

SceneObject& Component::Owner() const {
    if (!sceneObject)
        throw MissingReference(typeid(SceneObject));
    return *sceneObject;
}

void Component::EnableComponent(bool on) {
    LifeCycle::SetEnabled(*this, on);
}

void Component::DestroyComponent() {
    LifeCycle::QueueDestruction(*this);
}

TaskBase Component::StartRoutine(Task<> task) {
    if (!sceneObject || !sceneObject->ActiveInHierarchy() || IsDestroyed()) {
        task.Stop();
        return task;
    }
    if (!task.IsCompleted()) {
        std::erase_if(scheduled, [](const auto& entry) { return entry.second.IsCompleted(); });
        scheduled.emplace_back(std::string(), task);
    }
    return task;
}

void Component::StopAllRoutines() {
    // The list is emptied before any task stops, so nothing that a stop sets off can disturb the
    // loop. Pending `Invoke` calls are stopped too.
    for (auto& [operation, task] : std::exchange(scheduled, {}))
        task.Stop();
}

Task<> Component::WaitUntil(std::function<bool()> condition) {
    while (!condition())
        co_await Wait::NextFrame();
}

void Component::Invoke(std::string operation, float delay) {
    // The name is copied into both arguments: their order of evaluation is unspecified, so a move
    // could leave the other empty.
    Schedule(operation, InvokeLater(operation, delay));
}

void Component::Schedule(std::string operation, Task<> task) {
    std::erase_if(scheduled, [](const auto& entry) { return entry.second.IsCompleted(); });
    if (!task.IsCompleted())
        scheduled.emplace_back(std::move(operation), std::move(task));
}

Task<> Component::InvokeLater(std::string operation, float delay) {
    co_await Wait::Seconds(delay);
    if (IsDestroyed())
        co_return;
    // The name is looked up only now, so a wrong one is logged after the delay, not at `Invoke`.
    if (!CallOperation(*this, operation))
        Log::Error(DebugName() + " has no operation " + operation + " to invoke");
}

void Component::CancelInvoke(std::string_view operation) {
    // Collected first and stopped after the erase, so that `scheduled` is not changed while it is
    // walked. An empty `operation` matches every delayed call.
    std::vector<Task<>> stopping;
    std::erase_if(scheduled, [&](const auto& entry) {
        if (entry.first.empty() || (!operation.empty() && entry.first != operation))
            return false;
        stopping.push_back(entry.second);
        return true;
    });
    for (const Task<>& task : stopping)
        task.Stop();
}

bool Component::IsInvoking(std::string_view operation) const {
    for (const auto& [name, task] : scheduled)
        if (!name.empty() && (operation.empty() || name == operation) && !task.IsCompleted())
            return true;
    return false;
}

std::string Component::DebugName() const {
    const std::string type = TypeName(typeid(*this));
    return sceneObject ? sceneObject->Path() + "#" + type : type;
}

SceneId Component::HomeScene() const {
    return sceneObject ? sceneObject->HomeScene() : SceneId::none;
}

void Component::FixedUpdate() {
    LifeCycle::NotOverridden(*this, fixedUpdate);
}

void Component::Update() {
    LifeCycle::NotOverridden(*this, update);
}

void Component::LateUpdate() {
    LifeCycle::NotOverridden(*this, lateUpdate);
}

} // namespace Engine
