/*
 * Plays single clips and fades between two of them. `Play`, `PlayNamed` and `CrossFade` all go
 * through `Begin`, which sets `current` and, for a fade, `previous`. `Animate` then moves both on,
 * fires their events and blends their poses until the fade is over and `previous` is emptied.
 */
#include "platform/animation/clip_player.h"

#include "platform/core/clock.h"

namespace Engine {

Ref<AnimationClip> ClipPlayer::Named(std::string_view name) const {
    if (clip && clip->AssetName() == name)
        return clip;
    for (const Ref<AnimationClip>& candidate : clips)
        if (candidate && candidate->AssetName() == name)
            return candidate;
    return nullptr;
}

// Fades only from a clip that is still playing; after `Stop` or a finished clip the next one
// starts at once. An empty `next` leaves the player stopped.
void ClipPlayer::Begin(Ref<AnimationClip> next, float fadeSeconds) {
    if (fadeSeconds > 0 && playing && current.clip) {
        previous = current;
        fadeElapsed = 0;
        fadeDuration = fadeSeconds;
    } else {
        previous = {};
        fadeDuration = 0;
    }
    current = {next, 0, true};
    playing = static_cast<bool>(next);
}

void ClipPlayer::Play() {
    Begin(clip, 0);
}

bool ClipPlayer::PlayNamed(std::string name) {
    const Ref<AnimationClip> found = Named(name);
    if (found)
        Begin(found, 0);
    return static_cast<bool>(found);
}

bool ClipPlayer::CrossFade(std::string_view name, float seconds) {
    const Ref<AnimationClip> found = Named(name);
    if (found)
        Begin(found, seconds);
    return static_cast<bool>(found);
}

void ClipPlayer::Stop() {
    playing = false;
    previous = {};
    fadeDuration = 0;
}

bool ClipPlayer::IsPlaying() const {
    return playing;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    return playing && current.clip && current.clip->AssetName() == name;
}

void ClipPlayer::SetTime(float seconds) {
    // The next step counts from the new time, so events that lie in the skipped stretch are not
    // passed over on the way.
    current.time = seconds;
    current.fresh = true;
}

void ClipPlayer::OnEnable() {
    AnimatedComponent::OnEnable();
    // `startedOnce` is set even when `clip` is empty, and enabling the player again does not
    // restart the clip.
    if (playAutomatically && !std::exchange(startedOnce, true) && clip)
        Play();
}

void ClipPlayer::Advance(Playing& entry, float delta) {
    if (!entry.clip)
        return;
    const float from = entry.time;
    entry.time += delta;
    entry.clip->FireEvents(Owner(), from, entry.time, entry.fresh);
    entry.fresh = false;
}

void ClipPlayer::Animate() {
    if (!playing)
        return;
    // `speed` is part of the step, so it also scales the fade: at speed 2, a fade of 0.5 seconds
    // takes 0.25.
    const float delta = (unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * speed;
    const Ref<ClipPlayer> self = this;
    Advance(current, delta);
    if (previous.clip)
        Advance(previous, delta);
    // Event handlers may have stopped the player or removed it during the two calls above.
    if (!self || !playing || !current.clip)
        return;
    float fade = 1;
    if (fadeDuration > 0) {
        fadeElapsed += delta;
        fade = std::min(fadeElapsed / fadeDuration, 1.0f);
        if (fade >= 1) {
            fadeDuration = 0;
            previous = {};
        }
    }
    PoseBlend pose;
    current.clip->Sample(Owner(), current.time, fade, pose);
    if (previous.clip)
        previous.clip->Sample(Owner(), previous.time, 1 - fade, pose);
    pose.Apply(rest);
    // Checked after the pose is applied, so the last step of the clip is still shown.
    if (!current.clip->loop && current.time >= current.clip->Length())
        playing = false;
}

} // namespace Engine
