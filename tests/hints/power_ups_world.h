/*
 * Puts the real player into a small level and surrounds it with doubles that record what game code
 * tells them. LoadPowerUps loads the level text, whose PowerUpBindings component fills the
 * container with these doubles and passes the scene's views on to them. Game code reaches a double
 * through the interface it resolves; a test reaches it through Pause, Adverts, Diary or Fade,
 * which resolve the same interface and cast to the concrete type, so they need a loaded level. The
 * log behind PowerUpLog belongs to the whole program, and each load empties it.
 */
#pragma once

#include "interaction/support/items_world.h"

#include "hints/api/hints.h"
#include "interaction/codes/passwords.h"
#include "player/api/input_views.h"
#include "ui/api/transition.h"

#include <map>

namespace Testing {

/// What happened to the pause button and the power-ups, in order.
inline std::vector<std::string>& PowerUpLog() {
    // A static in an inline function is one object for all source files that include the header.
    // It lives until the program ends, so entries of an earlier test stay until the list is
    // cleared.
    static std::vector<std::string> log;
    return log;
}

/// The pause button, writing its shows and hides down.
class LoggedPauseButton final : public Service, public virtual ::Tolbarrows::Game::Input::IGameInputView {
public:
    // Starts as true, so Visible answers true before any Show. A first Show therefore changes
    // nothing here and can be told only from the log.
    bool shown = true;

    void SetHighLight(bool) override {}
    Task<> Show(CancellationToken) override {
        PowerUpLog().push_back("pause shown");
        shown = true;
        co_return;
    }
    // The timed and window forms hand over to the plain one, so a call through any of the three
    // leaves one entry. The duration is dropped: the button changes at once.
    Task<> Show(float, CancellationToken token) override { return Show(token); }
    Task<> Show(Ref<IWindow>, CancellationToken token) override { return Show(token); }
    Task<> Hide(CancellationToken) override {
        PowerUpLog().push_back("pause hidden");
        shown = false;
        co_return;
    }
    Task<> Hide(float, CancellationToken token) override { return Hide(token); }
    Ref<::Engine::Transform> Transform() const override { return {}; }
    bool Visible() const override { return shown; }
    bool InteractOnPress() const override { return false; }
    void SetInteractOnPress(bool) override {}
    ::Tolbarrows::Game::Input::BidimensionalInput Input() const override { return {}; }
    void SetInput(::Tolbarrows::Game::Input::BidimensionalInput) override {}
    void ChangeIcon(Ref<Sprite>) override {}
    void ChangeText(std::string) override {}
    // Raises the press event directly, whatever the shown flag says and whatever CanInteract was
    // told, since that call stores nothing.
    void ForceAction() override { OnActionBegin(); }
    void CanInteract(bool) override {}
};

/// A control set with a pause button and the scene's skip button among its input views.
class PowerUpControls final : public Service, public virtual ::Tolbarrows::Game::Input::IGameInputController {
public:
    Shared<LoggedPauseButton> pause = MakeShared<LoggedPauseButton>();
    List<Ref<::Tolbarrows::Views::View>> inputViews;

    Ref<::Tolbarrows::Views::IWindow> ControllerView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameMovementInputView> MovementInput() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameLookInputView> LookInput() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> InteractInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> DropItemInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> ShootWeaponInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> RewardedVideoAdView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> ActionButtonInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> HintInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> StandUpInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> BendDownInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> HidingPlaceInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> ExitHidingPlaceInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> PauseGameInputView() const override { return pause; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> OpenHintsInputButton() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> TrapInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> CheaterInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IItemInfoView> ItemInfoView() const override { return {}; }
    List<Ref<::Tolbarrows::Views::View>> InputViews() const override { return inputViews; }
};

// Supplies PowerUpControls as the game controller and leaves the rest to QuietControlSets. The
// member keeps its concrete type so that the bindings can set its views and the fixture can reach
// its pause button.
class PowerUpControlSet final : public QuietControlSets {
public:
    Shared<PowerUpControls> controls = MakeShared<PowerUpControls>();

    Ref<::Tolbarrows::Game::Input::IGameInputController> GameInputController() const override { return controls; }
};

/// The diary's lines: the key and its translation.
class DiaryLines final : public Service, public virtual ::Tolbarrows::Game::Hints::IHintsManager {
public:
    // Filled by OnShowHint in call order, repeats included. Recipes and interactable hints are
    // dropped without a trace, so an empty list doesn't prove that none of those were sent.
    std::vector<std::pair<std::string, std::string>> lines;

    List<Ref<::Tolbarrows::Game::Hints::IInteractableHint>> Hints() const override { return {}; }
    void AddInteractableHint(Ref<::Tolbarrows::Game::Hints::IInteractableHint>) override {}
    void OnShowHint(std::string key, std::string message) override { lines.emplace_back(key, message); }
    void OnShowRecipe(std::string, std::string, List<std::string>) override {}
    Task<> OpenHintsMenu(CancellationToken) override { co_return; }
    Ref<Image> VideoIcon() const override { return {}; }
    Ref<Image> HintIcon() const override { return {}; }
    Color HintMessageColor() const override { return {}; }
};

/// The full-screen fade, writing down whether it covers the screen.
class FadeDouble final : public Service, public virtual ::Tolbarrows::Views::ISceneTransitionView {
public:
    // The present state: true from a Show until the next Hide. It can't tell a fade that came and
    // went from no fade at all; the counter below can.
    bool covering = false;
    // Hide doesn't lower it: show, hide, show leaves 2 here with the screen covered. A Show on a
    // screen already covered counts as well.
    int fades = 0;

    void SetHighLight(bool) override {}
    Task<> Show(CancellationToken) override {
        covering = true;
        ++fades;
        co_return;
    }
    Task<> Show(float, CancellationToken token) override { return Show(token); }
    Task<> Show(Ref<IWindow>, CancellationToken token) override { return Show(token); }
    Task<> Hide(CancellationToken) override {
        covering = false;
        co_return;
    }
    Task<> Hide(float, CancellationToken token) override { return Hide(token); }
    Task<> ShowTitle(std::string, std::string, CancellationToken) override { co_return; }
    Task<> ShowTitleFor(std::string, float, CancellationToken) override { co_return; }
    Task<> ShowLoading(CancellationToken) override { co_return; }
    Task<> ShowLoadingWithSplash(float, CancellationToken) override { co_return; }
    Ref<::Tolbarrows::Views::ILifeProgressView> LifeProgressView() const override { return nullptr; }
};

/// Rewarded videos that write their requests down and answer after a moment, rewarded while `rewards` is set.
class SkipAdverts final : public Service,
                          public virtual Monetization::Ads::IAdsRVDisplayer,
                          public virtual Monetization::Ads::IAdsRVCallbacks {
public:
    // Read after the wait in DisplayAd, not when the video is requested, so a test can still
    // change the outcome while the answer is pending.
    bool rewards = true;
    std::vector<Monetization::Ads::AdCachePlacementInfo> requests;

    std::string LastDisplayedPlacement() const override { return {}; }
    // Wraps the bare name in a placement info whose other fields keep their defaults, then goes
    // through the overload below, so both forms end up in the requests. That overload takes its
    // argument by value, so its coroutine owns a copy once this local is gone.
    Task<bool> DisplayAd(std::string placement) override {
        Monetization::Ads::AdCachePlacementInfo info;
        info.placementName = placement;
        return DisplayAd(info);
    }
    Task<bool> DisplayAd(Monetization::Ads::AdCachePlacementInfo info) override {
        requests.push_back(info);
        // The request is written down before this wait, so a test can see that a video was asked
        // for while the answer is still out.
        co_await Wait::RealSeconds(1);
        co_return rewards;
    }
    void BeforeDisplayAd(std::string) override {}
    bool CanDisplayAd(std::string) override { return true; }
    void SetCachePlacementInfo(Monetization::Ads::AdCachePlacementInfo) override {}
};

/// The player's services as stand-ins with the game's own flags, codes and message line; the scene's `/UI/Skip` is
/// the control set's skip button and `/UI/Book`, when there is one, the hint book.
class PowerUpBindings final : public Installer {
public:
    COMPONENT(PowerUpBindings, Installer, FIELD(centre), FIELD(canvas), FIELD(player), FIELD(preview), FIELD(views),
              FIELD(inputViews));
    Ref<RectTransform> centre;
    Ref<Canvas> canvas;
    Ref<Tolbarrows::Game::Player::Player> player;
    Ref<Tolbarrows::Game::Player::ItemsInteractorPreview> preview;
    List<Ref<::Tolbarrows::Views::View>> views;
    List<Ref<::Tolbarrows::Views::View>> inputViews;

    void InstallBindings(Container& container) override {
        container.Bind<IPlayer>().FromInstance(player);
        container.Bind<IItemsInteractorPreview>().FromInstance(preview);
        container.Bind<IAudioProvider>().To<RecordingAudio>();
        container.Bind<Monetization::Ads::IAdsRVDisplayer, Monetization::Ads::IAdsRVCallbacks>().To<SkipAdverts>();
        container.Bind<ITolbarrowsFactory>().To<ContainerFactory>();
        container.Bind<ILocalizationService>().To<TwoLanguages>();
        container.Bind<ITimeAdapter>().To<GameTime>();
        container.Bind<ICancellationTokenProvider>().To<TokenProvider>();
        container.Bind<ISettings>().To<MemorySettings>();
        // A local copy lets the factory capture the list by value instead of the installer, so it
        // doesn't reach back into this component when it runs.
        const List<Ref<::Tolbarrows::Views::View>> inputs = inputViews;
        container.Bind<::Tolbarrows::Game::Input::IGameInputControllerManager>().FromFactory([inputs](Container&) {
            auto set = MakeShared<PowerUpControlSet>();
            set->controls->inputViews = inputs;
            return Shared<Object>(set);
        });
        container.Bind<IGameRestarter>().To<Restarter>();
        container.Bind<IPauseController>().To<NoPause>();
        container.Bind<::Tolbarrows::Game::Environment::Noise::INoiseManager>().To<PlacedNoise>();
        container.Bind<ICheckableEventsProvider>().To<::Tolbarrows::Data::CheckableEventsProvider>();
        container.Bind<IPasswordsProvider>().To<::Tolbarrows::Game::Interaction::PasswordsProvider>();
        container.Bind<::Tolbarrows::Game::Hints::IHintsManager>().To<DiaryLines>();
        container.Bind<::Tolbarrows::Views::ISceneTransitionView>().To<FadeDouble>();
        container.Bind<IItemsFacade>().FromFactory([](Container&) {
            auto items = MakeShared<SceneItems>();
            // A copy in the hand hangs below the player, and is still the level's item.
            items->SceneObjectsNamed = [](const std::string& name) {
                // Looks at the root objects and, under a root called Player, at a single
                // descendant. With an item at the root and its copy in the hand, the result holds
                // two objects, in the order of their roots. An item nested under another root
                // isn't found, a root with the wanted name isn't searched any deeper, and no match
                // gives an empty list.
                List<Ref<SceneObject>> found;
                for (const Ref<SceneObject>& root : Scenes::AllRoots())
                    if (root->Name() == name)
                        found.Add(root);
                    else if (root->Name() == "Player")
                        if (const Ref<SceneObject> held = root->FindDescendant(name))
                            found.Add(held);
                return found;
            };
            return Shared<Object>(items);
        });
        const Ref<RectTransform> point = centre;
        const Ref<Canvas> screen = canvas;
        const List<Ref<::Tolbarrows::Views::View>> shown = views;
        container.Bind<::Tolbarrows::Views::ICanvasRoot>().FromFactory([point, screen, shown](Container&) {
            auto root = MakeShared<MessageCanvas>();
            root->centre = point;
            root->canvas = screen;
            root->views = shown;
            return Shared<Object>(root);
        });
    }
};

/// The real player on a floor with its hands, a message line, the skip button of the touch set, and the level of a
/// test. Items are found by the names of their objects, which are the item names, at the root or in the hand.
class PowerUpsTest : public ItemsTest {
protected:
    // Joins one document from pieces. The line after playerStage is indented by two spaces, so it
    // adds its components to the object with which playerStage ends; the level text follows it,
    // and its entries have to start again at the left margin.
    void LoadPowerUps(const std::string& level) {
        PowerUpLog().clear();
        Load(R"(
- name: Bindings
  components:
    - PowerUpBindings: {centre: /UI/Centre, canvas: /UI, player: /Player, preview: /Preview, views: [/UI/Line], inputViews: [/UI/Skip]}
- name: UI
  components: [RectTransform, Canvas]
  children:
    - name: Centre
      components: [RectTransform]
    - name: Line
      components: [RectTransform, CanvasGroup, {GameMessageView: {textMesh: Label, showTextTime: 0.5, showTimeSeconds: 0, hideTimeSeconds: 0}}]
      children: [{name: Label, components: [RectTransform, Text]}]
    - name: Skip
      active: false
      components:
        - RectTransform
        - CanvasGroup
        - Image
        - Button
        - GameInputCheatButtonView: {button: ., updateText: Caption, checkableEventName: CheaterButtonVisible}
      children: [{name: Caption, components: [RectTransform, Text]}]
)" + std::string(playerStage) +
             R"(  components: [+PlayerTargetBehaviour: {feetPos: Feet}, Player: {targetBehaviour: .}]
)" + level);
        // These handles point into the level just loaded, so they can be filled only after Load,
        // and they are in place before life starts.
        player = Get<Tolbarrows::Game::Player::Player>("/Player");
        camera = At("/Player/Camera");
        hands = At("/Player/Camera/Hands");
        selector = hands->Require<IItemsSelector>();
        interactor = hands->Require<IItemsInteractor>();
        grabber = hands->Require<IItemsGrabber>();
        StartLife();
    }

    // The object's name serves as the item's name, and an empty hand gives an empty string.
    // CarryingItem is asked first so that the current item is read only when there is one.
    std::string Held() {
        return grabber->CarryingItem() ? grabber->CurrentItem().As<Component>()->Owner().Name() : std::string();
    }
    // The cast holds because PowerUpBindings binds this concrete control set; binding another type
    // for the manager would break the accessor.
    LoggedPauseButton& Pause() {
        return *Resolve<::Tolbarrows::Game::Input::IGameInputControllerManager>()
                    .As<PowerUpControlSet>()
                    ->controls->pause;
    }
    SkipAdverts& Adverts() { return *Resolve<Monetization::Ads::IAdsRVDisplayer>().As<SkipAdverts>(); }
    DiaryLines& Diary() { return *Resolve<::Tolbarrows::Game::Hints::IHintsManager>().As<DiaryLines>(); }
    FadeDouble& Fade() { return *Resolve<::Tolbarrows::Views::ISceneTransitionView>().As<FadeDouble>(); }
    void AchieveEvent(const std::string& name) {
        Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name)->Achieve();
    }
};

} // namespace Testing
