#pragma once

#include "platform/core/event.h"
#include "platform/core/list.h"
#include "platform/core/maths.h"
#include "platform/scene/asset.h"
#include "platform/scene/layers.h"

#include <optional>

namespace Engine {

class Collider;
class Rigidbody;

/// Whether a query meets trigger volumes.
ENUM(QueryTriggers, Collide, Ignore);

/// How `Rigidbody::AddForce` reads its vector: a force or an acceleration acts over the physics step, an impulse or a
/// velocity change at once. `Acceleration` and `VelocityChange` ignore the mass.
ENUM(ForceMode, Force, Acceleration, Impulse, VelocityChange);

/// What a query met. `object` is the body's object when the collider belongs to a rigid body, else the collider's.
struct RaycastHit {
    Vector3 point{};
    Vector3 normal{};
    float distance = 0;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<SceneObject> object;
};

struct ContactPoint {
    Vector3 point{};
    /// Points from the other collider toward this one.
    Vector3 normal{};
    /// Negative while the two overlap.
    float separation = 0;
};

/// One side's view of a contact: `collider`, `rigidbody` and `object` are the other side's.
struct Collision {
    Ref<Collider> thisCollider;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<SceneObject> object;
    List<ContactPoint> contacts;
    /// The other side's velocity relative to this one, as it was before the step that reported the contact.
    Vector3 relativeVelocity{};
    /// What the solver applied to this side in that step, in newton-seconds.
    Vector3 impulse{};
};

/// A component on a collider's object, or on the object of the collider's body, that hears its contacts. The hooks run
/// after the physics step, once per pair of colliders.
class ICollisionListener : public virtual Object {
public:
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
};

/// The same for trigger volumes. Both objects hear it: the volume's with the mover's collider and the mover's with the
/// volume. An exit reaches the volume first.
class ITriggerListener : public virtual Object {
public:
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

/// A pair of layers that pass through each other.
struct LayerPair {
    Layer a;
    Layer b;

    RECORD(FIELD(a), FIELD(b));
};

/// The project's physics settings: listed under `settings:` in project.yaml. Without one, gravity is 9.81 m/s² down and
/// every layer meets every other.
class PhysicsSettings final : public Asset {
public:
    DATA_ASSET(PhysicsSettings, Asset, FIELD(gravity), FIELD(ignoredLayerPairs));

    Vector3 gravity{0, -9.81f, 0};
    /// The layer matrix, written as the pairs that do not collide.
    List<LayerPair> ignoredLayerPairs;
};

/// The physics world: queries and the rules of who meets whom. A query sees every pose set before it, and a value that
/// is not finite is refused with an error in the log and no hit.
///
/// Every query skips the colliders that it starts inside, and an empty mask meets nothing.
namespace Physics {

Vector3 Gravity();
void SetGravity(Vector3 gravity);

std::optional<RaycastHit> Raycast(Ray ray, float maxDistance, LayerMask mask,
                                  QueryTriggers triggers = QueryTriggers::Collide);
/// From `from` to `to`.
std::optional<RaycastHit> Linecast(Vector3 from, Vector3 to, LayerMask mask,
                                   QueryTriggers triggers = QueryTriggers::Collide);
/// A ball swept along the ray. `distance` is how far its centre travelled, and `point` where it touched.
std::optional<RaycastHit> SphereCast(Ray ray, float radius, float maxDistance, LayerMask mask,
                                     QueryTriggers triggers = QueryTriggers::Collide);
/// A capsule between the centres of its two end spheres, swept along `direction`. The centres may coincide.
std::optional<RaycastHit> CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                      float maxDistance, LayerMask mask,
                                      QueryTriggers triggers = QueryTriggers::Collide);
/// The colliders that a ball touches or holds, in a stable order.
List<Ref<Collider>> OverlapSphere(Vector3 centre, float radius, LayerMask mask,
                                  QueryTriggers triggers = QueryTriggers::Collide);

/// Two colliders pass through each other and raise no contacts, until they are told otherwise.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
bool IsCollisionIgnored(const Collider& a, const Collider& b);
/// Changes the project's layer matrix for this run.
void IgnoreLayerCollision(Layer a, Layer b, bool ignore = true);
bool IsLayerCollisionIgnored(Layer a, Layer b);

} // namespace Physics

} // namespace Engine
