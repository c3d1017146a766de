#pragma once

#include "prelude.h"

namespace Engine {
class AudioMixer;
class AudioSource;
class Voice;
} // namespace Engine

namespace Tolbarrows::Utils {

/// What a play request answers. Empty when nothing plays: an empty or unknown name gives no result.
class IAudioResult : public virtual Object {
public:
    virtual bool IsPlayed() const = 0;
    virtual bool IsScheduled() const = 0;
    virtual Ref<AudioSource> Source() const = 0;
    /// The one playing instance, to fade or stop it alone.
    virtual Ref<Voice> ActingVariation() const = 0;
};

/// One of the two audio mixers, whose exposed parameters are set by name in dB.
class IGetMixer : public virtual Object {
public:
    virtual Ref<AudioMixer> MixerResult() const = 0;
};

/// Sounds addressed by group name: 2D, at a transform or a position, or following a transform. The short forms play at
/// volume 1 with the group's own pitch and no delay; the long forms always set the pitch.
class IAudioProvider : public virtual Object {
public:
    virtual Shared<IAudioResult> PlaySound(std::string soundName, float volume, float pitch, float delay) = 0;
    virtual Shared<IAudioResult> PlaySound(std::string soundName) = 0;
    virtual Shared<IAudioResult> Play3DSoundAtTransform(std::string soundName, Ref<Transform> transform, float volume,
                                                        float pitch, float delay) = 0;
    virtual Shared<IAudioResult> Play3DSoundFollowingTransform(std::string soundName, Ref<Transform> transform,
                                                               float volume, float pitch, float delay) = 0;
    /// Plays nothing when a line from the transform to the listener meets the sound-barrier layers.
    virtual Shared<IAudioResult> CheckSoundBarrierAndPlay3DSoundFollowingTransform(std::string soundName,
                                                                                   Ref<Transform> transform,
                                                                                   float volume, float pitch,
                                                                                   float delay) = 0;
    virtual Shared<IAudioResult> Play3DSoundFollowingTransform(std::string soundName, Ref<Transform> transform) = 0;
    virtual Shared<IAudioResult> CheckSoundBarrierAndPlay3DSoundFollowingTransform(std::string soundName,
                                                                                   Ref<Transform> transform) = 0;
    /// Always answers an empty result.
    virtual Shared<IAudioResult> Stop3DSoundOfTransform(std::string soundName, Ref<Transform> transform) = 0;
    virtual Shared<IAudioResult> Play3DSoundAtTransform(std::string soundName, Ref<Transform> transform) = 0;
    virtual Shared<IAudioResult> Play3DSoundAtPosition(std::string soundName, Vector3 position, float volume,
                                                       float pitch, float delay) = 0;
    virtual Shared<IAudioResult> Play3DSoundAtPosition(std::string soundName, Vector3 position) = 0;
    virtual Shared<IGetMixer> GetSfxMixer() = 0;
    virtual Shared<IGetMixer> GetMusicMixer() = 0;

    virtual void PauseSound() = 0;
    virtual void PauseMusic() = 0;
    virtual void UnPauseSound() = 0;
    virtual void UnPauseMusic() = 0;
    virtual void PauseEverything() = 0;
    virtual void UnpauseEverything() = 0;
    virtual void StopAll() = 0;
    virtual void StopSound(std::string soundName) = 0;
    virtual void StopSoundWithFade(std::string soundName, float seconds) = 0;
    virtual void StopAll3DSoundOfTransform(Ref<Transform> transform) = 0;

    // Post-effect presets: the muffled one is for hiding places.
    virtual void SetNormalPostEffects() = 0;
    virtual void SetHiddenPostEffects() = 0;
    virtual void SetPausedPostEffects() = 0;
    virtual void SetNoPausedPostEffects() = 0;

    virtual void MuteMusic() = 0;
    virtual void UnMuteMusic() = 0;
    virtual void MuteSound() = 0;
    virtual void UnMuteSound() = 0;
    /// Linear, 0 to 1.
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetSoundVolume(float volume) = 0;
};

/// The music: playlists by name, fades and the low-pass filter of the pause.
class IMusicController : public virtual Object {
public:
    Event<> OnStopMusic;
    Event<> OnPlayMusic;

    virtual bool IsPlayingMusic() const = 0;
    virtual void StartPlaylist(std::string musicName) = 0;
    virtual void ChangeMusic(std::string musicName) = 0;
    virtual void ChangeMusicPlayRandom(std::string musicName) = 0;
    virtual void FadeCurrentMusic(float volume, float fadeTime) = 0;
    virtual void StopMusic() = 0;
    virtual void FilterCurrentMusic(float fadeTime) = 0;
    virtual void UnFilterCurrentMusic(float fadeTime) = 0;
};

} // namespace Tolbarrows::Utils
