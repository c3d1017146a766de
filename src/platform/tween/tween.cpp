#include "platform/tween/tween.h"

#include "platform/core/clock.h"
#include "platform/core/completion_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>

namespace Engine {

/// One tween or sequence. A sequence places its tweens on its own timeline and moves them with its own clock; their
/// delays become part of their place, and their own clocks, pauses and endless loops are not used. Killing, pausing or
/// playing a tween of a sequence does so to the outermost sequence.
struct Tween::State {
    enum class Moment : std::uint8_t { Start, Update, StepComplete, Complete, Kill };

    struct Callback {
        Moment moment;
        bool owned;
        Lifeline owner;
        std::function<void()> call;
    };

    /// A tween of a sequence, or with no tween a callback, at a time of the sequence.
    struct Item {
        float start = 0;
        std::shared_ptr<State> tween;
        Callback callback;
    };

    // What it moves.
    bool hasTarget = false;
    Lifeline target;
    float duration = 0;
    std::function<Tweens::Apply(bool relative)> begin;
    Tweens::Apply apply;

    // How it moves.
    float delay = 0;
    Ease ease = Ease::Unset;
    Curve curve;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool unscaled = false;
    bool paused = false;
    float timeScale = 1;
    std::vector<Callback> callbacks;

    // A sequence's timeline, and where `Join` places the next tween.
    bool isSequence = false;
    std::vector<Item> items;
    float lastStart = 0;
    // Set once the tween belongs to a sequence.
    bool nested = false;
    std::weak_ptr<State> parent;

    // Progress. `elapsed` is the time on the tween's own timeline, delay excluded, and `cursor` is where a sequence
    // last placed its tweens.
    bool active = true;
    bool started = false;
    bool touched = false;
    bool completed = false;
    float delayElapsed = 0;
    double elapsed = 0;
    int loop = 0;
    float cursor = 0;
    // Whether a callback at the cursor itself is still due: only before the first move of a pass.
    bool freshPass = true;
    std::optional<CompletionSource<>> finished;
};

namespace {

using State = Tween::State;
using Moment = State::Moment;

constexpr double forever = std::numeric_limits<double>::infinity();
constexpr float pi = std::numbers::pi_v<float>;

class TweenSystem final : public System {
public:
    void Step(Phase phase) override;

    std::vector<std::shared_ptr<State>> tweens;
    // Shakes only affect looks, so they keep a stream of their own.
    RandomStream random{Runtime::Options().seed.value_or(0)};
};

bool TargetGone(const State& state) {
    return state.hasTarget && state.target.Target() == nullptr;
}

/// A tween in a sequence runs its loops once each, endless ones once.
int LoopCount(const State& state) {
    if (state.loops < 0)
        return state.nested ? 1 : std::numeric_limits<int>::max();
    return std::max(state.loops, 1);
}

/// All loops, without the delay.
double Length(const State& state) {
    if (state.duration <= 0)
        return 0;
    if (state.loops < 0 && !state.nested)
        return forever;
    return static_cast<double>(state.duration) * LoopCount(state);
}

State& Root(State& state) {
    State* root = &state;
    while (const std::shared_ptr<State> parent = root->parent.lock())
        root = parent.get();
    return *root;
}

void Call(const State& state, const State::Callback& callback) {
    const Object* owner = callback.owner.Target();
    if (callback.owned && !owner)
        return;
    // A copy, since the call may add callbacks and so move this one.
    const std::function<void()> call = callback.call;
    Guarded(owner ? owner : state.target.Target(), call);
}

void Fire(const State& state, Moment moment) {
    for (std::size_t i = 0; i < state.callbacks.size(); ++i)
        if (state.callbacks[i].moment == moment)
            Call(state, state.callbacks[i]);
}

void Settle(State& state) {
    if (state.finished)
        state.finished->TrySetResult();
}

/// Ends a tween and all in it, without moving them.
void Finish(State& state) {
    if (!state.active)
        return;
    state.active = false;
    for (std::size_t i = 0; i < state.items.size(); ++i)
        if (State* tween = state.items[i].tween.get())
            Finish(*tween);
    Fire(state, Moment::Kill);
    Settle(state);
}

/// Lets go of what the callbacks and setters hold, once nothing of the tween can be running.
void Release(State& state) {
    for (State::Item& item : state.items)
        if (item.tween)
            Release(*item.tween);
    state.begin = nullptr;
    state.apply = nullptr;
    state.callbacks.clear();
    state.items.clear();
}

void Complete(State& state) {
    state.completed = true;
    Fire(state, Moment::Complete);
    Settle(state);
}

void Start(State& state, bool silent) {
    state.started = true;
    if (state.begin && !TargetGone(state)) {
        const std::function<Tweens::Apply(bool)> begin = std::exchange(state.begin, nullptr);
        Guarded(state.target.Target(), [&] { state.apply = begin(state.relative); });
    }
    if (!silent)
        Fire(state, Moment::Start);
}

float Eased(const State& state, float t) {
    // A curve is read over its own length of time.
    if (!state.curve.keys.empty())
        return state.curve.Evaluate(t * state.curve.EndTime());
    return Evaluate(state.ease, t);
}

void Render(State& state, double time, bool silent);

/// Places a sequence's tweens for a time of the sequence. Going forward they are placed first to last, so that each
/// starts from where the one before ended; going back, last to first.
void RenderItems(State& sequence, float to, bool silent) {
    const float from = sequence.cursor;
    const bool fresh = std::exchange(sequence.freshPass, false);
    sequence.cursor = to;
    const bool forward = to >= from;
    const std::size_t count = sequence.items.size();
    for (std::size_t step = 0; step < count && sequence.active; ++step) {
        const std::size_t index = forward ? step : count - 1 - step;
        const State::Item& item = sequence.items[index];
        const float start = item.start;
        if (State* tween = item.tween.get()) {
            const double local = std::clamp(static_cast<double>(to) - start, 0.0, Length(*tween));
            if (forward ? to >= start && (!tween->touched || tween->elapsed < local)
                        : tween->touched && tween->elapsed > local)
                Render(*tween, local, silent);
        } else if (!silent) {
            const bool crossed =
                forward ? (fresh ? start >= from : start > from) && start <= to : start >= to && start < from;
            if (crossed)
                Call(sequence, item.callback);
        }
    }
}

/// Brings a sequence's tweens back to their start, silently, for its next loop.
void Rewind(State& sequence) {
    for (std::size_t index = sequence.items.size(); index-- > 0;) {
        State* tween = sequence.items[index].tween.get();
        if (!tween || !tween->touched)
            continue;
        if (tween->isSequence)
            Rewind(*tween);
        else
            Render(*tween, 0, true);
        tween->touched = false;
        tween->completed = false;
        tween->loop = 0;
        tween->elapsed = 0;
    }
    sequence.cursor = 0;
    sequence.freshPass = true;
}

/// Sets the value, or places a sequence's tweens, for a time within the current loop.
void RenderInLoop(State& state, float position, bool silent) {
    const float duration = state.duration;
    const bool forward = state.loopType != LoopType::Yoyo || state.loop % 2 == 0;
    const float t = duration > 0 ? (forward ? position : duration - position) / duration : 1;
    float progress = Eased(state, t);
    if (state.isSequence) {
        RenderItems(state, std::clamp(progress, 0.0f, 1.0f) * std::max(duration, 0.0f), silent);
        return;
    }
    if (state.loopType == LoopType::Incremental)
        progress += static_cast<float>(state.loop);
    if (state.apply && !TargetGone(state))
        Guarded(state.target.Target(), [&] { state.apply(progress); });
}

/// Moves a tween to a time on its own timeline, with the callbacks of what it passes unless `silent`.
void Render(State& state, double time, bool silent) {
    if (!state.started)
        Start(state, silent);
    state.touched = true;
    const double length = Length(state);
    time = std::clamp(time, 0.0, length);
    // The end of the last loop belongs to that loop.
    int loop = LoopCount(state) - 1;
    float position = state.duration;
    if (time < length) {
        loop = std::min(static_cast<int>(time / state.duration), loop);
        position = std::min(static_cast<float>(time - static_cast<double>(loop) * state.duration), state.duration);
    }
    while (state.active && state.loop < loop) {
        RenderInLoop(state, state.duration, silent);
        ++state.loop;
        if (!silent)
            Fire(state, Moment::StepComplete);
        // Sequences loop incrementally as if they restarted.
        if (state.isSequence && state.loopType != LoopType::Yoyo)
            Rewind(state);
    }
    if (!state.active)
        return;
    // Only a yo-yo of the sequence around it takes a tween back to an earlier loop.
    state.loop = std::min(state.loop, loop);
    RenderInLoop(state, position, silent);
    state.elapsed = time;
    if (!state.active || silent)
        return;
    Fire(state, Moment::Update);
    if (time >= length && !state.completed) {
        Fire(state, Moment::StepComplete);
        Complete(state);
    }
}

/// One frame of a tween that belongs to no sequence.
void Advance(State& state, float deltaTime) {
    if (!state.active || state.nested)
        return;
    if (TargetGone(state)) {
        Finish(state);
        return;
    }
    if (state.paused)
        return;
    deltaTime *= std::max(state.timeScale, 0.0f);
    if (state.delayElapsed < state.delay) {
        state.delayElapsed += deltaTime;
        if (state.delayElapsed < state.delay)
            return;
        deltaTime = state.delayElapsed - state.delay;
    }
    Render(state, state.elapsed + deltaTime, false);
    if (state.completed)
        Finish(state);
}

void KillState(State& state, bool complete) {
    if (!state.active)
        return;
    if (complete && !TargetGone(state)) {
        const double length = Length(state);
        if (std::isinf(length)) {
            // An endless tween completes at the end of the loop it is in.
            if (!state.started)
                Start(state, false);
            if (state.active)
                RenderInLoop(state, state.duration, false);
        } else {
            Render(state, length, false);
        }
        if (state.active && !state.completed)
            Complete(state);
    }
    Finish(state);
}

void TweenSystem::Step(Phase phase) {
    if (phase == Phase::Release) {
        for (const std::shared_ptr<State>& state : tweens)
            Release(*state);
        tweens.clear();
        return;
    }
    if (phase != Phase::Tweens)
        return;
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // By index, since callbacks may make tweens; those move in this step too. Nothing is removed until the end.
    for (std::size_t i = 0; i < tweens.size(); ++i) {
        State& state = *tweens[i];
        Advance(state, state.unscaled ? unscaled : scaled);
    }
    std::erase_if(tweens, [](const std::shared_ptr<State>& state) {
        if (!state->active)
            Release(*state);
        return !state->active || state->nested;
    });
}

std::shared_ptr<State> Register(Ref<Object> target, float duration) {
    auto state = std::make_shared<State>();
    state->hasTarget = static_cast<bool>(target);
    state->target = target.Life();
    state->duration = duration > 0 ? duration : 0;
    Runtime::Get<TweenSystem>().tweens.push_back(state);
    return state;
}

/// Whether a tween may join a sequence: a live one, once only, and never into itself. A tween refused runs by itself.
bool CanHold(const std::shared_ptr<State>& sequence, const std::shared_ptr<State>& tween) {
    if (!sequence || !sequence->isSequence || !sequence->active || !tween || tween->nested || !tween->active)
        return false;
    for (State* holder = sequence.get(); holder; holder = holder->parent.lock().get())
        if (holder == tween.get())
            return false;
    return true;
}

void Place(const std::shared_ptr<State>& sequence, const std::shared_ptr<State>& tween, float time) {
    tween->nested = true;
    tween->parent = sequence;
    const float start = time + std::max(std::exchange(tween->delay, 0.0f), 0.0f);
    sequence->items.push_back({start, tween, {}});
    sequence->lastStart = time;
    sequence->duration = std::max(sequence->duration, start + static_cast<float>(Length(*tween)));
}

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

Tween Shake(const Ref<Transform>& target, Part part, Vector3 strength, float duration, int vibrato, bool fadeOut) {
    const int swings = SwingCount(vibrato, duration);
    return Tweens::Custom(target, duration, [target, part, strength, swings, fadeOut](bool) -> Tweens::Apply {
        // The start, a jolt for each swing, and the start again.
        std::vector<Vector3> points(swings + 2, Vector3(0));
        RandomStream& random = Runtime::Get<TweenSystem>().random;
        for (int i = 1; i <= swings; ++i) {
            const float fade = fadeOut ? 1 - static_cast<float>(i - 1) / static_cast<float>(swings) : 1;
            points[i] = strength * fade *
                        Vector3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        }
        return [set = OffsetSetter(target, part), points = std::move(points)](float progress) {
            const float along = Maths::Clamp01(progress) * static_cast<float>(points.size() - 1);
            const std::size_t index = std::min(static_cast<std::size_t>(along), points.size() - 2);
            set(Maths::Lerp(points[index], points[index + 1], along - static_cast<float>(index)));
        };
    });
}

Tween Add(const std::shared_ptr<State>& state, Moment moment, Ref<Object> owner, std::function<void()> callback) {
    if (state && callback)
        state->callbacks.push_back({moment, static_cast<bool>(owner), owner.Life(), std::move(callback)});
    return Tween(state);
}

} // namespace

Tween Tween::SetEase(Ease ease) const {
    if (state) {
        state->ease = ease;
        state->curve = {};
    }
    return *this;
}

Tween Tween::SetEase(Curve curve) const {
    if (state)
        state->curve = std::move(curve);
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (state)
        state->delay = seconds;
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    if (state)
        state->relative = relative;
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (state) {
        state->loops = loops;
        state->loopType = type;
    }
    return *this;
}

Tween Tween::SetUnscaled(bool unscaled) const {
    if (state)
        state->unscaled = unscaled;
    return *this;
}

Tween Tween::SetTimeScale(float scale) const {
    if (state)
        state->timeScale = scale;
    return *this;
}

Tween Tween::SetTarget(Ref<Object> target) const {
    if (state) {
        state->hasTarget = static_cast<bool>(target);
        state->target = target.Life();
    }
    return *this;
}

Tween Tween::Append(const Tween& next) const {
    if (CanHold(state, next.state))
        Place(state, next.state, state->duration);
    return *this;
}

Tween Tween::Join(const Tween& parallel) const {
    if (CanHold(state, parallel.state))
        Place(state, parallel.state, state->lastStart);
    return *this;
}

Tween Tween::Insert(float time, const Tween& tween) const {
    if (CanHold(state, tween.state))
        Place(state, tween.state, std::max(time, 0.0f));
    return *this;
}

Tween Tween::AppendInterval(float seconds) const {
    if (state && state->isSequence) {
        state->lastStart = state->duration;
        state->duration += std::max(seconds, 0.0f);
    }
    return *this;
}

Tween Tween::AppendCallback(Ref<Object> owner, std::function<void()> callback) const {
    if (state && state->isSequence && callback) {
        state->lastStart = state->duration;
        state->items.push_back(
            {state->duration, nullptr, {Moment::Update, static_cast<bool>(owner), owner.Life(), std::move(callback)}});
    }
    return *this;
}

Tween Tween::OnStart(Ref<Object> owner, std::function<void()> callback) const {
    return Add(state, Moment::Start, std::move(owner), std::move(callback));
}

Tween Tween::OnUpdate(Ref<Object> owner, std::function<void()> callback) const {
    return Add(state, Moment::Update, std::move(owner), std::move(callback));
}

Tween Tween::OnStepComplete(Ref<Object> owner, std::function<void()> callback) const {
    return Add(state, Moment::StepComplete, std::move(owner), std::move(callback));
}

Tween Tween::OnComplete(Ref<Object> owner, std::function<void()> callback) const {
    return Add(state, Moment::Complete, std::move(owner), std::move(callback));
}

Tween Tween::OnKill(Ref<Object> owner, std::function<void()> callback) const {
    return Add(state, Moment::Kill, std::move(owner), std::move(callback));
}

void Tween::Kill(bool complete) const {
    if (state)
        KillState(Root(*state), complete);
}

void Tween::Pause() const {
    if (state)
        Root(*state).paused = true;
}

void Tween::Play() const {
    if (state)
        Root(*state).paused = false;
}

bool Tween::IsActive() const {
    return state && state->active;
}

bool Tween::IsPlaying() const {
    return IsActive() && !Root(*state).paused;
}

Task<> Tween::Finished() const {
    if (!IsActive() || state->completed)
        return {};
    if (!state->finished)
        state->finished.emplace();
    return state->finished->GetTask();
}

Tween Tweens::Custom(Ref<Object> target, float duration, std::function<Apply(bool relative)> begin) {
    const std::shared_ptr<State> state = Register(std::move(target), duration);
    state->begin = std::move(begin);
    return Tween(state);
}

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

Tween Tweens::Sequence() {
    const std::shared_ptr<State> state = Register({}, 0);
    state->isSequence = true;
    state->ease = Ease::Linear;
    return Tween(state);
}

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

Tween Tweens::ShakePosition(Ref<Transform> target, Vector3 strength, float duration, int vibrato, bool fadeOut) {
    return Shake(target, Part::Position, strength, duration, vibrato, fadeOut);
}

Tween Tweens::ShakeRotation(Ref<Transform> target, Vector3 strength, float duration, int vibrato, bool fadeOut) {
    return Shake(target, Part::Rotation, strength, duration, vibrato, fadeOut);
}

Tween Tweens::ShakeScale(Ref<Transform> target, Vector3 strength, float duration, int vibrato, bool fadeOut) {
    return Shake(target, Part::Scale, strength, duration, vibrato, fadeOut);
}

int Tweens::Kill(Ref<Object> target, bool complete) {
    TweenSystem* system = Runtime::TryGet<TweenSystem>();
    const Object* object = target.Life().Target();
    if (!system || !object)
        return 0;
    int count = 0;
    for (std::size_t i = 0; i < system->tweens.size(); ++i) {
        // Held, since the callbacks of the kill may end the last other hold on it.
        const std::shared_ptr<State> state = system->tweens[i];
        if (state->active && !state->nested && state->target.Target() == object) {
            ++count;
            KillState(*state, complete);
        }
    }
    return count;
}

bool Tweens::IsTweening(Ref<Object> target) {
    TweenSystem* system = Runtime::TryGet<TweenSystem>();
    const Object* object = target.Life().Target();
    if (!system || !object)
        return false;
    return std::ranges::any_of(system->tweens, [object](const std::shared_ptr<State>& state) {
        return state->active && !state->nested && state->target.Target() == object;
    });
}

int Tweens::LiveCount() {
    TweenSystem* system = Runtime::TryGet<TweenSystem>();
    if (!system)
        return 0;
    return static_cast<int>(std::ranges::count_if(
        system->tweens, [](const std::shared_ptr<State>& state) { return state->active && !state->nested; }));
}

} // namespace Engine
