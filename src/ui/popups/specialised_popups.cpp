/*
 * Fills in particular popups and then hands over to the general ones. The accept-or-cancel popups
 * set their texts and icons first and await the inherited wait last, so the content is ready when
 * the fade starts. Some add nothing but an interface to ask for them by. Those that show a
 * currency share one lookup by name. The age popup runs its own handlers, show and hide, because
 * it answers with a number.
 */
#include "ads/api/ads.h"
#include "state/api/economy.h"
#include "ui/hud/resource_item_view.h"
#include "ui/popups/popups.h"

namespace Tolbarrows::Views {

namespace {
// An unknown name throws instead of giving an empty icon. Callers look the icon up before they
// show anything, so the popup then stays closed.
Ref<Sprite> CurrencyIcon(IEconomy& economy, const std::string& name) {
    const auto& currencies = economy.Currencies();
    const auto found = currencies.find(name);
    if (found == currencies.end())
        throw std::out_of_range("No currency is named " + name);
    return found->second->Icon();
}
} // namespace

/// Gives a designer-made question a distinct interface.
class PopupAcceptCancelPauseView final : public PopupAcceptCancelView, public virtual IPopupAcceptCancelPauseView {
public:
    COMPONENT(PopupAcceptCancelPauseView, PopupAcceptCancelView);
};

class Popup_AcceptCancel_EnterRecessModeView final : public PopupAcceptCancelView,
                                                     public virtual IPopup_AccepCancel_EnterRecessModeView {
public:
    COMPONENT(Popup_AcceptCancel_EnterRecessModeView, PopupAcceptCancelView);
};

class PopUpRespawnView final : public PopupAcceptCancelView, public virtual IPopupRespawn {
public:
    COMPONENT(PopUpRespawnView, PopupAcceptCancelView);
};

class PopupNoResourcesView : public PopupAcceptCancelView, public virtual IPopupNoResourcesView {
    Ref<Image> resourceIcon;
    Ref<IEconomy> economy;

public:
    COMPONENT(PopupNoResourcesView, PopupAcceptCancelView, FIELD(resourceIcon), SERVICE(economy));

    Task<bool> ShowAndWaitForAcceptOrCancelNoResource(std::string currencyName, CancellationToken token) final {
        resourceIcon->SetSprite(CurrencyIcon(*economy, currencyName));
        co_return co_await ShowAndWaitForAcceptOrCancel(token);
    }
};

// The currency still comes from the caller's argument; nothing here fixes it to coins.
class PopupNoCoinsView final : public PopupNoResourcesView, public virtual IPopupNoCoinsView {
public:
    COMPONENT(PopupNoCoinsView, PopupNoResourcesView);
};

class PopupAcceptCancelSpendCurrencyView final : public PopupAcceptCancelView,
                                                 public virtual IPopupAcceptCancelSpendCurrencyView {
    Ref<Text> spendAmount;
    Ref<Image> currencyImg;
    Ref<IEconomy> economy;

public:
    COMPONENT(PopupAcceptCancelSpendCurrencyView, PopupAcceptCancelView, FIELD(spendAmount), FIELD(currencyImg),
              SERVICE(economy));

    Task<bool> ShowAndWait(int amount, std::string currencyName, CancellationToken token) final {
        // Expects a positive amount: 50 reads "-50", while -5 would read "--5". The popup only
        // asks; it takes nothing from the economy.
        spendAmount->SetText("-" + std::to_string(amount));
        currencyImg->SetSprite(CurrencyIcon(*economy, currencyName));
        co_return co_await ShowAndWaitForAcceptOrCancel(token);
    }
};

/// Shows only the "Stickers" of the loot, in its first resource row.
class PopupAcceptCancelContinueEndlessView final : public PopupAcceptCancelView,
                                                   public virtual IPopupAcceptCancelContinueEndlessView {
    List<Ref<ResourceItemView>> resourceViews;
    Ref<IEconomy> economy;

public:
    COMPONENT(PopupAcceptCancelContinueEndlessView, PopupAcceptCancelView, FIELD(resourceViews), SERVICE(economy));

    Task<bool> ShowAndWait(std::map<std::string, int> loot, CancellationToken token) final {
        // A row left on by an earlier show would otherwise stay visible with its old amount.
        for (const Ref<ResourceItemView>& view : resourceViews)
            view->Owner().SetActive(false);
        for (const auto& [name, amount] : loot) {
            // Loot of 20 "Coins" and 5 "Stickers" lights one row with 5; without "Stickers" no row
            // is lit. At least one row must be assigned when "Stickers" are in the loot.
            if (name != "Stickers")
                continue;
            const Ref<ResourceItemView> first = resourceViews[0];
            first->Owner().SetActive(true);
            first->SetAmount(amount);
            first->SetIcon(CurrencyIcon(*economy, "Stickers"));
        }
        co_return co_await ShowAndWaitForAcceptOrCancel(token);
    }
};

class PopUpDoubleRewardsView final : public PopupAcceptCancelView, public virtual IPopupDoubleReward {
    List<Ref<Image>> iconsToShow;
    Ref<IAdsRVDisplayer> adsRVDisplayer;

public:
    COMPONENT(PopUpDoubleRewardsView, PopupAcceptCancelView, FIELD(iconsToShow), SERVICE(adsRVDisplayer));

    using PopupAcceptCancelView::ShowAndWaitForAcceptOrCancel;
    Task<bool> ShowAndWaitForAcceptOrCancel(List<Ref<Sprite>> sprites, CancellationToken token) final {
        // With three icons and two sprites the third icon is switched off; with four sprites the
        // last sprite is dropped.
        for (int index = 0; index < iconsToShow.Count(); ++index) {
            SceneObject& icon = iconsToShow[index]->Owner();
            if (index < sprites.Count()) {
                if (!icon.ActiveSelf())
                    icon.SetActive(true);
                iconsToShow[index]->SetSprite(sprites[index]);
            } else if (icon.ActiveSelf()) {
                icon.SetActive(false);
            }
        }
        // Calls the base's one-argument wait, which the using-declaration keeps visible beside
        // this overload. A cancel ends here, before any ad.
        if (!co_await ShowAndWaitForAcceptOrCancel(token))
            co_return false;
        // Accepting alone is not enough: the answer is whatever the ad call returns. The popup may
        // still be fading out when the ad is asked for.
        co_return co_await adsRVDisplayer->DisplayAd("DoubleRewards");
    }
};

/// Asks the player's age on a slider; stores nothing.
class Popup_Accept_EnterAge final : public PopupAcceptView, public virtual IPopup_Accept_EnterAge {
    Ref<Text> ageText;
    Ref<Slider> slider;
    Ref<SceneObject> alertMessage;
    int startAge = 1;

public:
    COMPONENT(Popup_Accept_EnterAge, PopupAcceptView, FIELD(ageText), FIELD(slider), FIELD(alertMessage));

    Task<int> ShowAndWaitToGetAge(CancellationToken token) final {
        ageText->SetText(std::to_string(startAge));
        // Set before the handlers are added, so the reset does not run them.
        slider->SetValue(1);
        alertMessage->SetActive(false);
        CompletionSource<int> answer;
        // Both controls are kept in the coroutine, so the handlers are later removed from the same
        // objects they were added to.
        const Ref<Slider> ageSlider = slider;
        const Ref<Button> button = acceptButton;
        const Subscription moved = ageSlider->OnValueChanged.Subscribe(this, [this](float value) {
            ageText->SetText(std::to_string(Rounded(value)));
            alertMessage->SetActive(false);
        });
        // At the starting value of 1 a click only raises the alert, and the wait goes on. A slider
        // at 18.6 answers 19.
        const Subscription accepted = button->onClick.Subscribe(this, [this, answer] {
            if (slider->Value() <= 1) {
                alertMessage->SetActive(true);
                return;
            }
            answer.TrySetResult(Rounded(slider->Value()));
        });
        Log::Info("Show enter age!");
        // Not awaited, and started once both handlers are in place. The token goes to the fades
        // alone: cancelling it does not end the wait below.
        Detach(Show(token));
        const int age = co_await answer;
        Detach(Hide(token));
        if (ageSlider)
            ageSlider->OnValueChanged.Unsubscribe(moved);
        if (button)
            button->onClick.Unsubscribe(accepted);
        co_return age;
    }

private:
    // Halves go to the even neighbour.
    static int Rounded(float value) { return static_cast<int>(std::nearbyint(value)); }
};

} // namespace Tolbarrows::Views
