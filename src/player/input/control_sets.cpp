/*
 * Gathers the controls of one input scheme behind IGameInputController, once for touch and once
 * for keyboard and mouse. ControlSetView holds the references and answers the getters that both
 * schemes share; each final class adds its own movement, look, advert and hint views. The input
 * actions fetch views through a set and subscribe to them directly, so button and stick events do
 * not pass through the set. The keyboard set also keeps the cursor in step with the visibility of
 * its controls and with the pause state.
 */
#include "player/api/controls.h"
#include "player/input/button_views.h"
#include "player/input/keyboard_views.h"
#include "player/input/movement_look_inputs.h"

#include "platform/input/input.h"

namespace Tolbarrows::Views::Input {

using ::Tolbarrows::Game::Input::IGameInputController;

/// The label that names the selected object.
class ItemInfoView final : public View, public virtual IItemInfoView {
    Ref<Text> itemName;

public:
    COMPONENT(ItemInfoView, View, FIELD(itemName));

    std::string ItemName() const override { return itemName ? itemName->GetText() : std::string(); }
    void SetItemName(std::string name) override {
        if (itemName)
            itemName->SetText(std::move(name));
    }
};

/// The references that both control sets hold under the same names; `ButtonView` is the scheme's button.
template <class ButtonView>
class ControlSetView : public View, public virtual IGameInputController {
protected:
    Ref<View> controllerView;
    // The look, movement and ride actions search this list for their view, so a view missing here
    // is not bound by them even when MovementInput or LookInput returns it.
    List<Ref<View>> inputViews;
    // ButtonView has to derive from IGameInputView, because the getters below convert these
    // references to that interface. A null one is passed on as null, and a button action given it
    // stays unbound.
    Ref<ButtonView> interactInputView;
    Ref<ButtonView> dropItemInputView;
    Ref<ButtonView> shootWeaponInputView;
    Ref<ButtonView> actionButtonInputView;
    Ref<ButtonView> hintInputView;
    Ref<ButtonView> standUpInputView;
    Ref<ButtonView> bendDownInputView;
    Ref<ButtonView> hidingPlaceInputView;
    Ref<ButtonView> exitHidingPlaceInputView;
    Ref<ButtonView> pauseGameInputView;
    Ref<ButtonView> trapInputView;
    Ref<ButtonView> cheaterInputView;
    // The type is spelled out in full because the method ItemInfoView below has the same name and
    // would hide it inside this class.
    Ref<::Tolbarrows::Views::Input::ItemInfoView> itemInfoView;

public:
    Ref<IWindow> ControllerView() const override { return controllerView; }
    Ref<IGameInputView> InteractInputView() const override { return interactInputView; }
    Ref<IGameInputView> DropItemInputView() const override { return dropItemInputView; }
    Ref<IGameInputView> ShootWeaponInputView() const override { return shootWeaponInputView; }
    Ref<IGameInputView> ActionButtonInputView() const override { return actionButtonInputView; }
    Ref<IGameInputView> HintInputView() const override { return hintInputView; }
    Ref<IGameInputView> StandUpInputView() const override { return standUpInputView; }
    Ref<IGameInputView> BendDownInputView() const override { return bendDownInputView; }
    Ref<IGameInputView> HidingPlaceInputView() const override { return hidingPlaceInputView; }
    Ref<IGameInputView> ExitHidingPlaceInputView() const override { return exitHidingPlaceInputView; }
    Ref<IGameInputView> PauseGameInputView() const override { return pauseGameInputView; }
    Ref<IGameInputView> TrapInputView() const override { return trapInputView; }
    Ref<IGameInputView> CheaterInputView() const override { return cheaterInputView; }
    Ref<IItemInfoView> ItemInfoView() const override { return itemInfoView; }
    List<Ref<View>> InputViews() const override { return inputViews; }
};

/// The touch set. Its movement and look views are the first found under it when it is created; later ones are not.
class GameInputControllerMobile final : public ControlSetView<GameInputButtonView> {
    Ref<GameInputButtonView> rechargeWeaponAdView;
    Ref<GameInputButtonView> openHintsInputButton;
    Ref<IGameMovementInputView> gameMovementInputView;
    Ref<IGameLookInputView> gameLookInputView;

protected:
    void Awake() override {
        View::Awake();
        // Both views are looked up here and not listed in COMPONENT, so their getters return null
        // until Awake has run, and after it if the search finds nothing.
        gameMovementInputView = FindInChildren<IGameMovementInputView>();
        gameLookInputView = FindInChildren<IGameLookInputView>();
    }

public:
    // ControlSetView has no COMPONENT line, so each set lists the inherited fields itself; a field
    // added to the base belongs in both lists.
    COMPONENT(GameInputControllerMobile, View, FIELD(controllerView), FIELD(inputViews), FIELD(interactInputView),
              FIELD(dropItemInputView), FIELD(shootWeaponInputView), FIELD(rechargeWeaponAdView),
              FIELD(actionButtonInputView), FIELD(hintInputView), FIELD(standUpInputView), FIELD(bendDownInputView),
              FIELD(hidingPlaceInputView), FIELD(exitHidingPlaceInputView), FIELD(pauseGameInputView),
              FIELD(openHintsInputButton), FIELD(trapInputView), FIELD(cheaterInputView), FIELD(itemInfoView));

    Ref<IGameMovementInputView> MovementInput() const override { return gameMovementInputView; }
    Ref<IGameLookInputView> LookInput() const override { return gameLookInputView; }
    Ref<IGameInputView> RewardedVideoAdView() const override { return rechargeWeaponAdView; }
    Ref<IGameInputView> OpenHintsInputButton() const override { return openHintsInputButton; }

    /// Starts the hide and returns at once.
    void HideItemInfoView(CancellationToken token) {
        if (itemInfoView)
            Detach(itemInfoView->Hide(token));
    }
};

/// The keyboard-and-mouse set. The cursor is hidden and locked while its controls are on screen and play runs; it is
/// shown and free whenever they are off screen or the game is paused, so that menus can be clicked.
class GameInputControllerPC final : public ControlSetView<GameInputKeyboardView> {
    Ref<GameMovementInputPC> movementInput;
    Ref<GameLookInputPC> lookInput;
    Ref<GameInputKeyboardView> rewardedVideoAdView;
    Ref<GameInputKeyboardView> openDiaryInputView;

protected:
    void Awake() override {
        View::Awake();
        // Without a controllerView there is nothing to subscribe to, and LockCursor returns at its
        // first test, so this set never locks the cursor.
        if (controllerView) {
            controllerView->OnShow.Subscribe(this, &GameInputControllerPC::LockCursor);
            controllerView->OnHide.Subscribe(this, &GameInputControllerPC::ReleaseCursor);
        }
        pauseController->OnPauseGame.Subscribe(this, &GameInputControllerPC::ReleaseCursor);
        // Continuing does not lock unconditionally: LockCursor tests visibility again, so a pause
        // that ends while the controls are hidden leaves the cursor free.
        pauseController->OnContinueGame.Subscribe(this, &GameInputControllerPC::LockCursor);
    }
    // A pause without events (the hint book's, the advert's) is caught here; this runs while the set is shown.
    void LateUpdate() override {
        // Each branch acts only when the lock and the pause state disagree. Paused with a locked
        // cursor releases it; running with a free one tries to lock, which LockCursor still
        // refuses while controllerView is hidden.
        if (pauseController->IsPaused() && UserInput::CursorLocked())
            ReleaseCursor();
        else if (!pauseController->IsPaused() && !UserInput::CursorLocked())
            LockCursor();
    }

public:
    COMPONENT(GameInputControllerPC, View, FIELD(controllerView), FIELD(inputViews), FIELD(movementInput),
              FIELD(lookInput), FIELD(interactInputView), FIELD(dropItemInputView), FIELD(shootWeaponInputView),
              FIELD(rewardedVideoAdView), FIELD(actionButtonInputView), FIELD(hintInputView), FIELD(standUpInputView),
              FIELD(bendDownInputView), FIELD(hidingPlaceInputView), FIELD(exitHidingPlaceInputView),
              FIELD(pauseGameInputView), FIELD(openDiaryInputView), FIELD(trapInputView), FIELD(cheaterInputView),
              FIELD(itemInfoView));

    Ref<IGameMovementInputView> MovementInput() const override { return movementInput; }
    Ref<IGameLookInputView> LookInput() const override { return lookInput; }
    Ref<IGameInputView> RewardedVideoAdView() const override { return rewardedVideoAdView; }
    // The diary key takes the place of the touch set's hints button, so OpenHintsInputAction can
    // bind to either without knowing the scheme.
    Ref<IGameInputView> OpenHintsInputButton() const override { return openDiaryInputView; }

private:
    void LockCursor() {
        // Called on show, on continue and from LateUpdate, so it tests both conditions itself:
        // controls shown during a pause, for example, must not take the cursor from the menu.
        if (!controllerView || !controllerView->Visible() || pauseController->IsPaused())
            return;
        UserInput::SetCursorVisible(false);
        UserInput::SetCursorLocked(true);
    }
    // Needs no conditions, since a free cursor is right in each case that leads here: controls
    // hidden or game paused.
    void ReleaseCursor() {
        UserInput::SetCursorLocked(false);
        UserInput::SetCursorVisible(true);
    }
};

} // namespace Tolbarrows::Views::Input
