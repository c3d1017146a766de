/*
 * Plays generated tones through a loopback device and checks both what the audio classes report
 * and what can be heard. The fixture provides WAV files, a mixer, snapshots and a sound bank;
 * LoadListener puts a listener and an emitter into a scene, and Listen captures the mixed output
 * and reduces it to one level per ear. Most loudness checks compare two such levels, so the
 * device's absolute gain hardly matters. Listening takes scene time as well, 18 frames a call,
 * which counts towards the end of a clip. A voice's Ref turns false once the voice has ended, and
 * the tests use that to see when it stops.
 */
#include "support/engine_test.h"

#include "platform/audio/audio_components.h"
#include "platform/audio/loopback.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace Testing {
namespace {

constexpr int toneRate = 48000;

/// A mono 16-bit WAV file of a sine tone, silent for its first `silentFor` seconds.
std::string ToneWav(float seconds, float frequency, float level = 0.5f, float silentFor = 0) {
    // One frame is one 16-bit mono sample, so the data takes frames * 2 bytes, and the RIFF size
    // adds the 36 header bytes that follow it.
    const auto frames = static_cast<std::uint32_t>(seconds * toneRate);
    std::string bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int byte = 0; byte < size; ++byte)
            bytes.push_back(static_cast<char>((value >> (8 * byte)) & 0xff));
    };
    bytes += "RIFF";
    put(36 + frames * 2, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(toneRate, 4);
    put(toneRate * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(frames * 2, 4);
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        const float value = frame < silentFor * toneRate
                                ? 0
                                : level * std::sin(2 * std::numbers::pi_v<float> * frequency * frame / toneRate);
        // The cast through int16 and uint16 keeps the two's complement bits of negative samples. A
        // value of -0.5 becomes -16383, or 0xC001, written as 01 C0. The level must stay within 1
        // for the product to fit in 16 bits.
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767)), 2);
    }
    return bytes;
}

struct Loudness {
    float left = 0;
    float right = 0;
    // The root mean square over both ears: 0.3 and 0.4 give about 0.354. A sound that is only
    // panned from side to side is thus not judged by one ear alone.
    float Both() const { return std::sqrt((left * left + right * right) / 2); }
};

struct AudioTest : EngineTest {
    AudioTest() {
        Content::Provide("sounds/test/tone.wav", ToneWav(2, 440));
        Content::Provide("sounds/test/hiss.wav", ToneWav(2, 9000));
        Content::Provide("sounds/test/blip.wav", ToneWav(0.5f, 440));
        Content::Provide("audio/test_mixer.yaml", R"(
type: AudioMixer
groups: {Sfx: {}, Quiet: {volume: -20}}
exposed: {SfxVolume: Sfx.volume, SfxLowPass: Sfx.lowPass}
)");
        Content::Provide("audio/test_snapshots.yaml", R"(
Hushed: {type: AudioMixerSnapshot, mixer: audio/test_mixer, groups: {Sfx: {volume: -40}}}
Normal: {type: AudioMixerSnapshot, mixer: audio/test_mixer, groups: {Sfx: {volume: 0}}}
)");
        // Hiss has a spatialBlend of 0, so its level does not depend on where it plays, and its
        // 9000 Hz lies far above the low-pass cutoffs of 500 used on it. Blip goes through its
        // variations in order, the second at double pitch, so the first and second plays differ in
        // a known way.
        Content::Provide("audio/test_bank.yaml", R"(
type: SoundBank
groups:
  Tone: {variations: [{clip: sounds/test/tone.wav}], minDistance: 1, maxDistance: 100, output: {mixer: audio/test_mixer, mixerGroup: Sfx}}
  Hiss: {variations: [{clip: sounds/test/hiss.wav}], spatialBlend: 0}
  Blip: {variations: [{clip: sounds/test/blip.wav}, {clip: sounds/test/blip.wav, pitch: 2}], order: InOrder}
  Loop: {variations: [{clip: sounds/test/blip.wav}], loop: true}
)");
    }

    void LoadListener() {
        Load(R"(
- name: Ears
  components: [AudioListener, {SoundBanks: {banks: [audio/test_bank]}}]
- name: Emitter
  position: [0, 0, 5]
)");
        // A fatal assertion ends only this helper. The calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(AudioLoopback::Active());
    }

    /// Lets a change settle, then measures a quarter of a second.
    Loudness Listen() {
        RunFrames(3);
        AudioLoopback::BeginCapture();
        RunFrames(15);
        const std::vector<float> samples = AudioLoopback::EndCapture();
        Loudness loudness;
        // Samples alternate between left and right, two to a frame.
        for (std::size_t index = 0; index + 1 < samples.size(); index += 2) {
            loudness.left += samples[index] * samples[index];
            loudness.right += samples[index + 1] * samples[index + 1];
        }
        // The lower bound of 1 avoids a division by zero when nothing was captured, and the result
        // is then silence.
        const float frames = std::max<float>(1, static_cast<float>(samples.size() / 2));
        return {std::sqrt(loudness.left / frames), std::sqrt(loudness.right / frames)};
    }

    Ref<AudioMixer> Mixer() { return Content::Load<AudioMixer>("audio/test_mixer"); }
};

TEST_F(AudioTest, DistancePanningMixerLevelsAndLowPassChangeWhatIsHeard) {
    LoadListener();
    Ref<Voice> voice = Audio::PlayAt("Tone", Vector3(0, 0, 2));
    ASSERT_TRUE(voice);
    const Loudness near = Listen();
    voice->Stop();
    voice = Audio::PlayAt("Tone", Vector3(0, 0, 20));
    const Loudness far = Listen();
    EXPECT_GT(near.Both(), 0.01f);
    // Tone's minDistance is 1, so the level is 1/2 at 2 m and 1/20 at 20 m, a ratio of 0.1.
    EXPECT_NEAR(far.Both() / near.Both(), 0.1f, 0.03f) << "the level falls as one over the distance beyond 1 m";
    voice->Stop();

    voice = Audio::PlayAt("Tone", Vector3(5, 0, 0));
    const Loudness right = Listen();
    voice->Stop();
    voice = Audio::PlayAt("Tone", Vector3(-5, 0, 0));
    const Loudness left = Listen();
    EXPECT_GT(right.right, 3 * right.left);
    EXPECT_GT(left.left, 3 * left.right);
    voice->Stop();

    // Plays at the same place as the first voice, so near serves as the reference for the mixer's
    // change alone.
    voice = Audio::PlayAt("Tone", Vector3(0, 0, 2));
    ASSERT_TRUE(Mixer()->SetFloat("SfxVolume", -20));
    const Loudness lowered = Listen();
    EXPECT_NEAR(lowered.Both() / near.Both(), 0.1f, 0.02f) << "-20 dB is a tenth";
    EXPECT_EQ(Mixer()->GetFloat("SfxVolume"), -20.0f);
    EXPECT_FALSE(Mixer()->SetFloat("NoSuchParameter", 0));
    Mixer()->ClearFloat("SfxVolume");
    EXPECT_NEAR(Listen().Both() / near.Both(), 1, 0.1f);
    voice->Stop();

    voice = Audio::Play("Hiss");
    const Loudness open = Listen();
    voice->SetLowPass(500);
    const Loudness muffled = Listen();
    EXPECT_LT(muffled.Both(), 0.3f * open.Both()) << "a low-pass takes the highs away";
    voice->SetLowPass(22000);
    EXPECT_NEAR(Listen().Both() / open.Both(), 1, 0.1f);
    voice->Stop();

    voice = Audio::PlayFollowing("Hiss", At("/Emitter"));
    EXPECT_EQ(Audio::VoicesAt(At("/Emitter")).Count(), 1);
    // The emitter is 5 m away, yet the level can be compared with open, because Hiss is not
    // spatial. Any drop comes from the filter.
    At("/Emitter")->Add<AudioLowPassFilter>()->cutoffFrequency = 500;
    EXPECT_LT(Listen().Both(), 0.3f * open.Both()) << "a filter on the object muffles what plays from it";
}

TEST_F(AudioTest, SnapshotsMoveTheMixerOverTimeAndAParameterWinsOverThem) {
    LoadListener();
    const Ref<AudioMixerSnapshot> hushed = Content::Load<AudioMixerSnapshot>("audio/test_snapshots#Hushed");
    hushed->TransitionTo(1);
    Run(0.5f);
    // The snapshot moves the volume evenly in decibels: half way from 0 to -40 is -20.
    EXPECT_NEAR(*Mixer()->GetFloat("SfxVolume"), -20, 1);
    Time::SetScale(0);
    Run(0.25f);
    EXPECT_NEAR(*Mixer()->GetFloat("SfxVolume"), -20, 1) << "a scaled mixer stands still in a pause";
    Mixer()->SetClock(MixerClock::Unscaled);
    // Half a second of the transition was left when time stopped. On the unscaled clock this run
    // finishes it, although the game is still paused.
    Run(1);
    EXPECT_FLOAT_EQ(*Mixer()->GetFloat("SfxVolume"), -40);
    Time::SetScale(1);

    Mixer()->SetFloat("SfxVolume", -6);
    // With a time of 0 the snapshot applies at once and asks for 0 dB, but the value set through
    // the exposed parameter stays in force, a gain of about 0.5.
    Content::Load<AudioMixerSnapshot>("audio/test_snapshots#Normal")->TransitionTo(0);
    EXPECT_NEAR(Mixer()->Gain("Sfx"), DecibelsToGain(-6), 1e-4);
    EXPECT_FLOAT_EQ(Mixer()->Gain("Quiet"), 0.1f);
    // A gain of 0 has no finite level in decibels, so the conversion ends at a floor of -144.
    EXPECT_FLOAT_EQ(GainToDecibels(0), -144);
    EXPECT_NEAR(GainToDecibels(0.5f), -6.02f, 0.01f);
}

TEST_F(AudioTest, VoicesEndOnTimeFadeAndStopByGroupOrTransform) {
    LoadListener();
    int ended = 0;
    Ref<Voice> blip = Audio::Play("Blip", {.delay = 0.25f});
    blip->OnEnded.Subscribe(&listener, [&] { ++ended; });
    EXPECT_FALSE(blip->IsSounding());
    // The delay of 0.25 s and the clip of 0.5 s make 45 frames. The voice must live at 44 and be
    // gone at 46, which leaves a frame of tolerance on either side.
    RunFrames(44);
    EXPECT_TRUE(blip) << "a delay of 0.25 s and half a second of sound";
    RunFrames(2);
    EXPECT_FALSE(blip);
    EXPECT_EQ(ended, 1);

    blip = Audio::Play("Blip");
    EXPECT_FLOAT_EQ(blip->Pitch(), 2) << "in order: the second variation plays twice as fast";
    // At double pitch the clip of 0.5 s lasts 0.25 s, or 15 frames.
    RunFrames(16);
    EXPECT_FALSE(blip);

    const Ref<Voice> looped = Audio::PlayFollowing("Loop", At("/Emitter"));
    const Ref<Voice> tone = Audio::PlayAt("Tone", At("/Emitter"));
    const Ref<Voice> elsewhere = Audio::Play("Tone");
    Run(1);
    EXPECT_TRUE(looped);
    // Moving the object tells the two kinds of voice apart: the one that follows moves along, and
    // the one played at a transform keeps its first position. StopAt still finds the second by the
    // object it was played at.
    At("/Emitter")->SetPosition({3, 0, 0});
    RunFrames(1);
    EXPECT_THAT(looped->Position(), IsNear(Vector3(3, 0, 0), 1e-5));
    EXPECT_THAT(tone->Position(), IsNear(Vector3(0, 0, 5), 1e-5)) << "played at a transform, it stays";
    Audio::StopAt(At("/Emitter"), "Tone");
    EXPECT_FALSE(tone);
    EXPECT_TRUE(looped);
    Audio::StopAt(At("/Emitter"));
    EXPECT_FALSE(looped);

    elsewhere->FadeOut(0.5f);
    RunFrames(15);
    ASSERT_TRUE(elsewhere);
    EXPECT_NEAR(elsewhere->Time(), 1.25f, 0.02f);
    // 31 frames pass the end of the fade at 30. The clip itself has 2 s and would play on, so it
    // is the fade that ends the voice.
    RunFrames(16);
    EXPECT_FALSE(elsewhere);

    const Ref<Voice> first = Audio::Play("Tone");
    const Ref<Voice> second = Audio::Play("Tone");
    Audio::FadeOut("Tone", 0.1f);
    RunFrames(7);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);

    for (const char* name : {"", "NoSuchSound", "NoSuchSound"})
        EXPECT_FALSE(Audio::Play(name)) << name;
    EXPECT_EQ(Logged("NoSuchSound"), 1) << "an unknown name is reported once";
}

TEST_F(AudioTest, PausesHoldOnlyWhatPlaysThenAndStopAllForgetsThem) {
    Content::Provide("data/test_audio_settings.yaml", R"(
type: AudioSettings
banks: [audio/test_bank]
buses: [{name: Effects}]
playlists:
  - {name: Menu, crossFade: 0.5, songs: [{name: First, clip: sounds/test/blip.wav}, {name: Second, clip: sounds/test/tone.wav}]}
  - {name: Chase, songs: [{name: Run, clip: sounds/test/tone.wav}, {name: Hide, clip: sounds/test/blip.wav}]}
)");
    Content::Provide("audio/test_bus_bank.yaml", R"(
type: SoundBank
groups:
  Step: {variations: [{clip: sounds/test/tone.wav}], output: {bus: Effects}}
)");
    Project::Current().settings.Insert(0, "data/test_audio_settings");
    LoadListener();
    Audio::AddBank(Content::Load<SoundBank>("audio/test_bus_bank"));

    const Ref<Voice> before = Audio::Play("Step");
    // The pause takes hold of the voices that the bus has at this moment. No frame has run since
    // before was started, so its time stays at 0, while after starts later on the same bus and
    // plays.
    Audio::PauseBus("Effects");
    const Ref<Voice> after = Audio::Play("Step");
    RunFrames(30);
    EXPECT_TRUE(before->IsPaused());
    EXPECT_FLOAT_EQ(before->Time(), 0);
    EXPECT_FALSE(after->IsPaused());
    EXPECT_NEAR(after->Time(), 0.5f, 0.02f);
    Audio::MuteBus("Effects");
    EXPECT_LT(Listen().Both(), 1e-4f);
    Audio::UnmuteBus("Effects");
    Audio::FadeBus("Effects", 0.5f, 1);
    // Half way through a fade of one second from 1 to 0.5, the volume is 0.75.
    Run(0.5f);
    EXPECT_NEAR(Audio::BusVolume("Effects"), 0.75f, 0.02f);
    Audio::ResumeBus("Effects");
    RunFrames(1);
    EXPECT_FALSE(before->IsPaused());

    Audio::PauseAll();
    // StopAll ends the paused voices too. The voice started next must not be caught by the earlier
    // PauseAll, nor may ResumeAll bring the stopped ones back.
    Audio::StopAll();
    const Ref<Voice> fresh = Audio::Play("Step");
    Audio::ResumeAll();
    EXPECT_FALSE(before);
    EXPECT_FALSE(fresh->IsPaused());

    Music::Start("Menu");
    EXPECT_EQ(Music::CurrentSong(), "First");
    // First lasts 0.5 s, no longer than the playlist's cross-fade, so Second is due almost as soon
    // as First starts.
    Run(0.25f);
    EXPECT_EQ(Music::CurrentSong(), "Second") << "the next song begins within the cross-fade of the end";
    Music::Pause();
    // Second is 2 s long, so 3 s would have carried an unpaused playlist beyond it.
    Run(3);
    EXPECT_EQ(Music::CurrentSong(), "Second");
    Music::Resume();
    Music::Change("Chase", false);
    EXPECT_FALSE(Music::IsPlaying());
    EXPECT_EQ(Music::CurrentPlaylist(), "Chase");
    Music::PlayRandomSong();
    EXPECT_TRUE(Music::CurrentSong() == "Run" || Music::CurrentSong() == "Hide");
    Music::FadeTo(0, 1);
    Music::Stop();
    EXPECT_FALSE(Music::IsPlaying());
}

// The loopback device mixes only while a capture runs: what a capture hears must be where each voice has got to, a
// clip held whole or streamed, and a clip of a bank is decoded only when first played.
TEST_F(AudioTest, ClipsDecodeWhenFirstPlayedAndACaptureHearsEachVoiceWhereItHasGotTo) {
    Content::Provide("sounds/test/late.wav", ToneWav(2, 440, 0.5f, 1));
    Content::Provide("sounds/test/long_late.wav", ToneWav(40, 440, 0.5f, 20));
    LoadListener();
    const Ref<AudioClip> blip = Content::Load<AudioClip>("sounds/test/blip.wav");
    EXPECT_FALSE(blip->Decoded()) << "the bank's clips wait to be played";
    const Ref<Voice> blipVoice = Audio::Play("Blip");
    RunFrames(1);
    EXPECT_TRUE(blip->Decoded());
    blipVoice->Stop();

    // Each is silent for a second before the point heard, then sounds: a source that stood still would be silent.
    for (const auto& [name, start] : {std::pair{"sounds/test/late.wav", 0.0f}, {"sounds/test/long_late.wav", 19.0f}}) {
        SCOPED_TRACE(name);
        const Ref<AudioClip> clip = Content::Load<AudioClip>(name);
        // In this list only the 40 s clip has a start above 0, and only that one is long enough to
        // be streamed.
        ASSERT_EQ(clip->Streamed(), start > 0);
        const Ref<Voice> voice = Audio::PlayClip(clip, {.startTime = start});
        // After 1.25 s the first voice has passed its second of silence, and the other, started at
        // 19 s, has reached 20.25 s, where its tone has begun at 20.
        RunFrames(75);
        EXPECT_GT(Listen().Both(), 0.1f);
        voice->Stop();
    }
}

TEST_F(AudioTest, AClipThatIsMissingOrDamagedIsAFaultOfTheLineThatNamesIt) {
    // Has the RIFF and WAVE tags in place but no readable chunks after them, so it gets past a
    // check of the tags alone.
    Content::Provide("sounds/test/broken.wav", "RIFF....WAVEnot really");
    for (const char* clip : {"sounds/test/absent.wav", "sounds/test/broken.wav"}) {
        try {
            Load(Format(R"(
- name: Speaker
  components: [{{AudioSource: {{clip: {0}}}}}]
)",
                        clip));
            ADD_FAILURE() << clip << " was accepted";
        } catch (const ContentError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(clip));
            EXPECT_THAT(error.what(), testing::HasSubstr(":3:"));
        }
    }
}

TEST_F(AudioTest, ALongClipIsStreamedAndSoundsAsOneHeldWholeWouldToItsEndAndOnInALoop) {
    Content::Provide("sounds/test/long.wav", ToneWav(40, 440));
    LoadListener();
    const Ref<AudioClip> whole = Content::Load<AudioClip>("sounds/test/tone.wav");
    const Ref<AudioClip> streamed = Content::Load<AudioClip>("sounds/test/long.wav");
    EXPECT_FALSE(whole->Streamed());
    ASSERT_TRUE(streamed->Streamed()) << "40 s would take almost 4 MB in the device";
    EXPECT_EQ(streamed->DeviceBuffer(), 0u);
    EXPECT_NEAR(streamed->Length(), 40, 1e-3);

    Ref<Voice> voice = Audio::PlayClip(whole, {.loop = true});
    const float level = Listen().Both();
    voice->Stop();
    ASSERT_GT(level, 0.1f);

    // Across the file's end and on from its start; paused and resumed; every quarter second as loud as the whole clip.
    voice = Audio::PlayClip(streamed, {.startTime = 39, .loop = true});
    // Each pass takes 0.3 s, of which the last 0.25 s is measured. The file ends one second in,
    // during the capture of the fourth pass, so a gap at the seam would lower that level. After
    // eight passes, 2.4 s, the voice is at about 1.4 s of the next round.
    for (int quarter = 0; quarter < 8; ++quarter)
        EXPECT_NEAR(Listen().Both(), level, level * 0.05f) << "quarter " << quarter;
    EXPECT_LT(voice->Time(), 2);
    voice->Pause();
    EXPECT_LT(Listen().Both(), 1e-4f);
    voice->Resume();
    EXPECT_NEAR(Listen().Both(), level, level * 0.05f);
    voice->Stop();
    EXPECT_LT(Listen().Both(), 1e-4f);

    // Without a loop it ends with the file, on time.
    voice = Audio::PlayClip(streamed, {.startTime = 39.5f});
    EXPECT_NEAR(Listen().Both(), level, level * 0.05f);
    // Listen used 0.3 s of the half second that was left; these 15 frames carry the voice past the
    // end of the file at 40 s.
    RunFrames(15);
    EXPECT_FALSE(voice);
    EXPECT_LT(Listen().Both(), 1e-4f);
}

TEST_F(AudioTest, AnAudioSourcePlaysFromItsObjectWhileEnabledAndAReverbZoneLeavesATail) {
    Load(R"(
- name: Ears
  components: [AudioListener]
- name: Radio
  position: [4, 0, 0]
  components: [{AudioSource: {clip: sounds/test/tone.wav, loop: true, playOnAwake: true, spatialBlend: 1}}]
- name: Zone
  components: [{ReverbZone: {minDistance: 2, maxDistance: 6}}]
)");
    const Ref<AudioSource> radio = Get<AudioSource>("/Radio");
    ASSERT_TRUE(radio->IsPlaying());
    EXPECT_EQ(radio->PlayingVoice()->Source(), radio);
    const Loudness heard = Listen();
    EXPECT_GT(heard.right, 2 * heard.left);
    // The weight falls from 1 at minDistance to 0 at maxDistance: at a distance of 4, (6 - 4) / (6
    // - 2) = 0.5.
    EXPECT_FLOAT_EQ(Get<ReverbZone>("/Zone")->Weight(Vector3(4, 0, 0)), 0.5f);
    At("/Radio")->SetActive(false);
    EXPECT_FALSE(radio->IsPlaying());
    EXPECT_GT(Listen().Both(), 1e-3f) << "the listener is in the zone: the reverb rings on";

    Get<ReverbZone>("/Zone")->EnableComponent(false);
    // Lets the earlier tail die away before the comparison. The same radio is then switched on and
    // off without the zone, and the silence afterwards shows that the tail came from the zone.
    Run(2);
    At("/Radio")->SetActive(true);
    ASSERT_TRUE(radio->IsPlaying());
    RunFrames(10);
    At("/Radio")->SetActive(false);
    EXPECT_LT(Listen().Both(), 1e-4f);
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

TEST_F(EngineTest, VolumesTheGameSetsBeforeTheFirstSoundAreNotReplacedByTheSettings) {
    Content::Provide("data/test_volume_settings.yaml", "type: AudioSettings\nmasterVolume: 0.7\nmusicVolume: 0.5\n");
    Project::Current().settings.Insert(0, "data/test_volume_settings");
    // Both volumes differ from the 0.7 and 0.5 in the settings, so a setting applied late, during
    // the frames that follow, would show in the values read back.
    Music::SetMasterVolume(0.3f);
    Audio::SetMasterVolume(0.4f);
    RunFrames(3);
    EXPECT_FLOAT_EQ(Music::MasterVolume(), 0.3f);
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 0.4f);
}

} // namespace
} // namespace Testing
