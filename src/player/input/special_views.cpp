/*
 * Provides the views that replace or cover the normal controls in special moments: the struggle to
 * break free, the skip buttons and the telescope. They share a pattern in which `Show` attaches
 * the button handlers after the fade-in and `Hide` detaches them before the fade-out, so taps
 * count only in between. The struggle adds a completion source that keeps `Show` waiting for a
 * result. The telescope instead puts other controls away in `Show` and brings them back in `Hide`,
 * so the two calls belong in pairs.
 */
#include "app/api/session.h"
#include "player/api/controls.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"
#include "ui/api/view.h"

#include "platform/canvas/controls.h"
#include "platform/canvas/graphic.h"

#include <algorithm>

namespace Tolbarrows::Views::Input {

using ::Tolbarrows::Game::Input::BidimensionalInput;

/// The break-free screen: its show is the struggle and completes when the player has tapped free or the wait is ended
/// from outside. A show while a struggle is pending joins it, and the tap handler is subscribed only while shown.
class GameInputCatchedView final : public View, public virtual ::Tolbarrows::Game::Input::ICatchedInputView {
    Ref<Button> buttonFreePlayer;
    Ref<Image> slider;
    BidimensionalInput input;
    int count = 0;
    int maxCount = 10;
    // Empty before the first show, then the latest struggle, which stays here after it has
    // completed. `Pending` tells the two states apart.
    std::optional<CompletionSource<bool>> tcs;
    Ref<IGameRestarter> gameRestarter;
    Ref<IPlayer> player;

public:
    COMPONENT(GameInputCatchedView, View, FIELD(buttonFreePlayer), FIELD(slider), FIELD(maxCount),
              SERVICE(gameRestarter), SERVICE(player));

    BidimensionalInput Input() const { return input; }
    void SetInput(BidimensionalInput value) { input = value; }

    using View::Hide;
    using View::Show;
    Task<> Show(CancellationToken token) override {
        if (Pending()) {
            // A copy shares its result with `tcs`, and it keeps this caller on the struggle it
            // joined even if a later show replaces `tcs`.
            const CompletionSource<bool> struggle = *tcs;
            co_await struggle;
            co_return;
        }
        const CompletionSource<bool> struggle;
        // Stored before the fade-in, so that `Hide` and `ForceAction` can already end this
        // struggle. Stored later, such a call would find nothing pending and the wait would miss
        // it.
        tcs = struggle;
        slider->SetFillAmount(1);
        count = 0;
        co_await View::Show(token);
        if (struggle.IsCompleted())
            co_return; // hidden or ended during the fade-in
        // After a forced end the tap handler stays attached until `Hide`. Subscribing uniquely
        // keeps another show before that from counting each tap twice.
        buttonFreePlayer->onClick.SubscribeUnique(this, &GameInputCatchedView::FreePlayerTap);
        gameRestarter->OnEndGame.Subscribe(this, &GameInputCatchedView::ForceAction);
        player->OnCatched.Subscribe(this, &GameInputCatchedView::ForceAction);
        co_await struggle;
        // `Hide` need not remove these two: it completes the struggle, which resumes this
        // coroutine and brings it here.
        gameRestarter->OnEndGame.Unsubscribe(this, &GameInputCatchedView::ForceAction);
        player->OnCatched.Unsubscribe(this, &GameInputCatchedView::ForceAction);
    }

    Task<> Hide(CancellationToken token) override {
        buttonFreePlayer->onClick.Unsubscribe(this, &GameInputCatchedView::FreePlayerTap);
        // Releases every show still waiting on this struggle, before the fade-out starts. After a
        // struggle that was won or forced to end there is nothing left to complete.
        if (Pending())
            tcs->TrySetResult(true);
        co_await View::Hide(token);
    }

    void ForceAction() override {
        if (Pending())
            tcs->TrySetResult(true);
    }

private:
    bool Pending() const { return tcs && !tcs->IsCompleted(); }
    void FreePlayerTap() {
        ++count;
        // The bar runs from full to empty: with `maxCount` 10, the third tap gives 1 - 3/10 = 0.7
        // and the tenth gives 0. Without the casts, integer division would leave it full until the
        // tenth. An eleventh tap before `Hide` would give -0.1, which the maximum turns into 0.
        slider->SetFillAmount(std::max(0.0f, 1 - static_cast<float>(count) / static_cast<float>(maxCount)));
        if (count >= maxCount && Pending())
            tcs->TrySetResult(true);
    }
};

/// The skip button over a cutscene or another skippable sequence. It listens to its button only while shown, so a tap
/// skips once.
template <class Interface>
class SkipButtonView : public View, public virtual Interface {
protected:
    Ref<Button> buttonSkip;

public:
    using View::Hide;
    using View::Show;
    Task<> Show(CancellationToken token) override {
        co_await View::Show(token);
        // `Hide` may have run during the fade-in; attaching the handler then would leave it on a
        // hidden view.
        if (Visible())
            buttonSkip->onClick.SubscribeUnique(this, &SkipButtonView::Skip);
    }
    Task<> Hide(CancellationToken token) override {
        // Detached before the fade-out, so a tap on the fading button no longer skips.
        buttonSkip->onClick.Unsubscribe(this, &SkipButtonView::Skip);
        co_await View::Hide(token);
    }
    // Code may call this directly, without the button or the view being shown. The qualifier is
    // needed because a template does not search a base that depends on its parameter for a plain
    // name.
    void Skip() override { Interface::OnSkip(); }
};

class GameInputCutsceneView final : public SkipButtonView<::Tolbarrows::Game::Input::ICutsceneInputView> {
public:
    // `buttonSkip` lives in the template base, but each concrete view registers it for itself.
    COMPONENT(GameInputCutsceneView, View, FIELD(buttonSkip));
};

class GameInputSkipEventView final : public SkipButtonView<::Tolbarrows::Game::Input::IGameInputSkipEventView> {
public:
    COMPONENT(GameInputSkipEventView, View, FIELD(buttonSkip));
};

/// The telescope's full-screen overlay.
class TelescopeBackgroundView final : public View {
public:
    COMPONENT(TelescopeBackgroundView, View);
};

/// The controls while the player looks through a telescope: a lever and a way out. Pausing or being caught leaves.
class GameInputTelescopeView final : public View, public virtual ::Tolbarrows::Game::Input::ITelescopeInputView {
    Ref<Button> buttonUseLever;
    Ref<Button> buttonLeave;
    std::string eventToAchieveWhenUseLever;
    Ref<TelescopeBackgroundView> backgroundView;
    BidimensionalInput input;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<::Tolbarrows::Game::Input::IGameInputControllerManager> gameInputControllerManager;
    Ref<IPlayer> player;
    // The posture button that `Show` put away, kept so that `Hide` brings back the same one.
    Ref<::Tolbarrows::Game::Input::IGameInputView> lastButtonStandBendVisible;
    // Names the event that governs the lever: achieved removes it, failed returns it.
    std::string checkableEventRunOutOfLightBulbs;

public:
    COMPONENT(GameInputTelescopeView, View, FIELD(buttonUseLever), FIELD(buttonLeave),
              FIELD(eventToAchieveWhenUseLever), FIELD(backgroundView), FIELD(checkableEventRunOutOfLightBulbs),
              SERVICE(checkableEventsProvider), SERVICE(gameInputControllerManager), SERVICE(player));

    BidimensionalInput Input() const { return input; }
    void SetInput(BidimensionalInput value) { input = value; }

    using View::Hide;
    using View::Show;
    Task<> Show(CancellationToken token) override {
        const auto controller = gameInputControllerManager->GameInputController();
        Detach(backgroundView->Show(token));
        for (const auto& button :
             {controller->TrapInputView(), controller->CheaterInputView(), controller->OpenHintsInputButton()})
            if (button)
                Detach(button->Hide(token));
        const Ref<ICheckableSimpleEvent> lightBulbs = LightBulbs();
        // Subscribed before the waiting starts, so that a change during the fade-in can still
        // reach the lever.
        lightBulbs->OnAchieve.Subscribe(this, &GameInputTelescopeView::LightBulbsAchieved);
        lightBulbs->OnFail.Subscribe(this, &GameInputTelescopeView::LightBulbsFailed);

        List<Task<>> tasks;
        if (const auto movement = ViewExtensions::GetFirstViewOfType<::Tolbarrows::Game::Input::IGameMovementInputView>(
                controller->InputViews()))
            tasks.Add(movement->Hide(token));
        const auto standUp = controller->StandUpInputView();
        lastButtonStandBendVisible = standUp && standUp->Visible() ? standUp : controller->BendDownInputView();
        if (lastButtonStandBendVisible)
            tasks.Add(lastButtonStandBendVisible->Hide(token));
        tasks.Add(View::Show(token));
        // Sets the lever from the event's present state; the two handlers above follow later
        // changes.
        buttonUseLever->Owner().SetActive(!lightBulbs->Achieved());
        co_await WhenAll(std::move(tasks));

        // Attached after all the fades, so the telescope cannot be left from here while it is
        // still opening.
        buttonLeave->onClick.Subscribe(this, &GameInputTelescopeView::Leave);
        buttonUseLever->onClick.Subscribe(this, &GameInputTelescopeView::UseLever);
        controller->PauseGameInputView()->OnActionBegin.Subscribe(this, &GameInputTelescopeView::Leave);
        player->OnCatched.Subscribe(this, &GameInputTelescopeView::Leave);
    }

    Task<> Hide(CancellationToken token) override {
        const auto controller = gameInputControllerManager->GameInputController();
        Detach(backgroundView->Hide(token));
        for (const auto& button :
             {controller->TrapInputView(), controller->CheaterInputView(), controller->OpenHintsInputButton()})
            if (button)
                Detach(button->Show(token));
        // Looked up by name again, so the name must not change while the view is shown, or the
        // handlers would be removed from a different event.
        const Ref<ICheckableSimpleEvent> lightBulbs = LightBulbs();
        lightBulbs->OnAchieve.Unsubscribe(this, &GameInputTelescopeView::LightBulbsAchieved);
        lightBulbs->OnFail.Unsubscribe(this, &GameInputTelescopeView::LightBulbsFailed);
        buttonLeave->onClick.Unsubscribe(this, &GameInputTelescopeView::Leave);
        buttonUseLever->onClick.Unsubscribe(this, &GameInputTelescopeView::UseLever);

        List<Task<>> tasks{View::Hide(token)};
        if (const auto movement = ViewExtensions::GetFirstViewOfType<::Tolbarrows::Game::Input::IGameMovementInputView>(
                controller->InputViews()))
            tasks.Add(movement->Show(token));
        if (lastButtonStandBendVisible)
            tasks.Add(lastButtonStandBendVisible->Show(token));
        co_await WhenAll(std::move(tasks));
    }

    void Leave() override {
        // The pause and caught subscriptions go first, so being caught just after pausing does not
        // raise `OnLeave` again. The view does not hide itself here; that takes a call to `Hide`.
        UnsubscribeLeave();
        OnLeave();
    }

protected:
    void OnDestroy() override { UnsubscribeLeave(); }

private:
    Ref<ICheckableSimpleEvent> LightBulbs() {
        return checkableEventsProvider->GetCheckableEvent(checkableEventRunOutOfLightBulbs);
    }
    void UnsubscribeLeave() {
        // The controller, its pause view and the player are each checked because this also runs on
        // destroy, when they may be gone.
        if (const auto controller = gameInputControllerManager->GameInputController())
            if (const auto pause = controller->PauseGameInputView())
                pause->OnActionBegin.Unsubscribe(this, &GameInputTelescopeView::Leave);
        if (player)
            player->OnCatched.Unsubscribe(this, &GameInputTelescopeView::Leave);
    }
    void UseLever() { checkableEventsProvider->GetCheckableEvent(eventToAchieveWhenUseLever)->Achieve(); }
    void LightBulbsAchieved() {
        // The background's visibility, not this view's own, decides whether a change still touches
        // the lever.
        if (backgroundView->Visible())
            buttonUseLever->Owner().SetActive(false);
    }
    void LightBulbsFailed() {
        if (backgroundView->Visible())
            buttonUseLever->Owner().SetActive(true);
    }
};

} // namespace Tolbarrows::Views::Input
