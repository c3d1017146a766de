// The Waterworks as its scene file builds it: whether the Warden can walk everywhere a player can, and where he must
// not follow.

#include "support/engine_test.h"

#include "interaction/api/door_component.h"
#include "platform/navigation/navigation.h"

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

} // namespace
} // namespace Testing
