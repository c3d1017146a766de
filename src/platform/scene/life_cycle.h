#pragma once

#include "platform/scene/component.h"

// The engine's side of objects and components: waking, the per-frame hooks and destruction at the end of the frame.
// Nothing outside the scene module needs it.
namespace Engine {

class LifeCycle {
public:
    /// Brings `activeInHierarchy` of each tree up to date and runs the hooks that the change calls for: every `Awake`,
    /// then every `OnEnable`, or `OnDisable` for what went dark.
    static void Refresh(const std::vector<SceneObject*>& roots);
    static void Refresh(SceneObject& root) { Refresh(std::vector<SceneObject*>{&root}); }
    /// Ends the dormancy of the trees and wakes them together.
    static void Wake(const std::vector<SceneObject*>& roots);

    static void SetEnabled(Component& component, bool enabled);
    static void NotOverridden(Component& component, int hook);
    /// Runs every `Start` that is due.
    static void RunStarts();
    static void CallHooks(int hook);

    static void QueueDestruction(SceneObject& object, float delay);
    static void QueueDestruction(Component& component);
    static void DestroyDue();
    /// Runs the disable and destroy hooks of the trees, marks everything in them destroyed and lets them go.
    static void DestroyNow(std::vector<Shared<SceneObject>> roots);

    /// Wakes a component that joins an object that is awake already.
    static void WakeComponent(Component& component);
    /// Takes apart a tree that never woke or is destroyed, so that objects and components, which hold each other,
    /// can be freed.
    static void Dismantle(SceneObject& root);

    /// Gives a component the services of its object's scene, once that scene is built.
    static void Inject(SceneObject& object, Component& component);

private:
    static void Enable(Component& component);
    static void Disable(Component& component);
    static void Register(Component& component);
    static void Unregister(Component& component);
    static void DestroyComponentNow(const Shared<Component>& component);
};

} // namespace Engine
