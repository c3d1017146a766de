#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

// Space is left-handed and in metres: X right, Y up, Z forward. Angles are degrees. Euler angles apply Z, then X, then
// Y about fixed axes; positive yaw turns right and positive pitch looks down.
namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace Vectors {
inline const Vector3 zero{0, 0, 0};
inline const Vector3 one{1, 1, 1};
inline const Vector3 right{1, 0, 0};
inline const Vector3 left{-1, 0, 0};
inline const Vector3 up{0, 1, 0};
inline const Vector3 down{0, -1, 0};
inline const Vector3 forward{0, 0, 1};
inline const Vector3 back{0, 0, -1};
} // namespace Vectors

/// sRGB with straight alpha, each channel 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    bool operator==(const Color&) const = default;
};

namespace Colors {
inline constexpr Color clear{0, 0, 0, 0};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color red{1, 0, 0, 1};
inline constexpr Color green{0, 1, 0, 1};
inline constexpr Color blue{0, 0, 1, 1};
inline constexpr Color yellow{1, 0.92f, 0.016f, 1};
inline constexpr Color grey{0.5f, 0.5f, 0.5f, 1};
} // namespace Colors

struct Ray {
    Vector3 origin{};
    Vector3 direction{0, 0, 1};

    Vector3 PointAt(float distance) const { return origin + direction * distance; }
};

/// A box along the world axes.
struct Bounds {
    Vector3 min{};
    Vector3 max{};

    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return max - min; }
    Vector3 Extents() const { return Size() * 0.5f; }
    bool Contains(Vector3 point) const;
    /// The point of the box nearest to the given one: the point itself when inside.
    Vector3 ClosestPoint(Vector3 point) const { return glm::clamp(point, min, max); }
    bool Intersects(const Bounds& other) const;
    void Encapsulate(Vector3 point);
    /// The bounds of this box once transformed.
    Bounds Transformed(const Matrix4& matrix) const;
};

/// What glm lacks, or does in a way that the game cannot use: its blends do not clamp and it normalises zero to NaN.
namespace Maths {

float Clamp01(float value);
/// Halves go to the even neighbour. Values beyond the range of int give its nearest end, and NaN gives 0.
int RoundToInt(float value);
/// Towards zero, with the same care for the range.
int TruncateToInt(float value);
/// Wraps into [0, length).
float Repeat(float value, float length);
/// The shortest turn between two angles, in (-180, 180].
float DeltaAngle(float from, float to);
float InverseLerp(float from, float to, float value);

/// The blends clamp `t` to [0, 1].
float Lerp(float from, float to, float t);
Vector2 Lerp(Vector2 from, Vector2 to, float t);
Vector3 Lerp(Vector3 from, Vector3 to, float t);
Color Lerp(Color from, Color to, float t);
Quaternion Lerp(Quaternion from, Quaternion to, float t);
Quaternion Slerp(Quaternion from, Quaternion to, float t);

float MoveTowards(float from, float to, float maxStep);
Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep);
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
/// A critically damped spring that takes about `smoothTime` to arrive.
float SmoothDamp(float from, float to, float& velocity, float smoothTime, float deltaTime);
Vector3 SmoothDamp(Vector3 from, Vector3 to, Vector3& velocity, float smoothTime, float deltaTime);

/// How the game compares vectors: equal below a squared distance of 1e-10.
bool NearlyEqual(Vector2 a, Vector2 b);
bool NearlyEqual(Vector3 a, Vector3 b);
/// Zero for a vector shorter than 1e-5.
Vector2 Normalized(Vector2 vector);
Vector3 Normalized(Vector3 vector);
Vector2 ClampLength(Vector2 vector, float maxLength);
Vector3 ClampLength(Vector3 vector, float maxLength);
/// The vector without its height.
Vector3 Flattened(Vector3 vector);
Vector3 ProjectOnPlane(Vector3 vector, Vector3 normal);
float Angle(Vector3 a, Vector3 b);
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
float Angle(Quaternion a, Quaternion b);
bool IsFinite(Vector3 vector);
bool IsFinite(Quaternion rotation);

inline const Quaternion identity{1, 0, 0, 0};
Quaternion FromEuler(Vector3 degrees);
/// Each angle in [0, 360).
Vector3 ToEuler(Quaternion rotation);
Quaternion AngleAxis(float degrees, Vector3 axis);
/// No rotation for a zero direction.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vectors::up);
Quaternion FromToRotation(Vector3 from, Vector3 to);

} // namespace Maths

/// "(1.00, 2.00, 3.00)".
std::string ToString(Vector2 vector);
std::string ToString(Vector3 vector);
/// "#RRGGBBAA".
std::string ToString(Color color);

} // namespace Engine
