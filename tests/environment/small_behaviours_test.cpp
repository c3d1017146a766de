/*
 * Checks small scene behaviours that play sounds, release bodies, shake objects, cure enemies,
 * colour renderers or act as their object is enabled. Each test loads a short YAML level, sets off
 * the behaviour by enabling an object, achieving an event or calling a trigger listener, and then
 * reads the state of the components. Sounds are not played but noted: an installer in the level
 * puts a recording provider in place of the audio provider, and the fixture resolves it after
 * loading.
 */
#include "ai/api/damage.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "support/level_world.h"

namespace Testing {

/// The 3D sounds asked for, as "name at object", and each stop of an object's sounds.
class HeardSounds final : public Service, public NullAudioProvider {
public:
    std::vector<std::string> heard;
    int stops = 0;

    // Nothing plays, so the caller gets an empty result.
    Shared<IAudioResult> Play3DSoundAtTransform(std::string name, Ref<Transform> transform) override {
        heard.push_back(name + " at " + transform->Name());
        return {};
    }
    Shared<IAudioResult> Play3DSoundFollowingTransform(std::string name, Ref<Transform> transform) override {
        heard.push_back(name + " following " + transform->Name());
        return {};
    }
    void StopAll3DSoundOfTransform(Ref<Transform>) override { ++stops; }
    int Count(const std::string& line) const { return static_cast<int>(std::ranges::count(heard, line)); }
};

class HeardSoundsInstaller final : public Installer {
public:
    COMPONENT(HeardSoundsInstaller, Installer);
    // Replaces the binding of the interface, so behaviours that ask for audio reach the recorder
    // without knowing of it.
    void InstallBindings(Container& container) override { container.Rebind<IAudioProvider>().To<HeardSounds>(); }
};

/// An enemy that counts its cures.
class CurableEnemy final : public Component, public virtual ::Tolbarrows::Game::IA::Enemy::IEnemyCurable {
public:
    COMPONENT(CurableEnemy, Component);
    int cures = 0;
    void Cure() override { ++cures; }
};

namespace {

// Compares the four channels, alpha included, to within 1e-3 each, as blended colours are seldom
// exact. A failure prints the wanted numbers.
MATCHER_P(IsColor, expected,
          "is near " + testing::PrintToString(std::vector<float>{expected.r, expected.g, expected.b, expected.a})) {
    return std::abs(arg.r - expected.r) < 1e-3f && std::abs(arg.g - expected.g) < 1e-3f &&
           std::abs(arg.b - expected.b) < 1e-3f && std::abs(arg.a - expected.a) < 1e-3f;
}

class SmallBehavioursTest : public LevelTest {
protected:
    // The recorder can be resolved only after the load, because the installer that binds it is
    // part of the level. The yaml is appended to a list, so it must consist of top-level list
    // items.
    void LoadWithSounds(const std::string& yaml) {
        LoadLevel("- {name: Sounds, components: [HeardSoundsInstaller]}\n" + yaml);
        sounds = Resolve<IAudioProvider>().As<HeardSounds>();
    }

    Ref<HeardSounds> sounds;
};

TEST_F(SmallBehavioursTest, AnEnablingSoundPlaysOnceByDefaultAndAtEveryEnablingOtherwise) {
    LoadWithSounds(R"(
- {name: Bell, components: [PlaySoundOnEnable: {soundName: Ding}]}
- {name: Chime, components: [PlaySoundOnEnable: {soundName: Dong, justOneTime: false}]}
- {name: Engine, components: [PlaySoundAndFollowOnEnable: {soundName: Chug}]}
)");
    EXPECT_EQ(sounds->Count("Ding at Bell"), 1);
    EXPECT_EQ(sounds->Count("Dong at Chime"), 2) << "enabled and started";
    EXPECT_EQ(sounds->Count("Chug following Engine"), 1);
    // Each object is switched off and on once. The Chime gains one sound and not two, since its
    // start does not come again with a second enabling.
    for (const char* path : {"/Bell", "/Chime", "/Engine"}) {
        At(path)->SetActive(false);
        At(path)->SetActive(true);
    }
    EXPECT_EQ(sounds->stops, 3) << "each disabling stops its object's sounds";
    EXPECT_EQ(sounds->Count("Ding at Bell"), 1);
    EXPECT_EQ(sounds->Count("Dong at Chime"), 3);
    EXPECT_EQ(sounds->Count("Chug following Engine"), 2);
}

TEST_F(SmallBehavioursTest, TriggerSoundsHearOnlyTheirTagAndPlayWithTheirOdds) {
    LoadWithSounds(R"(
- {name: Splash, components: [BoxCollider: {isTrigger: true}, PlaySoundOnTriggerEnter: {otherTag: Player, audioName: Splosh}]}
- {name: Board, components: [BoxCollider: {isTrigger: true}, PlaySoundWithProbabilityOnTriggerEnter: {otherTag: Player, audioName: Creak, probability: 0.5, optionalTransformToPlaySound: /Joist}]}
- {name: Dead, components: [BoxCollider: {isTrigger: true}, PlaySoundWithProbabilityOnTriggerEnter: {otherTag: Player, audioName: Never}]}
- {name: Joist}
- {name: Walker, tag: Player, position: [9, 0, 0], components: [SphereCollider]}
- {name: Cat, tag: Cat, position: [-9, 0, 0], components: [SphereCollider]}
)");
    // Calls the listener directly, without physics, so the number of entries is exact and the
    // colliders may stay where they are.
    const auto enter = [&](const char* volume, const char* who, int times) {
        for (int i = 0; i < times; ++i)
            At(volume)->Find<ITriggerListener>()->OnTriggerEnter(*Get<Collider>(who));
    };
    enter("/Splash", "/Walker", 2);
    enter("/Splash", "/Cat", 2);
    EXPECT_EQ(sounds->Count("Splosh at Splash"), 2);

    enter("/Board", "/Walker", 400);
    enter("/Board", "/Cat", 50);
    // For 400 tries at 0.5 the mean is 200 and the standard deviation is 10, so the margin of 40
    // is four deviations and a chance failure is very rare.
    EXPECT_NEAR(sounds->Count("Creak at Joist"), 200, 40) << "about one step in two, heard at the joist";
    // This volume's probability is not set in the level, so the check rests on the default of 0.
    enter("/Dead", "/Walker", 100);
    EXPECT_EQ(sounds->Count("Never at Dead"), 0) << "probability 0 never plays";
}

TEST_F(SmallBehavioursTest, GravityComesAMomentAfterTheFirstEnablingOnly) {
    // The Bucket loads inactive, so the delay counts from the enabling in the test and not from
    // the load.
    LoadLevel(R"(
- name: Bucket
  active: false
  components: [SphereCollider, Rigidbody: {isKinematic: true, useGravity: false}, UseGravitySecondsAfterEnable: {rb: /Bucket}]
)");
    const Ref<Rigidbody> body = Get<Rigidbody>("/Bucket");
    At("/Bucket")->SetActive(true);
    Run(0.1f);
    EXPECT_TRUE(body->IsKinematic());
    // The body is still held at 0.1 s and free by 0.25 s, which puts the delay between the two.
    Run(0.15f);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(body->UseGravity());

    // Holds the body again by hand, so that a second release after the re-enabling would be
    // noticed. The half second that follows is twice the time the first release was given.
    body->SetKinematic(true);
    At("/Bucket")->SetActive(false);
    At("/Bucket")->SetActive(true);
    Run(0.5f);
    EXPECT_TRUE(body->IsKinematic()) << "done once";
}

TEST_F(SmallBehavioursTest, AChainShakeSharesItsTimeAndShakesOneObjectAfterAnother) {
    LoadLevel(R"(
- {name: Pipe0, position: [0, 0, 0]}
- {name: Pipe1, position: [1, 0, 0]}
- {name: Pipe2, position: [2, 0, 0]}
- {name: Pipe3, position: [3, 0, 0]}
- name: Hall
  components:
    - DoChainShakeOnAchieveCheckableEvent: {checkableEventToCheck: Knock, transformsToShake: [/Pipe0, /Pipe1, /Pipe2, /Pipe3], totalShakeSeconds: 2}
)");
    constexpr int pipes = 4;
    // The first and last frame in which each pipe is off its place, with -1 for one that has not
    // moved yet.
    std::array<int, pipes> first{-1, -1, -1, -1};
    std::array<int, pipes> last{-1, -1, -1, -1};
    Event("Knock")->Achieve();
    // At 60 frames a second this is 2.5 s, which leaves half a second after the chain to catch a
    // shake that runs on.
    for (int frame = 0; frame < 150; ++frame) {
        RunFrames(1);
        for (int i = 0; i < pipes; ++i) {
            // A shaking pipe may pass through its place for a frame. That does no harm, because
            // just the first and the last displaced frame are kept.
            if (glm::distance(At(Format("/Pipe{0}", i))->Position(), Vector3(static_cast<float>(i), 0, 0)) < 1e-4f)
                continue;
            if (first[i] < 0)
                first[i] = frame;
            last[i] = frame;
        }
    }
    for (int i = 0; i < pipes; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(first[i], 0) << "shaken";
        // Two seconds shared by four pipes give each 0.5 s, or 30 frames.
        EXPECT_NEAR(last[i] - first[i], 30, 4) << "for half a second";
        if (i > 0)
            EXPECT_GE(first[i], last[i - 1]) << "after the one before";
    }
    EXPECT_NEAR(last[pipes - 1], 120, 4) << "two seconds in all";
}

TEST_F(SmallBehavioursTest, ParticlesThatReachAnEnemyCureItOnceAHit) {
    LoadLevel(R"(
- name: Spray
  components: [{ParticleSystem: {playOnAwake: false, startSpeed: 8, coneAngle: 0, collision: true}}, ParticleCollisionReceiver]
- {name: Patient, position: [0, 0, 2], components: [BoxCollider: {size: [2, 2, 0.2]}, CurableEnemy]}
- name: Wall
  position: [0, 0, -2]
  components: [BoxCollider: {size: [2, 2, 0.2]}, CurableEnemy, ParticleCollisionReceiver]
)");
    Get<ParticleSystem>("/Spray")->Emit(3);
    // At speed 8 the particles need about a quarter of a second to reach the Patient's near face
    // at 1.9.
    Run(0.5f);
    EXPECT_EQ(Get<CurableEnemy>("/Patient")->cures, 3);
    EXPECT_EQ(Get<CurableEnemy>("/Wall")->cures, 0) << "a receiver that is hit hears the spray, which cures nobody";
}

TEST_F(SmallBehavioursTest, ColoursGoOnTheRenderersOwnMaterialAtOnceOrOverTime) {
    LoadLevel(R"(
- {name: Red, components: [ColorProvider: {color: "#ff0000"}]}
- {name: Door, components: [MeshRenderer]}
- {name: Frame, components: [MeshRenderer]}
- {name: Glow, components: [MeshRenderer]}
- name: Reactions
  components:
    - ChangeColorToMaterialOnAchieveCheckableEvent: {checkableEventToCheck: Paint, changeColorRenderer: /Door, colorToSet: /Red}
    - LerpRendererMaterialColorOnAchieveCheckableEvent: {checkableEventToCheck: Heat, changeColorRenderer: /Glow, colorToSet: /Red, lerpSeconds: 1, mixWithPreviousColor: false}
)");
    // Three renderers share one blue material. The Frame has no reaction of its own, so it shows
    // whether painting the Door changed the shared material instead of the Door's own. The
    // material must be set before Heat, as the fade starts from the colour found then.
    const auto shared = MakeShared<Material>();
    shared->color = Color(0, 0, 1, 1);
    for (const char* path : {"/Door", "/Frame", "/Glow"})
        Get<MeshRenderer>(path)->SetSharedMaterial(shared);

    Event("Paint")->Achieve();
    EXPECT_THAT(Get<MeshRenderer>("/Door")->GetMaterial()->color, IsColor(Color(1, 0, 0, 1)));
    EXPECT_THAT(Get<MeshRenderer>("/Frame")->SharedMaterial()->color, IsColor(Color(0, 0, 1, 1)))
        << "the shared material keeps its colour";

    Event("Heat")->Achieve();
    Run(0.5f);
    const Color halfway = Get<MeshRenderer>("/Glow")->GetMaterial()->color;
    // The bounds are wide because the ease decides how far along the colour is at half time. The
    // sum of red and blue does not depend on it: on a straight line from blue to red, one gains
    // what the other loses.
    EXPECT_GT(halfway.r, 0.3f) << "on its way, along the default ease";
    EXPECT_LT(halfway.r, 0.9f);
    EXPECT_NEAR(halfway.r + halfway.b, 1, 1e-3f) << "without mixing, from blue straight to red";
    Run(0.6f);
    EXPECT_THAT(Get<MeshRenderer>("/Glow")->GetMaterial()->color, IsColor(Color(1, 0, 0, 1)));
}

TEST_F(SmallBehavioursTest, LifeCycleOneJobsActWhenTheirObjectStartsOrIsEnabled) {
    LoadLevel(R"(
- {name: Marker, position: [4, 1, 2], rotation: [0, 90, 0]}
- {name: Cot, components: [SetRandomTransformOnStart: {objectToChangePosition: /Cot, positions: [/Marker]}]}
- name: Lamp
  components:
    - Animator: {controller: {parameters: [{name: Swing, type: Bool}], layers: [{name: Base, states: [{name: Still}]}]}}
    - SpeedAnimator: {animator: ., speed: 0.5}
    - SetAnimatorParameterOnEnable: {animator: ., parameterName: Swing}
- name: Steam
  active: false
  components: [ParticleSystem: {playOnAwake: false}, PlayParticlesOnEnableObject, ParticlesSystemOnEnable: {ps: /Steam}]
- name: Shelf
  position: [0, 2, 0]
  children: [{name: Jar, position: [1, 0, 0], active: false, components: [SetNullParentOnEnable]}]
)");
    EXPECT_THAT(At("/Cot")->Position(), IsNear(Vector3(4, 1, 2), 1e-5f)) << "a single position is always taken";
    EXPECT_NEAR(At("/Cot")->EulerAngles().y, 90, 1e-3f);
    EXPECT_FLOAT_EQ(Get<Animator>("/Lamp")->speed, 0.5f);
    EXPECT_TRUE(Get<Animator>("/Lamp")->GetBool("Swing"));

    // The particle system does not play on awake, so emission here comes from the enabling
    // behaviours.
    At("/Steam")->SetActive(true);
    EXPECT_TRUE(Get<ParticleSystem>("/Steam")->IsEmitting());

    At("/Shelf/Jar")->SetActive(true);
    // Once it has no parent the Jar is found under a new path. Its local (1, 0, 0) below a Shelf
    // at height 2 was (1, 2, 0) in the world, and leaving the parent must keep that.
    const Ref<SceneObject> jar = Scenes::FindObject("/Jar");
    ASSERT_TRUE(jar) << "at the root";
    EXPECT_THAT(jar->Position(), IsNear(Vector3(1, 2, 0), 1e-5f)) << "where it stood";
}

} // namespace
} // namespace Testing
