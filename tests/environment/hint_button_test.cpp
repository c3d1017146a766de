/*
 * Checks the button that offers a puzzle hint inside a trigger zone: entering shows it with one of
 * two icons, and a tap either shows the hint text or first asks for a rewarded advert. Doubles
 * replace the controls, the adverts and the hint book; HintZoneInstaller binds them and the
 * fixture resolves them back as their concrete types. A tap leads to an advert request, the test's
 * answer decides whether the saved record is unlocked, and the outcome is read from the icon and
 * the message line. Answers need a frame or two before their effect is checked.
 */
#include "ads/api/ads.h"
#include "app/session/pause.h"
#include "environment/api/triggers.h"
#include "hints/api/hint_save.h"
#include "platform/canvas/text.h"
#include "player/api/controls.h"
#include "player/api/input_views.h"
#include "support/level_world.h"
#include "ui/api/canvas_root.h"

namespace Testing {

/// The hint button of the controls: its icon, whether it shows, and a tap from the test.
class HintButtonDouble final : public Service, public virtual IGameInputView {
public:
    // The last icon passed to ChangeIcon; null until the zone has set one, which IconName has to
    // allow for.
    Ref<Sprite> icon;
    bool shown = false;

    void SetHighLight(bool) override {}
    Task<> Show(CancellationToken) override { return Showing(true); }
    Task<> Show(float, CancellationToken) override { return Showing(true); }
    Task<> Show(Ref<IWindow>, CancellationToken) override { return Showing(true); }
    Task<> Hide(CancellationToken) override { return Showing(false); }
    Task<> Hide(float, CancellationToken) override { return Showing(false); }
    Ref<::Engine::Transform> Transform() const override { return {}; }
    bool Visible() const override { return shown; }
    bool InteractOnPress() const override { return false; }
    void SetInteractOnPress(bool) override {}
    BidimensionalInput Input() const override { return {}; }
    void SetInput(BidimensionalInput) override {}
    void ChangeIcon(Ref<Sprite> value) override { icon = value; }
    void ChangeText(std::string) override {}
    // Raises the action event directly, whether or not the button is shown. This lets a test tap
    // the button even after the zone has hidden it.
    void ForceAction() override { OnActionBegin(); }
    void CanInteract(bool) override {}

private:
    Task<> Showing(bool value) {
        // The flag changes before the call returns, so a test can read it without running a frame.
        // The empty task stands for a show or hide with nothing to wait for.
        shown = value;
        return {};
    }
};

/// A control set that has only the hint button.
class HintControlsDouble final : public Service,
                                 public NullGameInputControllerManager,
                                 public virtual IGameInputController {
public:
    // Owned here; HintInputView and the fixture refer to this same button, so a tap from the test
    // reaches the handler that the zone subscribed.
    Shared<HintButtonDouble> button = MakeShared<HintButtonDouble>();

    // The double is both the manager and the controller it hands out, so one binding covers both
    // roles. The const_cast is needed because a const getter has to return a reference to a
    // mutable object.
    Ref<IGameInputController> GameInputController() const override { return const_cast<HintControlsDouble*>(this); }
    Ref<IWindow> ControllerView() const override { return {}; }
    Ref<IGameMovementInputView> MovementInput() const override { return {}; }
    Ref<IGameLookInputView> LookInput() const override { return {}; }
    Ref<IGameInputView> InteractInputView() const override { return {}; }
    Ref<IGameInputView> DropItemInputView() const override { return {}; }
    Ref<IGameInputView> ShootWeaponInputView() const override { return {}; }
    Ref<IGameInputView> RewardedVideoAdView() const override { return {}; }
    Ref<IGameInputView> ActionButtonInputView() const override { return {}; }
    Ref<IGameInputView> HintInputView() const override { return button.Get(); }
    Ref<IGameInputView> StandUpInputView() const override { return {}; }
    Ref<IGameInputView> BendDownInputView() const override { return {}; }
    Ref<IGameInputView> HidingPlaceInputView() const override { return {}; }
    Ref<IGameInputView> ExitHidingPlaceInputView() const override { return {}; }
    Ref<IGameInputView> PauseGameInputView() const override { return {}; }
    Ref<IGameInputView> OpenHintsInputButton() const override { return {}; }
    Ref<IGameInputView> TrapInputView() const override { return {}; }
    Ref<IGameInputView> CheaterInputView() const override { return {}; }
    Ref<IItemInfoView> ItemInfoView() const override { return {}; }
    List<Ref<View>> InputViews() const override { return {}; }
    using NullGameInputControllerManager::Hide;
    using NullGameInputControllerManager::Show;
};

/// Rewarded adverts whose answer the test gives, one request at a time.
class RewardedAdsDouble final : public Service, public virtual IAdsRVDisplayer {
public:
    // One entry for each placement request, in order; the tests use its size to count adverts.
    std::vector<AdCachePlacementInfo> asked;
    // Renewed by each request, so a test can answer only the latest one, and only after the tap
    // that asked for it.
    CompletionSource<bool> answer;

    std::string LastDisplayedPlacement() const override { return {}; }
    // This overload declines at once and leaves no entry in asked, so only requests made with a
    // full placement are counted.
    Task<bool> DisplayAd(std::string) override { co_return false; }
    Task<bool> DisplayAd(AdCachePlacementInfo placement) override {
        // Both steps come before the wait, so a test can read asked and give its answer straight
        // after the tap. Without a new source, the second request would find the first one's
        // answer already set and would never wait for its own.
        asked.push_back(placement);
        answer = {};
        co_return co_await answer;
    }
    void BeforeDisplayAd(std::string) override {}
    bool CanDisplayAd(std::string) override { return true; }
};

/// The hint book's save, in memory.
class HintBookDouble final : public Service, public virtual IHintsMediator, public virtual IHintDataSaveLoad {
public:
    Shared<HintSavePuzleData> record = MakeShared<HintSavePuzleData>();
    HintSaveData data;

    Ref<IHintDataSaveLoad> SaveLoad() const override { return const_cast<HintBookDouble*>(this); }
    Ref<IHintsData> Source() const override { return {}; }
    void Save() override {}
    void Load() override {}
    void Init(Ref<IHintsData>) override {}
    // The argument is ignored and one record serves whatever puzzle is asked for. That fits a
    // level with one puzzle; a second zone would share its unlocked state.
    Ref<IHintSaveBaseData> GetPuzle(Ref<IPuzleData>) override { return record.Get(); }
    Ref<IHintSaveBaseData> GetItem(Ref<IItemData>) override { return {}; }
    HintSaveData& CurrentData() override { return data; }
    bool IsCompleted(Ref<ISelectableHintView>) override { return false; }
    void UnlockItemDescription(Ref<IItemData>) override {}
    // Sets the same flag that the tests read after an advert, and that one of them sets beforehand
    // to start with an unlocked hint.
    void UnlockPuzleDescription(Ref<IPuzleData>) override { record->info.dscUnlocked = true; }
};

/// The hint button's services, with the scene's own canvas root.
class HintZoneInstaller final : public Installer {
    Ref<SceneObject> canvasRoot;

public:
    COMPONENT(HintZoneInstaller, Installer, FIELD(canvasRoot));
    void InstallBindings(Container& container) override {
        container.Bind<IGameInputControllerManager>().To<HintControlsDouble>();
        container.Bind<IAdsRVDisplayer>().To<RewardedAdsDouble>();
        container.Bind<IHintsMediator>().To<HintBookDouble>();
        container.Bind<IPauseController>().To<PauseController>();
        // Bound to the object that is already in the scene rather than to a new one, so that the
        // hint text reaches the MessageLine under /Canvas, where Message reads it. The canvasRoot
        // field therefore has to be filled in the level text.
        container.Bind<ICanvasRoot>().FromInstance(canvasRoot->Find<ICanvasRoot>());
    }
};

namespace {

class HintButtonTest : public LevelTest {
protected:
    // These refer to objects owned by the level and its container, so SetUp has to fetch them
    // again after each load.
    Ref<::Tolbarrows::Game::Environment::OnTrigger> zone;
    Ref<HintButtonDouble> button;
    Ref<RewardedAdsDouble> ads;
    Ref<HintBookDouble> book;

    void SetUp() override {
        // Provided before the level is loaded, because the zone names this asset in puzleAsset.
        // Its description, crate_hint, is what the tests later expect in brackets as the message.
        Content::Provide("data/environment_crate_puzzle.yaml",
                         "type: PuzleDataAsset\npuzleName: Crates\npuzleDescription: crate_hint\n");
        LoadLevel(R"(
- {name: HintInstaller, components: [HintZoneInstaller: {canvasRoot: /Canvas}]}
- name: Canvas
  components: [Canvas, CanvasRoot: {gameViews: [/Canvas/MessageLine]}]
  children:
    - {template: ui/message_line, name: MessageLine}
- name: Crates
  components:
    - OnTriggerEvents
    - OnTriggerEnterController
    - ShowHintButtonOnTriggerEnterConsecuence:
        puzleAsset: data/environment_crate_puzzle
        icon: ui/play.png
        videoIcon: ui/arrow_down.png
)");
        zone = Get<::Tolbarrows::Game::Environment::OnTrigger>("/Crates");
        // The cast from the interface to the double works because HintZoneInstaller bound exactly
        // this type; a different binding there would break the lookups below.
        const Ref<HintControlsDouble> controls = Resolve<IGameInputControllerManager>().As<HintControlsDouble>();
        button = controls->button.Get();
        ads = Resolve<IAdsRVDisplayer>().As<RewardedAdsDouble>();
        book = Resolve<IHintsMediator>().As<HintBookDouble>();
    }
    std::string Message() { return Get<::Engine::Text>("/Canvas/MessageLine/Label")->GetText(); }
    // Gives an empty name while no icon has been set, so a failed check reports a mismatch instead
    // of reading through a null reference.
    std::string IconName() { return button->icon ? button->icon->AssetName() : ""; }
};

TEST_F(HintButtonTest, ALockedHintAsksForOneAdvertPerTapHoweverOftenTheZoneIsEntered) {
    // Three entries without an exit between them: if each entry added its own handler, the single
    // tap below would ask for three adverts.
    for (int pass = 0; pass < 3; ++pass)
        Detach(zone->DoOnTriggerEnter({}));
    EXPECT_TRUE(button->shown);
    EXPECT_EQ(IconName(), "arrow_down.png");

    button->ForceAction();
    ASSERT_EQ(ads->asked.size(), 1u) << "one subscription, one advert";
    EXPECT_EQ(ads->asked[0].placementName, "HINT_UNLOCKPUZLE_INFO");
    // The answer only completes the awaited source; the frame after it gives the waiting code time
    // to react before the record and icon are checked.
    ads->answer.TrySetResult(false);
    RunFrames(1);
    EXPECT_FALSE(book->record->info.dscUnlocked) << "declined: nothing changes";
    EXPECT_EQ(IconName(), "arrow_down.png");

    // A declined advert must leave the button usable, so the same tap is repeated without entering
    // the zone again, this time with a positive answer.
    button->ForceAction();
    ads->answer.TrySetResult(true);
    RunFrames(2);
    EXPECT_TRUE(book->record->info.dscUnlocked);
    EXPECT_EQ(IconName(), "play.png");
    EXPECT_EQ(Message(), "[crate_hint]");

    Detach(zone->DoOnTriggerExit({}));
    EXPECT_FALSE(button->shown);
    button->ForceAction();
    EXPECT_EQ(ads->asked.size(), 2u) << "no handler is left behind after leaving";
}

TEST_F(HintButtonTest, AnUnlockedHintShowsAtOnce) {
    // Unlocked before the zone is entered, because the icon is expected to be right as soon as
    // entry has been handled. The tap then goes straight to the message without an advert request.
    book->record->info.dscUnlocked = true;
    Detach(zone->DoOnTriggerEnter({}));
    EXPECT_EQ(IconName(), "play.png");
    button->ForceAction();
    RunFrames(1);
    EXPECT_TRUE(ads->asked.empty());
    EXPECT_EQ(Message(), "[crate_hint]");
}

} // namespace
} // namespace Testing
