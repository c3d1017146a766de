#pragma once

#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/component_index.h"
#include "platform/scene/field_types.h"
#include "platform/scene/scene_object.h"

namespace Engine {

class Container;

ENUM(LoadSceneMode, Single, Additive);

/// One loaded scene file, with its injection context.
class Scene final : public virtual Object {
public:
    Scene(std::string name, int buildIndex, SceneId id);
    ~Scene() override;

    const std::string& Name() const { return name; }
    /// -1 for a scene that is not in the build list.
    int BuildIndex() const { return buildIndex; }
    List<Ref<SceneObject>> Roots() const;
    Ref<Container> Context() const;

    std::string DebugName() const override { return "scene " + name; }
    SceneId HomeScene() const override { return id; }

private:
    friend class SceneObject;
    friend class SceneSystem;

    std::string name;
    int buildIndex;
    SceneId id;
    std::vector<Shared<SceneObject>> roots;
    Shared<Container> context;
};

/// The loaded scenes. A load or unload happens at the start of the next frame, never inside the call.
namespace Scenes {

/// Completes when the scene's components have started. Fails with a `ContentError` if the scene is missing or faulty,
/// and then changes nothing. An additive scene sees the services of the scene that was loaded singly.
Task<> Load(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
Task<> Load(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
/// Completes at once if the scene is not loaded. Tasks of the scene's components end as cancelled.
Task<> Unload(std::string name);
Task<> Unload(int buildIndex);
/// Raised for every load, before its task completes.
Event<Ref<Scene>, LoadSceneMode>& OnLoaded();
/// Raised after a scene's objects are destroyed.
Event<SceneId>& OnUnloaded();

/// Empty if it is not loaded.
Ref<Scene> Get(std::string_view name);
/// In order of loading, without the persistent scene.
List<Ref<Scene>> Loaded();
/// Where objects kept across loads live. Its context is the application's.
Ref<Scene> Persistent();
/// The scene that was loaded singly, unless another is set.
Ref<Scene> Active();
void SetActive(Ref<Scene> scene);
/// Where an object made without a parent goes: the loaded scene of the object that the engine runs code for (see
/// `OnBehalfOf`), so that what a level makes goes with it. Code of the persistent scene, or of no scene, fills the
/// active scene: nothing is kept across loads unless it asks to be.
Ref<Scene> ForNewObjects();

/// The roots of the loaded scenes in order of loading, then those of the persistent scene.
List<Ref<SceneObject>> AllRoots();
/// An object by its path from a root, such as "/Cellar/Gate", active or not.
Ref<SceneObject> FindObject(std::string_view path);
/// Among active objects.
List<Ref<SceneObject>> FindAllWithTag(std::string_view tag);

/// Components of a class or interface on active objects, in a stable order: the scenes in order of loading, each tree
/// depth first. It looks only at components of the kinds asked for.
template <class T>
List<Ref<T>> FindAll(bool includeInactive = false) {
    static Detail::ComponentKinds kinds(&IsKindOf<T>);
    List<Ref<T>> found;
    for (Object* component : Detail::ComponentIndex::InScenes(kinds, includeInactive, false))
        found.Add(dynamic_cast<T*>(component));
    return found;
}
template <class T>
Ref<T> Find(bool includeInactive = false) {
    static Detail::ComponentKinds kinds(&IsKindOf<T>);
    for (Object* component : Detail::ComponentIndex::InScenes(kinds, includeInactive, true))
        return dynamic_cast<T*>(component);
    return nullptr;
}

} // namespace Scenes

/// A field that points into another scene: `{scene: Level, path: /Cellar/Shelf}`.
struct CrossSceneRef {
    std::string scene;
    std::string path;

    RECORD(FIELD(scene), FIELD(path));

    /// The object, or an empty handle if its scene is not loaded or has no such object.
    Ref<SceneObject> Resolve() const;
};

} // namespace Engine
