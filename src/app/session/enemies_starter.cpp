/*
 * Starts and stops the enemies' AI and turns every way of dying into one event, OnPlayerIsDead. A
 * kill comes in two steps: its beginning stops the enemies, its end reports the death; an accident
 * does both at once. Around cutscenes, marked enemies are recorded, stopped and hidden, then shown
 * and set going again. The last token given to a start is kept in `ct` for starts that bring none
 * of their own.
 */
#include "app/session/enemies_starter.h"

#include "ai/api/enemy_life.h"
#include "cutscenes/api/cutscenes.h"

namespace Tolbarrows::Game {

Task<> EnemiesStarter::StartEnemies(CancellationToken token) {
    ct = token;
    // Walks a copy, because each start is awaited and StartEnemyManually may add to the list
    // meanwhile.
    for (const Ref<SceneObject>& enemy : List<Ref<SceneObject>>(enemiesAIsObjects))
        co_await StartEnemy(enemy, token);
    SubscribePlayerDeath();
}

Task<> EnemiesStarter::StartEnemy(Ref<SceneObject> enemy, CancellationToken token) {
    // An inactive enemy is neither started nor listened to.
    if (!enemy->ActiveInHierarchy())
        co_return;
    co_await enemy->Require<IAI>()->StartAI(token);
    if (const Ref<IEnemyPlayerKiller> killer = enemy->Find<IEnemyPlayerKiller>())
        SubscribeEnemyKiller(killer);
}

// Starts from a given state and position, without the check for an inactive enemy that the other
// overload makes.
Task<> EnemiesStarter::StartEnemy(Ref<SceneObject> ai, Ref<IEnemyStatePosition> initialStatePosition,
                                  CancellationToken token) {
    co_await ai->Require<IAI>()->StartAI(initialStatePosition, token);
    if (const Ref<IEnemyPlayerKiller> killer = ai->Find<IEnemyPlayerKiller>())
        SubscribeEnemyKiller(killer);
}

Task<> EnemiesStarter::StartEnemie(Ref<SceneObject> ai, Ref<IEnemyStatePosition> initialStatePosition,
                                   CancellationToken token) {
    ct = token;
    co_await StartEnemy(ai, initialStatePosition, token);
}

void EnemiesStarter::StartEnemyManually() {
    // Added to the list so that later stops and cutscenes reach this enemy too; it runs under the
    // token of the latest start.
    enemiesAIsObjects.Add(newEnemy);
    Detach(StartEnemy(newEnemy, ct));
}

void EnemiesStarter::StopEnemies() {
    for (const Ref<SceneObject>& enemy : List<Ref<SceneObject>>(enemiesAIsObjects))
        StopEnemy(enemy);
    // The next StartEnemies subscribes to accidents again.
    player->OnDeadByAccident.Unsubscribe(this, &EnemiesStarter::HandlePlayerDeadByAccident);
}

void EnemiesStarter::StopEnemy(Ref<SceneObject> enemy) {
    Detach(StopEnemyTask(std::move(enemy)));
}

Task<> EnemiesStarter::StopEnemyTask(Ref<SceneObject> enemy) {
    if (!enemy->ActiveInHierarchy())
        co_return;
    // The enemy is brought back from death before its AI is stopped, and this is awaited to keep
    // that order.
    if (const Ref<IEnemyDeathManager> deathManager = enemy->FindInChildren<IEnemyDeathManager>(true))
        co_await deathManager->BackFromDeath();
    enemy->Require<IAI>()->StopAI();
    if (const Ref<IKillableEnemy> killable = enemy->Find<IKillableEnemy>())
        killable->CancelDie();
    // The kill-end subscription stays, so that a kill already running still reports its end.
    if (const Ref<IEnemyPlayerKiller> killer = enemy->Find<IEnemyPlayerKiller>())
        killer->OnKillPlayerBegin.Unsubscribe(this, &EnemiesStarter::HandleKillPlayerBegin);
}

// Begins with an empty record, so that nothing from an earlier cutscene is restored. Unmarked or
// already inactive enemies are left out.
void EnemiesStarter::HideEnemiesOnCutscene() {
    statesAndPositionsAfterCutscene.clear();
    for (const Ref<SceneObject>& enemy : List<Ref<SceneObject>>(enemiesAIsObjects)) {
        if (!enemy->Find<DisableOnCutscenes>() || !enemy->ActiveInHierarchy())
            continue;
        // A brain that never started has no state to come back to; it is only shown again.
        const Ref<IAI> brain = enemy->Require<IAI>();
        if (const auto behaviour = brain->EnemyBehaviour())
            statesAndPositionsAfterCutscene[brain.Get()] = MakeShared<EnemyStatePosition>(behaviour->MyState(), enemy);
        // Comes after the record, which needs the state from before the stop, and before the
        // hiding, since StopEnemyTask gives up on an inactive enemy.
        StopEnemy(enemy);
        enemy->SetActive(false);
    }
}

void EnemiesStarter::ShowEnemiesAfterCutscene(bool restartEnemies) {
    Detach(ShowEnemiesTask(restartEnemies));
}

Task<> EnemiesStarter::ShowEnemiesTask(bool restartEnemies) {
    // Goes by index and reads the count on every pass, as the list may grow during the waits
    // below.
    for (int index = 0; index < enemiesAIsObjects.Count(); ++index) {
        const Ref<SceneObject> enemy = enemiesAIsObjects[index];
        if (!enemy->Find<DisableOnCutscenes>())
            continue;
        enemy->SetActive(true);
        // After a cancelled session the enemy is still shown, but its AI stays off.
        if (ct.IsCancelled())
            continue;
        // A restart ignores the record. Otherwise only a living enemy that was recorded goes on
        // from its saved state; the rest are merely visible.
        if (restartEnemies) {
            co_await StartEnemy(enemy, ct);
            continue;
        }
        const Ref<IKillable> killable = enemy->Find<IKillable>();
        if (!killable || !killable->IsAlive())
            continue;
        const Ref<IAI> brain = enemy->Require<IAI>();
        const auto recorded = statesAndPositionsAfterCutscene.find(brain.Get());
        if (recorded != statesAndPositionsAfterCutscene.end())
            co_await StartEnemy(enemy, Ref<IEnemyStatePosition>(recorded->second), ct);
    }
}

// Lasts until a kill ends, when HandleKillPlayerEnd turns the ability on again for the active
// enemies.
void EnemiesStarter::DisableAttack() {
    for (const Ref<SceneObject>& enemy : enemiesAIsObjects)
        if (const Ref<IEnemyPlayerCatcher> catcher = enemy->Find<IEnemyPlayerCatcher>())
            catcher->DisableAbility();
}

void EnemiesStarter::SubscribeEnemyKiller(Ref<IEnemyPlayerKiller> killer) {
    // Once per killer, however often it is started, so that one kill reports one death.
    killer->OnKillPlayerBegin.SubscribeUnique(this, &EnemiesStarter::HandleKillPlayerBegin);
    killer->OnPlayerIsDead.SubscribeUnique(this, &EnemiesStarter::HandleKillPlayerEnd);
}

void EnemiesStarter::SubscribePlayerDeath() {
    player->OnDeadByAccident.SubscribeUnique(this, &EnemiesStarter::HandlePlayerDeadByAccident);
}

void EnemiesStarter::HandleKillPlayerBegin() {
    StopEnemies();
}

void EnemiesStarter::HandleKillPlayerEnd() {
    // Every active killer is unsubscribed before the death is reported, so a second kill ending
    // late adds no second death; starting the enemies subscribes them again.
    for (const Ref<SceneObject>& enemy : List<Ref<SceneObject>>(enemiesAIsObjects)) {
        if (!enemy->ActiveInHierarchy())
            continue;
        if (const Ref<IEnemyPlayerKiller> killer = enemy->Find<IEnemyPlayerKiller>())
            killer->OnPlayerIsDead.Unsubscribe(this, &EnemiesStarter::HandleKillPlayerEnd);
        if (const Ref<IEnemyPlayerCatcher> catcher = enemy->Find<IEnemyPlayerCatcher>())
            catcher->BeginAbility();
    }
    // Raised last, so listeners find the catchers already reset.
    OnPlayerIsDead();
}

// An accident has no separate beginning and end, so the stop and the report happen together.
void EnemiesStarter::HandlePlayerDeadByAccident() {
    StopEnemies();
    OnPlayerIsDead();
}

} // namespace Tolbarrows::Game
