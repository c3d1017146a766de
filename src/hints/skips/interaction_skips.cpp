// Skips of an interaction for a rewarded video: an object offers the control set's skip button while it is looked
// at, or after it was used, and a video watched to its reward runs the skip's effects on the same object.

#include "ads/api/ads.h"
#include "app/api/cancellation.h"
#include "hints/cheats/cheats.h"
#include "interaction/api/conditions.h"
#include "interaction/api/interactable_component.h"
#include "interaction/api/selection.h"
#include "interaction/items/consumables.h"
#include "player/api/controls.h"
#include "player/api/hands.h"
#include "player/api/input_views.h"
#include "ui/api/window.h"

#include <fmt/format.h>

namespace Tolbarrows::Views::Input {

using ::Tolbarrows::Data::Progression::Cheat::CheatItem;
using Game::Input::IGameInputCheatButton;
using Game::Input::IGameInputControllerManager;
using Game::Input::IGameInputView;
using Game::Interaction::Consumable;
using Game::Interaction::IConditionToInteract;
using Game::Interaction::IGrabbable;
using Game::Interaction::IInteractable;
using Game::Interaction::Interactable;
using Game::Items::Spawn::IItemsFacade;
using Game::Player::IPlayer;
using Monetization::Ads::AdCachePlacementInfo;
using Monetization::Ads::IAdsRVDisplayer;

/// One effect of a skip, on the object that offers it.
class IOnCheatInteraction : public virtual Object {
public:
    virtual void DoCheat() = 0;
};

namespace {

constexpr const char* skipPlacement = "COMPLETE_INTERACTION";

/// The skip button of the current control set, looked up afresh each time; empty without one.
Ref<IGameInputView> SkipButton(const Ref<IGameInputControllerManager>& gameInput) {
    if (!gameInput || !gameInput->GameInputController())
        return nullptr;
    const Ref<IGameInputCheatButton> button =
        UI::Utilities::ViewExtensions::GetFirstViewOfType<IGameInputCheatButton>(
            gameInput->GameInputController()->InputViews());
    return button.As<IGameInputView>();
}

std::string Upper(std::string text) {
    for (char& letter : text)
        if (letter >= 'a' && letter <= 'z')
            letter = static_cast<char>(letter - 'a' + 'A');
    return text;
}

} // namespace

/// What the offering components share: the conditions, the button's offer and withdrawal, and the video. An offer
/// holds one subscription to the button at most, and knows whether it is up, so that it withdraws only its own.
class CheatInteractionOffer {
protected:
    List<Ref<SceneObject>> objectConditionsToCheat;
    std::string adPlacementName;
    Ref<IGameInputControllerManager> gameInput;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<IAdsRVDisplayer> adsRVDisplayer;
    List<Ref<IConditionToInteract>> conditionsToCheat;
    /// The button this offer is subscribed to, while it is.
    Ref<IGameInputView> offeredOn;

    virtual ~CheatInteractionOffer() = default;
    virtual Component& Self() = 0;
    virtual void OnDoInteraction() { CompleteSkip(); }

public:
    bool MetConditions() const {
        for (const Ref<IConditionToInteract>& condition : conditionsToCheat)
            if (condition && !condition->IsMet())
                return false;
        return true;
    }

    void DoInteractionCheat() { Detach(AskForVideo(Self(), this)); }

protected:
    void WakeOffer() {
        if (const Ref<IGameInputView> button = SkipButton(gameInput))
            button->ChangeText("");
        conditionsToCheat.Clear();
        for (const Ref<SceneObject>& object : objectConditionsToCheat)
            if (const Ref<IConditionToInteract> condition = object ? object->Find<IConditionToInteract>() : nullptr)
                conditionsToCheat.Add(condition);
    }

    void Offer() {
        const Ref<IGameInputView> button = SkipButton(gameInput);
        if (!button)
            return;
        Detach(button->Show(ctProvider->GetToken()));
        if (offeredOn.Get() == button.Get())
            return;
        Unsubscribe();
        button->OnActionBegin.Subscribe(&Self(), [this] { DoInteractionCheat(); });
        // Whoever hides the button ends the offer, so a later press elsewhere never runs this skip.
        button->OnHide.Subscribe(&Self(), [this] { Unsubscribe(); });
        offeredOn = button;
    }

    void Withdraw() {
        const bool offered = static_cast<bool>(offeredOn);
        Unsubscribe();
        if (!offered)
            return;
        if (const Ref<IGameInputView> button = SkipButton(gameInput))
            Detach(button->Hide(ctProvider->GetToken()));
    }

    void Unsubscribe() {
        if (offeredOn) {
            offeredOn->OnActionBegin.UnsubscribeAll(&Self());
            offeredOn->OnHide.UnsubscribeAll(&Self());
        }
        offeredOn = nullptr;
    }

    void ChangeButtonText(std::string text) {
        if (const Ref<IGameInputView> button = SkipButton(gameInput))
            button->ChangeText(std::move(text));
    }

    void CompleteSkip() {
        Unsubscribe();
        if (const Ref<IGameInputView> button = SkipButton(gameInput))
            Detach(button->Hide(ctProvider->GetToken()));
        for (const Ref<IOnCheatInteraction>& effect : Self().Owner().FindAll<IOnCheatInteraction>())
            effect->DoCheat();
    }

private:
    static Task<> AskForVideo(Ref<Component> owner, CheatInteractionOffer* self) {
        AdCachePlacementInfo info;
        info.placementName = skipPlacement;
        info.info = Upper(self->adPlacementName);
        const bool rewarded = co_await self->adsRVDisplayer->DisplayAd(info);
        if (rewarded && owner)
            self->OnDoInteraction();
    }
};

/// Offers the skip while its object is looked at and the skip's conditions hold, and withdraws it on looking away.
class DoCheatInteractableButtonOnSelect : public Game::Interaction::OnSelect, protected CheatInteractionOffer {
public:
    COMPONENT(DoCheatInteractableButtonOnSelect, OnSelect, FIELD(objectConditionsToCheat), FIELD(adPlacementName),
              SERVICE(gameInput), SERVICE(ctProvider), SERVICE(adsRVDisplayer));

    using CheatInteractionOffer::DoInteractionCheat;
    using CheatInteractionOffer::MetConditions;

    Task<> DoOnSelect(CancellationToken token) override {
        if (MetConditions())
            OnSelect(token);
        co_return;
    }
    // Whatever the conditions say now, an offer this component made is withdrawn: the button is shared, and its
    // next press elsewhere would run this skip.
    Task<> DoOnUnselect(CancellationToken token) override {
        OnUnselect(token);
        co_return;
    }

protected:
    Component& Self() override { return *this; }
    void Awake() override { WakeOffer(); }
    void OnDestroy() override { Unsubscribe(); }

    virtual void OnSelect(CancellationToken) {
        if (MetConditions())
            Offer();
    }
    virtual void OnUnselect(CancellationToken) { Withdraw(); }
};

/// The select offer that asks for several videos, counting them on the button. The count is kept for the game.
class DoCheatInteractableButtonWithCounterOnSelect final : public DoCheatInteractableButtonOnSelect {
    int counter = 0;
    int interactNeededAmount = 2;

public:
    COMPONENT(DoCheatInteractableButtonWithCounterOnSelect, DoCheatInteractableButtonOnSelect, FIELD(counter),
              FIELD(interactNeededAmount));

    int Counter() const { return counter; }

protected:
    void OnSelect(CancellationToken token) override {
        ChangeButtonText(Count());
        DoCheatInteractableButtonOnSelect::OnSelect(token);
    }
    void OnUnselect(CancellationToken token) override {
        if (offeredOn)
            ChangeButtonText("");
        DoCheatInteractableButtonOnSelect::OnUnselect(token);
    }
    void OnDoInteraction() override {
        ++counter;
        ChangeButtonText(Count());
        if (counter >= interactNeededAmount)
            CompleteSkip();
    }

private:
    std::string Count() const { return fmt::format("{0}/{1}", counter, interactNeededAmount); }
};

/// Offers the skip once its object was used with the skip's conditions holding; the offer lasts until the skip is
/// taken or a `DoCheatInteractableButtonHideOnInteract` withdraws it.
class DoCheatInteractableButtonOnInteract final : public Game::Interaction::OnInteract, protected CheatInteractionOffer {
public:
    COMPONENT(DoCheatInteractableButtonOnInteract, OnInteract, FIELD(objectConditionsToCheat), FIELD(adPlacementName),
              SERVICE(gameInput), SERVICE(ctProvider), SERVICE(adsRVDisplayer));

    using CheatInteractionOffer::DoInteractionCheat;
    using CheatInteractionOffer::MetConditions;

    Task<> DoOnInteract(CancellationToken) override {
        if (MetConditions())
            Offer();
        co_return;
    }

protected:
    Component& Self() override { return *this; }
    void Awake() override { WakeOffer(); }
    void OnDestroy() override { Unsubscribe(); }
};

/// Hides the skip button when its object is used; the offers that hung on the button end with it.
class DoCheatInteractableButtonHideOnInteract final : public Game::Interaction::OnInteract {
    Ref<IGameInputControllerManager> gameInput;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(DoCheatInteractableButtonHideOnInteract, OnInteract, SERVICE(gameInput), SERVICE(ctProvider));

    Task<> DoOnInteract(CancellationToken) override {
        if (const Ref<IGameInputView> button = SkipButton(gameInput))
            Detach(button->Hide(ctProvider->GetToken()));
        co_return;
    }

protected:
    void Awake() override {
        if (const Ref<IGameInputView> button = SkipButton(gameInput))
            button->ChangeText("");
    }
};

// The effects.

/// Uses up the element's item.
class DoCheatInteractionConsumeItem final : public Component, public virtual IOnCheatInteraction {
    Ref<CheatItem> cheatItem;

public:
    COMPONENT(DoCheatInteractionConsumeItem, Component, FIELD(cheatItem));

    void DoCheat() override {
        const Ref<IGrabbable> item = cheatItem->GrabbableItem();
        if (!item)
            return;
        if (const Ref<Consumable> consumable = item.As<Component>()->Owner().Find<Consumable>();
            consumable && !consumable->Consumed())
            consumable->Consume(true);
    }
};

/// Takes an item of the level away, dropping it from the hand with the animation first.
class DoCheatInteractionDeleteItem final : public Component, public virtual IOnCheatInteraction {
    Ref<ItemDataAsset> itemAsset;
    Ref<IItemsFacade> itemsFacade;
    Ref<IPlayer> player;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(DoCheatInteractionDeleteItem, Component, FIELD(itemAsset), SERVICE(itemsFacade), SERVICE(player),
              SERVICE(ctProvider));

    void DoCheat() override { Detach(Delete(this, ctProvider->GetToken())); }

private:
    static Task<> Delete(Ref<DoCheatInteractionDeleteItem> self, CancellationToken token) {
        const Ref<SceneObject> object = self->itemsFacade->GetGameplayItem(self->itemAsset->Name(), true, true);
        const Ref<IGrabbable> item = object ? object->Find<IGrabbable>() : nullptr;
        if (!item || !object->ActiveInHierarchy())
            co_return;
        const Ref<Game::Player::IItemsGrabber> grabber = self->player->ItemsGrabber();
        if (grabber->CarryingItem() && grabber->CurrentItem().Get() == item.Get())
            co_await grabber->DropItem(token);
        if (object)
            object->SetActive(false);
    }
};

namespace {

Ref<IInteractable> ChosenInteractable(const Ref<Interactable>& useInteractable, const Ref<IPlayer>& player) {
    if (useInteractable)
        return useInteractable;
    return player->ItemsInteractor()->CurrentInteractable();
}

} // namespace

/// Uses an interactable, its conditions included: the designer's, or the one the player looks at.
class DoCheatInteractionInteract final : public Component, public virtual IOnCheatInteraction {
    Ref<Interactable> useInteractable;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<IPlayer> player;

public:
    COMPONENT(DoCheatInteractionInteract, Component, FIELD(useInteractable), SERVICE(ctProvider), SERVICE(player));

    void DoCheat() override {
        if (const Ref<IInteractable> interactable = ChosenInteractable(useInteractable, player))
            Detach(interactable->Interact(ctProvider->GetToken()));
    }
};

/// Puts the element's item in the hand and uses it on an interactable; without an interactable nothing happens.
class DoCheatInteractionUseItem final : public Component, public virtual IOnCheatInteraction {
    Ref<CheatItem> cheatItem;
    Ref<Interactable> useInteractable;
    bool fastGrab = true;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<IPlayer> player;

public:
    COMPONENT(DoCheatInteractionUseItem, Component, FIELD(cheatItem), FIELD(useInteractable), FIELD(fastGrab),
              SERVICE(ctProvider), SERVICE(player));

    void DoCheat() override { Detach(Use(this, ctProvider->GetToken())); }

private:
    static Task<> Use(Ref<DoCheatInteractionUseItem> self, CancellationToken token) {
        const Ref<IInteractable> interactable = ChosenInteractable(self->useInteractable, self->player);
        if (!interactable)
            co_return;
        const Ref<IGrabbable> item = self->cheatItem->GrabbableItem();
        if (item) {
            const Ref<Game::Player::IItemsGrabber> grabber = self->player->ItemsGrabber();
            if (self->fastGrab)
                co_await grabber->FastGrabItem(item, token);
            else
                co_await grabber->GrabItem(item, token);
        }
        if (interactable)
            Detach(interactable->Interact(token));
    }
};

} // namespace Tolbarrows::Views::Input
