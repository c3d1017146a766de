/*
 * Runs a calendar of daily rewards around one shared progress object, which holds the current day,
 * the claim flag and date, and the ids claimed so far. Claiming and advancing change that object,
 * which then raises events; the save listener answers them by writing the local save, and a list
 * of screens is told to redraw. Loading goes the other way: stored values enter through setters
 * that raise nothing, so restoring does not write again. Rewards come from the designers' config
 * and are looked up by day number, counted from 1, while claimed ids are stored by index, counted
 * from 0. The installer at the end ties these objects together.
 */
#include "liveops/daily_rewards/daily_rewards.h"

#include "app/api/logger.h"
#include "liveops/api/cloud.h"
#include "state/api/economy.h"
#include "state/api/local_save.h"

#include <stdexcept>

namespace Tolbarrows::DailyRewards {

namespace {
using namespace std::chrono;

[[noreturn]] void Missing(const char* argument) {
    throw std::invalid_argument(Format("A reward pool cannot be made without its {0}", argument));
}
} // namespace

Reward::Reward(std::string type, std::string id, std::string description, int amount, Ref<Sprite> icon)
    : type(std::move(type)), id(std::move(id)), description(std::move(description)), amount(amount),
      icon(std::move(icon)) {}

Shared<IReward> RewardConfig::GetReward() const {
    return MakeShared<Reward>(type, id, description, amount, sprite);
}

// Builds new reward objects at each call, in config order. That order matters to a pool, which
// takes the first match.
List<Shared<IReward>> RewardPoolConfig::GetPoolRewards() const {
    List<Shared<IReward>> rewards;
    for (const RewardConfig& config : configRewards)
        rewards.Add(config.GetReward());
    return rewards;
}

Shared<IReward> RewardPoolConfig::GetFallbackReward() const {
    return fallbackReward.GetReward();
}

// An absent list is refused but an empty one is accepted, and such a pool falls back at each
// refresh. Either test may be left empty; `Refresh` decides what that means.
RewardPool::RewardPool(std::optional<List<Shared<IReward>>> rewards, Shared<IReward> fallbackReward,
                       RewardTest isUnlocked, RewardTest isClaimed, std::string typeToCheck)
    : _fallbackReward(std::move(fallbackReward)), isUnlocked(std::move(isUnlocked)), isClaimed(std::move(isClaimed)),
      typeToCheck(std::move(typeToCheck)) {
    if (!rewards)
        Missing("rewards");
    if (!_fallbackReward)
        Missing("fallbackReward");
    _rewards = std::move(*rewards);
}

// Selection runs in two passes over the rewards of the wanted type, so a claimed reward wins even
// when it stands later in the list. With a unlocked, b locked and c claimed, the pool picks c;
// with nothing claimed it picks b. The fallback is not checked against the type.
void RewardPool::Refresh() {
    List<Shared<IReward>> ofType;
    for (const Shared<IReward>& reward : _rewards)
        if (reward && reward->Type() == typeToCheck)
            ofType.Add(reward);
    // Without a claim test this pass finds nothing, and the choice is left to the unlock test.
    for (const Shared<IReward>& reward : ofType)
        if (isClaimed && isClaimed(reward->Id())) {
            _currentSelectedReward = reward;
            return;
        }
    // Without an unlock test each reward counts as still locked, so the first one of the type is
    // taken.
    for (const Shared<IReward>& reward : ofType)
        if (!isUnlocked || !isUnlocked(reward->Id())) {
            _currentSelectedReward = reward;
            return;
        }
    _currentSelectedReward = _fallbackReward;
}

// All five getters of a pool read through here, `Type` included, so even asking a handler whether
// it can handle a pool needs a refresh first.
const IReward& RewardPool::Selection() const {
    if (!_currentSelectedReward)
        throw std::logic_error("A reward pool has no reward chosen before its first refresh");
    return *_currentSelectedReward;
}

DailyRewardConfig DailyRewardSerializedConfig::GetConfig() const {
    DailyRewardConfig config{idConfig, {}};
    for (const RewardConfig& reward : rewards)
        config.Rewards.Add(reward.GetReward());
    return config;
}

DailyRewardProgress::DailyRewardProgress(int currentDay, bool claimed, DateTime claimedDate, int maxDays,
                                         List<std::string> claimedRewards)
    : currentDay(currentDay), claimedRewards(std::move(claimedRewards)), claimed(claimed), claimedDate(claimedDate),
      _maxDays(maxDays) {}

DateTime DailyRewardProgress::MinimumDate() {
    // Microseconds in 64 bits reach year 1 easily, whereas 64-bit nanoseconds cover only about 292
    // years either side of 1970.
    return DateTime{time_point_cast<microseconds>(sys_days(year(1) / January / 1)), {}};
}

// Tells whether the calendar is unfinished, not whether a claim can be made now. With 7 days, day
// 3 is available even when claimed, day 7 only until it is claimed, and day 8 not at all.
bool DailyRewardProgress::Available() const {
    return currentDay < _maxDays || (currentDay == _maxDays && !claimed);
}

bool DailyRewardProgress::IsNewDay() const {
    const DateTime now = Time::WallClock();
    // The claim is seen from the zone the player is in now, so a change of zone compares local dates of one zone.
    const DateTime claimedHere{claimedDate.instant, now.utcOffset};
    // An unclaimed day never expires, because the claim flag is required. Dates are compared, not
    // elapsed time: a claim at 23:50 allows a new day at 00:05. A clock set back to an earlier
    // date gives false.
    return claimed && sys_days(now.Date()) > sys_days(claimedHere.Date());
}

TimeSpan DailyRewardProgress::NextRewardTime() const {
    if (!Available())
        return TimeSpan::zero();
    const DateTime now = Time::WallClock();
    // The local date is first read as if it were UTC, then the offset is subtracted to get the
    // real instant. At 22:30 in UTC+2 it is 20:30 UTC, the next local midnight is 22:00 UTC, and 1
    // hour 30 minutes are left.
    const auto nextMidnight = sys_days(now.Date()) + days(1) - now.utcOffset;
    return nextMidnight - now.instant;
}

// Both fields are set before either event is raised, so a subscriber that reads the progress sees
// the finished claim.
void DailyRewardProgress::ClaimReward() {
    claimed = true;
    claimedDate = Time::WallClock();
    OnClaimed(true);
    OnClaimedDate(claimedDate);
}

void DailyRewardProgress::ClaimReward(const IReward& reward, int day) {
    const std::string id = reward.Id();
    // Stored before the claim events go out, so their subscribers already find the id in the list.
    claimedRewards[day - 1] = id;
    ClaimReward();
    OnSetClaimedReward(day - 1, id);
}

// Clearing the flag also makes `IsNewDay` false, which limits an absence of five days to one step.
// It is cleared before the day event because the save listener redraws the screens on that event,
// and they must not show the new day as claimed. From a claimed day 7 of 7 this goes to 8, where
// the calendar is finished.
void DailyRewardProgress::AdvanceDay() {
    claimed = false;
    ++currentDay;
    OnCurrentDayChanged(currentDay);
    OnClaimed(false);
}

void DailyRewardProgress::Reset() {
    currentDay = 1;
    claimed = false;
    OnCurrentDayChanged(1);
    OnClaimed(false);
    // The ids are cleared through the event: the save listener empties both the stored leaf and
    // the entry in this object's list.
    for (int index = 0; index < _maxDays; ++index)
        OnSetClaimedReward(index, std::string());
}

// Sets the two things `IsNewDay` looks at, a claim and a date one day back, so the next
// `AdvanceDay::Run` moves on. No reward is granted and no id recorded. The day event carries an
// unchanged day, and the save listener redraws the screens in response.
void DailyRewardProgress::ForceNewDay() {
    claimed = true;
    claimedDate = Time::WallClock() + TimeSpan(-24 * 3600.0);
    OnCurrentDayChanged(currentDay);
    OnClaimed(true);
    OnClaimedDate(claimedDate);
}

// Despite its name, `_day` is an index: 0 stands for day 1.
void DailyRewardProgress::SetClaimedRewardInDay(int _day, std::string claimedReward) {
    claimedRewards[_day] = std::move(claimedReward);
}

DailyRewardRepository::DailyRewardRepository(List<Shared<IReward>> rewards) : _rewardList(std::move(rewards)) {
    Map();
}

// Gives null for a day without a reward, such as 0 or one past the end of the list; callers must
// check.
Ref<IReward> DailyRewardRepository::GetRewardForDay(int day) {
    const auto found = _rewards.find(day);
    return found == _rewards.end() ? nullptr : Ref<IReward>(found->second);
}

void DailyRewardRepository::Map() {
    _rewards.clear();
    for (int index = 0; index < _rewardList.Count(); ++index)
        _rewards[index + 1] = _rewardList[index];
}

// Only pools have a choice to make; plain rewards are left as they are. The constructor maps the
// days but does not refresh the pools, so this has to run before a pool's values are read.
void DailyRewardRepository::Refresh() {
    Map();
    for (const auto& [day, reward] : _rewards)
        if (auto* pool = dynamic_cast<RewardPool*>(reward.Get()))
            pool->Refresh();
}

void RewardRefreshList::Add(Ref<IRewardRefresh> refresher) {
    refreshers.Add(std::move(refresher));
}

// Entries whose screen is already gone are dropped in the same pass.
void RewardRefreshList::Remove(const IRewardRefresh& refresher) {
    refreshers.RemoveIf([&](const Ref<IRewardRefresh>& entry) { return !entry || entry.Get() == &refresher; });
}

void RewardRefreshList::RefreshAll() {
    // A redraw may destroy a screen, which then leaves the list; the copy keeps this pass whole.
    for (const Ref<IRewardRefresh>& refresher : List<Ref<IRewardRefresh>>(refreshers))
        if (refresher)
            refresher->Refresh();
}

int RewardRefreshList::Count() const {
    int count = 0;
    for (const Ref<IRewardRefresh>& refresher : refreshers)
        count += refresher ? 1 : 0;
    return count;
}

bool ClaimDailyReward::Execute() {
    const int day = progress->CurrentDay();
    const Ref<IReward> reward = repository->GetRewardForDay(day);
    // The bounds on the day protect the index `day - 1` used when the claim is recorded. Nothing
    // has been changed yet when this returns false.
    if (!progress->Available() || !progress->CanBeClaimed(day) || !reward || day < 1 ||
        day > progress->ClaimedRewards().Count())
        return false;
    // Granting comes before recording, so a handler that throws leaves the day unclaimed. The
    // search stops at the first match, so one claim is not granted twice.
    for (const Ref<IRewardHandler>& handler : handlers)
        if (handler && handler->CanHandle(*reward)) {
            handler->Handle(*reward);
            break;
        }
    progress->ClaimReward(*reward, day);
    // Needed here because the save listener's handlers for the claim events store values but do
    // not redraw.
    refreshers->RefreshAll();
    return true;
}

// Cheap to call every frame: until a claimed day has passed it does nothing but check the date.
void AdvanceDay::Run() {
    if (!progress->IsNewDay())
        return;
    progress->AdvanceDay();
    refreshers->RefreshAll();
}

// Raises no day event, which lets the save listener call it from its own day handler without
// starting a loop.
void UpdateCurrentDay::Run(int day) {
    progress->SetCurrentDay(day);
    refreshers->RefreshAll();
}

/// Keeps the calendar in the local save under its parent node: the day, the claim flag, the claim's date and time
/// with its zone, and the id claimed on each day. Every change is written at once. After a load, or a merge from the
/// cloud, the stored values are restored before the screens redraw.
class DailyRewardProgressSaverListener final : public Local::DataSaverListener, public virtual ICloudMergeable {
    Ref<Local::LocalDataParameterIntAsset> currentDayParameter;
    Ref<Local::LocalDataParameterBoolAsset> claimParameter;
    Ref<Local::LocalDataParameterStringAsset> currentClaimedDateParameter;
    Ref<DailyRewardProgress> progress;
    Ref<UpdateCurrentDay> updateCurrentDay;

public:
    COMPONENT(DailyRewardProgressSaverListener, DataSaverListener, FIELD(currentDayParameter), FIELD(claimParameter),
              FIELD(currentClaimedDateParameter), SERVICE(progress), SERVICE(updateCurrentDay));

    static constexpr const char* rewardsNode = "rewards_";
    static constexpr const char* rewardLeaf = "reward_";

    /// Before the save has loaded there is nothing to restore.
    void Refresh() override {
        if (!rewardsParent)
            return;
        progress->SetClaimed(claimParameter->GetValue());
        progress->SetClaimedDate(ParseDate(currentClaimedDateParameter->GetValue()));
        for (int index = 0; index < rewardsData.Count(); ++index)
            progress->SetClaimedRewardInDay(index, rewardsData[index]->Content());
        // The day comes last because this call redraws the screens, which by then must find the
        // flag, date and ids restored.
        updateCurrentDay->Run(currentDayParameter->GetValue());
    }

protected:
    // The events are subscribed uniquely and the list of leaves is emptied first, so running this
    // again adds no second handler or leaf. All parameters must have their data before the final
    // `Refresh` reads them.
    void Initialized() override {
        qLogger->LogWithTitle("CLOUD", "Initialized DailyRewardProgressSaverListener", LoggerColor::BLUE);
        const Ref<Local::LocalDataParent> node = parent ? parent->data : nullptr;
        rewardsParent = localDataModuleManager->GetParentData(rewardsNode, node);
        progress->OnCurrentDayChanged.SubscribeUnique(this, &DailyRewardProgressSaverListener::HandleCurrentDayChanged);
        progress->OnClaimed.SubscribeUnique(this, &DailyRewardProgressSaverListener::HandleClaimed);
        progress->OnClaimedDate.SubscribeUnique(this, &DailyRewardProgressSaverListener::HandleClaimedDate);
        progress->OnSetClaimedReward.SubscribeUnique(this, &DailyRewardProgressSaverListener::HandleSetClaimedReward);
        currentDayParameter->SetData(localDataModuleManager->GetData(currentDayParameter->ParameterName(), 1, node));
        claimParameter->SetData(localDataModuleManager->GetData(claimParameter->ParameterName(), false, node));
        currentClaimedDateParameter->SetData(
            localDataModuleManager->GetData(currentClaimedDateParameter->ParameterName(), std::string(), node));
        rewardsData.Clear();
        // One leaf per day of the progress, `reward_0` for day 1. This keeps the indexes used in
        // `Refresh` inside the progress's own list.
        for (int index = 0; index < progress->ClaimedRewards().Count(); ++index)
            rewardsData.Add(
                localDataModuleManager->GetData(Format("{0}{1}", rewardLeaf, index), std::string(), rewardsParent));
        Refresh();
    }

private:
    Ref<Local::LocalDataParent> rewardsParent;
    List<Ref<Local::LocalData<std::string>>> rewardsData;

    /// The stored moment in the zone the player is in now; the minimum date when there is none or it does not read.
    static DateTime ParseDate(const std::string& text) {
        const std::optional<DateTime> parsed = DateTime::ParseIso8601(text);
        if (!parsed)
            return DailyRewardProgress::MinimumDate();
        // Only the offset is replaced; the instant stays. A claim stored as 23:30 at +02:00 and
        // read at +09:00 becomes 06:30 of the next date.
        return DateTime{parsed->instant, Time::WallClock().utcOffset};
    }

    void HandleCurrentDayChanged(int day) {
        currentDayParameter->SetValue(day, true);
        updateCurrentDay->Run(day);
        localDataSaver->SaveLocalData();
    }
    void HandleClaimed(bool claimed) {
        claimParameter->SetValue(claimed, true);
        progress->SetClaimed(claimed);
        localDataSaver->SaveLocalData();
    }
    void HandleClaimedDate(DateTime date) {
        currentClaimedDateParameter->SetValue(date.ToIso8601(), true);
        progress->SetClaimedDate(date);
        localDataSaver->SaveLocalData();
    }
    void HandleSetClaimedReward(int index, std::string id) {
        // The leaf takes the id before the next statement moves it away, so these two steps cannot
        // be swapped.
        if (rewardsData.HasIndex(index))
            rewardsData[index]->SetValue(id, true);
        progress->SetClaimedRewardInDay(index, std::move(id));
        localDataSaver->SaveLocalData();
    }
};

/// Grants a reward of one type by adding its amount to one currency.
class CurrencyRewardHandler final : public RewardHandlerBase {
    std::string rewardType;
    std::string currencyName;
    Ref<IEconomy> economy;

public:
    COMPONENT(CurrencyRewardHandler, RewardHandlerBase, FIELD(rewardType), FIELD(currencyName), SERVICE(economy));

    bool CanHandle(const IReward& reward) const override { return reward.Type() == rewardType; }
    void Handle(const IReward& reward) override {
        const auto& currencies = economy->Currencies();
        const auto found = currencies.find(currencyName);
        // Throwing here stops `ClaimDailyReward::Execute` before it records the claim, so a wrong
        // currency name does not use up the day.
        if (found == currencies.end() || !found->second)
            throw std::invalid_argument(Format(
                "The reward {0} is for the currency {1}, which the economy does not hold", reward.Id(), currencyName));
        found->second->Add(reward.Amount());
    }
};

} // namespace Tolbarrows::DailyRewards

namespace Tolbarrows::Core::Installers {

/// The calendar: its progress, rewards, screens' list, repository, switch and use cases, each made on first request,
/// and one reward handler from each template of `rewardHandlers`, asked in that order.
class DailyRewardInstaller final : public Installer {
    DailyRewards::DailyRewardSerializedConfig rewardConfig;
    List<Ref<SceneObject>> rewardHandlers;

public:
    COMPONENT(DailyRewardInstaller, Installer, FIELD(rewardConfig), FIELD(rewardHandlers));

    void InstallBindings(Container& container) override {
        using namespace DailyRewards;
        // A fresh calendar starts on day 1, unclaimed, with one empty id per day. The length of
        // that list is also the highest day `ClaimDailyReward` accepts. Stored values replace
        // these once the save listener initializes.
        container.Bind<DailyRewardProgress>().FromFactory([](Container&) {
            List<std::string> claimedRewards;
            for (int index = 0; index < maxDays; ++index)
                claimedRewards.Add("");
            return Shared<Object>(MakeShared<DailyRewardProgress>(1, false, DailyRewardProgress::MinimumDate(), maxDays,
                                                                  std::move(claimedRewards)));
        });
        // Read once at installation; the factory below captures its own copy of the list and does
        // not depend on the installer later.
        const DailyRewardConfig config = rewardConfig.GetConfig();
        container.Bind<DailyRewardList>().FromFactory(
            [rewards = config.Rewards](Container&) { return Shared<Object>(MakeShared<DailyRewardList>(rewards)); });
        container.Bind<RewardRefreshList>().FromFactory(
            [](Container&) { return Shared<Object>(MakeShared<RewardRefreshList>()); });
        for (const Ref<SceneObject>& handler : rewardHandlers)
            container.Bind<IRewardHandler>().FromTemplate(handler);
        container.Bind<IDailyRewardRepository>().FromFactory([](Container& context) {
            return Shared<Object>(MakeShared<DailyRewardRepository>(context.Resolve<DailyRewardList>()->Rewards()));
        });
        container.Bind<DailyRewardState>().To<DailyRewardState>();
        container.Bind<ClaimDailyReward>().To<ClaimDailyReward>();
        container.Bind<AdvanceDay>().To<AdvanceDay>();
        container.Bind<UpdateCurrentDay>().To<UpdateCurrentDay>();
    }

private:
    // Sets the calendar's length independently of the configured rewards: a longer list is not
    // reached past day 7, and a day without a reward cannot be claimed. It also fixes the number
    // of saved id leaves. Raising it reopens finished calendars, since a stored day 8 is available
    // again when the maximum is 10.
    static constexpr int maxDays = 7;
};

} // namespace Tolbarrows::Core::Installers
