/*
 * Checks how entering and leaving a zone turns into consequences, events and changed objects. The
 * hint-zone tests call the gate's enter and exit directly, without moving anything, and follow the
 * log as event conditions let consequences run or cancel them. The volume tests move colliders
 * through one room and count what its components log. The last test brings gas to an ice cube and
 * follows the melting over game time until the cube can be used again.
 */
#include "environment/triggers/trigger_volumes.h"
#include "interaction/api/interactable_component.h"
#include "platform/physics/collider.h"
#include "support/level_world.h"

namespace Testing {

using namespace Tolbarrows::Game::Environment;

/// An enter consequence that writes what it was asked to do.
class RecordingEnterConsecuence final : public TriggerEnterConsecuence {
public:
    COMPONENT(RecordingEnterConsecuence, TriggerEnterConsecuence);
    // Logs the owner's name, which lets the tests tell the consequences on Zone, Hint and Locked
    // apart.
    Task<> DOConsecuence(CancellationToken) override {
        Log::Info("enter " + Owner().Name());
        return {};
    }
    Task<> DOCancel(CancellationToken) override {
        Log::Info("cancel " + Owner().Name());
        return {};
    }
};

namespace {

class HintZoneTest : public LevelTest {
protected:
    Ref<OnTrigger> zone;

    void SetUp() override {
        // Power opens the whole zone and Key only the consequence on Locked. Neither test achieves
        // Key, so Locked stays silent even when the zone is entered.
        LoadLevel(R"(
- {name: Lamp}
- name: Zone
  components:
    - ShowViewCheckableAchievedCondition: {eventsToCheckName: [Power]}
    - OnTriggerEvents: {conditions: [/Zone], forceExitOnAchieveEventsNames: ['', Alarm]}
    - OnTriggerEnterController
    - RecordingEnterConsecuence
  children:
    - name: Hint
      components: [OnTriggerEnterController, RecordingEnterConsecuence]
    - name: Locked
      components:
        - ShowViewCheckableAchievedCondition: {eventsToCheckName: [Key]}
        - OnTriggerEnterController
        - RecordingEnterConsecuence: {conditions: [/Zone/Locked]}
    - name: Leave
      components: [OnTriggerExitController, DisableOnTriggerExitConsecuence: {disableObject: /Lamp}]
)");
        zone = Get<OnTrigger>("/Zone");
    }
    // The task is let go, and the tests check right after the call with no frames run, so the
    // consequences must finish within it.
    void Enter() { Detach(zone->DoOnTriggerEnter({})); }
    void Exit() { Detach(zone->DoOnTriggerExit({})); }
};

TEST_F(HintZoneTest, EnteringRunsTheConsequencesAndLeavingCancelsThemBeforeTheExitOnes) {
    Event("Power")->Achieve();
    Enter();
    EXPECT_TRUE(zone->Inside());
    EXPECT_EQ(Logged("enter Zone"), 2) << "a controller on the gate's own object runs twice";
    EXPECT_EQ(Logged("enter Hint"), 1);
    EXPECT_EQ(Logged("enter Locked"), 0) << "a consequence whose conditions fail is skipped";

    Exit();
    EXPECT_FALSE(zone->Inside());
    EXPECT_EQ(Logged("cancel Hint"), 1);
    EXPECT_EQ(Logged("cancel Locked"), 0) << "skipped on cancel alike";
    EXPECT_FALSE(At("/Lamp")->ActiveSelf());
    // Switched on again so that a second run of the exit consequence would show by turning it off.
    At("/Lamp")->SetActive(true);
    Exit();
    EXPECT_EQ(Logged("cancel Hint"), 1) << "a second leave does nothing";
    EXPECT_TRUE(At("/Lamp")->ActiveSelf());
}

TEST_F(HintZoneTest, TheGateFollowsItsConditionsOnlyWhileInside) {
    Enter();
    // The refused entry left the gate outside, so a condition met afterwards has nothing to
    // resume.
    Event("Power")->Achieve();
    EXPECT_EQ(Logged("enter Hint"), 0) << "entered unmet: only leaving and coming back helps";
    Event("Power")->Fail();
    Enter();
    EXPECT_FALSE(zone->Inside());

    // From here the counts build on each other: this entry gives the first "enter Hint", losing
    // Power the first cancel, regaining it the second enter, and Alarm the second cancel.
    Event("Power")->Achieve();
    Enter();
    Event("Power")->Fail();
    EXPECT_EQ(Logged("Can not trigger events, DO ON Trigger Exit!"), 1);
    EXPECT_EQ(Logged("cancel Hint"), 1);
    // Staying inside is what lets the gate run the enter events again without a new entry.
    EXPECT_TRUE(zone->Inside()) << "the state stays inside";
    Event("Power")->Achieve();
    EXPECT_EQ(Logged("enter Hint"), 2) << "met again: the enter events run again";

    Event("Alarm")->Achieve();
    EXPECT_FALSE(zone->Inside()) << "a force-exit event is a leave";
    EXPECT_EQ(Logged("cancel Hint"), 2);
    Event("Alarm")->Achieve();
    EXPECT_EQ(Logged("cancel Hint"), 2) << "outside, nothing";
}

/// The direct components on the real physics, moved by a player, an enemy and tagged objects.
class TriggerVolumeTest : public LevelTest {
protected:
    void SetUp() override {
        // Hand is a child 10 units away from the player, so either can be in the room without the
        // other. Intruder sets achieveOnce to false and Pushed leaves it out, which is why two
        // visits count twice for one and once for the other.
        LoadLevel(R"(
- name: Player
  position: [0, 0, -10]
  components: [CharacterController, LevelTestPlayer]
  children:
    - {name: Hand, position: [0, 0, -10], components: [SphereCollider: {radius: 0.2}, Rigidbody: {isKinematic: true}]}
- {name: Enemy, position: [0, 0, -20], components: [BoxCollider, Rigidbody: {isKinematic: true}, LevelTestEnemy]}
- {name: Crate, position: [0, 0, -30], tag: Gorv, components: [BoxCollider, Rigidbody: {isKinematic: true}]}
- {name: Key, position: [0, 0, -40], components: [BoxCollider, Rigidbody: {isKinematic: true}]}
- {name: Spare, children: [{name: Key, position: [0, 0, -50], components: [BoxCollider, Rigidbody: {isKinematic: true}]}]}
- {name: Light, active: false}
- name: Room
  components:
    - BoxCollider: {isTrigger: true, size: [3, 3, 3]}
    - AchieveCheckableEventOnPlayerTriggerEnter: {eventToAchieveOnCheatName: InRoom}
    - FailCheckableEventOnPlayerTriggerExit: {eventToAchieveOnCheatName: InRoom}
    - AchieveCheckableEventOnEnemyTriggerEnter: {eventToAchieveName: Intruder, achieveOnce: false}
    - AchieveCheckableEventOnTagTriggerEnter: {eventToAchieveName: Pushed, tagToCheck: Gorv}
    - AchieveCheckableEventOnGrabbableTriggerEnter: {grabbable: /Key, checkableEventName: KeyIn}
    - ActiveObjectOnPlayerTriggerEnter: {objectToActive: /Light, unactiveIfActive: true}
)");
    }
    void Visit(const std::string& path) {
        const Vector3 away = At(path)->Position();
        At(path)->SetPosition({0, 0, 0});
        RunFrames(2);
        At(path)->SetPosition(away);
        RunFrames(2);
    }
};

TEST_F(TriggerVolumeTest, EachComponentRecognisesWhatEnteredItsVolume) {
    // Brings only the hand's collider in; the object with the player component and the controller
    // stays at z = -10.
    Visit("/Player/Hand");
    EXPECT_EQ(Logged("Achieved event: InRoom"), 0) << "the player on a parent only, without a controller, is not";
    Visit("/Player");
    EXPECT_EQ(Logged("Achieved event: InRoom"), 1);
    EXPECT_EQ(Logged("Failed event: InRoom"), 1);
    EXPECT_TRUE(At("/Light")->ActiveSelf());
    // The light started off, the first visit turned it on, and with unactiveIfActive the second
    // turns it off.
    Visit("/Player");
    EXPECT_EQ(Logged("Achieved event: InRoom"), 2) << "failed in between, so achieved again";
    EXPECT_FALSE(At("/Light")->ActiveSelf()) << "toggled";

    Visit("/Enemy");
    Visit("/Enemy");
    EXPECT_EQ(Logged("Achieved event: Intruder"), 2);
    Visit("/Crate");
    Visit("/Crate");
    EXPECT_EQ(Logged("Achieved event: Pushed"), 1) << "once";

    // This is not the object that `grabbable` refers to, only one with the same name. The visit's
    // exit fails the event again.
    Visit("/Spare/Key");
    EXPECT_EQ(Logged("Achieved event: KeyIn"), 1) << "any object of the item's name";
    EXPECT_EQ(Logged("Failed event: KeyIn"), 1);
    // Still the two from the enemy: neither the crate nor the key counted as one.
    EXPECT_EQ(Logged("Achieved event: Intruder"), 2);
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

TEST_F(LevelTest, AnIceCubeInTheGasMeltsAndCanBeUsedAgainOnlyWhenMelted) {
    LoadLevel(R"(
- {name: Floor, position: [0, -1, 0], components: [BoxCollider: {size: [10, 0.2, 10]}]}
- {name: Gas, position: [0, 0, 10], tag: Gorv, components: [BoxCollider: {isTrigger: true, size: [3, 3, 3]}]}
- name: Cube
  components:
    - BoxCollider: {size: [0.15, 0.15, 0.15]}
    - Rigidbody: {isKinematic: true}
    - Interactable
    - MeltOnTriggerStay:
        otherTag: Gorv
        eventToAchieveOnMelt: Melted
        waterDecal: /Cube/Stain
        iceCubeGraphics: /Cube/Ice
        vfxMelting: /Cube/Steam
        iceCubeItem: /Cube
  children:
    - {name: Ice}
    - {name: Stain, active: false}
    - {name: Steam, active: false}
)");
    const Ref<Interactable> cube = Get<Interactable>("/Cube");
    // Longer than the 2.1 s allowed below for the stain to appear, so melting that ran without the
    // gas would show here.
    Run(3);
    EXPECT_FALSE(At("/Cube/Steam")->ActiveSelf()) << "outside the gas nothing happens";
    // The gas is brought to the cube, which stays above the floor where the stain must land.
    At("/Gas")->SetPosition({0, 0, 0});
    RunFrames(3);
    EXPECT_TRUE(At("/Cube/Steam")->ActiveSelf());
    Run(2.1f);
    EXPECT_FALSE(cube->Enabled()) << "out of use while it melts";
    // Found at the top level although it began as /Cube/Stain: it has left the cube's hierarchy.
    // The lines below use it, so the test stops here if it is missing.
    ASSERT_TRUE(At("/Stain")->ActiveSelf()) << "the stain lies on the floor, out from under the cube";
    // The floor's centre is at y = -1 and it is 0.2 thick, so its top is at -1 + 0.1 = -0.9.
    EXPECT_NEAR(At("/Stain")->Position().y, -0.9f, 1e-3f);
    Run(34);
    EXPECT_TRUE(Achieved("Melted"));
    EXPECT_TRUE(cube->Enabled());
    EXPECT_FALSE(At("/Cube/Steam")->ActiveSelf());
    // The end state: the ice shrinks to a tenth of its scale, the stain grows to 1.5, and the
    // collider goes from 0.15 to 0.05 so that it fits what is left.
    EXPECT_THAT(At("/Cube/Ice")->LocalScale(), IsNear(Vector3(0.1f), 1e-4f));
    EXPECT_THAT(At("/Stain")->LocalScale(), IsNear(Vector3(1.5f), 1e-4f));
    EXPECT_THAT(Get<BoxCollider>("/Cube")->Size(), IsNear(Vector3(0.05f), 1e-4f));
    // The stain is no longer a child, so destroying the cube does not take it along by itself; the
    // melting component has to remove it. The frame lets the destruction take effect.
    At("/Cube")->Destroy();
    RunFrames(1);
    EXPECT_THROW(At("/Stain"), std::exception) << "the stain goes with the cube";
}

} // namespace
} // namespace Testing
