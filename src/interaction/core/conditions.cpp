/*
 * Decides whether the conditions of an interaction hold and plays the feedback that goes with
 * them. IsMet tests a fact about events, a door, the player, a setting or an enemy and, except in
 * the enemy condition, may also raise OnConditionMet, so asking has side effects.
 * ShowConditionFeedback in the base runs the effect components that Awake collected, while the
 * feedback variants replace that with a use or a text. HUD text goes to the first message view of
 * the canvas. Listeners to OnConditionMet subscribe in Start and detach in OnDestroy.
 */
#include "interaction/core/conditions.h"
#include "interaction/api/door_component.h"
#include "interaction/api/interactable_component.h"
#include "interaction/api/items.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween.h"
#include "player/api/hands.h"
#include "ui/api/messages.h"
#include "ui/api/view.h"

namespace Tolbarrows::Game::Interaction {
namespace {

Ref<IGameMessageView> MessageView(const Ref<ICanvasRoot>& canvasRoot) {
    for (const Ref<View>& view : canvasRoot->GameViews())
        if (auto* message = dynamic_cast<IGameMessageView*>(view.Get()))
            return message;
    return {};
}

/// Ends once the line has been hidden again; at once when the canvas has no message line.
Task<> ShowHudText(Ref<ICanvasRoot> canvasRoot, Ref<ILocalizationService> localization, std::string key,
                   CancellationToken token) {
    // The coroutine keeps its parameters by value, so they stay valid when a caller returns this
    // task without awaiting it.
    const Ref<IGameMessageView> view = MessageView(canvasRoot);
    if (!view)
        co_return;
    co_await view->ShowMessage(localization->GetLocalizedText(key), token, Colors::clear);
}

} // namespace

void ConditionToInteractBasic::Awake() {
    effects = FindAll<IConditionToInteractEffect>();
}

Task<> ConditionToInteractBasic::ShowConditionFeedback(CancellationToken token) {
    if (effects.Count() == 0)
        co_return;
    List<Task<>> shown;
    // A task is made for each effect before any is awaited, so the feedback lasts as long as the
    // slowest one rather than the sum of all.
    for (const Ref<IConditionToInteractEffect>& effect : effects)
        shown.Add(effect->ShowConditionFeedback(token));
    co_await WhenAll(shown);
}

bool ConditionToInteract::Latch(const std::function<bool()>& fact) {
    // Once latched, the fact is no longer asked, so an event that fails later changes nothing.
    if (met && meetOnce)
        return !checkIfNotMet;
    if (!fact())
        return checkIfNotMet;
    // Set before the event is raised, so with meetOnce a handler that asks IsMet again gets the
    // latched answer instead of raising the event anew.
    met = true;
    // Follows the fact, not the answer: with checkIfNotMet set and the event achieved, this is
    // raised and the method returns false. Without meetOnce it is raised at every call that finds
    // the fact true.
    OnConditionMet();
    return !checkIfNotMet;
}

bool ConditionToInteract::IsMet() {
    return Latch([this] { return checkableEventsProvider->GetCheckableEvent(mandatoryPreviousEventName)->Achieved(); });
}

namespace {
/// The same latch for the classes that do not derive from `ConditionToInteract`.
template <class Fact>
bool LatchOn(bool& met, bool meetOnce, bool checkIfNotMet, const Event<>& onMet, Fact fact) {
    if (met && meetOnce)
        return !checkIfNotMet;
    if (!fact())
        return checkIfNotMet;
    // met is a reference to the caller's own field, so the latch lasts between calls.
    met = true;
    onMet();
    return !checkIfNotMet;
}
} // namespace

bool ConditionToInteractDoorIsClosed::IsMet() {
    return LatchOn(met, meetOnce, checkIfNotMet, OnConditionMet, [this] { return !door->IsOpen(); });
}

bool ConditionToInteractMultiple::EventsAchieved() const {
    // An empty list passes straight through and counts as achieved.
    for (const std::string& name : mandatoryPreviousEventNames)
        if (!checkableEventsProvider->GetCheckableEvent(name)->Achieved())
            return false;
    return true;
}

bool ConditionToInteractMultiple::IsMet() {
    // checkIfNotMet turns the whole test round: with one of two events achieved the answer is
    // true, and it becomes false when both are.
    return LatchOn(met, meetOnce, checkIfNotMet, OnConditionMet, [this] { return EventsAchieved(); });
}

bool ConditionToInteractGrabbableOnHands::IsMet() {
    const bool carrying = player->ItemsGrabber()->CarryingItem();
    if (carrying)
        OnConditionMet();
    return carrying;
}

bool ConditionToInteractSettingsBoolProperty::IsMet() {
    // The inequality flips the property when checkIfNotMet is set: true gives false and false
    // gives true. OnConditionMet here follows the flipped answer, unlike in Latch.
    const bool value = settings->GetBoolProperty(propertyName) != checkIfNotMet;
    if (value)
        OnConditionMet();
    return value;
}

bool ConditionToInteractEnemyIsNotFollowing::IsMet() {
    const Ref<IEnemyFollowPlayerBehaviour> following = enemy ? enemy->Find<IEnemyFollowPlayerBehaviour>() : nullptr;
    const Ref<IKillable> killable = enemy ? enemy->Find<IKillable>() : nullptr;
    // An enemy that is unset or lacks either component counts as met, after an error in the log.
    if (!following || !killable) {
        Log::Error("Enemy without following or killable in condition");
        return true;
    }
    return !following->FollowingPlayer() || !killable->IsAlive();
}

Task<> ConditionToInteractInteractionFeedback::ShowConditionFeedback(CancellationToken token) {
    co_await interactable->Interact(token);
}

Task<> ConditionToInteractTextFeedback::ShowConditionFeedback(CancellationToken token) {
    return ShowHudText(canvasRoot, localizationService, responseText, token);
}

Task<> ItemConditionToInteractTextFeedback::ShowConditionFeedback(CancellationToken token) {
    // Items are told apart by the name of their data, so that asking makes no copy of the wanted one. Without a named
    // item the condition is met by its events alone, so whatever is held is the wrong thing.
    const Ref<IGrabbable> held = player->ItemsGrabber()->CurrentItem();
    // A held item with the wanted name is not wrong, so it gets the same text as an empty hand.
    const bool wrong = held && (!conditionItem || held->ItemIdentifier() != conditionItem->Name());
    return ShowHudText(canvasRoot, localizationService, wrong ? responseTextWithWrongItem : responseTextWithoutItem,
                       token);
}

Task<> ConditionToInteractAchieveEventEffect::ShowConditionFeedback(CancellationToken) {
    const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(achieveEventName);
    // The test reads the event itself rather than a flag kept here, so with doOnce an event that
    // has since failed is achieved again.
    if (!doOnce || !event->Achieved())
        event->Achieve();
    return {};
}

Task<> ConditionToInteractActiveObjectEffect::ShowConditionFeedback(CancellationToken) {
    objectToActive->SetActive(true);
    return {};
}

Task<> ConditionToInteractByCheckableEventTextEffect::ShowConditionFeedback(CancellationToken token) {
    if (done)
        co_return;
    // Spent before a text is looked for, so a once-only effect that finds none is spent as well.
    if (doOnce)
        done = true;
    std::string message;
    for (const CheckableEventsConditionToText& entry : conditionsToText) {
        // Stays true for an entry without events, so such an entry matches at once and hides those
        // after it.
        bool all = true;
        for (const std::string& name : entry.achievedCheckableEvents)
            if (!checkableEventsProvider->GetCheckableEvent(name)->Achieved()) {
                all = false;
                break;
            }
        if (all) {
            message = entry.message;
            break;
        }
    }
    if (!message.empty())
        co_await ShowHudText(canvasRoot, localizationService, message, token);
}

Task<> ConditionToInteractDieEffect::ShowConditionFeedback(CancellationToken) {
    if (player->Alive())
        player->ForceDeath();
    return {};
}

Task<> ConditionToInteractEnableInteractableEffect::ShowConditionFeedback(CancellationToken) {
    interactable->SetEnabled(true);
    return {};
}

Task<> ConditionToInteractFailEventEffect::ShowConditionFeedback(CancellationToken) {
    const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(failEventName);
    if (event->Achieved())
        event->Fail();
    return {};
}

Task<> ConditionToInteractInteractionEffect::ShowConditionFeedback(CancellationToken token) {
    co_await interactable->Interact(token);
}

Task<> ConditionToInteractLightEffect::ShowConditionFeedback(CancellationToken) {
    lightObject->SetSharedMaterial(lightMaterial);
    co_await timeAdapter->Delay(200);
    // Puts on the configured material, not the one found before. The token is not passed to the
    // delay, so cancelling it does not shorten the wait.
    lightObject->SetSharedMaterial(normalMaterial);
}

Task<> ConditionToInteractMoveEffect::ShowConditionFeedback(CancellationToken) {
    // Looked up only if none was assigned, then kept for later runs; without a body the tweens
    // still run.
    if (!rb)
        rb = Find<Rigidbody>();
    if (rb)
        rb->SetKinematic(false);
    const Tween rotate = localMovement ? Tweens::LocalRotate(objectToMoveTransform, finalRotation, animDuration)
                                       : Tweens::Rotate(objectToMoveTransform, finalRotation, animDuration);
    const Tween move = localMovement ? Tweens::LocalMove(objectToMoveTransform, finalPosition, animDuration)
                                     : Tweens::Move(objectToMoveTransform, finalPosition, animDuration);
    // Join starts the move together with the rotation, so the whole sequence takes animDuration,
    // not twice that.
    const Tween sequence = Tweens::Sequence().Append(rotate.SetEase(rotateCurve)).Join(move.SetEase(movementCurve));
    co_await AwaitAsync(sequence);
}

Task<> ConditionToInteractParticleSystemEffect::ShowConditionFeedback(CancellationToken) {
    if (ps) {
        // Activated first, since a particle system on an inactive object does not play; one
        // already playing is not restarted.
        ps->Owner().SetActive(true);
        if (!ps->IsPlaying())
            ps->Play();
    }
    return {};
}

Task<> ConditionToInteractShakeEffect::ShowConditionFeedback(CancellationToken token) {
    co_await AwaitAsync(Tweens::ShakePosition(transformToShake, shakeStrengh, 0.5f, 10, true), token);
}

Task<> ConditionToInteractSoundEffect::ShowConditionFeedback(CancellationToken) {
    audioProvider->Play3DSoundAtTransform(audioName, &Owner(), 1, 1, 0);
    noiseManager->AddNoise(Owner().Position(), noiseIntensity);
    return {};
}

Task<> ConditionToInteractTextEffect::ShowConditionFeedback(CancellationToken token) {
    if (done)
        co_return;
    // Spent before the wait, so a second call while the line is still up ends at the check above.
    if (doOnce)
        done = true;
    co_await ShowHudText(canvasRoot, localizationService, responseText, token);
}

void OnConditionMet::Start() {
    conditionToInteract = Find<IConditionToInteract>();
    conditionToInteract->OnConditionMet.Subscribe(this, &OnConditionMet::DoOnConditionMet);
}

void OnConditionMet::OnDestroy() {
    // The condition may outlive this listener, so its handler is removed here; the test covers an
    // object destroyed before Start ran.
    if (conditionToInteract)
        conditionToInteract->OnConditionMet.UnsubscribeAll(this);
}

void ShowMessageOnConditionMet::DoOnConditionMet() {
    const std::string text = localizationService->GetLocalizedText(message);
    // The handler returns nothing to wait on, so the task is detached and its token comes from the
    // provider instead of a caller.
    if (const Ref<IGameMessageView> view = MessageView(canvasRoot))
        Detach(view->ShowMessage(text, ctProvider->GetToken(), Colors::clear));
}

} // namespace Tolbarrows::Game::Interaction
