/*
 * Nearly every reaction here runs from `DoOnInteract`: it finds the message view among the
 * canvas's game views, builds a localised line and either awaits `ShowMessage` or detaches it.
 * Awaiting makes the use last as long as the line, while detaching lets the use end at once. The
 * counting reactions first work out how many checkable events are achieved and choose the text by
 * that. Two components work from events instead: one subscribes to a checkable event in `Start`,
 * the other plays a sound and makes a noise when `OnShowText` is raised. The rest turn book pages,
 * open the keyboard or show the trap input.
 */
#include "interaction/reactions/text_reactions.h"
#include "platform/core/clock.h"
#include "player/api/hands.h"
#include "ui/api/window.h"

#include <algorithm>
#include <stdexcept>

namespace Tolbarrows::Game::Interaction {

namespace {

using ::Tolbarrows::UI::Utilities::ViewExtensions::GetFirstViewOfType;

/// The view's own colour.
constexpr Color defaultColor{0, 0, 0, 0};

// The view is looked up anew on each call and may come back null; callers that can do without the
// line test for that.
Ref<IGameMessageView> MessageView(const Ref<ICanvasRoot>& canvasRoot) {
    return GetFirstViewOfType<IGameMessageView>(canvasRoot->GameViews());
}

/// A placeholder that is empty would match everywhere.
std::string Replace(const std::string& text, const std::string& placeholder, const std::string& value) {
    // The check guards the placeholders that come from component fields; the fixed "{0}" and "{1}"
    // go straight to `ReplaceAll`.
    if (placeholder.empty())
        throw std::invalid_argument("A text placeholder is empty");
    return Strings::ReplaceAll(text, placeholder, value);
}

// A name listed twice is counted twice, here and in the list's length that callers compare with,
// so a list of a, a, b with only a achieved gives 2 of 3.
int CountAchieved(const List<std::string>& names, const Ref<ICheckableEventsProvider>& events) {
    int count = 0;
    for (const std::string& name : names)
        if (events->GetCheckableEvent(name)->Achieved())
            ++count;
    return count;
}

/// Holds only what it is given, so that it outlives the component that started it.
Task<> ShowInPlay(Ref<IGameMessageView> view, std::string line, float after, float duration, CancellationToken token) {
    // The wait is at least 0.05 seconds: an `after` of 0 or below becomes 0.05, while the default
    // 0.3 stays as it is.
    co_await Wait::Seconds(std::max(after, 0.05f), token);
    // The token may be cancelled during the wait, so it is tested again before the line is shown.
    if (!token.IsCancelled())
        co_await view->ShowMessage(std::move(line), duration, token, defaultColor);
}

} // namespace

Task<> ShowTextInPlayOnInteract::DoOnInteract(CancellationToken) {
    const Ref<IGameMessageView> view = MessageView(canvasRoot);
    // Tested before the task is detached, so that a missing view fails the use itself and the
    // message can name the object and its text.
    if (!view)
        throw std::runtime_error(Owner().Path() + ": there is no message view to show \"" + text + "\" on");
    // The text is localised now, not when the line appears. The token comes from `ctProvider`,
    // because the use is over long before the line is and its own token is left unnamed.
    Detach(ShowInPlay(view, locService->GetLocalizedText(text), after, duration, ctProvider->GetToken()));
    co_return;
}

Task<> ShowTextOnInteract::DoOnInteract(CancellationToken token) {
    const Ref<IGameMessageView> view = MessageView(canvasRoot);
    // Raised before the wait, so listeners such as `PlaySoundOnShowText` act as the line starts
    // and not after it has gone.
    OnShowText();
    co_await view->ShowMessage(locService->GetLocalizedText(text), duration, token, defaultColor);
}

// This reaction raises no `OnShowText`, so `PlaySoundOnShowText` does not react to its line.
Task<> ShowTextOnInteractWithFontSize::DoOnInteract(CancellationToken token) {
    const Ref<IGameMessageView> view = MessageView(canvasRoot);
    co_await view->ShowMessage(locService->GetLocalizedText(text), duration, static_cast<float>(maxFontSize), token,
                               defaultColor);
}

Task<> ShowTextOnInteractByItemCondition::DoOnInteract(CancellationToken token) {
    const Ref<IGameMessageView> view = MessageView(canvasRoot);
    // Both branches are members, so the reference binds to the chosen key without a copy.
    const std::string& key =
        player->ItemsGrabber()->CurrentItem() ? responseTextWithWrongItem : responseTextWithoutItem;
    co_await view->ShowMessage(locService->GetLocalizedText(key), token, defaultColor);
}

Task<> ShowTextModifiableOnInteract::DoOnInteract(CancellationToken token) {
    // Tested first, so once the event is achieved the use ends without looking for a view.
    if (checkableEvents->GetCheckableEvent(checkEventToShowOrNot)->Achieved())
        co_return;
    const Ref<IGameMessageView> view = MessageView(canvasRoot);
    // Both texts are localised separately before they are joined, so `replaceText` is a
    // localisation key and not the words themselves.
    const std::string line =
        Strings::ReplaceAll(locService->GetLocalizedText(text), "{0}", locService->GetLocalizedText(replaceText));
    co_await view->ShowMessage(line, token, defaultColor);
}

Task<> ShowModifiableTextByCheckableEventCountOnInteract::DoOnInteract(CancellationToken token) {
    const int count = CountAchieved(checkableEventsToCount, checkableEvents);
    const int total = static_cast<int>(checkableEventsToCount.Count());
    // With three events listed, 2 achieved picks `notCompletedCountText` and 3 picks
    // `completedCountText`.
    const std::string& key = count < total ? notCompletedCountText : completedCountText;
    if (key.empty())
        co_return;
    const Ref<IGameMessageView> view = MessageView(canvasRoot);
    std::string line = Strings::ReplaceAll(locService->GetLocalizedText(key), "{0}", std::to_string(count));
    // Without `showMaxCount` a "{1}" in the text is left standing.
    if (showMaxCount)
        line = Strings::ReplaceAll(line, "{1}", std::to_string(total));
    co_await view->ShowMessage(line, token, defaultColor);
}

Task<> ShowModifiableTextByCheckableEventCountAmountOnInteract::DoOnInteract(CancellationToken token) {
    const int count = CountAchieved(checkableEventsToCount, checkableEvents);
    const int total = static_cast<int>(checkableEventsToCount.Count());
    const std::string& key = count < total ? notCompletedCountText : completedCountText;
    if (key.empty())
        co_return;
    const Ref<IGameMessageView> view = MessageView(canvasRoot);
    // The replacements run one after the other: with 2 of 5 achieved, "{x}/{y}" becomes "2/{y}"
    // and then "2/5".
    std::string line = Replace(locService->GetLocalizedText(key), completeAmountReplaceString, std::to_string(count));
    line = Replace(line, totalAmountReplaceString, std::to_string(total));
    co_await view->ShowMessage(line, token, defaultColor);
}

void ShowModifiableTextByCheckableEventRepeatedCountOnInteract::Start() {
    checkableEvents->GetCheckableEvent(checkableEventName)
        ->OnAchieve.Subscribe(this, &ShowModifiableTextByCheckableEventRepeatedCountOnInteract::HandleAchieve);
}

void ShowModifiableTextByCheckableEventRepeatedCountOnInteract::HandleAchieve() {
    // Counted before anything is shown, so a missing view loses the line but not the progress.
    // With a target of 3, the first two achievements show 1 and 2 of 3, the third completes, and
    // later ones are counted in silence.
    ++eventAchievedAmount;
    const Ref<IGameMessageView> view = MessageView(canvasRoot);
    if (eventAchievedAmount == checkableEventAmount) {
        if (view)
            Detach(view->ShowMessage(locService->GetLocalizedText(onCompleteEventsMessage),
                                     cancellationTokenProvider->GetToken(), defaultColor));
        // Achieved whether or not there was a view for the completion line, so what depends on the
        // follow-up event does not depend on the canvas.
        checkableEvents->GetCheckableEvent(onAchieveEventCountEventName)->Achieve();
        return;
    }
    if (eventAchievedAmount > checkableEventAmount)
        return;
    std::string line = Replace(locService->GetLocalizedText(onAchieveEventMessage), replaceStringX,
                               std::to_string(eventAchievedAmount));
    line = Replace(line, replaceStringY, std::to_string(checkableEventAmount));
    if (view)
        Detach(view->ShowMessage(line, cancellationTokenProvider->GetToken(), defaultColor));
}

Task<> ShowDescriptionHintOnInteract::DoOnInteract(CancellationToken token) {
    if (!itemAsset)
        throw std::invalid_argument("The description hint names no item");
    const Ref<IItemData> item = itemAsset;
    const Ref<Hints::IHintDataSaveLoad> saved = hintsMediator->SaveLoad();
    // An item with no saved entry, or with one of another type, counts as still locked.
    if (const auto entry = saved->GetItem(item).As<Hints::HintSaveItemData>(); entry && entry->info.dscUnlocked)
        co_return;
    // Unlocked before the view is looked up, so the description is recorded as revealed even when
    // no line can be shown.
    saved->UnlockItemDescription(item);
    if (const Ref<IGameMessageView> view = MessageView(canvasRoot))
        Detach(view->ShowMessage(locService->GetLocalizedText(item->Description()), duration, token, hintTextColor));
}

// Not a coroutine: the page turns during the call itself.
Task<> NextBookPageOnInteract::DoOnInteract(CancellationToken) {
    book->NextPage();
    return {};
}

Task<> PreviousBookPageOnInteract::DoOnInteract(CancellationToken) {
    book->PreviousPage();
    return {};
}

Task<> ChangeBookPageOnInteract::DoOnInteract(CancellationToken) {
    if (!book)
        return {};
    // The division drops an odd remainder: -4 gives two turns back, 3 gives one forward, and 1 or
    // 0 gives none.
    const int turns = std::abs(pageMovement) / 2;
    for (int turn = 0; turn < turns; ++turn)
        if (pageMovement < 0)
            book->PreviousPage();
        else
            book->NextPage();
    return {};
}

Task<> ShowDeviceKeyboardOnInteract::DoOnInteract(CancellationToken) {
    const Ref<IDeviceKeyboard> keyboard = GetFirstViewOfType<IDeviceKeyboard>(canvasRoot->GameViews());
    if (!keyboard) {
        Log::Warning("There is no keyboard on the game canvas");
        // Listeners still get their answer, an empty text, so nothing that waits for the event is
        // left hanging.
        OnIntroduceTextInKeyboard(std::string());
        co_return;
    }
    keyboard->Open({});
    // An unload ends this task as cancelled; the keyboard must not stay up over the next level.
    const ScopeGuard close([keyboard] {
        if (keyboard)
            keyboard->Close();
    });
    // Polled about every 0.01 seconds; any status other than `Visible` ends the wait.
    while (keyboard->Status() == KeyboardStatus::Visible)
        co_await Wait::RealSeconds(0.01);
    // The text is read and handed over before the guard closes the keyboard at the end of the
    // scope.
    OnIntroduceTextInKeyboard(keyboard->Text());
}

Task<> ShowTrapInteractableButtonOnInteract::DoOnInteract(CancellationToken token) {
    co_await gameInputControllerManager->GameInputController()->TrapInputView()->Show(token);
}

void PlaySoundOnShowText::Start() {
    // An object without an `ITextShower` is allowed; the component then stays silent.
    textShower = Find<ITextShower>();
    if (textShower)
        textShower->OnShowText.Subscribe(this, &PlaySoundOnShowText::HandleShowText);
}

void PlaySoundOnShowText::HandleShowText() {
    audioProvider->Play3DSoundAtTransform(audioName, &Owner());
    noiseManager->AddNoise(Owner().Position(), noiseIntensity);
}

} // namespace Tolbarrows::Game::Interaction
