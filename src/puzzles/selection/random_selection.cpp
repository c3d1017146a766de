// Puzzles that differ in every game by drawing among prepared alternatives: the locker of a card reader, and a set of
// interactables of which each use of a trigger fires one at random until none is left.

#include "cutscenes/scene_scripting.h"
#include "hints/api/hints.h"
#include "interaction/api/conditions.h"
#include "interaction/api/interactable_component.h"
#include "interaction/api/selection.h"
#include "puzzles/api/starting_puzzles.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Puzzles {

using Interaction::IConditionToInteract;
using Interaction::Interactable;

/// Draws the locker of the game when it starts, before the game's items are placed: the locker gets its new conditions
/// and, when it carries one, its item mover puts the item of its own scene source into it. The puzzle skip acts on the
/// chosen locker's cheat element.
class CardReaderLockerSelector final : public Hints::CheatElementSelector {
    Ref<GetRandomInteractableFromList> lockersList;
    Ref<Interactable> lockerSelected;

public:
    COMPONENT(CardReaderLockerSelector, CheatElementSelector, FIELD(lockersList), OPERATION(SelectLocker));

    Ref<Interactable> LockerSelected() const { return lockerSelected; }
    void SetLockerSelected(Ref<Interactable> locker) { lockerSelected = std::move(locker); }

    Ref<Hints::ICheatElement> CheatElementSelected() override {
        return lockerSelected ? lockerSelected->Find<Hints::ICheatElement>() : nullptr;
    }

    void SelectLocker() {
        if (!lockersList || lockersList->AllInteractablesFromList().Empty())
            return;
        const Ref<Interactable> locker = lockersList->RandomInteractableFromList();
        if (!locker)
            return;
        if (const Ref<SetNewConditionsToInteractable> conditions = locker->Find<SetNewConditionsToInteractable>())
            conditions->SetNewConditions();
        lockerSelected = locker;
        if (const Ref<MoveItemToThisTransfom> mover = locker->Find<MoveItemToThisTransfom>())
            mover->MoveItem();
    }

    /// The interaction conditions of those objects that carry one, in order.
    static List<Ref<IConditionToInteract>> GetIConditionsFromSceneObjects(const List<Ref<SceneObject>>& objects) {
        List<Ref<IConditionToInteract>> conditions;
        for (const Ref<SceneObject>& object : objects)
            if (const Ref<IConditionToInteract> condition = object ? object->Find<IConditionToInteract>() : nullptr)
                conditions.Add(condition);
        return conditions;
    }

protected:
    void Start() override { SelectLocker(); }
};

/// Each use of its own object's interactable fires one random enabled interactable of the set. The set runs out only
/// if its interactables disable themselves when used: the last use deactivates `objectToUnactiveWhenAll` and achieves
/// the run-out event. The rewarded video of `rewardedVideoEvent` restores the whole set.
class InteractableSerialSetManager final : public Interaction::OnInteract, public virtual IRestorer {
    Ref<SceneObject> objectToUnactiveWhenAll;
    List<Ref<Interactable>> interactables;
    Ref<Interaction::IShowRewardedVideoButton> rewardedVideoEvent;
    std::string achieveEventOnRunOutOfInteractables;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(InteractableSerialSetManager, OnInteract, FIELD(objectToUnactiveWhenAll), FIELD(interactables),
              FIELD(rewardedVideoEvent), FIELD(achieveEventOnRunOutOfInteractables), SERVICE(checkableEventsProvider),
              OPERATION(Restore));

    /// A use with nothing left to fire does nothing.
    Task<> DoOnInteract(CancellationToken token) override {
        const List<Ref<Interactable>> enabled = interactables.Where(
            [](const Ref<Interactable>& interactable) { return interactable && interactable->Enabled(); });
        if (enabled.Empty())
            co_return;
        const bool last = enabled.Count() == 1;
        if (last && objectToUnactiveWhenAll)
            objectToUnactiveWhenAll->SetActive(false);
        co_await enabled[Random::Range(0, enabled.Count())]->Interact(token);
        if (last && !achieveEventOnRunOutOfInteractables.empty())
            checkableEventsProvider->GetCheckableEvent(achieveEventOnRunOutOfInteractables)->Achieve();
    }

    void Restore() override {
        if (objectToUnactiveWhenAll)
            objectToUnactiveWhenAll->SetActive(true);
        for (const Ref<Interactable>& interactable : interactables) {
            if (!interactable)
                continue;
            if (const Ref<IRestorer> restorer = interactable->Find<IRestorer>())
                restorer->Restore();
            interactable->SetEnabled(true);
        }
        if (!achieveEventOnRunOutOfInteractables.empty())
            checkableEventsProvider->GetCheckableEvent(achieveEventOnRunOutOfInteractables)->Fail();
    }

protected:
    void Awake() override {
        if (rewardedVideoEvent)
            rewardedVideoEvent->OnRewardedVideoShown.Subscribe(this, &InteractableSerialSetManager::Restore);
    }
};

} // namespace Tolbarrows::Game::Puzzles
