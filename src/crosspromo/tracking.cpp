// Impressions, clicks and install rewards on the campaign server.

#include "crosspromo/client.h"
#include "platform/input/device.h"
#include "platform/storage/preferences.h"

namespace QCrosspromo::Services {

using namespace QCrosspromo::Utilities;

namespace {

// Puts a form on an authorised POST to a path of the API. The form is taken by value and moved on,
// so callers hand theirs over with std::move and must not use it afterwards.
HttpRequest FormPost(std::string_view path, WebForm form) {
    return Authorized(HttpRequest::Post(ApiUrl(path), std::move(form)));
}

// The failure callbacks receive a pointer, and a null one yields the fixed text "no request", so
// they can log without checking first.
std::string ErrorOf(const HttpResponse* response) {
    return response ? response->error : std::string("no request");
}

} // namespace

// Sends the campaign and placement, and raises OnImpressionTracked only from the success callback.
// A null campaign ends it before any state changes.
Task<> TrackingService::TrackImpression(std::optional<Models::Campaign> campaign, std::string placementName) {
    if (!campaign) {
        Log::Error("TrackImpression: Campaign is null");
        co_return;
    }
    // Stored before the request goes out, so a later TrackClick can report this placement even
    // when the impression request fails.
    currentPlacement = placementName;
    WebForm form;
    form.AddField("campaign_id", campaign->id);
    form.AddField("placement", placementName);
    co_await requestHandler->SendRequest(
        FormPost("/track/impression", std::move(form)),
        [this, campaign](const HttpResponse&) {
            OnImpressionTracked(*campaign, currentPlacement);
            Log::Info("Impression tracked for campaign: " + campaign->id);
        },
        [](const HttpResponse* response) { Log::Error("Error tracking impression: " + ErrorOf(response)); }, 3);
}

// Reports a click and hands the caller the address to open. Once the request is sent, both a reply
// and a failure lead to onRedirectUrlReceived; the early returns for a null campaign or an empty
// device ID leave it uncalled.
Task<> TrackingService::TrackClick(std::optional<Models::Campaign> campaign,
                                   std::function<void(std::string)> onRedirectUrlReceived) {
    if (!campaign) {
        Log::Error("TrackClick: Campaign is null");
        co_return;
    }
    const std::string deviceId = Device::DeviceId();
    // Turns the provider's callback into something the coroutine can await. The lambda holds a
    // copy of the source, so this relies on copies completing the same wait.
    CompletionSource<std::string> identifier;
    idProvider->GetAdvertisementId([identifier](std::string id, std::string) { identifier.TrySetResult(id); }, false);
    const std::string adId = co_await identifier;
    if (deviceId.empty()) {
        Log::Error("TrackClick: Device ID is null or empty");
        co_return;
    }
    WebForm form;
    form.AddField("campaign_id", campaign->id);
    form.AddField("device_id", deviceId);
    // The advertisement ID and the placement are optional and left out of the form when empty,
    // whereas an empty device ID has already ended the click above.
    if (!adId.empty())
        form.AddField("ad_id", adId);
    if (!currentPlacement.empty())
        form.AddField("placement", currentPlacement);
    // Both callbacks capture by reference. The parameters and locals live in this coroutine's
    // frame, which stays alive while it is suspended here, so the callbacks must not be kept
    // beyond this await.
    co_await requestHandler->SendRequest(
        FormPost("/track/click", std::move(form)),
        [&](const HttpResponse& response) {
            Log::Info("Response: " + response.body);
            std::string storeUrl;
            std::string trackingToken;
            // The strings are declared outside the try so that an unreadable reply is not fatal:
            // when parsing fails both stay empty, and the code below falls back to the campaign's
            // own redirect address.
            try {
                const Json reply = Json::Parse(response.body);
                storeUrl = reply["store_url"].AsString();
                trackingToken = reply["tracking_token"].AsString();
            } catch (const std::exception& error) {
                Log::Error(std::string("Error reading the click reply: ") + error.what());
            }
            Log::Info(fmt::format("Click tracked for campaign: Json response URL= {}, CampaignName:{}, CampaignID={}, "
                                  "PackageName={}, Tracking Token= {}",
                                  storeUrl, campaign->name, campaign->id, campaign->package_name, trackingToken));
            OnImpressionClicked(*campaign, trackingToken, currentPlacement);
            // The reply decides the target. With an empty store_url and the token "t1",
            // OnImpressionClicked still receives "t1", but the player goes to redirect_url and
            // nothing is written to the preferences.
            if (storeUrl.empty()) {
                Log::Info("Redirecting to custom URL: " + campaign->redirect_url);
                onRedirectUrlReceived(campaign->redirect_url);
            } else {
                Log::Info("Redirecting to store: " + storeUrl);
                // Saved before the callback runs, so the token is already stored if opening the
                // store takes the player out of the app.
                Preferences::SetString(TRACKING_TOKEN_KEY, trackingToken);
                Preferences::Save();
                onRedirectUrlReceived(storeUrl);
            }
        },
        [&](const HttpResponse* response) {
            // A failed request still sends the player on to the campaign's address, but raises no
            // OnImpressionClicked and stores no token.
            Log::Error("Error tracking click: " + ErrorOf(response));
            onRedirectUrlReceived(campaign->redirect_url);
        },
        3);
}

// The callback gets nullopt when the request fails or the reply can't be read, and an empty vector
// when the server lists no rewards.
Task<> TrackingService::CheckPendingRewards(std::function<void(std::optional<std::vector<Reward>>)> onRewardsReceived) {
    co_await requestHandler->SendRequest(
        Authorized(HttpRequest::Get(ApiUrl("/rewards/pending"))),
        [&](const HttpResponse& response) {
            std::vector<Reward> rewards;
            try {
                const Json reply = Json::Parse(response.body);
                for (const Json& item : reply["rewards"].AsArray())
                    rewards.push_back(Reward{item["campaign_id"].AsString(), item["reward_item_id"].AsString(),
                                             item["tracking_token"].AsString()});
            } catch (const std::exception& error) {
                Log::Error(std::string("Error checking pending rewards: ") + error.what());
                // Rewards collected before the exception are dropped, so the caller never sees a
                // partial list. The return keeps the callback from being called a second time.
                onRewardsReceived(std::nullopt);
                return;
            }
            onRewardsReceived(std::move(rewards));
        },
        [&](const HttpResponse* response) {
            Log::Error("Error checking pending rewards: " + ErrorOf(response));
            onRewardsReceived(std::nullopt);
        },
        3);
}

// Reports the outcome through onComplete and makes no retry decision itself; Claim awaits this and
// decides whether to try again.
Task<> TrackingService::MarkRewardAsClaimedRoutine(std::string trackingToken, std::function<void(bool)> onComplete) {
    WebForm form;
    form.AddField("tracking_token", trackingToken);
    co_await requestHandler->SendRequest(
        FormPost("/rewards/claim", std::move(form)), [&](const HttpResponse&) { onComplete(true); },
        [&](const HttpResponse* response) {
            Log::Error("Error marking reward as claimed: " + ErrorOf(response));
            onComplete(false);
        },
        3);
}

} // namespace QCrosspromo::Services

namespace QCrosspromo::Service {

using namespace QCrosspromo::Services;

class RewardManager;

namespace {
// The shared manager that Instance() finds or creates on first use and then reuses.
Ref<RewardManager> rewardManager;
} // namespace

/// Claims the install rewards that wait on the server, one after another. A reward is granted before its claim is
/// confirmed, and stays granted when the claim fails.
class RewardManager final : public Component {
    Shared<Services::TrackingService> trackingService;
    // Rewards still waiting, oldest first. The one being claimed has already been taken out.
    std::deque<Reward> _pendingRewards;
    // True from the first reward taken until ProcessNext finds the queue empty, including the
    // waits between claim attempts. It keeps a second chain from starting beside the first.
    bool _isProcessing = false;

public:
    COMPONENT(RewardManager, Component, OPERATION(CheckAndClaimPendingRewards));

    // Carries the reward_item_id, and is raised only after the server has confirmed the claim.
    Event<std::string> OnRewardClaimed;

    // Tries the cached reference, then a manager already in the scenes, and only then creates one.
    // The created object is kept across scene loads; a found one is left as it is.
    static Ref<RewardManager> Instance() {
        if (!rewardManager)
            rewardManager = Scenes::Find<RewardManager>(true);
        if (!rewardManager) {
            const Ref<SceneObject> object = SceneObject::Create("RewardManager");
            object->KeepAcrossLoads();
            rewardManager = object->Add<RewardManager>();
        }
        return rewardManager;
    }

    // Needs the tracking service that Awake sets up. The result arrives later in Queue, so the
    // manager has to outlive the request.
    void CheckAndClaimPendingRewards() {
        Log::Info("Checking for pending rewards...");
        Utilities::RoutineRunner::StartRoutineStatic(trackingService->CheckPendingRewards(
            [this](std::optional<std::vector<Reward>> rewards) { Queue(std::move(rewards)); }));
    }

    bool IsProcessing() const { return _isProcessing; }

protected:
    void Awake() override {
        const SceneId home = HomeScene();
        trackingService = MakeService<Services::TrackingService>(home, MakeService<NetworkRequestHandler>(home),
                                                                 MakeService<AdvertisementIdProvider>(home));
    }

private:
    // A failed check and an empty list end alike, leaving the queue untouched. While a chain is
    // running, new rewards are only appended, because each finished claim calls ProcessNext and
    // will reach them.
    void Queue(std::optional<std::vector<Reward>> rewards) {
        if (!rewards || rewards->empty()) {
            Log::Info("No pending rewards found.");
            return;
        }
        Log::Info(fmt::format("Queueing {} rewards for processing", rewards->size()));
        for (Reward& reward : *rewards)
            _pendingRewards.push_back(std::move(reward));
        if (!_isProcessing)
            ProcessNext();
    }

    // One step of the chain. With A and B queued, it takes A and starts its claim; the end of that
    // claim calls it again for B, and the call after B finds nothing and clears the flag.
    void ProcessNext() {
        if (_pendingRewards.empty()) {
            _isProcessing = false;
            Log::Info("Finished processing all rewards");
            return;
        }
        _isProcessing = true;
        // Copied before pop_front, which destroys the element in the queue.
        Reward reward = _pendingRewards.front();
        _pendingRewards.pop_front();
        Log::Info(fmt::format("Processing reward: {} from campaign: {}", reward.reward_item_id, reward.campaign_id));
        Grant(reward);
        StartRoutine(Claim(reward, 3));
    }

    static void Grant(const Reward& reward) {
        Log::Info("Granting reward to player: " + reward.reward_item_id);
        if (reward.reward_item_id == "ITWORKS")
            Log::Info("¡La recompensa funciona!");
        else
            Log::Warning("Unknown reward type: " + reward.reward_item_id);
    }

    // Each way out calls ProcessNext exactly once; without it the chain would stop with
    // _isProcessing still true. A reward that fails every attempt is not put back in the queue.
    Task<> Claim(Reward reward, int attempts) {
        for (int attempt = 1; attempt <= attempts; ++attempt) {
            Log::Info(fmt::format("Attempt {} to mark reward {} as claimed", attempt, reward.reward_item_id));
            // Reset for each attempt, so one that brings no answer counts as failed. The callback
            // writes to it by reference, which holds because the await ends before the variable
            // goes out of scope.
            bool claimed = false;
            co_await trackingService->MarkRewardAsClaimedRoutine(reward.tracking_token,
                                                                 [&claimed](bool answer) { claimed = answer; });
            if (claimed) {
                Log::Info("Successfully marked reward " + reward.reward_item_id + " as claimed");
                // Subscribers hear of this reward before the next one is taken from the queue.
                OnRewardClaimed(reward.reward_item_id);
                ProcessNext();
                co_return;
            }
            // Waits only between attempts: with three attempts there are at most two pauses of a
            // second, and none after the last.
            if (attempt < attempts) {
                Log::Info(fmt::format("Waiting before retry {}...", attempt + 1));
                co_await Wait::Seconds(1);
            }
        }
        Log::Error(
            fmt::format("Failed to mark reward {} as claimed after {} attempts", reward.reward_item_id, attempts));
        ProcessNext();
    }
};

} // namespace QCrosspromo::Service

namespace QCrosspromo::Models {

/// A button that claims waiting rewards, and an object that shows when one arrives.
class RewardUI final : public Component {
    Ref<Service::RewardManager> _rewardManager;
    // Optional. It is only ever switched on here; nothing in this class hides it again.
    Ref<SceneObject> objectToEnableOnReward;

public:
    COMPONENT(RewardUI, Component, FIELD(objectToEnableOnReward), OPERATION(OnClaimButton));

    void OnClaimButton() {
        if (_rewardManager)
            _rewardManager->CheckAndClaimPendingRewards();
        else
            Log::Error("RewardManager not found in scene!");
    }

protected:
    // Looks the manager up without creating one, unlike Instance(). If none is found there is no
    // subscription, and the button only logs an error.
    void Start() override {
        _rewardManager = Scenes::Find<Service::RewardManager>(true);
        if (_rewardManager)
            _rewardManager->OnRewardClaimed.Subscribe(this, [this](const std::string& item) {
                Log::Info("UI: Reward claimed: " + item);
                if (objectToEnableOnReward)
                    objectToEnableOnReward->SetActive(true);
            });
    }
};

} // namespace QCrosspromo::Models

namespace QCrosspromo::Services {

// Entry point for callers that hold no manager: it creates one if needed and starts the check,
// without reporting a result.
void ClaimPendingRewards() {
    Service::RewardManager::Instance()->CheckAndClaimPendingRewards();
}

} // namespace QCrosspromo::Services
