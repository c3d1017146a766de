/*
 * Carries scene loads and unloads from a queue to the tree. `Scenes::Load` and `Scenes::Unload`
 * leave a request with `SceneSystem` and hand back a task; the SceneChanges phase takes the
 * requests in order, builds or destroys the objects and settles each task. Lookups read the same
 * `loaded` list and `active` scene that those requests change. The persistent scene stays out of
 * `loaded`, so a single load leaves it alone, and its context is the root of the chain of
 * contexts. The Exit phase destroys everything, the persistent scene last.
 */
#include "platform/scene/scenes.h"

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/inject/container.h"
#include "platform/scene/asset.h"
#include "platform/scene/life_cycle.h"
#include "platform/scene/scene_builder.h"

#include <deque>

namespace Engine {

Scene::Scene(std::string name, int buildIndex, SceneId id) : name(std::move(name)), buildIndex(buildIndex), id(id) {}

Scene::~Scene() = default;

List<Ref<SceneObject>> Scene::Roots() const {
    List<Ref<SceneObject>> result;
    for (const Shared<SceneObject>& root : roots)
        result.Add(root.Get());
    return result;
}

Ref<Container> Scene::Context() const {
    return context;
}

/// The loaded scenes, the persistent one, and the loads and unloads asked for.
class SceneSystem final : public System {
public:
    struct Request {
        std::string name;
        LoadSceneMode mode;
        bool unload;
        Detail::CountedPointer<Detail::ValueState<void>> done;
    };

    void Step(Phase phase) override {
        if (phase == Phase::SceneChanges)
            while (!requests.empty()) {
                // Moved out of the queue before it runs, since hooks run by a load can queue more.
                // The loop then handles those in this same phase.
                Request request = std::move(requests.front());
                requests.pop_front();
                if (request.unload)
                    Unload(request);
                else
                    Load(request);
            }
        else if (phase == Phase::Exit)
            UnloadEverything();
        else if (phase == Phase::Release) {
            // Drops what was queued after Exit had cleared the queue, for instance by code that
            // ran during the teardown.
            requests.clear();
            applicationBuilt = false;
        }
    }

    Scene& Persistent() {
        if (!persistent) {
            persistent = MakeShared<Scene>("DontDestroyOnLoad", -1, NewId());
            persistent->context = MakeShared<Container>(Ref<Scene>(persistent), nullptr);
        }
        return *persistent;
    }

    /// The application's context, built from the project's template at the first load.
    Container& Application() {
        Scene& scene = Persistent();
        if (!applicationBuilt) {
            applicationBuilt = true;
            const std::string& name = Project::Current().application;
            if (!name.empty()) {
                const Shared<SceneObject> root = SceneBuilder::CopyOf(*Content::Template(name));
                root->Attach(nullptr, &scene);
                scene.context->Build(List<Ref<SceneObject>>{root.Get()});
            }
        }
        return *scene.context;
    }

    // Counts up from 1 and is not reset with the scenes, so a level loaded again under the same
    // name gets a new id, and stopping the old one's tasks leaves the new one's alone.
    SceneId NewId() { return static_cast<SceneId>(++lastId); }

    Task<> Queue(std::string name, LoadSceneMode mode, bool unload) {
        // The request and the returned task share this state, which is how `Settle` completes the
        // caller's task later.
        Detail::CountedPointer<Detail::ValueState<void>> done = new Detail::ValueState<void>;
        requests.push_back({std::move(name), mode, unload, done});
        return Task<>(done.Get());
    }

    static void Settle(Request& request, std::exception_ptr error = nullptr) {
        if (error)
            request.done->Fail(error);
        else {
            // Value and status are set before the waiters resume, so that resumed code finds the
            // task finished.
            request.done->value.emplace();
            request.done->status = Detail::TaskState::Status::Succeeded;
        }
        request.done->ResumeWaiters();
    }

    void Load(Request& request) {
        try {
            Container& application = Application();
            const int buildIndex = Project::Current().scenes.IndexOf(request.name);
            // Built before anything is unloaded: if this throws, the old scenes are still in
            // place.
            std::vector<Shared<SceneObject>> roots = SceneBuilder::BuildScene(request.name);
            // `Scenes::Loaded` returns a list of its own, so `UnloadNow` can erase from `loaded`
            // during this loop.
            if (request.mode == LoadSceneMode::Single)
                for (const Ref<Scene>& scene : Scenes::Loaded())
                    UnloadNow(*scene);
            const Shared<Scene> scene = MakeShared<Scene>(request.name, buildIndex, NewId());
            // After a single load's unloading `active` is empty, and the application's context is
            // the parent. With A active, an additive B gets A's context as parent; with nothing
            // loaded, B gets the application's and becomes active itself.
            const Ref<Container> parent =
                request.mode == LoadSceneMode::Single || !active ? Ref<Container>(&application) : active->context;
            scene->context = MakeShared<Container>(Ref<Scene>(scene), parent);
            // Listed before its objects are attached and built, so that hooks run by the build can
            // find the scene, and `ForNewObjects` can place what they make in it.
            loaded.push_back(scene);
            if (request.mode == LoadSceneMode::Single || !active)
                active = scene;
            List<Ref<SceneObject>> handles;
            for (const Shared<SceneObject>& root : roots) {
                root->Attach(nullptr, scene.Get());
                handles.Add(root.Get());
            }
            scene->context->Build(handles);
            LifeCycle::RunStarts();
            Guarded(scene.Get(), [&] { onLoaded(scene.Get(), request.mode); });
            Settle(request);
        } catch (...) {
            // A failure in any step above ends in the task instead of leaving `Step`, so the
            // requests behind it still run.
            Settle(request, std::current_exception());
        }
    }

    void Unload(Request& request) {
        // Looked up again because an earlier request may have removed the scene since this one was
        // queued. The task succeeds either way.
        if (const Ref<Scene> scene = Scenes::Get(request.name))
            UnloadNow(*scene);
        Settle(request);
    }

    void UnloadNow(Scene& scene) {
        // Holds the scene to the end of the call, as the erase below may drop the last other
        // reference.
        const Shared<Scene> keep(&scene);
        const SceneId id = scene.id;
        std::erase_if(loaded, [&](const Shared<Scene>& item) { return item.Get() == &scene; });
        if (active.Get() == &scene)
            active = loaded.empty() ? Shared<Scene>() : loaded.front();
        Tasks::StopAllOf(id);
        // Taken out together: one by one, each would search the whole list.
        std::vector<Shared<SceneObject>> roots = std::exchange(scene.roots, {});
        for (const Shared<SceneObject>& root : roots)
            root->scene = nullptr;
        LifeCycle::DestroyNow(std::move(roots));
        // Destroying objects runs code that may start tasks under this id, so they are stopped
        // again here, and once more after the services are disposed of.
        Tasks::StopAllOf(id);
        if (scene.context)
            scene.context->DisposeServices();
        Tasks::StopAllOf(id);
        scene.MarkDestroyed();
        // Handlers get the id, not a handle, because the scene is marked destroyed by now.
        Guarded(nullptr, [&] { onUnloaded(id); });
        Runtime::ReturnFreedMemory();
    }

    void UnloadEverything() {
        requests.clear();
        // Goes from newest to oldest, with the persistent scene after them: a context's parent
        // belongs to an older scene or to the application, and so outlasts it.
        while (!loaded.empty())
            UnloadNow(*loaded.back());
        if (persistent) {
            UnloadNow(*persistent);
            persistent = nullptr;
        }
    }

    std::deque<Request> requests;
    std::vector<Shared<Scene>> loaded;
    Shared<Scene> active;
    Shared<Scene> persistent;
    bool applicationBuilt = false;
    std::uint32_t lastId = 0;
    Event<Ref<Scene>, LoadSceneMode> onLoaded;
    Event<SceneId> onUnloaded;
};

namespace {

SceneSystem& TheScenes() {
    return Runtime::Get<SceneSystem>();
}

// Throws inside the caller's call, whereas an unknown name passed to `Load` fails the task later.
std::string NameOf(int buildIndex) {
    const List<std::string>& scenes = Project::Current().scenes;
    if (!scenes.HasIndex(buildIndex))
        throw ContentError(Format("There is no scene {0} in the build list", buildIndex));
    return scenes[buildIndex];
}

} // namespace

Task<> Scenes::Load(std::string name, LoadSceneMode mode) {
    return TheScenes().Queue(std::move(name), mode, false);
}

Task<> Scenes::Load(int buildIndex, LoadSceneMode mode) {
    return Load(NameOf(buildIndex), mode);
}

Task<> Scenes::Unload(std::string name) {
    // Asks about loaded scenes only: a load still waiting in the queue is not cancelled by this.
    if (!Get(name))
        return {};
    return TheScenes().Queue(std::move(name), LoadSceneMode::Single, true);
}

Task<> Scenes::Unload(int buildIndex) {
    return Unload(NameOf(buildIndex));
}

Event<Ref<Scene>, LoadSceneMode>& Scenes::OnLoaded() {
    return TheScenes().onLoaded;
}

Event<SceneId>& Scenes::OnUnloaded() {
    return TheScenes().onUnloaded;
}

Ref<Scene> Scenes::Get(std::string_view name) {
    // An additive load can bring in a name twice. The older scene is found first, so it is also
    // the first to be unloaded by name.
    for (const Shared<Scene>& scene : TheScenes().loaded)
        if (scene->Name() == name)
            return scene;
    return nullptr;
}

List<Ref<Scene>> Scenes::Loaded() {
    List<Ref<Scene>> result;
    for (const Shared<Scene>& scene : TheScenes().loaded)
        result.Add(scene);
    return result;
}

Ref<Scene> Scenes::Persistent() {
    return &TheScenes().Persistent();
}

Ref<Scene> Scenes::Active() {
    SceneSystem& scenes = TheScenes();
    return scenes.active ? Ref<Scene>(scenes.active) : Ref<Scene>(&scenes.Persistent());
}

Ref<Scene> Scenes::ForNewObjects() {
    const SceneId home = OnBehalfOf::Scene();
    if (home != SceneId::none) {
        SceneSystem& scenes = TheScenes();
        // A scene that `UnloadNow` is taking down has already left this list, so what its destroy
        // hooks make goes to the active scene rather than into the dying one.
        for (const Shared<Scene>& loaded : scenes.loaded)
            if (loaded->HomeScene() == home)
                return loaded;
    }
    return Active();
}

void Scenes::SetActive(Ref<Scene> scene) {
    SceneSystem& scenes = TheScenes();
    // A scene that is not in `loaded`, such as the persistent one, leaves the active scene as it
    // was.
    for (const Shared<Scene>& loaded : scenes.loaded)
        if (loaded.Get() == scene.Get())
            scenes.active = loaded;
}

List<Ref<SceneObject>> Scenes::AllRoots() {
    List<Ref<SceneObject>> roots;
    SceneSystem& scenes = TheScenes();
    for (const Shared<Scene>& scene : scenes.loaded)
        roots.AddRange(scene->Roots());
    // Reads the field, so that a search does not create the persistent scene.
    if (scenes.persistent)
        roots.AddRange(scenes.persistent->Roots());
    return roots;
}

Ref<SceneObject> Scenes::FindObject(std::string_view path) {
    if (path.starts_with('/'))
        path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // For "/Cellar/Gate" the root name is "Cellar" and `FindChild` gets "Gate". If one root of
    // that name lacks the rest, the search goes on to the next.
    for (const Ref<SceneObject>& root : AllRoots())
        if (root->Name() == rootName)
            if (Ref<SceneObject> found =
                    slash == std::string_view::npos ? root : root->FindChild(path.substr(slash + 1)))
                return found;
    return nullptr;
}

List<Ref<SceneObject>> Scenes::FindAllWithTag(std::string_view tag) {
    List<Ref<SceneObject>> found;
    const auto visit = [&](auto& self, SceneObject& object) -> void {
        // Ends the whole branch, since nothing below an inactive object is active in the
        // hierarchy.
        if (!object.ActiveInHierarchy())
            return;
        if (object.Tag() == tag)
            found.Add(&object);
        for (const Shared<SceneObject>& child : object.ChildrenUnchecked())
            self(self, *child);
    };
    for (const Ref<SceneObject>& root : AllRoots())
        visit(visit, *root);
    return found;
}

Ref<SceneObject> CrossSceneRef::Resolve() const {
    const Ref<Scene> target = Scenes::Get(scene);
    if (!target)
        return nullptr;
    std::string_view rest = path;
    if (rest.starts_with('/'))
        rest.remove_prefix(1);
    const std::size_t slash = rest.find('/');
    // The first root with the name decides, even if it has no such child.
    for (const Ref<SceneObject>& root : target->Roots())
        if (root->Name() == rest.substr(0, slash))
            return slash == std::string_view::npos ? root : root->FindChild(rest.substr(slash + 1));
    return nullptr;
}

} // namespace Engine
