#pragma once

#include "prelude.h"

namespace Tolbarrows::SceneManagement {

/// Scene loads as awaitable operations, each completing when the engine reports the scene loaded. `BeforeLoadScene`
/// only announces: whoever calls it loads the scene itself.
class ISceneLoaderService : public virtual Object {
public:
    /// The build index of each scene loaded through the service.
    Event<int> OnLoadScene;
    Event<std::string> OnBeforeLoadScene;

    virtual Task<> LoadScene(int sceneID, LoadSceneMode mode) = 0;
    virtual Task<> LoadScene(std::string sceneName, LoadSceneMode mode) = 0;
    virtual Task<> LoadAditiveScene(int sceneID) = 0;
    virtual void BeforeLoadScene(std::string sceneToLoad) = 0;
    virtual Task<> LoadAditiveScene(std::string sceneName) = 0;
    virtual Task<> UnloadScene(int sceneID) = 0;
    virtual Task<> UnloadScene(std::string sceneName) = 0;
    virtual void SetSceneActive(std::string sceneName) = 0;
};

} // namespace Tolbarrows::SceneManagement
