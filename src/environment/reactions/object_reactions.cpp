// Level reactions to named checkable events that switch objects, colliders, renderers, interactables and items.

#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "app/api/time_adapter.h"
#include "environment/reactions/event_reaction.h"
#include "interaction/api/interactable_component.h"
#include "interaction/api/items.h"
#include "interaction/api/selection.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "player/api/hands.h"
#include "player/api/player.h"

namespace Tolbarrows::Game::Environment {

namespace {

// An unset reference is skipped quietly, so a scene may leave a field or a list entry empty. The
// handlers that loop over a list rely on this: an empty entry does not keep the entries after it
// from being switched.
void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

} // namespace

// Works in one direction: a fail of the event changes nothing, because `ReactsToFail` keeps its
// default of false and the base then subscribes to achievements alone.
class ActiveObjectOnAchieveCheckableEvent final : public CheckableEventReaction {
    Ref<SceneObject> objectToActive;
    // The state given to the object, so false turns this into a reaction that hides. A repeated
    // achievement sets the same state again and does not toggle.
    bool setEnabledState = true;

public:
    COMPONENT(ActiveObjectOnAchieveCheckableEvent, CheckableEventReaction, FIELD(objectToActive),
              FIELD(setEnabledState));

protected:
    void EventCheckableOnAchieve() override { SetActive(objectToActive, setEnabledState); }
};

// Moves an object to a marker and sets its active state in one step. Without a marker the object
// is switched where it stands.
class ActiveObjectOnTransformOnAchieveCheckableEvent final : public CheckableEventReaction {
    Ref<SceneObject> objectToActive;
    Ref<Transform> transformWhereActive;
    bool active = true;

public:
    COMPONENT(ActiveObjectOnTransformOnAchieveCheckableEvent, CheckableEventReaction, FIELD(objectToActive),
              FIELD(transformWhereActive), FIELD(active));

protected:
    void EventCheckableOnAchieve() override {
        if (!objectToActive)
            return;
        // The pose is set before the state, so an object that was hidden is already in place when
        // it appears. The move also happens when `active` is false.
        if (transformWhereActive)
            objectToActive->SetPositionAndRotation(transformWhereActive->Position(), transformWhereActive->Rotation());
        objectToActive->SetActive(active);
    }
};

/// Shows each hidden object and, with `disactiveIfActived`, hides each shown one, so repeats toggle.
class ActiveObjectsOnAchieveCheckableEvent final : public CheckableEventReaction {
    List<Ref<SceneObject>> objectsToActive;
    // With A shown and B hidden, one achievement hides A and shows B, and the next one swaps them
    // back. When this is false, the first achievement shows B, leaves A alone, and later ones have
    // nothing to change.
    bool disactiveIfActived = true;

public:
    COMPONENT(ActiveObjectsOnAchieveCheckableEvent, CheckableEventReaction, FIELD(objectsToActive),
              FIELD(disactiveIfActived));

protected:
    void EventCheckableOnAchieve() override {
        for (const Ref<SceneObject>& object : objectsToActive) {
            if (!object)
                continue;
            // The test is the state in the hierarchy, not the object's own flag: an object that is
            // switched on under a hidden parent counts as hidden, so it gets `SetActive(true)` and
            // is not switched off.
            if (!object->ActiveInHierarchy())
                object->SetActive(true);
            else if (disactiveIfActived)
                object->SetActive(false);
        }
    }
};

/// Switches an interactable with its collider and the collider of its interaction marker.
class ActiveOrUnactiveInteractableOnAchieveOrFailCheckableEvent final : public CheckableEventReaction {
    Ref<Interactable> interactable;
    // The state for an achievement; a fail applies the opposite. With false, an achievement
    // switches the interactable off and a fail switches it on.
    bool activeOnAchieve = true;
    // This flag and `failEnabled` are read when the event fires, not when subscribing. Both
    // handlers stay subscribed, and clearing one flag makes that direction do nothing.
    bool achieveEnabled = true;
    bool failEnabled = true;

public:
    COMPONENT(ActiveOrUnactiveInteractableOnAchieveOrFailCheckableEvent, CheckableEventReaction, FIELD(interactable),
              FIELD(activeOnAchieve), FIELD(achieveEnabled), FIELD(failEnabled));

protected:
    // The base reads this once, inside `Subscribe`, to decide whether to listen for fails. Without
    // the override `EventCheckableOnFail` would not be called.
    bool ReactsToFail() const override { return true; }
    void EventCheckableOnAchieve() override {
        if (achieveEnabled)
            Apply(activeOnAchieve);
    }
    void EventCheckableOnFail() override {
        if (failEnabled)
            Apply(!activeOnAchieve);
    }

private:
    // The three parts are switched together so that they agree. The collider and the marker are
    // optional, and the interactable itself is set even when neither is found.
    void Apply(bool value) {
        if (!interactable)
            return;
        if (const Ref<Collider> collider = interactable->Find<Collider>())
            collider->EnableComponent(value);
        // The marker is searched for among the children and may have no collider of its own, hence
        // the second test before it is used.
        if (const Ref<IInteractableHUD> hud = interactable->FindInChildren<IInteractableHUD>(); hud && hud->Collider())
            hud->Collider()->EnableComponent(value);
        interactable->SetEnabled(value);
    }
};

// Gives the whole list one common state, whatever state each object had before: `activeOnAchieve`
// on an achievement, its opposite on a fail. Unlike a toggle, repeats leave the result as it is.
class ActiveOrUnactiveObjectsOnAchieveOrFailCheckableEvent final : public CheckableEventReaction {
    List<Ref<SceneObject>> objectsToActive;
    bool activeOnAchieve = true;

public:
    COMPONENT(ActiveOrUnactiveObjectsOnAchieveOrFailCheckableEvent, CheckableEventReaction, FIELD(objectsToActive),
              FIELD(activeOnAchieve));

protected:
    bool ReactsToFail() const override { return true; }
    void EventCheckableOnAchieve() override {
        for (const Ref<SceneObject>& object : objectsToActive)
            SetActive(object, activeOnAchieve);
    }
    void EventCheckableOnFail() override {
        for (const Ref<SceneObject>& object : objectsToActive)
            SetActive(object, !activeOnAchieve);
    }
};

/// The same for an event of the registry that outlives the end of a game.
class ActiveOrUnactiveObjectsOnAchieveOrFailPersistentCheckableEvent final : public Component {
    List<Ref<SceneObject>> objectsToActive;
    std::string eventToCheckName;
    bool activeOnAchieve = true;
    Ref<IPersistentCheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(ActiveOrUnactiveObjectsOnAchieveOrFailPersistentCheckableEvent, Component, FIELD(objectsToActive),
              FIELD(eventToCheckName), FIELD(activeOnAchieve), SERVICE(checkableEventsProvider));

private:
    // Subscribing does not look at the event's present state, so one achieved earlier leaves the
    // objects as the scene set them until the next achievement or fail.
    void Start() override {
        const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(eventToCheckName);
        event->OnAchieve.Subscribe(this, &ActiveOrUnactiveObjectsOnAchieveOrFailPersistentCheckableEvent::OnAchieve);
        event->OnFail.Subscribe(this, &ActiveOrUnactiveObjectsOnAchieveOrFailPersistentCheckableEvent::OnFail);
    }
    void OnAchieve() {
        for (const Ref<SceneObject>& object : objectsToActive)
            SetActive(object, activeOnAchieve);
    }
    void OnFail() {
        for (const Ref<SceneObject>& object : objectsToActive)
            SetActive(object, !activeOnAchieve);
    }
};

// The form for a single object: with the default `activeOnAchieve` an achievement shows it and a
// fail hides it; with false the two are reversed.
class ActiveOrUnactiveOnAchieveOrFailCheckableEvent final : public CheckableEventReaction {
    Ref<SceneObject> objectToActive;
    bool activeOnAchieve = true;

public:
    COMPONENT(ActiveOrUnactiveOnAchieveOrFailCheckableEvent, CheckableEventReaction, FIELD(objectToActive),
              FIELD(activeOnAchieve));

protected:
    bool ReactsToFail() const override { return true; }
    void EventCheckableOnAchieve() override { SetActive(objectToActive, activeOnAchieve); }
    void EventCheckableOnFail() override { SetActive(objectToActive, !activeOnAchieve); }
};

class ChangeItemNameOnAchieveCheckableEvent final : public CheckableEventReaction {
    std::string newItemName;
    Ref<ILocalizationService> localizationService;

public:
    COMPONENT(ChangeItemNameOnAchieveCheckableEvent, CheckableEventReaction, FIELD(newItemName),
              SERVICE(localizationService));

protected:
    // The name is set first because the localized name is then looked up from `ItemName()`. In the
    // other order the text would still belong to the old name.
    void EventCheckableOnAchieve() override {
        const Ref<ISelectable> selectable = Find<ISelectable>();
        if (!selectable)
            return;
        selectable->SetItemName(newItemName);
        selectable->SetLocalizedName(localizationService->GetLocalizedText(selectable->ItemName()));
    }
};

/// Uses up the item on its object and puts another one from its source into the player's hand.
class ConsumeAndExchangeGrabbableOnAchieveCheckableEvent final : public CheckableEventReaction {
    Ref<IPlayer> player;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<IConsumable> consumable;
    Ref<IAppearItemSource> itemSource;

public:
    COMPONENT(ConsumeAndExchangeGrabbableOnAchieveCheckableEvent, CheckableEventReaction, SERVICE(player),
              SERVICE(ctProvider));

protected:
    // This replaces the base `Start`, so it has to call `Subscribe` itself or the event would
    // never reach it. Both lookups come first, so the handler has its references from the first
    // achievement on.
    void Start() override {
        consumable = Find<IConsumable>();
        itemSource = Find<IAppearItemSource>();
        Subscribe();
    }
    void EventCheckableOnAchieve() override {
        Log::Info("Event checkable " + eventToCheckName + " achieved!");
        // Consuming does not depend on the exchange: the old item is used up even when there is no
        // source or the source gives nothing.
        if (consumable)
            consumable->Consume(true);
        if (!itemSource)
            return;
        const Ref<SceneObject> item = itemSource->GetItem();
        if (!item)
            return;
        // Placed before it is activated, so the new item appears at this object and not where its
        // source kept it.
        item->SetPosition(Owner().Position());
        item->SetActive(true);
        // An item that cannot be grabbed stays active at this object's position. The grab is
        // detached, so the handler returns without waiting for it to end.
        if (const Ref<IGrabbable> grabbable = item->Find<IGrabbable>())
            Detach(player->ItemsGrabber()->GrabItem(grabbable, ctProvider->GetToken()));
    }
};

class ConsumeOnAchieveCheckableEvent final : public CheckableEventReaction {
    Ref<IConsumable> consumable;

public:
    COMPONENT(ConsumeOnAchieveCheckableEvent, CheckableEventReaction);

protected:
    // Overrides the base `Start` and therefore subscribes itself, after the lookup. The consumable
    // is looked up once, here, so one added to the object later is not noticed.
    void Start() override {
        consumable = Find<IConsumable>();
        Subscribe();
    }
    void EventCheckableOnAchieve() override {
        if (consumable)
            consumable->Consume(true);
    }
};

class DeactivateObjectOnAchieveCheckableEvent : public CheckableEventReaction {
protected:
    Ref<SceneObject> objectToDeactivate;

    void EventCheckableOnAchieve() override { SetActive(objectToDeactivate, false); }

public:
    COMPONENT(DeactivateObjectOnAchieveCheckableEvent, CheckableEventReaction, FIELD(objectToDeactivate));
};

/// Listens only while enabled: an achievement while it is off is missed.
class DeactivateObjectOnAchieveCheckableEventOnEnable final : public DeactivateObjectOnAchieveCheckableEvent {
public:
    COMPONENT(DeactivateObjectOnAchieveCheckableEventOnEnable, DeactivateObjectOnAchieveCheckableEvent);

protected:
    // Left empty on purpose: the base version would subscribe once more, on top of the
    // subscription made in `OnEnable`.
    void Start() override {}
    // Each enabling is paired with the `Unsubscribe` in `OnDisable`, so switching the component
    // off and on does not pile up subscriptions.
    void OnEnable() override { Subscribe(); }
    void OnDisable() override { Unsubscribe(); }
};

class DisableColliderOnAchieveCheckableEvent final : public CheckableEventReaction {
    Ref<Collider> colliderToDisable;

public:
    COMPONENT(DisableColliderOnAchieveCheckableEvent, CheckableEventReaction, FIELD(colliderToDisable));

protected:
    void EventCheckableOnAchieve() override {
        if (!colliderToDisable)
            return;
        colliderToDisable->EnableComponent(false);
        // A dynamic body without its collider would fall through the floor. Making it kinematic
        // stops gravity and forces from moving it. The body is looked for on the collider's own
        // object and may be absent.
        if (const Ref<Rigidbody> body = colliderToDisable->Find<Rigidbody>())
            body->SetKinematic(true);
    }
};

// Acts on the interactable of its own object, found anew at each achievement. Only the
// interactable is disabled; its collider is left as it is.
class DisableInteractableOnAchieveCheckableEvent final : public CheckableEventReaction {
public:
    COMPONENT(DisableInteractableOnAchieveCheckableEvent, CheckableEventReaction);

protected:
    void EventCheckableOnAchieve() override {
        if (const Ref<IInteractable> interactable = Find<IInteractable>())
            interactable->SetEnabled(false);
    }
};

class EnableInteractableOnAchieveCheckableEvent final : public CheckableEventReaction {
    Ref<Interactable> interactable;

public:
    COMPONENT(EnableInteractableOnAchieveCheckableEvent, CheckableEventReaction, FIELD(interactable));

protected:
    void EventCheckableOnAchieve() override {
        if (interactable)
            interactable->SetEnabled(true);
    }
};

// The two-way form: an achievement enables and a fail disables, with no setting to reverse them.
// Colliders are not touched.
class EnableOrDisableInteractableOnAchieveOrFailCheckableEvent final : public CheckableEventReaction {
    Ref<Interactable> interactable;

public:
    COMPONENT(EnableOrDisableInteractableOnAchieveOrFailCheckableEvent, CheckableEventReaction, FIELD(interactable));

protected:
    bool ReactsToFail() const override { return true; }
    void EventCheckableOnAchieve() override {
        if (interactable)
            interactable->SetEnabled(true);
    }
    void EventCheckableOnFail() override {
        if (interactable)
            interactable->SetEnabled(false);
    }
};

// Switches the renderer alone, so the object stays active and its colliders and other components
// go on working while it is invisible.
class EnableRendererOnAchieveCheckableEvent final : public CheckableEventReaction {
    Ref<MeshRenderer> meshRenderer;

public:
    COMPONENT(EnableRendererOnAchieveCheckableEvent, CheckableEventReaction, FIELD(meshRenderer));

protected:
    bool ReactsToFail() const override { return true; }
    void EventCheckableOnAchieve() override {
        if (meshRenderer)
            meshRenderer->EnableComponent(true);
    }
    void EventCheckableOnFail() override {
        if (meshRenderer)
            meshRenderer->EnableComponent(false);
    }
};

/// One member of a fill group: its event is achieved while this item is the filled one.
struct FillableItem {
    std::string fillUnfillEventName;
    // Carries the item's own event name, by which the group knows which member to spare.
    Event<std::string> OnFillItem;

    void OnFill() {
        Log::Info("On Fill Fillable Item " + fillUnfillEventName);
        OnFillItem(fillUnfillEventName);
    }
    // Raises nothing, unlike `OnFill`. The group fails members from inside an achievement, so a
    // signal from here to the group would start another round of fails.
    void OnUnFill() const { Log::Info("On UNFill Fillable Item " + fillUnfillEventName); }

    RECORD(FIELD(fillUnfillEventName));
};

/// A group of events of which the last achieved stays achieved: achieving one fails every other, achieved or not.
class FillOrUnFillOnAchieveOrFailMultipleCheckableEvents final : public Component {
    List<FillableItem> fillableItems;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(FillOrUnFillOnAchieveOrFailMultipleCheckableEvents, Component, FIELD(fillableItems),
              SERVICE(checkableEventsProvider));

private:
    void Start() override {
        for (int i = 0; i < fillableItems.Count(); ++i) {
            const Ref<ICheckableSimpleEvent> event =
                checkableEventsProvider->GetCheckableEvent(fillableItems[i].fillUnfillEventName);
            // The lambdas capture the index by value, so each keeps its own item after the loop
            // has moved on. The list must keep its order and length after `Start`, since the index
            // is resolved when the event fires.
            event->OnAchieve.Subscribe(this, [this, i] { fillableItems[i].OnFill(); });
            event->OnFail.Subscribe(this, [this, i] { fillableItems[i].OnUnFill(); });
            fillableItems[i].OnFillItem.Subscribe(
                this, &FillOrUnFillOnAchieveOrFailMultipleCheckableEvents::OnAchieveFillItem);
        }
    }
    // With members A, B and C, achieving B runs its `OnFill`, which raises `OnFillItem` with "B";
    // this handler then skips B and fails A and C.
    void OnAchieveFillItem(const std::string& eventName) {
        for (const FillableItem& item : fillableItems) {
            // Compared by name, not by position, so two entries that share an event do not fail
            // the event that was just achieved.
            if (item.fillUnfillEventName == eventName)
                continue;
            Log::Info("Fail event " + item.fillUnfillEventName);
            checkableEventsProvider->GetCheckableEvent(item.fillUnfillEventName)->Fail();
        }
    }
};

/// Uses the interactable on its object some game seconds after each achievement; each achievement waits on its own.
class InteractWithDelayOnAchieveCheckableEvent final : public CheckableEventReaction {
    float delaySeconds = 0;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(InteractWithDelayOnAchieveCheckableEvent, CheckableEventReaction, FIELD(delaySeconds),
              SERVICE(timeAdapter), SERVICE(ctProvider));

protected:
    void EventCheckableOnAchieve() override { Detach(InteractLater()); }

private:
    Task<> InteractLater() {
        // Seconds become whole milliseconds, rounded to the nearest and not cut off: 0.25 gives
        // 250.
        co_await timeAdapter->Delay(static_cast<int>(std::nearbyint(delaySeconds * 1000)), ctProvider->GetToken());
        // Looked up after the wait, so what counts is the interactable present then; with none,
        // the achievement has no effect.
        if (const Ref<IInteractable> interactable = Find<IInteractable>())
            Detach(interactable->Interact(ctProvider->GetToken()));
    }
};

class SwitchBetweenObjectsOnAchieveCheckableEvent final : public CheckableEventReaction {
    Ref<SceneObject> objectToActive;
    Ref<SceneObject> objectToUnactive;

public:
    COMPONENT(SwitchBetweenObjectsOnAchieveCheckableEvent, CheckableEventReaction, FIELD(objectToActive),
              FIELD(objectToUnactive));

protected:
    void EventCheckableOnAchieve() override {
        // Showing comes before hiding, so if both fields name the same object it ends up hidden.
        // Either field may be empty, and the other is still switched.
        SetActive(objectToActive, true);
        SetActive(objectToUnactive, false);
    }
};

class SwitchSceneObjectOnAchieveOrFailCheckableEvent final : public CheckableEventReaction {
    Ref<SceneObject> objectToSwitchActiveState;
    // When set, achievement and fail both flip the object's state, so two achievements in a row
    // bring it back to where it began. When not set, an achievement shows it and a fail hides it,
    // however often they repeat.
    bool alwaysSwitchActiveState = false;

public:
    COMPONENT(SwitchSceneObjectOnAchieveOrFailCheckableEvent, CheckableEventReaction, FIELD(objectToSwitchActiveState),
              FIELD(alwaysSwitchActiveState));

protected:
    bool ReactsToFail() const override { return true; }
    void EventCheckableOnAchieve() override {
        Log::Info("Event checkable " + eventToCheckName + " achieved!");
        Switch(true);
    }
    void EventCheckableOnFail() override {
        Log::Info("Event checkable " + eventToCheckName + " failed!");
        Switch(false);
    }

private:
    void Switch(bool active) {
        if (!objectToSwitchActiveState)
            return;
        // The flip reads the object's own flag, not its state in the hierarchy, so it also
        // alternates properly under a hidden parent.
        objectToSwitchActiveState->SetActive(alwaysSwitchActiveState ? !objectToSwitchActiveState->ActiveSelf()
                                                                     : active);
    }
};

// Hides the whole list for good as far as this component goes: it does not listen for fails and
// never shows an object again.
class UnactiveObjectsOnAchieveCheckableEvent final : public CheckableEventReaction {
    List<Ref<SceneObject>> objectsToUnactive;

public:
    COMPONENT(UnactiveObjectsOnAchieveCheckableEvent, CheckableEventReaction, FIELD(objectsToUnactive));

protected:
    void EventCheckableOnAchieve() override {
        for (const Ref<SceneObject>& object : objectsToUnactive)
            SetActive(object, false);
    }
};

} // namespace Tolbarrows::Game::Environment
