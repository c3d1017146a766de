/*
 * Builds the world in which the player is tested: the bindings of the service doubles, components
 * that play the parts of level items, and a fixture that joins them to a stage described in text.
 * LoadLevel puts bindings, stage, player and the test's own objects into one scene and then fills
 * the fixture's references. StartLife spawns the player and frees its controls, after which a test
 * can steer it with Hold. The item components look up their neighbours on the same object, so
 * Item() yields an object whose selection, interaction, grab and consumption work together.
 */
#pragma once

#include "platform/input/device.h"
#include "player/hands/preview.h"
#include "player/player.h"
#include "player/support/doubles.h"

namespace Testing {

/// Binds the stand-ins of every service the player uses. `centre` is the screen's centre marker.
class PlayerTestBindings final : public Installer {
public:
    // The four fields are set by path from the scene text, so their names here must match the keys
    // that LoadLevel writes.
    COMPONENT(PlayerTestBindings, Installer, FIELD(centre), FIELD(canvas), FIELD(player), FIELD(preview));
    Ref<RectTransform> centre;
    Ref<Canvas> canvas;
    Ref<Tolbarrows::Game::Player::Player> player;
    Ref<Tolbarrows::Game::Player::ItemsInteractorPreview> preview;

    void InstallBindings(Container& container) override {
        // The player and the preview are optional: a scene that leaves one out gets no binding for
        // it instead of a binding to nothing.
        if (player)
            container.Bind<IPlayer>().FromInstance(player);
        if (preview)
            container.Bind<IItemsInteractorPreview>().FromInstance(preview);
        container.Bind<IAudioProvider>().To<RecordingAudio>();
        // One class is bound under both interfaces, since it both shows the videos and raises
        // their callbacks.
        container.Bind<Monetization::Ads::IAdsRVDisplayer, Monetization::Ads::IAdsRVCallbacks>().To<RewardedAds>();
        container.Bind<ITolbarrowsFactory>().To<ContainerFactory>();
        container.Bind<ILocalizationService>().To<TwoLanguages>();
        container.Bind<ITimeAdapter>().To<GameTime>();
        container.Bind<ICancellationTokenProvider>().To<TokenProvider>();
        container.Bind<ISettings>().To<MemorySettings>();
        // Tests cast the resolved manager to OneControlSet to read its counters, so another class
        // here would break those casts.
        container.Bind<::Tolbarrows::Game::Input::IGameInputControllerManager>().To<OneControlSet>();
        container.Bind<IGameRestarter>().To<Restarter>();
        container.Bind<IPauseController>().To<NoPause>();
        container.Bind<::Tolbarrows::Game::Environment::Noise::INoiseManager>().To<RecordingNoise>();
        // A factory is needed because the search function has to be in place before anyone asks
        // for an item.
        container.Bind<IItemsFacade>().FromFactory([](Container&) {
            auto items = MakeShared<SceneItems>();
            items->SceneObjectsNamed = [](const std::string& name) {
                List<Ref<SceneObject>> found;
                // Searches the scene anew on each call, so objects created or renamed later are
                // found. Only root objects with exactly this name count; an item nested under
                // another object, such as one held in a hand, is not found.
                for (const Ref<SceneObject>& root : Scenes::AllRoots())
                    if (root->Name() == name)
                        found.Add(root);
                return found;
            };
            return Shared<Object>(items);
        });
        // Local copies let the lambda hold the references themselves instead of a pointer to this
        // installer.
        const Ref<RectTransform> point = centre;
        const Ref<Canvas> screen = canvas;
        container.Bind<::Tolbarrows::Views::ICanvasRoot>().FromFactory([point, screen](Container&) {
            auto root = MakeShared<BareCanvasRoot>();
            root->centre = point;
            root->canvas = screen;
            return Shared<Object>(root);
        });
    }
};

/// What a level object answers to being pointed at; it counts its selections.
class TestSelectable final : public Component, public virtual ISelectable {
public:
    std::string itemName;
    bool selectable = true;
    int selects = 0;
    int unselects = 0;

    COMPONENT(TestSelectable, Component, FIELD(itemName), FIELD(selectable));

    std::string ItemName() const override { return itemName; }
    void SetItemName(std::string key) override { itemName = std::move(key); }
    std::string LocalizedName() const override { return localized; }
    // Looked up on each call, so an object without the component answers with an empty reference,
    // and one added later is picked up.
    Ref<IInteractable> Interactable() const override { return Find<IInteractable>(); }
    Ref<IGrabbable> Grabbable() const override { return Find<IGrabbable>(); }
    Ref<IConsumable> Consumable() const override { return Find<IConsumable>(); }
    List<Ref<::Engine::Collider>> Collider() const override { return FindAllInChildren<::Engine::Collider>(); }
    Ref<Sprite> InteractIcon() const override { return {}; }
    // Needs both the flag and an object that is active along with its parents, so an item hidden
    // through its parent cannot be selected.
    bool IsActive() const override { return selectable && Owner().ActiveInHierarchy(); }
    Ref<::Engine::Transform> Transform() const override { return Owner(); }
    void SetLocalizedName(std::string name) override { localized = std::move(name); }
    void Select() override { ++selects; }
    void Unselect() override { ++unselects; }
    void DoOnDrop() override {}

private:
    std::string localized;
};

/// An interaction with one condition and a reaction that lasts `reactionSeconds`.
class TestInteractable final : public Component, public virtual IInteractable {
public:
    bool interactable = true;
    bool conditionMet = true;
    float reactionSeconds = 0;
    int interactions = 0;
    int refusals = 0;
    bool failReaction = false;

    COMPONENT(TestInteractable, Component, FIELD(interactable), FIELD(conditionMet), FIELD(reactionSeconds));

    bool Enabled() const override { return interactable; }
    void SetEnabled(bool value) override { interactable = value; }
    bool MetConditions() override { return conditionMet; }
    // A refusal returns false and raises no event. Otherwise both events fire before the wait and
    // `interactions` rises after it: with `reactionSeconds` 2, a test that looks after one second
    // has seen the events but still reads 0.
    Task<bool> Interact(CancellationToken token) override {
        if (!interactable || !conditionMet) {
            ++refusals;
            co_return false;
        }
        OnInteractionBegin();
        OnInteract();
        co_await Wait::Seconds(reactionSeconds, token);
        // Fails after the wait and before the count, so a broken reaction has raised its events
        // but never shows up in `interactions`.
        if (failReaction)
            throw std::runtime_error("The reaction broke");
        ++interactions;
        co_return true;
    }
    // Passes over both flags, the events and the wait, but adds to the same counter as Interact.
    Task<bool> InteractWithoutCondition(CancellationToken) override {
        ++interactions;
        co_return true;
    }
    void StopInteraction() override {}
};

/// An item that snaps into the hand and falls where it is dropped.
class TestGrabbable final : public Component, public virtual IGrabbable {
public:
    std::string identifier;
    int drops = 0;
    bool failToHand = false;

    COMPONENT(TestGrabbable, Component, FIELD(identifier));

    Ref<IItemData> ItemData() const override { return {}; }
    std::string ItemIdentifier() const override { return identifier; }
    Ref<Transform> ItemTransform() const override { return Owner(); }
    void SetItemTransform(Ref<Transform>) override {}
    Ref<Transform> OffsetOnGrab() const override { return Owner(); }
    void SetOffsetOnGrab(Ref<Transform>) override {}
    Ref<AnimationOverrides> ItemAnimator() const override { return {}; }
    bool CanDrop() const override { return true; }
    bool Grabbing() const override { return held; }
    Task<> ItemToHand(Ref<Transform> hand, bool inactiveOnGrab, CancellationToken) override {
        // Thrown before Place, so a failed grab leaves the item where it was: not held, not moved
        // to the hand, and with no OnGrab raised.
        if (failToHand)
            throw std::runtime_error("The item stuck");
        Place(hand);
        Owner().SetActive(!inactiveOnGrab);
        co_return;
    }
    // Always hides the item, whatever the flag says, and does not look at `failToHand`.
    void ItemToHandFast(Ref<Transform> hand, bool, CancellationToken) override {
        Place(hand);
        Owner().SetActive(false);
    }
    void Drop(Ref<Transform> releasePosition, Vector3) override {
        ++drops;
        held = false;
        // Detached first, so the item no longer follows the hand, and then set at the release
        // point. It is switched on again because a grab may have hidden it. OnDrop comes last, so
        // listeners find the item free, placed and visible.
        Owner().SetParent({});
        Owner().SetPosition(releasePosition->Position());
        Owner().SetActive(true);
        OnDrop();
    }
    void Hide() override {}
    void Show() override {}

private:
    // The zero local position puts the item exactly on the hand. OnGrab is raised after the flag
    // and the parent are set, so a handler sees a held item; the callers decide about hiding only
    // after that.
    void Place(const Ref<Transform>& hand) {
        held = true;
        Owner().SetParent(hand);
        Owner().SetLocalPosition({});
        OnGrab();
    }
    bool held = false;
};

class TestConsumable final : public Component, public virtual IConsumable {
public:
    COMPONENT(TestConsumable, Component);

    bool Consumed() const override { return consumed; }
    void SetConsumed(bool value) override { consumed = value; }
    void Consume(bool deleteObject) override {
        // Consuming twice has no further effect. The flag is set before OnConsume is raised, so a
        // handler that calls Consume again returns here instead of looping.
        if (consumed)
            return;
        consumed = true;
        OnConsume();
        // Switching the interaction off makes a later Interact on the used item count as a
        // refusal. An item without an interaction is consumed all the same.
        if (const Ref<IInteractable> interactable = Find<IInteractable>())
            interactable->SetEnabled(false);
        if (deleteObject)
            Owner().SetActive(false);
    }

private:
    bool consumed = false;
};

/// A weapon that counts its recharges.
class TestWeapon final : public Component, public virtual IRechargable {
public:
    int recharges = 0;

    COMPONENT(TestWeapon, Component);

    void Empty() override {}
    // The three forms of Recharge count alike, one per call; the amount and the object passed are
    // ignored.
    void Recharge() override { ++recharges; }
    void Recharge(int) override { ++recharges; }
    void UnCharge(int) override {}
    void Recharge(Ref<SceneObject>, int) override { ++recharges; }
    void AddAmmo(int) override {}
};

/// A marker view that only remembers whether it is shown and how opaque.
class TestHud final : public Component, public virtual IHUD {
public:
    bool shown = false;
    int hides = 0;
    float opacity = 1;

    COMPONENT(TestHud, Component);

    void SetHighLight(bool) override {}
    Task<> Show(CancellationToken) override {
        shown = true;
        co_return;
    }
    // The longer forms drop their extra argument and go through the plain one, so `shown` and
    // `hides` are right whichever form is called.
    Task<> Show(float, CancellationToken token) override { return Show(token); }
    Task<> Show(Ref<IWindow>, CancellationToken token) override { return Show(token); }
    // Counts each call, even when the marker is already hidden, so `hides` may exceed the number
    // of showings.
    Task<> Hide(CancellationToken) override {
        shown = false;
        ++hides;
        co_return;
    }
    Task<> Hide(float, CancellationToken token) override { return Hide(token); }
    Ref<Image> Icon() const override { return {}; }
    void SetIcon(Ref<Image>) override {}
    Ref<Text> TextLabel() const override { return {}; }
    void SetTextLabel(Ref<Text>) override {}
    Ref<::Engine::Transform> Transform() const override { return Owner(); }
    void SetOpacity(float value) override { opacity = value; }
};

/// A level item with its selection, interaction, grab and consumption, and `extra` lines of components or keys.
inline std::string Item(const std::string& name, Vector3 position, const std::string& extra = "") {
    // Doubled braces come out as single ones, since Format reads {0} to {4} as its arguments: the
    // name "Key" gives itemName item_Key. `extra` is pasted at the start of a line, so it must
    // bring its own indentation, four spaces to add a component and two to add a key of the
    // object.
    return Format(R"(
- name: {0}
  layer: Items
  position: [{1}, {2}, {3}]
  components:
    - BoxCollider: {{size: 0.2}}
    - TestSelectable: {{itemName: item_{0}}}
    - TestInteractable
    - TestGrabbable: {{identifier: {0}}}
    - TestConsumable
{4})",
                  name, position.x, position.y, position.z, extra);
}

/// The stage that the player's test worlds share: the hands' preview and its marker, a floor at height 0 and the
/// player standing at the origin. The player comes last, so that a world may go on with lines of its own object.
inline constexpr std::string_view playerStage = R"(
- name: Preview
  components:
    - ItemsInteractorPreview: {hudTemplate: /Marker, checkCollisionLayer: all, opacityByDistance: [[0, 0.2], [1, 1]], defaultPreviewDistance: 3}
- name: Marker
  active: false
  components: [TestHud]
- name: Floor
  position: [0, -0.5, 0]
  components:
    - BoxCollider: {size: [60, 1, 60]}
- name: Start
  position: [0, 0.7, 0]
- name: Player
  template: player/player
  position: [0, 0.7, 0]
)";

/// A player standing on a floor, and the services around it.
class PlayerTest : public EngineTest {
protected:
    /// `level` holds the objects of the test; the floor is at height 0 and the player starts at the origin.
    /// `playerComponents` are added to the player's own object, as a list.
    void LoadLevel(const std::string& level, const std::string& playerComponents = "") {
        // The order of the pieces matters. The stage ends inside the player's entry, so "
        // components: " with its two spaces becomes a key of the player. `level` follows and has
        // to begin with entries of its own, or be empty.
        Load(R"(
- name: Bindings
  components:
    - PlayerTestBindings: {centre: /UI/Centre, canvas: /UI, player: /Player, preview: /Preview}
- name: UI
  components: [RectTransform, Canvas]
  children:
    - name: Centre
      components: [RectTransform]
)" + std::string(playerStage) +
             (playerComponents.empty() ? "" : "  components: " + playerComponents + "\n") + level);
        player = Get<Tolbarrows::Game::Player::Player>("/Player");
        controller = Get<CharacterController>("/Player");
        camera = At("/Player/Camera");
        // Kept as the concrete class, so that a test can write values straight into its maps.
        settings = Resolve<ISettings>().As<MemorySettings>();
    }

    /// Spawns at /Start and lets the player move and look, as the game's life start does.
    void StartLife() {
        // The spawn is awaited to its end before Free is called, so the controls are released on a
        // player already in place.
        Await(player->Spawn(At("/Start"), true, {}));
        player->Free();
        // Past the first run's posture change, which refuses another for 0.6 s.
        Run(0.6f);
    }

    /// Holds the stick for a while.
    void Hold(float horizontal, float vertical, float seconds) {
        // Move is called once and the input holds while time runs. StopMovement clears it, so the
        // player does not walk on into the next step of the test.
        player->PlayerMovement()->Move({horizontal, vertical});
        Run(seconds);
        player->PlayerMovement()->StopMovement();
    }

    // These references are empty until LoadLevel has run, so a test has to call it before anything
    // else in the fixture.
    Ref<Tolbarrows::Game::Player::Player> player;
    Ref<CharacterController> controller;
    Ref<SceneObject> camera;
    Ref<MemorySettings> settings;
};

} // namespace Testing
