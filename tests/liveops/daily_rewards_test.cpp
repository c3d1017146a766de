#include "cloud_fixture.h"
#include "liveops/daily_rewards/daily_rewards.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"
#include "state/api/economy.h"
#include "ui/api/menus.h"
#include "ui/api/view.h"

#include <fmt/format.h>

#include <set>

namespace Testing {
namespace {

using namespace Tolbarrows::DailyRewards;

DateTime Moment(std::string_view text) {
    return *DateTime::ParseIso8601(text);
}

/// The shipped launcher, its main menu and its daily rewards, started again on the same data folder as a player
/// starts the program again.
struct DailyRewardsTest : CloudTest {
    /// Starts the program with the wall clock at that moment and waits for the main menu.
    void StartAt(std::string_view now) {
        Restart();
        Time::SetWallClock(Moment(now));
        UseApplication();
        LoadScene("GameLauncherScene");
        ASSERT_TRUE(RunUntil([&] { return MenuView()->Visible(); }, 40)) << "the main menu shows";
        RunFrames(2);
    }

    Ref<::Tolbarrows::Views::View> MenuView() const { return Resolve<IMainMenu>().As<::Tolbarrows::Views::View>(); }
    Ref<SceneObject> Menu() const { return MenuView()->Owner(); }
    Ref<SceneObject> Panel() const { return Menu()->FindChild("DailyRewards"); }
    Ref<SceneObject> PanelPart(std::string_view path) const { return Panel()->FindChild(path); }

    /// As the menu's button does (the first start's age question covers the menu), and the panel fades in.
    void Open() {
        Detach(Panel()->Require<::Tolbarrows::Views::View>()->Show(CancellationToken{}));
        Run(0.5f);
        ASSERT_TRUE(Panel()->ActiveInHierarchy());
    }
    void Close() {
        Detach(Panel()->Require<::Tolbarrows::Views::View>()->Hide(CancellationToken{}));
        Run(0.5f);
        ASSERT_FALSE(Panel()->ActiveSelf());
    }
    void PressClaim() { PanelPart("Panel/ClaimArea/Claim")->Require<Button>()->Press(); }

    /// Moves the wall clock and lets the day check see it.
    void MoveClock(std::string_view now) {
        Time::SetWallClock(Moment(now));
        RunFrames(2);
    }

    Ref<DailyRewardProgress> Progress() const { return Resolve<DailyRewardProgress>(); }
    int Coins() const { return Resolve<IEconomy>()->Currencies().at("Coins")->ProgressAmount(); }
    std::string Shown(std::string_view path) const { return PanelPart(path)->Require<Text>()->GetText(); }
    bool ClaimOffered() const { return PanelPart("Panel/ClaimArea/Claim")->ActiveInHierarchy(); }
    bool WaitShown() const { return PanelPart("Panel/ClaimArea/Wait")->ActiveInHierarchy(); }
    bool Ticked(int day) const {
        return PanelPart(Format("Panel/Days/Day{0}/Claimed", day))->Require<Image>()->IsEnabled();
    }
};

TEST_F(DailyRewardsTest, AWeekOfRewardsOnAMovedClockThroughRestarts) {
    StartAt("2030-03-04T12:00:00+01:00");
    Open();
    EXPECT_EQ(Shown("Panel/Days/Day1/Amount"), "10");
    EXPECT_EQ(Shown("Panel/Days/Day7/Amount"), "100");
    EXPECT_TRUE(ClaimOffered());
    EXPECT_FALSE(Ticked(1));

    // A claim a minute before midnight, pressed twice before anything redraws: one reward.
    MoveClock("2030-03-04T23:59:00+01:00");
    PressClaim();
    PressClaim();
    EXPECT_FALSE(Resolve<ClaimDailyReward>()->Execute()) << "a press that the redraw has not hidden yet";
    EXPECT_EQ(Coins(), 10);
    EXPECT_TRUE(Ticked(1));
    EXPECT_FALSE(ClaimOffered());
    EXPECT_TRUE(WaitShown()) << "the open panel redraws at once";
    Run(0.6f);
    EXPECT_THAT(Shown("Panel/ClaimArea/Wait/Time"), testing::MatchesRegex("00:00:5[0-9]"));
    EXPECT_EQ(Shown("Panel/Coins/Amount"), "10");

    // Midnight passes while the panel is open.
    MoveClock("2030-03-04T23:59:59.500+01:00");
    EXPECT_EQ(Progress()->CurrentDay(), 1);
    Run(1);
    EXPECT_EQ(Progress()->CurrentDay(), 2);
    EXPECT_TRUE(ClaimOffered());
    EXPECT_TRUE(Ticked(1));
    EXPECT_FALSE(Ticked(2));

    // The next morning, in another run of the program: day 2 waits, and is claimed.
    StartAt("2030-03-05T10:00:00+01:00");
    EXPECT_EQ(Coins(), 10);
    Open();
    EXPECT_TRUE(ClaimOffered());
    PressClaim();
    EXPECT_EQ(Coins(), 25);

    // The clock set back a day moves nothing, nor does the rest of that day.
    MoveClock("2030-03-04T10:00:00+01:00");
    MoveClock("2030-03-05T23:30:00+01:00");
    EXPECT_EQ(Progress()->CurrentDay(), 2);
    EXPECT_TRUE(Progress()->Claimed());

    // Started again six hours west at 22:00: the next day has begun where the claim was made, not where the player is.
    StartAt("2030-03-05T22:00:00-05:00");
    Open();
    EXPECT_EQ(Progress()->CurrentDay(), 2);
    EXPECT_TRUE(WaitShown());
    MoveClock("2030-03-06T00:00:30-05:00");
    EXPECT_EQ(Progress()->CurrentDay(), 3);

    // Days 3 to 7, each claimed on its own date, two of them in another run.
    const int amounts[] = {20, 25, 30, 40, 100};
    int expected = 25;
    for (int day = 3; day <= 7; ++day) {
        const int date = day + 3;
        if (day == 5 || day == 7) {
            StartAt(fmt::format("2030-03-{:02}T10:00:00-05:00", date));
            Open();
        }
        EXPECT_EQ(Progress()->CurrentDay(), day);
        EXPECT_TRUE(ClaimOffered()) << "day " << day;
        PressClaim();
        expected += amounts[day - 3];
        EXPECT_EQ(Coins(), expected) << "day " << day;
        MoveClock(fmt::format("2030-03-{:02}T09:00:00-05:00", date + 1));
    }
    EXPECT_EQ(Coins(), 240);

    // Day 8: the calendar is finished; the claim is gone and a claim asked for anyway grants nothing.
    EXPECT_EQ(Progress()->CurrentDay(), 8);
    EXPECT_FALSE(Progress()->Available());
    EXPECT_FALSE(PanelPart("Panel/ClaimArea")->ActiveSelf());
    EXPECT_FALSE(Resolve<ClaimDailyReward>()->Execute());
    for (int day = 1; day <= 7; ++day)
        EXPECT_TRUE(Ticked(day)) << day;

    StartAt("2030-04-20T09:00:00-05:00");
    Open();
    EXPECT_EQ(Progress()->CurrentDay(), 8);
    EXPECT_EQ(Coins(), 240);
    EXPECT_EQ(Shown("Panel/Coins/Amount"), "240");
    EXPECT_FALSE(PanelPart("Panel/ClaimArea")->ActiveSelf());
    for (int index = 0; index < 7; ++index)
        EXPECT_EQ(Progress()->ClaimedRewards()[index], Format("coins_day_{0}", index + 1));

    // Each claim, and only a claim, reached the attribution service's file: from the menu, with its day.
    std::vector<std::string> claims;
    const std::string written = Files::Read(DataDir() / "attribution.jsonl").value_or("");
    for (std::size_t start = 0; start < written.size();) {
        const std::size_t end = std::min(written.find('\n', start), written.size());
        if (const Json line = Json::Parse(written.substr(start, end - start));
            line["event"].AsString() == "Daily_Rewards_Claim")
            claims.push_back(line["parameters"]["Daily_Rewards_Placement"].AsString() + " " +
                             line["parameters"]["Daily_Rewards_Claim_Day"].AsString());
        start = end + 1;
    }
    EXPECT_EQ(claims, (std::vector<std::string>{"Menu 1", "Menu 2", "Menu 3", "Menu 4", "Menu 5", "Menu 6", "Menu 7"}));
}

TEST_F(DailyRewardsTest, TheRemoteSwitchHidesTheClaimAtTheNextOpening) {
    // Switched off remotely: the calendar's claim is gone from the first opening on.
    WriteDataFile("remote_config.json", R"({"daily_rewards": false})");
    StartAt("2030-03-04T12:00:00+01:00");
    EXPECT_FALSE(Resolve<DailyRewardState>()->Available());
    Open();
    EXPECT_FALSE(PanelPart("Panel/ClaimArea")->ActiveSelf());
    EXPECT_TRUE(PanelPart("Panel/Days/Day1")->ActiveInHierarchy()) << "the days still show";

    // The shipped value switches it on again at the next start.
    Files::Remove(DataDir() / "remote_config.json");
    StartAt("2030-03-04T12:00:00+01:00");
    EXPECT_TRUE(Resolve<DailyRewardState>()->Available());
    Open();
    EXPECT_TRUE(PanelPart("Panel/ClaimArea")->ActiveSelf());

    // A switch while the panel is open shows at its next opening.
    Resolve<ISettings>()->UpdateSettings(false, "DailyRewards");
    EXPECT_TRUE(PanelPart("Panel/ClaimArea")->ActiveSelf());
    Close();
    Open();
    EXPECT_FALSE(PanelPart("Panel/ClaimArea")->ActiveSelf());
    EXPECT_EQ(Coins(), 0);
    TakeErrors();
}

TEST_F(DailyRewardsTest, RestoredValuesAreInPlaceBeforeTheOpenPanelRedraws) {
    StartAt("2030-03-04T12:00:00+01:00");
    Open();
    EXPECT_TRUE(ClaimOffered());
    // Values merged into the save from elsewhere: day 3, claimed this morning.
    const Ref<ILocalDataModuleManager> save = Resolve<ILocalDataModuleManager>();
    const Ref<LocalDataParent> node = save->GetParentData("DailyRewards", nullptr);
    save->GetData("current_day", 3, node)->SetValue(3, false);
    save->GetData("claimed", false, node)->SetValue(true, false);
    save->GetData("claimed_date", std::string(), node)->SetValue("2030-03-04T09:00:00.0000000+01:00", false);
    save->GetData("reward_1", std::string(), save->GetParentData("rewards_", node))->SetValue("coins_day_2", false);
    At("/DailyRewards")->Require<ICloudMergeable>()->Refresh();

    EXPECT_EQ(Progress()->CurrentDay(), 3);
    EXPECT_FALSE(ClaimOffered()) << "the redraw sees the restored claim";
    EXPECT_TRUE(Ticked(3));
    EXPECT_EQ(Progress()->ClaimedRewards()[1], "coins_day_2");
    EXPECT_EQ(Progress()->ClaimedDate(), Moment("2030-03-04T08:00:00Z"));
    PressClaim();
    EXPECT_EQ(Coins(), 0);

    // An unreadable date counts as long ago, so the stored claim makes the next day check advance.
    save->GetData("claimed_date", std::string(), node)->SetValue("yesterday", false);
    At("/DailyRewards")->Require<ICloudMergeable>()->Refresh();
    RunFrames(2);
    EXPECT_EQ(Progress()->CurrentDay(), 4);
}

TEST_F(DailyRewardsTest, TheCountdownDropsTheFractionAndStopsWhenTheCalendarIsFinished) {
    StartAt("2030-03-04T12:00:00+01:00");
    Open();
    PressClaim();
    // Written every 30 frames, so within half a second of the clock's move, with 1.9 to 1.3 s left.
    Time::SetWallClock(Moment("2030-03-04T23:59:58.100+01:00"));
    Run(0.5f);
    EXPECT_EQ(Shown("Panel/ClaimArea/Wait/Time"), "00:00:01");

    Progress()->SetCurrentDay(8);
    Run(0.6f);
    EXPECT_EQ(Shown("Panel/ClaimArea/Wait/Time"), "00:00:00");
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

/// Grants by writing down what it was given, for rewards of its type.
class NotingRewardHandler final : public Component, public virtual IRewardHandler {
    std::string rewardType;
    std::string note;

public:
    COMPONENT(NotingRewardHandler, Component, FIELD(rewardType), FIELD(note));

    bool CanHandle(const IReward& reward) const override { return reward.Type() == rewardType; }
    void Handle(const IReward& reward) override {
        LiveopsDoubles::notes.push_back(Format("{0} {1} {2}", note, reward.Id(), reward.Amount()));
    }
};

/// The calendar alone, with no save, and its handlers from templates.
struct CalendarTest : CloudTest {
    void LoadCalendar(const std::string& handlers, const std::string& rewards = "[{type: Gems, id: g1, amount: 1}, "
                                                                                "{type: Coins, id: c2, amount: 2}, "
                                                                                "{type: Coins, id: c3, amount: 3}]") {
        Content::Provide("templates/tests/gems.yaml",
                         "name: Gems\ncomponents: [{NotingRewardHandler: {rewardType: Gems, note: gems}}]\n");
        Content::Provide("templates/tests/coins.yaml",
                         "name: Coins\ncomponents: [{NotingRewardHandler: {rewardType: Coins, note: first}}]\n");
        Content::Provide("templates/tests/more_coins.yaml",
                         "name: MoreCoins\ncomponents: [{NotingRewardHandler: {rewardType: Coins, note: second}}]\n");
        Load("- name: Services\n"
             "  components:\n"
             "    - DailyRewardInstaller: {rewardConfig: {idConfig: test, rewards: " +
             rewards + "}, rewardHandlers: " + handlers + "}\n");
    }
    Ref<DailyRewardProgress> Progress() { return Resolve<DailyRewardProgress>(); }
};

TEST_F(CalendarTest, TheFirstHandlerOfTheTypeGrantsAndAClaimWithoutOneIsStillRecorded) {
    LoadCalendar("[template:tests/gems, template:tests/coins, template:tests/more_coins]");
    std::vector<std::string> events;
    Progress()->OnClaimed.Subscribe(&listener, [&](bool claimed) { events.push_back(Format("claimed {0}", claimed)); });
    Progress()->OnClaimedDate.Subscribe(&listener, [&](DateTime) { events.push_back("date"); });
    Progress()->OnSetClaimedReward.Subscribe(
        &listener, [&](int index, std::string id) { events.push_back(Format("slot {0} {1}", index, id)); });

    const Ref<ClaimDailyReward> claim = Resolve<ClaimDailyReward>();
    EXPECT_TRUE(claim->Execute());
    EXPECT_EQ(events, (std::vector<std::string>{"claimed True", "date", "slot 0 g1"}));
    EXPECT_FALSE(claim->Execute()) << "the same day twice";
    Progress()->AdvanceDay();
    EXPECT_TRUE(claim->Execute());
    EXPECT_EQ(Notes(), (std::vector<std::string>{"gems g1 1", "first c2 2"}));

    // A type that no handler knows: nothing granted, the day claimed all the same.
    Restart();
    Notes().clear();
    LoadCalendar("[template:tests/gems]", "[{type: Coins, id: c1, amount: 5}]");
    EXPECT_TRUE(Resolve<ClaimDailyReward>()->Execute());
    EXPECT_TRUE(Progress()->Claimed());
    EXPECT_EQ(Progress()->ClaimedRewards()[0], "c1");
    EXPECT_TRUE(Notes().empty());
    // Day 2 has a slot but no configured reward.
    Progress()->AdvanceDay();
    EXPECT_FALSE(Resolve<ClaimDailyReward>()->Execute());
    EXPECT_FALSE(Progress()->Claimed());
}

TEST_F(CalendarTest, TheDayRulesOfTheProgress) {
    LoadCalendar("[]");
    DailyRewardProgress& progress = *Progress();
    struct Case {
        int day;
        bool claimed;
        bool available;
        bool canClaimDay3;
        bool day3Ticked;
    };
    for (const Case& row :
         {Case{3, false, true, true, false}, Case{3, true, true, false, true}, Case{4, false, true, false, true},
          Case{7, false, true, false, true}, Case{7, true, false, false, true}, Case{8, false, false, false, true}}) {
        progress.SetCurrentDay(row.day);
        progress.SetClaimed(row.claimed);
        EXPECT_EQ(progress.Available(), row.available) << row.day << " " << row.claimed;
        EXPECT_EQ(progress.CanBeClaimed(3), row.canClaimDay3) << row.day << " " << row.claimed;
        EXPECT_EQ(progress.IsClaimedThisDay(3), row.day3Ticked) << row.day << " " << row.claimed;
    }

    // Before the claim of the day the time also counts to midnight; once finished it is zero.
    Time::SetWallClock(Moment("2030-03-04T21:30:00+02:00"));
    progress.SetCurrentDay(2);
    progress.SetClaimed(false);
    EXPECT_NEAR(progress.NextRewardTime().count(), 2.5 * 3600, 1);
    EXPECT_FALSE(progress.IsNewDay()) << "nothing claimed";
    progress.SetCurrentDay(7);
    progress.SetClaimed(true);
    EXPECT_EQ(progress.NextRewardTime().count(), 0);

    // Reset clears the ids but keeps the date; forcing a new day makes the next check advance.
    std::vector<std::string> slots;
    progress.OnSetClaimedReward.Subscribe(
        &listener, [&](int index, std::string id) { slots.push_back(Format("{0}{1}", index, id)); });
    progress.SetClaimedDate(Moment("2030-03-01T10:00:00Z"));
    progress.Reset();
    EXPECT_EQ(slots, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(progress.CurrentDay(), 1);
    EXPECT_EQ(progress.ClaimedDate(), Moment("2030-03-01T10:00:00Z"));
    progress.ForceNewDay();
    Resolve<AdvanceDay>()->Run();
    EXPECT_EQ(progress.CurrentDay(), 2);
    EXPECT_THROW(progress.ClaimReward(Reward("Coins", "x", "", 1, nullptr), 9), std::out_of_range);
}

TEST_F(CalendarTest, APoolOffersItsClaimedRewardElseTheFirstLockedElseTheFallback) {
    const auto reward = [](std::string type, std::string id) {
        return Shared<IReward>(MakeShared<Reward>(type, id, "", 1, nullptr));
    };
    std::set<std::string> unlocked, claimed;
    RewardPool pool(
        List<Shared<IReward>>{reward("Skin", "a"), reward("Hat", "h"), reward("Skin", "b")},
        reward("Coins", "fallback"), [&](const std::string& id) { return unlocked.contains(id); },
        [&](const std::string& id) { return claimed.contains(id); }, "Skin");
    EXPECT_FALSE(pool.GetCurrentReward());
    EXPECT_THROW((void)pool.Id(), std::logic_error);
    const std::vector<std::pair<std::set<std::string>, std::set<std::string>>> states{
        {{}, {}}, {{"a"}, {}}, {{"a", "b"}, {}}, {{"a", "b"}, {"b"}}};
    const std::vector<std::string> chosen{"a", "b", "fallback", "b"};
    for (std::size_t index = 0; index < states.size(); ++index) {
        std::tie(unlocked, claimed) = states[index];
        pool.Refresh();
        EXPECT_EQ(pool.Id(), chosen[index]) << index;
    }

    // The repository chooses again in its pools at each refresh.
    const Shared<RewardPool> inCalendar = MakeShared<RewardPool>(
        List<Shared<IReward>>{reward("Skin", "a")}, reward("Coins", "fallback"),
        [&](const std::string& id) { return unlocked.contains(id); }, nullptr, "Skin");
    DailyRewardRepository repository({reward("Coins", "d1"), inCalendar});
    unlocked.clear();
    repository.Refresh();
    EXPECT_EQ(repository.GetRewardForDay(2)->Id(), "a");
    EXPECT_EQ(repository.GetRewardForDay(1)->Id(), "d1");
    EXPECT_FALSE(repository.GetRewardForDay(0));
    EXPECT_FALSE(repository.GetRewardForDay(3));

    EXPECT_THROW(RewardPool(std::nullopt, reward("Coins", "f"), nullptr, nullptr, "Skin"), std::invalid_argument);
    try {
        RewardPool(List<Shared<IReward>>{}, nullptr, nullptr, nullptr, "Skin");
        ADD_FAILURE();
    } catch (const std::invalid_argument& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("fallbackReward"));
    }
}

} // namespace
} // namespace Testing
