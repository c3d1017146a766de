#pragma once

#include "prelude.h"

namespace Engine {
class Collider;
}

/// Whether an origin can see a target: a distance limit, a view angle, and a ray, which ignores triggers, that must
/// meet the target's own collider first. Callers keep the tuning and the rhythm.
namespace Tolbarrows::Game::Environment::VisibleFromChecker {

/// The ray alone: true when the first solid collider along `dir` within `maxdistance` is `targetCollider`.
bool CheckRay(Ref<Collider> targetCollider, Vector3 fromOrigin, Vector3 dir, float maxdistance,
              LayerMask layersToCheck);
/// The view angle alone, in 3D; no distance and no ray.
bool CheckTarget(Vector3 target, Ref<Transform> origin, float fovAngle);

bool CheckTarget(Ref<Collider> targetCollider, Vector3 targetPosition, Ref<Transform> fromOrigin, float maxdistance,
                 LayerMask layersToCheck);
bool CheckTarget(Ref<Collider> targetCollider, Vector3 targetPosition, Vector3 fromOrigin, float maxdistance,
                 LayerMask layersToCheck);
/// The view angle is measured on the horizontal only.
bool CheckTarget(Ref<Collider> targetCollider, Vector3 targetPosition, Ref<Transform> fromOrigin, float maxdistance,
                 float fovAngle, LayerMask layersToCheck);
/// A point looks along the world's forward axis.
bool CheckTarget(Ref<Collider> targetCollider, Vector3 targetPosition, Vector3 fromOrigin, float maxdistance,
                 float fovAngle, LayerMask layersToCheck);
/// The view angle is measured in 3D; within `mindistance` the angle and range tests are skipped.
bool CheckTarget(Ref<Collider> targetCollider, Vector3 targetPosition, Ref<Transform> fromOrigin, float mindistance,
                 float maxdistance, float fovAngle, LayerMask layersToCheck);

} // namespace Tolbarrows::Game::Environment::VisibleFromChecker
