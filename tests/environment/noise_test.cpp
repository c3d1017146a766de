/*
 * Checks how noises add to a level that decays, when they are announced, and which trigger volumes
 * make them. The fixture loads one level, takes the manager from the container and records each
 * announcement with its position, location and intensity. Some tests add noise straight to the
 * manager, while the last moves objects into volumes and lets a few frames pass so that the
 * triggers respond. The level and the erase timer live in the manager, so the order of calls
 * within a test matters.
 */
#include "environment/noise/noise_manager.h"
#include "support/level_world.h"

namespace Testing {
namespace {

class NoiseTest : public LevelTest {
protected:
    struct Heard {
        Vector3 position;
        Location location;
        NoiseIntensity intensity;
    };
    std::vector<Heard> heard;
    Ref<NoiseManager> noise;

    // The Player and the Crate start 3 away from the step at the origin, outside its box, which
    // reaches 1 each way. The Crate's body is kinematic, so it stays where a test puts it.
    void SetUp() override {
        LoadLevel(R"(
- {name: Alarm, components: [SaveLastAlarmPosition]}
- name: Player
  position: [0, 0, -3]
  components: [CharacterController, LevelTestPlayer]
- name: Crate
  position: [0, 0, 3]
  components: [BoxCollider, Rigidbody: {isKinematic: true}]
- {name: Bell, position: [7, 0, 0]}
- name: PlayerStep
  components:
    - BoxCollider: {isTrigger: true, size: [2, 2, 2]}
    - DoNoiseOnPlayerTriggerEnter: {noiseIntensity: Strong, objectThatDoesNoise: /Bell}
- name: Creak
  position: [20, 0, 0]
  components:
    - BoxCollider: {isTrigger: true, size: [2, 2, 2]}
    - DoNoiseOnTriggerEnter: {noiseIntensity: Alarm, doOnce: true}
)");
        noise = Resolve<INoiseManager>().As<NoiseManager>();
        // A fatal failure in SetUp skips the test body, so a missing manager is not dereferenced.
        ASSERT_TRUE(noise) << "the template carries the manager";
        noise->OnNoise.Subscribe(&listener, [this](Vector3 position, Location location, NoiseIntensity intensity) {
            heard.push_back({position, location, intensity});
        });
    }
};

TEST_F(NoiseTest, NoisesAddUpToTheThresholdAndEachNoiseAtItIsAnnounced) {
    noise->AddNoise({1, 2, 3}, NoiseIntensity::Medium);
    EXPECT_TRUE(heard.empty()) << "one medium noise stays under the threshold";
    EXPECT_FLOAT_EQ(noise->NoiseCurrentLevel(), 5);
    // No frame runs in between, so nothing decays and 5 + 5 meets the threshold of 10 exactly.
    noise->AddNoise({4, 5, 6}, NoiseIntensity::Medium);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_THAT(heard[0].position, IsNear(Vector3(4, 5, 6), 1e-5f));
    EXPECT_EQ(heard[0].location, Location::Initial);
    EXPECT_EQ(heard[0].intensity, NoiseIntensity::Medium);
    noise->AddNoise({}, NoiseIntensity::Weak);
    EXPECT_EQ(heard.size(), 2u) << "while the level stays high, each further noise is announced";
}

TEST_F(NoiseTest, AStrongNoiseIsHeardAtOnceAndSilenceOrSilentModeChangeNothing) {
    noise->AddNoise({}, NoiseIntensity::Silence);
    EXPECT_FALSE(noise->ErasingNoise()) << "not even the erase timer starts";
    noise->SetSilentMode(true);
    noise->AddNoise({}, NoiseIntensity::Alarm);
    EXPECT_FLOAT_EQ(noise->NoiseCurrentLevel(), 0);
    noise->SetSilentMode(false);
    noise->AddNoise({}, NoiseIntensity::Strong);
    // One entry also shows that the alarm made in silent mode was not announced.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].intensity, NoiseIntensity::Strong);
}

TEST_F(NoiseTest, AGivenValueReplacesTheShareButAFractionIsRefusedAtTheThreshold) {
    noise->AddNoise({}, NoiseIntensity::Medium, 0.5f);
    EXPECT_FLOAT_EQ(noise->NoiseCurrentLevel(), 0.5f);
    noise->AddNoise({}, NoiseIntensity::Weak, 20);
    EXPECT_FLOAT_EQ(noise->NoiseCurrentLevel(), 20.5f);
    EXPECT_EQ(heard.size(), 1u);
    // The same 0.5 was accepted at level 0. At 20.5 it neither raises the level nor is announced,
    // even as an alarm.
    noise->AddNoise({}, NoiseIntensity::Alarm, 0.5f);
    EXPECT_FLOAT_EQ(noise->NoiseCurrentLevel(), 20.5f);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(NoiseTest, TheLevelDecaysInGameTimeAndIsWipedAfterTheLongestQuiet) {
    for (int i = 0; i < 9; ++i)
        noise->AddNoise({}, NoiseIntensity::Weak);
    Run(1);
    noise->AddNoise({}, NoiseIntensity::Weak);
    EXPECT_TRUE(heard.empty()) << "the decay of a second keeps ten weak noises under 10";
    EXPECT_NEAR(noise->NoiseCurrentLevel(), 9.5f, 0.02f);

    noise->AddNoise({}, NoiseIntensity::Strong);
    // The weak noise comes 5 s after the strong one. At 45 s from the strong noise the erasing
    // still goes on, and it ends once 45 s have passed since the weak one.
    Run(5);
    noise->AddNoise({}, NoiseIntensity::Weak);
    Run(40);
    EXPECT_TRUE(noise->ErasingNoise()) << "the strong noise's 45 s count from the later weak one";
    EXPECT_FLOAT_EQ(noise->NoiseCurrentLevel(), 0) << "but the level has decayed to nothing";
    Run(5.5f);
    EXPECT_FALSE(noise->ErasingNoise());

    noise->AddNoise({}, NoiseIntensity::Medium);
    Time::SetScale(0);
    Run(3);
    EXPECT_FLOAT_EQ(noise->NoiseCurrentLevel(), 5) << "paused, nothing decays";
    Time::SetScale(1);
    noise->SetToSilence();
    RunFrames(1);
    EXPECT_FALSE(noise->ErasingNoise()) << "the next frame finishes the wipe";
}

TEST_F(NoiseTest, TriggerReportersAndTheAlarmMemory) {
    const Ref<Noise::SaveLastAlarmPosition> memory = Get<Noise::SaveLastAlarmPosition>("/Alarm");
    At("/Crate")->SetPosition({0, 0, 0});
    RunFrames(3);
    EXPECT_TRUE(heard.empty()) << "only the player sets off the step";
    At("/Player")->SetPosition({0, 0, 0});
    RunFrames(3);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_THAT(heard[0].position, IsNear(Vector3(7, 0, 0), 1e-4f));
    EXPECT_THAT(memory->LastAlarmPosition(), IsNear(Vector3(0), 1e-6f)) << "a strong noise is no alarm";

    noise->SetToSilence();
    // The Crate leaves the volume after each pass, so the second pass is a real new entry, which
    // doOnce must ignore. It also leaves the Crate outside for the entry after the reset.
    for (int pass = 0; pass < 2; ++pass) {
        At("/Crate")->SetPosition({20, 0, 0});
        RunFrames(3);
        At("/Crate")->SetPosition({0, 0, 3});
        RunFrames(3);
    }
    EXPECT_EQ(Logged("NOISE ON TRIGGER ENTER: Creak"), 1) << "once only";
    EXPECT_THAT(memory->LastAlarmPosition(), IsNear(Vector3(20, 0, 0), 1e-4f)) << "at its own object";
    Get<Noise::DoNoiseOnTriggerEnter>("/Creak")->SetDone(false);
    At("/Crate")->SetPosition({20, 0, 0});
    RunFrames(3);
    EXPECT_EQ(Logged("NOISE ON TRIGGER ENTER: Creak"), 2) << "a reset arms it again";
}

} // namespace
} // namespace Testing
