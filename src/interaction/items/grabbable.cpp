/*
 * Moves an item between the level and the hand and tells its reactions about it. A grab goes
 * through TakeHold, then a placement that is either immediate or a motion, then the OnGrab event
 * and the DoOnGrab reactions. Drop undoes the physics changes, throws the item and raises OnDrop
 * before the DoOnDrop reactions. The scene noted in Awake decides where a dropped item goes and
 * whether it outlasts the drop.
 */
#include "interaction/items/grabbable.h"

#include "interaction/api/selection.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace Tolbarrows::Game::Interaction {

void Grabbable::Awake() {
    if (!itemTransform)
        itemTransform = &Owner();
    homeScene = itemTransform->GetScene();
    // Held when its level goes, the item is in the hand's scene and would live on into the next game: it goes too.
    if (homeScene)
        Scenes::OnUnloaded().Subscribe(this, [this, home = homeScene->HomeScene()](SceneId gone) {
            if (gone == home && itemTransform && itemTransform->HomeScene() != gone)
                itemTransform->Destroy();
        });
    // An offset that is already set wins; otherwise the first direct child with this exact name is
    // taken.
    if (offsetOnGrab)
        return;
    for (const Ref<SceneObject>& child : itemTransform->Children())
        if (child->Name() == "GrabTransform") {
            offsetOnGrab = child;
            return;
        }
}

// The body turns kinematic so that physics does not pull it from the hand, and the colliders turn
// into triggers so that it does not push things around. A missing offset is only logged; the grab
// goes on.
void Grabbable::TakeHold(const Ref<::Engine::Transform>& hand) {
    itemTransform->SetParent(hand);
    if (const Ref<Rigidbody> body = itemTransform->Find<Rigidbody>())
        body->SetKinematic(true);
    if (const Ref<Collider> collider = itemTransform->Find<Collider>())
        collider->SetTrigger(true);
    if (const Ref<ISelectable> selectable = Find<ISelectable>())
        for (const Ref<Collider>& collider : selectable->Collider())
            collider->SetTrigger(true);
    if (!offsetOnGrab)
        Log::Error("Grab Transform no existe...");
}

void Grabbable::PlaceInHand() {
    // The offset's local pose becomes the item's pose in the hand: an offset at (0, 0.1, 0.2) puts
    // the item at that point relative to the hand. Without one it sits at the hand's origin,
    // unturned.
    itemTransform->SetLocalPosition(offsetOnGrab ? offsetOnGrab->LocalPosition() : Vector3(0));
    itemTransform->SetLocalRotation(offsetOnGrab ? offsetOnGrab->LocalRotation() : Quaternion(1, 0, 0, 0));
}

Task<> Grabbable::ItemToHand(Ref<::Engine::Transform> hand, bool inactiveOnGrab, CancellationToken token) {
    // Lives as long as the coroutine, so the flag covers the wait for the motion and the reactions
    // too.
    const FlagGuard travelling(grabbing);
    TakeHold(hand);
    if (inactiveOnGrab || !offsetOnGrab) {
        PlaceInHand();
        if (inactiveOnGrab)
            itemTransform->SetActive(false);
    } else {
        // An earlier motion would otherwise go on driving the same transform.
        toHand.Kill();
        toHand = Tweens::Sequence()
                     .Append(Tweens::LocalMove(itemTransform, offsetOnGrab->LocalPosition(), itemToHandTime))
                     .Join(Tweens::LocalRotate(itemTransform, offsetOnGrab->LocalRotation(), itemToHandTime));
        // A copy, so that a cancellation stops this motion and not a later one stored in `toHand`.
        const Tween motion = toHand;
        // A cancellation leaves the item where the motion stands; the grab still completes.
        const CancellationRegistration stop = token.Register([motion] { motion.Kill(); });
        co_await motion.Finished();
    }
    OnGrab();
    for (const Ref<IOnGrab>& reaction : FindAll<IOnGrab>())
        reaction->DoOnGrab();
}

// Does the same without a motion, within one call; the token is not used and `grabbing` is not
// set.
void Grabbable::ItemToHandFast(Ref<::Engine::Transform> hand, bool inactiveOnGrab, CancellationToken) {
    TakeHold(hand);
    PlaceInHand();
    if (inactiveOnGrab)
        itemTransform->SetActive(false);
    OnGrab();
    for (const Ref<IOnGrab>& reaction : FindAll<IOnGrab>())
        reaction->DoOnGrab();
}

void Grabbable::Drop(Ref<::Engine::Transform> releasePosition, Vector3 dropDirection) {
    // A motion still running would keep moving the item after its release.
    toHand.Kill();
    // An item grabbed with `inactiveOnGrab` was switched off in the hand.
    if (!itemTransform->ActiveInHierarchy())
        itemTransform->SetActive(true);
    if (const Ref<Collider> collider = itemTransform->Find<Collider>())
        collider->SetTrigger(false);
    if (const Ref<ISelectable> selectable = Find<ISelectable>()) {
        selectable->DoOnDrop();
        for (const Ref<Collider>& collider : selectable->Collider())
            collider->SetTrigger(false);
    }
    if (const Ref<Rigidbody> body = itemTransform->Find<Rigidbody>()) {
        // Must come before AddForce, because a kinematic body does not respond to forces.
        body->SetKinematic(false);
        // Starts slightly below the release point along its up axis: upright at height 1.5, the
        // item starts at 1.45.
        itemTransform->SetPosition(releasePosition->Position() - releasePosition->Up() * 0.05f);
        body->AddForce(dropDirection * dropForce, ForceMode::Impulse);
    }
    itemTransform->SetParent(nullptr);
    // The hand is the persistent player's: left in its scene, a level's item would outlive the level, game after game.
    if (homeScene && homeScene != itemTransform->GetScene())
        itemTransform->MoveToScene(homeScene);
    OnDrop();
    for (const Ref<IOnDrop>& reaction : FindAll<IOnDrop>())
        reaction->DoOnDrop();
    // Comes last, so the reactions still have the item to work on.
    if (!homeScene)
        itemTransform->Destroy();
}

void Grabbable::Hide() {
    for (const Ref<IOnGrab>& reaction : FindAll<IOnGrab>())
        reaction->DoOnHide();
}

void Grabbable::Show() {
    for (const Ref<IOnGrab>& reaction : FindAll<IOnGrab>())
        reaction->DoOnShow();
}

} // namespace Tolbarrows::Game::Interaction
