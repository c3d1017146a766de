#pragma once

#include "app/api/cancellation.h"
#include "environment/api/counters.h"
#include "environment/lifecycle/active_random.h"
#include "interaction/api/door_component.h"
#include "interaction/api/interactable_component.h"
#include "interaction/api/reaction_contracts.h"
#include "platform/navigation/nav_mesh_components.h"
#include "platform/render/renderer.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Interaction {

/// Runs every reset step of its object and all below it, inactive and switched-off ones included, in hierarchy order.
/// A step that fails stops the steps after it.
class Resetable : public Component, public virtual IResetable {
public:
    COMPONENT(Resetable, Component, OPERATION(Reset));

    void Reset() override;
};

/// One step of a reset; only its group's `Reset` calls it.
class OnReset : public Component, public virtual IOnReset {
public:
    COMPONENT(OnReset, Component);
};

/// A hold whose timing can be put back to its start.
class IInteractWithTime : public virtual Object {
public:
    virtual void OnReset() = 0;
};

/// The display of a hold's progress.
class ProgressOnHoldTimeInteraction : public Component {
public:
    COMPONENT(ProgressOnHoldTimeInteraction, Component);

    virtual void Initialize() = 0;
    /// From 0 to 1.
    virtual void UpdateProgress(float progress) = 0;
    virtual void OnStopUpdate() = 0;
    virtual void OnFinish() = 0;
    virtual void OnReset() = 0;
};

/// A bar that slides from where it starts to an end transform as the hold progresses.
class ProgressBarOnHoldTimeInteraction : public ProgressOnHoldTimeInteraction {
    Ref<::Engine::Transform> progressBarTransform;
    Ref<::Engine::Transform> endProgressBarTransform;
    Vector3 startProgressBarPosition{0};

    void Start() override;

public:
    COMPONENT(ProgressBarOnHoldTimeInteraction, ProgressOnHoldTimeInteraction, FIELD(progressBarTransform),
              FIELD(endProgressBarTransform));

    void Initialize() override {}
    void UpdateProgress(float progress) override;
    void OnStopUpdate() override {}
    void OnFinish() override;
    void OnReset() override;
};

/// Shows one object of another component's list again, drawn at random.
class ActiveRandomObjectOnReset : public OnReset {
    Ref<::Tolbarrows::Game::Environment::ActiveRandomObjectFromList> activeRandomObjectFromList;

public:
    COMPONENT(ActiveRandomObjectOnReset, OnReset, FIELD(activeRandomObjectFromList));
    void DOReset() override;
};

class DoneSettableOnReset : public OnReset {
public:
    COMPONENT(DoneSettableOnReset, OnReset);
    void DOReset() override;
};

class EnableColliderOnReset : public OnReset {
public:
    COMPONENT(EnableColliderOnReset, OnReset);
    void DOReset() override;
};

class EnableInteractableOnReset : public OnReset {
    bool enabledInteractableOnReset = false;

public:
    COMPONENT(EnableInteractableOnReset, OnReset, FIELD(enabledInteractableOnReset));
    void DOReset() override;
};

class EnableNavMeshObstacleOnReset : public OnReset {
    Ref<NavMeshObstacle> navMeshObstacle;

public:
    COMPONENT(EnableNavMeshObstacleOnReset, OnReset, FIELD(navMeshObstacle));
    void DOReset() override;
};

class EnableOrDisableObjectOnReset : public OnReset {
    bool enableObject = false;
    Ref<SceneObject> objectToEnableOrDisable;

public:
    COMPONENT(EnableOrDisableObjectOnReset, OnReset, FIELD(enableObject), FIELD(objectToEnableOrDisable));
    void DOReset() override;
};

class EnableOtherInteractableOnReset : public OnReset {
    Ref<Interactable> interactableToEnable;
    bool enabledInteractableOnReset = false;

public:
    COMPONENT(EnableOtherInteractableOnReset, OnReset, FIELD(interactableToEnable), FIELD(enabledInteractableOnReset));
    void DOReset() override;
};

/// Nothing to do on an object without a timed hold.
class InteractWithTimeOnReset : public OnReset {
public:
    COMPONENT(InteractWithTimeOnReset, OnReset);
    void DOReset() override;
};

/// Starts the door's opening and lets it run on after the reset.
class OpenDoorOnReset : public OnReset {
    Ref<InteractableOpenClose> door;
    bool updateMotion = true;
    bool doAnimation = true;

public:
    COMPONENT(OpenDoorOnReset, OnReset, FIELD(door), FIELD(updateMotion), FIELD(doAnimation));
    void DOReset() override;
};

class ProgressOnHoldTimeInteractionOnReset : public OnReset {
public:
    COMPONENT(ProgressOnHoldTimeInteractionOnReset, OnReset);
    void DOReset() override;
};

/// Puts back the material the renderer had when the step was created.
class SetDefaultMaterialOnReset : public OnReset {
    Ref<MeshRenderer> meshRenderer;
    Ref<Material> defaultMaterial;

    void Awake() override;

public:
    COMPONENT(SetDefaultMaterialOnReset, OnReset, FIELD(meshRenderer));
    void DOReset() override;
};

/// Back under a parent, at its origin with no rotation of its own.
class SetParentOnReset : public OnReset {
    Ref<SceneObject> objToSetParent;
    Ref<::Engine::Transform> parent;

public:
    COMPONENT(SetParentOnReset, OnReset, FIELD(objToSetParent), FIELD(parent));
    void DOReset() override;
};

/// Back to the pose of its creation, local or world; a tween still moving the object is stopped first.
class SetPositionAndRotationOnReset : public OnReset {
    Ref<SceneObject> objectToResetTransform;
    bool localTransform = true;
    Vector3 initialPosition{0};
    Vector3 initialRotation{0};

    void Awake() override;

public:
    COMPONENT(SetPositionAndRotationOnReset, OnReset, FIELD(objectToResetTransform), FIELD(localTransform));
    void DOReset() override;
};

// `ResetCounterOnAchieveCheckableEvent` is the level's counters' own (environment/counters).

/// A count of n uses the n-th interactable of the list, unawaited; counts outside the list do nothing. It listens to
/// the counter of its own object.
class InteractInteractableSetOnCounterCounts : public Component {
    List<Ref<Interactable>> interactablesToInteract;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ICounter> counter;

    void Start() override;

protected:
    virtual void DoOnCount(int count);

public:
    COMPONENT(InteractInteractableSetOnCounterCounts, Component, FIELD(interactablesToInteract), SERVICE(ctProvider));
};

} // namespace Tolbarrows::Game::Interaction
