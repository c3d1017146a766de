/*
 * Runs uses that take a filled bar or several hits, and the components that react when a use
 * begins or a hold is cancelled. A hold is a tween that writes the fill of the HUD's image up to
 * 1: its completion starts the response, while `StopInteraction` kills it and raises the cancel
 * event. The components that move or turn an object have no link to that tween. They read the fill
 * of the same image, so the bar is the state they share with the hold. Reactions subscribe in
 * `Start` and unsubscribe in `OnDestroy`, and their longer work runs detached, so the use does not
 * wait for it.
 */
#include "interaction/core/holds.h"
#include "interaction/api/triggers.h"
#include "platform/canvas/graphic.h"
#include "platform/physics/character_controller.h"
#include "platform/tween/tween.h"
#include "ui/api/messages.h"
#include "ui/api/view.h"

namespace Tolbarrows::Game::Interaction {
namespace {

/// A follower's step: the tween that takes the object to the pose of the bar's reading.
constexpr float followStep = 0.2f;

} // namespace

Ref<Image> InteractableHoldTime::HoldingImage() const {
    return canvasRoot ? canvasRoot->HoldingInteractionImage() : Ref<Image>();
}

Task<> InteractableHoldTime::ItemResponseToInteraction(CancellationToken token) {
    // A completed hold still counts here: only `StopInteraction` empties `fill`, so that call must
    // come between two holds.
    if (fill)
        co_return;
    const Ref<Image> image = HoldingImage();
    const Ref<InteractableHoldTime> self = this;
    // The tween belongs to the interactable, so that a HUD without a bar (or one gone) still lets the hold complete.
    // It counts scaled game time, so a pause holds the bar where it is.
    const Tween running = Tweens::To<float>(
                              this, [image] { return image ? image->FillAmount() : 0.0f; },
                              [image](float value) {
                                  if (image)
                                      image->SetFillAmount(value);
                              },
                              1.0f, holdingTime)
                              .OnComplete(this, [self, token] {
                                  // Detached, so awaiting the tween ends with the full bar and not
                                  // with the end of the response.
                                  if (self)
                                      Detach(self->InteractionCompleted(token));
                              });
    // Stored before the wait below, so that `StopInteraction` can reach the tween while this
    // coroutine is suspended.
    fill = running;
    audioProvider->Play3DSoundAtTransform(audioName, &Owner());
    co_await AwaitAsync(running, token);
}

// Empties the bar before the response runs, so the next hold starts from 0 even if the response
// takes long or fails.
Task<> InteractableHoldTime::InteractionCompleted(CancellationToken token) {
    if (const Ref<Image> image = HoldingImage())
        image->SetFillAmount(0);
    co_await Interactable::ItemResponseToInteraction(token);
    // The base response has called this before its reactions; the second call comes after them, so
    // an object that a reaction enabled again is still switched off.
    TryDisable();
}

// Goes straight to the completion: no conditions, no begin event, no bar and no sound.
Task<bool> InteractableHoldTime::InteractWithoutCondition(CancellationToken token) {
    co_await InteractionCompleted(token);
    co_return true;
}

// Emptying `fill` is what allows a new hold. The cancel event comes last, so its listeners find
// the bar at 0 and the sound already told to stop.
void InteractableHoldTime::StopInteraction() {
    if (fill) {
        fill->Kill();
        fill.reset();
    }
    if (const Ref<Image> image = HoldingImage())
        image->SetFillAmount(0);
    audioProvider->Stop3DSoundOfTransform(audioName, &Owner());
    OnCancelHoldInteraction();
}

// With `hitsToInteract` at 3, the first two uses raise the count to 1 and 2 and play the
// consequences one after another; the third reaches 3 and runs only the completion. A value of 1
// or less completes at each use.
Task<> InteractableSeveralHits::ItemResponseToInteraction(CancellationToken token) {
    ++currentHits;
    if (currentHits >= hitsToInteract) {
        co_await InteractionCompleted(token);
        co_return;
    }
    // The object itself comes first, then its active descendants.
    const List<Ref<IHitInteractableConsequence>> consequences = FindAllInChildren<IHitInteractableConsequence>();
    for (const Ref<IHitInteractableConsequence>& consequence : consequences)
        co_await consequence->OnHitInteractable(token);
}

Task<> InteractableSeveralHits::InteractionCompleted(CancellationToken token) {
    // Reset before the wait, so a use that arrives during the response counts as the first hit of
    // the next round.
    currentHits = 0;
    co_await Interactable::ItemResponseToInteraction(token);
    TryDisable();
}

void OnInteractionBegin::Start() {
    interactable = Find<IInteractable>();
    if (interactable)
        interactable->OnInteractionBegin.Subscribe(this, &OnInteractionBegin::DoOnInteractionBegin);
    else
        Log::Error(Owner().Path() + " reacts to the begin of a use but has no interactable");
}

void OnInteractionBegin::OnDestroy() {
    if (interactable)
        interactable->OnInteractionBegin.UnsubscribeAll(this);
}

void OnCancelHoldInteractionConsequence::Start() {
    interactableHoldTime = Find<InteractableHoldTime>();
    if (interactableHoldTime)
        interactableHoldTime->OnInteractionBegin.Subscribe(this,
                                                           &OnCancelHoldInteractionConsequence::DoOnInteractionBegin);
}

// Both events are released, because the object can go while a begin still waits for its cancel.
void OnCancelHoldInteractionConsequence::OnDestroy() {
    if (interactableHoldTime) {
        interactableHoldTime->OnInteractionBegin.UnsubscribeAll(this);
        interactableHoldTime->OnCancelHoldInteraction.UnsubscribeAll(this);
    }
}

void OnCancelHoldInteractionConsequence::DoOnInteractionBegin() {
    // One run per begin: the subscription stands once, and the count says how many cancels it answers.
    if (armed++ == 0)
        interactableHoldTime->OnCancelHoldInteraction.Subscribe(
            this, &OnCancelHoldInteractionConsequence::CancelHoldInteractionConsequence);
}

// After two begins `armed` is 2: the first cancel lowers it to 1 and keeps the subscription, the
// second lowers it to 0 and removes it, and each runs the consequence once. Only a cancel lowers
// the count; a filled bar does not.
void OnCancelHoldInteractionConsequence::CancelHoldInteractionConsequence() {
    if (armed == 0)
        return;
    // Count and subscription are settled before the consequence runs, so a begin raised from
    // within it arms afresh.
    if (--armed == 0)
        interactableHoldTime->OnCancelHoldInteraction.Unsubscribe(
            this, &OnCancelHoldInteractionConsequence::CancelHoldInteractionConsequence);
    DoOnCancelHoldInteraction();
}

void AchieveCheckableEventOnCancelHoldInteraction::DoOnCancelHoldInteraction() {
    checkableEventsProvider->GetCheckableEvent(checkableEventToCheck)->Achieve();
}

void ActiveClosestToPlayerObjectOnInteractionBegin::DoOnInteractionBegin() {
    if (objetcsToCheckClosest.Count() == 0)
        return;
    const Vector3 playerPosition = player->PlayerMovement()->CharacterController()->Owner().Position();
    Ref<SceneObject> closest = objetcsToCheckClosest[0];
    float closestDistance = glm::distance(closest->Position(), playerPosition);
    // The strict comparison makes the first entry's check against itself harmless. Distances of 4,
    // 2 and 2 pick the second entry. The other objects keep their active state.
    for (const Ref<SceneObject>& candidate : objetcsToCheckClosest) {
        const float distance = glm::distance(candidate->Position(), playerPosition);
        if (distance < closestDistance) {
            closest = candidate;
            closestDistance = distance;
        }
    }
    closest->SetActive(true);
}

// `interactable` is this class's own field and hides the one of the base: the begin comes from the
// object's own interactable, the call goes to the configured one, with its conditions checked.
void InteractInteractableOnInteractionBegin::DoOnInteractionBegin() {
    Detach(interactable->Interact(ctProvider->GetToken()));
}

void MoveObjectOnHoldingInteractionBegin::DoOnInteractionBegin() {
    Detach(Follow(this));
}

// Static with a handle as parameter, so that after each wait it can test whether the component
// still exists before touching a member.
Task<> MoveObjectOnHoldingInteractionBegin::Follow(Ref<MoveObjectOnHoldingInteractionBegin> self) {
    const Ref<Image> image = self->canvasRoot->HoldingInteractionImage();
    const Ref<Transform> target = self->objectTransform;
    if (!image || !target)
        co_return;
    const Vector3 origin = target->Position();
    while (true) {
        const float progress = std::clamp(image->FillAmount(), 0.0f, 1.0f);
        Log::Info("DOING LERP");
        // Each step is reckoned from `origin`, not from the current place, so errors do not add
        // up. From 2 to 10 on one axis, a bar at 0.25 gives 2 + 8 * 0.25 = 4. The goal is read
        // anew each time and may move.
        co_await Tweens::Move(target, origin + (self->finalTransform->Position() - origin) * progress, followStep)
            .Finished();
        if (!self || !target)
            co_return;
        // Tested after a step, not before, so a bar still at 0 when the use begins has
        // `followStep` to start rising. Later, 0 means the bar was emptied by a cancel or a
        // completion.
        const float now = image->FillAmount();
        if (now == 1 || now == 0)
            break;
    }
    Detach(Tweens::Move(target, origin, followStep).Finished());
}

void PlaySoundOnInteractionBegin::DoOnInteractionBegin() {
    audioProvider->Play3DSoundAtTransform(audioName, &Owner());
    noiseManager->AddNoise(Owner().Position(), noiseIntensity);
}

void ResetResetableCapturerOnInteractionBegin::DoOnInteractionBegin() {
    Detach(ResetAfterWait(this));
}

// A wait of 0.25 becomes 250 milliseconds; zero or less checks at once. A cancelled wait leaves
// the resetable alone.
Task<> ResetResetableCapturerOnInteractionBegin::ResetAfterWait(Ref<ResetResetableCapturerOnInteractionBegin> self) {
    if (self->waitSeconds > 0) {
        try {
            co_await self->timeAdapter->Delay(static_cast<int>(std::nearbyint(self->waitSeconds * 1000)),
                                              self->ctProvider->GetToken());
        } catch (const OperationCancelled&) {
            co_return;
        }
    }
    // Asked after the wait, so a capture completed meanwhile prevents the reset.
    if (self && !self->capturer->CaptureDone())
        self->resetable->Reset();
}

void RotateObjectOnHoldingInteractionBegin::DoOnInteractionBegin() {
    Detach(Follow(this));
}

Task<> RotateObjectOnHoldingInteractionBegin::Follow(Ref<RotateObjectOnHoldingInteractionBegin> self) {
    const Ref<Image> image = self->canvasRoot->HoldingInteractionImage();
    const Ref<Transform> target = self->objectTransform;
    if (!image || !target)
        co_return;
    // Read once, since `origin`, the steps and the way back must use the same space.
    const bool local = self->doLocalRotation;
    const Vector3 origin = local ? target->LocalEulerAngles() : target->EulerAngles();
    const Quaternion from = Maths::FromEuler(origin);
    const Quaternion to = Maths::FromEuler(self->finalRotation);
    while (true) {
        const float progress = std::clamp(image->FillAmount(), 0.0f, 1.0f);
        const Vector3 angles = Maths::ToEuler(Maths::Slerp(from, to, progress));
        co_await (local ? Tweens::LocalRotate(target, angles, followStep) : Tweens::Rotate(target, angles, followStep))
            .Finished();
        if (!self || !target)
            co_return;
        const float now = image->FillAmount();
        if (now == 1 || now == 0)
            break;
    }
    if (self->resetOnComplete)
        Detach((local ? Tweens::LocalRotate(target, origin, followStep) : Tweens::Rotate(target, origin, followStep))
                   .Finished());
}

void ShowTextOnInteractionBegin::DoOnInteractionBegin() {
    for (const Ref<View>& view : canvasRoot->GameViews())
        if (auto* message = dynamic_cast<IGameMessageView*>(view.Get())) {
            // Only the first view that can show messages gets the text; without one nothing
            // happens.
            Detach(message->ShowMessage(localizationService->GetLocalizedText(text), duration, ctProvider->GetToken(),
                                        Colors::clear));
            return;
        }
}

} // namespace Tolbarrows::Game::Interaction
