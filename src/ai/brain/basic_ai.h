#pragma once

#include "ai/api/brain.h"
#include "ai/api/enemy_interaction.h"
#include "ai/api/targets.h"
#include "ai/brain/behaviour_provider.h"

namespace Tolbarrows::Game::IA::Enemy {

/// An enemy's brain: an event-driven state machine with one behaviour per state. It asks the current behaviour for
/// the next state on every event of its abilities and drops an answer that comes after the asked behaviour was
/// finished or replaced, or after the brain was stopped or disabled.
class BasicAI : public Component, public virtual IAI {
protected:
    Ref<EnemyInitialStatePosition> beginWithState;
    /// The character's animator ability.
    Ref<IEnemyAnimator> animator;
    Ref<EnemyDisabler> enemyDisabler;
    Ref<Behaviour::BehaviourFromStateProvider> behavioursProvider;
    List<Behaviour::StateTransitionState> stateTransitions;
    Ref<::Engine::Transform> ragdolResurrectTransform;
    bool debug = false;

public:
    COMPONENT(BasicAI, Component, FIELD(beginWithState), FIELD(animator), FIELD(enemyDisabler),
              FIELD(behavioursProvider), FIELD(stateTransitions), FIELD(ragdolResurrectTransform), FIELD(debug),
              OPERATION(RestartAI), OPERATION(StopAI), OPERATION(GoBlind));

    Vector3 Position() const override;
    bool SeePlayer() const override { return seeingPlayer; }
    Ref<Behaviour::IEnemyBehaviour> EnemyBehaviour() const override { return currentBehaviour; }
    Task<> StartAI(CancellationToken token) override;
    Task<> StartAI(Ref<IEnemyStatePosition> initialStateAndPosition, CancellationToken token) override;
    virtual void RestartAI();
    void StopAI() override;
    void GoBlind() override;
    void SetZone(Ref<ILocationTrigger> zone) override;
    void ChangeBehaviour(Behaviour::State state);
    void SetNewTargetPosition(Vector3 targetPos) { OnCurrentBehaviourTargetNewPosition(targetPos); }
    /// Started, and neither stopped, dead nor disabled since.
    bool IsRunning() const { return running; }

protected:
    void Awake() override;
    virtual Task<> OnInteractionDetected(Ref<IInteractableByEnemy> interactable, Vector3 lastHitNormal,
                                         bool isOpenDoor);
    virtual Task<> OnSeeTargetPlayer();

private:
    void SubscribeBehaviour();
    void UnsubscribeBehaviour();
    void EnableAbilitiesHandler();
    Task<> EnableAbilities();
    void DisableAbilities();
    void BeginDetectors();
    void OpenEyes();
    void CloseEyes();
    void BeginHearing();
    void StopHearing();
    /// Applies an answer unless the asked behaviour is no longer the one that runs.
    void Apply(Behaviour::State answer, int askedGeneration, const char* debugFormat = nullptr);
    bool Asking() const { return running && currentBehaviour; }

    Task<> ManageDestinationReached();
    Task<> OnCurrentBehaviourEnd();
    Task<> OnHearNoise(Vector3 noisePosition, IA::Location noiseLocation);
    Task<> OnHearAlarm(Vector3 alarmPosition, IA::Location alarmLocation);
    Task<> OnLostTargetPlayer();
    Task<> CatchPlayer(Ref<::Engine::Transform> catchTransform);
    void OnCurrentBehaviourTargetNewPosition(Vector3 targetPos);
    void OnDie();
    void OnResurrect();
    void OnTacklePlayer();

    Ref<Behaviour::IEnemyBehaviour> currentBehaviour;
    Ref<IEnemySeeTarget> seeTarget;
    List<Ref<IEnemyInteractableDetector>> interactableDetectorAbilities;
    Ref<IEnemyInteractor> enemyInteractor;
    Ref<IEnemyWalker> enemyWalker;
    Ref<IPathCalculator> pathCalculator;
    Ref<IEnemyZoneDetector> zoneDetector;
    Ref<IEnemyListenNoiseAbility> listenNoiseAbility;
    Ref<IEnemyPlayerCatcher> playerCatcher;
    Ref<IEnemyTackleAttack> tackle;
    Ref<IKillable> killable;
    Ref<IEnemyTacklePlayer> tackleStun;
    CancellationToken ct;
    bool catchingPlayer = false;
    bool seeingPlayer = false;
    // Counts the finishes and replacements of the current behaviour, and the stops and disables of the brain.
    int generation = 0;
    bool running = false;
};

/// The brain placed in scenes.
class MainEnemyAI final : public BasicAI {
public:
    COMPONENT(MainEnemyAI, BasicAI);
};

} // namespace Tolbarrows::Game::IA::Enemy
