/*
 * Selecting an object shows one of the shared input views and subscribes the button's `ClickView`
 * to its `OnActionBegin`; unselecting hides the view and unsubscribes. The base class raises the
 * click event and can unselect the object, and each button then adds its own effect: the action
 * button hides itself, the hint button reveals a hint, and the video button plays an ad and
 * reports the reward. Because the views are shared, each subscription must be removed again, or a
 * press meant for another object would reach this one too.
 */
#include "ads/api/ads.h"
#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "hints/api/hints.h"
#include "interaction/selection/show_buttons.h"
#include "platform/canvas/graphic.h"
#include "player/api/controls.h"
#include "player/api/hands.h"
#include "player/api/input_views.h"

namespace Tolbarrows::Game::Interaction {

/// A button offered while the object is selected. The input views are shared by every button, so the last one to
/// show or hide a view wins.
class ShowUIButtonOnSelect : public OnSelect, public virtual IShowUIButton {
protected:
    Ref<IGameInputControllerManager> gameInput;
    Ref<ILocalizationService> localizationService;
    // May be absent as well as empty; `Conditions` returns an empty list for both, so callers need
    // not tell them apart.
    std::optional<List<Ref<ShowViewCondition>>> conditions = List<Ref<ShowViewCondition>>{};
    std::string actionName;
    Ref<Sprite> icon;
    bool forceUnSelectAfterClickButton = false;

    // Asked for on each use and not stored, so the buttons work with whichever controller the
    // manager returns at that moment.
    Ref<IGameInputController> Controls() const { return gameInput->GameInputController(); }

public:
    COMPONENT(ShowUIButtonOnSelect, OnSelect, SERVICE(gameInput), SERVICE(localizationService), FIELD(conditions),
              FIELD(actionName), FIELD(icon), FIELD(forceUnSelectAfterClickButton));

    void OnShowButton() override { OnShowView(); }
    void OnHideButton() override { OnHideView(); }
    bool MetAllConditions() override { return MetAllShowConditions(conditions, false); }
    List<Ref<ShowViewCondition>> Conditions() const override {
        return conditions.value_or(List<Ref<ShowViewCondition>>{});
    }

    virtual void ClickView() {
        // Raised before the object is unselected, so listeners run while the selection still
        // stands.
        OnClickView();
        if (forceUnSelectAfterClickButton)
            if (const Ref<ISelectable> selectable = Find<ISelectable>())
                selectable->Unselect();
    }
};

class ShowActionButtonOnSelect : public ShowUIButtonOnSelect {
    Ref<ICancellationTokenProvider> ctProvider;

    void Hide(CancellationToken token) {
        const Ref<IGameInputView> view = Controls()->ActionButtonInputView();
        // Detached, so the unsubscription and the event below do not wait for the view to finish
        // hiding.
        Detach(view->Hide(token));
        view->OnActionBegin.Unsubscribe(this, &ShowActionButtonOnSelect::ClickView);
        OnHideButton();
    }

public:
    COMPONENT(ShowActionButtonOnSelect, ShowUIButtonOnSelect, SERVICE(ctProvider));

    Task<> DoOnSelect(CancellationToken token) override {
        // When the conditions are not met, nothing is shown or subscribed, and the view keeps
        // whatever it had.
        if (MetAllConditions()) {
            const Ref<IGameInputView> view = Controls()->ActionButtonInputView();
            Detach(view->Show(token));
            view->OnActionBegin.Subscribe(this, &ShowActionButtonOnSelect::ClickView);
            // Text and icon are set on every showing, since another button may have left its own
            // on the shared view.
            view->ChangeText(localizationService->GetLocalizedText(actionName));
            view->ChangeIcon(icon);
            OnShowButton();
        }
        co_return;
    }
    Task<> DoOnUnselect(CancellationToken token) override {
        Hide(token);
        co_return;
    }
    void ClickView() override {
        ShowUIButtonOnSelect::ClickView();
        // One press per selection: the click unsubscribes this button, and only another
        // `DoOnSelect` brings it back. No selection token is at hand in a click, so the provider's
        // is used.
        Hide(ctProvider->GetToken());
        Log::Info("On CLick action button!");
    }
};

/// Reveals the object's hint; the first reveal of a hint costs a rewarded video.
class ShowHintButtonOnSelect : public ShowUIButtonOnSelect {
    Ref<IInteractableHint> hint;
    Ref<IHintsManager> hintsManager;
    Ref<IAdsRVDisplayer> adsRVDisplayer;
    Ref<ICancellationTokenProvider> ctProvider;

    void Start() override {
        // Looked up on the object, while the manager is looked up in the scene; either may be
        // missing, and the methods below test for it.
        hint = Find<IInteractableHint>();
        hintsManager = Scenes::Find<IHintsManager>();
    }
    void UpdateIcon() {
        if (!hintsManager)
            return;
        const std::optional<HintInfo> last = hint->LastHint();
        // The hint icon stands for a hint already shown, which opens freely, and the video icon
        // for one that still costs an ad.
        const Ref<Image> image = last && last->hasBeenShown ? hintsManager->HintIcon() : hintsManager->VideoIcon();
        // A missing image clears the icon, so the previous one does not linger.
        Controls()->HintInputView()->ChangeIcon(image ? image->GetSprite() : nullptr);
    }
    Task<> Click() {
        ShowUIButtonOnSelect::ClickView();
        OnHideButton();
        if (!hint)
            co_return;
        const std::optional<HintInfo> last = hint->LastHint();
        // A hint seen before is shown again without an ad.
        if (!last || last->hasBeenShown) {
            co_await hint->ShowHint(ctProvider->GetToken());
            // Refreshed after the reveal, because the icon depends on `hasBeenShown`, which
            // showing the hint may change.
            UpdateIcon();
            co_return;
        }
        // When `DisplayAd` returns false the hint stays hidden and the icon stays as it was.
        if (co_await adsRVDisplayer->DisplayAd({.placementName = "Hint"})) {
            co_await hint->ShowHint(ctProvider->GetToken());
            hint->UpdateHint();
            UpdateIcon();
        }
    }

public:
    COMPONENT(ShowHintButtonOnSelect, ShowUIButtonOnSelect, SERVICE(adsRVDisplayer), SERVICE(ctProvider));

    Task<> DoOnSelect(CancellationToken token) override {
        // `UpdateHint` decides whether there is a hint to offer; if it returns false no button
        // appears. The null test also protects `UpdateIcon`, which uses `hint` unchecked.
        if (!hint || !hint->UpdateHint())
            co_return;
        const Ref<IGameInputView> view = Controls()->HintInputView();
        Detach(view->Show(token));
        UpdateIcon();
        view->OnActionBegin.Subscribe(this, &ShowHintButtonOnSelect::ClickView);
        OnShowButton();
    }
    Task<> DoOnUnselect(CancellationToken token) override {
        Log::Info("UnSelect Hint Interactable " + Owner().Name());
        const Ref<IGameInputView> view = Controls()->HintInputView();
        Detach(view->Hide(token));
        view->OnActionBegin.Unsubscribe(this, &ShowHintButtonOnSelect::ClickView);
        OnHideButton();
        co_return;
    }
    // The event needs a plain void handler, so the awaiting work lives in `Click` and is detached
    // here.
    void ClickView() override { Detach(Click()); }
};

// Offers an ad in return for the action: `OnRewardedVideoShown` is raised only when the ad call
// succeeds, and listeners grant the effect from there.
class ShowRewardedVideoButtonOnSelect : public ShowUIButtonOnSelect, public virtual IShowRewardedVideoButton {
    std::string adPlacementName = "ActionButton";
    Ref<IAdsRVDisplayer> adsRVDisplayer;
    Ref<IPlayer> player;
    Ref<ICancellationTokenProvider> ctProvider;

    Task<> Click() {
        ShowUIButtonOnSelect::ClickView();
        OnHideButton();
        // A failed or refused ad ends the click here, with no reward event and the selected item
        // left alone.
        if (!co_await adsRVDisplayer->DisplayAd({.placementName = adPlacementName}))
            co_return;
        OnRewardedVideoShown();
        // The item is unselected after the reward event, so its listeners can still see what was
        // selected. A player without a selector is allowed.
        if (const Ref<IItemsSelector> selector = player->ItemsSelector())
            selector->UnselectItem();
    }

public:
    COMPONENT(ShowRewardedVideoButtonOnSelect, ShowUIButtonOnSelect, FIELD(adPlacementName), SERVICE(adsRVDisplayer),
              SERVICE(player), SERVICE(ctProvider));

    Task<> DoOnSelect(CancellationToken token) override {
        if (!MetAllConditions())
            co_return;
        const Ref<IGameInputView> view = Controls()->RewardedVideoAdView();
        Detach(view->Show(token));
        view->OnActionBegin.Subscribe(this, &ShowRewardedVideoButtonOnSelect::ClickView);
        // Availability is asked once, as the button is shown: with no ad to display the button
        // still appears but takes no presses. Nothing in this class asks again until the next
        // selection.
        view->CanInteract(adsRVDisplayer->CanDisplayAd(adPlacementName));
        view->ChangeText(localizationService->GetLocalizedText(actionName));
        OnShowButton();
    }
    Task<> DoOnUnselect(CancellationToken token) override {
        Log::Info("UnSelect rewarded video interactable = " + Owner().Name());
        const Ref<IGameInputView> view = Controls()->RewardedVideoAdView();
        // Runs on every unselection, even when `DoOnSelect` returned early and showed nothing.
        Detach(view->Hide(token));
        view->OnActionBegin.Unsubscribe(this, &ShowRewardedVideoButtonOnSelect::ClickView);
        OnHideButton();
        co_return;
    }
    void ClickView() override { Detach(Click()); }
};

} // namespace Tolbarrows::Game::Interaction
