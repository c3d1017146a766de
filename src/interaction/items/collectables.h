#pragma once

#include "interaction/api/collectables.h"
#include "player/api/player.h"
#include "puzzles/api/pools.h"

namespace Tolbarrows::Game::Interaction::Collectables {

/// A pickup. Its collection runs the collect reactions of its object and then, when so configured, hands it back to
/// its pool, so that they play and make noise where it was taken.
class Collectable : public Component, public virtual ICollectable {
    std::string collectableID;
    std::string collectableName;
    bool recycleOnCollect = false;
    int amount = 0;
    Ref<IPlayer> player;
    Ref<IPoolService> poolService;

public:
    COMPONENT(Collectable, Component, FIELD(collectableID), FIELD(collectableName), FIELD(recycleOnCollect),
              SERVICE(player), SERVICE(poolService));

    Ref<::Engine::SceneObject> SceneObject() const override { return Owner(); }
    std::string CollectableName() const override { return collectableName; }
    std::string CollectableID() const override { return collectableID; }
    int Amount() const override { return amount; }
    void SetAmount(int value) override { amount = value; }
    Ref<::Engine::Transform> Transform() const override { return Owner(); }
    void Collect() override;
};

class CollectableExp final : public Collectable, public virtual ICollectableExp {
public:
    COMPONENT(CollectableExp, Collectable);
};

class CollectablePrize final : public Collectable, public virtual ICollectablePrize {
public:
    COMPONENT(CollectablePrize, Collectable);
};

class CollectablePuzzle final : public Collectable, public virtual ICollectablePuzzle {
public:
    COMPONENT(CollectablePuzzle, Collectable);
};

/// The level's pickup templates.
class CollectablesProvider final : public Component, public virtual ICollectablesProvider {
    List<Ref<Collectable>> collectables;

public:
    COMPONENT(CollectablesProvider, Component, FIELD(collectables));
    Ref<ICollectable> GetCollectable(std::string name) override;
};

/// Finds the templates of the level's pools and puts pickups into the level from them.
class CollectablesFactory final : public Component, public virtual ICollectablesFactory {
    Ref<CollectablesProvider> provider;
    Ref<IPoolService> poolService;

public:
    COMPONENT(CollectablesFactory, Component, FIELD(provider), SERVICE(poolService));
    /// In record order; a record without a template or a pooled object is left out.
    List<Ref<Collectable>> Populate(List<CollectableSpawnData> spawnData) override;
    Ref<::Engine::SceneObject> GetCollectable(std::string name) override;
};

} // namespace Tolbarrows::Game::Interaction::Collectables
