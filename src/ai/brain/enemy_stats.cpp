/*
 * Works out an enemy's stats and hands them to its abilities. EnemyProperties takes them from a
 * level provider on the object or else from the asset's entry for the set difficulty.
 * EnemyLevelProvider builds its sets once in Awake; the level calls then pick one as the current
 * set and push it. UpdateStatsOnEnable pushes whatever EnemyProperties or another properties
 * component reports after a delay.
 */
#include "ai/brain/enemy_stats.h"

namespace Tolbarrows::Game::IA::Enemy {

EnemyStatsData EnemyProperties::CurrentStats() const {
    if (const Ref<IEnemyLevelProvider> levels = Find<IEnemyLevelProvider>())
        return levels->CurrentStats();
    const DifficultyMode mode = settings->DifficultyMode();
    for (const EnemyStatsByGameMode& entry : dataAsset->Stats())
        if (entry.difficultyMode == mode)
            return entry.stats;
    // A difficulty without an entry is an error, not a reason to fall back to another entry's
    // stats.
    throw std::runtime_error(Format("{0} has no stats for {1}", Owner().Path(), ToString(mode)));
}

void EnemyLevelProvider::Awake() {
    const Ref<IGameLevelingDataAsset> curves = gameLevelingData ? gameLevelingData->Data() : nullptr;
    // Takes the curve as a member function pointer, so one helper reads them all. Without curve
    // data each value is 0.
    const auto at = [&](Curve (IGameLevelingDataAsset::*curve)() const, float level) {
        return curves ? ((*curves).*curve)().Evaluate(level) : 0.0f;
    };
    const auto build = [&](float level) {
        EnemyStatsData stats;
        stats.difficultyLevel = level;
        stats.speed = at(&IGameLevelingDataAsset::EnemyWalkSpeedByLevel, level);
        stats.runSpeed = at(&IGameLevelingDataAsset::EnemyRunSpeedByLevel, level);
        stats.hearNoiseDistance = at(&IGameLevelingDataAsset::EnemyHearDistanceByLevel, level);
        stats.seeAngle = at(&IGameLevelingDataAsset::EnemySeeAngleByLevel, level);
        return stats;
    };
    // Gives CurrentStats a level 0 set even when enemyLevelAmount is 0 and the list stays empty.
    currentEnemyLevel = build(0);
    currentEnemyLevel.difficultyLevel = 0;
    enemyStatsDataByLevels.Clear();
    numericalLevel = 0;
    // Index and level match: an amount of 102 gives levels 0 to 101.
    for (int level = 0; level < enemyLevelAmount; ++level)
        enemyStatsDataByLevels.Add(build(static_cast<float>(level)));
    if (enemyStatsDataByLevels.Count() > 0)
        currentEnemyLevel = enemyStatsDataByLevels[numericalLevel];
}

void EnemyLevelProvider::Push() {
    for (const Ref<IStatsUpdatable>& ability : FindAll<IStatsUpdatable>())
        ability->UpdateStats(currentEnemyLevel);
}

void EnemyLevelProvider::LevelUp() {
    // Stops at the last set: with 102 sets, a call at 101 stays there and pushes the same stats
    // again.
    numericalLevel = std::min(numericalLevel + 1, enemyStatsDataByLevels.Count() - 1);
    currentEnemyLevel = enemyStatsDataByLevels[numericalLevel];
    Push();
}

void EnemyLevelProvider::LevelDown() {
    numericalLevel = std::max(numericalLevel - 1, 0);
    currentEnemyLevel = enemyStatsDataByLevels[numericalLevel];
    Push();
}

void EnemyLevelProvider::LevelReset() {
    numericalLevel = 0;
    if (enemyStatsDataByLevels.Count() > 0)
        currentEnemyLevel = enemyStatsDataByLevels[0];
    Push();
}

void EnemyLevelProvider::SetLevelValue(int levelToSet) {
    numericalLevel = levelToSet;
    // Relies on the ascending order of the sets and keeps the last one not above the level: 5
    // breaks at set 6 and keeps set 5, while 200 runs through and keeps set 101.
    for (const EnemyStatsData& stats : enemyStatsDataByLevels) {
        if (stats.difficultyLevel > static_cast<float>(levelToSet))
            break;
        currentEnemyLevel = stats;
    }
    Push();
}

void UpdateStatsOnEnable::OnEnable() {
    Detach(PushLater());
}

Task<> UpdateStatsOnEnable::PushLater() {
    co_await timeAdapter->Delay(300, ctProvider->GetToken());
    // Abilities are searched for after the delay, and the stats are read again for each one.
    // Without a properties component nothing is pushed.
    for (const Ref<IStatsUpdatable>& ability : FindAll<IStatsUpdatable>())
        if (const Ref<IEnemyProperties> properties = Find<IEnemyProperties>())
            ability->UpdateStats(properties->CurrentStats());
}

} // namespace Tolbarrows::Game::IA::Enemy
