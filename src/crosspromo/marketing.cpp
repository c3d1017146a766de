/*
 * Starts the community service and drives cross-promotion interstitials and the play menu's return
 * event. Community calls go through one process-wide holder that can be refilled with another
 * service. The starter passes on keys taken from the asset, the environment or the data folder, in
 * that order. The campaign service checks readiness, follows the close event of the current
 * interstitial service and turns a show request into its own events. The menu and tester
 * components run on event subscriptions that they take back when destroyed.
 */
#include "crosspromo/marketing.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/storage/files.h"

#include <cstdlib>
#include <sstream>

namespace Tolbarrows::Marketing {

// The community service.

namespace {

// Sends nothing and counts the calls instead, so that a caller can read through the interface how
// the service was started.
class RecordingCommunity final : public ICommunityService {
public:
    void Start(const std::string& appKey, const std::string& appSecret) override {
        ++starts;
        // Both keys have to be non-empty. Just this flag is kept, not the keys.
        withKeys = !appKey.empty() && !appSecret.empty();
        Log::Info(withKeys ? "[COMMUNITY] There is no community service here: started with keys, nothing sent"
                           : "[COMMUNITY] There is no community service here: started without keys, nothing sent");
    }
    void CommonInitialization() override { ++initializations; }
    int Starts() const override { return starts; }
    int Initializations() const override { return initializations; }
    bool StartedWithKeys() const override { return withKeys; }

private:
    int starts = 0;
    int initializations = 0;
    bool withKeys = false;
};

Shared<ICommunityService>& CommunityService() {
    // Built on the first call. Returning the holder by reference is what lets SetCommunity
    // exchange the service.
    static Shared<ICommunityService> service = MakeShared<RecordingCommunity>();
    return service;
}

/// A value of the deployment: the environment first, then the data folder's file of keys.
std::string DeploymentValue(const char* environmentName, std::string_view fileKey) {
    // A variable that is set but empty counts as unset, so the file is still consulted.
    if (const char* value = std::getenv(environmentName); value && *value)
        return value;
    std::optional<std::string> file;
    try {
        file = ::Engine::Files::Read(::Engine::Files::DataDir() / "community-keys");
    } catch (const std::exception&) {
        // Said without the file's content, which holds the keys.
        Log::Warning("[COMMUNITY] The data folder's file of community keys cannot be read");
        return {};
    }
    if (!file)
        return {};
    std::istringstream lines(*file);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first equals sign, so the value may contain others: app_key=ab=c gives
        // ab=c. The name must match exactly, without spaces around it.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || std::string_view(line).substr(0, equals) != fileKey)
            continue;
        std::string value = line.substr(equals + 1);
        // A file with Windows line endings leaves a carriage return on each line, which would
        // otherwise become part of the key.
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.pop_back();
        // The first matching line decides, even when its value is empty.
        return value;
    }
    return {};
}

} // namespace

ICommunityService& Community() {
    return *CommunityService();
}

void SetCommunity(Shared<ICommunityService> service) {
    // Null brings back a fresh recording service with its counts at zero. References obtained
    // earlier from Community() do not follow the exchange.
    CommunityService() = service ? std::move(service) : MakeShared<RecordingCommunity>();
}

std::string CommunityKeysAsset::AppKey() const {
    return androidAppKey.empty() ? DeploymentValue("CREWMOOR_COMMUNITY_APP_KEY", "app_key") : androidAppKey;
}

std::string CommunityKeysAsset::AppSecret() const {
    return androidAppSecret.empty() ? DeploymentValue("CREWMOOR_COMMUNITY_APP_SECRET", "app_secret") : androidAppSecret;
}

void CommunityServiceStarter::Awake() {
    if (!init)
        return;
    // Without an asset both keys are empty, and the service is started all the same.
    const std::string key = communityKeysAsset ? communityKeysAsset->AppKey() : std::string();
    const std::string secret = communityKeysAsset ? communityKeysAsset->AppSecret() : std::string();
    StartService(key, secret);
    CommonInitialization();
}

// The campaign client's cross-promotion.

bool CampaignCrossPromoService::InterstitialReady(std::string) {
    // The campaign is checked first, then the interstitial service, which may be null. The
    // identifier plays no part in the answer.
    if (!campaignManager || !campaignManager->CampaignAvailable())
        return false;
    const Ref<QCrosspromo::Interfaces::IInterstitialService> interstitial = campaignManager->InterstitialService();
    return interstitial && interstitial->InterstitialReady();
}

void CampaignCrossPromoService::OnShowInterstitialAd(std::string placementName, bool) {
    // Passing this check means that the manager and its interstitial service were there, which the
    // code below relies on when it dereferences them.
    if (!InterstitialReady(placementName)) {
        InterstitialAdResult(false);
        return;
    }
    const Ref<QCrosspromo::Interfaces::IInterstitialService> interstitial = campaignManager->InterstitialService();
    // Subscribes once for each service rather than once for each show; otherwise a second show
    // would raise OnAdClosed twice for one closing.
    if (listened != interstitial) {
        if (listened)
            listened->OnInterstitialClosed.UnsubscribeAll(this);
        listened = interstitial;
        listened->OnInterstitialClosed.Subscribe(this, &CampaignCrossPromoService::Closed);
    }
    // Raised before the show, so that listeners hear of the start ahead of any closing.
    OnAdStarted();
    campaignManager->ShowInterstitial(placementName);
    InterstitialAdResult(true);
}

void CampaignCrossPromoService::Closed() {
    OnAdClosed();
}

void CampaignCrossPromoService::OnDestroy() {
    if (listened)
        listened->OnInterstitialClosed.UnsubscribeAll(this);
    listened = {};
}

// The play menu's marker.

void ShowCrossPromotionOnPlayMenu::Start() {
    playMenu->OnClickStartGame.Subscribe(this, &ShowCrossPromotionOnPlayMenu::OnRestart);
}

void ShowCrossPromotionOnPlayMenu::OnRestart() {
    // The two handlers take turns: a game start arms OnShowMenu, and the menu's return arms this
    // one again. The first showing therefore achieves nothing, and neither does a second showing
    // without a game in between.
    playMenu->OnClickStartGame.Unsubscribe(this, &ShowCrossPromotionOnPlayMenu::OnRestart);
    playMenu->OnShow.Subscribe(this, &ShowCrossPromotionOnPlayMenu::OnShowMenu);
}

void ShowCrossPromotionOnPlayMenu::OnShowMenu() {
    playMenu->OnClickStartGame.Subscribe(this, &ShowCrossPromotionOnPlayMenu::OnRestart);
    playMenu->OnShow.Unsubscribe(this, &ShowCrossPromotionOnPlayMenu::OnShowMenu);
    persistentCheckableEventsProvider->GetCheckableEvent(checkableEventToShowCrossPromotion)->Achieve();
}

void ShowCrossPromotionOnPlayMenu::OnDestroy() {
    if (!playMenu)
        return;
    // Either handler may be the armed one at this moment, so both are removed.
    playMenu->OnShow.Unsubscribe(this, &ShowCrossPromotionOnPlayMenu::OnShowMenu);
    playMenu->OnClickStartGame.Unsubscribe(this, &ShowCrossPromotionOnPlayMenu::OnRestart);
}

// The testers' interstitials.

void TestCrossPromo::Awake() {
    // Names for which the provider has no event are skipped. The events found are kept in the list
    // for OnDestroy to unsubscribe.
    for (const std::string& name : eventsToCheckName)
        if (const Ref<::Tolbarrows::Data::ICheckableSimpleEvent> event =
                checkableEventsProvider->GetCheckableEvent(name)) {
            event->OnAchieve.Subscribe(this, &TestCrossPromo::OnAchieve);
            listened.Add(event);
        }
}

void TestCrossPromo::Start() {
    Detach(RequestAll());
}

Task<> TestCrossPromo::RequestAll() {
    co_await timeAdapter->Delay(requestDelayMilliseconds, lifetime.Token());
    // The delay may end because OnDestroy cancelled the token, and then nothing may be requested.
    if (lifetime.IsCancelled())
        co_return;
    for (const InterstitialData& entry : posibleInterstitials)
        crossPromoService->RequestInterstitial(entry.identifier);
}

void TestCrossPromo::OnAchieve() {
    List<std::string> candidates;
    for (const InterstitialData& entry : posibleInterstitials)
        if (crossPromoService->InterstitialReady(entry.identifier))
            candidates.Add(entry.identifier);
        else
            crossPromoService->RequestInterstitial(entry.identifier);
    // With nothing ready this call shows nothing; the requests made above can serve a later event.
    if (!candidates.Empty())
        crossPromoService->ShowInterstitialAd(::Engine::Random::Pick(candidates), false);
}

void TestCrossPromo::OnDestroy() {
    lifetime.Cancel();
    for (const Ref<::Tolbarrows::Data::ICheckableSimpleEvent>& event : listened)
        event->OnAchieve.UnsubscribeAll(this);
    listened.Clear();
}

} // namespace Tolbarrows::Marketing
