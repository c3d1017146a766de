// The small components a calendar panel is built from. Each draws itself when its object is enabled; those that are
// refreshers also redraw when the calendar changes, from the moment they first wake until they are destroyed.

#include "liveops/api/analytics.h"
#include "liveops/daily_rewards/daily_rewards.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "state/api/settings.h"
#include "state/api/state_reactions.h"

#include <fmt/format.h>

namespace Tolbarrows::DailyRewards {

/// Joins the calendar's list of screens when it wakes and leaves it when destroyed.
class RewardRefreshComponent : public Component, public virtual IRewardRefresh {
public:
    COMPONENT(RewardRefreshComponent, Component, SERVICE(rewardRefreshers));

protected:
    Ref<RewardRefreshList> rewardRefreshers;

    void Awake() override { rewardRefreshers->Add(this); }
    void OnDestroy() override {
        if (rewardRefreshers)
            rewardRefreshers->Remove(*this);
    }
};

/// Moves the calendar on when a new day has begun, at its start and then every frame, so the day also turns during
/// play.
class CheckToAdvanceDayOnUpdate final : public Component {
    Ref<AdvanceDay> controller;

public:
    COMPONENT(CheckToAdvanceDayOnUpdate, Component, SERVICE(controller));

protected:
    void Start() override { controller->Run(); }
    void Update() override { controller->Run(); }
};

/// Claims the day when its button is pressed, and reports a claim that was made.
class ClaimDailyRewardButton : public Component {
    Ref<Button> claimButton;

public:
    COMPONENT(ClaimDailyRewardButton, Component, FIELD(claimButton), SERVICE(claimDailyReward), SERVICE(progress),
              OPTIONAL_SERVICE(analyticsManager));

    virtual void OnClaimButtonPressed() {
        if (!claimDailyReward->Execute())
            return;
        if (!analyticsManager)
            return;
        ::Tolbarrows::Data::Cloud::Analytics::AnalyticsParameters parameters{
            {"Daily_Rewards_Placement", std::string(DailyRewardsStatistics::FromStartup ? "Startup" : "Menu")},
            {"Daily_Rewards_Claim_Day", static_cast<std::int64_t>(progress->CurrentDay())}};
        analyticsManager->LogEvent("Daily_Rewards_Claim", std::move(parameters), {"BackendAnalytics"});
    }

protected:
    Ref<ClaimDailyReward> claimDailyReward;
    Ref<DailyRewardProgress> progress;
    Ref<::Tolbarrows::Data::Cloud::Analytics::IAnalyticsManager> analyticsManager;

    void Awake() override { claimButton->onClick.Subscribe(this, &ClaimDailyRewardButton::OnClaimButtonPressed); }
};

/// One day of the calendar: its reward's icon and amount, and the claimed mark once that day is claimed.
class DailyRewardCell : public RewardRefreshComponent {
    int day = 1;
    Ref<Image> prizeIcon;
    Ref<Image> claimedIcon;
    Ref<Text> prizeQtyText;

public:
    COMPONENT(DailyRewardCell, RewardRefreshComponent, FIELD(day), FIELD(prizeIcon), FIELD(claimedIcon),
              FIELD(prizeQtyText), SERVICE(repository), SERVICE(progress));

    virtual void Print(Ref<IReward> reward) {
        if (!reward) {
            Log::Error(Format("The calendar cell {0} is for day {1}, which has no reward", Owner().Path(), day));
            return;
        }
        storedReward = reward;
        const std::string quantity = std::to_string(reward->Amount());
        const bool claimed = day < progress->CurrentDay() || (day == progress->CurrentDay() && progress->Claimed());
        prizeIcon->SetSprite(reward->Icon());
        prizeQtyText->SetText(quantity);
        claimedIcon->EnableComponent(claimed);
    }

    void Refresh() override {
        if (storedReward)
            Print(storedReward);
    }

protected:
    Ref<IDailyRewardRepository> repository;
    Ref<DailyRewardProgress> progress;
    Ref<IReward> storedReward;

    void OnEnable() override { Print(repository->GetRewardForDay(day)); }
};

/// Chooses again in the calendar's reward pools each time its object is enabled.
class RefreshRepositoryOnEnable final : public Component {
    Ref<IDailyRewardRepository> repository;

public:
    COMPONENT(RefreshRepositoryOnEnable, Component, SERVICE(repository));

protected:
    void OnEnable() override { repository->Refresh(); }
};

/// Swaps the claim canvas for the timer canvas once the day is claimed, and lets the claim group be pressed only
/// before.
class SeeDailyRewardClaimStatusOnRefresh : public RewardRefreshComponent {
    Ref<Canvas> claimCanvas;
    Ref<CanvasGroup> claimCanvasGroup;
    Ref<Canvas> timerCanvas;
    Ref<DailyRewardProgress> progress;

public:
    COMPONENT(SeeDailyRewardClaimStatusOnRefresh, RewardRefreshComponent, FIELD(claimCanvas), FIELD(claimCanvasGroup),
              FIELD(timerCanvas), SERVICE(progress));

    void Refresh() override {
        const bool claimed = progress->Claimed();
        timerCanvas->EnableComponent(claimed);
        claimCanvas->EnableComponent(!claimed);
        claimCanvasGroup->SetInteractable(!claimed);
    }

protected:
    void OnEnable() override { Refresh(); }
};

/// One object while the day can still be claimed, the other once it is.
class ToggleOnClaimReward : public RewardRefreshComponent {
    Ref<SceneObject> cannotClaimObject;
    Ref<SceneObject> canClaimObject;
    Ref<DailyRewardProgress> progress;

public:
    COMPONENT(ToggleOnClaimReward, RewardRefreshComponent, FIELD(cannotClaimObject), FIELD(canClaimObject),
              SERVICE(progress));

    void Refresh() override {
        const bool claimed = progress->Claimed();
        cannotClaimObject->SetActive(claimed);
        canClaimObject->SetActive(!claimed);
    }

protected:
    void OnEnable() override { Refresh(); }
};

/// Shows an object only while the calendar is switched on and not finished. A switch is seen at the next redraw.
class ToogleByRewardsAvailable : public RewardRefreshComponent {
    Ref<SceneObject> objectAtAvailable;
    Ref<DailyRewardState> state;

public:
    COMPONENT(ToogleByRewardsAvailable, RewardRefreshComponent, FIELD(objectAtAvailable), SERVICE(state));

    void Refresh() override { objectAtAvailable->SetActive(state->Available()); }

protected:
    void OnEnable() override { Refresh(); }
};

/// The time to the next reward as hours, minutes and whole seconds, written every 30 frames.
class UpdateTimerForNextRewardView final : public Component {
    Ref<Text> timeRemainingText;
    Ref<DailyRewardProgress> progress;

public:
    COMPONENT(UpdateTimerForNextRewardView, Component, FIELD(timeRemainingText), SERVICE(progress));

protected:
    void Awake() override { Write(); }
    void Update() override {
        if (Time::FrameCount() % 30 == 0)
            Write();
    }

private:
    void Write() {
        const auto left = std::chrono::floor<std::chrono::seconds>(progress->NextRewardTime()).count();
        timeRemainingText->SetText(fmt::format("{:02}:{:02}:{:02}", left / 3600 % 24, left / 60 % 60, left % 60));
    }
};

/// Turns the calendar on; designers call it from a control or an animation.
class BuildDailyRewards : public Component {
public:
    COMPONENT(BuildDailyRewards, Component, SERVICE(state), OPERATION(BuildRewards));

    virtual void BuildRewards() { state->TurnOn(); }
    virtual List<Shared<IReward>> Build() { return {}; }

protected:
    Ref<DailyRewardState> state;
};

/// Turns the calendar off.
class DeactivateBuildDailyRewards final : public BuildDailyRewards {
public:
    COMPONENT(DeactivateBuildDailyRewards, BuildDailyRewards);

    void BuildRewards() override { state->TurnOff(); }
};

/// Follows a bool setting with the calendar's switch: once the settings have loaded and at every change it builds
/// through the component of its object whose exact class matches the value, `BuildDailyRewards` for on and
/// `DeactivateBuildDailyRewards` for off.
class ApplyDailyRewardsSetting final : public OnPropertyValueChanged {
public:
    COMPONENT(ApplyDailyRewardsSetting, OnPropertyValueChanged);

protected:
    void Start() override {
        OnPropertyValueChanged::Start();
        // Settings that loaded before this woke have raised their change already.
        if (settings->SettingsInitialized())
            DoOnValueChanged();
    }

    void DoOnValueChanged() override {
        const std::type_info& wanted = settings->GetBoolProperty(propertyToCheck) ? typeid(BuildDailyRewards)
                                                                                  : typeid(DeactivateBuildDailyRewards);
        for (const Ref<BuildDailyRewards>& builder : FindAll<BuildDailyRewards>())
            if (const BuildDailyRewards& candidate = *builder; typeid(candidate) == wanted) {
                builder->BuildRewards();
                return;
            }
        Log::Error(
            Format("{0} has no {1} to follow the setting {2}", Owner().Path(), TypeName(wanted), propertyToCheck));
    }
};

} // namespace Tolbarrows::DailyRewards
