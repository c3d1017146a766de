#pragma once

// The cross-promotion client's own services. Its long operations are tasks that report through callbacks; the
// campaign manager owns the services and runs them.

#include "crosspromo/api/campaigns.h"
#include "crosspromo/api/models.h"
#include "platform/net/http.h"
#include "platform/storage/json.h"

#include <deque>
#include <functional>
#include <map>

namespace Engine {
class VideoPlayer;
class VideoImage;
class Image;
class Button;
class RectTransform;
class Sprite;
} // namespace Engine

namespace QCrosspromo {

/// The campaign server's base address and API version, from the text resource "crosspromo/config.json", or
/// "crosspromo/dev.json" in development mode. The first that wakes is the configuration for the rest of the run.
/// With no address set the client sends nothing.
class ConfigManager final : public Component {
    bool devMode = false;
    std::string serverUrl;
    std::string version = "api/v2";
    /// A server that does not answer within this many seconds has failed the request.
    float requestTimeoutSeconds = 10;
    /// The store package of this game.
    std::string applicationIdentifier = "com.crewmoor.game";

public:
    COMPONENT(ConfigManager, Component, FIELD(devMode), FIELD(version), FIELD(requestTimeoutSeconds),
              FIELD(applicationIdentifier));

    static Ref<ConfigManager> Instance();
    /// For a test that starts over within one run.
    static void Forget();

    bool DevMode() const { return devMode; }
    /// Without a trailing slash; empty when no server is set.
    const std::string& ServerUrl() const { return serverUrl; }
    const std::string& Version() const { return version; }
    float RequestTimeoutSeconds() const { return requestTimeoutSeconds; }
    void SetRequestTimeoutSeconds(float seconds) { requestTimeoutSeconds = seconds; }
    const std::string& ApplicationIdentifier() const { return applicationIdentifier; }

protected:
    void Awake() override;

private:
    void LoadConfiguration();
};

/// A query's parameters, percent-decoded; parts without exactly one "=" are left out, and a later key wins.
std::map<std::string, std::string> ParseQueryString(std::string_view text);
/// The attribution source of a store campaign's "utm_source" (in any case) and "utm_medium" (exactly).
std::string DetermineAttributionSource(const std::string& utmSource, const std::string& utmMedium);

/// The deep-link manager of the run, made on first use.
Ref<IDeepLinkManager> DeepLinkManagerInstance();

} // namespace QCrosspromo

namespace QCrosspromo::Utilities {

/// The bearer token of the registration, for every later request to the campaign server.
struct TokenManager {
    static inline std::string token;
    static void StoreToken(std::string value) { token = std::move(value); }
    static const std::string& GetToken() { return token; }
    static void ClearToken() { token.clear(); }
};

/// `ServerUrl` + "/" + `version` + the path.
std::string ApiUrl(std::string_view path);
/// "scheme://host:port" of an http or https address in lower case, with the default port filled in; empty for any
/// other address.
std::string OriginOf(std::string_view url);
/// A request to the campaign server with the given time-out. The bearer token goes only to the server's own origin:
/// for any other address the header is left out.
HttpRequest Authorized(HttpRequest request);
HttpRequest WithTimeout(HttpRequest request);
/// The server's reply with the value of "token" blanked, for the log.
std::string WithoutToken(const std::string& reply);
/// False, with one error line naming `what`, for an address over `Http::maxAddressBytes`.
bool AcceptableAddress(std::string_view address, std::string_view what);
/// A registration whose token is longer is refused.
constexpr std::size_t maxTokenBytes = 4u << 10;

/// Runs tasks of objects that are not components, on an object of its own kept across loads.
class RoutineRunner final : public Component {
public:
    COMPONENT(RoutineRunner, Component);

    static Ref<RoutineRunner> Instance();
    static TaskBase StartRoutineStatic(Task<> routine);
    static void StopRoutineStatic(const TaskBase& routine);
};

/// Reports changes of reachability, once a second of game time.
class NetworkConnectivityMonitor final : public Component {
public:
    COMPONENT(NetworkConnectivityMonitor, Component);

    static Ref<NetworkConnectivityMonitor> Instance();
    Event<bool> OnConnectivityChanged;
    bool IsConnected() const { return _isConnected; }

protected:
    void Awake() override;

private:
    Task<> Watch();

    bool _isConnected = false;
};

/// Asks for the player's leave to track, where a platform asks; everywhere else it answers "authorised" at once.
class ATTManager final : public Component {
public:
    COMPONENT(ATTManager, Component);

    Task<> RequestTrackingPermission(std::function<void(int)> callback);
};

} // namespace QCrosspromo::Utilities

namespace QCrosspromo::Services {

/// A plain object of the client. Its tasks end with the scene of the component that made it, so that none reports to
/// a service that has gone with its scene.
class ClientService : public virtual Object {
public:
    SceneId HomeScene() const override { return home; }
    virtual void SetHome(SceneId scene) { home = scene; }

private:
    SceneId home = SceneId::none;
};

/// Makes a plain service of the client that belongs to a scene.
template <class T, class... Arguments>
Shared<T> MakeService(SceneId home, Arguments&&... arguments) {
    const Shared<T> service = MakeShared<T>(std::forward<Arguments>(arguments)...);
    service->SetHome(home);
    return service;
}

/// Sends fresh copies of a prepared request until one succeeds, waiting longer before each retry. The callbacks get
/// the reply of the copy last sent; a failure without any request gets none.
class INetworkRequestHandler : public virtual Object {
public:
    using Success = std::function<void(const HttpResponse&)>;
    using Failure = std::function<void(const HttpResponse*)>;

    virtual Task<> SendRequest(std::optional<HttpRequest> request, Success onSuccess, Failure onFailure,
                               int maxRetries) = 0;
};

class NetworkRequestHandler final : public INetworkRequestHandler, public ClientService {
public:
    static constexpr double INITIAL_WAIT_TIME = 1.5;
    static constexpr double MAX_WAIT_TIME = 8;

    Task<> SendRequest(std::optional<HttpRequest> request, Success onSuccess, Failure onFailure,
                       int maxRetries) override;
};

/// The platform's advertising identifier, kept in the preferences once obtained.
class IAdvertisementIdProvider : public virtual Object {
public:
    /// The identifier first, then its type. Answers inside the call when the platform answers at once.
    virtual void GetAdvertisementId(std::function<void(std::string, std::string)> callback, bool newPlayer) = 0;
};

class AdvertisementIdProvider final : public IAdvertisementIdProvider, public ClientService {
public:
    static constexpr const char* STORED_AD_ID_KEY = "qcp_ad_id";
    static constexpr const char* STORED_AD_ID_TYPE_KEY = "qcp_ad_id_type";

    void GetAdvertisementId(std::function<void(std::string, std::string)> callback, bool newPlayer) override;

private:
    Task<> Fetch(std::function<void(std::string, std::string)> callback);
};

class IPlayerAuthService : public virtual Object {
public:
    virtual Task<> RegisterPlayer(std::string deviceId, std::string adId, std::string platform,
                                  std::string gameIdentifier, std::function<void(bool)> callback) = 0;
    virtual std::string GetAuthToken() const = 0;
    virtual bool IsAuthenticated() const = 0;
};

/// Introduces the device and the game to the server and keeps the bearer token it answers.
class PlayerAuthService final : public IPlayerAuthService, public ClientService {
public:
    explicit PlayerAuthService(Shared<INetworkRequestHandler> requestHandler) : requestHandler(requestHandler) {}

    Task<> RegisterPlayer(std::string deviceId, std::string adId, std::string platform, std::string gameIdentifier,
                          std::function<void(bool)> callback) override;
    std::string GetAuthToken() const override { return authToken; }
    std::string GetPlayerID() const { return playerID; }
    bool IsAuthenticated() const override { return !authToken.empty() && !playerID.empty(); }

    /// Reads a reply of the registration and calls `callback` once.
    void HandleReply(const HttpResponse& response, const std::function<void(bool)>& callback);

private:
    void SaveAuthData(std::string token, std::string player);

    Shared<INetworkRequestHandler> requestHandler;
    std::string authToken;
    std::string playerID;
};

/// Reads a campaign from its JSON form; members that are missing keep their defaults.
Models::Campaign CampaignFromJson(const Json& json);

class ICampaignService : public virtual Object {
public:
    virtual Task<> FetchCampaigns(std::string gameIdentifier) = 0;
    virtual std::optional<Models::Campaign> GetCurrentCampaign() const = 0;
};

/// This game's current campaign, if the last reply offered one that can be shown.
class CampaignService final : public ICampaignService, public ClientService {
public:
    explicit CampaignService(Shared<INetworkRequestHandler> requestHandler) : requestHandler(requestHandler) {}

    Task<> FetchCampaigns(std::string gameIdentifier) override;
    std::optional<Models::Campaign> GetCurrentCampaign() const override;

    /// Reads a reply of the campaign fetch; apart from the request, so that it can be tried alone.
    void HandleReply(const std::string& text);

private:
    Shared<INetworkRequestHandler> requestHandler;
    std::optional<Models::Campaign> currentCampaign;
    bool _validCampaign = false;
};

ENUM(MediaType, Image, Video);

/// A loaded medium: a picture, or a player that has prepared a cached video.
struct LoadedMedia {
    Shared<Sprite> image;
    Ref<VideoPlayer> video;
};

struct VideoPreparationState final : Object {
    bool Prepared = false;
    bool PrepareFailed = false;
};

class IMediaService : public virtual Object {
public:
    using Success = std::function<void(LoadedMedia)>;
    using Error = std::function<void(std::string)>;

    virtual Task<> LoadMedia(std::string url, MediaType mediaType, Success onSuccess, Error onError) = 0;
    virtual Task<> LoadImage(std::string url, Success onSuccess, Error onError) = 0;
    virtual Task<> LoadVideo(std::string url, Success onSuccess, Error onError) = 0;
};

/// Pictures are downloaded for each preload; videos once into "CrosspromoVideos" in the data folder, under a name made
/// from the address's digest alone, so no address can name a file elsewhere. At most a few videos are kept, and the
/// folder, whatever lies in it, stays within its size limit; a video over the limit is refused.
class MediaService final : public IMediaService, public ClientService {
public:
    static constexpr int MAX_RETRIES = 3;
    static constexpr float RETRY_DELAY = 1;
    static constexpr std::uintmax_t CACHE_LIMIT_BYTES = 64u << 20;

    explicit MediaService(Shared<INetworkRequestHandler> requestHandler) : requestHandler(requestHandler) {}

    Task<> LoadMedia(std::string url, MediaType mediaType, Success onSuccess, Error onError) override;
    Task<> LoadImage(std::string url, Success onSuccess, Error onError) override;
    Task<> LoadVideo(std::string url, Success onSuccess, Error onError) override;

    static std::filesystem::path CacheFolder();
    static std::filesystem::path CacheFileOf(std::string_view url);
    static bool IsValidVideoFile(const std::filesystem::path& path);

private:
    Task<bool> DownloadVideo(std::string url, std::filesystem::path file);
    /// Removes the oldest files until at most five videos are left and `room` more bytes fit within the limit.
    static void TrimCache(std::uintmax_t room);

    Shared<INetworkRequestHandler> requestHandler;
};

/// A second picture loader, with a cache for the run and retries. Nothing in the client uses it.
struct CacheManager {
    static Shared<Sprite> GetSprite(const std::string& url);
    static void CacheSprite(const std::string& url, Shared<Sprite> image);
};

class ImageService final : public ClientService {
public:
    static constexpr int MAX_RETRIES = 3;
    static constexpr float RETRY_DELAY = 1;

    explicit ImageService(Shared<INetworkRequestHandler> requestHandler) : requestHandler(requestHandler) {}

    Task<> GetCachedImage(std::string url, std::function<void(Shared<Sprite>)> onSuccess,
                          std::function<void(std::string)> onFailure);
    Task<> GetImage(std::string url, std::function<void(Shared<Sprite>)> onSuccess,
                    std::function<void(std::string)> onFailure);

private:
    Shared<INetworkRequestHandler> requestHandler;
};

/// A reward that waits on the server for this device.
struct Reward {
    std::string campaign_id;
    std::string reward_item_id;
    std::string tracking_token;
};

/// Impressions and clicks of campaign interstitials, and install rewards.
class TrackingService final : public ITrackingService, public ClientService {
public:
    static constexpr const char* TRACKING_TOKEN_KEY = "last_tracking_token";

    TrackingService(Shared<INetworkRequestHandler> requestHandler, Shared<IAdvertisementIdProvider> idProvider)
        : requestHandler(requestHandler), idProvider(idProvider) {}

    Task<> TrackImpression(std::optional<Models::Campaign> campaign, std::string placementName);
    /// Hands over the address to open: the store's, or the campaign's own when the server gives none or fails.
    Task<> TrackClick(std::optional<Models::Campaign> campaign, std::function<void(std::string)> onRedirectUrlReceived);
    /// Reports nothing when the request failed.
    Task<> CheckPendingRewards(std::function<void(std::optional<std::vector<Reward>>)> onRewardsReceived);
    Task<> MarkRewardAsClaimedRoutine(std::string trackingToken, std::function<void(bool)> onComplete);

    const std::string& CurrentPlacement() const { return currentPlacement; }

private:
    Shared<INetworkRequestHandler> requestHandler;
    Shared<IAdvertisementIdProvider> idProvider;
    std::string currentPlacement;
};

/// Starts the reward manager's claim of the rewards that wait on the server.
void ClaimPendingRewards();

/// The campaign's full-screen interstitial, made once from its template and only switched on and off after that.
class InterstitialService final : public IInterstitialService, public ClientService {
public:
    /// For the music while a campaign video is on screen.
    static Event<>& OnVideoStarted();
    static Event<>& OnVideoFinished();

    InterstitialService(Shared<IMediaService> mediaService, Ref<SceneObject> interstitialTemplate,
                        Ref<SceneObject> campaignCanvas, Shared<INetworkRequestHandler> requestHandler,
                        Shared<IAdvertisementIdProvider> idProvider);
    ~InterstitialService() override;

    Ref<ITrackingService> TrackingService() const override { return trackingService; }
    Task<> PreloadInterstitial(Models::Campaign campaign) override;
    /// Only for a preloaded campaign of the same id while nothing shows.
    void ShowInterstitial(Models::Campaign campaign, std::string placementName) override;
    void Reset() override;
    bool IsInterstitialPreloaded() const override;
    bool InterstitialReady() const override { return isInterstitialLoaded; }

    void SetHome(SceneId scene) override;
    bool IsShowing() const { return isShowingInterstitial; }
    Ref<SceneObject> Instance() const { return interstitialInstance; }
    /// The taps of the player.
    void Click();
    void Close();

private:
    bool SetUpImage(const Shared<Sprite>& image);
    bool SetUpVideo(const Ref<VideoPlayer>& player);
    void ReleaseVideo(bool destroy);
    static bool IsVideo(const Models::Campaign& campaign);

    Shared<IMediaService> mediaService;
    Shared<INetworkRequestHandler> requestHandler;
    Shared<Services::TrackingService> trackingService;
    Ref<SceneObject> interstitialInstance;
    bool isShowingInterstitial = false;
    bool isMediaLoaded = false;
    bool isInterstitialLoaded = false;
    std::optional<Models::Campaign> currentCampaign;

    Ref<SceneObject> imageContainer;
    Ref<Image> campaignImage;
    Ref<SceneObject> videoContainer;
    Ref<VideoImage> videoRawImage;
    Ref<Component> imageAdjuster;
    Ref<Component> videoAdjuster;
    Ref<VideoPlayer> videoPlayer;
    Shared<Sprite> shownImage;
};

} // namespace QCrosspromo::Services
