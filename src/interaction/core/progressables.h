#pragma once

#include "app/api/item_assets.h"
#include "app/api/time_adapter.h"
#include "app/services/by_difficulty.h"
#include "interaction/api/interactable_component.h"
#include "interaction/items/containers.h"
#include "platform/render/mesh.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Interaction {

/// A designer's group of interactables that reports progress once. Copies are new groups with the same fields and
/// no listeners.
template <class T>
class InteractableProgressableBase : public virtual IInteractableProgressable<T> {
protected:
    List<Ref<Interactable>> interactables;

public:
    InteractableProgressableBase() = default;
    InteractableProgressableBase(const InteractableProgressableBase& other) : interactables(other.interactables) {}
    InteractableProgressableBase& operator=(const InteractableProgressableBase& other) {
        interactables = other.interactables;
        return *this;
    }

    List<Ref<Interactable>> Interactables() const override { return interactables; }
    void Initialize() override {}
};

/// One place of a sequence: its interactables, the item source that hands out its find, and the shape that the
/// previous find takes once this place is the one awaited.
class InteractableProgressableOnAppearItem final : public InteractableProgressableBase<Ref<SceneObject>> {
    Ref<AppearItemAssetSource> source;
    Ref<Mesh> mesh;

    void OnSpawnItem(Ref<SceneObject> item, CancellationToken token);

public:
    InteractableProgressableOnAppearItem() = default;
    InteractableProgressableOnAppearItem(const InteractableProgressableOnAppearItem& other)
        : InteractableProgressableBase(other), source(other.source), mesh(other.mesh) {}
    InteractableProgressableOnAppearItem& operator=(const InteractableProgressableOnAppearItem& other) {
        InteractableProgressableBase::operator=(other);
        source = other.source;
        mesh = other.mesh;
        return *this;
    }
    RECORD(FIELD(interactables), FIELD(source), FIELD(mesh));

    Ref<AppearItemAssetSource> Source() const { return source; }
    Ref<Mesh> GetMesh() const { return mesh; }
    void Initialize() override;
};

/// Draws the groups that take part in this game, as many as the difficulty asks for, in the order to be found.
template <class T>
class InteractablesProgressableSource : public Component, public virtual IInteractablesProgressableSource<T> {
protected:
    int useFirstInteractableOfAvailableItems = -1;
    int selectAmount = 4;
    Ref<ByDifficultyDataProvider<int>> interactableAmountByDifficultyMode;
    List<Ref<IInteractableProgressable<T>>> progressableInteractables;
    List<Ref<IInteractableProgressable<T>>> selectedProgressableInteractables;

public:
    DESCRIBE(Component, FIELD(useFirstInteractableOfAvailableItems), FIELD(selectAmount),
             FIELD(interactableAmountByDifficultyMode));

    List<Ref<IInteractableProgressable<T>>> ProgressableInteractables() const override {
        return progressableInteractables;
    }
    void SetProgressableInteractables(List<Ref<IInteractableProgressable<T>>> groups) override {
        progressableInteractables = std::move(groups);
    }
    List<Ref<IInteractableProgressable<T>>> SelectedProgressableInteractables() const {
        return selectedProgressableInteractables;
    }
    int SelectAmount() const { return selectAmount; }

    Ref<IInteractableProgressable<T>> GetInteractableFromSelectedGroupByID(int id) const final {
        return selectedProgressableInteractables[id];
    }

    void Initialize() override {
        selectAmount = interactableAmountByDifficultyMode ? interactableAmountByDifficultyMode->GetData() : 0;
        Log::Info("Initialize Source Virtual");
        selectedProgressableInteractables = {};
        List<Ref<IInteractableProgressable<T>>> candidates;
        for (const Ref<IInteractableProgressable<T>>& group : progressableInteractables)
            candidates.Add(group);
        if (useFirstInteractableOfAvailableItems != -1) {
            if (useFirstInteractableOfAvailableItems >= 0 &&
                useFirstInteractableOfAvailableItems < candidates.Count()) {
                selectedProgressableInteractables.Add(candidates[useFirstInteractableOfAvailableItems]);
                candidates.RemoveAt(useFirstInteractableOfAvailableItems);
            } else {
                Log::Warning(Owner().Path() + " has no group " + std::to_string(useFirstInteractableOfAvailableItems) +
                             " to put first");
            }
        }
        // At least one draw, however few are asked for.
        do {
            if (candidates.Count() == 0) {
                Log::Warning(Owner().Path() + " ran out of groups after drawing " +
                             std::to_string(selectedProgressableInteractables.Count()) + " of " +
                             std::to_string(selectAmount));
                break;
            }
            const int index = Random::Range(0, candidates.Count());
            selectedProgressableInteractables.Add(candidates[index]);
            candidates.RemoveAt(index);
        } while (selectedProgressableInteractables.Count() < selectAmount);
        for (const Ref<IInteractableProgressable<T>>& group : selectedProgressableInteractables)
            group->Initialize();
    }

    void DisableAll() final {
        for (const Ref<IInteractableProgressable<T>>& group : progressableInteractables)
            for (const Ref<Interactable>& interactable : group->Interactables())
                interactable->SetEnabled(false);
    }
    void DisableByID(int id) final { SetEnabledByID(id, false); }
    void EnableByID(int id) final { SetEnabledByID(id, true); }
    bool AreInteractablesAvailable(int id) const final { return id < selectedProgressableInteractables.Count(); }

private:
    void SetEnabledByID(int id, bool enabled) {
        for (const Ref<Interactable>& interactable : selectedProgressableInteractables[id]->Interactables())
            interactable->SetEnabled(enabled);
    }
};

/// The places of an item sequence, of which some are drawn each game.
class InteractablesProgressableSourceOnSpawnItem final : public InteractablesProgressableSource<Ref<SceneObject>> {
    List<InteractableProgressableOnAppearItem> interactableProgressableOnAppearItems;

public:
    COMPONENT(InteractablesProgressableSourceOnSpawnItem, InteractablesProgressableSource<Ref<SceneObject>>,
              FIELD(interactableProgressableOnAppearItems));

    void Initialize() override;
};

/// Walks the drawn groups of its source: after a delay it switches every group off and the first on, and each find
/// switches the next one on. The last find achieves the completion event.
template <class T>
class InteractablesProgressableBase : public Component, public virtual IInteractablesProgressable<T> {
protected:
    float initializeDelay = 1;
    std::string achieveEventOnComplete;
    int progressValue = 0;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    /// The group whose report is awaited, while there is one.
    Ref<IInteractableProgressable<T>> awaited;

    void Start() override { Detach(Begin(this)); }

    void OnDestroy() override {
        if (awaited)
            awaited->OnProgressEvent.UnsubscribeAll(this);
    }

    static Task<> Begin(Ref<InteractablesProgressableBase> self) {
        self->progressValue = 0;
        co_await self->timeAdapter->Delay(static_cast<int>(std::nearbyint(self->initializeDelay * 1000)));
        if (!self)
            co_return;
        const Ref<IInteractablesProgressableSource<T>> source = self->Source();
        source->Initialize();
        source->DisableAll();
        source->EnableByID(0);
        self->Await(0);
    }

    void Await(int id) {
        awaited = this->Source()->GetInteractableFromSelectedGroupByID(id);
        awaited->OnProgressEvent.Subscribe(this, &InteractablesProgressableBase::Progress);
    }

    void Progress(T value) {
        if (awaited) {
            awaited->OnProgressEvent.UnsubscribeAll(this);
            awaited = {};
        }
        ++progressValue;
        const Ref<IInteractablesProgressableSource<T>> source = this->Source();
        if (source->AreInteractablesAvailable(progressValue)) {
            source->EnableByID(progressValue);
            Await(progressValue);
            this->OnProgress(value);
        } else if (!achieveEventOnComplete.empty()) {
            checkableEventsProvider->GetCheckableEvent(achieveEventOnComplete)->Achieve();
        }
    }

public:
    DESCRIBE(Component, FIELD(initializeDelay), FIELD(achieveEventOnComplete), SERVICE(timeAdapter),
             SERVICE(checkableEventsProvider));

    int ProgressValue() const override { return progressValue; }
};

/// An item sequence: each find but the last announces the item and the id of the place now awaited.
class InteractablesProgressableOnSpawnItem final : public InteractablesProgressableBase<Ref<SceneObject>> {
    Ref<InteractablesProgressableSourceOnSpawnItem> source;

public:
    /// The item found, and the id of the place now awaited.
    Event<Ref<SceneObject>, int> OnSpawnItem;

    COMPONENT(InteractablesProgressableOnSpawnItem, InteractablesProgressableBase<Ref<SceneObject>>, FIELD(source));

    Ref<IInteractablesProgressableSource<Ref<SceneObject>>> Source() const override { return source; }
    Ref<InteractablesProgressableSourceOnSpawnItem> SpawnSource() const { return source; }
    void OnProgress(Ref<SceneObject> item) override { OnSpawnItem(item, progressValue); }
};

/// Gives the find the shape of the next place awaited.
class InteractablesProgressableEventChangeMeshOnSpawnItem final : public Component {
    Ref<InteractablesProgressableOnSpawnItem> progressable;

    void Awake() override;
    void OnDestroy() override;
    void ChangeMesh(Ref<SceneObject> item, int id);

public:
    COMPONENT(InteractablesProgressableEventChangeMeshOnSpawnItem, Component, FIELD(progressable));
};

/// Tells the next place awaited which item it hands out: entry `id` of `hiddenItems`. Entry 0 is never read.
class InteractablesProgressableEventUpdateNextItemAssetOnSpawnItem final : public Component {
    Ref<InteractablesProgressableOnSpawnItem> progressable;
    List<Ref<ItemDataAsset>> hiddenItems;

    void Awake() override;
    void OnDestroy() override;
    void UpdateNextItem(Ref<SceneObject> item, int id);

public:
    COMPONENT(InteractablesProgressableEventUpdateNextItemAssetOnSpawnItem, Component, FIELD(progressable),
              FIELD(hiddenItems));
};

} // namespace Tolbarrows::Game::Interaction
