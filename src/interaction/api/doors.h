#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Interaction {

/// A door, lid, hatch or drawer, as the player, enemies, scripts and the game shell see it. `IsOpen` is the pose it is
/// in or moving to, so it changes when a motion starts.
class IOpenClose : public virtual Object {
public:
    /// A use starts a motion.
    Event<> OnStartInteraction;
    /// That motion and the use's reactions have ended.
    Event<> OnEndInteraction;
    Event<> OnOpen;
    Event<> OnClose;

    virtual bool IsOpen() const = 0;
    /// Whether the game shell closes it when a life ends.
    virtual bool CloseAutomaticallyOnRespawn() const = 0;
    // The poses: local Euler angles and local positions.
    virtual void SetRotationOpen(Vector3 eulerAngles) = 0;
    virtual void SetRotationClosed(Vector3 eulerAngles) = 0;
    virtual void SetPositionOpen(Vector3 position) = 0;
    virtual void SetPositionClosed(Vector3 position) = 0;
    /// Without `doAnimation` it snaps to the pose.
    virtual Task<> SetClosed(bool updateMotion, bool doAnimation) = 0;
    virtual Task<> SetOpen(bool updateMotion, bool doAnimation) = 0;
};

} // namespace Tolbarrows::Game::Interaction
