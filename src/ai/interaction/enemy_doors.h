#pragma once

#include "ai/api/enemy_interaction.h"
#include "app/api/time_adapter.h"
#include "interaction/api/door_component.h"
#include "interaction/api/interactable_component.h"
#include "interaction/doors/double_door.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::IA::Enemy {

/// The base of the enemy's detectors, which report the interactables in its way to the brain.
class EnemyInteractableDetectorBase : public Component, public virtual IEnemyInteractableDetector {
public:
    COMPONENT(EnemyInteractableDetectorBase, Component);
};

/// Casts a short ray ahead every half second and reports the usable object it meets; an open door is not reported.
/// Every `BeginAbility` starts one more loop, and one `StopAbility` ends them all at their next wake-up.
class EnemyInteractableDetector final : public EnemyInteractableDetectorBase {
    LayerMask layersToCheck;
    Ref<::Engine::Transform> originTransform;
    float secondsBetweenChecking = 0.5f;
    float minDistance = 0.6f;
    bool canInteract = true;
    Ref<ITimeAdapter> timeAdapter;
    bool debugs = false;

public:
    COMPONENT(EnemyInteractableDetector, EnemyInteractableDetectorBase, FIELD(layersToCheck), FIELD(originTransform),
              FIELD(secondsBetweenChecking), FIELD(minDistance), FIELD(canInteract), SERVICE(timeAdapter),
              FIELD(debugs));

    void BeginAbility() override;
    void StopAbility() override { checking = false; }
    bool Checking() const { return checking; }
    /// The detection loops now pending.
    int Loops() const { return loops; }
    Vector3 LastHitNormal() const { return lastHitNormal; }

protected:
    void OnDestroy() override { checking = false; }

private:
    Task<> Detect();
    void CheckOnce();
    void Debug(const std::string& text) const;

    bool checking = false;
    Vector3 lastHitNormal{};
    int loops = 0;
};

/// Performs the enemy's uses, one at a time; the flag is cleared however the use ends.
class EnemyInteractor final : public Component, public virtual IEnemyInteractor {
public:
    COMPONENT(EnemyInteractor, Component);

    bool Interacting() const override { return interacting; }
    Task<> Interact(Ref<IInteractableByEnemy> interactable, Vector3 interactNormal,
                    CancellationToken cancellationToken) override;

private:
    bool interacting = false;
};

/// A spot from which an enemy uses the interactable or door above it.
class EnemyToInteractTransform final : public Component {
public:
    COMPONENT(EnemyToInteractTransform, Component);

    Ref<::Engine::Transform> Transform() const { return &Owner(); }
};

/// Lets enemies use another interactable; its own switch allows or forbids them.
class InteractableByEnemy final : public Interaction::Interactable, public virtual IInteractableByEnemy {
    Ref<Interaction::Interactable> interactable;
    bool checkInteractableContidions = true;

public:
    COMPONENT(InteractableByEnemy, Interactable, FIELD(interactable), FIELD(checkInteractableContidions));

    Task<> InteractByEnemy(Vector3 normalVectorInteraction, CancellationToken cancellationToken) override;
    Vector3 GetClosestPositionToInteract(Ref<IEnemyWalker> enemyWalker) override;
};

/// A door that enemies open and close without a noise; its sound still plays. The player's use makes noise again.
class InteractableByEnemyOpenClose : public Interaction::InteractableOpenClose, public virtual IInteractableByEnemy {
protected:
    Ref<IPlayer> player;

public:
    COMPONENT(InteractableByEnemyOpenClose, InteractableOpenClose, OPTIONAL_SERVICE(player));

    Task<> InteractByEnemy(Vector3 normalVectorInteraction, CancellationToken cancellationToken) override;
    Task<bool> Interact(CancellationToken cancellationToken) override;
    Vector3 GetClosestPositionToInteract(Ref<IEnemyWalker> enemyWalker) override;
    bool DoNoise() const { return doNoise; }
    /// The normal of the last use, by the player or an enemy.
    Vector3 LastInteractionNormal() const { return lastInteractionNormal; }

protected:
    Vector3 lastInteractionNormal{};
};

/// The open pose for one face of a two-way door.
struct DoorRotationConfiguration {
    /// World space.
    Vector3 normal{};
    /// Local Euler angles.
    Vector3 rotation{};

    RECORD(FIELD(normal), FIELD(rotation));
};

/// A door that swings away from the face it was used from; a face it does not know opens it to the zero rotation.
class InteractableByEnemyOpenCloseBidirectional final : public InteractableByEnemyOpenClose {
    List<DoorRotationConfiguration> doorRotations;

public:
    COMPONENT(InteractableByEnemyOpenCloseBidirectional, InteractableByEnemyOpenClose, FIELD(doorRotations));

    Vector3 RotationOpen() const override;
};

/// What the door volumes share: the count of AIs inside and a box that grows by half a metre along x and z for each.
/// The count never goes below zero, and the box always answers the count, so a missed exit cannot grow it for good.
class DoorCrossingCount {
public:
    void Take(Ref<BoxCollider> box);
    void Enter(Collider& other);
    void Exit(Collider& other);
    void Reset();
    int Count() const { return count; }

private:
    void Resize();

    int count = 0;
    Ref<BoxCollider> box;
    Vector3 designedSize{};
};

/// The volume around a door that enemies use, which counts the AIs crossing it.
class EnemyDoorTrigger : public Component, public virtual IEnemyDoorTrigger, public virtual ITriggerListener {
protected:
    Ref<InteractableByEnemyOpenClose> door;

public:
    COMPONENT(EnemyDoorTrigger, Component, FIELD(door));

    void Init() override { iasAcrossTheDoor.Reset(); }
    Ref<Interaction::IOpenClose> Door() const override;
    Ref<IInteractableByEnemy> Interactable() const override { return door; }
    bool IsSomeoneCrossing() const override { return iasAcrossTheDoor.Count() != 0; }
    int Crossing() const { return iasAcrossTheDoor.Count(); }

    void OnTriggerEnter(Collider& other) override { iasAcrossTheDoor.Enter(other); }
    void OnTriggerExit(Collider& other) override { iasAcrossTheDoor.Exit(other); }

protected:
    void Awake() override { iasAcrossTheDoor.Take(Find<BoxCollider>()); }

private:
    DoorCrossingCount iasAcrossTheDoor;
};

/// The volume of a double door, which enemies use through an interactable of their own.
class EnemyDoubleDoorTrigger final : public EnemyDoorTrigger {
    Ref<Interaction::InteractableDoubleDoorBasic> doubleDoor;
    Ref<InteractableByEnemy> interactable;

public:
    COMPONENT(EnemyDoubleDoorTrigger, EnemyDoorTrigger, FIELD(doubleDoor), FIELD(interactable));

    Ref<Interaction::IOpenClose> Door() const override;
    Ref<IInteractableByEnemy> Interactable() const override { return interactable; }
};

/// The volume of a plain door that enemies use through an interactable of their own. Nothing resets it for a new life.
class DoorTrigger final : public Component, public virtual IEnemyDoorTrigger, public virtual ITriggerListener {
    Ref<Interaction::InteractableOpenClose> door;
    Ref<InteractableByEnemy> interactable;

public:
    COMPONENT(DoorTrigger, Component, FIELD(door), FIELD(interactable));

    void Init() override { iasAcrossTheDoor.Reset(); }
    Ref<Interaction::IOpenClose> Door() const override { return door; }
    Ref<IInteractableByEnemy> Interactable() const override { return interactable; }
    bool IsSomeoneCrossing() const override { return iasAcrossTheDoor.Count() != 0; }

    void OnTriggerEnter(Collider& other) override { iasAcrossTheDoor.Enter(other); }
    void OnTriggerExit(Collider& other) override { iasAcrossTheDoor.Exit(other); }

protected:
    void Awake() override { iasAcrossTheDoor.Take(Find<BoxCollider>()); }

private:
    DoorCrossingCount iasAcrossTheDoor;
};

/// On the enemy: when it leaves the volume of an open door that nobody else is crossing, reports the door to be closed.
class EnemyInteractableDoorCloseDetector final : public EnemyInteractableDetectorBase, public virtual ITriggerListener {
public:
    COMPONENT(EnemyInteractableDoorCloseDetector, EnemyInteractableDetectorBase);

    void BeginAbility() override { checking = true; }
    void StopAbility() override { checking = false; }
    void OnTriggerExit(Collider& other) override;

private:
    bool checking = false;
};

/// Reacts to an enemy's use of the interactable on its own object.
class OnEnemyInteractConsequence : public Component {
protected:
    Ref<IInteractableByEnemy> interactableByEnemy;

    void Start() override;

public:
    COMPONENT(OnEnemyInteractConsequence, Component);

    virtual void DoOnInteractByEnemy() = 0;
};

/// Reacts to an enemy's use of any of the active interactables on its object and below.
class OnEnemyInteractChildrenConsequence : public Component {
protected:
    List<Ref<InteractableByEnemy>> interactablesByEnemy;

    void Start() override;

public:
    COMPONENT(OnEnemyInteractChildrenConsequence, Component);

    virtual void DoOnInteractByEnemy() = 0;
};

/// Silences the door beside it for the one motion that an enemy's use starts.
class DisableOpenCloseNoiseOnEnemyInteract final : public OnEnemyInteractConsequence {
    Ref<Interaction::InteractableOpenClose> interactableOpenClose;

public:
    COMPONENT(DisableOpenCloseNoiseOnEnemyInteract, OnEnemyInteractConsequence);

    void DoOnInteractByEnemy() override;

private:
    void HandleEndInteraction();
};

/// Silences the doors on its object and below until the first of them ends its motion.
class DisableOpenCloseNoiseOnEnemyInteractWithChildren final : public OnEnemyInteractChildrenConsequence {
    List<Ref<Interaction::InteractableOpenClose>> interactablesOpenClose;

public:
    COMPONENT(DisableOpenCloseNoiseOnEnemyInteractWithChildren, OnEnemyInteractChildrenConsequence);

    void DoOnInteractByEnemy() override;

private:
    void HandleEndInteraction();
};

/// Begins an enemy's detector each time a checkable event is achieved.
class BeginInteractableDetectorOnAchieveCheckableEvent final : public Component {
    std::string eventToCheckName;
    Ref<EnemyInteractableDetectorBase> enemyInteractableDetector;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(BeginInteractableDetectorOnAchieveCheckableEvent, Component, FIELD(eventToCheckName),
              FIELD(enemyInteractableDetector), SERVICE(checkableEventsProvider));

protected:
    void Start() override;
};

/// Stops an enemy's detector each time a checkable event is achieved.
class StopInteractableDetectorOnAchieveCheckableEvent final : public Component {
    std::string eventToCheckName;
    Ref<EnemyInteractableDetectorBase> enemyInteractableDetector;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(StopInteractableDetectorOnAchieveCheckableEvent, Component, FIELD(eventToCheckName),
              FIELD(enemyInteractableDetector), SERVICE(checkableEventsProvider));

protected:
    void Start() override;
};

/// Opens a door when the enemy's clip says so; the clip does not wait for the door.
class OpenDoorFromAnimationEvent final : public Component {
    Ref<Interaction::InteractableOpenClose> door;
    bool updateMotion = true;
    bool doAnimation = true;

public:
    COMPONENT(OpenDoorFromAnimationEvent, Component, FIELD(door), FIELD(updateMotion), FIELD(doAnimation),
              OPERATION(OpenDoor));

    void OpenDoor();
};

} // namespace Tolbarrows::Game::IA::Enemy
