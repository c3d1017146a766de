#pragma once

#include "support/engine_test.h"

#include "ads/api/ads.h"
#include "app/api/audio.h"
#include "app/api/audio_zones.h"
#include "app/api/session.h"
#include "app/null_services.h"
#include "app/services/time_adapter.h"
#include "app/session/enemies_starter.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_components.h"
#include "platform/audio/loopback.h"
#include "platform/audio/mixer.h"
#include "player/api/chase.h"
#include "state/api/progression.h"

#include <cmath>

// The sound services' fixture: the shipped sounds in a test bank, two mixers with presets, three playlists, and
// stand-ins for the parts of the game that the services listen to.
namespace Testing::SoundDoubles {

/// The advert events, raised by the test.
class FakeInterstitials final : public Service, public virtual IAdsIVCallbacks {
public:
    DESCRIBE(Service);
    void SetCachePlacementInfo(AdCachePlacementInfo) override {}
};

/// The chase, raised by the test.
class FakeChase final : public Service, public virtual IPlayerChaseDetector {
public:
    DESCRIBE(Service);
    using Service::Initialize;
    // Declaring this overload would hide the Initialize inherited from Service, which is why that
    // one is brought back by name above.
    void Initialize(List<Ref<SceneObject>>, CancellationToken) override {}
    void StopChase() override {}
};

// Turns each call straight into its event, with no game behind it, so a test decides exactly when
// a game or level starts and ends.
class FakeRestarter final : public Service, public virtual IGameRestarter {
public:
    DESCRIBE(Service);
    void EndGame() override { OnEndGame(); }
    void StartGame() override { OnStartGame(); }
    void StartLevel() override { OnStartLevel(); }
    void EndLevel() override { OnEndLevel(); }
};

/// A player for the enemies starter, which needs one.
class QuietPlayer final : public Component, public NullPlayer {
public:
    COMPONENT(QuietPlayer, Component);
};

class FakeProgress final : public Service, public virtual IGameProgressService {
public:
    DESCRIBE(Service);
    // No game is in progress here, so whoever asks must cope with null.
    Ref<IGameProgressItem> CurrentGame() const override { return nullptr; }
    void InitializeGame(CancellationToken) override {}
    Task<> OnStartLocation(Location, CancellationToken) override { co_return; }
    // The one call with an effect: a new day is announced as the start of a new life.
    void OnStartNewDay() override { OnNewLifeStarts(); }
};

/// A detector whose zone entries the test raises.
class FakeDetector final : public Component, public virtual IZoneDetector {
public:
    COMPONENT(FakeDetector, Component);
    // The zone queries return null and forcing a zone does nothing, so a listener learns of a zone
    // from the event alone.
    Ref<ZoneTrigger> PreviousZone() const override { return nullptr; }
    Ref<ZoneTrigger> CurrentZone() const override { return nullptr; }
    Ref<IHintTrigger> CurrentHintTrigger() const override { return nullptr; }
    void ForceZone(Ref<ZoneTrigger>) override {}
    void ForceNewZone(Ref<ZoneTrigger>) override {}
    Ref<IAIZoneLimits> ZoneLimits() const override { return nullptr; }
};

/// Binds the sound services from the scene's own templates and fakes what lies in other parts of the game.
class SoundInstaller final : public Installer {
public:
    COMPONENT(SoundInstaller, Installer, FIELD(provider), FIELD(music));
    Ref<SceneObject> provider;
    Ref<SceneObject> music;
    void InstallBindings(Container& container) override {
        container.Bind<IAudioProvider>().FromTemplate(provider);
        container.Bind<IMusicController>().FromTemplate(music);
        container.Bind<ITimeAdapter>().To<BasicTimeAdapter>();
        container.Bind<IAdsIVCallbacks>().To<FakeInterstitials>();
        container.Bind<IPlayerChaseDetector>().To<FakeChase>();
        container.Bind<IGameRestarter>().To<FakeRestarter>();
        container.Bind<IPlayer>().ToNewComponent<QuietPlayer>();
        container.Bind<IGameProgressService>().To<FakeProgress>();
    }
};

// A derived fixture must call LoadSounds before it uses the provider or the music controller; the
// constructor only prepares content.
class SoundTest : public EngineTest {
protected:
    SoundTest() {
        // Snapshots come in pairs with clearly different values, -20 against 0 in volume and 800
        // against 22000 in low pass, so a test can tell which one is in force. Sfx2DVolume is
        // exposed by the Music mixer, through its group Flat, and not by Sfx.
        Content::Provide("audio/test_mixers.yaml", R"(
Sfx: {type: AudioMixer, groups: {Effects: {}}, exposed: {SfxVolume: Effects.volume}}
Music: {type: AudioMixer, groups: {Songs: {}, Flat: {}}, exposed: {MusicVolume: Songs.volume, Sfx2DVolume: Flat.volume}}
Hidden: {type: AudioMixerSnapshot, mixer: audio/test_mixers#Sfx, groups: {Effects: {volume: -20}}}
Normal: {type: AudioMixerSnapshot, mixer: audio/test_mixers#Sfx, groups: {Effects: {volume: 0}}}
Muffled: {type: AudioMixerSnapshot, mixer: audio/test_mixers#Music, groups: {Songs: {lowPass: 800}}}
Clear: {type: AudioMixerSnapshot, mixer: audio/test_mixers#Music, groups: {Songs: {lowPass: 22000}}}
)");
        // Each playlist holds one song of the same name, so the song that plays also tells the
        // playlist.
        Content::Provide("data/test/sound_settings.yaml", R"(
type: AudioSettings
buses: [{name: Effects}]
banks: [data/test/sound_bank]
playlists:
  - {name: Menu, songs: [{name: Menu, clip: music/menu.ogg}]}
  - {name: Calm, songs: [{name: Calm, clip: music/explore_1.ogg}]}
  - {name: Chase, songs: [{name: Chase, clip: music/chase.ogg}]}
)");
        // Tone alone is routed through a bus and a mixer group, and it does not loop. The other
        // three loop until something stops them, and Wind has a volume of its own, 0.6, to measure
        // a fade against.
        Content::Provide("data/test/sound_bank.yaml", R"(
type: SoundBank
groups:
  Tone: {variations: [{clip: sounds/boiler_rumble.ogg}], output: {bus: Effects, mixer: audio/test_mixers#Sfx, mixerGroup: Effects}}
  Wind: {variations: [{clip: sounds/electric_hum.ogg}], volume: 0.6, loop: true}
  Rain: {variations: [{clip: sounds/electric_hum.ogg}], loop: true}
  Drip: {variations: [{clip: sounds/electric_hum.ogg}], loop: true}
)");
        // Ahead of the shipped sound settings, which would otherwise be the ones read.
        Project::Current().settings.Insert(0, "data/test/sound_settings");
        // A binary fraction adds up without rounding, so 64 frames make exactly one second.
        Time::SetFixedFrameTime(1.0 / 64);
    }

    // The first argument is the provider's field map in YAML, such as allSnapshots; the second
    // continues the scene's object list. Both templates are provided before the scene is loaded,
    // because its installer refers to them.
    void LoadSounds(const std::string& providerFields, const std::string& more = {}) {
        Content::Provide("templates/test/provider.yaml", "components: [{MixerAudioProvider: " + providerFields + "}]");
        Content::Provide("templates/test/music.yaml", R"(components:
  - PlaylistMusicController: {pausedSnapshot: audio/test_mixers#Muffled, unPausedSnapshot: audio/test_mixers#Clear}
)");
        Load(R"(
- {name: Installers, components: [{SoundInstaller: {provider: template:test/provider, music: template:test/music}}]}
- {name: Ears, components: [AudioListener]}
- {name: Emitter, position: [0, 0, 10]}
)" + more);
        provider = Resolve<IAudioProvider>();
        music = Resolve<IMusicController>();
        RunFrames();
    }

    // Measures how loud the output is as the root of the mean square, so positive and negative
    // samples do not cancel out: 0.3 and -0.4 give the root of 0.25 / 2, about 0.35.
    float Loudness() {
        // These frames pass before the capture, so that a change made just before the call has
        // time to reach the output.
        RunFrames(3);
        AudioLoopback::BeginCapture();
        RunFrames(8);
        float sum = 0;
        const std::vector<float> samples = AudioLoopback::EndCapture();
        for (const float sample : samples)
            sum += sample * sample;
        // An empty capture counts as silence and avoids a division by zero.
        return samples.empty() ? 0 : std::sqrt(sum / samples.size());
    }

    Ref<IAudioProvider> provider;
    Ref<IMusicController> music;
};

// Provider fields with each snapshot set. Paused shares Hidden with the hidden state, and unpaused
// shares Normal with the normal one, so two presets serve four states.
inline constexpr const char* allSnapshots = R"({normalPostEffects: audio/test_mixers#Normal,
    hiddenPostEffects: audio/test_mixers#Hidden, pausedPostEffects: audio/test_mixers#Hidden,
    noPausedPostEffects: audio/test_mixers#Normal, soundBuses: [Effects], useMixer: true,
    sfxMixer: audio/test_mixers#Sfx, musicMixer: audio/test_mixers#Music, mixerSFXVolumeName: SfxVolume,
    mixer2DSFXVolumeName: Sfx2DVolume, mixerMusicVolumeName: MusicVolume, soundBarrierLayer: [Doors]})";

} // namespace Testing::SoundDoubles
