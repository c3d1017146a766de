/*
 * Drives two physics-based level mechanisms through events and trigger volumes. In the first test,
 * checkable events start a cart on a path, and stop volumes halt it, report an event and arm the
 * next stop. In the second, an enemy entering a doorway makes a restorer put a moved item back in
 * its place. Both tests move or run the scene and then read the result, so frames must pass
 * between an action and its check.
 */
#include "puzzles_test.h"

#include "platform/animation/path_cart.h"
#include "platform/physics/rigidbody.h"

namespace Testing {
namespace {

/// An enemy, as the restoring volume recognises one.
class EnemyBrain final : public Component, public NullAI {
public:
    COMPONENT(EnemyBrain, Component);
};

struct RidesTest : PuzzleTest {};

TEST_F(RidesTest, TheCartRidesOnItsEventsInTurnAndHaltsAtEachArmedStopInTheChain) {
    // The track runs along z from 0 to 60, with stops at 12 and 40. End starts inactive and is
    // armed only through Far's nextStopper.
    LoadLevel(R"(
- {name: Track, components: [{SmoothPath: {waypoints: [[0, 0, 0], [0, 0, 60]]}}]}
- name: Cart
  components: [{PathCart: {path: /Track}}, {BoxCollider: {size: 1}}, {Rigidbody: {isKinematic: true, useGravity: false}}]
- name: Ride
  components:
    - InitDollyRideOnAchieveCheckableEvent:
        {eventToComeName: Come, eventToGoAwayName: GoAway, pathCart: /Cart, pathCartSoundName: CartRoll, pathCartTransform: /Cart}
- name: Far
  position: [0, 0, 12]
  components:
    - {BoxCollider: {size: [4, 4, 1], isTrigger: true}}
    - {StopDollyRideOnTriggerEnter: {eventToAchieveOnStop: AtFar, nextStopper: /End, pathCartTransform: /Cart}}
- name: End
  active: false
  position: [0, 0, 40]
  components:
    - {BoxCollider: {size: [4, 4, 1], isTrigger: true}}
    - {StopDollyRideOnTriggerEnter: {eventToAchieveOnStop: AtEnd, pathCartTransform: /Cart}}
)");
    const Ref<PathCart> cart = Get<PathCart>("/Cart");
    // The ride waits for its come event first, so a go-away event at this point must not start the
    // cart.
    Flag("GoAway")->Achieve();
    Run(1);
    EXPECT_EQ(cart->speed, 0) << "the go-away event is out of turn";

    Flag("Come")->Achieve();
    Flag("Come")->Achieve();
    // Long enough to reach full speed but not the first stop: even at 5 throughout, the cart would
    // be at z = 8, and its box meets the volume at about z = 11.
    Run(1.6f);
    EXPECT_FLOAT_EQ(cart->speed, 5);
    EXPECT_EQ(Sounds().followed, std::vector<std::string>{"CartRoll"}) << "a second come event is out of turn";

    // Starts at -1 so that a speed never sampled cannot pass for a halt. The condition samples the
    // speed before it asks for the event, so the value belongs to the check that ends the wait.
    float speedAtStop = -1;
    ASSERT_TRUE(RunUntil([&] {
        speedAtStop = cart->speed;
        return Flag("AtFar")->Achieved();
    }));
    EXPECT_EQ(speedAtStop, 0) << "the event comes once the cart has halted";
    // The tolerance leaves room for where the cart meets the volume and comes to rest; the exact
    // halting point is not fixed.
    EXPECT_NEAR(cart->Position(), 12, 4);
    EXPECT_FALSE(At("/Far")->ActiveSelf());
    EXPECT_TRUE(At("/End")->ActiveSelf());
    EXPECT_EQ(Sounds().stopsOfTransform, 1);

    // Achieved again, this time in turn: the same event that was ignored at the start now sends
    // the cart on from the first stop.
    Flag("GoAway")->Achieve();
    ASSERT_TRUE(RunUntil([&] { return Flag("AtEnd")->Achieved(); }));
    EXPECT_EQ(cart->speed, 0);
    EXPECT_FALSE(At("/End")->ActiveSelf()) << "the last stop of the chain arms nothing and reports nothing";
}

TEST_F(RidesTest, AnEnemyInTheVolumePutsMovedItemsBackUnderTheirParents) {
    LoadLevel(R"(
- name: Shelf
  position: [2, 1, 0]
  children:
    - {name: Jar, position: [0, 0.5, 0], components: [{BoxCollider: {size: 0.2}}, {Rigidbody: {useGravity: false}}]}
- {name: Restorer, components: [{ItemPositionRestorer: {itemsToRestore: [/Shelf/Jar]}}]}
- name: Doorway
  position: [0, 1, 10]
  components: [{BoxCollider: {size: 2, isTrigger: true}}, {CallToRestorerOnEnemyTriggerEnter: {restorer: /Restorer}}]
- {name: Enemy, position: [0, 1, 20], components: [{BoxCollider: {size: 0.5}}, {Rigidbody: {isKinematic: true}}, EnemyBrain]}
- {name: Player, position: [0, 1, 30], components: [{BoxCollider: {size: 0.5}}, {Rigidbody: {isKinematic: true}}]}
)");
    // The jar lies 0.5 above a shelf at (2, 1, 0), so its home in world space is (2, 1.5, 0), the
    // place checked below.
    const Ref<SceneObject> jar = At("/Shelf/Jar");
    const auto carryAway = [&] {
        // Detached first, so that the position and angles set next count in world space and not
        // from the shelf.
        jar->SetParent({});
        jar->SetPosition({8, 0, 8});
        jar->SetEulerAngles({0, 45, 0});
    };
    carryAway();
    // The player has a collider and a kinematic body like the enemy's but no EnemyBrain, so only
    // that component can make the difference.
    At("/Player")->SetPosition({0, 1, 10});
    RunFrames(3);
    EXPECT_THAT(jar->Position(), IsNear(Vector3(8, 0, 8), 1e-4)) << "only an enemy restores";

    // Two rounds show that the restorer keeps the home place and works for each new entry, not
    // just once.
    for (int entry = 0; entry < 2; ++entry) {
        carryAway();
        At("/Enemy")->SetPosition({0, 1, 10});
        RunFrames(3);
        EXPECT_EQ(jar->Parent(), At("/Shelf"));
        EXPECT_THAT(jar->Position(), IsNear(Vector3(2, 1.5f, 0), 1e-4));
        EXPECT_THAT(jar->EulerAngles(), IsNear(Vector3(0, 0, 0), 1e-3));
        // The level does not mark the jar as kinematic, so in the first round this state comes
        // from the restoring.
        EXPECT_TRUE(jar->Require<Rigidbody>()->IsKinematic());
        // The enemy has to leave, with frames to notice it, so that the next move into the doorway
        // counts as a new entry.
        At("/Enemy")->SetPosition({0, 1, 20});
        RunFrames(3);
    }
}

} // namespace
} // namespace Testing
