/*
 * Runs a real `Runtime` one frame at a time for tests and gathers what it logs. `Load`,
 * `LoadScene`, `Run`, `RunUntil` and `Await` all end in `RunFrames`, so a test's time passes only
 * while one of them is called. The log sink points into this object, so it goes in before the
 * first start and comes out after the last shutdown. `logMutex` guards the recorded lines and
 * errors.
 */
#include "support/sandbox.h"

#include "platform/core/build_info.h"
#include "platform/navigation/nav_mesh_agent.h"

#include <cstdio>
#include <cstdlib>

namespace Testing {
namespace {

constexpr int framesPerSecond = 60;

std::filesystem::path MakeScratchFolder() {
    // `mkdtemp` writes the folder's real name over the X's, so the string must be writable and is
    // itself the result.
    std::string pattern = std::filesystem::temp_directory_path() / "crewmoor-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot make a scratch folder");
    return pattern;
}

} // namespace

// `given` has been moved from, so emptiness is read from `options`, which the class declares
// first. It is asked before the body fills the folder in, and so tells a scratch folder from the
// caller's own.
Sandbox::Sandbox(RuntimeOptions given, bool window) : options(std::move(given)), ownsDataDir(options.dataDir.empty()) {
    if (options.contentDir.empty())
        options.contentDir = BuildInfo::ContentDir();
    if (ownsDataDir)
        options.dataDir = MakeScratchFolder();
    options.seed = options.seed.value_or(1);
    options.secretsInDataDir = true;
    options.headless = !window;

    previousSink = Log::SetSink([this, echo = std::getenv("CREWMOOR_LOG")](LogLevel level, std::string_view text) {
        const std::lock_guard lock(logMutex);
        if (echo)
            fmt::print(stderr, "{}\n", text);
        // Errors are still kept below, but `Logged` and `Lines` see nothing that comes after the
        // switch.
        if (!errorsOnly)
            lines.push_back({level, std::string(text)});
        if (level == LogLevel::Error)
            errors.emplace_back(text);
    });
    Restart();
}

// The engine stops while the sink still records, then the old sink returns before the members it
// captured die. The error code keeps a failed removal from throwing out of the destructor.
Sandbox::~Sandbox() {
    Shutdown();
    Log::SetSink(std::move(previousSink));
    std::error_code ignored;
    if (ownsDataDir)
        std::filesystem::remove_all(options.dataDir, ignored);
}

// The recorded log and the data folder live on. The application flag does not, so a test calls
// `UseApplication` again after each restart.
void Sandbox::Restart() {
    Shutdown();
    runtime.emplace(options);
    Time::SetWallClock(*DateTime::ParseIso8601("2030-06-15T12:00:00Z"));
    usesApplication = false;
    sceneCount = 0;
}

// Does nothing when the engine is already stopped, so a fixture may call it before the destructor
// does.
void Sandbox::Shutdown() {
    runtime.reset();
}

void Sandbox::UseApplication(std::optional<std::string> templateName) {
    usesApplication = true;
    if (templateName)
        Project::Current().application = *templateName;
}

Ref<Scene> Sandbox::Load(const std::string& yaml, const std::string& name) {
    // Only unnamed scenes advance the count: the first one after a start is "Test1".
    const std::string sceneName = name.empty() ? Format("Test{0}", ++sceneCount) : name;
    Content::Provide("scenes/" + sceneName + ".yaml", yaml);
    return LoadScene(sceneName);
}

Ref<Scene> Sandbox::LoadScene(const std::string& name) {
    if (!usesApplication)
        Project::Current().application.clear();
    Await(Scenes::Load(name, Scenes::Loaded().Empty() ? LoadSceneMode::Single : LoadSceneMode::Additive));
    return Scenes::Get(name);
}

void Sandbox::RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame)
        runtime.value().RunFrame();
}

void Sandbox::Run(float seconds) {
    RunFrames(Maths::RoundToInt(seconds * framesPerSecond));
}

bool Sandbox::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
    // The condition is asked before each frame and once more after the last. With 0.05 seconds
    // that is at most 3 frames and 4 questions, and a condition that already holds runs no frame.
    for (int framesLeft = Maths::RoundToInt(maxSeconds * framesPerSecond); !condition(); --framesLeft) {
        if (framesLeft <= 0)
            return false;
        RunFrames();
    }
    return true;
}

Ref<SceneObject> Sandbox::At(std::string_view path) const {
    const Ref<SceneObject> found = Scenes::FindObject(path);
    if (!found)
        throw std::runtime_error(Format("There is no object {0}", path));
    return found;
}

Ref<Container> Sandbox::Context() const {
    const List<Ref<Scene>> scenes = Scenes::Loaded();
    return (scenes.Empty() ? Scenes::Persistent() : scenes.Last())->Context();
}

int Sandbox::Logged(std::string_view text) const {
    const std::lock_guard lock(logMutex);
    return static_cast<int>(
        std::ranges::count_if(lines, [&](const LogLine& line) { return line.text.find(text) != std::string::npos; }));
}

std::vector<std::string> Sandbox::TakeErrors() {
    const std::lock_guard lock(logMutex);
    return std::exchange(errors, {});
}

std::vector<Sandbox::LogLine> Sandbox::Lines() const {
    const std::lock_guard lock(logMutex);
    return lines;
}

List<Ref<SceneObject>> HuntingWalkers() {
    List<Ref<SceneObject>> walkers;
    for (const Ref<NavMeshAgent>& agent : Scenes::FindAll<NavMeshAgent>())
        if (agent->Owner().Tag() == "Enemy")
            walkers.Add(&agent->Owner());
    return walkers;
}

} // namespace Testing
