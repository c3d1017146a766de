// The Waterworks as its scene file builds it: whether the Warden can walk everywhere a player can, and where he must
// not follow.

#include "session_world.h"
#include "support/engine_test.h"

#include "ai/api/abilities.h"
#include "app/api/item_assets.h"
#include "cutscenes/api/cutscenes.h"
#include "environment/api/noise.h"
#include "hints/api/hint_save.h"
#include "hints/radar/radars.h"
#include "interaction/api/codes.h"
#include "interaction/api/door_component.h"
#include "interaction/api/items.h"
#include "interaction/api/selection.h"
#include "interaction/api/weapons.h"
#include "interaction/reactions/location_checks.h"
#include "interaction/weapons/syringe.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"
#include "platform/storage/localization.h"
#include "player/api/hands.h"
#include "puzzles/api/items_facade.h"
#include "ui/api/device_keyboard.h"

#include <malloc.h>
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define CREWMOOR_HEAP_FROM_SANITIZER 1
#endif
#endif

namespace Testing {
namespace {

using Tolbarrows::Game::Interaction::InteractableOpenClose;

struct WaterworksTest : EngineTest {
    WaterworksTest() {
        LoadScene("Waterworks");
        // Alone, the level misses the launcher's services; only its shape is looked at here.
        (void)TakeErrors();
    }

    static NavMeshPathStatus Walk(Vector3 from, Vector3 to) {
        NavMeshPath path;
        NavMesh::CalculatePath(from, to, Areas::all, path);
        if (path.Status() == NavMeshPathStatus::PathComplete && glm::distance(path.Corners().Last(), to) > 0.5f)
            return NavMeshPathStatus::PathPartial;
        return path.Status();
    }
    static float Length(const NavMeshPath& path) {
        float length = 0;
        for (int corner = 1; corner < path.Corners().Count(); ++corner)
            length += glm::distance(path.Corners()[corner - 1], path.Corners()[corner]);
        return length;
    }
};

TEST_F(WaterworksTest, TheWardenReachesEveryRoomOnBothFloorsFromTheYard) {
    const Vector3 yard{0, 0, -6};
    const struct {
        const char* room;
        Vector3 at;
    } rooms[] = {
        {"hall", {2, 0, 4}},           {"boiler room", {-8, 0, 4}}, {"workshop", {8, 0, 3}},
        {"office", {9, 0, 11}},        {"corridor", {4, 0, 16}},    {"linen room", {-9, 3.4f, 3}},
        {"quarters", {-11, 3.4f, 14}}, {"gallery", {0, 3.4f, 17}},  {"control room", {9, 3.4f, 13}},
    };
    for (const auto& [room, at] : rooms)
        EXPECT_EQ(Walk(yard, at), NavMeshPathStatus::PathComplete) << room;
}

TEST_F(WaterworksTest, TheStoreAndTheLoftAreShutToHimUntilThePlayerOpensTheirDoors) {
    const Vector3 yard{0, 0, -6}, store{-10, 0, 15}, loft{10, 3.4f, 4}, boilerRoom{-8, 0, 4};
    EXPECT_EQ(Walk(yard, store), NavMeshPathStatus::PathPartial);
    EXPECT_EQ(Walk(yard, loft), NavMeshPathStatus::PathPartial);
    for (const char* door : {"/Doors/Store/Door", "/Doors/Loft/Door"})
        Detach(Get<InteractableOpenClose>(door)->SetOpen(true, false));
    // The frames carve the open leaves; the level's own objects miss their services meanwhile.
    RunFrames(2);
    (void)TakeErrors();
    EXPECT_EQ(Walk(yard, store), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(Walk(yard, loft), NavMeshPathStatus::PathComplete);
    // The store's other door stays barred: from the boiler room he goes round by the corridor.
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(boilerRoom, store, Areas::all, path));
    EXPECT_GT(Length(path), 20);
}

TEST_F(WaterworksTest, TheCrawlSpaceIsTooLowForTheWarden) {
    // Under the workshop's south wall the hole is 0.7 m high: his way from the yard to the workshop goes round by a
    // door, never through the wall.
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({10, 0, -1.2f}, {10, 0, 1.2f}, Areas::all, path));
    EXPECT_GT(Length(path), 10) << "he walks round";
}

// The foreman's way out in the shipped game, used with the use key: the linen room's spyglass over the yard, and the
// gate's padlock.
class ForemansWayTest : public RealSessionTest {
protected:
    void SetUp() override {
        Launch();
        AnswerTheAge();
        StartGame("Easy");
        // Kept where he is put: only his place matters to the glass.
        At("/Warden")->SetActive(false);
    }

    /// In front of the glass, at the eyepiece's height, looking into it.
    void StepUpToTheGlass() {
        Player()->PlayerMovement()->SetCharacterControllerPositionAndRotation({-10, 4.0f, 1.6f}, {0, 180, 0});
        RunFrames(3);
        const Vector3 to =
            At("/Spyglass")->Position() + Vector3(0, 1.1f, 0) - Player()->PlayerCamera()->Transform()->Position();
        const auto movement = Player()->PlayerCamera()->CameraMovement();
        movement->SetDesiredRotation(glm::degrees(std::atan2(to.x, to.z)),
                                     -glm::degrees(std::atan2(to.y, glm::length(Vector2(to.x, to.z)))));
        movement->ForceRotation();
        RunFrames(3);
    }
    float FieldOfView() { return Player()->PlayerCamera()->Camera()->fieldOfView; }
};

// Looked through, the spyglass says whether the Warden is out in the yard, with a narrow view, and the way back leaves
// the player as before.
TEST_F(ForemansWayTest, TheSpyglassSaysWhetherTheWardenIsInTheYardAndTheWayBackRestoresTheView) {
    const struct {
        const char* where;
        Vector3 warden;
        const char* said;
    } cases[] = {
        {"by the yard's rock", {8, 0, -10}, "The Warden is out in the yard."},
        {"in the quarters", {-10, 3.4f, 15}, "Nobody in the yard."},
    };
    const bool fog = Render::Settings().fog;
    for (const auto& [where, warden, said] : cases) {
        SCOPED_TRACE(where);
        At("/Warden")->SetPosition(warden);
        StepUpToTheGlass();
        ASSERT_TRUE(Player()->ItemsSelector()->ItemSelected()) << "the spyglass is aimed at";
        EXPECT_EQ(ObjectOf(Player()->ItemsSelector()->ItemSelected())->Name(), "Spyglass");
        Press(Key::E);
        ASSERT_TRUE(RunUntil([&] { return Shown(said); }, 2));
        EXPECT_EQ(FieldOfView(), 25);
        TapWhenShown("Leave", 3);
        ASSERT_TRUE(RunUntil([&] { return ControlsShown(); }, 3)) << "the walking controls are back";
        EXPECT_EQ(FieldOfView(), 60);
        // The glass's eye is outside the window: the view comes back into the room, to the player's eye.
        EXPECT_LT(
            glm::distance(Player()->PlayerCamera()->Transform()->Position(), Player()->PlayerTransform()->Position()),
            1)
            << ToString(Player()->PlayerCamera()->Transform()->Position());
        EXPECT_EQ(Render::Settings().fog, fog);
        // The line fades before the next look.
        ASSERT_TRUE(RunUntil([&] { return !Shown(said); }, 10));
    }
}

// The small things of the ways out, let go of in the hall, come to rest a step or two off and lie on the floor there: a
// drop is not a throw across the hall, and none of them lodges in a wall or the floor out of the hand's reach.
TEST_F(ForemansWayTest, TheKeysAndTheFuseDroppedComeToRestNearThePlayer) {
    const auto items = Resolve<Tolbarrows::Game::Items::Spawn::IItemsFacade>();
    const auto grabber = Player()->ItemsGrabber();
    // The fuse by its place in the nailed chest, which the hand reaches here without breaking the lid.
    for (const char* item : {"item_iron_key", "/ToolChest/Fuse", "BrassKey"}) {
        SCOPED_TRACE(item);
        // Looking west down the hall, level: several metres of open floor ahead.
        Player()->PlayerMovement()->SetCharacterControllerPositionAndRotation({2.5f, 0.6f, 8}, {0, 270, 0});
        Player()->PlayerCamera()->CameraMovement()->SetDesiredRotation(270, 0);
        Player()->PlayerCamera()->CameraMovement()->ForceRotation();
        RunFrames(3);
        const Ref<SceneObject> found = item[0] == '/' ? At(item) : items->GetGameplayItem(item, true, true);
        ASSERT_TRUE(found);
        Await(grabber->GrabItem(found->Require<Tolbarrows::Game::Interaction::IGrabbable>(), {}));
        RunFrames(3);
        ASSERT_TRUE(grabber->CarryingItem());
        Await(grabber->DropItem());
        Run(3);
        const Vector3 feet = Player()->PlayerTransform()->Position() - Vector3(0, 0.6f, 0);
        EXPECT_LT(glm::distance(Maths::Flattened(found->Position()), Maths::Flattened(feet)), 2.5f)
            << ToString(found->Position());
        EXPECT_NEAR(found->Position().y, 0.03f, 0.05f) << ToString(found->Position());
    }
}

// The gate's padlock on the foreman's way: the chain takes the cutters as before or the foreman's brass key, and
// refuses anything else as it always did.
TEST_F(ForemansWayTest, TheChainRefusesAnEmptyHandAndAWrongItemAndTheBrassKeyUnlocksIt) {
    const auto items = Resolve<Tolbarrows::Game::Items::Spawn::IItemsFacade>();
    const auto grabber = Player()->ItemsGrabber();
    const auto hold = [&](const char* item) {
        if (grabber->CurrentItem())
            Await(grabber->DropItem());
        const Ref<SceneObject> found = items->GetGameplayItem(item, true, true);
        ASSERT_TRUE(found) << item;
        Await(grabber->GrabItem(found->Require<Tolbarrows::Game::Interaction::IGrabbable>(), {}));
        RunFrames(3);
    };
    const auto useTheChain = [&] {
        Player()->PlayerMovement()->SetCharacterControllerPositionAndRotation({0, 0.6f, -12.9f}, {0, 180, 0});
        RunFrames(3);
        const Vector3 to = At("/Gate/Chain")->Position() - Player()->PlayerCamera()->Transform()->Position();
        const auto movement = Player()->PlayerCamera()->CameraMovement();
        movement->SetDesiredRotation(glm::degrees(std::atan2(to.x, to.z)),
                                     -glm::degrees(std::atan2(to.y, glm::length(Vector2(to.x, to.z)))));
        movement->ForceRotation();
        RunFrames(3);
        ASSERT_TRUE(Player()->ItemsSelector()->ItemSelected());
        ASSERT_EQ(ObjectOf(Player()->ItemsSelector()->ItemSelected())->Name(), "Chain");
        Press(Key::E);
    };
    useTheChain();
    EXPECT_TRUE(RunUntil([] { return Shown("It needs cutting."); }, 2)) << "an empty hand";
    hold("item_iron_key");
    useTheChain();
    EXPECT_TRUE(RunUntil([] { return Shown("That will not cut through the chain."); }, 2)) << "the iron key";
    EXPECT_TRUE(At("/Gate/Chain")->ActiveInHierarchy());

    hold("BrassKey");
    useTheChain();
    EXPECT_TRUE(RunUntil([&] { return !At("/Gate/Chain")->ActiveInHierarchy(); }, 2)) << "unlocked";
    EXPECT_FALSE(grabber->CurrentItem()) << "the brass key stays in the padlock";
    EXPECT_TRUE(RunUntil([&] { return Get<InteractableOpenClose>("/Gate/West")->Enabled(); }, 1))
        << "the leaves are free";
}

// The five tallies, walked into one after another, count on the message line; the fifth opens the foreman's locker,
// which before that tells what it wants.
TEST_F(ForemansWayTest, TheTalliesCountUpAndTheFifthOpensTheForemansLocker) {
    const auto door = Get<InteractableOpenClose>("/ForemansLocker/Door");
    const auto useTheLocker = [&] {
        Player()->PlayerMovement()->SetCharacterControllerPositionAndRotation({-7.1f, 4.0f, 14.5f}, {0, 90, 0});
        RunFrames(3);
        const Vector3 to = door->Owner().Require<Collider>()->WorldBounds().Center() -
                           Player()->PlayerCamera()->Transform()->Position();
        const auto movement = Player()->PlayerCamera()->CameraMovement();
        movement->SetDesiredRotation(glm::degrees(std::atan2(to.x, to.z)),
                                     -glm::degrees(std::atan2(to.y, glm::length(Vector2(to.x, to.z)))));
        movement->ForceRotation();
        RunFrames(3);
        ASSERT_TRUE(Player()->ItemsSelector()->ItemSelected());
        ASSERT_EQ(ObjectOf(Player()->ItemsSelector()->ItemSelected()), &door->Owner());
        Press(Key::E);
    };
    useTheLocker();
    EXPECT_TRUE(RunUntil([] { return Shown("Five brass tallies would open it"); }, 2));
    EXPECT_FALSE(door->IsOpen());

    const char* tallies[] = {"Hall", "BoilerRoom", "Corridor", "Gallery", "LinenRoom"};
    for (int found = 1; found <= 5; ++found) {
        const Ref<SceneObject> tally = At(std::string("/Tallies/") + tallies[found - 1]);
        const Vector3 at = tally->Position();
        Player()->PlayerMovement()->SetCharacterControllerPositionAndRotation({at.x, at.y >= 3.3f ? 4.0f : 0.6f, at.z},
                                                                              {0, 0, 0});
        const std::string count = "Tallies " + std::to_string(found) + "/5";
        ASSERT_TRUE(RunUntil([&] { return !tally->ActiveInHierarchy(); }, 2)) << tallies[found - 1] << " is taken";
        if (found < 5)
            EXPECT_TRUE(RunUntil([&] { return Shown(count); }, 1)) << count;
    }
    EXPECT_TRUE(RunUntil([] { return Shown("All five tallies."); }, 1));
    useTheLocker();
    EXPECT_TRUE(RunUntil([&] { return door->IsOpen(); }, 2));
}

// The foreman's diary plays its night over the yard and, the first time only, reveals the detector's page of the hint
// book; the game plays on when the cutscene is skipped.
TEST_F(ForemansWayTest, TheDiaryPlaysItsCutsceneAndRevealsTheDetectorsHintOnce) {
    const auto hints = Resolve<Tolbarrows::Game::Hints::IHintsMediator>()->SaveLoad();
    const auto detectorPage = [&] {
        const auto entry =
            hints->GetItem(Content::Load<Tolbarrows::Game::Data::ItemDataAsset>("data/hints/book#MetalDetector"));
        return dynamic_cast<Tolbarrows::Game::Hints::HintSaveItemData&>(*entry).info.dscUnlocked;
    };
    ASSERT_FALSE(detectorPage());
    for (int reading = 0; reading < 2; ++reading) {
        SCOPED_TRACE(reading);
        Player()->PlayerMovement()->SetCharacterControllerPositionAndRotation({11.3f, 0.6f, 12.7f}, {0, 180, 0});
        RunFrames(3);
        const Vector3 to = At("/ForemansDiary")->Position() - Player()->PlayerCamera()->Transform()->Position();
        const auto movement = Player()->PlayerCamera()->CameraMovement();
        movement->SetDesiredRotation(glm::degrees(std::atan2(to.x, to.z)),
                                     -glm::degrees(std::atan2(to.y, glm::length(Vector2(to.x, to.z)))));
        movement->ForceRotation();
        RunFrames(3);
        ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Player()->ItemsSelector()->ItemSelected()); }, 2));
        ASSERT_EQ(ObjectOf(Player()->ItemsSelector()->ItemSelected())->Name(), "ForemansDiary");
        Press(Key::E);
        if (reading == 0)
            EXPECT_TRUE(RunUntil([] { return Shown("which the five tallies open"); }, 2)) << "the detector's page";
        ASSERT_TRUE(RunUntil([] { return Shown("I lock my detector away"); }, 5)) << "the first line of the diary";
        TapWhenShown("Skip", 5);
        ASSERT_TRUE(RunUntil([&] { return ControlsShown(); }, 5));
        EXPECT_TRUE(detectorPage());
        // The curtain lifts from the game for a moment after the skip.
        Run(2);
        if (reading == 1)
            EXPECT_FALSE(Shown("which the five tallies open")) << "revealed once";
    }
}

// The diary's scene holds the view, and the player cannot see or flee while it plays: the Warden, a step behind the
// reader, waits for its end, and catches only once the game is given back.
TEST_F(ForemansWayTest, NoCatchWhileTheDiarysSceneHoldsTheView) {
    At("/Warden")->SetActive(true);
    Player()->PlayerMovement()->SetCharacterControllerPositionAndRotation({11.3f, 0.6f, 12.7f}, {0, 180, 0});
    RunFrames(3);
    LookAt(At("/ForemansDiary")->Position());
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Player()->ItemsSelector()->ItemSelected()); }, 2));
    Press(Key::E);
    ASSERT_TRUE(RunUntil([] { return Shown("I lock my detector away"); }, 5)) << "the first line of the diary";
    const Vector3 feet = Player()->PlayerTransform()->Position();
    At("/Warden")->SetPosition({feet.x, 0, feet.z + 1.1f});
    const Ref<Tolbarrows::Game::Cutscenes::ICutsceneManager> cutscenes =
        Scenes::Find<Tolbarrows::Game::Cutscenes::ICutsceneManager>();
    ASSERT_TRUE(cutscenes);
    while (cutscenes->IsPlaying()) {
        Run(0.5f);
        ASSERT_EQ(deaths, 0) << "caught during the scene";
    }
    ASSERT_TRUE(RunUntil([&] { return deaths == 1; }, 20)) << "he is there when the game comes back";
    EXPECT_TRUE(RunUntil([&] { return Shown("The Warden caught you."); }, 10)) << "the caught screen says so";
    TakeErrors();
}

// ---- the control room's power and the steam lure, played by the keys on the shipped level ----

using Tolbarrows::Game::Environment::Noise::INoiseManager;
using Tolbarrows::Game::Environment::Noise::NoiseIntensity;
using Tolbarrows::Game::IA::Enemy::IEnemyListenNoiseAbility;
using Tolbarrows::Game::Interaction::CheckRotationStateOnInteract;

class StationMachineryTest : public RealSessionTest {
protected:
    void SetUp() override {
        Launch();
        AnswerTheAge();
        StartGame("Easy");
        ASSERT_EQ(level, "Waterworks");
        Resolve<INoiseManager>()->OnNoise.Subscribe(&listener, [this](Vector3 at, auto, NoiseIntensity intensity) {
            if (intensity >= NoiseIntensity::Strong)
                strongNoises.push_back(at);
        });
    }

    void Approach(const Ref<SceneObject>& target, Vector3 at) { RealSessionTest::Approach(target, at, {0.6f, 0.9f}); }
    void Press(Key key) { RealSessionTest::Press(key, 3); }
    /// Aims at the target and presses E.
    void UseOn(const Ref<SceneObject>& target, Vector3 at) {
        ASSERT_NO_FATAL_FAILURE(Approach(target, at));
        Press(Key::E);
    }
    Ref<SceneObject> Held() {
        const auto item = Player()->ItemsGrabber()->CurrentItem();
        return item ? ObjectOf(item) : nullptr;
    }
    bool Achieved(const char* event) {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(event)->Achieved();
    }
    bool HeardStrongNear(Vector3 place) {
        for (const Vector3& at : strongNoises)
            if (glm::distance(at, place) < 1.5f)
                return true;
        return false;
    }

    /// Searches the store's tea chests until the grease gun shows on one of them, and takes it.
    void TakeTheGreaseGun() {
        Ref<SceneObject> gun;
        int straw = 0;
        for (const char* chest : {"TeaChests/West", "TeaChests/Middle", "TeaChests/North"}) {
            const Ref<SceneObject> place = Object(chest);
            ASSERT_NO_FATAL_FAILURE(UseOn(place, place->Position() + Vector3(0, -0.1f, 0)));
            Run(0.5f);
            for (const Ref<Tolbarrows::Game::Interaction::IGrabbable>& item :
                 Scenes::FindAll<Tolbarrows::Game::Interaction::IGrabbable>())
                if (ObjectOf(item)->Name() == "GreaseGun" && ObjectOf(item)->ActiveInHierarchy() &&
                    glm::distance(ObjectOf(item)->Position(), place->Position()) < 0.5f)
                    gun = ObjectOf(item);
            if (gun)
                break;
            EXPECT_TRUE(Shown("Only straw.")) << chest;
            ++straw;
            Run(2.5f);
        }
        ASSERT_TRUE(gun) << "no chest held the grease gun";
        EXPECT_LE(straw, 2);
        Run(1);
        ASSERT_NO_FATAL_FAILURE(UseOn(gun, gun->Position()));
        ASSERT_TRUE(RunUntil([&] { return Held() == gun; }, 3)) << "the grease gun is in the hand";
    }
    void Fill(const char* at) {
        const Ref<SceneObject> source = Object(at);
        ASSERT_NO_FATAL_FAILURE(UseOn(source, source->Find<Collider>()->WorldBounds().Center()));
        Run(0.5f);
    }
    /// Turns the steam cock until it stands towards the whistle, or one position on from it.
    void SetTheCock(bool toWhistle) {
        const Ref<SceneObject> cock = Object("SteamValve/Cock");
        const auto position = [&] { return cock->Require<CheckRotationStateOnInteract>()->CurrentID(); };
        // A cock that starts towards the whistle has achieved nothing yet: only a turn onto it does.
        for (int turn = 0; turn < 4 && (Achieved("CockToWhistle") != toWhistle || (position() == 0) != toWhistle);
             ++turn) {
            ASSERT_NO_FATAL_FAILURE(UseOn(cock, cock->Find<Collider>()->WorldBounds().Center()));
            Run(0.5f);
        }
        ASSERT_EQ(Achieved("CockToWhistle"), toWhistle);
        EXPECT_EQ(position() == 0, toWhistle);
    }
    const Vector3 wheelAt{3.46f, 1.05f, 1.2f};
    /// A use on the freed wheel, held in the aim for so long.
    void TurnTheWheel(float seconds) {
        ASSERT_NO_FATAL_FAILURE(UseOn(Object("SteamValve/Wheel"), wheelAt));
        Run(seconds);
        LookAt({0, 1.5f, 7});
    }

    /// With CREWMOOR_SCREENSHOTS set, what the player sees is kept there to look at.
    static void Keep(const std::string& what) { KeepScreenshot("machinery-" + what); }
    static bool KeypadScreenUp() {
        for (const Ref<Button>& button : Scenes::FindAll<Button>())
            if (button->Owner().Name() == "Up" && button->Owner().Parent() &&
                button->Owner().Parent()->Name() == "Wheel0" && button->Owner().ActiveInHierarchy())
                return true;
        return false;
    }

    std::vector<Vector3> strongNoises;
};

TEST_F(StationMachineryTest, TheKeypadIsDeadUntilTheFuseFromTheNailedChestIsInTheFuseBox) {
    At("/Warden")->SetActive(false);
    const Ref<SceneObject> keypad = Object("LoftKeypad");
    // The dead keypad says what it wants where the player looks, in either language: the fuse box, not only power.
    ASSERT_NO_FATAL_FAILURE(UseOn(keypad, keypad->Position()));
    EXPECT_TRUE(RunUntil([] { return Shown("the fuse box on this room's east wall has no fuse"); }, 2))
        << "the keypad says why";
    Run(4);
    Localization::SetLanguage("Spanish");
    ASSERT_NO_FATAL_FAILURE(UseOn(keypad, keypad->Position()));
    EXPECT_TRUE(RunUntil([] { return Shown("a la caja de fusibles de la pared este de esta sala le falta"); }, 2));
    Localization::SetLanguage("English");
    Run(4);

    // Two blows only make the boards creak; the third breaks them off and frees the fuse.
    const Ref<SceneObject> chest = Object("ToolChest");
    const Ref<SceneObject> fuse = Object("ToolChest/Fuse");
    // Each blow shows that it did something, to a player who cannot hear the creak: the boards jump, and a line says
    // that they give.
    const Ref<SceneObject> lid = Object("ToolChest/Planks");
    for (int blow = 1; blow <= 3; ++blow) {
        ASSERT_NO_FATAL_FAILURE(UseOn(chest, chest->Position() + Vector3(0, 0.6f, 0)));
        float highest = 0;
        for (int frame = 0; frame < 20 && blow < 3; ++frame) {
            RunFrames();
            highest = std::max(highest, lid->LocalPosition().y);
        }
        if (blow < 3) {
            EXPECT_GT(highest, 0.82f) << "the lid's boards jump at blow " << blow;
            EXPECT_TRUE(Shown("creak")) << "blow " << blow;
        }
        Run(1);
        EXPECT_EQ(chest->Find<Collider>()->IsEnabled(), blow < 3) << "blow " << blow;
        if (blow < 3)
            EXPECT_NEAR(lid->LocalPosition().y, 0.8f, 0.001f) << "and settle back";
    }
    ASSERT_NO_FATAL_FAILURE(UseOn(fuse, fuse->Position()));
    ASSERT_TRUE(RunUntil([&] { return Held() == fuse; }, 3)) << "the fuse is in the hand";

    const Ref<SceneObject> fuseBox = Object("Power/FuseBox");
    const Ref<SceneObject> roomLight = Object("Lamps/ControlLight"), emergency = Object("Power/Emergency");
    EXPECT_FALSE(roomLight->ActiveSelf());
    ASSERT_NO_FATAL_FAILURE(UseOn(fuseBox, fuseBox->Position() + Vector3(0, 0.3f, 0)));
    Run(1.5f);
    EXPECT_TRUE(Achieved("PowerOn"));
    EXPECT_TRUE(roomLight->ActiveSelf()) << "the room is lit";
    EXPECT_FALSE(emergency->ActiveSelf());
    ASSERT_NO_FATAL_FAILURE(UseOn(keypad, keypad->Position()));
    EXPECT_TRUE(RunUntil([] { return KeypadScreenUp(); }, 3)) << "the keypad shows its screen";
    TapWhenShown("Cancel");
    Run(1);

    // Taken out again, the fuse darkens the room and the keypad is dead once more.
    ASSERT_NO_FATAL_FAILURE(UseOn(fuseBox, fuseBox->Position() + Vector3(0, 0.3f, 0)));
    ASSERT_TRUE(RunUntil([&] { return Held() == fuse; }, 3)) << "the fuse is back in the hand";
    Run(1.5f);
    EXPECT_FALSE(Achieved("PowerOn"));
    EXPECT_FALSE(roomLight->ActiveSelf());
    EXPECT_TRUE(emergency->ActiveSelf());
    ASSERT_NO_FATAL_FAILURE(UseOn(keypad, keypad->Position()));
    EXPECT_TRUE(RunUntil([] { return Shown("has no fuse"); }, 2));
    EXPECT_FALSE(KeypadScreenUp());
}

// The README's reach: a usable thing on the wall is offered from about 2 m, standing on the floor before it, as it
// is close up.
TEST_F(StationMachineryTest, UsablesOnTheWallAreOfferedFromAboutTwoMetres) {
    At("/Warden")->SetActive(false);
    for (const char* name : {"LoftKeypad", "Power/FuseBox"}) {
        const Ref<SceneObject> usable = Object(name);
        for (const float away : {0.7f, 1.5f, 2.0f}) {
            SCOPED_TRACE(std::string(name) + " from " + std::to_string(away) + " m");
            ASSERT_NO_FATAL_FAILURE(RealSessionTest::Approach(usable, usable->Position(), {away}));
            EXPECT_TRUE(Aims(usable));
        }
    }
}

// The radar's arrow says a target is on the other floor, as the hint book's "Control room ↑" does: the loft's keypad
// and the fuse box from the office below, the workshop's locker from the control room above, and neither from its own
// floor; the path radar's readout as the book's radar's.
TEST_F(StationMachineryTest, TheRadarsArrowPointsToTheOtherFloor) {
    At("/Warden")->SetActive(false);
    // The hint book's two radars, not the route widget's, which are radars too.
    for (const Ref<Tolbarrows::Data::Progression::Cheat::BasicRadarManager>& radar :
         {Ref<Tolbarrows::Data::Progression::Cheat::BasicRadarManager>(
              Object("Radars")->Require<Tolbarrows::Data::Progression::Cheat::RadarManager>()),
          Ref<Tolbarrows::Data::Progression::Cheat::BasicRadarManager>(
              Object("Radars")->Require<Tolbarrows::Data::Progression::Cheat::AdvancedRadarManager>())}) {
        ASSERT_TRUE(radar);
        SCOPED_TRACE(radar->DebugName());
        const auto arrow = [] {
            for (const Ref<Image>& image : Scenes::FindAll<Image>())
                if (image->Owner().Name() == "Arrow" && image->Owner().Parent() && image->Owner().ActiveInHierarchy() &&
                    image->IsEnabled())
                    return image->GetSprite() ? image->GetSprite()->AssetPath() : std::string("?");
            return std::string();
        };
        const struct {
            Vector3 feet;
            const char* target;
            const char* expected;
        } cases[] = {
            {{10, 0, 7.4f}, "puzzle_loft_keypad", "up"},         {{13, 3.4f, 10.5f}, "puzzle_loft_keypad", ""},
            {{11.5f, 0, 10}, "puzzle_control_power", "up"},      {{13, 3.4f, 10.5f}, "puzzle_control_power", ""},
            {{13, 3.4f, 10.5f}, "puzzle_hiding_places", "down"}, {{10, 0, 7.4f}, "puzzle_hiding_places", ""}};
        for (const auto& [feet, target, expected] : cases) {
            SCOPED_TRACE(std::string(target) + " from " + ToString(feet));
            Stand(feet);
            radar->RadarRequested(target, true);
            Run(0.5f);
            const std::string shown = arrow();
            if (*expected)
                EXPECT_NE(shown.find(std::string("arrow_") + expected), std::string::npos) << shown;
            else
                EXPECT_EQ(shown, "");
            radar->RadarRequested(target, false);
            Run(0.2f);
        }
    }
}

// Oil frees the seized wheel, grease does not; a turn let go early knocks; a full one sends the steam to the whistle
// or, with the cock wrong, out beside the player.
TEST_F(StationMachineryTest, OilFreesTheValveAndAFullTurnBlowsTheWhistleOrVentsWhereTheCockSendsTheSteam) {
    At("/Warden")->SetActive(false);
    const Ref<SceneObject> seized = Object("SteamValve/Seized");
    ASSERT_NO_FATAL_FAILURE(UseOn(seized, wheelAt));
    EXPECT_TRUE(RunUntil([] { return Shown("rusted solid"); }, 2)) << "with nothing in hand";
    Run(3);
    ASSERT_NO_FATAL_FAILURE(TakeTheGreaseGun());
    ASSERT_NO_FATAL_FAILURE(Fill("Lubricants/GreasePot"));
    EXPECT_TRUE(Achieved("GreaseInHand"));
    ASSERT_NO_FATAL_FAILURE(UseOn(seized, wheelAt));
    Run(1);
    EXPECT_FALSE(Achieved("ValveFreed")) << "grease will not do";
    Run(3);
    ASSERT_NO_FATAL_FAILURE(Fill("Lubricants/OilDrum"));
    EXPECT_TRUE(Achieved("OilInHand"));
    EXPECT_FALSE(Achieved("GreaseInHand"));
    ASSERT_NO_FATAL_FAILURE(UseOn(seized, wheelAt));
    Run(1);
    EXPECT_TRUE(Achieved("ValveFreed"));
    EXPECT_EQ(Held()->Require<Tolbarrows::Game::Interaction::Syringe>()->Charges(), 1) << "a charge went into it";
    EXPECT_FALSE(seized->ActiveSelf());
    ASSERT_TRUE(Object("SteamValve/Wheel")->ActiveSelf());

    // The shriek is heard from the floor beneath the whistle.
    const Vector3 whistle = Object("Whistle/Floor")->Position(), vent = Object("SteamValve/Vent")->Position();
    ASSERT_NO_FATAL_FAILURE(SetTheCock(false));
    ASSERT_NO_FATAL_FAILURE(UseOn(Object("SteamValve/Wheel"), wheelAt));
    Run(1.5f);
    Keep("wheel-turning");
    LookAt({0, 1.5f, 7});
    EXPECT_TRUE(RunUntil([] { return Shown("knock"); }, 1)) << "let go early, the valve knocks";
    Run(4);
    EXPECT_TRUE(strongNoises.empty());

    ASSERT_NO_FATAL_FAILURE(UseOn(Object("SteamValve/Wheel"), wheelAt));
    Run(3.6f);
    Keep("steam-vents");
    Run(3);
    EXPECT_TRUE(HeardStrongNear(vent)) << "the cock wrong, the steam vents at the valve";
    EXPECT_FALSE(HeardStrongNear(whistle));

    strongNoises.clear();
    ASSERT_NO_FATAL_FAILURE(SetTheCock(true));
    ASSERT_NO_FATAL_FAILURE(TurnTheWheel(3.4f));
    Run(1);
    EXPECT_FALSE(HeardStrongNear(whistle)) << "not before 2 s";
    Run(2);
    EXPECT_TRUE(HeardStrongNear(whistle)) << "the whistle shrieks in the boiler room";
    Stand({-8.4f, 0, 7.5f});
    LookAt(Object("Whistle")->Position());
    Keep("whistle");
    EXPECT_FALSE(HeardStrongNear(vent));
}

TEST_F(StationMachineryTest, TheValveLureDrawsTheWardenToTheBoilerRoom) {
    // A draw in which he hears it from the quarters, and his way down passes the table where he takes his supper.
    Random::Seed(6);
    ASSERT_NO_FATAL_FAILURE(TakeTheGreaseGun());
    ASSERT_NO_FATAL_FAILURE(Fill("Lubricants/OilDrum"));
    ASSERT_NO_FATAL_FAILURE(UseOn(Object("SteamValve/Seized"), wheelAt));
    Run(1);
    ASSERT_TRUE(Achieved("ValveFreed"));
    ASSERT_NO_FATAL_FAILURE(SetTheCock(true));
    // Out of his way in the shut loft, past the first rounds of a life, which keep him to the yard, the hall and the
    // workshop for 90 s on Easy.
    Stand({10, 3.4f, 4});
    Run(85);
    const Ref<SceneObject> warden = Object("Warden");
    const Vector3 whistle = Object("Whistle/Floor")->Position();
    // Only the whistle counts: the wheel's squeal, heard too when he is near, is another noise.
    std::vector<Vector3> heard;
    warden->Require<IEnemyListenNoiseAbility>()->OnHearNoise.Subscribe(&listener, [&](Vector3 at, auto) {
        if (glm::distance(at, whistle) < 1.5f)
            heard.push_back(at);
    });
    const auto inBoilerRoom = [&] {
        const Vector3 at = warden->Position();
        return at.x > -15 && at.x < -5 && at.z > 0 && at.z < 10 && at.y < 2;
    };
    // The whistle carries as far as his ears do. The valve is turned while he is within that reach, elsewhere than
    // the boiler room and away from the valve, until he is still near enough to hear it when it shrieks.
    for (int turn = 0; turn < 12 && heard.empty(); ++turn) {
        ASSERT_TRUE(RunUntil(
            [&] {
                return glm::distance(warden->Position(), whistle) < 7 && !inBoilerRoom() &&
                       glm::distance(warden->Position(), wheelAt) > 6;
            },
            300))
            << "he never came near; he is at " << ToString(warden->Position());
        ASSERT_NO_FATAL_FAILURE(UseOn(Object("SteamValve/Wheel"), wheelAt));
        Run(3.4f);
        Stand({10, 3.4f, 4});
        ASSERT_TRUE(RunUntil([&] { return HeardStrongNear(whistle); }, 4)) << "the whistle shrieks";
        strongNoises.clear();
        Run(0.5f);
    }
    ASSERT_FALSE(heard.empty()) << "he never heard the whistle";
    // Heard from the quarters above, his way down is through the linen room and the stairs.
    EXPECT_TRUE(RunUntil(inBoilerRoom, 60)) << "he went to see; he is at " << ToString(warden->Position());
}

// The side ways of the Waterworks played from the launcher by the keys a player presses: the catapult and the bell,
// the store's vent and the loft's roof hatch. The pump panel and the engine are in machinery_engine_test.

using Tolbarrows::Game::Environment::Noise::INoiseManager;
using Tolbarrows::Game::Environment::Noise::NoiseIntensity;
using Tolbarrows::Game::Interaction::ISelectable;
using Tolbarrows::Game::Interaction::IShootable;

class SideWaysTest : public RealSessionTest {
protected:
    void SetUp() override {
        Launch();
        AnswerTheAge();
    }
    /// A game on Easy with the Warden sent away, and every noise heard written down.
    void Begin() {
        StartGame("Easy");
        ASSERT_EQ(level, "Waterworks");
        At("/Warden")->SetActive(false);
        noises.clear();
        Resolve<INoiseManager>()->OnNoise.Subscribe(
            &listener, [this](Vector3 at, auto, NoiseIntensity intensity) { noises.push_back({at, intensity}); });
    }

    using RealSessionTest::Aims;
    bool Aims(std::string_view path) { return Aims(At(path)); }
    /// Stands there, looks at the point and uses what is aimed at with E.
    void UseFrom(Vector3 feet, Vector3 point, std::string_view path) {
        Stand(feet);
        LookAt(point);
        const Ref<ISelectable> selected = Player()->ItemsSelector()->ItemSelected();
        ASSERT_TRUE(Aims(path)) << path << " is not aimed at, but "
                                << (selected ? ObjectOf(selected)->Path() : "nothing") << " from "
                                << ToString(Player()->PlayerCamera()->Transform()->Position()) << " standing "
                                << Player()->IsStanding() << " at " << ToString(At(path)->Position());
        Press(Key::E);
    }
    Vector3 Feet() { return Player()->PlayerTransform()->Position() - Vector3(0, 0.6f, 0); }
    /// With CREWMOOR_SCREENSHOTS set, what the player sees now is kept there under this name, to look at.
    static void Keep(const std::string& name) { KeepScreenshot(name); }
    /// Walks forward with W for a second: how far the player got.
    float WalkASecond() {
        const Vector3 from = Feet();
        UserInput::PushKey(Key::W, true);
        Run(1);
        UserInput::PushKey(Key::W, false);
        RunFrames(2);
        return glm::distance(Maths::Flattened(Feet()), Maths::Flattened(from));
    }

    int Strong() { return static_cast<int>(std::ranges::count(noises, NoiseIntensity::Strong, &Noise::intensity)); }
    Vector3 StrongAt() {
        const auto strong = std::ranges::find(noises, NoiseIntensity::Strong, &Noise::intensity);
        return strong == noises.end() ? Vector3(1000) : strong->at;
    }

    /// Takes the catapult from the quarters' table; in the hand it is no longer at the top of the level.
    void TakeTheCatapult() {
        catapult = At("/Catapult")->Require<IShootable>();
        // A life that begins in the quarters begins crouching, below the table's top.
        if (!Player()->IsStanding()) {
            Press(Key::C);
            ASSERT_TRUE(RunUntil([&] { return Player()->IsStanding(); }, 2)) << "the player does not stand up";
        }
        UseFrom({-6.55f, 3.4f, 11.75f}, At("/Catapult")->Position(), "/Catapult");
        ASSERT_TRUE(RunUntil([&] { return Player()->ItemsGrabber()->CarryingItem(); }, 3)) << "not taken";
        Run(0.5f);
    }
    Ref<IShootable> catapult;

    struct Noise {
        Vector3 at;
        NoiseIntensity intensity;
    };
    std::vector<Noise> noises;
};

TEST_F(SideWaysTest, APebbleFromTheCatapultRingsTheBellAndTurnsTheVane) {
    Begin();
    ASSERT_NO_FATAL_FAILURE(TakeTheCatapult());
    EXPECT_EQ(catapult->Bullets(), 5);

    // From the yard, 5 m out from the station's front wall.
    const Vector3 bell = At("/YardBell")->Position() + Vector3(0, -0.15f, -0.3f);
    Stand({bell.x + 1, 0, -5});
    LookAt(bell);
    Keep("yard-bell");
    Press(Key::R);
    ASSERT_TRUE(RunUntil([&] { return Strong() > 0; }, 2)) << "the bell did not ring";
    EXPECT_LT(glm::distance(StrongAt(), At("/YardBell")->Position()), 0.01f) << "the noise is at the bell";
    EXPECT_EQ(catapult->Bullets(), 4);
    int headings = 0;
    for (const Ref<SceneObject>& vane : At("/Weathervane")->Children())
        headings += vane->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(headings, 1) << "the vane shows one heading";

    // A pebble that misses makes no more than a small noise where it lands.
    LookAt({bell.x + 6, 0, -1});
    Run(1);
    Press(Key::R);
    Run(2);
    EXPECT_EQ(Strong(), 1);
    EXPECT_EQ(catapult->Bullets(), 3);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

TEST_F(SideWaysTest, TheStoresVentAndTheLoftsRoofHatchLeadOut) {
    Begin();
    // Through the vent, crouching, into the boiler room; then the player walks and looks again.
    Stand({-13.2f, 0, 12});
    LookAt({-13.2f, 0.4f, 10.2f});
    Keep("store-vent");
    UseFrom({-13.2f, 0, 11.1f}, {-13.2f, 0.4f, 10.2f}, "/StoreVent");
    // The boiler room lies south of the store's wall at z 10, west of the hall.
    const auto inTheBoilerRoom = [&] { return Feet().z < 9.5f && Feet().x > -15 && Feet().x < -11 && Feet().y < 1; };
    ASSERT_TRUE(RunUntil(inTheBoilerRoom, 4)) << "still at " << ToString(Feet());
    Run(1);
    EXPECT_TRUE(inTheBoilerRoom()) << "at " << ToString(Feet());
    EXPECT_GT(WalkASecond(), 0.5f) << "the player walks on";
    Press(Key::C);
    ASSERT_TRUE(RunUntil([&] { return Player()->IsStanding(); }, 2)) << "the player stands up again";

    // Up the loft's ladder and through its hatch, down behind the barrow in the yard.
    Stand({12, 3.4f, 2.2f});
    LookAt({12, 5.6f, 0.3f});
    Keep("loft-ladder");
    UseFrom({12, 3.4f, 1.1f}, {12, 4.4f, 0.1f}, "/RoofHatch");
    const Vector3 landing = At("/RoofHatch/BehindTheBarrow")->Position() - Vector3(0, 0.6f, 0);
    ASSERT_TRUE(RunUntil([&] { return glm::distance(Feet(), landing) < 0.3f; }, 5)) << "at " << ToString(Feet());
    Run(2);
    EXPECT_LT(glm::distance(Maths::Flattened(Feet()), Maths::Flattened(landing)), 0.3f);
    Keep("behind-the-barrow");
    EXPECT_GT(WalkASecond(), 0.5f) << "the player walks on in the yard";
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

TEST_F(SideWaysTest, TheVisitorsBookTakesASignatureAndTheNoticeGoesOverTheCrouch) {
    Begin();
    using Tolbarrows::Views::IDeviceKeyboard;
    using Tolbarrows::Views::KeyboardStatus;
    const auto open = [] {
        for (const Ref<IDeviceKeyboard>& keyboard : Scenes::FindAll<IDeviceKeyboard>())
            if (keyboard->Status() == KeyboardStatus::Visible)
                return keyboard;
        return Ref<IDeviceKeyboard>();
    };
    UseFrom({14.4f, 0, 12.6f}, {14.4f, 0.82f, 13.4f}, "/VisitorsBook/Book");
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(open()); }, 2)) << "no keyboard";
    const Ref<IDeviceKeyboard> keyboard = open();
    Run(0.5f);
    Keep("visitors-book");
    UserInput::PushText("Ada");
    RunFrames(2);
    Press(Key::Return);
    EXPECT_TRUE(RunUntil([&] { return keyboard->Status() == KeyboardStatus::Done; }, 2));
    EXPECT_EQ(keyboard->Text(), "Ada");
    EXPECT_GT(WalkASecond(), 0.5f) << "the player walks on after signing";

    // The notice: its line, and the crouch button to press, which the player does.
    UseFrom({4, 0, 19.1f}, {4, 1.5f, 19.84f}, "/CrouchNotice");
    EXPECT_TRUE(RunUntil([] { return Shown("MIND YOUR HEAD"); }, 2));
    Keep("crouch-notice");
    ASSERT_TRUE(Player()->IsStanding());
    Press(Key::C);
    EXPECT_TRUE(RunUntil([&] { return !Player()->IsStanding(); }, 2));
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

/// The heap in use: the sanitizer's count of live allocations, or the allocator's.
double HeapMegabytes() {
#ifdef CREWMOOR_HEAP_FROM_SANITIZER
    return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024 * 1024);
#else
    return static_cast<double>(mallinfo2().uordblks) / (1024 * 1024);
#endif
}

TEST_F(SideWaysTest, GamesOfShootingPebblesLeaveNoMemoryBehind) {
    std::vector<double> heap;
    for (int game = 1; game <= 20; ++game) {
        SCOPED_TRACE(Format("game {0}", game));
        ASSERT_NO_FATAL_FAILURE(Begin());
        ASSERT_NO_FATAL_FAILURE(TakeTheCatapult());
        // At the quarters' west wall, 3 m away, every pebble.
        LookAt({-14.8f, 4.4f, 11.75f});
        for (int shot = 0; shot < 5; ++shot) {
            Press(Key::R);
            Run(0.7f);
        }
        EXPECT_EQ(catapult->Bullets(), 0);
        Press(Key::Escape);
        TapWhenShown("Leave");
        TapWhenShown("Accept");
        ASSERT_NO_FATAL_FAILURE(AwaitMenu());
        Run(1);
        heap.push_back(HeapMegabytes());
    }
    std::string figures;
    for (const double megabytes : heap)
        figures += Format("{0} ", std::round(megabytes * 10) / 10);
    RecordProperty("heap_mb_after_games", figures);
    std::cout << "heap in use after each game, MB: " << figures << "\n";
    EXPECT_LT(heap[19], heap[1] * 1.05) << figures;
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

// The workshop's nailed chest is on the main way out: a player who walks in looking about must see it and be told
// what it is from where he stands, not only from a step away looking at his feet.
TEST_F(StationMachineryTest, TheNailedChestIsNamedWhenAimedAtFromAWalkingDistance) {
    At("/Warden")->SetActive(false);
    const Ref<SceneObject> chest = Object("ToolChest");
    const Vector3 lid = chest->Position() + Vector3(0, 0.7f, 0);
    // Seen from the doorway out of the hall and from the one out of the office.
    for (const auto& [door, feet] :
         {std::pair{"hall", Vector3(5.6f, 0, 4)}, std::pair{"office", Vector3(10, 0, 7.4f)}}) {
        Stand(feet);
        LookAt(lid);
        Keep(std::string("chest-from-") + door);
    }
    struct Side {
        const char* name;
        Vector3 feet;
        float height; // of the point aimed at, over the floor
    };
    for (const Side& side : {Side{"south", chest->Position() + Vector3(0, 0, -2), 0.45f},
                             Side{"south-east", chest->Position() + Vector3(1.3f, 0, -1.3f), 0.7f}}) {
        Stand(side.feet);
        LookAt(chest->Position() + Vector3(0, side.height, 0));
        Keep(std::string("chest-aimed-") + side.name);
        EXPECT_TRUE(Aims(chest)) << "from the " << side.name;
        EXPECT_TRUE(RunUntil([] { return Shown("Nailed tool chest"); }, 1)) << "its name, from the " << side.name;
    }
}

} // namespace
} // namespace Testing
