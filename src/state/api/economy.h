#pragma once

#include "state/api/settings.h"

namespace Engine {
class Sprite;
}

namespace Tolbarrows::Data {

/// A saved amount that grows and shrinks. Its add and spend events fire only while its currency saves automatically.
class IProgressValueData : public virtual Object {
public:
    Event<int> OnAdd;
    Event<int> OnSaveAdd;
    Event<int> OnSpend;
    Event<int> OnSaveSpend;
    Event<> OnRefresh;
    Event<> OnInitializeData;

    virtual std::string SaveName() const = 0;
    /// Between 0 and the maximum; no maximum when that is 0 or less.
    virtual int ProgressAmount() const = 0;
    virtual int StartAmount() const = 0;
    virtual void Initialize() = 0;
    virtual void LoadFromDisk(int amount) = 0;
    virtual void Add(int amount) = 0;
    /// An infinite currency keeps its amount.
    virtual void Spend(int amount) = 0;
    /// Adds 0, so it also raises `OnAdd` with 0.
    virtual void Refresh() = 0;
};

/// A soft currency.
class ICurrency : public virtual IProgressValueData, public virtual IPersistentDataSaver {
public:
    Event<std::int64_t> OnSetInfiniteTimeStart;
    Event<std::int64_t> OnSetInfiniteTime;
    Event<bool> OnSetInfinite;
    Event<> OnSetInfiniteCurrency;
    /// Asks the views to count up to the current amount.
    Event<> OnAnimate;

    virtual bool AutoSave() const = 0;
    virtual void SetAutoSave(bool autoSave) = 0;
    /// The maximum is above 0.
    virtual bool HasMaxAmount() const = 0;
    virtual bool IsInfinite() const = 0;
    virtual std::int64_t InfiniteTimeStart() const = 0;
    virtual std::int64_t InfiniteTimeToWait() const = 0;
    virtual int MaxAmount() const = 0;
    virtual Ref<Sprite> Icon() const = 0;
    virtual void SetInfiniteCurrency(std::int64_t startTime, std::int64_t timeToWait) = 0;
    virtual void SetInfiniteState(bool state) = 0;
    virtual void Animate() = 0;
};

/// The currencies by name. Looking up a name that is not registered is an error.
class IEconomy : public virtual Object {
public:
    virtual bool HasEnoughCurrency(std::string currencyName, int amount) = 0;
    virtual void Initialize() = 0;
    virtual void RefreshAllCurrencies() = 0;
    virtual void SetAllAutoSave(bool save) = 0;
    virtual void AnimateAll() = 0;
    virtual const std::map<std::string, Ref<ICurrency>>& Currencies() const = 0;
};

} // namespace Tolbarrows::Data
