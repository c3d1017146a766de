/*
 * Checks two ways of taking the Warden out of play without killing him: a kennel that captures and
 * a bowl that cures. A capture starts with a direct TryCapture, which takes what stands within the
 * radius, after which the effect components act on the gate, the lever and the dog. The cure
 * starts from physics, when the Warden is moved into the bowl's trigger. In both fixtures the
 * killable and the animator are initialised after loading and before a test moves him.
 */
#include "ai/abilities/sight.h"
#include "ai/abilities/walker.h"
#include "ai/attacks/catchers.h"
#include "ai/damage/capture.h"
#include "ai/damage/cure.h"
#include "ai/damage/killable.h"
#include "ai/support/kennel_world.h"
#include "interaction/api/interactable_component.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::IA::Enemy::Abilities;
using Tolbarrows::Data::DifficultyMode;

/// A kennel whose gate takes what stands within 1.2 m of it into its pen, and tries again a second later; the Warden
/// stands for the dog. A stray, a bare capturable, waits outside.
const std::string kennelYaml = yardYaml + R"(
- name: Kennel
  position: [0, 0.5, 0]
  components:
    - RadiusCapturer: {radiusMeters: 1.2}
    - MoveCapturableEnemyToPositionOnCapture: {transformWhereMove: /Pen}
    - PlaySoundOnCapture: {audioName: GateSlam}
    - SetNullParentOnCapture: {objToSetNullParent: Latch}
    - DisableInteractableOnCapture: {interactable: /Lever}
    - TrySecondCaptureOnCapture
  children: [{name: Latch, position: [0.5, 0.5, 0]}]
- name: OtherKennel
  position: [0, 0.5, 0]
  components: [{RadiusCapturer: {radiusMeters: 1.2}}, {PlaySoundOnCapture: {audioName: OtherSlam}}]
- {name: Pen, position: [6, 0, 6]}
- {name: Lever, position: [-2, 1, 0], components: [Interactable]}
- name: Warden
  template: enemies/warden
  position: [0, 0, 4]
  components: [Capturable, {StopEnemySeePlayerOnCapture: {seeTargetAbility: .}}, {StopEnemyPlayerCatcherOnCapture: {enemyPlayerCatcher: .}}]
- name: Stray
  position: [0, 0.5, 8]
  components: [{BoxCollider: {size: [0.4, 0.4, 0.4]}}, Capturable]
)" + PlayerYaml({0, 0, -10});

class KennelTest : public EngineTest {
protected:
    void SetUp() override {
        Load(kennelYaml);
        kennel = Get<RadiusCapturer>("/Kennel");
        // Subscribed before any try, so the list holds every capture of this kennel in order,
        // those of the retry included.
        kennel->OnCaptureCapturable.Subscribe(&listener,
                                              [this](const Ref<Capturable>& taken) { captures.push_back(taken); });
        Get<KillableEnemy>("/Warden")->Init({});
        Get<EnemyAnimatorAbility>("/Warden")->Init(Get<EnemyWalkerNavigation>("/Warden"));
    }
    // Adds up the sounds of both kennels, so one number shows that neither the first slammed again
    // nor the second slammed at all.
    int Slams() {
        const auto& played = Resolve<IAudioProvider>().As<RecordingAudio>()->played;
        return static_cast<int>(std::ranges::count(played, std::string("GateSlam")) +
                                std::ranges::count(played, std::string("OtherSlam")));
    }

    Ref<RadiusCapturer> kennel;
    std::vector<Ref<Capturable>> captures;
};

TEST_F(KennelTest, AnEmptyRadiusTakesNothingAndTellsNothing) {
    kennel->TryCapture();
    // Runs past the retry that would come a second after a try, so a late capture would be noticed
    // too.
    Run(1.5f);
    EXPECT_TRUE(captures.empty());
    EXPECT_FALSE(kennel->CaptureDone());
    EXPECT_EQ(Slams(), 0);
    EXPECT_TRUE(Get<Interactable>("/Lever")->Enabled());
}

TEST_F(KennelTest, TheGatePensTheDogWithItsEffectsOnceAndItCanNoLongerSeeOrCatch) {
    // The kennel's centre is at height 0.5, so his feet are sqrt(0.64 + 0.25), about 0.94 m, from
    // it and within the 1.2 m. From his starting place at z = 4 he is out of reach.
    At("/Warden")->SetPosition({0.8f, 0, 0});
    RunFrames(2);
    kennel->TryCapture();
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_TRUE(kennel->CaptureDone());
    EXPECT_TRUE(Get<Capturable>("/Warden")->Captured());
    EXPECT_THAT(Maths::Flattened(At("/Warden")->Position()), IsNear(At("/Pen")->Position(), 0.05f));
    EXPECT_EQ(Slams(), 1);
    EXPECT_FALSE(At("/Latch")->Parent()) << "the latch falls free";
    // The latch keeps its place in the world when it loses its parent: (0, 0.5, 0) of the kennel
    // plus its own (0.5, 0.5, 0) gives (0.5, 1, 0). It is now found at the root.
    EXPECT_THAT(At("/Latch")->Position(), IsNear(Vector3(0.5f, 1, 0), 1e-4f));
    EXPECT_FALSE(Get<Interactable>("/Lever")->Enabled());
    EXPECT_FALSE(Get<SeeTargetAbility>("/Warden")->IsEnabled());
    EXPECT_FALSE(Get<EnemyPlayerCatcher>("/Warden")->IsEnabled());

    // Both kennels stand at the same point, so he is in reach of the second one again. Only his
    // being captured already can make it refuse him.
    At("/Warden")->SetPosition({0.8f, 0, 0});
    RunFrames(2);
    Get<RadiusCapturer>("/OtherKennel")->TryCapture();
    EXPECT_FALSE(Get<RadiusCapturer>("/OtherKennel")->CaptureDone()) << "taken already by the first";
    EXPECT_EQ(Slams(), 1);
    // The reset clears the kennel's own flag and leaves the one on the Capturable set.
    kennel->DOReset();
    EXPECT_FALSE(kennel->CaptureDone());
    EXPECT_TRUE(Get<Capturable>("/Warden")->Captured()) << "a capture is final";
}

TEST_F(KennelTest, WhatComesInWithinASecondIsTakenByTheSecondTryAndAnEmptyRetryStopsTrying) {
    At("/Warden")->SetPosition({0.8f, 0, 0});
    RunFrames(2);
    kennel->TryCapture();
    ASSERT_EQ(captures.size(), 1u);
    Run(0.5f);
    // Put in place half a second after the first try and 0.9 m from the centre. The next 0.6 s
    // bring the total to 1.1 s, just past the retry, and nobody calls TryCapture again.
    At("/Stray")->SetPosition({0, 0.5f, -0.9f});
    Run(0.6f);
    ASSERT_EQ(captures.size(), 2u);
    EXPECT_EQ(captures[1], Get<Capturable>("/Stray"));
    // He stands in the radius but is already captured, so the stray's retry finds nobody new. The
    // 3 s leave room for several further tries if they had gone on.
    At("/Warden")->SetPosition({0.8f, 0, 0});
    Run(3);
    EXPECT_EQ(captures.size(), 2u) << "nobody new at the stray's retry, so no more";
}

/// The Warden comes to a bowl that cures: in his place comes a calm double.
const std::string bowlYaml = yardYaml + R"(
- name: Bowl
  position: [0, 0.5, 0]
  components: [{BoxCollider: {isTrigger: true, size: [1, 1, 1]}}, CureEnemyOnTriggerEnter]
- name: Warden
  template: enemies/warden
  position: [0, 0, 4]
  components: [{EnemyCurableReplace: {prefabToReplace: /CalmTemplate, cureAudioName: Sigh}}]
- {name: CalmTemplate, position: [20, 0, 20], template: enemies/warden}
)" + PlayerYaml({0, 0, -10});

class CureTest : public EngineTest {
protected:
    void SetUp() override {
        Load(bowlYaml);
        Get<KillableEnemy>("/Warden")->Init({});
        Get<EnemyAnimatorAbility>("/Warden")->Init(Get<EnemyWalkerNavigation>("/Warden"));
    }
    // A double keeps the template's name and appears as a root, so the template itself must be
    // left out of the match.
    List<Ref<SceneObject>> Calm() {
        List<Ref<SceneObject>> found;
        for (const Ref<SceneObject>& root : Scenes::AllRoots())
            if (root->Name() == "CalmTemplate" && root != At("/CalmTemplate"))
                found.Add(root);
        return found;
    }
};

TEST_F(CureTest, TheBowlCuresOnceAfterTheShrinkWithNoDeath) {
    int deaths = 0;
    // Counts the death event apart from IsAlive, because a cure makes him not alive without
    // telling anyone that he was killed.
    Get<KillableEnemy>("/Warden")->OnBeKilled.Subscribe(&listener, [&] { ++deaths; });
    const Ref<SceneObject> warden = At("/Warden");
    warden->SetPosition({0, 0, 0});
    RunFrames(3);
    EXPECT_FALSE(Get<KillableEnemy>("/Warden")->IsAlive()) << "no longer alive for anyone who asks";
    EXPECT_TRUE(Calm().Empty()) << "it shrinks first";
    Run(0.1f);
    EXPECT_TRUE(Calm().Empty());
    EXPECT_TRUE(warden->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return !Calm().Empty(); }, 0.2f));
    // He is switched off and not destroyed, so his component can still be called below to try a
    // second cure.
    EXPECT_FALSE(warden->ActiveSelf()) << "gone in the same step";
    EXPECT_THAT(Maths::Flattened(Calm()[0]->Position()), IsNear(Vector3(0, 0, 0), 0.05f));
    Run(0.5f);
    EXPECT_THAT(Calm()[0]->LocalScale(), IsNear(Vector3(1), 1e-3f)) << "the punch settles";

    Get<EnemyCurableReplace>("/Warden")->Cure();
    Run(1);
    EXPECT_EQ(Calm().Count(), 1);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(std::ranges::count(Resolve<IAudioProvider>().As<RecordingAudio>()->played, std::string("Sigh")), 1);
}

} // namespace
} // namespace Testing
