#pragma once

#include "state/api/economy.h"
#include "state/api/local_save.h"

namespace Tolbarrows::Data {

/// A soft currency: an amount kept between 0 and its maximum, an optional infinite period in which spending costs
/// nothing, and events that its save listeners store. Adding and spending do not clamp; the listener's write-back of
/// the stored sum does. Concrete currencies say what adding and spending mean for the game.
class Currency : public Component, public virtual ICurrency {
protected:
    std::string currencyName;
    /// Below 1: no maximum.
    int maxCurrency = -1;
    int startCurrencyAmount = 0;
    bool autoSave = true;

public:
    COMPONENT(Currency, Component, FIELD(currencyName), FIELD(maxCurrency), FIELD(startCurrencyAmount),
              FIELD(autoSave));

    std::string SaveName() const override { return currencyName; }
    int ProgressAmount() const override { return currencyAmount; }
    /// Limited to 0 and the maximum, or the largest amount when there is none.
    void SetProgressAmount(int amount);
    int StartAmount() const override { return startCurrencyAmount; }
    void Initialize() override { OnInitialize(); }
    void LoadFromDisk(int amount) override { currencyAmount = amount; }
    void Add(int amount) override;
    void Spend(int amount) override;
    void Refresh() override;

    bool AutoSave() const override { return autoSave; }
    void SetAutoSave(bool value) override { autoSave = value; }
    bool HasMaxAmount() const override { return maxCurrency > 0; }
    bool IsInfinite() const override { return isInfinite; }
    void SetIsInfinite(bool infinite);
    std::int64_t InfiniteTimeStart() const override { return infiniteTimeStart; }
    void SetInfiniteTimeStart(std::int64_t start);
    std::int64_t InfiniteTimeToWait() const override { return infiniteTimeToWait; }
    void SetInfiniteTimeToWait(std::int64_t timeToWait);
    int MaxAmount() const override { return maxCurrency; }
    Ref<Sprite> Icon() const override { return icon; }
    void SetInfiniteCurrency(std::int64_t startTime, std::int64_t timeToWait) override;
    void SetInfiniteState(bool state) override;
    void Animate() override { OnAnimate(); }

protected:
    virtual void Added(int amount) = 0;
    virtual void Spent(int amount) = 0;

private:
    Ref<Sprite> icon;
    int currencyAmount = 0;
    bool isInfinite = false;
    std::int64_t infiniteTimeStart = 0;
    std::int64_t infiniteTimeToWait = 0;
};

/// Keeps a currency's amount in the save under its parameter, starting a new save at the currency's start amount, and
/// writes the save at every add and spend. The stored value is the plain running sum; only the amount in memory is
/// limited. A `Currency::Initialize` before the local save has loaded waits for that load, so the stored amount is
/// never replaced by the start amount.
class CurrencySaveListener final : public Local::DataSaverListener {
    Ref<Local::LocalDataParameterIntAsset> currencyParameter;

public:
    COMPONENT(CurrencySaveListener, DataSaverListener, FIELD(currencyParameter));

protected:
    void Awake() override;
    void OnDestroy() override;
    void Initialized() override;

private:
    void Refresh();
    void HandleCurrencyInitialize();
    void OnAdded(int amount);
    void OnSpent(int amount);

    Ref<Currency> currency;
};

/// Keeps a currency's infinite period in the save. Its changes reach the file with the next save of the local data.
class InfiniteCurrencySaveListener final : public Local::DataSaverListener {
    Ref<Local::LocalDataParameterBoolAsset> isInfiniteParameter;
    Ref<Local::LocalDataParameterLongAsset> infiniteTimeParameter;
    Ref<Local::LocalDataParameterLongAsset> infiniteTimeToWaitParameter;

public:
    COMPONENT(InfiniteCurrencySaveListener, DataSaverListener, FIELD(isInfiniteParameter), FIELD(infiniteTimeParameter),
              FIELD(infiniteTimeToWaitParameter));

protected:
    void Awake() override;
    void Initialized() override;

private:
    void Refresh();

    Ref<Currency> currency;
};

} // namespace Tolbarrows::Data
