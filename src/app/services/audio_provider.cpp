/*
 * Starts, stops, pauses and sets the volume of sounds through two implementations of one audio
 * interface. The fuller one forwards to the platform's sound system and wraps a started voice in a
 * result object, with null standing for a sound that did not start. Its volume setters go either
 * to the master volumes or to mixer parameters in decibels, depending on one flag. Its start-up
 * step switches the mixers to unscaled time and ties advert events to the music. The smaller one
 * plays audio sources found on child objects, ignores some calls and throws on the rest.
 */
#include "ads/api/ads.h"
#include "app/api/audio.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_components.h"
#include "platform/audio/mixer.h"
#include "platform/physics/physics.h"

#include <cmath>

namespace Tolbarrows::Utils {
namespace {

/// The voice that a play of a sound group started.
class MixerAudioItemResult final : public virtual IAudioResult {
public:
    explicit MixerAudioItemResult(Ref<Voice> voice) : playSoundResult(std::move(voice)) {}

    // A constant is enough because ResultOf builds this object only around a voice that exists; a
    // play that started nothing is reported as a null result instead.
    bool IsPlayed() const override { return true; }
    // True for an immediate play as well as for a delayed one, so it cannot be used to tell the
    // two apart.
    bool IsScheduled() const override { return true; }
    Ref<AudioSource> Source() const override { return playSoundResult ? playSoundResult->Source() : nullptr; }
    // The ambient transition in audio_zones.cpp takes the voice from here to fade it in.
    Ref<Voice> ActingVariation() const override { return playSoundResult; }
    std::string SoundName() const { return playSoundResult ? playSoundResult->GroupName() : ""; }

private:
    Ref<Voice> playSoundResult;
};

/// One of the provider's mixers.
class GetMixerResult final : public virtual IGetMixer {
public:
    explicit GetMixerResult(Ref<AudioMixer> mixer) : mixResult(std::move(mixer)) {}
    Ref<AudioMixer> MixerResult() const override { return mixResult; }

private:
    Ref<AudioMixer> mixResult;
};

/// A played voice as a result, or none when nothing plays.
Shared<IAudioResult> ResultOf(Ref<Voice> voice) {
    // Callers test the returned pointer to learn whether anything started, so a missing voice must
    // not be wrapped: a wrapper around it would still answer true to IsPlayed.
    if (!voice)
        return nullptr;
    return MakeShared<MixerAudioItemResult>(std::move(voice));
}

// All three values are floats passed by position, so arguments in the wrong order would compile
// unnoticed.
PlayOptions Options(float volume, float pitch, float delay) {
    return {volume, pitch, delay};
}

Shared<IGetMixer> MixerOf(Ref<AudioMixer> mixer) {
    // An unassigned mixer gives a null wrapper, so callers check the wrapper itself before they
    // ask it for MixerResult.
    if (!mixer)
        return nullptr;
    return MakeShared<GetMixerResult>(std::move(mixer));
}

/// A linear level in decibels, with silence at exactly -144 dB rather than minus infinity.
float Decibels(float volume) {
    // Full volume 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB; a value above 1 amplifies,
    // as 2 gives about +6 dB. Zero needs its own branch because its logarithm is minus infinity.
    // The volume must not be negative, since the logarithm would then be NaN and go on to the
    // mixer.
    return volume == 0 ? -144.0f : 20 * std::log10(volume);
}

} // namespace

/// Sound effects by group name over the sound system and the two mixers. While an advert is on screen the music pauses.
class MixerAudioProvider final : public Component, public virtual IAudioProvider {
    // Each of the four snapshots may be left unassigned; Transition then does nothing for it.
    Ref<AudioMixerSnapshot> normalPostEffects;
    Ref<AudioMixerSnapshot> hiddenPostEffects;
    Ref<AudioMixerSnapshot> noPausedPostEffects;
    Ref<AudioMixerSnapshot> pausedPostEffects;
    // The buses that the sound-wide pause, resume, mute and unmute calls act on. A bus missing
    // from this list is not touched by them, and an empty list turns them into no-ops.
    List<std::string> soundBuses;
    // Chooses where volumes go: false sends the linear value to the master volumes, true sends
    // decibels to the mixers' named parameters. When it is true, both mixers must be assigned,
    // because the volume setters use them directly.
    bool useMixer = false;
    Ref<AudioMixer> sfxMixer;
    Ref<AudioMixer> musicMixer;
    std::string mixerSFXVolumeName;
    // Names a parameter of musicMixer, not of sfxMixer, although it carries the effects' volume.
    std::string mixer2DSFXVolumeName;
    std::string mixerMusicVolumeName;
    // The three advert services are optional, and Start subscribes only to those that were
    // supplied.
    Ref<IAdsAOACallbacks> adsAOACallbacks;
    Ref<IAdsIVCallbacks> adsIVCallbacks;
    Ref<IAdsRVCallbacks> adsRVCallbacks;
    // Filled by the barrier check at run time, which is why it is not among the declared fields
    // below.
    Ref<AudioListener> audioListener;
    LayerMask soundBarrierLayer;

    static constexpr float postEffectSeconds = 0.2f;

public:
    COMPONENT(MixerAudioProvider, Component, FIELD(normalPostEffects), FIELD(hiddenPostEffects),
              FIELD(noPausedPostEffects), FIELD(pausedPostEffects), FIELD(soundBuses), FIELD(useMixer), FIELD(sfxMixer),
              FIELD(musicMixer), FIELD(mixerSFXVolumeName), FIELD(mixer2DSFXVolumeName), FIELD(mixerMusicVolumeName),
              OPTIONAL_SERVICE(adsAOACallbacks), OPTIONAL_SERVICE(adsIVCallbacks), OPTIONAL_SERVICE(adsRVCallbacks),
              FIELD(soundBarrierLayer), OPERATION(PauseEverything), OPERATION(UnpauseEverything), OPERATION(StopAll));

    Shared<IAudioResult> PlaySound(std::string soundName, float volume, float pitch, float delay) override {
        return ResultOf(Audio::Play(soundName, Options(volume, pitch, delay)));
    }
    // The short overloads pass no options at all, leaving volume, pitch and delay to the sound
    // system's own defaults.
    Shared<IAudioResult> PlaySound(std::string soundName) override { return ResultOf(Audio::Play(soundName)); }

    Shared<IAudioResult> Play3DSoundAtTransform(std::string soundName, Ref<Transform> transform, float volume,
                                                float pitch, float delay) override {
        return ResultOf(Audio::PlayAt(soundName, std::move(transform), Options(volume, pitch, delay)));
    }
    Shared<IAudioResult> Play3DSoundAtTransform(std::string soundName, Ref<Transform> transform) override {
        return ResultOf(Audio::PlayAt(soundName, std::move(transform)));
    }

    Shared<IAudioResult> Play3DSoundFollowingTransform(std::string soundName, Ref<Transform> transform, float volume,
                                                       float pitch, float delay) override {
        return ResultOf(Audio::PlayFollowing(soundName, std::move(transform), Options(volume, pitch, delay)));
    }
    Shared<IAudioResult> Play3DSoundFollowingTransform(std::string soundName, Ref<Transform> transform) override {
        return ResultOf(Audio::PlayFollowing(soundName, std::move(transform)));
    }

    Shared<IAudioResult> CheckSoundBarrierAndPlay3DSoundFollowingTransform(std::string soundName,
                                                                           Ref<Transform> transform, float volume,
                                                                           float pitch, float delay) override {
        // The check has to come before the moves below, which hand the name and the transform on.
        // It runs once, when the sound is requested: a voice that has started is not tested again
        // here if a barrier later comes between. A blocked sound returns null, just like one that
        // failed to start.
        if (!HeardThroughBarriers(soundName, transform))
            return nullptr;
        return Play3DSoundFollowingTransform(std::move(soundName), std::move(transform), volume, pitch, delay);
    }
    Shared<IAudioResult> CheckSoundBarrierAndPlay3DSoundFollowingTransform(std::string soundName,
                                                                           Ref<Transform> transform) override {
        if (!HeardThroughBarriers(soundName, transform))
            return nullptr;
        return Play3DSoundFollowingTransform(std::move(soundName), std::move(transform));
    }

    Shared<IAudioResult> Play3DSoundAtPosition(std::string soundName, Vector3 position, float volume, float pitch,
                                               float delay) override {
        return ResultOf(Audio::PlayAt(soundName, position, Options(volume, pitch, delay)));
    }
    Shared<IAudioResult> Play3DSoundAtPosition(std::string soundName, Vector3 position) override {
        return ResultOf(Audio::PlayAt(soundName, position));
    }

    Shared<IAudioResult> Stop3DSoundOfTransform(std::string soundName, Ref<Transform> transform) override {
        // The null returned after this is the normal outcome and says nothing about whether a
        // voice was found and stopped.
        Audio::StopAt(std::move(transform), soundName);
        return nullptr;
    }
    void StopAll3DSoundOfTransform(Ref<Transform> transform) override { Audio::StopAt(std::move(transform)); }
    void StopSound(std::string soundName) override { Audio::Stop(soundName); }
    void StopSoundWithFade(std::string soundName, float seconds) override { Audio::FadeOut(soundName, seconds); }
    void StopAll() override { Audio::StopAll(); }

    Shared<IGetMixer> GetSfxMixer() override { return MixerOf(sfxMixer); }
    Shared<IGetMixer> GetMusicMixer() override { return MixerOf(musicMixer); }

    // The four bus calls differ only in the function they hand to EachSoundBus, so pausing and
    // resuming cover the same buses as long as the list stays unchanged.
    void PauseSound() override { EachSoundBus(Audio::PauseBus); }
    void UnPauseSound() override { EachSoundBus(Audio::ResumeBus); }
    void MuteSound() override { EachSoundBus(Audio::MuteBus); }
    void UnMuteSound() override { EachSoundBus(Audio::UnmuteBus); }
    void PauseMusic() override { Music::Pause(); }
    void UnPauseMusic() override { Music::Resume(); }
    void MuteMusic() override { Music::Mute(); }
    void UnMuteMusic() override { Music::Unmute(); }

    void PauseEverything() override {
        // The snapshot change takes time while the voices are paused at once. It still completes
        // in a paused game because Start put the mixers on the unscaled clock.
        Transition(pausedPostEffects);
        Audio::PauseAll();
    }
    void UnpauseEverything() override {
        // Mirrors PauseEverything with the opposite snapshot; the two must stay a pair, or the
        // paused effect would linger after the voices resume.
        Transition(noPausedPostEffects);
        Audio::ResumeAll();
    }

    void SetNormalPostEffects() override { Transition(normalPostEffects); }
    void SetHiddenPostEffects() override { Transition(hiddenPostEffects); }
    // Changes only the effects, using the same snapshot as PauseEverything but leaving the voices
    // running.
    void SetPausedPostEffects() override { Transition(pausedPostEffects); }
    void SetNoPausedPostEffects() override { Transition(noPausedPostEffects); }

    void SetMusicVolume(float volume) override {
        // The caller passes a linear volume in both cases and only the mixer path converts it: 0.5
        // reaches the master volume as 0.5 but the mixer as about -6 dB.
        if (!useMixer) {
            Music::SetMasterVolume(volume);
            return;
        }
        musicMixer->SetFloat(mixerMusicVolumeName, Decibels(volume));
    }

    void SetSoundVolume(float volume) override {
        if (!useMixer) {
            Audio::SetMasterVolume(volume);
            return;
        }
        // The 2D effects go through the music mixer, and follow the effects' volume.
        sfxMixer->SetFloat(mixerSFXVolumeName, Decibels(volume));
        musicMixer->SetFloat(mixer2DSFXVolumeName, Decibels(volume));
    }

protected:
    void Awake() override {
        // Makes the object a root of the scene hierarchy, no longer tied to the parent it was
        // placed under.
        Owner().SetParent(nullptr);
        // One missing reference out of four is enough for the warning, which does not say which
        // one it is. Start-up carries on, since Transition tolerates the gap.
        if (!normalPostEffects || !hiddenPostEffects || !noPausedPostEffects || !pausedPostEffects)
            Log::Warning("MixerAudioProvider: Falta la referencia de algún post effect");
    }

    void Start() override {
        // Snapshot transitions and mixer effects run on while the game is paused.
        for (const Ref<AudioMixer>& mixer : {sfxMixer, musicMixer})
            if (mixer)
                mixer->SetClock(MixerClock::Unscaled);
        // All three advert kinds are wired alike: opening pauses the music, while closing and an
        // error both resume it, so an advert that fails after opening does not leave the music
        // paused. Pauses are not counted, so a single closing or error event calls resume however
        // many openings came before.
        if (adsAOACallbacks) {
            adsAOACallbacks->OnAOAOpenedEvent.Subscribe(this, &MixerAudioProvider::PauseMusic);
            adsAOACallbacks->OnAOAClosedEvent.Subscribe(this, &MixerAudioProvider::UnPauseMusic);
            adsAOACallbacks->OnAOAErrorEvent.Subscribe(this, &MixerAudioProvider::UnPauseMusic);
        }
        if (adsIVCallbacks) {
            adsIVCallbacks->OnIVOpenedEvent.Subscribe(this, &MixerAudioProvider::PauseMusic);
            adsIVCallbacks->OnIVClosedEvent.Subscribe(this, &MixerAudioProvider::UnPauseMusic);
            adsIVCallbacks->OnIVErrorEvent.Subscribe(this, &MixerAudioProvider::UnPauseMusic);
        }
        if (adsRVCallbacks) {
            adsRVCallbacks->OnRVOpenedEvent.Subscribe(this, &MixerAudioProvider::PauseMusic);
            adsRVCallbacks->OnRVClosedEvent.Subscribe(this, &MixerAudioProvider::UnPauseMusic);
            adsRVCallbacks->OnRVErrorEvent.Subscribe(this, &MixerAudioProvider::UnPauseMusic);
        }
    }

private:
    /// In list order.
    void EachSoundBus(void (*action)(std::string_view)) const {
        for (const std::string& bus : soundBuses)
            action(bus);
    }

    static void Transition(const Ref<AudioMixerSnapshot>& snapshot) {
        // Lets callers switch effects without first checking whether the snapshot was assigned.
        if (snapshot)
            snapshot->TransitionTo(postEffectSeconds);
    }

    /// Whether a line from the transform to the listener passes no sound barrier. The listener is looked up anew each
    /// time, and without one nothing is heard.
    bool HeardThroughBarriers(const std::string& soundName, const Ref<Transform>& transform) {
        // An empty name is turned away before the listener lookup and the physics query, as there
        // would be nothing to play.
        if (soundName.empty())
            return false;
        audioListener = AudioListener::Current();
        if (!audioListener)
            return false;
        // The cast reports a hit, so the answer is negated: a barrier between the two points means
        // not heard. Only objects on soundBarrierLayer count, and other geometry lets the sound
        // through. The transform must be valid here, as its position is read directly.
        return !Physics::Linecast(transform->Position(), audioListener->Owner().Position(), soundBarrierLayer);
    }
};

/// The result of the minimal provider: the audio source it played.
class AudioItemResult final : public virtual IAudioResult {
public:
    // Inside the parentheses the name means the parameter, outside them the field, so the argument
    // is moved into the field.
    explicit AudioItemResult(Ref<AudioSource> source) : source(std::move(source)) {}

    bool IsPlayed() const override { return true; }
    bool IsScheduled() const override { return true; }
    Ref<AudioSource> Source() const override { return source; }
    void SetSource(Ref<AudioSource> value) { source = std::move(value); }
    // There is only an audio source here and no voice. Code that fades the voice, such as the
    // ambient transition in audio_zones.cpp, therefore needs results from MixerAudioProvider.
    Ref<Voice> ActingVariation() const override { throw NotImplemented(); }

private:
    Ref<AudioSource> source;
};

/// Plays the audio sources of its own children by name and supports little else; no context binds it.
class AudioProvider final : public Component, public virtual IAudioProvider {
public:
    COMPONENT(AudioProvider, Component);

    // Volume, pitch and delay are dropped; the child's source plays with the settings it already
    // has.
    Shared<IAudioResult> PlaySound(std::string soundName, float, float, float) override {
        return PlaySound(std::move(soundName));
    }
    Shared<IAudioResult> PlaySound(std::string soundName) override {
        const Ref<SceneObject> child = Owner().FindChild(soundName);
        // A missing child and a child without an audio source end the same way, in a null result
        // with nothing played.
        const Ref<AudioSource> source = child ? child->Find<AudioSource>() : nullptr;
        if (!source)
            return nullptr;
        // Plays the source that already sits on the child instead of creating one, so results for
        // the same name refer to that shared source.
        source->Play();
        return MakeShared<AudioItemResult>(source);
    }

    // This call and the five after it are accepted without effect, so a caller can make them on
    // either provider, but a playing source simply carries on.
    void PauseEverything() override {}
    void UnpauseEverything() override {}
    void StopSound(std::string) override {}
    void StopSoundWithFade(std::string, float) override {}
    void StopAll3DSoundOfTransform(Ref<Transform>) override {}
    Shared<IAudioResult> Stop3DSoundOfTransform(std::string, Ref<Transform>) override { return nullptr; }

    // Throwing differs from returning null, which callers read as a sound that did not start. Code
    // that may be given this provider must keep to PlaySound and the calls above that do nothing.
    Shared<IAudioResult> Play3DSoundAtTransform(std::string, Ref<Transform>, float, float, float) override {
        throw NotImplemented();
    }
    Shared<IAudioResult> Play3DSoundFollowingTransform(std::string, Ref<Transform>, float, float, float) override {
        throw NotImplemented();
    }
    Shared<IAudioResult> CheckSoundBarrierAndPlay3DSoundFollowingTransform(std::string, Ref<Transform>, float, float,
                                                                           float) override {
        throw NotImplemented();
    }
    Shared<IAudioResult> Play3DSoundFollowingTransform(std::string, Ref<Transform>) override { throw NotImplemented(); }
    Shared<IAudioResult> CheckSoundBarrierAndPlay3DSoundFollowingTransform(std::string, Ref<Transform>) override {
        throw NotImplemented();
    }
    Shared<IAudioResult> Play3DSoundAtTransform(std::string, Ref<Transform>) override { throw NotImplemented(); }
    Shared<IAudioResult> Play3DSoundAtPosition(std::string, Vector3, float, float, float) override {
        throw NotImplemented();
    }
    Shared<IAudioResult> Play3DSoundAtPosition(std::string, Vector3) override { throw NotImplemented(); }
    // MixerAudioProvider answers null when its mixer is unassigned; here a null check does not
    // help, because the call itself throws.
    Shared<IGetMixer> GetSfxMixer() override { throw NotImplemented(); }
    Shared<IGetMixer> GetMusicMixer() override { throw NotImplemented(); }
    void PauseSound() override { throw NotImplemented(); }
    void PauseMusic() override { throw NotImplemented(); }
    void UnPauseSound() override { throw NotImplemented(); }
    void UnPauseMusic() override { throw NotImplemented(); }
    // Unlike StopSound, which is silently ignored, stopping everything throws.
    void StopAll() override { throw NotImplemented(); }
    void SetNormalPostEffects() override { throw NotImplemented(); }
    void SetHiddenPostEffects() override { throw NotImplemented(); }
    void SetPausedPostEffects() override { throw NotImplemented(); }
    void SetNoPausedPostEffects() override { throw NotImplemented(); }
    void MuteMusic() override { throw NotImplemented(); }
    void UnMuteMusic() override { throw NotImplemented(); }
    void MuteSound() override { throw NotImplemented(); }
    void UnMuteSound() override { throw NotImplemented(); }
    void SetMusicVolume(float) override { throw NotImplemented(); }
    void SetSoundVolume(float) override { throw NotImplemented(); }
};

} // namespace Tolbarrows::Utils
