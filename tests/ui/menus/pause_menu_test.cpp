/*
 * Checks the pause menu's answers and the values its controls store. The fixture loads a
 * hand-written screen, counts the continue and exit events, and offers a confirmation popup
 * through the canvas root double, from which the menu takes it when the player wants to leave. A
 * test opens the menu first, then taps, and reads the result from the counters, the settings store
 * or the doubles. The last test repeats the main steps on the authored template, where the
 * controls sit under a panel.
 */
#include "../../app/null_services.h"
#include "../ui_test.h"

#include "ui/api/menus.h"
#include "ui/api/popups.h"
#include "ui/api/view.h"

namespace Testing {
namespace {

class AudioDouble final : public Service, public NullAudioProvider {
public:
    // Starts at -1, outside the 0 to 1 of the sliders, so a volume that was not passed on cannot
    // look like a valid one.
    float music = -1, sound = -1;
    void SetMusicVolume(float volume) override { music = volume; }
    void SetSoundVolume(float volume) override { sound = volume; }
};

// Counts the calls and returns finished tasks, so showing or hiding the controls takes no time and
// the counts can be checked right after a tap.
class ControlsDouble final : public Service, public NullGameInputControllerManager {
public:
    int shows = 0, hides = 0;
    Task<> Show(CancellationToken) override {
        ++shows;
        return {};
    }
    Task<> Hide(CancellationToken) override {
        ++hides;
        return {};
    }
};

// Hands out the list that the fixture fills. With the popup in it, leaving asks first; with an
// empty list, the exit is raised straight away.
class CanvasRootDouble final : public Service, public NullCanvasRoot {
public:
    List<Ref<View>> views;
    List<Ref<View>> GameViews() const override { return views; }
};

class MenuDoubles final : public Installer {
public:
    COMPONENT(MenuDoubles, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<IAudioProvider>().To<AudioDouble>();
        container.Bind<IGameInputControllerManager>().To<ControlsDouble>();
        container.Bind<ICanvasRoot>().To<CanvasRootDouble>();
    }
};

// The order of gamemodes_keys matters, as the difficulty number picks the entry: 1 gives
// gamemode_easy and 3 gives gamemode_hard. Each slider has its own SettingsSliderWidget, whose
// propertyName is the key the tests read back. Question lies beside the menu and starts
// non-interactable, so it takes no taps until the menu opens it. The Skin object is its own button
// and switches its child Tick.
const char* const pauseScreen = R"(    - template: ui/view
      with: {name: Pause}
      components:
        - PauseUIView: {gameModeText: Mode, continueButton: Continue, backToMenuButton: Leave, musicSlider: Music, soundSlider: Sound, transparencySlider: Transparency, joystickSlider: Stick, trapSkinWidget: Skin, gamemodes_keys: [gamemode_ghost, gamemode_easy, gamemode_medium, gamemode_hard]}
      children:
        - {name: Mode, components: [{RectTransform: {anchoredPosition: [0, 400], sizeDelta: [600, 60]}}, Text]}
        - {template: ui/button, with: {label: pause_continue, position: [-220, -400]}, name: Continue}
        - {template: ui/button, with: {label: pause_back_to_menu, position: [220, -400]}, name: Leave}
        - {template: ui/slider, name: Music, with: {label: settings_music, position: [0, 250]}, components: [{SettingsSliderWidget: {propertyName: Music}}]}
        - {template: ui/slider, name: Sound, with: {label: settings_sound, position: [0, 130]}, components: [{SettingsSliderWidget: {propertyName: Sound}}]}
        - {template: ui/slider, name: Transparency, with: {label: settings_transparency, position: [0, 10]}, components: [{SettingsSliderWidget: {propertyName: Transparency}}]}
        - {template: ui/slider, name: Stick, with: {label: settings_joystick, position: [0, -110]}, components: [{SettingsSliderWidget: {propertyName: JoystickSize}}]}
        - name: Skin
          components: [{RectTransform: {anchoredPosition: [0, -230], sizeDelta: [120, 80]}}, Image, Button, {CustomCheckboxWidget: {propertyName: PremiumSkinSelected, button: ., enabledImage: Tick}}]
          children: [{name: Tick, components: [RectTransform]}]
    - name: Question
      components: [RectTransform, {CanvasGroup: {interactable: false}}, {PopupAcceptCancelPauseView: {acceptButton: Accept, cancelButton: Cancel}}]
      children:
        - {name: Accept, components: [{RectTransform: {anchoredPosition: [-200, 0], sizeDelta: [160, 80]}}, Image, Button]}
        - {name: Cancel, components: [{RectTransform: {anchoredPosition: [200, 0], sizeDelta: [160, 80]}}, Image, Button]}
)";

struct PauseMenuTest : UiTest {
    Ref<IPauseUIView> menu;
    int continued = 0, exited = 0;

    // The scene has to be loaded before the popup can be looked up, and the popup has to be in the
    // list before a test taps Leave.
    explicit PauseMenuTest(bool withPopup = true) {
        LoadUi(pauseScreen, "- {name: MenuServices, components: [MenuDoubles]}\n");
        if (withPopup)
            Root().views.Add(Get<View>("/UI/Question"));
        menu = Get<IPauseUIView>("/UI/Pause");
        menu->OnContinueGameActionBegin.Subscribe(&listener, [this] { ++continued; });
        menu->OnExitGameActionBegin.Subscribe(&listener, [this] { ++exited; });
    }
    CanvasRootDouble& Root() { return dynamic_cast<CanvasRootDouble&>(*Resolve<ICanvasRoot>()); }
    ControlsDouble& Controls() { return dynamic_cast<ControlsDouble&>(*Resolve<IGameInputControllerManager>()); }
    AudioDouble& Audio() { return dynamic_cast<AudioDouble&>(*Resolve<IAudioProvider>()); }
    void Open() { Await(menu->Show(CancellationToken{})); }
    // Turns a fraction of the track into a point on its middle line: on a track from x -200 to
    // 200, a fraction of 0.75 taps at -200 + 400 * 0.75 = 100.
    void TapSlider(const std::string& path, float at) {
        const auto track = Get<RectTransform>(path + "/Track")->WorldCorners();
        Tap({track[0].x + (track[2].x - track[0].x) * at, (track[0].y + track[2].y) / 2});
    }
};

TEST_F(PauseMenuTest, AShowNamesTheDifficultyHidesTheControlsAndContinueAnswersOnce) {
    Open();
    // No step has chosen a difficulty, so this is the default one, shown by its translated name
    // between dashes.
    EXPECT_EQ(Get<Text>("/UI/Pause/Mode")->GetText(), "- Easy -");
    EXPECT_EQ(Controls().hides, 1);
    Tap(CentreOf("/UI/Pause/Continue"));
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(exited, 0);
    EXPECT_EQ(Controls().shows, 1) << "the controls come back with the continue";
}

TEST_F(PauseMenuTest, LeavingAsksFirstAndOnlyAnAcceptRaisesTheExit) {
    Open();
    Tap(CentreOf("/UI/Pause/Leave"));
    Run(0.3f);
    Tap(CentreOf("/UI/Question/Cancel"));
    Run(0.3f);
    EXPECT_EQ(exited, 0);
    EXPECT_TRUE(Get<View>("/UI/Pause")->Visible()) << "a cancel leaves the menu open";

    Tap(CentreOf("/UI/Pause/Leave"));
    Run(0.3f);
    Tap(CentreOf("/UI/Question/Accept"));
    // The second tap follows with no time between, while the popup may still be fading out; it
    // must not raise a second exit.
    Tap(CentreOf("/UI/Question/Accept"));
    Run(0.3f);
    EXPECT_EQ(exited, 1);
    EXPECT_EQ(continued, 0);
}

// TEST_F builds its fixture without arguments, so leaving out the popup takes a derived fixture
// that passes false.
struct PauseMenuWithoutPopup : PauseMenuTest {
    PauseMenuWithoutPopup() : PauseMenuTest(false) {}
};

TEST_F(PauseMenuWithoutPopup, LeavingNeedsNoConfirmation) {
    Open();
    Tap(CentreOf("/UI/Pause/Leave"));
    // There is no Run before this check: without a popup to wait for, the tap itself has to raise
    // the exit.
    EXPECT_EQ(exited, 1);
}

TEST_F(PauseMenuTest, TheSlidersSetTheVolumesAndTheTransparencyToTheirNewValues) {
    Open();
    TapSlider("/UI/Pause/Music", 0.75f);
    EXPECT_NEAR(Audio().music, 0.75f, 0.02f);
    // Compares exactly, unlike the line above: the audio service must get the very number that was
    // stored, not one worked out a second time.
    EXPECT_EQ(Audio().music, Settings().GetFloatProperty("Music")) << "the music volume is the stored value";
    TapSlider("/UI/Pause/Sound", 0.25f);
    EXPECT_NEAR(Audio().sound, 0.25f, 0.02f);
    int announced = 0;
    Settings().OnUpdateTransparency.Subscribe(&listener, [&] { ++announced; });
    TapSlider("/UI/Pause/Transparency", 0.3f);
    EXPECT_NEAR(Settings().GetFloatProperty("Transparency"), 0.3f, 0.02f);
    // Asks for at least one announcement, because a single tap may change the slider value more
    // than once.
    EXPECT_GE(announced, 1);
    // No control set is active: moving the stick size only stores it.
    TapSlider("/UI/Pause/Stick", 0.9f);
    EXPECT_NEAR(Settings().GetFloatProperty("JoystickSize"), 0.9f, 0.02f);
}

TEST_F(PauseMenuTest, TheTrapSkinCheckboxSwitchesAndStoresTheChoice) {
    Open();
    // The choice starts switched off, so the first tap has to store true and the second false,
    // with the tick following both times.
    for (const bool expected : {true, false}) {
        Tap(CentreOf("/UI/Pause/Skin"));
        EXPECT_EQ(Settings().GetBoolProperty("PremiumSkinSelected"), expected);
        EXPECT_EQ(At("/UI/Pause/Skin/Tick")->ActiveSelf(), expected);
    }
}

// The authored screen: every control of the template is wired, and its texts follow the language.
TEST_F(UiTest, TheAuthoredPauseScreenAnswersAndStoresItsSwitches) {
    LoadUi("    - {template: ui/menus/pause}\n", "- {name: MenuServices, components: [MenuDoubles]}\n");
    const Ref<IPauseUIView> menu = Get<IPauseUIView>("/UI/Pause");
    int continued = 0;
    menu->OnContinueGameActionBegin.Subscribe(&listener, [&] { ++continued; });
    // Spanish is set before the show, so the mode text, which the menu puts together itself, and
    // the label of the button both have to come out translated.
    Localization::SetLanguage("Spanish");
    Await(menu->Show(CancellationToken{}));
    EXPECT_EQ(Get<Text>("/UI/Pause/Panel/Mode")->GetText(), "- Fácil -");
    EXPECT_EQ(Get<Text>("/UI/Pause/Panel/Continue/Label")->GetText(), "Continuar");
    Localization::SetLanguage("English");

    Tap(CentreOf("/UI/Pause/Panel/Quality/High"));
    EXPECT_EQ(Settings().GetIntProperty("GraphicsQuality"), 2);
    Tap(CentreOf("/UI/Pause/Panel/Vibration"));
    EXPECT_TRUE(Settings().GetBoolProperty("Vibration"));
    Tap(CentreOf("/UI/Pause/Panel/TrapSkin"));
    EXPECT_TRUE(Settings().GetBoolProperty("PremiumSkinSelected"));
    Tap(CentreOf("/UI/Pause/Panel/Continue"));
    EXPECT_EQ(continued, 1);
}

} // namespace
} // namespace Testing
