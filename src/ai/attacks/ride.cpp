#include "ai/attacks/ride.h"

#include "player/api/hands.h"
#include "ui/api/window.h"

namespace Tolbarrows::Game::IA::Enemy {

using ::Tolbarrows::UI::Utilities::ViewExtensions::GetFirstViewOfType;

namespace {
// The player settles on the creature before the leave button works.
constexpr double mountSeconds = 0.5;
} // namespace

int EnemyRide::TimeOnRide() const {
    const int difficulty = static_cast<int>(settings->DifficultyMode());
    if (difficulty >= 0 && difficulty < timeOnRide.Count())
        return timeOnRide[difficulty];
    return timeOnRide.Count() > 0 ? timeOnRide[0] : 0;
}

void EnemyRide::Awake() {
    checkableEventsProvider->GetCheckableEvent(checkableEventToRide)->OnAchieve.Subscribe(this, [this] {
        BeginAbility();
    });
    if (!checkableEventToForceUnride.empty())
        checkableEventsProvider->GetCheckableEvent(checkableEventToForceUnride)->OnAchieve.Subscribe(this, [this] {
            StopAbility();
        });
    BindRidingView();
    player->OnKilledByEnemy.Subscribe(this, &EnemyRide::DoStopAbility);
    gameInputManager->OnControllersChanged.Subscribe(this, [this](int) { BindRidingView(); });
}

Ref<IGameInputController> EnemyRide::Controls() const {
    return gameInputManager ? gameInputManager->GameInputController() : nullptr;
}

void EnemyRide::UnbindRidingView() {
    if (!ridingInputView)
        return;
    ridingInputView->OnPressLeft.UnsubscribeAll(this);
    ridingInputView->OnPressRight.UnsubscribeAll(this);
    ridingInputView->OnPressForward.UnsubscribeAll(this);
    ridingInputView->OnPressStop.UnsubscribeAll(this);
    ridingInputView->OnStopRide.UnsubscribeAll(this);
    ridingInputView = nullptr;
}

void EnemyRide::BindRidingView() {
    UnbindRidingView();
    const Ref<IGameInputController> controls = Controls();
    if (!controls)
        return;
    ridingInputView = GetFirstViewOfType<IGameRidingInputView>(controls->InputViews());
    if (!ridingInputView)
        return;
    ridingInputView->OnPressLeft.Subscribe(this, [this] { OnGoLeft(); });
    ridingInputView->OnPressRight.Subscribe(this, [this] { OnGoRight(); });
    ridingInputView->OnPressForward.Subscribe(this, [this] { OnForward(); });
    ridingInputView->OnPressStop.Subscribe(this, [this] { OnStop(); });
    ridingInputView->OnStopRide.Subscribe(this, [this] { StopAbility(); });
}

void EnemyRide::BeginAbility() {
    CancelInvoke("ThrowPlayer");
    ForgetWaitingThrow();
    player->SetCanMove(false);
    riding = true;
    const int ride = ++rides;
    if (ridingInputView)
        Detach(ridingInputView->Show({}));
    StopKeepingAway();
    if (const Ref<IGameInputController> controls = Controls()) {
        KeepAwayWhileRiding(controls->ShootWeaponInputView(), shootWasVisible);
        KeepAwayWhileRiding(controls->TrapInputView(), trapWasVisible);
    }
    OnRide();
    Detach(Mount(ride));
    if (const int seconds = TimeOnRide(); seconds > 0)
        Invoke("ThrowPlayer", static_cast<float>(seconds));
}

void EnemyRide::KeepAwayWhileRiding(const Ref<IGameInputView>& button, bool& wasVisible) {
    if (!button)
        return;
    wasVisible = button->Visible();
    Detach(button->Hide({}));
    keptAway.Add(button);
    button->OnShow.Subscribe(this, [this, button, &wasVisible] {
        if (!riding)
            return;
        wasVisible = true;
        Detach(button->Hide({}));
    });
}

void EnemyRide::StopKeepingAway() {
    for (const Ref<IGameInputView>& button : keptAway)
        if (button)
            button->OnShow.UnsubscribeAll(this);
    keptAway.Clear();
}

Task<> EnemyRide::Mount(int ride) {
    co_await Wait::RealSeconds(mountSeconds);
    // A ride that ended meanwhile, and perhaps began again, is not this one's to allow.
    if (riding && ride == rides)
        canRide = true;
}

void EnemyRide::StopAbility() {
    if (canRide && canStopRide)
        DoStopAbility();
}

void EnemyRide::DoStopAbility() {
    const bool wasRiding = riding;
    canRide = false;
    riding = false;
    player->SetCanMove(true);
    CancelInvoke("ThrowPlayer");
    ForgetWaitingThrow();
    if (ridingInputView)
        Detach(ridingInputView->Hide({}));
    StopKeepingAway();
    // Only a ride hid the buttons; they come back as the ride found them.
    if (const Ref<IGameInputController> controls = Controls(); controls && wasRiding) {
        if (const Ref<IGameInputView> shoot = controls->ShootWeaponInputView(); shoot && shootWasVisible)
            Detach(shoot->Show({}));
        if (const Ref<IGameInputView> trap = controls->TrapInputView(); trap && trapWasVisible)
            Detach(trap->Show({}));
    }
    OnEndRide();
    checkableEventsProvider->GetCheckableEvent(checkableEventToRide)->Fail();
    if (!checkableEventToUnride.empty())
        checkableEventsProvider->GetCheckableEvent(checkableEventToUnride)->Achieve();
}

void EnemyRide::ForgetWaitingThrow() {
    OnForceStopRide.Clear();
    throwWaiting = false;
}

void EnemyRide::EnableStopRide() {
    canStopRide = true;
    if (!throwWaiting)
        return;
    throwWaiting = false;
    OnForceStopRide();
    OnForceStopRide.Clear();
}

void EnemyRide::ThrowPlayer() {
    if (!canStopRide) {
        if (!throwWaiting) {
            throwWaiting = true;
            OnForceStopRide.Subscribe(this, &EnemyRide::ThrowPlayer);
        }
        return;
    }
    if (canRide)
        DoStopAbility();
    if (const auto selector = player->ItemsSelector())
        selector->Stop();
    player->Stun(true);
    if (!checkableEventAtThrowPlayer.empty())
        checkableEventsProvider->GetCheckableEvent(checkableEventAtThrowPlayer)->Achieve();
}

} // namespace Tolbarrows::Game::IA::Enemy
