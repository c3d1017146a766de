/*
 * Puts buttons on screen while an item is held and runs what a press on them does. The item-bound
 * classes act in their grab, show, drop, hide and update reactions, while the level-bound ones
 * subscribe to the player's grabber in Start. A button is shown only after its conditions are
 * checked; its input view then gets ClickView as a listener and OnShowButton is raised. A press
 * runs through ClickView to the click notices and, for the video buttons, on to an ad whose result
 * decides on the reward. The views belong to the current controls and not to the item, so putting
 * an item away has to unsubscribe as well as hide.
 */
#include "ads/api/ads.h"
#include "app/api/cancellation.h"
#include "app/api/item_data.h"
#include "app/api/localization.h"
#include "hints/api/hint_save.h"
#include "interaction/api/weapons.h"
#include "interaction/items/grabbable.h"
#include "interaction/selection/show_buttons.h"
#include "platform/canvas/graphic.h"
#include "platform/core/text.h"
#include "player/api/controls.h"
#include "player/api/input_views.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"

namespace Tolbarrows::Game::Interaction {

/// A button offered while the item it sits on is held. Its five reactions are the subclasses'.
class ShowUIButtonOnGrabDrop : public OnGrabDrop, public virtual IShowUIButton {
protected:
    Ref<IGameInputControllerManager> gameInput;
    Ref<ILocalizationService> localizationService;
    // Optional, so that an absent list stays distinct from an empty one: MetAllConditions passes
    // it on as it is, while Conditions turns absence into an empty list.
    std::optional<List<Ref<ShowViewCondition>>> conditions = List<Ref<ShowViewCondition>>{};
    std::string actionName;
    Ref<Sprite> icon;

    // Asked of the manager on each call and not kept, so a controller the manager returns later is
    // picked up by the next call.
    Ref<IGameInputController> Controls() const { return gameInput->GameInputController(); }

public:
    COMPONENT(ShowUIButtonOnGrabDrop, OnGrabDrop, SERVICE(gameInput), SERVICE(localizationService), FIELD(conditions),
              FIELD(actionName), FIELD(icon));

    void OnShowButton() override { OnShowView(); }
    void OnHideButton() override { OnHideView(); }
    bool MetAllConditions() override { return MetAllShowConditions(conditions, false); }
    List<Ref<ShowViewCondition>> Conditions() const override {
        return conditions.value_or(List<Ref<ShowViewCondition>>{});
    }
    virtual void ClickView() { OnClickView(); }
};

/// The held tool's or gun's action button. A label written from outside stays when `actionName` is empty.
class ShowActionButtonOnGrabDrop : public ShowUIButtonOnGrabDrop, public virtual IActionButtonOnGrabDrop {
    Ref<ICancellationTokenProvider> ctProvider;
    // Guards the plain Subscribe in ShowSteps. Grab, show and update can each run ShowSteps
    // without a hide in between; after three such runs Subscribe has still been called once.
    bool listeningActionButton = false;

    // Show is detached and not awaited, so listener, label and icon are set without waiting for it
    // to finish.
    void ShowSteps() {
        const Ref<IGameInputView> view = Button();
        Detach(view->Show(ctProvider->GetToken()));
        if (!listeningActionButton) {
            view->OnActionBegin.Subscribe(this, &ShowActionButtonOnGrabDrop::ClickView);
            listeningActionButton = true;
        }
        if (!actionName.empty())
            view->ChangeText(localizationService->GetLocalizedText(actionName));
        view->ChangeIcon(icon);
        OnShowButton();
    }
    void HideSteps() {
        const Ref<IGameInputView> view = Button();
        Detach(view->Hide(ctProvider->GetToken()));
        // HideSteps can run when nothing was shown, for instance on an update with unmet
        // conditions. The view is hidden regardless, but only a subscription made by this object
        // is taken back.
        if (listeningActionButton) {
            view->OnActionBegin.Unsubscribe(this, &ShowActionButtonOnGrabDrop::ClickView);
            listeningActionButton = false;
        }
        OnHideButton();
    }

protected:
    /// The button of the current control set that this one drives.
    virtual Ref<IGameInputView> Button() const { return Controls()->ActionButtonInputView(); }

public:
    COMPONENT(ShowActionButtonOnGrabDrop, ShowUIButtonOnGrabDrop, SERVICE(ctProvider));

    // Writes to the current view and stores nothing, so the next ShowSteps with a non-empty
    // `actionName` replaces this text.
    void UpdateText(std::string text) override { Button()->ChangeText(std::move(text)); }
    void SetButtonIsInteractable(bool interactable) { Button()->CanInteract(interactable); }

    void DoOnGrab() override {
        if (MetAllConditions())
            ShowSteps();
    }
    void DoOnShow() override { DoOnGrab(); }
    void DoOnDrop() override { HideSteps(); }
    void DoOnHide() override { HideSteps(); }
    // Unlike DoOnGrab, which leaves the button alone when a condition is unmet, an update also
    // hides it. This is how a change of conditions during the hold reaches the screen.
    void DoOnUpdate() override {
        if (MetAllConditions())
            ShowSteps();
        else
            HideSteps();
    }
    // Raises the notices in a fixed order: click, hide, then action. The method itself neither
    // hides the view nor unsubscribes; both are left to HideSteps.
    void ClickView() override {
        OnClickView();
        OnHideButton();
        OnActionButtonClicked();
    }
};

/// The same for a held gun, on the shoot button (R on the keyboard).
class ShowShootButtonOnGrabDrop final : public ShowActionButtonOnGrabDrop {
protected:
    // Overriding this is enough to move the whole behaviour to another button, because showing,
    // hiding, text and interactability all go through Button().
    Ref<IGameInputView> Button() const override { return Controls()->ShootWeaponInputView(); }

public:
    COMPONENT(ShowShootButtonOnGrabDrop, ShowActionButtonOnGrabDrop);
};

// Offers a rewarded video while the item is held. A press ends in Click, and OnRewardedVideoShown
// is raised only when DisplayAd yields true.
class ShowRewardedVideoButtonOnGrabDrop : public ShowUIButtonOnGrabDrop, public virtual IShowRewardedVideoButton {
    std::string adPlacementName;
    std::string adPlacementInfo;
    Ref<IAdsRVDisplayer> adsRVDisplayer;
    Ref<ICancellationTokenProvider> ctProvider;

    Ref<IGameInputView> View() const { return Controls()->RewardedVideoAdView(); }
    void ShowSteps() {
        Detach(View()->Show(ctProvider->GetToken()));
        // SubscribeUnique takes the place of the flag that the action button keeps, as ShowSteps
        // can run several times before a hide.
        View()->OnActionBegin.SubscribeUnique(this, &ShowRewardedVideoButtonOnGrabDrop::ClickView);
        OnShowButton();
    }
    void HideSteps() {
        Detach(View()->Hide(ctProvider->GetToken()));
        View()->OnActionBegin.Unsubscribe(this, &ShowRewardedVideoButtonOnGrabDrop::ClickView);
        OnHideButton();
    }
    // The click and hide notices go out before the ad is awaited, so listeners hear of the press
    // at once. A false result ends the coroutine with no further notice.
    Task<> Click() {
        OnClickView();
        OnHideButton();
        // The info is sent in capitals: an `adPlacementInfo` of "axe" arrives as "AXE".
        if (co_await adsRVDisplayer->DisplayAd(
                {.placementName = adPlacementName, .info = Strings::ToUpper(adPlacementInfo)}))
            OnRewardedVideoShown();
    }

public:
    COMPONENT(ShowRewardedVideoButtonOnGrabDrop, ShowUIButtonOnGrabDrop, FIELD(adPlacementName), FIELD(adPlacementInfo),
              SERVICE(adsRVDisplayer), SERVICE(ctProvider));

    void DoOnGrab() override {
        if (MetAllConditions())
            ShowSteps();
    }
    void DoOnShow() override { DoOnGrab(); }
    void DoOnDrop() override { HideSteps(); }
    void DoOnHide() override { HideSteps(); }
    void DoOnUpdate() override {
        View()->OnActionBegin.Unsubscribe(this, &ShowRewardedVideoButtonOnGrabDrop::ClickView);
        if (MetAllConditions())
            ShowSteps();
        else
            HideSteps();
    }
    void ClickView() override { Detach(Click()); }
};

/// A button of the level that follows whichever item the player takes.
class ShowUIButtonOnPlayerGrabDrop : public Component, public virtual IShowUIButton {
protected:
    std::optional<List<Ref<ShowViewCondition>>> conditions = List<Ref<ShowViewCondition>>{};
    Ref<IPlayer> player;
    std::string actionName;
    Ref<Sprite> icon;

    Ref<IItemsGrabber> Grabber() const { return player->ItemsGrabber(); }
    // A subclass with its own Start must call this one, or its OnGrab and OnDrop are never
    // reached.
    void Start() override {
        Grabber()->OnItemGrabbed.Subscribe(this, &ShowUIButtonOnPlayerGrabDrop::HandleGrab);
        Grabber()->OnItemDropped.Subscribe(this, &ShowUIButtonOnPlayerGrabDrop::HandleDrop);
    }
    // The subscriptions name these two plain methods, which forward to the virtual OnGrab and
    // OnDrop, so overrides are reached without subscribing again.
    void HandleGrab(Ref<IGrabbable> grabbable) { OnGrab(grabbable); }
    void HandleDrop() { OnDrop(); }

public:
    COMPONENT(ShowUIButtonOnPlayerGrabDrop, Component, FIELD(conditions), SERVICE(player), FIELD(actionName),
              FIELD(icon));

    void OnShowButton() override { OnShowView(); }
    void OnHideButton() override { OnHideView(); }
    bool MetAllConditions() override { return MetAllShowConditions(conditions, true); }
    List<Ref<ShowViewCondition>> Conditions() const override {
        return conditions.value_or(List<Ref<ShowViewCondition>>{});
    }
    virtual void ClickView() { OnClickView(); }
    // The base versions only write to the log; a subclass replaces them with the real reaction.
    virtual void OnGrab(Ref<IGrabbable> grabbable) {
        Log::Info("BASE Try Grab Hint item " + grabbable->ItemIdentifier());
    }
    virtual void OnDrop() { Log::Info("BASE UnSelect Hint item"); }
};

/// Reveals the held item's description, paid once with a rewarded video and remembered in the hint save.
class ShowHintButtonOnPlayerGrabDrop : public ShowUIButtonOnPlayerGrabDrop, public virtual IShowRewardedVideoButton {
    // Shown while the description is still locked; `icon` takes its place once it is unlocked.
    Ref<Sprite> videoIcon;
    // An empty name switches the event off in both ShowStep and HideStep. Otherwise it is achieved
    // with the item's data on show and failed on hide.
    std::string hintItemButtonActiveEventName;
    Color hintTextColor = Colors::white;
    Ref<IHintsMediator> hintsMediator;
    Ref<IGameInputControllerManager> gameInput;
    Ref<ILocalizationService> localizationService;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ICheckableTypedEventsProvider<Ref<IAssetData>>> checkableAssetEventsProvider;
    Ref<IAdsRVDisplayer> adsRVDisplayer;

    Ref<IGameInputView> View() const { return gameInput->GameInputController()->HintInputView(); }
    // An entry that is missing or of another type leaves `saved` null and counts as locked.
    bool Unlocked(const Ref<IItemData>& item) const {
        const Ref<HintSaveItemData> saved = hintsMediator->SaveLoad()->GetItem(item).As<HintSaveItemData>();
        return saved && saved->info.dscUnlocked;
    }

    void Start() override {
        ShowUIButtonOnPlayerGrabDrop::Start();
        // Conditions can change while the same item stays in the hand, when no grab or drop would
        // prompt a new check.
        if (conditions)
            for (const Ref<ShowViewCondition>& condition : *conditions)
                condition->OnConditionsDirtyEvent.Subscribe(this, &ShowHintButtonOnPlayerGrabDrop::HandleConditions);
    }
    void HandleConditions() {
        if (MetAllConditions())
            ShowStep(Grabber()->CurrentItem());
        else
            HideStep();
    }
    // Needs an item, its data, a non-empty description and met conditions, tested in that order so
    // that no null is followed. CurrentItem may therefore be passed in unchecked. An early return
    // leaves the view as it stands.
    void ShowStep(const Ref<IGrabbable>& item) {
        if (!item || !item->ItemData() || item->ItemData()->Description().empty() || !MetAllConditions())
            return;
        Detach(View()->Show(ctProvider->GetToken()));
        View()->OnActionBegin.SubscribeUnique(this, &ShowHintButtonOnPlayerGrabDrop::ClickView);
        View()->ChangeIcon(Unlocked(item->ItemData()) ? icon : videoIcon);
        OnShowButton();
        if (!hintItemButtonActiveEventName.empty())
            checkableAssetEventsProvider->GetCheckableEvent(hintItemButtonActiveEventName)
                ->Achieve(item->ItemData().As<IAssetData>());
    }
    void HideStep() {
        View()->OnActionBegin.Unsubscribe(this, &ShowHintButtonOnPlayerGrabDrop::ClickView);
        if (MetAllConditions()) {
            Detach(View()->Hide(ctProvider->GetToken()));
            OnHideButton();
        }
        if (!hintItemButtonActiveEventName.empty())
            checkableAssetEventsProvider->GetCheckableEvent(hintItemButtonActiveEventName)->Fail();
    }
    // Reached directly for an unlocked item and after the ad for a locked one. The held item is
    // asked for again, since it may have been put away while the ad ran.
    void Reveal() {
        if (const Ref<IGrabbable> item = Grabber()->CurrentItem(); item && item->ItemData()) {
            if (!Unlocked(item->ItemData()))
                hintsMediator->SaveLoad()->UnlockItemDescription(item->ItemData());
            // Without a message view the text is skipped, but the unlock above has already been
            // made.
            if (const Ref<IGameMessageView> view =
                    ViewExtensions::GetFirstViewOfType<IGameMessageView>(canvasRoot->GameViews()))
                Detach(view->ShowMessage(localizationService->GetLocalizedText(item->ItemData()->Description()), 12,
                                         ctProvider->GetToken(), hintTextColor));
        }
        View()->ChangeIcon(icon);
    }
    // After the notices there are three ways on: no item ends the click, an unlocked item is
    // revealed without an ad, and a locked one is revealed only if the ad yields true.
    Task<> Click() {
        OnClickView();
        OnHideButton();
        const Ref<IGrabbable> item = Grabber()->CurrentItem();
        if (!item)
            co_return;
        if (item->ItemData() && Unlocked(item->ItemData())) {
            Reveal();
            co_return;
        }
        if (co_await adsRVDisplayer->DisplayAd(
                {.placementName = "HINT_HUD_UNLOCK", .info = Strings::ToUpper(item->ItemIdentifier())})) {
            // Revealing comes first, so listeners to OnRewardedVideoShown run after the unlock.
            Reveal();
            OnRewardedVideoShown();
        }
    }

public:
    COMPONENT(ShowHintButtonOnPlayerGrabDrop, ShowUIButtonOnPlayerGrabDrop, FIELD(videoIcon),
              FIELD(hintItemButtonActiveEventName), FIELD(hintTextColor), SERVICE(hintsMediator), SERVICE(gameInput),
              SERVICE(localizationService), SERVICE(canvasRoot), SERVICE(ctProvider),
              SERVICE(checkableAssetEventsProvider), SERVICE(adsRVDisplayer));

    // The argument is passed over for the grabber's current item, the same source that
    // HandleConditions, Click and Reveal use.
    void OnGrab(Ref<IGrabbable>) override { ShowStep(Grabber()->CurrentItem()); }
    void OnDrop() override { HideStep(); }
    void ClickView() override { Detach(Click()); }
};

} // namespace Tolbarrows::Game::Interaction
