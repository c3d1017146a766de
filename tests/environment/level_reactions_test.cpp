/*
 * Checks how scene components react to named events, to level starts and ends, and to being
 * enabled, by switching, moving, pushing or destroying objects. Tests raise events through the
 * fixture's Achieve and Fail and then read active states, colliders, positions or velocities.
 * Where the number or order of notifications matters, they read the log, since the final state
 * would not show it. Delayed reactions and destruction need time or a frame before they can be
 * checked, while plain switches are checked right after the event.
 */
#include "interaction/api/interactable_component.h"
#include "platform/animation/sequence.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/content_node.h"
#include "player/api/hands.h"
#include "support/level_world.h"

namespace Testing {

/// An interaction marker that only has its zone's collider.
class LevelTestMarker final : public Component, public virtual IInteractableHUD {
    // Filled from the level text with the marker's own sphere. Collider returns it, which is how
    // code that knows only the interface can reach it and switch it together with the lever.
    Ref<::Engine::Collider> col;

public:
    COMPONENT(LevelTestMarker, Component, FIELD(col));
    bool Enabled() const override { return true; }
    void SetEnabled(bool) override {}
    bool NeedsInteractable() const override { return true; }
    void SetNeedsInteractable(bool) override {}
    Ref<Sprite> Icon() const override { return {}; }
    Ref<::Engine::Transform> Transform() const override { return &Owner(); }
    Ref<::Engine::Collider> Collider() const override { return col; }
    Ref<IHUD> Hud() const override { return {}; }
    Ref<ISelectable> Selectable() const override { return {}; }
    void SetHUD(Ref<IHUD>) override {}
    void ForceEnterInteractionZone() override {}
    void ForceExitInteractionZone() override {}
};

namespace {

class LevelReactionsTest : public LevelTest {
protected:
    void Achieve(const std::string& name) { Event(name)->Achieve(); }
    void Fail(const std::string& name) { Event(name)->Fail(); }
    bool Shown(const std::string& path) { return At(path)->ActiveSelf(); }
};

TEST_F(LevelReactionsTest, ObjectSwitchesReactToEveryNotification) {
    // Board carries two components of each type, the second written with a leading plus sign, so
    // the default and the changed option can be compared side by side.
    LoadLevel(R"(
- {name: Bulb, active: false}
- {name: Fuse}
- {name: Sign, active: false}
- {name: Spare, active: false}
- name: Board
  components:
    - ActiveObjectsOnAchieveCheckableEvent: {objectsToActive: [/Bulb, /Fuse], eventToCheckName: Flick}
    - +ActiveObjectsOnAchieveCheckableEvent: {objectsToActive: [/Spare], eventToCheckName: Flick, disactiveIfActived: false}
    - SwitchSceneObjectOnAchieveOrFailCheckableEvent: {eventToCheckName: Toggle, objectToSwitchActiveState: /Sign, alwaysSwitchActiveState: true}
    - +SwitchSceneObjectOnAchieveOrFailCheckableEvent: {eventToCheckName: Power, objectToSwitchActiveState: /Sign}
)");
    // Each achieve flips the listed objects one by one and not as a group: Bulb goes on and off
    // while Fuse goes off and on. Spare's component has disactiveIfActived: false, so it can only
    // show.
    Achieve("Flick");
    EXPECT_TRUE(Shown("/Bulb"));
    EXPECT_FALSE(Shown("/Fuse")) << "a shown object is hidden";
    Achieve("Flick");
    EXPECT_FALSE(Shown("/Bulb"));
    EXPECT_TRUE(Shown("/Fuse"));
    EXPECT_TRUE(Shown("/Spare")) << "without the option a second achieve changes nothing";

    // Sign starts hidden, so one achieve and one fail, each flipping it, bring it back to hidden.
    Achieve("Toggle");
    Fail("Toggle");
    EXPECT_FALSE(Shown("/Sign")) << "toggled there and back";
    // Two achieves tell setting from flipping: a flip would leave Sign hidden after the second.
    Achieve("Power");
    Achieve("Power");
    EXPECT_TRUE(Shown("/Sign")) << "without toggling, achieve shows whatever the state";
    Fail("Power");
    EXPECT_FALSE(Shown("/Sign"));
}

TEST_F(LevelReactionsTest, AFillGroupKeepsOneAchievedAndFailsTheOthersInOrder) {
    LoadLevel(R"(
- name: Jars
  components:
    - FillOrUnFillOnAchieveOrFailMultipleCheckableEvents:
        fillableItems: [{fillUnfillEventName: A}, {fillUnfillEventName: B}, {fillUnfillEventName: C}]
)");
    Achieve("B");
    // The log is read because A and C were never achieved, so their states alone cannot show that
    // a failure was raised on them. The order must follow fillableItems, with B itself left out.
    std::vector<std::string> fails;
    for (const LogLine& line : Lines())
        if (line.text.starts_with("Fail event "))
            fails.push_back(line.text);
    EXPECT_EQ(fails, (std::vector<std::string>{"Fail event A", "Fail event C"}));
    EXPECT_EQ(Logged("On Fill Fillable Item B"), 1);
    EXPECT_EQ(Logged("On UNFill Fillable Item A"), 1) << "failed although it was never achieved";
    Achieve("A");
    EXPECT_FALSE(Achieved("B"));
    EXPECT_TRUE(Achieved("A"));
    Fail("A");
    EXPECT_EQ(Logged("Fail event "), 4) << "a fail by itself fails nothing else";
}

TEST_F(LevelReactionsTest, InteractablesFollowTheirEventsWithTheirColliders) {
    LoadLevel(R"(
- name: Lever
  components: [BoxCollider, Interactable, AchieveCheckableEventOnInteract: {eventToAchieveOnInteractName: Pulled}]
  children:
    - {name: Marker, components: [SphereCollider: {isTrigger: true}, LevelTestMarker: {col: /Lever/Marker}]}
- name: Panel
  components:
    - ActiveOrUnactiveInteractableOnAchieveOrFailCheckableEvent:
        {interactable: /Lever, eventToCheckName: Jam, activeOnAchieve: false, failEnabled: false}
    - InteractWithDelayOnAchieveCheckableEvent: {eventToCheckName: Later, delaySeconds: 0.5}
    - Interactable
    - AchieveCheckableEventOnInteract: {eventToAchieveOnInteractName: Used, achieveEventJustOnce: false}
- name: Watch
  components: [DeactivateObjectOnAchieveCheckableEventOnEnable: {eventToCheckName: Hide, objectToDeactivate: /Lever/Marker}]
)");
    const Ref<Interactable> lever = Get<Interactable>("/Lever");
    // With activeOnAchieve: false, achieving Jam turns the lever off. That has to reach the
    // collider on the lever and also the one that its child marker reports.
    Achieve("Jam");
    EXPECT_FALSE(lever->Enabled());
    EXPECT_FALSE(Get<BoxCollider>("/Lever")->IsEnabled());
    EXPECT_FALSE(Get<SphereCollider>("/Lever/Marker")->IsEnabled()) << "the marker's collider too";
    Fail("Jam");
    EXPECT_FALSE(lever->Enabled()) << "failures are ignored";

    // Both waits of 0.5 seconds start now and run side by side: none has ended at 0.3, both have
    // at 0.7. Panel names no other interactable, so its own one is used, and achieveEventJustOnce:
    // false lets the second use be logged as well.
    Achieve("Later");
    Achieve("Later");
    Run(0.3f);
    EXPECT_FALSE(Achieved("Used"));
    Run(0.4f);
    EXPECT_EQ(Logged("Achieved event: Used"), 2) << "two achieves, two waits, two uses";

    // While disabled the component must miss the event, and after enabling it must hear it again,
    // so the same event is achieved twice.
    Get<Component>("/Watch")->EnableComponent(false);
    Achieve("Hide");
    EXPECT_TRUE(Shown("/Lever/Marker")) << "missed while disabled";
    Get<Component>("/Watch")->EnableComponent(true);
    Achieve("Hide");
    EXPECT_FALSE(Shown("/Lever/Marker"));
}

TEST_F(LevelReactionsTest, LevelStartsAndEndsSwitchAndDestroyObjects) {
    LoadLevel(R"(
- {name: Vase1, active: false}
- {name: Vase2, active: false, children: [{name: Flower, active: false}]}
- {name: Picker, components: [ActiveRandomObjectOnStartLevel: {objects: [/Vase1, /Vase2]}]}
- {name: Curtain, components: [InactiveOnStartLevel]}
- {name: Litter, components: [DestroyOnEndGame]}
- {name: Lonely, position: [1, 2, 3], components: [ObjectsTransformsRandomizer: {objects: [/Lonely]}]}
- {name: Marker, position: [4, 5, 6], rotation: [0, 90, 0]}
- {name: Mover, components: [ChangeTransformOnAchieveCheckableEvent: {eventToCheckName: Go, transformToApply: /Marker, transformToChange: /Mover}]}
)");
    EXPECT_FALSE(Shown("/Vase1") || Shown("/Vase2")) << "nothing is picked before the first level start";
    // Lonely is the only entry in its randomizer's list, so there is no other place to swap with
    // and it must stay where it is.
    EXPECT_THAT(At("/Lonely")->Position(), IsNear(Vector3(1, 2, 3), 1e-5f));
    const Ref<IGameRestarter> restarter = Resolve<IGameRestarter>();
    std::set<std::string> picked;
    // Twenty starts should bring up both vases: if they are equally likely, only one would appear
    // in about 1 run out of 524,288 (2 * 0.5^20). Each start must also hide the vase shown before,
    // or both would end up active.
    for (int i = 0; i < 20; ++i) {
        restarter->StartLevel();
        EXPECT_NE(Shown("/Vase1"), Shown("/Vase2")) << "exactly one";
        picked.insert(Shown("/Vase1") ? "1" : "2");
        // Flower is inactive in its own right, so switching on Vase2 alone would not be enough;
        // the children have to be activated too.
        if (Shown("/Vase2"))
            EXPECT_TRUE(Shown("/Vase2/Flower")) << "with what lies below it";
    }
    EXPECT_EQ(picked.size(), 2u);
    EXPECT_FALSE(Shown("/Curtain"));

    Achieve("Go");
    EXPECT_THAT(At("/Mover")->Position(), IsNear(Vector3(4, 5, 6), 1e-5f));
    restarter->EndGame();
    // The destruction is given a frame to take effect; after that the lookup throws because Litter
    // no longer exists.
    RunFrames(1);
    EXPECT_THROW(At("/Litter"), std::exception);
}

TEST_F(LevelReactionsTest, ForcesPushOnEnablingAndAClipAchievesItsEventOnlyWhileItsComponentLives) {
    // The length of 1 second is what both waits of 1.2 seconds below are meant to outlast.
    Content::Provide("anim/environment_clip.yaml", "type: Sequence\nduration: 1\n");
    LoadLevel(R"(
- name: Ball
  active: false
  components:
    - SphereCollider
    - Rigidbody: {isKinematic: true, useGravity: false}
    - AddForceOnEnable: {rb: /Ball, force: [0, 0, 600]}
- {name: Clip, active: false, components: [SequenceDirector: {sequence: anim/environment_clip}]}
- name: Stage
  components:
    - PlayPlayableOnAchieveCheckableEvent:
        {cutsceneAnimation: /Clip, eventToCheckName: Cue, eventToAchieveOnFinishPlayable: Done, disableCutSceneOnFinish: true}
)");
    const Ref<Rigidbody> ball = Get<Rigidbody>("/Ball");
    At("/Ball")->SetActive(true);
    RunFrames(2);
    // The ball is loaded as kinematic, and a kinematic body does not respond to forces, so the
    // component has to clear that setting for the push to have an effect.
    EXPECT_FALSE(ball->IsKinematic());
    EXPECT_GT(ball->Velocity().z, 1);
    // Cleared before the ball is switched off and on again, so a second push would show up as a
    // speed along z.
    ball->SetVelocity({});
    At("/Ball")->SetActive(false);
    At("/Ball")->SetActive(true);
    RunFrames(2);
    EXPECT_FLOAT_EQ(ball->Velocity().z, 0) << "once only by default";

    Achieve("Cue");
    EXPECT_TRUE(Shown("/Clip"));
    Run(1.2f);
    EXPECT_TRUE(Achieved("Done"));
    EXPECT_FALSE(Shown("/Clip"));

    // Done is still achieved from the first run and has to be failed first, or the last check
    // would see that old result. Stage is then destroyed while the clip is running, so the wait
    // ends with its component gone.
    Fail("Done");
    Achieve("Cue");
    At("/Stage")->Destroy();
    Run(1.2f);
    EXPECT_FALSE(Achieved("Done")) << "nothing after the wait once the component is gone";
}

} // namespace
} // namespace Testing
