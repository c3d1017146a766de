/*
 * Holds the interactables whose use does something other than the plain response, and a manager
 * that answers uses by a random choice. The close-up changes the player's camera, waits on a
 * completion signal and then restores the camera; `Left` gives that signal when the view is left,
 * on an accidental death or when the object goes. The multiple one hands its use to a list of
 * candidates in order, then to a follow-up or a fallback chosen by checkable events. The manager
 * draws one interactable at its start and listens to the `OnInteract` of its list to start one of
 * two responses.
 */
#include "interaction/core/interactable_variants.h"
#include "environment/followers/followers.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "player/api/hands.h"
#include "ui/api/view.h"

namespace Tolbarrows::Game::Interaction {
namespace {

constexpr const char* darkerSetting = "Darker";
/// Every close-up ends at this field of view, whatever the camera had before.
constexpr float walkingFov = 60;
constexpr float attachTime = 0.15f;

} // namespace

// Does not call the base response, so `OnInteract`, the object's reactions and `TryDisable` do not
// run for a close-up. Without a telescope view it returns before anything is changed.
Task<> InteractableChangeCamera::ItemResponseToInteraction(CancellationToken token) {
    Ref<ITelescopeInputView> view;
    for (const Ref<View>& candidate : gameInputControllerManager->GameInputViews())
        if (auto* telescope = dynamic_cast<ITelescopeInputView*>(candidate.Get())) {
            view = telescope;
            break;
        }
    if (!view)
        co_return;
    const CompletionSource<> signal;
    // Listed before the first wait, so a leave during the item drop or the camera move is not
    // lost.
    left.push_back(signal);

    // Everything the restoring needs is held here, so that it also runs when this object goes with its scene while
    // the persistent player stays.
    const Ref<IPlayer> thePlayer = player;
    const Ref<IPlayerCamera> camera = thePlayer->PlayerCamera();
    const Ref<IPlayerCameraMovement> movement = camera->CameraMovement();
    // Decided once and kept, so the fog comes back only if this run removed it, even if the
    // setting changes during the close-up.
    const bool fogRemoved = removeFog && settings->GetBoolProperty(darkerSetting);
    const bool cameraMoved = changeCameraPosition;
    const Ref<InteractableChangeCamera> self = this;

    movement->SetCameraLimits(camLimits);
    camera->Camera()->fieldOfView = desiredFov;
    camera->SetCameraFarClipPlane(camera->DefaultFarClipPlane());
    if (fogRemoved)
        Render::Settings().fog = false;
    view->OnLeave.SubscribeUnique(this, &InteractableChangeCamera::Left);
    thePlayer->OnDeadByAccident.SubscribeUnique(this, &InteractableChangeCamera::Left);

    std::exception_ptr error;
    try {
        if (dropItem && thePlayer->ItemsGrabber()->CurrentItem())
            co_await thePlayer->ItemsGrabber()->DropItem();
        if (changeCameraPosition && self)
            co_await movement->SetTransformToFollow(cameraPosition, Vectors::zero, attachTime, token);
        // `Left` may have come during the waits above and has then already hidden the view;
        // showing it now would open it with nobody waiting to close it.
        if (!signal.IsCompleted())
            co_await view->Show(token);
        // Not ended by the token: only leaving (or an accidental death, or the object going) ends the close-up.
        co_await signal.GetTask();
    } catch (...) {
        // Kept instead of passed on at once: a failed or cancelled close-up must also give the
        // camera back, and the caller gets the error after that.
        error = std::current_exception();
    }

    if (movement) {
        movement->SetCameraLimits({});
        if (const Ref<FollowTransformSmooth> follow = movement->FollowSmooth())
            follow->Disattach();
        // The camera was moved onto the glass by the movement itself, which keeps it there until it is freed.
        if (cameraMoved)
            movement->StartSmoothCamera();
    }
    if (view && self)
        view->OnLeave.UnsubscribeAll(self.Get());
    if (thePlayer && self)
        thePlayer->OnDeadByAccident.UnsubscribeAll(self.Get());
    if (camera) {
        if (const Ref<Engine::Camera> lens = camera->Camera())
            lens->fieldOfView = walkingFov;
        camera->RestoreFarClipPlane();
    }
    if (fogRemoved)
        Render::Settings().fog = true;
    if (error)
        std::rethrow_exception(error);
}

// Ends the running close-ups together and hides the view. A further call finds the list empty and
// does nothing, so it does not matter if several of its causes occur.
void InteractableChangeCamera::Left() {
    if (left.empty())
        return;
    // Taken out first: completing a close-up resumes it at once, and it must find the list in order.
    const std::vector<CompletionSource<>> running = std::exchange(left, {});
    for (const CompletionSource<>& signal : running)
        signal.TrySetResult();
    if (!gameInputControllerManager)
        return;
    for (const Ref<View>& candidate : gameInputControllerManager->GameInputViews())
        if (auto* telescope = dynamic_cast<ITelescopeInputView*>(candidate.Get())) {
            // The empty token keeps a cancelled use from stopping the hiding.
            Detach(telescope->Hide(CancellationToken()));
            break;
        }
}

void InteractableChangeCamera::OnDestroy() {
    // The close-up must not outlive its object: the camera settings are on the persistent player.
    Left();
}

Task<> InteractableChangeMaterial::ItemResponseToInteraction(CancellationToken token) {
    // Set before the base response, so the reactions already find the new material.
    itemRenderer->SetSharedMaterial(interactedMaterial);
    co_await Interactable::ItemResponseToInteraction(token);
}

bool InteractableMultiple::Achieved(const std::string& eventName) const {
    return eventName.empty() || checkableEventsProvider->GetCheckableEvent(eventName)->Achieved();
}

// A record without an event name counts as achieved: it applies when `needAchieved` is true and
// never when it is false. With a name, `needAchieved` false means that the event must still be
// open.
bool InteractableMultiple::Applies(const InteractableByCheckableEvent& record) const {
    return record.interactable && Achieved(record.mandatoryEventToInteract) == record.needAchieved;
}

// Unlike the base version, this one leaves the selection as it is and reports a missing collider.
void InteractableMultiple::TryDisable() {
    if (disableOnInteract)
        SetEnabled(false);
    if (disableColliderOnInteract) {
        if (const Ref<Collider> collider = Find<Collider>())
            collider->EnableComponent(false);
        else
            Log::Error(Owner().Path() + " has no collider to switch off");
    }
}

// One candidate with an unmet condition makes the whole answer false; an empty list gives true.
// `Interact` does not ask this, but tests each candidate by itself.
bool InteractableMultiple::MetConditions() {
    for (const InteractableByCheckableEvent& candidate : interactableConditions)
        if (candidate.interactable && !candidate.interactable->MetConditions())
            return false;
    return true;
}

Task<bool> InteractableMultiple::Interact(CancellationToken token) {
    const Ref<InteractableMultiple> self = this;
    // A copy, so that a candidate's use that changes the list does not pull it from under the walk.
    const List<InteractableByCheckableEvent> candidates = interactableConditions;
    bool used = false;
    for (const InteractableByCheckableEvent& candidate : candidates) {
        const Ref<Interactable> interactable = candidate.interactable;
        // Conditions are asked here first so that an unmet candidate is passed over quietly; its
        // own `Interact` would show the feedback of the failed condition.
        if (!interactable || !interactable->Owner().ActiveSelf() || !interactable->Enabled() ||
            !interactable->MetConditions() || !Achieved(candidate.mandatoryEventToInteract))
            continue;
        used = true;
        // Set for the length of the use, so that `StopInteraction` reaches the candidate being
        // used; cleared on failure too.
        currentInteractable = interactable;
        try {
            co_await interactable->Interact(token);
        } catch (...) {
            if (self)
                self->currentInteractable = {};
            throw;
        }
        // The use may have removed this object, so no member may be touched before this test.
        if (!self)
            co_return false;
        currentInteractable = {};
    }
    if (used) {
        // Raised after the candidates have run, and only if one was used. The answer is then that
        // of the follow-up, or false without one, so false does not mean that nothing happened.
        OnInteractionBegin();
        if (Applies(interactableEventAfterInteraction))
            co_return co_await interactableEventAfterInteraction.interactable->Interact(token);
        TryDisable();
        co_return false;
    }
    if (Applies(interactableEventIfNotInteraction))
        co_return co_await interactableEventIfNotInteraction.interactable->Interact(token);
    co_return false;
}

// Starts the candidates side by side without waiting for them; each checks its own conditions in
// `Interact`. Only the follow-up is awaited, and its answer is returned.
Task<bool> InteractableMultiple::InteractWithoutCondition(CancellationToken token) {
    for (const InteractableByCheckableEvent& candidate : interactableConditions)
        if (candidate.interactable)
            Detach(candidate.interactable->Interact(token));
    if (Applies(interactableEventAfterInteraction))
        co_return co_await interactableEventAfterInteraction.interactable->Interact(token);
    TryDisable();
    co_return true;
}

void InteractableMultiple::StopInteraction() {
    if (currentInteractable)
        currentInteractable->StopInteraction();
}

void InteractResponseManager::Start() {
    if (interactables.Count() == 0)
        return;
    // Drawn once and kept for later uses. If the draw hits an empty entry, the remaining
    // interactables all give the response for those not selected.
    selectedInteractable = interactables[Random::Range(0, interactables.Count())];
    for (const Ref<Interactable>& interactable : interactables) {
        if (!interactable)
            continue;
        if (interactable == selectedInteractable)
            interactable->OnInteract.Subscribe(this, &InteractResponseManager::RespondSelected);
        else
            interactable->OnInteract.Subscribe(this, &InteractResponseManager::RespondNotSelected);
    }
}

void InteractResponseManager::OnDestroy() {
    for (const Ref<Interactable>& interactable : interactables)
        if (interactable)
            interactable->OnInteract.UnsubscribeAll(this);
}

// Goes through `Interact`, so the response's own conditions can still refuse it.
void InteractResponseManager::RespondSelected() {
    if (selectedInteractableResponse)
        Detach(selectedInteractableResponse->Interact(ctProvider->GetToken()));
}

void InteractResponseManager::RespondNotSelected() {
    if (notSelectedInteractableResponse)
        Detach(notSelectedInteractableResponse->Interact(ctProvider->GetToken()));
}

} // namespace Tolbarrows::Game::Interaction
