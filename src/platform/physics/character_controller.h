#pragma once

#include "platform/physics/collider.h"

namespace Engine {

class CharacterController;

/// Which sides of the capsule the last move touched.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (static_cast<int>(flags) & static_cast<int>(flag)) != 0;
}

/// A collider that a move of a character controller ran into.
struct ControllerColliderHit {
    Ref<CharacterController> controller;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<SceneObject> object;
    Vector3 point{};
    Vector3 normal{};
    Vector3 moveDirection{};
    float moveLength = 0;
};

/// A component on the controller's object that hears what its moves run into, once per collider and move, after the
/// move.
class IControllerHitListener : public virtual Object {
public:
    virtual void OnControllerColliderHit(const ControllerColliderHit& hit) = 0;
};

/// An upright capsule moved by code: it slides along walls, climbs steps up to `stepOffset`, walks up slopes up to
/// `slopeLimit` degrees and treats steeper ones as walls. It pushes nothing; `OnColliderHit` tells who it met.
/// Setting its object's pose teleports it. Switched off, it is out of the world and `Move` does nothing.
class CharacterController final : public Collider {
    Vector3 center{0};
    float radius = 0.5f;
    float height = 2;
    float slopeLimit = 45;
    float stepOffset = 0.3f;
    /// The gap kept to what it touches.
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;

public:
    COMPONENT(CharacterController, Collider, FIELD(center), FIELD(radius), FIELD(height), FIELD(slopeLimit),
              FIELD(stepOffset), FIELD(skinWidth), FIELD(minMoveDistance));

    /// Moves by `motion` metres, as far as the world allows, and answers what it touched. A motion that is not finite
    /// is refused with an error.
    CollisionFlags Move(Vector3 motion);
    bool IsGrounded() const { return HasFlag(flags, CollisionFlags::Below); }
    CollisionFlags Flags() const { return flags; }
    /// The last move's displacement over that frame's time.
    Vector3 Velocity() const { return velocity; }

    Vector3 Center() const { return center; }
    void SetCenter(Vector3 value);
    float Radius() const { return radius; }
    void SetRadius(float value);
    float Height() const { return height; }
    /// The capsule grows and shrinks about its centre, which stays where it is.
    void SetHeight(float value);
    float SlopeLimit() const { return slopeLimit; }
    void SetSlopeLimit(float degrees) { slopeLimit = degrees; }
    float StepOffset() const { return stepOffset; }
    void SetStepOffset(float value) { stepOffset = value; }
    float SkinWidth() const { return skinWidth; }

    ColliderShape Shape() const override;
    std::string Validate() const override;

    Event<ControllerColliderHit> OnColliderHit;

private:
    CollisionFlags flags = CollisionFlags::None;
    Vector3 velocity{0};
};

} // namespace Engine
