#pragma once

#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "environment/api/teleport.h"
#include "interaction/api/interactable.h"
#include "interaction/api/reaction_contracts.h"
#include "interaction/reactions/motion_reactions.h"
#include "interaction/selection/selectable.h"
#include "platform/animation/animator.h"
#include "player/api/controls.h"
#include "player/api/play_animation.h"
#include "player/api/player.h"
#include "player/camera.h"
#include "puzzles/swapping/player_swapper.h"
#include "ui/api/transition.h"

namespace Engine {
class Collider;
}

namespace Tolbarrows::Game::Interaction {

/// Carries the player on a moving object: the character rides as a child of `transformToAttach` until freed. The end
/// of a game puts the character back under the player but leaves the carrier carrying; a death while carried frees
/// the player where it lies, so the carrier can carry the next life.
class AttachPlayerToTransformOnInteract : public OnInteract, public virtual IPlayerTransporter {
    Ref<Transform> transformToAttach;
    bool disableCollisions = true;
    Ref<IPlayer> player;
    Ref<IGameInputControllerManager> gameInputControllerManager;
    Ref<IGameRestarter> gameRestarter;
    bool transportingPlayer = false;
    Ref<SceneObject> homeParent;
    Ref<Scene> homeScene;

    void Start() override;
    void RestoreParent();
    void HandlePlayerDeath();

public:
    COMPONENT(AttachPlayerToTransformOnInteract, OnInteract, FIELD(transformToAttach), FIELD(disableCollisions),
              SERVICE(player), SERVICE(gameInputControllerManager), SERVICE(gameRestarter));

    Task<> DoOnInteract(CancellationToken token) override;
    bool TransportingPlayer() const override { return transportingPlayer; }
    void SetTransportingPlayer(bool transporting) override { transportingPlayer = transporting; }
    Task<> BeginTransport(Ref<Transform> transformToAttachPlayer, CancellationToken token) override;
    void FreePlayer(Ref<Transform> transformWhereLeavePlayer) override;
};

/// Only takes the player out of play and gives control back at its end pose.
class BasicTeleportAnimation : public Player::PlayAnimation {
    bool usePlayerPosition = true;

public:
    COMPONENT(BasicTeleportAnimation, Player::PlayAnimation, FIELD(usePlayerPosition));
    Task<> Play(CancellationToken token) override;
};

/// Walks the player along `path` with the given colliders off, movement and look blocked and the pause button
/// hidden. Everything but the crouch is given back however the walk ends, also when it is cancelled.
class MovePlayerToPositionOnInteract : public OnInteract {
    List<Ref<Transform>> path;
    List<Ref<::Engine::Collider>> collidersToAvoid;
    bool canPassStandingUp = false;
    Ref<IPlayer> player;
    Ref<IGameInputControllerManager> gameInputControllerManager;
    Ref<ITimeAdapter> timeAdapter;

    void SetCollidersEnabled(bool enabled);

public:
    COMPONENT(MovePlayerToPositionOnInteract, OnInteract, FIELD(path), FIELD(collidersToAvoid),
              FIELD(canPassStandingUp), SERVICE(player), SERVICE(gameInputControllerManager), SERVICE(timeAdapter));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// With `doTransition` the game pauses, without its menu, behind the transition while the player is moved.
class InstantTeleportPlayerOnInteract : public OnInteract {
    Ref<Transform> targetTransform;
    bool doTransition = false;
    Ref<IPlayer> player;
    Ref<IPauseController> pauseController;
    Ref<ISceneTransitionView> sceneTransitionView;
    bool startCrouching = false;

public:
    COMPONENT(InstantTeleportPlayerOnInteract, OnInteract, FIELD(targetTransform), FIELD(doTransition), SERVICE(player),
              SERVICE(pauseController), SERVICE(sceneTransitionView), FIELD(startCrouching));
    Task<> DoOnInteract(CancellationToken token) override;
};

class FreePlayerFromTransportOnInteract : public OnInteract {
    Ref<AttachPlayerToTransformOnInteract> attachPlayerTransform;
    Ref<Transform> transformToReach;

public:
    COMPONENT(FreePlayerFromTransportOnInteract, OnInteract, FIELD(attachPlayerTransform), FIELD(transformToReach));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Starts the zone teleport and does not wait for it.
class UseTeleportOnInteract : public OnInteract {
    Ref<IA::ILocationTrigger> teleportZone;
    Ref<Environment::ITeleportZonesController> teleportZonesController;

public:
    COMPONENT(UseTeleportOnInteract, OnInteract, FIELD(teleportZone), SERVICE(teleportZonesController));
    Task<> DoOnInteract(CancellationToken token) override;
};

class ChangePlayerHeightOnInteract : public OnInteract {
    float heightModifier = 0;
    Ref<IPlayer> player;

public:
    COMPONENT(ChangePlayerHeightOnInteract, OnInteract, FIELD(heightModifier), SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

class ChangePlayerSpeedOnInteract : public OnInteract {
    float speedModifier = 0;
    Ref<IPlayer> player;

public:
    COMPONENT(ChangePlayerSpeedOnInteract, OnInteract, FIELD(speedModifier), SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Sets a bool of the hands' animator; without an animator it takes the first one under the player's camera.
/// The animator reaction on the player's own animator, found under the player's camera when none is set.
class ChangePlayerAnimatorParameterOnInteract : public AnimatorParameterOnInteract {
    Ref<IPlayer> player;

protected:
    void HandleEnable() override;

public:
    COMPONENT(ChangePlayerAnimatorParameterOnInteract, AnimatorParameterOnInteract, SERVICE(player));
};

class StunPlayerOnInteract : public OnInteract {
    Ref<IPlayer> player;

public:
    COMPONENT(StunPlayerOnInteract, OnInteract, SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

class PlayerCameraFollowTransformOnInteract : public OnInteract {
    Ref<Player::PlayerCameraFollowTransform> playerFollowTransform;

public:
    COMPONENT(PlayerCameraFollowTransformOnInteract, OnInteract, FIELD(playerFollowTransform));
    Task<> DoOnInteract(CancellationToken token) override;
};

class FreePlayerCameraFollowTransformOnInteract : public OnInteract {
    Ref<Player::PlayerCameraFollowTransform> playerFollowTransform;

public:
    COMPONENT(FreePlayerCameraFollowTransformOnInteract, OnInteract, FIELD(playerFollowTransform));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Swaps only to another character, so the swapper announces real changes alone.
class SwapPlayerOnInteract : public OnInteract {
    int swapToPlayerID = 0;
    Ref<Puzzles::PlayerSwapper> playerSwapper;

public:
    COMPONENT(SwapPlayerOnInteract, OnInteract, FIELD(swapToPlayerID), FIELD(playerSwapper));
    Task<> DoOnInteract(CancellationToken token) override;
};

class BeginPlayerItemsSelectorOnInteract : public OnInteract {
    Ref<IPlayer> player;

public:
    COMPONENT(BeginPlayerItemsSelectorOnInteract, OnInteract, SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

class StopPlayerItemsSelectorOnInteract : public OnInteract {
    Ref<IPlayer> player;

public:
    COMPONENT(StopPlayerItemsSelectorOnInteract, OnInteract, SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Unselects its own object's selectable unless given another.
class UnselectOnInteract : public OnInteract {
    Ref<Selectable> selectable;

    void Awake() override;

public:
    COMPONENT(UnselectOnInteract, OnInteract, FIELD(selectable));
    Task<> DoOnInteract(CancellationToken token) override;
};

} // namespace Tolbarrows::Game::Interaction
