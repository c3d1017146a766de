#pragma once

#include "ai/api/brain.h"
#include "ai/attacks/ride.h"
#include "app/api/cancellation.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace Engine {
class Animator;
}

namespace Tolbarrows::Game::IA::Enemy {

/// Moves a ridden creature by its ride's events: while the player is on it, its brain is off and it trots ahead by
/// itself, turns while left or right is held, gallops while forward is held and halts while stop is; a wall's stun
/// makes it rear, during which the ride cannot be left nor the player thrown. The player is held on `saddle` by the
/// `ParentConstraint` of the player's object, and set down beside the creature when the ride ends, when the creature's
/// brain is started again.
///
/// The rider's view is set to the creature's heading as the ride begins and turns with the creature, so that its head
/// stays ahead of the player; the player may still look about from there.
///
/// The speed is given to the agent as its velocity after each step, so that the ram and wall triggers, which read it,
/// see how fast the creature goes.
class RideSteering final : public Component {
    Ref<EnemyRide> ride;
    Ref<NavMeshAgent> agent;
    Ref<IAI> brain;
    Ref<Animator> animator;
    Ref<Transform> saddle;
    Ref<IPlayer> player;
    Ref<ICancellationTokenProvider> ctProvider;
    float trotSpeed = 2;
    float gallopSpeed = 5;
    /// Degrees a second.
    float turnSpeed = 90;
    std::string rearStateName = "Rear";
    float rearSeconds = 1.5f;
    /// Where the player is set down, in the creature's space.
    Vector3 dismountOffset{-1.2f, 0, 0};

public:
    COMPONENT(RideSteering, Component, FIELD(ride), FIELD(agent), FIELD(animator), FIELD(saddle), SERVICE(player),
              SERVICE(ctProvider), FIELD(trotSpeed), FIELD(gallopSpeed), FIELD(turnSpeed), FIELD(rearStateName),
              FIELD(rearSeconds), FIELD(dismountOffset));

    bool Steering() const { return steering; }
    bool Rearing() const { return rearing; }
    /// Metres a second, at the last step.
    float CurrentSpeed() const { return speed; }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Mount();
    void Dismount();
    Task<> Rear();
    void Hold(bool on);
    /// Turns the rider's view about the vertical by `degrees`, at once, keeping its pitch.
    void TurnView(float degrees);

    bool steering = false;
    bool rearing = false;
    float speed = 0;
    // The held controls count for a moment after their last event, as a key's events come every frame.
    float turning = 0;
    float turnUntil = -1;
    float gallopUntil = -1;
    float haltUntil = -1;
};

} // namespace Tolbarrows::Game::IA::Enemy
