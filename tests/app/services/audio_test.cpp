/*
 * Exercises the sound provider, the music controller, the ambient music and the small sound
 * components, and judges them by the resulting audio state: live voices, measured loudness, mixer
 * parameters and the current song or playlist. Each test calls LoadSounds first, with the
 * provider's mixer settings and, where needed, extra scene objects. Fades, mixer transitions and
 * ambient waits need time to pass, so the tests run frames or seconds before they look at the
 * outcome.
 */
#include "app/services/sound_test.h"

namespace Testing {
namespace {

using namespace SoundDoubles;

TEST_F(SoundTest, NamedSoundsPlayAndEmptyNamesPlayNothing) {
    LoadSounds(allSnapshots);
    EXPECT_EQ(Logged("Falta la referencia"), 0) << "every snapshot is set";
    const Ref<Transform> emitter = At("/Emitter");
    // An empty name is a valid request for nothing: each variant returns an empty result, even
    // with a real emitter.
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
    // The return value above is empty either way, so only the voices left at the emitter show that
    // the sound stopped.
    EXPECT_TRUE(Audio::VoicesAt(emitter).Empty());

    provider->PlaySound("Tone");
    // The tone has to be audible first, or the silence after muting would prove nothing.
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
    // The mixers take decibels, 20 * log10(volume): 1 gives 0 and 0.5 gives about -6.02. Zero has
    // no logarithm, so it maps to the floor of -144.
    provider->SetMusicVolume(0);
    EXPECT_EQ(musicMixer->GetFloat("MusicVolume"), -144.0f);
    provider->SetMusicVolume(1);
    EXPECT_EQ(musicMixer->GetFloat("MusicVolume"), 0.0f);
    provider->SetSoundVolume(0.5f);
    EXPECT_NEAR(*sfx->GetFloat("SfxVolume"), -6.02f, 0.01f);
    // This parameter lives in the music mixer although SetSoundVolume drives it, so a change to
    // the effects' volume has to reach both mixers.
    EXPECT_NEAR(*musicMixer->GetFloat("Sfx2DVolume"), -6.02f, 0.01f) << "2D effects follow the effects' volume";
    EXPECT_EQ(sfx->clock, MixerClock::Unscaled) << "transitions run on during a pause";
}

TEST_F(SoundTest, WithoutTheMixersVolumesGoToTheMasterLevelsAndAMissingPresetIsReported) {
    // Only the effects mixer is set here. That is not enough for mixer volumes: SetSoundVolume
    // goes to the master level and leaves SfxVolume at 0 dB.
    LoadSounds("{sfxMixer: audio/test_mixers#Sfx}");
    EXPECT_EQ(Logged("MixerAudioProvider: Falta la referencia de algún post effect"), 1);
    provider->SetSoundVolume(0.3f);
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 0.3f);
    EXPECT_EQ(Content::Load<AudioMixer>("audio/test_mixers#Sfx")->GetFloat("SfxVolume"), 0.0f) << "untouched";
    provider->SetMusicVolume(0.4f);
    EXPECT_FLOAT_EQ(Music::MasterVolume(), 0.4f);
    EXPECT_FALSE(provider->GetMusicMixer());
    // No expectation follows; the call just has to return when no preset is set.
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
    // Gives the transition time to finish before the gain is compared; -20 dB is a gain of 0.1.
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
    // The wall is already inactive and the same call has just played, so only the missing listener
    // can explain the empty result.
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
    // The music is paused again first, so that the error event has something to resume.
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
    // Takes the song down to 0, so the loudness measured after 2.1 s can only come from
    // ChangeMusic raising it again.
    music->FadeCurrentMusic(0, 0);
    music->ChangeMusic("Menu");
    EXPECT_EQ(Music::CurrentSong(), "Menu");
    Run(2.1f);
    EXPECT_GT(Loudness(), 0.01f) << "the same piece is not restarted but fades back up";
    music->ChangeMusicPlayRandom("Chase");
    EXPECT_EQ(Music::CurrentSong(), "Chase");
    // Filtering lowers the low-pass cutoff of the Songs group to 800 and unfiltering returns it to
    // 22000. With a duration of 0, running frames once is enough to see each change.
    music->FilterCurrentMusic(0);
    RunFrames();
    EXPECT_EQ(Content::Load<AudioMixer>("audio/test_mixers#Music")->LowPass("Songs"), 800);
    music->UnFilterCurrentMusic(0);
    RunFrames();
    EXPECT_EQ(Content::Load<AudioMixer>("audio/test_mixers#Music")->LowPass("Songs"), 22000);
}

TEST_F(SoundTest, AmbientMusicWaitsInSilenceGivesWayToChasesAndRunsOneLoopOnly) {
    LoadSounds(allSnapshots, R"(
- {name: Enemies, components: [EnemiesStarter]}
- name: Ambience
  components: [{AmbientMusicBehaviour: {ambientMusicNames: [Calm], chaseMusicName: Chase}}]
)");
    KeepErrorsOnly();
    const Ref<IGameProgressService> progress = Resolve<IGameProgressService>();
    const Ref<IPlayerChaseDetector> chase = Resolve<IPlayerChaseDetector>();
    progress->OnStartNewDay();
    // Stops just short of the 40 s minimum. The next run brings the total to 80.5 s, by which time
    // the ambient piece must have started.
    Run(39.5f);
    EXPECT_EQ(Music::CurrentSong(), "") << "never an ambient piece before 40 s";
    Run(41);
    EXPECT_EQ(Music::CurrentSong(), "Calm");

    chase->OnStartChase();
    RunFrames();
    EXPECT_EQ(Music::CurrentPlaylist(), "Chase");
    chase->OnEndChase();
    // Two ends in a row could start two waiting loops, of which the next chase might cancel only
    // the latest. The other would then switch to Calm within the 120 s that follow, and the
    // playlist would no longer be Chase.
    chase->OnEndChase();
    chase->OnStartChase();
    Run(120);
    EXPECT_EQ(Music::CurrentPlaylist(), "Chase") << "a second chase end left no second loop behind to play ambience";

    chase->OnEndChase();
    // The chase end would normally lead back to ambience, but the death cancels that. The playlist
    // still reads Chase because nothing has replaced it.
    Get<EnemiesStarter>("/Enemies")->OnPlayerIsDead();
    Run(120);
    EXPECT_EQ(Music::CurrentPlaylist(), "Chase") << "after a death no ambient piece starts";
    progress->OnStartNewDay();
    // 120 s is well beyond the 80.5 s that were enough for the first piece, so the wait cannot end
    // too early by chance.
    Run(120);
    EXPECT_EQ(Music::CurrentPlaylist(), "Calm") << "until the next life";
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
    // The indices below follow the order in the YAML: 0 is the set that always plays, 1 the set
    // with probability 0, 2 the receiver and 3 the player.
    const List<Ref<Component>> components = voice->FindAll<Component>();
    // All three lists of the first set hold Tone, so whichever one a draw picks, ten draws give
    // ten Tone voices. The second set would push the count above ten if it ever played.
    for (int draw = 0; draw < 10; ++draw) {
        ASSERT_TRUE(CallOperation(*components[0], "PlayRandomSound"));
        CallOperation(*components[1], "PlayRandomSound");
    }
    EXPECT_EQ(Audio::Voices("Tone").Count(), 10) << "a chance of 1 always plays and one of 0 never";
    // Clears the ten voices, so that the next check for silence sees only what the receiver does.
    Audio::StopAll();

    CallOperation(*components[2], "OnStep");
    CallOperation(*components[2], "PlaySound", "Tone");
    EXPECT_TRUE(Audio::Voices().Empty()) << "the receiver is silent until told to play";
    CallOperation(*components[3], "PlaySound", "Tone");
    ASSERT_EQ(Audio::VoicesAt(voice).Count(), 1);
    EXPECT_EQ(Audio::VoicesAt(voice)[0]->GroupName(), "Tone");

    const Ref<SceneObject> walker = At("/Walker");
    const Ref<Component> receiver = walker->Find<Component>();
    // playIn3D: false applies to PlaySound only, so this Tone leaves no voice at the walker, and
    // the one found after the crawl step must be Drip.
    CallOperation(*receiver, "PlaySound", "Tone");
    EXPECT_TRUE(Audio::VoicesAt(walker).Empty()) << "in 2D, not at the walker";
    CallOperation(*receiver, "OnCrawlStep");
    ASSERT_EQ(Audio::VoicesAt(walker).Count(), 1) << "steps sound in 3D whatever the setting";
    EXPECT_EQ(Audio::VoicesAt(walker)[0]->GroupName(), "Drip");
}

} // namespace
} // namespace Testing
