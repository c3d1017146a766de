#pragma once

#include "ai/api/enemy_stats.h"
#include "app/api/cancellation.h"
#include "app/api/enemy_data.h"
#include "app/api/time_adapter.h"

namespace Tolbarrows::Game::IA::Enemy {

/// An enemy's data and the stat set of the difficulty that is set now, read anew at every call. A level provider on
/// the same object takes precedence.
class EnemyProperties final : public Component, public virtual IEnemyProperties {
    Ref<ISettings> settings;
    Ref<EnemyDataAsset> dataAsset;

public:
    COMPONENT(EnemyProperties, Component, OPTIONAL_SERVICE(settings), FIELD(dataAsset));

    Ref<IEnemyAsset> Data() const override { return dataAsset; }
    EnemyStatsData CurrentStats() const override;
};

/// One stat set per enemy level, from the game's curves; every change pushes the new set to the object's abilities.
class EnemyLevelProvider final : public Component, public virtual IEnemyLevelProvider {
    int numericalLevel = 0;
    List<EnemyStatsData> enemyStatsDataByLevels;
    int enemyLevelAmount = 102;
    Ref<IGameLevelingData> gameLevelingData;

public:
    COMPONENT(EnemyLevelProvider, Component, FIELD(enemyLevelAmount), SERVICE(gameLevelingData), OPERATION(LevelDown),
              OPERATION(LevelReset), OPERATION(LevelUp), OPERATION(SetLevelValue));

    EnemyStatsData CurrentStats() const override { return currentEnemyLevel; }
    int NumericalLevel() const { return numericalLevel; }
    void LevelDown() override;
    void LevelReset() override;
    void LevelUp() override;
    void SetLevelValue(int levelToSet) override;

protected:
    void Awake() override;

private:
    void Push();

    EnemyStatsData currentEnemyLevel;
};

/// Hands the current stats to the object's abilities 300 ms after each enabling.
class UpdateStatsOnEnable final : public Component {
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(UpdateStatsOnEnable, Component, SERVICE(ctProvider), SERVICE(timeAdapter));

protected:
    void OnEnable() override;

private:
    Task<> PushLater();
};

} // namespace Tolbarrows::Game::IA::Enemy
