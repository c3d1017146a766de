#pragma once

#include "prelude.h"

namespace Engine {
class Sprite;
}

namespace Tolbarrows::DailyRewards {

/// One reward of the calendar, read-only.
class IReward : public virtual Object {
public:
    virtual std::string Type() const = 0;
    virtual std::string Id() const = 0;
    virtual std::string Description() const = 0;
    virtual int Amount() const = 0;
    virtual Ref<Sprite> Icon() const = 0;
};

/// The calendar's rewards by day, 1 for the first.
class IDailyRewardRepository : public virtual Object {
public:
    /// None for a day without a configured reward.
    virtual Ref<IReward> GetRewardForDay(int day) = 0;
    /// Rebuilds the days and chooses again in every reward pool.
    virtual void Refresh() = 0;
};

/// Grants claimed rewards of the types it knows.
class IRewardHandler : public virtual Object {
public:
    virtual bool CanHandle(const IReward& reward) const = 0;
    virtual void Handle(const IReward& reward) = 0;
};

/// Something that redraws itself when the calendar changes.
class IRewardRefresh : public virtual Object {
public:
    virtual void Refresh() = 0;
};

} // namespace Tolbarrows::DailyRewards
