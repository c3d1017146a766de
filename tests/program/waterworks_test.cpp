// The Waterworks as its scene file builds it: whether the Warden can walk everywhere a player can, and where he must
// not follow.

#include "session_world.h"
#include "support/engine_test.h"

#include "app/api/item_assets.h"
#include "hints/api/hint_save.h"
#include "interaction/api/door_component.h"
#include "interaction/api/items.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "player/api/hands.h"
#include "puzzles/api/items_facade.h"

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

    void Press(Key key) {
        UserInput::PushKey(key, true);
        RunFrames();
        UserInput::PushKey(key, false);
        RunFrames(2);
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
    hold("Key");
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

} // namespace
} // namespace Testing
