#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Player {

/// A scripted first-person animation: it prepares the player, plays its clip with the camera attached and puts the
/// player at its end pose, stood up or crouched as configured.
class IPlayAnimation : public virtual Object {
public:
    virtual Task<> EndAnimation(CancellationToken token) = 0;
    virtual Task<> PreparePlayerForAnimation(CancellationToken token) = 0;
    virtual Task<> Play(CancellationToken token) = 0;
    virtual Ref<::Engine::Transform> Transform() const = 0;
    virtual Vector3 AnimationEndPosition() const = 0;
    /// Euler angles in degrees.
    virtual Vector3 AnimationEndRotation() const = 0;
};

} // namespace Tolbarrows::Game::Player
