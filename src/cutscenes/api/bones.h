#pragma once

#include "prelude.h"

namespace Engine {
enum class ForceMode;
}

namespace Tolbarrows::Game::Character {

/// One bone of a ragdoll: its rigid body and the pose it returns to.
class IBone : public virtual Object {
public:
    virtual Ref<::Engine::Transform> BoneTransform() const = 0;
    /// Records the pose, makes the body kinematic and puts the bone on the layer "Ragdoll" with the tag "Body".
    virtual void Initialize() = 0;
    virtual void RestoreBone() = 0;
    virtual void PushForce(Vector3 force, ForceMode forceMode) = 0;
    virtual bool Kinematic() const = 0;
    virtual void SetKinematic(bool kinematic) = 0;
};

} // namespace Tolbarrows::Game::Character
