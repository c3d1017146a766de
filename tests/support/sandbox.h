#pragma once

#include "platform/engine.h"

#include <filesystem>
#include <mutex>

namespace Testing {

using namespace Engine;

/// The real engine, headless and stepped, on the shipped content with a scratch data folder and a recorded log.
/// Set CREWMOOR_LOG=1 to see the log as well.
class Sandbox {
public:
    struct LogLine {
        LogLevel level;
        std::string text;
    };

    /// The content and data folders are filled in where they are empty, and the seed is 1 unless given. With a window
    /// the game is drawn on the screen and its clocks run in real time, for looking at it.
    explicit Sandbox(RuntimeOptions options = {}, bool window = false);
    ~Sandbox();

    /// Stops the engine in order and starts it again with the same data folder, as a player would the program.
    void Restart();
    /// Stops the engine in order.
    void Shutdown();

    /// Loads scene text and runs frames until it has started. The first scene is loaded singly and later ones are
    /// added. The project's application context is left out unless `UseApplication` was called. Throws `ContentError`.
    Ref<Scene> Load(const std::string& yaml, const std::string& name = {});
    /// Loads a scene of the content folder in the same way.
    Ref<Scene> LoadScene(const std::string& name);
    /// Before the first load: builds the application context from the project's template, or from another.
    void UseApplication(std::optional<std::string> templateName = {});

    void RunFrames(int count = 1);
    /// Real seconds, at 60 frames each.
    void Run(float seconds);
    /// Runs until the condition holds and answers whether it did in time.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, float maxSeconds = 30);
    /// Runs until the task ends and answers its result. Throws if it fails or does not end in time.
    template <class T>
    T Await(Task<T> task, float maxSeconds = 30) {
        if (!RunUntil([&] { return task.IsCompleted(); }, maxSeconds))
            throw std::runtime_error("The task did not end in time");
        return task.Result();
    }

    /// An object by its path, such as "/Cellar/Gate". Throws if there is none.
    Ref<SceneObject> At(std::string_view path) const;
    /// A component of the object at that path. Throws if there is none.
    template <class T>
    Ref<T> Get(std::string_view path) const {
        return At(path)->Require<T>();
    }
    /// A service, as the scene that was loaded last sees it.
    template <class T>
    Ref<T> Resolve() const {
        return Context()->Resolve<T>();
    }
    Ref<Container> Context() const;

    /// How many lines of any level hold that text.
    int Logged(std::string_view text) const;
    /// Answers the errors logged since the last call.
    std::vector<std::string> TakeErrors();
    std::vector<LogLine> Lines() const;
    /// For long runs: from now on only errors are recorded.
    void KeepErrorsOnly() { errorsOnly = true; }

    const std::filesystem::path& DataDir() const { return options.dataDir; }

private:
    RuntimeOptions options;
    bool ownsDataDir = false;
    std::optional<Runtime> runtime;
    bool usesApplication = false;
    int sceneCount = 0;

    Log::Sink previousSink;
    mutable std::mutex logMutex;
    std::atomic<bool> errorsOnly = false;
    std::vector<LogLine> lines;
    std::vector<std::string> errors;
};

/// The walkers of the navigation mesh that hunt the player: those tagged "Enemy". The station's cat walks the mesh as
/// well, but hunts nobody.
List<Ref<SceneObject>> HuntingWalkers();

} // namespace Testing
