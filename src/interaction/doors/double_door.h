#pragma once

#include "app/api/time_adapter.h"
#include "interaction/api/door_component.h"
#include "platform/physics/collider.h"
#include "platform/render/render.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Interaction {

/// One use drives every leaf; the first leaf stands for the whole door. It may close itself two seconds after opening.
class InteractableDoubleDoorBasic : public Interactable, public virtual IOpenClose {
    List<Ref<InteractableOpenClose>> doors;
    bool openAndCloseAutomatic = false;
    bool closeAutomaticallyOnRespawn = true;
    bool moving = false;
    Ref<ITimeAdapter> timeAdapter;

    /// The leaves' uses and this door's own reactions, started in that order.
    List<Task<>> UseLeaves(CancellationToken token);

protected:
    Task<> ItemResponseToInteraction(CancellationToken token) override;

public:
    COMPONENT(InteractableDoubleDoorBasic, Interactable, FIELD(doors), FIELD(openAndCloseAutomatic),
              FIELD(closeAutomaticallyOnRespawn), SERVICE(timeAdapter));

    bool OpenAndCloseAutomatic() const { return openAndCloseAutomatic; }
    void SetOpenAndCloseAutomatic(bool value) { openAndCloseAutomatic = value; }
    bool IsOpen() const override;
    bool CloseAutomaticallyOnRespawn() const override { return closeAutomaticallyOnRespawn; }
    void SetRotationOpen(Vector3) override {}
    void SetRotationClosed(Vector3) override {}
    void SetPositionOpen(Vector3) override {}
    void SetPositionClosed(Vector3) override {}
    Task<> SetClosed(bool updateMotion, bool doAnimation) override;
    Task<> SetOpen(bool updateMotion, bool doAnimation) override;
    Task<> CloseAutomatic(CancellationToken token);
    void SetClosed();
};

/// The base of the components that react to the openable on their own object.
class DoorEventListener : public Component {
protected:
    Ref<IOpenClose> openClose;
    /// Takes the openable; an object without one is an error in the log, and the component does nothing.
    bool TakeOpenable();
    void OnDestroy() override;

public:
    COMPONENT(DoorEventListener, Component);
};

class ActiveObjectOnOpen : public DoorEventListener {
    Ref<SceneObject> objectToActive;
    void Start() override;

public:
    COMPONENT(ActiveObjectOnOpen, DoorEventListener, FIELD(objectToActive));
};

class InactiveObjectOnOpen : public DoorEventListener {
    Ref<SceneObject> objectToInactive;
    void Start() override;

public:
    COMPONENT(InactiveObjectOnOpen, DoorEventListener, FIELD(objectToInactive));
};

class ActiveObjectOnClose : public DoorEventListener {
    Ref<SceneObject> objectToActive;
    void Start() override;

public:
    COMPONENT(ActiveObjectOnClose, DoorEventListener, FIELD(objectToActive));
};

/// Opens the portal while a use moves the door, closes it when the door has closed.
class OpenClosePortalOnOpenOrClose : public DoorEventListener {
    Ref<OcclusionPortal> portal;
    void Start() override;

public:
    COMPONENT(OpenClosePortalOnOpenOrClose, DoorEventListener);
};

class CloseAfterSecondsOnOpen : public DoorEventListener {
    float secondsToClose = 3;
    Ref<ITimeAdapter> timeAdapter;
    void Start() override;
    Task<> CloseLater();

public:
    COMPONENT(CloseAfterSecondsOnOpen, DoorEventListener, FIELD(secondsToClose), SERVICE(timeAdapter));
};

/// Lets the player pass through the leaf while it moves.
/// The leaf passes through the player while it swings, and after it stops for as long as it still stands in the
/// player's body: a leaf that swung onto someone standing close before it would otherwise shove him aside or hold
/// him where he stands.
class DisableCollisionWithPlayerDuringAction : public DoorEventListener {
    Ref<Interactable> interactable;
    Ref<Collider> collider;
    Ref<IPlayer> player;
    bool releaseWhenClear = false;
    void Start() override;
    void Update() override;
    void IgnorePlayer(bool ignore);
    bool InPlayersBody() const;

public:
    COMPONENT(DisableCollisionWithPlayerDuringAction, DoorEventListener, OPTIONAL_SERVICE(player));
};

class DisableInteractableOnClose : public DoorEventListener {
    Ref<Interactable> interactable;
    void Start() override;

public:
    COMPONENT(DisableInteractableOnClose, DoorEventListener, FIELD(interactable));
};

class EnableInteractableOnOpen : public DoorEventListener {
    Ref<Interactable> interactable;
    void Start() override;

public:
    COMPONENT(EnableInteractableOnOpen, DoorEventListener, FIELD(interactable));
};

class DisableObstacleOnOpen : public DoorEventListener {
    Ref<NavMeshObstacle> obstacle;
    void Start() override;

public:
    COMPONENT(DisableObstacleOnOpen, DoorEventListener, FIELD(obstacle));
};

class EnableObstacleOnClose : public DoorEventListener {
    Ref<NavMeshObstacle> obstacle;
    bool setCarveState = true;
    void Start() override;

public:
    COMPONENT(EnableObstacleOnClose, DoorEventListener, FIELD(obstacle), FIELD(setCarveState));
};

class SetCloseAutomaticOnAchieveCheckableEvent : public Component {
    Ref<InteractableDoubleDoorBasic> doubleDoorBasic;
    bool setTo = false;
    std::string checkableEventName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ICheckableSimpleEvent> event;
    void Start() override;
    void OnDestroy() override;

public:
    COMPONENT(SetCloseAutomaticOnAchieveCheckableEvent, Component, FIELD(doubleDoorBasic), FIELD(setTo),
              FIELD(checkableEventName), SERVICE(checkableEventsProvider));
};

} // namespace Tolbarrows::Game::Interaction
