#pragma once

#include "state/api/route_configuration.h"

namespace Tolbarrows::Game {

/// The route (story branch) of the current game, and the best difficulty reached on each route, kept in the player
/// preferences. Route 99 is the free route, played without route hints.
class IRouteManager : public virtual Object {
public:
    static constexpr int freeRoute = 99;

    /// 0 until set.
    virtual int CurrentRoute() const = 0;
    virtual void SetCurrentRoute(int route) = 0;
    virtual bool IsFreeRoute() const = 0;
    virtual void SetMaxDifficultyAchieved(int index, int difficulty) = 0;
    virtual void SetMaxDifficultyAchieved(Ref<RouteConfiguration> routeAsset, int difficulty) = 0;
    /// -1 when never finished.
    virtual int GetMaxDifficulty(int index) = 0;
    virtual int GetMaxDifficulty(Ref<RouteConfiguration> routeAsset) = 0;
    /// "GhostMedal", "BronzeMedal", "SilverMedal" or "GoldMedal".
    virtual std::string GetMedalName(int index) = 0;
    virtual std::string GetMedalName(Ref<RouteConfiguration> routeAsset) = 0;
    virtual bool IsThisCurrentRoute(Ref<RouteConfiguration> routeConfiguration) = 0;
    /// Empty when no route controller has the current index.
    virtual Ref<RouteConfiguration> GetCurrentRouteSC() = 0;
};

} // namespace Tolbarrows::Game
