/*
 * Runs scripted moments on the shared player world: an animation acted by a dummy, clip events
 * that move level objects, and a push from outside. Each test loads its level, starts an action,
 * lets frames or seconds pass and then compares positions and control flags. The concern
 * throughout is what is left afterwards: the view, the crouch, the moved objects and the right to
 * move and look. Tests that need a controllable player call StartLife after LoadLevel.
 */
#include "player/external_moves.h"
#include "player/scripted_animation.h"
#include "player/support/player_world.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Player::DummyAnimation;
using Tolbarrows::Game::Player::DummyAnimationEvents;

// The dummy stands away from the player and is turned 90 degrees, so both a missing move and a
// missing turn would show. Its custom clip lasts one second.
const char* const dummyYaml = R"(
- name: Dummy
  position: [4, 1.5, 4]
  rotation: [0, 90, 0]
  components:
    - Animator:
        enabled: false
        controller:
          layers: [{name: Base, states: [{name: Walk, clip: {curves: [{path: ., property: position.x, curve: [[0, 0], [1, 1]]}]}}]}]
    - DummyAnimation:
        animator: .
        customAnimation: {curves: [{path: ., property: position.x, curve: [[0, 0], [1, 1]]}]}
        startStandup: true
        endStandup: false
        preparePlayerForAnimationTime: 0.2
        unblockPlayerMoveOnEnd: true
        unblockPlayerLookOnEnd: true
- name: Crate
  position: [8, 0.5, 0]
  components:
    - BoxCollider: {size: 0.5}
    - Rigidbody: {isKinematic: true}
- name: Slider
  position: [-8, 1, 0]
- name: Actions
  components:
    - DummyAnimationEvents
    - DummyAnimationApplyForceAction: {bodyToApplyForce: /Crate, applyForce: [0, 0, 5], startAction: true, endAction: true}
    - DummyAnimationMoveAction: {bodyToApplyMovement: /Slider, applyMovement: [0, 1, 0], movementDuration: 2, startAction: true, endAction: true}
)";

TEST_F(PlayerTest, AScriptedAnimationPutsThePlayerWhereTheDummysCameraEndedAndGivesTheControlsBack) {
    LoadLevel(dummyYaml);
    StartLife();
    const auto manager = Resolve<::Tolbarrows::Game::Input::IGameInputControllerManager>().As<OneControlSet>();
    const Ref<DummyAnimation> animation = Get<DummyAnimation>("/Dummy");

    // The task is kept rather than awaited at once, so the state in the middle of the animation
    // can be checked before it ends.
    Task<> playing = animation->Play({});
    RunFrames(2);
    EXPECT_FALSE(player->CanBeCatched());
    EXPECT_EQ(manager->forceHides, 1);
    EXPECT_EQ(manager->controls->standUp->forced, 1) << "only the first run's, since the player stands";
    Await(playing, 3);

    EXPECT_THAT(player->Owner().Position(), IsNear(camera->Position(), 0.01f));
    EXPECT_NEAR(camera->EulerAngles().y, 90, 0.5f) << "looking where the dummy looked";
    EXPECT_EQ(manager->controls->bendDown->forced, 1) << "crouched at the end";
    EXPECT_EQ(manager->shows, 1) << "the controls come back although movement was never blocked";
    EXPECT_TRUE(player->CanMove());
    EXPECT_TRUE(player->CanLook());
    EXPECT_TRUE(player->CanBeCatched());
    EXPECT_TRUE(player->CanBeStunned());

    // Further frames give the player's own look handling the chance to overwrite the view, which a
    // check right at the end would not notice.
    RunFrames(10);
    EXPECT_NEAR(camera->EulerAngles().y, 90, 0.5f) << "no snap back to the old view";
}

TEST_F(PlayerTest, ClipEventsThrowABodyAndSlideAnObjectAndTheEndEventPutsBothBack) {
    LoadLevel(dummyYaml);
    const Ref<DummyAnimationEvents> events = Get<DummyAnimationEvents>("/Actions");
    events->StartActionEvent();
    Run(1);
    EXPECT_GT(At("/Crate")->Position().z, 1) << "thrown";
    // The slide adds 1 to the height over 2 seconds, from 1 to 2. After one second it must have
    // left the start but not arrived, hence the bounds 1.2 and 1.95.
    EXPECT_GT(At("/Slider")->Position().y, 1.2f) << "on its way up";
    EXPECT_LT(At("/Slider")->Position().y, 1.95f);

    events->EndActionEvent();
    RunFrames(2);
    EXPECT_THAT(At("/Crate")->Position(), IsNear(Vector3(8, 0.5f, 0), 1e-3f));
    EXPECT_TRUE(Get<Rigidbody>("/Crate")->IsKinematic());
    // With the second already run this passes the slide's 2 seconds, so a slide that was merely
    // reset and not stopped would show up here.
    Run(1.5f);
    EXPECT_THAT(At("/Slider")->Position(), IsNear(Vector3(-8, 1, 0), 1e-3f)) << "stopped and back";
}

TEST_F(PlayerTest, APushBackGivesMovementAndLookBackOnlyToALivingPlayer) {
    LoadLevel("");
    StartLife();
    const auto receiver = player->Owner().Add<Tolbarrows::Game::Player::ExternalMovesReceiver>();
    RunFrames();
    Await(receiver->ApplyMoveByDirection(0.2f, 0.2f, Vectors::forward, Curve::Linear(0, 0, 1, 1)));
    // The direction given is forward, yet the player ends at z -0.2: the push goes against it.
    EXPECT_NEAR(player->Owner().Position().z, -0.2f, 0.02f);
    EXPECT_TRUE(player->CanMove());
    EXPECT_TRUE(player->CanLook());

    Task<> push = receiver->ApplyMoveByDirection(0.2f, 0.2f, Vectors::forward, Curve::Linear(0, 0, 1, 1));
    // Death falls between the start and the end of the push, so the push finishes on a dead player
    // and must leave movement and look blocked.
    player->ForceDeath();
    Await(push);
    EXPECT_FALSE(player->CanMove());
    EXPECT_FALSE(player->CanLook());
}

} // namespace
} // namespace Testing
