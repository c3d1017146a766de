// The book's power-ups and the skips of the Waterworks, played on the shipped game by keys and taps.

#include "session_world.h"

#include "ads/api/ads.h"
#include "hints/api/hints.h"
#include "interaction/api/doors.h"
#include "interaction/api/items.h"
#include "platform/canvas/text.h"
#include "platform/render/shapes.h"
#include "platform/services/house_adverts.h"
#include "puzzles/api/items_facade.h"

#include "player/api/input_views.h"
#include "ui/api/overlays.h"
#include "ui/widgets/settings_widget.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Hints::IHintsManager;
using Tolbarrows::Game::Hints::IHintsUIView;
using Tolbarrows::Game::Interaction::IOpenClose;

struct PowerUpsTest : RealSessionTest {
    void SetUp() override {
        Launch();
        AnswerTheAge();
        StartGame("Easy");
    }

    void Tap(const Ref<SceneObject>& object) {
        const auto corners = object->Require<RectTransform>()->WorldCorners();
        const Vector2 at = (corners[0] + corners[2]) * 0.5f;
        UserInput::PushMouseButton(0, true, at);
        RunFrames();
        UserInput::PushMouseButton(0, false, at);
        RunFrames(2);
    }
    Ref<SceneObject> Book() { return ObjectOf(Scenes::FindAll<IHintsUIView>().First())->FindChild("Panel"); }
    /// Opens the book with H on the page of that entry.
    void OpenPage(const char* tab, const char* term) {
        Press(Key::H);
        Run(0.6f);
        TapWhenShown(tab);
        Run(0.4f);
        const bool items = std::string(tab) == "Items";
        const Ref<SceneObject> list = Book()->FindChild(items ? "ItemList/Content" : "PuzzleList/Content");
        Ref<SceneObject> entry;
        for (const Ref<SceneObject>& child : list->Children())
            if (child->FindChild("Name")->Require<LocalizedText>()->Term() == term)
                entry = child;
        ASSERT_TRUE(entry) << term;
        entry->Require<Button>()->Press();
        Run(0.5f);
    }
    /// A part of the open page, such as "ItemPage/Radar", bought with a house advert.
    void Unlock(const std::string& path) {
        const Ref<SceneObject> part = Book()->FindChild(path);
        ASSERT_TRUE(part->ActiveInHierarchy()) << path << " is shown";
        ASSERT_NO_FATAL_FAILURE(AwaitAdvert());
        Tap(part->FindChild("Unlock"));
        ASSERT_TRUE(RunUntil([&] { return !part->FindChild("Unlock")->ActiveInHierarchy(); }, 10))
            << "the house advert unlocks " << path;
    }
    /// Opens the book on the page of that entry, buys its power-up with a house advert and uses it.
    void UsePowerUp(const char* tab, const char* term) {
        ASSERT_NO_FATAL_FAILURE(OpenPage(tab, term));
        const std::string part = std::string(std::string(tab) == "Items" ? "ItemPage" : "PuzlePage") + "/PowerUp";
        ASSERT_NO_FATAL_FAILURE(Unlock(part));
        Tap(Book()->FindChild(part + "/Use"));
    }
    /// What the radar's readout at the top of the screen shows: the metres, and the arrow's picture, if any.
    struct Reading {
        float metres = -1;
        std::string arrow;
        std::string name;
    };
    std::optional<Reading> Readout() {
        // The hint book's readout at the top of the screen, not the route widgets' own.
        Ref<SceneObject> readout;
        for (const Ref<Tolbarrows::Views::IRadarView>& view : Scenes::FindAll<Tolbarrows::Views::IRadarView>())
            if (ObjectOf(view)->Path().find("RouteWidget") == std::string::npos) {
                readout = ObjectOf(view);
                break;
            }
        if (!readout)
            return std::nullopt;
        if (!readout->Require<Tolbarrows::Views::View>()->Visible())
            return std::nullopt;
        Reading reading;
        const std::string metres = readout->FindChild("Distance")->Require<Text>()->GetText();
        if (metres.empty() || metres.back() != 'm')
            return std::nullopt;
        reading.metres = std::stof(metres);
        const Ref<Image> arrow = readout->FindChild("Arrow")->Require<Image>();
        if (arrow->IsEnabled() && arrow->GetSprite())
            reading.arrow = arrow->GetSprite()->AssetPath();
        reading.name = readout->FindChild("Name")->Require<Text>()->GetText();
        return reading;
    }
    /// Until the last advert has ended and the next is loaded, as a player would wait for the video offer.
    void AwaitAdvert() {
        const Ref<Tolbarrows::Monetization::Ads::IAdsRVDisplayer> adverts =
            Resolve<Tolbarrows::Monetization::Ads::IAdsRVDisplayer>();
        ASSERT_TRUE(
            RunUntil([&] { return !HouseAdverts::Current() && adverts->CanDisplayAd("COMPLETE_INTERACTION"); }, 15))
            << (HouseAdverts::Current() ? "still showing " + HouseAdverts::Current()->Placement()
                                        : std::string("no rewarded video loaded"));
    }
    /// K, once an advert can come.
    void PressSkip() {
        ASSERT_NO_FATAL_FAILURE(AwaitAdvert());
        Press(Key::K);
        ASSERT_TRUE(RunUntil([] { return static_cast<bool>(HouseAdverts::Current()); }, 1)) << "no advert came";
    }
    bool Achieved(const char* event) {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(event)->Achieved();
    }
    std::string Held() {
        const Ref<Tolbarrows::Game::Interaction::IGrabbable> item = Player()->ItemsGrabber()->CurrentItem();
        return item ? item->ItemIdentifier() : std::string();
    }
    bool SkipOffered() {
        for (const Ref<Tolbarrows::Views::View>& view :
             Resolve<IGameInputControllerManager>()->GameInputController()->InputViews())
            if (view.As<Tolbarrows::Game::Input::IGameInputCheatButton>())
                return view->Visible();
        return false;
    }
};

TEST_F(PowerUpsTest, AHouseAdvertBuysTheKeysPowerUpWhichPutsItInTheHandWithALineInTheDiary) {
    int lines = 0;
    Resolve<IHintsManager>()->OnAddHint.Subscribe(&listener, [&lines] { ++lines; });
    ASSERT_NO_FATAL_FAILURE(UsePowerUp("Items", "item_iron_key"));
    EXPECT_TRUE(RunUntil([&] { return Held() == "item_iron_key"; }, 5));
    EXPECT_EQ(lines, 1);
}

TEST_F(PowerUpsTest, FromTheOfficeTheHandlesRadarsPointUpTowardsTheKeypadAndDrawTheLineToTheFootOfTheEastStairs) {
    // The handles lie in the loft: until it is open the radars lead to its keypad, on the control room's wall above.
    Stand({7, 0, 12.5f});
    ASSERT_NO_FATAL_FAILURE(OpenPage("Items", "item_cutter_handles"));
    ASSERT_NO_FATAL_FAILURE(Unlock("ItemPage/Radar"));
    Run(0.6f);
    TapWhenShown("Close");
    ASSERT_TRUE(RunUntil([&] { return Readout().has_value(); }, 3)) << "the readout is up";
    const Vector3 keypad = Object("LoftKeypad")->Position();
    LookAt({keypad.x, 1.5f, keypad.z});
    std::vector<float> metres;
    UserInput::PushKey(Key::W, true);
    for (int look = 0; look < 3; ++look) {
        Run(0.3f);
        const std::optional<Reading> reading = Readout();
        ASSERT_TRUE(reading) << "at look " << look;
        EXPECT_NE(reading->arrow.find("arrow_up"), std::string::npos) << "the keypad is a floor up";
        EXPECT_FALSE(reading->name.empty());
        metres.push_back(reading->metres);
    }
    UserInput::PushKey(Key::W, false);
    for (std::size_t look = 1; look < metres.size(); ++look)
        EXPECT_LT(metres[look], metres[look - 1]) << "walking towards it, at look " << look;
    EXPECT_GT(metres.back(), 1) << "still short of it";

    ASSERT_NO_FATAL_FAILURE(OpenPage("Items", "item_cutter_handles"));
    ASSERT_NO_FATAL_FAILURE(Unlock("ItemPage/AdvancedRadar"));
    Run(0.6f);
    TapWhenShown("Close");
    Run(0.3f);
    const Ref<SceneObject> line = Object("Radars/Path/Line");
    ASSERT_TRUE(line->ActiveInHierarchy()) << "the line is drawn";
    const List<Vector3> points = line->Require<LineRenderer>()->positions;
    ASSERT_GE(points.Count(), 2);
    // Over the floor: from under the player's feet to the foot of the stairs, on the way up to the keypad.
    const Vector3 feet = Player()->TargetBehaviour()->FeetPosition()->Position();
    const Vector3 first = points[0];
    EXPECT_LT(glm::distance(Maths::Flattened(first), Maths::Flattened(feet)), 0.2f)
        << ToString(first) << " from the feet at " << ToString(feet);
    EXPECT_NEAR(first.y, 0.1f, 0.2f) << "just above the floor";
    const Vector3 stairs = Object("Radars/EastFoot")->Position();
    const Vector3 last = points[points.Count() - 1];
    EXPECT_LT(glm::distance(Maths::Flattened(last), Maths::Flattened(stairs)), 0.2f)
        << ToString(last) << " for the foot of the stairs at " << ToString(stairs);
    EXPECT_LT(last.y, 0.6f) << "at the foot, not up the stairs";
}

// A radar bought stays on whichever way the book is shut: by its hint key, as it was opened, or by its Back button;
// and the book opened again shows it ticked.
TEST_F(PowerUpsTest, ARadarBoughtStaysOnWhetherTheBookIsShutWithItsKeyOrWithBack) {
    ASSERT_NO_FATAL_FAILURE(OpenPage("Items", "item_iron_key"));
    ASSERT_NO_FATAL_FAILURE(Unlock("ItemPage/Radar"));
    Run(0.6f);
    const auto ticked = [&] {
        return Book()
            ->FindChild("ItemPage/Radar/Switch")
            ->Require<Tolbarrows::UI::Widgets::CustomCheckboxWidget>()
            ->GetBool();
    };
    ASSERT_TRUE(ticked());
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "shut with H" : "shut with Back");
        if (byKey)
            Press(Key::H);
        else
            TapWhenShown("Close");
        Run(0.8f);
        const List<Ref<IHintsUIView>> open = Scenes::FindAll<IHintsUIView>();
        EXPECT_TRUE(open.Empty() || !open.First().As<Tolbarrows::Views::View>()->Visible()) << "the book is shut";
        EXPECT_TRUE(Readout().has_value()) << "the radar is on";
        ASSERT_NO_FATAL_FAILURE(OpenPage("Items", "item_iron_key"));
        EXPECT_TRUE(ticked()) << "the book shows the radar on";
    }
}

// The radars lead to the key until it is reached: in the hand, wherever the player looks, it is there, and both
// switch off, whether he took it himself or its power-up put it there.
struct RadarsToTheKeyTest : PowerUpsTest {
    Ref<SceneObject> key;

    void SwitchOnBothRadars() {
        At("/Warden")->SetActive(false);
        key = Resolve<Tolbarrows::Game::Items::Spawn::IItemsFacade>()->GetGameplayItem("item_iron_key", false, true);
        for (const char* radar : {"ItemPage/Radar", "ItemPage/AdvancedRadar"}) {
            ASSERT_NO_FATAL_FAILURE(OpenPage("Items", "item_iron_key"));
            ASSERT_NO_FATAL_FAILURE(Unlock(radar));
            Run(0.6f);
            TapWhenShown("Close");
            Run(0.4f);
        }
        ASSERT_TRUE(Readout().has_value());
    }
    void ExpectBothOffWhereverHeLooks() {
        ASSERT_TRUE(RunUntil([&] { return Held() == "item_iron_key"; }, 5));
        for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
            const float pitch = yaw / 9 - 20;
            Player()->PlayerCamera()->CameraMovement()->SetDesiredRotation(yaw, pitch);
            Player()->PlayerCamera()->CameraMovement()->ForceRotation();
            Run(0.3f);
            const std::optional<Reading> reading = Readout();
            EXPECT_FALSE(reading) << "looking to " << yaw << ", " << pitch << " down: "
                                  << (reading ? reading->name + " " + std::to_string(reading->metres) : "");
            EXPECT_FALSE(Object("Radars/Path/Line")->ActiveInHierarchy()) << "the path's line is drawn";
        }
    }
};

TEST_F(RadarsToTheKeyTest, TakenWithE) {
    ASSERT_NO_FATAL_FAILURE(SwitchOnBothRadars());
    ASSERT_NO_FATAL_FAILURE(Approach(key, key->Position(), {0.8f, 1.0f}));
    ASSERT_TRUE(Readout().has_value()) << "at arm's length the readout still leads to it";
    Press(Key::E);
    ExpectBothOffWhereverHeLooks();
}

TEST_F(RadarsToTheKeyTest, PutInTheHandByItsPowerUpWhileHeLooksAhead) {
    ASSERT_NO_FATAL_FAILURE(SwitchOnBothRadars());
    Player()->PlayerCamera()->CameraMovement()->SetDesiredRotation(0, -10);
    Player()->PlayerCamera()->CameraMovement()->ForceRotation();
    ASSERT_NO_FATAL_FAILURE(UsePowerUp("Items", "item_iron_key"));
    ExpectBothOffWhereverHeLooks();
}

// The control room's power is on the main way, and its pages offer power-ups as the other pages of that way do: the
// fuse's puts it in the hand from inside the nailed chest, the fuse box's carries the player before the box.
TEST_F(PowerUpsTest, TheFusesPowerUpHandsItOverAndTheFuseBoxsCarriesThePlayerToTheBox) {
    ASSERT_NO_FATAL_FAILURE(UsePowerUp("Items", "item_fuse"));
    EXPECT_TRUE(RunUntil([&] { return Held() == "Fuse"; }, 5)) << Held();
    Run(2);
    ASSERT_NO_FATAL_FAILURE(UsePowerUp("Puzzles", "puzzle_control_power"));
    Run(2);
    EXPECT_TRUE(Shown("The power-up carried you before the fuse box")) << "a line says where the player is";
    const Ref<SceneObject> fuseBox = Object("Power/FuseBox");
    const Vector3 at = Player()->PlayerTransform()->Position();
    EXPECT_LT(glm::distance(Vector2(at.x, at.z), Vector2(fuseBox->Position().x, fuseBox->Position().z)), 1.2f)
        << ToString(at);
    LookAt(fuseBox->Position() + Vector3(0, 0.3f, 0));
    ASSERT_TRUE(Aims(fuseBox));
    Press(Key::E);
    EXPECT_TRUE(RunUntil([&] { return Achieved("PowerOn"); }, 3)) << "the fuse goes into the box from there";
}

TEST_F(PowerUpsTest, TheYardGatePowerUpCarriesThePlayerToTheYardWhereTheChainIsDownAndTheGateOpens) {
    ASSERT_NO_FATAL_FAILURE(UsePowerUp("Puzzles", "puzzle_yard_gate"));
    ASSERT_TRUE(RunUntil([&] { return Achieved("ChainCut"); }, 5));
    Run(1.5f);
    const Vector3 at = Player()->PlayerTransform()->Position();
    EXPECT_LT(glm::distance(Vector2(at.x, at.z), Vector2(0, -12.3f)), 0.3f) << ToString(at);
    EXPECT_FALSE(Object("Gate/Chain")->ActiveInHierarchy());
    const Ref<SceneObject> west = Object("Gate/West");
    LookAt(west->Position() + Vector3(0.75f, 1.3f, 0));
    ASSERT_TRUE(Aims(west));
    Press(Key::E);
    EXPECT_TRUE(RunUntil([&] { return west->Require<IOpenClose>()->IsOpen(); }, 3));
}

TEST_F(PowerUpsTest, KSkipsTheStoreDoorForOneAdvertAndTheChainForTwo) {
    const Ref<SceneObject> door = Object("Doors/Store/Door");
    ASSERT_NO_FATAL_FAILURE(Approach(door, door->Position() + door->Rotation() * Vector3(-0.58f, 1.08f, 0), {1.2f}));
    Run(0.4f);
    ASSERT_TRUE(SkipOffered());
    PressSkip();
    // The key is grabbed and used in one go, within a frame.
    EXPECT_TRUE(RunUntil([&] { return door->Require<IOpenClose>()->IsOpen(); }, 8)) << "key in hand, door used";
    EXPECT_TRUE(Achieved("StoreOpened"));
    Run(1);
    EXPECT_FALSE(SkipOffered());

    const Ref<SceneObject> chain = Object("Gate/Chain");
    ASSERT_NO_FATAL_FAILURE(Approach(chain, chain->Position() + Vector3(0, -0.12f, 0), {0.8f}));
    Run(0.4f);
    ASSERT_TRUE(SkipOffered());
    EXPECT_TRUE(Shown("0/2"));
    PressSkip();
    ASSERT_TRUE(RunUntil([] { return Shown("1/2"); }, 8));
    EXPECT_FALSE(Achieved("ChainCut"));
    PressSkip();
    EXPECT_TRUE(RunUntil([&] { return Achieved("ChainCut"); }, 8)) << "the second advert cuts it";
    EXPECT_TRUE(RunUntil([&] { return !chain->ActiveInHierarchy(); }, 2));
}

// Read far from the loft, the note's skip opens a door the player cannot see: a line says what was done.
TEST_F(PowerUpsTest, TheNotesSkipSaysThatTheLoftsDoorUpstairsIsOpen) {
    At("/Warden")->SetActive(false);
    Ref<SceneObject> note;
    for (const Ref<SceneObject>& place : Object("PowerUps/CodeNotes")->Children())
        if (place->ActiveSelf())
            note = place;
    ASSERT_TRUE(note);
    ASSERT_NO_FATAL_FAILURE(Approach(note, note->Position(), {0.8f, 1.0f}));
    Press(Key::E);
    Run(1);
    ASSERT_TRUE(RunUntil([&] { return SkipOffered(); }, 4)) << "the note offers the keypad's skip";
    PressSkip();
    ASSERT_TRUE(RunUntil([&] { return Object("Doors/Loft/Door")->Require<IOpenClose>()->IsOpen(); }, 10));
    EXPECT_TRUE(RunUntil([] { return Shown("the loft's door, by the keypad in the control room upstairs"); }, 2))
        << "nothing says what the skip did";
    KeepScreenshot("note-skip-line");
    EXPECT_TRUE(Achieved("LoftOpened"));
}

// The keypad's power-up, bought and used in the book, carries the player before the keypad and opens the loft: once
// the book is shut a line says so, and while it is open no line lies over its buttons.
TEST_F(PowerUpsTest, ThePuzzlesPowerUpSaysWhereItCarriedThePlayerOnceTheBookIsShut) {
    At("/Warden")->SetActive(false);
    const auto bookOpen = [] {
        const List<Ref<IHintsUIView>> books = Scenes::FindAll<IHintsUIView>();
        return !books.Empty() && books.First().As<Tolbarrows::Views::View>()->Visible();
    };
    bool overTheBook = false;
    const auto watch = [&] {
        overTheBook = overTheBook || (bookOpen() && (Shown("carried you") || Shown("Puzzle skipped")));
    };
    ASSERT_NO_FATAL_FAILURE(OpenPage("Puzzles", "puzzle_loft_keypad"));
    ASSERT_NO_FATAL_FAILURE(Unlock("PuzlePage/PowerUp"));
    Run(0.5f);
    watch();
    Tap(Book()->FindChild("PuzlePage/PowerUp/Use"));
    EXPECT_TRUE(RunUntil(
        [&] {
            watch();
            return !bookOpen() && Shown("The power-up carried you before the loft's keypad");
        },
        6))
        << "nothing says that the player was carried";
    KeepScreenshot("keypad-power-up-line");
    EXPECT_FALSE(overTheBook) << "a line lay over the open book";
    const Vector3 at = Player()->PlayerTransform()->Position(), keypad = Object("PowerUps/LoftKeypad")->Position();
    EXPECT_LT(glm::distance(Vector2(at.x, at.z), Vector2(keypad.x, keypad.z)), 0.5f) << ToString(at);
    EXPECT_TRUE(Achieved("LoftOpened"));
}

// The skip button says what it does on both control sets, as the keyboard's "Skip puzzle K" does.
struct SkipCaptionTest : RealSessionTest, testing::WithParamInterface<bool> {
    SkipCaptionTest() : RealSessionTest(RuntimeOptions{.touch = GetParam()}) {}
};

TEST_P(SkipCaptionTest, TheSkipButtonIsLabelled) {
    Launch();
    AnswerTheAge();
    StartGame("Easy");
    int found = 0;
    for (const Ref<Tolbarrows::Views::View>& view :
         Resolve<IGameInputControllerManager>()->GameInputController()->InputViews())
        if (view.As<Tolbarrows::Game::Input::IGameInputCheatButton>()) {
            ++found;
            EXPECT_EQ(view->Owner().FindChild("Caption")->Require<Text>()->GetText(), "Skip puzzle");
        }
    EXPECT_EQ(found, 1);
}

INSTANTIATE_TEST_SUITE_P(ControlSets, SkipCaptionTest, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Touch" : "Keyboard"; });

} // namespace
} // namespace Testing
