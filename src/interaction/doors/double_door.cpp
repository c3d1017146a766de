/*
 * Runs a door of several leaves as one, and holds small components that react when an openable
 * object opens, closes or is used. A use of the double door goes to every leaf, waits for them
 * together, then raises the open or close event by the first leaf's state. The listeners share a
 * pattern: Start takes the openable on their own object and subscribes to its events, and an
 * inherited OnDestroy drops the subscriptions. The `moving` flag turns away further uses until the
 * current one, and any timed closing after it, has ended.
 */
#include "interaction/doors/double_door.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

namespace Tolbarrows::Game::Interaction {
namespace {
/// Clears a busy flag on leaving unless told to keep it, so a failing leaf or a cancelled wait cannot jam the door.
struct ClearOnExit {
    bool& flag;
    bool keep = false;
    // The guard lives in the coroutine's frame, so this runs on a normal return, on an exception
    // and when a suspended frame is destroyed.
    ~ClearOnExit() {
        if (!keep)
            flag = false;
    }
};
} // namespace

bool InteractableDoubleDoorBasic::IsOpen() const {
    if (doors.Count() == 0)
        return false;
    if (!doors[0]) {
        Log::Error("Esta puerta doble no tiene su referencia a la puerta");
        return false;
    }
    return doors[0]->IsOpen();
}

List<Task<>> InteractableDoubleDoorBasic::UseLeaves(CancellationToken token) {
    List<Task<>> uses;
    for (const Ref<InteractableOpenClose>& leaf : doors)
        uses.Add(leaf->Interact(token));
    // The qualified call runs the base class's reactions. An unqualified one would reach this
    // class's override, which returns at once while `moving` is set.
    uses.Add(Interactable::ItemResponseToInteraction(token));
    return uses;
}

Task<> InteractableDoubleDoorBasic::ItemResponseToInteraction(CancellationToken token) {
    if (moving)
        co_return;
    moving = true;
    ClearOnExit busy{moving};
    OnStartInteraction();
    co_await WhenAll(UseLeaves(token));
    // Read only after the leaves have finished, because the same use opens a closed door and
    // closes an open one.
    const bool open = IsOpen();
    if (open)
        OnOpen();
    else
        OnClose();
    if (open && openAndCloseAutomatic) {
        // From here the guard inside CloseAutomatic clears the flag. Without the handover, leaving
        // this method would let a new use in during the two-second wait.
        busy.keep = true;
        Detach(CloseAutomatic(token));
    }
    OnEndInteraction();
}

Task<> InteractableDoubleDoorBasic::CloseAutomatic(CancellationToken token) {
    const ClearOnExit busy{moving};
    co_await timeAdapter->Delay(2000, token);
    // The leaves may have been shut during the wait, through SetClosed for instance, and another
    // use would open them again.
    if (IsOpen())
        co_await WhenAll(UseLeaves(token));
}

Task<> InteractableDoubleDoorBasic::SetOpen(bool, bool) {
    for (const Ref<InteractableOpenClose>& leaf : doors)
        Detach(leaf->SetOpen(true, false));
    OnOpen();
    return {};
}

Task<> InteractableDoubleDoorBasic::SetClosed(bool, bool) {
    SetClosed();
    return {};
}

void InteractableDoubleDoorBasic::SetClosed() {
    for (const Ref<InteractableOpenClose>& leaf : doors)
        Detach(leaf->SetClosed(true, false));
    OnClose();
}

bool DoorEventListener::TakeOpenable() {
    openClose = Find<IOpenClose>();
    if (!openClose)
        Log::Error(Owner().Path() + " has no door to listen to");
    return static_cast<bool>(openClose);
}

// Clears all four events the derived listeners use between them, whichever of them a given one
// subscribed to. Without an openable there is nothing to undo.
void DoorEventListener::OnDestroy() {
    if (!openClose)
        return;
    openClose->OnOpen.UnsubscribeAll(this);
    openClose->OnClose.UnsubscribeAll(this);
    openClose->OnStartInteraction.UnsubscribeAll(this);
    openClose->OnEndInteraction.UnsubscribeAll(this);
}

void ActiveObjectOnOpen::Start() {
    if (TakeOpenable())
        openClose->OnOpen.Subscribe(this, [this] { objectToActive->SetActive(true); });
}

void InactiveObjectOnOpen::Start() {
    if (TakeOpenable())
        openClose->OnOpen.Subscribe(this, [this] { objectToInactive->SetActive(false); });
}

void ActiveObjectOnClose::Start() {
    if (TakeOpenable())
        openClose->OnClose.Subscribe(this, [this] { objectToActive->SetActive(true); });
}

void OpenClosePortalOnOpenOrClose::Start() {
    if (!TakeOpenable())
        return;
    if (SceneObject* parent = Owner().Parent().Get())
        portal = parent->FindInChildren<OcclusionPortal>(true);
    // OnOpen would be too late here: the double door raises it only after its leaves have finished
    // moving, and the view behind must be drawn before that.
    openClose->OnStartInteraction.Subscribe(this, [this] {
        if (portal)
            portal->SetOpen(true);
    });
    openClose->OnClose.Subscribe(this, [this] {
        if (portal)
            portal->SetOpen(false);
    });
}

void CloseAfterSecondsOnOpen::Start() {
    if (TakeOpenable())
        openClose->OnOpen.Subscribe(this, [this] { Detach(CloseLater()); });
}

Task<> CloseAfterSecondsOnOpen::CloseLater() {
    co_await timeAdapter->Delay(TimeSpan(secondsToClose));
    // The door may have been closed or destroyed while the timer ran.
    if (openClose && openClose->IsOpen())
        Detach(openClose->SetClosed(true, true));
}

void DisableCollisionWithPlayerDuringAction::Start() {
    if (!TakeOpenable())
        return;
    interactable = Find<Interactable>();
    collider = Find<Collider>();
    if (!interactable || !collider)
        return;
    openClose->OnStartInteraction.Subscribe(this, [this] {
        // A new use withdraws a release still pending from the last one, or Update could restore
        // the collision in mid-swing.
        releaseWhenClear = false;
        IgnorePlayer(true);
    });
    // Only asks for the release; Update carries it out on the first frame with the leaf clear of
    // the player.
    openClose->OnEndInteraction.Subscribe(this, [this] { releaseWhenClear = true; });
}

void DisableCollisionWithPlayerDuringAction::Update() {
    if (!releaseWhenClear || InPlayersBody())
        return;
    releaseWhenClear = false;
    IgnorePlayer(false);
}

bool DisableCollisionWithPlayerDuringAction::InPlayersBody() const {
    if (!collider || !player || !player->PlayerMovement())
        return false;
    const Ref<CharacterController> body = player->PlayerMovement()->CharacterController();
    if (!body)
        return false;
    // With the controller's skin around it, where a touch would already push.
    constexpr float skin = 0.08f;
    // The box grows on both sides: a body from 1.00 to 1.60 on one axis is tested as 0.92 to 1.68,
    // so a leaf starting at 1.65 still counts as inside.
    Bounds around = body->WorldBounds();
    around.min -= Vector3(skin);
    around.max += Vector3(skin);
    return around.Intersects(collider->WorldBounds());
}

void DisableCollisionWithPlayerDuringAction::IgnorePlayer(bool ignore) {
    if (!collider || !player)
        return;
    if (const Ref<CharacterController> body = player->PlayerMovement()->CharacterController())
        Physics::IgnoreCollision(*collider, *body, ignore);
}

void DisableInteractableOnClose::Start() {
    if (TakeOpenable())
        openClose->OnClose.Subscribe(this, [this] { interactable->SetEnabled(false); });
}

void EnableInteractableOnOpen::Start() {
    if (TakeOpenable())
        openClose->OnOpen.Subscribe(this, [this] { interactable->SetEnabled(true); });
}

void DisableObstacleOnOpen::Start() {
    if (TakeOpenable())
        openClose->OnOpen.Subscribe(this, [this] { obstacle->EnableComponent(false); });
}

void EnableObstacleOnClose::Start() {
    if (TakeOpenable())
        openClose->OnClose.Subscribe(this, [this] {
            obstacle->EnableComponent(true);
            obstacle->SetCarving(setCarveState);
        });
}

void SetCloseAutomaticOnAchieveCheckableEvent::Start() {
    // Kept in a field so that OnDestroy unsubscribes from the same event.
    event = checkableEventsProvider->GetCheckableEvent(checkableEventName);
    event->OnAchieve.Subscribe(this, [this] { doubleDoorBasic->SetOpenAndCloseAutomatic(setTo); });
}

void SetCloseAutomaticOnAchieveCheckableEvent::OnDestroy() {
    if (event)
        event->OnAchieve.UnsubscribeAll(this);
}

} // namespace Tolbarrows::Game::Interaction
