/*
 * Drives the main menu with simulated taps and checks which of the header, the settings view, the
 * play menu and the hint view is up, and what the start task answers. The fixture loads a small
 * scene with doubles bound behind the service interfaces and awaits a first show before a test
 * body runs. From there a tap makes the menu call a double, Run gives fades and waiting tasks
 * time, and the test answers by raising the double's event or completing its task. The last two
 * tests load scenes of their own.
 */
#include "../ui_test.h"

#include "hints/api/hints.h"
#include "platform/animation/sequence.h"
#include "platform/core/build_info.h"
#include "ui/api/menus.h"
#include "ui/api/view.h"

namespace Testing {
namespace {

// The play menu's side of the handshake: it opens and closes at once and answers when the test says.
class PlayMenuDouble final : public Service, public virtual IPlayMenu {
public:
    bool open = false;
    void SetHighLight(bool) override {}
    // Returns a finished task, so no fade holds up the menu. The overloads with a duration or a
    // window forward here, so open is set whichever of them the menu calls.
    Task<> Show(CancellationToken) override {
        open = true;
        return {};
    }
    Task<> Show(float, CancellationToken token) override { return Show(token); }
    Task<> Show(Ref<IWindow>, CancellationToken token) override { return Show(token); }
    Task<> Hide(CancellationToken) override {
        open = false;
        return {};
    }
    Task<> Hide(float, CancellationToken token) override { return Hide(token); }
};

class HintsDouble final : public Service, public virtual Game::Hints::IHintsService {
public:
    CompletionSource<> closed;
    bool open = false;
    Task<> OpenHintsView(CancellationToken) override {
        open = true;
        // Each opening gets a fresh source, since one completed earlier would let the next opening
        // finish at once. A test must therefore open the view first and complete closed
        // afterwards.
        closed = {};
        co_await closed;
        open = false;
    }
};

// The diary's side: it counts the openings.
class DiaryDouble final : public Service, public virtual Game::Hints::IHintsManager {
public:
    int opened = 0;
    List<Ref<Game::Hints::IInteractableHint>> Hints() const override { return {}; }
    void AddInteractableHint(Ref<Game::Hints::IInteractableHint>) override {}
    void OnShowHint(std::string, std::string) override {}
    void OnShowRecipe(std::string, std::string, List<std::string>) override {}
    Task<> OpenHintsMenu(CancellationToken) override {
        ++opened;
        co_return;
    }
    Ref<Image> VideoIcon() const override { return nullptr; }
    Ref<Image> HintIcon() const override { return nullptr; }
    Color HintMessageColor() const override { return {}; }
};

class MainMenuDoubles final : public Installer {
public:
    COMPONENT(MainMenuDoubles, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<IPlayMenu>().To<PlayMenuDouble>();
        container.Bind<Game::Hints::IHintsService>().To<HintsDouble>();
        container.Bind<Game::Hints::IHintsManager>().To<DiaryDouble>();
    }
};

// The header is a view of its own inside the menu, so it can hide while the menu stays visible.
// Settings lies beside the menu and is named by an absolute path, while the buttons use relative
// ones. The intro test edits this text by searching for exact pieces of it, so changes to wording
// or indentation must be matched there.
const char* const mainMenu = R"(    - template: ui/view
      with: {name: Menu}
      components: [{MainMenuView: {header: Header, settings: /UI/Settings, playGameButton: Header/Play, settingsButton: Header/Settings, hintsButton: Header/Hints, versionText: Version}}]
      children:
        - {name: Version, components: [{RectTransform: {anchoredPosition: [0, -500], sizeDelta: [400, 40]}}, Text]}
        - template: ui/view
          with: {name: Header}
          components: [View]
          children:
            - {template: ui/button, with: {label: menu_play, position: [0, 120]}, name: Play}
            - {template: ui/button, with: {label: menu_settings, position: [0, 0]}, name: Settings}
            - {template: ui/button, with: {label: menu_hints, position: [0, -120]}, name: Hints}
    - {template: ui/view, with: {name: Settings}, components: [View]}
)";

struct MainMenuTest : UiTest {
    Ref<IMainMenu> menu;
    MainMenuTest() {
        LoadUi(mainMenu, "- {name: MenuServices, components: [MainMenuDoubles, {GameModuleEconomy: {economy: "
                         "template:tests/unsaved_coins}}]}\n");
        menu = Get<IMainMenu>("/UI/Menu");
        Await(menu->Show(0.5f, CancellationToken{}));
        Run(0.6f); // the menu's own fade, which the show does not wait for
    }
    // A cast to a reference throws std::bad_cast when the interface is bound to another class, so
    // a wrong binding shows at once.
    PlayMenuDouble& Play() { return dynamic_cast<PlayMenuDouble&>(*Resolve<IPlayMenu>()); }
    HintsDouble& Hints() { return dynamic_cast<HintsDouble&>(*Resolve<Game::Hints::IHintsService>()); }
    bool HeaderShown() { return Get<View>("/UI/Menu/Header")->Visible(); }
};

TEST_F(MainMenuTest, ClosingThePlayMenuBringsTheHeaderBackAndStartingAnswersTrue) {
    EXPECT_EQ(Get<Text>("/UI/Menu/Version")->GetText(), "v" + BuildInfo::Version());
    const Task<bool> answer = menu->StartGame({});
    ASSERT_TRUE(HeaderShown());

    Tap(CentreOf("/UI/Menu/Header/Play"));
    Run(0.3f);
    EXPECT_TRUE(Play().open);
    EXPECT_FALSE(HeaderShown());
    Play().OnClickCloseMenu();
    Run(0.3f);
    EXPECT_FALSE(Play().open);
    EXPECT_TRUE(HeaderShown());
    EXPECT_FALSE(answer.IsCompleted());

    Tap(CentreOf("/UI/Menu/Header/Play"));
    Run(0.3f);
    // Both events come with no time between them: the start has to win, and the close may neither
    // turn the answer into false nor bring the header back.
    Play().OnClickStartGame();
    Play().OnClickCloseMenu();
    Run(0.3f);
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_TRUE(answer.Result());
    EXPECT_FALSE(Play().open);
    EXPECT_FALSE(HeaderShown()) << "after a start the header stays hidden";
}

TEST_F(MainMenuTest, AnAnswerBeforeTheWaitIsKeptAndCloseCannotChangeIt) {
    Tap(CentreOf("/UI/Menu/Header/Play"));
    Run(0.3f);
    // No task is waiting yet, as StartGame is called further down. The menu has to store this
    // answer, and the CloseGame in between must leave it at true.
    Play().OnClickStartGame();
    Run(0.1f);
    menu->CloseGame();
    const Task<bool> answer = menu->StartGame({});
    Run(0.1f);
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_TRUE(answer.Result());

    // Every show asks anew; a close answers false.
    Await(menu->Show(0.5f, CancellationToken{}));
    const Task<bool> next = menu->StartGame({});
    menu->CloseGame();
    Run(0.1f);
    ASSERT_TRUE(next.IsCompleted());
    EXPECT_FALSE(next.Result());
}

TEST_F(MainMenuTest, TheSettingsScreenAndTheHintBookHandTheHeaderBackWhenTheyClose) {
    Tap(CentreOf("/UI/Menu/Header/Settings"));
    Run(0.5f);
    EXPECT_FALSE(HeaderShown());
    EXPECT_TRUE(Get<View>("/UI/Settings")->Visible());
    // Hiding the view directly stands for the player closing it, as this bare view has no back
    // button; the menu has to notice the hide itself.
    Await(Get<View>("/UI/Settings")->Hide(CancellationToken{}));
    Run(0.5f);
    EXPECT_TRUE(HeaderShown());

    const Task<bool> answer = menu->StartGame({});
    Tap(CentreOf("/UI/Menu/Header/Hints"));
    Run(0.5f);
    EXPECT_TRUE(Hints().open);
    EXPECT_FALSE(HeaderShown());
    EXPECT_FALSE(Get<View>("/UI/Menu")->Visible()) << "the book lies on a canvas that the menu covers";
    Hints().closed.TrySetResult();
    Run(0.5f);
    EXPECT_TRUE(HeaderShown());
    EXPECT_TRUE(Get<View>("/UI/Menu")->Visible());

    // The game start that was waited on before the book still comes.
    Tap(CentreOf("/UI/Menu/Header/Play"));
    Run(0.3f);
    Play().OnClickStartGame();
    Run(0.3f);
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_TRUE(answer.Result());
}

TEST_F(UiTest, TheAuthoredMainMenuOpensItsSettingsAndItsExitButtonAnswersClose) {
    LoadUi("    - {template: ui/menus/main_menu, with: {settings: ../Settings}}\n"
           "    - {template: ui/view, with: {name: Settings}, components: [View]}\n",
           "- {name: MenuServices, components: [MainMenuDoubles, {GameModuleEconomy: {economy: "
           "template:tests/unsaved_coins}}]}\n");
    const Ref<IMainMenu> menu = Get<IMainMenu>("/UI/MainMenu");
    Localization::SetLanguage("Spanish");
    Await(menu->Show(0.5f, CancellationToken{}));
    Run(0.6f);
    EXPECT_EQ(Get<Text>("/UI/MainMenu/Header/Play/Label")->GetText(), "Jugar");
    // English returns as soon as the translated label has been read, because the language is set
    // through a static call and not through the scene.
    Localization::SetLanguage("English");
    const Task<bool> answer = menu->StartGame({});

    Tap(CentreOf("/UI/MainMenu/Header/Settings"));
    Run(0.5f);
    EXPECT_TRUE(Get<View>("/UI/Settings")->Visible());
    Await(Get<View>("/UI/Settings")->Hide(CancellationToken{}));
    Run(0.5f);
    Tap(CentreOf("/UI/MainMenu/Header/Diary"));
    EXPECT_EQ(dynamic_cast<DiaryDouble&>(*Resolve<Game::Hints::IHintsManager>()).opened, 1);
    Tap(CentreOf("/UI/MainMenu/Header/Exit"));
    Run(0.1f);
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_FALSE(answer.Result());
}

TEST_F(UiTest, TheIntroPlaysOnlyOnTheFirstTimedShowAndHoldsTheHeaderForThreeSecondsOfGameTime) {
    std::string scene = mainMenu;
    // The counts are the lengths of the searched texts: 21 characters here, and 16 for the
    // children line with its six spaces and line break. The first match of that line is the menu's
    // own list, so Intro lands beside the header. If a text is not found, find gives npos and
    // replace throws std::out_of_range.
    scene.replace(scene.find("versionText: Version}"), 21, "versionText: Version, menuAnimation: Intro}");
    scene.replace(scene.find("      children:\n"), 16,
                  "      children:\n        - {name: Intro, components: [{SequenceDirector: {enabled: false}}]}\n");
    LoadUi(scene, "- {name: MenuServices, components: [MainMenuDoubles, {GameModuleEconomy: {economy: "
                  "template:tests/unsaved_coins}}]}\n");
    const Ref<IMainMenu> menu = Get<IMainMenu>("/UI/Menu");
    const Ref<SequenceDirector> intro = Get<SequenceDirector>("/UI/Menu/Intro");
    Task<> shown = menu->Show(0.5f, CancellationToken{});
    // The checks bracket the three seconds: 2.5 lies inside the hold, and one more second ends at
    // 3.5, past it, so neither depends on the exact frame.
    Run(2.5f);
    EXPECT_TRUE(intro->IsEnabled());
    EXPECT_FALSE(shown.IsCompleted());
    EXPECT_FALSE(Get<View>("/UI/Menu/Header")->Visible());
    Run(1);
    EXPECT_TRUE(Get<View>("/UI/Menu/Header")->Visible());
    Await(shown);

    // Menu and header are both hidden so that the next show starts from a closed menu. It has to
    // finish within 0.5 seconds, where the first was still pending after 2.5.
    Await(Get<View>("/UI/Menu")->Hide(CancellationToken{}));
    Await(Get<View>("/UI/Menu/Header")->Hide(CancellationToken{}));
    shown = menu->Show(0.5f, CancellationToken{});
    Run(0.5f);
    EXPECT_FALSE(intro->IsEnabled()) << "later shows skip the intro";
    EXPECT_TRUE(shown.IsCompleted());
}

} // namespace
} // namespace Testing
