/*
 * Keeps the state of a ride from the mount to its end. Achieving the ride event calls
 * BeginAbility, which hides the on-foot controls, shows the riding ones, raises OnRide and starts
 * two clocks: a short one before the player may leave and, if the difficulty sets a time, one for
 * the throw. Presses on the riding view are passed on as the ride's own events, so listeners need
 * not know which view is bound. Leaving by choice goes through StopAbility, which can refuse; the
 * player's death and a due throw reach DoStopAbility, where the state is undone.
 */
#include "ai/attacks/ride.h"

#include "player/api/hands.h"
#include "ui/api/view.h"
#include "ui/api/window.h"

namespace Tolbarrows::Game::IA::Enemy {

using ::Tolbarrows::UI::Utilities::ViewExtensions::GetFirstViewOfType;

namespace {
// The player settles on the creature before the leave button works.
constexpr double mountSeconds = 0.5;
} // namespace

// A difficulty with no entry falls back to the first one: with the list 0, 60, 45 a difficulty of
// 3 gives 0, so there is no throw.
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
    // Forced unriding still goes through StopAbility, so it has no effect while the player is
    // settling or while stopping is disabled. The player's death below skips both checks.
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
    // The old view is let go first, since the search may find the same one again and each press
    // would then be heard twice.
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
    // Set before the controls are hidden, because their OnShow handlers act only while it is true.
    riding = true;
    const int ride = ++rides;
    if (ridingInputView)
        Detach(ridingInputView->Show({}));
    // Empties the list, so that the indexes taken by KeepAwayWhileRiding start at 0 again.
    StopKeepingAway();
    if (const Ref<IGameInputController> controls = Controls())
        for (const Ref<IWindow>& control :
             {Ref<IWindow>(controls->MovementInput()), Ref<IWindow>(controls->BendDownInputView()),
              Ref<IWindow>(controls->StandUpInputView()), Ref<IWindow>(controls->ShootWeaponInputView()),
              Ref<IWindow>(controls->TrapInputView())})
            KeepAwayWhileRiding(control);
    OnRide();
    Detach(Mount(ride));
    // The throw is timed from here, settling included: with 30 seconds, the player has 29.5 in
    // which leaving is possible. DoStopAbility cancels it by the same name.
    if (const int seconds = TimeOnRide(); seconds > 0)
        Invoke("ThrowPlayer", static_cast<float>(seconds));
}

namespace {

bool Shown(const Ref<IWindow>& view) {
    if (const Ref<IGameInputView> button = view.As<IGameInputView>())
        return button->Visible();
    const Ref<::Tolbarrows::Views::View> screen = view.As<::Tolbarrows::Views::View>();
    // A window of neither kind counts as hidden, so it comes back only if something shows it
    // during the ride.
    return screen && screen->Visible();
}

} // namespace

void EnemyRide::KeepAwayWhileRiding(const Ref<IWindow>& view) {
    if (!view)
        return;
    const std::size_t index = keptAway.size();
    // Visibility has to be read before Hide, or the control would be remembered as hidden. The
    // handler below keeps an index rather than a reference, because later push_back calls can move
    // the elements.
    keptAway.push_back({view, Shown(view)});
    Detach(view->Hide({}));
    view->OnShow.Subscribe(this, [this, index] {
        if (!riding || index >= keptAway.size())
            return;
        keptAway[index].wasVisible = true;
        Detach(keptAway[index].view->Hide({}));
    });
}

// Forgets the controls without showing them, unlike BringBackKeptAway.
void EnemyRide::StopKeepingAway() {
    for (const KeptAway& kept : keptAway)
        if (kept.view)
            kept.view->OnShow.UnsubscribeAll(this);
    keptAway.clear();
}

void EnemyRide::BringBackKeptAway() {
    // The list is taken out of the member first, so whatever a Show sets off finds it empty.
    const std::vector<KeptAway> kept = std::exchange(keptAway, {});
    for (const KeptAway& control : kept) {
        if (!control.view)
            continue;
        control.view->OnShow.UnsubscribeAll(this);
        if (control.wasVisible)
            Detach(control.view->Show({}));
    }
}

void EnemyRide::LateUpdate() {
    // Held in the saddle: a walk freed by anything else during the ride is taken back at once.
    if (riding && player && player->Alive() && player->CanMove())
        player->SetCanMove(false);
}

// If ride 1 ends after 0.3 seconds and ride 2 begins at 0.4, the first wait ends at 0.5, sees 1
// against 2 and does nothing; ride 2 may be left from 0.9.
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

// Also runs when the player is killed with no ride on, so listeners of OnEndRide have to expect it
// without a matching OnRide. The riding flag drops before the controls return, or their OnShow
// handlers would hide them again.
void EnemyRide::DoStopAbility() {
    const bool wasRiding = riding;
    canRide = false;
    riding = false;
    player->SetCanMove(true);
    CancelInvoke("ThrowPlayer");
    ForgetWaitingThrow();
    if (ridingInputView)
        Detach(ridingInputView->Hide({}));
    // Only a ride hid the controls; they come back as the ride found them.
    if (wasRiding)
        BringBackKeptAway();
    else
        StopKeepingAway();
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
    // Allowed first, since the waiting ThrowPlayer runs inside the event below and would otherwise
    // only put itself off again.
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
    // The ride ends before the stun, because DoStopAbility lets the player walk again. The stun
    // and its event follow even if there was no ride to end.
    if (canRide)
        DoStopAbility();
    if (const auto selector = player->ItemsSelector())
        selector->Stop();
    player->Stun(true);
    if (!checkableEventAtThrowPlayer.empty())
        checkableEventsProvider->GetCheckableEvent(checkableEventAtThrowPlayer)->Achieve();
}

} // namespace Tolbarrows::Game::IA::Enemy
