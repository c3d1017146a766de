#pragma once

#include "ads/api/ads.h"
#include "ads/api/ghost_mode.h"
#include "app/api/localization.h"
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "cutscenes/api/cutscenes.h"
#include "player/api/player.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"
#include "ui/api/transition.h"

#include <optional>

namespace Tolbarrows::Monetization::Ads {

/// The advert breaks of the Ghost difficulty: at an interval of game time the controls freeze, the transition shows the
/// break text, a filler cutscene plays and an interstitial is asked for, and the game comes back near the cutscene's
/// end. A break that has begun runs to its end, so `Stop` takes effect at the next wait.
class GhostMode final : public Component, public virtual IGhostMode {
    std::string cutsceneName = "Ghost";
    std::string adPlacementName = "GHOST_MODE";
    Ref<ILocalizationService> localizationService;
    bool showAdMessage = false;
    int ghostModeRateTimeInSeconds = 100;
    Ref<ITimeAdapter> timeAdapter;
    Ref<IGameRestarter> gameRestarter;
    Ref<ICanvasRoot> canvasRoot;
    Ref<IPlayer> player;
    Ref<ICutsceneManager> cutscenesManager;
    Ref<ISceneTransitionView> transitionView;
    Ref<IAdsIVDisplayer> adsIVDisplayer;
    std::optional<CancellationSource> adsCancellationToken;
    std::string adBreakLocalizationKey = "text_ad_break";

public:
    COMPONENT(GhostMode, Component, FIELD(cutsceneName), FIELD(adPlacementName), SERVICE(localizationService),
              FIELD(ghostModeRateTimeInSeconds), SERVICE(timeAdapter), SERVICE(gameRestarter), SERVICE(canvasRoot),
              SERVICE(player), SERVICE(cutscenesManager), SERVICE(transitionView), SERVICE(adsIVDisplayer),
              FIELD(adBreakLocalizationKey), OPERATION(Stop), OPERATION(SetGhostModeIVAdsRate));

    void Play(CancellationToken) override {
        showAdMessage = true;
        gameRestarter->OnEndGame.Subscribe(this, &GhostMode::Stop);
        Detach(BreakLoop());
    }

    void Stop() override {
        if (adsCancellationToken)
            adsCancellationToken->Cancel();
        gameRestarter->OnEndGame.Unsubscribe(this, &GhostMode::Stop);
        if (const auto notification =
                ViewExtensions::GetFirstViewOfType<IGameNotificationView>(canvasRoot->GameViews()))
            Detach(notification->HideNotification(0, {}));
        showAdMessage = false;
    }

    void SetGhostModeIVAdsRate(int seconds) { ghostModeRateTimeInSeconds = seconds; }
    int GhostModeIVAdsRate() const { return ghostModeRateTimeInSeconds; }
    bool ShowAdMessage() const { return showAdMessage; }

private:
    Task<> BreakLoop();
    /// Answers whether the interstitial was asked for. The controls come back however it ends.
    Task<bool> Break();
};

} // namespace Tolbarrows::Monetization::Ads
