/*
 * Asks rays, lines, sweeps and overlaps against one fixed scene and compares the answers with
 * distances worked out from its sizes. The fixture's constructor loads the scene, so each test
 * starts with the same objects. No test here runs a frame: queries have to see the scene as it was
 * loaded, and moved, resized or disabled colliders at once. Queries along a path give an optional
 * hit, empty when nothing is met, while an overlap gives a list.
 */
#include "support/engine_test.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace Testing {
namespace {

/// A wall turned 30 degrees, a ball, a capsule on its side, a ramp mesh, a trigger volume and a body on the Items
/// layer, all in front of the origin along Z.
class QueriesTest : public EngineTest {
protected:
    // Places the tests count on: the volume spans z 1.5 to 2.5, and the ball, 0.25 scaled by 2,
    // spans 4.5 to 5.5. The log spans x 4.5 to 7.5. The crate's only collider sits on its child
    // Lid, while the Rigidbody is on the crate itself.
    QueriesTest() {
        Load(R"(
- name: Wall
  position: [0, 1, 10]
  rotation: [0, 30, 0]
  components:
    - BoxCollider: {size: [4, 2, 0.5]}
- name: Ball
  position: [0, 1, 5]
  scale: 2
  components:
    - SphereCollider: {radius: 0.25}
- name: Log
  position: [6, 0.5, 5]
  components:
    - CapsuleCollider: {radius: 0.5, height: 3, direction: X}
- name: Ramp
  position: [-6, 0, 5]
  components:
    - MeshCollider: {triangles: [[-1, 0, -1], [-1, 1, 1], [1, 1, 1], [-1, 0, -1], [1, 1, 1], [1, 0, -1]]}
- name: Volume
  position: [0, 1, 2]
  components:
    - BoxCollider: {size: 1, isTrigger: true}
- name: Crate
  layer: Items
  position: [0, 5, 5]
  components:
    - Rigidbody: {isKinematic: true}
  children:
    - name: Lid
      layer: Items
      position: [0, 0.5, 0]
      components:
        - BoxCollider: {size: [1, 0.2, 1]}
)");
    }
};

TEST_F(QueriesTest, ARayMeetsTheNearestColliderWithItsObjectPointAndNormal) {
    // Triggers are ignored so that the ray gets past the volume, which lies before the ball.
    const auto hit = Physics::Raycast({{0, 1, 0}, Vectors::forward}, 100, LayerMask::All(), QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, Get<SphereCollider>("/Ball"));
    EXPECT_EQ(hit->object, At("/Ball"));
    // The ball has a collider but no Rigidbody, so the hit names none.
    EXPECT_FALSE(hit->rigidbody);
    // The ball's radius is scaled with its object.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_THAT(hit->point, IsNear(Vector3(0, 1, 4.5f), 1e-3f));
    EXPECT_THAT(hit->normal, IsNear(Vectors::back, 1e-3f));

    // The same ray without the last argument does meet triggers, and stops at the volume's near
    // face at z 1.5.
    const auto volume = Physics::Raycast({{0, 1, 0}, Vectors::forward}, 100, LayerMask::All());
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->collider, Get<BoxCollider>("/Volume"));
    EXPECT_NEAR(volume->distance, 1.5f, 1e-4f);
}

TEST_F(QueriesTest, ABoxFaceNormalIsExactAtAnyTurn) {
    const Quaternion turn = Maths::FromEuler({0, 30, 0});
    // The outward normal of the wall's near side, turned just as the wall is.
    const Vector3 face = turn * Vectors::back;
    // All lie within the wall's half width of 2 m, up to close by its edge.
    for (const float across : {-1.5f, -0.3f, 0.0f, 0.7f, 1.9f}) {
        SCOPED_TRACE(across);
        // A point on the near face in the wall's own space, half its 0.5 m thickness from the
        // middle, then turned and moved into the world.
        const Vector3 onFace = Vector3(0, 1, 10) + turn * Vector3(across, 0.2f, -0.25f);
        // Starts 3 m out along the normal and looks straight back, so the distance must be 3. That
        // start is beyond the ball, which therefore cannot get in the way.
        const auto hit = Physics::Raycast({onFace + face * 3.0f, -face}, 10, LayerMask::All());
        ASSERT_TRUE(hit);
        EXPECT_LT(glm::distance(hit->normal, face), 1e-5f);
        EXPECT_NEAR(hit->distance, 3, 1e-4f);
        EXPECT_LT(glm::distance(hit->point, onFace), 1e-4f);
    }
    // From 4 m off the wall's middle, the sphere's centre stops short by half the thickness and
    // its own radius: 4 - 0.25 - 0.3 = 3.45.
    const auto swept = Physics::SphereCast({Vector3(0, 1, 10) + face * 4.0f, -face}, 0.3f, 10, LayerMask::All());
    ASSERT_TRUE(swept);
    EXPECT_LT(glm::distance(swept->normal, face), 1e-5f);
    EXPECT_NEAR(swept->distance, 4 - 0.25f - 0.3f, 2e-3f);
}

struct QueryCase {
    const char* name;
    // Held as a function, so that it runs inside the loop, where a failure is traced to its name.
    std::function<std::optional<RaycastHit>()> query;
    const char* expected; ///< The path of the object met, or "" for none.
};

TEST_F(QueriesTest, EachKindOfQueryHonoursMasksTriggersAndWhereItStarts) {
    const LayerMask items = LayerMask::Named({"Items"});
    // Limits are tried from both sides. The ball begins at z 4.5, so a line to 4.4 misses it and
    // one to 4.6 meets it. The log's end is 0.4 m from the sphere casts' path at x 4.1, so radius
    // 0.5 touches it and 0.3 does not. The ray that ignores triggers ends at z 3.5, past the
    // volume but before the ball.
    const std::vector<QueryCase> cases{
        {"a ray from inside the ball passes out of it",
         [] { return Physics::Raycast({{0, 1, 5}, Vectors::forward}, 100, LayerMask::All()); }, "/Wall"},
        {"an empty mask meets nothing", [] { return Physics::Raycast({{0, 1, 0}, Vectors::forward}, 100, {}); }, ""},
        {"a mask of Default passes the crate",
         [] { return Physics::Raycast({{0, 10, 5}, Vectors::down}, 100, LayerMask::Named({"Default"})); }, "/Ball"},
        {"a mask of Items meets the crate's lid, named by its body",
         [items] { return Physics::Raycast({{0, 10, 5}, Vectors::down}, 100, items); }, "/Crate"},
        {"too short a ray meets nothing",
         [] { return Physics::Raycast({{0, 1, 0}, Vectors::forward}, 1, LayerMask::All()); }, ""},
        {"a line stops at its end", [] { return Physics::Linecast({0, 1, 2.6f}, {0, 1, 4.4f}, LayerMask::All()); }, ""},
        {"a line meets the ball", [] { return Physics::Linecast({0, 1, 2.6f}, {0, 1, 4.6f}, LayerMask::All()); },
         "/Ball"},
        {"a sphere cast meets the capsule beside the ray's path",
         [] { return Physics::SphereCast({{4.1f, 0.5f, 0}, Vectors::forward}, 0.5f, 20, LayerMask::All()); }, "/Log"},
        {"a thinner sphere passes it by",
         [] { return Physics::SphereCast({{4.1f, 0.5f, 0}, Vectors::forward}, 0.3f, 20, LayerMask::All()); }, ""},
        {"a sphere cast starting inside the trigger skips it",
         [] { return Physics::SphereCast({{0, 1, 2}, Vectors::forward}, 0.2f, 20, LayerMask::All()); }, "/Ball"},
        {"a capsule cast meets the ramp from above",
         [] { return Physics::CapsuleCast({-6.5f, 3, 5}, {-5.5f, 3, 5}, 0.2f, Vectors::down, 10, LayerMask::All()); },
         "/Ramp"},
        {"a ray ignoring triggers goes through the volume",
         [] { return Physics::Raycast({{0, 1, 0.5f}, Vectors::forward}, 3, LayerMask::All(), QueryTriggers::Ignore); },
         ""},
    };
    for (const QueryCase& test : cases) {
        SCOPED_TRACE(test.name);
        const auto hit = test.query();
        // An empty answer becomes an empty path; the object is only read when there is a hit.
        EXPECT_EQ(hit ? hit->object->Path() : "", test.expected);
    }
}

TEST_F(QueriesTest, AnOverlapFindsWhatItTouchesInAStableOrderAndQueriesSeeMovesAtOnce) {
    // The sphere reaches from z 2.3 to 4.7 and so cuts 0.2 m into both the volume and the ball.
    const List<Ref<Collider>> found = Physics::OverlapSphere({0, 1, 3.5f}, 1.2f, LayerMask::All());
    ASSERT_EQ(found.Count(), 2);
    // Both surfaces are 1 m from the sphere's centre, so distance cannot settle the order; it has
    // to be fixed in some other way.
    EXPECT_EQ(found[0], Get<SphereCollider>("/Ball"));
    EXPECT_EQ(found[1], Get<BoxCollider>("/Volume"));
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 3.5f}, 1.2f, LayerMask::All(), QueryTriggers::Ignore).Count(), 1);

    At("/Ball")->SetPosition({0, 1, 30});
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 3.5f}, 1.2f, LayerMask::All(), QueryTriggers::Ignore).Count(), 0);
    // Shrunk to 0.1 m, the volume ends at z 2.05, short of the sphere.
    Get<BoxCollider>("/Volume")->SetSize(Vector3(0.1f));
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 3.5f}, 1.2f, LayerMask::All()).Count(), 0);
    // Even shrunk, the volume would still stop a ray along the axis. Disabled, and with the ball
    // away at z 30, it leaves the wall as the nearest thing.
    Get<BoxCollider>("/Volume")->EnableComponent(false);
    const auto hit = Physics::Raycast({{0, 1, 0}, Vectors::forward}, 100, LayerMask::All());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, At("/Wall"));

    // Lying along X, the log is 3 m long with its round ends included: 6 - 1.5 to 6 + 1.5.
    const Bounds bounds = Get<CapsuleCollider>("/Log")->WorldBounds();
    EXPECT_THAT(bounds.min, IsNear(Vector3(4.5f, 0, 4.5f), 0.01f));
    EXPECT_THAT(bounds.max, IsNear(Vector3(7.5f, 1, 5.5f), 0.01f));
    EXPECT_TRUE(bounds.Contains({7, 0.5f, 5}));
    EXPECT_FALSE(bounds.Contains({8, 0.5f, 5}));
}

TEST_F(QueriesTest, AValueThatIsNotFiniteIsRefusedWithAnError) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Physics::Raycast({{nan, 0, 0}, Vectors::forward}, 10, LayerMask::All()));
    EXPECT_FALSE(Physics::SphereCast({{0, 1, 0}, Vectors::forward}, nan, 10, LayerMask::All()));
    // One bad component refuses the whole size: the valid values of 1 are not taken over either.
    Get<BoxCollider>("/Wall")->SetSize({1, nan, 1});
    EXPECT_EQ(Get<BoxCollider>("/Wall")->Size(), Vector3(4, 2, 0.5f));
    // One for each refused call: the ray's origin, the sphere's radius and the wall's size.
    EXPECT_EQ(TakeErrors().size(), 3u);
    // Reaching for ever is not a fault.
    EXPECT_TRUE(Physics::Raycast({{0, 1, 0}, Vectors::forward}, INFINITY, LayerMask::All()));
}

} // namespace
} // namespace Testing
