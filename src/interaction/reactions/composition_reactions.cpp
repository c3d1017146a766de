/*
 * Reactions that steer other interactables, items, events, sounds and messages when an interaction
 * or a broken-off hold reaches them. Some wait for what they start, such as the sequence, which
 * awaits its steps in turn; others detach the use and return at once. The components that check
 * codes join counts into a string, compare it with the password registered under their ID and
 * change a checkable event accordingly. Listeners are attached in Start or Awake, so these
 * components react only to what happens after that.
 */
#include "interaction/reactions/composition_reactions.h"
#include "ui/api/messages.h"

namespace Tolbarrows::Game::Interaction {

Task<> OnInteractSequence::DoOnInteract(CancellationToken token) {
    // A cancel from an earlier run, or from between two runs, must not stop this one.
    cancelled = false;
    for (int i = 0; i < onInteractConsequences.Count(); ++i) {
        // With a one-time step A and a repeated step B, the first run does A and B, the next only
        // B.
        if (!onInteractConsequences[i].repeatConsequenceEachTime && onInteractConsequences[i].Done)
            continue;
        const Ref<OnInteract> consequence = onInteractConsequences[i].interactionConsequence;
        co_await consequence->DoOnInteract(token);
        // The list may not change while a step runs, but the index is checked again all the same.
        onInteractConsequences[i].Done = true;
        // Tested after the step is marked, so a one-time step that was running at the cancel still
        // counts as done. A step that throws never gets the mark and runs again next time.
        if (cancelled)
            co_return;
    }
}

void OnInteractSequence::CancelSequence() {
    // Only sets a flag; the running step's token is left alone, so that step goes on to its end.
    cancelled = true;
}

void InteractIfMultipleCheckableEventsAchievedOrFailed::Start() {
    for (const std::string& name : eventsToCheckName) {
        const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(name);
        event->OnAchieve.Subscribe(this, [this] { ++count; });
        event->OnFail.Subscribe(this, [this] { --count; });
    }
}

Task<> InteractIfMultipleCheckableEventsAchievedOrFailed::DoOnInteract(CancellationToken token) {
    // The count must match exactly. With three names, three achievements give 3 and the achieved
    // target; one failure later it is 2 and the failed target is used. An empty list gives 0 == 0,
    // so the achieved target.
    const Ref<Interactable> target = count == eventsToCheckName.Count() ? achievedInteractable : failedInteractable;
    Detach(target->Interact(token));
    // There is no co_await in this method, so its body runs during the call itself and the task
    // has nothing left to do.
    return {};
}

Task<> ChangeConditionsOnInteract::DoOnInteract(CancellationToken) {
    if (meetOnce && changed)
        return {};
    interactable->SetNewConditions();
    // Set without `meetOnce` too, but only read together with it.
    changed = true;
    return {};
}

Task<> DisableInteractableOnInteract::DoOnInteract(CancellationToken) {
    interactable->SetEnabled(false);
    return {};
}

Task<> EnableInteractableOnInteract::DoOnInteract(CancellationToken) {
    interactable->SetEnabled(true);
    return {};
}

Task<> EnableMultipleInteractableOnInteract::DoOnInteract(CancellationToken) {
    for (const Ref<Interactable>& interactable : interactables)
        interactable->SetEnabled(true);
    return {};
}

Task<> InteractActiveFromListOnInteract::DoOnInteract(CancellationToken token) {
    // The uses run side by side, and inactive entries are passed over without a message.
    for (const Ref<Interactable>& interactable : interactables)
        if (interactable->Owner().ActiveInHierarchy())
            Detach(interactable->Interact(token));
    return {};
}

Task<> InteractInteractableOnInteract::DoOnInteract(CancellationToken token) {
    Detach(interactable->Interact(token));
    return {};
}

Task<> InteractInteractableWithDelayOnInteract::DoOnInteract(CancellationToken token) {
    co_await timeAdapter->Delay(TimeSpan(delay));
    Detach(interactable->Interact(token));
}

Task<> InteractRandomInteractableOnInteract::DoOnInteract(CancellationToken token) {
    // An empty list has no index to draw, so it fails here with the object's path in the message.
    if (interactables.Count() == 0)
        throw std::runtime_error(Owner().Path() + " has no interactable to choose from");
    const Ref<Interactable> chosen = interactables[Random::Range(0, interactables.Count())];
    co_await chosen->Interact(token);
}

void SpawnItemOnInteractableOnInteract::Start() {
    appearItemSource = Find<IAppearItemSource>();
}

Task<> SpawnItemOnInteractableOnInteract::DoOnInteract(CancellationToken) {
    const Ref<SceneObject> item = appearItemSource ? appearItemSource->GetItem() : nullptr;
    const Ref<IInteractable> place =
        interactableProvider ? interactableProvider->GetInteractableFromProvider() : nullptr;
    const Ref<SceneObject> placeObject = place ? ObjectOf(place) : nullptr;
    // A source with nothing left to hand out, or a provider that stands for nothing: no item comes into play.
    if (!item || !placeObject) {
        // With both missing, the warning names the item only.
        Log::Warning(Owner().Path() + (item ? " has no interactable to bring its item to" : " has no item to bring"));
        return {};
    }
    // ActiveSelf is the item's own flag, so an inactive parent is not what is tested or changed
    // here.
    if (!item->ActiveSelf())
        item->SetActive(true);
    item->SetPositionAndRotation(placeObject->Position(), placeObject->Rotation());
    return {};
}

void PlaySoundOnCancelHoldInteraction::DoOnCancelHoldInteraction() {
    // Must come first: it stops all 3D sounds of this object and would cut off the one started
    // next.
    audioProvider->StopAll3DSoundOfTransform(&Owner());
    audioProvider->Play3DSoundAtTransform(audioName, &Owner());
    noiseManager->AddNoise(Owner().Position(), noiseIntensity);
}

void ShowTextOnCancelHoldInteraction::DoOnCancelHoldInteraction() {
    const Ref<::Tolbarrows::Views::IGameMessageView> view =
        UI::Utilities::ViewExtensions::GetFirstViewOfType<::Tolbarrows::Views::IGameMessageView>(
            canvasRoot->GameViews());
    if (!view)
        throw std::runtime_error(Owner().Path() + " finds no message view to show its text on");
    // Detached, so the end of the hold does not wait for the message to run its time.
    Detach(view->ShowMessage(localizationService->GetLocalizedText(text), duration, ctProvider->GetToken(),
                             Colors::clear));
}

void AchieveOrFailCheckableEventOnCompleteCheckableEventsAmount::Start() {
    fillable = Find<IFillable>();
    // The event's argument is ignored, since HandleFill reads all the counts anew.
    if (fillable)
        fillable->OnFill.Subscribe(this, [this](const std::string&) { HandleFill(); });
}

void AchieveOrFailCheckableEventOnCompleteCheckableEventsAmount::HandleFill() {
    std::string result;
    for (const FillItem& item : fillable->FillEvents())
        result += std::to_string(item.count);
    // Counts are joined without a separator, so 1 and 12 give "112".
    Log::Info("Result = " + result);
    const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(eventToAchieveOrFailName);
    // The second test keeps further fills from achieving the event again.
    if (passwordsProvider->GetPassword(passwordID) == result && !event->Achieved()) {
        Log::Info("achieve event " + eventToAchieveOrFailName);
        event->Achieve();
    }
}

void AchieveOrFailCheckableEventOnFulfillGrabbables::Awake() {
    // Check uses the container without a test; it relies on never being subscribed when there is
    // none.
    if (!container)
        return;
    container->OnAddedItem.Subscribe(this, [this](const Ref<IGrabbable>&) { Check(); });
    container->OnRemovedItem.Subscribe(this, [this](const Ref<IGrabbable>&) { Check(); });
}

void AchieveOrFailCheckableEventOnFulfillGrabbables::Check() {
    std::string result;
    const List<Ref<IGrabbable>> objects = container->Objects();
    // The order of the identifiers, not that of the items, sets the order of the digits. With
    // "key" and "coin" listed, a container holding coin, key, coin gives "12". Items that are not
    // listed change nothing.
    for (const std::string& identifier : grabbableItemIdentifiers)
        result += std::to_string(std::ranges::count_if(
            objects, [&](const Ref<IGrabbable>& item) { return item && item->ItemIdentifier() == identifier; }));
    const bool matches = passwordsProvider->GetPassword(passwordID) == result;
    Log::Info("Result = " + result);
    const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(eventToAchieveOrFailName);
    // Acts only when event and code disagree. With "12" registered, taking one coin out gives "11"
    // and fails the event; putting it back achieves it again.
    if (event->Achieved() && !matches)
        event->Fail();
    else if (!event->Achieved() && matches)
        event->Achieve();
}

} // namespace Tolbarrows::Game::Interaction
