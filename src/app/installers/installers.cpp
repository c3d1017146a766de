// The composition roots. Which installer sits in which context, and which template each field holds, is scene data.

#include "ai/api/zones.h"
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/connectivity.h"
#include "app/api/factory.h"
#include "app/api/game_module.h"
#include "app/api/localization.h"
#include "app/api/logger.h"
#include "app/api/sprites.h"
#include "app/api/time_adapter.h"
#include "app/services/cancellation.h"
#include "app/services/time_adapter.h"
#include "app/session/pause.h"
#include "app/session/scene_loader_service.h"
#include "cutscenes/api/cutscenes.h"
#include "environment/api/noise.h"
#include "hints/api/hint_save.h"
#include "hints/api/hints.h"
#include "interaction/api/collisions.h"
#include "interaction/codes/passwords.h"
#include "player/api/chase.h"
#include "player/api/controls.h"
#include "player/api/hands.h"
#include "puzzles/api/items_facade.h"
#include "puzzles/api/pools.h"
#include "state/api/economy.h"
#include "state/api/progression.h"
#include "state/api/save_load.h"
#include "state/api/settings.h"
#include "state/events/checkable_events.h"
#include "state/settings/settings.h"
#include "ui/api/canvas_root.h"
#include "ui/api/menus.h"
#include "ui/api/transition.h"

// Not yet bound here, for want of their classes: both checkable-event registries and the typed
// ones (the text-typed one among them), the plain settings registry, the factory, the token provider and the plain time
// adapter.

namespace Tolbarrows::Core::Installers {

/// Both registries of flags, eager, and the typed ones on request. The text-typed one is for the components that
/// inject it.
void BindCheckableEvents(Container& container) {
    // Made as soon as the container is built, not at the first request, so both registries are
    // there before any component asks for them.
    container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>().Eager();
    container.Bind<IPersistentCheckableEventsProvider>().To<PersistentCheckableEventsProvider>().Eager();
    // The value type is part of the interface, so each type is a binding of its own: a component
    // that asks for the int registry is not served by the float one. A further type needs its own
    // line here.
    container.Bind<ICheckableTypedEventsProvider<int>>().To<CheckableTypedEventsProvider<int>>();
    container.Bind<ICheckableTypedEventsProvider<float>>().To<CheckableTypedEventsProvider<float>>();
    container.Bind<ICheckableTypedEventsProvider<bool>>().To<CheckableTypedEventsProvider<bool>>();
    container.Bind<ICheckableTypedEventsProvider<Ref<SceneObject>>>()
        .To<CheckableTypedEventsProvider<Ref<SceneObject>>>();
    container.Bind<ICheckableTypedEventsProvider<Ref<IAssetData>>>()
        .To<CheckableTypedEventsProvider<Ref<IAssetData>>>();
    container.Bind<ICheckableTypedEventsProvider<std::string>>().To<CheckableTypedEventsProvider<std::string>>();
}

/// Binds, or with `replace` rebinds, an interface eagerly to a copy of the template.
template <class Interface>
void Eagerly(Container& container, bool replace, const Ref<SceneObject>& original) {
    (replace ? container.Rebind<Interface>() : container.Bind<Interface>()).FromTemplate(original).Eager();
}

} // namespace Tolbarrows::Core::Installers

namespace Crewmoor::Config {

// Most services are copies of the templates held in the module's fields, made on request unless
// marked Eager. The factory, the token provider and the time adapter are not among them;
// GameModuleBase and GameModuleUtils bind those, so a context that relies on them needs one of the
// two.
void GameModule::InstallBindings(Container& container) {
    container.Bind<ISaveLoadService>().FromTemplate(saveLoadService);
    container.Bind<IPlayer>().FromTemplate(player);
    container.Bind<ILocalizationService>().FromTemplate(localizationService);
    container.Bind<IAudioProvider>().FromTemplate(audioProvider);
    container.Bind<IMusicController>().FromTemplate(musicController);
    container.Bind<IItemsFacade>().FromTemplate(itemsService);
    container.Bind<IHintsMediator>().FromTemplate(hintsMediator);
    container.Bind<IGameInputControllerManager>().FromTemplate(gameInputControllerManager);
    container.Bind<IZonesDataProvider>().FromTemplate(zonesDataProvider);
    container.Bind<ILocationsManager>().FromTemplate(locationsManager);
    container.Bind<INoiseManager>().FromTemplate(noiseManager);
    container.Bind<IGameRestarter>().FromTemplate(gameRestarter);
    container.Bind<IHintsService>().FromTemplate(hintsService);
    container.Bind<IInAppReviewManager>().FromTemplate(inAppReviewManager);
    container.Bind<IPlayerChaseDetector>().FromTemplate(chaseAudioBehaviour);
    container.Bind<IItemsInteractorPreview>().FromTemplate(itemsInteractorPreview);
    container.Bind<IGameProgressService>().FromTemplate(gameProgressService);
    container.Bind<ICutsceneManager>().FromTemplate(cutsceneManager);
    // A plain class with no template, as are the pause controller and the passwords below, so
    // nothing about these three is set in the module's fields.
    container.Bind<ISceneLoaderService>().To<SceneLoaderService>().Eager();
    container.Bind<IPauseController>().To<PauseViewController>();
    BindCheckableEvents(container);
    container.Bind<IPasswordsProvider>().To<PasswordsProvider>().Eager();
    // Eager, so the settings exist from the start, whether or not a component has asked for them.
    container.Bind<ISettings>().FromTemplate(settings).Eager();
    container.Bind<IHintsManager>().FromTemplate(hintsManager);
}

/// A context without the gameplay services: the reduced settings and the time-scale-only pause.
class MainModule final : public Installer {
    Ref<SceneObject> settings;
    Ref<SceneObject> localizationService;

public:
    COMPONENT(MainModule, Installer, FIELD(settings), FIELD(localizationService));

    // Localization is eager here, while GameModule and GameModuleBase leave it to the first
    // request.
    void InstallBindings(Container& container) override {
        container.Bind<ISettings>().FromTemplate(settings).Eager();
        // The same interface as in the gameplay modules, but another class: those bind
        // PauseViewController.
        container.Bind<IPauseController>().To<PauseController>();
        container.Bind<ILocalizationService>().FromTemplate(localizationService).Eager();
    }
};

/// The user interface's root and the screens the session reaches by interface.
class UIModule final : public Installer {
    Ref<SceneObject> canvasRoot;
    Ref<SceneObject> mainMenu;
    Ref<SceneObject> playMenu;
    Ref<SceneObject> transitionView;

public:
    COMPONENT(UIModule, Installer, FIELD(canvasRoot), FIELD(mainMenu), FIELD(playMenu), FIELD(transitionView),
              OPERATION(Rebind));

    // The first pass uses Bind and Rebind() uses the container's Rebind, both through the one list
    // in Bindings, so they cannot drift apart.
    void InstallBindings(Container& container) override { Bindings(container, false); }
    /// The same bindings again, in place of the first.
    void Rebind() { Bindings(*Owner().GetScene()->Context(), true); }

private:
    // A screen added here is covered by both the installation and the later rebinding. With
    // `replace` true each interface is bound anew to a fresh copy of its template, so references
    // taken before that may still point to the earlier one.
    void Bindings(Container& container, bool replace) {
        Eagerly<ICanvasRoot>(container, replace, canvasRoot);
        Eagerly<IMainMenu>(container, replace, mainMenu);
        Eagerly<IPlayMenu>(container, replace, playMenu);
        Eagerly<ISceneTransitionView>(container, replace, transitionView);
    }
};

} // namespace Crewmoor::Config

namespace Tolbarrows::Core::Installers {

/// The reusable gameplay installer.
class GameModuleBase final : public Installer {
    Ref<SceneObject> noiseManager;
    Ref<SceneObject> localizationService;
    Ref<SceneObject> player;
    Ref<SceneObject> audioProvider;
    Ref<SceneObject> musicController;
    Ref<SceneObject> gameInputControllerManager;
    Ref<SceneObject> gameRestarter;
    Ref<SceneObject> itemsInteractorPreview;
    /// The testers' tool; it is not bound.
    Ref<SceneObject> qaTool;

public:
    COMPONENT(GameModuleBase, Installer, FIELD(noiseManager), FIELD(localizationService), FIELD(player),
              FIELD(audioProvider), FIELD(musicController), FIELD(gameInputControllerManager), FIELD(gameRestarter),
              FIELD(itemsInteractorPreview), FIELD(qaTool));

    // Covers the player, sound, input and session services. Items, zones, locations, hints and
    // cutscenes are not bound here; a context that needs them takes them from other installers,
    // such as GameModuleItemSpawner for items or GameModuleAI for zones.
    void InstallBindings(Container& container) override {
        container.Bind<INoiseManager>().FromTemplate(noiseManager);
        container.Bind<ILocalizationService>().FromTemplate(localizationService);
        container.Bind<IPlayer>().FromTemplate(player);
        container.Bind<IAudioProvider>().FromTemplate(audioProvider);
        container.Bind<IMusicController>().FromTemplate(musicController);
        container.Bind<IGameInputControllerManager>().FromTemplate(gameInputControllerManager);
        container.Bind<IGameRestarter>().FromTemplate(gameRestarter);
        container.Bind<IItemsInteractorPreview>().FromTemplate(itemsInteractorPreview);
        // GameModuleUtils binds this interface and the next two as well, with a template for the
        // time adapter in place of BasicTimeAdapter. A context that holds both installers gets two
        // bindings for each of the three.
        container.Bind<ITolbarrowsFactory>().To<FactoryDI>();
        container.Bind<ICancellationTokenProvider>().To<MainCancellationTokenProvider>();
        container.Bind<ITimeAdapter>().To<BasicTimeAdapter>();
        container.Bind<ISceneLoaderService>().To<SceneLoaderService>().Eager();
        // Built as a new component rather than copied from a template, so there is no field for it
        // in this module. It is also made on request, unlike the eager settings of GameModule and
        // MainModule.
        container.Bind<ISettings>().ToNewComponent<Settings>();
        container.Bind<IPauseController>().To<PauseViewController>();
        // Uses the same helper as GameModule, so both offer the same set of registries.
        BindCheckableEvents(container);
        container.Bind<IPasswordsProvider>().To<PasswordsProvider>().Eager();
    }
};

// Adds the zones to a context whose other installers leave them out, as GameModuleBase does.
class GameModuleAI final : public Installer {
    Ref<SceneObject> zonesDataProvider;

public:
    COMPONENT(GameModuleAI, Installer, FIELD(zonesDataProvider));

    void InstallBindings(Container& container) override {
        container.Bind<IZonesDataProvider>().FromTemplate(zonesDataProvider);
    }
};

// Adds the items in the same way. The overlay's item spawner and item places page both ask for
// this interface.
class GameModuleItemSpawner final : public Installer {
    Ref<SceneObject> itemsService;

public:
    COMPONENT(GameModuleItemSpawner, Installer, FIELD(itemsService));

    void InstallBindings(Container& container) override { container.Bind<IItemsFacade>().FromTemplate(itemsService); }
};

/// A level's pickups: its pools and the factory that finds their templates, which live in the level itself.
class GameModuleCollectables final : public Installer {
    // Refers to an object of the level itself, not to a template as in the other modules.
    Ref<ICollectablesFactory> collectablesFactory;
    Ref<IPoolService> poolService;

public:
    COMPONENT(GameModuleCollectables, Installer, FIELD(collectablesFactory), FIELD(poolService));

    // FromInstance hands out the very object that the field names, with no copy made. Either field
    // may be left empty, and its interface then stays unbound by this module, so a level without
    // pickups needs neither.
    void InstallBindings(Container& container) override {
        if (collectablesFactory)
            container.Bind<ICollectablesFactory>().FromInstance(collectablesFactory);
        if (poolService)
            container.Bind<IPoolService>().FromInstance(poolService);
    }
};

// The smaller form of UIModule: the canvas root and the transition view, without the main menu and
// the play menu.
class UIModuleBase final : public Installer {
    Ref<SceneObject> canvasRoot;
    Ref<SceneObject> transitionView;

public:
    COMPONENT(UIModuleBase, Installer, FIELD(canvasRoot), FIELD(transitionView), OPERATION(Rebind));

    void InstallBindings(Container& container) override { Bindings(container, false); }
    /// The same bindings again, in place of the first.
    void Rebind() { Bindings(*Owner().GetScene()->Context(), true); }

private:
    // Serves the first installation and Rebind alike, so a screen added here is covered by both.
    void Bindings(Container& container, bool replace) {
        Eagerly<ICanvasRoot>(container, replace, canvasRoot);
        Eagerly<ISceneTransitionView>(container, replace, transitionView);
    }
};

/// The utilities: the logger, the connectivity checker and the time adapter.
class GameModuleUtils final : public Installer {
    Ref<SceneObject> tolbarrowsLogger;
    Ref<SceneObject> connectivityChecker;
    Ref<SceneObject> timeAdapter;

public:
    COMPONENT(GameModuleUtils, Installer, FIELD(tolbarrowsLogger), FIELD(connectivityChecker), FIELD(timeAdapter));

    // The three services with templates are made when the container is built; the factory and the
    // token provider wait for the first request.
    void InstallBindings(Container& container) override {
        container.Bind<IQLogger>().FromTemplate(tolbarrowsLogger).Eager();
        container.Bind<IConnectivityChecker>().FromTemplate(connectivityChecker).Eager();
        container.Bind<ITolbarrowsFactory>().To<FactoryDI>();
        container.Bind<ICancellationTokenProvider>().To<MainCancellationTokenProvider>();
        container.Bind<ITimeAdapter>().FromTemplate(timeAdapter).Eager();
    }
};

/// The currencies, one economy made from its template when the container is built, so that their save listeners
/// hear the first load.
class GameModuleEconomy final : public Installer {
    Ref<SceneObject> economy;

public:
    COMPONENT(GameModuleEconomy, Installer, FIELD(economy));

    void InstallBindings(Container& container) override { container.Bind<IEconomy>().FromTemplate(economy).Eager(); }
};

/// The pictures that code asks for by name, such as the route medals.
class GameModuleSprites final : public Installer {
    Ref<SceneObject> spriteProvider;

public:
    COMPONENT(GameModuleSprites, Installer, FIELD(spriteProvider));

    // Not eager: the provider is made when a component first asks for a picture source.
    void InstallBindings(Container& container) override {
        container.Bind<ISpriteProvider>().FromTemplate(spriteProvider);
    }
};

/// Answers location 1 for every position.
class BasicLocationsManager final : public Service, public virtual ILocationsManager {
public:
    // The position is not looked at, so code that compares locations never sees a change in a test
    // scene.
    Location GetLocationFromPosition(Vector3) override { return Location::Initial; }
};

// Throws std::logic_error with the name given, for example "BasicCutsceneManager.IsPlaying is not
// implemented". Being [[noreturn]], it lets the methods below that have a result end without a
// return statement.
[[noreturn]] void NotImplemented(const char* what) {
    throw std::logic_error(std::string(what) + " is not implemented");
}

/// A test scene's cutscene manager, which plays nothing.
class BasicCutsceneManager final : public Service, public virtual ICutsceneManager {
public:
    // Questions throw as well as commands: opening the overlay's cutscene page with this manager
    // bound ends in the exception, since the page asks for the list.
    List<Ref<ICutscene>> Cutscenes() const override { NotImplemented("BasicCutsceneManager.Cutscenes"); }
    // With no co_await or co_return in its body this is an ordinary function, not a coroutine, so
    // it throws at the call itself and not when the task is awaited.
    Task<> PlayCutscene(std::string, float, bool, bool, CancellationToken) override {
        NotImplemented("BasicCutsceneManager.PlayCutscene");
    }
    bool IsPlaying() const override { NotImplemented("BasicCutsceneManager.IsPlaying"); }
    void StopCutscene(std::string) override { NotImplemented("BasicCutsceneManager.StopCutscene"); }
    void StopCutscene(Ref<ICutscene>) override { NotImplemented("BasicCutsceneManager.StopCutscene"); }
    void StopCutscenes() override { NotImplemented("BasicCutsceneManager.StopCutscenes"); }
    Task<> PlayCutscene(Ref<ICutscene>, float, bool, bool, CancellationToken) override {
        NotImplemented("BasicCutsceneManager.PlayCutscene");
    }
    std::string LastCutscenePlayedName() const override {
        NotImplemented("BasicCutsceneManager.LastCutscenePlayedName");
    }
};

// Exists so that components that inject the hints service can be built in a test scene; opening
// the view throws at the call.
class BasicHintsService final : public Service, public virtual IHintsService {
public:
    Task<> OpenHintsView(CancellationToken) override { NotImplemented("BasicHintsService.OpenHintsView"); }
};

/// For test scenes: three stand-ins that a level played alone does without.
class TestGameModule final : public Installer {
public:
    COMPONENT(TestGameModule, Installer);

    // Binding is enough for components that merely inject these interfaces. The locations manager
    // gives an answer, while the first call to the cutscene manager or the hints service throws,
    // which shows that the scene needs the real one.
    void InstallBindings(Container& container) override {
        container.Bind<ILocationsManager>().To<BasicLocationsManager>();
        container.Bind<ICutsceneManager>().To<BasicCutsceneManager>();
        container.Bind<IHintsService>().To<BasicHintsService>();
    }
};

} // namespace Tolbarrows::Core::Installers
