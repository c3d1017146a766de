/*
 * Keeps the object tree: who is below whom, in which scene, where things stand in the world, and
 * which components they carry. Parents and scenes hold shares in their objects through `children`
 * and `roots`, while `parent` and `scene` point back. A move in the tree is a Detach followed by
 * an Attach, which passes on the scene and tells running components. The world pose is worked out
 * only when asked for: setters mark a subtree stale, and LocalToWorld recomputes it on the next
 * read. Waking and destruction are left to LifeCycle.
 */
#include "platform/scene/scene_object.h"

#include "platform/scene/component.h"
#include "platform/scene/life_cycle.h"
#include "platform/scene/scenes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <stdexcept>

namespace Engine {
namespace {

void RequireFinite(Vector3 value, const char* what) {
    if (!Maths::IsFinite(value))
        throw std::invalid_argument(std::string("A ") + what + " must be finite, not " + ToString(value));
}

} // namespace

SceneObject::SceneObject(std::string name) : name(std::move(name)) {}

SceneObject::~SceneObject() = default;

Ref<SceneObject> SceneObject::Create(std::string name, Ref<SceneObject> parent) {
    const Shared<SceneObject> created = Shared<SceneObject>::Adopt(new SceneObject(std::move(name)));
    created->dormant = false;
    if (parent)
        created->Attach(parent.Get(), parent->scene);
    else {
        const Ref<Scene> scene = Scenes::ForNewObjects();
        created->Attach(nullptr, scene.Get());
    }
    LifeCycle::Refresh(*created);
    return created;
}

void SceneObject::SetLayer(Layer value) {
    layer = value;
    NotifyTreeChanged();
}

void SceneObject::SetLayerRecursively(Layer value) {
    SetLayer(value);
    // Works on a copy of the list, because SetLayer notifies components, whose code may change the
    // children.
    for (const Shared<SceneObject>& child : std::vector(children))
        child->SetLayerRecursively(value);
}

std::string SceneObject::Path() const {
    return parent ? parent->Path() + "/" + name : "/" + name;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf == active)
        return;
    activeSelf = active;
    LifeCycle::Refresh(*this);
}

void SceneObject::Destroy(float delay) {
    LifeCycle::QueueDestruction(*this, delay);
}

void SceneObject::KeepAcrossLoads() {
    const Ref<Scene> persistent = Scenes::Persistent();
    Root()->MoveToScene(persistent);
}

// The object becomes a root of the target even if it had a parent in that same scene. World
// position and rotation are read before Detach, while the old parent still counts, and restored
// afterwards; the local scale stays as it is.
void SceneObject::MoveToScene(Ref<Scene> target) {
    if (!target)
        throw std::invalid_argument("There is no such scene");
    if (scene == target.Get() && !parent)
        return;
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Shared<SceneObject> self(this);
    Detach();
    Attach(nullptr, target.Get());
    SetPositionAndRotation(position, rotation);
}

Ref<Scene> SceneObject::GetScene() const {
    return scene;
}

Ref<SceneObject> SceneObject::Root() {
    SceneObject* root = this;
    while (root->parent)
        root = root->parent;
    return root;
}

void SceneObject::SetParent(Ref<SceneObject> newParent, bool keepWorldPose) {
    SceneObject* target = newParent.Get();
    if (target == parent)
        return;
    // IsChildOf also says yes for the object itself, so this refuses both a cycle and an object as
    // its own parent.
    if (target && target->IsChildOf(*this))
        throw std::invalid_argument("An object cannot be put below itself: " + Path());
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = WorldScale();
    // Detach drops the share of the old list, which may be the last one; this one keeps the object
    // alive until Attach.
    const Shared<SceneObject> self(this);
    Scene* targetScene = target ? target->scene : (scene ? scene : Scenes::ForNewObjects().Get());
    Detach();
    Attach(target, targetScene);
    if (keepWorldPose) {
        SetPositionAndRotation(position, rotation);
        Vector3 parentScale = target ? target->WorldScale() : Vectors::one;
        // An axis the parent flattens to zero cannot be undone by division, so it is divided by 1.
        // World scale (4, 3, 1) under a parent scale of (2, 0, 1) gives the local scale (2, 3, 1).
        for (int axis = 0; axis < 3; ++axis)
            if (std::abs(parentScale[axis]) < 1e-6f)
                parentScale[axis] = 1;
        SetLocalScale(scale / parentScale);
    }
    LifeCycle::Refresh(*this);
}

Ref<SceneObject> SceneObject::Child(int index) const {
    if (index < 0 || index >= ChildCount())
        ThrowIndexOutOfRange(index, children.size());
    return children[static_cast<std::size_t>(index)].Get();
}

List<Ref<SceneObject>> SceneObject::Children() const {
    List<Ref<SceneObject>> result;
    for (const Shared<SceneObject>& child : children)
        result.Add(child.Get());
    return result;
}

// For `Door/Handle` it takes the first child called Door and looks for Handle there alone, without
// going back to try a second Door. An empty path finds nothing, not this object.
Ref<SceneObject> SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (current && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (const Shared<SceneObject>& child : current->children)
            if (child->name == part) {
                next = child.Get();
                break;
            }
        current = next;
    }
    return const_cast<SceneObject*>(current == this ? nullptr : current);
}

Ref<SceneObject> SceneObject::FindDescendant(std::string_view descendantName) const {
    for (const Shared<SceneObject>& child : children) {
        if (child->name == descendantName)
            return child.Get();
        if (Ref<SceneObject> found = child->FindDescendant(descendantName))
            return found;
    }
    return nullptr;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* current = this; current; current = current->parent)
        if (current == &ancestor)
            return true;
    return false;
}

int SceneObject::SiblingIndex() const {
    const auto* siblings = Siblings();
    if (!siblings)
        return 0;
    for (std::size_t index = 0; index < siblings->size(); ++index)
        if ((*siblings)[index].Get() == this)
            return static_cast<int>(index);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    auto* siblings = Siblings();
    if (!siblings)
        return;
    const int current = SiblingIndex();
    // The place is counted after the removal: moving A to 2 in [A, B, C, D] leaves [B, C, D] and
    // then gives [B, C, A, D]. An index outside the list goes to the nearest end.
    const int target = std::clamp(index, 0, static_cast<int>(siblings->size()) - 1);
    if (current == target)
        return;
    Shared<SceneObject> self = (*siblings)[static_cast<std::size_t>(current)];
    siblings->erase(siblings->begin() + current);
    siblings->insert(siblings->begin() + target, std::move(self));
    NotifyTreeChanged();
}

// The parent is asked first, since a child has its scene set too but is not among the roots. Null
// for the top of a tree in no scene.
std::vector<Shared<SceneObject>>* SceneObject::Siblings() const {
    if (parent)
        return &parent->children;
    if (scene)
        return &scene->roots;
    return nullptr;
}

// Does not take the object out of an older list, so a placed object needs Detach first. With a
// parent, `newScene` gives way to the parent's scene. The scene is set before the notices go out,
// so components already see the new one.
void SceneObject::Attach(SceneObject* newParent, Scene* newScene) {
    parent = newParent;
    if (newParent)
        newParent->children.push_back(Shared<SceneObject>(this));
    else if (newScene)
        newScene->roots.push_back(Shared<SceneObject>(this));
    SetScene(newParent ? newParent->scene : newScene);
    InvalidatePose();
    NotifyTreeChanged();
}

void SceneObject::Detach() {
    // The caller holds this object, so dropping the parent's share frees nothing.
    if (auto* siblings = Siblings())
        std::erase_if(*siblings, [&](const Shared<SceneObject>& sibling) { return sibling.Get() == this; });
    // `scene` still names the old scene until Attach sets it, so a Detach has to be followed by an
    // Attach.
    parent = nullptr;
}

void SceneObject::SetScene(Scene* newScene) {
    scene = newScene;
    homeScene = newScene ? newScene->HomeScene() : SceneId::none;
    for (const Shared<SceneObject>& child : children)
        child->SetScene(newScene);
}

// Rests on one rule: below a stale object everything is stale, as LocalToWorld refreshes the
// parents before a child. So it can stop at once, and two moves with no read between them call
// OnPoseChanged once. The flag is set before the calls, so a component that reads the pose there
// gets the new one.
void SceneObject::InvalidatePose() {
    if (poseStale)
        return;
    poseStale = true;
    if (activeInHierarchy)
        for (const Shared<Component>& component : components)
            if (component->running)
                component->OnPoseChanged();
    for (const Shared<SceneObject>& child : children)
        child->InvalidatePose();
}

// Loops over copies, so a component may add or remove components and children while it is being
// told.
void SceneObject::NotifyTreeChanged() {
    if (activeInHierarchy)
        for (const Shared<Component>& component : std::vector(components))
            if (component->running)
                component->OnTreeChanged();
    for (const Shared<SceneObject>& child : std::vector(children))
        child->NotifyTreeChanged();
}

void SceneObject::SetLocalPosition(Vector3 position) {
    RequireFinite(position, "position");
    localPosition = position;
    InvalidatePose();
}

void SceneObject::SetLocalRotation(Quaternion rotation) {
    if (!Maths::IsFinite(rotation))
        throw std::invalid_argument("A rotation must be finite");
    // Keeps the rotation at unit length, which the matrix in LocalToWorld needs and which repeated
    // products in Rotate would slowly lose.
    localRotation = glm::normalize(rotation);
    InvalidatePose();
}

void SceneObject::SetLocalScale(Vector3 scale) {
    RequireFinite(scale, "scale");
    localScale = scale;
    InvalidatePose();
}

const Matrix4& SceneObject::LocalToWorld() const {
    if (poseStale) {
        // Applied from right to left: scale, then rotation, then position. With position (1, 0,
        // 0), no rotation and scale 2, the local point (1, 0, 0) lands at (3, 0, 0).
        Matrix4 local = glm::translate(Matrix4(1), localPosition) * glm::mat4_cast(localRotation) *
                        glm::scale(Matrix4(1), localScale);
        localToWorld = parent ? parent->LocalToWorld() * local : local;
        worldRotation = parent ? parent->Rotation() * localRotation : localRotation;
        poseStale = false;
    }
    return localToWorld;
}

Quaternion SceneObject::Rotation() const {
    LocalToWorld();
    return worldRotation;
}

Vector3 SceneObject::WorldScale() const {
    return parent ? parent->WorldScale() * localScale : localScale;
}

void SceneObject::SetPosition(Vector3 position) {
    RequireFinite(position, "position");
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void SceneObject::SetRotation(Quaternion rotation) {
    if (!Maths::IsFinite(rotation))
        throw std::invalid_argument("A rotation must be finite");
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

void SceneObject::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void SceneObject::LookAt(Vector3 point, Vector3 up) {
    const Vector3 direction = point - Position();
    // Closer than about 1e-6 there is no usable direction, and the rotation stays.
    if (glm::dot(direction, direction) > 1e-12f)
        SetRotation(Maths::LookRotation(direction, up));
}

void SceneObject::Rotate(Vector3 degrees) {
    // Multiplying on the right turns the object about its own axes.
    SetLocalRotation(localRotation * Maths::FromEuler(degrees));
}

Vector3 SceneObject::TransformPoint(Vector3 local) const {
    return Vector3(LocalToWorld() * Vector4(local, 1));
}

Vector3 SceneObject::InverseTransformPoint(Vector3 world) const {
    return Vector3(glm::inverse(LocalToWorld()) * Vector4(world, 1));
}

void SceneObject::AddComponent(Shared<Component> component) {
    if (!component)
        throw std::invalid_argument("There is no component to add");
    if (component->sceneObject)
        throw std::invalid_argument("A component belongs to one object");
    component->sceneObject = Shared<SceneObject>(this);
    components.push_back(component);
    Detail::ComponentIndex::Add(*component);
    // In a dormant object the component is only stored; injecting and waking it is left for later.
    if (dormant)
        return;
    LifeCycle::Inject(*this, *component);
    LifeCycle::WakeComponent(*component);
}

Object* SceneObject::First(Search search, Test test) const {
    std::vector<Object*> found;
    Collect(search, test, true, found);
    return found.empty() ? nullptr : found.front();
}

// `visit` returns true to end the search, which happens just with `firstOnly`. The search through
// ancestors starts with this object itself.
void SceneObject::Collect(Search search, Test test, bool firstOnly, std::vector<Object*>& found) const {
    const auto visit = [&](const SceneObject& object) {
        for (const Shared<Component>& component : object.components)
            if (test(*component)) {
                found.push_back(component.Get());
                if (firstOnly)
                    return true;
            }
        return false;
    };
    switch (search) {
    case Search::Self:
        visit(*this);
        return;
    case Search::Ancestors:
        for (const SceneObject* current = this; current; current = current->parent)
            if (visit(*current))
                return;
        return;
    case Search::Descendants:
    case Search::ActiveDescendants: {
        const bool activeOnly = search == Search::ActiveDescendants;
        std::vector<const SceneObject*> stack{this};
        while (!stack.empty()) {
            const SceneObject* object = stack.back();
            stack.pop_back();
            // An inactive object hides its whole subtree, since its children are not pushed. The
            // starting object is searched even when it is inactive.
            if (activeOnly && object != this && !object->activeSelf)
                continue;
            if (visit(*object))
                return;
            // Pushed in reverse, so the first child is popped first: with children A and B, and A1
            // below A, the order is A, A1, B.
            for (auto child = object->children.rbegin(); child != object->children.rend(); ++child)
                stack.push_back(child->Get());
        }
        return;
    }
    }
}

} // namespace Engine
