#include "puzzles/api/pools.h"
#include "app/api/factory.h"
#include "interaction/api/collisions.h"
#include "interaction/api/reaction_contracts.h"

namespace Tolbarrows::Game::Spawn::Pooling {

/// Sits on the root of a pooled object.
class Poolable final : public Component, public virtual IPoolable {
    std::string poolName;

public:
    COMPONENT(Poolable, Component, FIELD(poolName));

    Ref<::Engine::SceneObject> SceneObject() const override { return Owner(); }
    std::string PoolName() const override { return poolName; }
    void OnRecycle() override { OnRecycleEvent(); }
    void OnSpawn() override {
        Log::Info("On Spawn Item of " + poolName);
        OnSpawnEvent();
    }
};

/// Makes the objects of a pool; a pool asks only when it has none free.
class PoolSpawner : public Component, public virtual IPoolSpawner {
public:
    COMPONENT(PoolSpawner, Component);
};

/// Makes collectables: the pool's name is the collectable's name.
class CollectablesPoolSpawner final : public PoolSpawner {
    Ref<ICollectablesFactory> collectablesFactory;
    Ref<ITolbarrowsFactory> tolbarrowsFactory;

public:
    COMPONENT(CollectablesPoolSpawner, PoolSpawner, SERVICE(collectablesFactory), SERVICE(tolbarrowsFactory));

    Ref<IPoolable> Spawn(std::string poolName) override {
        const Ref<::Engine::SceneObject> original = collectablesFactory->GetCollectable(poolName);
        if (!original)
            throw std::runtime_error("No collectable is named " + poolName);
        return tolbarrowsFactory->InstantiatePrefab(original)->Require<IPoolable>();
    }
};

/// One named pool without an upper bound. What comes back is handed out again, the longest returned first, before
/// anything new is made; a returned object waits inactive under the pool at the origin.
class Pool final : public Component, public virtual IPool {
    std::string poolName;
    Ref<PoolSpawner> spawner;
    List<Ref<IPoolable>> availableElements;
    List<Ref<IPoolable>> activeElements;

public:
    COMPONENT(Pool, Component, FIELD(poolName), FIELD(spawner));

    std::string PoolName() const override { return poolName; }

    Ref<IPoolable> Spawn() override {
        Ref<IPoolable> item;
        if (availableElements.Empty())
            item = spawner->Spawn(poolName);
        else {
            item = availableElements[0];
            availableElements.RemoveAt(0);
        }
        const Ref<::Engine::SceneObject> object = item->SceneObject();
        object->SetActive(true);
        object->SetParent({});
        item->OnSpawn();
        activeElements.Add(item);
        return item;
    }

    /// Double returns and foreign objects are ignored.
    void Recycle(Ref<IPoolable> item) override {
        if (!activeElements.Remove(item))
            return;
        PutAway(item);
    }

    void Recycle() override {
        const List<Ref<IPoolable>> handedOut = std::exchange(activeElements, {});
        for (const Ref<IPoolable>& item : handedOut)
            PutAway(item);
    }

private:
    void PutAway(const Ref<IPoolable>& item) {
        item->OnRecycle();
        const Ref<::Engine::SceneObject> object = item->SceneObject();
        object->SetActive(false);
        object->SetParent(&Owner());
        object->SetPosition({});
        availableElements.Add(item);
    }
};

/// The level's pools by name: those on its object and its active descendants when it is created.
class PoolService final : public Component, public virtual IPoolService {
    List<Ref<Pool>> pools;

public:
    COMPONENT(PoolService, Component, OPERATION(RecycleAll));

    Ref<IPoolable> Spawn(std::string poolName) override {
        const Ref<Pool> pool = PoolNamed(poolName);
        if (!pool) {
            Log::Error("Pool " + poolName + " not found.");
            return nullptr;
        }
        return pool->Spawn();
    }

    void RecycleAll() override {
        Log::Info("Recycle All!");
        for (const Ref<Pool>& pool : pools)
            pool->Recycle();
    }

    void Recycle(Ref<IPoolable> poolable) override {
        if (const Ref<Pool> pool = PoolNamed(poolable->PoolName()))
            pool->Recycle(poolable);
    }

protected:
    void Awake() override { pools = FindAllInChildren<Pool>(); }

private:
    Ref<Pool> PoolNamed(const std::string& name) const {
        return pools.FirstOrDefault([&name](const Ref<Pool>& pool) { return pool->PoolName() == name; });
    }
};

/// Resets the pooled object's reset groups when it goes back to its pool, while it is still active.
class ResetOnRecycle final : public Component {
public:
    COMPONENT(ResetOnRecycle, Component);

protected:
    void Awake() override {
        if (const Ref<IPoolable> poolable = Find<IPoolable>())
            poolable->OnRecycleEvent.Subscribe(this, &ResetOnRecycle::OnRecycle);
    }

private:
    void OnRecycle() {
        Log::Info("Reset on recycle " + Owner().Name());
        for (const Ref<::Tolbarrows::Game::Interaction::IResetable>& resetable :
             FindAllInChildren<::Tolbarrows::Game::Interaction::IResetable>(true)) {
            Log::Info("Iterate Reset On Recycle " + ObjectOf(resetable)->Name());
            resetable->Reset();
        }
    }
};

} // namespace Tolbarrows::Game::Spawn::Pooling
