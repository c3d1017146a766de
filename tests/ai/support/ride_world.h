/*
 * Stands in for the on-screen riding controls, so that enemy tests can see which buttons show, and
 * press them, without a real UI. The bindings put the manager into the container; the manager
 * hands out its one control set, which answers with the shoot and trap buttons and the list of
 * views, and with empty references for the remaining controls. Test and game code thus share the
 * same two buttons. A test must fill `views` itself, as the list starts empty.
 */
#pragma once

#include "ai/support/enemy_world.h"
#include "player/api/controls.h"
#include "player/api/input_views.h"
#include "ui/api/view.h"

namespace Testing {

/// A button of the control set that remembers whether it shows.
class ControlButton final : public Service, public virtual ::Tolbarrows::Game::Input::IGameInputView {
public:
    bool shown = false;

    void SetHighLight(bool) override {}
    // The flag is set before OnShow is raised, so a subscriber that asks Visible during the event
    // already gets true. Showing a button that already shows raises the event again.
    Task<> Show(CancellationToken) override {
        shown = true;
        OnShow();
        co_return;
    }
    // A duration or a window makes no difference: this overload and the next end in the plain
    // Show. The token is passed on but not looked at, so a cancelled one shows the button all the
    // same.
    Task<> Show(float, CancellationToken token) override { return Show(token); }
    Task<> Show(Ref<IWindow>, CancellationToken token) override { return Show(token); }
    // Unlike Show, hiding raises no event; it can be read from `shown` or Visible.
    Task<> Hide(CancellationToken) override {
        shown = false;
        co_return;
    }
    Task<> Hide(float, CancellationToken token) override { return Hide(token); }
    Ref<::Engine::Transform> Transform() const override { return {}; }
    bool Visible() const override { return shown; }
    bool InteractOnPress() const override { return false; }
    // Ignored, so InteractOnPress keeps answering false.
    void SetInteractOnPress(bool) override {}
    ::Tolbarrows::Game::Input::BidimensionalInput Input() const override { return {}; }
    void SetInput(::Tolbarrows::Game::Input::BidimensionalInput) override {}
    void ChangeIcon(Ref<Sprite>) override {}
    void ChangeText(std::string) override {}
    // Presses the button for a test. The event is raised even while the button is hidden or after
    // CanInteract(false), which changes nothing here.
    void ForceAction() override { OnActionBegin(); }
    void CanInteract(bool) override {}
};

/// The one control set: its shoot and trap buttons, and the riding view of the scene among its input views.
class RidingControls final : public Service, public virtual ::Tolbarrows::Game::Input::IGameInputController {
public:
    Shared<ControlButton> shoot = MakeShared<ControlButton>();
    Shared<ControlButton> trap = MakeShared<ControlButton>();
    List<Ref<::Tolbarrows::Views::View>> views;

    Ref<::Tolbarrows::Views::IWindow> ControllerView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameMovementInputView> MovementInput() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameLookInputView> LookInput() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> InteractInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> DropItemInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> ShootWeaponInputView() const override { return shoot; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> RewardedVideoAdView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> ActionButtonInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> HintInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> StandUpInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> BendDownInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> HidingPlaceInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> ExitHidingPlaceInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> PauseGameInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> OpenHintsInputButton() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> TrapInputView() const override { return trap; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> CheaterInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IItemInfoView> ItemInfoView() const override { return {}; }
    List<Ref<::Tolbarrows::Views::View>> InputViews() const override { return views; }
};

// Answers the same control set at every call, so a test may change `controls` before or after the
// game code has asked for it.
class RidingControlSets final : public Service, public NullGameInputControllerManager {
public:
    Shared<RidingControls> controls = MakeShared<RidingControls>();

    Ref<::Tolbarrows::Game::Input::IGameInputController> GameInputController() const override { return controls; }
};

/// The enemies' world with flags and that control set; a test hands the set its riding view and announces the change.
class RideWorldBindings final : public EnemyWorldBindings {
public:
    COMPONENT(RideWorldBindings, EnemyWorldBindings);

    void InstallBindings(Container& container) override {
        // The base call registers the enemy world's own services; without it this override would
        // bind the control sets alone.
        EnemyWorldBindings::InstallBindings(container);
        container.Bind<IGameInputControllerManager>().To<RidingControlSets>();
    }
};

/// The keyboard's riding view, on a canvas group of its own.
inline const std::string ridingViewYaml = R"(
- name: RidingView
  components: [CanvasGroup, GameRidingInputPC]
)";

} // namespace Testing
