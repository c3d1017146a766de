#pragma once

#include "ai/api/damage.h"
#include "ai/damage/killable.h"
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "environment/api/hit_contracts.h"
#include "state/api/checkable_events.h"
#include "ui/api/canvas_root.h"

namespace Tolbarrows::Game::IA::Enemy {

/// The base of what follows an enemy's death, either kind.
class OnKillableEnemyKilledEffect : public Component {
protected:
    Ref<KillableEnemy> killableEnemy;

public:
    COMPONENT(OnKillableEnemyKilledEffect, Component, FIELD(killableEnemy));

    virtual void DoOnBeKilled() = 0;

protected:
    void Start() override;
};

class AchieveCheckableEventOnKillableEnemyKilled final : public OnKillableEnemyKilledEffect {
    std::string checkableEventName;
    bool achieveEventJustOnce = false;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnKillableEnemyKilled, OnKillableEnemyKilledEffect, FIELD(checkableEventName),
              FIELD(achieveEventJustOnce), SERVICE(checkableEventsProvider));

    void DoOnBeKilled() override;
};

class FailCheckableEventOnKillableEnemyKilled final : public OnKillableEnemyKilledEffect {
    std::string checkableEventName;
    bool failEventJustOnce = false;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(FailCheckableEventOnKillableEnemyKilled, OnKillableEnemyKilledEffect, FIELD(checkableEventName),
              FIELD(failEventJustOnce), SERVICE(checkableEventsProvider));

    void DoOnBeKilled() override;
};

/// Achieves its event once the listed enemies have died as many times, together, as there are of them. It counts
/// deaths, not enemies: one that dies twice counts twice, and a listed object without a life still counts toward the
/// number to reach.
class AchieveCheckableEventOnEnemiesAreDead final : public Component {
    List<Ref<SceneObject>> enemiensGameObjects;
    std::string eventToAchieveOnCheatName;
    bool achieveEventJustOnce = true;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    int enemiesKilled = 0;

public:
    COMPONENT(AchieveCheckableEventOnEnemiesAreDead, Component, FIELD(enemiensGameObjects),
              FIELD(eventToAchieveOnCheatName), FIELD(achieveEventJustOnce), SERVICE(checkableEventsProvider));

    int EnemiesKilled() const { return enemiesKilled; }

protected:
    void Start() override;

private:
    void HandleKilled();
};

/// Switches an object at the enemy's death, and back at its return.
class SetObjectActiveOnBeKilledAndInverseOnResurrect final : public Component {
    Ref<KillableEnemy> killableEnemy;
    Ref<SceneObject> objectToSetEnable;
    bool setActive = false;

public:
    COMPONENT(SetObjectActiveOnBeKilledAndInverseOnResurrect, Component, FIELD(killableEnemy), FIELD(objectToSetEnable),
              FIELD(setActive));

protected:
    void Start() override;
};

/// Silences the 3D sounds that follow its own transform when the enemy dies.
class StopSoundsOnEnemyBeKilled final : public Component {
    Ref<KillableEnemy> killableEnemy;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(StopSoundsOnEnemyBeKilled, Component, FIELD(killableEnemy), SERVICE(audioProvider));

protected:
    void Start() override;
};

/// Tells the player how long the enemy of its object is trapped, when the player is within 5 m of it or sees the trap
/// that holds it.
class ShowMessageOnTrapped final : public Component {
    std::string message;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<IPlayer> player;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ITrappable> trappableEnemy;

public:
    COMPONENT(ShowMessageOnTrapped, Component, FIELD(message), SERVICE(canvasRoot), SERVICE(localizationService),
              SERVICE(player), SERVICE(ctProvider));

    /// Near enough, or the trap in the player's line of sight.
    bool PlayerNotices() const;

protected:
    void Start() override;

private:
    void HandleTrapped(float seconds);
};

/// Tells the player how long the enemy of its object is stunned by a shock, while that enemy lives.
class ShowMessageOnTemporarilyElectrocute final : public Component {
    std::string message;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<IElectrocutable> electrocutableEnemy;

public:
    COMPONENT(ShowMessageOnTemporarilyElectrocute, Component, FIELD(message), SERVICE(canvasRoot),
              SERVICE(localizationService), SERVICE(ctProvider));

protected:
    void Start() override;

private:
    void HandleElectrocuted(float seconds);
};

} // namespace Tolbarrows::Game::IA::Enemy
