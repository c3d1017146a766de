#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Spawn::Pooling {

/// An object that a pool hands out and takes back.
class IPoolable : public virtual Object {
public:
    Event<> OnSpawnEvent;
    Event<> OnRecycleEvent;

    virtual Ref<::Engine::SceneObject> SceneObject() const = 0;
    virtual std::string PoolName() const = 0;
    virtual void OnRecycle() = 0;
    virtual void OnSpawn() = 0;
};

/// One named pool. It makes a new object through its spawner when none is free; it has no upper bound.
class IPool : public virtual Object {
public:
    virtual std::string PoolName() const = 0;
    virtual Ref<IPoolable> Spawn() = 0;
    virtual void Recycle(Ref<IPoolable> item) = 0;
    virtual void Recycle() = 0;
};

/// Makes the objects of a pool.
class IPoolSpawner : public virtual Object {
public:
    virtual Ref<IPoolable> Spawn(std::string poolName) = 0;
};

/// The level's pools by name.
class IPoolService : public virtual Object {
public:
    /// Activated, detached from its parent and told `OnSpawn`; empty, with an error logged, for an unknown pool.
    virtual Ref<IPoolable> Spawn(std::string poolName) = 0;
    virtual void RecycleAll() = 0;
    /// Only an object that is active in its pool.
    virtual void Recycle(Ref<IPoolable> poolable) = 0;
};

} // namespace Tolbarrows::Game::Spawn::Pooling
