#pragma once

#include "app/api/item_data.h"
#include "app/api/routes.h"

namespace Tolbarrows::Game::Items::Spawn {

/// Lets an item spawn on the listed routes only. The route manager comes from whoever initialises the asset; until
/// then the condition does not hold.
class ItemSpawnRouteCondition final : public ItemSpawnCondition {
    List<Ref<RouteConfiguration>> routes;
    Ref<IRouteManager> routeManager;

public:
    DATA_ASSET(ItemSpawnRouteCondition, ItemSpawnCondition, FIELD(routes));

    bool CheckCondition() const override;
    void InitializeAsset(Ref<IRouteManager> manager) { routeManager = std::move(manager); }
};

} // namespace Tolbarrows::Game::Items::Spawn
