/*
 * Pins down the conventions of the maths helpers: the order and sign of turns, how angles wrap,
 * how values are rounded and clamped, and where vectors count as equal. Most tests run a table of
 * inputs against worked results. Rotations are mostly judged by what they do to a direction or by
 * the angle between them, because one turn can be written in several ways. The two helpers at the
 * top supply the tolerances for vectors and for angles in degrees.
 */
#include "platform/core/maths.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace Testing {
namespace {

using namespace Engine;

// Compares by distance, so the tolerance covers the three axes together. A NaN in either vector
// fails, as no comparison with NaN is true.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_LT(glm::distance(actual, expected), 1e-4f) << ToString(actual) << " is not " << ToString(expected);
}

// Compares axis by axis along the shorter way round, so 359.9999 and 0 count as the same. Two
// different triples that describe one turn, such as {180, 0, 0} and {0, 180, 180}, do not match
// here.
void ExpectSameAngles(Vector3 actual, Vector3 expected) {
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(Maths::DeltaAngle(actual[axis], expected[axis]), 0, 1e-3f)
            << ToString(actual) << " is not " << ToString(expected);
}

TEST(Maths, EulerAnglesTurnAboutFixedAxesInTheOrderZXY) {
    // The sine and cosine of 45 degrees, about 0.7071, used by the last case.
    const float half = std::sqrt(0.5f);
    const struct {
        Vector3 degrees, direction, turned;
    } cases[] = {
        {{0, 90, 0}, Vectors::forward, Vectors::right}, // +yaw turns right
        {{0, -90, 0}, Vectors::forward, Vectors::left},
        {{30, 0, 0}, Vectors::forward, {0, -0.5f, 0.8660254f}}, // +pitch looks down
        {{0, 0, 90}, Vectors::up, Vectors::left},
        {{30, 90, 0}, Vectors::forward, {0.8660254f, -0.5f, 0}}, // pitch first, then yaw
        {{0, 90, 90}, Vectors::up, Vectors::forward},            // roll first, then yaw
        {{90, 0, 90}, Vectors::up, Vectors::left},               // roll first, then pitch
        {{0, 45, 0}, Vectors::forward, {half, 0, half}},
    };
    // Traced for {30, 90, 0}: pitch takes forward to (0, -0.5, 0.866), then yaw swings the z part
    // over to x, giving (0.866, -0.5, 0). Yaw first would leave the pitch turning about an axis
    // along the direction, with no effect.
    for (const auto& test : cases)
        ExpectNear(Maths::FromEuler(test.degrees) * test.direction, test.turned);
}

TEST(Maths, EulerAnglesReadBackBetweenZeroAnd360) {
    // Negative angles come back raised by 360, so -30 reads as 330, and full turns are dropped, so
    // 720.5 reads as 0.5.
    const struct {
        Vector3 written, read;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},         {{10, 20, 30}, {10, 20, 30}},
        {{350, 200, 5}, {350, 200, 5}}, {{-30, -90, -10}, {330, 270, 350}},
        {{80, 45, 270}, {80, 45, 270}}, {{0, 720.5f, 0}, {0, 0.5f, 0}},
        {{90, 30, 0}, {90, 30, 0}},   // straight down
        {{270, 30, 0}, {270, 30, 0}}, // straight up
        {{180, 0, 0}, {0, 180, 180}}, // the same turn, written the other way
    };
    for (const auto& test : cases) {
        const Vector3 read = Maths::ToEuler(Maths::FromEuler(test.written));
        for (int axis = 0; axis < 3; ++axis) {
            // The range is checked apart from the values, because `ExpectSameAngles` would accept
            // 360 for 0 or -30 for 330.
            EXPECT_GE(read[axis], 0);
            EXPECT_LT(read[axis], 360);
        }
        ExpectSameAngles(read, test.read);
    }
}

TEST(Maths, EulerAnglesOfAnyRotationRebuildIt) {
    // The uneven steps give 10 x 9 x 9 = 810 rotations, among them pitches of 89 degrees, close to
    // straight down, and pitches beyond 90.
    for (float x = -170; x < 180; x += 37)
        for (float y = -170; y < 180; y += 41)
            for (float z = -170; z < 180; z += 43) {
                const Quaternion rotation = Maths::FromEuler({x, y, z});
                // Compares the rotations and not the angles: a pitch beyond 90 reads back as
                // another triple for the same turn.
                EXPECT_LT(Maths::Angle(Maths::FromEuler(Maths::ToEuler(rotation)), rotation), 0.05f)
                    << x << ", " << y << ", " << z;
            }
}

TEST(Maths, LookRotationPointsForwardAlongTheDirectionAndKeepsUpAbove) {
    ExpectSameAngles(Maths::ToEuler(Maths::LookRotation(Vectors::right)), {0, 90, 0});
    ExpectSameAngles(Maths::ToEuler(Maths::LookRotation({0, -1, 1})), {45, 0, 0});
    const Vector3 direction{2, -1, -3};
    const Quaternion look = Maths::LookRotation(direction);
    // A rotation keeps lengths, so the turned forward is compared with the direction brought to
    // length 1.
    ExpectNear(look * Vectors::forward, glm::normalize(direction));
    EXPECT_GT((look * Vectors::up).y, 0);
    // A right axis without a vertical part means the view is not rolled.
    EXPECT_NEAR((look * Vectors::right).y, 0, 1e-6f);

    // Another up rolls the view, and looking along up still looks there.
    ExpectNear(Maths::LookRotation(Vectors::forward, Vectors::right) * Vectors::up, Vectors::right);
    // Looking along the up direction leaves the roll undefined, so the forward axis alone is
    // checked.
    ExpectNear(Maths::LookRotation(Vectors::down) * Vectors::forward, Vectors::down);
    ExpectNear(Maths::LookRotation({0, 5, 0}) * Vectors::forward, Vectors::up);
    // A direction of no length gives no view to turn to; the answer is exactly the identity, not
    // NaN.
    EXPECT_EQ(Maths::LookRotation(Vectors::zero), Maths::identity);
}

TEST(Maths, TurnsBetweenDirections) {
    // Opposite pairs have many possible axes for the half turn, which is why the check looks at
    // where `from` ends up and not at the quaternion. The last pair has one direction in two
    // lengths, which must not matter.
    const Vector3 pairs[][2] = {{Vectors::forward, Vectors::right},
                                {{1, 2, 3}, {-3, 0, 1}},
                                {Vectors::up, Vectors::down},
                                {Vectors::right, Vectors::left},
                                {Vectors::forward, {0, 0, 5}}};
    for (const auto& [from, to] : pairs)
        ExpectNear(Maths::FromToRotation(from, to) * glm::normalize(from), glm::normalize(to));
    EXPECT_EQ(Maths::FromToRotation(Vectors::zero, Vectors::up), Maths::identity);

    EXPECT_NEAR(Maths::Angle(Vectors::forward, Vectors::right), 90, 1e-4f);
    EXPECT_NEAR(Maths::SignedAngle(Vectors::forward, Vectors::right, Vectors::up), 90, 1e-4f);
    // Seen about up, a turn to the right is positive and a turn to the left negative, matching the
    // sign of yaw.
    EXPECT_NEAR(Maths::SignedAngle(Vectors::forward, Vectors::left, Vectors::up), -90, 1e-4f);
    EXPECT_EQ(Maths::Angle(Vectors::zero, Vectors::up), 0);
    // The axis has length 3 and still gives a plain quarter turn, so it is normalised inside.
    ExpectNear(Maths::AngleAxis(90, {0, 3, 0}) * Vectors::forward, Vectors::right);
    EXPECT_EQ(Maths::AngleAxis(90, Vectors::zero), Maths::identity);
}

TEST(Maths, RoundsHalvesToEvenAndSaturates) {
    // Halves go to the even neighbour: 1.5 and 2.5 both round to 2. Values beyond int stop at its
    // limits and NaN becomes 0; a bare C++ cast would be undefined for these.
    const struct {
        float value;
        int rounded, truncated;
    } cases[] = {
        {0.5f, 0, 0},
        {1.5f, 2, 1},
        {2.5f, 2, 2},
        {-0.5f, 0, 0},
        {-1.5f, -2, -1},
        {-2.5f, -2, -2},
        {2.4f, 2, 2},
        {2.6f, 3, 2},
        {-1.7f, -2, -1},
        {1e10f, INT_MAX, INT_MAX},
        {-1e10f, INT_MIN, INT_MIN},
        {INFINITY, INT_MAX, INT_MAX},
        {NAN, 0, 0},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(Maths::RoundToInt(test.value), test.rounded) << test.value;
        EXPECT_EQ(Maths::TruncateToInt(test.value), test.truncated) << test.value;
    }
}

TEST(Maths, WrapsAngles) {
    // -1 is moved up by one full turn to 359, and 725 loses two turns to leave 5.
    EXPECT_FLOAT_EQ(Maths::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Maths::Repeat(725, 360), 5);
    EXPECT_EQ(Maths::Repeat(-1e-9f, 360), 0); // would round up to 360 itself
    // From 350 to 10 is -340 by subtraction and 20 the short way, through 0.
    EXPECT_FLOAT_EQ(Maths::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Maths::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Maths::DeltaAngle(0, 180), 180);
    // Half a turn could go either way; the answer is +180 in both cases, so the range excludes
    // -180.
    EXPECT_FLOAT_EQ(Maths::DeltaAngle(0, -180), 180);
    EXPECT_FLOAT_EQ(Maths::DeltaAngle(0, 540), 180);
}

TEST(Maths, BlendsClampAndTakeTheShortWay) {
    EXPECT_EQ(Maths::Lerp(0.0f, 10.0f, 2), 10);
    EXPECT_EQ(Maths::Lerp(0.0f, 10.0f, -1), 0);
    EXPECT_EQ(Maths::Lerp(Vector3(0), Vector3(2), 1.5f), Vector3(2));
    EXPECT_EQ(Maths::Lerp(Colors::black, Colors::white, 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    // 25 lies at 1.5 of the way and is clamped to 1.
    EXPECT_EQ(Maths::InverseLerp(10, 20, 25), 1);
    EXPECT_EQ(Maths::InverseLerp(10, 20, 15), 0.5f);
    // A range without width gives 0 where the division would have no answer.
    EXPECT_EQ(Maths::InverseLerp(3, 3, 7), 0);

    const Quaternion quarter = Maths::FromEuler({0, 90, 0});
    // A quaternion and its negative are the same rotation. Blending blindly towards `-quarter`
    // would go the long way of 270 degrees and be at -135 halfway, so the blend has to choose the
    // sign that gives 45.
    for (const Quaternion& to : {quarter, -quarter}) {
        EXPECT_NEAR(Maths::Angle(Maths::Slerp(Maths::identity, to, 0.5f), Maths::FromEuler({0, 45, 0})), 0, 0.01f);
        EXPECT_NEAR(Maths::Angle(Maths::Lerp(Maths::identity, to, 0.5f), Maths::FromEuler({0, 45, 0})), 0, 0.01f);
        EXPECT_NEAR(Maths::Angle(Maths::Slerp(Maths::identity, to, 3), quarter), 0, 0.01f);
    }
    EXPECT_NEAR(Maths::Angle(Maths::RotateTowards(Maths::identity, quarter, 30), Maths::identity), 30, 0.01f);
    // A step larger than the angle left stops at the target and does not turn past it.
    EXPECT_NEAR(Maths::Angle(Maths::RotateTowards(Maths::identity, quarter, 500), quarter), 0, 0.01f);

    EXPECT_EQ(Maths::MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(Maths::MoveTowards(0, -10, 3), -3);
    // 9 + 3 would pass the target, so the result is 10 itself.
    EXPECT_EQ(Maths::MoveTowards(9, 10, 3), 10);
    EXPECT_EQ(Maths::MoveTowards(Vector3(0), Vector3(0, 0, 10), 4), Vector3(0, 0, 4));
    EXPECT_EQ(Maths::MoveTowards(Vector3(0), Vector3(0, 0, 1), 4), Vector3(0, 0, 1));
}

TEST(Maths, SmoothDampArrivesInAboutItsTimeWithoutOvershooting) {
    float value = 0, velocity = 0;
    Vector3 position{}, velocity3{};
    const Vector3 target{10, 0, -10};
    // 120 frames of 1/60 s are 2 s, well over six times the smooth time of 0.3 s. Each call
    // updates the velocity it is given, so the same variable must be passed from frame to frame.
    for (int frame = 1; frame <= 120; ++frame) {
        value = Maths::SmoothDamp(value, 10, velocity, 0.3f, 1 / 60.0f);
        position = Maths::SmoothDamp(position, target, velocity3, 0.3f, 1 / 60.0f);
        // Checked in each frame, since an overshoot that swings back would not show in the final
        // value.
        ASSERT_LE(value, 10);
        ASSERT_LE(position.x, 10);
        if (frame == 18) { // at the smooth time: most of the way
            EXPECT_GT(value, 5);
            EXPECT_LT(value, 9.5f);
        }
    }
    EXPECT_NEAR(value, 10, 0.01f);
    EXPECT_LT(glm::distance(position, target), 0.01f);
    EXPECT_NEAR(velocity, 0, 0.1f);
    // A frame of no time leaves everything as it is.
    velocity = 3;
    EXPECT_EQ(Maths::SmoothDamp(4, 10, velocity, 0.3f, 0), 4);
    EXPECT_EQ(velocity, 3);
}

TEST(Maths, VectorsAreEqualOrZeroBelowTheirThresholds) {
    // The threshold lies near 1e-5: a gap of 9e-6 is equal, one of 2e-5 is not. `Normalized` below
    // treats lengths in the same way and gives zero for a vector too short to have a direction.
    EXPECT_TRUE(Maths::NearlyEqual(Vector3(1, 2, 3), Vector3(1, 2, 3 + 9e-6f)));
    EXPECT_FALSE(Maths::NearlyEqual(Vector3(1, 2, 3), Vector3(1, 2, 3 + 2e-5f)));
    EXPECT_TRUE(Maths::NearlyEqual(Vector2(0, 0), Vector2(9e-6f, 0)));
    EXPECT_FALSE(Maths::NearlyEqual(Vector2(0, 0), Vector2(1.1e-5f, 0)));
    EXPECT_EQ(Maths::Normalized(Vector3(0, 9e-6f, 0)), Vectors::zero);
    ExpectNear(Maths::Normalized(Vector3(0, 2e-5f, 0)), Vectors::up);
    EXPECT_EQ(Maths::Normalized(Vector2(0, 0)), Vector2(0, 0));
    // Length 5 is scaled to 1, so (0, 3, 4) becomes (0, 0.6, 0.8). The next case is already
    // shorter and must not be stretched.
    ExpectNear(Maths::ClampLength(Vector3(0, 3, 4), 1), {0, 0.6f, 0.8f});
    EXPECT_EQ(Maths::ClampLength(Vector3(0, 0.3f, 0), 1), Vector3(0, 0.3f, 0));
    EXPECT_EQ(Maths::Flattened({1, 2, 3}), Vector3(1, 0, 3));
    // The normal has length 5, so the projection must allow for normals that are not of length 1.
    ExpectNear(Maths::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3});
    EXPECT_FALSE(Maths::IsFinite(Vector3(0, NAN, 0)));
    EXPECT_TRUE(Maths::IsFinite(Maths::identity));
}

TEST(Maths, BoundsFollowTheirTransform) {
    Bounds bounds{{-1, -1, -1}, {1, 1, 1}};
    // Moves max.x from 1 to 3 and leaves the rest, which makes the size (4, 2, 2).
    bounds.Encapsulate({3, 0, 0});
    EXPECT_EQ(bounds.Size(), Vector3(4, 2, 2));
    EXPECT_TRUE(bounds.Contains({3, 1, -1}));
    EXPECT_FALSE(bounds.Contains({3.1f, 0, 0}));
    // The boxes share just the corner (3, 1, 1): touching counts as meeting, as a point on the
    // surface counts as contained.
    EXPECT_TRUE(bounds.Intersects({{3, 1, 1}, {5, 5, 5}}));
    EXPECT_FALSE(bounds.Intersects({{3.5f, 0, 0}, {5, 5, 5}}));

    // Read from the right: turn first, then move. Yaw 90 takes x to -z, so the x range -1 to 3
    // becomes z from -3 to 1, and the z range becomes x, shifted by 10 to 9 and 11.
    const Matrix4 matrix = glm::translate(Matrix4(1), Vector3(10, 0, 0)) * glm::mat4_cast(Maths::FromEuler({0, 90, 0}));
    const Bounds moved = bounds.Transformed(matrix);
    ExpectNear(moved.min, {9, -1, -3});
    ExpectNear(moved.max, {11, 1, 1});
}

TEST(Maths, PrintsVectorsAndColours) {
    EXPECT_EQ(ToString(Vector3(1, -2.5f, 1.0f / 3)), "(1.00, -2.50, 0.33)");
    EXPECT_EQ(ToString(Vector2(0.25f, 2)), "(0.25, 2.00)");
    // Each channel is scaled to 255 and written as two hex digits, alpha last: 0.8 gives 204, or
    // CC, and 0.5 gives 127.5, rounded to 80. Channels outside 0 to 1 are clamped, as the next
    // case shows.
    EXPECT_EQ(ToString(Color{1, 0.8f, 0.5f, 0}), "#FFCC8000");
    EXPECT_EQ(ToString(Color{2, -1, 0, 1}), "#FF0000FF");
}

} // namespace
} // namespace Testing
