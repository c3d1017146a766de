#pragma once

#include "ai/api/enemy_behaviour.h"
#include "app/api/time_adapter.h"

namespace Tolbarrows::Game::IA::Enemy::Behaviour {

/// Walks to the destination the walker already holds, stands there 2 s and answers the arrival. A noise in the
/// location of the zone it stands in moves it on to that noise. The 2 s are not cut short by a change of state.
class EnemyGoToCheckLocationBehaviour : public EnemyBehaviour, public virtual IEnemyGoToCheckLocationBehaviour {
protected:
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(EnemyGoToCheckLocationBehaviour, EnemyBehaviour, SERVICE(timeAdapter));

    Task<> BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) override;
    Task<State> DoOnTargetReached(CancellationToken token) override;
    Task<State> DoOnHearNoise(Vector3 noisePosition, IA::Location noiseLocation, CancellationToken token) override;

protected:
    void Awake() override { SetMyState(State::GoToCheckLocation); }
};

/// The same at running pace, with the eyes opened at its start and counted as aggressive.
class EnemyAggressiveGoToCheckLocationBehaviour final : public EnemyGoToCheckLocationBehaviour {
public:
    COMPONENT(EnemyAggressiveGoToCheckLocationBehaviour, EnemyGoToCheckLocationBehaviour);

    Task<> BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) override;

protected:
    void Awake() override {
        SetMyState(State::AggressiveGoToCheckLocation);
        isAgressiveBehaviour = true;
    }
};

} // namespace Tolbarrows::Game::IA::Enemy::Behaviour
