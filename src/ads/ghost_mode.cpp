/*
 * Runs the loop behind the Ghost advert breaks. `BreakLoop` waits out the interval, then tries
 * every 5 seconds until no cutscene plays and the interstitial displayer consents, and hands over
 * to `Break`. `Break` tells it whether an advert was asked for, which decides between a full
 * interval and another quick try. `Stop` reaches the loop through the shared cancellation source
 * and `showAdMessage`.
 */
#include "ads/ghost_mode.h"
#include "ads/api/ads.h"
#include "app/api/localization.h"
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "cutscenes/api/cutscenes.h"
#include "player/api/player.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"
#include "ui/api/transition.h"

namespace Tolbarrows::Monetization::Ads {
namespace {

constexpr int retryMilliseconds = 5000;
constexpr int cutsceneLeadMilliseconds = 5000;
constexpr float fadeSeconds = 1;
constexpr float returnFadeSeconds = 1.5f;
constexpr float returnLeadSeconds = 1.5f;

} // namespace

Task<> GhostMode::BreakLoop() {
    // The loop tests its own copy, while the member lets `Stop` cancel it.
    const CancellationSource source;
    adsCancellationToken = source;
    // A cancelled wait for a span ends normally, so the token is what tells.
    co_await timeAdapter->Delay(TimeSpan(ghostModeRateTimeInSeconds), source.Token());
    while (showAdMessage && !source.IsCancelled()) {
        // Comes before every attempt, so at a rate of 100 the first one falls after 105 seconds.
        co_await timeAdapter->Delay(TimeSpan(retryMilliseconds / 1000.0), source.Token());
        if (!showAdMessage || source.IsCancelled())
            break;
        if (cutscenesManager->IsPlaying() || !adsIVDisplayer->CanDisplayAd(adPlacementName))
            continue;
        if (!co_await Break())
            continue;
        co_await timeAdapter->Delay(TimeSpan(ghostModeRateTimeInSeconds), source.Token());
    }
}

Task<bool> GhostMode::Break() {
    // Remembered so that controls already locked before the break stay locked after it.
    const bool couldLook = player->CanLook();
    const bool couldMove = player->CanMove();
    const ScopeGuard giveBack([this, couldLook, couldMove] {
        player->SetCanLook(couldLook);
        player->SetCanMove(couldMove);
    });
    player->SetCanLook(false);
    player->SetCanMove(false);

    const Task<> showing = transitionView->Show(fadeSeconds, {});
    Detach(transitionView->ShowLoading({}));
    Detach(transitionView->ShowTitle("", localizationService->GetLocalizedText(adBreakLocalizationKey), {}));
    co_await showing;
    co_await Wait::RealSeconds(1);

    Detach(cutscenesManager->PlayCutscene(cutsceneName, 0, true, true, {}));
    Detach(transitionView->Hide(fadeSeconds, {}));
    co_await timeAdapter->Delay(cutsceneLeadMilliseconds);

    bool shown = false;
    // Asked again because the fades and the cutscene's lead-in have taken several seconds since
    // the loop's check.
    if (adsIVDisplayer->CanDisplayAd(adPlacementName))
        shown = co_await adsIVDisplayer->DisplayAd(adPlacementName);

    Ref<ICutscene> filler;
    for (const Ref<ICutscene>& cutscene : cutscenesManager->Cutscenes())
        if (cutscene && cutscene->CutSceneName() == cutsceneName) {
            filler = cutscene;
            break;
        }
    // Leaves just enough for the closing fade: with 20 s left it waits 18.5 s and the 1.5 s fade
    // covers the rest. The floor of 0 handles a cutscene that is nearly over.
    if (filler)
        co_await timeAdapter->Delay(TimeSpan(std::max(0.0f, filler->LeftTime() - returnLeadSeconds)));
    else
        Log::Warning(fmt::format("The advert break has no cutscene named {}", cutsceneName));

    const Task<> returning = transitionView->Show(returnFadeSeconds, {});
    Detach(transitionView->ShowLoading({}));
    co_await returning;
    if (filler)
        cutscenesManager->StopCutscene(filler);
    Detach(transitionView->Hide(fadeSeconds, {}));
    co_return shown;
}

} // namespace Tolbarrows::Monetization::Ads
