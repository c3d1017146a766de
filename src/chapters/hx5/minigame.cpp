// The board minigame's run and the chapter's data services.

#include "chapters/hx5/minigame.h"

#include "player/api/controls.h"
#include "player/api/hands.h"
#include "state/api/checkable_events.h"

namespace HX5::Game {

void HX5Minigame::Start() {
    if (checkableEventsProvider)
        checkableEventsProvider->GetCheckableEvent(checkableEventToWinMinigame)
            ->OnAchieve.Subscribe(this, &HX5Minigame::WinMiniGame);
}

void HX5Minigame::OnDestroy() {
    if (!checkableEventsProvider)
        return;
    checkableEventsProvider->GetCheckableEvent(checkableEventToWinMinigame)
        ->OnAchieve.Unsubscribe(this, &HX5Minigame::WinMiniGame);
    // A run leaves its end-skip handler subscribed when it finishes, so the handler is removed
    // here along with the win handler.
    checkableEventsProvider->GetCheckableEvent(checkableEventToEndSkip)
        ->OnAchieve.Unsubscribe(this, &HX5Minigame::EndSkip);
}

// Plays one run: hands over the tool, shows the skip button, subscribes to the ways a run can end,
// waits on the completion source, then undoes these steps and returns the result. End and
// BackToMenu are what complete the wait.
Task<bool> HX5Minigame::PlayMinigameSequence(CancellationToken token) {
    // Each run needs a fresh source, because one completed by an earlier run would end this one at
    // once.
    ended = CompletionSource<bool>();
    running = true;
    runToken = token;
    skipView = ViewExtensions::GetFirstViewOfType<Tolbarrows::Game::Input::IGameInputSkipEventView>(
        gameInputControllerManager->GameInputViews());

    if (const Ref<SceneObject> tool = ToolObject()) {
        // The tool is made active before the player grabs it, and inactive again only after it has
        // been dropped.
        tool->SetActive(true);
        co_await player->ItemsGrabber()->GrabItem(miniGameTool, token);
    }
    if (const Ref<Tolbarrows::Game::Input::IGameInputController> controls =
            gameInputControllerManager->GameInputController())
        if (const Ref<Tolbarrows::Game::Input::IGameInputView> drop = controls->DropItemInputView())
            Detach(drop->Hide(token));
    player->WeaponsRecharger()->RechargeCurrentWeapon();
    if (skipView) {
        Detach(skipView->Show(token));
        skipView->OnSkip.SubscribeUnique(this, &HX5Minigame::Skip);
    }
    // The end-skip handler is only added, never twice: a skip may finish after its run has ended, or during the next.
    Ref<ICheckableSimpleEvent> endSkip = checkableEventsProvider->GetCheckableEvent(checkableEventToEndSkip);
    endSkip->OnAchieve.SubscribeUnique(this, &HX5Minigame::EndSkip);
    Ref<ICheckableSimpleEvent> end = checkableEventsProvider->GetCheckableEvent(checkableEventToEndMinigame);
    // This is a plain subscription, so it must be paired with the removal after the wait;
    // otherwise a second run would add a second handler.
    end->OnAchieve.Subscribe(this, &HX5Minigame::End);
    gameRestarter->OnEndGame.Subscribe(this, &HX5Minigame::BackToMenu);

    // The local copy keeps the wait on this run's source even if the member is replaced.
    const CompletionSource<bool> waiting = ended;
    const bool answer = co_await waiting;
    running = false;

    gameRestarter->OnEndGame.Unsubscribe(this, &HX5Minigame::BackToMenu);
    end->OnAchieve.Unsubscribe(this, &HX5Minigame::End);
    if (skipView) {
        skipView->OnSkip.Unsubscribe(this, &HX5Minigame::Skip);
        Detach(skipView->Hide(token));
    }
    co_await player->ItemsGrabber()->DropItem(token);
    if (const Ref<SceneObject> tool = ToolObject())
        tool->SetActive(false);
    co_return answer;
}

Ref<SceneObject> HX5Minigame::ToolObject() const {
    // The tool lies inactive until a run, so it may not know its item transform yet: its own object is the item.
    if (const Ref<Component> component = miniGameTool.As<Component>())
        return Ref<SceneObject>(component->Owner());
    return {};
}

void HX5Minigame::Skip() {
    Detach(DoSkip(runToken));
}

Task<> HX5Minigame::DoSkip(CancellationToken token) {
    // The transition covers the screen before the skip event is achieved, so what the level does
    // in answer happens behind it. EndSkip and End both hide the transition again.
    co_await transitionView->Show(token);
    checkableEventsProvider->GetCheckableEvent(checkableEventToAchieveOnSkip)->Achieve();
}

void HX5Minigame::EndSkip() {
    if (skipView)
        Detach(skipView->Hide(runToken));
    // The handler removes itself, so it acts once for each time a run has added it.
    checkableEventsProvider->GetCheckableEvent(checkableEventToEndSkip)
        ->OnAchieve.Unsubscribe(this, &HX5Minigame::EndSkip);
    Detach(transitionView->Hide(runToken));
}

void HX5Minigame::End() {
    // A run already ended by BackToMenu is not ended again and its board is left alone, but the
    // transition is hidden in either case. The board is reset only while the win event has not
    // been achieved; after a win it keeps its state.
    if (!ended.IsCompleted()) {
        ended.TrySetResult(false);
        if (!won && board)
            board->ResetBoard();
    }
    Detach(transitionView->Hide(runToken));
}

void HX5Minigame::BackToMenu() {
    // If End has already set the result, this try changes nothing.
    ended.TrySetResult(false);
}

} // namespace HX5::Game

namespace HX5::Config {

void DataManagerModule::InstallBindings(Container& container) {
    container.Bind<Tolbarrows::Data::IDataManager>().FromTemplate(dataManager).Eager();
    container.Bind<Tolbarrows::Data::HintSaveLoadDataModule>().FromTemplate(hintSaveLoadDataModule).Eager();
}

} // namespace HX5::Config
