/*
 * Carries the player from a loading curtain through the main menu and back under the curtain, then
 * hands the caller the answer the menu gave. Waits are raced against limits, so an advert or
 * campaign that never becomes ready delays a pass but can't hold it. The app-open callback and the
 * waiting pass meet in one completion source, renewed at the start of each pass. A remotely
 * fetched number can change the limit that later waits use.
 */
#include "app/session/game_menu_manager.h"
#include "liveops/api/remote_config.h"

#include "platform/storage/preferences.h"
#include "ui/api/popups.h"

namespace Crewmoor::Game {
namespace {

constexpr int firstPassMinimumMs = 8000;
constexpr int laterPassMinimumMs = 4000;
constexpr int campaignPollMs = 500;
constexpr double startupInterstitialLimitSeconds = 5;
constexpr double startupPollSeconds = 0.2;
constexpr int ageWhenNotAsked = 16;

} // namespace

Task<bool> GameMenuManager::ManageMainMenu(int currentGameLoops, CancellationToken token) {
    AOADisplayedTask = CompletionSource<bool>();
    adsAOACallbacks->OnAOAClosedEvent.SubscribeUnique(this, &GameMenuManager::OnAOADisplayed);

    co_await sceneLoader->LoadAditiveScene(mainMenuSceneName);
    co_await WaitForMinimumAndReadiness(currentGameLoops);

    Detach(sceneTransitionView->Hide(token));
    co_await mainMenu->Show(0.5f, token);
    musicController->StartPlaylist("Menu");
    musicController->FadeCurrentMusic(1, 2);

    if (currentGameLoops > 0 && adsIVDisplayer->CanDisplayAd("BACK_TO_MENU"))
        Detach(adsIVDisplayer->DisplayAd("BACK_TO_MENU"));

    // -1 stands for no stored age. Both branches store one, so later passes skip the question even
    // when no popup was found.
    if (Preferences::GetInt(agePreference, -1) == -1) {
        if (const auto agePopup = ViewExtensions::GetFirstViewOfType<IPopup_Accept_EnterAge>(canvasRoot->GameViews()))
            Preferences::SetInt(agePreference, co_await agePopup->ShowAndWaitToGetAge(ctProvider->GetToken()));
        else
            Preferences::SetInt(agePreference, ageWhenNotAsked);
    }

    try {
        campaignManager->ShowInterstitial(currentGameLoops == 0 ? "LAUNCH" : "BACK_TO_MENU");
    } catch (const std::exception& error) {
        Log::Error(std::string("CROSSPROMO: failed and crashed loading interstitial: ") + error.what());
    }

    const bool play = co_await mainMenu->StartGame(token);

    musicController->FadeCurrentMusic(0, 0.75f);
    const Task<> showing = sceneTransitionView->Show(token);
    Detach(sceneTransitionView->ShowLoading(token));
    co_await showing;

    // From here to the unload takes about 2 to 7 real seconds: one before the advert, up to five
    // for it, one after. It runs whatever the player answered.
    co_await Wait::RealSeconds(1);
    // An advertisement that is not ready by the limit is not waited for any longer, nor shown once the game has begun.
    const CancellationSource startupWait;
    co_await WhenAny(ShowStartInterstitial(startupWait.Token()), Wait::RealSeconds(startupInterstitialLimitSeconds));
    startupWait.Cancel();
    co_await Wait::RealSeconds(1);

    co_await sceneLoader->UnloadScene(mainMenuSceneName);
    co_return play;
}

void GameMenuManager::OnAOADisplayed() {
    // One subscription serves every pass, and completes the current pass's source.
    AOADisplayedTask.TrySetResult(true);
}

Task<> GameMenuManager::WaitForMinimumAndReadiness(int currentGameLoops) {
    // The wait lasts as long as the minimum, or longer if readiness comes later, but readiness
    // counts only up to the limit. With the default 12, a first pass takes 8 to 12 seconds and a
    // later one 4 to 12.
    const Task<> minimum = timeAdapter->Delay(currentGameLoops < 1 ? firstPassMinimumMs : laterPassMinimumMs);
    const Task<> limit = timeAdapter->Delay(maxAOADelay * 1000);
    const Task<> readiness = currentGameLoops == 0 && !AOADisplayedTask.IsCompleted()
                                 ? WhenAll(Task<>(AOADisplayedTask.GetTask()), WaitForCrosspromotionLoaded())
                                 : WaitForCrosspromotionLoaded();
    co_await WhenAll(minimum, Task<>(WhenAny(readiness, limit)));
}

Task<> GameMenuManager::ShowStartInterstitial(CancellationToken token) {
    while (!adsIVDisplayer->CanDisplayAd("STARTUP"))
        co_await Wait::RealSeconds(startupPollSeconds, token);
    // The token reaches only the wait between polls, so cancelling it does not recall a display
    // already begun.
    co_await adsIVDisplayer->DisplayAd("STARTUP");
}

Task<> GameMenuManager::WaitForCrosspromotionLoaded() {
    bool ready = false;
    int elapsed = 0;
    // The bound is twice the caller's limit: 12 gives 24000 ms, or 48 polls. It is read again on
    // each round, so a changed delay also affects a loop already running.
    while (!ready && elapsed < maxAOADelay * 2000) {
        co_await timeAdapter->Delay(campaignPollMs);
        elapsed += campaignPollMs;
        try {
            // No available campaign counts as ready. A throw leaves `ready` false, so the next
            // poll tries again.
            ready =
                !campaignManager->CampaignAvailable() || campaignManager->InterstitialService()->InterstitialReady();
        } catch (const std::exception&) {
            Log::Error("CAMPAIN MANAGER ERROR");
        }
    }
}

} // namespace Crewmoor::Game

namespace Tolbarrows::Data::Cloud::RemoteConfig {

/// Lets remote configuration replace the main menu's app-open wait, unchecked.
class SetAdsAOADelayOnFetchIntParameterOnCloudRemoteConfig final : public DoOnFetchIntParameterOnCloudRemoteConfig {
    Ref<Crewmoor::Game::GameMenuManager> gameMenuManager;

public:
    COMPONENT(SetAdsAOADelayOnFetchIntParameterOnCloudRemoteConfig, DoOnFetchIntParameterOnCloudRemoteConfig,
              FIELD(gameMenuManager));

protected:
    void DOOnFetchIntParameter(int value) override {
        // A limit already being waited on keeps its old length.
        if (gameMenuManager)
            gameMenuManager->SetMaxAOADelay(value);
    }
};

} // namespace Tolbarrows::Data::Cloud::RemoteConfig
