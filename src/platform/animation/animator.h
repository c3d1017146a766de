#pragma once

#include "platform/animation/animated_component.h"
#include "platform/animation/animation_clip.h"

namespace Engine {

ENUM(AnimatorParameterType, Float, Int, Bool, Trigger);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    /// The starting value; for a bool or trigger, above 0 is set.
    float value = 0;

    RECORD(FIELD(name), FIELD(type), FIELD(value));
};

/// `If` and `IfNot` test a bool or trigger; the others compare a number with `threshold`.
ENUM(AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual);

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;

    RECORD(FIELD(parameter), FIELD(mode), FIELD(threshold));
};

/// One clip of a 1D blend, heard fully where the parameter is at its threshold.
struct BlendMotion {
    Ref<AnimationClip> clip;
    float threshold = 0;
    float speed = 1;

    RECORD(FIELD(clip), FIELD(threshold), FIELD(speed));
};

/// A state plays one clip, or blends clips along one float parameter.
struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;
    std::string blendParameter;
    List<BlendMotion> blend;
    float speed = 1;
    /// A float parameter that multiplies the speed, if named.
    std::string speedParameter;
    /// Plays on past its end, whatever the clip says.
    bool loop = false;

    RECORD(FIELD(name), FIELD(clip), FIELD(blendParameter), FIELD(blend), FIELD(speed), FIELD(speedParameter),
           FIELD(loop));
};

/// From a state, or from `Any`, to another once every condition holds and, with an exit time, once the state has
/// played that share of its length. Triggers that it tests are used up.
struct AnimatorTransition {
    std::string from;
    std::string to;
    List<AnimatorCondition> conditions;
    std::optional<float> exitTime;
    /// Seconds, or with `fixedDuration` off a share of the state that is left.
    float duration = 0.25f;
    bool fixedDuration = true;
    /// Where the new state begins, as a share of its length.
    float offset = 0;
    /// Only for `Any`: whether it may start the state that plays already.
    bool canTransitionToSelf = false;

    RECORD(FIELD(from), FIELD(to), FIELD(conditions), FIELD(exitTime), FIELD(duration), FIELD(fixedDuration),
           FIELD(offset), FIELD(canTransitionToSelf));
};

struct AnimatorLayer {
    std::string name;
    /// Layers above the first lay their pose over those below with this weight.
    float weight = 1;
    /// The first state when empty.
    std::string defaultState;
    List<AnimatorState> states;
    List<AnimatorTransition> transitions;

    RECORD(FIELD(name), FIELD(weight), FIELD(defaultState), FIELD(states), FIELD(transitions));
};

/// A state machine as data, shared by every animator that names it.
class AnimatorController final : public Asset {
public:
    DATA_ASSET(AnimatorController, Asset, FIELD(parameters), FIELD(layers));

    List<AnimatorParameter> parameters;
    List<AnimatorLayer> layers;

    std::string Validate() const override;
};

struct ClipOverride {
    Ref<AnimationClip> original;
    Ref<AnimationClip> replacement;

    RECORD(FIELD(original), FIELD(replacement));
};

/// Plays other clips in a controller's states, such as a second character's on the first one's machine.
class AnimationOverrides final : public Asset {
public:
    DATA_ASSET(AnimationOverrides, Asset, FIELD(controller), FIELD(clips));

    Ref<AnimatorController> controller;
    List<ClipOverride> clips;

    Ref<AnimationClip> Resolve(const Ref<AnimationClip>& clip) const;
};

/// Runs a controller on the objects below its own, with its own parameter values. The current state's name and
/// length are those of the state it is fading to, from the moment a fade begins. Events of every state that is heard
/// are sent to the animator's object.
class Animator final : public AnimatedComponent {
public:
    COMPONENT(Animator, AnimatedComponent, FIELD(controller), FIELD(overrides), FIELD(speed), FIELD(unscaledTime),
              OPERATION(SetTrigger), OPERATION(ResetTrigger), OPERATION(Play), OPERATION(Rebind));

    Ref<AnimatorController> controller;
    Ref<AnimationOverrides> overrides;
    float speed = 1;
    /// Runs on while the game is paused.
    bool unscaledTime = false;

    Animator() : AnimatedComponent(Stage::Playback) {}

    void SetFloat(std::string_view name, float value);
    /// Moves towards `value` as a critically damped spring that takes about `dampTime` to arrive, by one step of
    /// `deltaTime`: call it every frame.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    /// Starts a state at once, at a share of its length.
    void Play(std::string_view state) { Play(state, 0, 0); }
    void Play(std::string_view state, int layer, float normalizedTime = 0);
    /// Fades over a share of the state that plays now.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = 0, float normalizedOffset = 0);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = 0, float offsetSeconds = 0);

    std::string CurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const { return CurrentStateName(layer) == state; }
    /// Seconds at speed 1.
    float CurrentStateLength(int layer = 0) const;
    /// Lengths played of the current state: 1.5 is half way through its second pass.
    float NormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    bool HasState(std::string_view state, int layer = 0) const;
    int LayerCount() const;
    float LayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    void SetController(Ref<AnimatorController> value);
    void SetOverrides(Ref<AnimationOverrides> value);
    /// Finds the animated objects below again, after objects were added or renamed.
    void Rebind();
    /// Moves on by `seconds` and poses the objects, as each frame does.
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void Animate() override;

private:
    struct Playing {
        int state = -1;
        float time = 0;
        bool fresh = true;
    };
    struct LayerRun {
        Playing current;
        Playing previous;
        float fadeElapsed = 0;
        float fadeDuration = 0;
        std::optional<float> weight;
    };

    void Prepare();
    int StateIndex(int layer, std::string_view name) const;
    const AnimatorState* StateOf(int layer, int state) const;
    float StateLength(int layer, int state) const;
    float StateSpeed(int layer, int state) const;
    bool Holds(const AnimatorCondition& condition) const;
    void CheckTransitions(int layer);
    void StartState(int layer, int state, float fadeSeconds, float startTime);
    void SampleState(int layer, const Playing& playing, float weight, PoseBlend& blend);
    void FireEvents(int layer, const Playing& playing, float from, float to);
    std::vector<std::pair<Ref<AnimationClip>, float>> Motions(int layer, int state) const;
    float* Parameter(std::string_view name);
    const float* Parameter(std::string_view name) const;

    Ref<AnimatorController> prepared;
    std::vector<float> values;
    std::vector<float> velocities;
    std::vector<LayerRun> runs;
    RestPose rest;
};

} // namespace Engine
