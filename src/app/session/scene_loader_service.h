#pragma once

#include "app/api/scene_loader.h"

namespace Tolbarrows::SceneManagement {

/// The engine's scene loads as tasks. A scene that the build lacks fails its load; unloading a scene that is not loaded
/// completes at once.
class SceneLoaderService final : public Service, public virtual ISceneLoaderService {
public:
    Task<> LoadScene(int sceneID, LoadSceneMode mode) override;
    Task<> LoadScene(std::string sceneName, LoadSceneMode mode) override;
    Task<> LoadAditiveScene(int sceneID) override;
    void BeforeLoadScene(std::string sceneToLoad) override;
    Task<> LoadAditiveScene(std::string sceneName) override;
    Task<> UnloadScene(int sceneID) override;
    Task<> UnloadScene(std::string sceneName) override;
    void SetSceneActive(std::string sceneName) override;

private:
    Task<> AwaitLoad(Task<> load);
};

} // namespace Tolbarrows::SceneManagement
