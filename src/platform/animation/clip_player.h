#pragma once

#include "platform/animation/animated_component.h"
#include "platform/animation/animation_clip.h"

namespace Engine {

/// Plays clips on the objects below its own, without a state machine: one at a time, or fading from one to the next.
class ClipPlayer final : public AnimatedComponent {
public:
    COMPONENT(ClipPlayer, AnimatedComponent, FIELD(clip), FIELD(clips), FIELD(playAutomatically), FIELD(speed),
              FIELD(unscaledTime), OPERATION(Play), OPERATION(PlayNamed), OPERATION(Stop));

    /// What `Play` plays.
    Ref<AnimationClip> clip;
    /// What `PlayNamed` and `CrossFade` find by asset name ("door_open" for anims/door_open).
    List<Ref<AnimationClip>> clips;
    bool playAutomatically = true;
    float speed = 1;
    bool unscaledTime = false;

    ClipPlayer() : AnimatedComponent(Stage::Playback) {}

    void Play();
    /// Answers false if it has no clip of that name.
    bool PlayNamed(std::string name);
    bool CrossFade(std::string_view name, float seconds);
    void Stop();
    /// True until a clip that does not loop reaches its end.
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    /// Seconds into the clip that plays.
    float Time() const { return current.time; }
    void SetTime(float seconds);
    Ref<AnimationClip> Current() const { return current.clip; }

protected:
    void OnEnable() override;
    void Animate() override;

private:
    struct Playing {
        Ref<AnimationClip> clip;
        float time = 0;
        bool fresh = true;
    };

    Ref<AnimationClip> Named(std::string_view name) const;
    void Begin(Ref<AnimationClip> next, float fadeSeconds);
    void Advance(Playing& playing, float delta);

    Playing current;
    Playing previous;
    float fadeElapsed = 0;
    float fadeDuration = 0;
    bool playing = false;
    bool startedOnce = false;
    RestPose rest;
};

} // namespace Engine
