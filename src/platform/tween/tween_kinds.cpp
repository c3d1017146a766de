#include "platform/tween/tween.h"

#include "platform/core/random.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

// The kinds of tween: values, moves, turns, punches and shakes, all made through `Tweens::Custom`.
namespace Engine {

namespace Detail {
/// The tween system's own random stream, defined with the system.
RandomStream& TweenRandom();
} // namespace Detail

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// The arithmetic of the values that `To` moves.
template <class T>
T Sum(T a, T b) {
    return a + b;
}

Color Sum(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

template <class T>
T Mix(T from, T to, float progress) {
    // Exact at the end, which the arithmetic may miss by a rounding.
    return progress == 1 ? to : from + (to - from) * progress;
}

int Mix(int from, int to, float progress) {
    return Maths::RoundToInt(static_cast<float>(from) + static_cast<float>(to - from) * progress);
}

Color Mix(Color from, Color to, float progress) {
    return {Mix(from.r, to.r, progress), Mix(from.g, to.g, progress), Mix(from.b, to.b, progress),
            Mix(from.a, to.a, progress)};
}

using VectorGetter = Vector3 (SceneObject::*)() const;
using VectorSetter = void (SceneObject::*)(Vector3);

Tween VectorTween(const Ref<Transform>& target, VectorGetter get, VectorSetter set, Vector3 end, float duration) {
    return Tweens::To<Vector3>(
        target, [target, get] { return ((*target).*get)(); }, [target, set](Vector3 value) { ((*target).*set)(value); },
        end, duration);
}

Tween AxisTween(const Ref<Transform>& target, VectorGetter get, VectorSetter set, int axis, float end, float duration) {
    if (axis < 0 || axis > 2)
        throw std::out_of_range("A tween's axis is 0, 1 or 2");
    return Tweens::Custom(target, duration, [target, get, set, axis, end](bool relative) -> Tweens::Apply {
        const float start = ((*target).*get)()[axis];
        const float to = relative ? start + end : end;
        return [target, get, set, axis, start, to](float progress) {
            Vector3 value = ((*target).*get)();
            value[axis] = Mix(start, to, progress);
            ((*target).*set)(value);
        };
    });
}

/// A turn the short way, which goes on past its end for a progress beyond 1.
struct Turn {
    Quaternion from;
    Quaternion to;
    Vector3 axis{0, 1, 0};
    float degrees = 0;

    static Turn Between(Quaternion from, Quaternion to) {
        Turn turn{from, to};
        Quaternion change = to * glm::inverse(from);
        if (change.w < 0)
            change = -change;
        const Vector3 axis(change.x, change.y, change.z);
        if (glm::length(axis) > 1e-6f) {
            turn.axis = glm::normalize(axis);
            turn.degrees = glm::degrees(2 * std::acos(std::clamp(change.w, -1.0f, 1.0f)));
        }
        return turn;
    }

    Quaternion At(float progress) const {
        return progress == 1 ? to : Maths::AngleAxis(degrees * progress, axis) * from;
    }
};

/// Sets a world or a local rotation.
struct Rotator {
    Ref<Transform> target;
    bool world;

    Quaternion Get() const { return world ? target->Rotation() : target->LocalRotation(); }
    void Set(Quaternion rotation) const {
        if (world)
            target->SetRotation(rotation);
        else
            target->SetLocalRotation(rotation);
    }
    /// The rotation of what the local rotation is relative to.
    Quaternion Frame() const { return world ? Maths::identity : target->Rotation() * glm::inverse(Get()); }
};

Tweens::Apply Turning(Rotator rotator, Quaternion end) {
    const Turn turn = Turn::Between(rotator.Get(), end);
    return [rotator, turn](float progress) { rotator.Set(turn.At(progress)); };
}

Tween EulerTween(Rotator rotator, Vector3 degrees, float duration, RotateMode mode) {
    return Tweens::Custom(rotator.target, duration, [rotator, degrees, mode](bool relative) -> Tweens::Apply {
        const Quaternion start = rotator.Get();
        const Vector3 startAngles = Maths::ToEuler(start);
        const Vector3 endAngles = relative ? startAngles + degrees : degrees;
        switch (mode) {
        case RotateMode::Shortest:
            return Turning(rotator, Maths::FromEuler(endAngles));
        case RotateMode::Full:
            return [rotator, startAngles, endAngles](float progress) {
                rotator.Set(Maths::FromEuler(Mix(startAngles, endAngles, progress)));
            };
        case RotateMode::LocalAxisAdd:
            return [rotator, start, degrees](float progress) {
                rotator.Set(start * Maths::FromEuler(degrees * progress));
            };
        case RotateMode::WorldAxisAdd: {
            const Quaternion frame = rotator.Frame();
            const Quaternion worldStart = frame * start;
            return [rotator, frame, worldStart, degrees](float progress) {
                rotator.Set(glm::inverse(frame) * Maths::FromEuler(degrees * progress) * worldStart);
            };
        }
        }
        return nullptr;
    });
}

Tween QuaternionTween(Rotator rotator, Quaternion end, float duration) {
    return Tweens::Custom(rotator.target, duration, [rotator, end](bool relative) -> Tweens::Apply {
        return Turning(rotator, relative ? rotator.Get() * end : end);
    });
}

/// Turns the yaw of a direction, in degrees; +yaw turns right.
float Yaw(Vector3 direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

/// Swings of a punch: the first towards the punch, each smaller, the backward ones scaled by `elasticity`.
float PunchWave(float progress, int swings, float elasticity) {
    progress = Maths::Clamp01(progress);
    float wave = std::sin(progress * static_cast<float>(swings) * pi);
    if (wave < 0)
        wave *= elasticity;
    return wave * (1 - progress);
}

enum class Part { Position, Rotation, Scale };

/// Reads the local pose of one part, when a punch or a shake starts, and answers how to set it with an offset added.
std::function<void(Vector3)> OffsetSetter(const Ref<Transform>& target, Part part) {
    switch (part) {
    case Part::Position:
        return [target, start = target->LocalPosition()](Vector3 offset) { target->SetLocalPosition(start + offset); };
    case Part::Rotation:
        return [target, start = target->LocalRotation()](Vector3 offset) {
            target->SetLocalRotation(start * Maths::FromEuler(offset));
        };
    case Part::Scale:
        return [target, start = target->LocalScale()](Vector3 offset) { target->SetLocalScale(start + offset); };
    }
    return nullptr;
}

int SwingCount(int vibrato, float duration) {
    return std::max(1, Maths::RoundToInt(static_cast<float>(vibrato) * duration));
}

Tween Punch(const Ref<Transform>& target, Part part, Vector3 punch, float duration, int vibrato, float elasticity) {
    const int swings = SwingCount(vibrato, duration);
    elasticity = Maths::Clamp01(elasticity);
    return Tweens::Custom(target, duration, [target, part, punch, swings, elasticity](bool) -> Tweens::Apply {
        return [set = OffsetSetter(target, part), punch, swings, elasticity](float progress) {
            set(punch * PunchWave(progress, swings, elasticity));
        };
    });
}

// A direction of unit length, drawn evenly.
Vector3 RandomDirection(RandomStream& random) {
    const float z = random.Range(-1.0f, 1.0f);
    const float around = random.Range(0.0f, 2 * glm::pi<float>());
    const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    return {ring * std::cos(around), ring * std::sin(around), z};
}

// `randomness` of 180 or more draws every jolt anew; below it, each jolt swings back against the one before, turned
// off that line by up to `randomness` degrees, so 0 shakes to and fro along one line.
Tween Shake(const Ref<Transform>& target, Part part, Vector3 strength, float duration, int vibrato, bool fadeOut,
            float randomness = 180) {
    const int swings = SwingCount(vibrato, duration);
    return Tweens::Custom(
        target, duration, [target, part, strength, swings, fadeOut, randomness](bool) -> Tweens::Apply {
            // The start, a jolt for each swing, and the start again.
            std::vector<Vector3> points(swings + 2, Vector3(0));
            RandomStream& random = Detail::TweenRandom();
            // Drawn only when used, so that fully random shakes draw the same numbers as ever.
            Vector3 direction = randomness < 180 ? RandomDirection(random) : Vector3(0);
            for (int i = 1; i <= swings; ++i) {
                const float fade = fadeOut ? 1 - static_cast<float>(i - 1) / static_cast<float>(swings) : 1;
                if (randomness >= 180)
                    points[i] =
                        strength * fade *
                        Vector3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
                else {
                    if (i > 1) {
                        Vector3 axis = glm::cross(direction, RandomDirection(random));
                        if (glm::length(axis) < 1e-4f)
                            axis = glm::cross(direction, std::abs(direction.x) < 0.9f ? Vectors::right : Vectors::up);
                        const float turn = random.Range(-randomness, randomness);
                        direction = glm::normalize(Maths::AngleAxis(turn, glm::normalize(axis)) * -direction);
                    }
                    points[i] = strength * fade * direction;
                }
            }
            return [set = OffsetSetter(target, part), points = std::move(points)](float progress) {
                const float along = Maths::Clamp01(progress) * static_cast<float>(points.size() - 1);
                const std::size_t index = std::min(static_cast<std::size_t>(along), points.size() - 2);
                set(Maths::Lerp(points[index], points[index + 1], along - static_cast<float>(index)));
            };
        });
}

} // namespace

template <class T>
Tween Tweens::To(Ref<Object> target, std::type_identity_t<std::function<T()>> get,
                 std::type_identity_t<std::function<void(T)>> set, T end, float duration) {
    return Custom(std::move(target), duration,
                  [get = std::move(get), set = std::move(set), end](bool relative) mutable -> Apply {
                      const T start = get();
                      const T to = relative ? Sum(start, end) : end;
                      // The tween starts once, so the setter can move on into the value's function.
                      return [set = std::move(set), start, to](float progress) { set(Mix(start, to, progress)); };
                  });
}

template Tween Tweens::To<float>(Ref<Object>, std::function<float()>, std::function<void(float)>, float, float);
template Tween Tweens::To<int>(Ref<Object>, std::function<int()>, std::function<void(int)>, int, float);
template Tween Tweens::To<Vector2>(Ref<Object>, std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween Tweens::To<Vector3>(Ref<Object>, std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween Tweens::To<Color>(Ref<Object>, std::function<Color()>, std::function<void(Color)>, Color, float);

Tween Tweens::Move(Ref<Transform> target, Vector3 end, float duration) {
    return VectorTween(target, &SceneObject::Position, &SceneObject::SetPosition, end, duration);
}

Tween Tweens::LocalMove(Ref<Transform> target, Vector3 end, float duration) {
    return VectorTween(target, &SceneObject::LocalPosition, &SceneObject::SetLocalPosition, end, duration);
}

Tween Tweens::MoveAxis(Ref<Transform> target, int axis, float end, float duration) {
    return AxisTween(target, &SceneObject::Position, &SceneObject::SetPosition, axis, end, duration);
}

Tween Tweens::LocalMoveAxis(Ref<Transform> target, int axis, float end, float duration) {
    return AxisTween(target, &SceneObject::LocalPosition, &SceneObject::SetLocalPosition, axis, end, duration);
}

Tween Tweens::Scale(Ref<Transform> target, Vector3 end, float duration) {
    return VectorTween(target, &SceneObject::LocalScale, &SceneObject::SetLocalScale, end, duration);
}

Tween Tweens::Rotate(Ref<Transform> target, Vector3 degrees, float duration, RotateMode mode) {
    return EulerTween({std::move(target), true}, degrees, duration, mode);
}

Tween Tweens::LocalRotate(Ref<Transform> target, Vector3 degrees, float duration, RotateMode mode) {
    return EulerTween({std::move(target), false}, degrees, duration, mode);
}

Tween Tweens::Rotate(Ref<Transform> target, Quaternion end, float duration) {
    return QuaternionTween({std::move(target), true}, end, duration);
}

Tween Tweens::LocalRotate(Ref<Transform> target, Quaternion end, float duration) {
    return QuaternionTween({std::move(target), false}, end, duration);
}

Tween Tweens::LookAt(Ref<Transform> target, Vector3 point, float duration, bool level) {
    return Custom(target, duration, [target, point, level](bool) -> Apply {
        const Rotator rotator{target, true};
        const Quaternion start = rotator.Get();
        const Vector3 direction = point - target->Position();
        if (!level)
            return Turning(rotator, glm::length(direction) > 0 ? Maths::LookRotation(direction) : start);
        const Vector3 ahead = Maths::Flattened(start * Vectors::forward);
        const Vector3 towards = Maths::Flattened(direction);
        const float turn =
            glm::length(ahead) > 0 && glm::length(towards) > 0 ? Maths::DeltaAngle(Yaw(ahead), Yaw(towards)) : 0;
        return [rotator, start, turn](float progress) {
            rotator.Set(Maths::AngleAxis(turn * progress, Vectors::up) * start);
        };
    });
}

Tween Tweens::PunchPosition(Ref<Transform> target, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(target, Part::Position, punch, duration, vibrato, elasticity);
}

Tween Tweens::PunchRotation(Ref<Transform> target, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(target, Part::Rotation, punch, duration, vibrato, elasticity);
}

Tween Tweens::PunchScale(Ref<Transform> target, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(target, Part::Scale, punch, duration, vibrato, elasticity);
}

Tween Tweens::ShakePosition(Ref<Transform> target, Vector3 strength, float duration, int vibrato, bool fadeOut,
                            float randomness) {
    return Shake(target, Part::Position, strength, duration, vibrato, fadeOut, randomness);
}

Tween Tweens::ShakeRotation(Ref<Transform> target, Vector3 strength, float duration, int vibrato, bool fadeOut,
                            float randomness) {
    return Shake(target, Part::Rotation, strength, duration, vibrato, fadeOut, randomness);
}

Tween Tweens::ShakeScale(Ref<Transform> target, Vector3 strength, float duration, int vibrato, bool fadeOut) {
    return Shake(target, Part::Scale, strength, duration, vibrato, fadeOut);
}

} // namespace Engine
