#pragma once

#include "player/api/input_views.h"

namespace Tolbarrows::Game::Input {

class InputAction;

/// One control set, touch or keyboard and mouse. Its getters may answer empty handles where a set has no such view.
class IGameInputController : public virtual Object {
public:
    /// The set's root view, which holds its on-screen controls.
    virtual Ref<IWindow> ControllerView() const = 0;
    virtual Ref<IGameMovementInputView> MovementInput() const = 0;
    virtual Ref<IGameLookInputView> LookInput() const = 0;
    virtual Ref<IGameInputView> InteractInputView() const = 0;
    virtual Ref<IGameInputView> DropItemInputView() const = 0;
    virtual Ref<IGameInputView> ShootWeaponInputView() const = 0;
    virtual Ref<IGameInputView> RewardedVideoAdView() const = 0;
    virtual Ref<IGameInputView> ActionButtonInputView() const = 0;
    virtual Ref<IGameInputView> HintInputView() const = 0;
    virtual Ref<IGameInputView> StandUpInputView() const = 0;
    virtual Ref<IGameInputView> BendDownInputView() const = 0;
    virtual Ref<IGameInputView> HidingPlaceInputView() const = 0;
    virtual Ref<IGameInputView> ExitHidingPlaceInputView() const = 0;
    virtual Ref<IGameInputView> PauseGameInputView() const = 0;
    virtual Ref<IGameInputView> OpenHintsInputButton() const = 0;
    /// The gadget button: trap or taser.
    virtual Ref<IGameInputView> TrapInputView() const = 0;
    virtual Ref<IGameInputView> CheaterInputView() const = 0;
    virtual Ref<IItemInfoView> ItemInfoView() const = 0;
    /// Searched by type with `GetFirstViewOfType`.
    virtual List<Ref<View>> InputViews() const = 0;
};

/// The active control set and the input views that all sets share; it replaces the set when the controls change.
class IGameInputControllerManager : public virtual Object {
public:
    /// The index of the new set.
    Event<int> OnControllersChanged;

    /// The views shared by all control sets: code entry, telescope, stun overlay, skip button and the like.
    virtual List<Ref<View>> GameInputViews() const = 0;
    virtual Ref<IGameInputController> GameInputController() const = 0;
    virtual List<Ref<InputAction>> InputActions() const = 0;
    virtual Task<> ShowMoveCameraInput(CancellationToken token) = 0;
    virtual Task<> ShowMovePlayerInput(CancellationToken token) = 0;
    virtual Task<> ShowControlsView(bool standingUp, CancellationToken token) = 0;
    virtual Task<> HideControlsView(CancellationToken token) = 0;
    virtual Task<> ShowMovementControlsView(bool standingUp, CancellationToken token) = 0;
    virtual Task<> HideMovementControlsView(CancellationToken token) = 0;
    virtual Task<> ShowInteractionControlsView(CancellationToken token) = 0;
    virtual Task<> HideInteractionControlsView(CancellationToken token) = 0;
    virtual Task<> ShowItemInfoView(std::string itemName, CancellationToken token) = 0;
    virtual Task<> HideItemInfoView(CancellationToken token) = 0;
    virtual Task<> Show(CancellationToken token) = 0;
    virtual Task<> Hide(CancellationToken token) = 0;
    virtual Task<> ShowInput(CancellationToken token) = 0;
    virtual Task<> HideInput(CancellationToken token) = 0;
    virtual void ForceHide() = 0;
    /// To the next set.
    virtual Task<> ChangeControls() = 0;
    virtual Task<> ChangeControls(int nControls) = 0;
};

/// Arms and disarms the controls for each life; it sits on the main game's own object.
class IPlayerInputController : public virtual Object {
public:
    /// The player chose to leave the game from the pause menu.
    Event<> OnBackToMainMenu;

    virtual Task<> InitPlayerInput(CancellationToken token) = 0;
    virtual Task<> SpawnPlayer(Ref<::Engine::Transform> transform, bool standUp, bool playerVisible,
                               CancellationToken token) = 0;
    virtual Task<> StopPlayerInput(CancellationToken token) = 0;
};

} // namespace Tolbarrows::Game::Input
