#pragma once

#include "app/api/enemy_stats_data.h"
#include "state/api/settings.h"

namespace Tolbarrows::Game::IA::Enemy {

/// The statistics an enemy uses on one difficulty.
struct EnemyStatsByGameMode {
    DifficultyMode difficultyMode = DifficultyMode::Ghost;
    EnemyStatsData stats;

    RECORD(FIELD(difficultyMode), FIELD(stats));
};

/// Builds one stat set per enemy level from the game's curves and moves between them.
class IEnemyLevelProvider : public virtual Object {
public:
    virtual EnemyStatsData CurrentStats() const = 0;
    virtual void LevelDown() = 0;
    virtual void LevelReset() = 0;
    virtual void LevelUp() = 0;
    virtual void SetLevelValue(int levelToSet) = 0;
};

/// The designer data of one kind of enemy.
class IEnemyAsset : public virtual Object {
public:
    virtual std::string EnemyName() const = 0;
    virtual List<EnemyStatsByGameMode> Stats() const = 0;
};

/// An enemy's data and the statistics of the current difficulty.
class IEnemyProperties : public virtual Object {
public:
    virtual Ref<IEnemyAsset> Data() const = 0;
    virtual EnemyStatsData CurrentStats() const = 0;
};

/// An ability that takes its tuning from an enemy's statistics.
class IStatsUpdatable : public virtual Object {
public:
    virtual void UpdateStats(const EnemyStatsData& stats) = 0;
};

} // namespace Tolbarrows::Game::IA::Enemy
