#pragma once

#include "platform/core/task.h"
#include "platform/scene/component_index.h"
#include "platform/scene/field_types.h"
#include "platform/scene/scene_object.h"

#include <array>

namespace Engine {

/// One behaviour of a scene object. For a whole load, designer data and services come first; then every `Awake`, then
/// every `OnEnable`; `Start` follows before the first update. An exception ends only the hook it is thrown in.
class Component : public virtual Object {
public:
    ~Component() override;

    /// The object this component is on. A task may still read it after both are destroyed.
    SceneObject& Owner() const;

    /// The component's own switch, which designers write as `enabled`.
    bool IsEnabled() const { return enabled; }
    void EnableComponent(bool on);
    /// True between `OnEnable` and `OnDisable`.
    bool IsActiveAndEnabled() const { return running; }
    /// Removes this component alone, at the end of the frame.
    void DestroyComponent();

    template <class T>
    Ref<T> Find() const {
        return Owner().Find<T>();
    }
    template <class T>
    List<Ref<T>> FindAll() const {
        return Owner().FindAll<T>();
    }
    template <class T>
    Ref<T> FindInParent() const {
        return Owner().FindInParent<T>();
    }
    template <class T>
    Ref<T> FindInChildren(bool includeInactive = false) const {
        return Owner().FindInChildren<T>(includeInactive);
    }
    template <class T>
    List<Ref<T>> FindAllInChildren(bool includeInactive = false) const {
        return Owner().FindAllInChildren<T>(includeInactive);
    }

    /// Makes a task a routine: one that stops when the object is deactivated or destroyed, or by `Task::Stop`.
    /// The task is answered for that purpose. On an inactive object it stops at once.
    TaskBase StartRoutine(Task<> task);
    void StopAllRoutines();
    /// Polls after each frame's updates, and once at once.
    Task<> WaitUntil(std::function<bool()> condition);

    /// Calls one of this component's operations after `delay` game seconds, unless it is destroyed by then.
    void Invoke(std::string operation, float delay);
    void CancelInvoke(std::string_view operation);
    bool IsInvoking(std::string_view operation) const;

    std::string DebugName() const override;
    SceneId HomeScene() const override;
    DESCRIBE(Object, FIELD(enabled), OPERATION(EnableComponent));

protected:
    /// Once, when the object is first active, even if the component is switched off.
    virtual void Awake() {}
    virtual void OnEnable() {}
    /// Once, before the first update.
    virtual void Start() {}
    virtual void OnDisable() {}
    /// Only if `Awake` has run. Everything destroyed in the same frame can still be used. Subscriptions end by
    /// themselves.
    virtual void OnDestroy() {}

    // For engine components that mirror their object in a library. They are called while the component is active and
    // enabled, and must do no more than take note.

    /// The world pose changed. It is not called again until someone has read the pose.
    virtual void OnPoseChanged() {}
    /// The object or an ancestor got another parent, scene or place among its siblings, or the object another layer.
    virtual void OnTreeChanged() {}

private:
    friend class LifeCycle;
    friend class SceneBuilder;
    friend class SceneObject;
    friend Shared<SceneObject> CopyDormant(const SceneObject& original);
    friend void Detail::ComponentIndex::Add(Component&);
    friend void Detail::ComponentIndex::Remove(Component&);
    friend std::vector<Object*> Detail::ComponentIndex::InScenes(Detail::ComponentKinds&, bool, bool);

    enum FrameHook { fixedUpdate, update, lateUpdate, frameHookCount };

    // Override these freely. The defaults take the component off their list, so a hook that is not overridden costs
    // nothing; that is why an override cannot call them.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();

    Task<> InvokeLater(std::string operation, float delay);
    void Schedule(std::string operation, Task<> task);

    Shared<SceneObject> sceneObject;
    bool enabled = true;
    bool awoken = false;
    bool running = false;
    bool started = false;
    bool dying = false;
    std::array<int, frameHookCount> hookSlots{-1, -1, -1};
    // Its place in the index of components by class, from when it is put on an object.
    int indexBucket = -1;
    int indexSlot = -1;
    // Routines have no operation's name.
    std::vector<std::pair<std::string, Task<>>> scheduled;
};

/// The scene object of the component behind a handle to one of its interfaces. Empty if it is no component.
template <class T>
Ref<SceneObject> ObjectOf(const Ref<T>& handle) {
    const Ref<Component> component = handle.template As<Component>();
    return component ? Ref<SceneObject>(component->Owner()) : handle.template As<SceneObject>();
}

} // namespace Engine
