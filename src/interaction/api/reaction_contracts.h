#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Interaction {

/// Put back into its starting state by the level's reset group, which calls every one among its children.
class IOnReset : public virtual Object {
public:
    virtual void DOReset() = 0;
};

/// A group of reset steps: the root of a puzzle or prop that has to go back to how it started.
class IResetable : public virtual Object {
public:
    /// Every step has run when it returns, except animations that the steps start.
    virtual void Reset() = 0;
};

/// A carrier of the player, such as a platform the player rides.
class IPlayerTransporter : public virtual Object {
public:
    virtual bool TransportingPlayer() const = 0;
    virtual void SetTransportingPlayer(bool transporting) = 0;
    virtual Task<> BeginTransport(Ref<::Engine::Transform> transformToAttachPlayer, CancellationToken token) = 0;
    /// Ends the transport and leaves the player at that transform.
    virtual void FreePlayer(Ref<::Engine::Transform> transformWhereLeavePlayer) = 0;
};

/// A component whose achieved checkable event can be renamed at run time.
class IAchieveEventConfigurable : public virtual Object {
public:
    virtual void SetEventToAchieveName(std::string eventName) = 0;
};

} // namespace Tolbarrows::Game::Interaction

namespace Tolbarrows::Game::Spawn {

/// Tells of each object that an instancing reaction makes.
class ITolbarrowsInstantiator : public virtual Object {
public:
    Event<Ref<SceneObject>> OnInstantiate;
};

} // namespace Tolbarrows::Game::Spawn
