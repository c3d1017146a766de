#pragma once

#include "app/api/cancellation.h"
#include "platform/physics/collider.h"
#include "state/events/q_events.h"

namespace Tolbarrows::Data {

/// One effect of a `QInteractable`, found on its object.
class IQInteractionEffect : public virtual Object {
public:
    virtual Task<> Run(CancellationToken token) = 0;
};

/// Runs a fixed list of effects together. A run asked for while one is going is dropped; the busy flag is cleared
/// however a run ends, and a failure still reaches the caller.
class Interact final : public virtual Object {
public:
    explicit Interact(List<Ref<IQInteractionEffect>> effects) : interactionEffects(std::move(effects)) {}

    Task<> Run(CancellationToken token);
    /// Starts every effect in order, each up to its first wait.
    List<Task<>> RunEffects(CancellationToken token);
    bool Running() const { return running; }

private:
    const List<Ref<IQInteractionEffect>> interactionEffects;
    bool running = false;
};

class QCheckCondition;

/// An on/off switch and conditions before the effects on its object: when it is on and every condition holds, one
/// interaction runs all of them together. Effects added after it woke are not run.
class QInteractable final : public Component {
    bool canInteract = true;
    List<Ref<QCheckCondition>> checkConditions;

public:
    COMPONENT(QInteractable, Component, FIELD(canInteract), FIELD(checkConditions), OPERATION(Enable),
              OPERATION(Disable));

    Task<> Interact(CancellationToken token);
    void Enable() { canInteract = true; }
    void Disable() { canInteract = false; }
    bool CanInteract() const { return canInteract; }
    /// Stops at the first condition that fails.
    bool CheckConditions();
    void BuildInteract();

protected:
    void Awake() override { BuildInteract(); }

private:
    Shared<::Tolbarrows::Data::Interact> interact;
};

/// A condition of a `QInteractable`, optionally inverted; a failure is announced.
class QCheckCondition : public Component {
protected:
    bool invertCondition = false;

public:
    COMPONENT(QCheckCondition, Component, FIELD(invertCondition));

    Event<> OnConditionFails;

    bool Run();

protected:
    virtual bool Check() = 0;
};

/// Starts another interactable, without waiting, each time the condition on its object fails.
class InteractQInteractableOnConditionFails final : public Component {
    Ref<QInteractable> qInteractable;
    Ref<ICancellationTokenProvider> ctp;

public:
    COMPONENT(InteractQInteractableOnConditionFails, Component, FIELD(qInteractable), SERVICE(ctp));

protected:
    void Start() override;

private:
    void HandleConditionFails();

    Ref<QCheckCondition> condition;
};

/// Holds while a QEvent is achieved.
class CheckEvent final : public QCheckCondition {
    std::string eventID;
    Ref<IQEventProvider> provider;

public:
    COMPONENT(CheckEvent, QCheckCondition, FIELD(eventID), SERVICE(provider));

protected:
    bool Check() override { return provider->GetQEvent(eventID)->Achieved(); }
};

/// Holds while two objects face the same way. The quaternions are compared with their sign, so two that describe one
/// orientation by opposite quaternions do not match.
class CheckRotation final : public QCheckCondition {
    Ref<Transform> transformToCheck;
    Ref<Transform> desiredRotation;

public:
    COMPONENT(CheckRotation, QCheckCondition, FIELD(transformToCheck), FIELD(desiredRotation));

protected:
    bool Check() override;
};

class AchieveEvent final : public Component, public virtual IQInteractionEffect {
    std::string eventID;
    Ref<IQEventProvider> provider;

public:
    COMPONENT(AchieveEvent, Component, FIELD(eventID), SERVICE(provider));

    Task<> Run(CancellationToken) override;
};

class FailEvent final : public Component, public virtual IQInteractionEffect {
    std::string eventID;
    Ref<IQEventProvider> provider;

public:
    COMPONENT(FailEvent, Component, FIELD(eventID), SERVICE(provider));

    Task<> Run(CancellationToken) override;
};

/// Turns and moves a door to a final pose with its collider off meanwhile. Cancelling stops the door where it is.
class AnimateDoor final : public Component, public virtual IQInteractionEffect {
    Ref<Transform> doorTransform;
    Ref<Transform> finalTransform;
    /// Switched off while the door moves.
    Ref<Collider> doorCollider;
    float animationSeconds = 0.5f;
    Curve animationCurve = Curve::Linear(0, 0, 1, 1);

public:
    COMPONENT(AnimateDoor, Component, FIELD(doorTransform), FIELD(finalTransform), FIELD(doorCollider),
              FIELD(animationSeconds), FIELD(animationCurve));

    Task<> Run(CancellationToken token) override;
};

/// Turns an object to another's world rotation the short way.
class RotateTransform final : public Component, public virtual IQInteractionEffect {
    Ref<Transform> transformToRotate;
    Ref<Transform> finalRotation;
    float animationSeconds = 0.5f;
    Curve animationCurve = Curve::Linear(0, 0, 1, 1);

public:
    COMPONENT(RotateTransform, Component, FIELD(transformToRotate), FIELD(finalRotation), FIELD(animationSeconds),
              FIELD(animationCurve));

    Task<> Run(CancellationToken token) override;
};

class DebugLog final : public Component, public virtual IQInteractionEffect {
    std::string log;

public:
    COMPONENT(DebugLog, Component, FIELD(log));

    Task<> Run(CancellationToken) override;
};

class DisableCollider final : public Component, public virtual IQInteractionEffect {
    Ref<Collider> colliderToDisable;

public:
    COMPONENT(DisableCollider, Component, FIELD(colliderToDisable));

    Task<> Run(CancellationToken) override;
};

class DisableQInteractable final : public Component, public virtual IQInteractionEffect {
    Ref<QInteractable> qInteractable;

public:
    COMPONENT(DisableQInteractable, Component, FIELD(qInteractable));

    Task<> Run(CancellationToken) override;
};

class EnableQInteractable final : public Component, public virtual IQInteractionEffect {
    Ref<QInteractable> qInteractable;

public:
    COMPONENT(EnableQInteractable, Component, FIELD(qInteractable));

    Task<> Run(CancellationToken) override;
};

/// Runs another interactable and ends with it.
class InteractQInteractable final : public Component, public virtual IQInteractionEffect {
    Ref<QInteractable> qInteractable;

public:
    COMPONENT(InteractQInteractable, Component, FIELD(qInteractable));

    Task<> Run(CancellationToken token) override;
};

} // namespace Tolbarrows::Data
