/*
 * Runs the game's cross-promotion from start-up to a shown interstitial. An installer creates the
 * manager from a template; the manager's Awake builds the services and asks for the advertising
 * identifier, and the end of the advert service's start-up, good or bad, calls Initialize. From
 * there control passes through Register, LoadInterstitial and LoadCampaign, and closing an
 * interstitial leads back to LoadInterstitial, so the cycle repeats. Network steps are coroutines
 * whose results come back through callbacks or are read from the service after the await. Progress
 * and errors leave as events, which an on-screen panel collects. Without a configured server
 * address, Initialize and LoadInterstitial return before any campaign request.
 */
#include "ads/api/ads.h"
#include "crosspromo/client.h"
#include "platform/canvas/overlay.h"
#include "platform/input/device.h"
#include "platform/scene/scenes.h"

#include <algorithm>

namespace QCrosspromo {

using namespace QCrosspromo::Services;
using namespace QCrosspromo::Utilities;

// Declared ahead of its definition so that the file-level reference below can name it.
class CampaignManager;

namespace {

// Set by each manager as it wakes, so after a second one wakes Instance() returns that one; it is
// empty until the first Awake.
Ref<CampaignManager> lastManager;

} // namespace

/// Designer events of the campaign manager's progress.
class CampaignEvent final : public Event<Models::Campaign> {};
class LogEvent final : public Event<std::string> {};
class ErrorEvent final : public Event<std::string> {};

/// The cross-promotion client as the game sees it: it owns every service, announces the advertising identifier at
/// once, and once started registers the device, fetches this game's campaign and keeps its interstitial ready, loading
/// the next one after each close. Failures reach only its error texts, never the game.
class CampaignManager final : public Component, public virtual ICampaignManager {
    Ref<SceneObject> interstitialTemplate;
    Ref<SceneObject> campaignCanvas;
    std::string gameIdentifier;

    std::string tolID;
    std::string tolIDType;
    bool gotTolID = false;
    bool campaignAvailable = false;
    // The campaign whose media the interstitial service has preloaded, not merely the last one
    // fetched. It is set only after a successful preload and emptied by a failed one; a fetch that
    // finds no campaign leaves it as it was.
    std::optional<Models::Campaign> currentCampaign;

    Shared<INetworkRequestHandler> requestHandler;
    Shared<IPlayerAuthService> playerAuthService;
    Shared<ICampaignService> campaignService;
    Shared<IAdvertisementIdProvider> advertisementIdProvider;
    Shared<IMediaService> mediaService;
    // The namespace qualifier is needed because this class also has a method called
    // InterstitialService, which the bare name would find instead.
    Shared<Services::InterstitialService> interstitialService;

public:
    COMPONENT(CampaignManager, Component, FIELD(interstitialTemplate), FIELD(campaignCanvas), FIELD(gameIdentifier),
              OPERATION(Initialize), OPERATION(ShowEditorInterstitial));

    static Ref<CampaignManager> Instance() { return lastManager; }

    CampaignEvent OnCampaignLoaded;
    LogEvent OnLogMessage;
    ErrorEvent OnErrorMessage;
    Event<> OnInterstitialReady;

    // Null until Awake has built the interstitial service, which owns the tracking service, so
    // callers that may run earlier must test the result.
    Ref<ITrackingService> TrackingService() const override {
        return interstitialService ? interstitialService->TrackingService() : nullptr;
    }
    Ref<IDeepLinkManager> DeepLinkManager() override { return DeepLinkManagerInstance(); }
    Ref<IInterstitialService> InterstitialService() const override { return interstitialService; }
    std::string TolID() const override { return tolID; }
    // Replaces the text only: gotTolID stays as it is and OnGetTolID is not raised. The provider's
    // answer, if it comes later, overwrites what was set here.
    void SetTolID(std::string id) override { tolID = std::move(id); }
    std::string TolIDType() const override { return tolIDType; }
    void SetTolIDType(std::string type) override { tolIDType = std::move(type); }
    bool GotTolID() const override { return gotTolID; }
    bool CampaignAvailable() const override { return campaignAvailable; }
    std::optional<Models::Campaign> CurrentCampaign() const { return currentCampaign; }

    // Starts the registration chain. The identifier is requested again here rather than read from
    // tolID, because the request made in Awake may not have been answered yet; the registration
    // starts only from inside the callback, once an identifier is at hand.
    void Initialize() override {
        if (!HasServer()) {
            Log::Info("[CampaignManager] No campaign server is set; cross-promotion stays off");
            return;
        }
        const std::string deviceId = Device::DeviceId();
        // The device identifier is captured by value because the answer can arrive after this
        // method has returned and its local is gone.
        advertisementIdProvider->GetAdvertisementId(
            [this, deviceId](std::string adId, std::string) { StartRoutine(Register(deviceId, adId)); }, false);
    }

    // Shows only what is already preloaded. Otherwise it reports an error and starts a load for a
    // later attempt; the present request is not remembered, so the caller has to ask again.
    void ShowInterstitial(std::string placementName) override {
        // All three conditions matter: the service may not exist before Awake, its media may not
        // be loaded, and the campaign handed over must be the one that was preloaded, since the
        // service shows only a campaign of the same id.
        if (interstitialService && interstitialService->InterstitialReady() && currentCampaign) {
            interstitialService->ShowInterstitial(*currentCampaign, placementName);
            OnLogMessage("Intersticial mostrado.");
            return;
        }
        OnErrorMessage("No hay campaña válida o intersticial listo para mostrar.");
        LoadInterstitial();
    }
    void ShowEditorInterstitial() { ShowInterstitial("EDITOR"); }

protected:
    // The order of construction follows the dependencies: the request handler comes first because
    // four of the services take it, and the interstitial service last because it also takes the
    // media service and the identifier provider. The home scene given to each one bounds the life
    // of its tasks.
    void Awake() override {
        lastManager = this;
        const SceneId home = HomeScene();
        requestHandler = MakeService<NetworkRequestHandler>(home);
        playerAuthService = MakeService<PlayerAuthService>(home, requestHandler);
        campaignService = MakeService<CampaignService>(home, requestHandler);
        mediaService = MakeService<MediaService>(home, requestHandler);
        advertisementIdProvider = MakeService<AdvertisementIdProvider>(home);
        interstitialService = MakeService<Services::InterstitialService>(
            home, mediaService, interstitialTemplate, campaignCanvas, requestHandler, advertisementIdProvider);
        // Closes the loop: each closed interstitial starts the fetch and preload of the next.
        interstitialService->OnInterstitialClosed.Subscribe(this, &CampaignManager::LoadInterstitial);
        // The provider may answer inside this call, so OnGetTolID can be raised before Awake has
        // ended. A listener that subscribes later should first look at GotTolID() and read the
        // stored values.
        advertisementIdProvider->GetAdvertisementId(
            [this](std::string id, std::string type) {
                tolID = id;
                tolIDType = type;
                OnGetTolID(type, id);
                // Raised after the event, so a handler of OnGetTolID that reads GotTolID() on the
                // first answer still sees false; the identifier and its type are already stored by
                // then.
                gotTolID = true;
            },
            false);
    }

private:
    // Registration has to succeed before a campaign is fetched, as the bearer token for later
    // requests comes from its reply. A failure ends the chain here with one error text and no
    // further attempt from this method.
    Task<> Register(std::string deviceId, std::string adId) {
        Log::Info("Registrando Device ID: " + deviceId + " and Ad ID: " + adId);
        bool registered = false;
        // The callback writes to a local by reference. This holds because the local lives in the
        // coroutine's frame, which stays alive while the call is awaited; starting the call
        // without awaiting it would leave the reference dangling.
        co_await playerAuthService->RegisterPlayer(deviceId, adId, "android", gameIdentifier,
                                                   [&registered](bool success) { registered = success; });
        if (!registered) {
            OnErrorMessage("Error al registrar el jugador.");
            co_return;
        }
        LoadInterstitial();
    }

    /// The shipped game has no campaign server: then nothing is sent, and the menu does not wait for a campaign.
    static bool HasServer() {
        // A configuration component that has not woken yet gives no instance, which counts the
        // same as an empty address.
        const Ref<ConfigManager> config = ConfigManager::Instance();
        return config && !config->ServerUrl().empty();
    }

    // The server is tested again here because this method is also reached from a closed
    // interstitial and from a failed show, neither of which passes through Initialize.
    void LoadInterstitial() {
        if (!HasServer())
            return;
        OnLogMessage("Cargando intersticial...");
        StartRoutine(LoadCampaign());
    }

    // Fetches, then preloads, in one coroutine. Neither awaited call returns a result, so each
    // outcome is read from its service after the await.
    Task<> LoadCampaign() {
        co_await campaignService->FetchCampaigns(gameIdentifier);
        // A copy taken before the next suspension, so the campaign that becomes current is the one
        // this run preloaded, even if another fetch changes the service's own in the meantime.
        const std::optional<Models::Campaign> campaign = campaignService->GetCurrentCampaign();
        if (!campaign) {
            OnErrorMessage("No se encontró ninguna campaña nueva.");
            co_return;
        }
        // Means that a campaign was found, not that it can be shown: it goes up before the media
        // load and stays up if that load fails. Readiness to show is announced by
        // OnInterstitialReady.
        campaignAvailable = true;
        OnCampaignAvailable();
        co_await interstitialService->PreloadInterstitial(*campaign);
        if (interstitialService->IsInterstitialPreloaded()) {
            currentCampaign = campaign;
            OnInterstitialReady();
        } else {
            currentCampaign.reset();
            OnErrorMessage("Error al precargar el intersticial.");
        }
    }
};

/// A testers' panel along the foot of the screen: the manager's progress lines, its errors and the campaign it
/// loaded, in three columns. It keeps the latest 100 lines of each.
class CampaignDebugUI final : public ::Engine::OverlayDrawer {
public:
    COMPONENT(CampaignDebugUI, ::Engine::OverlayDrawer);

    // Applies to each list separately, so both together hold at most 200 lines.
    static constexpr int MAX_LOGS = 100;

    const List<std::string>& PlayerLogs() const { return playerLogs; }
    const List<std::string>& ErrorLogs() const { return errorLogs; }
    const std::optional<Models::Campaign>& CurrentCampaign() const { return currentCampaign; }

    /// The screen's width over 80, from 10 to 20.
    static int TextSize(int screenWidth) { return std::clamp(screenWidth / 80, 10, 20); }

protected:
    // Looks for the manager once. Without one the panel still draws, with empty log columns, and
    // does not search again; lines reported before this subscription do not appear.
    void Awake() override {
        manager = FindManager();
        if (!manager)
            return;
        manager->OnCampaignLoaded.Subscribe(this, [this](Models::Campaign campaign) { currentCampaign = campaign; });
        manager->OnLogMessage.Subscribe(this, [this](std::string line) { Append(playerLogs, std::move(line)); });
        manager->OnErrorMessage.Subscribe(this, [this](std::string line) { Append(errorLogs, std::move(line)); });
    }

    // Removes this panel's handlers, which capture it, so that a manager that outlives the panel
    // does not call into a destroyed object. The manager is looked up afresh and may already be
    // gone, in which case there is nothing to remove.
    void OnDestroy() override {
        if (const Ref<CampaignManager> found = FindManager()) {
            found->OnCampaignLoaded.UnsubscribeAll(this);
            found->OnLogMessage.UnsubscribeAll(this);
            found->OnErrorMessage.UnsubscribeAll(this);
        }
        manager = {};
        ::Engine::OverlayDrawer::OnDestroy();
    }

    void OnGUI(::Engine::OverlayGui& gui) override {
        const int width = static_cast<int>(gui.ScreenWidth());
        const int height = static_cast<int>(gui.ScreenHeight());
        // A 1280-pixel width gives 1280 / 80 = 16 for the text and 20 for the titles; 1920 gives
        // 24, which is clamped to 20, with titles at 24.
        const int size = TextSize(width);
        ::Engine::OverlayStyle box = ::Engine::OverlaySkin::Box();
        box.fontSize = static_cast<float>(size);
        box.alignment = TextAnchor::UpperLeft;
        box.textColor = Colors::white;
        box.wordWrap = true;
        ::Engine::OverlayStyle line = ::Engine::OverlaySkin::Label();
        line.fontSize = static_cast<float>(size);
        line.textColor = Colors::white;
        ::Engine::OverlayStyle title = line;
        title.fontSize = static_cast<float>(size + 4);
        title.textColor = Color(1, 0.92156863f, 0.015686275f, 1);

        // The panel takes the lower third with a margin of 20 on the sides and below. On a 1920 by
        // 1080 screen it is 360 high, starts at 1080 - 360 - 20 = 700 and is 1880 wide, so each
        // column gets about 627.
        const int areaHeight = height / 3;
        const ::Engine::OverlayRect area{20, static_cast<float>(height - areaHeight - 20),
                                         static_cast<float>(width - 40), static_cast<float>(areaHeight)};
        // Each Begin call below needs its matching End in reverse order; the three columns are
        // vertical groups inside one horizontal group.
        gui.BeginArea(area, box);
        gui.BeginHorizontal();
        const float column = area.width / 3;
        gui.BeginVertical(column);
        gui.Label("Player Logs", title);
        for (const std::string& text : playerLogs)
            gui.Label(text, line);
        gui.EndVertical();
        gui.BeginVertical(column);
        gui.Label("Error Logs", title);
        for (const std::string& text : errorLogs)
            gui.Label(text, line);
        gui.EndVertical();
        gui.BeginVertical(column);
        gui.Label("Campaign Data", title);
        if (currentCampaign) {
            gui.Label("ID: " + currentCampaign->id, line);
            gui.Label("Name: " + currentCampaign->name, line);
            gui.Label("Start Date: " + currentCampaign->start_date, line);
            gui.Label("End Date: " + currentCampaign->end_date, line);
            gui.Label(Format("Impressions: {0}", currentCampaign->impressions), line);
            gui.Label(Format("Clicks: {0}", currentCampaign->clicks), line);
            gui.Label("Status: " + currentCampaign->status, line);
        } else {
            gui.Label("No Campaign Loaded", line);
        }
        gui.EndVertical();
        gui.EndHorizontal();
        gui.EndArea();
    }

private:
    // Returns the first manager met in the order of the scene roots, or an empty reference.
    static Ref<CampaignManager> FindManager() {
        for (const Ref<SceneObject>& root : Scenes::AllRoots())
            if (const Ref<CampaignManager> found = root->FindInChildren<CampaignManager>(true))
                return found;
        return {};
    }

    // Adds first and trims after, so the 101st line pushes out the oldest and the list is back at
    // 100. Removing one line is enough because the list grows only here, by one at a time.
    static void Append(List<std::string>& lines, std::string line) {
        lines.Add(std::move(line));
        if (lines.Count() > MAX_LOGS)
            lines.RemoveAt(0);
    }

    List<std::string> playerLogs;
    List<std::string> errorLogs;
    std::optional<Models::Campaign> currentCampaign;
    Ref<CampaignManager> manager;
};

/// The campaign client's designer settings for its editor tools; nothing in the game reads them.
class GameSettings final : public Asset {
public:
    DATA_ASSET(GameSettings, Asset, FIELD(gameId), FIELD(packageName));

    std::string gameId;
    std::string packageName;
};

} // namespace QCrosspromo

namespace Tolbarrows::Core::Installers {

/// Makes the campaign manager at once, so that it fetches the advertising identifier, and starts it once the advert
/// service's start-up has ended, whatever the outcome.
class GameModuleCrossPromotion final : public Installer {
    Ref<SceneObject> campaignManager;
    Ref<IAdsInitializer> adsInitializer;

public:
    COMPONENT(GameModuleCrossPromotion, Installer, FIELD(campaignManager));

    void InstallBindings(Container& container) override {
        // Eager creation matters because the manager's own Awake requests the advertising
        // identifier, which should not wait until something first resolves the interface.
        container.Bind<ICampaignManager>().FromTemplate(campaignManager).Eager();
    }

protected:
    void Awake() override {
        const Ref<Container> context = Owner().GetScene()->Context();
        const Ref<ICampaignManager> manager = context->Resolve<ICampaignManager>();
        // The advert service is optional. Without it this installer never calls Initialize, so no
        // registration starts from here, though the manager exists and has asked for its
        // identifier.
        adsInitializer = context->TryResolve<IAdsInitializer>();
        if (!adsInitializer)
            return;
        adsInitializer->OnInitializeSuccessEvent.Subscribe(this, [manager] {
            if (manager)
                manager->Initialize();
        });
        // Does the same as the success handler, because cross-promotion uses its own server and
        // does not depend on the adverts having started.
        adsInitializer->OnInitializeFailedEvent.Subscribe(this, [manager] {
            if (manager)
                manager->Initialize();
        });
    }
};

} // namespace Tolbarrows::Core::Installers
