// The design mode for placing items, on the shipped Waterworks, driven by the buttons of its overlay's page; and the
// places it writes, played in a game.

#include "session_world.h"

#include "ai/api/brain.h"
#include "app/api/item_assets.h"
#include "app/devtools/item_places.h"
#include "platform/core/build_info.h"
#include "platform/storage/files.h"
#include "puzzles/api/item_spawning.h"
#include "puzzles/items/item_placement.h"

#include <sys/wait.h>

#include <cstdio>

namespace Testing {
namespace {

using Tolbarrows::Game::Items::Spawn::IItemsFacade;
using Tolbarrows::Game::Items::Spawn::ItemEditorInfo;
namespace ItemPlaces = Tolbarrows::Utils::ItemPlaces;

// The trailing slash lets a button's or label's name be appended directly to make its scene path.
constexpr const char* page = "/QA/Panel/Page/ItemPlacesPage/";

struct ItemPlacesTest : RealSessionTest {
    // The design mode is set through a static call and belongs to no fixture, so it is switched
    // off here even when a test stops early; a later test in the same process would otherwise
    // start in it.
    ~ItemPlacesTest() override { ItemEditorInfo::SetDesignMode(false); }

    /// As `crewmoor --scene Waterworks --place-items` opens it, with the page open.
    void OpenDesignMode() {
        ItemPlaces::OpenDesignMode("Waterworks");
        UseApplication();
        LoadScene(ItemPlaces::designScene);
        ASSERT_TRUE(RunUntil([] { return Shown("Fly: ON"); }, 60)) << "the player never flew in the level";
        const Ref<SceneObject> list = At("/QA/Panel/List");
        // The entry is found by its label, so its place in the list may change. If no label
        // matches, nothing is pressed and the last assertion here fails.
        for (const Ref<SceneObject>& entry : list->Children())
            if (entry->FindChild("Click")->FindChild("Label")->Require<Text>()->GetText() == "Item places")
                entry->FindChild("Click")->Require<Button>()->Press();
        RunFrames(2);
        ASSERT_TRUE(At(std::string(page).substr(0, std::string(page).size() - 1))->ActiveInHierarchy());
    }
    // Presses the button component itself, without aiming a pointer, and lets two frames pass
    // before a label is read.
    void Click(const std::string& button) {
        Get<Button>(page + button)->Press();
        RunFrames(2);
    }
    std::string Label(const std::string& name) { return Get<Text>(page + name)->GetText(); }
    std::string Status() { return Label("Status"); }
    /// Steps through the items and their locations, as a tester does.
    void Choose(const std::string& item, const std::string& location) {
        // The step limits end the search when a name is not on the page, and the assertion then
        // prints the label it stopped at. The item must match whole, the location only by its
        // beginning, since its label may carry more text.
        for (int step = 0; step < 30 && Label("Item") != "Item: " + item; ++step)
            Click("NextItem");
        ASSERT_EQ(Label("Item"), "Item: " + item);
        for (int step = 0; step < 10 && Label("Location").rfind("Location: " + location, 0) != 0; ++step)
            Click("NextLocation");
        ASSERT_EQ(Label("Location").rfind("Location: " + location, 0), 0u) << Label("Location");
    }
    // A file not yet written reads as empty text.
    std::string Written() {
        const std::optional<std::string> text = Files::Read(DataDir() / "item-places/Waterworks.yaml");
        return text.value_or("");
    }
};

/// The block of an item in a file of data assets: from its name to the next name at the left margin.
std::pair<std::size_t, std::size_t> BlockOf(const std::string& text, const std::string& name) {
    // The name must follow a newline; the added one skips that newline, so the block begins at the
    // name's first letter.
    const std::size_t begin = text.find("\n" + name + ":\n") + 1;
    std::size_t end = begin;
    // Each step moves to the start of the next line, and indented or comment lines stay in the
    // block; a blank line ends it. In "\nKey:\n  a: 1\nNext:\n" the block of Key is {1, 13}. The
    // text must end with a newline, which makes end the text's size for the last block.
    while ((end = text.find('\n', end) + 1) < text.size() && (text[end] == ' ' || text[end] == '#'))
        ;
    return {begin, end};
}

/// The shipped items with one item's list of places replaced by the written one.
std::string WithPlacesOf(const std::string& item, std::string shipped, const std::string& written) {
    const auto [writtenBegin, writtenEnd] = BlockOf(written, item);
    const std::string block = written.substr(writtenBegin, writtenEnd - writtenBegin);
    // Takes everything from the list of places to the end of the block, so the list must be the
    // last entry of the written item.
    const std::string places = block.substr(block.find("  locations:"));
    const auto [begin, end] = BlockOf(shipped, item);
    std::string kept = shipped.substr(begin, end - begin);
    // Keeps the shipped fields that stand before the list. An item shipped without one keeps its
    // whole block, and the places are added after it.
    kept = kept.substr(0, kept.find("  locations:")) + places;
    return shipped.replace(begin, end - begin, kept);
}

// Compares in order and without tolerance, so the numbers must come back from the file exactly.
// The holders' scene and path are compared only once both places are known to have a holder.
bool SamePositions(const List<ItemSpawnPositionData>& written, const List<ItemSpawnPositionData>& shipped) {
    if (written.Count() != shipped.Count())
        return false;
    for (int index = 0; index < written.Count(); ++index) {
        const ItemSpawnPositionData &a = written[index], &b = shipped[index];
        if (a.position != b.position || a.rotation != b.rotation || a.guid.has_value() != b.guid.has_value() ||
            (a.guid && (a.guid->scene != b.guid->scene || a.guid->path != b.guid->path)))
            return false;
    }
    return true;
}

TEST_F(ItemPlacesTest, EveryItemsPlacesLaidOutAndKeptUnmovedAreWrittenAsTheyShip) {
    OpenDesignMode();
    EXPECT_FALSE(Scenes::Find<IAI>()) << "no enemy in the design mode";
    const std::string first = Label("Item");
    int locations = 0;
    // Stepping wraps round, so the walk ends when the first label comes back; the check stands at
    // the end because it would already hold at the start.
    do {
        if (Label("Location") != "Location: none") {
            const std::string firstLocation = Label("Location");
            do {
                Click("LayOut");
                EXPECT_EQ(Status().rfind("Laid out", 0), 0u)
                    << Label("Item") << " " << Label("Location") << ": " << Status();
                Click("Keep");
                EXPECT_EQ(Status().rfind("Kept", 0), 0u) << Status();
                ++locations;
                Click("NextLocation");
            } while (Label("Location") != firstLocation);
        }
        Click("NextItem");
    } while (Label("Item") != first);
    // Keeps the test from passing on a walk that found next to nothing.
    EXPECT_GE(locations, 6);
    Click("Write");
    EXPECT_EQ(Status().rfind("Wrote", 0), 0u) << Status();
    EXPECT_FALSE(std::filesystem::exists(BuildInfo::ContentDir() / "item-places")) << "never into the content";

    // The written file read as content, against the shipped items read afresh under another name.
    Content::Provide("item-places/Waterworks.yaml", Written());
    // Keep changes the loaded assets themselves, so data/items can no longer serve as the shipped
    // state; the file's text under a second name gives untouched ones.
    Content::Provide("test/shipped_items.yaml", Content::ReadFile("data/items.yaml"));
    int compared = 0;
    for (const auto& record : Resolve<IItemsFacade>()->SpawnData()->Items()) {
        const std::string name = record.itemAsset->AssetName();
        const Ref<ItemDataAsset> shipped = Content::Load<ItemDataAsset>("test/shipped_items#" + name);
        if (shipped->Locations().Empty())
            continue;
        const List<ItemSpawnLocationData> written =
            Content::Load<ItemDataAsset>("item-places/Waterworks#" + name)->Locations();
        ASSERT_EQ(written.Count(), shipped->Locations().Count()) << name;
        for (int location = 0; location < written.Count(); ++location) {
            EXPECT_EQ(written[location].locationAsset, shipped->Locations()[location].locationAsset) << name;
            EXPECT_TRUE(SamePositions(written[location].positions, shipped->Locations()[location].positions))
                << name << " at " << location;
            ++compared;
        }
    }
    // Every location stepped through on the page must have been compared, and no others.
    EXPECT_EQ(compared, locations);
    const std::vector<std::string> errors = TakeErrors();
    // The message is evaluated only when the check fails, so front() is never asked of an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ItemPlacesTest, ACopyPutOnTheBenchIsStoredOnItAndLiesThereInAGameAndATableAddsItsRows) {
    // One row for each of two items: the import below, with the cutter jaws and zone_store chosen,
    // takes only its own row, hence 1 of 2.
    Content::Provide("data/item_places/Waterworks.csv",
                     "item,location,x,y,z,rx,ry,rz,holder path\n"
                     "item_cutter_jaws,zone_store,-7.5,0.9,18,0,10,0,\n"
                     "item_iron_key,zone_hall,0.2,0.93,0.1,0,45,0,/Workshop/Bench\n");
    OpenDesignMode();
    Choose("item_iron_key", "zone_hall");
    Click("LayOut");
    // From beside the bench, looking down at its west end.
    const Ref<SceneObject> bench = Object("Workshop/Bench");
    // Both the point looked at when the copy is added and the place where the key must lie in the
    // later game.
    const Vector3 top(11.8f, 0.9f, 7.4f);
    Stand({11.6f, 0, 6.1f});
    LookAt(top);
    Click("Add");
    EXPECT_EQ(Status().rfind("Added a copy", 0), 0u) << Status();
    Click("ToHolder");
    EXPECT_EQ(Status(), "Put the copy under /Workshop/Bench");
    Click("Keep");
    EXPECT_EQ(Status(), "Kept 6 places");
    Click("Write");
    // Taken before the jaws are imported; their place is kept but never written, so only the key's
    // places go into the new run.
    const std::string written = Written();
    EXPECT_NE(written.find("guid: {scene: Waterworks, path: /Workshop/Bench}"), std::string::npos) << written;

    Choose("item_cutter_jaws", "zone_store");
    Click("Import");
    EXPECT_EQ(Status(), "Imported 1 of the 2 rows of data/item_places/Waterworks");
    Click("Keep");
    EXPECT_EQ(Status(), "Kept 4 places");
    const Ref<ItemDataAsset> jaws = Content::Load<ItemDataAsset>("data/items#CutterJaws");
    // The imported row is appended after the places already there, and Keep alone puts it into the
    // loaded asset.
    EXPECT_THAT(jaws->Locations()[0].positions.Last().position, IsNear(Vector3(-7.5f, 0.9f, 18), 1e-5));

    // A new run of the program, with the key's written places copied into the shipped items, as the designer does.
    ItemEditorInfo::SetDesignMode(false);
    Restart();
    // Provided before Launch so that the new run loads these places. The files call the asset Key;
    // the page and the facade know it as item_iron_key.
    Content::Provide("data/items.yaml", WithPlacesOf("Key", Content::ReadFile("data/items.yaml"), written));
    Launch();
    AnswerTheAge();
    StartGame("Easy");
    const Ref<IItemsFacade> facade = Resolve<IItemsFacade>();
    // Gives the key only when it hangs directly under the bench, and null when it was drawn
    // elsewhere.
    const auto onTheBench = [&] {
        const Ref<SceneObject> key = facade->GetGameplayItem("item_iron_key", false, true);
        return key && key->Parent() == Object("Workshop/Bench") ? key : nullptr;
    };
    // The key's place is drawn at random, so the draw is repeated with fixed seeds until it falls
    // on the bench. The game already started counts as the first try.
    for (std::uint64_t seed = 1; seed <= 40 && !onTheBench(); ++seed) {
        Random::Seed(seed);
        facade->OnStartGame();
    }
    const Ref<SceneObject> key = onTheBench();
    ASSERT_TRUE(key) << "the key's place on the bench is drawn in some game";
    EXPECT_THAT(key->Position(), IsNear(top, 0.05)) << "it lies where it was put, on the bench";
    (void)bench;
}

struct ItemPlacesFileTest : EngineTest {};

// Only letters, digits, hyphens and underscores of these names survive: slashes, dots and spaces
// are dropped, so "../../content/data/items" becomes the single name "contentdataitems". A name
// with nothing left, such as "..", becomes "scene".
TEST_F(ItemPlacesFileTest, TheWrittenFileStaysInItsFolderOfTheDataFolder) {
    for (const auto& [scene, file] :
         std::vector<std::pair<std::string, std::string>>{{"Waterworks", "Waterworks"},
                                                          {"../../content/data/items", "contentdataitems"},
                                                          {"/etc/passwd", "etcpasswd"},
                                                          {"Grey Box-2_b", "GreyBox-2_b"},
                                                          {"..", "scene"},
                                                          {"", "scene"}}) {
        EXPECT_EQ(ItemPlaces::CleanSceneName(scene), file) << scene;
        EXPECT_EQ(ItemPlaces::OutputFile(scene), Files::DataDir() / "item-places" / (file + ".yaml")) << scene;
    }
}

// Runs the built program as a child process, since exit codes and the usage message can be seen
// only from outside.
TEST(ItemPlacesProgramTest, TheProgramOpensALevelToPlaceItsItemsAndNeedsItsName) {
    const auto run = [](const std::string& arguments) {
        const std::string command = std::string(CREWMOOR_PROGRAM) + " " + arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        // Reads until the output ends or 4096 bytes have come, then cuts the string to what was
        // read.
        std::string output(4096, '\0');
        output.resize(std::fread(output.data(), 1, output.size(), pipe));
        // pclose waits for the program to end. One killed by a signal counts as -1, which matches
        // neither expected code.
        const int status = pclose(pipe);
        return std::pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, output);
    };
    // The process id keeps test runs going on at the same time out of each other's data folder.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("crewmoor-places-" + std::to_string(getpid()));
    const auto [opened, log] =
        run("--scene Waterworks --place-items --headless --frames 120 --data-dir " + data.string());
    EXPECT_EQ(opened, 0) << log;
    const auto [refused, usage] = run("--place-items --headless --frames 1 --data-dir " + data.string());
    EXPECT_EQ(refused, 2);
    EXPECT_NE(usage.find("--place-items needs the scene to open"), std::string::npos) << usage;
    std::filesystem::remove_all(data);
}

} // namespace
} // namespace Testing
