#pragma once

#include "interaction/api/collisions.h"

namespace Tolbarrows::Game::Interaction::Collectables {

/// A pickup that the player gathers by walking into it. Templates are found by `CollectableName`.
class ICollectable : public virtual Object {
public:
    Event<Ref<ICollectable>> OnCollect;

    virtual Ref<::Engine::SceneObject> SceneObject() const = 0;
    virtual std::string CollectableName() const = 0;
    virtual std::string CollectableID() const = 0;
    virtual int Amount() const = 0;
    virtual void SetAmount(int amount) = 0;
    virtual Ref<::Engine::Transform> Transform() const = 0;
    /// Does nothing while the player cannot move.
    virtual void Collect() = 0;
};

// The kinds of pickup, told apart by these markers alone.
class ICollectableExp : public virtual Object {};
class ICollectablePrize : public virtual Object {};
class ICollectablePuzzle : public virtual Object {};

/// One reaction of a pickup's object to its collection.
class IOnCollect : public virtual Object {
public:
    virtual void DoOnCollect() = 0;
};

class ICollectablesProvider : public virtual Object {
public:
    /// The first template of that name, or none.
    virtual Ref<ICollectable> GetCollectable(std::string name) = 0;
};

/// One pickup to put into the level from its pool.
struct CollectableSpawnData {
    std::string collectableName;
    int amount = 0;
    /// In world coordinates.
    Vector3 position{};
    /// Optional; the pickup keeps its world position under it.
    Ref<::Engine::Transform> parent;

    RECORD(FIELD(collectableName), FIELD(amount), FIELD(position), FIELD(parent));
};

} // namespace Tolbarrows::Game::Interaction::Collectables
