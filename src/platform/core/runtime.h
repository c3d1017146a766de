#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {

/// The steps of a frame, in order. Calls queued with `Tasks::Post` run between any two.
enum class Phase {
    Input,        ///< Devices and the network report.
    Pointer,      ///< The canvas delivers pointer events.
    SceneChanges, ///< Requested loads and unloads happen.
    FixedUpdate,  ///< With `Physics`, zero or more times a frame, and never at time scale 0.
    Physics,
    Update,
    Waits,
    Navigation,
    Tweens,
    Animation,
    LateUpdate,
    Audio,
    Layout,
    Render,
    EndOfFrame,
    Destruction,
    Exit,    ///< Once, after the last frame: the scenes are unloaded.
    Release, ///< Once, after `Exit`, while all systems still exist: drop whatever holds objects or assets.
};

struct RuntimeOptions {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;
    /// Keep secrets in a file of `dataDir` and leave the desktop's secret service alone.
    bool secretsInDataDir = false;
    /// Without one, every run differs.
    std::optional<std::uint64_t> seed;
    /// No window and no sound device; every clock advances 1/60 s a frame.
    bool headless = false;
    /// Headless only: mix sound into an inner device, for tests that listen to what the game plays. A run that nobody
    /// hears leaves it off and holds no device at all, some twelve megabytes less; voices still end on time.
    bool innerSoundDevice = true;

    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    /// Start with the touch controls, the mouse acting as a finger.
    bool touch = false;
};

/// One facility of the engine, such as physics or sound. It is created when first asked for and then stepped in every
/// phase. Game code sees a system through plain functions (`Time::DeltaTime()`), never the class.
class System {
public:
    System() = default;
    System(const System&) = delete;
    virtual ~System() = default;

    virtual void Step(Phase) {}
};

/// The running engine: the options, the systems and the frame. One exists at a time, on the main thread. Destroying it
/// shuts everything down in order.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    Runtime(const Runtime&) = delete;
    ~Runtime();

    void RunFrame();

    static const RuntimeOptions& Options();
    /// Asks the frame loop to end after this frame. Safe in a signal handler.
    static void Quit();
    static bool QuitRequested();
    /// Asks for the heap's free pages to go back to the system at the end of this frame: after a scene has gone, its
    /// freed memory lies in holes between what lives on, which the allocator's own trimming, from the top, never
    /// reaches.
    static void ReturnFreedMemory();

    template <class T>
    static T& Get() {
        if (T* system = TryGet<T>())
            return *system;
        return static_cast<T&>(Install(SlotOf<T>(), std::make_unique<T>()));
    }
    /// The system if something has asked for it already, else null.
    template <class T>
    static T* TryGet() {
        return static_cast<T*>(InSlot(SlotOf<T>()));
    }

private:
    template <class T>
    static std::size_t SlotOf() {
        static const std::size_t slot = NewSlot();
        return slot;
    }
    static std::size_t NewSlot();
    static System* InSlot(std::size_t slot);
    static System& Install(std::size_t slot, std::unique_ptr<System> system);

    void Run(Phase phase);

    RuntimeOptions options;
    std::vector<std::unique_ptr<System>> systems;
    std::vector<System*> slots;
    bool returnFreedMemory = false;
};

} // namespace Engine
