/*
 * Runs one pass of the main menu against a local HTTP server that gives unusable or late answers,
 * and checks that the menu still comes to wait for the player. A test registers its handlers
 * first, then MenuOpens starts the server, points the client at it, loads the scene and runs
 * frames until the menu waits. The scene stays loaded afterwards, so the test can ask the campaign
 * manager what it ended up with.
 */
#include "app/session/game_menu_manager.h"
#include "app/session_doubles.h"
#include "crosspromo/campaign_server.h"
#include "crosspromo/client.h"

namespace Testing {
namespace {

using namespace std::chrono_literals;
using Crewmoor::Game::GameMenuManager;

constexpr const char* scene = R"(
- name: Services
  components:
    - SessionDoubles
    - GameModuleCrossPromotion: {campaignManager: template:crosspromo/campaign_manager}
- {name: Menus, components: [{GameMenuManager: {mainMenuSceneName: TestMenu, maxAOADelay: 3}}]}
)";

/// The first pass of the main menu with the real cross-promotion client, whose server misbehaves.
struct MenuTest : EngineTest {
    MenuTest() {
        journal.clear();
        QCrosspromo::ConfigManager::Forget();
        Content::Provide("scenes/TestMenu.yaml", "- {name: MenuRoot}");
    }

    /// Runs frames in real time, since the server does not follow the engine's clocks.
    bool RunReal(const std::function<bool()>& condition, std::chrono::milliseconds limit = 20s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the deadline, so one that already holds costs no frame.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            RunFrames(1);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    /// Answers whether the menu waited for the player.
    bool MenuOpens(CampaignServer& server) {
        server.Start();
        // The doubled braces are fmt's escapes: the text becomes an object with the one key
        // serverUrl.
        Content::Provide("crosspromo/config.json", fmt::format(R"({{"serverUrl": "{}"}})", server.Url()));
        Load(scene);
        Scenes::Find<QCrosspromo::ConfigManager>(true)->SetRequestTimeoutSeconds(0.5f);
        Resolve<ICampaignManager>()->Initialize();
        // The task is kept and not awaited here; it moves on while RunReal runs frames.
        const Task<bool> pass = Get<GameMenuManager>("/Menus")->ManageMainMenu(0, {});
        const Ref<FakeMainMenu> menu = Resolve<IMainMenu>().As<FakeMainMenu>();
        const bool opened = RunReal([&] { return menu->waiting; });
        // The choice is made even if the menu never waited, so that the pass can end before the
        // scene goes.
        menu->Choose(false);
        EXPECT_TRUE(RunReal([&] { return pass.IsCompleted(); }));
        TakeErrors();
        return opened;
    }
};

TEST_F(MenuTest, OpensWhenTheCampaignsMediumCannotBeHad) {
    CampaignServer server;
    server->Post("/api/v2/register", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"player_id": "p7", "token": "t"})", "application/json");
    });
    server->Get("/api/v3/campaign/crewmoor", [](const httplib::Request&, httplib::Response& response) {
        // Registration and campaign are well formed; only the picture's ftp address cannot be
        // fetched over HTTP. Hence a campaign is available while its interstitial is not ready.
        response.set_content(R"({"campaign": {"id": "c1", "media_type": "image", "image_url": "ftp://a.test/x.png"}})",
                             "application/json");
    });
    EXPECT_TRUE(MenuOpens(server));
    EXPECT_TRUE(Resolve<ICampaignManager>()->CampaignAvailable());
    EXPECT_FALSE(Resolve<ICampaignManager>()->InterstitialService()->InterstitialReady());
}

TEST_F(MenuTest, OpensWhenTheServerNeverAnswers) {
    CampaignServer server;
    server->Post("/api/v2/register", [&server](const httplib::Request&, httplib::Response& response) {
        // Holds the answer back for up to 300 x 10 ms = 3 s, well past the client's timeout of 0.5
        // s.
        for (int wait = 0; wait < 300 && !server.release; ++wait)
            std::this_thread::sleep_for(10ms);
        response.set_content("{}", "application/json");
    });
    EXPECT_TRUE(MenuOpens(server));
    EXPECT_FALSE(Resolve<ICampaignManager>()->CampaignAvailable());
}

} // namespace
} // namespace Testing
