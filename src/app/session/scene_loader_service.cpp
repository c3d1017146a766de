/*
 * Loads, unloads and activates engine scenes, by build index or by name. Both LoadScene forms end
 * in AwaitLoad, which listens for loaded scenes while it waits and then calls OnLoadScene with the
 * build index it caught. The additive forms only fix the mode, and unloads go straight to the
 * engine.
 */
#include "app/session/scene_loader_service.h"

namespace Tolbarrows::SceneManagement {

Task<> SceneLoaderService::LoadScene(int sceneID, LoadSceneMode mode) {
    return AwaitLoad(Scenes::Load(sceneID, mode));
}

Task<> SceneLoaderService::LoadScene(std::string sceneName, LoadSceneMode mode) {
    BeforeLoadScene(sceneName);
    return AwaitLoad(Scenes::Load(sceneName, mode));
}

Task<> SceneLoaderService::AwaitLoad(Task<> load) {
    // The engine reports the scene before the load's task completes; the first report is this load's.
    int reportedIndex = -1;
    bool reported = false;
    const Subscription subscription =
        Scenes::OnLoaded().Subscribe(this, [&reportedIndex, &reported](const Ref<Scene>& scene, LoadSceneMode) {
            if (!reported) {
                reported = true;
                reportedIndex = scene->BuildIndex();
            }
        });
    // The handler writes to this coroutine's locals by reference. Declared after them, the guard
    // is destroyed first, so the handler is gone before they are, even when the load throws.
    const ScopeGuard unsubscribe([subscription] { Scenes::OnLoaded().Unsubscribe(subscription); });
    co_await load;
    if (reported)
        OnLoadScene(reportedIndex);
}

Task<> SceneLoaderService::LoadAditiveScene(int sceneID) {
    return LoadScene(sceneID, LoadSceneMode::Additive);
}

void SceneLoaderService::BeforeLoadScene(std::string sceneToLoad) {
    OnBeforeLoadScene(sceneToLoad);
}

Task<> SceneLoaderService::LoadAditiveScene(std::string sceneName) {
    return LoadScene(std::move(sceneName), LoadSceneMode::Additive);
}

Task<> SceneLoaderService::UnloadScene(int sceneID) {
    return Scenes::Unload(sceneID);
}

Task<> SceneLoaderService::UnloadScene(std::string sceneName) {
    return Scenes::Unload(std::move(sceneName));
}

void SceneLoaderService::SetSceneActive(std::string sceneName) {
    // A name that yields no scene leaves the active scene as it is.
    if (const Ref<Scene> scene = Scenes::Get(sceneName))
        Scenes::SetActive(scene);
}

} // namespace Tolbarrows::SceneManagement
