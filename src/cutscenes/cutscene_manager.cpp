#include "cutscenes/cutscene_manager.h"
#include "app/api/session.h"
#include "app/session/enemies_starter.h"
#include "player/api/controls.h"
#include "player/api/hands.h"
#include "player/api/input_views.h"
#include "player/api/player.h"
#include "state/api/settings.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"
#include "ui/api/view.h"

#include "platform/canvas/graphic.h"
#include "platform/render/render.h"

#include <memory>

namespace Tolbarrows::Game::Cutscenes {

namespace {

constexpr const char* darkerSetting = "Darker";

/// Runs one restoring step and keeps the first error for later, so that the steps after it still run.
template <class Step>
void Restore(std::exception_ptr& error, Step&& step) {
    try {
        step();
    } catch (...) {
        if (!error)
            error = std::current_exception();
    }
}

} // namespace

void CutsceneManager::Awake() {
    for (const Ref<Cutscene>& cutscene : cutscenes) {
        cutscenesList.Add(cutscene);
        if (cutscene)
            cutscene->Owner().SetActive(false);
    }
}

Ref<ICutscene> CutsceneManager::Named(const std::string& name) const {
    for (const Ref<ICutscene>& cutscene : cutscenesList)
        if (cutscene && cutscene->CutSceneName() == name)
            return cutscene;
    return nullptr;
}

Task<> CutsceneManager::PlayCutscene(std::string name, float fadeOutTime, bool keepActiveOnEnd, bool showGameOnEnd,
                                     CancellationToken token) {
    const Ref<ICutscene> cutscene = Named(name);
    if (!cutscene) {
        Log::Error("No se ha encontrado la cutscene " + name);
        co_return;
    }
    co_await PlayCutscene(cutscene, fadeOutTime, keepActiveOnEnd, showGameOnEnd, token);
}

Task<> CutsceneManager::PlayCutscene(Ref<ICutscene> cutscene, float fadeOutDuration, bool keepActiveOnEnd,
                                     bool showGameOnEnd, CancellationToken token) {
    const Ref<ICutsceneInputView> skipView =
        ViewExtensions::GetFirstViewOfType<ICutsceneInputView>(gameInputControllerManager->GameInputViews());
    if (!skipView)
        co_return;
    isPlaying = true;
    try {
        if (co_await cutscene->PlayAlternativeCutscene(keepActiveOnEnd, showGameOnEnd, token)) {
            isPlaying = false;
            co_return;
        }
    } catch (...) {
        isPlaying = false;
        throw;
    }

    std::exception_ptr error;
    bool paused = false;
    const auto skip = std::make_shared<Subscription>(Subscription::none);
    try {
        if (!cutscene->Transform()->ActiveSelf())
            cutscene->Transform()->SetActive(true);
        lastCutscenePlayedName = cutscene->CutSceneName();
        ShowSky(cutscene);
        if (!cutscene->UseGameTime()) {
            Detach(_pauseController->PauseGame(false, token));
            paused = true;
        }
        if (cutscene->CanSkip()) {
            Detach(skipView->Show(token));
            *skip = skipView->OnSkip.Subscribe(this, [this, cutscene, skipView, skip, token] {
                OnCutsceneSkip();
                cutscene->Skip();
                Detach(skipView->Hide(token));
                skipView->OnSkip.Unsubscribe(*skip);
            });
        }
        if (player)
            player->PlayerCamera()->SetRenderItems(false);
        HideGame(cutscene, token);
        OnCutsceneBegin();
        if (settings->GetBoolProperty(darkerSetting) && !cutscene->Fog())
            Render::Settings().fog = false;
        co_await cutscene->Play(fadeOutDuration, token);
    } catch (...) {
        error = std::current_exception();
    }

    // From here on every step runs even when one before it failed, so that a broken cutscene or subscriber cannot
    // leave the game paused and hidden; the first error is passed on at the end.
    isPlaying = false;
    Restore(error, [&] {
        if (settings->GetBoolProperty(darkerSetting))
            Render::Settings().fog = true;
    });
    if (paused)
        Restore(error, [&] { _pauseController->UnpauseGame(true); });
    if (!keepActiveOnEnd)
        Restore(error, [&] { cutscene->Transform()->SetActive(false); });
    Restore(error, [&] { OnCutsceneEnd(); });
    if (showGameOnEnd) {
        try {
            co_await ShowGame(cutscene, token);
        } catch (...) {
            if (!error)
                error = std::current_exception();
        }
    }
    Restore(error, [&] { cutscene->SetCutsceneFinished(); });
    if (player)
        Restore(error, [&] { player->PlayerCamera()->SetRenderItems(true); });
    Restore(error, [&] {
        if (cutscene->CanSkip()) {
            Detach(skipView->Hide(token));
            skipView->OnSkip.Unsubscribe(*skip);
        }
    });
    if (!keepActiveOnEnd)
        RestoreDefaultSky();
    if (error)
        std::rethrow_exception(error);
}

void CutsceneManager::HideGame(const Ref<ICutscene>& cutscene, CancellationToken token) {
    if (player)
        player->PlayerMovement()->StopMovement();
    if (cutscene->IsGamePlayCutScene()) {
        if (player)
            player->PlayerTransform()->SetActive(false);
        if (const Ref<EnemiesStarter> enemies = Scenes::Find<EnemiesStarter>())
            enemies->HideEnemiesOnCutscene();
    }
    if (player)
        if (const Ref<IItemsSelector> selector = player->ItemsSelector())
            selector->Stop();
    for (const Ref<View>& view : canvasRoot->GameViews())
        if (view.As<IGameMessageView>()) {
            if (view->Visible())
                Detach(view->Hide(0, token));
            break;
        }
    Detach(gameInputControllerManager->HideInput(token));
    canvasRoot->HideCenterPoint();
    canvasRoot->HudsImage()->Owner().SetActive(false);
}

Task<> CutsceneManager::ShowGame(Ref<ICutscene> cutscene, CancellationToken token) {
    if (player)
        if (const Ref<IItemsSelector> selector = player->ItemsSelector())
            selector->Begin();
    canvasRoot->HudsImage()->Owner().SetActive(true);
    if (player)
        player->PlayerMovement()->SetCanMove(true);
    if (cutscene->IsGamePlayCutScene()) {
        if (const Ref<EnemiesStarter> enemies = Scenes::Find<EnemiesStarter>())
            enemies->ShowEnemiesAfterCutscene(cutscene->RestartEnemiesAfterCutscene());
        if (player)
            player->PlayerTransform()->SetActive(true);
    }
    const Task<> input = gameInputControllerManager->ShowInput(token);
    canvasRoot->ShowCenterPoint();
    co_await input;
}

void CutsceneManager::ShowSky(const Ref<ICutscene>& cutscene) {
    const Ref<Material> sky = cutscene->SkyboxMaterial();
    if (!sky)
        return;
    Render::Settings().skybox = sky;
    Render::Settings().ambientColor = cutscene->SkyboxColor();
}

void CutsceneManager::RestoreDefaultSky() {
    Render::Settings().skybox = defaultSkyboxMaterial;
    Render::Settings().ambientColor = defaultSkyboxColor;
}

void CutsceneManager::StopCutscene(Ref<ICutscene> cutscene) {
    if (cutscene && cutscene->Transform()->ActiveSelf()) {
        if (cutscene->IsPlaying())
            cutscene->Skip();
        cutscene->Transform()->SetActive(false);
    }
    RestoreDefaultSky();
}

void CutsceneManager::StopCutscene(std::string cutsceneName) {
    // The main game stops "Credits" in levels without it, and the last played name before anything has played.
    if (const Ref<ICutscene> cutscene = Named(cutsceneName))
        StopCutscene(cutscene);
}

void CutsceneManager::StopCutscenes() {
    for (const Ref<Cutscene>& cutscene : cutscenes)
        if (cutscene)
            StopCutscene(cutscene->CutSceneName());
    isPlaying = false;
}

} // namespace Tolbarrows::Game::Cutscenes
