// The Waterworks played from the launcher with the real player: the way out from the key to the gate, wherever the
// game put its items.

#include "session_world.h"

#include "platform/audio/audio.h"
#include "platform/render/render.h"

#include "ai/abilities/walker.h"
#include "ai/api/abilities.h"
#include "ai/api/targets.h"
#include "environment/api/hit_contracts.h"
#include "environment/api/noise.h"
#include "interaction/api/door_component.h"
#include "interaction/api/items.h"
#include "interaction/api/selection.h"
#include "interaction/api/weapons.h"
#include "interaction/hiding/hiding.h"
#include "platform/canvas/text.h"
#include "player/api/hands.h"
#include "puzzles/api/items_facade.h"

#include <regex>
#include <set>

namespace Testing {
namespace {

using Tolbarrows::Game::Environment::IElectrocutable;
using Tolbarrows::Game::Environment::Noise::INoiseManager;
using Tolbarrows::Game::Environment::Noise::NoiseIntensity;
using Tolbarrows::Game::IA::Enemy::IEnemyListenNoiseAbility;
using Tolbarrows::Game::IA::Enemy::IEnemySeeTarget;
using Tolbarrows::Game::IA::Enemy::IKillable;
using Tolbarrows::Game::IA::Enemy::Abilities::EnemyWalkerNavigation;
using Tolbarrows::Game::Interaction::HideOnEnterPlace;
using Tolbarrows::Game::Interaction::IGrabbable;
using Tolbarrows::Game::Interaction::InteractableOpenClose;
using Tolbarrows::Game::Interaction::IShootable;
using Tolbarrows::Game::Items::Spawn::IItemsFacade;

class ChapterTest : public RealSessionTest {
protected:
    void SetUp() override {
        Launch();
        AnswerTheAge();
    }

    /// Into a game on Easy, with the Warden sent away: this is about the way the station lets the player go.
    void Begin() {
        StartGame("Easy");
        ASSERT_EQ(level, "Waterworks");
        At("/Warden")->SetActive(false);
    }

    Ref<SceneObject> Item(const char* name) { return Resolve<IItemsFacade>()->GetGameplayItem(name, false, true); }
    /// Stands by the object on the floor it lies over, on whichever side it can be seen from, and aims at it.
    void Approach(const Ref<SceneObject>& target, Vector3 at) { RealSessionTest::Approach(target, at, {0.5f, 0.75f}); }
    /// What the interaction button does on a use.
    void Use() {
        const Ref<ISelectable> selected = Player()->ItemsSelector()->ItemSelected();
        ASSERT_TRUE(selected) << "nothing is aimed at";
        const auto interactor = Player()->ItemsInteractor();
        interactor->SetCurrentInteractable(selected->Interactable());
        interactor->SetCurrentGrabbable(selected->Grabbable());
        Detach(interactor->DoInteract({}));
        RunFrames(3);
    }
    void Take(const char* name) { Take(Item(name), name); }
    void Take(const Ref<SceneObject>& item, const char* name) {
        ASSERT_TRUE(item) << name;
        ASSERT_NO_FATAL_FAILURE(Approach(item, item->Position()));
        Use();
        ASSERT_TRUE(RunUntil(
            [&] { return Player()->ItemsGrabber()->CarryingItem() && !Player()->ItemsInteractor()->Grabbing(); }, 3))
            << name;
        EXPECT_EQ(ObjectOf(Player()->ItemsGrabber()->CurrentItem()), item) << name;
    }
    Ref<InteractableOpenClose> Door(std::string_view path) { return Object(path)->Require<InteractableOpenClose>(); }

    /// The four digits that a shown text holds, if one does.
    static std::string ShownCode() {
        const std::regex fourDigits{"\\b[0-9]{4}\\b"};
        for (const Ref<Text>& text : Scenes::FindAll<Text>()) {
            std::smatch match;
            const std::string shown = text->GetText();
            if (text->Owner().ActiveInHierarchy() && std::regex_search(shown, match, fourDigits))
                return match.str();
        }
        return {};
    }
    static Ref<Button> Wheel(int wheel) {
        for (const Ref<Button>& button : Scenes::FindAll<Button>())
            if (button->Owner().Name() == "Up" && button->Owner().Parent() &&
                button->Owner().Parent()->Name() == Format("Wheel{0}", wheel) && button->Owner().ActiveInHierarchy())
                return button;
        return nullptr;
    }
    static void Dial(const std::string& code) {
        for (int wheel = 0; wheel < 4; ++wheel) {
            const Ref<Button> up = Wheel(wheel);
            ASSERT_TRUE(up);
            const int shown = std::stoi(up->Owner().Parent()->FindChild("Digit/Label")->Require<Text>()->GetText());
            for (int turn = (code[static_cast<std::size_t>(wheel)] - '0' - shown + 10) % 10; turn > 0; --turn)
                up->Press();
        }
    }
};

/// The way out under several seeds, so with the items and the note drawn to different places.
class ChapterWayOutTest : public ChapterTest, public testing::WithParamInterface<std::uint64_t> {};

TEST_P(ChapterWayOutTest, TheKeyTheCodeAndTheCuttersLeadThroughTheGateToTheEnd) {
    Random::Seed(GetParam());
    Begin();

    // The iron key opens the store; its other door stays barred. Its glint, there to find it by, is out in the hand.
    EXPECT_TRUE(Item("item_iron_key")->FindChild("Glint")->ActiveSelf());
    Take("item_iron_key");
    EXPECT_FALSE(Item("item_iron_key")->FindChild("Glint")->ActiveSelf());
    // With CREWMOOR_SCREENSHOTS set, both control sets' HUDs with the key in hand are kept there to look at.
    if (const char* keep = std::getenv("CREWMOOR_SCREENSHOTS")) {
        for (const char* set : {"keyboard", "touch"}) {
            Run(1);
            Render::SaveScreenshot(std::filesystem::path(keep) / (std::string("hud-") + set + ".png"));
            UserInput::PushKey(Key::F1, true);
            RunFrames();
            UserInput::PushKey(Key::F1, false);
        }
        Run(1);
    }
    Stand({-4.45f, 0, 17});
    LookAt({-5, 1.1f, 17});
    ASSERT_TRUE(Aims(Object("Doors/Store/Door")));
    Use();
    EXPECT_TRUE(RunUntil([&] { return Door("Doors/Store/Door")->IsOpen(); }, 2));
    EXPECT_FALSE(Player()->ItemsGrabber()->CarryingItem()) << "the key stays in the lock";
    Run(1);

    // The workshop's nailed chest gives up its fuse at the third blow; in the fuse box it powers the keypad.
    const Ref<SceneObject> chest = Object("ToolChest");
    const Ref<SceneObject> fuse = Object("ToolChest/Fuse");
    Stand(chest->Position() + Vector3(0, 0, -1.1f));
    LookAt(chest->Position() + Vector3(0, 0.6f, 0));
    ASSERT_TRUE(Aims(chest));
    for (int blow = 0; blow < 3; ++blow) {
        Use();
        Run(1);
    }
    Take(fuse, "Fuse");
    const Ref<SceneObject> fuseBox = Object("Power/FuseBox");
    Stand({14, 3.4f, 12});
    LookAt(fuseBox->Position() + Vector3(0, 0.3f, 0));
    ASSERT_TRUE(Aims(fuseBox));
    Use();
    EXPECT_TRUE(RunUntil([&] { return fuse->Parent() == Object("Power/FuseBox/Slot"); }, 2)) << "the fuse is fitted";
    Run(1.5f);
    // The jaws glint where they lie in the store, as the key does, and not in the hand.
    EXPECT_TRUE(Item("item_cutter_jaws")->FindChild("Glint")->ActiveSelf());
    Take("item_cutter_jaws");
    EXPECT_FALSE(Item("item_cutter_jaws")->FindChild("Glint")->ActiveSelf());

    // The note tells the code; the keypad in the control room opens the loft with it.
    Ref<SceneObject> note;
    for (const Ref<SceneObject>& place : Object("PowerUps/CodeNotes")->Children())
        if (place->ActiveSelf())
            note = place;
    ASSERT_TRUE(note);
    ASSERT_NO_FATAL_FAILURE(Approach(note, note->Position()));
    Use();
    std::string code;
    ASSERT_TRUE(RunUntil([&] { return !(code = ShownCode()).empty(); }, 3)) << "the note shows no code";
    const Ref<SceneObject> keypad = Object("LoftKeypad");
    Stand({11.6f, 3.4f, 9});
    LookAt(keypad->Position());
    ASSERT_TRUE(Aims(keypad));
    Use();
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(Wheel(0)); }, 3)) << "the keypad shows its screen";
    Run(0.3f);
    // The code is tried at every step of a wheel: the screen says that there is nothing to confirm.
    EXPECT_TRUE(Shown("the door opens as soon as they are right"));
    if (const char* keep = std::getenv("CREWMOOR_SCREENSHOTS"))
        Render::SaveScreenshot(std::filesystem::path(keep) / "keypad.png");
    Dial(code);
    EXPECT_TRUE(RunUntil([&] { return Door("Doors/Loft/Door")->IsOpen(); }, 3));
    Run(1);

    // The jaws in the hand and the handles aimed at offer the action that makes the bolt cutters.
    const Ref<SceneObject> handles = Item("item_cutter_handles");
    ASSERT_NO_FATAL_FAILURE(Approach(handles, handles->Position()));
    RunFrames(3);
    UserInput::PushKey(Key::F, true);
    RunFrames();
    UserInput::PushKey(Key::F, false);
    const auto grabber = Player()->ItemsGrabber();
    ASSERT_TRUE(RunUntil(
        [&] { return grabber->CurrentItem() && ObjectOf(grabber->CurrentItem())->Name() == "BoltCutters"; }, 3))
        << "the cutters are made and in the hand";
    EXPECT_FALSE(handles->ActiveSelf());
    Run(0.5f);

    // The gate stays shut until the chain is cut, then opens onto the moor and the end.
    const Ref<SceneObject> chain = Object("Gate/Chain");
    Stand({0, 0, -13.45f});
    LookAt(Object("Gate/West")->Position() + Vector3(0.75f, 1.3f, 0));
    if (Player()->ItemsSelector()->ItemSelected())
        Use();
    RunFrames(10);
    EXPECT_FALSE(Door("Gate/West")->IsOpen()) << "chained";
    LookAt(chain->Position() + Vector3(0, -0.12f, 0));
    ASSERT_TRUE(Aims(chain));
    Use();
    ASSERT_TRUE(RunUntil([&] { return !chain->ActiveSelf(); }, 2)) << "the chain is cut";
    for (const char* leaf : {"Gate/West", "Gate/East"}) {
        LookAt(Object(leaf)->Position() + Object(leaf)->Right() * 0.9f + Vector3(0, 1.3f, 0));
        Use();
        EXPECT_TRUE(RunUntil([&] { return Door(leaf)->IsOpen(); }, 3)) << leaf;
        Run(0.5f);
    }
    LookAt({0, 1.6f, -20});
    UserInput::PushKey(Key::W, true);
    const Vector3 before = Player()->PlayerTransform()->Position();
    Run(1);
    EXPECT_GT(glm::distance(before, Player()->PlayerTransform()->Position()), 1) << "walking";
    const auto completed = Resolve<ICheckableEventsProvider>()->GetCheckableEvent("GameCompleted");
    EXPECT_TRUE(RunUntil([&] { return completed->Achieved(); }, 12)) << "out through the gate, the game is won";
    UserInput::PushKey(Key::W, false);
    TapWhenShown("Back", 120);
    AwaitMenu();
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ChapterWayOutTest, testing::Values(1u, 8u, 21u));

TEST_F(ChapterTest, TheFirstGameTeachesWalkingAndLookingThenTheCrawlHoleTakesACrouchedPlayerIntoTheWorkshop) {
    Begin();
    // The lesson: a few steps, then a look about.
    UserInput::PushKey(Key::W, true);
    Run(1.5f);
    UserInput::PushKey(Key::W, false);
    for (int frame = 0; frame < 30; ++frame) {
        UserInput::PushMouseMove({640, 360}, {12, 0});
        RunFrames();
    }
    ASSERT_TRUE(RunUntil([&] { return Player()->CanMove() && ControlsShown(); }, 10)) << "the lesson never ended";

    const auto through = [&](bool crouched) {
        Stand({10, 0, -1.5f});
        LookAt({10, crouched ? 0.3f : 1.2f, 5});
        if (crouched) {
            UserInput::PushKey(Key::C, true);
            RunFrames();
            UserInput::PushKey(Key::C, false);
            Run(1);
        }
        UserInput::PushKey(Key::W, true);
        Run(3);
        UserInput::PushKey(Key::W, false);
        RunFrames();
        return Player()->PlayerTransform()->Position().z;
    };
    EXPECT_LT(through(false), -0.3f) << "the wall stops him standing";
    EXPECT_GT(through(true), 0.5f) << "crouched, he is in the workshop";
}

TEST_F(ChapterTest, TheKeypadOffersItsHintForAnAdvertAndTheDiaryKeepsIt) {
    Begin();
    const Ref<SceneObject> keypad = Object("LoftKeypad");
    Stand({11.6f, 3.4f, 9});
    LookAt(keypad->Position());
    ASSERT_TRUE(Aims(keypad));
    RunFrames(3);
    UserInput::PushKey(Key::G, true);
    RunFrames();
    UserInput::PushKey(Key::G, false);
    // The first reading is paid for with a short advert; then the hint shows and goes into the diary.
    EXPECT_TRUE(RunUntil([] { return Shown("The code is written on a note"); }, 10));
    // Back in the menu, the diary holds what this game taught.
    Run(1);
    UserInput::PushKey(Key::Escape, true);
    RunFrames();
    UserInput::PushKey(Key::Escape, false);
    TapWhenShown("Leave");
    TapWhenShown("Accept");
    AwaitMenu();
    TapWhenShown("Diary");
    EXPECT_TRUE(RunUntil([] { return Shown("by the linen room's sink"); }, 3)) << "the diary holds the hint";
}

TEST_F(ChapterTest, TheWardrobeAndBothLockersHideAPlayerWhoOpensOneAndStepsIn) {
    Begin();
    for (const char* path : {"Quarters/Wardrobe", "LinenRoom/Locker", "Workshop/Locker"}) {
        SCOPED_TRACE(path);
        const Ref<SceneObject> place = Object(path);
        const Vector3 front = place->Position() + place->Forward() * 1.1f;
        Stand({front.x, place->Position().y, front.z});
        LookAt(place->Position() + place->Rotation() * Vector3(0, 1, 0.3f));
        ASSERT_TRUE(Aims(Object(std::string(path) + "/Door")));
        Use();
        ASSERT_TRUE(RunUntil([&] { return Door(std::string(path) + "/Door")->IsOpen(); }, 2));
        Run(0.5f);
        LookAt(place->Position() + Vector3(0, 1, 0));
        const Ref<HideOnEnterPlace> hiding = Object(std::string(path) + "/HidingVolume")->Require<HideOnEnterPlace>();
        UserInput::PushKey(Key::W, true);
        EXPECT_TRUE(RunUntil([&] { return hiding->Hidden(); }, 4));
        UserInput::PushKey(Key::W, false);
        Run(1.5f);
        EXPECT_FALSE(Player()->TargetBehaviour()->IsVisible()) << "out of sight";
        // Out again by its door.
        LookAt(place->Position() + place->Rotation() * Vector3(0, 1, 0.3f));
        Use();
        EXPECT_TRUE(RunUntil([&] { return !hiding->Hidden(); }, 2));
        Run(1);
    }
}

// A catch throws the held item from the hand. Looking down at the floor or ahead, upstairs or down, the key lands
// in the room where the player was caught, and can be taken again.
TEST_F(ChapterTest, AKeyDroppedWhenThePlayerIsCaughtLandsWhereItCanBeTakenAgain) {
    Begin();
    struct Catch {
        Vector3 feet;
        Vector3 looking;
    };
    const Catch catches[] = {
        {{0, 0, 5}, {0, 0, 5.2f}},   {{0, 0, 5}, {0, 0, 6}},      {{-10, 0, 10}, {-9.5f, 0, 10}},
        {{10, 0, 7}, {10, 0.5f, 9}}, {{5, 0, 17}, {5.3f, 0, 17}}, {{-9, 3.4f, 10}, {-9, 3.4f, 10.3f}},
        {{0, 0, -5}, {0, 0, -4.7f}},
    };
    const Ref<SceneObject> key = Item("item_iron_key");
    ASSERT_TRUE(key);
    for (const Catch& caught : catches) {
        SCOPED_TRACE(ToString(caught.feet));
        if (!Player()->ItemsGrabber()->CarryingItem())
            ASSERT_NO_FATAL_FAILURE(Take("item_iron_key"));
        Stand(caught.feet);
        LookAt(caught.looking);
        Player()->Catch(Player()->PlayerCamera()->Transform()->Parent(), {});
        Run(2);
        const Vector3 lies = key->Position();
        EXPECT_FALSE(Player()->ItemsGrabber()->CarryingItem());
        // On the floor, or on what stands on it.
        EXPECT_GT(lies.y, caught.feet.y - 0.05f) << "it lies at " << ToString(lies);
        EXPECT_LT(lies.y, caught.feet.y + 1.2f) << "it lies at " << ToString(lies);
        EXPECT_LT(glm::distance(Maths::Flattened(lies), Maths::Flattened(caught.feet)), 6)
            << "it lies at " << ToString(lies);
        Player()->Free();
        RunFrames(3);
    }
}

TEST_F(ChapterTest, TheTaserFiredWithRDropsTheWardenWhoGetsUpAndSeesAndHearsAgain) {
    StartGame("Easy");
    const Ref<SceneObject> warden = Object("Warden");
    const Ref<IKillable> life = warden->Require<IKillable>();
    const Ref<EnemyWalkerNavigation> walker = warden->Require<EnemyWalkerNavigation>();
    const auto shoot = Resolve<IGameInputControllerManager>()->GameInputController()->ShootWeaponInputView();

    // Taken, it offers the shoot button with its three charges.
    EXPECT_FALSE(shoot->Visible()) << "nothing to shoot with yet";
    Take("item_taser");
    ASSERT_TRUE(RunUntil([&] { return shoot->Visible(); }, 2)) << "the shoot button comes with the taser";
    const Ref<IShootable> taser = ObjectOf(Player()->ItemsGrabber()->CurrentItem())->Require<IShootable>();
    EXPECT_EQ(taser->Bullets(), 3);

    // The Warden a little more than two metres ahead in the hall; R fires.
    walker->MoveToTransformInstant(Object("Zones/Hall/A"));
    Stand({2.5f, 0, 4.3f});
    LookAt(warden->Position() + Vector3(0, 1.1f, 0));
    UserInput::PushKey(Key::R, true);
    RunFrames();
    UserInput::PushKey(Key::R, false);
    ASSERT_TRUE(RunUntil([&] { return warden->Require<IElectrocutable>()->Electrocuted(); }, 1)) << "tased";
    EXPECT_EQ(taser->Bullets(), 2) << "a charge spent";
    ASSERT_TRUE(RunUntil([&] { return !life->IsAlive(); }, 1)) << "down";

    // Down, he does not move; the player slips away upstairs, out of his sight.
    Stand({-12.5f, 3.4f, 16});
    const Vector3 fell = warden->Position();
    Run(5);
    EXPECT_LT(glm::distance(fell, warden->Position()), 0.1f) << "he does not walk while down";
    ASSERT_TRUE(RunUntil([&] { return life->IsAlive() && walker->Walking(); }, 15)) << "he gets up";
    EXPECT_FALSE(warden->Require<IElectrocutable>()->Electrocuted());

    // Up again, he hears a noise near him (a bottle's break is Strong enough for any difficulty), and sees the
    // player who steps in front of him.
    int heard = 0;
    warden->Require<IEnemyListenNoiseAbility>()->OnHearNoise.Subscribe(&listener, [&](Vector3, auto) { ++heard; });
    Resolve<INoiseManager>()->AddNoise(warden->Position() + Vector3(0, 0, 2), NoiseIntensity::Strong);
    EXPECT_TRUE(RunUntil([&] { return heard > 0; }, 2)) << "he hears again";
    // Once he has turned to go and look: his view cone is narrower on Easy than on the other difficulties.
    Run(1);
    const Vector3 ahead = warden->Position() + Maths::Flattened(warden->Forward()) * 2.5f;
    Stand({ahead.x, 0, ahead.z});
    EXPECT_TRUE(RunUntil([&] { return warden->Require<IEnemySeeTarget>()->SeeTarget(); }, 3)) << "and sees again";
}

TEST_F(ChapterTest, TheChaseMusicPlaysWhileTheWardenChasesAndTheAmbientMusicComesBackWhenHeHasLostThePlayer) {
    StartGame("Easy");
    EXPECT_NE(Music::CurrentPlaylist(), "Chase");
    // Face to face with him in the hall, a few steps away and in his light.
    const Ref<SceneObject> warden = Object("Warden");
    const Vector3 ahead = warden->Position() + warden->Forward() * 4.0f;
    Stand({ahead.x, 0, ahead.z});
    LookAt(warden->Position() + Vector3(0, 1.6f, 0));
    ASSERT_TRUE(RunUntil([] { return Music::CurrentPlaylist() == "Chase"; }, 5)) << "seen, and chased";
    // Up in the loft behind its locked door, out of his sight and his reach, until he gives up.
    Stand({12, 3.4f, 5});
    EXPECT_TRUE(RunUntil([] { return Music::CurrentPlaylist() == "Ambient"; }, 120)) << "the night's music again";
    EXPECT_TRUE(Player()->Alive());
}

TEST_F(ChapterTest, TheStoreDoorTellsAnEmptyHandFromAWrongItemAndKeepsTheWrongItemInHand) {
    Begin();
    const auto shown = [](const std::string& line) {
        return Scenes::FindAll<Text>().Any([&](const Ref<Text>& text) { return text->GetText() == line; });
    };
    const auto keys = [] {
        return Scenes::FindAll<IGrabbable>(true)
            .Where([](const Ref<IGrabbable>& item) { return item->ItemIdentifier() == "item_iron_key"; })
            .Count();
    };
    const auto tryTheStore = [&] {
        Stand({-4.45f, 0, 17});
        LookAt({-5, 1.1f, 17});
        ASSERT_TRUE(Aims(Object("Doors/Store/Door")));
        Use();
    };
    ASSERT_NO_FATAL_FAILURE(tryTheStore());
    EXPECT_TRUE(RunUntil([&] { return shown("It is locked. There must be a key somewhere."); }, 1));
    Run(3);

    const Ref<SceneObject> bottle = Object("Bottles/OnTheBarrel");
    ASSERT_NO_FATAL_FAILURE(Approach(bottle, bottle->Position()));
    Use();
    ASSERT_TRUE(RunUntil([&] { return ObjectOf(Player()->ItemsGrabber()->CurrentItem()) == bottle; }, 3));
    const int keysBefore = keys();
    ASSERT_NO_FATAL_FAILURE(tryTheStore());
    EXPECT_TRUE(RunUntil([&] { return shown("This does not fit the lock."); }, 1));
    Run(1);
    EXPECT_FALSE(Door("Doors/Store/Door")->IsOpen());
    EXPECT_EQ(ObjectOf(Player()->ItemsGrabber()->CurrentItem()), bottle) << "a wrong item stays in the hand";
    EXPECT_EQ(keys(), keysBefore) << "telling the key apart makes no spare key";
}

TEST_F(ChapterTest, TheItemsLieElsewhereInOtherGamesButAlwaysBehindWhatOpensThem) {
    std::set<std::pair<int, int>> keyPlaces;
    for (const std::uint64_t seed : {3u, 11u, 29u, 57u}) {
        Random::Seed(seed);
        Begin();
        const auto place = [&](const char* name) { return Item(name)->Position(); };
        const Vector3 key = place("item_iron_key"), jaws = place("item_cutter_jaws"),
                      handles = place("item_cutter_handles");
        keyPlaces.insert({static_cast<int>(std::round(key.x)), static_cast<int>(std::round(key.z))});
        // The key never lies where it opens, nor in the loft; the jaws lie in the store, the handles in the loft.
        EXPECT_FALSE(key.x < -5 && key.z > 10 && key.y < 3) << seed << ": the key is in the store";
        EXPECT_FALSE(key.x > 5 && key.z < 8 && key.y > 3) << seed << ": the key is in the loft";
        EXPECT_TRUE(jaws.x < -5 && jaws.z > 10 && jaws.y < 3) << seed;
        EXPECT_TRUE(handles.x > 5 && handles.z < 8 && handles.y > 3) << seed;
        for (int life = 0; life < 3; ++life) {
            Player()->ForceDeath();
            if (life < 2)
                AwaitNextLife();
        }
        AwaitMenu();
    }
    EXPECT_GT(keyPlaces.size(), 1u) << "the key moves from game to game";
}

} // namespace
} // namespace Testing
