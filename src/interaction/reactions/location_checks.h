#pragma once

#include "app/api/cancellation.h"
#include "app/api/item_data.h"
#include "environment/api/counters.h"
#include "interaction/api/interactable_component.h"
#include "player/api/player.h"
#include "puzzles/api/items_facade.h"
#include "state/api/checkable_events.h"

namespace Engine {
class Collider;
}

namespace Tolbarrows::Game::Interaction {

/// Whether things stand in designer volumes, answered through `OnInsideTrigger` or `OnOutsideTrigger`. A volume holds
/// a point inside its world bounding box, so the corners of a rotated box count. This base checks nothing.
class CheckInsideTriggerOnInteract : public OnInteract {
protected:
    List<Ref<::Engine::Collider>> triggersToCheck;
    bool inside = true;

    static bool Contains(const Ref<::Engine::Collider>& volume, Vector3 point);
    bool AnyContains(Vector3 point) const;
    /// The first volume that holds the player's camera, or none.
    Ref<::Engine::Collider> VolumeOfPlayer(const Ref<IPlayer>& player) const;
    void Answer(bool isInside);

public:
    COMPONENT(CheckInsideTriggerOnInteract, OnInteract, FIELD(triggersToCheck));

    Event<> OnInsideTrigger;
    Event<> OnOutsideTrigger;

    Task<> DoOnInteract(CancellationToken token) override;
    void DoInside() { OnInsideTrigger(); }
    void DoOutside() { OnOutsideTrigger(); }
    bool Inside() const { return inside; }
};

/// Inside when some listed item stands in some volume.
class CheckIfItemAreInsideTriggerOnInteract : public CheckInsideTriggerOnInteract {
    List<Ref<IItemData>> itemsToCheck;
    Ref<IItemsFacade> itemsFacade;

public:
    COMPONENT(CheckIfItemAreInsideTriggerOnInteract, CheckInsideTriggerOnInteract, FIELD(itemsToCheck),
              SERVICE(itemsFacade));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Inside when the player is in a volume and some listed item is in a volume, not necessarily the same one.
class CheckIfPlayerAndItemsAreInsideTriggerOnInteract : public CheckInsideTriggerOnInteract {
    List<Ref<IItemData>> itemsToCheck;
    Ref<IPlayer> player;
    Ref<IItemsFacade> itemsFacade;

public:
    COMPONENT(CheckIfPlayerAndItemsAreInsideTriggerOnInteract, CheckInsideTriggerOnInteract, FIELD(itemsToCheck),
              SERVICE(player), SERVICE(itemsFacade));
    Task<> DoOnInteract(CancellationToken token) override;
};

class CheckIfPlayerAndTransformsAreInsideTriggerOnInteract : public CheckInsideTriggerOnInteract {
    List<Ref<Transform>> transformsToCheck;
    Ref<IPlayer> player;

public:
    COMPONENT(CheckIfPlayerAndTransformsAreInsideTriggerOnInteract, CheckInsideTriggerOnInteract,
              FIELD(transformsToCheck), SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

class CheckIfTransformsInsideTriggerOnInteract : public CheckInsideTriggerOnInteract {
    List<Ref<Transform>> transformsToCheck;

public:
    COMPONENT(CheckIfTransformsInsideTriggerOnInteract, CheckInsideTriggerOnInteract, FIELD(transformsToCheck));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Inside when every listed item, and at least one, stands in the first volume that holds the player; the first item
/// elsewhere ends the check as outside.
class MultipleCheckIfPlayerAndItemAreInSameLocationOnInteract : public CheckInsideTriggerOnInteract {
    List<Ref<IItemData>> itemsToCheck;
    Ref<IPlayer> player;
    Ref<IItemsFacade> itemsFacade;

public:
    COMPONENT(MultipleCheckIfPlayerAndItemAreInSameLocationOnInteract, CheckInsideTriggerOnInteract,
              FIELD(itemsToCheck), SERVICE(player), SERVICE(itemsFacade));
    Task<> DoOnInteract(CancellationToken token) override;
};

class MultipleCheckIfPlayerAndTransformsAreInSameLocationOnInteract : public CheckInsideTriggerOnInteract {
    List<Ref<Transform>> transformsToCheck;
    Ref<IPlayer> player;

public:
    COMPONENT(MultipleCheckIfPlayerAndTransformsAreInSameLocationOnInteract, CheckInsideTriggerOnInteract,
              FIELD(transformsToCheck), SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Reports its checker's identifier when the transform stands in the volume.
class CheckTransformInsideTriggerOnInteract : public OnInteract {
    Ref<::Engine::Collider> triggerToCheck;
    Ref<Transform> transformToCheck;
    Ref<Environment::IChecker> checker;

public:
    COMPONENT(CheckTransformInsideTriggerOnInteract, OnInteract, FIELD(triggerToCheck), FIELD(transformToCheck),
              FIELD(checker));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Counts the turns of a four-position part, from a random start below 3. Position 0 achieves the event; leaving it
/// fails the event. It turns nothing itself.
class CheckRotationStateOnInteract : public OnInteract {
    int currentID = 1;
    std::string eventToAchieveOnCorrect;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    static constexpr int correctID = 0;

    void Start() override;

public:
    COMPONENT(CheckRotationStateOnInteract, OnInteract, FIELD(eventToAchieveOnCorrect),
              SERVICE(checkableEventsProvider));
    Task<> DoOnInteract(CancellationToken token) override;
    int CurrentID() const { return currentID; }
    void SetCurrentID(int id) { currentID = id; }
};

/// Uses an interactable when a volume check answers inside; the interactable applies its own conditions.
class InteractInteractableOnTransformsInsideTrigger : public Component {
    Ref<CheckInsideTriggerOnInteract> checkTransforms;
    Ref<Interactable> interactable;
    Ref<ICancellationTokenProvider> cancellationTokenProvider;

    void Awake() override;
    void HandleAnswer();

public:
    COMPONENT(InteractInteractableOnTransformsInsideTrigger, Component, FIELD(checkTransforms), FIELD(interactable),
              SERVICE(cancellationTokenProvider));
};

class InteractInteractableOnTransformsOutsideTrigger : public Component {
    Ref<CheckInsideTriggerOnInteract> checkTransforms;
    Ref<Interactable> interactable;
    Ref<ICancellationTokenProvider> cancellationTokenProvider;

    void Awake() override;
    void HandleAnswer();

public:
    COMPONENT(InteractInteractableOnTransformsOutsideTrigger, Component, FIELD(checkTransforms), FIELD(interactable),
              SERVICE(cancellationTokenProvider));
};

} // namespace Tolbarrows::Game::Interaction
