// The server configuration, the request sender, the device's registration and the campaign fetch.

#include "crosspromo/client.h"
#include "platform/input/device.h"
#include "platform/services/vendor.h"
#include "platform/storage/preferences.h"

namespace QCrosspromo {
namespace {

// Empty until the first manager wakes and again after Forget, so users of Instance() have to test
// it.
Ref<ConfigManager> configuration;

} // namespace

Ref<ConfigManager> ConfigManager::Instance() {
    return configuration;
}

void ConfigManager::Forget() {
    // Lets the next manager that wakes take the place and load its own configuration.
    configuration = nullptr;
}

void ConfigManager::Awake() {
    // The first manager wins; a later one neither replaces it nor reads a file.
    if (configuration)
        return;
    // Registered before loading, so that Instance() answers even when the file is missing or
    // unreadable. The address then stays as it was.
    configuration = this;
    LoadConfiguration();
}

void ConfigManager::LoadConfiguration() {
    const std::string resource = devMode ? "crosspromo/dev.json" : "crosspromo/config.json";
    if (!Content::Exists(resource)) {
        Log::Error("[ConfigManager] No se encontró el archivo de configuración " + resource);
        return;
    }
    try {
        // Assigned as the last step of the expression, so a reply from the parser that throws
        // leaves the old value in place.
        serverUrl = Json::Parse(Content::ReadFile(resource))["serverUrl"].AsString();
    } catch (const std::exception& error) {
        Log::Error(fmt::format("[ConfigManager] Configuración no válida en {}: {}", resource, error.what()));
    }
}

} // namespace QCrosspromo

namespace QCrosspromo::Utilities {
namespace {

// The runner is created on demand, while the monitor exists only once a component of its kind has
// woken.
Ref<RoutineRunner> runner;
Ref<NetworkConnectivityMonitor> monitor;

std::string ServerUrl() {
    const Ref<ConfigManager> config = ConfigManager::Instance();
    return config ? config->ServerUrl() : std::string();
}

} // namespace

// Joins server, version and path. The path has to bring its own leading slash: /register gives the
// server's address followed by /api/v2/register when the version is api/v2.
std::string ApiUrl(std::string_view path) {
    const Ref<ConfigManager> config = ConfigManager::Instance();
    return fmt::format("{}/{}{}", ServerUrl(), config ? config->Version() : std::string("api/v2"), path);
}

// Reduces an address to lower-case scheme, host and port, so that two spellings of one server
// compare equal. HTTPS with host Shop and no port gives the same text as https with host shop and
// port 443. Whatever cannot be read this way gives an empty string, which callers must not treat
// as a match.
std::string OriginOf(std::string_view url) {
    // Plain string code: the address comes from the server, and a pattern over tens of kilobytes of it once ran out
    // of stack.
    if (url.size() > Http::maxAddressBytes)
        return {};
    const std::size_t separator = url.find("://");
    if (separator == std::string_view::npos || separator == 0)
        return {};
    std::string scheme(url.substr(0, separator));
    std::ranges::transform(scheme, scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https")
        return {};
    std::string_view authority = url.substr(separator + 3);
    // Cutting at the path, query or fragment comes first, so that an @ or a colon further on is
    // not mistaken for part of the host.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // Drops the user part up to the last @, since the host is what follows it: a@b@host gives
    // host.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host;
    std::string_view rest;
    // An IPv6 address in brackets contains colons of its own, so the port is looked for after the
    // closing bracket.
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return {};
        host = authority.substr(0, close + 1);
        rest = authority.substr(close + 1);
    } else {
        // For host:8080 this leaves host and :8080; without a colon the whole text is the host.
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
    }
    // After a bracketed host, anything but a port makes the address unreadable.
    if (host.empty() || (!rest.empty() && rest.front() != ':'))
        return {};
    std::string port(rest.empty() ? std::string_view() : rest.substr(1));
    // Also true for an empty port, so a bare colon after the host is accepted and gets the default
    // below.
    if (!std::ranges::all_of(port, [](unsigned char c) { return std::isdigit(c) != 0; }))
        return {};
    if (port.empty())
        port = scheme == "http" ? "80" : "443";
    std::string lowered(host);
    std::ranges::transform(lowered, lowered.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return fmt::format("{}://{}:{}", scheme, lowered, port);
}

// Checks the length alone, not the form. `what` opens the log line and names the address
// concerned.
bool AcceptableAddress(std::string_view address, std::string_view what) {
    if (address.size() > Http::maxAddressBytes) {
        Log::Error(
            fmt::format("{} demasiado larga: {} bytes, el límite es {}", what, address.size(), Http::maxAddressBytes));
        return false;
    }
    return true;
}

HttpRequest WithTimeout(HttpRequest request) {
    const Ref<ConfigManager> config = ConfigManager::Instance();
    // Ten seconds apply while no configuration is registered.
    request.timeoutSeconds = config ? config->RequestTimeoutSeconds() : 10;
    return request;
}

// Adds the token when the request goes to the configured server's own origin. Media addresses come
// out of the campaign and may lead to other hosts, which get the request without it.
HttpRequest Authorized(HttpRequest request) {
    const std::string server = OriginOf(ServerUrl());
    // Two unreadable addresses both reduce to an empty string and would compare equal, hence the
    // test for empty.
    if (!server.empty() && OriginOf(request.url) == server)
        request.SetHeader("Authorization", "Bearer " + TokenManager::token);
    return WithTimeout(std::move(request));
}

// Blanks the string values of "token" keys for the log. It scans the text instead of parsing it,
// so a reply that is not valid JSON can be logged too. {"token": "abc", "n": 1} becomes {"token":
// "", "n": 1}, and a value that is not a string, such as null, stays as it is.
std::string WithoutToken(const std::string& reply) {
    constexpr std::string_view key = "\"token\"";
    std::string result;
    std::size_t copied = 0;
    for (std::size_t found = reply.find(key); found != std::string::npos; found = reply.find(key, found + 1)) {
        std::size_t at = found + key.size();
        const auto skipSpace = [&] {
            while (at < reply.size() && std::isspace(static_cast<unsigned char>(reply[at])))
                ++at;
        };
        skipSpace();
        if (at >= reply.size() || reply[at] != ':')
            continue;
        ++at;
        skipSpace();
        if (at >= reply.size() || reply[at] != '"')
            continue;
        std::size_t close = at + 1;
        // A backslash takes the next character with it, so an escaped quote does not end the
        // value. That step can pass the end of the text, which the test after the loop covers.
        while (close < reply.size() && reply[close] != '"')
            close += reply[close] == '\\' ? 2 : 1;
        if (close >= reply.size())
            continue;
        // Here `at` is on the opening quote: the text up to it is copied, and an empty pair of
        // quotes replaces the value.
        result.append(reply, copied, at - copied).append("\"\"");
        copied = close + 1;
        // The search goes on behind the value, so key text inside it is not matched.
        found = close;
    }
    return result.append(reply, copied);
}

// Creates the runner at first use, on an object that outlives scene changes, so that routines
// started through it do not end with a scene.
Ref<RoutineRunner> RoutineRunner::Instance() {
    if (!runner) {
        const Ref<SceneObject> object = SceneObject::Create("RoutineRunner");
        object->KeepAcrossLoads();
        runner = object->Add<RoutineRunner>();
    }
    return runner;
}

TaskBase RoutineRunner::StartRoutineStatic(Task<> routine) {
    return Instance()->StartRoutine(std::move(routine));
}

void RoutineRunner::StopRoutineStatic(const TaskBase& routine) {
    // Works on the routine itself, so stopping one does not create a runner.
    routine.Stop();
}

Ref<NetworkConnectivityMonitor> NetworkConnectivityMonitor::Instance() {
    return monitor;
}

void NetworkConnectivityMonitor::Awake() {
    // A second monitor removes its whole scene object, not just the component; the first one stays
    // registered.
    if (monitor && monitor.Get() != this) {
        Owner().Destroy();
        return;
    }
    monitor = this;
    Owner().KeepAcrossLoads();
    // The first state is set without an event. It has to be known before Watch starts, or the
    // first comparison could report a change that did not happen.
    _isConnected = Http::Reachable();
    StartRoutine(Watch());
}

// Asks once a second and reports differences alone. A connection that drops and returns between
// two looks goes unnoticed.
Task<> NetworkConnectivityMonitor::Watch() {
    while (true) {
        co_await Wait::Seconds(1);
        const bool connected = Http::Reachable();
        if (connected != _isConnected) {
            _isConnected = connected;
            OnConnectivityChanged(connected);
        }
    }
}

// Shows no question here: it reports the authorised status straight away and then lets one frame
// pass.
Task<> ATTManager::RequestTrackingPermission(std::function<void(int)> callback) {
    constexpr int authorised = 3;
    callback(authorised);
    co_await Wait::NextFrame();
}

} // namespace QCrosspromo::Utilities

namespace QCrosspromo::Services {

using namespace QCrosspromo::Utilities;

// Sends a request up to `maxRetries` times in all, the first send included, and ends in one
// callback when that number is at least one. With 3 there are two waits: the initial one, then
// twice that, up to MAX_WAIT_TIME. Any unsuccessful reply is repeated, whatever its cause.
Task<> NetworkRequestHandler::SendRequest(std::optional<HttpRequest> request, Success onSuccess, Failure onFailure,
                                          int maxRetries) {
    if (!request) {
        onFailure(nullptr);
        co_return;
    }
    int attempts = 0;
    double wait = INITIAL_WAIT_TIME;
    while (attempts < maxRetries) {
        // Each attempt sends a new request built from the fields below; a field or header not
        // listed is lost. A receiver of kind File turns into Buffer, so downloads to a file go
        // straight to Http::Send, as in DownloadVideo.
        HttpRequest copy;
        copy.method = request->method;
        copy.url = request->url;
        for (const char* header : {"Content-Type", "Authorization"})
            if (std::string value = request->Header(header); !value.empty())
                copy.SetHeader(header, std::move(value));
        copy.body = request->body;
        copy.form = request->form;
        copy.receiver = request->receiver == ReplyReceiver::Image ? ReplyReceiver::Image : ReplyReceiver::Buffer;
        copy.timeoutSeconds = request->timeoutSeconds;
        copy.maxBytes = request->maxBytes;
        copy.maxImageSide = request->maxImageSide;
        copy.withTexture = request->withTexture;

        const HttpResponse response = co_await Http::Send(copy);
        if (response.IsSuccess()) {
            onSuccess(response);
            co_return;
        }
        ++attempts;
        // The failure callback gets a pointer to this round's local reply, so it must not keep it.
        if (attempts < maxRetries) {
            Log::Warning(fmt::format("Intento {} fallido. Reintentando en {} segundos...", attempts, wait));
            co_await Wait::Seconds(static_cast<float>(wait));
            wait = std::min(wait * 2, MAX_WAIT_TIME);
        } else
            onFailure(&response);
    }
}

// With both values stored, the callback runs before this method returns; otherwise it runs from
// the detached fetch, possibly later. Callers have to cope with either order.
void AdvertisementIdProvider::GetAdvertisementId(std::function<void(std::string, std::string)> callback, bool) {
    const std::string stored = Preferences::GetString(STORED_AD_ID_KEY);
    const std::string storedType = Preferences::GetString(STORED_AD_ID_TYPE_KEY);
    // An identifier without its type counts as not stored and is fetched again.
    if (!stored.empty() && !storedType.empty()) {
        Log::Info("AdvertisementIdProvider: Usando ad_id almacenado en Android: " + stored);
        callback(stored, storedType);
        return;
    }
    Detach(Fetch(std::move(callback)));
}

// Ends in the callback with two empty strings when no identifier is to be had, so registration can
// go on without one.
Task<> AdvertisementIdProvider::Fetch(std::function<void(std::string, std::string)> callback) {
    std::string id;
    std::string type;
    try {
        const std::optional<AdvertisingIdentity> identity = co_await Vendor::AdvertisingId().Fetch();
        if (!identity)
            Log::Info("AdvertisementIdProvider: Plataforma de fallback. No hay Advertising ID disponible.");
        else if (identity->limitTracking || identity->id.empty())
            Log::Warning("AdvertisementIdProvider: Limit Ad Tracking está habilitado o ad_id está vacío, no se puede "
                         "obtener GAID.");
        else {
            id = identity->id;
            type = "GAID";
            Log::Info("AdvertisementIdProvider: GAID obtenido correctamente: " + id);
        }
    } catch (const OperationCancelled&) {
        // A cancelled fetch ends here, without storing anything or calling back.
        throw;
    } catch (const std::exception& error) {
        Log::Error(std::string("AdvertisementIdProvider: Excepción al obtener GAID: ") + error.what());
    }
    // An empty result is not stored, so the next call asks the platform again.
    if (!id.empty()) {
        Preferences::SetString(STORED_AD_ID_KEY, id);
        Preferences::SetString(STORED_AD_ID_TYPE_KEY, type);
        Preferences::Save();
        Log::Info(fmt::format("AdvertisementIdProvider: Nuevo ad_id de Android almacenado: {} de tipo {}", id, type));
    }
    callback(id, type);
}

Task<> PlayerAuthService::RegisterPlayer(std::string deviceId, std::string adId, std::string platform,
                                         std::string gameIdentifier, std::function<void(bool)> callback) {
    if (deviceId.empty()) {
        Log::Error("[PlayerAuthService] El ID del dispositivo es nulo o está vacío");
        callback(false);
        co_return;
    }
    const std::string address = ApiUrl("/register");
    // A missing advertising identifier is sent as null and not as an empty string.
    const Json body = Json::MakeObject({{"device_id", deviceId},
                                        {"ad_id", adId.empty() ? Json() : Json(adId)},
                                        {"platform", platform},
                                        {"game_identifier", gameIdentifier},
                                        {"game_version", Device::ApplicationVersion()},
                                        {"sdk_version", "0.5"}});
    const std::string text = body.Dump();
    Log::Info("[PlayerAuthService] JSON enviado: " + text);
    // Gets the timeout alone and no token, as the token is what this request is meant to obtain.
    HttpRequest request = WithTimeout(HttpRequest::Post(address, text, "application/json"));
    Log::Info("[PlayerAuthService] Registrando jugador en: " + address);
    // The handlers hold their own copies of the callback, but `this` is a plain pointer: the
    // service has to live until the request is done.
    co_await requestHandler->SendRequest(
        request, [this, callback](const HttpResponse& response) { HandleReply(response, callback); },
        [callback](const HttpResponse* response) {
            if (!response)
                Log::Error("[PlayerAuthService] La solicitud es nula");
            else if (response->result == RequestResult::ConnectionError)
                Log::Error("[PlayerAuthService] Error de conexión: " + response->error);
            else
                Log::Error("[PlayerAuthService] Error al registrar el jugador: " + response->error);
            callback(false);
        },
        3);
}

void PlayerAuthService::HandleReply(const HttpResponse& response, const std::function<void(bool)>& callback) {
    try {
        // Logged before parsing, so that a reply which cannot be parsed is on record as well.
        Log::Info("[PlayerAuthService] Respuesta del servidor: " + WithoutToken(response.body));
        const Json reply = Json::Parse(response.body);
        if (!reply.IsObject() || reply["player_id"].AsString().empty()) {
            Log::Error("[PlayerAuthService] Respuesta del backend inválida o sin player_id");
            callback(false);
            return;
        }
        std::string token = reply["token"].AsString();
        // Checked before anything is saved, so a refused reply leaves the earlier token and player
        // in place.
        if (token.size() > maxTokenBytes) {
            Log::Error(fmt::format("[PlayerAuthService] Token demasiado largo: {} bytes, el límite es {}", token.size(),
                                   maxTokenBytes));
            callback(false);
            return;
        }
        SaveAuthData(std::move(token), reply["player_id"].AsString());
    } catch (const std::exception& error) {
        Log::Error(std::string("[PlayerAuthService] Error procesando respuesta: ") + error.what());
        callback(false);
        return;
    }
    // Outside the try block, so that an exception thrown by the callback is not taken for a bad
    // reply and answered with a second call.
    callback(true);
}

void PlayerAuthService::SaveAuthData(std::string token, std::string player) {
    // Copied here, because the last line moves the token away.
    authToken = token;
    playerID = std::move(player);
    TokenManager::StoreToken(std::move(token));
}

// Takes the values over as they come. HandleReply checks the addresses and fills in a missing
// media type.
Models::Campaign CampaignFromJson(const Json& json) {
    Models::Campaign campaign;
    campaign.id = json["id"].AsString();
    campaign.name = json["name"].AsString();
    campaign.start_date = json["start_date"].AsString();
    campaign.end_date = json["end_date"].AsString();
    campaign.media_type = json["media_type"].AsString();
    campaign.image_url = json["image_url"].AsString();
    campaign.redirect_url = json["redirect_url"].AsString();
    campaign.status = json["status"].AsString();
    campaign.priority = json["priority"].AsInt();
    campaign.impressions = json["impressions"].AsInt();
    campaign.clicks = json["clicks"].AsInt();
    campaign.current_placement = json["current_placement"].AsString();
    campaign.reward_enabled = json["reward_enabled"].AsBool();
    campaign.reward_item_id = json["reward_item_id"].AsString();
    campaign.reward_type = json["reward_type"].AsString();
    campaign.package_name = json["package_name"].AsString();
    return campaign;
}

Task<> CampaignService::FetchCampaigns(std::string gameIdentifier) {
    const Ref<ConfigManager> config = ConfigManager::Instance();
    // Names its own version, api/v3, so this address does not go through ApiUrl and its configured
    // one.
    const std::string address = fmt::format("{}/api/v3/campaign/{}?game_version={}", config ? config->ServerUrl() : "",
                                            gameIdentifier, Device::ApplicationVersion());
    Log::Info("[CampaignService] Modo PROD, solo campañas públicas");
    // Sent once, without the repeats of SendRequest. A failure withdraws the current campaign
    // until a later fetch succeeds.
    const HttpResponse response = co_await Http::Send(Authorized(HttpRequest::Get(address)));
    if (!response.IsSuccess()) {
        Log::Error("[CampaignService] Error al obtener campañas: " + response.error);
        _validCampaign = false;
        co_return;
    }
    Log::Info("[CampaignService] JSON recibido: " + response.body);
    HandleReply(response.body);
}

void CampaignService::HandleReply(const std::string& text) {
    try {
        const Json reply = Json::Parse(text);
        if (!reply.IsObject() || !reply["campaign"].IsObject()) {
            _validCampaign = false;
            Log::Error("[CampaignService] No se recibió ninguna campaña válida");
            return;
        }
        // Built in a local, so a reply refused or thrown out on the way does not leave a
        // half-filled current campaign.
        Models::Campaign campaign = CampaignFromJson(reply["campaign"]);
        if (!AcceptableAddress(campaign.image_url, "[CampaignService] URL de medio") ||
            !AcceptableAddress(campaign.redirect_url, "[CampaignService] URL de redirección")) {
            _validCampaign = false;
            return;
        }
        // A campaign without a picture address is still stored below, but the flag keeps
        // GetCurrentCampaign from handing it out.
        if (campaign.image_url.empty()) {
            Log::Error("[CampaignService] URL de medio inválida");
            _validCampaign = false;
        } else {
            Log::Info("[CampaignService] - URL final construida: " + campaign.image_url);
            if (campaign.media_type.empty())
                campaign.media_type = "image";
            _validCampaign = true;
        }
        // Comes last because the move empties the local that the checks and the log line read.
        currentCampaign = std::move(campaign);
    } catch (const std::exception& error) {
        // An unreadable reply must not let the last campaign pass for a fresh one.
        Log::Error(std::string("[CampaignService] Respuesta no válida: ") + error.what());
        _validCampaign = false;
    }
}

std::optional<Models::Campaign> CampaignService::GetCurrentCampaign() const {
    // The flag decides, not the stored value: after a failed fetch the old campaign is still held
    // but is not returned. Callers get a copy, so a later fetch does not change it under them.
    return _validCampaign ? currentCampaign : std::nullopt;
}

} // namespace QCrosspromo::Services
