/*
 * Drives the hint book through its own screen: the tests load a book and a local save, tap
 * entries, covers and buttons, and compare the visible parts, the saved text, the advert requests
 * and the events sent. The book has to be loaded before the save, since loading the save is what
 * creates or reads the hint record. HintBookTest covers the pages, links and persistence, also
 * with the shipped book. GatedBookTest provides a one-puzzle book of its own, whose power-up and
 * radars depend on game events, and records what the view reports in order.
 */
#include "hints_world.h"

#include "app/api/hints_data_asset.h"
#include "hints/book/hint_views.h"
#include "platform/canvas/text.h"
#include "platform/render/render.h"

#include <filesystem>

namespace Testing {
namespace {

// The two page paths below are built from this one when the program starts, so it must stay above
// them. The spelling PuzlePage has to match the object's name in the scene.
const std::string book = "/UI/HintsBook/Panel";
const std::string puzzlePage = book + "/PuzlePage";
const std::string itemPage = book + "/ItemPage";

// Page helpers take a full scene path, while the list helpers take a list's name under the book's
// panel.
struct HintBookTest : HintsWorld {
    std::string Description(const std::string& page) { return Get<Text>(page + "/Description/Text")->GetText(); }
    /// Taps the entry at that place of a list; entries share their template's name.
    void TapEntry(const std::string& list, int index) {
        // Corners 0 and 2 lie diagonally opposite, so their mean is the entry's centre: (0, 0) and
        // (200, 80) give (100, 40).
        const auto corners = At(book + "/" + list + "/Content")->Child(index)->Require<RectTransform>()->WorldCorners();
        Tap((corners[0] + corners[2]) * 0.5f);
        Run(0.3f);
    }
    // Returns the term of the marked entry, not its translation, so the result is the same in both
    // languages. It looks in both lists, even a hidden one, and the puzzle list goes first: an
    // item's name as the answer also shows that no puzzle is still marked. No mark at all gives an
    // empty string.
    std::string SelectedName() {
        for (const std::string list : {"PuzzleList", "ItemList"})
            for (const Ref<SceneObject>& entry : At(book + "/" + list + "/Content")->Children())
                if (entry->FindChild("Selected")->ActiveSelf())
                    return entry->FindChild("Name")->Find<LocalizedText>()->Term();
        return "";
    }
};

TEST_F(HintBookTest, AFreshSaveHasOneEntryPerPageAndTheBookOpensOnTheFirstPuzzleWithoutPausingTheMenu) {
    LoadBook();
    Run(0.3f);
    EXPECT_EQ(SavedText(), "") << "nothing is read or written before the local save is loaded";
    LoadSave();
    // This piece opens the info object and the tail closes both it and the entry. Between them
    // goes the one flag that differs: pzlsUnlocked for items, itemsUnlocked for puzzles.
    const std::string none = R"("info":{"dscUnlocked":false,"locUnlocked":false,)";
    const std::string tail = R"("cheaterUnlocked":false,"radar1Unlocked":false,"radar2Unlocked":false}})";
    const auto item = [&](const std::string& name) {
        return R"({"itemName":")" + name + R"(",)" + none + R"("pzlsUnlocked":false,)" + tail;
    };
    const auto puzzle = [&](const std::string& name) {
        return R"({"puzleName":")" + name + R"(",)" + none + R"("itemsUnlocked":false,)" + tail;
    };
    // The whole text is compared, so the order of lists, entries and flags and the spelling of the
    // keys, Puzles included, are fixed here. Changing any of them in the writer fails this test.
    EXPECT_EQ(SavedText(), R"({"Items":[)" + item("item_crowbar") + "," + item("item_fuse") + "," +
                               item("item_bolt_cutters") + "," + item("item_crank_handle") + R"(],"Puzles":[)" +
                               puzzle("puzzle_cellar_gate") + "," + puzzle("puzzle_fuse_box") + "," +
                               puzzle("puzzle_well") + "]}");

    EXPECT_EQ(At(book + "/PuzzleList/Content")->ChildCount(), 3);
    EXPECT_EQ(At(book + "/ItemList/Content")->ChildCount(), 4);
    EXPECT_TRUE(At(book + "/PuzzleList")->ActiveSelf());
    EXPECT_FALSE(At(book + "/ItemList")->ActiveSelf());
    EXPECT_EQ(SelectedName(), "puzzle_cellar_gate");

    // The task stays unfinished while the book is open and completes after it closes, so it is
    // kept here to be asked before and after the tap on Close.
    const Task<> open = Open();
    // Casting to a reference throws std::bad_cast if another pause controller is bound, so a wrong
    // binding can't pass unnoticed.
    EXPECT_FALSE(dynamic_cast<PauseDouble&>(*Resolve<IPauseController>()).paused) << "no level is being played";
    EXPECT_TRUE(Get<::Tolbarrows::Views::View>(puzzlePage)->Visible());
    EXPECT_EQ(Description(puzzlePage), "A chained iron gate. Cut the chain and bring the power back to open it.");
    EXPECT_TRUE(Active(puzzlePage + "/Description/Unlock")) << "locked: the cover is over the text";
    EXPECT_FALSE(open.IsCompleted());
    Tap(CentreOf(book + "/Close"));
    Run(0.5f);
    EXPECT_TRUE(open.IsCompleted());
    EXPECT_FALSE(Book().As<::Tolbarrows::Views::View>()->Visible());
}

TEST_F(HintBookTest, AHintUnlockedByAHouseAdvertIsStillUnlockedAfterARestart) {
    LoadBook();
    LoadSave();
    Detach(Open());
    Adverts().reward = false;
    Unlock(puzzlePage + "/Description");
    EXPECT_TRUE(Active(puzzlePage + "/Description/Unlock")) << "an advert closed early unlocks nothing";
    EXPECT_EQ(save->saves, 0);

    Adverts().reward = true;
    Unlock(puzzlePage + "/Description");
    // The refused advert was requested as well, so the rewarded one is at index 1. This is an
    // ASSERT because the next lines index the list.
    ASSERT_EQ(Adverts().requests.size(), 2u);
    EXPECT_EQ(Adverts().requests[1].placementName, "HINT_UNLOCKPUZLE_INFO");
    EXPECT_EQ(Adverts().requests[1].info, "PUZZLE_CELLAR_GATE");
    // A single sound for two attempts: the advert that was closed early played none.
    EXPECT_EQ(Audio().played, std::vector<std::string>{"HintUnlock"});
    EXPECT_FALSE(Active(puzzlePage + "/Description/Unlock"));
    EXPECT_NE(SavedText().find(R"("puzleName":"puzzle_cellar_gate","info":{"dscUnlocked":true)"), std::string::npos);
    EXPECT_EQ(save->saves, 1) << "the local save is written at once";

    // Taken as a copy before Restart, so that the second run starts from exactly what the first
    // one stored.
    const std::map<std::string, LocalDataValue> file = save->stored;
    Restart();
    LoadBook();
    LoadSave(file);
    Detach(Open());
    EXPECT_FALSE(Active(puzzlePage + "/Description/Unlock"));
    EXPECT_TRUE(Active(puzzlePage + "/Locations/Unlock")) << "only what was bought is open";
}

TEST_F(HintBookTest, PagesShowTheirOwnPartsAndLinkedEntriesTakeTheBookToTheirPage) {
    LoadBook();
    LoadSave();
    Detach(Open());
    // The gate needs the bolt cutters and the fuse box, on four holders.
    const std::string linked = puzzlePage + "/ItemsAndPuzzles";
    EXPECT_TRUE(Active(linked + "/H0"));
    EXPECT_TRUE(Active(linked + "/H1"));
    EXPECT_FALSE(Active(linked + "/H2"));
    EXPECT_TRUE(Active(puzzlePage + "/PowerUp"));
    EXPECT_TRUE(Active(puzzlePage + "/Radar"));

    // The linked entries are unlocked before one is tapped. H1 leads to the fuse box, which leaves
    // H0 to the bolt cutters.
    Unlock(linked);
    Tap(CentreOf(linked + "/H1"));
    Run(0.3f);
    EXPECT_EQ(SelectedName(), "puzzle_fuse_box");
    EXPECT_EQ(Description(puzzlePage),
              "The cellar's fuse box has an empty slot. Without it the gate's motor stays dead.");

    // Entries follow the book's order: 0 is the cellar gate, 1 the fuse box and 2 the well.
    TapEntry("PuzzleList", 2);
    EXPECT_EQ(SelectedName(), "puzzle_well");
    EXPECT_FALSE(Active(puzzlePage + "/PowerUp")) << "the well has no power-up";
    EXPECT_FALSE(Active(puzzlePage + "/AdvancedRadar"));

    TapEntry("PuzzleList", 1);
    // Unlock flags belong to the entry and not to the page. The links opened on the gate's page
    // are therefore still locked on the fuse box's, though both use the same scene objects.
    Unlock(linked);
    Tap(CentreOf(linked + "/H0"));
    Run(0.5f);
    EXPECT_EQ(SelectedName(), "item_fuse") << "a linked item switches to the items tab";
    EXPECT_TRUE(Active(book + "/ItemList"));
    EXPECT_TRUE(Get<::Tolbarrows::Views::View>(itemPage)->Visible());
    EXPECT_FALSE(Get<::Tolbarrows::Views::View>(puzzlePage)->Visible());
    EXPECT_TRUE(Active(itemPage + "/Puzzles/H0")) << "the fuse box needs the fuse";
    EXPECT_FALSE(Active(itemPage + "/Puzzles/H1"));
    EXPECT_EQ(Audio().played.back(), "UIClick");

    TapEntry("ItemList", 0);
    EXPECT_EQ(SelectedName(), "item_crowbar");
    // Without any link the whole section is hidden, not just its holders.
    EXPECT_FALSE(Active(itemPage + "/Puzzles")) << "no puzzle needs the crowbar";
}

// Checks the shipped book rather than the small one: first that its terms exist in both languages,
// then the start of the way through it, from the store door to the iron key.
TEST_F(HintBookTest, TheWaterworksBookReadsInBothLanguagesAndFollowsTheWayOut) {
    const Ref<Game::Data::HintsDataAsset> shipped = Content::Load<Game::Data::HintsDataAsset>("data/hints/book#Book");
    shipped->Initialize();
    std::vector<std::string> terms;
    for (const Ref<Game::Hints::IHintData>& entry : shipped->Items()) {
        const Ref<IItemData> item = entry.As<Game::Hints::IHintItemData>()->ItemData();
        terms.insert(terms.end(), {item->Name(), item->Description()});
    }
    for (const Ref<Game::Hints::IHintData>& entry : shipped->Puzles()) {
        const Ref<IPuzleData> puzzle = entry.As<Game::Hints::IHintPuzleData>()->PuzleData();
        terms.insert(terms.end(), {puzzle->Name(), puzzle->Description()});
    }
    // Each entry adds its name and its description: 17 items and 32 puzzles make 49 entries and 98
    // terms. Adding an entry to the shipped book raises this by two.
    EXPECT_EQ(terms.size(), 98u) << "seventeen items and thirty-two puzzles";
    // English comes last on purpose of the checks below: the loop leaves its last language set,
    // and the key's description is compared with English text.
    for (const std::string language : {"Spanish", "English"}) {
        ASSERT_TRUE(Localization::SetLanguage(language));
        for (const std::string& term : terms)
            EXPECT_TRUE(Localization::Translate(term)) << language << " lacks " << term;
    }

    // The first page is the store's door; what it needs links to the iron key's page.
    LoadBook("data/hints/book#Book");
    LoadSave();
    Detach(Open());
    EXPECT_EQ(SelectedName(), "puzzle_store_door");
    EXPECT_TRUE(Active(puzzlePage + "/PowerUp")) << "the store door has its power-up";
    EXPECT_TRUE(Active(puzzlePage + "/Radar"));
    Unlock(puzzlePage + "/ItemsAndPuzzles");
    Tap(CentreOf(puzzlePage + "/ItemsAndPuzzles/H0"));
    Run(0.5f);
    EXPECT_EQ(SelectedName(), "item_iron_key");
    Unlock(itemPage + "/Description");
    // Position 0 means that the description begins with these words; the rest of it may change
    // freely.
    EXPECT_EQ(Description(itemPage).find("An iron key"), 0u);
    // With CREWMOOR_SCREENSHOTS set, the key's page is kept there to read.
    if (const char* keep = std::getenv("CREWMOOR_SCREENSHOTS"))
        Render::SaveScreenshot(std::filesystem::path(keep) / "hint-book-key.png");
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

// One puzzle whose power-up waits for the cellar's light, and whose radars also for the fuse to be seen.
const char* const gatedBook = R"(
Fuse: {type: ItemDataAsset, itemName: item_fuse, itemDescription: item_fuse_dsc, icon: ui/fuse.png}
FuseBox:
  type: PuzleDataAsset
  puzleName: puzzle_fuse_box
  puzleDescription: puzzle_fuse_box_dsc
  icon: ui/lamp_off.png
  hasCheats: true
  items: [data/gated_hints#Fuse]
Book:
  type: HintsDataAsset
  puzles:
    - {puzleData: data/gated_hints#FuseBox, eventsToUnlockCheat: [CellarLit], eventsNotAchievedToUnlockCheat: [GateOpen],
       eventsToUnlockRadar: [FuseSeen]}
  items: [{itemData: data/gated_hints#Fuse}]
)";

// Both the book and its subscriptions are ready before a test body runs, so heard holds each
// subscribed report from the first opening on.
struct GatedBookTest : HintsWorld {
    std::vector<std::string> heard;

    GatedBookTest() {
        // The file has to be provided before LoadBook, which refers to it by path without the
        // extension and by the entry's name after the hash.
        Content::Provide("data/gated_hints.yaml", gatedBook);
        LoadBook("data/gated_hints#Book");
        LoadSave();
        const Ref<Game::Hints::IHintsUIView> view = Book();
        view->OnCloseHintsViewActionBegin.Subscribe(&listener, [this] { heard.push_back("closing"); });
        view->OnCheat.Subscribe(&listener, [this](const std::string& name) { heard.push_back("cheat " + name); });
        // The radar events belong to a second interface of the same view, so both sets of reports
        // land in one list and their order can be compared.
        const Ref<Game::Hints::IRadarListener> radars = view.As<Game::Hints::IRadarListener>();
        radars->OnRadar.Subscribe(&listener, [this](const std::string& name, bool on) {
            heard.push_back("radar " + name + (on ? " on" : " off"));
        });
        radars->OnAdvancedRadar.Subscribe(&listener, [this](const std::string& name, bool on) {
            heard.push_back("path radar " + name + (on ? " on" : " off"));
        });
    }
    void Achieve(const std::string& name) { Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name)->Achieve(); }
    bool MessageShown() { return Get<::Tolbarrows::Views::View>("/UI/Message")->Visible(); }
    // Closes the message before the test goes on. If it stayed up, the next MessageShown could be
    // answering for the earlier refusal.
    void Accept() {
        Tap(CentreOf("/UI/Message/Panel/Accept"));
        Run(0.5f);
    }
};

// Follows one purchase after another as the events arrive. The power-up needs CellarLit, the
// radars need FuseSeen as well, and GateOpen must not have happened for the power-up.
TEST_F(GatedBookTest, ThePowerUpAndTheRadarsWaitForTheirEventsAndLastOneGame) {
    const std::string page = "/UI/HintsBook/Panel/PuzlePage";
    Task<> open = Open();
    Tap(CentreOf(page + "/PowerUp/Unlock"));
    Run(0.5f);
    EXPECT_TRUE(MessageShown()) << "the cellar is still dark";
    EXPECT_EQ(Get<Text>("/UI/Message/Panel/Message")->GetText(), "Not yet. Keep exploring the station first.");
    EXPECT_TRUE(Adverts().requests.empty()) << "no advert is offered for a part that may not open";
    Accept();

    Achieve("CellarLit");
    Unlock(page + "/PowerUp");
    EXPECT_FALSE(Active(page + "/PowerUp/Unlock"));
    // CellarLit alone was enough for the power-up a moment ago, so this refusal comes from the
    // missing FuseSeen.
    Tap(CentreOf(page + "/Radar/Unlock"));
    Run(0.5f);
    EXPECT_TRUE(MessageShown()) << "the radar also waits for the fuse to be seen";
    Accept();

    Achieve("FuseSeen");
    Unlock(page + "/Radar");
    Run(0.4f);
    EXPECT_TRUE(settings->RadarEnable()) << "the radar switches itself on once bought";
    EXPECT_TRUE(Active(page + "/Radar/Switch/Box/Tick"));
    Unlock(page + "/AdvancedRadar");
    Run(0.4f);
    EXPECT_FALSE(Active(page + "/Radar/Switch/Box/Tick")) << "the path radar takes over from the basic one";
    EXPECT_TRUE(settings->AdvancedRadarEnable());
    // The basic radar reports off before the path radar reports on, so a listener that follows the
    // reports in order never has both on at once.
    EXPECT_EQ(heard, (std::vector<std::string>{"radar puzzle_fuse_box off", "radar puzzle_fuse_box on",
                                               "radar puzzle_fuse_box off", "path radar puzzle_fuse_box off",
                                               "path radar puzzle_fuse_box on"}));
    // Emptied before each step, so that the next comparison sees just what that one tap caused.
    heard.clear();
    Tap(CentreOf(page + "/AdvancedRadar/Switch"));
    EXPECT_EQ(heard, std::vector<std::string>{"path radar puzzle_fuse_box off"}) << "a press while on turns it off";

    heard.clear();
    // The tap starts the closing at once, and the cheat is reported during the half second that
    // follows. Reporting it straight away would add a second entry here.
    Tap(CentreOf(page + "/PowerUp/Use"));
    EXPECT_EQ(heard, std::vector<std::string>{"closing"}) << "the power-up waits until the book has gone";
    Run(0.5f);
    EXPECT_EQ(heard, (std::vector<std::string>{"closing", "cheat puzzle_fuse_box"}));
    EXPECT_TRUE(open.IsCompleted());

    Resolve<IGameRestarter>()->StartGame();
    EXPECT_NE(SavedText().find(R"("cheaterUnlocked":false,"radar1Unlocked":false,"radar2Unlocked":false)"),
              std::string::npos);
    Detach(Open());
    EXPECT_TRUE(Active(page + "/PowerUp/Unlock")) << "power-ups and radars are bought again each game";
    EXPECT_TRUE(Active(page + "/Radar/Unlock"));
    // GateOpen is listed under eventsNotAchievedToUnlockCheat, so achieving it closes the way to
    // the power-up instead of opening it.
    Achieve("GateOpen");
    Tap(CentreOf(page + "/PowerUp/Unlock"));
    Run(0.5f);
    EXPECT_TRUE(MessageShown()) << "an open gate leaves nothing to skip";
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

// Covers two ways a record can be other than expected: an entry left in the preferences, which is
// taken over as it stands, and text in the settings that can't be used, which is replaced by a
// fresh record.
TEST_F(HintBookTest, AnOlderPreferenceEntryMovesIntoTheSettingsOnceAndUnreadableTextStartsAfresh) {
    const std::string older = R"({"Items":[],"Puzles":[{"puzleName":"puzzle_well","info":{"dscUnlocked":true}}]})";
    LoadBook();
    PreferencesDouble& preferences = dynamic_cast<PreferencesDouble&>(*Resolve<ISaveLoadService>());
    // Set before LoadSave, because that is when the old entry is looked for and moved.
    preferences.strings["HintsData"] = older;
    LoadSave();
    EXPECT_FALSE(preferences.HasKey("HintsData")) << "moved once";
    // The record lacks most flags and entries, yet the text is kept character for character.
    // Filling the gaps on loading would change it and fail here.
    EXPECT_EQ(SavedText(), older) << "nothing is written until something changes";
    Detach(Open());
    TapEntry("PuzzleList", 2);
    EXPECT_FALSE(Active(puzzlePage + "/Description/Unlock")) << "the well's description was bought before";
    EXPECT_TRUE(Active(puzzlePage + "/Locations/Unlock")) << "a flag missing from the text reads as locked";
    Unlock(puzzlePage + "/Locations");
    EXPECT_NE(SavedText().find(R"({"puzleName":"puzzle_well","info":{"dscUnlocked":true,"locUnlocked":true,)"),
              std::string::npos);
    EXPECT_NE(SavedText().find(R"("puzleName":"puzzle_cellar_gate")"), std::string::npos)
        << "a page missing from the record gets its entry when first shown";

    // One text is not JSON, one is an object without its Puzles list and one is an array. A
    // missing flag is read as locked, but a missing list makes the whole record count as
    // unreadable.
    for (const std::string text : {"{not json", R"({"Items":[]})", "[1,2]"}) {
        Restart();
        LoadBook();
        LoadSave({{"Settings_HintsData", {.leaf = text}}});
        // A fresh record begins with the crowbar, the book's first item, so position 0 shows that
        // nothing of the bad text was kept in front of it.
        EXPECT_EQ(SavedText().find(R"({"Items":[{"itemName":"item_crowbar",)"), 0u) << text;
        EXPECT_NE(SavedText().find(R"("puzleName":"puzzle_well")"), std::string::npos) << text;
    }
}

} // namespace
} // namespace Testing
