/*
 * Does the arithmetic for blends, angles, rotations, springs and boxes, with defined results for
 * degenerate input such as a zero vector or an empty range. Wrapped angles rest on `Repeat`, the
 * conversions to int on one saturating cast, and the rotation blends on `Normalised`. `Normalized`
 * answers an exact zero for a vector too short to have a direction, and the functions that build
 * rotations from directions compare against that zero. `SmoothDamp` keeps its velocity in a
 * variable of the caller, which must be passed again on the next step.
 */
#include "platform/core/maths.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

constexpr double degreesPerRadian = 57.29577951308232;

// Converting a double beyond the range of int is undefined, so the ends are tested first; a double
// holds both of them exactly.
int ToIntSaturated(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

Quaternion Normalised(Quaternion rotation) {
    const float length = glm::length(rotation);
    return length > 1e-12f ? rotation / length : Maths::identity;
}

/// Along the shorter arc, without clamping `t`.
Quaternion SlerpUnclamped(Quaternion from, Quaternion to, float t) {
    float cosine = glm::dot(from, to);
    // A quaternion and its negative are the same rotation, and the pair with a positive dot
    // product is the shorter way round.
    if (cosine < 0) {
        to = -to;
        cosine = -cosine;
    }
    // Close rotations make the sine below vanish; a straight blend is exact enough there.
    if (cosine > 0.9995f)
        return Normalised(from + (to - from) * t);
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    return Normalised(from * (std::sin((1 - t) * angle) / sine) + to * (std::sin(t * angle) / sine));
}

/// The angle that `Repeat` gives, made safe from a float rounding up to the length itself.
float WrapDegrees(double degrees) {
    const float wrapped = Maths::Repeat(static_cast<float>(degrees), 360);
    return wrapped >= 360 ? 0 : wrapped;
}

} // namespace

bool Bounds::Contains(Vector3 point) const {
    return glm::all(glm::greaterThanEqual(point, min)) && glm::all(glm::lessThanEqual(point, max));
}

bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(min, other.max)) && glm::all(glm::greaterThanEqual(max, other.min));
}

void Bounds::Encapsulate(Vector3 point) {
    // A default box is the single point at the origin, so set both corners to a first point to
    // keep the origin out.
    min = glm::min(min, point);
    max = glm::max(max, point);
}

Bounds Bounds::Transformed(const Matrix4& matrix) const {
    const Vector3 center = Vector3(matrix * Vector4(Center(), 1));
    const Vector3 extents = Extents();
    Vector3 reach{};
    // glm indexes by column first. The absolute values add up the furthest reach of a corner along
    // each axis: a box with extents of 1, turned 45 degrees about Y, reaches 0.71 + 0.71 = 1.41
    // along X. The translation has gone into the centre alone.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            reach[row] += std::abs(matrix[column][row]) * extents[column];
    return {center - reach, center + reach};
}

namespace Maths {

float Clamp01(float value) {
    // NaN fails both tests and comes back as NaN.
    return value < 0 ? 0 : value > 1 ? 1 : value;
}

int RoundToInt(float value) {
    const double floor = std::floor(static_cast<double>(value));
    const double fraction = static_cast<double>(value) - floor;
    double rounded = floor;
    // 2.5 has an even floor and stays 2, 3.5 goes to 4, and -2.5, whose floor is -3, goes to -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2) != 0))
        rounded = floor + 1;
    return ToIntSaturated(rounded);
}

int TruncateToInt(float value) {
    return ToIntSaturated(std::trunc(static_cast<double>(value)));
}

float Repeat(float value, float length) {
    if (!(length > 0))
        return 0;
    const float wrapped = value - std::floor(value / length) * length;
    // -30 with a length of 360 gives 330. For a tiny negative value the result can round up to
    // `length` itself, which lies outside the range and so becomes 0.
    return wrapped < 0 || wrapped >= length ? 0 : wrapped;
}

float DeltaAngle(float from, float to) {
    // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
    float delta = Repeat(to - from, 360);
    if (delta > 180)
        delta -= 360;
    return delta;
}

float InverseLerp(float from, float to, float value) {
    // A reversed range works as well: 7.5 between 10 and 0 gives -2.5 / -10 = 0.25.
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

float Lerp(float from, float to, float t) {
    return from + (to - from) * Clamp01(t);
}

Vector2 Lerp(Vector2 from, Vector2 to, float t) {
    return from + (to - from) * Clamp01(t);
}

Vector3 Lerp(Vector3 from, Vector3 to, float t) {
    return from + (to - from) * Clamp01(t);
}

Color Lerp(Color from, Color to, float t) {
    t = Clamp01(t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Quaternion Lerp(Quaternion from, Quaternion to, float t) {
    t = Clamp01(t);
    if (glm::dot(from, to) < 0)
        to = -to;
    // The straight blend cuts through the unit sphere, so its length must be restored. The turn
    // runs a little faster in the middle than that of `Slerp`.
    return Normalised(from + (to - from) * t);
}

Quaternion Slerp(Quaternion from, Quaternion to, float t) {
    return SlerpUnclamped(from, to, Clamp01(t));
}

float MoveTowards(float from, float to, float maxStep) {
    if (std::abs(to - from) <= maxStep)
        return to;
    return from + std::copysign(maxStep, to - from);
}

Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
    const Vector3 offset = to - from;
    const float distance = glm::length(offset);
    // A negative `maxStep` fails the first test even at distance 0, so the second one is what
    // prevents a division by zero.
    if (distance <= maxStep || distance == 0)
        return to;
    return from + offset / distance * maxStep;
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0)
        return to;
    return SlerpUnclamped(from, to, std::clamp(maxDegrees / angle, 0.0f, 1.0f));
}

// The spring's exponential decay is approximated by a polynomial that is exact enough for any frame length.
float SmoothDamp(float from, float to, float& velocity, float smoothTime, float deltaTime) {
    if (!(deltaTime > 0))
        return from;
    const float omega = 2 / std::max(smoothTime, 0.0001f);
    const float x = omega * deltaTime;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = from - to;
    // Needs the velocity from before this step, so it comes ahead of the next line. From 0 to 10
    // at rest, with a `smoothTime` of 1 and a `deltaTime` of 0.1, omega is 2, decay 0.819, impulse
    // -2, the new velocity 3.28 and the result 0.17.
    const float impulse = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * impulse) * decay;
    float result = to + (change + impulse) * decay;
    // Never past the target.
    if ((to - from > 0) == (result > to)) {
        result = to;
        velocity = 0;
    }
    return result;
}

Vector3 SmoothDamp(Vector3 from, Vector3 to, Vector3& velocity, float smoothTime, float deltaTime) {
    if (!(deltaTime > 0))
        return from;
    const float omega = 2 / std::max(smoothTime, 0.0001f);
    const float x = omega * deltaTime;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = from - to;
    const Vector3 impulse = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * impulse) * decay;
    Vector3 result = to + (change + impulse) * decay;
    // A positive dot product means that the result lies beyond the plane through the target,
    // square to the path.
    if (glm::dot(to - from, result - to) > 0) {
        result = to;
        velocity = Vector3(0);
    }
    return result;
}

bool NearlyEqual(Vector2 a, Vector2 b) {
    const Vector2 difference = a - b;
    return glm::dot(difference, difference) < 1e-10f;
}

bool NearlyEqual(Vector3 a, Vector3 b) {
    const Vector3 difference = a - b;
    return glm::dot(difference, difference) < 1e-10f;
}

Vector2 Normalized(Vector2 vector) {
    const float length = glm::length(vector);
    return length > 1e-5f ? vector / length : Vector2(0);
}

Vector3 Normalized(Vector3 vector) {
    const float length = glm::length(vector);
    return length > 1e-5f ? vector / length : Vector3(0);
}

Vector2 ClampLength(Vector2 vector, float maxLength) {
    const float length = glm::length(vector);
    return length > maxLength ? vector * (maxLength / length) : vector;
}

Vector3 ClampLength(Vector3 vector, float maxLength) {
    const float length = glm::length(vector);
    return length > maxLength ? vector * (maxLength / length) : vector;
}

Vector3 Flattened(Vector3 vector) {
    return {vector.x, 0, vector.z};
}

Vector3 ProjectOnPlane(Vector3 vector, Vector3 normal) {
    const float lengthSquared = glm::dot(normal, normal);
    if (lengthSquared < 1e-12f)
        return vector;
    // Dividing by the squared length lets the normal have any length: (1, 2, 3) with the normal
    // (0, 2, 0) has a factor of 4 / 4 and gives (1, 0, 3).
    return vector - normal * (glm::dot(vector, normal) / lengthSquared);
}

float Angle(Vector3 a, Vector3 b) {
    const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (lengths < 1e-15f)
        return 0;
    // Rounding can push the quotient just past 1, where `acos` gives NaN.
    const float cosine = std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f);
    return static_cast<float>(std::acos(cosine) * degreesPerRadian);
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float angle = Angle(from, to);
    // From forward to right about up is +90, the same sense as yaw. An axis square to the cross
    // product leaves the angle positive.
    return glm::dot(axis, glm::cross(from, to)) < 0 ? -angle : angle;
}

float Angle(Quaternion a, Quaternion b) {
    const float cosine = std::min(std::abs(glm::dot(Normalised(a), Normalised(b))), 1.0f);
    // The dot product is the cosine of half the angle, hence the factor 2. Rotations less than
    // about 0.16 degrees apart give 0, on which `RotateTowards` goes straight to its target.
    return cosine > 1 - 1e-6f ? 0 : static_cast<float>(2 * std::acos(cosine) * degreesPerRadian);
}

bool IsFinite(Vector3 vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

bool IsFinite(Quaternion rotation) {
    return std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) &&
           std::isfinite(rotation.w);
}

Quaternion FromEuler(Vector3 degrees) {
    const Vector3 radians = glm::radians(degrees);
    const Quaternion yaw = glm::angleAxis(radians.y, Vectors::up);
    const Quaternion pitch = glm::angleAxis(radians.x, Vectors::right);
    const Quaternion roll = glm::angleAxis(radians.z, Vectors::forward);
    // The rightmost factor acts first. `ToEuler` is worked out for this very product, so the two
    // must change together.
    return yaw * pitch * roll;
}

// The matrix of yaw * pitch * roll has -sin(pitch) in row 1, column 2, which gives the pitch; the rest of that row
// and column give the roll and the yaw.
Vector3 ToEuler(Quaternion rotation) {
    const Quaternion q = Normalised(rotation);
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    const double m00 = 1 - 2 * (y * y + z * z);
    const double m02 = 2 * (x * z + w * y);
    const double m10 = 2 * (x * y + w * z);
    const double m11 = 1 - 2 * (x * x + z * z);
    const double m12 = 2 * (y * z - w * x);
    const double m20 = 2 * (x * z - w * y);
    const double m22 = 1 - 2 * (x * x + y * y);

    // `asin` stays within 90 degrees of level, so other angles may come back for the same
    // rotation: (100, 0, 0) returns as (80, 180, 180).
    const double pitch = std::asin(std::clamp(-m12, -1.0, 1.0));
    double yaw, roll;
    // Near the poles both arguments of each `atan2` below approach zero, and the angles would be
    // noise.
    if (std::abs(m12) < 0.999999) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down, yaw and roll turn about the same axis: all of it is called yaw.
        yaw = std::atan2(-m20, m00);
        roll = 0;
    }
    return {WrapDegrees(pitch * degreesPerRadian), WrapDegrees(yaw * degreesPerRadian),
            WrapDegrees(roll * degreesPerRadian)};
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = Normalized(axis);
    if (unit == Vector3(0))
        return identity;
    return glm::angleAxis(glm::radians(degrees), unit);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 ahead = Normalized(forward);
    if (ahead == Vector3(0))
        return identity;
    const Vector3 side = Normalized(glm::cross(up, ahead));
    // Looking along `up` leaves the roll open: take the plain turn from forward.
    if (side == Vector3(0))
        return FromToRotation(Vectors::forward, ahead);
    // `up` need not be square to `ahead`, so the middle column is made anew. The order side, up,
    // ahead keeps the matrix a pure rotation, which `quat_cast` needs.
    const glm::mat3 axes(side, glm::cross(ahead, side), ahead);
    return Normalised(glm::quat_cast(axes));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = Normalized(from);
    const Vector3 b = Normalized(to);
    if (a == Vector3(0) || b == Vector3(0))
        return identity;
    const float cosine = glm::dot(a, b);
    if (cosine < -0.999999f) {
        // Half a turn about any axis across `from`.
        Vector3 axis = glm::cross(Vectors::right, a);
        // A direction along X has no cross product with right, so up serves instead.
        if (glm::dot(axis, axis) < 1e-6f)
            axis = glm::cross(Vectors::up, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const Vector3 axis = glm::cross(a, b);
    // This is the wanted quaternion times twice the cosine of half the angle, so normalising
    // finishes it without trigonometry: for 90 degrees, (1, axis) becomes (0.71, 0.71 * axis).
    // Near opposite directions it shrinks to zero, hence the branch above.
    return Normalised(Quaternion(1 + cosine, axis.x, axis.y, axis.z));
}

} // namespace Maths

std::string ToString(Vector2 vector) {
    return fmt::format("({:.2f}, {:.2f})", vector.x, vector.y);
}

std::string ToString(Vector3 vector) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", vector.x, vector.y, vector.z);
}

std::string ToString(Color color) {
    // Clamping keeps each channel to two digits. 0.5 gives 127.5, which rounds to the even 128 and
    // prints as 80.
    const auto byte = [](float channel) { return Maths::RoundToInt(Maths::Clamp01(channel) * 255); };
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b), byte(color.a));
}

} // namespace Engine
