/*
 * Couples the player to the on-screen controls in both directions. One component listens to the
 * player's selector and grabber and shows or hides the matching controls; the other listens to the
 * input actions and calls the player. `InitPlayerInput` starts both: it passes the player and the
 * life's token on, wires the actions, then brings the controls up, and `StopPlayerInput` takes
 * them down and unwires the actions. Each component keeps the latest token in its own `ct`, which
 * its handlers use for the work they start. A stun interrupts this: the controls give way to the
 * struggle view and return if the player lives.
 */
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "hints/api/hints.h"
#include "interaction/api/items.h"
#include "interaction/api/selection.h"
#include "player/api/hands.h"
#include "player/api/player.h"
#include "player/input/input_actions.h"
#include "ui/api/transition.h"
#include "ui/api/view.h"

namespace Tolbarrows::Game::Input {

/// Keeps the interact button, the item-name label and the drop button in step with what the player looks at and
/// holds. It follows one player for good, between lives too.
class PlayerInteractionInputController final : public Component {
    // Stands in on the interact button for a selected item that brings no icon of its own.
    Ref<Sprite> interactionDefaultIcon;
    CancellationToken ct;
    // Also marks whose events are already subscribed; `Init` compares against it.
    Ref<IPlayer> player;
    Ref<IGameInputControllerManager> gameInputControllerManager;

public:
    COMPONENT(PlayerInteractionInputController, Component, FIELD(interactionDefaultIcon),
              SERVICE(gameInputControllerManager));

    void Init(Ref<IPlayer> newPlayer, CancellationToken token) {
        // The token is renewed even for a player already followed. The subscriptions outlive a
        // life, so their handlers must find the token of the current one in `ct`.
        ct = token;
        // A second life with the same player stops here; going on would subscribe the same
        // handlers again.
        if (player == newPlayer)
            return;
        player = newPlayer;
        player->OnCatched.Subscribe(this, &PlayerInteractionInputController::HideControls);
        player->ItemsGrabber()->OnItemDropped.Subscribe(this, &PlayerInteractionInputController::DoOnItemDropped);
        player->ItemsGrabber()->OnItemGrabbed.Subscribe(this, &PlayerInteractionInputController::DoOnItemGrabbed);
        // A player may have no selector. `DoOnItemSelected` can use it unchecked, because it is
        // reached through the selector's own event.
        if (const Ref<IItemsSelector> selector = player->ItemsSelector()) {
            selector->OnItemSelected.Subscribe(this, &PlayerInteractionInputController::DoOnItemSelected);
            selector->OnItemUnselected.Subscribe(this, &PlayerInteractionInputController::DoOnItemUnselected);
        }
    }

    // Waits for the interact button to go but not for the label, so the interaction that follows
    // in `InteractInputOnActionBegin` is not held up by the label's fade.
    Task<> HideItemInfoView(CancellationToken token) {
        co_await gameInputControllerManager->HideInteractionControlsView(token);
        Detach(gameInputControllerManager->HideItemInfoView(token));
    }

private:
    Task<> DoOnItemSelected(Ref<ISelectable> selected) {
        const Ref<IItemsInteractor> interactor = player->ItemsInteractor();
        // A selection that arrives while the hands are busy is dropped, not kept for later.
        if (interactor->Grabbing() || interactor->Dropping())
            co_return;
        // Copied because `Init` may replace `ct` while this coroutine is suspended; all its steps
        // stay with the life they began in.
        const CancellationToken token = ct;
        interactor->SetCurrentInteractable(selected->Interactable());
        // With nothing to interact with, the item gets its name on screen but no button.
        if (!interactor->CurrentInteractable()) {
            co_await gameInputControllerManager->ShowItemInfoView(selected->LocalizedName(), token);
            co_return;
        }
        const Ref<IItemsGrabber> grabber = player->ItemsGrabber();
        // Hands holding something that cannot be dropped have no room for a second item, so a
        // grabbable one gets neither label nor button. A selected thing that is not grabbable
        // still goes on to both.
        if (selected->Grabbable() && grabber->CarryingItem() && grabber->CurrentItem() &&
            !grabber->CurrentItem()->CanDrop())
            co_return;
        co_await gameInputControllerManager->ShowItemInfoView(selected->LocalizedName(), token);
        // The selection is read again because it may have changed while the label was being shown.
        // If it is gone, no button appears; if it is another item, the grabbable and the icon come
        // from that one, not from `selected`.
        const Ref<ISelectable> now = player->ItemsSelector()->ItemSelected();
        if (!now)
            co_return;
        interactor->SetCurrentGrabbable(now->Grabbable());
        const Ref<IGameInputView> interactView = gameInputControllerManager->GameInputController()->InteractInputView();
        // Set before the button is shown, so that it does not come up with the previous item's
        // icon.
        interactView->ChangeIcon(now->InteractIcon() ? now->InteractIcon() : interactionDefaultIcon);
        co_await gameInputControllerManager->ShowInteractionControlsView(token);
    }

    void DoOnItemUnselected() {
        const Ref<IItemsInteractor> interactor = player->ItemsInteractor();
        // Both targets are cleared at once, ahead of the detached hides, so the interactor does
        // not keep them while the controls disappear.
        interactor->SetCurrentInteractable(nullptr);
        interactor->SetCurrentGrabbable(nullptr);
        Detach(gameInputControllerManager->HideInteractionControlsView(ct));
        Detach(gameInputControllerManager->HideItemInfoView(ct));
    }

    void DoOnItemGrabbed(Ref<IGrabbable> grabbable) {
        // An item that cannot be dropped gets no drop button, nor does a null one.
        if (grabbable && grabbable->CanDrop())
            Detach(gameInputControllerManager->GameInputController()->DropItemInputView()->Show(ct));
    }

    void DoOnItemDropped() {
        Detach(gameInputControllerManager->GameInputController()->DropItemInputView()->Hide(ct));
        // This event comes from the grabber, so a player without a selector gets here too.
        if (const Ref<IItemsSelector> selector = player->ItemsSelector())
            selector->UnselectItem();
    }

    void HideControls() {
        // Movement is stopped directly instead of waiting for the movement action to report its
        // end.
        player->PlayerMovement()->StopMovement();
        Detach(gameInputControllerManager->HideControlsView(ct));
    }
};

/// Turns the input actions into calls on the player for one life, from `InitPlayerInput` to `StopPlayerInput`.
class PlayerInputController final : public Component, public virtual IPlayerInputController {
    Ref<PlayerInteractionInputController> interactionInputController;
    Ref<IGameInputControllerManager> gameInputControllerManager;
    Ref<IPauseController> pauseController;
    Ref<IPlayer> player;
    Ref<IMovementInputAction> movementInputAction;
    Ref<ILookInputAction> lookInputAction;
    Ref<IInteractInputAction> interactInputAction;
    Ref<IDropItemInputAction> dropItemInputAction;
    Ref<IStandUpInputAction> standUpInputAction;
    Ref<ICrouchInputAction> crouchInputAction;
    Ref<IPauseInputAction> pauseInputAction;
    Ref<IOpenHintsInputAction> openHintsInputAction;
    // Shared by the stand-up and crouch handlers, so that one posture change runs at a time.
    bool standingOrBending = false;
    CancellationToken ct;
    Ref<IHintsService> hintsService;
    Ref<ITimeAdapter> timeAdapter;
    Ref<::Tolbarrows::Views::ISceneTransitionView> sceneTransitionView;

public:
    COMPONENT(PlayerInputController, Component, FIELD(interactionInputController), SERVICE(gameInputControllerManager),
              SERVICE(pauseController), SERVICE(player), SERVICE(hintsService), SERVICE(timeAdapter),
              OPTIONAL_SERVICE(sceneTransitionView));

    // Call `StopPlayerInput` before calling this again: the action fields are overwritten here,
    // and `Unsubscribe` reaches only the actions they hold.
    Task<> InitPlayerInput(CancellationToken token) override {
        ct = token;
        interactionInputController->Init(player, token);
        const List<Ref<InputAction>> actions = gameInputControllerManager->InputActions();
        using InputActionExtensions::GetFirstInputOfType;
        // The assignment inside the condition is intended. An action that is not in the list
        // leaves its field null, and `Unsubscribe` then skips it as well; the same goes for the
        // actions below.
        if ((movementInputAction = GetFirstInputOfType<IMovementInputAction>(actions))) {
            // The qualified name picks the event of the two-axis base, whose handler takes a
            // `BidimensionalInput`. `Unsubscribe` has to name the same event.
            movementInputAction->IBidimensionalInputAction::OnActionBegin.Subscribe(
                this, &PlayerInputController::MovementInputOnActionBegin);
            movementInputAction->OnActionEnd.Subscribe(this, &PlayerInputController::MovementInputOnActionEnd);
        }
        if ((lookInputAction = GetFirstInputOfType<ILookInputAction>(actions)))
            lookInputAction->OnActionBegin.Subscribe(this, &PlayerInputController::LookInputOnActionBegin);
        // The look views start with `available` false, so looking has to be switched on for the
        // life.
        gameInputControllerManager->GameInputController()->LookInput()->SetAvailable(true);
        if ((interactInputAction = GetFirstInputOfType<IInteractInputAction>(actions)))
            interactInputAction->OnActionBegin.Subscribe(this, &PlayerInputController::InteractInputOnActionBegin);
        if ((dropItemInputAction = GetFirstInputOfType<IDropItemInputAction>(actions)))
            dropItemInputAction->OnActionBegin.Subscribe(this, &PlayerInputController::DropInputOnActionBegin);
        if ((standUpInputAction = GetFirstInputOfType<IStandUpInputAction>(actions)))
            standUpInputAction->OnActionBegin.Subscribe(this, &PlayerInputController::StandUpActionBegin);
        if ((crouchInputAction = GetFirstInputOfType<ICrouchInputAction>(actions)))
            crouchInputAction->OnActionBegin.Subscribe(this, &PlayerInputController::CrouchActionBegin);
        if ((pauseInputAction = GetFirstInputOfType<IPauseInputAction>(actions)))
            pauseInputAction->OnActionBegin.Subscribe(this, &PlayerInputController::PauseActionBegin);
        if ((openHintsInputAction = GetFirstInputOfType<IOpenHintsInputAction>(actions)))
            openHintsInputAction->OnActionBegin.Subscribe(this, &PlayerInputController::OpenHintsActionBegin);

        co_await gameInputControllerManager->Show(token);
        co_await gameInputControllerManager->ShowControlsView(player->IsStanding(), token);
        Detach(gameInputControllerManager->GameInputController()->PauseGameInputView()->Show(token));
        // Subscribed last, so that `StunPlayer` does not begin to hide the controls while the two
        // awaited shows are still bringing them up.
        player->OnPlayerStun.Subscribe(this, &PlayerInputController::StunPlayer);
    }

    // The wanted posture is compared with the actual one after the spawn, and only a difference
    // starts a change: `standUp` false with a standing player bends down, with a crouching one
    // does nothing.
    Task<> SpawnPlayer(Ref<::Engine::Transform> transform, bool standUp, bool playerVisible,
                       CancellationToken token) override {
        co_await player->Spawn(transform, playerVisible, token);
        // The posture change runs under the life's token, not the one passed in.
        if (standUp && !player->IsStanding())
            co_await player->StandUp(ct);
        else if (!standUp && player->IsStanding())
            co_await player->BendDown(ct);
    }

    Task<> StopPlayerInput(CancellationToken token) override {
        const Ref<IGameInputController> controller = gameInputControllerManager->GameInputController();
        Detach(gameInputControllerManager->HideControlsView(token));
        Detach(controller->PauseGameInputView()->Hide(token));
        // Only this hide is awaited; the two above run beside it. The actions stay wired until it
        // completes.
        co_await gameInputControllerManager->Hide(token);
        Unsubscribe();
    }

protected:
    void OnDestroy() override { Unsubscribe(); }

private:
    // Runs at stop and again on destroy. The fields are not cleared, so the second pass goes over
    // the same actions. The interaction controller's own subscriptions are not touched.
    void Unsubscribe() {
        if (movementInputAction) {
            movementInputAction->IBidimensionalInputAction::OnActionBegin.Unsubscribe(
                this, &PlayerInputController::MovementInputOnActionBegin);
            movementInputAction->OnActionEnd.Unsubscribe(this, &PlayerInputController::MovementInputOnActionEnd);
        }
        if (lookInputAction)
            lookInputAction->OnActionBegin.Unsubscribe(this, &PlayerInputController::LookInputOnActionBegin);
        if (interactInputAction)
            interactInputAction->OnActionBegin.Unsubscribe(this, &PlayerInputController::InteractInputOnActionBegin);
        if (dropItemInputAction)
            dropItemInputAction->OnActionBegin.Unsubscribe(this, &PlayerInputController::DropInputOnActionBegin);
        if (standUpInputAction)
            standUpInputAction->OnActionBegin.Unsubscribe(this, &PlayerInputController::StandUpActionBegin);
        if (crouchInputAction)
            crouchInputAction->OnActionBegin.Unsubscribe(this, &PlayerInputController::CrouchActionBegin);
        if (pauseInputAction)
            pauseInputAction->OnActionBegin.Unsubscribe(this, &PlayerInputController::PauseActionBegin);
        if (openHintsInputAction)
            openHintsInputAction->OnActionBegin.Unsubscribe(this, &PlayerInputController::OpenHintsActionBegin);
        if (player)
            player->OnPlayerStun.Unsubscribe(this, &PlayerInputController::StunPlayer);
    }

    void MovementInputOnActionBegin(BidimensionalInput input) { player->PlayerMovement()->Move(input); }
    void MovementInputOnActionEnd() { player->PlayerMovement()->StopMovement(); }
    void LookInputOnActionBegin(BidimensionalInput input) { player->PlayerCamera()->MoveCamera(input); }

    Task<> InteractInputOnActionBegin() {
        const Ref<IItemsInteractor> interactor = player->ItemsInteractor();
        // A press during a grab is ignored. Without an interactor the label and button are still
        // hidden, but no interaction starts.
        if (interactor && interactor->Grabbing())
            co_return;
        const CancellationToken token = ct;
        co_await interactionInputController->HideItemInfoView(token);
        if (interactor)
            Detach(interactor->DoInteract(token));
    }

    void DropInputOnActionBegin() {
        if (const Ref<IItemsInteractor> interactor = player->ItemsInteractor())
            Detach(interactor->DoDropItem(ct));
    }

    // The flag is cleared however the posture change ends, so that an error cannot block the buttons for good.
    Task<> StandUpActionBegin() {
        // A press during a running change is dropped, not queued, whichever of the two buttons it
        // came from. `CanStandup` is asked before any button moves, so a refusal leaves the screen
        // as it was.
        if (standingOrBending || !player->CanStandup())
            co_return;
        const FlagGuard busy(standingOrBending);
        const CancellationToken token = ct;
        const Ref<IGameInputController> controller = gameInputControllerManager->GameInputController();
        // The buttons are swapped before the body moves. The crouch button is therefore visible
        // while the player is still rising, and the flag keeps a press on it from starting a
        // second change.
        co_await controller->StandUpInputView()->Hide(token);
        co_await controller->BendDownInputView()->Show(token);
        co_await player->StandUp(token);
    }

    Task<> CrouchActionBegin() {
        // The mirror of `StandUpActionBegin`, except that bending down needs no check for room.
        if (standingOrBending)
            co_return;
        const FlagGuard busy(standingOrBending);
        const CancellationToken token = ct;
        const Ref<IGameInputController> controller = gameInputControllerManager->GameInputController();
        co_await controller->BendDownInputView()->Hide(token);
        co_await controller->StandUpInputView()->Show(token);
        co_await player->BendDown(token);
    }

    Task<> PauseActionBegin() {
        // A false result from the pause is what leads back to the main menu; a true one lets play
        // continue.
        if (!co_await pauseController->PauseGame(true, ct))
            OnBackToMainMenu();
    }

    // The book pauses the game, and a pause would hold the curtain of a new life up over the book for good: while the
    // curtain is up or still fading out, the book stays shut.
    void OpenHintsActionBegin() {
        // The transition view is an optional service: when the cast yields nothing, nothing holds
        // the book back. The test asks for the active object, not for `Visible`.
        if (const auto curtain = sceneTransitionView.As<::Tolbarrows::Views::View>();
            curtain && curtain->Owner().ActiveInHierarchy())
            return;
        Detach(hintsService->OpenHintsView(ct));
    }

    Task<> StunPlayer() {
        const CancellationToken token = ct;
        Detach(gameInputControllerManager->HideControlsView(token));
        const Ref<ICatchedInputView> catched =
            ViewExtensions::GetFirstViewOfType<ICatchedInputView>(gameInputControllerManager->GameInputViews());
        // Showing `GameInputCatchedView` lasts as long as the struggle, so the steps below wait
        // until the player is free or the wait was ended from outside.
        co_await catched->Show(token);
        co_await catched->Hide(token);
        // The struggle also ends when the player is caught or the game ends, so being past it does
        // not mean being alive. A dead player is neither restored nor freed, and the controls stay
        // hidden.
        if (player->Alive()) {
            player->RestoreFall();
            co_await timeAdapter->Delay(TimeSpan(1.0));
        }
        // Asked again because the player may have died during the delay.
        if (player->Alive()) {
            player->Free();
            Detach(gameInputControllerManager->ShowControlsView(player->IsStanding(), token));
        }
    }
};

} // namespace Tolbarrows::Game::Input
