// The Waterworks' doorways walked through as a player walks: straight along the way, through the middle, by the keys
// or the stick alone. Neither an open door nor its use may turn the view, and the leaf may not stop the player.

#include "session_world.h"

#include "hints/radar/radars.h"
#include "interaction/api/door_component.h"
#include "interaction/api/selection.h"
#include "platform/canvas/graphic.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "platform/render/shapes.h"
#include "player/camera.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Interaction::InteractableOpenClose;

enum class ControlSet { Keyboard, Touch };

/// The way through one doorway: its door's parent stands in the doorway, turned as the wall is, the way through
/// along its local Z.
struct Passage {
    Ref<InteractableOpenClose> door;
    Vector3 middle;
    /// The yaw that faces through the doorway towards its local +Z.
    float yaw = 0;
};

class DoorwaysTest : public RealSessionTest, public testing::WithParamInterface<ControlSet> {
protected:
    DoorwaysTest() : RealSessionTest(RuntimeOptions{.touch = GetParam() == ControlSet::Touch}) {}

    void SetUp() override {
        Launch();
        AnswerTheAge();
        StartGame("Easy");
        ASSERT_EQ(level, "Waterworks");
        // The doorways alone are looked at: nobody else opens, shuts or stands in them.
        At("/Warden")->SetActive(false);
        if (GetParam() == ControlSet::Touch && !Stick()) {
            UserInput::PushKey(Key::F1, true);
            RunFrames();
            UserInput::PushKey(Key::F1, false);
            (void)RunUntil([&] { return static_cast<bool>(Stick()); }, 3);
        }
        ASSERT_EQ(static_cast<bool>(Stick()), GetParam() == ControlSet::Touch) << "the control set is not on screen";
    }

    /// Every doorway of the level, found by the doors that hang in them.
    std::vector<Passage> Passages() {
        std::vector<Passage> passages;
        for (const Ref<SceneObject>& frame : At("/Doors")->Children()) {
            const Ref<InteractableOpenClose> door = frame->FindInChildren<InteractableOpenClose>();
            if (door)
                passages.push_back({door, frame->Position(), frame->EulerAngles().y});
        }
        return passages;
    }

    /// The touch set's stick, when that set is on screen.
    Ref<RectTransform> Stick() {
        const auto controller = Resolve<IGameInputControllerManager>()->GameInputController();
        const Ref<RectTransform> stick =
            controller && controller->MovementInput() ? controller->MovementInput()->RectTransform() : nullptr;
        return stick && stick->Owner().Find<Image>() ? stick : nullptr;
    }

    /// Puts the player on the floor before the doorway, on the side the yaw faces from, looking through it.
    void StandBefore(const Passage& passage, float yaw, float away, float aside = 0) {
        const Vector3 forward = Maths::FromEuler({0, yaw, 0}) * Vectors::forward;
        const Vector3 right = Maths::FromEuler({0, yaw, 0}) * Vectors::right;
        const Vector3 feet = passage.middle - forward * away + right * aside;
        const auto movement = Player()->PlayerMovement();
        movement->SetCharacterControllerPositionAndRotation(feet + Vector3(0, 0.6f, 0), {0, yaw, 0});
        const auto camera = Player()->PlayerCamera()->CameraMovement();
        camera->SetDesiredRotation(yaw, 0);
        camera->ForceRotation();
        RunFrames(3);
    }

    /// Holds forward, W or the stick pushed up, until the body is so far past the doorway's middle or the time is up.
    /// Answers the largest turn of the view from the yaw while walking, in degrees.
    float WalkThrough(const Passage& passage, float yaw, float past, float seconds = 3) {
        const Vector3 forward = Maths::FromEuler({0, yaw, 0}) * Vectors::forward;
        HoldForward(true);
        float turned = 0;
        (void)RunUntil(
            [&] {
                turned = std::max(turned, std::abs(Maths::DeltaAngle(yaw, ViewYaw())));
                return glm::dot(Feet() - passage.middle, forward) > past;
            },
            seconds);
        HoldForward(false);
        RunFrames(2);
        return std::max(turned, std::abs(Maths::DeltaAngle(yaw, ViewYaw())));
    }

    void HoldForward(bool held) {
        if (GetParam() == ControlSet::Keyboard) {
            UserInput::PushKey(Key::W, held);
            RunFrames();
            return;
        }
        const auto corners = Stick()->WorldCorners();
        const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
        const Vector2 pushed = centre + Vector2{0, (corners[2].x - corners[0].x) * 0.3f};
        if (held) {
            UserInput::PushTouch(stickFinger, TouchPhase::Began, centre);
            RunFrames();
            UserInput::PushTouch(stickFinger, TouchPhase::Moved, pushed);
        } else {
            UserInput::PushTouch(stickFinger, TouchPhase::Ended, pushed);
        }
        RunFrames();
    }

    /// The use button: E, or a tap on the touch set's button.
    void Use() {
        if (GetParam() == ControlSet::Keyboard) {
            UserInput::PushKey(Key::E, true);
            RunFrames();
            UserInput::PushKey(Key::E, false);
            RunFrames();
            return;
        }
        TapWhenShown("Use", 2);
    }

    /// Moves the mouse so many pixels to the right over so many frames.
    void LookRight(float pixels, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            UserInput::PushMouseMove({640, 360}, {pixels / static_cast<float>(frames), 0});
            RunFrames();
        }
    }

    Vector3 Feet() { return Player()->PlayerTransform()->Position() - Vector3(0, 0.6f, 0); }
    float ViewYaw() { return Player()->PlayerCamera()->Transform()->EulerAngles().y; }

    static constexpr int stickFinger = 6;
};

TEST_P(DoorwaysTest, EveryOpenDoorwayIsWalkedThroughBothWaysWithoutTurningTheView) {
    const std::vector<Passage> passages = Passages();
    ASSERT_EQ(passages.size(), 14u);
    for (const Passage& passage : passages)
        Detach(passage.door->SetOpen(true, true));
    Run(1.5f);
    for (const Passage& passage : passages)
        for (const float yaw : {passage.yaw, passage.yaw + 180}) {
            SCOPED_TRACE(passage.door->Owner().Path() + Format(" walked towards yaw {0}", Maths::Repeat(yaw, 360)));
            StandBefore(passage, yaw, 1.5f);
            EXPECT_LT(WalkThrough(passage, yaw, 1.5f), 0.5f) << "the view turned";
            EXPECT_GT(glm::dot(Feet() - passage.middle, Maths::FromEuler({0, yaw, 0}) * Vectors::forward), 1.4f)
                << "the player did not get through, stopped at " << ToString(Feet());
        }
}

TEST_P(DoorwaysTest, UsingADoorNeitherTurnsNorPushesThePlayerAndItsLeafIsDrawnWhereItStands) {
    // The office's door from the corridor, closed, looked at level from a step away; then the same from the office.
    const Passage office = [&] {
        for (const Passage& passage : Passages())
            if (passage.door->Owner().Path() == "/Doors/OfficeNorth/Door/Leaf")
                return passage;
        return Passage{};
    }();
    ASSERT_TRUE(office.door);
    for (const float yaw : {office.yaw + 180, office.yaw}) {
        SCOPED_TRACE(Format("facing yaw {0}", Maths::Repeat(yaw, 360)));
        Detach(office.door->SetClosed(true, false));
        StandBefore(office, yaw, 1);
        const Ref<Tolbarrows::Game::Interaction::ISelectable> aimed = Player()->ItemsSelector()->ItemSelected();
        ASSERT_TRUE(aimed && ObjectOf(aimed) == Ref<SceneObject>(office.door->Owner())) << "the leaf is not aimed at";
        // What the player sees of the leaf lies where it stops them: its model's bounds hold its collider's middle.
        const Ref<SceneObject> model = office.door->Owner().FindChild("door_wood");
        ASSERT_TRUE(model);
        const Bounds drawn = model->Require<MeshRenderer>()->WorldBounds();
        const Bounds met = office.door->Owner().Require<BoxCollider>()->WorldBounds();
        EXPECT_LT(glm::distance(drawn.min + drawn.max, met.min + met.max) / 2, 0.1f) << "the leaf is drawn elsewhere";

        const Vector3 before = Feet();
        Use();
        ASSERT_TRUE(RunUntil([&] { return office.door->IsOpen(); }, 3)) << "it did not open";
        Run(1.5f);
        EXPECT_LT(std::abs(Maths::DeltaAngle(yaw, ViewYaw())), 0.5f) << "the view turned";
        EXPECT_LT(glm::distance(Feet(), before), 0.05f) << "the player was pushed to " << ToString(Feet());
        EXPECT_LT(WalkThrough(office, yaw, 1.5f), 0.5f) << "the view turned";
        EXPECT_GT(glm::dot(Feet() - office.middle, Maths::FromEuler({0, yaw, 0}) * Vectors::forward), 1.4f)
            << "the player did not get through the door opened, stopped at " << ToString(Feet());
    }
}

// Standing close before a shut door, off its middle towards either jamb, and using it: the leaf swings past the
// player and, open, stands in his body without shoving him aside, and the way through is free.
TEST_P(DoorwaysTest, ADoorUsedFromCloseByNeitherShovesThePlayerNorBarsTheWay) {
    for (const Passage& passage : Passages())
        for (const float yaw : {passage.yaw, passage.yaw + 180})
            for (const float aside : {-0.45f, 0.45f}) {
                const std::string path = passage.door->Owner().Path();
                // The locked doors are not used from here.
                if (path.find("/Store") != std::string::npos || path.find("/Loft") != std::string::npos)
                    continue;
                SCOPED_TRACE(path + Format(" from yaw {0}, {1} m aside", Maths::Repeat(yaw, 360), aside));
                Detach(passage.door->SetClosed(true, false));
                RunFrames(2);
                StandBefore(passage, yaw, 0.75f, aside);
                const Vector3 before = Feet();
                Detach(passage.door->Interact(CancellationToken{}));
                ASSERT_TRUE(RunUntil([&] { return passage.door->IsOpen(); }, 3)) << "it did not open";
                Run(1.2f);
                EXPECT_LT(glm::distance(Maths::Flattened(Feet()), Maths::Flattened(before)), 0.1f)
                    << "the player was shoved to " << ToString(Feet());
                // A step towards the middle, clear of the jamb, and on through.
                StandBefore(passage, yaw, 0.75f, aside / 2);
                EXPECT_LT(WalkThrough(passage, yaw, 1.2f), 0.5f) << "the view turned";
                EXPECT_GT(glm::dot(Feet() - passage.middle, Maths::FromEuler({0, yaw, 0}) * Vectors::forward), 1.1f)
                    << "the player did not get through, stopped at " << ToString(Feet());
            }
}

// Walking up to each closed door and using it the moment its label comes up: the first use opens it, from either side.
TEST_P(DoorwaysTest, TheFirstUseOfADoorAsItsLabelComesUpOpensIt) {
    for (const Passage& passage : Passages())
        for (const float yaw : {passage.yaw, passage.yaw + 180}) {
            SCOPED_TRACE(passage.door->Owner().Path() + Format(" from yaw {0}", Maths::Repeat(yaw, 360)));
            Detach(passage.door->SetClosed(true, false));
            RunFrames(2);
            // The locked ones answer a use with what they need.
            const std::string path = passage.door->Owner().Path();
            if (passage.door->IsOpen() || path.find("/Store") != std::string::npos ||
                path.find("/Loft") != std::string::npos)
                continue;
            StandBefore(passage, yaw, 2.6f);
            HoldForward(true);
            const Ref<SceneObject> leaf(&passage.door->Owner());
            const bool labelled = RunUntil([&] { return Aims(leaf) && Shown("Door"); }, 2);
            HoldForward(false);
            if (!labelled)
                continue;
            Use();
            EXPECT_TRUE(RunUntil([&] { return passage.door->IsOpen(); }, 1.5f)) << "the first use left it shut";
            Run(1);
        }
}

// The hall's north door walked into from the corridor as the path radar's line leads there, the view turned after the
// line's next point as a player turns it: from where the first life begins, from the corridor's north wall and from
// the main's side, the door open, and back out of the hall to the start.
TEST_P(DoorwaysTest, TheHallsDoorFromTheCorridorIsWalkedIntoAsThePathLineLeads) {
    const Ref<InteractableOpenClose> door = At("/Doors/HallNorth/Door/Leaf")->Require<InteractableOpenClose>();
    Detach(door->SetOpen(true, true));
    Run(1.5f);
    const auto radar = At("/Radars/Path")->Require<Tolbarrows::Game::Hints::DrawNavmeshPath>();
    const auto line = At("/Radars/Path/Line")->Require<LineRenderer>();
    const auto camera = Player()->PlayerCamera()->CameraMovement();
    struct Walk {
        Vector3 from;
        Vector3 to;
    };
    const std::initializer_list<Walk> walks = {Walk{{-3, 0, 18}, {0, 0, 11.5f}}, Walk{{-1.6f, 0, 19.4f}, {0.5f, 0, 12}},
                                               Walk{{1.5f, 0, 16.5f}, {-0.5f, 0, 12}},
                                               Walk{{0, 0, 11.5f}, {-3, 0, 18}}};
    for (const Walk& walk : walks) {
        SCOPED_TRACE("from " + ToString(walk.from) + " to " + ToString(walk.to));
        Stand(walk.from);
        radar->ShowPath(walk.to);
        RunFrames();
        HoldForward(true);
        int frames = 0;
        const bool there = RunUntil(
            [&] {
                radar->ShowPath(walk.to);
                const List<Vector3>& points = line->positions;
                Vector3 next = walk.to;
                for (int at = 1; at < points.Count(); ++at)
                    if (glm::distance(Maths::Flattened(points[at]), Maths::Flattened(Feet())) > 0.4f) {
                        next = points[at];
                        break;
                    }
                const Vector3 way = next - Feet();
                camera->SetDesiredRotation(glm::degrees(std::atan2(way.x, way.z)), 20);
                if (frames++ == 20)
                    KeepScreenshot(Format("hall-door-walk-{0}-{1}",
                                          GetParam() == ControlSet::Keyboard ? "keys" : "touch",
                                          &walk - walks.begin()));
                return glm::distance(Maths::Flattened(Feet()), Maths::Flattened(walk.to)) < 0.5f;
            },
            8);
        HoldForward(false);
        radar->HidePath();
        EXPECT_TRUE(there) << "the player stopped at " << ToString(Feet());
    }
}

// Two leaves fold back flat against the wall beside their doorways: a player walking along that wall inside the room,
// past the open door, meets no corner of leaf and wall to be caught in.
TEST_P(DoorwaysTest, TheFoldedLeavesLeaveTheWallBesideTheirDoorwaysFree) {
    struct Along {
        const char* door;
        Vector3 from;
        Vector3 to;
    };
    for (const Along& along : {Along{"/Doors/Store/Door", {-5.55f, 0, 15.6f}, {-5.55f, 0, 18.3f}},
                               Along{"/Doors/HallNorth/Door/Leaf", {-1.6f, 0, 13.5f}, {2.6f, 0, 13.5f}}}) {
        for (const bool back : {false, true}) {
            const Vector3 from = back ? along.to : along.from;
            const Vector3 to = back ? along.from : along.to;
            SCOPED_TRACE(std::string(along.door) + " from " + ToString(from));
            Detach(At(along.door)->Require<InteractableOpenClose>()->SetOpen(true, true));
            Run(1.2f);
            const Vector3 way = to - from;
            const float yaw = glm::degrees(std::atan2(way.x, way.z));
            Stand(from);
            const auto camera = Player()->PlayerCamera()->CameraMovement();
            camera->SetDesiredRotation(yaw, 0);
            camera->ForceRotation();
            RunFrames(3);
            KeepScreenshot(
                Format("folded-leaf-{0}-{1}", along.door[7] == 'S' ? "store" : "hall", back ? "back" : "on"));
            HoldForward(true);
            const bool there = RunUntil([&] { return glm::dot(Feet() - to, way) > 0; }, 5);
            HoldForward(false);
            EXPECT_TRUE(there) << "the player stopped at " << ToString(Feet());
        }
    }
}

/// The mouse's look, on the keyboard set.
class MouseLookTest : public DoorwaysTest {};

TEST_P(MouseLookTest, TheSameMotionTurnsTheViewAsFarAtThirtyAndAtSixtyFramesASecond) {
    const Passage anywhere = Passages().front();
    std::vector<float> turns;
    for (const double frameSeconds : {1.0 / 60, 1.0 / 30, 1.0 / 60}) {
        Time::SetFixedFrameTime(frameSeconds);
        StandBefore(anywhere, anywhere.yaw + 180, 3);
        const auto camera =
            Player()->PlayerCamera()->CameraMovement().As<Tolbarrows::Game::Player::PlayerCameraMovement>();
        const float from = camera->DesiredRotation().x;
        // 200 pixels to the right, in ten motions of a frame each: at 0.1 of the axis a pixel, 25 times that, and the
        // default sensitivity of 4 degrees at a frame of 1/60 s, about a sixth of a degree a pixel.
        LookRight(200, 10);
        Run(0.5f);
        turns.push_back(camera->DesiredRotation().x - from);
        EXPECT_NEAR(Maths::DeltaAngle(from, ViewYaw()), turns.back(), 0.5f) << "the view follows the wanted yaw";
    }
    Time::SetFixedFrameTime(1.0 / 60);
    EXPECT_NEAR(turns[0], 200 * 0.1f * 25 * 4 / 60, 0.01f);
    EXPECT_NEAR(turns[1], turns[0], 0.01f) << "at 30 frames a second";
    EXPECT_NEAR(turns[2], turns[0], 0.01f) << "at 60 again";
}

// Escape resumes, and the look made at once, as the pause screen fades, turns the view as far as any other: the
// game runs on and the pointer is held from the moment the player chooses to go on.
TEST_P(MouseLookTest, ALookAsThePauseEndsTurnsTheViewAsFarAsAnyOther) {
    const Passage anywhere = Passages().front();
    StandBefore(anywhere, anywhere.yaw + 180, 3);
    const auto camera = Player()->PlayerCamera()->CameraMovement().As<Tolbarrows::Game::Player::PlayerCameraMovement>();
    const float expected = 200 * 0.1f * 25 * 4 / 60;
    for (const int framesAfterResuming : {0, 2, 6}) {
        SCOPED_TRACE(framesAfterResuming);
        UserInput::PushKey(Key::Escape, true);
        RunFrames();
        UserInput::PushKey(Key::Escape, false);
        ASSERT_TRUE(RunUntil([] { return Time::Scale() == 0 && !UserInput::CursorLocked(); }, 2)) << "no pause";
        Run(1);
        UserInput::PushKey(Key::Escape, true);
        RunFrames();
        UserInput::PushKey(Key::Escape, false);
        RunFrames(framesAfterResuming);
        const float from = camera->DesiredRotation().x;
        LookRight(200, 10);
        Run(0.5f);
        EXPECT_NEAR(camera->DesiredRotation().x - from, expected, 0.05f);
        EXPECT_TRUE(UserInput::CursorLocked()) << "the pointer is held again";
    }
}

/// The touch set's drag over the right part of the screen.
class DragLookTest : public DoorwaysTest {
protected:
    /// Drags a finger so many pixels to the right over the look area in so many frames, starting left on it, below
    /// the buttons' column.
    void DragRight(float pixels, int frames) {
        Ref<RectTransform> area;
        for (const Ref<RectTransform>& rect : Scenes::FindAll<RectTransform>())
            if (rect->Owner().Name() == "LookArea" && rect->Owner().ActiveInHierarchy())
                area = rect;
        ASSERT_TRUE(area) << "no look area on screen";
        const auto corners = area->WorldCorners();
        const Vector2 from = corners[0] + (corners[2] - corners[0]) * Vector2(0.1f, 0.5f);
        UserInput::PushTouch(lookFinger, TouchPhase::Began, from);
        RunFrames();
        for (int frame = 1; frame <= frames; ++frame) {
            UserInput::PushTouch(lookFinger, TouchPhase::Moved,
                                 from + Vector2(pixels * static_cast<float>(frame) / static_cast<float>(frames), 0));
            RunFrames();
        }
        UserInput::PushTouch(lookFinger, TouchPhase::Ended, from + Vector2(pixels, 0));
        RunFrames();
    }
    static constexpr int lookFinger = 7;
};

TEST_P(DragLookTest, ADragAcrossAThirdOfTheScreenTurnsAQuarterAsFarAtThirtyAndAtSixtyFramesASecond) {
    const Passage anywhere = Passages().front();
    const float third = Canvases::ScreenSize().x / 3;
    std::vector<float> turns;
    for (const double frameSeconds : {1.0 / 60, 1.0 / 30, 1.0 / 60}) {
        Time::SetFixedFrameTime(frameSeconds);
        StandBefore(anywhere, anywhere.yaw + 180, 3);
        const auto camera =
            Player()->PlayerCamera()->CameraMovement().As<Tolbarrows::Game::Player::PlayerCameraMovement>();
        const float from = camera->DesiredRotation().x;
        DragRight(third, 8);
        Run(0.5f);
        turns.push_back(camera->DesiredRotation().x - from);
        EXPECT_NEAR(Maths::DeltaAngle(from, ViewYaw()), turns.back(), 0.5f) << "the view follows the wanted yaw";
    }
    Time::SetFixedFrameTime(1.0 / 60);
    EXPECT_NEAR(turns[0], 90, 10) << "over " << third << " pixels";
    EXPECT_NEAR(turns[1], turns[0], 0.01f) << "at 30 frames a second";
    EXPECT_NEAR(turns[2], turns[0], 0.01f) << "at 60 again";
}

// However the finger's way is cut into motions, the same drag turns the same angle: its first motion, from where it
// was put down, counts as every later one does.
TEST_P(DragLookTest, TheSameDragTurnsAsFarInOneMotionAsInMany) {
    const Passage anywhere = Passages().front();
    const float pixels = Canvases::ScreenSize().x / 4;
    std::vector<float> turns;
    for (const int motions : {1, 2, 12}) {
        StandBefore(anywhere, anywhere.yaw + 180, 3);
        const auto camera =
            Player()->PlayerCamera()->CameraMovement().As<Tolbarrows::Game::Player::PlayerCameraMovement>();
        const float from = camera->DesiredRotation().x;
        DragRight(pixels, motions);
        Run(0.5f);
        turns.push_back(camera->DesiredRotation().x - from);
    }
    EXPECT_GT(turns[0], 30) << "a drag of a quarter of the screen in one motion turns the view";
    EXPECT_NEAR(turns[1], turns[0], 0.01f) << "in two motions";
    EXPECT_NEAR(turns[2], turns[0], 0.01f) << "in twelve";
}

INSTANTIATE_TEST_SUITE_P(Touch, DragLookTest, testing::Values(ControlSet::Touch));

INSTANTIATE_TEST_SUITE_P(ControlSets, DoorwaysTest, testing::Values(ControlSet::Keyboard, ControlSet::Touch),
                         [](const auto& info) { return info.param == ControlSet::Keyboard ? "Keys" : "Touch"; });

INSTANTIATE_TEST_SUITE_P(Keyboard, MouseLookTest, testing::Values(ControlSet::Keyboard));

} // namespace
} // namespace Testing
