/*
 * Does the work behind contextual buttons. The base listens to its button's show and hide signals,
 * takes clicks only in between, and passes each click to the virtual OnClickButton, where the
 * derived class acts. Derived classes that need parts of the player, of their own object or of a
 * gameplay item look them up when they wake or start. Interactions and grabs are detached, so a
 * click returns without waiting for them to finish.
 */
#include "app/api/cancellation.h"
#include "app/api/item_assets.h"
#include "app/api/localization.h"
#include "hints/api/hints.h"
#include "interaction/api/codes.h"
#include "interaction/api/interactable.h"
#include "interaction/api/items.h"
#include "interaction/api/selection.h"
#include "interaction/api/weapons.h"
#include "player/api/hands.h"
#include "player/api/player.h"
#include "puzzles/api/items_facade.h"
#include "state/api/checkable_events.h"
#include "ui/api/canvas_root.h"
#include "ui/api/messages.h"
#include "ui/api/view.h"
#include "ui/widgets/show_recipe_message.h"

namespace Tolbarrows::Views {

class IActionButtonResponse : public virtual Object {
public:
    virtual void OnClickButton() = 0;
};

/// Does the work of a contextual button; it hears clicks only while the button is shown for its object.
class ActionButtonResponse : public Component, public virtual IActionButtonResponse {
protected:
    Ref<IShowUIButton> button;

public:
    COMPONENT(ActionButtonResponse, Component, FIELD(button));

    void OnClickButton() override {}

protected:
    void Awake() override {
        // Without a button no click is ever heard, but OnClickButton can still be called directly.
        if (!button)
            return;
        button->OnShowView.Subscribe(this, &ActionButtonResponse::HandleShowView);
        button->OnHideView.Subscribe(this, &ActionButtonResponse::HandleHideView);
    }

private:
    // A second show without a hide in between must not add a second subscription, or one click
    // would act twice.
    void HandleShowView() { button->OnClickView.SubscribeUnique(this, &ActionButtonResponse::Click); }
    void HandleHideView() { button->OnClickView.Unsubscribe(this, &ActionButtonResponse::Click); }
    // One fixed handler to subscribe and unsubscribe, which then reaches the derived override.
    void Click() { OnClickButton(); }
};

/// Crafts the held item with the pointed one and puts the result in the hand.
class ActionButtonCraftResponse final : public ActionButtonResponse {
    // The item on this component's own object, kept to recognise a craft that hands back that same
    // item.
    Ref<IGrabbable> grabbable;
    Ref<IItemsCrafter> itemsCrafter;
    Ref<IItemsSelector> itemsSelector;
    Ref<IItemsGrabber> itemsGrabber;
    Ref<IPlayer> player;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(ActionButtonCraftResponse, ActionButtonResponse, SERVICE(player), SERVICE(ctProvider));

    // Needs a selected object that has a grabbable; the other ingredient is the item in the
    // player's hand.
    void OnClickButton() override {
        const Ref<IItemsGrabber> grabber = itemsGrabber;
        const Ref<ISelectable> selected = itemsSelector->ItemSelected();
        const Ref<IGrabbable> selectedGrabbable = selected->Grabbable();
        // Read before crafting, so the result appears where the pointed item was at the click.
        const Vector3 position = selectedGrabbable->ItemTransform()->Position();
        const Ref<IGrabbable> result = itemsCrafter->OnCraft(grabber->CurrentItem(), selectedGrabbable);
        // No result, or this object's own item as the result, means there is nothing to place or
        // grab.
        if (!result || result == grabbable)
            return;
        const Ref<Transform> item = result->ItemTransform();
        item->SetPosition(position);
        item->SetActive(true);
        // The grab is not awaited, so Craft is called on the new item without waiting for the hand
        // to finish.
        Detach(grabber->GrabItem(result, ctProvider->GetToken()));
        if (const Ref<ICrafteable> crafteable = ObjectOf(result)->Find<ICrafteable>())
            crafteable->Craft();
    }

protected:
    void Awake() override {
        // The base part must run too, or the button's signals are never heard.
        ActionButtonResponse::Awake();
        grabbable = Find<IGrabbable>();
        itemsCrafter = player->ItemsCrafter();
        itemsSelector = player->ItemsSelector();
        itemsGrabber = player->ItemsGrabber();
    }
};

// Sets off the item on its own object. The explodable part is looked up at each click, and an item
// without one ignores the click.
class ActionButtonExplodeResponse final : public ActionButtonResponse {
    Ref<IGrabbable> grabbable;

public:
    COMPONENT(ActionButtonExplodeResponse, ActionButtonResponse);

    void OnClickButton() override {
        if (const Ref<IExplodable> explodable = grabbable->ItemTransform()->Find<IExplodable>())
            explodable->Explode();
    }

protected:
    void Awake() override {
        ActionButtonResponse::Awake();
        grabbable = Find<IGrabbable>();
    }
};

// Starts the assigned interactable, which need not be on this object.
class ActionButtonInteractResponse final : public ActionButtonResponse {
    Ref<IInteractable> interactable;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(ActionButtonInteractResponse, ActionButtonResponse, FIELD(interactable), SERVICE(ctProvider));

    void OnClickButton() override { Detach(interactable->Interact(ctProvider->GetToken())); }
};

/// Achieves an event once a rewarded video after a click is watched to its reward. However many clicks come before,
/// it waits with one subscription, so one reward achieves the event once.
class ActionButtonRewardedVideoResponse final : public ActionButtonResponse {
    std::string achieveEventOnRewardedVideoShown;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(ActionButtonRewardedVideoResponse, ActionButtonResponse, FIELD(achieveEventOnRewardedVideoShown),
              SERVICE(checkableEventsProvider));

    // Only prepares the wait: the reward achieves the event, not the click. With a button that
    // offers no rewarded video the click does nothing.
    void OnClickButton() override {
        if (const Ref<IShowRewardedVideoButton> video = button.As<IShowRewardedVideoButton>())
            video->OnRewardedVideoShown.SubscribeUnique(this, &ActionButtonRewardedVideoResponse::OnRewardedVideoShown);
    }

private:
    // After unsubscribing, another reward counts only if the button has been clicked again.
    void OnRewardedVideoShown() {
        checkableEventsProvider->GetCheckableEvent(achieveEventOnRewardedVideoShown)->Achieve();
        if (const Ref<IShowRewardedVideoButton> video = button.As<IShowRewardedVideoButton>())
            video->OnRewardedVideoShown.Unsubscribe(this, &ActionButtonRewardedVideoResponse::OnRewardedVideoShown);
    }
};

// Empties a gameplay item named by an asset, not the object it sits on. The item is looked up once
// at the start; if none with a fillable part is found, clicks do nothing.
class ActionButtonUnFillResponse final : public ActionButtonResponse {
    Ref<IFillable> fillable;
    Ref<ItemDataAsset> fillableAsset;
    Ref<IItemsFacade> itemsFacade;

public:
    COMPONENT(ActionButtonUnFillResponse, ActionButtonResponse, FIELD(fillableAsset), SERVICE(itemsFacade));

    void OnClickButton() override {
        if (fillable)
            fillable->UnFill();
    }

protected:
    void Start() override {
        if (!itemsFacade)
            return;
        if (const Ref<SceneObject> item = itemsFacade->GetGameplayItem(fillableAsset->itemName, false, false))
            fillable = item->Find<IFillable>();
    }
};

} // namespace Tolbarrows::Views
