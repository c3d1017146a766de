#pragma once

#include "ai/abilities/walker.h"
#include "app/api/audio.h"

namespace Tolbarrows::Game::IA::Enemy::Abilities {

/// The walker of a charging creature. It walks as the others do until its tackle announces a charge; then it leaves
/// the path and drives straight ahead at `tackleSpeed`, turning toward its target only while the target is not already
/// close and straight ahead, until the tackle ends, it is stopped or it dies. It neither crouches nor climbs: its
/// creature carries no such abilities, and asking is an error. Its speeds come from the level start alone.
class AggresivePigNavigation final : public NavigationWalker {
    Ref<IEnemySeeTarget> seeTarget;
    float tackleSpeed = 3.5f;
    float tackleRotationSpeed = 3.5f;
    bool tackling = false;
    std::string startTackleSoundName;
    Ref<IAudioProvider> audioProvider;
    EnemyStatsData stats;
    LayerMask layersToCheckVisibleToTackle;

public:
    COMPONENT(AggresivePigNavigation, NavigationWalker, FIELD(tackleSpeed), FIELD(tackleRotationSpeed),
              FIELD(startTackleSoundName), SERVICE(audioProvider), FIELD(layersToCheckVisibleToTackle));

    bool Tackling() const { return tackling; }
    const EnemyStatsData& Stats() const { return stats; }

    void BeginAbility(bool run) override;
    using NavigationWalker::BeginAbility;
    void StopAbility() override;
    void OnStartCrouching() override { throw NotImplemented(); }
    void OnStopCrouching() override { throw NotImplemented(); }
    void OnStartClimbing() override { throw NotImplemented(); }
    void OnStopClimbing() override { throw NotImplemented(); }
    void OnDie() override;

protected:
    void Start() override;
    void Update() override;

private:
    void OnStartLevel();
    void StartCharge();
    void EndCharge();
    void Charge();
};

} // namespace Tolbarrows::Game::IA::Enemy::Abilities
