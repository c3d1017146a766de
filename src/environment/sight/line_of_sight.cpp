/*
 * Answers whether one collider can be seen from a point, by up to three tests: distance, angle to
 * a forward axis, and a ray that has to meet the collider first. The cheap tests come before the
 * ray, so a target that is too far or outside the angle costs no physics query. Nothing is stored
 * between calls. Angles are in degrees and measured from the axis to one side, so a limit of 45
 * opens a cone of 90.
 */
#include "environment/api/line_of_sight.h"
#include "platform/physics/collider.h"

namespace Tolbarrows::Game::Environment::VisibleFromChecker {

namespace {

// For (0,0,1) and (1,0,1) the dot product is 1 and the lengths multiply to 1.414, which gives 45
// degrees. A vector of almost no length has no direction and yields 0, which passes any limit from
// 0 up.
float AngleBetween(Vector3 a, Vector3 b) {
    const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (lengths < 1e-15f)
        return 0;
    // Rounding can push the quotient of parallel vectors just past 1, where acos returns NaN and
    // every comparison with the limit would fail.
    return std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)) * 57.29578f;
}

bool InRange(const Ref<Collider>& targetCollider, Vector3 fromOrigin, float maxdistance) {
    return glm::distance(fromOrigin, targetCollider->Owner().Position()) <= maxdistance;
}

} // namespace

bool CheckRay(Ref<Collider> targetCollider, Vector3 fromOrigin, Vector3 dir, float maxdistance,
              LayerMask layersToCheck) {
    const std::optional<RaycastHit> hit =
        Physics::Raycast(Ray{fromOrigin, Maths::Normalized(dir)}, maxdistance, layersToCheck, QueryTriggers::Ignore);
    return hit && hit->collider == targetCollider;
}

bool CheckTarget(Vector3 target, Ref<Transform> origin, float fovAngle) {
    return AngleBetween(origin->Forward(), target - origin->Position()) <= fovAngle;
}

bool CheckTarget(Ref<Collider> targetCollider, Vector3 targetPosition, Vector3 fromOrigin, float maxdistance,
                 LayerMask layersToCheck) {
    if (!InRange(targetCollider, fromOrigin, maxdistance))
        return false;
    return CheckRay(targetCollider, fromOrigin, targetPosition - fromOrigin, maxdistance, layersToCheck);
}

bool CheckTarget(Ref<Collider> targetCollider, Vector3 targetPosition, Ref<Transform> fromOrigin, float maxdistance,
                 LayerMask layersToCheck) {
    return CheckTarget(targetCollider, targetPosition, fromOrigin->Position(), maxdistance, layersToCheck);
}

namespace {

bool HorizontalCheck(const Ref<Collider>& targetCollider, Vector3 targetPosition, Vector3 origin, Vector3 forward,
                     float maxdistance, float fovAngle, LayerMask layersToCheck) {
    Vector3 flat = targetPosition - origin;
    flat.y = 0;
    // The flattened direction meets the eye's whole forward axis, so a tilted eye narrows what it sees at its height.
    if (AngleBetween(forward, flat) > fovAngle)
        return false;
    return CheckTarget(targetCollider, targetPosition, origin, maxdistance, layersToCheck);
}

} // namespace

bool CheckTarget(Ref<Collider> targetCollider, Vector3 targetPosition, Ref<Transform> fromOrigin, float maxdistance,
                 float fovAngle, LayerMask layersToCheck) {
    return HorizontalCheck(targetCollider, targetPosition, fromOrigin->Position(), fromOrigin->Forward(), maxdistance,
                           fovAngle, layersToCheck);
}

bool CheckTarget(Ref<Collider> targetCollider, Vector3 targetPosition, Vector3 fromOrigin, float maxdistance,
                 float fovAngle, LayerMask layersToCheck) {
    return HorizontalCheck(targetCollider, targetPosition, fromOrigin, Vectors::forward, maxdistance, fovAngle,
                           layersToCheck);
}

// Closer than `mindistance` the angle is not asked, but the ray still has to arrive. With 2, 10
// and 60 degrees, a target behind the eye at 1 goes on to the ray and one at 5 is refused.
bool CheckTarget(Ref<Collider> targetCollider, Vector3 targetPosition, Ref<Transform> fromOrigin, float mindistance,
                 float maxdistance, float fovAngle, LayerMask layersToCheck) {
    if (!targetCollider || !fromOrigin)
        return false;
    const Vector3 origin = fromOrigin->Position();
    const Vector3 direction = targetPosition - origin;
    const float distance = glm::distance(origin, targetCollider->Owner().Position());
    if (distance >= mindistance &&
        !(AngleBetween(fromOrigin->Forward(), direction) <= fovAngle && distance < maxdistance))
        return false;
    return CheckRay(targetCollider, origin, direction, maxdistance, layersToCheck);
}

} // namespace Tolbarrows::Game::Environment::VisibleFromChecker
