#pragma once

#include "platform/core/list.h"
#include "platform/core/maths.h"
#include "platform/scene/layers.h"
#include "platform/scene/members.h"

#include <memory>

namespace Engine {

class Component;
class Scene;

/// A node of a scene's tree: a name, a pose and a list of components. It is its own transform.
class SceneObject final : public virtual Object {
public:
    /// Makes an empty, active object below `parent`, or at the root of `Scenes::ForNewObjects`.
    static Ref<SceneObject> Create(std::string name, Ref<SceneObject> parent = {});
    ~SceneObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    /// "Untagged" unless a designer says otherwise.
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    Layer GetLayer() const { return layer; }
    void SetLayer(Layer value);
    void SetLayerRecursively(Layer value);
    /// A designer's mark that the object stays where it was placed. The engine moves a static object all the same;
    /// game code that moves one clears the mark first.
    bool IsStatic() const { return isStatic; }
    void SetStatic(bool value) { isStatic = value; }
    /// "/Cellar/Gate".
    std::string Path() const;

    // Activation. The create, enable and disable hooks run inside the call that causes them.
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);

    /// Destroys the object and all below it at the end of the frame, or of the frame `delay` game seconds from now.
    void Destroy(float delay = 0);
    /// Moves the object's root to the scene that no load replaces.
    void KeepAcrossLoads();
    /// Makes the object a root of that scene, with its world pose kept.
    void MoveToScene(Ref<Scene> target);
    /// Empty for the original of a template.
    Ref<Scene> GetScene() const;

    // The tree.
    Ref<SceneObject> Parent() const { return parent; }
    Ref<SceneObject> Root();
    /// The object moves to its new parent's scene. Throws `std::invalid_argument` for a parent below the object.
    void SetParent(Ref<SceneObject> newParent, bool keepWorldPose = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    Ref<SceneObject> Child(int index) const;
    List<Ref<SceneObject>> Children() const;
    /// A child by name, or a descendant by a path of names such as "Arm/Hand". Empty if there is none.
    Ref<SceneObject> FindChild(std::string_view path) const;
    /// The first object of that name at any depth below this one.
    Ref<SceneObject> FindDescendant(std::string_view descendantName) const;
    /// Also true of the object itself.
    bool IsChildOf(const SceneObject& ancestor) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    // Pose. A setter refuses a value that is not finite by throwing `std::invalid_argument`.
    Vector3 LocalPosition() const { return localPosition; }
    Quaternion LocalRotation() const { return localRotation; }
    Vector3 LocalEulerAngles() const { return Maths::ToEuler(localRotation); }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Maths::FromEuler(degrees)); }
    void SetLocalScale(Vector3 scale);

    Vector3 Position() const { return Vector3(LocalToWorld()[3]); }
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return Maths::ToEuler(Rotation()); }
    /// Exact unless a turned object lies below an unevenly scaled one.
    Vector3 WorldScale() const;
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Maths::FromEuler(degrees)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 Forward() const { return Rotation() * Vectors::forward; }
    Vector3 Right() const { return Rotation() * Vectors::right; }
    Vector3 Up() const { return Rotation() * Vectors::up; }
    void LookAt(Vector3 point, Vector3 up = Vectors::up);
    /// Turns by Euler angles about the object's own axes.
    void Rotate(Vector3 degrees);

    const Matrix4& LocalToWorld() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return glm::inverse(Rotation()) * world; }

    // Components, found by class or interface, in their order on the object, disabled ones too.
    template <class T>
    Ref<T> Find() const {
        return dynamic_cast<T*>(First(Search::Self, Is<T>));
    }
    template <class T>
    List<Ref<T>> FindAll() const {
        return Every<T>(Search::Self);
    }
    /// This object first, then its ancestors, active or not.
    template <class T>
    Ref<T> FindInParent() const {
        return dynamic_cast<T*>(First(Search::Ancestors, Is<T>));
    }
    template <class T>
    List<Ref<T>> FindAllInParent() const {
        return Every<T>(Search::Ancestors);
    }
    /// This object first, then depth first. Descendants that are switched off are left out unless asked for.
    template <class T>
    Ref<T> FindInChildren(bool includeInactive = false) const {
        return dynamic_cast<T*>(First(includeInactive ? Search::Descendants : Search::ActiveDescendants, Is<T>));
    }
    template <class T>
    List<Ref<T>> FindAllInChildren(bool includeInactive = false) const {
        return Every<T>(includeInactive ? Search::Descendants : Search::ActiveDescendants);
    }
    /// Like `Find`, but throws `MissingReference` at once if there is none.
    template <class T>
    Ref<T> Require() const {
        return *Find<T>();
    }

    /// Adds a component, which is injected and, on an active object, created and enabled before this returns.
    template <class T>
    Ref<T> Add() {
        const Shared<T> component = MakeShared<T>();
        AddComponent(component);
        return component;
    }
    void AddComponent(Shared<Component> component);

    /// For engine code that walks the tree every frame. Game code must not run during such a walk.
    const std::vector<Shared<SceneObject>>& ChildrenUnchecked() const { return children; }
    const std::vector<Shared<Component>>& ComponentsUnchecked() const { return components; }

    std::string DebugName() const override { return Path(); }
    SceneId HomeScene() const override { return homeScene; }
    DESCRIBE(Object, OPERATION(SetActive));

private:
    friend class Component;
    friend class LifeCycle;
    friend class Scene;
    friend class SceneBuilder;
    friend class SceneSystem;
    friend Shared<SceneObject> CopyDormant(const SceneObject& original);

    enum class Search { Self, Ancestors, Descendants, ActiveDescendants };
    using Test = bool (*)(Object&);

    explicit SceneObject(std::string name);

    template <class T>
    static bool Is(Object& object) {
        return IsKindOf<T>(object);
    }
    template <class T>
    List<Ref<T>> Every(Search search) const {
        std::vector<Object*> found;
        Collect(search, Is<T>, false, found);
        List<Ref<T>> result;
        for (Object* object : found)
            result.Add(dynamic_cast<T*>(object));
        return result;
    }
    Object* First(Search search, Test test) const;
    void Collect(Search search, Test test, bool firstOnly, std::vector<Object*>& found) const;

    std::vector<Shared<SceneObject>>* Siblings() const;
    void Attach(SceneObject* newParent, Scene* newScene);
    void Detach();
    void SetScene(Scene* newScene);
    void InvalidatePose();
    void NotifyTreeChanged();

    std::string name;
    std::string tag = "Untagged";
    Layer layer;
    bool isStatic = false;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    // Set while a load or a copy is not yet injected, and for good in a template's original.
    bool dormant = true;
    bool dying = false;

    Scene* scene = nullptr;
    SceneId homeScene = SceneId::none;
    SceneObject* parent = nullptr;
    std::vector<Shared<SceneObject>> children;
    std::vector<Shared<Component>> components;
    /// The data assets written in place in the fields of this object's components. They live as long as the object,
    /// and its copies share them, so that a level's go with the level.
    std::vector<Shared<Object>> inlineAssets;

    Vector3 localPosition{0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1};
    // A stale pose implies stale poses in all descendants.
    mutable bool poseStale = true;
    mutable Matrix4 localToWorld{1};
    mutable Quaternion worldRotation{1, 0, 0, 0};
};

/// The name to use where only an object's pose matters.
using Transform = SceneObject;

/// Copies a template or a live object, with inner references remapped. The copy has the original's local pose below
/// `parent`, or at the root of the scene of whom the engine runs for (`Scenes::ForNewObjects`). It receives no
/// services: `Container::Instantiate` gives those.
Ref<SceneObject> Instantiate(Ref<SceneObject> original, Ref<SceneObject> parent = {});

} // namespace Engine
