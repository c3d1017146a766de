/*
 * Runs the engine headless for tools, in a temporary data directory that goes when the run ends. A
 * `ToolRun` owns the runtime, and its loads progress only while `Await` or `LoadAsTheGameDoes`
 * runs frames.
 */
#include "platform/scene/tool_loads.h"

#include "platform/scene/asset.h"
#include "platform/scene/scenes.h"

#include <unistd.h>

namespace Engine {
namespace {

RuntimeOptions OptionsFor(const RuntimeOptions& given, std::string_view purpose) {
    RuntimeOptions options = given;
    options.headless = true;
    options.seed = 1;
    options.secretsInDataDir = true;
    options.innerSoundDevice = false;
    // Purpose and process id keep simultaneous processes apart; leftovers under the same name are
    // removed before use.
    options.dataDir =
        std::filesystem::temp_directory_path() / ("crewmoor-" + std::string(purpose) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(options.dataDir);
    return options;
}

} // namespace

ToolRun::ToolRun(const RuntimeOptions& given, std::string_view purpose) {
    const RuntimeOptions options = OptionsFor(given, purpose);
    dataDir = options.dataDir;
    runtime = std::make_unique<Runtime>(options);
}

ToolRun::~ToolRun() {
    // The runtime must end first, while its data directory still exists.
    runtime.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}

bool ToolRun::Await(const Task<>& task) {
    constexpr int enoughFrames = 600;
    for (int frame = 0; frame < enoughFrames && !task.IsCompleted(); ++frame)
        runtime->RunFrame();
    // What a scene does as it comes in, such as baking its navigation, happens in the frame after.
    runtime->RunFrame();
    // False for a failed task and for one still unfinished after the 600 frames.
    return task.IsSucceeded();
}

bool ToolRun::LoadAsTheGameDoes(const std::string& scene) {
    const List<std::string>& scenes = Project::Current().scenes;
    if (scenes.Empty() || scenes.First() == scene)
        return Await(Scenes::Load(scene, LoadSceneMode::Single)) && Scenes::Get(scene);
    if (!Await(Scenes::Load(scenes.First(), LoadSceneMode::Single)))
        return false;
    // Gives the first scene up to 3600 frames to bring in another by itself. Whatever it added is
    // then unloaded, so the wanted scene comes in fresh beside the first.
    constexpr int enoughFrames = 60 * 60;
    for (int frame = 0; frame < enoughFrames && Scenes::Loaded().Count() < 2; ++frame)
        runtime->RunFrame();
    for (const Ref<Scene>& added : Scenes::Loaded())
        if (added->Name() != scenes.First())
            Await(Scenes::Unload(added->Name()));
    return Await(Scenes::Load(scene, LoadSceneMode::Additive)) && Scenes::Get(scene);
}

List<std::string> ToolRun::SceneNames(const RuntimeOptions& given) {
    const ToolRun run(given, "scenes");
    return Project::Current().scenes;
}

} // namespace Engine
