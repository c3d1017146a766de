#pragma once

#include "prelude.h"

namespace Engine {
class Collider;
}

/// The line-of-sight tests of enemies: a range and a ray, which ignores triggers, that must meet the target's own
/// collider first. The cone form skips the range and angle tests for a target nearer than its minimum.
namespace Tolbarrows::Game::IA::Enemy::SightCheck {

bool InLine(Ref<::Engine::Collider> targetCollider, Vector3 aimPoint, Vector3 origin, float range, LayerMask mask);
bool InCone(Ref<::Engine::Collider> targetCollider, Ref<Transform> aimPoint, Ref<Transform> eye, float minDistance,
            float maxDistance, float maxAngle, LayerMask mask);

} // namespace Tolbarrows::Game::IA::Enemy::SightCheck
