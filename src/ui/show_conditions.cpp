/*
 * Conditions that tell whether a view may be shown. Each works its answer out afresh from live
 * state on every call and stores no result. The two event conditions also subscribe when they
 * start, and raise the dirty event when one of their events is achieved or fails, to announce that
 * the answer may have changed. The item and hint conditions raise nothing themselves.
 */
#include "ui/api/show_conditions.h"
#include "hints/api/hints.h"
#include "interaction/api/items.h"
#include "player/api/hands.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Views {

namespace {
/// Whether every named event of the provider is achieved as wished; an empty list always is.
template <class Provider>
bool AllAsWished(Provider& provider, const List<std::string>& names, bool achieved) {
    // Counts matches instead of stopping at the first miss, so every name is looked up. Two
    // matches out of three names give false.
    int matching = 0;
    for (const std::string& name : names)
        if (provider.GetCheckableEvent(name)->Achieved() == achieved)
            ++matching;
    return matching == names.Count();
}
} // namespace

/// Met while every named checkable event is achieved, or, with `conditionIsMetWhenAchieved` off, while none is.
class ShowViewCheckableAchievedCondition final : public ShowViewCondition {
    List<std::string> eventsToCheckName;
    // Off is not the plain opposite of on: with one of two events achieved, the condition is met
    // under neither setting.
    bool conditionIsMetWhenAchieved = true;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(ShowViewCheckableAchievedCondition, ShowViewCondition, FIELD(eventsToCheckName),
              FIELD(conditionIsMetWhenAchieved), SERVICE(checkableEventsProvider));

    bool ConditionIsMet() override {
        return AllAsWished(*checkableEventsProvider, eventsToCheckName, conditionIsMetWhenAchieved);
    }

protected:
    void Start() override {
        for (const std::string& name : eventsToCheckName) {
            const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(name);
            // Both signals get the same reaction: the answer is not worked out here, only
            // announced as possibly changed.
            event->OnAchieve.Subscribe(this, &ShowViewCheckableAchievedCondition::Dirty);
            event->OnFail.Subscribe(this, &ShowViewCheckableAchievedCondition::Dirty);
        }
    }

private:
    void Dirty() { OnConditionsDirtyEvent(); }
};

/// The same over the checkable events that carry an asset.
class ShowViewCheckableAssetAchievedCondition final : public ShowViewCondition {
    List<std::string> eventsToCheckName;
    bool conditionIsMetWhenAchieved = true;
    Ref<ICheckableTypedEventsProvider<Ref<IAssetData>>> checkableAssetEventsProvider;

public:
    COMPONENT(ShowViewCheckableAssetAchievedCondition, ShowViewCondition, FIELD(eventsToCheckName),
              FIELD(conditionIsMetWhenAchieved), SERVICE(checkableAssetEventsProvider));

    bool ConditionIsMet() override {
        return AllAsWished(*checkableAssetEventsProvider, eventsToCheckName, conditionIsMetWhenAchieved);
    }

protected:
    void Start() override {
        for (const std::string& name : eventsToCheckName) {
            const auto event = checkableAssetEventsProvider->GetCheckableEvent(name);
            // This signal carries the asset, which the answer does not need, and the failure
            // carries nothing, so the two handlers differ in shape.
            event->OnAchieve.Subscribe(this, [this](const Ref<IAssetData>&) { OnConditionsDirtyEvent(); });
            event->OnFail.Subscribe(this, [this] { OnConditionsDirtyEvent(); });
        }
    }
};

/// Met while the player holds one of the listed items.
class ShowViewGrabbedItemCondition final : public ShowViewCondition {
    Ref<IPlayer> player;
    List<std::string> grabbables;

public:
    COMPONENT(ShowViewGrabbedItemCondition, ShowViewCondition, FIELD(grabbables), SERVICE(player));

    bool ConditionIsMet() override {
        const Ref<IItemsGrabber> grabber = player->ItemsGrabber();
        // The current item is read only when one is carried. An empty list is never met here,
        // unlike an empty list of events.
        if (!grabber->CarryingItem())
            return false;
        return grabbables.Contains(grabber->CurrentItem()->ItemIdentifier());
    }
};

} // namespace Tolbarrows::Views

namespace Tolbarrows::Views::Hints {

/// Met when the interactable on its object has no hint left to give.
class ShowViewNoHintsAvailableCondition final : public ShowViewCondition {
    Ref<IInteractableHint> interactableHint;

public:
    COMPONENT(ShowViewNoHintsAvailableCondition, ShowViewCondition);

    bool ConditionIsMet() override {
        if (!interactableHint->HintAvailable())
            return true;
        // Even with a hint available the condition is met once the last one has been shown and can
        // be repeated. Without a last hint, or with one not yet shown or not repeatable, it is not
        // met.
        const std::optional<HintInfo> last = interactableHint->LastHint();
        if (!last)
            return false;
        return last->hasBeenShown && last->canBeRepeated;
    }

protected:
    // The condition reads this reference without a test, so the lookup must run before the first
    // question.
    void Start() override { interactableHint = Find<IInteractableHint>(); }
};

} // namespace Tolbarrows::Views::Hints
