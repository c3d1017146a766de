#pragma once

#include "platform/audio/sound_bank.h"
#include "platform/core/event.h"
#include "platform/scene/scene_object.h"

namespace Engine {

class AudioSource;

/// One playing sound. It is destroyed once it has ended or been stopped, so a `Ref` to it then tests false. Its end
/// follows the engine's real-time clock, so it is the same with a sound device or without.
class Voice final : public virtual Object {
public:
    /// The sound group's name, or the file's for a clip played by itself.
    const std::string& GroupName() const { return groupName; }
    Ref<AudioClip> Clip() const { return clip; }
    /// The transform it was played at or follows, if any.
    Ref<Transform> Anchor() const { return anchor; }
    /// The audio source that plays it, if it is one's.
    Ref<AudioSource> Source() const { return audioSource; }
    /// Metres beyond which it is no quieter: its group's, its source's or its clip options'.
    float MaxDistance() const { return maxDistance; }
    /// False while its delay runs.
    bool IsSounding() const { return delay <= 0 && !paused; }
    bool IsPaused() const { return paused; }
    /// Seconds into the clip.
    float Time() const { return time; }
    Vector3 Position() const { return position; }

    float Volume() const { return volume; }
    void SetVolume(float value) { volume = value; }
    float Pitch() const { return pitch; }
    void SetPitch(float value) { pitch = value; }
    /// Moves the level to `target` over `seconds`; with `stopAtEnd` the voice then stops.
    void FadeTo(float target, float seconds, bool stopAtEnd = false);
    void FadeOut(float seconds) { FadeTo(0, seconds, true); }
    void Stop();
    /// A cut-off in hertz; 22000 or more lets everything through.
    void SetLowPass(float cutoff) { lowPass = cutoff; }
    float LowPass() const { return lowPass; }
    void Pause() { paused = true; }
    void Resume() { paused = false; }

    /// Raised once, when it ends by itself or is stopped.
    Event<> OnEnded;

    std::string DebugName() const override { return "sound " + groupName; }

private:
    friend class AudioSystem;

    void MarkEnded();

    std::string groupName;
    Ref<AudioClip> clip;
    SoundOutput output;
    Ref<Transform> anchor;
    Ref<AudioSource> audioSource;
    bool follows = false;
    bool spatial = false;
    bool loop = false;
    bool music = false;
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 50;
    Vector3 position{0};

    float volume = 1;
    float pitch = 1;
    float lowPass = 22000;
    float delay = 0;
    float time = 0;
    bool paused = false;
    bool sourcePaused = false;
    bool started = false;
    bool ended = false;

    float fade = 1;
    float fadeFrom = 1;
    float fadeTarget = 1;
    float fadeElapsed = 0;
    float fadeDuration = 0;
    bool stopAfterFade = false;

    unsigned deviceSource = 0;
    // A streamed clip's decoder, until the file's end has been queued; and whether it is streamed at all.
    std::unique_ptr<ClipReader> stream;
    bool streamed = false;
};

/// What a play may change of its group.
struct PlayOptions {
    float volume = 1;
    /// Replaces the group's pitch, its random part included.
    std::optional<float> pitch;
    /// Real seconds before it sounds.
    float delay = 0;
};

/// How to play a clip that belongs to no group.
struct ClipOptions {
    float volume = 1;
    float pitch = 1;
    float delay = 0;
    /// Seconds into the clip to begin at.
    float startTime = 0;
    bool loop = false;
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 50;
    SoundOutput output;
    /// The component that plays it, for `Voice::Source`.
    Ref<AudioSource> source;
    /// Where it sounds: at a point, or following a transform.
    Vector3 position{0};
    Ref<Transform> follow;
};

/// The sound system: groups played by name, buses, the master level. It mixes through the sound device, or through an
/// inner device in a headless run, and stays silent with a warning where there is none. A group that is not known, or
/// an empty name, plays nothing and answers an empty handle.
namespace Audio {

Ref<Voice> Play(std::string_view group, const PlayOptions& options = {});
/// At the transform's position now; it does not follow.
Ref<Voice> PlayAt(std::string_view group, Ref<Transform> at, const PlayOptions& options = {});
Ref<Voice> PlayAt(std::string_view group, Vector3 position, const PlayOptions& options = {});
Ref<Voice> PlayFollowing(std::string_view group, Ref<Transform> follow, const PlayOptions& options = {});
/// Plays a file by itself, for audio sources and sequences.
Ref<Voice> PlayClip(Ref<AudioClip> clip, const ClipOptions& options);

bool HasGroup(std::string_view group);
/// The bus that a group plays on; empty for no group or no bus.
std::string BusOf(std::string_view group);
void AddBank(Ref<SoundBank> bank);
void RemoveBank(Ref<SoundBank> bank);

/// Every voice of a group, at once or fading out.
void Stop(std::string_view group);
void FadeOut(std::string_view group, float seconds);
/// The voices played at or following a transform, of one group or all.
void StopAt(Ref<Transform> anchor, std::string_view group = {});
/// Stops every voice, music too, and forgets what any pause holds.
void StopAll();
/// Holds the voices that play now, music included, until `ResumeAll`. Voices started later play.
void PauseAll();
void ResumeAll();
/// The voices that play now, music aside: all, or those of one group.
List<Ref<Voice>> Voices(std::string_view group = {});
/// Those played at or following a transform.
List<Ref<Voice>> VoicesAt(Ref<Transform> anchor);

/// Buses are named in the sound settings. A pause holds only the voices that play on the bus then.
void PauseBus(std::string_view bus);
void ResumeBus(std::string_view bus);
void MuteBus(std::string_view bus);
void UnmuteBus(std::string_view bus);
void FadeBus(std::string_view bus, float volume, float seconds);
float BusVolume(std::string_view bus);
/// The factor that `FadeBus` moves, 1 until a fade; 0 for an unknown bus.
float BusFadeLevel(std::string_view bus);

void SetMasterVolume(float volume);
float MasterVolume();

/// True when samples reach a device or the inner one; false when the game runs silent.
bool HasDevice();

} // namespace Audio

/// The music player: one playlist of the sound settings at a time.
namespace Music {

void Start(std::string_view playlist);
/// Makes another playlist the current one; with `playFirst` its first song begins, otherwise nothing does until
/// `Restart` or `PlayRandomSong`.
void Change(std::string_view playlist, bool playFirst = true);
void Restart();
void PlayRandomSong();
void Stop();
bool IsPlaying();
/// The name of the song that plays, or empty.
std::string CurrentSong();
std::string CurrentPlaylist();
void FadeTo(float volume, float seconds);
void Pause();
void Resume();
void Mute();
void Unmute();
bool IsMuted();
void SetMasterVolume(float volume);
float MasterVolume();

} // namespace Music

} // namespace Engine
