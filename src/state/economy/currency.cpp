/*
 * Keeps a currency's amount in memory and mirrors it in the save through events. Add and Spend
 * change the amount at once and then raise OnSaveAdd or OnSaveSpend; the save listener applies the
 * same change to the stored sum and writes that back, clamped, into the currency. Loading runs the
 * other way: Initialized binds the parameters to saved data, and Refresh pushes their values into
 * the currency.
 */
#include "state/economy/currency.h"

#include <limits>

namespace Tolbarrows::Data {

void Currency::SetProgressAmount(int amount) {
    currencyAmount = std::clamp(amount, 0, HasMaxAmount() ? maxCurrency : std::numeric_limits<int>::max());
}

// With a maximum of 100 and 90 stored, Add(20) makes 110 here; the save listener stores 110 and
// sets the amount to 100. A following Spend(20) stores 90 and leaves the amount at 90, not 80.
// OnAdd runs before that correction, so its subscribers can see 110.
void Currency::Add(int amount) {
    currencyAmount += amount;
    if (autoSave)
        OnAdd(amount);
    OnSaveAdd(amount);
    OnSave();
    Added(amount);
}

void Currency::Spend(int amount) {
    // An infinite currency keeps its amount and raises no save events, yet Spent still runs for
    // it.
    if (!isInfinite) {
        currencyAmount -= amount;
        OnSaveSpend(amount);
        if (autoSave)
            OnSpend(amount);
        OnSave();
    }
    Spent(amount);
}

void Currency::Refresh() {
    // Adding 0 keeps the sum but runs the whole notification chain, so an attached save listener
    // also writes the save.
    Add(0);
    OnRefresh();
}

void Currency::SetIsInfinite(bool infinite) {
    isInfinite = infinite;
    OnSetInfinite(infinite);
    OnSave();
}

void Currency::SetInfiniteTimeStart(std::int64_t start) {
    infiniteTimeStart = start;
    OnSetInfiniteTimeStart(start);
    OnSave();
}

void Currency::SetInfiniteTimeToWait(std::int64_t timeToWait) {
    infiniteTimeToWait = timeToWait;
    OnSetInfiniteTime(timeToWait);
    OnSave();
}

void Currency::SetInfiniteCurrency(std::int64_t startTime, std::int64_t timeToWait) {
    SetIsInfinite(true);
    // The flag is already on here, but both times still hold their earlier values.
    OnSetInfiniteCurrency();
    SetInfiniteTimeStart(startTime);
    SetInfiniteTimeToWait(timeToWait);
}

void Currency::SetInfiniteState(bool state) {
    SetIsInfinite(state);
    if (!state) {
        SetInfiniteTimeStart(0);
        SetInfiniteTimeToWait(0);
    }
}

void CurrencySaveListener::Awake() {
    DataSaverListener::Awake();
    currency = Find<Currency>();
    currency->OnInitialize.Subscribe(this, &CurrencySaveListener::HandleCurrencyInitialize);
    currency->OnSaveAdd.Subscribe(this, &CurrencySaveListener::OnAdded);
    currency->OnSaveSpend.Subscribe(this, &CurrencySaveListener::OnSpent);
}

void CurrencySaveListener::OnDestroy() {
    DataSaverListener::OnDestroy();
    // The currency is null if Awake never ran.
    if (currency) {
        currency->OnSaveAdd.Unsubscribe(this, &CurrencySaveListener::OnAdded);
        currency->OnSaveSpend.Unsubscribe(this, &CurrencySaveListener::OnSpent);
    }
}

void CurrencySaveListener::HandleCurrencyInitialize() {
    // Before the first load the after-load subscription is still there and will initialise with the stored amount.
    if (localDataLoader->Loaded())
        Detach(OnInitialize());
}

void CurrencySaveListener::Initialized() {
    const Ref<Local::LocalDataParent> node = parent ? parent->data : nullptr;
    // The data must be set before Refresh, which through Add(0) reaches OnAdded, and that reads
    // the parameter.
    currencyParameter->SetData(
        localDataModuleManager->GetData(currencyParameter->ParameterName(), currency->StartAmount(), node));
    Refresh();
}

void CurrencySaveListener::Refresh() {
    currency->Refresh();
    currency->SetProgressAmount(currencyParameter->GetValue());
}

void CurrencySaveListener::OnAdded(int amount) {
    currencyParameter->SetValue(currencyParameter->GetValue() + amount, true);
    currency->SetProgressAmount(currencyParameter->GetValue());
    localDataSaver->SaveLocalData();
}

void CurrencySaveListener::OnSpent(int amount) {
    currencyParameter->SetValue(currencyParameter->GetValue() - amount, true);
    currency->SetProgressAmount(currencyParameter->GetValue());
    localDataSaver->SaveLocalData();
}

void InfiniteCurrencySaveListener::Awake() {
    DataSaverListener::Awake();
    currency = Find<Currency>();
    currency->OnSetInfinite.Subscribe(this, [this](bool value) { isInfiniteParameter->SetValue(value, true); });
    currency->OnSetInfiniteTimeStart.Subscribe(
        this, [this](std::int64_t value) { infiniteTimeParameter->SetValue(value, true); });
    currency->OnSetInfiniteTime.Subscribe(
        this, [this](std::int64_t value) { infiniteTimeToWaitParameter->SetValue(value, true); });
}

void InfiniteCurrencySaveListener::Initialized() {
    const Ref<Local::LocalDataParent> node = parent ? parent->data : nullptr;
    isInfiniteParameter->SetData(localDataModuleManager->GetData(isInfiniteParameter->ParameterName(), false, node));
    infiniteTimeParameter->SetData(
        localDataModuleManager->GetData(infiniteTimeParameter->ParameterName(), std::int64_t{0}, node));
    infiniteTimeToWaitParameter->SetData(
        localDataModuleManager->GetData(infiniteTimeToWaitParameter->ParameterName(), std::int64_t{0}, node));
    Refresh();
}

void InfiniteCurrencySaveListener::Refresh() {
    currency->Refresh();
    // The setters are called one by one because SetInfiniteCurrency would turn the flag on
    // whatever was stored. Each raises an event that writes the same value back into its
    // parameter.
    currency->SetIsInfinite(isInfiniteParameter->GetValue());
    currency->SetInfiniteTimeStart(infiniteTimeParameter->GetValue());
    currency->SetInfiniteTimeToWait(infiniteTimeToWaitParameter->GetValue());
}

} // namespace Tolbarrows::Data

namespace Tolbarrows::Data {

/// A currency that only counts: adding and spending change nothing else in the game.
class PlainCurrency final : public Currency {
public:
    COMPONENT(PlainCurrency, Currency);

protected:
    // Currency declares both hooks pure, so the class needs these bodies to be created at all.
    void Added(int) override {}
    void Spent(int) override {}
};

} // namespace Tolbarrows::Data
