/*
 * Sets up the player's controls for tests, with doubles in place of the player, the hints and the
 * advert callbacks. LoadControls builds a canvas with the touch and keyboard sets, the shared
 * views, the input actions and the input controllers, while ControlsDoubles binds the services
 * they ask for. Keys pushed by Press or Hold reach the controls, and PlayerDouble and HandsDouble
 * record the calls that come out at the other end. LoadControls has to come first and Arm after
 * it, since Arm uses the controller found during loading.
 */
#pragma once

#include "../../app/null_services.h"
#include "../../ui/ui_test.h"

#include "ads/api/ads.h"
#include "hints/api/hints.h"
#include "interaction/api/interactable.h"
#include "interaction/api/selection.h"
#include "player/api/controls.h"
#include "player/api/hands.h"
#include "player/api/player.h"
#include "player/input/input_actions.h"
#include "state/events/checkable_events.h"
#include "ui/api/view.h"

#include "platform/physics/physics.h"

#include "platform/input/input.h"

namespace Testing {

using namespace ::Tolbarrows::Game::Input;

/// The player's movement and hands as far as the controls reach them: every call is counted.
class HandsDouble final : public Service,
                          public NullPlayerMovement,
                          public NullItemsGrabber,
                          public virtual IItemsSelector,
                          public virtual IItemsInteractor {
public:
    // One object plays movement, grabber, selector and interactor, so a test sets up and reads all
    // four in one place. The fields are plain, and writing to them raises no event.
    std::vector<BidimensionalInput> moves;
    int stops = 0, interacts = 0, dropsAsked = 0, unselects = 0;
    // A test sets these to put the hands in the middle of a grab or a drop. DoInteract and
    // DoDropItem leave them alone, so a value stays until a setter or the test changes it.
    bool grabbing = false, dropping = false;
    Ref<ISelectable> selected;
    Ref<IInteractable> interactable;
    Ref<IGrabbable> grabbable;

    void Move(BidimensionalInput input) override { moves.push_back(input); }
    void StopMovement() override { ++stops; }
    Ref<ISelectable> ItemSelected() const override { return selected; }
    const RaycastHit& LastHit() const override {
        // The method returns a reference, so the empty hit has to outlive the call.
        static const RaycastHit none;
        return none;
    }
    void UnselectItem() override {
        ++unselects;
        // The selection is really cleared and not just counted, so a later ItemSelected answers
        // null.
        selected = nullptr;
    }
    void Begin() override {}
    void Stop() override {}
    void SelectItem(Ref<ISelectable> selectable) override { selected = selectable; }
    Ref<IInteractable> CurrentInteractable() const override { return interactable; }
    void SetCurrentInteractable(Ref<IInteractable> value) override { interactable = value; }
    Ref<IGrabbable> CurrentGrabbable() const override { return grabbable; }
    void SetCurrentGrabbable(Ref<IGrabbable> value) override { grabbable = value; }
    bool Grabbing() const override { return grabbing; }
    void SetGrabbing(bool value) override { grabbing = value; }
    bool Dropping() const override { return dropping; }
    void SetDropping(bool value) override { dropping = value; }
    // Counts and finishes without touching interactable or grabbable, so a test can still read
    // what the controls had set there before the command.
    Task<> DoInteract(CancellationToken) override {
        ++interacts;
        co_return;
    }
    Task<> DoDropItem(CancellationToken) override {
        ++dropsAsked;
        co_return;
    }
};

/// The player: posture, life and camera, each call counted. `failPosture` makes the next posture change throw.
class PlayerDouble final : public Service, public NullPlayer, public NullPlayerCamera {
public:
    // Owned here and handed out below under four interfaces, so none of those references may be
    // used after the player double is gone.
    Shared<HandsDouble> hands = MakeShared<HandsDouble>();
    std::vector<BidimensionalInput> looks;
    bool standing = true, alive = true, roomAbove = true, failPosture = false;
    int standUps = 0, bendDowns = 0, frees = 0, restores = 0;

    // The player double is its own camera. The method is const while the returned camera has to be
    // mutable, hence the cast.
    Ref<IPlayerCamera> PlayerCamera() const override { return const_cast<PlayerDouble*>(this); }
    Ref<IPlayerMovement> PlayerMovement() const override { return hands.Get(); }
    Ref<IItemsGrabber> ItemsGrabber() const override { return hands.Get(); }
    Ref<IItemsSelector> ItemsSelector() const override { return hands.Get(); }
    Ref<IItemsInteractor> ItemsInteractor() const override { return hands.Get(); }
    bool IsStanding() const override { return standing; }
    bool Alive() const override { return alive; }
    // StandUp does not look at roomAbove itself, so a control that fails to ask here first shows
    // up as a higher standUps.
    bool CanStandup() override { return roomAbove; }
    // The count goes up at the start but the posture changes 0.3 s later, so in between a test can
    // see standUps at 1 with standing still false. BendDown works the same way. Both ignore their
    // token, so a cancellation is not looked at here.
    Task<> StandUp(CancellationToken) override {
        ++standUps;
        co_await Wait::Seconds(0.3f);
        Posture(true);
    }
    Task<> BendDown(CancellationToken) override {
        ++bendDowns;
        co_await Wait::Seconds(0.3f);
        Posture(false);
    }
    Task<> Spawn(Ref<::Engine::Transform>, bool, CancellationToken) override { co_return; }
    void Free() override { ++frees; }
    void RestoreFall() override { ++restores; }
    void MoveCamera(BidimensionalInput input) override { looks.push_back(input); }
    bool CanLook() const override { return true; }
    void SetCanLook(bool) override {}

private:
    void Posture(bool standUp) {
        // The exchange clears the flag while reading it, so one failure is followed by normal
        // changes. The throw comes after the 0.3 s wait and before standing is written, so a
        // failed change keeps the old posture although its count has gone up.
        if (std::exchange(failPosture, false))
            throw std::runtime_error("The posture change failed");
        standing = standUp;
    }
};

/// An object to look at, with or without an interactable of its own.
class SelectableDouble final : public Service, public virtual ISelectable, public NullInteractable {
public:
    // When false, the object can still be selected but offers nothing to use, as Interactable then
    // answers null.
    bool interactable = true;

    // The item name and the localized name differ, so a test can tell which of the two a view
    // shows. The setters for both do nothing.
    std::string ItemName() const override { return "item_crowbar"; }
    void SetItemName(std::string) override {}
    std::string LocalizedName() const override { return "Crowbar"; }
    Ref<IInteractable> Interactable() const override {
        return interactable ? const_cast<SelectableDouble*>(this) : nullptr;
    }
    Ref<IGrabbable> Grabbable() const override { return nullptr; }
    Ref<IConsumable> Consumable() const override { return nullptr; }
    List<Ref<::Engine::Collider>> Collider() const override { return {}; }
    Ref<Sprite> InteractIcon() const override { return nullptr; }
    bool IsActive() const override { return true; }
    Ref<::Engine::Transform> Transform() const override { return nullptr; }
    void SetLocalizedName(std::string) override {}
    void Select() override {}
    void Unselect() override {}
    void DoOnDrop() override {}
};

class InterstitialsDouble final : public Service, public virtual IAdsIVCallbacks {
public:
    // The placement info is dropped. The class exists so that controls asking for this contract
    // find something bound, and RewardedDouble does the same for its own.
    void SetCachePlacementInfo(AdCachePlacementInfo) override {}
};

class RewardedDouble final : public Service, public virtual IAdsRVCallbacks {
public:
    void SetCachePlacementInfo(AdCachePlacementInfo) override {}
};

class HintsDouble final : public Service, public virtual IHintsService {
public:
    int opened = 0;
    Task<> OpenHintsView(CancellationToken) override {
        // The task ends without waiting for any view to close, so a caller that awaits it can go
        // straight on.
        ++opened;
        co_return;
    }
};

/// The services of other parts of the game that the controls use, and the scene's own control-set manager.
class ControlsDoubles final : public Installer {
public:
    COMPONENT(ControlsDoubles, Installer, FIELD(manager));
    // The scene text points this at the manager on /Game, so whoever asks the container gets the
    // one that holds the scene's control sets and not a second instance.
    Ref<Component> manager;

    void InstallBindings(Container& container) override {
        // Player() casts the resolved IPlayer back to PlayerDouble, so this binding and that cast
        // have to name the same type.
        container.Bind<IPlayer>().To<PlayerDouble>();
        container.Bind<IAdsIVCallbacks>().To<InterstitialsDouble>();
        container.Bind<IAdsRVCallbacks>().To<RewardedDouble>();
        container.Bind<IHintsService>().To<HintsDouble>();
        // Unlike the four bindings above it, this one uses a provider from the game's state code
        // and not a double declared here.
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>();
        container.Bind<IGameInputControllerManager>().FromInstance(manager);
    }
};

/// Both control sets under one canvas, the shared views, the input actions and the player's input controllers, as
/// the game composes them. The keyboard-and-mouse set is the second, so it is current at the start.
class ControlsTest : public UiTest {
protected:
    Ref<IGameInputControllerManager> manager;
    Ref<IPlayerInputController> controller;

    // The extraViews text is added to the children of Controls, so its entries need the same eight
    // spaces of indentation as Cutscene. The sharedViews text goes inside the brackets of
    // gameInputViews, directly after the Cutscene path, so it has to begin with a comma, as in ",
    // /UI/Controls/Extra". A new view that the manager should know needs both.
    void LoadControls(const std::string& extraViews = "", const std::string& sharedViews = "") {
        // The first text holds the canvas and the second the other roots of the scene, tied
        // together by paths. Renaming Touch, Keyboard, Catched or Cutscene in the first means
        // changing the manager's lists in the second, and each entry of inputActions has to match
        // a child of Actions.
        LoadUi("    - name: Controls\n"
               "      components: [{RectTransform: {anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}}, "
               "CanvasGroup, "
               "GameView]\n"
               "      children:\n"
               // A drag's pixels count once here, so that the tests read the turns in pixels.
               "        - {name: Touch, template: controls/touch, overrides: {LookArea: {components: "
               "[{GameLookInputMobile: {dragScale: 1}}]}}}\n"
               "        - {name: Keyboard, template: controls/keyboard_mouse}\n"
               "        - name: Catched\n"
               "          components: [RectTransform, CanvasGroup, {GameInputCatchedView: {buttonFreePlayer: Free, "
               "slider: Bar}}]\n"
               "          children:\n"
               "            - {name: Free, components: [{RectTransform: {sizeDelta: [600, 300]}}, Image, Button]}\n"
               "            - {name: Bar, components: [{RectTransform: {anchoredPosition: [0, 300]}}, {Image: "
               "{type: Filled}}]}\n"
               "        - name: Cutscene\n"
               "          components: [RectTransform, CanvasGroup, {GameInputCutsceneView: {buttonSkip: Skip}}]\n"
               "          children:\n"
               "            - {name: Skip, components: [{RectTransform: {anchoredPosition: [700, 400]}}, Image, "
               "Button]}\n" +
                   extraViews,
               "- {name: Doubles, components: [{ControlsDoubles: {manager: /Game#GameInputControllerManager}}]}\n"
               "- name: Game\n"
               "  components:\n"
               "    - GameInputControllerManager:\n"
               "        canvasView: /UI/Controls\n"
               "        inputActions: [Actions/Move, Actions/Look, Actions/Use, Actions/Drop, Actions/StandUp, "
               "Actions/Crouch, Actions/Pause, Actions/Hints, Actions/Shoot, Actions/Ride]\n"
               "        gameInputViews: [/UI/Controls/Catched, /UI/Controls/Cutscene" +
                   sharedViews +
                   "]\n"
                   "        gameInputControllersObjects: [/UI/Controls/Touch, /UI/Controls/Keyboard]\n"
                   "    - GameInputControllerSwitcher\n"
                   "    - {PlayerInputController: {interactionInputController: .}}\n"
                   "    - {PlayerInteractionInputController: {interactionDefaultIcon: ui/grab.png}}\n"
                   "  children:\n"
                   "    - name: Actions\n"
                   "      children:\n"
                   "        - {name: Move, components: [MovementInputAction]}\n"
                   "        - {name: Look, components: [LookInputAction]}\n"
                   "        - {name: Use, components: [InteractInputAction]}\n"
                   "        - {name: Drop, components: [DropItemInputAction]}\n"
                   "        - {name: StandUp, components: [StandUpInputAction]}\n"
                   "        - {name: Crouch, components: [CrouchInputAction]}\n"
                   "        - {name: Pause, components: [PauseInputAction]}\n"
                   "        - {name: Hints, components: [OpenHintsInputAction]}\n"
                   "        - {name: Shoot, components: [ShootWeaponInputAction]}\n"
                   "        - {name: Ride, components: [RideInputAction]}\n");
        // Both are components of the Game object and can be found once the scene is loaded.
        // Current and Arm follow these references, so neither may be used before LoadControls.
        manager = Get<IGameInputControllerManager>("/Game");
        controller = Get<IPlayerInputController>("/Game");
    }

    // A dynamic_cast to a reference throws std::bad_cast when the type does not fit, so a changed
    // binding fails at this line and not later through a null pointer.
    PlayerDouble& Player() { return dynamic_cast<PlayerDouble&>(*Resolve<IPlayer>()); }
    HandsDouble& Hands() { return *Player().hands; }
    // The manager is asked anew at each call, so the answer follows a switch. A reference kept
    // from before SwitchSets may still name the old set.
    Ref<IGameInputController> Current() { return manager->GameInputController(); }

    // Initialising the input is a coroutine, and it is awaited to its end so that keys pushed
    // afterwards meet controls that are ready.
    void Arm() { Await(controller->InitPlayerInput({})); }
    // The key goes down and up in separate frames, so the controls see a press and a release and
    // not both within one frame.
    void Press(Key key) {
        UserInput::PushKey(key, true);
        RunFrames();
        UserInput::PushKey(key, false);
        RunFrames();
    }
    // Pushes a single change of the key, so a test that holds it has to call again with down false
    // and can run as long as it likes in between.
    void Hold(Key key, bool down) {
        UserInput::PushKey(key, down);
        RunFrames();
    }
    void SwitchSets() {
        // The keyboard set is current after loading, so the first call leads to the touch set. The
        // second of running time lets the switch settle before the test goes on.
        Press(Key::F1);
        Run(1);
    }
};

} // namespace Testing
