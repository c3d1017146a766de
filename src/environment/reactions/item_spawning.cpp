// Reactions that bring an item into play from the item source on their own object: on a named event, on a use (once,
// or again and again), at a random place, or at the interactable that a response manager picked.

#include "app/api/time_adapter.h"
#include "environment/reactions/event_reaction.h"
#include "interaction/api/collisions.h"
#include "interaction/api/interactable.h"
#include "interaction/api/items.h"
#include "interaction/core/interactable_variants.h"

namespace Tolbarrows::Game::Environment {

namespace {

constexpr float spawnHeightAboveSelf = 0.5f;

int Milliseconds(float seconds) {
    return Maths::RoundToInt(seconds * 1000);
}

/// At the spawn point, turned as it is; without one, or with `procedural`, just above the spawner and not turned.
void PlaceAtPointOrAbove(SceneObject& item, const SceneObject& spawner, const Ref<Transform>& spawnPoint,
                         bool procedural) {
    if (!spawnPoint || procedural) {
        item.SetPosition(spawner.Position() + Vectors::up * spawnHeightAboveSelf);
        return;
    }
    item.SetPosition(spawnPoint->Position());
    item.SetEulerAngles(spawnPoint->EulerAngles());
}

void SetKinematic(SceneObject& item, bool kinematic) {
    if (const Ref<ICollisionable> collisionable = item.Find<ICollisionable>())
        collisionable->SetKinematic(kinematic);
}

Ref<SceneObject> ItemFrom(const Ref<IAppearItemSource>& source) {
    return source ? source->GetItem() : nullptr;
}

} // namespace

/// Shows the source's item at every achievement of the event, and with `disableObject` hides itself.
class AppearItemOnAchieveCheckableEvent final : public CheckableEventReaction {
    bool spawnInProceduralPoint = false;
    Ref<Transform> spawnPoint;
    Ref<IAppearItemSource> appearItemSource;
    bool disableObject = false;

public:
    COMPONENT(AppearItemOnAchieveCheckableEvent, CheckableEventReaction, FIELD(spawnInProceduralPoint),
              FIELD(spawnPoint), FIELD(disableObject));

private:
    void Awake() override { appearItemSource = Find<IAppearItemSource>(); }
    void EventCheckableOnAchieve() override {
        const Ref<SceneObject> item = ItemFrom(appearItemSource);
        if (!item)
            return;
        item->SetActive(true);
        PlaceAtPointOrAbove(*item, Owner(), spawnPoint, spawnInProceduralPoint);
        if (disableObject)
            Owner().SetActive(false);
    }
};

/// Places the source's item at every achievement of the event, listening from its creation on. With `disableObject`
/// the item is left as inactive as the source gave it; the spawner itself is never hidden.
class SpawnItemOnAchieveEvent final : public CheckableEventReaction {
    bool spawnInProceduralPoint = false;
    Ref<Transform> spawnPoint;
    bool disableObject = false;
    Ref<IAppearItemSource> appearItemSource;

public:
    COMPONENT(SpawnItemOnAchieveEvent, CheckableEventReaction, FIELD(spawnInProceduralPoint), FIELD(spawnPoint),
              FIELD(disableObject));

    void SpawnItem() {
        const Ref<SceneObject> item = ItemFrom(appearItemSource);
        if (!item)
            return;
        PlaceAtPointOrAbove(*item, Owner(), spawnPoint, spawnInProceduralPoint);
        if (!disableObject)
            item->SetActive(true);
    }

private:
    void Awake() override {
        appearItemSource = Find<IAppearItemSource>();
        Subscribe();
    }
    void Start() override {}
    void EventCheckableOnAchieve() override { SpawnItem(); }
};

/// Brings the source's item into play `spawnDelay` game seconds after a use; the use lasts until then.
class SpawnItemOnInteract : public OnInteract {
protected:
    bool spawnInProceduralPoint = false;
    Ref<Transform> spawnPoint;
    /// The item's parent from then on, when set.
    Ref<Transform> spawnInsideTransform;
    float spawnDelay = 0;
    Ref<IAppearItemSource> appearItemSource;
    bool disableObject = false;
    bool setKinematicOfItemTo = false;
    Ref<ITimeAdapter> timeAdapter;

    void Awake() override { appearItemSource = Find<IAppearItemSource>(); }
    Task<> WaitSpawnDelay() { return timeAdapter->Delay(Milliseconds(spawnDelay)); }
    void Spawn() {
        const Ref<SceneObject> item = ItemFrom(appearItemSource);
        if (!item)
            return;
        if (spawnInsideTransform)
            item->SetParent(spawnInsideTransform, true);
        item->SetActive(true);
        PlaceAtPointOrAbove(*item, Owner(), spawnPoint, spawnInProceduralPoint);
        SetKinematic(*item, setKinematicOfItemTo);
        if (disableObject)
            Owner().SetActive(false);
    }

public:
    COMPONENT(SpawnItemOnInteract, OnInteract, FIELD(spawnInProceduralPoint), FIELD(spawnPoint),
              FIELD(spawnInsideTransform), FIELD(spawnDelay), FIELD(disableObject), FIELD(setKinematicOfItemTo),
              SERVICE(timeAdapter));

    Task<> DoOnInteract(CancellationToken) override {
        co_await WaitSpawnDelay();
        Spawn();
    }
};

/// Spawns every `spawnDelay` seconds from a use until `StopSpawning`, and the use lasts as long. A pass already
/// waiting when it is stopped still spawns; one that resumes after the spawner was destroyed does not.
class SpawnItemRepeatOnInteract final : public SpawnItemOnInteract {
    bool stop = false;

    void OnDestroy() override { stop = true; }

public:
    COMPONENT(SpawnItemRepeatOnInteract, SpawnItemOnInteract, OPERATION(StopSpawning));

    void StopSpawning() { stop = true; }

    Task<> DoOnInteract(CancellationToken) override {
        stop = false;
        while (!stop) {
            const int passFrame = Time::FrameCount();
            co_await WaitSpawnDelay();
            if (IsDestroyed())
                co_return;
            Spawn();
            // A delay of zero does not wait at all: without a frame a pass the loop would never let the game go on.
            if (Time::FrameCount() == passFrame)
                co_await Wait::NextFrame();
        }
    }
};

/// Puts the source's item, `spawnDelay` game seconds after the spawner's creation, at the interactable that the
/// response manager picked. The manager picks when it starts, so a delay of 0 comes before the pick and spawns nothing.
class SpawnItemOnInteractableProvidedAutomatically final : public Component {
    float spawnDelay = 0;
    bool disableObject = false;
    Ref<IAppearItemSource> appearItemSource;
    Ref<InteractResponseManager> responseManager;

    void Awake() override {
        appearItemSource = Find<IAppearItemSource>();
        Invoke("SpawnItem", spawnDelay);
    }

public:
    COMPONENT(SpawnItemOnInteractableProvidedAutomatically, Component, FIELD(spawnDelay), FIELD(disableObject),
              FIELD(responseManager), OPERATION(SpawnItem));

    void SpawnItem() {
        if (!appearItemSource || !responseManager)
            return;
        const Ref<Interactable> selected = responseManager->SelectedInteractable();
        if (!selected)
            return;
        const SceneObject& anchor = selected->Owner();
        const Ref<SceneObject> item = appearItemSource->GetItem();
        if (!item)
            return;
        item->SetActive(true);
        if (disableObject)
            Owner().SetActive(false);
        item->SetPosition(anchor.Position());
        item->SetEulerAngles(anchor.EulerAngles());
    }
};

/// Spawns after a use at one of the spawn points whose objects are active, drawn at random, under the parent listed
/// beside it. With none active it spawns just above itself, under the parent of the last draw.
class SpawnItemOnRandomPositionOnInteract final : public OnInteract {
    List<Ref<Transform>> spawnPoints;
    /// Beside `spawnPoints`; an entry may be empty, and the list shorter.
    List<Ref<Transform>> spawnInsideTransforms;
    float spawnDelay = 0;
    Ref<IAppearItemSource> appearItemSource;
    bool disableObject = false;
    bool setKinematicOfItemTo = false;
    List<Ref<Transform>> possibleSpawnPoints;
    List<Ref<Transform>> possibleSpawnInsidePoints;
    Ref<Transform> spawnInsideTransform;
    Ref<ITimeAdapter> timeAdapter;

    void Awake() override { appearItemSource = Find<IAppearItemSource>(); }

public:
    COMPONENT(SpawnItemOnRandomPositionOnInteract, OnInteract, FIELD(spawnPoints), FIELD(spawnInsideTransforms),
              FIELD(spawnDelay), FIELD(disableObject), FIELD(setKinematicOfItemTo), SERVICE(timeAdapter));

    Task<> DoOnInteract(CancellationToken) override {
        co_await timeAdapter->Delay(Milliseconds(spawnDelay));
        const Ref<SceneObject> item = ItemFrom(appearItemSource);
        if (!item)
            co_return;
        item->SetActive(true);
        const Ref<Transform> point = GetSpawnPoint();
        if (spawnInsideTransform)
            item->SetParent(spawnInsideTransform, true);
        PlaceAtPointOrAbove(*item, Owner(), point, false);
        SetKinematic(*item, setKinematicOfItemTo);
        if (disableObject)
            Owner().SetActive(false);
    }

    /// Draws among the active points; with none it answers none and keeps the parent of the last draw.
    Ref<Transform> GetSpawnPoint() {
        possibleSpawnPoints.Clear();
        possibleSpawnInsidePoints.Clear();
        for (int i = 0; i < spawnPoints.Count(); ++i) {
            if (!spawnPoints[i] || !spawnPoints[i]->ActiveInHierarchy())
                continue;
            possibleSpawnPoints.Add(spawnPoints[i]);
            possibleSpawnInsidePoints.Add(i < spawnInsideTransforms.Count() ? spawnInsideTransforms[i] : nullptr);
        }
        if (possibleSpawnPoints.Empty())
            return nullptr;
        const int drawn = Random::Range(0, possibleSpawnPoints.Count());
        spawnInsideTransform = possibleSpawnInsidePoints[drawn];
        return possibleSpawnPoints[drawn];
    }
};

/// Soon after the level is made, puts the source's item at one of the markers, drawn at random, and hides that marker.
/// An item that the game's start places must be waited past with `spawnDelay`.
class SpawnItemOnRandomPositionOnStart final : public Component {
    float spawnDelay = 0;
    bool disableObject = false;
    bool setKinematicOfItemTo = false;
    List<Ref<Transform>> availablePositions;
    Ref<IAppearItemSource> appearItemSource;
    Ref<ITimeAdapter> timeAdapter;

    void Awake() override {
        appearItemSource = Find<IAppearItemSource>();
        Detach(SpawnAtRandomPosition());
    }

    Task<> SpawnAtRandomPosition() {
        if (!appearItemSource)
            co_return;
        co_await timeAdapter->Delay(Milliseconds(spawnDelay));
        if (availablePositions.Empty())
            co_return;
        const Ref<Transform> marker = availablePositions[Random::Range(0, availablePositions.Count())];
        if (marker)
            marker->SetActive(false);
        const Ref<SceneObject> item = appearItemSource->GetItem();
        if (!item)
            co_return;
        item->SetActive(true);
        SetKinematic(*item, setKinematicOfItemTo);
        if (disableObject)
            Owner().SetActive(false);
        if (marker) {
            item->SetPosition(marker->Position());
            item->SetEulerAngles(marker->EulerAngles());
        }
    }

public:
    COMPONENT(SpawnItemOnRandomPositionOnStart, Component, FIELD(spawnDelay), FIELD(disableObject),
              FIELD(setKinematicOfItemTo), FIELD(availablePositions), SERVICE(timeAdapter));
};

} // namespace Tolbarrows::Game::Environment
