/*
 * Small components that turn the grabbing, dropping or consuming of an item into effects on the
 * level, such as events, switched objects, animator parameters, sounds, messages and enemy sight.
 * They do not call one another: each is driven by the item's reactions, by its own enabling or by
 * a trigger volume, and the reactions it has no use for are left empty. Components that name the
 * same checkable event meet only through the events provider. Two of them keep working after the
 * drop: one polls until the item lies still, the other watches its position on every update.
 */
#include "ai/api/targets.h"
#include "ai/zones/zones.h"
#include "app/api/audio.h"
#include "app/api/localization.h"
#include "app/api/time_adapter.h"
#include "environment/api/noise.h"
#include "interaction/api/interactable_component.h"
#include "interaction/items/grabbable.h"
#include "platform/animation/constraints.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/api/controls.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"
#include "ui/api/overlays.h"

namespace Tolbarrows::Game::Interaction {

// Achieves the event on drop, although the field is called `eventToFailOnDropName`.
// FailCheckableEventOnDrop has a field of the same name and fails its event.
class AchieveCheckableEventOnDrop : public OnDrop {
    std::string eventToFailOnDropName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnDrop, OnDrop, FIELD(eventToFailOnDropName), SERVICE(checkableEventsProvider));
    void DoOnDrop() override { checkableEventsProvider->GetCheckableEvent(eventToFailOnDropName)->Achieve(); }
};

/// Achieves its event when the item among its children is taken, or at once when no item is there any more.
class AchieveCheckableEventOnGrabChildGrabbable : public Component {
    std::string eventToAchieve;
    // Ends the subscription after the first grab. OnEnable subscribes again, so "once" counts for
    // each time the component is enabled and not for its whole life.
    bool achieveOnce = true;
    // Covers an item that was taken earlier: when it is missing on enabling, the event would
    // otherwise have nothing left to achieve it.
    bool achieveIfNotObject = true;
    Ref<SceneObject> activeOtherObjectIfNotObject;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IGrabbable> grabbable;

    // The search is repeated on every enabling, so an item that has left or come back since the
    // last time is noticed.
    void OnEnable() override {
        grabbable = FindInChildren<IGrabbable>();
        if (grabbable) {
            grabbable->OnGrab.Subscribe(this, &AchieveCheckableEventOnGrabChildGrabbable::HandleGrab);
        } else if (achieveIfNotObject) {
            // Switched on only when the item is missing; a real grab leaves this object as it was.
            if (activeOtherObjectIfNotObject)
                activeOtherObjectIfNotObject->SetActive(true);
            // Called directly with `grabbable` null, which is why HandleGrab tests it before
            // unsubscribing.
            HandleGrab();
        }
    }
    void OnDisable() override {
        if (grabbable)
            grabbable->OnGrab.Unsubscribe(this, &AchieveCheckableEventOnGrabChildGrabbable::HandleGrab);
    }
    void HandleGrab() {
        if (achieveOnce && grabbable)
            grabbable->OnGrab.Unsubscribe(this, &AchieveCheckableEventOnGrabChildGrabbable::HandleGrab);
        checkableEventsProvider->GetCheckableEvent(eventToAchieve)->Achieve();
    }

public:
    COMPONENT(AchieveCheckableEventOnGrabChildGrabbable, Component, FIELD(eventToAchieve), FIELD(achieveOnce),
              FIELD(achieveIfNotObject), FIELD(activeOtherObjectIfNotObject), SERVICE(checkableEventsProvider));
};

// Shows or hides another object with the hold. With `activeOnGrab` true a grab switches it on and
// a drop off; with false it is the reverse. Until the first grab the object keeps the state the
// scene gave it.
class ActiveObjectOnGrabDrop : public Component, public virtual IOnGrab, public virtual IOnDrop {
    Ref<SceneObject> objectToActive;
    bool activeOnGrab = true;

public:
    COMPONENT(ActiveObjectOnGrabDrop, Component, FIELD(objectToActive), FIELD(activeOnGrab));
    void DoOnGrab() override { objectToActive->SetActive(activeOnGrab); }
    void DoOnDrop() override { objectToActive->SetActive(!activeOnGrab); }
    void DoOnUpdate() override {}
    void DoOnHide() override {}
    void DoOnShow() override {}
};

// Writes `state` to the constraint on grab, so the default false switches it off. A drop does not
// put the earlier value back.
class ActiveOrDeactiveParentConstrainsOnGrab : public OnGrab {
    Ref<ParentConstraint> parentConstraint;
    bool state = false;

public:
    COMPONENT(ActiveOrDeactiveParentConstrainsOnGrab, OnGrab, FIELD(parentConstraint), FIELD(state));
    void DoOnUpdate() override {}
    void DoOnHide() override {}
    void DoOnShow() override {}
    void DoOnGrab() override { parentConstraint->constraintActive = state; }
};

/// Takes an enemy waypoint along with the item and hands it to the zone where the item comes to rest.
class AddWayPointOnGrabDrop : public OnGrabDrop {
    Ref<::Engine::Transform> zonesParent;
    Ref<Rigidbody> droppedRigibody;
    Ref<ZoneWaypointData> waypoint;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;
    // Absent until Start has run, which is different from an empty list: DoOnDrop does nothing
    // while it is absent.
    std::optional<List<Ref<ZoneTrigger>>> zones;
    // True from a drop to the next grab. PlaceWhenStill reads it after each delay and gives up
    // when the item has been picked up again.
    bool dropped = false;

    // Collected once, so a zone put under `zonesParent` later is not considered.
    void Start() override { zones = zonesParent->FindAllInChildren<ZoneTrigger>(); }

    // Polls the body's speed and places the waypoint once it is 0.2 or less. A speed of 0.5 at the
    // first look means another delay; 0.1 at the next look leads to Place and ends the loop.
    Task<> PlaceWhenStill(CancellationToken token) {
        while (true) {
            // The delay comes before the first look because a body that was just let go can still
            // read as slow, and the waypoint would then be placed by the release point.
            co_await timeAdapter->Delay(200, token);
            if (!dropped)
                co_return;
            if (glm::length(droppedRigibody->Velocity()) > 0.2f)
                continue;
            Place();
            co_return;
        }
    }
    // The first zone with a collider whose bounds contain the item's position wins, so the order
    // of `zones` decides where zones overlap. Bounds are a box around the shape, so a point just
    // outside a round collider can still count. When no zone matches, the waypoint keeps its
    // present parent.
    void Place() {
        const Vector3 point = Owner().Position();
        for (const Ref<ZoneTrigger>& zone : *zones)
            for (const Ref<Collider>& collider : zone->FindAll<Collider>())
                if (collider->WorldBounds().Contains(point)) {
                    // The waypoint is moved before UpdateWps, so the zone refreshes with it
                    // already underneath.
                    waypoint->Owner().SetParent(&zone->Owner(), true);
                    zone->UpdateWps();
                    return;
                }
    }

public:
    COMPONENT(AddWayPointOnGrabDrop, OnGrabDrop, FIELD(zonesParent), FIELD(droppedRigibody), FIELD(waypoint),
              SERVICE(timeAdapter), SERVICE(ctProvider));
    void DoOnUpdate() override {}
    void DoOnHide() override {}
    void DoOnShow() override {}

    void DoOnGrab() override {
        // Cleared ahead of the early return below, so a waiting PlaceWhenStill stops even when
        // there is no zone to take the waypoint from.
        dropped = false;
        const Ref<SceneObject> parent = waypoint->Owner().Parent();
        // Only the waypoint's direct parent is looked at. If the last drop ended outside every
        // zone, the waypoint still hangs on the item and there is usually nothing to take over.
        const Ref<ZoneTrigger> zone = parent ? parent->Find<ZoneTrigger>() : nullptr;
        if (!zone)
            return;
        waypoint->Owner().SetParent(&Owner(), false);
        waypoint->Owner().SetLocalPosition(Vector3(0));
        // Uses the zone found before the move. After it the waypoint's parent is the item, and the
        // old zone could no longer be reached that way.
        zone->UpdateWps();
    }
    void DoOnDrop() override {
        if (!zones)
            return;
        dropped = true;
        Detach(PlaceWhenStill(ctProvider->GetToken()));
    }
};

/// Puts a dropped item back where it was let go when it leaves the level: when it falls below the lowest height, or
/// comes to lie farther than it could have been thrown from where it left the hand. Nothing the player needs is lost
/// off the map.
class ReturnWhenLostOnDrop : public OnGrabDrop {
    // Both limits still count as inside the level. With the defaults a height of -2 is accepted
    // and -2.1 is not; a distance of 15 is accepted and 15.5 is not.
    float lowestHeight = -2;
    float farthest = 15;
    Ref<Rigidbody> body;
    // Has a value only while a throw is being watched. A drop sets it, a grab or coming to rest
    // clears it, and without it Update does nothing.
    std::optional<Vector3> letGoAt;
    // Time spent inside the limits since the last drop; it does not grow on an update that puts
    // the item back.
    float flying = 0;

    void Awake() override { body = Find<Rigidbody>(); }

    void Update() override {
        // An item that has been given a parent was placed by something else and is left alone.
        // `letGoAt` is kept, so watching resumes if the parent is taken away again.
        if (!letGoAt || Owner().Parent())
            return;
        const Vector3 at = Owner().Position();
        if (at.y >= lowestHeight && glm::distance(Maths::Flattened(at), Maths::Flattened(*letGoAt)) <= farthest) {
            // Come to rest in the level: the throw is over, and where the game puts the item later is its own.
            flying += Time::DeltaTime();
            // The time limit keeps an item that is still slow just after its release from passing
            // as at rest. An item without a body has no speed to test, so for it the time alone
            // ends the watch.
            if (flying > 1 && (!body || glm::length(body->Velocity()) < 0.05f))
                letGoAt.reset();
            return;
        }
        Log::Info(Format("{0} left the level at ({1}, {2}, {3}): it is put back where it was let go", Owner().Name(),
                         at.x, at.y, at.z));
        Owner().SetPosition(*letGoAt);
        // Without this the item would keep the speed of its fall and could leave again from the
        // same spot. `letGoAt` stays set, so a second loss is handled the same way.
        if (body) {
            body->SetVelocity(Vector3(0));
            body->SetAngularVelocity(Vector3(0));
        }
    }

public:
    COMPONENT(ReturnWhenLostOnDrop, OnGrabDrop, FIELD(lowestHeight), FIELD(farthest));
    void DoOnUpdate() override {}
    void DoOnHide() override {}
    void DoOnShow() override {}
    void DoOnGrab() override { letGoAt.reset(); }
    // Grabbable::Drop runs the reactions after taking the item off the hand, so the hand is no
    // longer a parent that would make Update skip the throw.
    void DoOnDrop() override {
        letGoAt = Owner().Position();
        flying = 0;
    }
};

// Writes one value on drop and never writes the opposite; AnimatorParameterOnGrabDrop is the one
// for a parameter that follows the hold.
class AnimatorParameterOnDrop : public OnDrop {
    Ref<Animator> animator;
    std::string parameterName;
    bool parameterValue = true;

public:
    COMPONENT(AnimatorParameterOnDrop, OnDrop, FIELD(animator), FIELD(parameterName), FIELD(parameterValue));
    void DoOnDrop() override { animator->SetBool(parameterName, parameterValue); }
};

/// One bool parameter of an animator and its value.
struct ParameterAnimation {
    std::string parameterName;
    bool parameterValue = false;

    RECORD(FIELD(parameterName), FIELD(parameterValue));
};

// Each of the three moments has its own parameter name and value. To follow the hold, give grab
// and drop the same name with true and false. If `onEnableData` shares that name, every enabling
// overwrites the value left by the last grab or drop.
class AnimatorParameterOnGrabDrop : public OnGrabDrop {
    Ref<Animator> animator;
    ParameterAnimation onEnableData;
    ParameterAnimation onDropData;
    ParameterAnimation onGrabData;

    void OnEnable() override { animator->SetBool(onEnableData.parameterName, onEnableData.parameterValue); }

public:
    COMPONENT(AnimatorParameterOnGrabDrop, OnGrabDrop, FIELD(animator), FIELD(onEnableData), FIELD(onDropData),
              FIELD(onGrabData));
    void DoOnUpdate() override {}
    void DoOnHide() override {}
    void DoOnShow() override {}
    void DoOnGrab() override { animator->SetBool(onGrabData.parameterName, onGrabData.parameterValue); }
    void DoOnDrop() override { animator->SetBool(onDropData.parameterName, onDropData.parameterValue); }
};

/// Set while the player stands in its volume.
class CheckableEventEnabledOnTriggerStay : public Component, public virtual ITriggerListener {
    std::string eventToAchieveOnTriggerStay;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(CheckableEventEnabledOnTriggerStay, Component, FIELD(eventToAchieveOnTriggerStay),
              SERVICE(checkableEventsProvider));
    void OnTriggerEnter(Collider& other) override {
        // The collider may sit on a child of the player, so the player is searched for upwards.
        // Anything without a player above it is ignored.
        if (other.FindInParent<IPlayer>())
            checkableEventsProvider->GetCheckableEvent(eventToAchieveOnTriggerStay)->Achieve();
    }
    void OnTriggerExit(Collider& other) override {
        if (other.FindInParent<IPlayer>())
            checkableEventsProvider->GetCheckableEvent(eventToAchieveOnTriggerStay)->Fail();
    }
};

/// Set exactly while the item is in the hand.
class CheckableEventOnGrabDrop : public Component,
                                 public virtual IOnGrab,
                                 public virtual IOnDrop,
                                 public virtual IOnConsume {
    std::string eventToAchieveIfObjectOnHand;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(CheckableEventOnGrabDrop, Component, FIELD(eventToAchieveIfObjectOnHand),
              SERVICE(checkableEventsProvider));
    void DoOnGrab() override { checkableEventsProvider->GetCheckableEvent(eventToAchieveIfObjectOnHand)->Achieve(); }
    void DoOnDrop() override { checkableEventsProvider->GetCheckableEvent(eventToAchieveIfObjectOnHand)->Fail(); }
    // Consuming ends the hold without a drop, and the event would otherwise stay achieved after
    // the item is gone.
    void DoOnConsume() override { DoOnDrop(); }
    void DoOnUpdate() override {}
    void DoOnHide() override {}
    void DoOnShow() override {}
};

class DestroyOnDrop : public OnDrop {
public:
    COMPONENT(DestroyOnDrop, OnDrop);
    void DoOnDrop() override { Owner().Destroy(); }
};

/// Enemies whose sight level is not above `levelToMask` do not see the player while the item is held.
class DoPlayerIsHidenFromEnemiesOnGrabDrop : public Component, public virtual IOnGrab, public virtual IOnDrop {
    int levelToMask = 1;
    Ref<IPlayer> player;

public:
    COMPONENT(DoPlayerIsHidenFromEnemiesOnGrabDrop, Component, FIELD(levelToMask), SERVICE(player));
    void DoOnGrab() override { player->TargetBehaviour()->SetMaskedToEnemiesWithLevel(levelToMask); }
    // Writes 0 and does not restore what was set before the grab, so any other user of this mask
    // loses its value here.
    void DoOnDrop() override { player->TargetBehaviour()->SetMaskedToEnemiesWithLevel(0); }
    void DoOnUpdate() override {}
    void DoOnHide() override {}
    void DoOnShow() override {}
};

// Only ever enables, so an interactable that should wait for the drop has to start out disabled.
class EnableInteractableOnDrop : public OnDrop {
    Ref<Interactable> interactable;

public:
    COMPONENT(EnableInteractableOnDrop, OnDrop, FIELD(interactable));
    void DoOnDrop() override { interactable->SetEnabled(true); }
};

class FailCheckableEventOnDrop : public OnDrop {
    std::string eventToFailOnDropName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(FailCheckableEventOnDrop, OnDrop, FIELD(eventToFailOnDropName), SERVICE(checkableEventsProvider));
    void DoOnDrop() override { checkableEventsProvider->GetCheckableEvent(eventToFailOnDropName)->Fail(); }
};

// Fails the event on grab and leaves it so on drop; CheckableEventOnGrabDrop is the one that
// follows the whole hold.
class FailCheckableEventOnGrab : public Component, public virtual IOnGrab {
    std::string failEventName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(FailCheckableEventOnGrab, Component, FIELD(failEventName), SERVICE(checkableEventsProvider));
    void DoOnGrab() override { checkableEventsProvider->GetCheckableEvent(failEventName)->Fail(); }
    void DoOnUpdate() override {}
    void DoOnHide() override {}
    void DoOnShow() override {}
};

/// Does nothing; its field is read by nobody.
class PlayAnimationOnGrab : public OnGrab {
    std::string eventToFailOnDropName;

public:
    COMPONENT(PlayAnimationOnGrab, OnGrab, FIELD(eventToFailOnDropName));
    void DoOnUpdate() override {}
    void DoOnHide() override {}
    void DoOnShow() override {}
    void DoOnGrab() override {}
};

/// A sound where the item is let go, and a noise there; silent to enemies by default.
class PlaySoundOnDrop : public OnDrop {
    std::string audioName;
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    Ref<IAudioProvider> audioProvider;
    Ref<INoiseManager> noiseManager;

public:
    COMPONENT(PlaySoundOnDrop, OnDrop, FIELD(audioName), FIELD(noiseIntensity), SERVICE(audioProvider),
              SERVICE(noiseManager));
    // The sound is given the item's transform and the noise only its position at this moment.
    // AddNoise is called for Silence too, which leaves it to the noise manager what that level
    // means.
    void DoOnDrop() override {
        audioProvider->Play3DSoundAtTransform(audioName, &Owner());
        noiseManager->AddNoise(Owner().Position(), noiseIntensity);
    }
};

// Grabbable::Drop clears the trigger flag on the item's colliders before it runs the reactions, so
// the value set here is the one that lasts. With `setToTrigger` true an item's collider ends the
// drop as a trigger.
class SetColliderTriggerOnDrop : public OnDrop {
    Ref<Collider> colliderToTrigger;
    bool setToTrigger = true;

public:
    COMPONENT(SetColliderTriggerOnDrop, OnDrop, FIELD(colliderToTrigger), FIELD(setToTrigger));
    void DoOnDrop() override { colliderToTrigger->SetTrigger(setToTrigger); }
};

// Runs when the item is already off the hand, so the hand's further turning does not change the
// rotation set here.
class SetRotationOnDrop : public OnDrop {
    Vector3 rotation{0};

public:
    COMPONENT(SetRotationOnDrop, OnDrop, FIELD(rotation));
    void DoOnDrop() override { Owner().SetEulerAngles(rotation); }
};

// Turns a chosen transform in place of the owner; with none assigned the drop has no effect here.
class SetRotationTransformOnDrop : public OnDrop {
    Ref<::Engine::Transform> transformToRotate;
    Vector3 rotation{0};

public:
    COMPONENT(SetRotationTransformOnDrop, OnDrop, FIELD(transformToRotate), FIELD(rotation));
    void DoOnDrop() override {
        if (transformToRotate)
            transformToRotate->SetEulerAngles(rotation);
    }
};

class ShowMessageOnGrab : public Component, public virtual IOnGrab {
    std::string message;
    bool metOnlyOnce = false;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<ICancellationTokenProvider> ctProvider;
    // Kept only in this component, so a newly created one shows its message again even with
    // `metOnlyOnce` set.
    bool shown = false;

public:
    COMPONENT(ShowMessageOnGrab, Component, FIELD(message), FIELD(metOnlyOnce), SERVICE(canvasRoot),
              SERVICE(localizationService), SERVICE(ctProvider));
    void DoOnGrab() override {
        if (metOnlyOnce && shown)
            return;
        // Set before the view is looked up, so with `metOnlyOnce` a grab that finds no message
        // view uses up the one showing.
        shown = true;
        const Ref<IGameMessageView> view =
            ViewExtensions::GetFirstViewOfType<IGameMessageView>(canvasRoot->GameViews());
        if (view)
            Detach(view->ShowMessage(localizationService->GetLocalizedText(message), ctProvider->GetToken(),
                                     Colors::clear));
    }
    void DoOnUpdate() override {}
    void DoOnHide() override {}
    void DoOnShow() override {}
};

/// A full-screen picture through which the player looks while holding the item.
class ShowThroughtImagePlayerVisionViewOnGrabDrop : public Component, public virtual IOnGrab, public virtual IOnDrop {
    Ref<Sprite> imageToSeeThroughtSprite;
    Ref<IGameInputControllerManager> gameInputControllerManager;
    Ref<ICancellationTokenProvider> ctProvider;

    // Looked up on each call, as the set of input views belongs to the manager. The result is null
    // when none of them is of this type, and grab and drop then do nothing.
    Ref<IThroughtImagePlayerVisionView> View() const {
        return ViewExtensions::GetFirstViewOfType<IThroughtImagePlayerVisionView>(
            gameInputControllerManager->GameInputViews());
    }

public:
    COMPONENT(ShowThroughtImagePlayerVisionViewOnGrabDrop, Component, FIELD(imageToSeeThroughtSprite),
              SERVICE(gameInputControllerManager), SERVICE(ctProvider));
    void DoOnGrab() override {
        if (const Ref<IThroughtImagePlayerVisionView> view = View())
            Detach(view->Show(imageToSeeThroughtSprite, ctProvider->GetToken()));
    }
    void DoOnDrop() override {
        if (const Ref<IThroughtImagePlayerVisionView> view = View())
            Detach(view->Hide(ctProvider->GetToken()));
    }
    void DoOnUpdate() override {}
    void DoOnHide() override {}
    void DoOnShow() override {}
};

// Addresses sounds by the owner's transform, the same one PlaySoundOnDrop plays at when both sit
// on one object, so a new grab can cut off the sound of the last drop.
class StopSoundsOfTransformOnGrab : public OnGrab {
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(StopSoundsOfTransformOnGrab, OnGrab, SERVICE(audioProvider));
    void DoOnUpdate() override {}
    void DoOnHide() override {}
    void DoOnShow() override {}
    void DoOnGrab() override { audioProvider->StopAll3DSoundOfTransform(&Owner()); }
};

/// Switches once from the first object to the second.
class SwitchBetweenObjectsOnDrop : public OnDrop {
    Ref<SceneObject> objectActiveOnBegin;
    Ref<SceneObject> objectUnactiveOnBegin;

public:
    COMPONENT(SwitchBetweenObjectsOnDrop, OnDrop, FIELD(objectActiveOnBegin), FIELD(objectUnactiveOnBegin));
    void DoOnDrop() override {
        // This test is what makes the switch happen once: afterwards the first object is inactive
        // and later drops return here. It looks at the hierarchy, so a first object under an
        // inactive parent also prevents the switch.
        if (!objectActiveOnBegin->ActiveInHierarchy() || objectUnactiveOnBegin->ActiveInHierarchy())
            return;
        objectActiveOnBegin->SetActive(false);
        objectUnactiveOnBegin->SetActive(true);
    }
};

} // namespace Tolbarrows::Game::Interaction
