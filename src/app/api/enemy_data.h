#pragma once

#include "ai/api/enemy_stats.h"

namespace Tolbarrows::Game::Data {

/// The designer data of one kind of enemy: its name and one set of statistics per difficulty.
class EnemyDataAsset final : public Asset, public virtual IEnemyAsset {
    std::string enemyName;
    List<EnemyStatsByGameMode> stats;

public:
    DATA_ASSET(EnemyDataAsset, Asset, FIELD(enemyName), FIELD(stats));

    std::string EnemyName() const override { return enemyName; }
    void SetEnemyName(std::string name) { enemyName = std::move(name); }
    List<EnemyStatsByGameMode> Stats() const override { return stats; }
    void SetStats(List<EnemyStatsByGameMode> value) { stats = std::move(value); }
};

/// Curves that map an enemy's level number to its values.
class IGameLevelingDataAsset : public virtual Object {
public:
    virtual Curve EnemyWalkSpeedByLevel() const = 0;
    virtual Curve EnemyRunSpeedByLevel() const = 0;
    virtual Curve EnemyHearDistanceByLevel() const = 0;
    virtual Curve EnemySeeAngleByLevel() const = 0;
};

/// Where an enemy level provider takes its curves from. The game binds none; a level that uses levelled enemies must.
class IGameLevelingData : public virtual Object {
public:
    virtual Ref<IGameLevelingDataAsset> Data() const = 0;
};

} // namespace Tolbarrows::Game::Data
