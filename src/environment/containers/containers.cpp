// Containers of content, the getters that take portions out of them, and the level effects of both. Other code knows
// them by their interfaces only: the name `Container` would clash with the injection container wherever both were seen.

#include "environment/api/containers.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Environment {

/// A vessel's content: a level from 0 to 1 of one kind. `maxContainableUnits` units fill it. Levels are sums of floats,
/// so portions that are not exact binary fractions (a third) may leave a last take refused.
class Container final : public Component, public virtual IContainer {
    int maxContainableUnits = 1;
    /// Kept when taking empties it; only `Empty` forgets it.
    Ref<IContainable> currentContainable;
    float currentAmount = 0;

public:
    COMPONENT(Container, Component, FIELD(maxContainableUnits));
    std::string Validate() const override;

    float CurrentContainableUnits() const override { return currentAmount * static_cast<float>(maxContainableUnits); }
    Ref<IContainable> CurrentContainable() const override;
    void Empty() override;
    float Fill(Ref<IContainable> containable) override { return FillContainableAmount(std::move(containable), 1); }
    float FillContainableAmount(Ref<IContainable> containable, float amount) override;
    float FillContainableUnits(Ref<IContainable> containable, int units) override;
    Ref<IContainable> GetCointainableAmount(float amount) override;
};

/// Accepts one kind of content from the containers offered to it, `amountToGet` at a time.
class ContainableGetter final : public Component, public virtual IContainableGetter {
    Ref<Containable> containable;
    float amountToGet = 1;

public:
    COMPONENT(ContainableGetter, Component, FIELD(containable), FIELD(amountToGet));
    std::string Validate() const override;

    void TryGetContainableFromContainer(Ref<IContainer> container) override;
};

/// Reacts to every change of level of the container on its own object that is not a fill, the empty before a first
/// fill included; without a container it does nothing.
class OnEmptyContainerConsequence : public Component {
protected:
    Ref<IContainer> container;

    void Start() override;
    virtual void DoOnEmptyContainer(float currentAmount) = 0;

public:
    COMPONENT(OnEmptyContainerConsequence, Component);
};

/// Reacts to every fill of the container on its own object; without a container it does nothing.
class OnFillContainerConsequence : public Component {
protected:
    Ref<IContainer> container;

    void Start() override;
    virtual void DoOnFillContainer(Ref<IContainable> containable, float currentAmount) = 0;

public:
    COMPONENT(OnFillContainerConsequence, Component);
};

/// Reacts when the getter on its own object takes its portion; without a getter it does nothing.
class OnGetContainableConsequence : public Component {
protected:
    Ref<ContainableGetter> containableGetter;

    void Start() override;
    virtual void DoOnGetContainable() = 0;

public:
    COMPONENT(OnGetContainableConsequence, Component);
};

/// Reacts when the getter on its own object is offered another kind; without a getter it does nothing.
class OnWrongContainableConsequence : public Component {
protected:
    Ref<ContainableGetter> containableGetter;

    void Start() override;
    virtual void DoOnWrongContainable() = 0;

public:
    COMPONENT(OnWrongContainableConsequence, Component);
};

std::string Container::Validate() const {
    if (maxContainableUnits < 1)
        return "maxContainableUnits must be a positive count";
    return {};
}

Ref<IContainable> Container::CurrentContainable() const {
    return currentAmount > 0 ? currentContainable : nullptr;
}

void Container::Empty() {
    currentContainable = nullptr;
    currentAmount = 0;
    OnEmpty(currentAmount);
}

float Container::FillContainableAmount(Ref<IContainable> containable, float amount) {
    // Read first, so that a missing content fails before anything is poured away.
    const std::string name = containable->Name();
    if (!currentContainable || name != currentContainable->Name()) {
        // Another kind, or none: what was there is poured away first.
        Empty();
        currentContainable = containable;
    }
    const float total = currentAmount + amount;
    currentAmount = std::min(total, 1.0f);
    OnFill(currentContainable, currentAmount);
    return total > 1 ? total - 1 : 0;
}

float Container::FillContainableUnits(Ref<IContainable> containable, int units) {
    return FillContainableAmount(std::move(containable),
                                 static_cast<float>(units) / static_cast<float>(maxContainableUnits));
}

Ref<IContainable> Container::GetCointainableAmount(float amount) {
    if (amount == 0 || !currentContainable || currentAmount < amount)
        return nullptr;
    currentAmount -= amount;
    OnEmpty(currentAmount);
    return currentContainable;
}

std::string ContainableGetter::Validate() const {
    if (amountToGet < 0)
        return "amountToGet must not be negative";
    return {};
}

void ContainableGetter::TryGetContainableFromContainer(Ref<IContainer> container) {
    const Ref<IContainable> held = container->CurrentContainable();
    if (!held || container->CurrentContainableUnits() == 0) {
        OnNotAmount();
        return;
    }
    if (held->Name() != containable->Name()) {
        OnWrongContainable();
        return;
    }
    // A container holding less than the portion is left as it is, and nothing is told.
    if (container->GetCointainableAmount(amountToGet))
        OnGetContainable();
}

void OnEmptyContainerConsequence::Start() {
    container = Find<IContainer>();
    if (container)
        container->OnEmpty.Subscribe(this, &OnEmptyContainerConsequence::DoOnEmptyContainer);
}

void OnFillContainerConsequence::Start() {
    container = Find<IContainer>();
    if (container)
        container->OnFill.Subscribe(this, &OnFillContainerConsequence::DoOnFillContainer);
}

void OnGetContainableConsequence::Start() {
    containableGetter = Find<ContainableGetter>();
    if (containableGetter)
        containableGetter->OnGetContainable.Subscribe(this, &OnGetContainableConsequence::DoOnGetContainable);
}

void OnWrongContainableConsequence::Start() {
    containableGetter = Find<ContainableGetter>();
    if (containableGetter)
        containableGetter->OnWrongContainable.Subscribe(this, &OnWrongContainableConsequence::DoOnWrongContainable);
}

/// Achieves its event at every lowering of the level, a whole emptying and the one before a first fill included.
class AchieveCheckableEventOnEmptyContainer final : public OnEmptyContainerConsequence {
    std::string checkableEventName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnEmptyContainer, OnEmptyContainerConsequence, FIELD(checkableEventName),
              SERVICE(checkableEventsProvider));

private:
    void DoOnEmptyContainer(float) override {
        checkableEventsProvider->GetCheckableEvent(checkableEventName)->Achieve();
    }
};

/// Shows or hides an object at every lowering of the level, whatever is left.
class SetObjectActiveOnEmptyContainer final : public OnEmptyContainerConsequence {
    Ref<SceneObject> objectToSet;
    bool setActive = false;

public:
    COMPONENT(SetObjectActiveOnEmptyContainer, OnEmptyContainerConsequence, FIELD(objectToSet), FIELD(setActive));

private:
    void DoOnEmptyContainer(float) override {
        if (objectToSet)
            objectToSet->SetActive(setActive);
    }
};

/// Achieves the event named by the prefix and the kind filled in, such as "BucketOfWater".
class AchieveCheckableEventOnFillContainer final : public OnFillContainerConsequence {
    std::string checkableEventPrefix;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnFillContainer, OnFillContainerConsequence, FIELD(checkableEventPrefix),
              SERVICE(checkableEventsProvider));

private:
    void DoOnFillContainer(Ref<IContainable> containable, float) override {
        checkableEventsProvider->GetCheckableEvent(checkableEventPrefix + containable->Name())->Achieve();
    }
};

/// Shows an object while the container is filled with one kind, and with `unactiveIfNotContainable` hides it for any
/// other.
class ActiveObjectOnFillContainerWithContainable final : public OnFillContainerConsequence {
    Ref<SceneObject> objectToActive;
    Ref<Containable> containable;
    bool unactiveIfNotContainable = true;

public:
    COMPONENT(ActiveObjectOnFillContainerWithContainable, OnFillContainerConsequence, FIELD(objectToActive),
              FIELD(containable), FIELD(unactiveIfNotContainable));

private:
    void DoOnFillContainer(Ref<IContainable> filled, float) override {
        if (!objectToActive)
            return;
        if (containable && filled->Name() == containable->Name())
            objectToActive->SetActive(true);
        else if (unactiveIfNotContainable)
            objectToActive->SetActive(false);
    }
};

class AchieveCheckableEventOnGetContainable final : public OnGetContainableConsequence {
    std::string eventName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnGetContainable, OnGetContainableConsequence, FIELD(eventName),
              SERVICE(checkableEventsProvider));

private:
    void DoOnGetContainable() override { checkableEventsProvider->GetCheckableEvent(eventName)->Achieve(); }
};

class AchieveCheckableEventOnWrongContainable final : public OnWrongContainableConsequence {
    std::string eventName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnWrongContainable, OnWrongContainableConsequence, FIELD(eventName),
              SERVICE(checkableEventsProvider));

private:
    void DoOnWrongContainable() override { checkableEventsProvider->GetCheckableEvent(eventName)->Achieve(); }
};

} // namespace Tolbarrows::Game::Environment
