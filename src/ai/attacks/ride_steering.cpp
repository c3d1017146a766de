/*
 * Moves a ridden creature by the rider's controls in place of its own brain. The ride's events
 * drive it: OnRide stops the brain and seats the player, the presses set short deadlines, and
 * OnEndRide gives everything back. Update turns the deadlines into a speed, a turn and a move, and
 * LateUpdate hands that speed to the agent and the animator. The steering flag gates all of this,
 * so nothing moves the creature here outside a ride.
 */
#include "ai/attacks/ride_steering.h"

#include "platform/animation/animator.h"
#include "platform/animation/constraints.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {
// A held control's events come every frame; this long after the last one it is let go.
constexpr float heldFor = 0.15f;
// Degrees below the horizon that a rider looks as the ride begins.
constexpr float seatedPitch = 10;
} // namespace

void RideSteering::Start() {
    brain = Find<IAI>();
    // A ride set beforehand wins over one found here. With neither, nothing is subscribed and
    // steering stays off.
    if (!ride)
        ride = Find<EnemyRide>();
    if (!ride)
        return;
    ride->OnRide.Subscribe(this, &RideSteering::Mount);
    ride->OnEndRide.Subscribe(this, &RideSteering::Dismount);
    ride->OnGoLeft.Subscribe(this, [this] {
        // Left and right share one deadline, so the side pressed last wins. A press at 10.00 turns
        // until 10.15 unless another follows.
        turning = -1;
        turnUntil = Time::Now() + heldFor;
    });
    ride->OnGoRight.Subscribe(this, [this] {
        turning = 1;
        turnUntil = Time::Now() + heldFor;
    });
    ride->OnForward.Subscribe(this, [this] { gallopUntil = Time::Now() + heldFor; });
    ride->OnStop.Subscribe(this, [this] { haltUntil = Time::Now() + heldFor; });
    ride->OnStunned.Subscribe(this, [this] {
        // A hit during a rear is ignored, so rears do not overlap.
        if (steering && !rearing)
            Detach(Rear());
    });
}

// Ties the player's body to the saddle or lets it go. Without a saddle the constraint is emptied
// and switched off even when asked to hold.
void RideSteering::Hold(bool on) {
    const Ref<Transform> body = player ? player->PlayerTransform() : nullptr;
    const Ref<ParentConstraint> seat = body ? body->Find<ParentConstraint>() : nullptr;
    if (!seat)
        return;
    seat->sources = on && saddle ? List<ConstraintSource>{{.source = saddle}} : List<ConstraintSource>{};
    seat->SetConstraintActive(on && saddle);
}

void RideSteering::Mount() {
    // The brain's stop also stops the ride, which refuses while the player is still settling on.
    if (brain)
        brain->StopAI();
    steering = true;
    // The agent neither plans nor turns the body: the rider's steering does.
    if (agent && agent->IsActiveAndEnabled()) {
        // The old path is dropped for good; Dismount undoes only the stop and the rotation
        // setting.
        agent->ResetPath();
        agent->SetStopped(true);
        agent->SetUpdateRotation(false);
    }
    Hold(true);
    // The rider faces the way the creature goes, looking a little down over its head.
    const Ref<IPlayerCamera> camera = player ? player->PlayerCamera() : nullptr;
    if (const Ref<IPlayerCameraMovement> movement = camera ? camera->CameraMovement() : nullptr) {
        movement->SetDesiredRotation(Owner().EulerAngles().y, seatedPitch);
        movement->ForceRotation();
    }
}

// Turns the camera by the same angle as the body, so the rider keeps looking the same way relative
// to the creature. Yaw goes first and pitch second: a turn of 2 takes a yaw of 30 to 32 and leaves
// the pitch alone.
void RideSteering::TurnView(float degrees) {
    const Ref<IPlayerCamera> camera = player ? player->PlayerCamera() : nullptr;
    const Ref<IPlayerCameraMovement> movement = camera ? camera->CameraMovement() : nullptr;
    if (!movement)
        return;
    const Vector3 angles = camera->GetCameraRotation();
    movement->SetDesiredRotation(angles.y + degrees, angles.x);
    movement->ForceRotation();
}

void RideSteering::Dismount() {
    // OnEndRide can come without a ride, as when the player is killed on foot; the player must not
    // be moved then, nor the brain started.
    if (!steering)
        return;
    steering = false;
    rearing = false;
    speed = 0;
    // The seat lets go before the player is placed, or the constraint could pull the body back to
    // the saddle.
    Hold(false);
    if (agent && agent->IsActiveAndEnabled()) {
        agent->SetVelocity({});
        agent->SetStopped(false);
        agent->SetUpdateRotation(true);
    }
    if (const auto movement = player ? player->PlayerMovement() : nullptr)
        movement->SetCharacterControllerPositionAndRotation(
            Owner().TransformPoint(dismountOffset) + Vector3(0, 0.7f, 0), Owner().EulerAngles());
    if (brain)
        Detach(brain->StartAI(ctProvider->GetToken()));
}

// Leaving is disabled while the creature rears, and a throw that falls due meanwhile waits: due at
// 30, with a rear of 2 seconds begun at 29, it comes at 31.
Task<> RideSteering::Rear() {
    const FlagGuard up(rearing);
    ride->DisableStopRide();
    if (animator)
        animator->CrossFadeInFixedTime(rearStateName, 0.1f);
    co_await Wait::Seconds(rearSeconds);
    ride->EnableStopRide();
}

void RideSteering::Update() {
    if (!steering || !agent || !agent->IsActiveAndEnabled())
        return;
    const float now = Time::Now();
    // Halting wins over galloping when both are held, and with neither the creature trots by
    // itself.
    if (rearing || now < haltUntil)
        speed = 0;
    else
        speed = now < gallopUntil ? gallopSpeed : trotSpeed;
    if (!rearing && now < turnUntil) {
        // With a turnSpeed of 90 and a frame of 0.02 seconds, a left press gives -1.8 degrees. A
        // halted creature can still turn; a rearing one cannot.
        const float degrees = turning * turnSpeed * Time::DeltaTime();
        Owner().SetRotation(Maths::FromEuler({0, degrees, 0}) * Owner().Rotation());
        TurnView(degrees);
    }
    agent->Move(Owner().Forward() * speed * Time::DeltaTime());
}

void RideSteering::LateUpdate() {
    if (steering && agent && agent->IsActiveAndEnabled())
        agent->SetVelocity(Owner().Forward() * speed);
    if (steering && animator)
        animator->SetFloat("walkSpeed", speed);
}

} // namespace Tolbarrows::Game::IA::Enemy
