/*
 * Runs a layered state machine and poses the objects below the animator from it. The controller's
 * data is shared and only read here; what belongs to one animator is in `values`, `velocities` and
 * `runs`, which `Prepare` rebuilds when the controller changes. Each frame `Animate` calls
 * `Advance`, which for one layer after another moves the playing states on, fires their events,
 * ends a finished fade, checks transitions and samples the states into a pose. The layers' poses
 * are laid over each other and applied once at the end. Both sampling and timing go through
 * `Motions`, so blends and overrides affect length, events and pose alike.
 */
#include "platform/animation/animator.h"

#include "platform/core/clock.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// As a transition's `from`, this name matches whatever state is playing.
constexpr std::string_view anyState = "Any";

} // namespace

// Stops at the first problem and returns it as a message; an empty string means that none was
// found. States are looked up within their own layer, so a transition cannot lead from one layer
// into another, while parameters are common to the layers.
std::string AnimatorController::Validate() const {
    const auto hasParameter = [&](const std::string& name) {
        return parameters.FindIndex([&](const AnimatorParameter& parameter) { return parameter.name == name; }) >= 0;
    };
    for (const AnimatorLayer& layer : layers) {
        const auto hasState = [&](const std::string& name) {
            return layer.states.FindIndex([&](const AnimatorState& state) { return state.name == name; }) >= 0;
        };
        if (layer.states.Empty())
            return "the layer " + layer.name + " has no states";
        if (!layer.defaultState.empty() && !hasState(layer.defaultState))
            return "the layer " + layer.name + " has no state " + layer.defaultState + " to begin with";
        for (const AnimatorState& state : layer.states) {
            if (!state.blendParameter.empty() && !hasParameter(state.blendParameter))
                return "the state " + state.name + " blends by " + state.blendParameter + ", which is no parameter";
            if (!state.speedParameter.empty() && !hasParameter(state.speedParameter))
                return "the state " + state.name + " takes its speed from " + state.speedParameter +
                       ", which is no parameter";
        }
        for (const AnimatorTransition& transition : layer.transitions) {
            // `Any` passes as a source without being a state. A destination has no such exception
            // and must name a state of this layer.
            if (transition.from != anyState && !hasState(transition.from))
                return "a transition leaves " + transition.from + ", which is no state of " + layer.name;
            if (!hasState(transition.to))
                return "a transition goes to " + transition.to + ", which is no state of " + layer.name;
            for (const AnimatorCondition& condition : transition.conditions)
                if (!hasParameter(condition.parameter))
                    return "a transition tests " + condition.parameter + ", which is no parameter";
        }
    }
    return {};
}

Ref<AnimationClip> AnimationOverrides::Resolve(const Ref<AnimationClip>& clip) const {
    // The first entry that matches and has a replacement wins. An entry with an empty replacement
    // is passed over, so the original clip plays on rather than nothing.
    for (const ClipOverride& entry : clips)
        if (entry.original == clip && entry.replacement)
            return entry.replacement;
    return clip;
}

// Parameters.

float* Animator::Parameter(std::string_view name) {
    return const_cast<float*>(std::as_const(*this).Parameter(name));
}

const float* Animator::Parameter(std::string_view name) const {
    // Parameters can be read or set before the first frame, so the values must be built here even
    // in a const call. The pointer returned leads into `values` and holds only until `Prepare`
    // rebuilds that vector, so it should not be kept.
    const_cast<Animator*>(this)->Prepare();
    if (!controller)
        return nullptr;
    const int index =
        controller->parameters.FindIndex([&](const AnimatorParameter& parameter) { return parameter.name == name; });
    return index < 0 ? nullptr : &values[static_cast<std::size_t>(index)];
}

void Animator::SetFloat(std::string_view name, float value) {
    if (float* parameter = Parameter(name))
        *parameter = value;
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    float* parameter = Parameter(name);
    if (!parameter)
        return;
    // `velocities` runs parallel to `values`, so the parameter's distance from the start of
    // `values` is also the index of its velocity. The spring needs that velocity carried over from
    // one call to the next; without it each step would start from rest.
    float& velocity = velocities[static_cast<std::size_t>(parameter - values.data())];
    *parameter = dampTime > 0 ? Maths::SmoothDamp(*parameter, value, velocity, dampTime, deltaTime) : value;
}

float Animator::GetFloat(std::string_view name) const {
    const float* parameter = Parameter(name);
    return parameter ? *parameter : 0;
}

void Animator::SetInteger(std::string_view name, int value) {
    // Numbers of all types share one float array. A float holds whole numbers exactly up to
    // 16,777,216; beyond that, neighbouring integers can become the same value.
    SetFloat(name, static_cast<float>(value));
}

int Animator::GetInteger(std::string_view name) const {
    return Maths::RoundToInt(GetFloat(name));
}

void Animator::SetBool(std::string_view name, bool value) {
    SetFloat(name, value ? 1.0f : 0.0f);
}

bool Animator::GetBool(std::string_view name) const {
    return GetFloat(name) != 0;
}

void Animator::SetTrigger(std::string_view name) {
    SetBool(name, true);
}

void Animator::ResetTrigger(std::string_view name) {
    SetBool(name, false);
}

bool Animator::HasParameter(std::string_view name) const {
    return Parameter(name) != nullptr;
}

// States.

void Animator::Prepare() {
    // Does nothing while the controller is the one already prepared, which makes it cheap to call
    // at the start of other methods. They do so because `controller` is a public field and can
    // change without `SetController`. A different controller discards parameter values, playing
    // states and the weights given to `SetLayerWeight`.
    if (prepared == controller && prepared)
        return;
    prepared = controller;
    values.clear();
    velocities.clear();
    runs.clear();
    if (!controller)
        return;
    // Numbers keep their starting value; bools and triggers become exactly 1 or 0. A starting
    // value of 5 stays 5 for an int but becomes 1 for a bool, and -2 becomes 0 for a bool.
    for (const AnimatorParameter& parameter : controller->parameters)
        values.push_back(parameter.type == AnimatorParameterType::Float || parameter.type == AnimatorParameterType::Int
                             ? parameter.value
                             : (parameter.value > 0 ? 1.0f : 0.0f));
    velocities.assign(values.size(), 0);
    runs.resize(static_cast<std::size_t>(controller->layers.Count()));
    for (int layer = 0; layer < controller->layers.Count(); ++layer) {
        const AnimatorLayer& data = controller->layers[layer];
        // A default state that is not found gives -1, which is raised to 0 below, so the layer
        // then begins with its first state.
        const int first = data.defaultState.empty() ? 0 : StateIndex(layer, data.defaultState);
        StartState(layer, std::max(first, 0), 0, 0);
    }
}

int Animator::StateIndex(int layer, std::string_view name) const {
    if (!controller || !controller->layers.HasIndex(layer))
        return -1;
    return controller->layers[layer].states.FindIndex([&](const AnimatorState& state) { return state.name == name; });
}

const AnimatorState* Animator::StateOf(int layer, int state) const {
    if (!controller || !controller->layers.HasIndex(layer) || !controller->layers[layer].states.HasIndex(state))
        return nullptr;
    return &controller->layers[layer].states[state];
}

// Gives the clips heard in a state with their shares, after overrides. A state with blend entries
// ignores its own `clip`; one without them plays that clip at a share of 1. An unknown state gives
// an empty list, which callers see as a length of 0.
std::vector<std::pair<Ref<AnimationClip>, float>> Animator::Motions(int layer, int state) const {
    const AnimatorState* data = StateOf(layer, state);
    std::vector<std::pair<Ref<AnimationClip>, float>> motions;
    if (!data)
        return motions;
    const auto resolve = [&](const Ref<AnimationClip>& clip) { return overrides ? overrides->Resolve(clip) : clip; };
    if (data->blend.Empty()) {
        if (data->clip)
            motions.emplace_back(resolve(data->clip), 1.0f);
        return motions;
    }
    // Not `List::Sort`: the standard library's stable sort warns of itself here.
    std::vector<BlendMotion> ordered(data->blend.begin(), data->blend.end());
    // The weights below compare each motion with its neighbours, so the thresholds must be in
    // rising order, whatever order the controller lists them in.
    std::ranges::sort(ordered, {}, &BlendMotion::threshold);
    List<BlendMotion> sorted;
    for (const BlendMotion& motion : ordered)
        sorted.Add(motion);
    const float value = GetFloat(data->blendParameter);
    // At most two neighbours share the weight, and beyond either end the outermost clip plays
    // alone. With thresholds 0, 2 and 6 and a value of 3, the clip at 2 gets 1 - (3 - 2) / (6 - 2)
    // = 0.75 and the clip at 6 gets 0.25.
    for (int index = 0; index < sorted.Count(); ++index) {
        const BlendMotion& motion = sorted[index];
        float weight = 0;
        if ((index == 0 && value <= motion.threshold) || (index == sorted.Count() - 1 && value >= motion.threshold))
            weight = 1;
        else if (index > 0 && value > sorted[index - 1].threshold && value < motion.threshold)
            weight = Maths::InverseLerp(sorted[index - 1].threshold, motion.threshold, value);
        else if (index + 1 < sorted.Count() && value >= motion.threshold && value < sorted[index + 1].threshold)
            weight = 1 - Maths::InverseLerp(motion.threshold, sorted[index + 1].threshold, value);
        if (weight > 0 && motion.clip)
            motions.emplace_back(resolve(motion.clip), weight);
    }
    return motions;
}

// The length of a blend is the weighted mean of its clips and changes with the parameter: 1 second
// at 0.75 and 2 seconds at 0.25 make 1.25 seconds. A state without clips has length 0, which
// callers must check before they divide.
float Animator::StateLength(int layer, int state) const {
    float length = 0;
    for (const auto& [clip, weight] : Motions(layer, state))
        length += clip->Length() * weight;
    return length;
}

float Animator::StateSpeed(int layer, int state) const {
    const AnimatorState* data = StateOf(layer, state);
    if (!data)
        return 0;
    // `GetFloat` answers 0 for a parameter that does not exist, so a wrong name here makes the
    // state stand still.
    return data->speed * (data->speedParameter.empty() ? 1 : GetFloat(data->speedParameter));
}

// Needs `runs` to be built and `layer` to be in range. The current state must be copied to
// `previous` before it is overwritten. Only two states are kept, so a fade begun during another
// drops the state that was fading out. Without a fade time, or with nothing playing, the new state
// takes over at once.
void Animator::StartState(int layer, int state, float fadeSeconds, float startTime) {
    LayerRun& run = runs[static_cast<std::size_t>(layer)];
    if (fadeSeconds > 0 && run.current.state >= 0) {
        run.previous = run.current;
        run.fadeElapsed = 0;
        run.fadeDuration = fadeSeconds;
    } else {
        run.previous = {};
        run.fadeDuration = 0;
    }
    run.current = {state, startTime, true};
}

bool Animator::Holds(const AnimatorCondition& condition) const {
    // A condition on an unknown parameter does not hold in any mode, `IfNot` and `NotEqual`
    // included, so its transition is not taken.
    const float* parameter = Parameter(condition.parameter);
    if (!parameter)
        return false;
    switch (condition.mode) {
    case AnimatorConditionMode::If:
        return *parameter != 0;
    case AnimatorConditionMode::IfNot:
        return *parameter == 0;
    case AnimatorConditionMode::Greater:
        return *parameter > condition.threshold;
    case AnimatorConditionMode::Less:
        return *parameter < condition.threshold;
    case AnimatorConditionMode::Equals:
        return *parameter == condition.threshold;
    case AnimatorConditionMode::NotEqual:
        return *parameter != condition.threshold;
    }
    return false;
}

void Animator::CheckTransitions(int layer) {
    LayerRun& run = runs[static_cast<std::size_t>(layer)];
    // No transition is taken during a fade, not even from `Any`. A trigger set meanwhile keeps its
    // value and can still be used when the fade is over.
    if (run.fadeDuration > 0 || run.current.state < 0)
        return;
    const AnimatorLayer& data = controller->layers[layer];
    const AnimatorState& current = data.states[run.current.state];
    const float length = StateLength(layer, run.current.state);
    // The time is not wrapped for loops, so an exit time once passed stays passed: 0.75 of a 2
    // second state holds from 1.5 seconds on. A state without length counts as fully played, so
    // that it can be left by exit time too.
    const float normalized = length > 0 ? run.current.time / length : 1;
    // Both tests a transition and carries it out; false means that nothing has changed. With no
    // conditions and no exit time it succeeds at once.
    const auto take = [&](const AnimatorTransition& transition) {
        if (transition.exitTime && normalized < *transition.exitTime)
            return false;
        if (!std::ranges::all_of(transition.conditions, [&](const auto& condition) { return Holds(condition); }))
            return false;
        const int target = StateIndex(layer, transition.to);
        if (target < 0)
            return false;
        // Triggers are cleared only here, after the conditions and the target have passed, so a
        // transition that fails leaves them set for another one. Bools and numbers keep their
        // values.
        for (const AnimatorCondition& condition : transition.conditions)
            if (const int index = controller->parameters.FindIndex(
                    [&](const AnimatorParameter& parameter) { return parameter.name == condition.parameter; });
                index >= 0 && controller->parameters[index].type == AnimatorParameterType::Trigger)
                values[static_cast<std::size_t>(index)] = 0;
        // With `fixedDuration` off, a duration of 0.25 on leaving a 2 second state gives a fade of
        // 0.5 seconds.
        const float seconds = transition.fixedDuration ? transition.duration : transition.duration * length;
        StartState(layer, target, seconds, transition.offset * StateLength(layer, target));
        return true;
    };
    // Transitions from `Any` go before those of the current state, and within each group the first
    // in the list that succeeds wins. The test against the current name keeps a condition that
    // stays true from restarting the same state over and over.
    for (const AnimatorTransition& transition : data.transitions)
        if (transition.from == anyState && (transition.canTransitionToSelf || transition.to != current.name) &&
            take(transition))
            return;
    for (const AnimatorTransition& transition : data.transitions)
        if (transition.from == current.name && take(transition))
            return;
}

void Animator::SampleState(int layer, const Playing& playing, float weight, PoseBlend& blend) {
    const AnimatorState* data = StateOf(layer, playing.state);
    if (!data || weight <= 0)
        return;
    const float length = StateLength(layer, playing.state);
    const float normalized = length > 0 ? playing.time / length : 0;
    for (const auto& [clip, share] : Motions(layer, playing.state)) {
        // Each clip is sampled at the same share of its own length, which keeps blended clips in
        // step: half way through the state, a 1 second clip is at 0.5 and a 2 second clip at 1.
        float time = normalized * clip->Length();
        if (data->loop)
            time = Maths::Repeat(time, clip->Length());
        clip->Sample(Owner(), time, weight * share, blend);
    }
}

void Animator::FireEvents(int layer, const Playing& playing, float from, float to) {
    const AnimatorState* data = StateOf(layer, playing.state);
    const float length = StateLength(layer, playing.state);
    if (!data || length <= 0)
        return;
    for (const auto& [clip, share] : Motions(layer, playing.state)) {
        // Turns state time into clip time. In a blend 1.25 seconds long, a 2 second clip has a
        // scale of 1.6, so 0.5 seconds of the state cover 0.8 seconds of the clip.
        const float scale = clip->Length() / length;
        clip->FireEvents(Owner(), from * scale, to * scale, playing.fresh, data->loop || clip->loop);
        // Events run other code, which may have destroyed the animator or taken its controller
        // away.
        if (IsDestroyed() || !controller)
            return;
    }
}

void Animator::Advance(float seconds) {
    Prepare();
    if (!controller)
        return;
    PoseBlend pose;
    for (int layer = 0; layer < static_cast<int>(runs.size()) && layer < controller->layers.Count(); ++layer) {
        LayerRun& run = runs[static_cast<std::size_t>(layer)];
        if (run.current.state < 0)
            continue;
        // The state that is fading out moves on and fires events too, so it does not freeze during
        // the fade.
        for (Playing* playing : {&run.current, &run.previous})
            if (playing->state >= 0) {
                const float from = playing->time;
                playing->time += seconds * StateSpeed(layer, playing->state) * speed;
                FireEvents(layer, *playing, from, playing->time);
                playing->fresh = false;
                if (IsDestroyed() || prepared != controller)
                    return;
            }
        if (run.fadeDuration > 0) {
            // The fade counts the plain seconds of the step; neither `speed` nor the state's speed
            // shortens it.
            run.fadeElapsed += seconds;
            if (run.fadeElapsed >= run.fadeDuration) {
                run.fadeDuration = 0;
                run.previous = {};
            }
        }
        // Comes after the fade has been brought up to date, so a transition can start in the same
        // step in which the last fade ended.
        CheckTransitions(layer);

        PoseBlend layerPose;
        // A fade begun just above has elapsed 0, so this step still shows the old state alone.
        // Later, 0.1 of 0.4 seconds gives the new state 0.25 and the old one 0.75.
        const float fade = run.fadeDuration > 0 ? run.fadeElapsed / run.fadeDuration : 1;
        SampleState(layer, run.current, fade, layerPose);
        if (run.previous.state >= 0)
            SampleState(layer, run.previous, 1 - fade, layerPose);
        pose.Overlay(layerPose, layer == 0 ? 1 : LayerWeight(layer));
    }
    pose.Apply(rest);
}

void Animator::Animate() {
    Advance(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void Animator::OnEnable() {
    AnimatedComponent::OnEnable();
    Prepare();
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    Prepare();
    const int index = StateIndex(layer, state);
    if (index < 0) {
        Log::Warning(Owner().Path() + ": the animator has no state " + std::string(state));
        return;
    }
    StartState(layer, index, 0, normalizedTime * StateLength(layer, index));
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedOffset) {
    Prepare();
    const int index = StateIndex(layer, state);
    if (index < 0) {
        Log::Warning(Owner().Path() + ": the animator has no state " + std::string(state));
        return;
    }
    // `StateIndex` has found the state, so `layer` exists in the controller, and `Prepare` has
    // given `runs` one entry for each layer.
    const LayerRun& run = runs[static_cast<std::size_t>(layer)];
    const float seconds = normalizedDuration * StateLength(layer, run.current.state);
    StartState(layer, index, seconds, normalizedOffset * StateLength(layer, index));
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float offsetSeconds) {
    Prepare();
    const int index = StateIndex(layer, state);
    if (index < 0) {
        Log::Warning(Owner().Path() + ": the animator has no state " + std::string(state));
        return;
    }
    StartState(layer, index, seconds, offsetSeconds);
}

std::string Animator::CurrentStateName(int layer) const {
    const_cast<Animator*>(this)->Prepare();
    if (static_cast<std::size_t>(layer) >= runs.size() || layer < 0)
        return {};
    const AnimatorState* state = StateOf(layer, runs[static_cast<std::size_t>(layer)].current.state);
    return state ? state->name : std::string();
}

float Animator::CurrentStateLength(int layer) const {
    const_cast<Animator*>(this)->Prepare();
    if (static_cast<std::size_t>(layer) >= runs.size() || layer < 0)
        return 0;
    return StateLength(layer, runs[static_cast<std::size_t>(layer)].current.state);
}

float Animator::NormalizedTime(int layer) const {
    const float length = CurrentStateLength(layer);
    // A layer out of range also has length 0, so this check guards both the division and the index
    // below.
    if (length <= 0)
        return 0;
    return runs[static_cast<std::size_t>(layer)].current.time / length;
}

bool Animator::IsInTransition(int layer) const {
    const_cast<Animator*>(this)->Prepare();
    return layer >= 0 && static_cast<std::size_t>(layer) < runs.size() &&
           runs[static_cast<std::size_t>(layer)].fadeDuration > 0;
}

bool Animator::HasState(std::string_view state, int layer) const {
    return StateIndex(layer, state) >= 0;
}

int Animator::LayerCount() const {
    return controller ? controller->layers.Count() : 0;
}

float Animator::LayerWeight(int layer) const {
    if (!controller || !controller->layers.HasIndex(layer))
        return 0;
    // The first layer is the base for the others and counts fully, whatever weight is stored for
    // it.
    if (layer == 0)
        return 1;
    const std::optional<float>& own = runs.size() > static_cast<std::size_t>(layer)
                                          ? runs[static_cast<std::size_t>(layer)].weight
                                          : std::optional<float>();
    return own.value_or(controller->layers[layer].weight);
}

void Animator::SetLayerWeight(int layer, float weight) {
    Prepare();
    if (layer >= 0 && static_cast<std::size_t>(layer) < runs.size())
        runs[static_cast<std::size_t>(layer)].weight = Maths::Clamp01(weight);
}

void Animator::SetController(Ref<AnimatorController> value) {
    // Setting the controller that is already in use restarts nothing.
    controller = value;
    Prepare();
}

void Animator::SetOverrides(Ref<AnimationOverrides> value) {
    overrides = value;
}

void Animator::Rebind() {
    if (!controller)
        return;
    for (int layer = 0; layer < controller->layers.Count(); ++layer)
        for (int state = 0; state < controller->layers[layer].states.Count(); ++state)
            for (const auto& [clip, weight] : Motions(layer, state))
                clip->Unbind(Owner());
}

} // namespace Engine
