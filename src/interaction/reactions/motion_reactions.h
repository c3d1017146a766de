#pragma once

#include "ai/zones/zones.h"
#include "app/api/time_adapter.h"
#include "interaction/api/interactable.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_components.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/api/player.h"
#include "player/api/scripted_animation.h"

namespace Tolbarrows::Game::Interaction {

/// Pushes and spins a body as hard as `forceMultiplier` says, whatever the length of the custom vectors; without a
/// custom force it pushes where the player looks. It can take the body out of the characters' way.
class AddForceOnInteract : public OnInteract {
    Ref<Rigidbody> rb;
    float forceMultiplier = 1;
    Vector3 customForce{0};
    Vector3 customTorqueForce{0};
    bool useCustomForce = false;
    bool ignoreCollisionOfCharacters = false;
    ForceMode forceMode = ForceMode::Impulse;
    bool relativeForce = false;
    bool relativeTorque = false;
    Ref<IPlayer> player;

public:
    COMPONENT(AddForceOnInteract, OnInteract, FIELD(rb), FIELD(forceMultiplier), FIELD(customForce),
              FIELD(customTorqueForce), FIELD(useCustomForce), FIELD(ignoreCollisionOfCharacters), FIELD(forceMode),
              FIELD(relativeForce), FIELD(relativeTorque), SERVICE(player));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Adds a turn about the object's own axes. Each run first brings the object's running tweens to their ends, so quick
/// runs add up exactly.
class AddRotationToObjectOnInteract : public OnInteract {
    Ref<Transform> objectToMoveTransform;
    Vector3 addRotation{0};
    float animDuration = 2;

public:
    COMPONENT(AddRotationToObjectOnInteract, OnInteract, FIELD(objectToMoveTransform), FIELD(addRotation),
              FIELD(animDuration));

    Ref<Transform> ObjectToMoveTransform() const { return objectToMoveTransform; }
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Turns a transform to a local rotation the short way and lasts as long as the turn.
class RotateOnInteract : public OnInteract {
    Ref<Transform> transformToRotate;
    Vector3 finalRotation{0};
    Ease rotateCurve = Ease::InOutSine;
    float animDuration = 1;

public:
    COMPONENT(RotateOnInteract, OnInteract, FIELD(transformToRotate), FIELD(finalRotation), FIELD(rotateCurve),
              FIELD(animDuration));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Moves and turns a transform together to its final pose and lasts as long as the move. The initial pose is for
/// editing tools only.
class MoveObjectOnInteract : public OnInteract {
    Ref<Transform> objectToMoveTransform;
    Vector3 initialPosition{0};
    Vector3 initialRotation{0};
    Vector3 finalPosition{0};
    Vector3 finalRotation{0};
    Ref<Rigidbody> rb;
    float animDuration = 2;
    bool localMovement = true;
    Ease rotateCurve = Ease::InOutSine;
    Ease movementCurve = Ease::InOutSine;

public:
    COMPONENT(MoveObjectOnInteract, OnInteract, FIELD(objectToMoveTransform), FIELD(initialPosition),
              FIELD(initialRotation), FIELD(finalPosition), FIELD(finalRotation), FIELD(rb), FIELD(animDuration),
              FIELD(localMovement), FIELD(rotateCurve), FIELD(movementCurve));

    bool LocalMovement() const { return localMovement; }
    Ref<Transform> ObjectToMoveTransform() const { return objectToMoveTransform; }
    void SetInitialPosition(Vector3 value) { initialPosition = value; }
    void SetInitialRotation(Vector3 value) { initialRotation = value; }
    void SetFinalPosition(Vector3 value) { finalPosition = value; }
    void SetFinalRotation(Vector3 value) { finalRotation = value; }
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Shakes a transform's rotation and lasts as long as the shake.
class DoShakeRotationOnInteract : public OnInteract {
    Ref<Transform> transformToShake;

public:
    float duration = 1;
    Vector3 strength{0.1f, 0, 0.1f};
    int vibrato = 3;
    float randomness = 10;
    bool fadeOut = true;

    COMPONENT(DoShakeRotationOnInteract, OnInteract, FIELD(transformToShake), FIELD(duration), FIELD(strength),
              FIELD(vibrato), FIELD(randomness), FIELD(fadeOut));

    Task<> DoOnInteract(CancellationToken token) override;
};

class DisableColliderOnInteract : public OnInteract {
    Ref<Collider> collider;

public:
    COMPONENT(DisableColliderOnInteract, OnInteract, FIELD(collider));

    Task<> DoOnInteract(CancellationToken token) override;
};

class EnableColliderOnInteract : public OnInteract {
    Ref<Collider> collider;

public:
    COMPONENT(EnableColliderOnInteract, OnInteract, FIELD(collider));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// After a wait in game time that nothing cancels, lets its object's collisions raise their events. A plain
/// component, so reaction lists typed on the base cannot hold it.
class EnableCollisionDetectionOnInteract : public Component, public virtual IOnInteract {
    float detectCollisionsDelay = 0;
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(EnableCollisionDetectionOnInteract, Component, FIELD(detectCollisionsDelay), SERVICE(timeAdapter));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Lets physics move a body; its own object's when none is given.
class EnablePhysicsOnInteract : public OnInteract {
    Ref<Rigidbody> rb;

public:
    COMPONENT(EnablePhysicsOnInteract, OnInteract, FIELD(rb));

    Task<> DoOnInteract(CancellationToken token) override;
};

class DisableNavmeshObstacleOnInteract : public OnInteract {
    Ref<NavMeshObstacle> obstacle;

public:
    COMPONENT(DisableNavmeshObstacleOnInteract, OnInteract, FIELD(obstacle));

    Task<> DoOnInteract(CancellationToken token) override;
};

class EnableNavmeshObstacleOnInteract : public OnInteract {
    Ref<NavMeshObstacle> obstacle;

public:
    COMPONENT(EnableNavmeshObstacleOnInteract, OnInteract, FIELD(obstacle));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Opens a link to `areaValue`, and with `desactivateIfActivated` closes an open one to the area that is not walkable.
class ActivateNavMeshLinkOnInteract : public OnInteract {
    Ref<OffMeshLink> navmeshLink;
    bool desactivateIfActivated = true;
    int areaValue = 0;

public:
    COMPONENT(ActivateNavMeshLinkOnInteract, OnInteract, FIELD(navmeshLink), FIELD(desactivateIfActivated),
              FIELD(areaValue));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Switches a set of the enemies' zone links; with `doOnce` only at the first use.
class EnableConnectorOnInteract : public OnInteract {
    Ref<::Tolbarrows::Game::IA::ZoneConnector> connector;
    bool disactiveIfActived = true;
    bool doOnce = true;
    bool done = false;

public:
    COMPONENT(EnableConnectorOnInteract, OnInteract, FIELD(connector), FIELD(disactiveIfActived), FIELD(doOnce));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Has a zone gather its waypoints again, after objects under it were switched on or off.
class UpdateZoneTriggerOnInteract : public OnInteract {
    Ref<::Tolbarrows::Game::IA::ZoneTrigger> zoneTrigger;

public:
    COMPONENT(UpdateZoneTriggerOnInteract, OnInteract, FIELD(zoneTrigger));

    Task<> DoOnInteract(CancellationToken token) override;
};

class AnimatorFloatParameterOnInteract : public OnInteract {
protected:
    Ref<Animator> animator;

private:
    std::string parameterName;
    float parameterValue = 1;

public:
    COMPONENT(AnimatorFloatParameterOnInteract, OnInteract, FIELD(animator), FIELD(parameterName),
              FIELD(parameterValue));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Sets a bool parameter and sets it again at every enabling, so an object switched off and on keeps the state that
/// the use gave. Before any use an enabling sets the opposite of `parameterValue`, and the very first one false.
class AnimatorParameterOnInteract : public OnInteract {
protected:
    Ref<Animator> animator;

private:
    std::string parameterName;
    bool parameterValue = true;
    bool parameterValueController = false;

protected:
    void Start() override;
    void OnEnable() override;
    /// What each enabling does; subclasses may find the animator first.
    virtual void HandleEnable();

public:
    COMPONENT(AnimatorParameterOnInteract, OnInteract, FIELD(animator), FIELD(parameterName), FIELD(parameterValue));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Sets a float parameter to a draw from 0 to `parameterMaxValue`, both included; whole numbers with `convertToInt`.
class AnimatorRandomFloatParameterOnInteract : public OnInteract {
protected:
    Ref<Animator> animator;

private:
    std::string parameterName;
    float parameterMaxValue = 1;
    bool convertToInt = true;

public:
    COMPONENT(AnimatorRandomFloatParameterOnInteract, OnInteract, FIELD(animator), FIELD(parameterName),
              FIELD(parameterMaxValue), FIELD(convertToInt));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Plays a scripted first-person animation with its object's interactable off and some colliders out of the way,
/// and gives both back however the animation ends.
class AnimateCameraOnInteract : public OnInteract {
    Ref<::Tolbarrows::Game::Player::IPlayAnimation> animationDummy;
    List<Ref<Collider>> collidersToAvoid;

public:
    COMPONENT(AnimateCameraOnInteract, OnInteract, FIELD(animationDummy), FIELD(collidersToAvoid));

    Task<> DoOnInteract(CancellationToken token) override;
};

} // namespace Tolbarrows::Game::Interaction
