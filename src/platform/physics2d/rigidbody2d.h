#pragma once

#include "platform/physics2d/physics2d.h"
#include "platform/scene/component.h"

#include <memory>

namespace Engine {

namespace Physics2DDetail {
struct Body2DState;
} // namespace Physics2DDetail

/// Moves its object in the XY plane, and the 2D colliders on it and below it that have no body of their own, by the
/// laws of motion. A kinematic body moves only by its velocity and pushes dynamic ones out of its way; either may be
/// switched to the other at run time.
///
/// A body is carried along when its object moves without it: an object it hangs below, moved by game code, takes the
/// body with it at the next step, and the body keeps its own velocity on top.
class Rigidbody2D final : public Component {
    bool isKinematic = false;
    /// Times the world's gravity; a negative scale falls up.
    float gravityScale = 1;
    float mass = 1;
    float linearDrag = 0;
    bool freezeRotation = false;

public:
    COMPONENT(Rigidbody2D, Component, FIELD(isKinematic), FIELD(gravityScale), FIELD(mass), FIELD(linearDrag),
              FIELD(freezeRotation));
    Rigidbody2D();
    ~Rigidbody2D() override;

    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool value);
    float GravityScale() const { return gravityScale; }
    void SetGravityScale(float value);
    float Mass() const { return mass; }
    float LinearDrag() const { return linearDrag; }
    bool FreezeRotation() const { return freezeRotation; }

    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    /// Read as the 3D body reads it: a force or an acceleration acts over the next physics step, an impulse or a
    /// velocity change at once; `Acceleration` and `VelocityChange` ignore the mass.
    void AddForce(Vector2 force, ForceMode mode = ForceMode::Force);

    Physics2DDetail::Body2DState& State() const { return *state; }
    std::string Validate() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTreeChanged() override;

private:
    std::unique_ptr<Physics2DDetail::Body2DState> state;
};

} // namespace Engine
