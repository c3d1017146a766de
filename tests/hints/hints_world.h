/*
 * Builds the scene that the hint book's tests share, together with the doubles it leans on.
 * LoadBook publishes the book's data, loads the canvas scene with HintDoubles as an installer and
 * keeps the save and settings it resolves. LoadSave then delivers the stored values and runs the
 * scene until the book is set up, after which a test can open the book, tap covers and look at
 * pages. The doubles are reached through the container, so a test can change an advert's answer or
 * count the requests.
 */
#pragma once

#include "state/support/app_doubles.h"
#include "state/support/state_test.h"
#include "ui/ui_test.h"

#include "ads/api/ads.h"
#include "app/services/cancellation.h"
#include "hints/api/hints.h"
#include "state/api/save_load.h"
#include "state/settings/settings.h"
#include "state/settings/settings_persistence.h"
#include "ui/api/canvas_root.h"
#include "ui/api/view.h"

#include <map>

namespace Testing {

/// The house advert as the hint book sees it: each request is recorded, and it rewards while `reward` is set.
class HouseAdvertDouble final : public Service, public virtual Monetization::Ads::IAdsRVDisplayer {
public:
    // Read after the advert's wait, so a test can still change the answer while the advert is
    // running.
    bool reward = true;
    // Answers CanDisplayAd for any placement. DisplayAd does not look at it, so a request made
    // while it is false is still recorded and answered.
    bool loaded = true;
    std::vector<Monetization::Ads::AdCachePlacementInfo> requests;

    std::string LastDisplayedPlacement() const override { return ""; }
    // Wraps the name in a placement record, so both overloads end up in `requests`. The record's
    // other fields keep their defaults.
    Task<bool> DisplayAd(std::string placement) override {
        Monetization::Ads::AdCachePlacementInfo info;
        info.placementName = placement;
        return DisplayAd(info);
    }
    Task<bool> DisplayAd(Monetization::Ads::AdCachePlacementInfo info) override {
        // Recorded ahead of the wait, so a test can see the request before the advert has
        // answered.
        requests.push_back(info);
        // A few seconds of advert before the answer.
        co_await Wait::RealSeconds(2);
        co_return reward;
    }
    void BeforeDisplayAd(std::string) override {}
    bool CanDisplayAd(std::string) override { return loaded; }
};

/// The player preferences' key/value store, with the book's older entry when a test puts one there.
class PreferencesDouble final : public Service,
                                public virtual ISaveLoadService,
                                public virtual ILoadService,
                                public virtual ISaveService {
public:
    // Only strings are kept. Writes of ints, bools and floats are dropped, and reading them gives
    // 0 or false whatever was saved.
    std::map<std::string, std::string> strings;

    // Loader and saver are this same object, so a string saved through one is read back through
    // the other. The getters are const but hand out a mutable service, hence the cast.
    Ref<ILoadService> LoadService() const override { return const_cast<PreferencesDouble*>(this); }
    Ref<ISaveService> SaveService() const override { return const_cast<PreferencesDouble*>(this); }
    bool HasKey(std::string key) override { return strings.contains(key); }
    int LoadIntProperty(std::string) override { return 0; }
    // The key is checked first because operator[] would insert an entry for an unknown key, and
    // HasKey would then answer true for it.
    std::string LoadStringProperty(std::string key) override { return strings.contains(key) ? strings[key] : ""; }
    bool LoadBoolProperty(std::string) override { return false; }
    float LoadFloatProperty(std::string) override { return 0; }
    void DeleteKey(std::string key) override { strings.erase(key); }
    void SaveStringProperty(std::string key, std::string value) override { strings[key] = value; }
    void SaveIntProperty(std::string, int) override {}
    void SaveBoolProperty(std::string, bool) override {}
    void SaveFloatProperty(std::string, float) override {}
};

/// The hint book's neighbours; the settings, the mediator and the canvas root are the scene's own.
class HintDoubles final : public Installer {
    // LoadBook's scene text fills these three. The objects must already carry the components
    // looked up below when the bindings are installed.
    Ref<SceneObject> settings;
    Ref<SceneObject> mediator;
    Ref<SceneObject> canvasRoot;

public:
    COMPONENT(HintDoubles, Installer, FIELD(settings), FIELD(mediator), FIELD(canvasRoot));

    void InstallBindings(Container& container) override {
        // One Settings component stands behind both interfaces, so what is set through one is what
        // the other works on.
        container.Bind<ISettings, IPersistentDataSaver>().FromInstance(settings->Find<Settings>());
        container.Bind<Game::Hints::IHintsMediator>().FromInstance(mediator->Find<Game::Hints::IHintsMediator>());
        container.Bind<::Tolbarrows::Views::ICanvasRoot>().FromInstance(
            canvasRoot->Find<::Tolbarrows::Views::ICanvasRoot>());
        // From here on the container makes the objects from their types, as no test scene has to
        // supply them.
        container.Bind<IPauseController>().To<PauseDouble>();
        container.Bind<IGameRestarter>().To<GameRestarterDouble>();
        container.Bind<ICancellationTokenProvider>().To<TokenProviderDouble>();
        container.Bind<ITimeAdapter>().To<TimeAdapterDouble>();
        container.Bind<ILocalizationService>().To<LocalizationDouble>();
        container.Bind<IAudioProvider>().To<RecordingAudio>();
        container.Bind<Monetization::Ads::IAdsRVDisplayer>().To<HouseAdvertDouble>();
        container.Bind<ISaveLoadService>().To<PreferencesDouble>();
        container.Bind<ITolbarrowsFactory>().To<FactoryDI>();
    }
};

/// The book that the book's tests read: three places, four items and three puzzles, two of them with a power-up.
inline const char* const manorBook = R"(
Cellar: {type: SpawnLocationDataAsset, locationName: place_cellar, icon: ui/lamp.png}
Kitchen: {type: SpawnLocationDataAsset, locationName: place_kitchen, icon: ui/tin_can.png}
Garden: {type: SpawnLocationDataAsset, locationName: place_garden, icon: ui/valve_wheel.png}
Crowbar:
  type: ItemDataAsset
  itemName: item_crowbar
  itemDescription: item_crowbar_dsc
  icon: ui/crowbar.png
  locations: [{locationAsset: data/manor_hints#Kitchen}]
Fuse:
  type: ItemDataAsset
  itemName: item_fuse
  itemDescription: item_fuse_dsc
  icon: ui/fuse.png
  hasCheats: true
  locations: [{locationAsset: data/manor_hints#Cellar}, {locationAsset: data/manor_hints#Kitchen}]
BoltCutters:
  type: ItemDataAsset
  itemName: item_bolt_cutters
  itemDescription: item_bolt_cutters_dsc
  icon: ui/bolt_cutters.png
  hasCheats: true
  locations: [{locationAsset: data/manor_hints#Garden}]
CrankHandle:
  type: ItemDataAsset
  itemName: item_crank_handle
  itemDescription: item_crank_handle_dsc
  icon: ui/crank_handle.png
  locations: [{locationAsset: data/manor_hints#Cellar}]
FuseBox:
  type: PuzleDataAsset
  puzleName: puzzle_fuse_box
  puzleDescription: puzzle_fuse_box_dsc
  icon: ui/lamp_off.png
  hasCheats: true
  locations: [data/manor_hints#Cellar]
  items: [data/manor_hints#Fuse]
CellarGate:
  type: PuzleDataAsset
  puzleName: puzzle_cellar_gate
  puzleDescription: puzzle_cellar_gate_dsc
  icon: ui/gate.png
  hasCheats: true
  locations: [data/manor_hints#Cellar]
  items: [data/manor_hints#BoltCutters]
  puzles: [data/manor_hints#FuseBox]
Well:
  type: PuzleDataAsset
  puzleName: puzzle_well
  puzleDescription: puzzle_well_dsc
  icon: ui/crank.png
  locations: [data/manor_hints#Garden]
  items: [data/manor_hints#CrankHandle]
Book:
  type: HintsDataAsset
  puzles:
    - {puzleData: data/manor_hints#CellarGate}
    - {puzleData: data/manor_hints#FuseBox}
    - {puzleData: data/manor_hints#Well}
  items:
    - {itemData: data/manor_hints#Crowbar}
    - {itemData: data/manor_hints#Fuse}
    - {itemData: data/manor_hints#BoltCutters}
    - {itemData: data/manor_hints#CrankHandle}
)";

/// The authored hint book on a canvas, with its message popup, the hints services, the real settings registry with
/// its save listener, and the local save in memory. Nothing is read until `LoadSave`, as in the game.
class HintsWorld : public CanvasTest {
protected:
    // LoadBook sets both references. LoadSave and SavedText dereference them, so neither can be
    // called before it.
    Ref<MemorySave> save;
    Ref<Settings> settings;

    // `data` goes unquoted into the mediator's `source`, and `more` is appended as further root
    // entries, so its list items must start at the first column.
    void LoadBook(const std::string& data = "data/manor_hints#Book", const std::string& more = "") {
        // Provided before the scene that refers to it is loaded. Tests pick rows by index, so the
        // order of the book's lists matters: Well is third among the puzzles and is read as
        // Child(2).
        Content::Provide("data/manor_hints.yaml", manorBook);
        Load(std::string(installers) + R"(
- name: Services
  components: [{HintDoubles: {settings: /Settings, mediator: /Hints, canvasRoot: /UI}}]
- name: Settings
  components:
    - Settings:
        intLabelProperties: [{label: Language}, {label: GraphicsQuality}]
        floatLabelProperties: [{label: Music}, {label: Sound}, {label: JoystickSize, defaultValue: 1}]
        stringLabelProperties: [{label: HintsData, defaultValue: ""}]
    - {SettingsSaveListener: {parent: {parentName: Settings}}}
- name: Hints
  components: [HintDataSaveLoadService, {HintsMediator: {saveLoadService: ., source: )" +
             data + R"(}}, HintsService]
- name: UI
  components: [Canvas, {CanvasRoot: {canvas: ., gameViews: [HintsBook, Message]}}]
  children:
    - {template: ui/menus/hints_book, name: HintsBook}
    - {template: ui/popups/message, name: Message}
)" + more);
        save = Resolve<ILocalDataLoader>().As<MemorySave>();
        settings = Get<Settings>("/Settings");
    }

    /// The local save's load, which the mediator waits for; then the book's set-up 100 ms later.
    void LoadSave(const std::map<std::string, LocalDataValue>& stored = {}) {
        // Replaces the whole store rather than merging into it, so without an argument the load
        // runs over an empty save.
        save->stored = stored;
        save->LoadLocalData();
        // 0.3 s leaves about 200 ms to spare after the 100 ms delay.
        Run(0.3f);
    }

    Ref<Game::Hints::IHintsUIView> Book() { return Get<Game::Hints::IHintsUIView>("/UI/HintsBook"); }
    // Returns the task without awaiting it, after half a second of frames, so the caller can act
    // on the open book. The task may still be pending then; a caller with no use for its end hands
    // it to Detach.
    Task<> Open() {
        Task<> open = Get<Game::Hints::IHintsService>("/Hints")->OpenHintsView(CancellationToken{});
        Run(0.5f);
        return open;
    }
    // The label must match the one declared under `stringLabelProperties` in LoadBook.
    std::string SavedText() { return settings->GetStringProperty("HintsData"); }
    // The cast is to a reference, so binding another displayer in HintDoubles makes this throw
    // std::bad_cast instead of giving null.
    HouseAdvertDouble& Adverts() {
        return dynamic_cast<HouseAdvertDouble&>(*Resolve<Monetization::Ads::IAdsRVDisplayer>());
    }
    RecordingAudio& Audio() { return dynamic_cast<RecordingAudio&>(*Resolve<IAudioProvider>()); }
    // Takes the parents into account: a page that is active itself but sits under an inactive
    // panel counts as inactive.
    bool Active(const std::string& path) { return At(path)->ActiveInHierarchy(); }
    /// Taps an unlock cover and lets the advert run to its answer.
    void Unlock(const std::string& part) {
        // `part` is the path of the cover's parent, without a trailing slash, since "/Unlock" is
        // added here.
        Tap(CentreOf(part + "/Unlock"));
        // The advert double answers after 2 s, which leaves 0.2 s for the result to be applied. A
        // longer wait there needs a longer run here.
        Run(2.2f);
    }
};

} // namespace Testing
