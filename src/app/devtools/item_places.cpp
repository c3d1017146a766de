/*
 * Lets a designer open a level for laying out items and turns the result into YAML text. The
 * level's name is kept in a static string: `OpenDesignMode` sets it, and the component reads it
 * when it starts, so the name must be set beforehand. The component then loads the level, switches
 * off its enemies, spawns the player and starts free flight. The text is built separately, from
 * the table of items handed in.
 */
#include "app/devtools/item_places.h"

#include "ai/api/brain.h"
#include "app/api/cancellation.h"
#include "app/api/session.h"
#include "app/devtools/qa_tool.h"
#include "app/session/player_control.h"
#include "platform/input/input.h"
#include "platform/storage/files.h"
#include "player/api/controls.h"
#include "puzzles/items/item_placement.h"

#include <cctype>
#include <set>

namespace Tolbarrows::Utils {
namespace {

// A static inside a function is made at first use, so it does not depend on the order in which
// other files' statics are built.
std::string& Level() {
    static std::string level;
    return level;
}

std::string Number(float value) {
    // Negative zero compares equal to zero, so it is written as "0" rather than "-0"; 1.5 stays
    // "1.5".
    return fmt::format("{}", value == 0 ? 0.0f : value);
}

std::string Vector(Vector3 value) {
    return "[" + Number(value.x) + ", " + Number(value.y) + ", " + Number(value.z) + "]";
}

std::string Position(const ItemSpawnPositionData& position) {
    std::string text = "{position: " + Vector(position.position) + ", rotation: " + Vector(position.rotation);
    // The holder is written only if there is one. The doubled braces are how fmt prints a single
    // brace.
    if (position.guid)
        text += fmt::format(", guid: {{scene: {}, path: {}}}", position.guid->scene, position.guid->path);
    return text + "}";
}

} // namespace

void ItemPlaces::OpenDesignMode(std::string level) {
    Level() = std::move(level);
    Game::Items::Spawn::ItemEditorInfo::SetDesignMode(true);
}

const std::string& ItemPlaces::DesignLevel() {
    return Level();
}

// Keeps letters, digits, "-" and "_", so the name cannot contain a path separator: "Level 2/b"
// becomes "Level2b". A name with nothing left becomes "scene". The cast is needed because
// `isalnum` is undefined for negative values.
std::string ItemPlaces::CleanSceneName(std::string_view scene) {
    std::string clean;
    for (const char character : scene)
        if (std::isalnum(static_cast<unsigned char>(character)) || character == '-' || character == '_')
            clean += character;
    return clean.empty() ? "scene" : clean;
}

std::filesystem::path ItemPlaces::OutputFile(const std::string& scene) {
    // Scene names that differ only in dropped characters share one file.
    return Files::DataDir() / "item-places" / (CleanSceneName(scene) + ".yaml");
}

std::string ItemPlaces::ContentText(Game::Items::Spawn::IItemSpawnEditor& table) {
    std::string text = fmt::format(
        "# The item places of {}, written by the item places page: the places of each item that has any, under the\n"
        "# name of its asset. Copy an item's list of places into the file its asset lies in.\n",
        table.SceneName());
    std::set<std::string> written;
    for (const Game::Items::Spawn::ItemSpawnLocation& record : table.Items()) {
        const Ref<ItemDataAsset> item = record.itemAsset;
        // An item may stand in several records but is written once, recognised by its asset path.
        // The insertion is tested last, so only items that get written are remembered.
        if (!item || item->LocationsInUse().Empty() || !written.insert(item->AssetPath()).second)
            continue;
        text += fmt::format("{}:\n  type: ItemDataAsset\n  itemName: {}\n  {}:\n", item->AssetName(), item->Name(),
                            item->DevMode() ? "devLocations" : "locations");
        for (const ItemSpawnLocationData& location : item->LocationsInUse()) {
            // The tilde is YAML's null, which keeps a record whose place has not been chosen yet.
            text += "    - locationAsset: " +
                    (location.locationAsset ? location.locationAsset->AssetPath() : std::string("~")) + "\n";
            // An empty list is spelled out, because a bare "positions:" would read as null in
            // YAML.
            if (location.positions.Empty()) {
                text += "      positions: []\n";
                continue;
            }
            text += "      positions:\n";
            for (const ItemSpawnPositionData& position : location.positions)
                text += "        - " + Position(position) + "\n";
        }
    }
    return text;
}

/// Opens the design mode's level: the level without a session or enemies, the player in free flight, and the overlay
/// for placing items. Copies of items laid out here stay.
class ItemPlacesDesignMode final : public Component {
    Ref<Transform> playerSpawnTransform;
    /// The overlay's switch of free flight, which shows it on; without one the player flies all the same.
    Ref<QAFlyModeSection> flySection;
    Ref<IPlayer> player;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<IPauseController> pauseController;

public:
    COMPONENT(ItemPlacesDesignMode, Component, FIELD(playerSpawnTransform), FIELD(flySection), SERVICE(player),
              SERVICE(canvasRoot), SERVICE(ctProvider), SERVICE(pauseController), OPERATION(ToggleMouse));

    /// Set once the level is open and the player flies in it.
    bool Open() const { return open; }
    /// The mouse points at the overlay's buttons, or turns the view; the game holds still meanwhile.
    void ToggleMouse() {
        mouseFree = !mouseFree;
        // The time scale is 1 in both states, so only the pause flag differs, and no pause events
        // are raised.
        pauseController->ForcePauseAndTimeScale(mouseFree, 1);
        player->SetCanLook(!mouseFree);
    }

protected:
    void Start() override { Detach(OpenLevel()); }
    void Update() override {
        // Tab does nothing until the level is open, as the player is not ready before then.
        if (open && UserInput::GetKeyDown(Key::Tab))
            ToggleMouse();
    }

private:
    Task<> OpenLevel() {
        const CancellationToken token = ctProvider->GetToken();
        const std::string level = ItemPlaces::DesignLevel();
        if (level.empty()) {
            Log::Error("The design mode names no level to open");
            co_return;
        }
        // Awaited, so that the search below finds the enemies the level brings with it.
        co_await Scenes::Load(level, LoadSceneMode::Additive);
        for (const Ref<IAI>& enemy : Scenes::FindAll<IAI>())
            ObjectOf(enemy)->SetActive(false);
        const Ref<IPlayerInputController> input = Find<IPlayerInputController>();
        // The spawn must finish before the player's transform and camera are used below.
        co_await input->SpawnPlayer(playerSpawnTransform, true, true, token);
        player->PlayerTransform()->SetActive(true);
        Game::StartCameraWhereItLooks(*player);
        co_await input->InitPlayerInput(token);
        Game::HandOverControl(*player, *canvasRoot);
        // Either path switches free flight on; taking both could toggle it twice.
        if (flySection)
            flySection->OpenSection();
        else
            player->PlayerMovement()->ToogleFlyMode();
        // Set last, so a load or spawn that does not finish leaves the mode closed.
        open = true;
    }

    bool open = false;
    bool mouseFree = false;
};

} // namespace Tolbarrows::Utils
