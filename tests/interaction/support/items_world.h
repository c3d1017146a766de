/*
 * Sets up a whole level for item tests: a real player with hands, a small UI, and services that
 * record what the game code does to them. ItemsTest::LoadLevel joins the texts, loads them and
 * spawns the player; ItemsTestBindings connects the services to the objects of that level. Tests
 * then act with LookAt, Use and Walk, and read the outcome through Noises, Played, Message,
 * Buttons and Achieved. Those readers cast the resolved services to the recording types, so they
 * depend on the bindings made here.
 */
#pragma once

#include "platform/canvas/text.h"
#include "player/support/player_world.h"
#include "state/events/checkable_events.h"
#include "ui/api/view.h"

namespace Testing {

/// The noises that enemies would hear, with where they were made.
class PlacedNoise final : public Service, public virtual ::Tolbarrows::Game::Environment::Noise::INoiseManager {
public:
    struct Heard {
        Vector3 position;
        ::Tolbarrows::Game::Environment::Noise::NoiseIntensity intensity;
    };
    // Kept in the order of the calls and never emptied here. A test that counts the noises of one
    // action clears the list through Noises() first or compares with its earlier size.
    std::vector<Heard> heard;

    // Stays false even after SetSilentMode(true), so code that asks first still makes its noises
    // and they are recorded.
    bool SilentMode() const override { return false; }
    void SetSilentMode(bool) override {}
    // The last argument is dropped: a noise is recorded with its place and intensity only.
    void AddNoise(Vector3 position, ::Tolbarrows::Game::Environment::Noise::NoiseIntensity intensity, float) override {
        heard.push_back({position, intensity});
    }
    void AddNoise(Vector3 position, ::Tolbarrows::Game::Environment::Noise::NoiseIntensity intensity) override {
        // The added 0 is ignored by the longer overload, so noises from both overloads look alike
        // in the record.
        AddNoise(position, intensity, 0);
    }
    void SetToSilence() override {}
};

/// A canvas root whose only view is the HUD message line.
class MessageCanvas final : public Service, public virtual ::Tolbarrows::Views::ICanvasRoot {
public:
    Ref<RectTransform> centre;
    Ref<Engine::Canvas> canvas;
    // Filled by the factory in ItemsTestBindings with the single message view.
    List<Ref<::Tolbarrows::Views::View>> views;

    List<Ref<::Tolbarrows::Views::View>> GameViews() const override { return views; }
    Ref<RectTransform> CenterPoint() const override { return centre; }
    Ref<Image> HoldingInteractionImage() const override { return {}; }
    Ref<Image> HudsImage() const override { return {}; }
    Ref<Engine::Canvas> Canvas() const override { return canvas; }
    void HideCenterPoint() override {}
    void ShowCenterPoint() override {}
};

/// An on-screen button that remembers what it shows.
class HudButton final : public Service, public virtual ::Tolbarrows::Game::Input::IGameInputView {
public:
    bool shown = false;
    std::string text;
    Ref<Sprite> icon;
    // Starts true, so a false found by a test comes from a call of CanInteract(false).
    bool interactable = true;

    void SetHighLight(bool) override {}
    // There is no animation to wait for and the token is ignored, so a cancelled token cannot
    // leave the button half shown.
    Task<> Show(CancellationToken) override {
        shown = true;
        co_return;
    }
    // The duration here, and the window in the next overload, are dropped; both end in the same
    // Show, so the flag is set in one place.
    Task<> Show(float, CancellationToken token) override { return Show(token); }
    Task<> Show(Ref<IWindow>, CancellationToken token) override { return Show(token); }
    Task<> Hide(CancellationToken) override {
        shown = false;
        co_return;
    }
    Task<> Hide(float, CancellationToken token) override { return Hide(token); }
    Ref<::Engine::Transform> Transform() const override { return {}; }
    // Follows Show and Hide, so game code that asks before it acts gets the same answer as a test
    // that reads the field.
    bool Visible() const override { return shown; }
    bool InteractOnPress() const override { return false; }
    void SetInteractOnPress(bool) override {}
    ::Tolbarrows::Game::Input::BidimensionalInput Input() const override { return {}; }
    void SetInput(::Tolbarrows::Game::Input::BidimensionalInput) override {}
    void ChangeIcon(Ref<Sprite> value) override { icon = value; }
    void ChangeText(std::string value) override { text = std::move(value); }
    /// A press.
    void ForceAction() override { OnActionBegin(); }
    // Only recorded. ForceAction raises OnActionBegin whatever this value is, so a test that cares
    // has to check interactable itself.
    void CanInteract(bool value) override { interactable = value; }
};

/// The buttons of a control set that items and hiding places show and hide.
class ItemControls final : public Service, public virtual ::Tolbarrows::Game::Input::IGameInputController {
public:
    // Kept by their concrete type, so that tests can read their fields and press them, while game
    // code gets the same objects through the interface getters below.
    Shared<HudButton> action = MakeShared<HudButton>();
    Shared<HudButton> hint = MakeShared<HudButton>();
    Shared<HudButton> video = MakeShared<HudButton>();
    Shared<HudButton> drop = MakeShared<HudButton>();
    Shared<HudButton> standUp = MakeShared<HudButton>();
    Shared<HudButton> bendDown = MakeShared<HudButton>();
    Shared<HudButton> trap = MakeShared<HudButton>();

    Ref<::Tolbarrows::Views::IWindow> ControllerView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameMovementInputView> MovementInput() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameLookInputView> LookInput() const override { return {}; }
    // Empty: there is no interact button to press here, and ItemsTest::Use does its work by
    // calling the interactor.
    Ref<::Tolbarrows::Game::Input::IGameInputView> InteractInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> DropItemInputView() const override { return drop; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> ShootWeaponInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> RewardedVideoAdView() const override { return video; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> ActionButtonInputView() const override { return action; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> HintInputView() const override { return hint; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> StandUpInputView() const override { return standUp; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> BendDownInputView() const override { return bendDown; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> HidingPlaceInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> ExitHidingPlaceInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> PauseGameInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> OpenHintsInputButton() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> TrapInputView() const override { return trap; }
    Ref<::Tolbarrows::Game::Input::IGameInputView> CheaterInputView() const override { return {}; }
    Ref<::Tolbarrows::Game::Input::IItemInfoView> ItemInfoView() const override { return {}; }
    List<Ref<::Tolbarrows::Views::View>> InputViews() const override { return {}; }
};

// Holds one ItemControls for its whole life, so the buttons that a test reads through Buttons()
// are those that the game code has shown or hidden.
class ItemControlSet final : public QuietControlSets {
public:
    Shared<ItemControls> controls = MakeShared<ItemControls>();

    Ref<::Tolbarrows::Game::Input::IGameInputController> GameInputController() const override { return controls; }
};

/// The player's services as stand-ins, with the real flags of the game, a message line and a noise recorder.
class ItemsTestBindings final : public Installer {
public:
    COMPONENT(ItemsTestBindings, Installer, FIELD(centre), FIELD(canvas), FIELD(player), FIELD(preview), FIELD(line));
    // This and the fields after it point into the loaded scene. LoadLevel gives them as paths, so
    // those objects have to exist under these names.
    Ref<RectTransform> centre;
    Ref<Canvas> canvas;
    Ref<Tolbarrows::Game::Player::Player> player;
    Ref<Tolbarrows::Game::Player::ItemsInteractorPreview> preview;
    Ref<::Tolbarrows::Views::View> line;

    void InstallBindings(Container& container) override {
        // The player and the preview are components of the level, so the container is given those
        // instances and does not build its own.
        container.Bind<IPlayer>().FromInstance(player);
        container.Bind<IItemsInteractorPreview>().FromInstance(preview);
        container.Bind<IAudioProvider>().To<RecordingAudio>();
        container.Bind<Monetization::Ads::IAdsRVDisplayer, Monetization::Ads::IAdsRVCallbacks>().To<RewardedAds>();
        container.Bind<ITolbarrowsFactory>().To<ContainerFactory>();
        container.Bind<ILocalizationService>().To<TwoLanguages>();
        container.Bind<ITimeAdapter>().To<GameTime>();
        container.Bind<ICancellationTokenProvider>().To<TokenProvider>();
        container.Bind<ISettings>().To<MemorySettings>();
        container.Bind<::Tolbarrows::Game::Input::IGameInputControllerManager>().To<ItemControlSet>();
        container.Bind<IGameRestarter>().To<Restarter>();
        container.Bind<IPauseController>().To<NoPause>();
        container.Bind<::Tolbarrows::Game::Environment::Noise::INoiseManager>().To<PlacedNoise>();
        // The real provider, so reactions and tests share true event state: what one achieves, the
        // other finds through Achieved.
        container.Bind<ICheckableEventsProvider>().To<::Tolbarrows::Data::CheckableEventsProvider>();
        container.Bind<IItemsFacade>().FromFactory([](Container&) {
            auto items = MakeShared<SceneItems>();
            // Looks through the roots of the loaded scenes and not their children: with the level
            // below, "UI" is found but "Label" is not. Several roots with one name are all
            // returned.
            items->SceneObjectsNamed = [](const std::string& name) {
                List<Ref<SceneObject>> found;
                for (const Ref<SceneObject>& root : Scenes::AllRoots())
                    if (root->Name() == name)
                        found.Add(root);
                return found;
            };
            return Shared<Object>(items);
        });
        // Copied to locals so that the factory holds the references themselves and does not need
        // this installer when it runs.
        const Ref<RectTransform> point = centre;
        const Ref<Canvas> screen = canvas;
        const Ref<::Tolbarrows::Views::View> message = line;
        container.Bind<::Tolbarrows::Views::ICanvasRoot>().FromFactory([point, screen, message](Container&) {
            auto root = MakeShared<MessageCanvas>();
            root->centre = point;
            root->canvas = screen;
            root->views = {message};
            return Shared<Object>(root);
        });
    }
};

/// The real player on a floor, with its hands, in front of the level of a test.
class ItemsTest : public EngineTest {
protected:
    void LoadLevel(const std::string& level, const std::string& playerOverrides = "") {
        // The joined text is one YAML list: bindings, UI, player stage, the player's components,
        // the overrides, then the level. The components line is indented by two spaces and so
        // belongs to the last object of playerStage. A level has to begin on a new line with its
        // items unindented, as a raw string opened with a line break does.
        Load(R"(
- name: Bindings
  components:
    - ItemsTestBindings: {centre: /UI/Centre, canvas: /UI, player: /Player, preview: /Preview, line: /UI/Line}
- name: UI
  components: [RectTransform, Canvas]
  children:
    - name: Centre
      components: [RectTransform]
    - name: Line
      components: [RectTransform, CanvasGroup, {GameMessageView: {textMesh: Label, showTextTime: 0.5, showTimeSeconds: 0, hideTimeSeconds: 0}}]
      children: [{name: Label, components: [RectTransform, Text]}]
)" + std::string(playerStage) +
             R"(  components: [+PlayerTargetBehaviour: {feetPos: Feet}, Player: {targetBehaviour: .}]
)" + playerOverrides +
             level);
        // Looked up after loading, since the references belong to this level. Another call of
        // LoadLevel sets them anew.
        player = Get<Tolbarrows::Game::Player::Player>("/Player");
        camera = At("/Player/Camera");
        hands = At("/Player/Camera/Hands");
        selector = hands->Require<IItemsSelector>();
        interactor = hands->Require<IItemsInteractor>();
        grabber = hands->Require<IItemsGrabber>();
        StartLife();
    }

    void StartLife() {
        // The spawn has to end before the player is freed. The 0.6 seconds after that also pass
        // for the level: something that starts by itself on loading has been running for at least
        // that long when the test begins.
        Await(player->Spawn(At("/Start"), true, {}));
        player->Free();
        Run(0.6f);
    }

    /// Turns the view to a point and lets the selector see what is there.
    void LookAt(Vector3 point) {
        const Vector3 to = point - camera->Position();
        // Yaw is measured from +z towards +x: a point one unit ahead and one to the right gives
        // atan2(1, 1), or 45 degrees.
        const float yaw = glm::degrees(std::atan2(to.x, to.z));
        // The sign is turned because a negative pitch looks up: a point one unit ahead and one
        // above gives -45 degrees. The horizontal distance is used, so the pitch does not depend
        // on the yaw.
        const float pitch = -glm::degrees(std::atan2(to.y, glm::length(Vector2(to.x, to.z))));
        player->PlayerCamera()->CameraMovement()->SetDesiredRotation(yaw, pitch);
        player->PlayerCamera()->CameraMovement()->ForceRotation();
        RunFrames(2);
    }
    // Aims at the object's origin. When its collider lies elsewhere or something stands in front,
    // give a point instead.
    void LookAt(const std::string& path) { LookAt(At(path)->Position()); }

    /// What the interaction controls do on a use: hand the selection to the interactor, which uses it.
    void Use() {
        const Ref<ISelectable> selected = selector->ItemSelected();
        // A failed assertion leaves this method but not the test that called it, so later checks
        // still run.
        ASSERT_TRUE(selected) << "nothing is aimed at";
        // Both are set on each use, even when the selection has no grabbable part, so nothing from
        // an earlier selection is left for DoInteract to work on.
        interactor->SetCurrentInteractable(selected->Interactable());
        interactor->SetCurrentGrabbable(selected->Grabbable());
        // Not awaited: the use goes on in later frames, so a test has to run some before it checks
        // a result that takes time.
        Detach(interactor->DoInteract({}));
    }

    void Walk(float forward, float seconds) {
        // The input stays set while the time runs and is cleared afterwards, so the player doesn't
        // walk on during later waits. A negative forward walks backwards.
        player->PlayerMovement()->Move({0, forward});
        Run(seconds);
        player->PlayerMovement()->StopMovement();
    }

    bool Achieved(const std::string& name) {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name)->Achieved();
    }
    // Returns the live list and not a copy, so a test may clear it between two actions. Played
    // does the same for sounds.
    std::vector<PlacedNoise::Heard>& Noises() { return Resolve<INoiseManager>().As<PlacedNoise>()->heard; }
    std::vector<std::string>& Played() { return Resolve<IAudioProvider>().As<RecordingAudio>()->played; }
    std::string Message() { return Get<Text>("/UI/Line/Label")->GetText(); }
    ItemControls& Buttons() {
        return *Resolve<::Tolbarrows::Game::Input::IGameInputControllerManager>().As<ItemControlSet>()->controls;
    }

    // These are empty until LoadLevel has run.
    Ref<Tolbarrows::Game::Player::Player> player;
    Ref<SceneObject> camera;
    Ref<SceneObject> hands;
    Ref<IItemsSelector> selector;
    Ref<IItemsInteractor> interactor;
    Ref<IItemsGrabber> grabber;
};

} // namespace Testing
