/*
 * Builds a level in which cutscenes run against the real player, controls and UI while most
 * services around them do nothing. A test calls LoadWorld with its YAML; the CutsceneWorldBindings
 * installer in that scene then binds four of the scene's components and a set of stub services.
 * LoadWorld ends by resolving the cutscene manager into `manager`, which is not assigned before
 * that. Most stubs answer with fixed values, whereas CountingBrain and LivingEnemy on the Warden
 * keep state that a test can read back.
 */
#pragma once

#include "../app/null_services.h"
#include "../state/support/app_doubles.h"
#include "../ui/ui_test.h"

#include "app/api/factory.h"
#include "cutscenes/api/cutscenes.h"
#include "player/api/controls.h"
#include "player/api/player.h"
#include "state/events/checkable_events.h"
#include "ui/api/canvas_root.h"
#include "ui/api/view.h"

namespace Testing {

struct IdleBehaviour final : NullEnemyBehaviour {};

/// An enemy brain that counts how often it was stopped and started.
class CountingBrain final : public Component, public NullAI {
public:
    COMPONENT(CountingBrain, Component);
    // Both StartAI overloads raise this one count, so it does not tell whether a position was
    // given.
    int starts = 0;
    int stops = 0;
    // One object for each brain, made with it, so repeated calls of EnemyBehaviour() give the same
    // behaviour.
    Shared<IdleBehaviour> behaviour = MakeShared<IdleBehaviour>();

    Ref<Game::IA::Enemy::Behaviour::IEnemyBehaviour> EnemyBehaviour() const override { return behaviour; }
    Task<> StartAI(CancellationToken) override {
        ++starts;
        return {};
    }
    Task<> StartAI(Ref<IEnemyStatePosition>, CancellationToken) override {
        ++starts;
        return {};
    }
    void StopAI() override { ++stops; }
};

// An enemy whose life is a plain flag, true from the start, that a test may set directly or
// through SetIsAlive.
class LivingEnemy final : public Component, public NullKillable {
public:
    COMPONENT(LivingEnemy, Component);
    bool alive = true;
    bool IsAlive() const override { return alive; }
    void SetIsAlive(bool value) override { alive = value; }
};

// Drops the noises it is given and reports silent mode as off, whatever SetSilentMode was told.
class SilentNoise final : public Service, public virtual ::Tolbarrows::Game::Environment::Noise::INoiseManager {
public:
    bool SilentMode() const override { return false; }
    void SetSilentMode(bool) override {}
    void AddNoise(Vector3, ::Tolbarrows::Game::Environment::Noise::NoiseIntensity, float) override {}
    void AddNoise(Vector3, ::Tolbarrows::Game::Environment::Noise::NoiseIntensity) override {}
    void SetToSilence() override {}
};

// Discards the placement info; it is there so that the IAdsIVCallbacks binding below has a type to
// name.
class NoInterstitials final : public Service, public virtual IAdsIVCallbacks {
public:
    void SetCachePlacementInfo(AdCachePlacementInfo) override {}
};

class NoRewarded final : public Service, public virtual IAdsRVCallbacks {
public:
    void SetCachePlacementInfo(AdCachePlacementInfo) override {}
};

/// No rewarded advert is ever ready, so the player's trap gadget offers none.
class NoRewardedAdverts final : public Service, public virtual IAdsRVDisplayer {
public:
    std::string LastDisplayedPlacement() const override { return ""; }
    // The co_return makes this a coroutine that ends with false, so whoever awaits the advert
    // learns that none was shown.
    Task<bool> DisplayAd(std::string) override { co_return false; }
    Task<bool> DisplayAd(AdCachePlacementInfo) override { co_return false; }
    void BeforeDisplayAd(std::string) override {}
    bool CanDisplayAd(std::string) override { return false; }
};

class NoItems final : public Service, public NullItemsFacade {};
class NoProgress final : public Service, public NullGameProgressService {};
class NoPreview final : public Service, public NullItemsInteractorPreview {};

// Passes both ways of instantiating on to `container`, which DESCRIBE lists as a service of this
// class; nothing in the class assigns it.
class CopyingFactory final : public Service, public virtual ITolbarrowsFactory {
public:
    DESCRIBE(Service, SERVICE(container));
    Ref<Container> container;

    Ref<SceneObject> InstantiatePrefab(Ref<SceneObject> original) override { return container->Instantiate(original); }
    Ref<SceneObject> InstantiatePrefab(Ref<SceneObject> original, Ref<Transform> parent) override {
        return container->Instantiate(original, parent);
    }
};

/// The scene's own player, controls, UI root and cutscene manager as the game's services, and stand-ins for the
/// services of the sound and the items.
class CutsceneWorldBindings final : public Installer {
public:
    COMPONENT(CutsceneWorldBindings, Installer, FIELD(player), FIELD(controls), FIELD(canvasRoot), FIELD(cutscenes));
    // The four references are filled from the YAML in LoadWorld, where a path with `#` picks one
    // component of an object, as in /Player#Player.
    Ref<Component> player;
    Ref<Component> controls;
    Ref<Component> canvasRoot;
    Ref<Component> cutscenes;

    // The first four interfaces are bound to components that already stand in the scene, so a test
    // and the game work on the same instances. The others name a type to be made.
    void InstallBindings(Container& container) override {
        container.Bind<IPlayer>().FromInstance(player);
        container.Bind<::Tolbarrows::Game::Input::IGameInputControllerManager>().FromInstance(controls);
        container.Bind<::Tolbarrows::Views::ICanvasRoot>().FromInstance(canvasRoot);
        container.Bind<ICutsceneManager>().FromInstance(cutscenes);
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>();
        container.Bind<IAudioProvider>().To<RecordingAudio>();
        container.Bind<::Tolbarrows::Game::Environment::Noise::INoiseManager>().To<SilentNoise>();
        container.Bind<IItemsFacade>().To<NoItems>();
        container.Bind<IGameProgressService>().To<NoProgress>();
        container.Bind<IItemsInteractorPreview>().To<NoPreview>();
        container.Bind<ITolbarrowsFactory>().To<CopyingFactory>();
        container.Bind<IAdsIVCallbacks>().To<NoInterstitials>();
        container.Bind<IAdsRVCallbacks>().To<NoRewarded>();
        container.Bind<IAdsRVDisplayer>().To<NoRewardedAdverts>();
    }
};

/// A level with the real player, the game's controls with their skip button, a HUD with its message line and subtitles,
/// one enemy that hides during gameplay cutscenes, and the cutscenes that a test writes below /Cutscenes.
class CutsceneWorld : public UiTest {
protected:
    /// `cutscenes` are children of the manager's object and `names` the manager's list; without names the manager is
    /// the game's own template.
    void LoadWorld(const std::string& cutscenes, const std::string& names, const std::string& extraRoots = "") {
        // The first text lists what goes below /UI, the second the root objects that refer to it.
        // The last root, Cutscenes, is left open so that the code after the text can complete it.
        // With empty `names` the `cutscenes` text is not used at all; otherwise it follows
        // `children:` and needs the indentation of that list. `extraRoots` comes last and starts
        // again at the level of the roots.
        LoadUi(R"(
    - {name: Centre, components: [RectTransform, Image]}
    - {name: Hud, components: [RectTransform, Image]}
    - name: Message
      components: [RectTransform, CanvasGroup, {GameMessageView: {textMesh: Label, showTextTime: 30}}]
      children: [{name: Label, components: [RectTransform, Text]}]
    - name: Subtitles
      components: [RectTransform, CanvasGroup, {SubtitleView: {mainSubtitleMessageView: Main, secondarySubtitleMessageView: Secondary, topSubtitleMessageView: Top}}]
      children:
        - {name: Main, components: [RectTransform, CanvasGroup, {SubtitleMessageView: {textMesh: .}}, Text]}
        - {name: Secondary, components: [RectTransform, CanvasGroup, {SubtitleMessageView: {textMesh: .}}, Text]}
        - {name: Top, components: [RectTransform, CanvasGroup, {SubtitleMessageView: {textMesh: .}}, Text]}
)",
               R"(
- name: Root
  components:
    - {CanvasRoot: {canvas: /UI, centerPoint: /UI/Centre, hudsImage: /UI/Hud, gameViews: [/UI/Message, /UI/Subtitles]}}
- name: Bindings
  components:
    - {CutsceneWorldBindings: {player: /Player#Player, controls: /Controls#GameInputControllerManager, canvasRoot: /Root#CanvasRoot, cutscenes: /Cutscenes#CutsceneManager}}
- {name: Controls, template: controls/controls}
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [40, 1, 40]}}]
- name: Player
  template: player/player
  position: [0, 0.7, 0]
- name: Enemies
  components: [{EnemiesStarter: {enemiesAIsObjects: [/Warden]}}]
- name: Warden
  position: [0, 0, 6]
  components: [DisableOnCutscenes, CountingBrain, LivingEnemy]
- name: Cutscenes
)" +
                   (names.empty()
                        ? std::string("  template: cutscenes/cutscene_manager\n")
                        : "  components: [{CutsceneManager: {cutscenes: " + names + "}}]\n  children:\n" + cutscenes) +
                   extraRoots);
        // Must follow LoadUi, which loads the scene with the bindings. The result is the manager
        // on /Cutscenes, whether it came from the template or from `names`.
        manager = Resolve<ICutsceneManager>();
    }

    Ref<ICutsceneManager> manager;
};

} // namespace Testing
