#include "../app/null_services.h"

#include "app/services/cancellation.h"
#include "app/services/time_adapter.h"
#include "interaction/api/interactable_component.h"
#include "state/events/checkable_events.h"
#include "support/engine_test.h"

#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "platform/render/render.h"

namespace Testing {
namespace {

using NoiseIntensity = ::Tolbarrows::Game::Environment::Noise::NoiseIntensity;

/// The noises reported, with where.
class NoiseJournal final : public Service, public virtual ::Tolbarrows::Game::Environment::Noise::INoiseManager {
public:
    List<std::pair<NoiseIntensity, Vector3>> noises;
    bool SilentMode() const override { return false; }
    void SetSilentMode(bool) override {}
    // Stores the intensity first, the other way round from the parameters, and drops the last
    // argument.
    void AddNoise(Vector3 position, NoiseIntensity intensity, float) override { noises.Add({intensity, position}); }
    // Goes through the longer overload, so both kinds of call land in the same list.
    void AddNoise(Vector3 position, NoiseIntensity intensity) override { AddNoise(position, intensity, 0); }
    void SetToSilence() override {}
};

class TestSettings final : public Service, public NullSettings {};

/// A chase that the test begins and ends.
class TestChase final : public Service, public NullPlayerChaseDetector {};

/// The player's body is its character controller; its camera is the camera below it.
class TestPlayerBody final : public Component, public NullPlayerMovement {
public:
    COMPONENT(TestPlayerBody, Component);
    // The qualified name is needed, because inside this class a bare CharacterController would
    // mean the method. The same holds for Camera in the next class.
    Ref<::Engine::CharacterController> CharacterController() const override {
        return Find<::Engine::CharacterController>();
    }
};

class TestPlayerCamera final : public Component, public NullPlayerCamera {
public:
    COMPONENT(TestPlayerCamera, Component);
    Ref<::Engine::Camera> Camera() const override { return Find<::Engine::Camera>(); }
};

class TestPlayer final : public Component, public NullPlayer {
public:
    COMPONENT(TestPlayer, Component);
    Ref<IPlayerMovement> PlayerMovement() const override { return Find<TestPlayerBody>(); }
    // The camera component sits on the child Eyes, so it is searched for below the player, while
    // the body is on the player's own object.
    Ref<IPlayerCamera> PlayerCamera() const override { return Owner().FindInChildren<TestPlayerCamera>(true); }
};

class SceneScriptBindings final : public Installer {
public:
    COMPONENT(SceneScriptBindings, Installer, FIELD(audio), FIELD(player));
    Ref<SceneObject> audio;
    Ref<Component> player;
    void InstallBindings(Container& container) override {
        // The provider is made from a template object, which LoadScripts keeps inactive, whereas
        // the player is the component already in the scene.
        container.Bind<IAudioProvider>().FromTemplate(audio);
        container.Bind<IPlayer>().FromInstance(player);
        container.Bind<::Tolbarrows::Game::Environment::Noise::INoiseManager>().To<NoiseJournal>();
        container.Bind<IPlayerChaseDetector>().To<TestChase>();
        container.Bind<ITimeAdapter>().To<BasicTimeAdapter>();
        container.Bind<ICancellationTokenProvider>().To<MainCancellationTokenProvider>();
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>();
        container.Bind<ISettings>().To<TestSettings>();
    }
};

class SceneSoundsTest : public EngineTest {
protected:
    void LoadScripts(const std::string& roots) {
        // The groups all loop, so a voice once begun goes on counting in Playing and the tests can
        // add up starts without a clip running out. Record alone sets maxDistance; its 20 m are
        // the reach that the ducking test measures against.
        Content::Provide("data/test/script_sounds.yaml", R"(
type: SoundBank
groups:
  Record: {variations: [{clip: sounds/electric_hum.ogg}], loop: true, maxDistance: 20}
  Shout: {variations: [{clip: sounds/electric_hum.ogg}], loop: true}
  Squeal: {variations: [{clip: sounds/electric_hum.ogg}], loop: true}
  Drip: {variations: [{clip: sounds/electric_hum.ogg}], loop: true}
)");
        // No transition is listed, so a lamp found in Sway, the second state, was put there by its
        // script. No curve or state uses Speed; it is there to be written by scripts and read by
        // the test.
        Content::Provide("anim/test_hands.yaml", R"(
type: AnimatorController
parameters: [{name: Speed, type: Float}]
layers:
  - name: Base
    states:
      - {name: Still, clip: {loop: true, length: 4, curves: [{path: Shade, property: position.y, curve: [[0, 0], [4, 0]]}]}}
      - {name: Sway, clip: {loop: true, length: 4, curves: [{path: Shade, property: rotation.z, curve: [[0, -5], [2, 5], [4, -5]]}]}}
)");
        // The player stands at z = 30, beyond the reach of Record, until PlacePlayer moves it.
        // Hands sits below the camera because one script looks for the player's animator there.
        Load(R"(
- {name: Audio, active: false, components: [{MixerAudioProvider: {useMixer: true, musicMixer: audio/mixers#Music}}]}
- {name: Bindings, components: [{SceneScriptBindings: {audio: /Audio, player: /Player#TestPlayer}}, {SoundBanks: {banks: [data/test/script_sounds]}}]}
- name: Player
  position: [0, 1, 30]
  components: [CharacterController, TestPlayerBody, TestPlayer]
  children: [{name: Eyes, components: [Camera, TestPlayerCamera], children: [{name: Hands, components: [{Animator: {controller: anim/test_hands}}]}]}]
)" + roots);
    }
    List<std::pair<NoiseIntensity, Vector3>>& Noises() {
        // This is the service's own list, so clearing it starts a new count.
        return dynamic_cast<NoiseJournal&>(*Resolve<::Tolbarrows::Game::Environment::Noise::INoiseManager>()).noises;
    }
    int Playing(std::string_view group) { return Audio::Voices(group).Count(); }
    // Puts the player on the z axis at height 0, so its distance from an object at the origin is
    // exactly `metresAway`. The one frame lets scripts that look at the distance react to it.
    void PlacePlayer(float metresAway) {
        At("/Player")->SetPosition(Vector3(0, 0, metresAway));
        RunFrames(1);
    }
    Ref<AudioMixer> Music() { return Content::Load<AudioMixer>("audio/mixers#Music"); }
    Ref<Interactable> Use(const std::string& path) { return Get<Interactable>(path); }
};

TEST_F(SceneSoundsTest, DelayedSoundsComeAtTheirPlaceWithTheirNoiseAndTheLidSquealsTheFirstTimeOnly) {
    LoadScripts(R"(
- name: Tube
  components:
    - Interactable
    - PlaySoundInTransformOnInteractWithDelay: {audioName: Shout, noiseIntensity: Medium, delay: 1.5, place: /Mouth}
- {name: Mouth, position: [10, 0, 0]}
- name: Lid
  position: [0, 2, 0]
  components: [Interactable, {PlaySoundOnInteractOnce: {audioName: Squeal, noiseIntensity: Weak, delay: 0.5}}]
)");
    // Detach lets the use run on by itself, so the test can look at 1.4 s and 1.6 s, either side
    // of the 1.5 s delay.
    Detach(Use("/Tube")->Interact({}));
    Run(1.4f);
    EXPECT_TRUE(Noises().Empty());
    EXPECT_EQ(Playing("Shout"), 0);
    Run(0.2f);
    ASSERT_EQ(Noises().Count(), 1);
    EXPECT_EQ(Noises()[0].first, NoiseIntensity::Medium);
    EXPECT_THAT(Noises()[0].second, IsNear(Vector3(10, 0, 0), 1e-4f))
        << "the shout comes out of the boiler room's mouth";
    EXPECT_EQ(Playing("Shout"), 1);

    CancellationSource cut;
    // The use is cancelled right after it began, so it must end within 0.1 s instead of 1.5 s. It
    // still returns true, and its sound and noise come early rather than not at all.
    const Task<bool> cutShort = Use("/Tube")->Interact(cut.Token());
    cut.Cancel();
    EXPECT_TRUE(Await(cutShort, 0.1f));
    EXPECT_EQ(Noises().Count(), 2) << "a cancelled wait still plays its sound";

    Noises().Clear();
    // Taken straight from the object, so that both calls below reach the sound's script without
    // passing through the Interactable.
    const Ref<::Tolbarrows::Game::Interaction::IOnInteract> squeal =
        At("/Lid")->Require<::Tolbarrows::Game::Interaction::IOnInteract>();
    Detach(squeal->DoOnInteract({}));
    Detach(squeal->DoOnInteract({}));
    // The mark for "done" is set when a wait ends, not when it begins: both calls start at 0 s,
    // find it unset and sound at 0.5 s.
    Run(0.6f);
    EXPECT_EQ(Noises().Count(), 2) << "two uses during the first wait both squeal";
    EXPECT_TRUE(Await(Use("/Lid")->Interact({})));
    Run(1);
    EXPECT_EQ(Noises().Count(), 2) << "once done, the lid is silent and quiet";
    // The clip loops, so the first two voices are still there and a further squeal would have made
    // three.
    EXPECT_EQ(Playing("Squeal"), 2);
}

TEST_F(SceneSoundsTest, TheRecordLowersTheMusicByDistanceOnItsOwnLevelAndLeavesItAloneInAChase) {
    LoadScripts(R"(
- name: Gramophone
  components:
    - Interactable
    - PlaySoundInTransformOnInteractWithDelayAndDuckMusic: {audioName: Record, mixerMusicVolumeName: MusicDuckVolume, noiseIntensity: Medium, delay: 1, place: /Gramophone}
)");
    const Ref<AudioMixer> music = Music();
    PlacePlayer(0);
    RunFrames(5);
    // The fallback of -1 makes an unset level fail the comparison instead of reading an empty
    // optional.
    EXPECT_FLOAT_EQ(music->GetFloat("MusicDuckVolume").value_or(-1), 0)
        << "before the first record there is nothing to lower, even on it";
    const std::optional<float> volumeSetting = music->GetFloat("MusicVolume");

    // The use ends once the delay of 1 s is over; from then on the level follows the player's
    // distance.
    EXPECT_TRUE(Await(Use("/Gramophone")->Interact({}), 1.5f));
    struct Case {
        float metres;
        float decibels;
    };
    // The formula turns a share from 0 to 1 into decibels above a floor. A share of 0 leaves
    // 0.0001, which is -80 dB, where a bare logarithm of 0 would have no finite value. A share of
    // 1 gives 1, which is 0 dB. The 0.475 expected at 10 m gives about 0.47505, or -6.47 dB.
    for (const Case& at :
         {Case{0.5f, -80}, Case{1, -80}, Case{10, 20 * std::log10(0.475f * 0.9999f + 0.0001f)}, Case{20, 0}}) {
        PlacePlayer(at.metres);
        // Asserted first, because the next line reads the optional's value without a check.
        ASSERT_TRUE(music->GetFloat("MusicDuckVolume")) << at.metres;
        EXPECT_NEAR(*music->GetFloat("MusicDuckVolume"), at.decibels, 0.01f) << at.metres << " m";
    }
    EXPECT_EQ(music->GetFloat("MusicVolume"), volumeSetting) << "the volume setting's level is left alone";
    PlacePlayer(1);
    // -80 dB is a factor of 0.0001, below the limit of 0.001, so the level reaches the songs and
    // is not merely stored.
    EXPECT_LT(music->Gain("Songs"), 1e-3f) << "the level sits above the songs";

    PlacePlayer(25);
    EXPECT_FLOAT_EQ(*music->GetFloat("MusicDuckVolume"), 0);
    // A level written from outside shows whether the script is still writing. Here -3 survives
    // five frames; in the chase below, -7 is replaced by 0 in the next frame.
    music->SetFloat("MusicDuckVolume", -3);
    RunFrames(5);
    EXPECT_FLOAT_EQ(*music->GetFloat("MusicDuckVolume"), -3) << "past the hearing distance it is put back once";

    PlacePlayer(1);
    // At 1 m the distance alone would give -80 dB, so the 0 that follows comes from the chase, and
    // the end of the chase brings -80 back.
    Resolve<IPlayerChaseDetector>()->OnStartChase();
    RunFrames(1);
    EXPECT_FLOAT_EQ(*music->GetFloat("MusicDuckVolume"), 0);
    music->SetFloat("MusicDuckVolume", -7);
    RunFrames(1);
    EXPECT_FLOAT_EQ(*music->GetFloat("MusicDuckVolume"), 0) << "held at 0 dB in every frame of a chase";
    Resolve<IPlayerChaseDetector>()->OnEndChase();
    RunFrames(1);
    EXPECT_FLOAT_EQ(*music->GetFloat("MusicDuckVolume"), -80);

    // Destroyed while the player is 1 m away and the level is at -80 dB, so the script has to
    // restore 0 as it goes.
    At("/Gramophone")->Destroy();
    RunFrames(2);
    EXPECT_FLOAT_EQ(*music->GetFloat("MusicDuckVolume"), 0) << "a gramophone that goes gives the music back";
    music->ClearFloat("MusicDuckVolume");
}

TEST_F(SceneSoundsTest, ALeakingPipeSoundsOnceForEachBurstOfDrops) {
    // The system does not play by itself and its emission rate is 0, so the only drops are those
    // from Emit.
    LoadScripts(R"(
- name: Pipe
  components:
    - ParticleSystem: {playOnAwake: false, looping: false, emissionRate: 0, startLifetime: 0.5, maxParticles: 50}
    - PlaySoundWithParticles: {audioName: Drip, customTransform: /Floor}
- {name: Floor, position: [0, -1, 0]}
)");
    const Ref<ParticleSystem> drops = Get<ParticleSystem>("/Pipe");
    drops->Emit(10);
    RunFrames(1);
    EXPECT_EQ(Playing("Drip"), 1) << "ten drops in one frame are one sound";
    // Twice the drops' lifetime of 0.5 s, so all ten are gone.
    Run(1);
    EXPECT_EQ(drops->ParticleCount(), 0);
    EXPECT_EQ(Playing("Drip"), 1) << "frames in which drops only die are silent";
    drops->Emit(3);
    RunFrames(1);
    // The first voice still loops, so one more sound for the second burst makes two, although it
    // has three drops.
    EXPECT_EQ(Playing("Drip"), 2);
}

TEST_F(SceneSoundsTest, TheLevelsProbesAreSwappedInAtItsStartWithTheirSavedLight) {
    // The asset's own light differs from the light saved in the scene below, so the test can see
    // which of the two ends up in the probes.
    Content::Provide("data/test_probes.yaml", R"(
Waterworks:
  type: LightProbes
  positions: [[0, 1, 0], [4, 1, 0]]
  bakedProbes: [[[1, 0, 0], 0, 0, 0, 0, 0, 0, 0, 0], [[0, 1, 0], 0, 0, 0, 0, 0, 0, 0, 0]]
)");
    LoadScripts(R"(
- name: Probes
  components:
    - ProbesManager:
        probes: data/test_probes#Waterworks
        baked: [[[2, 1, 0], 0, 0, 0, 0, 0, 0, 0, 0], [[0.5, 0.5, 0.2], [0, 0.1, 0], 0, 0, 0, 0, 0, 0, 0]]
)");
    const Ref<LightProbes> probes = Render::Probes();
    ASSERT_TRUE(probes);
    // The manager makes the loaded asset itself current, not a copy, so the saved light is written
    // into shared content.
    EXPECT_EQ(probes, Content::Load<LightProbes>("data/test_probes#Waterworks"));
    ASSERT_EQ(probes->bakedProbes.Count(), 2);
    EXPECT_EQ(probes->bakedProbes[0].terms[0], Vector3(2, 1, 0)) << "the saved light goes into the scene's probes";
    EXPECT_EQ(probes->bakedProbes[1].terms[1], Vector3(0, 0.1f, 0));
    // The point is the first probe's own position, so the second adds nothing. That probe has only
    // its first term, whose basis function is the constant 0.282095, so any direction gives about
    // (0.564, 0.282, 0).
    EXPECT_THAT(probes->At(Vector3(0, 1, 0), Vector3(0)).Evaluate(Vectors::up),
                IsNear(Vector3(2, 1, 0) * 0.282095f, 1e-4f));

    // This manager has light for one probe while the asset has two. It reports the mismatch and
    // writes nothing, not even the first entry, so the light of the previous scene stays.
    Load(R"(
- name: Mismatched
  components: [{ProbesManager: {probes: data/test_probes#Waterworks, baked: [[[9, 9, 9], 0, 0, 0, 0, 0, 0, 0, 0]]}}]
)");
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("2 probes but the light of 1")));
    EXPECT_EQ(Render::Probes()->bakedProbes[0].terms[0], Vector3(2, 1, 0)) << "a short list changes nothing";
    Render::SetProbes(nullptr);
}

TEST_F(SceneSoundsTest, TheEasterEggSwitchFollowsTheManagersStateAndCountsNoManagerAsOff) {
    LoadScripts(R"(
- name: Eggs
  components: [{EasterEggsManager: {eventToAchieveOnActivateChannel: ChannelOn}}]
- {name: Poster, active: false}
- {name: Portrait}
- name: Switches
  components:
    - CheckYoutuberEnabledOnStart: {youtuberObject: /Poster, enabledStateToSet: true}
    - +CheckYoutuberEnabledOnStart: {youtuberObject: /Portrait, enabledStateToSet: false}
)");
    // enabledStateToSet is the state an object gets while the egg is on; while it is off the
    // object gets the opposite. So the poster, with true, stays hidden and the portrait, with
    // false, stays visible.
    EXPECT_FALSE(At("/Poster")->ActiveSelf());
    EXPECT_TRUE(At("/Portrait")->ActiveSelf());
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("ChannelOn")->Achieve();
    EXPECT_FALSE(At("/Poster")->ActiveSelf()) << "it looks again only when enabled";
    At("/Switches")->SetActive(false);
    At("/Switches")->SetActive(true);
    EXPECT_TRUE(At("/Poster")->ActiveSelf());
    EXPECT_FALSE(At("/Portrait")->ActiveSelf());

    // The egg was on when its manager went, so the switches have to look for the manager anew each
    // time they are enabled and not rely on an earlier answer.
    At("/Eggs")->Destroy();
    RunFrames(1);
    At("/Switches")->SetActive(false);
    At("/Switches")->SetActive(true);
    EXPECT_FALSE(At("/Poster")->ActiveSelf()) << "without a manager the egg is off";
    EXPECT_TRUE(At("/Portrait")->ActiveSelf());
}

TEST_F(SceneSoundsTest, AnimatorsStartOutOfStepAndTakeTheAgentsSpeedOnlyWhileMoving) {
    // Both agents are disabled, so only SetPosition moves these objects. Their set speeds differ,
    // 1.5 and 2.5, which shows whose speed reached which animator.
    LoadScripts(R"(
- name: LampA
  components: [{Animator: {controller: anim/test_hands}}, {RandomizeAnimationTimeOnStart: {animationName: Sway}}]
  children: [{name: Shade}]
- name: LampB
  components: [{Animator: {controller: anim/test_hands}}, {RandomizeAnimationTimeOnStart: {animationName: Sway}}]
  children: [{name: Shade}]
- name: Engineer
  components:
    - {NavMeshAgent: {enabled: false, speed: 1.5}}
    - {Animator: {controller: anim/test_hands}}
    - {UpdateAnimatorParameterValueWithNavmeshagentSpeed: {navMeshAgent: ., animator: ., parameterName: Speed}}
- name: Walker
  components:
    - {NavMeshAgent: {enabled: false, speed: 2.5}}
    - {UpdatePlayerAnimatorParameterValueWithNavmeshagentSpeed: {navMeshAgent: ., parameterName: Speed}}
)");
    const Ref<Animator> a = Get<Animator>("/LampA");
    const Ref<Animator> b = Get<Animator>("/LampB");
    EXPECT_EQ(a->CurrentStateName(), "Sway");
    // The times are shares of the clip, so the limit of 0.0001 is 0.4 ms of its 4 s.
    EXPECT_GT(std::abs(a->NormalizedTime() - b->NormalizedTime()), 1e-4f) << "two lamps do not sway in step";

    const Ref<Animator> engineer = Get<Animator>("/Engineer");
    const Ref<Animator> hands = Get<Animator>("/Player/Eyes/Hands");
    // Neither agent has the speed 9, so reading 0 afterwards proves that the script wrote the
    // parameter.
    engineer->SetFloat("Speed", 9);
    Run(0.25f);
    EXPECT_FLOAT_EQ(engineer->GetFloat("Speed"), 0) << "standing still reads 0";
    // A jump of 1 m within the 0.2 s run would measure as 5 m/s, far from the 1.5 and 2.5
    // expected.
    At("/Engineer")->SetPosition(Vector3(1, 0, 0));
    At("/Walker")->SetPosition(Vector3(0, 0, 1));
    Run(0.2f);
    EXPECT_FLOAT_EQ(engineer->GetFloat("Speed"), 1.5f) << "the agent's speed, not a measured one";
    EXPECT_FLOAT_EQ(hands->GetFloat("Speed"), 2.5f) << "the player's variant finds the animator under the camera";
    // Only 0.5 cm from the last position, under the 1 cm that counts as movement.
    At("/Engineer")->SetPosition(Vector3(1.005f, 0, 0));
    Run(0.2f);
    EXPECT_FLOAT_EQ(engineer->GetFloat("Speed"), 0) << "less than 1 cm an interval is standing still";

    // The scene runs on for a second after the engineer is gone, so an update that outlived its
    // object would have time to fail here.
    At("/Engineer")->Destroy();
    Run(1);
}

} // namespace
} // namespace Testing
