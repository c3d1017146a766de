/*
 * Checks line of sight from an eye to a collider by distance, angle and what a ray meets first.
 * The fixture parks its obstacles behind the target, where they cannot block, and a test brings
 * them into the path one after another. The checks cover a plain distance limit, a limit with an
 * angle, and a band that drops the angle test up close.
 */
#include "environment/api/line_of_sight.h"
#include "platform/physics/collider.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Environment;

/// An eye at the origin looking along +Z, a target 6 m ahead, and walls that the tests move in between.
class SightTest : public EngineTest {
protected:
    Ref<Transform> eye;
    Ref<Collider> target;
    // Items is left out, so the Glass cannot block, while the Armour's Enemy layer is in.
    const LayerMask mask = LayerMask::Named({"Default", "Enemy"});

    void SetUp() override {
        Load(R"(
- {name: Eye}
- {name: Target, position: [0, 0, 6], components: [CapsuleCollider: {radius: 0.4, height: 1.8}]}
- {name: Armour, position: [0, 0, 20], layer: Enemy, components: [BoxCollider: {size: [1, 2, 0.2]}]}
- {name: Wall, position: [0, 0, 30], components: [BoxCollider: {size: [4, 4, 0.2]}]}
- {name: Glass, position: [0, 0, 40], layer: Items, components: [BoxCollider: {size: [4, 4, 0.2]}]}
- {name: Mist, position: [0, 0, 50], components: [BoxCollider: {isTrigger: true, size: [4, 4, 1]}]}
)");
        eye = At("/Eye");
        target = Get<Collider>("/Target");
    }
    bool Sees(float maxDistance = 10) {
        return VisibleFromChecker::CheckTarget(target, target->Owner().Position(), eye, maxDistance, mask);
    }
    // The frame lets physics take up the new position before the next ray. An object stays in the
    // path until a test moves it away.
    void Between(const std::string& path) {
        At(path)->SetPosition({0, 0, 3});
        RunFrames(1);
    }
};

TEST_F(SightTest, TheRayMustMeetTheTargetFirstThroughWhatTheMaskLetsPass) {
    EXPECT_TRUE(Sees());
    EXPECT_TRUE(Sees(6)) << "exactly at the limit";
    // The capsule's near side is at 5.6, within this limit, so the distance is measured to the
    // aimed point at 6.
    EXPECT_FALSE(Sees(5.9f));
    Between("/Mist");
    EXPECT_TRUE(Sees()) << "a trigger volume never blocks";
    Between("/Glass");
    EXPECT_TRUE(Sees()) << "a wall outside the mask does not block";
    Between("/Wall");
    EXPECT_FALSE(Sees());
    At("/Wall")->SetPosition({0, 0, 30});
    Between("/Armour");
    EXPECT_FALSE(Sees()) << "another collider first is not the target";
    // The vector of length 2 ends short of the Armour's face at 2.9, so its length does not limit
    // the ray.
    EXPECT_TRUE(VisibleFromChecker::CheckRay(Get<Collider>("/Armour"), {}, {0, 0, 2}, 10, mask));
}

TEST_F(SightTest, TheHorizontalConeMeetsTheWholeForwardAxis) {
    const Vector3 aim = target->Owner().Position();
    EXPECT_TRUE(VisibleFromChecker::CheckTarget(target, aim, eye, 10, 20, mask));
    eye->SetEulerAngles({30, 0, 0});
    EXPECT_FALSE(VisibleFromChecker::CheckTarget(target, aim, eye, 10, 20, mask))
        << "looking 30 degrees down rejects a target straight ahead at eye height";
    // The angle is measured from the forward axis to one side: 30 degrees off passes a limit of
    // 35, which it would not if 35 were the whole opening.
    EXPECT_TRUE(VisibleFromChecker::CheckTarget(target, aim, eye, 10, 35, mask));
    eye->SetEulerAngles({0, 90, 0});
    EXPECT_FALSE(VisibleFromChecker::CheckTarget(target, aim, eye, 10, 60, mask));
    EXPECT_TRUE(VisibleFromChecker::CheckTarget(target, aim, Vector3(0), 10, 20, mask)) << "a point looks along +Z";
    EXPECT_TRUE(VisibleFromChecker::CheckTarget(eye->Position(), eye, 0)) << "the eye's own point counts as angle 0";
}

TEST_F(SightTest, TheBandedTestSeesAllRoundUpCloseAndNotAtItsFarEnd) {
    const Vector3 aim = target->Owner().Position();
    eye->SetEulerAngles({0, 180, 0});
    EXPECT_FALSE(VisibleFromChecker::CheckTarget(target, aim, eye, 2, 10, 45, mask)) << "behind and beyond the band";
    // At 6 the target is nearer than 7, so the angle is not tested and an eye turned away still
    // sees it.
    EXPECT_TRUE(VisibleFromChecker::CheckTarget(target, aim, eye, 7, 10, 45, mask)) << "within mindistance";
    eye->SetEulerAngles({0, 0, 0});
    EXPECT_TRUE(VisibleFromChecker::CheckTarget(target, aim, eye, 2, 6.5f, 45, mask));
    // The plain check accepts a target exactly at its limit; this one does not.
    EXPECT_FALSE(VisibleFromChecker::CheckTarget(target, aim, eye, 2, 6, 45, mask)) << "the far end is excluded";
    EXPECT_FALSE(VisibleFromChecker::CheckTarget({}, aim, eye, 2, 10, 45, mask));
    Between("/Wall");
    EXPECT_FALSE(VisibleFromChecker::CheckTarget(target, aim, eye, 7, 10, 45, mask)) << "the ray still counts";
}

} // namespace
} // namespace Testing
