#pragma once

#include "app/api/routes.h"

namespace Tolbarrows::Game::Items::Spawn {

/// An item-spawn condition that depends on the route being played; it is handed the route manager before it is asked.
class IItemSpawnRouteCondition : public virtual Object {
public:
    virtual void InitializeAsset(Ref<IRouteManager> routeManager) = 0;
};

} // namespace Tolbarrows::Game::Items::Spawn
