/*
 * Collects the currencies by name and connects them to buttons and price labels. Awake fills the
 * map in which the other components look their currency up. A click on the buying button runs
 * SpendCurrency, which takes the price and then calls Purchase; OnPurchaseCompleted then makes the
 * label read the price again and the button check whether the currency still covers it.
 */
#include "state/economy/economy.h"

namespace Tolbarrows::Data {

void Economy::Awake() {
    // Clearing first keeps a second Awake from reporting its own earlier entries as duplicates.
    currencies.clear();
    for (const Ref<ICurrency>& currency : FindAllInChildren<ICurrency>())
        if (!currencies.emplace(currency->SaveName(), currency).second)
            throw std::invalid_argument("Two currencies are named \"" + currency->SaveName() + "\"");
}

bool Economy::HasEnoughCurrency(std::string currencyName, int amount) {
    // An unknown name makes at throw std::out_of_range; an amount equal to the balance is enough.
    return currencies.at(currencyName)->ProgressAmount() >= amount;
}

void Economy::Initialize() {
    for (const auto& [name, currency] : currencies)
        currency->Initialize();
}

void Economy::RefreshAllCurrencies() {
    for (const auto& [name, currency] : currencies)
        currency->Refresh();
}

void Economy::SetAllAutoSave(bool save) {
    for (const auto& [name, currency] : currencies)
        currency->SetAutoSave(save);
}

void Economy::AnimateAll() {
    for (const auto& [name, currency] : currencies)
        currency->Animate();
}

void Economy::TestAdd() {
    currencies.at("Coins")->Add(25);
}

void Economy::TestSpend() {
    currencies.at("Coins")->Spend(15);
}

void Purchasable::Purchase() {
    if (!CanPurchase())
        return;
    DoPurchase();
    OnPurchaseCompleted();
}

void Purchasable::Purchase(Ref<Currency>) {
    throw NotImplemented();
}

void ButtonShowInteractableIfCanPurchaseCurrency::Start() {
    purchasable = Find<IPurchasable>();
    // Check dereferences purchasable, so it is subscribed only once one is found.
    if (!purchasable)
        return;
    purchasable->OnPurchaseCompleted.Subscribe(this, &ButtonShowInteractableIfCanPurchaseCurrency::Check);
    if (view)
        view->OnShow.Subscribe(this, &ButtonShowInteractableIfCanPurchaseCurrency::Check);
    Check();
}

void ButtonShowInteractableIfCanPurchaseCurrency::Check() {
    const int amount = economy->Currencies().at(currencyID)->ProgressAmount();
    const int price = purchasable->CurrentPrice();
    // A price below 1 hides the whole button object; a later check with a price shows it again.
    if (price < 1) {
        button->SetInteractable(false);
        button->Owner().SetActive(false);
        return;
    }
    button->Owner().SetActive(true);
    const bool affordable = amount >= price;
    button->SetInteractable(affordable);
    for (const Ref<Image>& image : images)
        image->SetColor(affordable ? Color(1, 1, 1, 1) : Color(0.5f, 0.5f, 0.5f, 1));
}

void ShowTextCurrencyNeededOnResource::Start() {
    purchasable = Find<IPurchasable>();
    if (!purchasable)
        return;
    ShowPrice();
    purchasable->OnPurchaseCompleted.Subscribe(this, &ShowTextCurrencyNeededOnResource::ShowPrice);
}

void ShowTextCurrencyNeededOnResource::ShowPrice() {
    textMesh->SetText(std::to_string(purchasable->CurrentPrice()));
}

void SpendCurrencyOnResourceOnClickButton::Start() {
    levelUpButton = Find<Button>();
    levelUpButton->onClick.Subscribe(this, &SpendCurrencyOnResourceOnClickButton::SpendCurrency);
}

void SpendCurrencyOnResourceOnClickButton::SpendCurrency() {
    const Ref<IPurchasable> purchasable = Find<IPurchasable>();
    if (!purchasable)
        return;
    const Ref<ICurrency> currency = economy->Currencies().at(currencyID);
    const int price = purchasable->CurrentPrice();
    // CanPurchase is tested before spending because Purchase returns silently when it fails, and
    // the price would already be gone.
    if (currency->ProgressAmount() < price || !purchasable->CanPurchase())
        return;
    // Spending comes first so that subscribers of the completed purchase see the reduced amount:
    // with 100 held and a price of 60, Check compares against 40.
    currency->Spend(price);
    purchasable->Purchase();
}

} // namespace Tolbarrows::Data
