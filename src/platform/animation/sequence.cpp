/*
 * Plays a sequence, whose tracks pose, move and switch objects, play sounds and send signals along
 * one time line. SequenceDirector::Animate advances the time, sends the signals passed on the way,
 * then has Evaluate bring the other tracks to the new time. Sounds already started are remembered
 * in `voices`, so that they are not started again. Signals run other code, which may stop or
 * destroy the director, so it is checked again after them. Play, Pause, Resume and Stop set the
 * `playing` and `paused` flags that Animate obeys.
 */
#include "platform/animation/sequence.h"

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/scene/scenes.h"
#include "platform/tween/ease.h"

#include <fmt/format.h>

#include <algorithm>

namespace Engine {
namespace {

// A given duration wins. Otherwise the end follows from what is left of the animation or sound
// after `clipIn`: 5 s of animation from 1 s in, at speed 2 and starting at 3, ends at 3 + 4 / 2 =
// 5. With neither, the clip ends where it starts.
float ClipEnd(const SequenceClip& clip) {
    if (clip.duration > 0)
        return clip.start + clip.duration;
    // The floor keeps a speed of zero or below from dividing by zero or putting the end before the
    // start.
    const float speed = std::max(clip.speed, 1e-3f);
    if (clip.animation)
        return clip.start + std::max(clip.animation->Length() - clip.clipIn, 0.0f) / speed;
    if (clip.audio)
        return clip.start + std::max(clip.audio->Length() - clip.clipIn, 0.0f) / speed;
    return clip.start;
}

// Ignores case and surrounding space. An empty result means that the text is neither word: Problem
// reports it, while MarkerOf falls back to false.
std::optional<bool> ParseBool(std::string_view text) {
    const std::string lower = Strings::ToLower(Strings::Trim(text));
    if (lower == "true")
        return true;
    if (lower == "false")
        return false;
    return std::nullopt;
}

/// From the top of the object's scene with a leading "/", else below the object.
Ref<SceneObject> FindInSceneOf(const SceneObject& from, std::string_view path) {
    if (!path.starts_with('/'))
        return from.FindChild(path);
    path.remove_prefix(1);
    // "/Stage/Lamp" looks for the root Stage, then for Lamp below it; "/Stage" gives the root
    // itself. The first root with the name decides, even if the rest of the path is not found
    // there.
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const Ref<Scene> scene = from.GetScene();
    if (!scene)
        return nullptr;
    for (const Ref<SceneObject>& root : scene->Roots())
        if (root->Name() == rootName)
            return slash == std::string_view::npos ? root : root->FindChild(path.substr(slash + 1));
    return nullptr;
}

} // namespace

// An empty text means that the value fits its kind.
std::string SequenceSignal::Problem() const {
    switch (kind) {
    case SignalKind::Bool:
        return ParseBool(value) ? "" : "a bool marker's value is true or false, not \"" + value + "\"";
    case SignalKind::Int:
        return Strings::ParseInt(value) ? "" : "an int marker's value is a whole number, not \"" + value + "\"";
    case SignalKind::SceneObject:
        return Strings::Trim(value).empty() ? "a scene object marker's value is the path of an object" : "";
    case SignalKind::Plain:
    case SignalKind::String:
        return {};
    }
    return {};
}

void SignalReceiver::Receive(const Ref<SignalAsset>& signal, const std::string& value) {
    const Ref<SignalReceiver> self = this;
    for (const SignalReaction& reaction : reactions)
        if (reaction.signal == signal && self)
            reaction.reaction();
    // Comes after the listed reactions, and also for a signal that none of them matched.
    if (self)
        OnSignal(signal, value);
}

// A set duration wins, even over clips that run longer. Otherwise it is the latest clip end or
// signal time, with muted tracks counted too; an empty sequence lasts 0.
float Sequence::Duration() const {
    if (duration > 0)
        return duration;
    float end = 0;
    for (const SequenceTrack& track : tracks) {
        for (const SequenceClip& clip : track.clips)
            end = std::max(end, ClipEnd(clip));
        for (const SequenceSignal& signal : track.signals)
            end = std::max(end, signal.time);
    }
    return end;
}

// Returns the first problem found, or an empty text when there is none.
std::string Sequence::Validate() const {
    for (const SequenceTrack& track : tracks) {
        for (const SequenceClip& clip : track.clips) {
            if (track.type == SequenceTrackType::Animation && !clip.animation)
                return "the animation track " + track.name + " has a clip without an animation";
            if (track.type == SequenceTrackType::Audio && !clip.audio)
                return "the audio track " + track.name + " has a clip without a sound";
            // A transform stretch moves between two poses and has no sound or animation to take a
            // length from, so it must state one.
            if (track.type == SequenceTrackType::Transform && clip.duration <= 0)
                return "the transform track " + track.name + " has a stretch without a duration";
        }
        if (track.type != SequenceTrackType::Signal && !track.signals.Empty())
            return "the track " + track.name + " has signals, but only a signal track sends them";
        for (const SequenceSignal& signal : track.signals)
            if (std::string problem = signal.Problem(); !problem.empty())
                return "the signal track " + track.name + ": " + problem;
    }
    return {};
}

// The director.

float SequenceDirector::Delta() const {
    switch (clock) {
    case DirectorClock::GameTime:
        return Time::DeltaTime();
    case DirectorClock::AudioClock:
    // Both clocks run on unscaled time, so slowing the game time does not slow the sequence.
    case DirectorClock::UnscaledGameTime:
        return Time::UnscaledDeltaTime();
    // The director still evaluates while it plays, but its time stands until SetTime moves it.
    case DirectorClock::Manual:
        return 0;
    }
    return 0;
}

// Resumes when paused; otherwise it starts from `initialTime`, even if already playing.
void SequenceDirector::Play() {
    if (paused) {
        Resume();
        return;
    }
    if (!sequence)
        return;
    playing = true;
    paused = false;
    // Lets the first step send signals that lie exactly on the start time, which a step otherwise
    // leaves out.
    fresh = true;
    time = std::clamp(initialTime, 0.0f, Duration());
    voices.clear();
    // Runs before OnPlayed, so that its listeners find the objects already in their first pose.
    Evaluate();
    OnPlayed();
}

void SequenceDirector::Pause() {
    if (!playing || paused)
        return;
    paused = true;
    // The entries stay in `voices`, so Resume continues the same sounds where they stopped.
    Silence(true);
    OnPaused();
}

void SequenceDirector::Resume() {
    if (!playing || !paused)
        return;
    paused = false;
    for (auto& [key, entry] : voices)
        if (entry.voice)
            entry.voice->Resume();
}

// `playing` stays true during a pause, so a paused director can be stopped as well. A second call
// does nothing. OnStopped comes last, when the state is already reset, so a listener may call Play
// without having it undone.
void SequenceDirector::Stop() {
    if (!playing)
        return;
    playing = false;
    paused = false;
    Silence(false);
    time = 0;
    OnStopped();
}

void SequenceDirector::Silence(bool pauseOnly) {
    for (auto& [key, entry] : voices)
        if (entry.voice) {
            if (pauseOnly)
                entry.voice->Pause();
            else
                entry.voice->Stop();
        }
    if (!pauseOnly)
        voices.clear();
}

void SequenceDirector::SetTime(float seconds) {
    time = std::clamp(seconds, 0.0f, Duration());
    // A jump starts over the sounds whose stretch it lands in.
    Silence(false);
    // A jump sends no signals: going from 2 s to 5 s skips one at 3 s and also one at exactly 5 s,
    // as the next step starts just after the new time.
    fresh = false;
    Evaluate();
}

void SequenceDirector::SetBinding(std::string_view track, Ref<SceneObject> target) {
    for (DirectorBinding& binding : bindings)
        if (binding.track == track) {
            binding.target = target;
            return;
        }
    bindings.Add({std::string(track), target});
}

// A binding wins even when its target is empty, which leaves the track without an object. Without
// a binding, the name is looked for as a child first, then anywhere below.
Ref<SceneObject> SequenceDirector::BindingOf(std::string_view track) const {
    for (const DirectorBinding& binding : bindings)
        if (binding.track == track)
            return binding.target;
    return Owner().FindChild(track) ? Owner().FindChild(track) : Owner().FindDescendant(track);
}

void SequenceDirector::Rebind() {
    if (!sequence)
        return;
    for (const SequenceTrack& track : sequence->tracks)
        if (const Ref<SceneObject> target = BindingOf(track.name))
            for (const SequenceClip& clip : track.clips)
                if (clip.animation)
                    clip.animation->Unbind(*target);
}

void SequenceDirector::Evaluate() {
    if (!sequence)
        return;
    const Ref<SequenceDirector> self = this;
    // Changing an object may run code that destroys this director, so `self` is tested before each
    // track.
    for (int index = 0; index < sequence->tracks.Count() && self; ++index) {
        const SequenceTrack& track = sequence->tracks[index];
        if (track.muted)
            continue;
        const Ref<SceneObject> target = BindingOf(track.name);
        switch (track.type) {
        case SequenceTrackType::Animation:
            if (target)
                EvaluateAnimation(track, *target);
            break;
        case SequenceTrackType::Audio:
            // Sounds start only while the director runs, so SetTime on a stopped or paused one
            // poses the objects silently.
            if (playing && !paused)
                EvaluateAudio(index, track);
            break;
        case SequenceTrackType::Activation:
            if (target)
                EvaluateActivation(track, *target);
            break;
        case SequenceTrackType::Transform:
            if (target)
                EvaluateTransform(track, *target);
            break;
        // Signals belong to a span of time rather than a moment, so Animate sends them through
        // SendSignals.
        case SequenceTrackType::Signal:
            break;
        }
    }
}

// Clips that overlap at this time are sampled into one pose by weight, which is then applied once.
void SequenceDirector::EvaluateAnimation(const SequenceTrack& track, SceneObject& target) {
    PoseBlend pose;
    const SequenceClip* held = nullptr;
    for (const SequenceClip& clip : track.clips) {
        if (!clip.animation)
            continue;
        const float end = ClipEnd(clip);
        if (time < clip.start) {
            continue;
        }
        if (time > end) {
            // After its stretch a clip holds its last pose, until a later one begins.
            if (!held || ClipEnd(*held) < end)
                held = &clip;
            continue;
        }
        // The smaller of the two fades counts. For a clip from 2 to 6 with `blendIn` 1 and
        // `blendOut` 2, the weight is 0.25 at 2.25 and again 0.25 at 5.5.
        float weight = 1;
        if (clip.blendIn > 0)
            weight = std::min(weight, (time - clip.start) / clip.blendIn);
        if (clip.blendOut > 0)
            weight = std::min(weight, (end - time) / clip.blendOut);
        clip.animation->Sample(target, clip.clipIn + (time - clip.start) * clip.speed, Maths::Clamp01(weight), pose);
    }
    // A held clip counts only when no clip is running. It is sampled at the point in its animation
    // that it had reached at its end.
    if (pose.Empty() && held)
        held->animation->Sample(target, held->clipIn + (ClipEnd(*held) - held->start) * held->speed, 1, pose);
    pose.Apply(rest);
}

void SequenceDirector::EvaluateAudio(int trackIndex, const SequenceTrack& track) {
    const Ref<SceneObject> target = BindingOf(track.name);
    for (int index = 0; index < track.clips.Count(); ++index) {
        const SequenceClip& clip = track.clips[index];
        // Keyed by the places of the track and the clip in their lists; looking it up creates an
        // empty entry the first time.
        TrackVoice& entry = voices[{trackIndex, index}];
        const bool inside = time >= clip.start && time < ClipEnd(clip);
        if (!inside) {
            if (entry.voice)
                entry.voice->Stop();
            // Resetting the entry lets the sound play again if the time comes back into the clip.
            entry = {};
            continue;
        }
        // `done` stays set after the sound has started, so one that finishes before its clip ends
        // is not started over.
        if (entry.done || !clip.audio)
            continue;
        ClipOptions options;
        options.volume = clip.volume;
        options.pitch = clip.speed;
        // A clip entered midway starts at the matching place: 2 s in, at speed 1.5 with `clipIn`
        // 1, it starts at 1 + 3 = 4 s.
        options.startTime = clip.clipIn + (time - clip.start) * clip.speed;
        options.output = track.output;
        if (target) {
            options.follow = target;
            options.spatialBlend = track.spatialBlend;
        }
        entry.voice = Audio::PlayClip(clip.audio, options);
        entry.done = true;
    }
}

// The object is on inside the track's clips and off everywhere else, also before the first. A
// clip's end is outside it.
void SequenceDirector::EvaluateActivation(const SequenceTrack& track, SceneObject& target) {
    const bool active = std::ranges::any_of(
        track.clips, [&](const SequenceClip& clip) { return time >= clip.start && time < ClipEnd(clip); });
    if (target.ActiveSelf() != active)
        target.SetActive(active);
}

void SequenceDirector::EvaluateTransform(const SequenceTrack& track, SceneObject& target) {
    // The stretch that the time is in; else the one that ended last, whose end pose holds; before the first, nothing.
    const SequenceClip* current = nullptr;
    const SequenceClip* held = nullptr;
    for (const SequenceClip& clip : track.clips) {
        const float end = ClipEnd(clip);
        // The end is left out, so where two stretches touch, the later one takes over at the
        // shared moment. If stretches overlap, the last in the list wins.
        if (time >= clip.start && time < end)
            current = &clip;
        else if (time >= end && (!held || ClipEnd(*held) <= end))
            held = &clip;
    }
    const SequenceClip* clip = current ? current : held;
    if (!clip)
        return;
    // Without an end pose the object stays at `from` for the whole stretch.
    const SequencePose& to = clip->to ? *clip->to : clip->from;
    const float length = ClipEnd(*clip) - clip->start;
    // The namespace is needed because the member Evaluate hides the easing function. A held
    // stretch uses 1, its end pose.
    const float along = current && length > 0 ? Engine::Evaluate(clip->ease, (time - clip->start) / length) : 1;
    target.SetLocalPosition(Maths::Lerp(clip->from.position, to.position, along));
    target.SetLocalRotation(Maths::Slerp(Maths::FromEuler(clip->from.rotation), Maths::FromEuler(to.rotation), along));
}

void SequenceDirector::SendSignals(float from, float to, bool inclusive) {
    const Ref<SequenceDirector> self = this;
    for (const SequenceTrack& track : sequence->tracks) {
        if (track.type != SequenceTrackType::Signal || track.muted)
            continue;
        const Ref<SceneObject> target = track.name.empty() ? Ref<SceneObject>(Owner()) : BindingOf(track.name);
        // A track without a name, or whose object is not found, sends to the director's own
        // object.
        const Ref<SceneObject> receiverObject = target ? target : Ref<SceneObject>(Owner());
        for (const SequenceSignal& signal : track.signals) {
            // The span leaves out `from` and takes in `to`, so a signal at 1.5 is sent by the step
            // from 1 to 1.5 and not again by the one from 1.5 to 2. `inclusive` adds `from`
            // itself.
            if (!(signal.time > from || (inclusive && signal.time == from)) || signal.time > to)
                continue;
            const SignalMarker marker = MarkerOf(signal);
            for (const Ref<ISignalMarkerReceiver>& receiver : receiverObject->FindAll<ISignalMarkerReceiver>())
                if (receiver)
                    Guarded(receiver.Get(), [&] { receiver->OnNotify(marker); });
            // A receiver may have destroyed the director or taken its sequence away, and the loops
            // walk that sequence's tracks.
            if (!self || !sequence)
                return;
        }
    }
}

// The text is passed on beside the parsed value. Text that cannot be parsed gives false or 0, and
// an object that is not found is logged while the marker still goes out, with no object.
SignalMarker SequenceDirector::MarkerOf(const SequenceSignal& signal) const {
    SignalMarker marker{signal.signal, signal.kind, signal.value};
    switch (signal.kind) {
    case SignalKind::Bool:
        marker.boolValue = ParseBool(signal.value).value_or(false);
        break;
    case SignalKind::Int:
        marker.intValue = Strings::ParseInt(signal.value).value_or(0);
        break;
    case SignalKind::SceneObject:
        marker.object = FindInSceneOf(Owner(), Strings::Trim(signal.value));
        if (!marker.object)
            Log::Error(fmt::format("{}: the signal at {} s names {}, which its scene does not have", DebugName(),
                                   signal.time, signal.value));
        break;
    case SignalKind::Plain:
    case SignalKind::String:
        break;
    }
    return marker;
}

void SequenceDirector::Animate() {
    if (!playing || paused || !sequence)
        return;
    const Ref<SequenceDirector> self = this;
    const float duration = Duration();
    const float from = time;
    time += Delta();
    // Reads the flag and clears it, so it serves a single step.
    const bool inclusive = std::exchange(fresh, false);
    if (time < duration) {
        SendSignals(from, time, inclusive);
        if (self && playing)
            Evaluate();
        return;
    }
    // The last step is cut at the duration, so signals at the very end are still sent.
    SendSignals(from, duration, inclusive);
    if (!self || !playing)
        return;
    switch (wrap) {
    case DirectorWrap::Hold:
        // The director goes on playing. Later steps come back here with an empty span, so the last
        // signals are not repeated.
        time = duration;
        Evaluate();
        break;
    case DirectorWrap::Loop:
        // With a duration of 4, a step to 4.5 goes on at 0.5. The signals up to 4 are already
        // sent; the sounds are then cleared so that they can start again, and those from 0 to 0.5
        // follow, 0 included.
        time = duration > 0 ? Maths::Repeat(time, duration) : 0;
        Silence(false);
        SendSignals(0, time, true);
        if (self && playing)
            Evaluate();
        break;
    case DirectorWrap::None:
        // The objects keep the last pose; the time goes back to the start, as after `Stop`.
        time = duration;
        Evaluate();
        // Evaluate may have run code that stopped or destroyed the director, so both are tested
        // before stopping it.
        if (self && playing)
            Stop();
        break;
    }
}

void SequenceDirector::OnEnable() {
    AnimatedComponent::OnEnable();
    // Plays on the first enable with `playOnAwake` set; enabling the object again later does not
    // restart it. The flag is not used up while `playOnAwake` is off.
    if (playOnAwake && !std::exchange(awoken, true))
        Play();
}

void SequenceDirector::OnDisable() {
    Stop();
}

} // namespace Engine
