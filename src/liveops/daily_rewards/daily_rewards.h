#pragma once

#include "app/api/switch.h"
#include "liveops/api/daily_rewards.h"
#include "platform/canvas/graphic.h"

#include <functional>
#include <map>

namespace Tolbarrows::DailyRewards {

/// A plain reward: five values fixed when it is made.
class Reward final : public virtual IReward {
public:
    Reward(std::string type, std::string id, std::string description, int amount, Ref<Sprite> icon);

    std::string Type() const override { return type; }
    std::string Id() const override { return id; }
    std::string Description() const override { return description; }
    int Amount() const override { return amount; }
    Ref<Sprite> Icon() const override { return icon; }

private:
    std::string type;
    std::string id;
    std::string description;
    int amount;
    Ref<Sprite> icon;
};

/// A designer's reward.
struct RewardConfig {
    std::string type;
    std::string id;
    std::string description;
    int amount = 0;
    Ref<Sprite> sprite;

    RECORD(FIELD(type), FIELD(id), FIELD(description), FIELD(amount), FIELD(sprite));

    Shared<IReward> GetReward() const;
};

/// A designer's choice of rewards with the one given when none of them is left.
struct RewardPoolConfig {
    List<RewardConfig> configRewards;
    RewardConfig fallbackReward;

    RECORD(FIELD(configRewards), FIELD(fallbackReward));

    List<Shared<IReward>> GetPoolRewards() const;
    Shared<IReward> GetFallbackReward() const;
};

/// A reward chosen among several of one type: the one already claimed, else the first not yet unlocked, else the
/// fallback. It has no selection before its first `Refresh`, and reading one then is an error.
class RewardPool final : public virtual IReward {
public:
    using RewardTest = std::function<bool(const std::string& rewardId)>;

    /// Refuses a missing list or fallback.
    RewardPool(std::optional<List<Shared<IReward>>> rewards, Shared<IReward> fallbackReward, RewardTest isUnlocked,
               RewardTest isClaimed, std::string typeToCheck);

    std::string Type() const override { return Selection().Type(); }
    std::string Id() const override { return Selection().Id(); }
    std::string Description() const override { return Selection().Description(); }
    int Amount() const override { return Selection().Amount(); }
    Ref<Sprite> Icon() const override { return Selection().Icon(); }

    Ref<IReward> GetCurrentReward() const { return _currentSelectedReward; }
    void Refresh();

private:
    const IReward& Selection() const;

    List<Shared<IReward>> _rewards;
    Shared<IReward> _fallbackReward;
    RewardTest isUnlocked;
    RewardTest isClaimed;
    std::string typeToCheck;
    Shared<IReward> _currentSelectedReward;
};

/// A calendar's identifier and its rewards in day order.
struct DailyRewardConfig {
    std::string Id;
    List<Shared<IReward>> Rewards;
};

/// The calendar as designers write it on the installer.
struct DailyRewardSerializedConfig {
    std::string idConfig;
    List<RewardConfig> rewards;

    RECORD(FIELD(idConfig), FIELD(rewards));

    DailyRewardConfig GetConfig() const;
};

/// The rewards of the calendar, the first for day 1, as the installer binds them.
class DailyRewardList final : public virtual Object {
public:
    explicit DailyRewardList(List<Shared<IReward>> rewards) : rewards(std::move(rewards)) {}

    const List<Shared<IReward>>& Rewards() const { return rewards; }

private:
    List<Shared<IReward>> rewards;
};

/// Where the player is in the calendar. Days follow the local clock: a claim may be made once per local date, and the
/// day after a claim the calendar moves one day on, however long the player was away. After the last day is claimed it
/// moves past it and is finished. The setters raise nothing; the save listener uses them to restore.
class DailyRewardProgress final : public virtual Object {
public:
    Event<DateTime> OnClaimedDate;
    Event<bool> OnClaimed;
    Event<int> OnCurrentDayChanged;
    /// The day index, 0 for day 1, and the reward id.
    Event<int, std::string> OnSetClaimedReward;

    DailyRewardProgress(int currentDay, bool claimed, DateTime claimedDate, int maxDays,
                        List<std::string> claimedRewards);

    /// The date a fresh calendar has, which any date is later than.
    static DateTime MinimumDate();

    int CurrentDay() const { return currentDay; }
    bool Claimed() const { return claimed; }
    DateTime ClaimedDate() const { return claimedDate; }
    const List<std::string>& ClaimedRewards() const { return claimedRewards; }
    int MaxDays() const { return _maxDays; }

    /// A day is left to claim.
    bool Available() const;
    /// The current day was claimed on an earlier local date than today's.
    bool IsNewDay() const;
    /// Until the next local midnight; zero once the calendar is no longer available.
    TimeSpan NextRewardTime() const;
    bool CanBeClaimed(int day) const { return day == currentDay && !claimed; }
    bool IsClaimedThisDay(int day) const { return day < currentDay || (day == currentDay && claimed); }

    void ClaimReward();
    /// Records the reward's id for that day, 1 to the last; another day is an error.
    void ClaimReward(const IReward& reward, int day);
    void AdvanceDay();
    /// Back to day 1 unclaimed with no ids; the claim date stays.
    void Reset();
    /// Makes the next day check advance, for testers.
    void ForceNewDay();

    void SetCurrentDay(int day) { currentDay = day; }
    void SetClaimed(bool value) { claimed = value; }
    void SetClaimedDate(DateTime date) { claimedDate = date; }
    /// Another index than 0 to the last is an error.
    void SetClaimedRewardInDay(int _day, std::string claimedReward);

private:
    int currentDay;
    List<std::string> claimedRewards;
    bool claimed;
    DateTime claimedDate;
    int _maxDays;
};

/// The progress and the calendar's own switch, which designers or remote tuning turn off.
class DailyRewardState final : public Service {
public:
    Shared<Switch> interruptor = Switch::On();

    DESCRIBE(Service, SERVICE(progress));

    Ref<DailyRewardProgress> Progress() const { return progress; }
    /// Switched on, and a day is left.
    bool Available() const { return interruptor->State() && progress->Available(); }
    void TurnOn() { interruptor->TurnOn(); }
    void TurnOff() { interruptor->TurnOff(); }

private:
    Ref<DailyRewardProgress> progress;
};

/// Grants nothing, to rewards of the type "Base".
class RewardHandlerBase : public Component, public virtual IRewardHandler {
public:
    COMPONENT(RewardHandlerBase, Component);

    bool CanHandle(const IReward& reward) const override { return reward.Type() == "Base"; }
    void Handle(const IReward&) override {}
};

/// Whether the calendar was opened as the game started; the claim event reports it. Nothing in the game sets it yet.
struct DailyRewardsStatistics {
    static inline bool FromStartup = false;
};

/// The rewards by day, chosen again in each pool at every `Refresh`.
class DailyRewardRepository final : public virtual IDailyRewardRepository {
public:
    explicit DailyRewardRepository(List<Shared<IReward>> rewards);

    Ref<IReward> GetRewardForDay(int day) override;
    void Refresh() override;

private:
    void Map();

    List<Shared<IReward>> _rewardList;
    std::map<int, Shared<IReward>> _rewards;
};

/// The screens that redraw on a change of the calendar. A screen joins when it wakes and leaves when destroyed, so
/// the list may hold ones that are gone, which are skipped.
class RewardRefreshList final : public virtual Object {
public:
    void Add(Ref<IRewardRefresh> refresher);
    void Remove(const IRewardRefresh& refresher);
    /// In the order they joined.
    void RefreshAll();
    int Count() const;

private:
    List<Ref<IRewardRefresh>> refreshers;
};

/// Claims the current day's reward: the first handler that knows its type grants it, the claim is recorded and the
/// screens redraw. Only an available, unclaimed day with a reward is claimed, so a second press before the screen
/// redraws, or a press after the last day, grants nothing.
class ClaimDailyReward final : public Service {
public:
    DESCRIBE(Service, SERVICE(repository), SERVICE(progress), SERVICE(handlers), SERVICE(refreshers));

    /// Whether it claimed.
    bool Execute();

private:
    Ref<IDailyRewardRepository> repository;
    Ref<DailyRewardProgress> progress;
    List<Ref<IRewardHandler>> handlers;
    Ref<RewardRefreshList> refreshers;
};

/// Moves to the next day once a new local day has begun since the claim.
class AdvanceDay final : public Service {
public:
    DESCRIBE(Service, SERVICE(progress), SERVICE(refreshers));

    void Run();

private:
    Ref<DailyRewardProgress> progress;
    Ref<RewardRefreshList> refreshers;
};

/// Sets the current day quietly and redraws the screens.
class UpdateCurrentDay final : public Service {
public:
    DESCRIBE(Service, SERVICE(progress), SERVICE(refreshers));

    void Run(int day);

private:
    Ref<DailyRewardProgress> progress;
    Ref<RewardRefreshList> refreshers;
};

} // namespace Tolbarrows::DailyRewards
