#include "app/services/sound_test.h"

namespace Testing {
namespace {

using namespace SoundDoubles;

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
        // Drip loops in the test bank, so a voice missing later was stopped and did not simply run
        // out.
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
    // Longer than the 0.5 second transition, so the fade-in is over. The 0.6 expected next is
    // Wind's volume in the bank, not this time.
    Run(0.6f);
    EXPECT_NEAR(wind[0]->Volume(), 0.6f, 1e-4f) << "it rises to the group's own level";
    Enter("B");
    Run(0.6f);
    // Comparing the voices themselves matters here: a restarted sound would also give a count of
    // one.
    EXPECT_EQ(Audio::Voices("Wind"), wind) << "the same sound keeps playing untouched";

    Enter("C");
    // Eight frames are 0.125 seconds, a quarter of the transition, so Wind has not finished fading
    // out when A is entered again.
    RunFrames(8);
    Enter("A");
    RunFrames();
    EXPECT_EQ(Voices("Wind"), 1) << "the voice of A still fading out is stopped before A plays again";
    Run(1);
    EXPECT_EQ(Voices("Rain"), 0);

    // An empty name does not replace the ambient sound already set.
    Get<IAudioZone>("/A")->SetAmbientSound("");
    EXPECT_EQ(Get<IAudioZone>("/A")->AmbientSound(), "Wind");
    // Goes to the controller directly, without the detector's event.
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
    // The cutoff comes from B's lowPassFrequency.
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
    // The reverb goes off within the call, before a frame runs, while the ambience still needs its
    // fade.
    EXPECT_FALSE(ReverbOn("/Hall"));
    Run(1);
    EXPECT_EQ(Voices("Wind"), 0);
    Enter("C");
    Run(1);
    EXPECT_EQ(Voices("Rain"), 0);

    // How the controller was started decides which end it obeys: after OnStartGame the end of the
    // game stopped the zones, after OnStartLevel the reverb stays on until EndLevel.
    controller->OnStartLevel(detector);
    Enter("C");
    Run(1);
    EXPECT_EQ(Voices("Rain"), 1) << "a level start follows the detector again";
    restarter->EndGame();
    EXPECT_TRUE(ReverbOn("/Cave")) << "the game's end is not the level's";
    restarter->EndLevel();
    EXPECT_FALSE(ReverbOn("/Cave"));
}

} // namespace
} // namespace Testing
