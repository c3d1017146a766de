#pragma once

#include "platform/core/runtime.h"

#include <memory>
#include <string>

namespace Engine {

/// What the tools of the command line load scenes with: a headless engine of their own, seeded, with a scratch data
/// folder that they remove, so that no save changes what loads.
class ToolRun {
public:
    /// `purpose` names the scratch folder.
    ToolRun(const RuntimeOptions& given, std::string_view purpose);
    ~ToolRun();
    ToolRun(const ToolRun&) = delete;

    /// Loads a scene as the game loads a level: the first scene of the build list brings up the application's services
    /// and adds the menu, which gives way to the level as a player's choice would. Answers whether the scene came in.
    bool LoadAsTheGameDoes(const std::string& scene);
    /// The scenes of the build list.
    static List<std::string> SceneNames(const RuntimeOptions& given);

private:
    bool Await(const Task<>& task);

    std::filesystem::path dataDir;
    std::unique_ptr<Runtime> runtime;
};

} // namespace Engine
