/*
 * Drives components through `Awake`, `OnEnable`, `Start`, the per-frame hooks, `OnDisable` and
 * `OnDestroy`. `Refresh` works out which objects became active or inactive and passes their
 * components to `Enable` or `Disable`, which maintain the hook lists and the start queue of one
 * `Objects` system. That system's `Step` works through them phase by phase: due starts before the
 * fixed and normal updates, queued destructions in a phase of their own. A hook may enable,
 * disable or destroy other things, so flags are set before a hook is called and tested again
 * afterwards.
 */
#include "platform/scene/life_cycle.h"

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/inject/container.h"
#include "platform/scene/scenes.h"

#include <algorithm>

namespace Engine {
namespace {

// A component's hook slot is its position in that hook's list when it is 0 or more. `notListed`
// can be filled again by `Register`; `neverCalled` cannot, so it outlasts disabling and enabling.
constexpr int neverCalled = -2;
constexpr int notListed = -1;
constexpr int hookCount = 3;

/// The per-frame hooks, the starts that are due and the destructions at the end of the frame.
struct Objects final : System {
    void Step(Phase phase) override {
        switch (phase) {
        case Phase::FixedUpdate:
            LifeCycle::RunStarts();
            LifeCycle::CallHooks(0);
            break;
        case Phase::Update:
            LifeCycle::RunStarts();
            LifeCycle::CallHooks(1);
            break;
        // No starts run here: a component enabled during `Update` is skipped by `CallHooks` until
        // a later phase has run its `Start`.
        case Phase::LateUpdate:
            LifeCycle::CallHooks(2);
            break;
        case Phase::Destruction:
            LifeCycle::DestroyDue();
            break;
        case Phase::Release:
            delayed.clear();
            dueObjects.clear();
            dueComponents.clear();
            starts.clear();
            break;
        default:
            break;
        }
    }

    // Raw pointers that own nothing. A non-null entry's position equals the component's slot for
    // that hook; a component that leaves turns its entry into null until `CallHooks` compacts the
    // list.
    std::array<std::vector<Component*>, hookCount> hooks;
    std::vector<Ref<Component>> starts;
    // The time at which each object is due, on the `Time::Now` clock. The object is held by a
    // `Ref` that is tested when its time comes, as it may have gone by then.
    std::vector<std::pair<float, Ref<SceneObject>>> delayed;
    std::vector<Shared<SceneObject>> dueObjects;
    std::vector<Shared<Component>> dueComponents;
};

Objects& TheObjects() {
    return Runtime::Get<Objects>();
}

// Logs whatever the hook throws, so one failing component stops neither the others nor the
// caller's remaining steps. Flags set before the call stay set: a failed `Awake` is not tried
// again.
template <class Hook>
void Guard(Component& component, Hook hook) {
    const OnBehalfOf acting(&component);
    try {
        hook();
    } catch (...) {
        Log::CurrentException(&component);
    }
}

void CollectTree(SceneObject& object, std::vector<SceneObject*>& objects) {
    objects.push_back(&object);
    for (const Shared<SceneObject>& child : object.ChildrenUnchecked())
        CollectTree(*child, objects);
}

} // namespace

// Updates all flags first and only then runs hooks, so the hooks see the finished state of every
// tree passed in.
void LifeCycle::Refresh(const std::vector<SceneObject*>& roots) {
    std::vector<SceneObject*> woken;
    std::vector<SceneObject*> darkened;
    const auto update = [&](auto& self, SceneObject& object, bool parentActive) -> void {
        const bool active = parentActive && object.activeSelf && !object.dormant && !object.dying;
        if (active != object.activeInHierarchy) {
            object.activeInHierarchy = active;
            (active ? woken : darkened).push_back(&object);
        }
        // Descends even where nothing changed, since a child's own flags may have changed under a
        // parent that stayed active.
        for (const Shared<SceneObject>& child : object.children)
            self(self, *child, active);
    };
    // A root without a parent counts as standing below an active one; any other takes the parent's
    // stored flag, which must be up to date.
    for (SceneObject* root : roots)
        update(update, *root, !root->parent || root->parent->activeInHierarchy);

    for (SceneObject* object : darkened) {
        const Shared<SceneObject> keep(object);
        // Iterates over a copy, because `OnDisable` may add or remove components of this object.
        for (const Shared<Component>& component : std::vector(object->components)) {
            component->StopAllRoutines();
            if (component->running)
                Disable(*component);
        }
    }
    // Every `Awake` of the change comes before any `OnEnable`.
    std::vector<Shared<Component>> waking;
    for (SceneObject* object : woken)
        for (const Shared<Component>& component : object->components)
            waking.push_back(component);
    for (const Shared<Component>& component : waking)
        if (!component->awoken && component->sceneObject->activeInHierarchy) {
            // Set before the call, so that a nested `Refresh` or `WakeComponent` from inside
            // `Awake` does not call it a second time.
            component->awoken = true;
            Guard(*component, [&] { component->Awake(); });
        }
    // Everything is tested again because an `Awake` above may have disabled, destroyed or already
    // enabled any of these components.
    for (const Shared<Component>& component : waking)
        if (component->awoken && component->enabled && !component->running && !component->dying &&
            component->sceneObject->activeInHierarchy)
            Enable(*component);
}

// Clears the dormancy of all trees before the single `Refresh`, so that each `Awake` in any of
// them comes before the first `OnEnable`. One `Refresh` per root would mix the two.
void LifeCycle::Wake(const std::vector<SceneObject*>& roots) {
    for (SceneObject* root : roots) {
        std::vector<SceneObject*> tree;
        CollectTree(*root, tree);
        for (SceneObject* object : tree)
            object->dormant = false;
    }
    Refresh(roots);
}

void LifeCycle::WakeComponent(Component& component) {
    if (component.awoken || !component.sceneObject || !component.sceneObject->activeInHierarchy)
        return;
    component.awoken = true;
    // Keeps the component alive through its own `Awake`, as the tests below still read it.
    const Shared<Object> keep(&component);
    Guard(component, [&] { component.Awake(); });
    if (component.enabled && !component.running && !component.dying && component.sceneObject->activeInHierarchy)
        Enable(component);
}

// Calls no hooks. Everything is marked destroyed before any component list is emptied, so whatever
// runs as components are released finds the whole tree already marked.
void LifeCycle::Dismantle(SceneObject& root) {
    std::vector<SceneObject*> tree;
    CollectTree(root, tree);
    for (SceneObject* object : tree) {
        for (const Shared<Component>& component : object->components)
            component->MarkDestroyed();
        object->MarkDestroyed();
    }
    for (SceneObject* object : tree)
        std::exchange(object->components, {});
}

// Marks and lists the component before `OnEnable`, so a hook that disables its own component finds
// `running` set and `Disable` can undo it all. Being disabled and enabled again before `Start`
// queues it twice; `RunStarts` skips the second entry.
void LifeCycle::Enable(Component& component) {
    component.running = true;
    Register(component);
    if (!component.started)
        TheObjects().starts.emplace_back(&component);
    Guard(component, [&] { component.OnEnable(); });
}

// Leaves a waiting entry in the start queue; `RunStarts` drops it if the component is still not
// running then, and the next `Enable` queues it again.
void LifeCycle::Disable(Component& component) {
    component.running = false;
    Unregister(component);
    Guard(component, [&] { component.OnDisable(); });
}

void LifeCycle::SetEnabled(Component& component, bool enabled) {
    // The wish is stored even if the component cannot run yet; `Refresh` and `WakeComponent` read
    // it once the object is active.
    component.enabled = enabled;
    if (!component.sceneObject || !component.awoken || component.dying)
        return;
    if (enabled && !component.running && component.sceneObject->activeInHierarchy)
        Enable(component);
    else if (!enabled && component.running)
        Disable(component);
}

void LifeCycle::Register(Component& component) {
    Objects& objects = TheObjects();
    for (int hook = 0; hook < hookCount; ++hook) {
        int& slot = component.hookSlots[static_cast<std::size_t>(hook)];
        if (slot != notListed)
            continue;
        auto& list = objects.hooks[static_cast<std::size_t>(hook)];
        slot = static_cast<int>(list.size());
        list.push_back(&component);
    }
}

// Writes null instead of erasing, as `CallHooks` may be walking the list and erasing would shift
// the others' slots. With A, B, C listed, removing B leaves A, null, C, and C keeps slot 2.
// Without an `Objects` system only the slots are reset.
void LifeCycle::Unregister(Component& component) {
    Objects* objects = Runtime::TryGet<Objects>();
    for (int hook = 0; hook < hookCount; ++hook) {
        int& slot = component.hookSlots[static_cast<std::size_t>(hook)];
        if (slot >= 0) {
            if (objects)
                objects->hooks[static_cast<std::size_t>(hook)][static_cast<std::size_t>(slot)] = nullptr;
            slot = notListed;
        }
    }
}

// Takes the component off this one hook for good, since `Register` fills only slots that are
// `notListed`.
void LifeCycle::NotOverridden(Component& component, int hook) {
    int& slot = component.hookSlots[static_cast<std::size_t>(hook)];
    if (slot >= 0)
        TheObjects().hooks[static_cast<std::size_t>(hook)][static_cast<std::size_t>(slot)] = nullptr;
    slot = neverCalled;
}

void LifeCycle::RunStarts() {
    Objects& objects = TheObjects();
    while (!objects.starts.empty()) {
        // Takes the whole queue, so a `Start` that enables further components adds to a fresh one,
        // which the outer loop runs before this call returns.
        const auto due = std::exchange(objects.starts, {});
        for (const Ref<Component>& handle : due) {
            Component* component = handle.Get();
            if (!component || component->started || !component->running)
                continue;
            component->started = true;
            const Shared<Object> keep(component);
            Guard(*component, [&] { component->Start(); });
        }
    }
}

void LifeCycle::CallHooks(int hook) {
    auto& list = TheObjects().hooks[static_cast<std::size_t>(hook)];
    // Components that join during the walk have their first call in the next one.
    const std::size_t count = list.size();
    for (std::size_t index = 0; index < count; ++index) {
        // Looks the entry up again each time: a hook may append to the list and move its storage,
        // or set later entries to null.
        Component* component = TheObjects().hooks[static_cast<std::size_t>(hook)][index];
        if (!component || !component->started)
            continue;
        const Shared<Object> keep(component);
        Guard(*component, [&] {
            if (hook == 0)
                component->FixedUpdate();
            else if (hook == 1)
                component->Update();
            else
                component->LateUpdate();
        });
    }
    auto& compacted = TheObjects().hooks[static_cast<std::size_t>(hook)];
    if (std::ranges::find(compacted, nullptr) == compacted.end())
        return;
    // Closes the gaps only after the walk and renumbers the slots: A, null, C becomes A, C, and
    // C's slot goes from 2 to 1.
    std::erase(compacted, nullptr);
    for (std::size_t index = 0; index < compacted.size(); ++index)
        compacted[index]->hookSlots[static_cast<std::size_t>(hook)] = static_cast<int>(index);
}

// With a delay the object is not yet dying: it stays active and can be queued again, and the
// earliest time wins. At time 10 a delay of 2.5 makes it due at 12.5. Zero or less queues it for
// the next `DestroyDue`.
void LifeCycle::QueueDestruction(SceneObject& object, float delay) {
    if (object.IsDestroyed() || object.dying)
        return;
    Objects& objects = TheObjects();
    if (delay > 0) {
        objects.delayed.emplace_back(Time::Now() + delay, &object);
        return;
    }
    // Blocks further queueing, and makes the next `Refresh` treat the object as inactive.
    object.dying = true;
    objects.dueObjects.emplace_back(&object);
}

void LifeCycle::QueueDestruction(Component& component) {
    if (component.IsDestroyed() || component.dying)
        return;
    component.dying = true;
    TheObjects().dueComponents.emplace_back(&component);
}

void LifeCycle::DestroyDue() {
    Objects& objects = TheObjects();
    const float now = Time::Now();
    std::vector<Ref<SceneObject>> dueNow;
    std::erase_if(objects.delayed, [&](auto& entry) {
        // An entry stays only while its object exists and its time lies ahead; one due exactly now
        // goes.
        if (entry.second && entry.first > now)
            return false;
        dueNow.push_back(entry.second);
        return true;
    });
    for (const Ref<SceneObject>& object : dueNow)
        if (object)
            QueueDestruction(*object, 0);
    // Destroy hooks may destroy more.
    while (!objects.dueObjects.empty() || !objects.dueComponents.empty()) {
        // Takes both queues before running hooks, so what those hooks queue lands in empty ones
        // and is handled by the next round of this loop.
        auto trees = std::exchange(objects.dueObjects, {});
        for (const Shared<Component>& component : std::exchange(objects.dueComponents, {}))
            DestroyComponentNow(component);
        // An object below another that goes too is taken with it.
        std::erase_if(trees, [&](const Shared<SceneObject>& object) {
            return std::ranges::any_of(trees, [&](const Shared<SceneObject>& other) {
                return other.Get() != object.Get() && object->IsChildOf(*other);
            });
        });
        DestroyNow(std::move(trees));
    }
}

// `OnDestroy` goes only to a component that had its `Awake`. The caller must hold its own
// `Shared`, as `DestroyDue` does, because the owner's entry is erased here.
void LifeCycle::DestroyComponentNow(const Shared<Component>& component) {
    if (component->IsDestroyed())
        return;
    component->StopAllRoutines();
    if (component->running)
        Disable(*component);
    if (component->awoken)
        Guard(*component, [&] { component->OnDestroy(); });
    component->MarkDestroyed();
    if (SceneObject* owner = component->sceneObject.Get())
        std::erase_if(owner->components, [&](const Shared<Component>& item) { return item == component; });
}

// Takes the roots by value, so they stay alive until the function ends, even after they are
// detached.
void LifeCycle::DestroyNow(std::vector<Shared<SceneObject>> roots) {
    std::vector<SceneObject*> tree;
    for (const Shared<SceneObject>& root : roots)
        if (!root->IsDestroyed())
            CollectTree(*root, tree);
    // The disable hooks, then the destroy hooks, of everything that goes; only then is anything marked or freed.
    for (SceneObject* object : tree) {
        object->dying = true;
        for (const Shared<Component>& component : std::vector(object->components)) {
            component->StopAllRoutines();
            if (component->running)
                Disable(*component);
        }
    }
    // Cleared before the destroy hooks, so an `OnDestroy` that enables a component here cannot
    // start it again: `SetEnabled` asks for an active object.
    for (SceneObject* object : tree)
        object->activeInHierarchy = false;
    for (SceneObject* object : tree)
        for (const Shared<Component>& component : std::vector(object->components))
            if (component->awoken && !component->IsDestroyed())
                Guard(*component, [&] { component->OnDestroy(); });
    for (SceneObject* object : tree) {
        for (const Shared<Component>& component : object->components)
            component->MarkDestroyed();
        object->MarkDestroyed();
    }
    for (const Shared<SceneObject>& root : roots)
        root->Detach();
    // The trees go when the last holder lets go: now, unless a task still runs on one of them.
    for (SceneObject* object : tree)
        std::exchange(object->components, {});
}

// Does nothing for an object without a scene or a scene without a container.
void LifeCycle::Inject(SceneObject& object, Component& component) {
    if (object.scene)
        if (const Ref<Container> context = object.scene->Context())
            context->Inject(component);
}

} // namespace Engine
