/*
 * Runs an interaction and, when it succeeds, hands the item chosen at its start to the grabber
 * looked up in Start; drops go to that grabber too.
 */
#include "player/hands/interactor.h"

#include "interaction/api/interactable.h"
#include "interaction/api/items.h"

namespace Tolbarrows::Game::Player {

void ItemsInteractor::Start() {
    itemsGrabber = Find<IItemsGrabber>();
}

Task<> ItemsInteractor::DoInteract(CancellationToken token) {
    if (grabbing)
        co_return;
    // Later changes of the selection do not change what this interaction takes.
    const Ref<IGrabbable> toGrab = grabbable;
    if (!interactable) {
        grabbing = false;
        co_return;
    }
    const bool interacted = co_await interactable->Interact(token);
    if (toGrab && interacted) {
        // Raised only after Interact succeeded, so the flag covers the grab itself and not the
        // wait before it.
        const FlagGuard busy(grabbing);
        co_await itemsGrabber->GrabItem(toGrab, token);
    }
}

Task<> ItemsInteractor::DoDropItem(CancellationToken token) {
    if (dropping)
        co_return;
    const FlagGuard busy(dropping);
    co_await itemsGrabber->DropItem(token);
}

} // namespace Tolbarrows::Game::Player
