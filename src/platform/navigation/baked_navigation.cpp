/*
 * Bakes navigation meshes by running scenes in a headless engine, keeps each bake in one binary
 * file, and reads it back when scenes load. `Rebuild` and `Check` start a fresh engine per scene
 * through `LoadAsTheGameDoes`; the first writes what that load baked, the second asks whether the
 * load could use the file. `Encode` and `Decode` must agree field by field, since the format
 * carries no names or types. `ReadBake` is the engine's side: it answers a bake that fits the
 * current settings, or nothing.
 */
#include "platform/navigation/baked_navigation.h"

#include "platform/navigation/navigation_system.h"
#include "platform/scene/asset.h"
#include "platform/scene/scenes.h"
#include "platform/storage/files.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace Engine {
namespace {

// Compared whole by `Reader`, so a change to this text turns away the files written before it.
// Change it whenever the layout in `Encode` changes, or old files would be read as if they had the
// new one.
constexpr std::string_view magic = "crewmoor navigation 2\n";
constexpr std::string_view extension = ".navmesh";

std::string FileOf(std::string_view scene) {
    return "scenes/" + std::string(scene) + std::string(extension);
}

class Writer {
public:
    // Copies the value's bytes as they lie in memory, so it fits only plain values. Counts are
    // cast to fixed widths before they come here, as `size_t` may differ between machines.
    template <class T>
    void Put(T value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    // Length first, then the characters without a terminator: "abc" takes 4 + 3 = 7 bytes. Layers
    // are binary and may hold zero bytes, which a terminator could not survive.
    void Put(std::string_view text) {
        Put(static_cast<std::uint32_t>(text.size()));
        bytes.append(text);
    }

    std::string bytes{magic};
};

/// Reads what `Writer` wrote, piece by piece from a stream, so that a bake's file is never held beside what is read
/// from it; a short or foreign file throws.
class Reader {
public:
    // Takes the magic off the stream first, so that the next read starts at the settings.
    explicit Reader(std::istream& from) : from(from) {
        std::string start(magic.size(), '\0');
        Fill(start.data(), start.size());
        if (start != magic)
            throw std::runtime_error("not a baked navigation mesh");
    }
    template <class T>
    T Get() {
        T value;
        Fill(&value, sizeof value);
        return value;
    }
    std::string GetText() {
        std::string text(Get<std::uint32_t>(), '\0');
        Fill(text.data(), text.size());
        return text;
    }

private:
    void Fill(void* into, std::size_t size) {
        // `read` fails unless all `size` bytes come, so a file that ends in the middle of a value
        // throws here and no half-filled value is returned.
        if (!from.read(static_cast<char*>(into), static_cast<std::streamsize>(size)))
            throw std::runtime_error("the baked navigation mesh is cut short");
    }

    std::istream& from;
};

std::string Encode(const NavBake& bake) {
    Writer writer;
    writer.Put(bake.settings);
    writer.Put(static_cast<std::uint32_t>(bake.meshes.size()));
    for (const std::vector<BakedTile>& tiles : bake.meshes) {
        writer.Put(static_cast<std::uint32_t>(tiles.size()));
        for (const BakedTile& tile : tiles) {
            writer.Put(tile.inputs);
            writer.Put(static_cast<std::uint8_t>(tile.built));
            writer.Put(static_cast<std::uint32_t>(tile.layers.size()));
            // The view picks the text overload. A plain `std::string` would match the template
            // better, and the bytes of the string object would be written in place of its
            // characters.
            for (const std::string& layer : tile.layers)
                writer.Put(std::string_view(layer));
        }
    }
    // A member of a local is not moved by a plain `return`; without the move the whole encoding
    // would be copied.
    return std::move(writer.bytes);
}

NavBake Decode(std::istream& bytes) {
    Reader reader(bytes);
    NavBake bake;
    bake.settings = reader.Get<std::uint64_t>();
    // Each count is read before what it counts, in the order of `Encode`. A damaged count can make
    // `resize` throw too, which `ReadBake` catches along with the reader's own errors.
    bake.meshes.resize(reader.Get<std::uint32_t>());
    for (std::vector<BakedTile>& tiles : bake.meshes) {
        tiles.resize(reader.Get<std::uint32_t>());
        for (BakedTile& tile : tiles) {
            tile.inputs = reader.Get<std::uint64_t>();
            tile.built = reader.Get<std::uint8_t>() != 0;
            tile.layers.resize(reader.Get<std::uint32_t>());
            for (std::string& layer : tile.layers)
                layer = reader.GetText();
        }
    }
    return bake;
}

/// What a load of one scene baked, or read from its file.
struct SceneBake {
    bool loaded = false;
    bool read = false;
    NavBake bake;
};

/// A headless engine with a seed and a scratch data folder of its own, so that no save changes what loads.
RuntimeOptions ToolOptions(const RuntimeOptions& given) {
    RuntimeOptions options = given;
    options.headless = true;
    options.seed = 1;
    options.secretsInDataDir = true;
    // The process id keeps tools that run at the same time apart; the folder is emptied first in
    // case an earlier process with the same id left one.
    options.dataDir = std::filesystem::temp_directory_path() / ("crewmoor-navigation-" + std::to_string(getpid()));
    std::filesystem::remove_all(options.dataDir);
    return options;
}

/// The scene in a fresh engine, loaded after the first scene of the build list as the game loads a level.
SceneBake LoadAsTheGameDoes(const RuntimeOptions& given, const std::string& scene) {
    const RuntimeOptions options = ToolOptions(given);
    SceneBake result;
    {
        // The engine lives only in this block, so it is gone before its data folder is removed
        // below.
        Runtime runtime(options);
        const List<std::string>& scenes = Project::Current().scenes;
        // Runs up to 600 frames until the task completes, then one more, and answers whether it
        // succeeded.
        const auto await = [&](const Task<>& task) {
            constexpr int enoughFrames = 600;
            for (int frame = 0; frame < enoughFrames && !task.IsCompleted(); ++frame)
                runtime.RunFrame();
            // The bake happens in the navigation step of the frame that a scene has come in.
            runtime.RunFrame();
            return task.IsSucceeded();
        };
        const auto load = [&](const std::string& name, LoadSceneMode mode) { return await(Scenes::Load(name, mode)); };
        // The first scene brings up the application's services and then adds the menu by itself, which gives way to
        // the level as a player's choice would.
        const auto moveOn = [&] {
            if (!load(scenes.First(), LoadSceneMode::Single))
                return false;
            constexpr int enoughFrames = 60 * 60;
            for (int frame = 0; frame < enoughFrames && Scenes::Loaded().Count() < 2; ++frame)
                runtime.RunFrame();
            // Unloads whatever came in beside the first scene, even the scene being asked for,
            // which is then loaded afresh.
            for (const Ref<Scene>& added : Scenes::Loaded())
                if (added->Name() != scenes.First())
                    await(Scenes::Unload(added->Name()));
            return true;
        };
        // With a build list of Boot, Menu, Yard, Boot is loaded alone, while Yard is added to Boot
        // after the menu has been unloaded.
        const bool first = scenes.Empty() || scenes.First() == scene;
        if ((first ? load(scene, LoadSceneMode::Single) : moveOn() && load(scene, LoadSceneMode::Additive)) &&
            Scenes::Get(scene))
            if (const NavigationSystem* navigation = NavigationSystem::Current()) {
                result.loaded = true;
                result.read = navigation->LastBakeWasRead();
                // Copied, because the navigation system goes with the engine at the end of the
                // block.
                result.bake = navigation->LastBake();
            }
    }
    std::filesystem::remove_all(options.dataDir);
    return result;
}

std::vector<std::string> SceneNames(const RuntimeOptions& given) {
    const RuntimeOptions options = ToolOptions(given);
    std::vector<std::string> names;
    {
        const Runtime runtime(options);
        const List<std::string>& scenes = Project::Current().scenes;
        // Copied out so that this engine can end before the callers start one for each scene.
        names.assign(scenes.begin(), scenes.end());
    }
    std::filesystem::remove_all(options.dataDir);
    return names;
}

} // namespace

// Tries the loaded scenes from the last to the first, so with Boot and Yard loaded Yard's file
// comes before Boot's. A file with other settings, or without one mesh for each agent type, is
// passed over and the search goes on. The tiles' `inputs` are not compared here.
std::optional<NavBake> NavigationSystem::ReadBake(std::uint64_t settingsDigest) const {
    const List<Ref<Scene>> loaded = Scenes::Loaded();
    for (int index = loaded.Count() - 1; index >= 0; --index) {
        const std::string file = FileOf(loaded[index]->Name());
        if (!Content::Exists(file))
            continue;
        try {
            NavBake bake;
            // Provided content is read whole into memory; a file on disk is streamed. One that
            // fails to open throws at the magic and counts as no bake.
            if (Content::IsProvided(file)) {
                std::istringstream bytes(Content::ReadFile(file));
                bake = Decode(bytes);
            } else {
                std::ifstream bytes(Content::PathOf(file), std::ios::binary);
                bake = Decode(bytes);
            }
            if (bake.settings == settingsDigest &&
                bake.meshes.size() == static_cast<std::size_t>(settings->agentTypes.Count()))
                return bake;
        } catch (const std::exception&) {
            // A file that cannot be read is no bake; `--check` names it.
        }
    }
    return std::nullopt;
}

std::vector<std::string> BakedNavigation::Rebuild(const RuntimeOptions& options) {
    std::vector<std::string> lines;
    // Set before the first engine starts and cleared after the last, as the engines are made
    // inside the loop.
    NavigationSystem::recordBakes = true;
    for (const std::string& scene : SceneNames(options)) {
        const SceneBake baked = LoadAsTheGameDoes(options, scene);
        if (!baked.loaded || baked.bake.meshes.empty())
            continue;
        const std::filesystem::path path = options.contentDir / FileOf(scene);
        Files::Write(path, Encode(baked.bake));
        // Replaces the file's mode with 0644, whatever the umask, so that other users can read the
        // content.
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
        lines.push_back(FileOf(scene) + ": baked");
    }
    NavigationSystem::recordBakes = false;
    return lines;
}

// Compares no bytes: it loads the scene and sees whether navigation took its bake from a file.
// Scenes without a file are skipped before an engine is started for them.
std::vector<std::string> BakedNavigation::Check(const RuntimeOptions& options) {
    std::vector<std::string> faults;
    for (const std::string& scene : SceneNames(options)) {
        if (!std::filesystem::is_regular_file(options.contentDir / FileOf(scene)))
            continue;
        const SceneBake baked = LoadAsTheGameDoes(options, scene);
        // Asked first, because `read` is also false when the scene did not load.
        if (!baked.loaded)
            faults.push_back(FileOf(scene) + ": the scene does not load, so its navigation mesh cannot be checked");
        else if (!baked.read)
            faults.push_back(FileOf(scene) +
                             ": the scene's colliders or the navigation settings have changed since it was baked; "
                             "run crewmoor --bake-navigation");
    }
    return faults;
}

} // namespace Engine
