/*
 * Answers whether the player, items or transforms stand inside given volumes, and lets other
 * interactables follow from the answer. The checks gather positions, test them against the bounds
 * of the volumes and mostly finish in Answer, which stores the result and picks DoInside or
 * DoOutside. Two listeners subscribe in Awake to the inside or outside event of a check and use an
 * interactable when it is raised. CheckRotationStateOnInteract is separate and keeps an event in
 * step with a position that turns.
 */
#include "interaction/reactions/location_checks.h"
#include "platform/physics/collider.h"

namespace Tolbarrows::Game::Interaction {

namespace {

// The player stands where the camera is, so a volume has to reach up to the camera's height to
// contain the player.
Vector3 PlayerPosition(const Ref<IPlayer>& player) {
    return player->PlayerCamera()->Transform()->Position();
}

/// Where the item's first instance stands; asking wakes one that is asleep, but a copy already in play is answered as
/// it is, so a consumed item is not brought back.
std::optional<Vector3> ItemPosition(const Ref<IItemsFacade>& items, const Ref<IItemData>& item) {
    if (const Ref<SceneObject> found = items->GetGameplayItem(item->Name(), true, true))
        return found->Position();
    // No instance means no position, which the checks treat as not being inside.
    return std::nullopt;
}

} // namespace

bool CheckInsideTriggerOnInteract::Contains(const Ref<::Engine::Collider>& volume, Vector3 point) {
    // Tests the collider's bounds, not its exact shape, so a point in a corner that the shape
    // leaves free still counts.
    return volume->WorldBounds().Contains(point);
}

bool CheckInsideTriggerOnInteract::AnyContains(Vector3 point) const {
    for (const Ref<::Engine::Collider>& volume : triggersToCheck)
        if (Contains(volume, point))
            return true;
    return false;
}

// Where volumes overlap, the first in the list wins, so their order matters to the checks that
// need a single room.
Ref<::Engine::Collider> CheckInsideTriggerOnInteract::VolumeOfPlayer(const Ref<IPlayer>& player) const {
    const Vector3 position = PlayerPosition(player);
    for (const Ref<::Engine::Collider>& volume : triggersToCheck)
        if (Contains(volume, position))
            return volume;
    return nullptr;
}

void CheckInsideTriggerOnInteract::Answer(bool isInside) {
    // Stored before the call, so whatever DoInside or DoOutside sets off already sees the new
    // value.
    inside = isInside;
    if (inside)
        DoInside();
    else
        DoOutside();
}

Task<> CheckInsideTriggerOnInteract::DoOnInteract(CancellationToken) {
    return {};
}

Task<> CheckIfItemAreInsideTriggerOnInteract::DoOnInteract(CancellationToken) {
    bool found = false;
    // One item in one volume is enough. Stopping at the first hit also spares the remaining items
    // from being looked up, which could wake them.
    for (const Ref<IItemData>& item : itemsToCheck) {
        const std::optional<Vector3> position = ItemPosition(itemsFacade, item);
        if (position && AnyContains(*position)) {
            found = true;
            break;
        }
    }
    Answer(found);
    return {};
}

Task<> CheckIfPlayerAndItemsAreInsideTriggerOnInteract::DoOnInteract(CancellationToken) {
    bool found = false;
    // Player and item need not share a volume: the player in the first and an item in the second
    // still answers inside. With the player outside, no item is looked up.
    if (VolumeOfPlayer(player))
        for (const Ref<IItemData>& item : itemsToCheck) {
            const std::optional<Vector3> position = ItemPosition(itemsFacade, item);
            if (position && AnyContains(*position)) {
                found = true;
                break;
            }
        }
    Answer(found);
    return {};
}

Task<> CheckIfPlayerAndTransformsAreInsideTriggerOnInteract::DoOnInteract(CancellationToken) {
    bool found = false;
    // The same rule for transforms: both in some volume, not necessarily the same one.
    if (VolumeOfPlayer(player))
        for (const Ref<Transform>& transform : transformsToCheck)
            if (AnyContains(transform->Position())) {
                found = true;
                break;
            }
    Answer(found);
    return {};
}

Task<> CheckIfTransformsInsideTriggerOnInteract::DoOnInteract(CancellationToken) {
    bool found = false;
    for (const Ref<Transform>& transform : transformsToCheck)
        if (AnyContains(transform->Position())) {
            found = true;
            break;
        }
    Answer(found);
    return {};
}

Task<> MultipleCheckIfPlayerAndItemAreInSameLocationOnInteract::DoOnInteract(CancellationToken) {
    // Stays false if the list is empty, so having nothing to check answers outside even with the
    // player in a room.
    inside = false;
    const Ref<::Engine::Collider> room = VolumeOfPlayer(player);
    if (!room) {
        DoOutside();
        return {};
    }
    for (const Ref<IItemData>& item : itemsToCheck) {
        const std::optional<Vector3> position = ItemPosition(itemsFacade, item);
        // Stricter than the checks above: every item has to be in the player's own room. If the
        // player stands where A and B overlap and A is listed first, an item that is only in B
        // answers outside.
        if (!position || !Contains(room, *position)) {
            inside = false;
            DoOutside();
            return {};
        }
        inside = true;
    }
    Answer(inside);
    return {};
}

Task<> MultipleCheckIfPlayerAndTransformsAreInSameLocationOnInteract::DoOnInteract(CancellationToken) {
    inside = false;
    const Ref<::Engine::Collider> room = VolumeOfPlayer(player);
    if (!room) {
        DoOutside();
        return {};
    }
    // Here too a single transform outside the room decides the answer, and the rest are not
    // tested.
    for (const Ref<Transform>& transform : transformsToCheck) {
        if (!Contains(room, transform->Position())) {
            inside = false;
            DoOutside();
            return {};
        }
        inside = true;
    }
    Answer(inside);
    return {};
}

Task<> CheckTransformInsideTriggerOnInteract::DoOnInteract(CancellationToken) {
    // Only the inside case is reported; outside, the checker hears nothing.
    if (triggerToCheck->WorldBounds().Contains(transformToCheck->Position()))
        checker->Check();
    return {};
}

void CheckRotationStateOnInteract::Start() {
    // Only picks the starting position and leaves the event alone. If that position is already the
    // correct one, the event is achieved only when the fourth use comes round to it again.
    currentID = Random::Range(0, 3);
}

Task<> CheckRotationStateOnInteract::DoOnInteract(CancellationToken) {
    // Steps through 0 to 3 and wraps: 2 becomes 3, and 3 becomes 0.
    currentID = currentID + 1 == 4 ? 0 : currentID + 1;
    const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(eventToAchieveOnCorrect);
    // The event changes only when its state disagrees with the position. With correctID 2, the
    // step from 1 to 2 achieves it, the step to 3 fails it, and the step to 0 finds nothing to do.
    if (currentID == correctID) {
        Log::Info("achieve rotation event");
        if (!event->Achieved())
            event->Achieve();
    } else if (event->Achieved()) {
        Log::Info("fail rotation event");
        event->Fail();
    }
    return {};
}

void InteractInteractableOnTransformsInsideTrigger::Awake() {
    if (checkTransforms)
        checkTransforms->OnInsideTrigger.Subscribe(this, &InteractInteractableOnTransformsInsideTrigger::HandleAnswer);
}

void InteractInteractableOnTransformsInsideTrigger::HandleAnswer() {
    // Detached because the handler returns nothing that could be awaited. The token comes from the
    // provider, so cancelling the use that led to the answer does not by itself cancel this one.
    Detach(interactable->Interact(cancellationTokenProvider->GetToken()));
}

void InteractInteractableOnTransformsOutsideTrigger::Awake() {
    // Without a check to listen to, the component stays idle.
    if (checkTransforms)
        checkTransforms->OnOutsideTrigger.Subscribe(this,
                                                    &InteractInteractableOnTransformsOutsideTrigger::HandleAnswer);
}

void InteractInteractableOnTransformsOutsideTrigger::HandleAnswer() {
    Detach(interactable->Interact(cancellationTokenProvider->GetToken()));
}

} // namespace Tolbarrows::Game::Interaction
