#pragma once

#include "ai/api/brain.h"
#include "ai/api/targets.h"
#include "player/api/player.h"

#include <map>

namespace Tolbarrows::Game {

/// The level's enemies: started one after another for each life, stopped together, hidden and restored around gameplay
/// cutscenes. Both kinds of player death become its one `OnPlayerIsDead`, raised after every enemy was told to stop.
/// The lists it answers are its own, so holders see later additions.
class EnemiesStarter final : public Component {
    List<Ref<SceneObject>> enemiesAIsObjects;
    /// Appended and started by `StartEnemyManually`.
    Ref<SceneObject> newEnemy;
    Ref<IPlayer> player;

public:
    COMPONENT(EnemiesStarter, Component, FIELD(enemiesAIsObjects), FIELD(newEnemy), SERVICE(player),
              OPERATION(StartEnemyManually), OPERATION(DisableAttack));

    Event<> OnPlayerIsDead;

    const List<Ref<SceneObject>>& Enemies() const { return enemiesAIsObjects; }
    const List<Ref<SceneObject>>& EnemiesPlayChaseMusic() const { return enemiesAIsObjects; }

    Task<> StartEnemies(CancellationToken token);
    /// One enemy from a given state and place, not added to the list.
    Task<> StartEnemie(Ref<SceneObject> ai, Ref<IEnemyStatePosition> initialStatePosition, CancellationToken token);
    Task<> StartEnemy(Ref<SceneObject> ai, Ref<IEnemyStatePosition> initialStatePosition, CancellationToken token);
    Task<> StartEnemy(Ref<SceneObject> enemy, CancellationToken token);
    void StartEnemyManually();
    /// Takes the enemy off the list, so that later lives do not start it; true when it was there.
    bool RemoveEnemy(Ref<SceneObject> enemy) { return enemiesAIsObjects.Remove(enemy); }
    void StopEnemies();
    /// Runs on by itself after its first wait.
    void StopEnemy(Ref<SceneObject> enemy);
    void HideEnemiesOnCutscene();
    /// Runs on by itself after its first wait.
    void ShowEnemiesAfterCutscene(bool restartEnemies);
    void DisableAttack();
    void SubscribeEnemyKiller(Ref<IEnemyPlayerKiller> killer);
    void SubscribePlayerDeath();

private:
    Task<> StopEnemyTask(Ref<SceneObject> enemy);
    Task<> ShowEnemiesTask(bool restartEnemies);
    void HandleKillPlayerBegin();
    void HandleKillPlayerEnd();
    void HandlePlayerDeadByAccident();

    CancellationToken ct;
    std::map<const Object*, Shared<IEnemyStatePosition>> statesAndPositionsAfterCutscene;
};

} // namespace Tolbarrows::Game
