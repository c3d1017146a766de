// The Waterworks as its scene file builds it: whether the Warden can walk everywhere a player can, and where he must
// not follow.

#include "session_world.h"

#include "environment/api/noise.h"
#include "interaction/api/codes.h"
#include "interaction/api/door_component.h"
#include "interaction/api/selection.h"
#include "interaction/api/weapons.h"
#include "platform/navigation/navigation.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"
#include "player/api/hands.h"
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

// The side ways of the Waterworks played from the launcher by the keys a player presses: the pump panel, the
// catapult and the bell, the store's vent and the loft's roof hatch.

using Tolbarrows::Game::Environment::Noise::INoiseManager;
using Tolbarrows::Game::Environment::Noise::NoiseIntensity;
using Tolbarrows::Game::Interaction::IPasswordsProvider;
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

    void Stand(Vector3 feet) {
        Player()->PlayerMovement()->SetCharacterControllerPositionAndRotation(feet + Vector3(0, 0.6f, 0), {0, 0, 0});
        RunFrames(3);
    }
    void LookAt(Vector3 point) {
        const Vector3 to = point - Player()->PlayerCamera()->Transform()->Position();
        const auto movement = Player()->PlayerCamera()->CameraMovement();
        movement->SetDesiredRotation(glm::degrees(std::atan2(to.x, to.z)),
                                     -glm::degrees(std::atan2(to.y, glm::length(Vector2(to.x, to.z)))));
        movement->ForceRotation();
        RunFrames(2);
    }
    bool Aims(std::string_view path) {
        const Ref<ISelectable> selected = Player()->ItemsSelector()->ItemSelected();
        const Ref<SceneObject> owner = selected ? ObjectOf(selected) : nullptr;
        const Ref<SceneObject> target = At(path);
        return owner && target && (owner == target || owner->IsChildOf(*target));
    }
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
    void Press(Key key) {
        UserInput::PushKey(key, true);
        RunFrames();
        UserInput::PushKey(key, false);
        RunFrames(2);
    }
    Vector3 Feet() { return Player()->PlayerTransform()->Position() - Vector3(0, 0.6f, 0); }
    /// With CREWMOOR_SCREENSHOTS set, what the player sees now is kept there under this name, to look at.
    static void Keep(const std::string& name) {
        if (const char* folder = std::getenv("CREWMOOR_SCREENSHOTS"))
            Render::SaveScreenshot(std::filesystem::path(folder) / (name + ".png"));
    }
    /// Walks forward with W for a second: how far the player got.
    float WalkASecond() {
        const Vector3 from = Feet();
        UserInput::PushKey(Key::W, true);
        Run(1);
        UserInput::PushKey(Key::W, false);
        RunFrames(2);
        return glm::distance(Maths::Flattened(Feet()), Maths::Flattened(from));
    }

    /// The code chalked on the engine hall's slate, read by the shapes of its figures against the numbers chalked
    /// under the levers; "-" where none is.
    std::string Slate() {
        std::string code;
        for (int position = 0; position < 3; ++position) {
            const Ref<Mesh> shown =
                At(Format("/PumpSlate/Figure{0}/chalk_1", position))->Require<MeshRenderer>()->GetMesh();
            char figure = '-';
            for (int digit = 1; digit <= 5; ++digit)
                if (shown &&
                    shown ==
                        At(Format("/PumpPanel/Lever{0}/Number/chalk_{0}", digit))->Require<MeshRenderer>()->GetMesh())
                    figure = static_cast<char>('0' + digit);
            code += figure;
        }
        return code;
    }
    std::string Lamps() {
        std::string lit;
        for (int lamp = 0; lamp < 3; ++lamp)
            lit += At(Format("/PumpPanel/Lamp{0}/Lit", lamp))->ActiveSelf() ? 'o' : '.';
        return lit;
    }
    /// Pulls lever 1 to 5, from the left, of the panel on the control room's north wall.
    void Pull(int lever) {
        const float x = 10.95f + 0.35f * static_cast<float>(lever);
        UseFrom({x, 3.4f, 19.05f}, {x, 4.75f, 19.75f}, Format("/PumpPanel/Lever{0}", lever));
        Run(1);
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

TEST_F(SideWaysTest, ThePumpPanelTakesTheChalkedCodeAndAWrongFigureStartsOver) {
    Begin();
    const std::string code = Slate();
    ASSERT_EQ(code, Resolve<IPasswordsProvider>()->GetPassword("Pumps").value_or("")) << "the slate shows the code";
    ASSERT_EQ(code.size(), 3u);
    ASSERT_EQ(code.find('-'), std::string::npos);

    // A wrong first figure: no lamp, the levers rest, then the panel starts over.
    const int wrong = code[0] == '5' ? 1 : code[0] - '0' + 1;
    Pull(wrong);
    EXPECT_EQ(Lamps(), "...");
    Pull(code[0] - '0');
    EXPECT_EQ(Lamps(), "...") << "a resting lever does not count";
    Run(2);

    Stand({3.6f, 0, 9.3f});
    LookAt(At("/PumpSlate")->Position());
    Keep("pump-slate");
    const float still = At("/EngineHall/Flywheel")->EulerAngles().z;
    for (std::size_t figure = 0; figure < code.size(); ++figure) {
        Pull(code[figure] - '0');
        EXPECT_EQ(Lamps(), std::string(figure + 1, 'o') + std::string(2 - figure, '.')) << "after figure " << figure;
        if (figure + 1 < code.size())
            Run(1.5f);
    }
    Stand({12, 3.4f, 18.6f});
    LookAt({12, 4.85f, 19.85f});
    Keep("pump-panel-lit");
    EXPECT_TRUE(Resolve<ICheckableEventsProvider>()->GetCheckableEvent("PumpsPrimed")->Achieved());
    ASSERT_EQ(Strong(), 1) << "the engine starts loudly";
    EXPECT_LT(glm::distance(StrongAt(), At("/EngineHall/BeamEngine")->Position()), 3) << "in the hall";
    Run(1.5f);
    EXPECT_EQ(Lamps(), "...") << "the panel starts over";
    EXPECT_NE(At("/EngineHall/Flywheel")->EulerAngles().z, still) << "the flywheel turns";
    EXPECT_EQ(Slate(), Resolve<IPasswordsProvider>()->GetPassword("Pumps").value_or("")) << "a new code is chalked";
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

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

} // namespace
} // namespace Testing
