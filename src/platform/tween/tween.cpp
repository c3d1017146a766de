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

Tween Tweens::Sequence() {
    const std::shared_ptr<State> state = Register({}, 0);
    state->isSequence = true;
    state->ease = Ease::Linear;
    return Tween(state);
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

namespace Detail {
/// Shakes draw from the tween system's own stream, so that looks never move the game's.
RandomStream& TweenRandom() {
    return Runtime::Get<TweenSystem>().random;
}
} // namespace Detail

} // namespace Engine
