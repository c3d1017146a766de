#include "support/engine_test.h"

#include "ads/api/ads.h"
#include "app/api/audio.h"
#include "app/api/audio_zones.h"
#include "app/api/session.h"
#include "app/services/time_adapter.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_components.h"
#include "platform/audio/loopback.h"
#include "platform/audio/mixer.h"
#include "player/api/chase.h"
#include "state/api/progression.h"

#include <cmath>

namespace Testing {
namespace {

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
    void Initialize(List<Ref<SceneObject>>, CancellationToken) override {}
    void StopChase() override {}
};

class FakeRestarter final : public Service, public virtual IGameRestarter {
public:
    DESCRIBE(Service);
    void EndGame() override { OnEndGame(); }
    void StartGame() override { OnStartGame(); }
    void StartLevel() override { OnStartLevel(); }
    void EndLevel() override { OnEndLevel(); }
};

class FakeMainGame final : public Service, public virtual IMainGame {
public:
    DESCRIBE(Service);
    int CurrentGameLoops() const override { return 0; }
};

class FakeProgress final : public Service, public virtual IGameProgressService {
public:
    DESCRIBE(Service);
    Ref<IGameProgressItem> CurrentGame() const override { return nullptr; }
    void InitializeGame(CancellationToken) override {}
    Task<> OnStartLocation(Location, CancellationToken) override { co_return; }
    void OnStartNewDay() override { OnNewLifeStarts(); }
};

/// A detector whose zone entries the test raises.
class FakeDetector final : public Component, public virtual IZoneDetector {
public:
    COMPONENT(FakeDetector, Component);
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
        container.Bind<IMainGame>().To<FakeMainGame>();
        container.Bind<IGameProgressService>().To<FakeProgress>();
    }
};

class SoundTest : public EngineTest {
protected:
    SoundTest() {
        Content::Provide("audio/test_mixers.yaml", R"(
Sfx: {type: AudioMixer, groups: {Effects: {}}, exposed: {SfxVolume: Effects.volume}}
Music: {type: AudioMixer, groups: {Songs: {}, Flat: {}}, exposed: {MusicVolume: Songs.volume, Sfx2DVolume: Flat.volume}}
Hidden: {type: AudioMixerSnapshot, mixer: audio/test_mixers#Sfx, groups: {Effects: {volume: -20}}}
Normal: {type: AudioMixerSnapshot, mixer: audio/test_mixers#Sfx, groups: {Effects: {volume: 0}}}
Muffled: {type: AudioMixerSnapshot, mixer: audio/test_mixers#Music, groups: {Songs: {lowPass: 800}}}
Clear: {type: AudioMixerSnapshot, mixer: audio/test_mixers#Music, groups: {Songs: {lowPass: 22000}}}
)");
        Content::Provide("data/test/sound_settings.yaml", R"(
type: AudioSettings
buses: [{name: Effects}]
banks: [data/test/sound_bank]
playlists:
  - {name: Menu, songs: [{name: Menu, clip: music/menu.ogg}]}
  - {name: Calm, songs: [{name: Calm, clip: music/explore_1.ogg}]}
  - {name: Chase, songs: [{name: Chase, clip: music/chase.ogg}]}
)");
        Content::Provide("data/test/sound_bank.yaml", R"(
type: SoundBank
groups:
  Tone: {variations: [{clip: sounds/boiler_rumble.ogg}], output: {bus: Effects, mixer: audio/test_mixers#Sfx, mixerGroup: Effects}}
  Wind: {variations: [{clip: sounds/electric_hum.ogg}], volume: 0.6, loop: true}
  Rain: {variations: [{clip: sounds/electric_hum.ogg}], loop: true}
  Drip: {variations: [{clip: sounds/electric_hum.ogg}], loop: true}
)");
        Project::Current().settings.Add("data/test/sound_settings");
        Time::SetFixedFrameTime(1.0 / 64);
    }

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

    float Loudness() {
        RunFrames(3);
        AudioLoopback::BeginCapture();
        RunFrames(8);
        float sum = 0;
        const std::vector<float> samples = AudioLoopback::EndCapture();
        for (const float sample : samples)
            sum += sample * sample;
        return samples.empty() ? 0 : std::sqrt(sum / samples.size());
    }

    Ref<IAudioProvider> provider;
    Ref<IMusicController> music;
};

constexpr const char* allSnapshots = R"({normalPostEffects: audio/test_mixers#Normal,
    hiddenPostEffects: audio/test_mixers#Hidden, pausedPostEffects: audio/test_mixers#Hidden,
    noPausedPostEffects: audio/test_mixers#Normal, soundBuses: [Effects], useMixer: true,
    sfxMixer: audio/test_mixers#Sfx, musicMixer: audio/test_mixers#Music, mixerSFXVolumeName: SfxVolume,
    mixer2DSFXVolumeName: Sfx2DVolume, mixerMusicVolumeName: MusicVolume, soundBarrierLayer: [Doors]})";

TEST_F(SoundTest, NamedSoundsPlayAndEmptyNamesPlayNothing) {
    LoadSounds(allSnapshots);
    EXPECT_EQ(Logged("Falta la referencia"), 0) << "every snapshot is set";
    const Ref<Transform> emitter = At("/Emitter");
    EXPECT_FALSE(provider->PlaySound(""));
    EXPECT_FALSE(provider->PlaySound("", 1, 1, 0));
    EXPECT_FALSE(provider->Play3DSoundAtTransform("", emitter));
    EXPECT_FALSE(provider->Play3DSoundFollowingTransform("", emitter, 1, 1, 0));
    EXPECT_FALSE(provider->CheckSoundBarrierAndPlay3DSoundFollowingTransform("", emitter));
    EXPECT_FALSE(provider->Play3DSoundAtPosition("", {1, 2, 3}));

    const Shared<IAudioResult> played = provider->Play3DSoundFollowingTransform("Tone", emitter, 0.5f, 2, 0);
    ASSERT_TRUE(played);
    EXPECT_TRUE(played->IsPlayed());
    EXPECT_EQ(played->ActingVariation()->Pitch(), 2) << "the long form sets the pitch";
    EXPECT_EQ(played->ActingVariation()->Anchor(), emitter);
    EXPECT_FALSE(provider->Stop3DSoundOfTransform("Tone", emitter)) << "empty even when it stopped a voice";
    EXPECT_TRUE(Audio::VoicesAt(emitter).Empty());

    provider->PlaySound("Tone");
    EXPECT_GT(Loudness(), 0.01f);
    provider->MuteSound();
    EXPECT_LT(Loudness(), 0.001f) << "the effects' buses are muted";
    provider->UnMuteSound();
    provider->StopAll();
    EXPECT_TRUE(Audio::Voices().Empty());
}

TEST_F(SoundTest, VolumesGoToTheMixersInDecibelsOrToTheMasterLevels) {
    LoadSounds(allSnapshots);
    const Ref<AudioMixer> sfx = provider->GetSfxMixer()->MixerResult();
    const Ref<AudioMixer> musicMixer = provider->GetMusicMixer()->MixerResult();
    provider->SetMusicVolume(0);
    EXPECT_EQ(musicMixer->GetFloat("MusicVolume"), -144.0f);
    provider->SetMusicVolume(1);
    EXPECT_EQ(musicMixer->GetFloat("MusicVolume"), 0.0f);
    provider->SetSoundVolume(0.5f);
    EXPECT_NEAR(*sfx->GetFloat("SfxVolume"), -6.02f, 0.01f);
    EXPECT_NEAR(*musicMixer->GetFloat("Sfx2DVolume"), -6.02f, 0.01f) << "2D effects follow the effects' volume";
    EXPECT_EQ(sfx->clock, MixerClock::Unscaled) << "transitions run on during a pause";
}

TEST_F(SoundTest, WithoutTheMixersVolumesGoToTheMasterLevelsAndAMissingPresetIsReported) {
    LoadSounds("{sfxMixer: audio/test_mixers#Sfx}");
    EXPECT_EQ(Logged("MixerAudioProvider: Falta la referencia de algún post effect"), 1);
    provider->SetSoundVolume(0.3f);
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 0.3f);
    EXPECT_EQ(Content::Load<AudioMixer>("audio/test_mixers#Sfx")->GetFloat("SfxVolume"), 0.0f) << "untouched";
    provider->SetMusicVolume(0.4f);
    EXPECT_FLOAT_EQ(Music::MasterVolume(), 0.4f);
    EXPECT_FALSE(provider->GetMusicMixer());
    provider->SetHiddenPostEffects();
}

TEST_F(SoundTest, PresetsMoveTheMixerAndABarrierOrNoListenerSilencesTheTest) {
    LoadSounds(allSnapshots, R"(
- name: Wall
  position: [0, 0, 5]
  layer: Doors
  components: [{BoxCollider: {size: [4, 4, 0.2]}}]
)");
    const Ref<AudioMixer> sfx = provider->GetSfxMixer()->MixerResult();
    provider->SetHiddenPostEffects();
    Run(0.3f);
    EXPECT_NEAR(sfx->Gain("Effects"), DecibelsToGain(-20), 1e-3f);
    provider->SetNormalPostEffects();
    Run(0.3f);
    EXPECT_NEAR(sfx->Gain("Effects"), 1, 1e-3f);

    RunFrames(2);
    EXPECT_FALSE(provider->CheckSoundBarrierAndPlay3DSoundFollowingTransform("Tone", At("/Emitter")))
        << "the wall stands between the sound and the listener";
    At("/Wall")->SetActive(false);
    RunFrames(2);
    EXPECT_TRUE(provider->CheckSoundBarrierAndPlay3DSoundFollowingTransform("Tone", At("/Emitter")));
    At("/Ears")->SetActive(false);
    EXPECT_FALSE(provider->CheckSoundBarrierAndPlay3DSoundFollowingTransform("Tone", At("/Emitter")))
        << "nobody to hear it";
}

TEST_F(SoundTest, AnAdvertOnScreenPausesTheMusicAndItsCloseOrFailureResumesIt) {
    LoadSounds(allSnapshots);
    const Ref<IAdsIVCallbacks> adverts = Resolve<IAdsIVCallbacks>();
    music->StartPlaylist("Menu");
    EXPECT_GT(Loudness(), 0.01f);
    adverts->OnIVOpenedEvent();
    EXPECT_LT(Loudness(), 0.001f);
    adverts->OnIVClosedEvent();
    EXPECT_GT(Loudness(), 0.01f);
    adverts->OnIVOpenedEvent();
    adverts->OnIVErrorEvent(3);
    EXPECT_GT(Loudness(), 0.01f) << "a failure to open resumes like a close";
}

TEST_F(SoundTest, TheMusicControllerAnnouncesEveryStartAndStop) {
    LoadSounds(allSnapshots);
    int plays = 0, stops = 0;
    music->OnPlayMusic.Subscribe(&listener, [&] { ++plays; });
    music->OnStopMusic.Subscribe(&listener, [&] { ++stops; });
    music->StopMusic();
    EXPECT_EQ(stops, 1) << "also when nothing played";
    music->StartPlaylist("Menu");
    EXPECT_EQ(plays, 1);
    EXPECT_TRUE(music->IsPlayingMusic());
    RunFrames(64);
    music->FadeCurrentMusic(0, 0);
    music->ChangeMusic("Menu");
    EXPECT_EQ(Music::CurrentSong(), "Menu");
    Run(2.1f);
    EXPECT_GT(Loudness(), 0.01f) << "the same piece is not restarted but fades back up";
    music->ChangeMusicPlayRandom("Chase");
    EXPECT_EQ(Music::CurrentSong(), "Chase");
    music->FilterCurrentMusic(0);
    RunFrames();
    EXPECT_EQ(Content::Load<AudioMixer>("audio/test_mixers#Music")->LowPass("Songs"), 800);
    music->UnFilterCurrentMusic(0);
    RunFrames();
    EXPECT_EQ(Content::Load<AudioMixer>("audio/test_mixers#Music")->LowPass("Songs"), 22000);
}

TEST_F(SoundTest, AmbientMusicWaitsInSilenceGivesWayToChasesAndRunsOneLoopOnly) {
    LoadSounds(allSnapshots, R"(
- name: Ambience
  components: [{AmbientMusicBehaviour: {ambientMusicNames: [Calm], chaseMusicName: Chase}}]
)");
    KeepErrorsOnly();
    const Ref<IGameProgressService> progress = Resolve<IGameProgressService>();
    const Ref<IPlayerChaseDetector> chase = Resolve<IPlayerChaseDetector>();
    progress->OnStartNewDay();
    Run(39.5f);
    EXPECT_EQ(Music::CurrentSong(), "") << "never an ambient piece before 40 s";
    Run(41);
    EXPECT_EQ(Music::CurrentSong(), "Calm");

    chase->OnStartChase();
    RunFrames();
    EXPECT_EQ(Music::CurrentPlaylist(), "Chase");
    chase->OnEndChase();
    chase->OnEndChase();
    chase->OnStartChase();
    Run(120);
    EXPECT_EQ(Music::CurrentPlaylist(), "Chase") << "a second chase end left no second loop behind to play ambience";

    chase->OnEndChase();
    Resolve<IMainGame>()->OnMainGamePlayerDeath();
    Run(120);
    EXPECT_EQ(Music::CurrentPlaylist(), "Chase") << "after a death no ambient piece starts";
    progress->OnStartNewDay();
    Run(120);
    EXPECT_EQ(Music::CurrentPlaylist(), "Calm") << "until the next life";
}

class AudioZonesTest : public SoundTest {
protected:
    AudioZonesTest() {
        LoadSounds(allSnapshots, R"(
- {name: Player, components: [FakeDetector]}
- {name: Zones, components: [{AudioZonesController: {transitionDuration: 0.5}}]}
- {name: Hall, components: [{ReverbZone: {enabled: false}}]}
- {name: Cave, components: [{ReverbZone: {enabled: false}}]}
- {name: Fan}
- {name: Pipe}
- {name: A, components: [{AudioZone: {ambientSound: Wind, reverbActivated: true, reverbZone: /Hall, zone3DSounds: [/Fan, /Pipe]}}]}
- {name: B, components: [{AudioZone: {ambientSound: Wind, zone3DSounds: [/Fan], filter3DSounds: true, lowPassFrequency: 900}}]}
- {name: C, components: [{AudioZone: {ambientSound: Rain, reverbActivated: true, reverbZone: /Cave}}]}
- {name: D, components: [{AudioZone: {ambientSound: Rain, reverbActivated: true, reverbZone: /Hall}}]}
)");
        detector = Get<IZoneDetector>("/Player");
        controller = Get<IAudioZonesController>("/Zones");
        restarter = Resolve<IGameRestarter>();
        provider->Play3DSoundFollowingTransform("Drip", At("/Fan"));
        provider->Play3DSoundFollowingTransform("Drip", At("/Pipe"));
        controller->OnStartGame(detector);
    }

    void Enter(const char* zone) { detector->OnEnterAudioZone(Get<IAudioZone>(std::string("/") + zone), {}); }
    int Voices(const char* group) { return Audio::Voices(group).Count(); }
    bool ReverbOn(const char* path) { return Get<ReverbZone>(path)->IsEnabled(); }

    Ref<IZoneDetector> detector;
    Ref<IAudioZonesController> controller;
    Ref<IGameRestarter> restarter;
};

TEST_F(AudioZonesTest, TheAmbientSoundCrossFadesOnlyWhenItChanges) {
    Enter("A");
    const List<Ref<Voice>> wind = Audio::Voices("Wind");
    ASSERT_EQ(wind.Count(), 1);
    Run(0.6f);
    EXPECT_NEAR(wind[0]->Volume(), 0.6f, 1e-4f) << "it rises to the group's own level";
    Enter("B");
    Run(0.6f);
    EXPECT_EQ(Audio::Voices("Wind"), wind) << "the same sound keeps playing untouched";

    Enter("C");
    RunFrames(8);
    Enter("A");
    RunFrames();
    EXPECT_EQ(Voices("Wind"), 1) << "the voice of A still fading out is stopped before A plays again";
    Run(1);
    EXPECT_EQ(Voices("Rain"), 0);

    Get<IAudioZone>("/A")->SetAmbientSound("");
    EXPECT_EQ(Get<IAudioZone>("/A")->AmbientSound(), "Wind");
    controller->ForceEnterZone(Get<IAudioZone>("/C"), {});
    Run(1);
    EXPECT_EQ(Voices("Rain"), 1);
    EXPECT_EQ(Voices("Wind"), 0);
}

TEST_F(AudioZonesTest, TheReverbFollowsTheZoneAndStaysRecordedWhenSwitchedOff) {
    Enter("A");
    EXPECT_TRUE(ReverbOn("/Hall"));
    Enter("B");
    EXPECT_FALSE(ReverbOn("/Hall")) << "a zone without reverb switches the current one off";
    Enter("D");
    EXPECT_TRUE(ReverbOn("/Hall")) << "still the current one, so it is switched on again";
    Enter("C");
    EXPECT_TRUE(ReverbOn("/Cave"));
    EXPECT_FALSE(ReverbOn("/Hall"));
}

TEST_F(AudioZonesTest, OnlyThe3DSoundsThatTheNewZoneLacksStopAndAFilterMufflesThem) {
    Enter("A");
    Enter("B");
    EXPECT_TRUE(At("/Fan")->ActiveSelf());
    EXPECT_FALSE(At("/Pipe")->ActiveSelf()) << "missing from the new zone";
    EXPECT_TRUE(Audio::VoicesAt(At("/Pipe")).Empty());
    ASSERT_EQ(Audio::VoicesAt(At("/Fan")).Count(), 1) << "shared: it keeps playing";
    const Ref<AudioLowPassFilter> filter = At("/Fan")->Find<AudioLowPassFilter>();
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->cutoffFrequency, 900);

    Enter("C");
    EXPECT_FALSE(At("/Fan")->ActiveSelf()) << "a zone without 3D sounds still stops the previous ones";
    Enter("A");
    EXPECT_TRUE(At("/Fan")->ActiveSelf());
    EXPECT_TRUE(At("/Pipe")->ActiveSelf());
    provider->Play3DSoundFollowingTransform("Drip", At("/Fan"));
    Enter("A");
    RunFrames();
    EXPECT_FALSE(At("/Fan")->Find<AudioLowPassFilter>()) << "a zone without the filter takes it away";
}

TEST_F(AudioZonesTest, TheEndOfTheGameFadesTheAmbienceAndIgnoresLaterZones) {
    Enter("A");
    restarter->EndGame();
    EXPECT_FALSE(ReverbOn("/Hall"));
    Run(1);
    EXPECT_EQ(Voices("Wind"), 0);
    Enter("C");
    Run(1);
    EXPECT_EQ(Voices("Rain"), 0);

    controller->OnStartLevel(detector);
    Enter("C");
    Run(1);
    EXPECT_EQ(Voices("Rain"), 1) << "a level start follows the detector again";
    restarter->EndGame();
    EXPECT_TRUE(ReverbOn("/Cave")) << "the game's end is not the level's";
    restarter->EndLevel();
    EXPECT_FALSE(ReverbOn("/Cave"));
}

TEST_F(SoundTest, SmallSoundComponentsPlayWhatTheirEventsAsk) {
    LoadSounds(allSnapshots, R"(
- name: Voice
  components:
    - {RandomizableSetOfSounds: {soundsPrevalent: [Tone], soundsMedium: [Tone], soundsRare: [Tone]}}
    - {+RandomizableSetOfSounds: {soundsPrevalent: [Tone], probabilityToPlay: 0}}
    - {SoundEventsReceiver: {stepSound: Drip}}
    - SoundPlayer
- name: Walker
  components: [{SoundEventsReceiver: {playSound: true, stepSound: Drip, playIn3D: false}}]
)");
    const Ref<SceneObject> voice = At("/Voice");
    const List<Ref<Component>> components = voice->FindAll<Component>();
    for (int draw = 0; draw < 10; ++draw) {
        ASSERT_TRUE(CallOperation(*components[0], "PlayRandomSound"));
        CallOperation(*components[1], "PlayRandomSound");
    }
    EXPECT_EQ(Audio::Voices("Tone").Count(), 10) << "a chance of 1 always plays and one of 0 never";
    Audio::StopAll();

    CallOperation(*components[2], "OnStep");
    CallOperation(*components[2], "PlaySound", "Tone");
    EXPECT_TRUE(Audio::Voices().Empty()) << "the receiver is silent until told to play";
    CallOperation(*components[3], "PlaySound", "Tone");
    ASSERT_EQ(Audio::VoicesAt(voice).Count(), 1);
    EXPECT_EQ(Audio::VoicesAt(voice)[0]->GroupName(), "Tone");

    const Ref<SceneObject> walker = At("/Walker");
    const Ref<Component> receiver = walker->Find<Component>();
    CallOperation(*receiver, "PlaySound", "Tone");
    EXPECT_TRUE(Audio::VoicesAt(walker).Empty()) << "in 2D, not at the walker";
    CallOperation(*receiver, "OnCrawlStep");
    ASSERT_EQ(Audio::VoicesAt(walker).Count(), 1) << "steps sound in 3D whatever the setting";
    EXPECT_EQ(Audio::VoicesAt(walker)[0]->GroupName(), "Drip");
}

} // namespace
} // namespace Testing
