/*
 * Loads small levels from YAML text, uses the objects in them and checks what the reactions did to
 * the scene, the sounds and the events. The fixture builds on ItemsTest, whose LoadLevel also
 * brings in the player, the hands and the recording services, so lookups by path come after it.
 * UseNow goes through Interactable::Interact and needs no aiming; the playable test calls
 * DoOnInteract itself, because it needs the task and a cancellation token. Results are read from
 * the live objects, from Played and from Achieved.
 */
#include "interaction/api/interactable_component.h"
#include "interaction/reactions/scene_object_reactions.h"
#include "interaction/support/items_world.h"
#include "platform/physics/rigidbody.h"

namespace Testing {

/// A look that counts its swaps, as an item whose mesh can be replaced.
class CountingLook final : public Component, public virtual ::Tolbarrows::Game::Items::IReplaceable {
public:
    // Restore leaves this count alone, so it is the total of replacements since the level was
    // loaded.
    int replaced = 0;
    COMPONENT(CountingLook, Component);
    void Replace() override { ++replaced; }
    void Restore() override {}
};

namespace {

using namespace Tolbarrows::Game::Interaction;

class SceneObjectReactionsTest : public ItemsTest {
protected:
    // Hides the Use() of ItemsTest, which works on what the player aims at. Here the object is
    // named by its path, so its position and collider don't matter.
    Task<bool> Use(const std::string& path) const { return Get<Interactable>(path)->Interact({}); }
    // Waits for the use to end, so the checks after it see its result. A refused use is reported,
    // but the test goes on.
    void UseNow(const std::string& path) { EXPECT_TRUE(Await(Use(path))); }
};

TEST_F(SceneObjectReactionsTest, SwitchesFollowTheObjectsOwnFlagOrItsPlaceInTheHierarchy) {
    LoadLevel(R"(
- name: Shut
  active: false
  children: [{name: Lamp, active: false}]
- name: Lever
  components:
    - Interactable
    - ActiveObjectOnInteract: {objectToActive: /Shut/Lamp}
- name: Switch
  components:
    - Interactable
    - ActiveObjectsOnInteract: {objectsToActive: [/Shut/Lamp]}
)");
    const Ref<SceneObject> lamp = At("/Shut/Lamp");
    // The parent Shut is inactive, so the lamp stays inactive in the hierarchy even with its own
    // flag on. A lever that judged by the lamp's own flag would give on, off, on and fail at the
    // second use.
    for (int use = 0; use < 3; ++use) {
        UseNow("/Lever");
        EXPECT_TRUE(lamp->ActiveSelf()) << "the lamp never becomes active in the hierarchy, so it is only switched on";
    }
    // This reaction judges by the lamp's own flag, which the lever left on, so the same lamp is
    // now switched off.
    UseNow("/Switch");
    EXPECT_FALSE(lamp->ActiveSelf()) << "its own flag was on";
}

TEST_F(SceneObjectReactionsTest, TheChanceCountsTheDrawOfItsPercentageAndNeverSwitchesOff) {
    LoadLevel(R"(
- {name: Vane, active: false}
- name: Sure
  components: [Interactable, ActiveObjectWithProbabilityOnInteract: {objectToActive: /Vane, percentOfProb: 99}]
- name: Rare
  components: [Interactable, ActiveObjectWithProbabilityOnInteract: {objectToActive: /Vane, percentOfProb: -1}]
)");
    const Ref<SceneObject> vane = At("/Vane");
    // The outcome depends on a random draw, so one round would prove little. Over forty rounds 99
    // has to succeed each time and -1 has to fail each time.
    for (int use = 0; use < 40; ++use) {
        vane->SetActive(false);
        UseNow("/Sure");
        ASSERT_TRUE(vane->ActiveSelf());
        // The vane is active here: a failed draw must not switch it off, and the successful one
        // after it must not toggle it. The next assertion covers both.
        UseNow("/Rare");
        UseNow("/Sure");
        ASSERT_TRUE(vane->ActiveSelf()) << "an active object stays active";
        // Switched off again so that the failing draw is also tried on an inactive object, where a
        // wrong success would show.
        vane->SetActive(false);
        UseNow("/Rare");
        ASSERT_FALSE(vane->ActiveSelf());
    }
}

TEST_F(SceneObjectReactionsTest, APairSwapsOnceUntilRestoredAndSoundsOnlyWhenItSwaps) {
    LoadLevel(R"(
- {name: Dark}
- {name: Lit, active: false}
- name: FuseBox
  components:
    - Interactable
    - SwitchBetweenObjectsOnInteract: {objectActiveOnBegin: /Dark, objectUnactiveOnBegin: /Lit, soundOnInteract: Hum}
)");
    UseNow("/FuseBox");
    // The pair is already swapped, so this use changes nothing and adds no second Hum to the
    // recorded sounds.
    UseNow("/FuseBox");
    EXPECT_TRUE(At("/Lit")->ActiveSelf());
    EXPECT_FALSE(At("/Dark")->ActiveSelf());
    EXPECT_EQ(Played(), std::vector<std::string>{"Hum"});
    // Restoring puts the pair back and allows the next swap. It makes no sound itself: the list
    // below holds two entries, one for each real swap.
    Get<::Tolbarrows::Game::Puzzles::IRestorer>("/FuseBox")->Restore();
    EXPECT_TRUE(At("/Dark")->ActiveSelf());
    UseNow("/FuseBox");
    EXPECT_EQ(Played(), (std::vector<std::string>{"Hum", "Hum"}));
}

TEST_F(SceneObjectReactionsTest, PlanksBreakOffOnceWithOneImpulse) {
    LoadLevel(R"(
- name: Chest
  components:
    - Interactable
    - BreakObjectOnInteract: {piecesParent: /Chest/Planks, pieces: [/Chest/Planks/Plank, /Chest/Planks/Nail], forceToApply: [0, 0, 3]}
  children:
    - name: Planks
      active: false
      position: [5, 3, 5]
      children:
        - {name: Plank, components: [{Rigidbody: {mass: 1.5, isKinematic: true, useGravity: false}}, BoxCollider]}
        - {name: Nail}
)");
    // The pieces start under an inactive parent, so breaking has to switch Planks on as well as
    // free the bodies. Nail has no Rigidbody, so a piece without one must not stop the use.
    UseNow("/Chest");
    const Ref<Rigidbody> plank = Get<Rigidbody>("/Chest/Planks/Plank");
    EXPECT_TRUE(At("/Chest/Planks")->ActiveSelf());
    EXPECT_FALSE(plank->IsKinematic());
    // An impulse of 3 on a mass of 1.5 gives a speed of 3 / 1.5 = 2 along z. Gravity is off for
    // the plank, so nothing is added downwards.
    EXPECT_THAT(plank->Velocity(), IsNear(Vector3(0, 0, 2), 0.01));
    // A second impulse would bring the speed to about 4. The frame that follows gives such an
    // impulse time to show in the velocity.
    UseNow("/Chest");
    RunFrames(1);
    EXPECT_THAT(plank->Velocity(), IsNear(Vector3(0, 0, 2), 0.05));
}

TEST_F(SceneObjectReactionsTest, CopiesJoinTheLevelEvenWhenTheUseComesFromOutsideIt) {
    // Gives the copies a second scene in which they could wrongly land.
    const Ref<Scene> launcher = Load("- {name: Launcher}", "Launcher");
    LoadLevel(R"(
- {name: Pebble, active: false, position: [9, 9, 9]}
- {name: Spot, position: [3, 1, 0], rotation: [0, 90, 0]}
- name: Sling
  components:
    - Interactable
    - InstantiateOnInteract: {gameObjectToInstantiate: /Pebble, transformWhereInstantiate: /Spot}
- {name: Cup, position: [0, 1, 2], components: [{Rigidbody: {isKinematic: true, useGravity: false}}]}
- {name: Saucer, active: false}
- name: Shelf
  components:
    - Interactable
    - CopyAndThrowActiveObjectOnInteract: {objetcsToThrow: [/Cup, /Saucer], force: 50}
)");
    const Ref<Scene> level = At("/Sling")->GetScene();
    // Without two different scenes the scene comparisons below would prove nothing.
    ASSERT_NE(level.Get(), launcher.Get());
    std::vector<Vector3> seen;
    Ref<SceneObject> made;
    // Subscribed before the use, since the event is raised during it. The position is stored by
    // value, because the copy is moved to Spot after the listeners have run; the reference is kept
    // to read the final place.
    Get<::Tolbarrows::Game::Spawn::ITolbarrowsInstantiator>("/Sling")->OnInstantiate.Subscribe(
        &listener, [&](const Ref<SceneObject>& copy) {
            seen.push_back(copy->Position());
            made = copy;
        });
    UseNow("/Sling");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetScene().Get(), level.Get());
    EXPECT_THAT(seen.at(0), IsNear(Vector3(9, 9, 9), 0.001)) << "listeners see the template's pose";
    EXPECT_THAT(made->Position(), IsNear(Vector3(3, 1, 0), 0.001));

    UseNow("/Shelf");
    const auto& copies = Get<::Tolbarrows::Game::Environment::CopyAndThrowActiveObjectOnInteract>("/Shelf")->Copies();
    ASSERT_EQ(copies.Count(), 1) << "the inactive saucer is not copied";
    // Held by its own reference, not through the component's list, so that it can still be tested
    // after the level has ended.
    const Ref<SceneObject> thrown = copies[0];
    EXPECT_EQ(thrown->GetScene().Get(), level.Get());
    // The thrown copy takes the place of the original, which is switched off.
    EXPECT_FALSE(At("/Cup")->ActiveSelf());
    Run(0.3f);
    // The shelf is not rotated, so its forward axis is +z. The cup stood at z = 2, and the copy
    // has to be more than 0.05 beyond that after 0.3 seconds.
    EXPECT_GT(thrown->Position().z, 2.05f) << "thrown along the shelf's forward axis";
    // Ending the level removes the thrown copies. The reference turns false once its object is
    // destroyed, and two frames are left for that.
    Resolve<IGameRestarter>()->EndLevel();
    RunFrames(2);
    EXPECT_FALSE(thrown);
}

TEST_F(SceneObjectReactionsTest, TweensRestartFromTheirStartAndTheStaticMarkIsCleared) {
    LoadLevel(R"(
- name: Gauge
  static: true
  position: [0, 1, 0]
  components:
    - Interactable
    - TweenAnimation: {kind: LocalMove, endValue: [0, 2, 0], duration: 1, ease: Linear, autoPlay: false}
    - PlayTweensOnInteract
    - SetNotStaticOnInteract
)");
    const Ref<SceneObject> gauge = At("/Gauge");
    EXPECT_TRUE(gauge->IsStatic());
    UseNow("/Gauge");
    EXPECT_FALSE(gauge->IsStatic());
    // Longer than the tween's duration of 1, so the move has ended at its end value.
    Run(1.2f);
    EXPECT_THAT(gauge->LocalPosition(), IsNear(Vector3(0, 2, 0), 0.001));
    UseNow("/Gauge");
    // Half of a linear move from y = 1 to y = 2 gives 1 + 0.5 * 1 = 1.5. A tween that went on from
    // where it stopped would stay at 2. The tolerance leaves room for the length of a frame.
    Run(0.5f);
    EXPECT_THAT(gauge->LocalPosition(), IsNear(Vector3(0, 1.5f, 0), 0.05)) << "half way from the start, not the end";
}

TEST_F(SceneObjectReactionsTest, AColourIsGivenToTheRenderersOwnMaterialAndAHealedLookIsAddedOnce) {
    // Provided before the level is loaded, because the renderers name these materials by path.
    // Both objects share Glass, so a colour written to the shared material would reach the patient
    // too.
    Content::Provide("data/test_lamp_glass.yaml",
                     "Glass: {type: Material, color: \"#ffffff\"}\nHealed: {type: Material, color: \"#00ff00\"}\n");
    LoadLevel(R"(
- name: Lamp
  components:
    - MeshRenderer: {materials: [data/test_lamp_glass#Glass]}
    - Interactable
    - AddColorToMaterialOnInteract: {addColorRenderer: ., addColor: "#ff0000"}
- name: Patient
  components:
    - MeshRenderer: {materials: [data/test_lamp_glass#Glass]}
    - Interactable
    - HealVFXOnInteract: {healedMaterial: data/test_lamp_glass#Healed, healedParticles: Glow, renderer: .}
  children:
    - {name: Glow, active: false, components: [ParticleSystem: {playOnAwake: false, looping: false}]}
)");
    const Ref<MeshRenderer> lamp = Get<MeshRenderer>("/Lamp");
    // Taken before the use, while the renderer still has the shared material; later it could be
    // the renderer's own.
    const Ref<Material> shared = lamp->SharedMaterial();
    UseNow("/Lamp");
    EXPECT_EQ(shared->color, Colors::white) << "the shared material keeps its colour";
    EXPECT_EQ(lamp->GetMaterial()->color, Color(1, 0, 0, 1));

    for (int use = 0; use < 3; ++use)
        UseNow("/Patient");
    // Glass and one Healed. Adding the look on each of the three uses would give four materials.
    EXPECT_EQ(Get<MeshRenderer>("/Patient")->SharedMaterials().Count(), 2);
    EXPECT_TRUE(At("/Patient/Glow")->ActiveSelf());
    // playOnAwake is off, so switching Glow on is not enough: the reaction has to start the
    // particles.
    EXPECT_TRUE(Get<ParticleSystem>("/Patient/Glow")->IsEmitting());
}

TEST_F(SceneObjectReactionsTest, APlayableRunsItsWholeLengthWhateverCancelsTheUseThenAchievesAndPutsItAway) {
    Content::Provide("anim/test_reel.yaml", "type: Sequence\nduration: 2\ntracks: []\n");
    LoadLevel(R"(
- name: Reel
  active: false
  components: [{SequenceDirector: {sequence: anim/test_reel}}]
- name: Projector
  components:
    - Interactable
    - PlayPlayableOnInteract: {cutsceneAnimation: /Reel, eventToAchieveOnFinishPlayable: ReelShown, disableCutSceneOnFinish: true}
- name: Kept
  components:
    - Interactable
    - PlayPlayableOnInteract: {cutsceneAnimation: /Reel}
)");
    const Ref<SequenceDirector> reel = Get<SequenceDirector>("/Reel");
    CancellationSource cancel;
    // The task is kept and not awaited, so that the test can step through the two seconds of the
    // sequence and cancel in between.
    const Task<> show = Get<PlayPlayableOnInteract>("/Projector")->DoOnInteract(cancel.Token());
    RunFrames(2);
    EXPECT_TRUE(reel->Owner().ActiveSelf()) << "an inactive sequence is switched on to play";
    EXPECT_TRUE(reel->IsPlaying());
    cancel.Cancel();
    // Together with the two frames before, this stays short of the duration of 2; the further 0.4
    // goes past it, to at least 2.1.
    Run(1.7f);
    EXPECT_FALSE(show.IsCompleted()) << "a cancellation does not shorten it";
    EXPECT_FALSE(Achieved("ReelShown"));
    Run(0.4f);
    EXPECT_TRUE(show.IsCompleted());
    EXPECT_TRUE(Achieved("ReelShown"));
    EXPECT_FALSE(reel->Owner().ActiveSelf());

    // Without the flag the sequence stays, and a second use plays it again from its start.
    Await(Get<PlayPlayableOnInteract>("/Kept")->DoOnInteract({}));
    // Kept names no event and does not ask for the sequence to be disabled, so the reel that it
    // switched on is still active at the end.
    EXPECT_TRUE(reel->Owner().ActiveSelf());
}

TEST_F(SceneObjectReactionsTest, AMeshIsReplacedOnTheHeldItemOnANamedObjectOrAtAnEvent) {
    LoadLevel(R"(
- name: Lamp
  layer: Items
  position: [0, 1, 0.6]
  components:
    - Rigidbody
    - BoxCollider: {size: 0.1}
    - Selectable
    - Interactable
    - Grabbable: {itemAsset: {type: ItemDataAsset, itemName: Lamp}}
    - CountingLook
  children: [{name: GrabTransform}]
- {name: Sign, components: [CountingLook]}
- {name: Plain}
- name: Hand
  components: [Interactable, ReplaceMeshOnInteract]
- name: Board
  components: [Interactable, {ReplaceMeshOnObjectOnInteract: {target: /Sign}}]
- name: Nothing
  components: [Interactable, {ReplaceMeshOnObjectOnInteract: {target: /Plain}}]
- name: Dawn
  components: [{ReplaceMeshOnAchieveCheckableEvent: {target: /Sign, eventToCheckName: Dawn}}]
)");
    const Ref<CountingLook> lamp = Get<CountingLook>("/Lamp");
    const Ref<CountingLook> sign = Get<CountingLook>("/Sign");
    UseNow("/Hand");
    EXPECT_EQ(lamp->replaced, 0) << "nothing in the hand, nothing replaced";
    // Grabbed through the grabber directly, so the test needs no aiming at the lamp.
    Await(grabber->GrabItem(Get<::Tolbarrows::Game::Interaction::IGrabbable>("/Lamp"), {}));
    ASSERT_TRUE(grabber->CarryingItem());
    UseNow("/Hand");
    EXPECT_EQ(lamp->replaced, 1);
    UseNow("/Board");
    // Plain has nothing that can be replaced. The use still has to succeed, and the sign's count
    // must stay at the one replacement made by the board.
    UseNow("/Nothing");
    EXPECT_EQ(sign->replaced, 1);
    // Dawn has no Interactable: achieving the event is what replaces the sign's mesh, with no
    // frame in between.
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("Dawn")->Achieve();
    EXPECT_EQ(sign->replaced, 2);
    // The lamp is still in the hand, so this shows that reactions with a named target leave the
    // held item alone.
    EXPECT_EQ(lamp->replaced, 1);
}

} // namespace
} // namespace Testing
