// The components that designers drop on trigger volumes and hint zones, each with one test of what entered and one
// effect.

#include "ads/api/ads.h"
#include "ai/api/abilities.h"
#include "ai/api/targets.h"
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/item_assets.h"
#include "app/api/localization.h"
#include "app/api/session.h"
#include "cutscenes/api/cutscenes.h"
#include "cutscenes/scene_scripting.h"
#include "environment/api/hit_contracts.h"
#include "environment/triggers/trigger_volumes.h"
#include "hints/api/hint_save.h"
#include "interaction/api/doors.h"
#include "interaction/api/interactable_component.h"
#include "interaction/api/items.h"
#include "interaction/api/reaction_contracts.h"
#include "platform/audio/mixer.h"
#include "platform/canvas/graphic.h"
#include "platform/physics/rigidbody.h"
#include "player/api/controls.h"
#include "player/api/input_views.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"
#include "state/api/settings.h"
#include "state/api/state_reactions.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"
#include "ui/api/view.h"

namespace Tolbarrows::Game::Environment {

using namespace ColliderTests;

namespace {

// With `once` the event's own state decides, not a flag kept by the trigger. An event that was
// achieved and then failed is therefore achieved again at the next call; without `once` every call
// achieves it.
void AchieveUnlessAchieved(ICheckableSimpleEvent& event, bool once) {
    if (!once || !event.Achieved())
        event.Achieve();
}

/// Shows a text in the HUD's message line, when there is one; the zero colour leaves the line's own.
void ShowInMessageLine(ICanvasRoot& canvasRoot, std::string text, std::optional<float> duration, Color color,
                       CancellationToken token) {
    // The first view that is a message line takes the text and ends the search. The return also
    // matters for `text`, which has been moved from by then. When no view fits, the text is
    // dropped silently.
    for (const Ref<View>& view : canvasRoot.GameViews())
        if (const Ref<IGameMessageView> line = view.As<IGameMessageView>()) {
            // Just one arm of the conditional runs, so the text is moved once. An empty duration
            // picks the overload that takes none. The task is detached, so callers go on while the
            // message is still showing.
            Detach(duration ? line->ShowMessage(std::move(text), *duration, token, color)
                            : line->ShowMessage(std::move(text), token, color));
            return;
        }
}

// An exact, case-sensitive comparison with the tag of the object that owns the collider.
bool HasTag(const Collider& other, const std::string& tag) {
    return other.Owner().Tag() == tag;
}

// A door that is already open is left alone, so a second object in the volume does not start the
// opening again. `doorObject` must be set; an object without an IOpenClose is passed over without
// a message.
void OpenDoor(const Ref<SceneObject>& doorObject, bool doAnimation) {
    if (const Ref<IOpenClose> door = doorObject->Find<IOpenClose>(); door && !door->IsOpen())
        Detach(door->SetOpen(true, doAnimation));
}

// The mirror of OpenDoor. The first argument is true here as well, because closing has its own
// method and is not SetOpen with false.
void CloseDoor(const Ref<SceneObject>& doorObject, bool doAnimation) {
    if (const Ref<IOpenClose> door = doorObject->Find<IOpenClose>(); door && door->IsOpen())
        Detach(door->SetClosed(true, doAnimation));
}

} // namespace

/// A trigger component that reaches named checkable events.
class EventTrigger : public Component, public virtual ITriggerListener {
protected:
    // Filled in as a service, and used by Named, through which the derived triggers reach their
    // events.
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    // Looks the event up anew at each call and dereferences the result at once, so every name set
    // on a derived trigger has to be one the provider knows.
    ICheckableSimpleEvent& Named(const std::string& name) { return *checkableEventsProvider->GetCheckableEvent(name); }

public:
    COMPONENT(EventTrigger, Component, SERVICE(checkableEventsProvider));
};

// Reacts to the player alone; anything else that enters is ignored. With `achieveEventJustOnce`
// cleared, each entry achieves the event again, whatever state it is in.
class AchieveCheckableEventOnPlayerTriggerEnter final : public EventTrigger {
    std::string eventToAchieveOnCheatName;
    bool achieveEventJustOnce = true;

public:
    COMPONENT(AchieveCheckableEventOnPlayerTriggerEnter, EventTrigger, FIELD(eventToAchieveOnCheatName),
              FIELD(achieveEventJustOnce));
    void OnTriggerEnter(Collider& other) override {
        if (IsPlayer(other))
            AchieveUnlessAchieved(Named(eventToAchieveOnCheatName), achieveEventJustOnce);
    }
};

// The same rule as on entry, applied when the player leaves. Merely being inside changes nothing,
// so the event waits until the player has passed through or turned back.
class AchieveCheckableEventOnPlayerTriggerExit final : public EventTrigger {
    std::string eventToAchieveOnCheatName;
    bool achieveEventJustOnce = true;

public:
    COMPONENT(AchieveCheckableEventOnPlayerTriggerExit, EventTrigger, FIELD(eventToAchieveOnCheatName),
              FIELD(achieveEventJustOnce));
    void OnTriggerExit(Collider& other) override {
        if (IsPlayer(other))
            AchieveUnlessAchieved(Named(eventToAchieveOnCheatName), achieveEventJustOnce);
    }
};

// Handles a list in its own order, each name under the once rule. If the first of two events is
// already achieved, an entry achieves just the second; an empty list makes the entry do nothing.
class AchieveCheckableEventsOnPlayerTriggerEnter final : public EventTrigger {
    List<std::string> eventsToAchieveNames;

public:
    COMPONENT(AchieveCheckableEventsOnPlayerTriggerEnter, EventTrigger, FIELD(eventsToAchieveNames));
    void OnTriggerEnter(Collider& other) override {
        if (!IsPlayer(other))
            return;
        for (const std::string& name : eventsToAchieveNames)
            AchieveUnlessAchieved(Named(name), true);
    }
};

// The enemy counterpart of the player trigger. No enemy is remembered, so with `achieveOnce` a
// second enemy finds the event achieved and changes nothing, and without it each one achieves the
// event again.
class AchieveCheckableEventOnEnemyTriggerEnter final : public EventTrigger {
    std::string eventToAchieveName;
    bool achieveOnce = true;

public:
    COMPONENT(AchieveCheckableEventOnEnemyTriggerEnter, EventTrigger, FIELD(eventToAchieveName), FIELD(achieveOnce));
    void OnTriggerEnter(Collider& other) override {
        if (IsEnemy(other))
            AchieveUnlessAchieved(Named(eventToAchieveName), achieveOnce);
    }
};

// For objects that are told apart by tag instead of by kind. The once rule belongs to the event,
// so it also holds between different objects that carry the same tag.
class AchieveCheckableEventOnTagTriggerEnter final : public EventTrigger {
    std::string eventToAchieveName;
    std::string tagToCheck;
    bool achieveOnce = true;

public:
    COMPONENT(AchieveCheckableEventOnTagTriggerEnter, EventTrigger, FIELD(eventToAchieveName), FIELD(tagToCheck),
              FIELD(achieveOnce));
    void OnTriggerEnter(Collider& other) override {
        if (HasTag(other, tagToCheck))
            AchieveUnlessAchieved(Named(eventToAchieveName), achieveOnce);
    }
};

/// Achieved while an object of the item's name is inside, failed as it leaves.
class AchieveCheckableEventOnGrabbableTriggerEnter final : public EventTrigger {
    Ref<SceneObject> grabbable;
    std::string checkableEventName;

public:
    COMPONENT(AchieveCheckableEventOnGrabbableTriggerEnter, EventTrigger, FIELD(grabbable), FIELD(checkableEventName));
    // Achieves without asking the event's state, since the exit below fails it again: the event
    // follows the item in and out as often as it moves.
    void OnTriggerEnter(Collider& other) override {
        if (IsItem(other, grabbable))
            Named(checkableEventName).Achieve();
    }
    void OnTriggerExit(Collider& other) override {
        if (IsItem(other, grabbable))
            Named(checkableEventName).Fail();
    }
};

// Reacts to a transport that carries the player, not to a player on foot, and can be made to wait
// for an earlier event.
class AchieveCheckableEventOnTransportTriggerEnter final : public EventTrigger {
    std::string eventToAchieve;
    // While this is set, `previousEvent` must name a known event, because it is looked up at every
    // entry that passes the transport test. When it is cleared, that name is never read.
    bool previousCondition = true;
    std::string previousEvent;

public:
    COMPONENT(AchieveCheckableEventOnTransportTriggerEnter, EventTrigger, FIELD(eventToAchieve),
              FIELD(previousCondition), FIELD(previousEvent));
    void OnTriggerEnter(Collider& other) override {
        if (!IsTransportingPlayer(other))
            return;
        // An entry made too early is lost, not kept: if the earlier event is achieved while the
        // transport is already inside, the transport has to enter again.
        if (previousCondition && !Named(previousEvent).Achieved())
            return;
        // There is no once rule here, so every entry that passes both tests achieves the event.
        Named(eventToAchieve).Achieve();
    }
};

// Takes back an achievement when an enemy comes in. An event that has not been achieved is not
// failed, so enemies who come in first leave it untouched.
class FailCheckableEventOnEnemyTriggerEnter final : public EventTrigger {
    std::string eventToFailName;

public:
    COMPONENT(FailCheckableEventOnEnemyTriggerEnter, EventTrigger, FIELD(eventToFailName));
    void OnTriggerEnter(Collider& other) override {
        if (IsEnemy(other) && Named(eventToFailName).Achieved())
            Named(eventToFailName).Fail();
    }
};

// The exit half of the achieving item trigger, for events that something else achieves. It fails
// the event at every exit of the item, whether or not the event was achieved before.
class FailCheckableEventOnGrabbableTriggerExit final : public EventTrigger {
    Ref<SceneObject> grabbable;
    std::string checkableEventName;

public:
    COMPONENT(FailCheckableEventOnGrabbableTriggerExit, EventTrigger, FIELD(grabbable), FIELD(checkableEventName));
    void OnTriggerExit(Collider& other) override {
        if (IsItem(other, grabbable))
            Named(checkableEventName).Fail();
    }
};

// Despite its name, `eventToAchieveOnCheatName` holds the event that is failed here.
class FailCheckableEventOnPlayerTriggerExit final : public EventTrigger {
    std::string eventToAchieveOnCheatName;
    // This means once per achievement, not once per level. After achieve, exit, achieve, exit, the
    // event has been failed twice; a further exit without a new achievement does nothing. When
    // cleared, every exit of the player fails the event.
    bool failEventJustOnce = true;

public:
    COMPONENT(FailCheckableEventOnPlayerTriggerExit, EventTrigger, FIELD(eventToAchieveOnCheatName),
              FIELD(failEventJustOnce));
    void OnTriggerExit(Collider& other) override {
        if (!IsPlayer(other))
            return;
        // Held as a reference so that the state test and the failure use one lookup.
        ICheckableSimpleEvent& event = Named(eventToAchieveOnCheatName);
        if (!failEventJustOnce || event.Achieved())
            event.Fail();
    }
};

// Fails the event at each exit of a tagged object, without asking whether it was achieved.
// `eventToAchieveName` is the event to fail.
class FailCheckableEventOnTagTriggerExit final : public EventTrigger {
    std::string eventToAchieveName;
    std::string tagToCheck;

public:
    COMPONENT(FailCheckableEventOnTagTriggerExit, EventTrigger, FIELD(eventToAchieveName), FIELD(tagToCheck));
    void OnTriggerExit(Collider& other) override {
        if (HasTag(other, tagToCheck))
            Named(eventToAchieveName).Fail();
    }
};

/// A door that a tagged object moves; the door is not waited for.
class TagDoorTrigger : public Component, public virtual ITriggerListener {
protected:
    std::string tagToCheck;
    // The object that carries the door's IOpenClose. It has to be set, as the door helpers search
    // it without a test of their own.
    Ref<SceneObject> doorObject;
    // Handed to the door unchanged; it has no part in whether the door moves.
    bool doAnimation = false;

public:
    COMPONENT(TagDoorTrigger, Component, FIELD(tagToCheck), FIELD(doorObject), FIELD(doAnimation));
};

// Opens on entry and never closes. For a door that follows an object in and out, the closing exit
// trigger has to be set up next to it.
class OpenDoorOnTagTriggerEnter final : public TagDoorTrigger {
public:
    COMPONENT(OpenDoorOnTagTriggerEnter, TagDoorTrigger);
    void OnTriggerEnter(Collider& other) override {
        if (HasTag(other, tagToCheck))
            OpenDoor(doorObject, doAnimation);
    }
};

// Opens as the tagged object leaves, so the door stays as it was for as long as the object is
// inside.
class OpenDoorOnTagTriggerExit final : public TagDoorTrigger {
public:
    COMPONENT(OpenDoorOnTagTriggerExit, TagDoorTrigger);
    void OnTriggerExit(Collider& other) override {
        if (HasTag(other, tagToCheck))
            OpenDoor(doorObject, doAnimation);
    }
};

// Closes on entry, for a door that has to shut once something has arrived. A door that is already
// closed is not touched.
class CloseDoorOnTagTriggerEnter final : public TagDoorTrigger {
public:
    COMPONENT(CloseDoorOnTagTriggerEnter, TagDoorTrigger);
    void OnTriggerEnter(Collider& other) override {
        if (HasTag(other, tagToCheck))
            CloseDoor(doorObject, doAnimation);
    }
};

// Closes at every exit of a tagged object. The volume does not count who is inside, so the first
// to leave closes the door even while another is still there.
class CloseDoorOnTagTriggerExit final : public TagDoorTrigger {
public:
    COMPONENT(CloseDoorOnTagTriggerExit, TagDoorTrigger);
    void OnTriggerExit(Collider& other) override {
        if (HasTag(other, tagToCheck))
            CloseDoor(doorObject, doAnimation);
    }
};

/// Closes the nearest of its doors, ties to the earlier one. The list must not be empty.
class CloseClosestDoorOnAchieveCheckableEvent final : public Component {
    Ref<Transform> transformToCheckClosestTo;
    List<Ref<SceneObject>> doors;
    std::string eventToCheckName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(CloseClosestDoorOnAchieveCheckableEvent, Component, FIELD(transformToCheckClosestTo), FIELD(doors),
              FIELD(eventToCheckName), SERVICE(checkableEventsProvider));

private:
    void Start() override {
        // The event is looked up once, at the start, so its name must be known to the provider by
        // then. The doors are compared later, each time the event is achieved.
        checkableEventsProvider->GetCheckableEvent(eventToCheckName)
            ->OnAchieve.Subscribe(this, &CloseClosestDoorOnAchieveCheckableEvent::CloseClosest);
    }
    // Distances are taken at the moment of the achievement, so a moving
    // `transformToCheckClosestTo` picks the door that is nearest then, not the one nearest at the
    // start of the level.
    void CloseClosest() {
        const Vector3 from = transformToCheckClosestTo->Position();
        // The first door is the opening candidate and sets the distance to beat, which is why the
        // list may not be empty and its first entry must be set.
        Ref<IOpenClose> candidate = doors[0]->Find<IOpenClose>();
        float best = glm::distance(from, doors[0]->Position());
        for (const Ref<SceneObject>& door : doors) {
            // Later entries may be unset or lack an IOpenClose; they are skipped and do not
            // influence the choice.
            const Ref<IOpenClose> openClose = door ? door->Find<IOpenClose>() : Ref<IOpenClose>();
            if (!openClose)
                continue;
            const float distance = glm::distance(from, door->Position());
            // Strictly less keeps the earlier door on a tie. With distances 4, 2 and 2 the second
            // door wins: 2 beats 4, and the third does not beat 2.
            if (distance < best) {
                candidate = openClose;
                best = distance;
            }
        }
        // The open state is asked after the choice, not during it. When the nearest door is
        // already closed nothing happens, and no open door farther away is closed in its place.
        if (candidate && candidate->IsOpen())
            Detach(candidate->SetClosed(true, true));
    }
};

// Switches an object on when the player enters and, if `unactiveIfActive` is set, off again at the
// next entry. With the flag, three entries to an inactive object give on, off, on; without it, the
// object simply stays on.
class ActiveObjectOnPlayerTriggerEnter final : public Component, public virtual ITriggerListener {
    Ref<SceneObject> objectToActive;
    bool unactiveIfActive = false;

public:
    COMPONENT(ActiveObjectOnPlayerTriggerEnter, Component, FIELD(objectToActive), FIELD(unactiveIfActive));
    void OnTriggerEnter(Collider& other) override {
        if (!IsPlayer(other))
            return;
        // The question is whether the object is active in the hierarchy, not just whether its own
        // switch is on, so one hidden by an inactive parent takes the switching-on branch.
        if (!objectToActive->ActiveInHierarchy())
            objectToActive->SetActive(true);
        else if (unactiveIfActive)
            objectToActive->SetActive(false);
    }
};

/// Gives an interactable its new conditions the first time the player walks in, when `meetOnce` is set.
class ChangeInteractableConditionsOnPlayerTriggerEnter final : public Component, public virtual ITriggerListener {
    Ref<::Tolbarrows::SetNewConditionsToInteractable> interactable;
    bool meetOnce = false;
    bool changed = false;

public:
    COMPONENT(ChangeInteractableConditionsOnPlayerTriggerEnter, Component, FIELD(interactable), FIELD(meetOnce),
              FIELD(changed));
    void OnTriggerEnter(Collider& other) override {
        // With `meetOnce` cleared the trigger does nothing at all; it does not mean that the
        // conditions change at every entry.
        if (!IsPlayer(other) || !meetOnce || changed || !interactable)
            return;
        interactable->SetNewConditions();
        // Set after the call, and not reached while `interactable` is unset, so an entry that
        // changed nothing does not use up the single change.
        changed = true;
    }
};

// One way only: the interactable is enabled at each entry of the player and nothing here disables
// it again, so leaving the volume has no effect.
class EnableInteractableOnPlayerTriggerEnter final : public Component, public virtual ITriggerListener {
    Ref<Interactable> interactable;

public:
    COMPONENT(EnableInteractableOnPlayerTriggerEnter, Component, FIELD(interactable));
    void OnTriggerEnter(Collider& other) override {
        if (IsPlayer(other))
            interactable->SetEnabled(true);
    }
};

/// Presses the skip button of the controls when a transport brings the player in.
class ForceSkipViewOnTransportTriggerEnter final : public Component, public virtual ITriggerListener {
    Ref<IGameInputControllerManager> gameInputControllerManager;

public:
    COMPONENT(ForceSkipViewOnTransportTriggerEnter, Component, SERVICE(gameInputControllerManager));
    void OnTriggerEnter(Collider& other) override {
        if (!IsTransportingPlayer(other))
            return;
        // The views are searched at each entry instead of being kept, so the controls in use at
        // that moment are the ones asked.
        for (const Ref<View>& view : gameInputControllerManager->GameInputViews())
            if (const Ref<IGameInputSkipEventView> skip = view.As<IGameInputSkipEventView>()) {
                skip->Skip();
                // Stops at the first view that can skip, so one entry presses one button even if
                // several views offer it.
                return;
            }
    }
};

// The test is the transporter itself: whatever has an IPlayerTransporter is told to let the player
// go at the given transform, and no tag or layer is asked.
class FreePlayerFromTransportOnTriggerEnter final : public Component, public virtual ITriggerListener {
    Ref<Transform> transformWhereLeavePlayer;

public:
    COMPONENT(FreePlayerFromTransportOnTriggerEnter, Component, FIELD(transformWhereLeavePlayer));
    void OnTriggerEnter(Collider& other) override {
        if (const Ref<IPlayerTransporter> transporter = other.Find<IPlayerTransporter>())
            transporter->FreePlayer(transformWhereLeavePlayer);
    }
};

// Puts an item in a fixed place, position and rotation together, as soon as it enters.
class MoveGrabbableToPositionOnGrabbableTriggerEnter final : public Component, public virtual ITriggerListener {
    Ref<SceneObject> grabbable;
    Ref<Transform> transformWhereMove;

public:
    COMPONENT(MoveGrabbableToPositionOnGrabbableTriggerEnter, Component, FIELD(grabbable), FIELD(transformWhereMove));
    void OnTriggerEnter(Collider& other) override {
        if (!IsItem(other, grabbable))
            return;
        // The collider merely answers whether the item came in. What is moved is the item of the
        // `grabbable` field, through its own item transform, which need not be the transform of
        // the object that holds the collider.
        if (const Ref<IGrabbable> item = grabbable->Find<IGrabbable>())
            item->ItemTransform()->SetPositionAndRotation(transformWhereMove->Position(),
                                                          transformWhereMove->Rotation());
    }
};

// Makes loose items children of a transform, for instance so that they travel with something that
// moves.
class SetGrabbableParentOnGrabbableTriggerStay final : public Component, public virtual ITriggerListener {
    Ref<Transform> parentToSet;

public:
    COMPONENT(SetGrabbableParentOnGrabbableTriggerStay, Component, FIELD(parentToSet));
    // Staying is used instead of entering because an item is often carried in by hand. At entry it
    // is still being grabbed and is refused; the first step after it is let go attaches it.
    void OnTriggerStay(Collider& other) override {
        if (const Ref<IGrabbable> item = other.Find<IGrabbable>(); item && !item->Grabbing())
            item->ItemTransform()->SetParent(parentToSet, true);
    }
};

// Any object with an IEnemyWalker is moved. The walker makes the move itself, so its own idea of
// where it stands can change along with the transform.
class TeleportEnemyOnTriggerEnter final : public Component, public virtual ITriggerListener {
    Ref<Transform> transformToTeleport;

public:
    COMPONENT(TeleportEnemyOnTriggerEnter, Component, FIELD(transformToTeleport));
    void OnTriggerEnter(Collider& other) override {
        if (const Ref<IEnemyWalker> walker = other.Find<IEnemyWalker>())
            walker->MoveToTransformInstant(transformToTeleport);
    }
};

/// Shocks for good whatever can be shocked, at every physics step it stays.
class ElectrocuteOnTriggerStay final : public Component, public virtual ITriggerListener {
public:
    COMPONENT(ElectrocuteOnTriggerStay, Component);
    // Called again for as long as the target remains, and each call starts its own detached task;
    // no record of targets already shocked is kept here.
    void OnTriggerStay(Collider& other) override {
        if (const Ref<IElectrocutable> target = other.Find<IElectrocutable>())
            Detach(target->Electrocute());
    }
};

/// One object that a volume throws, and how hard.
struct ThrowObjectsData {
    Ref<SceneObject> objectToMove;
    // Applied as it stands, with no turn into the object's own axes. The default of zero gives no
    // push, but the object is still released and spun.
    Vector3 force{0};

    RECORD(FIELD(objectToMove), FIELD(force));
};

/// Throws its objects, spinning, whenever a tagged object enters.
class ThrowObjectsOnTriggerEnter final : public Component, public virtual ITriggerListener {
    std::string otherTag;
    List<ThrowObjectsData> objectsToThrow;

public:
    COMPONENT(ThrowObjectsOnTriggerEnter, Component, FIELD(otherTag), FIELD(objectsToThrow));
    void OnTriggerEnter(Collider& other) override {
        if (!HasTag(other, otherTag))
            return;
        // No entry is used up, so a later tagged object throws the same things again from wherever
        // they lie by then.
        for (const ThrowObjectsData& entry : objectsToThrow) {
            // Each entry must name an object, and that object needs a rigid body.
            const Ref<Rigidbody> body = entry.objectToMove->Require<Rigidbody>();
            // Has to come before the force, because a kinematic body does not respond to forces.
            // It also stays non-kinematic afterwards, so gravity and collisions go on acting on
            // it.
            body->SetKinematic(false);
            body->AddForce(entry.force, ForceMode::Force);
            // Three separate draws for every object, so objects thrown together do not turn alike.
            const float a = static_cast<float>(Random::Range(0, 180));
            const float b = static_cast<float>(Random::Range(0, 180));
            const float c = static_cast<float>(Random::Range(0, 180));
            Tweens::LocalRotate(entry.objectToMove, {a, b, c}, 2);
        }
    }
};

// Reports a hit to `receiver` when something on one of the chosen layers enters. The receiver is a
// separate object, so the volume can sit apart from whatever reacts.
class RideHitOnTriggerEnter final : public Component, public virtual ITriggerListener {
    LayerMask layersToHit;
    Ref<SceneObject> receiver;

public:
    COMPONENT(RideHitOnTriggerEnter, Component, FIELD(layersToHit), FIELD(receiver));
    void OnTriggerEnter(Collider& other) override {
        if (!InLayerMask(other, layersToHit))
            return;
        // Searched at each hit. A receiver without an ITackleHitWall lets the hit pass without
        // effect, but the receiver itself has to be set.
        if (const Ref<ITackleHitWall> wall = receiver->Find<ITackleHitWall>())
            Detach(wall->HitWall());
    }
};

/// The volume in front of a tackling enemy: a wall stops it, the player is killed or stunned unless the game is in
/// ghost mode, and a live friend is caught and hit.
class TackleHitOnTriggerEnter final : public Component, public virtual ITriggerListener {
    LayerMask layersToHit;
    // A plain layer index compared with the collider's own, unlike `layersToHit`, which is a mask
    // of several layers. An index must not be written as a mask: layer 3 is 3 here, not 8.
    int playerLayer = 0;
    int friendsLayer = 0;
    Ref<SceneObject> receiver;
    bool killPlayer = false;
    Ref<IPlayer> player;
    Ref<ISettings> settings;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(TackleHitOnTriggerEnter, Component, FIELD(layersToHit), FIELD(playerLayer), FIELD(friendsLayer),
              FIELD(receiver), FIELD(killPlayer), SERVICE(player), SERVICE(settings), SERVICE(ctProvider));

    void OnTriggerEnter(Collider& other) override {
        const int layer = other.Owner().GetLayer().index;
        // May be empty, in which case the receiver takes no wall hits but the player and friends
        // are still dealt with.
        const Ref<ITackleHitWall> wall = receiver->Find<ITackleHitWall>();
        if (InLayerMask(other, layersToHit) && wall)
            Detach(wall->HitWall());
        // A player in ghost mode falls through to the other branch and leaves at its layer test,
        // as long as the two layer indexes differ, so the tackle neither hurts the player nor
        // stops at them.
        if (layer == playerLayer && settings->DifficultyMode() != DifficultyMode::Ghost) {
            // Killing needs both the flag and a killer on the receiver. If either is absent, a
            // stunner is looked for instead, also among the receiver's children; with neither, the
            // player is unharmed.
            if (receiver->Find<IEnemyPlayerKiller>() && killPlayer)
                player->ForceDeath();
            else if (const Ref<IEnemyPlayerStuner> stuner = receiver->FindInChildren<IEnemyPlayerStuner>())
                Detach(stuner->StunPlayer(&Owner(), ctProvider->GetToken()));
        } else {
            if (layer != friendsLayer)
                return;
            const Ref<ITarget> target = other.Owner().Find<ITarget>();
            // Something on the friends' layer that is no target ends the call here, before the hit
            // that stops the tackle below.
            if (!target)
                return;
            // A friend who is already dead is not caught or hit again, but the call still goes on
            // to the wall hit below.
            if (target->Alive()) {
                target->OnCatch(receiver);
                target->OnHit();
            }
        }
        if (wall)
            Detach(wall->HitWall());
    }
};

/// An ice cube that melts once it lies still inside a gas volume, and can be used again only when it has melted.
class MeltOnTriggerStay final : public Component, public virtual ITriggerListener {
    std::string otherTag;
    std::string eventToAchieveOnMelt;
    Ref<Transform> waterDecal;
    Ref<Transform> iceCubeGraphics;
    // What is left to melt, where 100 is the full cube. It falls by 3 a second, so the default
    // lasts a little over 33 seconds. A lower start gives a shorter melt that begins with a
    // smaller cube.
    float frozenAmount = 100;
    Ref<SceneObject> vfxMelting;
    std::string meltingSoundName;
    std::string customEventStartMelting;
    std::string customEventMelted;
    Ref<Interactable> iceCubeItem;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IAudioProvider> audioProvider;
    Ref<BoxCollider> collider;
    Ref<Rigidbody> rb;
    // Set when the melt begins and never cleared, so a cube melts once. Leaving the gas afterwards
    // does not stop it.
    bool startedMelting = false;
    // Kept by the enter and exit calls and read in Update, so a cube that flies in is noted at
    // once but starts to melt when it has come to rest.
    bool insideGas = false;

public:
    COMPONENT(MeltOnTriggerStay, Component, FIELD(otherTag), FIELD(eventToAchieveOnMelt), FIELD(waterDecal),
              FIELD(iceCubeGraphics), FIELD(frozenAmount), FIELD(vfxMelting), FIELD(meltingSoundName),
              FIELD(customEventStartMelting), FIELD(customEventMelted), FIELD(iceCubeItem),
              SERVICE(checkableEventsProvider), SERVICE(audioProvider));

    void OnTriggerEnter(Collider& other) override {
        if (HasTag(other, otherTag))
            insideGas = true;
    }
    void OnTriggerExit(Collider& other) override {
        if (HasTag(other, otherTag))
            insideGas = false;
    }
    float FrozenAmount() const { return frozenAmount; }

private:
    void Start() override {
        collider = Find<BoxCollider>();
        rb = Find<Rigidbody>();
    }
    void Update() override {
        // The speed limit is above zero because a resting body can still tremble slightly; waiting
        // for exactly zero could delay the melt without end. `rb` comes from Start, so the cube
        // needs a rigid body.
        if (insideGas && !startedMelting && glm::length(rb->Velocity()) < 0.2f)
            Detach(Melt());
    }
    void OnDestroy() override {
        // Melting takes the decal out of its parent, so it would not go away together with the
        // cube and is destroyed by hand.
        if (waterDecal)
            waterDecal->Destroy();
    }
    Task<> Melt() {
        // Set before the first wait. Update runs again in the next frame, and without this it
        // would start a second melt beside the first.
        startedMelting = true;
        if (vfxMelting)
            vfxMelting->SetActive(true);
        // A pause in which just the melting effect shows. Sound, puddle and shrinking begin after
        // it, and so does the lock on the item.
        co_await Wait::RealSeconds(2);
        // Straight down without a real limit; rays of the physics' farthest reach miss what they should meet.
        if (const auto hit = Physics::Raycast(Ray{Owner().Position(), -Vectors::up}, 1e4f, LayerMask::All())) {
            // Without a parent the puddle stays on the ground where the ray met it, instead of
            // moving and shrinking with the cube. If the ray meets nothing, the decal is neither
            // placed nor switched on, and the melt goes on.
            waterDecal->SetParent({}, true);
            waterDecal->SetRotation(Quaternion(1, 0, 0, 0));
            waterDecal->SetPosition(hit->point);
            waterDecal->SetActive(true);
        }
        audioProvider->Play3DSoundAtTransform(meltingSoundName, &Owner());
        // Disabled for the whole of the shrinking and enabled again after the event is achieved,
        // so nobody can use a half-melted cube.
        iceCubeItem->SetEnabled(false);
        while (frozenAmount > 0) {
            // Scaled by the frame time, so the melt takes equally long at any frame rate. The last
            // step may go below zero.
            frozenAmount -= 3 * Time::DeltaTime();
            // The clamp turns that overshoot into exactly 0 and keeps a start above 100 at full
            // size. At 50, t is 0.5: the cube's scale is 0.55, the puddle's 0.85 and the
            // collider's side 0.1.
            const float t = std::clamp(frozenAmount / 100, 0.0f, 1.0f);
            // The cube ends at a tenth of its scale, never at nothing, while the puddle grows from
            // 0.2 to 1.5. The collider's size is set apart from the graphics because only
            // `iceCubeGraphics` is scaled here.
            iceCubeGraphics->SetLocalScale(Vector3(0.1f + 0.9f * t));
            waterDecal->SetLocalScale(Vector3(1.5f - 1.3f * t));
            collider->SetSize(Vector3(0.05f + 0.1f * t));
            co_await Wait::NextFrame();
        }
        // Achieved after the last size has been set, so whoever listens finds the cube fully
        // melted, though the item itself is still disabled at this point.
        checkableEventsProvider->GetCheckableEvent(eventToAchieveOnMelt)->Achieve();
        // Name and transform must match those of the call that started the sound, since they are
        // all that tells the provider which one to stop.
        audioProvider->Stop3DSoundOfTransform(meltingSoundName, &Owner());
        if (vfxMelting)
            vfxMelting->SetActive(false);
        iceCubeItem->SetEnabled(true);
    }
};

/// Plays a cutscene at every entry of the player, with the mixer moved to its snapshots around it.
class PlayCutsceneOnPlayerTriggerEnter final : public Component, public virtual ITriggerListener {
    std::string cutsceneName;
    bool keepCutsceneActive = false;
    bool showPlayerAndEnemies = true;
    Ref<AudioMixerSnapshot> cutsceneSnapshot;
    Ref<AudioMixerSnapshot> gameplaySnapshot;
    Ref<ICutsceneManager> cutsceneManager;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(PlayCutsceneOnPlayerTriggerEnter, Component, FIELD(cutsceneName), FIELD(keepCutsceneActive),
              FIELD(showPlayerAndEnemies), FIELD(cutsceneSnapshot), FIELD(gameplaySnapshot), SERVICE(cutsceneManager),
              SERVICE(ctProvider));
    void OnTriggerEnter(Collider& other) override {
        if (IsPlayer(other))
            Detach(Play(ctProvider->GetToken()));
    }

private:
    // The two snapshots are independent and either may be left unset; the mixer is then not moved
    // on that side of the cutscene.
    Task<> Play(CancellationToken token) {
        if (cutsceneSnapshot) {
            Log::Info("cutscene snapshot transition started");
            cutsceneSnapshot->TransitionTo(0.5f);
        }
        // Awaited, unlike in the tagged trigger below, because the mixer may go back to gameplay
        // only when the cutscene is over.
        co_await cutsceneManager->PlayCutscene(cutsceneName, 0, keepCutsceneActive, showPlayerAndEnemies, token);
        if (gameplaySnapshot) {
            Log::Info("gameplay snapshot transition started");
            gameplaySnapshot->TransitionTo(0.5f);
        }
    }
};

/// Plays a cutscene at the first entry of a tagged object, and never again.
class PlayCutsceneOnTriggerEnterByTag final : public Component, public virtual ITriggerListener {
    std::string tagName;
    std::string cutsceneName;
    bool disableCutSceneOnFinish = true;
    bool showGameOnFinish = true;
    bool played = false;
    Ref<ICutsceneManager> cutsceneManager;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(PlayCutsceneOnTriggerEnterByTag, Component, FIELD(tagName), FIELD(cutsceneName),
              FIELD(disableCutSceneOnFinish), FIELD(showGameOnFinish), SERVICE(cutsceneManager), SERVICE(ctProvider));
    void OnTriggerEnter(Collider& other) override {
        if (played || !HasTag(other, tagName))
            return;
        // Set before the cutscene starts and not when it ends, so a second tagged object that
        // enters while it plays cannot start it again.
        played = true;
        // The manager is told whether to keep the cutscene active, the opposite of what the field
        // says, hence the negation: the default true is passed on as false.
        Detach(cutsceneManager->PlayCutscene(cutsceneName, 0, !disableCutSceneOnFinish, showGameOnFinish,
                                             ctProvider->GetToken()));
    }
};

/// Starts the game on its own object, such as the tutorial, when a tagged object enters.
class PlayGameOnTagTriggerEnter final : public Component, public virtual ITriggerListener {
    std::string tagToCheck;
    bool disableAfter = true;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(PlayGameOnTagTriggerEnter, Component, FIELD(tagToCheck), FIELD(disableAfter), SERVICE(ctProvider));
    void OnTriggerEnter(Collider& other) override {
        if (!HasTag(other, tagToCheck))
            return;
        // The game is sought on this object and started without waiting for it. An object without
        // a game is no error; the entry then merely leads to the switch-off below.
        if (const Ref<IGame> game = Find<IGame>())
            Detach(game->PlayGameSequence(ctProvider->GetToken()));
        // Switches off the whole object, the volume and the game's component included, directly
        // after the start and not at the game's end. With `disableAfter` cleared, every later
        // tagged entry starts the sequence again.
        if (disableAfter)
            Owner().SetActive(false);
    }
};

// Shows the text at every entry of a tagged object; nothing remembers that it was shown. No
// duration is given, so the message line uses its own way of ending the message.
class ShowTextOnTriggerEnter final : public Component, public virtual ITriggerListener {
    std::string tagToDetect;
    // A localization key, not the text itself. It is translated at each entry, so a change of
    // language in between is followed.
    std::string messageText;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(ShowTextOnTriggerEnter, Component, FIELD(tagToDetect), FIELD(messageText), SERVICE(canvasRoot),
              SERVICE(localizationService), SERVICE(ctProvider));
    void OnTriggerEnter(Collider& other) override {
        if (HasTag(other, tagToDetect))
            ShowInMessageLine(*canvasRoot, localizationService->GetLocalizedText(messageText), {}, Color(0),
                              ctProvider->GetToken());
    }
};

// The same message line, driven by an event instead of a volume and with a duration of its own.
class ShowTextOnAchieveCheckableEvent final : public Component {
    std::string messageText;
    std::string eventToCheckName;
    float duration = 10;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(ShowTextOnAchieveCheckableEvent, Component, FIELD(messageText), FIELD(eventToCheckName), FIELD(duration),
              SERVICE(checkableEventsProvider), SERVICE(canvasRoot), SERVICE(localizationService), SERVICE(ctProvider));

private:
    void Start() override {
        // Subscribed once and never removed here, so every new achievement of the event shows the
        // text again.
        checkableEventsProvider->GetCheckableEvent(eventToCheckName)
            ->OnAchieve.Subscribe(this, &ShowTextOnAchieveCheckableEvent::Show);
    }
    void Show() {
        ShowInMessageLine(*canvasRoot, localizationService->GetLocalizedText(messageText), duration, Color(0),
                          ctProvider->GetToken());
    }
};

// Uses the titles view in place of the message line. The base class decides when the event counts
// as achieved; this class supplies just the behaviour.
class ShowTitleOnAchieveCheckableEvent final : public OnAchieveCheckableEvent {
    std::string titleText;
    float titleShowingTime = 0;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(ShowTitleOnAchieveCheckableEvent, OnAchieveCheckableEvent, FIELD(titleText), FIELD(titleShowingTime),
              SERVICE(canvasRoot), SERVICE(localizationService), SERVICE(ctProvider));

protected:
    // The hook cannot wait, so the title runs as a detached task.
    void OnAchieveBehaviour() override { Detach(ShowTitle()); }

private:
    Task<> ShowTitle() {
        for (const Ref<View>& view : canvasRoot->GameViews())
            if (const Ref<IGameTitlesView> titles = view.As<IGameTitlesView>()) {
                // Ends the search at the first titles view. Since it is awaited inside the loop,
                // the view list's walk stays open meanwhile, and the return after it prevents the
                // title from being shown by a second view.
                co_await titles->ShowTitle(localizationService->GetLocalizedText(titleText), titleShowingTime,
                                           ctProvider->GetToken());
                co_return;
            }
    }
};

/// Achieves the puzzle's hint event, carrying the puzzle, while the player stands in its zone.
class AchieveEventTriggerEnterConsecuence final : public TriggerEnterConsecuence {
    Ref<PuzleDataAsset> puzleAsset;
    std::string hintPuzleButtonActiveEventName;
    Ref<ICheckableTypedEventsProvider<Ref<IAssetData>>> checkableTypedEventsProvider;

public:
    COMPONENT(AchieveEventTriggerEnterConsecuence, TriggerEnterConsecuence, FIELD(puzleAsset),
              FIELD(hintPuzleButtonActiveEventName), SERVICE(checkableTypedEventsProvider));

    // Does its work before it returns, so the task it gives back has nothing left to wait for.
    // `puzleAsset` must be set whenever the event name is, because its name goes into the log.
    Task<> DOConsecuence(CancellationToken) override {
        if (!hintPuzleButtonActiveEventName.empty()) {
            Log::Info("Achieve Hint Event " + hintPuzleButtonActiveEventName + " for puzle " + puzleAsset->puzleName);
            // A typed event: the asset travels with the achievement, so a listener learns which
            // puzzle the hint belongs to. One event name can thus serve several zones.
            checkableTypedEventsProvider->GetCheckableEvent(hintPuzleButtonActiveEventName)
                ->Achieve(Ref<IAssetData>(puzleAsset));
        }
        return {};
    }
    // The counterpart on leaving. Failing carries no asset, so a listener cannot tell from it
    // which puzzle's zone was left.
    Task<> DOCancel(CancellationToken) override {
        if (!hintPuzleButtonActiveEventName.empty()) {
            Log::Info("Fail Hint Event " + hintPuzleButtonActiveEventName + " for puzle " + puzleAsset->puzleName);
            checkableTypedEventsProvider->GetCheckableEvent(hintPuzleButtonActiveEventName)->Fail();
        }
        return {};
    }
};

/// Shows the puzzle's hint button while the player stands in its zone; a tap shows the description, after a rewarded
/// advert while it is locked. One subscription at most, so one tap asks for one advert.
class ShowHintButtonOnTriggerEnterConsecuence final : public TriggerEnterConsecuence {
    Ref<PuzleDataAsset> puzleAsset;
    Ref<Sprite> icon;
    Ref<Sprite> videoIcon;
    Color hintTextColor{0};
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<IGameInputControllerManager> gameInputControllerManager;
    Ref<IAdsRVDisplayer> adsRVDisplayer;
    Ref<IHintsMediator> hintsMediator;
    // The very button that holds the subscription. It is remembered because HintButton asks the
    // input manager anew each time and may give another button after a change of controls;
    // unsubscribing from that one would leave the old subscription alive.
    Ref<IGameInputView> subscribedButton;

public:
    COMPONENT(ShowHintButtonOnTriggerEnterConsecuence, TriggerEnterConsecuence, FIELD(puzleAsset), FIELD(icon),
              FIELD(videoIcon), FIELD(hintTextColor), SERVICE(ctProvider), SERVICE(canvasRoot),
              SERVICE(localizationService), SERVICE(gameInputControllerManager), SERVICE(adsRVDisplayer),
              SERVICE(hintsMediator));

    Task<> DOConsecuence(CancellationToken token) override {
        const Ref<IGameInputView> button = HintButton();
        Detach(button->Show(token));
        // Clears what an earlier entry left behind, so two entries without an exit between them
        // still leave one subscription and not two.
        Unsubscribe();
        button->OnActionBegin.Subscribe(this, &ShowHintButtonOnTriggerEnterConsecuence::OnClick);
        subscribedButton = button;
        // Chosen at entry: the plain icon when a tap shows the hint directly, the video icon when
        // it costs an advert first.
        button->ChangeIcon(Unlocked() ? icon : videoIcon);
        return {};
    }
    // Hides the button and stops further taps. A tap that is already waiting for its advert is not
    // cancelled by this and carries on in OnClick.
    Task<> DOCancel(CancellationToken token) override {
        Detach(HintButton()->Hide(token));
        Unsubscribe();
        return {};
    }

private:
    Ref<IGameInputView> HintButton() const {
        return gameInputControllerManager->GameInputController()->HintInputView();
    }
    // May be called with nothing subscribed, as at the first entry, and then does nothing.
    void Unsubscribe() {
        if (subscribedButton)
            subscribedButton->OnActionBegin.Unsubscribe(this, &ShowHintButtonOnTriggerEnterConsecuence::OnClick);
        subscribedButton = {};
    }
    bool Unlocked() const {
        // A puzzle without a record, or with one of another type, counts as locked. The record is
        // read at each question, so an unlock made elsewhere is noticed at the next tap.
        const Ref<HintSavePuzleData> record = hintsMediator->SaveLoad()->GetPuzle(puzleAsset).As<HintSavePuzleData>();
        return record && record->info.dscUnlocked;
    }
    Task<> OnClick() {
        // An unlocked description skips the advert, so the player pays for it once and may read it
        // as often as wanted.
        if (!Unlocked()) {
            const bool rewarded = co_await adsRVDisplayer->DisplayAd(
                AdCachePlacementInfo{"HINT_UNLOCKPUZLE_INFO", Strings::ToUpper(puzleAsset->AssetName())});
            // Without the reward nothing is unlocked or shown and the video icon stays, so the
            // next tap offers the advert again.
            if (!rewarded)
                co_return;
        }
        // Also runs when the description was unlocked before, where it asks for a state that
        // already holds. It comes after the reward test, so an unfinished advert can never unlock
        // anything.
        hintsMediator->SaveLoad()->UnlockPuzleDescription(puzleAsset);
        ShowInMessageLine(*canvasRoot, localizationService->GetLocalizedText(puzleAsset->puzleDescription), 12,
                          hintTextColor, ctProvider->GetToken());
        HintButton()->ChangeIcon(icon);
    }
};

// Shows a hint text when the player enters the zone. Leaving does not take it back: the message
// runs out its 12 by itself.
class ShowTextOnTriggerEnterConsecuence final : public TriggerEnterConsecuence {
    Color hintTextColor{0};
    std::string messageKey;
    bool meetOnce = false;
    // Set at the first showing even when `meetOnce` is cleared, where it has no effect. With
    // `meetOnce` set, the second and later entries return before the text is looked up.
    bool hasBeenShown = false;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> localizationService;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(ShowTextOnTriggerEnterConsecuence, TriggerEnterConsecuence, FIELD(hintTextColor), FIELD(messageKey),
              FIELD(meetOnce), SERVICE(canvasRoot), SERVICE(localizationService), SERVICE(ctProvider));

    Task<> DOConsecuence(CancellationToken) override {
        if (hasBeenShown && meetOnce)
            return {};
        hasBeenShown = true;
        // Uses the provider's token and not the one passed in, which is why that parameter has no
        // name.
        ShowInMessageLine(*canvasRoot, localizationService->GetLocalizedText(messageKey), 12, hintTextColor,
                          ctProvider->GetToken());
        return {};
    }
    Task<> DOCancel(CancellationToken) override { return {}; }
};

// Switches an object off when the zone is left. It is not switched on again at a later entry, and
// cancelling changes nothing either.
class DisableOnTriggerExitConsecuence final : public TriggerExitConsecuence {
    Ref<SceneObject> disableObject;

public:
    COMPONENT(DisableOnTriggerExitConsecuence, TriggerExitConsecuence, FIELD(disableObject));

    Task<> DOConsecuence(CancellationToken) override {
        disableObject->SetActive(false);
        return {};
    }
    Task<> DOCancel(CancellationToken) override { return {}; }
};

/// Notes that its event fired; nothing is sent yet.
class SendAnalyticsEventOnTriggerExitConsecuence final : public TriggerExitConsecuence {
    std::string eventName;
    bool sendOnce = true;
    bool sent = false;

public:
    COMPONENT(SendAnalyticsEventOnTriggerExitConsecuence, TriggerExitConsecuence, FIELD(eventName), FIELD(sendOnce));

    Task<> DOConsecuence(CancellationToken) override {
        if (!eventName.empty() && (!sent || !sendOnce))
            sent = true;
        return {};
    }
    Task<> DOCancel(CancellationToken) override { return {}; }
};

/// Marks a climbable volume; nothing reads it.
class ClimbTrigger final : public Component {
public:
    COMPONENT(ClimbTrigger, Component);
};

} // namespace Tolbarrows::Game::Environment
