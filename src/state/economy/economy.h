#pragma once

#include "platform/canvas/controls.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/text.h"
#include "state/economy/currency.h"
#include "ui/api/window.h"

namespace Tolbarrows::Data {

/// The currencies under its object by name, collected when it wakes and initialised when it starts. A name it does not
/// hold is the caller's error, and a second currency of one name stops the collection there.
class Economy final : public Component, public virtual IEconomy {
public:
    COMPONENT(Economy, Component, OPERATION(TestAdd), OPERATION(TestSpend));

    bool HasEnoughCurrency(std::string currencyName, int amount) override;
    void Initialize() override;
    void RefreshAllCurrencies() override;
    void SetAllAutoSave(bool save) override;
    void AnimateAll() override;
    const std::map<std::string, Ref<ICurrency>>& Currencies() const override { return currencies; }

    /// For testers' buttons: 25 more "Coins".
    void TestAdd();
    /// 15 "Coins" fewer.
    void TestSpend();

protected:
    void Awake() override;
    void Start() override { Initialize(); }

private:
    std::map<std::string, Ref<ICurrency>> currencies;
};

/// Something bought with a currency.
class IPurchasable : public virtual Object {
public:
    Event<> OnPurchaseCompleted;
    Event<> OnPurchaseFailed;

    virtual int CurrentPrice() const = 0;
    virtual bool CanPurchase() const = 0;
    virtual void Purchase() = 0;
    virtual void Purchase(Ref<Currency> amountToBuy) = 0;
};

/// The base of what a button buys: it purchases only while `CanPurchase` holds, and never reports a failure itself.
class Purchasable : public Component, public virtual IPurchasable {
public:
    COMPONENT(Purchasable, Component);

    void Purchase() override;
    /// Not supported by the base.
    void Purchase(Ref<Currency> amountToBuy) override;
    virtual void SetCanPurchase(bool canPurchase) = 0;

protected:
    virtual void DoPurchase() = 0;
};

/// Shows a buy button while the purchasable on its object has a price, and lets it be pressed, with its images white,
/// only while the currency covers that price. It checks again after each purchase and each time the view shows.
class ButtonShowInteractableIfCanPurchaseCurrency final : public Component {
    Ref<Button> button;
    List<Ref<Image>> images;
    std::string currencyID;
    /// The screen whose showing asks for a new check.
    Ref<IWindow> view;
    Ref<IEconomy> economy;

public:
    COMPONENT(ButtonShowInteractableIfCanPurchaseCurrency, Component, FIELD(button), FIELD(images), FIELD(currencyID),
              FIELD(view), SERVICE(economy));

    void Check();

protected:
    void Start() override;

private:
    Ref<IPurchasable> purchasable;
};

/// Writes the price of the purchasable on its object, again after each purchase.
class ShowTextCurrencyNeededOnResource final : public Component {
    Ref<Text> textMesh;

public:
    COMPONENT(ShowTextCurrencyNeededOnResource, Component, FIELD(textMesh));

protected:
    void Start() override;

private:
    void ShowPrice();

    Ref<IPurchasable> purchasable;
};

/// Spends the price of the purchasable on its object from one currency when the button on its object is clicked, and
/// buys it. It spends only what can be bought, so no currency goes without a purchase.
class SpendCurrencyOnResourceOnClickButton final : public Component {
    std::string currencyID;
    Ref<IEconomy> economy;

public:
    COMPONENT(SpendCurrencyOnResourceOnClickButton, Component, FIELD(currencyID), SERVICE(economy));

    /// What a click does.
    void SpendCurrency();

protected:
    void Start() override;

private:
    Ref<Button> levelUpButton;
};

} // namespace Tolbarrows::Data
