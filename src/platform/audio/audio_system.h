#pragma once

#include "platform/audio/audio.h"
#include "platform/audio/audio_device.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"

#include <map>
#include <set>

namespace Engine {

class AudioListener;
class AudioLowPassFilter;
class ReverbZone;

/// A level that moves to a target over a time.
struct Fader {
    float value = 1;
    float from = 1;
    float target = 1;
    float elapsed = 0;
    float duration = 0;

    void To(float goal, float seconds);
    /// Answers true in the step that the fade ends.
    bool Advance(float delta);
};

/// Voices, buses, banks, mixers and the music, stepped in `Phase::Audio` on the real-time clock. Nothing outside the
/// audio module needs it.
class AudioSystem final : public System {
public:
    struct Bus {
        BusSettings settings;
        Fader fade;
        bool muted = false;
        std::vector<Ref<Voice>> held;
    };
    struct MusicState {
        int playlist = -1;
        int song = -1;
        Ref<Voice> voice;
        Fader level;
        float masterVolume = 1;
        bool muted = false;
        bool paused = false;
    };

    AudioSystem();
    ~AudioSystem() override;
    void Step(Phase phase) override;

    static AudioSystem& Get() { return Runtime::Get<AudioSystem>(); }

    /// The group of that name in the banks heard now, or null; warns once of a name that is not known.
    const SoundGroup* FindGroup(std::string_view name, bool warn);
    Ref<Voice> PlayGroup(std::string_view name, const PlayOptions& options, bool spatial, Vector3 position,
                         Ref<Transform> anchor, bool follows);
    Ref<Voice> PlayClip(Ref<AudioClip> clip, const ClipOptions& options);
    Ref<Voice> Start(Shared<Voice> voice);
    /// The voices that have not ended: the songs, or all the others.
    List<Ref<Voice>> Voices(std::string_view group, bool songs = false) const;
    void ForEachSong(const std::function<void(Voice&)>& action);
    /// Pauses the voices that play now, of one bus or all, and notes them.
    void Hold(std::vector<Ref<Voice>>& held, std::string_view bus);
    void Release(std::vector<Ref<Voice>>& held);
    /// Stops a voice at once and raises its end.
    void End(Voice& voice);
    Bus* FindBus(std::string_view name);
    void Track(AudioMixer& mixer);

    /// Puts each playing voice's source where the voice has got to: the loopback device mixes only while a capture
    /// runs, and the sources stand still between.
    void CatchUpSources();
    void StartSong(int playlist, int song, float fadeIn);
    const Playlist* CurrentPlaylist() const;
    void ReadSettings();

    std::vector<Shared<Voice>> voices;
    std::map<std::string, Bus, std::less<>> buses;
    List<Ref<SoundBank>> banks;
    std::vector<Ref<Voice>> heldByPause;
    std::vector<Ref<AudioListener>> listeners;
    std::vector<Ref<ReverbZone>> reverbZones;
    std::vector<Ref<AudioLowPassFilter>> filters;
    Ref<AudioSettings> settings;
    float masterVolume = 1;
    MusicState music;
    RandomStream random;

private:
    void Advance(float delta);
    void AdvanceVoice(Voice& voice, float delta);
    void UpdateSource(const Voice& voice);
    void StartStream(Voice& voice);
    void Feed(Voice& voice);
    void AdvanceMusic();
    void UpdateListenerAndReverb();

    std::vector<Ref<AudioMixer>> mixers;
    std::map<std::string, int, std::less<>> lastVariation;
    std::set<std::string, std::less<>> warned;
    bool settingsRead = false;
    double pendingFrames = 0;
    Ref<ReverbZone> reverbZone;
    float reverbWeight = -1;
    std::vector<float> streamPiece;
};

} // namespace Engine
