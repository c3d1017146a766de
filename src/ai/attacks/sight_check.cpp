/*
 * Decides whether a ray from an enemy's eye meets a given collider before anything else in the
 * mask. Both tests refuse on a missing reference, distance or angle first and cast the ray last.
 * Distance is measured to the collider's owner, while the ray runs towards the aim point, so the
 * two can differ.
 */
#include "ai/attacks/sight_check.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace Tolbarrows::Game::IA::Enemy::SightCheck {

namespace {
bool FirstHitIs(const Ref<::Engine::Collider>& targetCollider, Vector3 origin, Vector3 direction, float range,
                LayerMask mask) {
    const auto hit = Physics::Raycast(Ray{origin, Maths::Normalized(direction)}, range, mask, QueryTriggers::Ignore);
    return hit && hit->collider == targetCollider;
}
} // namespace

bool InLine(Ref<::Engine::Collider> targetCollider, Vector3 aimPoint, Vector3 origin, float range, LayerMask mask) {
    if (!targetCollider)
        return false;
    if (glm::distance(origin, targetCollider->Owner().Position()) > range)
        return false;
    return FirstHitIs(targetCollider, origin, aimPoint - origin, range, mask);
}

bool InCone(Ref<::Engine::Collider> targetCollider, Ref<Transform> aimPoint, Ref<Transform> eye, float minDistance,
            float maxDistance, float maxAngle, LayerMask mask) {
    if (!targetCollider || !eye || !aimPoint)
        return false;
    const Vector3 origin = eye->Position();
    const Vector3 toAim = aimPoint->Position() - origin;
    const Vector3 forward = eye->Forward();
    const float lengths = std::sqrt(glm::dot(toAim, toAim) * glm::dot(forward, forward));
    // An aim point on the eye has no direction to measure, so it counts as straight ahead.
    const float angle = lengths < 1e-15f ? 0 : Maths::Angle(toAim, forward);
    const float distance = glm::distance(origin, targetCollider->Owner().Position());
    // With limits of 1 m, 10 m and 45 degrees, a target at 5 m and 60 degrees is refused, and so
    // is one at exactly 10 m; at 0.5 m the angle does not matter and the ray decides.
    if (distance >= minDistance && (angle > maxAngle || distance >= maxDistance))
        return false;
    return FirstHitIs(targetCollider, origin, toAim, maxDistance, mask);
}

} // namespace Tolbarrows::Game::IA::Enemy::SightCheck
