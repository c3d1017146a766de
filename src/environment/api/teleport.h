#pragma once

#include "ai/api/zones.h"

namespace Engine {
class Collider;
}

namespace Tolbarrows::Game::Player {
class IPlayAnimation;
class IPlayer;
} // namespace Tolbarrows::Game::Player

namespace Tolbarrows::Views {
class ISceneTransitionView;
}

namespace Tolbarrows::Data {
class IGameProgressService;
}

namespace Tolbarrows::Game::Environment {

/// An end point of a teleport between zones.
class ITeleportZone : public virtual Object {
public:
    virtual Ref<IPlayAnimation> EnterPlayAnimation() const = 0;
    virtual Ref<IPlayAnimation> ExitPlayAnimation() const = 0;
    virtual float FadeOutDuration() const = 0;
    virtual float FadeInDuration() const = 0;
    virtual bool HasMission() const = 0;
    virtual IA::Location Location() const = 0;
    virtual std::string ZoneName() const = 0;
    virtual std::string ZoneToTeleportName() const = 0;
    virtual Vector3 Position() const = 0;
    /// Euler angles in degrees.
    virtual Vector3 Rotation() const = 0;
    virtual Ref<::Engine::Collider> TriggerCollider() const = 0;
};

/// Takes the player from a zone to the teleport zone that it names, with fades and the zones' animations.
class ITeleportZonesController : public virtual Object {
public:
    virtual void Init(Ref<ISceneTransitionView> sceneTransitionView, Ref<IPlayer> player,
                      Ref<IGameProgressService> gameProgressService) = 0;
    virtual void OnStartGame(Ref<IA::IZoneDetector> zoneDetector) = 0;
    /// Nothing while a teleport runs.
    virtual void OnEnterZone(Ref<IA::ILocationTrigger> zoneTrigger, CancellationToken token) = 0;
    virtual bool Teleporting() const = 0;
};

} // namespace Tolbarrows::Game::Environment
