/*
 * Walks one long path through the authored menu screens: main menu, settings, languages, back
 * again, then the play menu and a start. The screens are wired to each other as in a game, and the
 * doubles cover the services around them, mostly with fixed answers. The start task is taken
 * before the first tap and has to survive the whole trip. Along the way each choice is read back
 * from the settings store, the audio double or a label, so a broken link between two screens shows
 * at the step where it happens.
 */
#include "../../app/null_services.h"
#include "../ui_test.h"

#include "hints/api/hints.h"
#include "liveops/api/cloud.h"
#include "ui/api/menus.h"
#include "ui/api/view.h"

namespace Testing {
namespace {

class FlowAudio final : public Service, public NullAudioProvider {
public:
    // Volumes in this test run from 0 to 1, so -1 marks a volume that has not been set.
    float music = -1, sound = -1;
    void SetMusicVolume(float volume) override { music = volume; }
    void SetSoundVolume(float volume) override { sound = volume; }
};

class FlowControls final : public Service, public NullGameInputControllerManager {};

// Reports that no advert can be shown and answers false to each request, so the play menu has to
// work by its plain start alone.
class FlowAds final : public Service, public virtual IAdsRVDisplayer {
public:
    std::string LastDisplayedPlacement() const override { return ""; }
    Task<bool> DisplayAd(std::string) override { co_return false; }
    Task<bool> DisplayAd(AdCachePlacementInfo) override { co_return false; }
    void BeforeDisplayAd(std::string) override {}
    bool CanDisplayAd(std::string) override { return false; }
};

class FlowHints final : public Service, public virtual Game::Hints::IHintsService {
public:
    Task<> OpenHintsView(CancellationToken) override { co_return; }
};

class FlowDiary final : public Service, public virtual Game::Hints::IHintsManager {
public:
    List<Ref<Game::Hints::IInteractableHint>> Hints() const override { return {}; }
    void AddInteractableHint(Ref<Game::Hints::IInteractableHint>) override {}
    void OnShowHint(std::string, std::string) override {}
    void OnShowRecipe(std::string, std::string, List<std::string>) override {}
    Task<> OpenHintsMenu(CancellationToken) override { co_return; }
    Ref<Image> VideoIcon() const override { return nullptr; }
    Ref<Image> HintIcon() const override { return nullptr; }
    Color HintMessageColor() const override { return {}; }
};

// The settings screen shows the cloud identifier once signed in; these menus never sign in.
class FlowCloud final : public Service,
                        public Tolbarrows::Data::Cloud::ICloudInitializer,
                        public Tolbarrows::Data::Cloud::ICloudStorageManager {
public:
    bool UpdateCloudOnExit() const override { return false; }
    void SetUpdateCloudOnExit(bool) override {}
    std::string SaveVersionParameter_Name() const override { return "save_version"; }
    std::string ID() override { return "undefined"; }
    int SaveVersion() const override { return 0; }
    bool IsInitialized() const override { return false; }
    void MergeVersion(int) override {}
};

// The menus' services, with the play menu of the scene as the main menu's partner.
class FlowBindings final : public Installer {
    // Filled from the scene description with /UI/PlayMenu, so the main menu talks to the very view
    // that the test taps. That is why it is bound as an instance, while the other services are
    // bound by class.
    Ref<View> playMenu;

public:
    COMPONENT(FlowBindings, Installer, FIELD(playMenu));
    void InstallBindings(Container& container) override {
        container.Bind<IAudioProvider>().To<FlowAudio>();
        container.Bind<IGameInputControllerManager>().To<FlowControls>();
        container.Bind<IAdsRVDisplayer>().To<FlowAds>();
        container.Bind<Game::Hints::IHintsService>().To<FlowHints>();
        container.Bind<Game::Hints::IHintsManager>().To<FlowDiary>();
        container.Bind<IPlayMenu>().FromInstance(playMenu);
        container.Bind<Tolbarrows::Data::Cloud::ICloudInitializer, Tolbarrows::Data::Cloud::ICloudStorageManager>()
            .To<FlowCloud>();
    }
};

// Paths such as ../Credits lead from a screen to its neighbour under /UI, so the screens have to
// stay siblings.
const char* const screens = R"(    - {template: ui/menus/main_menu, with: {settings: ../SettingsScreen}}
    - {template: ui/menus/settings, with: {credits: ../Credits, languages: ../Languages}}
    - {template: ui/menus/languages}
    - {template: ui/view, with: {name: Credits}, components: [View]}
    - {template: ui/menus/play_menu}
)";

struct MenuFlowTest : UiTest {
    // Taps the track at a fraction of its width. Corners 0 and 2 lie opposite each other, so their
    // x values span the track and the mean of their y values is its middle. With a track from x
    // 100 to 500, a fraction of 0.25 taps at 100 + 400 * 0.25 = 200.
    void TapSlider(const std::string& path, float at) {
        const auto track = Get<RectTransform>(path + "/Track")->WorldCorners();
        Tap({track[0].x + (track[2].x - track[0].x) * at, (track[0].y + track[2].y) / 2});
    }
};

TEST_F(MenuFlowTest, FromTheMainMenuThroughTheSettingsToAStartWithTheChosenDifficulty) {
    LoadUi(screens, "- {name: MenuServices, components: [{FlowBindings: {playMenu: /UI/PlayMenu}}, "
                    "{GameModuleEconomy: {economy: template:tests/unsaved_coins}}]}\n");
    const Ref<IMainMenu> menu = Get<IMainMenu>("/UI/MainMenu");
    Await(menu->Show(0.5f, CancellationToken{}));
    Run(0.6f);
    const Task<bool> answer = menu->StartGame({});

    Tap(CentreOf("/UI/MainMenu/Header/Settings"));
    Run(0.5f);
    const std::string panel = "/UI/SettingsScreen/Panel";
    TapSlider(panel + "/Music", 0.25f);
    EXPECT_NEAR(dynamic_cast<FlowAudio&>(*Resolve<IAudioProvider>()).music, 0.25f, 0.02f);
    TapSlider(panel + "/Sensitivity", 0.8f);
    // At 0.8 of the track the value is 2 + 0.8 * 28 = 24.4; the tolerance of 0.5 on a span of 28
    // is about as strict as 0.02 on a span of 1.
    EXPECT_NEAR(Settings().GetFloatProperty("SensivityValue"), 2 + 0.8f * 28, 0.5f) << "the slider spans 2 to 30";
    Tap(CentreOf(panel + "/Quality/High"));
    EXPECT_EQ(Settings().GetIntProperty("GraphicsQuality"), 2);
    Tap(CentreOf(panel + "/TrapSkin"));
    EXPECT_TRUE(Settings().GetBoolProperty("PremiumSkinSelected")) << "the settings screen stores the trap look too";

    Tap(CentreOf(panel + "/Languages"));
    Run(0.5f);
    Tap(CentreOf("/UI/Languages/Panel/Choice/Spanish"));
    EXPECT_EQ(Settings().GetIntProperty("Language"), 1);
    // The label belongs to the main menu, two screens below the open one, so the switch has to
    // reach texts outside the language screen.
    EXPECT_EQ(Get<Text>("/UI/MainMenu/Header/Play/Label")->GetText(), "Jugar") << "every text switches at once";
    Tap(CentreOf("/UI/Languages/Panel/Back"));
    Run(0.5f);
    EXPECT_TRUE(Get<View>("/UI/SettingsScreen")->Visible()) << "closing the languages uncovers the settings";
    Tap(CentreOf(panel + "/Back"));
    Run(0.8f);
    EXPECT_TRUE(Get<View>("/UI/MainMenu/Header")->Visible()) << "closing the settings brings the header back";

    Tap(CentreOf("/UI/MainMenu/Header/Play"));
    Run(0.5f);
    Tap(CentreOf("/UI/PlayMenu/Panel/Difficulty/Hard"));
    // One tap must turn the switch on, and it comes before Start because the start ends the play
    // menu's turn.
    Tap(CentreOf("/UI/PlayMenu/Panel/SkipIntro"));
    EXPECT_TRUE(Settings().GetBoolProperty("SkipIntro"));
    Tap(CentreOf("/UI/PlayMenu/Panel/Start"));
    Run(0.5f);
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_TRUE(answer.Result());
    EXPECT_EQ(static_cast<int>(Settings().DifficultyMode()), 3);
    // Puts back the language that the tap on Spanish changed.
    Localization::SetLanguage("English");
}

} // namespace
} // namespace Testing
