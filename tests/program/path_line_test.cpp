// The path radar's line, on the shipped Waterworks, from where the first life begins to every place an item may lie:
// it lies on the floor that the player walks, clear of walls, furniture and open leaves.

#include "session_world.h"

#include "hints/radar/radars.h"
#include "interaction/api/door_component.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/shapes.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Hints::DrawNavmeshPath;
using Tolbarrows::Game::Interaction::InteractableOpenClose;

struct PathLineTest : RealSessionTest {
    void SetUp() override {
        Launch();
        AnswerTheAge();
        StartGame("Easy");
        ASSERT_EQ(level, "Waterworks");
        At("/Warden")->SetActive(false);
    }
};

TEST_F(PathLineTest, TheLineFromTheStartToEveryItemPlaceLiesOnTheWalkedFloorAndThroughNoWallOrLeaf) {
    // Open, every leaf stands where a player meets it.
    for (const Ref<SceneObject>& frame : At("/Doors")->Children())
        if (const Ref<InteractableOpenClose> door = frame->FindInChildren<InteractableOpenClose>())
            Detach(door->SetOpen(true, true));
    Run(1.5f);
    const Ref<DrawNavmeshPath> radar = At("/Radars/Path")->Require<DrawNavmeshPath>();
    const Ref<LineRenderer> line = At("/Radars/Path/Line")->Require<LineRenderer>();
    EXPECT_LT(line->hiddenAlpha, 0.01f) << "a wall between the player and the line hides it";
    const LayerMask solid = LayerMask::Of(Layer::Named("Default")) | LayerMask::Of(Layer::Named("Doors"));
    // The key's, the jaws', the handles' and the metal detector's places, on both floors and in every wing.
    const Vector3 places[] = {{12.3f, 0.82f, 11.5f}, {-6.7f, 4.22f, 12.4f}, {10.4f, 4.22f, 11.1f},
                              {11.6f, 0.93f, 7.3f},  {-7.5f, 0.78f, 1.15f}, {-6.8f, 0.95f, 19.3f},
                              {-9.2f, 0.83f, 12.3f}, {-11, 0.78f, 17.5f},   {6, 4.25f, 1},
                              {13.5f, 4.18f, 6.5f},  {14.2f, 4.35f, 1},     {9.5f, 4.21f, 10.85f},
                              {-5.42f, 3.56f, 14.8f}};
    for (const Vector3& place : places) {
        SCOPED_TRACE("to " + ToString(place));
        Stand({-3, 0, 18});
        radar->ShowPath(place);
        RunFrames();
        const List<Vector3>& points = line->positions;
        ASSERT_GT(points.Count(), 1);
        LookAt(points[std::min(12, points.Count() - 1)]);
        KeepScreenshot(Format("path-line-to-{0}", &place - places));
        // The last point stands under the item itself, which may lie on a table: the floor is asked of the rest.
        for (int at = 0; at + 1 < points.Count(); ++at) {
            const Vector3 point = points[at];
            const std::optional<RaycastHit> below =
                Physics::Raycast(Ray(point + Vector3(0, 0.5f, 0), Vectors::down), 1.5f, solid, QueryTriggers::Ignore);
            ASSERT_TRUE(below) << "nothing below point " << at << " " << ToString(point);
            EXPECT_NEAR(point.y - below->point.y, radar->floorYDistance, 0.05f)
                << "point " << at << " " << ToString(point) << " stands over " << below->collider->Owner().Path()
                << " at " << below->point.y;
            EXPECT_GT(below->normal.y, 0.7f) << "point " << at << " lies on a slope or a wall";
        }
        for (int at = 0; at + 2 < points.Count(); ++at) {
            const Vector3 lift(0, 0.45f, 0);
            const std::optional<RaycastHit> through =
                Physics::Linecast(points[at] + lift, points[at + 1] + lift, solid, QueryTriggers::Ignore);
            EXPECT_FALSE(through) << "segment " << at << " from " << ToString(points[at]) << " to "
                                  << ToString(points[at + 1]) << " passes through "
                                  << (through ? through->collider->Owner().Path() : "");
        }
    }
}

} // namespace
} // namespace Testing
