#pragma once

#include "platform/animation/animated_component.h"
#include "platform/animation/animation_clip.h"
#include "platform/audio/audio.h"
#include "platform/scene/designer_event.h"
#include "platform/tween/ease.h"

namespace Engine {

/// A signal that sequences send. Receivers react to the asset itself, so two signals of one name are two signals.
class SignalAsset final : public Asset {
public:
    DATA_ASSET(SignalAsset, Asset);
};

/// What a marker carries besides its signal. A plain marker may still carry text, which `SignalReceiver` passes on.
ENUM(SignalKind, Plain, Bool, Int, String, SceneObject);

/// A marker as it fires: its signal, its kind and its parameter. Only the member of its kind is set; `text` is the
/// value as written, also for the other kinds.
struct SignalMarker {
    Ref<SignalAsset> signal;
    SignalKind kind = SignalKind::Plain;
    std::string text;
    bool boolValue = false;
    int intValue = 0;
    /// Empty when the path names nothing in the director's scene.
    Ref<SceneObject> object;
};

/// A component that takes every marker that a sequence fires at its object.
class ISignalMarkerReceiver : public virtual Object {
public:
    virtual void OnNotify(const SignalMarker& marker) = 0;
};

struct SignalReaction {
    Ref<SignalAsset> signal;
    DesignerEvent reaction;

    RECORD(FIELD(signal), FIELD(reaction));
};

/// Takes the signals of the sequences that are bound to its object, of any kind, and answers them by asset.
class SignalReceiver final : public Component, public virtual ISignalMarkerReceiver {
public:
    COMPONENT(SignalReceiver, Component, FIELD(reactions));

    List<SignalReaction> reactions;
    /// Every signal, with the value that the sequence gave it.
    Event<Ref<SignalAsset>, std::string> OnSignal;

    void Receive(const Ref<SignalAsset>& signal, const std::string& value);
    void OnNotify(const SignalMarker& marker) override { Receive(marker.signal, marker.text); }
};

ENUM(SequenceTrackType, Animation, Audio, Activation, Signal, Transform);

/// A local pose of an object: position in metres, rotation in Euler degrees.
struct SequencePose {
    Vector3 position{0};
    Vector3 rotation{0};

    RECORD(FIELD(position), FIELD(rotation));
};

/// A stretch of a track: a clip from `start` for `duration` seconds (0: the clip's own length at its speed). An
/// activation track keeps its object active within its stretches and inactive outside them. A transform track moves
/// its object from the pose `from` to the pose `to` over each stretch, along `ease` (without `to` it stands still):
/// a camera's shots, one after another, or a figure walking past.
struct SequenceClip {
    float start = 0;
    float duration = 0;
    Ref<AnimationClip> animation;
    Ref<AudioClip> audio;
    /// Seconds of the clip skipped at its start.
    float clipIn = 0;
    float speed = 1;
    float volume = 1;
    /// Seconds over which an animation fades in and out.
    float blendIn = 0;
    float blendOut = 0;
    SequencePose from;
    std::optional<SequencePose> to;
    Ease ease = Ease::InOutSine;

    RECORD(FIELD(start), FIELD(duration), FIELD(animation), FIELD(audio), FIELD(clipIn), FIELD(speed), FIELD(volume),
           FIELD(blendIn), FIELD(blendOut), FIELD(from), FIELD(to), FIELD(ease));
};

/// A marker on a signal track. Its `value` is read by its `kind`: "true" or "false", a whole number, any text, or the
/// path of an object in the director's scene (from its top with a leading "/", else below the director's object).
struct SequenceSignal {
    float time = 0;
    Ref<SignalAsset> signal;
    SignalKind kind = SignalKind::Plain;
    std::string value;

    RECORD(FIELD(time), FIELD(signal), FIELD(kind), FIELD(value));

    /// What is wrong with its value for its kind, or nothing.
    std::string Problem() const;
};

/// One line of a sequence, bound by its name to an object of the scene.
struct SequenceTrack {
    std::string name;
    SequenceTrackType type = SequenceTrackType::Animation;
    List<SequenceClip> clips;
    List<SequenceSignal> signals;
    bool muted = false;
    /// An audio track whose object is bound plays in space from it.
    float spatialBlend = 1;
    SoundOutput output;

    RECORD(FIELD(name), FIELD(type), FIELD(clips), FIELD(signals), FIELD(muted), FIELD(spatialBlend), FIELD(output));
};

/// Tracks of animation, sound, activation, movement and signals on one timeline, as data.
class Sequence final : public Asset {
public:
    DATA_ASSET(Sequence, Asset, FIELD(duration), FIELD(tracks));

    /// Seconds; 0 means the end of the last clip or signal.
    float duration = 0;
    List<SequenceTrack> tracks;

    float Duration() const;
    std::string Validate() const override;
};

/// `AudioClock` is the sound system's clock, which runs on during a pause like `UnscaledGameTime`. `Manual` moves only
/// by `SetTime` and `Evaluate`.
ENUM(DirectorClock, AudioClock, GameTime, UnscaledGameTime, Manual);
/// At its end a sequence holds its last moment and goes on playing, starts again, or stops.
ENUM(DirectorWrap, Hold, Loop, None);

struct DirectorBinding {
    std::string track;
    Ref<SceneObject> target;

    RECORD(FIELD(track), FIELD(target));
};

/// Plays a sequence on the objects of a scene. A track without a binding takes the object of its name below the
/// director's; a signal track without one sends to the director's own object, to each of its components that takes
/// markers. Signals are sent as time passes them while playing, never by `SetTime`.
class SequenceDirector final : public AnimatedComponent {
public:
    COMPONENT(SequenceDirector, AnimatedComponent, FIELD(sequence), FIELD(bindings), FIELD(clock), FIELD(wrap),
              FIELD(playOnAwake), FIELD(initialTime), OPERATION(Play), OPERATION(Stop), OPERATION(Pause),
              OPERATION(Resume));

    Ref<Sequence> sequence;
    List<DirectorBinding> bindings;
    DirectorClock clock = DirectorClock::GameTime;
    DirectorWrap wrap = DirectorWrap::Hold;
    bool playOnAwake = false;
    float initialTime = 0;

    SequenceDirector() : AnimatedComponent(Stage::Playback) {}

    /// From the start, or on from a pause.
    void Play();
    void Pause();
    void Resume();
    /// Back to the start, silent; the objects keep the pose they have.
    void Stop();
    bool IsPlaying() const { return playing; }
    bool IsPaused() const { return paused; }
    float Duration() const { return sequence ? sequence->Duration() : 0; }
    float Time() const { return time; }
    void SetTime(float seconds);
    /// Poses everything for the time it is at.
    void Evaluate();
    void SetClock(DirectorClock value) { clock = value; }
    void SetBinding(std::string_view track, Ref<SceneObject> target);
    Ref<SceneObject> BindingOf(std::string_view track) const;
    /// Finds the bound objects and what their clips animate again.
    void Rebind();

    Event<> OnPlayed;
    Event<> OnPaused;
    Event<> OnStopped;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Animate() override;

private:
    struct TrackVoice {
        Ref<Voice> voice;
        bool done = false;
    };

    void SendSignals(float from, float to, bool inclusive);
    SignalMarker MarkerOf(const SequenceSignal& signal) const;
    void EvaluateAnimation(const SequenceTrack& track, SceneObject& target);
    void EvaluateAudio(int trackIndex, const SequenceTrack& track);
    void EvaluateActivation(const SequenceTrack& track, SceneObject& target);
    void EvaluateTransform(const SequenceTrack& track, SceneObject& target);
    void Silence(bool pauseOnly);
    float Delta() const;

    float time = 0;
    bool playing = false;
    bool paused = false;
    bool fresh = false;
    bool awoken = false;
    std::map<std::pair<int, int>, TrackVoice> voices;
    RestPose rest;
};

} // namespace Engine
