#pragma once

#include "platform/core/curve.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/ease.h"

namespace Engine {

ENUM(LoopType, Restart, Yoyo, Incremental);

/// `Shortest` turns the short way to the given angles. `Full` runs through the angles as numbers, so 360 is a whole
/// turn. The other two add the angles to the rotation, about the object's own axes or the world's.
ENUM(RotateMode, Shortest, Full, LocalAxisAdd, WorldAxisAdd);

/// A handle to a value in motion, or to a sequence of them. A tween first moves in the tween step of the frame it is
/// made in, and reads its start value then. It runs on an inactive target and dies with a destroyed one. Every call is
/// harmless on an empty or finished handle.
class Tween {
public:
    static constexpr int endless = -1;
    struct State;

    Tween() = default;
    explicit Tween(std::shared_ptr<State> state) : state(std::move(state)) {}

    Tween SetEase(Ease ease) const;
    Tween SetEase(Curve curve) const;
    Tween SetDelay(float seconds) const;
    /// The end value is added to the start value.
    Tween SetRelative(bool relative = true) const;
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    /// Runs on while the game is paused.
    Tween SetUnscaled(bool unscaled = true) const;
    Tween SetTimeScale(float scale) const;
    /// What it dies with, and what `Tweens::Kill` finds it by.
    Tween SetTarget(Ref<Object> target) const;

    // For sequences. A tween that is added belongs to the sequence from then on.
    Tween Append(const Tween& next) const;
    /// Starts together with the tween that was appended last.
    Tween Join(const Tween& parallel) const;
    Tween Insert(float time, const Tween& tween) const;
    Tween AppendInterval(float seconds) const;
    Tween AppendCallback(Ref<Object> owner, std::function<void()> callback) const;

    // Callbacks add to those already there, and end with their owner. A tween that completes is then killed.
    Tween OnStart(Ref<Object> owner, std::function<void()> callback) const;
    Tween OnUpdate(Ref<Object> owner, std::function<void()> callback) const;
    Tween OnStepComplete(Ref<Object> owner, std::function<void()> callback) const;
    Tween OnComplete(Ref<Object> owner, std::function<void()> callback) const;
    Tween OnKill(Ref<Object> owner, std::function<void()> callback) const;

    /// Stops it where it is, or with `complete` at its end.
    void Kill(bool complete = false) const;
    void Pause() const;
    void Play() const;

    /// Neither completed nor killed.
    bool IsActive() const;
    bool IsPlaying() const;
    /// True of any handle that was given a tween, finished or not.
    explicit operator bool() const { return state != nullptr; }
    bool operator==(const Tween&) const = default;

    /// Ends normally once the tween has completed or been killed. The awaiter resumes like that of a completion source.
    Task<> Finished() const;

private:
    std::shared_ptr<State> state;
};

/// Makes tweens. A duration of zero or less finishes within the frame, also during a pause.
namespace Tweens {

/// Sets the value for a progress: 0 at the start, 1 at the end, beyond that for overshoots and incremental loops.
using Apply = std::function<void(float progress)>;
/// The general tween. `begin` is called when it starts, to read the start value.
Tween Custom(Ref<Object> target, float duration, std::function<Apply(bool relative)> begin);

/// Moves any float, int, `Vector2`, `Vector3` or `Color`. The two functions are not called once `target` is destroyed.
template <class T>
Tween To(Ref<Object> target, std::type_identity_t<std::function<T()>> get,
         std::type_identity_t<std::function<void(T)>> set, T end, float duration);

/// An empty sequence. Its own ease is linear, and any other bends the time of all its tweens.
Tween Sequence();

Tween Move(Ref<Transform> target, Vector3 end, float duration);
Tween LocalMove(Ref<Transform> target, Vector3 end, float duration);
/// Along one axis (0 is X), leaving the others free.
Tween MoveAxis(Ref<Transform> target, int axis, float end, float duration);
Tween LocalMoveAxis(Ref<Transform> target, int axis, float end, float duration);
Tween Scale(Ref<Transform> target, Vector3 end, float duration);
Tween Rotate(Ref<Transform> target, Vector3 degrees, float duration, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Ref<Transform> target, Vector3 degrees, float duration, RotateMode mode = RotateMode::Shortest);
Tween Rotate(Ref<Transform> target, Quaternion end, float duration);
Tween LocalRotate(Ref<Transform> target, Quaternion end, float duration);
/// With `level`, turns about the vertical only.
Tween LookAt(Ref<Transform> target, Vector3 point, float duration, bool level = false);

/// Swings out by `punch` and settles back where it began. `vibrato` is swings a second; `elasticity`, 0 to 1, is how
/// far it swings the other way.
Tween PunchPosition(Ref<Transform> target, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Ref<Transform> target, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Ref<Transform> target, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
/// Jitters by up to `strength` and ends where it began. `randomness`, in degrees, is how far each jolt may turn off the
/// line of the one before; 180 or more draws each anew.
Tween ShakePosition(Ref<Transform> target, Vector3 strength, float duration, int vibrato = 10, bool fadeOut = true,
                    float randomness = 180);
Tween ShakeRotation(Ref<Transform> target, Vector3 strength, float duration, int vibrato = 10, bool fadeOut = true,
                    float randomness = 180);
Tween ShakeScale(Ref<Transform> target, Vector3 strength, float duration, int vibrato = 10, bool fadeOut = true);

/// Kills every tween of a target and answers how many there were.
int Kill(Ref<Object> target, bool complete = false);
bool IsTweening(Ref<Object> target);
int LiveCount();

} // namespace Tweens

} // namespace Engine
