/*
 * Turns pointer events on on-screen buttons into action events, and holds small components that
 * show, hide or lock such buttons. A plain button chooses between press and click through one
 * flag, while a hold button runs a routine from press to release. The hint button component
 * listens to a checkable event only while a game runs. The last two components react to a view
 * being shown and to an object being selected.
 */
#include "player/input/button_views.h"

#include "app/api/time_adapter.h"
#include "interaction/api/selection.h"
#include "player/api/controls.h"

#include "platform/canvas/graphic.h"

namespace Tolbarrows::Views::Input {

namespace {

// Does nothing when the button is missing, its target graphic is not an `Image`, or the sprite is
// already set.
void SetIconOf(const Ref<Button>& button, const Ref<Sprite>& icon) {
    const Ref<Image> image = button ? button->TargetGraphic().As<Image>() : nullptr;
    if (image && image->GetSprite() != icon)
        image->SetSprite(icon);
}

} // namespace

void GameInputButtonView::Start() {
    View::Start();
    if (button)
        button->onClick.Subscribe(this, &GameInputButtonView::OnButtonClick);
    // A text assigned in the fields wins. Otherwise the button's own object is searched before its
    // children, and with no text found `ChangeText` does nothing.
    if (!updateText && button)
        updateText = button->Owner().Find<Text>() ? button->Owner().Find<Text>() : button->FindInChildren<Text>(true);
}

void GameInputButtonView::OnDestroy() {
    if (button)
        button->onClick.Unsubscribe(this, &GameInputButtonView::OnButtonClick);
}

// The flag and the graphic's raycast target change together, the target being off in press mode
// and on otherwise. Without a button or a target graphic only the flag changes.
void GameInputButtonView::SetInteractOnPress(bool onPress) {
    clickOnPress = onPress;
    if (button && button->TargetGraphic())
        button->TargetGraphic()->SetRaycastTarget(!onPress);
}

void GameInputButtonView::ChangeIcon(Ref<Sprite> icon) {
    SetIconOf(button, icon);
}

void GameInputButtonView::ChangeText(std::string text) {
    if (updateText)
        updateText->SetText(std::move(text));
}

void GameInputButtonView::CanInteract(bool interactionAvailable) {
    // `button` must be set here, while the icon and text setters accept a missing one.
    button->SetInteractable(interactionAvailable);
}

void GameInputButtonView::OnButtonClick() {
    // In press mode `OnPointerDown` has already raised the action, so a click that follows must
    // not raise it again.
    if (!clickOnPress)
        OnActionBegin();
}

// Raises the action whatever the mode, unlike the click and pointer-down handlers, which check
// `clickOnPress`.
void GameInputButtonView::OnButtonPress(const PointerEventData&) {
    OnActionBegin();
}

void GameInputButtonView::OnPointerDown(const PointerEventData&) {
    Log::Info("OnPointerDown");
    if (!clickOnPress)
        return;
    Log::Info("ClickOnPress");
    OnActionBegin();
}

void GameInputButtonView::OnDrag(const PointerEventData& data) {
    OnDragButton(data);
}

void GameInputHoldButtonView::Start() {
    View::Start();
    if (!updateText)
        updateText = FindInChildren<Text>(true);
}

Ref<::Engine::Transform> GameInputHoldButtonView::Transform() const {
    throw std::logic_error("A hold button has no transform of its own");
}

::Tolbarrows::Game::Input::BidimensionalInput GameInputHoldButtonView::Input() const {
    throw std::logic_error("A hold button has no input value");
}

// Throws for whatever value it is given, so code that feeds values to input views must not pass a
// hold button.
void GameInputHoldButtonView::SetInput(::Tolbarrows::Game::Input::BidimensionalInput) {
    throw std::logic_error("A hold button has no input value");
}

void GameInputHoldButtonView::ChangeIcon(Ref<Sprite> icon) {
    SetIconOf(button, icon);
}

void GameInputHoldButtonView::ChangeText(std::string text) {
    if (updateText)
        updateText->SetText(std::move(text));
}

void GameInputHoldButtonView::CanInteract(bool interactionAvailable) {
    button->SetInteractable(interactionAvailable);
}

void GameInputHoldButtonView::OnPointerDown(const PointerEventData&) {
    // A press on a locked button raises no begin event and starts no routine.
    if (!button->Interactable())
        return;
    OnActionBegin();
    // Ends a routine left from an earlier press, so two presses without a release between them
    // leave one loop running and `OnActionHold` fires once per frame, not twice.
    StopAllRoutines();
    StartRoutine(HoldRoutine());
}

// Every release stops the hold, also one while the button is locked, so that nothing goes on firing.
void GameInputHoldButtonView::OnPointerUp(const PointerEventData&) {
    // A release while the button is locked raises no `OnActionEnd`, so listeners cannot count on
    // one end for each begin.
    if (button->Interactable())
        OnActionEnd();
    StopAllRoutines();
}

Task<> GameInputHoldButtonView::HoldRoutine() {
    while (true) {
        // Raised before the wait, so the first hold event does not depend on the button staying
        // down until the frame ends. The loop has no exit of its own and runs until
        // `StopAllRoutines`.
        OnActionHold();
        co_await Wait::EndOfFrame();
    }
}

/// The puzzle-skip button.
class GameInputCheatButtonView final : public CheaterInputView<GameInputButtonView> {
public:
    // The service and the field named here come from the `CheaterInputView` base, as this class
    // declares no members itself.
    COMPONENT(GameInputCheatButtonView, GameInputButtonView, SERVICE(checkableEventsProvider),
              FIELD(checkableEventName));
};

// Only the game's start and end are subscribed here. The checkable event itself is looked up when
// a game starts.
void ShowOrHideHintButtonOnAchieveCheckableEvent::Start() {
    gameRestarter->OnStartGame.Subscribe(this, &ShowOrHideHintButtonOnAchieveCheckableEvent::SubscribeEvents);
    gameRestarter->OnEndGame.Subscribe(this, &ShowOrHideHintButtonOnAchieveCheckableEvent::UnsubscribeEvents);
}

void ShowOrHideHintButtonOnAchieveCheckableEvent::OnDestroy() {
    // Covers destruction in the middle of a game, when the checkable event still holds both
    // handlers.
    UnsubscribeEvents();
    gameRestarter->OnStartGame.Unsubscribe(this, &ShowOrHideHintButtonOnAchieveCheckableEvent::SubscribeEvents);
    gameRestarter->OnEndGame.Unsubscribe(this, &ShowOrHideHintButtonOnAchieveCheckableEvent::UnsubscribeEvents);
}

void ShowOrHideHintButtonOnAchieveCheckableEvent::SubscribeEvents() {
    // Looked up by name at each game start and kept, so that unsubscribing reaches the same event
    // object.
    checkedEvent = checkableEventsProvider->GetCheckableEvent(eventToCheckName);
    checkedEvent->OnAchieve.Subscribe(this, &ShowOrHideHintButtonOnAchieveCheckableEvent::EventCheckableOnAchieve);
    checkedEvent->OnFail.Subscribe(this, &ShowOrHideHintButtonOnAchieveCheckableEvent::EventCheckableOnFail);
}

void ShowOrHideHintButtonOnAchieveCheckableEvent::UnsubscribeEvents() {
    if (!checkedEvent)
        return;
    checkedEvent->OnAchieve.Unsubscribe(this, &ShowOrHideHintButtonOnAchieveCheckableEvent::EventCheckableOnAchieve);
    checkedEvent->OnFail.Unsubscribe(this, &ShowOrHideHintButtonOnAchieveCheckableEvent::EventCheckableOnFail);
    // Cleared so that a later call, such as destruction after the game has ended, returns at the
    // check above.
    checkedEvent = nullptr;
}

void ShowOrHideHintButtonOnAchieveCheckableEvent::EventCheckableOnAchieve() {
    // The hides are detached, so they run side by side and the event's raiser does not wait for
    // them.
    for (const Ref<GameInputHintButtonView>& button : hintButtonsToShow)
        Detach(button->Hide(ctProvider->GetToken()));
}

// Virtual, so a derived class can change what a failure does, while the reaction to an achievement
// is fixed.
void ShowOrHideHintButtonOnAchieveCheckableEvent::EventCheckableOnFail() {
    for (const Ref<GameInputHintButtonView>& button : hintButtonsToShow)
        Detach(button->Show(ctProvider->GetToken()));
}

/// Locks a button for some seconds of game time each time its view is shown.
class ButtonNotInteractableWhileSecondsOnShow final : public Component {
    float seconds = 2;
    Ref<View> view;
    Ref<Button> button;
    Ref<ITimeAdapter> timeAdapter;

protected:
    // Subscribed at once, so that a first lock that ends while the view is hidden cannot leave it locked for good.
    void Start() override {
        if (view)
            view->OnShow.Subscribe(this, &ButtonNotInteractableWhileSecondsOnShow::InactiveButton);
        // Locks once at the start as well, without waiting for the view to be shown.
        Detach(InactiveButton());
    }
    void OnDestroy() override {
        if (view)
            view->OnShow.Unsubscribe(this, &ButtonNotInteractableWhileSecondsOnShow::InactiveButton);
    }

public:
    COMPONENT(ButtonNotInteractableWhileSecondsOnShow, Component, FIELD(seconds), FIELD(view), FIELD(button),
              SERVICE(timeAdapter));

private:
    Task<> InactiveButton() {
        button->SetInteractable(false);
        co_await timeAdapter->Delay(TimeSpan(seconds));
        // If the view is hidden when the delay ends, the button stays locked. The next show starts
        // a new run, which unlocks it after its own delay: with `seconds` at 2, two seconds after
        // that show.
        if (view && view->IsActiveAndEnabled())
            button->SetInteractable(true);
    }
};

/// Puts the interact button in press mode while its object is selected.
class DoChangeButtonToOnPressOnSelect final : public Component, public virtual IOnSelect {
    Ref<::Tolbarrows::Game::Input::IGameInputControllerManager> gameInput;

public:
    COMPONENT(DoChangeButtonToOnPressOnSelect, Component, SERVICE(gameInput));

    Task<> DoOnSelect(CancellationToken token) override { return OnSelect(token); }
    Task<> DoOnUnselect(CancellationToken token) override { return OnUnselect(token); }
    Task<> OnSelect(CancellationToken) {
        // The controller is asked for on each call, so the mode is set on the control set that is
        // current at that moment.
        gameInput->GameInputController()->InteractInputView()->SetInteractOnPress(true);
        Log::Info("Interact on press = true");
        co_return;
    }
    Task<> OnUnselect(CancellationToken) {
        gameInput->GameInputController()->InteractInputView()->SetInteractOnPress(false);
        Log::Info("Interact on press = false");
        co_return;
    }
};

} // namespace Tolbarrows::Views::Input
