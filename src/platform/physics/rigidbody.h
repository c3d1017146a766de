#pragma once

#include "platform/physics/physics.h"
#include "platform/scene/component.h"

#include <memory>

namespace Engine {

namespace PhysicsDetail {
struct BodyState;
struct JointState;
} // namespace PhysicsDetail

ENUM(CollisionDetection, Discrete, Continuous);

/// Moves its object, and the colliders on it and below it that have no body of their own, by the laws of motion.
/// A kinematic body follows its object's pose instead and pushes dynamic ones out of the way. A body's forces take
/// effect in the next physics step.
class Rigidbody final : public Component {
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    CollisionDetection collisionDetection = CollisionDetection::Discrete;

public:
    COMPONENT(Rigidbody, Component, FIELD(mass), FIELD(drag), FIELD(angularDrag), FIELD(useGravity), FIELD(isKinematic),
              FIELD(freezeRotation), FIELD(collisionDetection));
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass; }
    void SetMass(float value);
    float Drag() const { return drag; }
    void SetDrag(float value);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool value);
    bool FreezeRotation() const { return freezeRotation; }
    void SetFreezeRotation(bool value);
    CollisionDetection Detection() const { return collisionDetection; }
    void SetDetection(CollisionDetection value);

    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    /// Radians a second about each world axis.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    bool IsSleeping() const;
    void WakeUp();

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// Pushes away from `position`, less the farther the body is, and not at all beyond `radius`; `upwards` lifts the
    /// point of the push below the body for a livelier throw.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwards = 0,
                           ForceMode mode = ForceMode::Force);

    /// Contacts of all the body's colliders, as their objects' listeners also hear them.
    Event<Collision> OnCollisionEnter;
    Event<Collision> OnCollisionStay;
    Event<Collision> OnCollisionExit;

    PhysicsDetail::BodyState& State() const { return *state; }
    std::string Validate() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPoseChanged() override;
    void OnTreeChanged() override;

private:
    void Changed();

    std::unique_ptr<PhysicsDetail::BodyState> state;
};

enum class JointKind { Fixed, Hinge, Character };

/// Ties this object's rigid body to another's, or to the world when `connectedBody` is empty. `anchor` is in this
/// object's space. The bodies are tied in the pose they have when the joint is made. Joints hold ragdolls together.
class Joint : public Component {
    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0};
    /// The axis of a hinge or the twist axis of a character joint, in this object's space.
    Vector3 axis{1, 0, 0};
    bool enableCollision = false;

public:
    COMPONENT(Joint, Component, FIELD(connectedBody), FIELD(anchor), FIELD(axis), FIELD(enableCollision));
    Joint();
    ~Joint() override;

    virtual JointKind Kind() const = 0;
    Ref<Rigidbody> ConnectedBody() const { return connectedBody; }
    void SetConnectedBody(Ref<Rigidbody> body);
    Vector3 Anchor() const { return anchor; }
    Vector3 JointAxis() const { return axis; }
    /// Whether the two bodies still collide with each other.
    bool CollidesConnected() const { return enableCollision; }

    PhysicsDetail::JointState& State() const { return *state; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<PhysicsDetail::JointState> state;
};

class FixedJoint final : public Joint {
public:
    COMPONENT(FixedJoint, Joint);
    JointKind Kind() const override { return JointKind::Fixed; }
};

/// Turns about `axis` between two angles in degrees; equal limits leave it free.
class HingeJoint final : public Joint {
    float lowLimit = 0;
    float highLimit = 0;

public:
    COMPONENT(HingeJoint, Joint, FIELD(lowLimit), FIELD(highLimit));
    JointKind Kind() const override { return JointKind::Hinge; }
    float LowLimit() const { return lowLimit; }
    float HighLimit() const { return highLimit; }
};

/// A shoulder or a hip: swings within a cone about `axis` and twists about it, in degrees.
class CharacterJoint final : public Joint {
    float swingLimit = 45;
    float twistLimit = 30;

public:
    COMPONENT(CharacterJoint, Joint, FIELD(swingLimit), FIELD(twistLimit));
    JointKind Kind() const override { return JointKind::Character; }
    float SwingLimit() const { return swingLimit; }
    float TwistLimit() const { return twistLimit; }
};

} // namespace Engine
