#pragma once

#include "platform/core/list.h"
#include "platform/core/maths.h"
#include "platform/physics/physics.h"
#include "platform/scene/asset.h"
#include "platform/scene/layers.h"

#include <optional>

namespace Engine {

class Collider2D;
class Rigidbody2D;

/// What a 2D ray met. `object` is the body's object when the collider belongs to a rigid body, else the collider's.
struct RaycastHit2D {
    Vector2 point{};
    Vector2 normal{};
    float distance = 0;
    Ref<Collider2D> collider;
    Ref<Rigidbody2D> rigidbody;
    Ref<SceneObject> object;
};

/// A component on a 2D collider's object, or on the object of the collider's body, that hears its contacts, each given
/// the other side's collider. The hooks run after the physics step: enter once when two colliders begin to touch, stay
/// at every later step while they touch, and exit once when they part, or when either is switched off or goes.
class ICollisionListener2D : public virtual Object {
public:
    virtual void OnCollisionEnter2D(Collider2D& /*other*/) {}
    virtual void OnCollisionStay2D(Collider2D& /*other*/) {}
    virtual void OnCollisionExit2D(Collider2D& /*other*/) {}
};

/// The flat world's settings: listed under `settings:` in project.yaml. Without one, gravity is 9.81 m/s² down.
class Physics2DSettings final : public Asset {
public:
    DATA_ASSET(Physics2DSettings, Asset, FIELD(gravity));

    Vector2 gravity{0, -9.81f};
};

/// The flat world of 2D bodies and colliders, which lies in the XY plane of the scene: each object keeps its own z.
/// It steps with the 3D world, in the fixed phase, and so never while the time scale is 0.
namespace Physics2D {

Vector2 Gravity();
/// A value that is not finite is refused with an error in the log.
void SetGravity(Vector2 gravity);

/// The nearest collider of the mask along the ray, skipping those that the ray starts inside. A direction of no
/// length, a distance that is not above 0 or a value that is not finite meets nothing; the last is logged.
std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask);

} // namespace Physics2D

} // namespace Engine
