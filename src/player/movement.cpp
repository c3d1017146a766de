/*
 * Turns the last queued stick input into one controller step a frame, on foot or climbing. `Move`
 * stores the input and `LateUpdate` goes on applying it until `StopMovement`, so a held stick
 * needs no repeated calls. `canMove` gates both the queue and the step, and on foot gravity as
 * well. The small components at the end react to physics contacts: one reports climbing volumes to
 * the climber, the other pushes bodies the controller runs into.
 */
#include "player/movement.h"

#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "player/body.h"

namespace Tolbarrows::Game::Player {

namespace {

/// A stick's direction never moves faster than a full push.
Vector3 AtMostUnit(Vector3 direction) {
    // A half push keeps its length, while (1, 0, 1) has a squared length of 2 and is divided by
    // about 1.41, giving 0.71 on each axis. Zero passes through undivided.
    const float squared = glm::dot(direction, direction);
    return squared > 1 ? direction / std::sqrt(squared) : direction;
}

} // namespace

void PlayerMovementMode::Start() {
    playerAnimator = Find<IPlayerAnimator>();
}

void PlayerMovementMode::Move(Input::BidimensionalInput input) {
    // Input that arrives while frozen is dropped, but what was queued earlier stays and moves the
    // body again once `canMove` returns, unless `StopMovement` clears it.
    if (!canMove)
        return;
    movementInput = input;
    move = true;
}

void PlayerMovementMode::StopMovement() {
    move = false;
    movementInput = {};
    if (playerAnimator)
        playerAnimator->Idle();
}

void PlayerMovementMode::SetCharacterControllerPositionAndRotation(Vector3 position, Vector3 eulerAngles) {
    characterController->Owner().SetPositionAndRotation(position, Maths::FromEuler(eulerAngles));
}

void PlayerMovementMode::SetCharaterHeightAndStepOffset(float height, float stepOffset) {
    characterController->SetHeight(height);
    characterController->SetStepOffset(stepOffset);
}

void PlayerMovement::Start() {
    PlayerMovementMode::Start();
    // Overwrites a modifier that was set before this ran.
    currentSpeedModifier = speedModifier;
}

void PlayerMovement::LateUpdate() {
    // With no input a walker still falls, whereas a flier hovers. `Walk` adds its own fall, so
    // gravity is applied at most once a frame.
    if (move)
        Walk(movementInput);
    else if (!flyMode)
        ApplyGravity();
}

void PlayerMovement::Walk(Input::BidimensionalInput input) {
    if (!canMove)
        return;
    SceneObject& body = characterController->Owner();
    Vector3 forward = body.Forward();
    if (flyMode) {
        if (cameraTransform)
            forward = cameraTransform->Forward();
        else
            Log::Warning("No puedes volar correctamente, falta la referencia de la camara");
    }
    const Vector3 direction = AtMostUnit(forward * input.vertical + body.Right() * input.horizontal);
    // The modifier is a percentage on top: speed 4 with 50 gives 6, and -100 gives 0.
    const float speedNow = speed + speed * currentSpeedModifier / 100;
    const float vertical = flyMode ? speedNow * direction.y : -gravity_factor;
    characterController->Move(Vector3(speedNow * direction.x, vertical, speedNow * direction.z) * Time::DeltaTime());
    // Pushing against something that stops the controller dead counts as standing still.
    const bool walking = glm::length(Vector2(speedNow * direction.x, speedNow * direction.z)) > 0 &&
                         glm::length(characterController->Velocity()) > 0;
    if (!playerAnimator)
        return;
    if (walking)
        playerAnimator->Walk(std::abs(input.horizontal) + std::abs(input.vertical));
    else
        playerAnimator->Idle();
}

void PlayerMovement::ApplyGravity() {
    // A frozen walker hangs in the air, since `Walk` does nothing either. `Player` relies on this
    // to stop the fall during a climb.
    if (canMove)
        characterController->Move({0, -gravity_factor * Time::DeltaTime(), 0});
}

void PlayerMovement::ToogleFlyMode() {
    flyMode = !flyMode;
    if (const Ref<PlayerFallDetector> fallDetector = FindInParent<PlayerFallDetector>())
        fallDetector->SetCanFall(!flyMode);
    // The flag follows `flyMode`, so the next toggle makes these layers solid again, for
    // everything on the player's layer.
    const Layer player = Layer::Named("Player");
    for (const char* layer : {"Default", "DontAffectNavMesh", "BarrierPlayerAndItems"})
        Physics::IgnoreLayerCollision(player, Layer::Named(layer), flyMode);
    // Flying passes through walls, so they may no longer hide what lies behind them.
    if (cameraTransform)
        if (const Ref<Camera> camera = cameraTransform->Find<Camera>())
            camera->useOcclusionCulling = !flyMode;
}

void PlayerMovementClimb::LateUpdate() {
    if (move)
        ClimbWith(movementInput);
}

void PlayerMovementClimb::ClimbWith(Input::BidimensionalInput input) {
    if (!canMove)
        return;
    constexpr float climbSpeed = 2;
    const Vector3 forward = cameraTransform ? cameraTransform->Forward() : characterController->Owner().Forward();
    // Looking up while pushing forward climbs up.
    const Vector3 direction =
        AtMostUnit(characterController->Owner().Right() * input.horizontal + forward * input.vertical);
    // With the view 30 degrees up, a full forward push rises at 2 * 0.5 = 1 m/s.
    characterController->Move(direction * climbSpeed * Time::DeltaTime());
    if (!playerAnimator)
        return;
    // Moving sideways alone leaves the animation idle.
    if (std::abs(input.vertical) > 0.1f && glm::length(characterController->Velocity()) > 0)
        playerAnimator->Walk(std::abs(input.vertical));
    else
        playerAnimator->Idle();
}

/// Tells the climbing character when it enters or leaves a volume tagged "Climb". Overlapping volumes are not counted:
/// leaving any of them ends the climb.
class ClimbAreasDetector final : public Component, public ITriggerListener {
public:
    COMPONENT(ClimbAreasDetector, Component);

    void OnTriggerEnter(Collider& other) override {
        if (climber && other.Owner().Tag() == "Climb")
            climber->Climb();
    }
    void OnTriggerExit(Collider& other) override {
        if (climber && other.Owner().Tag() == "Climb")
            climber->EndClimb();
    }

protected:
    void Start() override { climber = FindInParent<IClimber>(); }

private:
    Ref<IClimber> climber;
};

/// Lets the walking body shove loose objects and bodies; kinematic ones stay put.
class PlayerPushRigidbodies final : public Component, public IControllerHitListener {
    float pushForceObjects = 0;
    float pushForceEnemies = 0;

public:
    COMPONENT(PlayerPushRigidbodies, Component, FIELD(pushForceObjects), FIELD(pushForceEnemies));

    void OnControllerColliderHit(const ControllerColliderHit& hit) override {
        const Ref<Rigidbody> body = hit.collider ? hit.collider->AttachedRigidbody() : nullptr;
        if (!body || body->IsKinematic())
            return;
        const std::string& tag = hit.collider->Owner().Tag();
        // The push follows the body's facing, not the contact normal, so brushing past something
        // shoves it forwards.
        const Vector3 forward = Maths::Normalized(hit.controller->Owner().Forward());
        // `VelocityChange` leaves mass out, so heavy and light bodies gain the same speed. Other
        // tags get no push.
        if (tag == "Pushable")
            body->AddForceAtPosition(forward * pushForceObjects, hit.point, ForceMode::VelocityChange);
        else if (tag == "Chicken" || tag == "Body")
            body->AddForceAtPosition(forward * pushForceEnemies, hit.point, ForceMode::VelocityChange);
    }
};

} // namespace Tolbarrows::Game::Player
