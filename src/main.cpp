// The command line, then the frame loop.

#include "app/devtools/item_places.h"
#include "platform/core/build_info.h"
#include "platform/engine.h"
#include "platform/navigation/baked_navigation.h"
#include "platform/render/light_probe_bake.h"
#include "platform/render/render.h"
#include "platform/storage/files.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>

namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

// Refuse prints this on stderr under the problem, while the long text below goes to stdout for
// --help. Nothing ties either text to Parse, so a new flag has to be added to them by hand.
constexpr const char* usage =
    "usage: crewmoor [--content DIR] [--data-dir DIR] [--scene NAME] [--seed N] [--headless] [--frames N]\n"
    "                [--size WxH] [--fullscreen] [--touch] [--screenshot FILE] [--frame-stats SECONDS] [--check]\n"
    "                [--bake-navigation] [--bake-probes SCENE] [--place-items] [--describe] [--help] [--version]";

constexpr const char* help = R"(Crewmoor, a first-person stealth and horror adventure.

  --content DIR    read scenes, templates and data from DIR (default: the game's content folder)
  --data-dir DIR   keep saves, preferences and secrets in DIR (default: the XDG data folder)
  --scene NAME     start in the scene NAME instead of the first of the build list
  --seed N         make the run repeatable with the random seed N
  --headless       no window and no sound; every clock advances 1/60 s a frame
  --frames N       stop after N frames
  --size WxH       the window's size in pixels (default: 1280x720)
  --fullscreen     fill the screen
  --touch          start with the touch controls; the mouse acts as a finger
  --screenshot FILE  write the last frame as a PNG; with --headless it is drawn offscreen
  --frame-stats SECONDS  every SECONDS of real time, print how many frames a second were drawn, and their mean and
                   99th-percentile times
  --check          read all content, list every fault as file:line, and exit 0 or 1; a baked navigation mesh
                   or set of light probes that no longer matches its scene is a fault
  --log-level LEVEL  the least that the terminal shows: debug, info, warning (the default) or error; the file
                   crewmoor.log in the data folder holds every line of the last run
  --bake-navigation  bake the navigation mesh of each scene of the build list that has one, and write it beside
                   the scene as scenes/NAME.navmesh
  --bake-probes SCENE  bake light probes over the walkable floors of the scene SCENE from its lights, and write
                   them beside the scene as scenes/SCENE.probes, for the scene's ProbesManager to name
  --place-items    open the scene named by --scene to place its items: no session and no enemies, the player
                   flies, and the testers' overlay has the item places page (Tab frees the mouse for it); the places
                   are written to item-places/SCENE.yaml in the data folder
  --describe       print every type that content files can name, with its fields, as JSON
  --help           print this text
  --version        print the version
)";

// What Parse made of the arguments. The options go to the runtime and the tools; the other fields
// steer main and Play. An empty scene, screenshot or bakeProbes means that the flag was not given,
// whereas frames is optional because 0 is a valid count.
struct CommandLine {
    RuntimeOptions options;
    std::string scene;
    std::optional<long> frames;
    std::filesystem::path screenshot;
    std::optional<double> frameStatsSeconds;
    LogLevel logLevel = LogLevel::Warning;
    bool check = false;
    bool bakeNavigation = false;
    std::string bakeProbes;
    bool placeItems = false;
    bool describe = false;
};

// Exit code 2 marks a bad command line, apart from the 1 of a failed run or check. Because it
// never returns, callers can use a parsed value right after the test that refuses a missing one.
[[noreturn]] void Refuse(const std::string& problem) {
    fmt::print(stderr, "crewmoor: {}\n{}\n", problem, usage);
    std::exit(2);
}

// Nothing when the environment names no home: a folder of the working directory would hide the saves from the next
// run started elsewhere.
std::optional<std::filesystem::path> DefaultDataDir() {
    // A variable that is set but empty counts as unset. With XDG_DATA_HOME empty and
    // HOME=/home/player the folder is /home/player/.local/share/crewmoor.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "crewmoor";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/crewmoor";
    return std::nullopt;
}

// Like Refuse but without the usage text, since the flags themselves were well formed.
[[noreturn]] void RefuseDataDir(const std::string& problem) {
    fmt::print(stderr, "crewmoor: {}\n", problem);
    std::exit(2);
}

// The data folder must be a folder, or not exist yet; a file in its place would fail every save of the run.
void CheckDataDir(const std::filesystem::path& folder) {
    std::error_code error;
    // Climbs to the nearest ancestor that exists, because the missing folders below it can still
    // be created. For /data/crewmoor with a plain file at /data, the first step finds nothing, the
    // second finds the file, and the run is refused.
    for (std::filesystem::path at = folder; !at.empty(); at = at.parent_path()) {
        // The overload with an error code reports trouble through the file type instead of
        // throwing. It follows symbolic links, so a link to a folder passes as a folder.
        const std::filesystem::file_status status = std::filesystem::status(at, error);
        // A folder that cannot be looked into is the saves' own failure to tell of, not the command line's.
        if (status.type() == std::filesystem::file_type::none || status.type() == std::filesystem::file_type::unknown)
            break;
        if (status.type() == std::filesystem::file_type::not_found) {
            // A root is its own parent, so the climb would never end there without this test. A
            // relative path such as saves/run ends through the loop's condition instead, when its
            // parent becomes empty.
            if (at == at.parent_path())
                break;
            continue;
        }
        if (status.type() != std::filesystem::file_type::directory)
            RefuseDataDir(
                fmt::format("the data folder {} cannot be used: {} is not a folder", folder.string(), at.string()));
        break;
    }
}

// Reads the flags from left to right, so a repeated one takes its last value and the first faulty
// one ends the program, even with --help after it. Rules that depend on several flags wait until
// after the loop, which makes the order of the flags irrelevant to them.
CommandLine Parse(int count, char** arguments) {
    CommandLine line;
    line.options.contentDir = BuildInfo::ContentDir();
    for (int index = 1; index < count; ++index) {
        const std::string_view flag = arguments[index];
        // Moves the loop's own index on, so that the value is not read as a flag next. It has to
        // be called exactly once for each flag that takes a value.
        const auto value = [&]() -> std::string {
            if (index + 1 >= count)
                Refuse(std::string(flag) + " needs a value");
            return arguments[++index];
        };
        if (flag == "--help") {
            fmt::print("{}", help);
            std::exit(0);
        } else if (flag == "--version") {
            fmt::print("crewmoor {}\n", BuildInfo::Version());
            std::exit(0);
        } else if (flag == "--content")
            line.options.contentDir = value();
        else if (flag == "--data-dir") {
            line.options.dataDir = value();
            // Only a folder named by flag sets this; the default folder chosen at the end leaves
            // the option alone.
            line.options.secretsInDataDir = true;
        } else if (flag == "--scene")
            line.scene = value();
        else if (flag == "--seed") {
            const auto seed = Strings::ParseLong(value());
            // The sign is tested before the cast to unsigned, which would turn -1 into
            // 18446744073709551615.
            if (!seed || *seed < 0)
                Refuse("--seed takes a whole number of 0 or more");
            line.options.seed = static_cast<std::uint64_t>(*seed);
        } else if (flag == "--headless")
            line.options.headless = true;
        else if (flag == "--frames") {
            const auto frames = Strings::ParseLong(value());
            if (!frames || *frames < 0)
                Refuse("--frames takes a whole number of 0 or more");
            line.frames = *frames;
        } else if (flag == "--size") {
            const List<std::string> size = Strings::Split(value(), 'x');
            // The count is tested before the parts are read. "1280" and "1280x720x2" split into
            // one and three parts, give no width or height, and are refused below along with sizes
            // under 1.
            const auto width = size.Count() == 2 ? Strings::ParseInt(size[0]) : std::nullopt;
            const auto height = size.Count() == 2 ? Strings::ParseInt(size[1]) : std::nullopt;
            if (!width || !height || *width < 1 || *height < 1)
                Refuse("--size takes WIDTHxHEIGHT, such as 1280x720");
            line.options.windowWidth = *width;
            line.options.windowHeight = *height;
        } else if (flag == "--fullscreen")
            line.options.fullscreen = true;
        else if (flag == "--touch")
            line.options.touch = true;
        else if (flag == "--screenshot")
            line.screenshot = value();
        else if (flag == "--frame-stats") {
            const auto seconds = Strings::ParseFloat(value());
            // Written as a negated comparison so that NaN is refused too: it is not above 0, but a
            // test for 0 or less would let it through.
            if (!seconds || !(*seconds > 0))
                Refuse("--frame-stats takes a number of seconds above 0");
            line.frameStatsSeconds = *seconds;
        } else if (flag == "--check")
            line.check = true;
        else if (flag == "--log-level") {
            const std::string level = value();
            if (level == "debug")
                line.logLevel = LogLevel::Debug;
            else if (level == "info")
                line.logLevel = LogLevel::Info;
            else if (level == "warning")
                line.logLevel = LogLevel::Warning;
            else if (level == "error")
                line.logLevel = LogLevel::Error;
            else
                Refuse("--log-level takes debug, info, warning or error");
        } else if (flag == "--bake-navigation")
            line.bakeNavigation = true;
        else if (flag == "--bake-probes")
            line.bakeProbes = value();
        else if (flag == "--place-items")
            line.placeItems = true;
        else if (flag == "--describe")
            line.describe = true;
        else
            Refuse("unknown flag " + std::string(flag));
    }
    if (line.placeItems && line.scene.empty())
        Refuse("--place-items needs the scene to open, as --scene NAME");
    // These modes do their work and exit without play, so they run headless even when the flag is
    // absent.
    const bool tool = line.check || line.describe || line.bakeNavigation || !line.bakeProbes.empty();
    if (tool)
        line.options.headless = true;
    // Headless, the program has no sound: only tests listen to an inner device.
    line.options.innerSoundDevice = false;
    // A tool gets no default folder, so it also runs where neither HOME nor XDG_DATA_HOME is set.
    // A folder named with --data-dir is still checked below for every mode.
    if (line.options.dataDir.empty() && !tool) {
        const std::optional<std::filesystem::path> folder = DefaultDataDir();
        if (!folder)
            RefuseDataDir("neither HOME nor XDG_DATA_HOME is set, so there is no folder for saves and preferences; "
                          "set one of them, or name a folder with --data-dir");
        line.options.dataDir = *folder;
    }
    if (!line.options.dataDir.empty())
        CheckDataDir(line.options.dataDir);
    return line;
}

// Runs three checks, each only when the ones before it found nothing, so faults in the navigation
// mesh hide those in the light probes until they are mended. The result is the exit code.
int Check(const RuntimeOptions& options) {
    std::vector<std::string> faults;
    {
        // The inner block ends this runtime before the later checks, which are given the options
        // and not the runtime.
        const Runtime runtime(options);
        faults = Content::Check();
    }
    // Only content that reads cleanly is loaded to see whether its baked navigation is current.
    if (faults.empty())
        faults = BakedNavigation::Check(options);
    if (faults.empty())
        faults = LightProbeBake::Check(options);
    for (const std::string& fault : faults)
        fmt::print(stderr, "{}\n", fault);
    if (!faults.empty())
        fmt::print(stderr, "{} fault{} in the content\n", faults.size(), faults.size() == 1 ? "" : "s");
    return faults.empty() ? 0 : 1;
}

/// The times of the frames since the last report, printed every so many seconds of real time.
class FrameStats {
public:
    explicit FrameStats(double seconds) : period(seconds) {}

    // Called once after each frame. The rate comes from the time since the last report, not from
    // the frame times, so waiting between frames lowers it: 60 frames of 10 ms spread over one
    // second give 60 a second with a mean of 10 ms. Neither division can meet a zero, since a time
    // was just added and elapsed has reached a period that Parse keeps above 0.
    void Frame(Clock::time_point begun, Clock::time_point ended) {
        milliseconds.push_back(std::chrono::duration<double, std::milli>(ended - begun).count());
        const double elapsed = std::chrono::duration<double>(ended - since).count();
        if (elapsed < period)
            return;
        // Sorted so that the percentile can be read by index: 200 frames give 200 * 99 / 100 =
        // 198, the second longest, and a single frame gives 0.
        std::ranges::sort(milliseconds);
        double sum = 0;
        for (const double each : milliseconds)
            sum += each;
        const std::size_t count = milliseconds.size();
        fmt::print(stderr, "frames {}: {:.1f} a second, mean {:.2f} ms, 99th percentile {:.2f} ms\n", count,
                   static_cast<double>(count) / elapsed, sum / static_cast<double>(count),
                   milliseconds[std::min(count - 1, count * 99 / 100)]);
        milliseconds.clear();
        // Starts the next period at the frame's end and not at the present moment, so the time
        // spent on this report counts in the next one.
        since = ended;
    }

private:
    double period;
    Clock::time_point since = Clock::now();
    std::vector<double> milliseconds;
};

// Runs frames until a quit request, the limit of --frames or a start scene that fails or is
// cancelled. Returns 1 when there is no scene to start with or its load failed, and otherwise 0,
// also after a cancelled load.
int Play(Runtime& runtime, const CommandLine& line) {
    const List<std::string>& scenes = Project::Current().scenes;
    std::string first = !line.scene.empty() ? line.scene : scenes.Empty() ? std::string() : scenes.First();
    if (line.placeItems) {
        // The named scene is handed to the design mode, and the run itself starts in the design
        // scene instead. Parse has already made sure that a name was given.
        Tolbarrows::Utils::ItemPlaces::OpenDesignMode(first);
        first = Tolbarrows::Utils::ItemPlaces::designScene;
    }
    if (first.empty()) {
        fmt::print(stderr, "crewmoor: the project lists no scene to start with\n");
        return 1;
    }
    if (!line.options.headless)
        Render::Start();
    // The load is not waited for here. Frames run while it is under way, and the loop asks after
    // each one whether the task failed or was cancelled.
    const Task<> start = Scenes::Load(first);
    std::optional<FrameStats> stats;
    if (line.frameStatsSeconds)
        stats.emplace(*line.frameStatsSeconds);
    // The frame rate is the renderer's: vsync, or the target the game sets.
    for (long frame = 0; !Runtime::QuitRequested() && (!line.frames || frame < *line.frames); ++frame) {
        const Clock::time_point begun = Clock::now();
        runtime.RunFrame();
        if (stats)
            stats->Frame(begun, Clock::now());
        if (start.IsFailed() || start.IsCancelled())
            break;
    }
    // Done before the failure is reported, so a run whose start scene failed still writes its
    // picture.
    if (!line.screenshot.empty())
        Render::SaveScreenshot(line.screenshot);
    if (start.IsFailed()) {
        try {
            // Called only for the exception of the failed task, whose text tells the user what
            // went wrong.
            start.Result();
        } catch (const std::exception& error) {
            fmt::print(stderr, "{}\n", error.what());
        }
        return 1;
    }
    return 0;
}

// Play asks for a quit request before each frame, so Ctrl+C ends the run between two frames, and
// the screenshot and the runtime's destructor still get their turn.
extern "C" void RequestQuit(int) {
    Runtime::Quit();
}

} // namespace

int main(int count, char** arguments) {
    const CommandLine line = Parse(count, arguments);
    // Needs neither a runtime nor a log, so it is answered before either is set up.
    if (line.describe) {
        fmt::print("{}\n", TypeRegistry::DescribeAll());
        return 0;
    }
    std::signal(SIGINT, RequestQuit);
    std::signal(SIGTERM, RequestQuit);
    Log::SetTerminalLevel(line.logLevel);
    // Only a played run opens the log file. A tool given --data-dir thus leaves the log of the
    // last run in place.
    if (!line.options.dataDir.empty() && !line.check && !line.describe && !line.bakeNavigation &&
        line.bakeProbes.empty()) {
        // Keeps create_directories from throwing, which matters because this block stands outside
        // the try below. The folder has to exist before the log file is opened in it.
        std::error_code ignored;
        std::filesystem::create_directories(line.options.dataDir, ignored);
        Log::SetFile(line.options.dataDir / "crewmoor.log");
    }
    try {
        // The tools take the options and return before the runtime for play is built. When several
        // are asked for, only the first in this order runs: check, navigation, probes.
        if (line.check)
            return Check(line.options);
        if (line.bakeNavigation) {
            for (const std::string& written : BakedNavigation::Rebuild(line.options))
                fmt::print("{}\n", written);
            return 0;
        }
        if (!line.bakeProbes.empty()) {
            fmt::print("{}\n", LightProbeBake::Rebuild(line.options, line.bakeProbes));
            return 0;
        }
        // Declared inside the try, so it is destroyed before a handler prints its message, and a
        // failure while it is being built also ends in exit code 1.
        Runtime runtime(line.options);
        // What a write cut short by a crash left behind: the file it was replacing is whole.
        if (const int removed = Files::RemoveStaleTemporaries(line.options.dataDir); removed > 0)
            Log::Info(fmt::format("Removed {} temporary file(s) that an interrupted write left", removed));
        return Play(runtime, line);
    } catch (const std::exception& error) {
        fmt::print(stderr, "crewmoor: {}\n", error.what());
        return 1;
    }
}
