#pragma once

#include "ai/api/enemy_behaviour.h"
#include "ai/behaviours/npc.h"
#include "platform/animation/animation_clip.h"

namespace Tolbarrows::Game::IA::Enemy::Behaviour {

/// What the resting behaviours share: a noise wakes the enemy through its get-up, and a noise during the get-up is
/// answered `Rest`. A begin is a fresh rest, so a get-up that a cancellation cut short does not keep it deaf.
class EnemyWakingRestBehaviour : public EnemyBehaviour, public virtual IEnemyRestBehaviour {
public:
    COMPONENT(EnemyWakingRestBehaviour, EnemyBehaviour);

    Task<> BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) override;
    Task<State> DoOnHearNoise(Vector3 noisePosition, IA::Location noiseLocation, CancellationToken token) override;
    Task<State> DoOnAlarm(Vector3 noisePosition, IA::Location noiseLocation, CancellationToken token) override;
    void SetBehaviourFinished() override { OnStopResting(); }

protected:
    void Awake() override { SetMyState(State::Rest); }
    /// Whether a woken enemy heads for the noise.
    virtual bool GoesToNoise(IA::Location noiseLocation) const = 0;

private:
    Task<State> WakeUp(Vector3 noisePosition, IA::Location noiseLocation, Transition transition,
                       CancellationToken token);

    bool wakingUp = false;
};

/// Sleeps where it stands with its eyes closed until a noise wakes it.
class EnemyRestBehaviour : public EnemyWakingRestBehaviour {
public:
    COMPONENT(EnemyRestBehaviour, EnemyWakingRestBehaviour);

    Task<> BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) override;
    /// However the rest ends, a forced change, a disable or a death included, the body that sleeping switched off is
    /// switched on again, so that the enemy can move in its next state.
    void SetBehaviourFinished() override;

protected:
    void Awake() override;
    bool GoesToNoise(IA::Location noiseLocation) const override {
        return locationChanger && locationChanger->Location() == noiseLocation;
    }

    Ref<ILocationChanger> locationChanger;

private:
    bool asleep = false;
};

/// Walks to a resting place and rests there with its eyes open.
class EnemyRestOpenEyesBehaviour final : public EnemyRestBehaviour {
    Ref<::Engine::Transform> transformWhereRest;

public:
    COMPONENT(EnemyRestOpenEyesBehaviour, EnemyRestBehaviour, FIELD(transformWhereRest));

    Task<> BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) override;
    Task<State> DoOnTargetReached(CancellationToken token) override;
};

/// Busies itself between the destinations that its destinations manager hands over as the level advances.
class EnemyRestDoingStuffBehabiour final : public EnemyWakingRestBehaviour, public virtual IDestinationSettable {
    Ref<NPCDestinationsManager> destinationsManager;

public:
    COMPONENT(EnemyRestDoingStuffBehabiour, EnemyWakingRestBehaviour, FIELD(destinationsManager));

    Task<> BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) override;
    void SetNextDestination(Ref<::Engine::Transform> destinationTransform) override;
    Task<State> DoOnTargetReached(CancellationToken token) override;

protected:
    bool GoesToNoise(IA::Location) const override { return true; }

private:
    Ref<::Engine::Transform> nextDestination;
};

/// Shows an object while its enemy rests.
class ActiveObjectWhileSleeping final : public Component {
    Ref<SceneObject> objectToActive;

public:
    COMPONENT(ActiveObjectWhileSleeping, Component, FIELD(objectToActive), OPERATION(ActiveObject),
              OPERATION(DisactiveObject));

    void ActiveObject() { objectToActive->SetActive(true); }
    void DisactiveObject() { objectToActive->SetActive(false); }

protected:
    void Start() override;

private:
    Ref<IEnemyRestBehaviour> restBehaviour;
};

/// The object an enemy shows, basic or evolved.
class EnemyObjectShowerProvider final : public Component {
public:
    Ref<SceneObject> basicObject;
    Ref<SceneObject> evolvedObject;

    COMPONENT(EnemyObjectShowerProvider, Component, FIELD(basicObject), FIELD(evolvedObject),
              OPERATION(ResetObjectToShow), OPERATION(EvolveObjectToShow));

    Ref<SceneObject> CurrentObject() const { return currentObject; }
    void ResetObjectToShow() { currentObject = basicObject; }
    void EvolveObjectToShow() { currentObject = evolvedObject; }
    void ChangeSet(Ref<SceneObject> newBasic, Ref<SceneObject> newEvolved) {
        basicObject = std::move(newBasic);
        evolvedObject = std::move(newEvolved);
    }

protected:
    void Start() override { currentObject = basicObject; }

private:
    Ref<SceneObject> currentObject;
};

/// Shows or hides its provider's current object.
class EnemyObjectShower final : public Component {
    Ref<EnemyObjectShowerProvider> objectsProvider;

public:
    COMPONENT(EnemyObjectShower, Component, FIELD(objectsProvider), OPERATION(ShowObject), OPERATION(HideObject));

    void ShowObject() { SetShown(true); }
    void HideObject() { SetShown(false); }

private:
    void SetShown(bool shown) {
        if (const Ref<SceneObject> current = objectsProvider->CurrentObject())
            current->SetActive(shown);
    }
};

/// Gives a provider another pair of objects; its current object stays until the next reset or evolve.
class EnemyObjectShowerSetter final : public Component {
    Ref<EnemyObjectShowerProvider> enemyObjectShowerProvider;
    Ref<SceneObject> newBasicObject;
    Ref<SceneObject> newEvolvedObject;

public:
    COMPONENT(EnemyObjectShowerSetter, Component, FIELD(enemyObjectShowerProvider), FIELD(newBasicObject),
              FIELD(newEvolvedObject), OPERATION(SetObjectShower));

    void SetObjectShower() { enemyObjectShowerProvider->ChangeSet(newBasicObject, newEvolvedObject); }
};

/// Sends the enemy to a place to play clips there, without waiting.
class EnemyAnimatorAnimationPlayer final : public Component {
    Ref<IEnemyAnimator> animator;
    Ref<::Engine::Transform> transformWhereDoAnimation;
    List<Ref<AnimationClip>> clips;

public:
    COMPONENT(EnemyAnimatorAnimationPlayer, Component, FIELD(animator), FIELD(transformWhereDoAnimation), FIELD(clips),
              OPERATION(PlayAnimation));

    void PlayAnimation();
};

} // namespace Tolbarrows::Game::IA::Enemy::Behaviour
