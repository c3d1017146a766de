/*
 * Checks two screen behaviours in small canvas scenes: a panel that fits itself to the safe area,
 * and a view that hides when a game ends. The second test binds the pause, cancellation and
 * restart services through its own installer and raises the ends of games through the restarter.
 */
#include "support/engine_test.h"

#include "app/services/cancellation.h"
#include "app/session/game_restarter.h"
#include "app/session/pause.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_transform.h"
#include "ui/api/view.h"

namespace Testing {
namespace {

struct ScreensTest : EngineTest {};

TEST_F(ScreensTest, ASafeAreaPanelTakesTheFreePartOfTheScreenOnce) {
    Canvases::SetScreenSize(1000, 500);
    // Position and size in pixels: 100 to 900 of a width of 1000 gives anchors 0.1 and 0.9, and 0
    // to 450 of a height of 500 gives 0 and 0.9.
    Canvases::SetSafeArea(Rect{{100, 0}, {800, 450}});
    Load(R"(
- name: Canvas
  components: [Canvas]
  children: [{name: Panel, components: [RectTransform, ForceSafeArea]}]
)");
    const Ref<RectTransform> panel = Get<RectTransform>("/Canvas/Panel");
    EXPECT_EQ(panel->AnchorMin(), Vector2(0.1f, 0));
    EXPECT_EQ(panel->AnchorMax(), Vector2(0.9f, 0.9f));
    // With both offsets at zero the panel's edges lie exactly on its anchors.
    EXPECT_EQ(panel->OffsetMin(), Vector2(0, 0));
    EXPECT_EQ(panel->OffsetMax(), Vector2(0, 0));
}

/// Binds what a view and its hiding need.
class ViewInstaller final : public Installer {
public:
    COMPONENT(ViewInstaller, Installer, FIELD(settings));
    Ref<SceneObject> settings;
    void InstallBindings(Container& container) override {
        container.Bind<ISettings>().FromTemplate(settings);
        container.Bind<IPauseController>().To<Game::PauseController>();
        container.Bind<ICancellationTokenProvider>().To<MainCancellationTokenProvider>();
        // The restarter is a component, so the container adds it to an object, unlike the two
        // plain classes above.
        container.Bind<IGameRestarter>().ToNewComponent<Game::GameRestarter>();
    }
};

TEST_F(ScreensTest, AViewOnItsOwnObjectHidesAtTheEndOfEveryGame) {
    Content::Provide("templates/test/settings.yaml", "components: [BasicSettings]");
    Load(R"(
- {name: Installers, components: [{ViewInstaller: {settings: template:test/settings}}]}
- name: Canvas
  components: [Canvas]
  children:
    - {name: Score, components: [RectTransform, CanvasGroup, View, HideViewOnGameEnds]}
)");
    const Ref<View> view = Get<View>("/Canvas/Score");
    Await(view->Show({}));
    ASSERT_TRUE(view->Visible());
    const Ref<IGameRestarter> restarter = Resolve<IGameRestarter>();
    restarter->StartGame();
    EXPECT_TRUE(view->Visible());
    restarter->EndGame();
    // Hiding may take several frames, so the test waits up to a second for it.
    EXPECT_TRUE(RunUntil([&] { return !view->Visible(); }, 1));
    // Shown again so that the second end has something to hide; a listener that dropped out after
    // the first end would fail here.
    Await(view->Show({}));
    restarter->EndGame();
    EXPECT_TRUE(RunUntil([&] { return !view->Visible(); }, 1)) << "and again at the next end";
}

} // namespace
} // namespace Testing
