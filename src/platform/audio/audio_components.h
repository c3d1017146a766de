#pragma once

#include "platform/audio/audio.h"
#include "platform/scene/component.h"

namespace Engine {

/// The ears of the scene: the first active one is heard from. Without one, sounds are heard from the world's origin.
class AudioListener final : public Component {
public:
    COMPONENT(AudioListener, Component);

    /// The first active one of the loaded scenes, or empty.
    static Ref<AudioListener> Current();

protected:
    void OnEnable() override;
};

/// Reverb heard while the listener is near: fully within `minDistance`, fading out to nothing at `maxDistance`.
class ReverbZone final : public Component {
public:
    COMPONENT(ReverbZone, Component, FIELD(minDistance), FIELD(maxDistance), FIELD(decayTime), FIELD(room),
              FIELD(reflections), FIELD(reverb), FIELD(diffusion), FIELD(density));

    float minDistance = 10;
    float maxDistance = 15;
    /// Seconds, 0.1 to 20.
    float decayTime = 1.5f;
    /// Decibels of the whole effect, of the early reflections and of the late reverb.
    float room = -10;
    float reflections = -26;
    float reverb = 2;
    /// 0 to 1.
    float diffusion = 1;
    float density = 1;

    /// How much of it the listener hears at a point: 0 to 1.
    float Weight(Vector3 listener) const;

    std::string Validate() const override;

protected:
    void OnEnable() override;
};

/// Plays one clip from its object, following it.
class AudioSource final : public Component {
public:
    COMPONENT(AudioSource, Component, FIELD(clip), FIELD(volume), FIELD(pitch), FIELD(loop), FIELD(playOnAwake),
              FIELD(spatialBlend), FIELD(minDistance), FIELD(maxDistance), FIELD(output), OPERATION(Play),
              OPERATION(Stop));

    Ref<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    SoundOutput output;

    void Play();
    void PlayDelayed(float seconds);
    void Stop();
    void Pause();
    void Resume();
    bool IsPlaying() const { return voice.Get() != nullptr; }
    Ref<Voice> PlayingVoice() const { return voice; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Voice> voice;
};

/// Muffles every voice that plays at or follows its object, while it is enabled.
class AudioLowPassFilter final : public Component {
public:
    COMPONENT(AudioLowPassFilter, Component, FIELD(cutoffFrequency));

    /// Hertz; 22000 or more lets everything through.
    float cutoffFrequency = 5000;

protected:
    void OnEnable() override;
};

/// Makes more sound groups heard while it is enabled.
class SoundBanks final : public Component {
public:
    COMPONENT(SoundBanks, Component, FIELD(banks));

    List<Ref<SoundBank>> banks;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
