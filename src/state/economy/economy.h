#pragma once

#include "state/economy/currency.h"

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

/// Spends the price of the purchasable on its object from one currency when the button is clicked, and buys it. It
/// spends only what can be bought, so no currency goes without a purchase.
class SpendCurrencyOnResourceOnClickButton final : public Component {
    std::string currencyID;
    Ref<IEconomy> economy;

public:
    COMPONENT(SpendCurrencyOnResourceOnClickButton, Component, FIELD(currencyID), SERVICE(economy),
              OPERATION(SpendCurrency));

    /// What a click does.
    void SpendCurrency();
};

} // namespace Tolbarrows::Data
