// The state that the three advert formats share, the start-up of the mediation service and the installer that makes
// every advert service.

#include "ads/api/ads.h"
#include "ads/mediation.h"
#include "app/api/process_state.h"
#include "platform/services/vendor.h"

#include <cmath>

namespace Tolbarrows::Monetization::Ads {

int ClockSecond() {
    // Halves go to the even neighbour, as the default rounding mode does.
    return static_cast<int>(std::nearbyint(static_cast<double>(Time::Now())));
}

Ref<IAdvertUnit> MediationUnit(AdvertFormat format) {
    return Vendor::AdvertMediation().Unit(format);
}

/// Counts display requests per format and keeps the pacing clock; asks for the next interstitial or rewarded video
/// after each close or error. The counters count requests, also those the service then fails to show.
class AdsManagerBase : public Component, public virtual IAdsManager {
protected:
    Ref<IAdsIVCallbacks> interstitialCallbacks;
    Ref<IAdsRVCallbacks> rewardedCallbacks;
    Ref<IAdsAOADisplayer> adsAOADisplayer;
    Ref<IAdsIVDisplayer> adsIVDisplayer;
    Ref<IAdsRVDisplayer> adsRVDisplayer;
    int displayedIVAmount = 0;
    int displayedRVAmount = 0;
    int displayedAOAAmount = 0;
    int lastTimeRVDisplayedInSeconds = 0;
    int lastTimeIVDisplayedInSeconds = 0;

public:
    COMPONENT(AdsManagerBase, Component, OPTIONAL_SERVICE(interstitialCallbacks), OPTIONAL_SERVICE(rewardedCallbacks),
              OPTIONAL_SERVICE(adsAOADisplayer), OPTIONAL_SERVICE(adsIVDisplayer), OPTIONAL_SERVICE(adsRVDisplayer));

    int DisplayedIVAmount() const override { return displayedIVAmount; }
    int DisplayedRVAmount() const override { return displayedRVAmount; }
    int DisplayedAOAAmount() const override { return displayedAOAAmount; }
    int ElapsedTimeWithoutDisplayingAds() const override {
        return ClockSecond() - std::max(lastTimeIVDisplayedInSeconds, lastTimeRVDisplayedInSeconds);
    }

protected:
    virtual void OnLoadIV() = 0;
    virtual void OnLoadRV() = 0;

    void Awake() override {
        if (adsAOADisplayer)
            adsAOADisplayer->OnDisplayAdEvent.Subscribe(this, [this] { ++displayedAOAAmount; });
        if (adsIVDisplayer)
            adsIVDisplayer->OnDisplayAdEvent.Subscribe(this, [this] {
                ++displayedIVAmount;
                lastTimeIVDisplayedInSeconds = ClockSecond();
            });
        if (adsRVDisplayer)
            adsRVDisplayer->OnDisplayAdEvent.Subscribe(this, [this] {
                ++displayedRVAmount;
                lastTimeRVDisplayedInSeconds = ClockSecond();
            });
        if (interstitialCallbacks) {
            interstitialCallbacks->OnIVClosedEvent.Subscribe(this, &AdsManagerBase::OnLoadIV);
            interstitialCallbacks->OnIVErrorEvent.Subscribe(this, &AdsManagerBase::OnLoadIV);
        }
        if (rewardedCallbacks) {
            rewardedCallbacks->OnRVClosedEvent.Subscribe(this, &AdsManagerBase::OnLoadRV);
            rewardedCallbacks->OnRVErrorEvent.Subscribe(this, &AdsManagerBase::OnLoadRV);
        }
    }
};

/// The manager over the mediation service. A rewarded video may read as loaded before the start-up has finished.
class MediationAdsManager final : public AdsManagerBase {
    Ref<IAdsInitializer> adsInitializer;

public:
    COMPONENT(MediationAdsManager, AdsManagerBase, OPTIONAL_SERVICE(adsInitializer));

    bool Initialized() const override { return adsInitializer && adsInitializer->Initialized(); }
    bool IsAOALoaded() const override { return Initialized() && Loaded(AdvertFormat::AppOpen); }
    bool IsIVLoaded() const override { return Initialized() && Loaded(AdvertFormat::Interstitial); }
    bool IsRVLoaded() const override { return Loaded(AdvertFormat::Rewarded); }

protected:
    void OnLoadIV() override { Load(AdvertFormat::Interstitial); }
    void OnLoadRV() override { Load(AdvertFormat::Rewarded); }

private:
    static bool Loaded(AdvertFormat format) {
        const Ref<IAdvertUnit> unit = MediationUnit(format);
        return unit && unit->IsLoaded();
    }
    static void Load(AdvertFormat format) {
        if (const Ref<IAdvertUnit> unit = MediationUnit(format))
            unit->Load();
    }
};

/// Starts the mediation service once per process: a later initializer only reports success.
class AdsInitializerBase : public Component, public virtual IAdsInitializer {
public:
    COMPONENT(AdsInitializerBase, Component, OPERATION(InitializeAds));

    void InitializeAds() override {
        if (Initialized())
            return;
        if (PersistentSettings::adsInitialized) {
            OnInitializeAds(true);
            return;
        }
        PersistentSettings::adsInitialized = true;
        InitializeCustom();
    }

    void OnInitializeAds(bool success) override {
        if (success)
            OnInitializeSuccessEvent();
        else
            OnInitializeFailedEvent();
    }

protected:
    virtual void SetInitialized(bool value) = 0;
};

/// Starts the service a second of real time after it starts, with the privacy dialog off and consent given. A failed
/// start-up still counts as initialised; nothing retries it.
class MediationAdsInitializer final : public AdsInitializerBase {
    bool initialized = false;

public:
    COMPONENT(MediationAdsInitializer, AdsInitializerBase);

    bool Initialized() const override { return initialized; }

    void InitializeCustom() override {
        IAdvertMediation& mediation = Vendor::AdvertMediation();
        mediation.OnStarted.Subscribe(this, &MediationAdsInitializer::HandleStarted);
        mediation.SetPrivacy(
            MediationPrivacy{.consentDialog = false, .gdprConsent = true, .coppa = false, .ccpa = false});
        mediation.Start();
    }

    void OnInitializeAds(bool success) override {
        initialized = true;
        AdsInitializerBase::OnInitializeAds(success);
    }

protected:
    void SetInitialized(bool value) override { initialized = value; }

    void Start() override { Detach(StartLater()); }

private:
    Task<> StartLater() {
        co_await Wait::RealSeconds(1);
        InitializeAds();
    }

    void HandleStarted(bool success, AdvertError error) {
        Vendor::AdvertMediation().OnStarted.Unsubscribe(this, &MediationAdsInitializer::HandleStarted);
        Log::Debug(success ? std::string("[ADS] Mediation start-up ended: success")
                           : fmt::format("[ADS] Mediation start-up ended: failed, {} ({})", error.message, error.code));
        OnInitializeAds(success);
    }
};

/// Marks the app-open callbacks' object for the audio; it does nothing by itself.
class ResetAudioOnMediationAOACallback final : public Component {
public:
    COMPONENT(ResetAudioOnMediationAOACallback, Component);
};

} // namespace Tolbarrows::Monetization::Ads

namespace Tolbarrows::Core::Installers {

/// Every advert service, each an eager shared copy of its template. They find each other through the container.
class GameModuleAds final : public Installer {
    Ref<SceneObject> adsManager;
    Ref<SceneObject> adsInitializer;
    Ref<SceneObject> adsAOACallbacks;
    Ref<SceneObject> adsAOADisplayer;
    Ref<SceneObject> adsIVCallbacks;
    Ref<SceneObject> adsIVDisplayer;
    Ref<SceneObject> adsRVCallbacks;
    Ref<SceneObject> adsRVDisplayer;

public:
    COMPONENT(GameModuleAds, Installer, FIELD(adsManager), FIELD(adsInitializer), FIELD(adsAOACallbacks),
              FIELD(adsAOADisplayer), FIELD(adsIVCallbacks), FIELD(adsIVDisplayer), FIELD(adsRVCallbacks),
              FIELD(adsRVDisplayer));

    void InstallBindings(Container& container) override {
        container.Bind<IAdsManager>().FromTemplate(adsManager).Eager();
        container.Bind<IAdsInitializer>().FromTemplate(adsInitializer).Eager();
        container.Bind<IAdsAOACallbacks>().FromTemplate(adsAOACallbacks).Eager();
        container.Bind<IAdsAOADisplayer>().FromTemplate(adsAOADisplayer).Eager();
        container.Bind<IAdsIVCallbacks>().FromTemplate(adsIVCallbacks).Eager();
        container.Bind<IAdsIVDisplayer>().FromTemplate(adsIVDisplayer).Eager();
        container.Bind<IAdsRVCallbacks>().FromTemplate(adsRVCallbacks).Eager();
        container.Bind<IAdsRVDisplayer>().FromTemplate(adsRVDisplayer).Eager();
    }
};

} // namespace Tolbarrows::Core::Installers
