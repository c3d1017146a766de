#pragma once

#include "platform/scene/component.h"

#include <deque>
#include <functional>

namespace Engine {

class Container;
class Scene;

/// Base of a service that is a plain object. It lists what it needs with `DESCRIBE(Service, SERVICE(...))`.
class Service : public virtual Object {
public:
    SceneId HomeScene() const override { return homeScene; }

protected:
    /// Once, when it and everything made with it have their services.
    virtual void Initialize() {}
    /// When its context ends, after all of the scene's objects.
    virtual void Dispose() {}

private:
    friend class Container;
    SceneId homeScene = SceneId::none;
};

/// A component that tells its scene's context which implementation answers each interface. It runs before anything in
/// the scene is injected or awake.
class Installer : public Component {
public:
    virtual void InstallBindings(Container& container) = 0;
};

/// One shared instance, offered under one or more interfaces and made when first asked for.
class Binding {
public:
    /// A new copy of a template; the handle may be to its root object or to the component that serves.
    Binding& FromTemplate(Ref<Object> original);
    /// A plain object derived from `Service`.
    template <std::derived_from<Service> T>
    Binding& To() {
        return FromFactory([](Container&) { return MakeShared<T>(); });
    }
    /// What the function makes. It is injected and owned like any plain service.
    Binding& FromFactory(std::function<Shared<Object>(Container&)> make);
    /// A component of that class on a new object of its own.
    template <std::derived_from<Component> T>
    Binding& ToNewComponent() {
        componentFactory = [] { return Shared<Component>(MakeShared<T>()); };
        return *this;
    }
    /// Something that exists already and that someone else owns.
    Binding& FromInstance(Ref<Object> existing);
    /// Makes it when the context is built.
    Binding& Eager();

private:
    friend class Container;

    struct Key {
        const std::type_info* type;
        bool (*accepts)(Object&);
    };

    std::vector<Key> keys;
    Ref<Object> original;
    std::function<Shared<Object>(Container&)> factory;
    Shared<Component> (*componentFactory)() = nullptr;
    bool eager = false;
    bool made = false;
    Ref<Object> instance;
};

/// An injection context: the application's, or a scene's. What it lacks it asks of its parent. Services may need each
/// other in circles, because none wakes until all that are made together have their services. `Ref<Container>` is a
/// service too.
class Container final : public virtual Object {
public:
    Container(Ref<Scene> scene, Ref<Container> parent);

    template <class... Interfaces>
    Binding& Bind() {
        Binding& binding = bindings.emplace_back();
        binding.keys = {
            {&typeid(Interfaces), [](Object& object) { return dynamic_cast<Interfaces*>(&object) != nullptr; }}...};
        return binding;
    }
    /// Replaces this context's bindings of those interfaces. Whoever holds the old instance keeps it.
    template <class... Interfaces>
    Binding& Rebind() {
        (Unbind(typeid(Interfaces)), ...);
        return Bind<Interfaces...>();
    }

    /// The latest binding of the nearest context that has one. Throws `std::runtime_error` if none has.
    template <class T>
    Ref<T> Resolve() {
        return dynamic_cast<T*>(&Require(typeid(T)));
    }
    template <class T>
    Ref<T> TryResolve() {
        return dynamic_cast<T*>(Lookup(typeid(T)));
    }
    /// Every binding, this context's first.
    template <class T>
    List<Ref<T>> ResolveAll() {
        List<Ref<T>> all;
        for (Object* service : LookupAll(typeid(T)))
            all.Add(dynamic_cast<T*>(service));
        return all;
    }

    /// Fills the object's `SERVICE` members. A missing binding is logged with both names, and its member stays empty.
    void Inject(Object& target);
    /// Like `Engine::Instantiate`, but the copy has its services before it wakes. Without a parent it goes to
    /// `Scenes::ForNewObjects`. It receives the services of the scene it lands in, or else this context's.
    Ref<SceneObject> Instantiate(Ref<SceneObject> original, Ref<SceneObject> parent = {});

    SceneId HomeScene() const override;

private:
    friend class SceneSystem;
    class Batch;

    /// Runs the installers among `roots`, makes the eager services, injects the objects and wakes them all.
    void Build(const List<Ref<SceneObject>>& roots);
    void DisposeServices();

    void Unbind(const std::type_info& type);
    Object& Require(const std::type_info& type);
    Object* Lookup(const std::type_info& type);
    std::vector<Object*> LookupAll(const std::type_info& type);
    Object* InstanceOf(Binding& binding);
    void MakePlain(Binding& binding);
    void MakeObject(Binding& binding);
    void InjectTree(SceneObject& root);

    Ref<Scene> scene;
    Ref<Container> parent;
    std::deque<Binding> bindings;
    std::vector<Shared<Object>> plainServices;
    List<Ref<SceneObject>> serviceObjects;
};

} // namespace Engine
