#include "app/session/pause.h"

#include "ui/api/menus.h"
#include "ui/api/transition.h"
#include "ui/api/view.h"

namespace Tolbarrows::Game {

Task<bool> PauseController::PauseGame(bool, CancellationToken) {
    if (!paused) {
        paused = true;
        OnPauseGame();
        Time::SetScale(0);
    }
    co_return true;
}

void PauseController::UnpauseGame(bool) {
    if (!paused)
        return;
    Time::SetScale(1);
    paused = false;
}

void PauseFlag::ForcePauseAndTimeScale(bool pause, float timeScale) {
    paused = pause;
    Time::SetScale(timeScale);
}

Task<bool> PauseViewController::PauseGame(bool showMenu, CancellationToken token) {
    if (paused || (showMenu && (!menuPauseAllowed || CurtainUp())))
        co_return true;
    paused = true;
    OnPauseGame();
    Time::SetScale(0);
    if (!showMenu)
        co_return true;
    if (musicController->IsPlayingMusic())
        musicController->FadeCurrentMusic(0.3f, 2);
    musicController->FilterCurrentMusic(0.01f);
    audioProvider->PauseSound();
    co_return co_await RunPauseScreen(token);
}

bool PauseViewController::CurtainUp() const {
    // Shown, or fading in: either way it blocks the clicks beneath it.
    const Ref<::Tolbarrows::Views::View> curtain =
        Scenes::Find<::Tolbarrows::Views::ISceneTransitionView>().As<::Tolbarrows::Views::View>();
    return curtain && curtain->Visible();
}

Task<bool> PauseViewController::RunPauseScreen(CancellationToken token) {
    // Only the player's choice ends the wait, never the token.
    CompletionSource<bool> answer;
    const Ref<IPauseUIView> view = ViewExtensions::GetFirstViewOfType<IPauseUIView>(canvasRoot->GameViews());
    co_await view->Show(token);
    auto subscriptions = std::make_shared<std::pair<Subscription, Subscription>>();
    const auto unsubscribe = [view, subscriptions] {
        if (view) {
            view->OnContinueGameActionBegin.Unsubscribe(subscriptions->first);
            view->OnExitGameActionBegin.Unsubscribe(subscriptions->second);
        }
    };
    subscriptions->first = view->OnContinueGameActionBegin.Subscribe(this, [this, answer, unsubscribe] {
        unsubscribe();
        audioProvider->UnPauseSound();
        answer.TrySetResult(true);
    });
    subscriptions->second = view->OnExitGameActionBegin.Subscribe(this, [answer, unsubscribe] {
        unsubscribe();
        answer.TrySetResult(false);
    });
    const bool result = co_await answer;
    // The game runs on from the moment the player chooses to continue, and the screen fades out over it: while it
    // faded over a stopped game, with the pointer still free, the player's first look after resuming did nothing.
    UnpauseGame(result);
    co_await view->Hide(token);
    co_return result;
}

void PauseViewController::UnpauseGame(bool continueGame) {
    if (!paused || !continueGame)
        return;
    if (musicController->IsPlayingMusic())
        musicController->FadeCurrentMusic(1, 2);
    musicController->UnFilterCurrentMusic(0.01f);
    OnContinueGame();
    Time::SetScale(1);
    paused = false;
}

} // namespace Tolbarrows::Game
