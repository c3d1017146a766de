#pragma once

#include "state/api/save_load.h"

namespace Tolbarrows::Data {

/// One route (story branch) of a level and the best difficulty reached on it.
class IRouteConfiguration : public virtual Object {
public:
    /// Finished at least once: the best difficulty is 0 or more.
    virtual bool Completed() const = 0;
    virtual bool Unlocked() const = 0;
    /// As a difficulty number; -1 when never finished.
    virtual int MaxDifficultyAchieved() const = 0;
    virtual int RouteIndex() const = 0;
};

/// The designer asset of one route; 99 is the free route. The best difficulty is loaded from the player preferences,
/// so configurations are compared by identity only.
class RouteConfiguration final : public Asset, public virtual IRouteConfiguration {
    int routeIndex = 0;
    bool unlocked = false;

public:
    DATA_ASSET(RouteConfiguration, Asset, FIELD(routeIndex), FIELD(unlocked));

    bool Completed() const override { return maxDifficultyAchieved >= 0; }
    bool Unlocked() const override { return unlocked; }
    int MaxDifficultyAchieved() const override { return maxDifficultyAchieved; }
    void SetMaxDifficultyAchieved(int difficulty) { maxDifficultyAchieved = difficulty; }
    int RouteIndex() const override { return routeIndex; }
    /// -1 when the store has no record of this route.
    void LoadData(Ref<ISaveLoadService> store);
    /// Keeps the higher of the record and `value`; writes only when `value` is not lower.
    void SaveMaxDifficulty(Ref<ISaveLoadService> store, int value);

private:
    int maxDifficultyAchieved = -1;
};

} // namespace Tolbarrows::Data
