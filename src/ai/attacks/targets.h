#pragma once

#include "ai/api/target_behaviour.h"
#include "player/api/player.h"
#include "state/api/settings.h"

namespace Tolbarrows::Game::IA::Enemy {

/// The player as enemies see it: catch, hit and release go to the player character. `Alive` follows the player.
class PlayerTargetBehaviour final : public TargetBehaviour {
    Ref<IPlayer> player;

public:
    COMPONENT(PlayerTargetBehaviour, TargetBehaviour);

    bool Alive() const override;
    bool CanBeCatched(Ref<Transform> feet, Ref<Transform> eyes, Ref<Transform> catcher,
                      LayerMask layersToCheck) override;
    void OnCatch(Ref<Transform> attachTo) override;
    void OnHit() override;
    void FinishCatch() override;

protected:
    void Start() override;
};

/// A character that enemies hunt besides the player. It only raises events; hooks turn them into reactions. On Ghost
/// it starts invisible to enemies.
class AITargetBehaviour final : public TargetBehaviour {
    Ref<ISettings> settings;
    bool alive = false;

public:
    COMPONENT(AITargetBehaviour, TargetBehaviour, SERVICE(settings));

    Event<> OnBeHit;

    bool Alive() const override { return alive; }
    void SetAlive(bool value) override { alive = value; }
    bool CanBeCatched(Ref<Transform> feet, Ref<Transform> eyes, Ref<Transform> catcher,
                      LayerMask layersToCheck) override;
    void OnCatch(Ref<Transform> attachTo) override;
    void OnHit() override { OnBeHit(); }
    void FinishCatch() override { alive = true; }

protected:
    void Start() override;
};

/// Tells the catching enemy which kill animation to play; it sits on a target's check position.
class TargetKillWhithAnimationParameterProvider final : public Component {
    int killWithAnimationParameterValue = 0;

public:
    COMPONENT(TargetKillWhithAnimationParameterProvider, Component, FIELD(killWithAnimationParameterValue));

    int KillWithAnimationParameterValue() const { return killWithAnimationParameterValue; }
};

} // namespace Tolbarrows::Game::IA::Enemy
