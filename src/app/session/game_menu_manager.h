#pragma once

#include "ads/api/ads.h"
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/scene_loader.h"
#include "app/api/time_adapter.h"
#include "crosspromo/api/campaigns.h"
#include "ui/api/canvas_root.h"
#include "ui/api/menus.h"
#include "ui/api/transition.h"

namespace Crewmoor::Game {

/// One pass of the main menu: it loads the menu scene, holds the loading screen for the app-open advert and the
/// cross-promotion campaign, asks the age once, waits for the player and unloads the menu again. The start-up advert's
/// poll may outlive the pass.
class GameMenuManager final : public Component {
    std::string mainMenuSceneName;
    /// Seconds; also how long the first loading splash fills.
    int maxAOADelay = 12;
    Ref<ISceneLoaderService> sceneLoader;
    Ref<ISceneTransitionView> sceneTransitionView;
    Ref<IMusicController> musicController;
    Ref<IMainMenu> mainMenu;
    Ref<IAdsIVDisplayer> adsIVDisplayer;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<IAdsAOACallbacks> adsAOACallbacks;
    Ref<ICampaignManager> campaignManager;

public:
    COMPONENT(GameMenuManager, Component, FIELD(mainMenuSceneName), FIELD(maxAOADelay), SERVICE(sceneLoader),
              SERVICE(sceneTransitionView), SERVICE(musicController), SERVICE(mainMenu), SERVICE(adsIVDisplayer),
              SERVICE(canvasRoot), SERVICE(timeAdapter), SERVICE(ctProvider), SERVICE(adsAOACallbacks),
              SERVICE(campaignManager));

    static constexpr const char* agePreference = "Age";

    int MaxAOADelay() const { return maxAOADelay; }
    void SetMaxAOADelay(int value) { maxAOADelay = value; }
    /// True to play a game, false when the menu was closed.
    Task<bool> ManageMainMenu(int currentGameLoops, CancellationToken token);
    Task<> WaitForCrosspromotionLoaded();

private:
    void OnAOADisplayed();
    Task<> ShowStartInterstitial(CancellationToken token);
    Task<> WaitForMinimumAndReadiness(int currentGameLoops);

    CompletionSource<bool> AOADisplayedTask;
};

} // namespace Crewmoor::Game
