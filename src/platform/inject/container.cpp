/*
 * Resolves bindings into shared services, fills the `SERVICE` members of objects and starts what
 * it made once everything is connected. A request goes through `Lookup` to `InstanceOf`, which
 * makes the instance on first use and injects it, and that injection may come back into `Lookup`
 * for further services. The static `Batch` pointer joins such nested requests, so that the
 * outermost one alone initializes services and wakes objects. `Build` runs installers, then eager
 * bindings, then injection of the scene's objects; `DisposeServices` ends what the container made.
 */
#include "platform/inject/container.h"

#include "platform/core/log.h"
#include "platform/scene/life_cycle.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scenes.h"

namespace Engine {

/// What one outermost resolution makes. Nothing of it wakes until all of it has its services, so services may need
/// each other in circles.
class Container::Batch {
public:
    Batch() {
        // A batch opened while another is current leaves the pointer alone. What is made under it
        // is listed in the outer batch, and its own `Finish` does nothing.
        if (!current)
            current = this;
    }
    Batch(const Batch&) = delete;
    // If an exception skips `Finish`, this still clears the pointer; otherwise it would dangle and
    // no later batch could become the outermost.
    ~Batch() {
        if (current == this)
            current = nullptr;
    }

    // Dereferences without a check, so a batch must be open. `InstanceOf` opens one before it
    // calls the two makers that use this.
    static Batch& Current() { return *current; }
    bool Outermost() const { return current == this; }

    /// Initializes the plain services and wakes the objects, if this is the outermost batch.
    void Finish() {
        if (!Outermost())
            return;
        // Cleared before any service runs its own code: what `Initialize` resolves for the first
        // time then gets a batch of its own and is finished at once, instead of being added to the
        // list being walked here.
        current = nullptr;
        for (const Shared<Object>& service : services)
            if (auto* plain = dynamic_cast<Service*>(service.Get()))
                Guarded(plain, [&] { plain->Initialize(); });
        // Collected after the services are initialized, so objects destroyed in the meantime are
        // left out.
        std::vector<SceneObject*> roots;
        for (const Ref<SceneObject>& object : objects)
            if (object)
                roots.push_back(object.Get());
        LifeCycle::Wake(roots);
    }

    std::vector<Shared<Object>> services;
    std::vector<Ref<SceneObject>> objects;

private:
    static inline Batch* current = nullptr;
};

Binding& Binding::FromTemplate(Ref<Object> templateOriginal) {
    original = std::move(templateOriginal);
    return *this;
}

Binding& Binding::FromFactory(std::function<Shared<Object>(Container&)> make) {
    factory = std::move(make);
    return *this;
}

// Marked as made, so `InstanceOf` hands it out directly. It never enters the container's lists and
// is therefore neither injected nor disposed by it.
Binding& Binding::FromInstance(Ref<Object> existing) {
    instance = std::move(existing);
    made = true;
    return *this;
}

Binding& Binding::Eager() {
    eager = true;
    return *this;
}

Container::Container(Ref<Scene> scene, Ref<Container> parent) : scene(std::move(scene)), parent(std::move(parent)) {}

SceneId Container::HomeScene() const {
    return scene ? scene->HomeScene() : SceneId::none;
}

void Container::Build(const List<Ref<SceneObject>>& roots) {
    Batch batch;
    // The installers of all roots run before the first eager service is made, so a binding from
    // the last root is already there for a service that the first root asked for.
    for (const Ref<SceneObject>& root : roots)
        for (const Ref<Installer>& installer : root->FindAllInChildren<Installer>(true))
            Guarded(installer.Get(), [&] { installer->InstallBindings(*this); });
    for (Binding& binding : bindings)
        if (binding.eager)
            Guarded(this, [&] { InstanceOf(binding); });
    for (const Ref<SceneObject>& root : roots) {
        InjectTree(*root);
        batch.objects.push_back(root);
    }
    batch.Finish();
}

// Ends plain services in the reverse of the order in which they were listed, then destroys the
// service objects that still exist, and drops the bindings last.
void Container::DisposeServices() {
    for (auto service = plainServices.rbegin(); service != plainServices.rend(); ++service)
        if (auto* plain = dynamic_cast<Service*>(service->Get()))
            Guarded(plain, [&] { plain->Dispose(); });
    plainServices.clear();
    for (const Ref<SceneObject>& object : serviceObjects)
        if (object)
            object->Destroy();
    serviceObjects.Clear();
    bindings.clear();
}

// Takes away the key, not the binding. One offered under two interfaces still answers for the
// other, and an instance already made stays in the container's lists until `DisposeServices`.
void Container::Unbind(const std::type_info& type) {
    for (Binding& binding : bindings)
        std::erase_if(binding.keys, [&](const Binding::Key& key) { return *key.type == type; });
}

Object& Container::Require(const std::type_info& type) {
    if (Object* found = Lookup(type))
        return *found;
    throw std::runtime_error("Nothing is bound to " + TypeName(type));
}

namespace {

/// The part of what a binding made that serves under a key: the thing itself, or a component of the object.
Object* Answer(Object* made, bool (*accepts)(Object&)) {
    if (!made)
        return nullptr;
    if (accepts(*made))
        return made;
    if (auto* object = dynamic_cast<SceneObject*>(made)) {
        // A depth-first search with its own stack: an object's components are tried before its
        // children, and the first that fits wins.
        std::vector<SceneObject*> stack{object};
        while (!stack.empty()) {
            SceneObject* current = stack.back();
            stack.pop_back();
            for (const Shared<Component>& component : current->ComponentsUnchecked())
                if (accepts(*component))
                    return component.Get();
            // Pushed last to first, so that the first child is popped first and the search follows
            // the order of the hierarchy.
            for (auto child = current->ChildrenUnchecked().rbegin(); child != current->ChildrenUnchecked().rend();
                 ++child)
                stack.push_back(child->Get());
        }
    }
    return nullptr;
}

} // namespace

Object* Container::Lookup(const std::type_info& type) {
    // The container answers for its own type without a binding, so the nearest context is the one
    // handed out.
    if (type == typeid(Container))
        return this;
    // Searched from the newest, so a later binding hides an earlier one. The first match decides:
    // if it yields nothing, the answer is null and the parent is not asked.
    for (auto binding = bindings.rbegin(); binding != bindings.rend(); ++binding)
        for (const Binding::Key& key : binding->keys)
            if (*key.type == type)
                return Answer(InstanceOf(*binding), key.accepts);
    return parent ? parent->Lookup(type) : nullptr;
}

// Unlike `Lookup`, this goes from the oldest binding to the newest, makes each match that is not
// made yet, and then adds the parent's. Bindings that yield nothing are skipped.
std::vector<Object*> Container::LookupAll(const std::type_info& type) {
    std::vector<Object*> all;
    for (Binding& binding : bindings)
        for (const Binding::Key& key : binding.keys)
            if (*key.type == type)
                if (Object* found = Answer(InstanceOf(binding), key.accepts))
                    all.push_back(found);
    if (parent)
        for (Object* found : parent->LookupAll(type))
            all.push_back(found);
    return all;
}

Object* Container::InstanceOf(Binding& binding) {
    if (binding.made)
        return binding.instance.Get();
    // Set before making, which ends circles: if A needs B and B needs A, the second request for A
    // returns the instance recorded so far. It also means that a binding that failed to make
    // anything is not tried again.
    binding.made = true;
    Batch batch;
    if (binding.original || binding.componentFactory)
        MakeObject(binding);
    else if (binding.factory)
        MakePlain(binding);
    else
        Log::Error("A binding of " + (binding.keys.empty() ? std::string("?") : TypeName(*binding.keys.front().type)) +
                   " says nothing of what to make");
    batch.Finish();
    return binding.instance.Get();
}

void Container::MakePlain(Binding& binding) {
    const Shared<Object> made = binding.factory(*this);
    if (!made)
        return;
    if (auto* plain = dynamic_cast<Service*>(made.Get()))
        plain->homeScene = HomeScene();
    plainServices.push_back(made);
    // Recorded before `Inject`, because a service that needs this one in turn finds it through the
    // binding.
    binding.instance = made;
    Inject(*made);
    // Listed after `Inject`, so dependencies come first: if A needs B and asking for A makes both,
    // B is initialized before A.
    Batch::Current().services.push_back(made);
}

void Container::MakeObject(Binding& binding) {
    Shared<SceneObject> root;
    if (binding.componentFactory) {
        const Shared<Component> component = binding.componentFactory();
        // `typeid` gives the derived class only through a reference to a polymorphic object; the
        // new object is named after that class.
        const Component& made = *component;
        root = SceneBuilder::MakeDormant(TypeName(typeid(made)));
        root->AddComponent(component);
        binding.instance = component;
    } else {
        Object* original = binding.original.Get();
        auto* source = dynamic_cast<SceneObject*>(original);
        auto* component = dynamic_cast<Component*>(original);
        if (!source && component)
            source = &component->Owner();
        if (!source) {
            Log::Error("A service's template is missing");
            return;
        }
        root = SceneBuilder::CopyOf(*source);
        binding.instance = root;
        if (component) {
            // The copy's component is found by position: if the template is the third component of
            // its object, index 2 of the copy serves. Should the copy have fewer, the instance
            // stays the root object and `Answer` searches it.
            const auto& originals = source->ComponentsUnchecked();
            const auto index =
                std::ranges::find_if(originals, [&](const auto& item) { return item.Get() == component; }) -
                originals.begin();
            if (index < static_cast<std::ptrdiff_t>(root->ComponentsUnchecked().size()))
                binding.instance = root->ComponentsUnchecked()[static_cast<std::size_t>(index)];
        }
    }
    SceneBuilder::Place(*root, nullptr, scene.Get());
    serviceObjects.Add(root);
    InjectTree(*root);
    Batch::Current().objects.push_back(root);
}

// Missing services do not throw. Only a required one is logged; an `All` member is assigned once
// for each service found, possibly never.
void Container::Inject(Object& target) {
    const Members members(target);
    for (const Members::Service& service : members.services) {
        if (service.need == Members::Service::All) {
            for (Object* found : LookupAll(*service.type))
                service.assign(service.address, *found);
            continue;
        }
        if (Object* found = Lookup(*service.type))
            service.assign(service.address, *found);
        else if (service.need == Members::Service::Required)
            Log::Error("Nothing is bound to " + TypeName(*service.type) + ", which " + target.DebugName() + " needs");
    }
}

void Container::InjectTree(SceneObject& root) {
    // Walks copies of both lists, because injection can run factories and constructors that change
    // the originals. Whatever is added meanwhile is not visited by this walk.
    for (const Shared<Component>& component : std::vector(root.ComponentsUnchecked()))
        Inject(*component);
    for (const Shared<SceneObject>& child : std::vector(root.ChildrenUnchecked()))
        InjectTree(*child);
}

Ref<SceneObject> Container::Instantiate(Ref<SceneObject> original, Ref<SceneObject> parent) {
    const Shared<SceneObject> copy = SceneBuilder::CopyOf(*original);
    SceneBuilder::Place(*copy, parent.Get());
    // Known only after `Place`, since the parent can put the copy in another scene, whose context
    // then supplies the services.
    const Ref<Scene> landed = copy->GetScene();
    Container& context = landed && landed->Context() ? *landed->Context() : *this;
    Batch batch;
    context.InjectTree(*copy);
    batch.objects.push_back(copy);
    batch.Finish();
    return copy;
}

} // namespace Engine
