// Install attribution: the store's referrer on the first launch, and deep links that carry a click's tracking token.

#include "crosspromo/client.h"
#include "platform/input/device.h"
#include "platform/services/vendor.h"
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"

namespace QCrosspromo {

using namespace QCrosspromo::Services;
using namespace QCrosspromo::Utilities;

namespace {

std::string Lower(std::string text) {
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes outside ASCII.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// Percent-decoding only: a "+" stays a "+", as tracking tokens may hold one.
std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "%41" becomes "A". A "%" without two hex digits after it is kept as it is, so "50%" and
        // "%zz" come through unchanged and std::stoi only ever sees valid digits.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else
            out += text[i];
    }
    return out;
}

// Accepts a number only when it fills the whole text: "12x" stops after two of its three
// characters and gives 0. An empty text or a number too large makes std::stoll throw and gives 0
// too. HandleReferrer() takes 0 as no value.
std::int64_t ToLong(const std::string& text) {
    try {
        std::size_t used = 0;
        const std::int64_t value = std::stoll(text, &used);
        return used == text.size() ? value : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

using AttributionData = std::vector<std::pair<std::string, std::string>>;

// Every value is written from text, the timestamps too, since the pairs hold strings.
std::string DataJson(const AttributionData& data) {
    Json object = Json::MakeObject();
    for (const auto& [key, value] : data)
        object.Set(key, value);
    return object.Dump();
}

// A missing key and an empty value both give an empty text, so callers need only one test.
std::string Value(const std::map<std::string, std::string>& query, const std::string& key) {
    const auto found = query.find(key);
    return found == query.end() ? std::string() : found->second;
}

} // namespace

/// A query's parameters, unescaped; a later key replaces an earlier one.
std::map<std::string, std::string> ParseQueryString(std::string_view text) {
    std::map<std::string, std::string> parameters;
    while (!text.empty() && text.front() == '?')
        text.remove_prefix(1);
    while (!text.empty()) {
        const std::size_t end = text.find('&');
        const std::string_view part = text.substr(0, end);
        const std::size_t equals = part.find('=');
        // Only a part with exactly one "=" counts: "?a=1&b=x=y&c" gives just a = "1". The text is
        // split before it is unescaped, so an escaped "&" or "=" inside a value does not cut it.
        if (equals != std::string_view::npos && part.find('=', equals + 1) == std::string_view::npos)
            parameters[Unescape(part.substr(0, equals))] = Unescape(part.substr(equals + 1));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return parameters;
}

/// Maps a store campaign's source and medium to the attribution sources the server knows.
std::string DetermineAttributionSource(const std::string& utmSource, const std::string& utmMedium) {
    // Lower case makes "FB" and "fb" the same source. The empty source is caught first, as the
    // last line would turn it into a bare "playstore-". A name that no case lists is passed on:
    // "Newsletter" gives "playstore-newsletter".
    const std::string source = Lower(utmSource);
    const bool organic = utmMedium == "organic";
    if (source.empty())
        return organic ? "playstore-organic" : "playstore-unknown";
    if (source == "crosspromo" || source == "game")
        return "qcrosspromo";
    if (source == "googleplay" || source == "google-play")
        return organic ? "playstore-organic" : "playstore-paid";
    if (source == "facebook" || source == "fb" || source == "instagram")
        return "playstore-facebook";
    if (source == "google-ads" || source == "googleads" || source == "adwords")
        return "playstore-ads";
    return "playstore-" + source;
}

/// Reads what the store passed on to this install. It reports nothing when the store has no answer within 5 s of game
/// time, or none at all, as a desktop has no store.
class InstallReferrerManager final : public ClientService {
public:
    // Calls the callback exactly once on each path that returns, and with details only when the
    // store answered Ok. CheckPlayStoreReferrer() relies on having its answer when this task
    // completes.
    Task<> GetInstallReferrerInfo(std::function<void(std::optional<InstallReferrerDetails>)> onReferrerReceived) {
        const Task<InstallReferrerDetails> reading = Vendor::InstallReferrer().Fetch();
        co_await WhenAny(Task<>(reading), Wait::Seconds(5));
        if (!reading.IsCompleted()) {
            // The wait ended first and the fetch is still running, so it is stopped before the
            // empty answer is given.
            reading.Stop();
            onReferrerReceived(std::nullopt);
            co_return;
        }
        if (!reading.IsSucceeded()) {
            try {
                // Called for its exception: the failed task throws its error here, which puts the
                // message in the log.
                reading.Result();
            } catch (const std::exception& error) {
                Log::Warning(std::string("Error getting referrer details: ") + error.what());
            }
            onReferrerReceived(std::nullopt);
            co_return;
        }
        const InstallReferrerDetails details = reading.Result();
        if (details.status != InstallReferrerStatus::Ok) {
            // A store that cannot answer is usual off the phone, so it is no error.
            Log::Warning(fmt::format("Failed to get referrer, response code: {}", static_cast<int>(details.status)));
            onReferrerReceived(std::nullopt);
            co_return;
        }
        onReferrerReceived(details);
    }
};

// Declared ahead so that the reference below can stand before the class, whose Instance() and
// Awake() use it.
class DeeplinkManager;

namespace {
Ref<DeeplinkManager> deeplinkManager;
} // namespace

/// Finds the tracking token of an install that came from a campaign click, and has the server verify it. The first
/// launch reads the store's referrer; every launch and deep link is examined for a token.
class DeeplinkManager final : public Component, public virtual IDeepLinkManager {
    // Both services are made in Awake(), so neither sending method may be called on a component
    // that has not run it.
    Shared<IAdvertisementIdProvider> idProvider;
    Shared<INetworkRequestHandler> requestHandler;
    bool _isFirstLaunch = false;
    // When set, each verification or attribution that the server accepts is followed by a claim of
    // pending rewards.
    bool autoCheckRewardsAfterVerification = false;

public:
    COMPONENT(DeeplinkManager, Component, FIELD(autoCheckRewardsAfterVerification), OPERATION(OnDeepLinkActivated));

    static constexpr const char* FIRST_LAUNCH_KEY = "IS_FIRST_LAUNCH";
    // Only SendAttributionDataToBackend() looks here; a verification goes out whatever its source.
    static inline const std::vector<std::string> campaignSources{
        "qcrosspromo",      "playstore-ads",    "playstore-facebook", "appstore-paid",    "apple_search_ads",
        "appstore-organic", "appstore-unknown", "playstore-organic",  "playstore-unknown"};

    // Does not store the new component itself: it relies on Add() running Awake(), which fills
    // deeplinkManager before the return below.
    static Ref<DeeplinkManager> Instance() {
        if (!deeplinkManager)
            SceneObject::Create("DeeplinkManager")->Add<DeeplinkManager>();
        return deeplinkManager;
    }

    /// Also for every deep link that opens the running game.
    void OnDeepLinkActivated(std::string url) {
        try {
            Log::Info("Deep link activado: " + url);
            const std::size_t question = url.find('?');
            // Without a "?" the query is empty and the link ends at the warning below. The map
            // holds its own strings, so the temporary text may go after this line.
            const auto query = ParseQueryString(question == std::string::npos ? "" : url.substr(question + 1));
            // A token of the link itself wins. Otherwise the link may carry a whole store referrer
            // as one escaped parameter: "referrer=tracking_token%3Dabc" is read first as referrer
            // = "tracking_token=abc", and the second parse finds "abc". With a plain second "="
            // the first parse would drop that part.
            std::string token = Value(query, "tracking_token");
            if (token.empty())
                token = Value(ParseQueryString(Value(query, "referrer")), "tracking_token");
            if (token.empty()) {
                Log::Warning("No se encontró tracking token en el deep link");
                return;
            }
            Log::Info("Tracking token encontrado en deep link: " + token);
            VerifyInstallation(token, "qcrosspromo", {});
        } catch (const std::exception& error) {
            Log::Error(std::string("Error processing deeplink: ") + error.what());
        }
    }

    // The advertising identifier arrives through a callback, so the other values are captured by
    // copy to outlive this call. An empty advertising identifier only leaves its field out, while
    // an empty device identifier ends the verification before anything is sent.
    void VerifyInstallation(std::string trackingToken, std::string source, AttributionData data) {
        Log::Info("Verificando instalación con token: " + trackingToken + ", fuente: " + source);
        const std::string deviceId = Device::DeviceId();
        idProvider->GetAdvertisementId(
            [this, trackingToken, source, data, deviceId](std::string adId, std::string) {
                if (deviceId.empty()) {
                    Log::Error("No se pudo obtener el device ID");
                    return;
                }
                WebForm form;
                if (!trackingToken.empty())
                    form.AddField("tracking_token", trackingToken);
                form.AddField("device_id", deviceId);
                if (!adId.empty())
                    form.AddField("ad_id", adId);
                form.AddField("package_name", PackageName());
                form.AddField("attribution_source", source);
                if (!data.empty())
                    form.AddField("attribution_data", DataJson(data));
                const std::string address = ApiUrl("/track/verify-install");
                Log::Info("Enviando verificación a: " + address);
                // Keeps what was sent beside the request, because the form is moved away and
                // listeners need the token and source together with the server's reply.
                InstallVerifyTrack track(trackingToken, deviceId, PackageName());
                track.SetAttributionSource(source, DataJson(data));
                RoutineRunner::StartRoutineStatic(Send(address, std::move(form), std::move(track), false, ""));
            },
            false);
    }

    // For a referrer that names a source but holds no token, so the track is made with an empty
    // one. The request goes to another address than a verification, but both share Send().
    void SendAttributionDataToBackend(std::string source, AttributionData data) {
        const std::string deviceId = Device::DeviceId();
        idProvider->GetAdvertisementId(
            [this, source, data, deviceId](std::string adId, std::string) {
                WebForm form;
                form.AddField("attribution_source", source);
                form.AddField("device_id", deviceId);
                if (!adId.empty())
                    form.AddField("ad_id", adId);
                form.AddField("package_name", PackageName());
                if (!data.empty())
                    form.AddField("attribution_data", DataJson(data));
                // The source must match a listed one exactly. "playstore-facebook" goes on to the
                // server; "playstore-newsletter" stops here with a warning, and no event is raised
                // for it.
                if (std::ranges::find(campaignSources, source) == campaignSources.end()) {
                    Log::Warning("Atribución no es de una campaña válida. No se enviará al backend.");
                    return;
                }
                const std::string address = ApiUrl("/track/attribution");
                Log::Info("Enviando atribución a: " + address);
                InstallVerifyTrack track("", deviceId, PackageName());
                track.SetAttributionSource(source, DataJson(data));
                // Stays empty when the referrer had no utm_campaign. Send() uses it for both the
                // campaign's id and its name.
                std::string campaign;
                for (const auto& [key, value] : data)
                    if (key == "utm_campaign")
                        campaign = value;
                RoutineRunner::StartRoutineStatic(Send(address, std::move(form), std::move(track), true, campaign));
            },
            false);
    }

protected:
    void Awake() override {
        if (deeplinkManager)
            return;
        // The first component to wake takes the place, and Instance() returns it from then on.
        deeplinkManager = this;
        idProvider = MakeService<AdvertisementIdProvider>(HomeScene());
        requestHandler = MakeService<NetworkRequestHandler>(HomeScene());
        // The key's presence marks a later launch; its value is not read. It is set before the
        // store is asked, so once it is saved, a referrer that fails or comes too late is not
        // asked for again at the next launch.
        if (Preferences::Has(FIRST_LAUNCH_KEY)) {
            HandleInitialDeepLink();
            return;
        }
        _isFirstLaunch = true;
        Log::Info("Primera ejecución detectada");
        Preferences::SetInt(FIRST_LAUNCH_KEY, 1);
        // Preferences that cannot be written are told to the player once, by the save; the first launch goes on.
        try {
            Preferences::Save();
        } catch (const FileError& error) {
            Log::Warning(error.what());
        }
        StartRoutine(FirstLaunch());
    }

private:
    // Without a configuration the package name is sent empty instead of stopping the request.
    static std::string PackageName() {
        const Ref<ConfigManager> config = ConfigManager::Instance();
        return config ? config->ApplicationIdentifier() : std::string();
    }

    // A referrer that gave a token or a source settles the first launch; the initial link is
    // looked at only when it gave neither.
    Task<> FirstLaunch() {
        if (!co_await CheckPlayStoreReferrer())
            HandleInitialDeepLink();
    }

    /// The desktop opens the game with no address, so only later deep links are examined there.
    void HandleInitialDeepLink() {}

    Task<bool> CheckPlayStoreReferrer() {
        std::optional<InstallReferrerDetails> details;
        // The callback writes through a reference into this coroutine's frame. That holds because
        // the frame stays alive across the await and the callback runs before the await ends.
        co_await MakeService<InstallReferrerManager>(HomeScene())
            ->GetInstallReferrerInfo(
                [&details](std::optional<InstallReferrerDetails> answer) { details = std::move(answer); });
        if (!details || details->referrer.empty())
            co_return false;
        co_return HandleReferrer(*details);
    }

    // Returns whether the referrer held something to act on, not whether the server accepted it:
    // the requests are still to run when it returns true.
    bool HandleReferrer(const InstallReferrerDetails& details) {
        Log::Info("Received install referrer: " + details.referrer);
        const auto query = ParseQueryString(details.referrer);
        const std::string token = Value(query, "tracking_token");
        const std::string utmSource = Value(query, "utm_source");
        const std::string utmMedium = Value(query, "utm_medium");
        const std::string utmCampaign = Value(query, "utm_campaign");
        const std::string utmTerm = Value(query, "utm_term");
        const std::string installer = Value(query, "installer_package");
        // The referrer's own timestamps come first. One that is missing or malformed reads as 0
        // and is replaced by the time the store reported.
        std::int64_t clicked = ToLong(Value(query, "referrer_click_timestamp"));
        std::int64_t began = ToLong(Value(query, "install_begin_timestamp"));
        if (!clicked)
            clicked = details.clickTimestamp;
        if (!began)
            began = details.installBeginTimestamp;
        // A token outranks the campaign parameters: the source and medium are then sent as fixed
        // values, and whatever utm_source said is left out. Both timestamps are sent here even
        // when they are 0.
        if (!token.empty()) {
            Log::Info("Found tracking token in referrer: " + token);
            AttributionData data{{"utm_source", "crosspromo"},
                                 {"utm_medium", "game"},
                                 {"referrer_click_timestamp", std::to_string(clicked)},
                                 {"install_begin_timestamp", std::to_string(began)}};
            if (!installer.empty())
                data.emplace_back("installer_package", installer);
            VerifyInstallation(token, "qcrosspromo", std::move(data));
            return true;
        }
        if (utmSource.empty())
            return false;
        Log::Info("Found UTM parameters in referrer");
        // Unlike the token's data, this holds only what is known: empty parameters and timestamps
        // that are not above 0 are left out.
        AttributionData data{{"utm_source", utmSource}};
        for (const auto& [key, value] : {std::pair{"utm_medium", utmMedium}, std::pair{"utm_campaign", utmCampaign},
                                         std::pair{"utm_term", utmTerm}})
            if (!value.empty())
                data.emplace_back(key, value);
        if (clicked > 0)
            data.emplace_back("referrer_click_timestamp", std::to_string(clicked));
        if (began > 0)
            data.emplace_back("install_begin_timestamp", std::to_string(began));
        if (!installer.empty())
            data.emplace_back("installer_package", installer);
        // For "utm_source=FB&utm_medium=cpc" the source becomes "playstore-facebook", which is a
        // listed one, so the data is posted with utm_source still "FB".
        SendAttributionDataToBackend(DetermineAttributionSource(utmSource, utmMedium), std::move(data));
        return true;
    }

    // Takes its arguments by value because a coroutine keeps them in its frame, and the caller
    // returns while the request is still running. The two handlers capture that frame by
    // reference, which is valid only because the request is awaited here.
    Task<> Send(std::string address, WebForm form, InstallVerifyTrack track, bool attribution, std::string campaign) {
        const std::string name = attribution ? "atribución" : "verificación";
        co_await requestHandler->SendRequest(
            WithTimeout(HttpRequest::Post(address, std::move(form))),
            [&](const HttpResponse& response) {
                Log::Info(fmt::format("Respuesta de {}: {}", name, response.body));
                InstallVerifyResponse reply;
                try {
                    const Json json = Json::Parse(response.body);
                    // A reply that parses but is no object ends here with no event and no reward
                    // check.
                    if (!json.IsObject())
                        return;
                    reply = {json["campaign_id"].AsString(),   json["campaign_name"].AsString(),
                             json["success"].AsBool(),         json["message"].AsString(),
                             json["reward_status"].AsString(), json["reward_item_id"].AsString()};
                } catch (const std::exception& error) {
                    Log::Error(fmt::format("Respuesta de {} no válida: {}", name, error.what()));
                    return;
                }
                // Listeners hear only of installs the server accepted; a refusal is logged with
                // the server's message.
                if (!reply.success) {
                    Log::Error((attribution ? "Atribución falló: " : "Verificación falló: ") + reply.message);
                    return;
                }
                // An attribution keeps the campaign named in the referrer, as both id and name; a
                // verification takes the campaign the server found for the token.
                if (attribution)
                    track.SetCampaignData(campaign, campaign);
                else
                    track.SetCampaignData(reply.campaign_id, reply.campaign_name);
                // The reply is put in the track before the event, so listeners receive the
                // campaign, the source and the server's answer in one value.
                track.SetInstallVerifyResponse(reply);
                OnInstallReferrerReceived(track);
                Log::Info(attribution ? "Atribución enviada exitosamente." : "Verificación exitosa");
                if (autoCheckRewardsAfterVerification)
                    CheckRewards();
            },
            [&](const HttpResponse* response) {
                // The response may be null, in which case both lines are logged with nothing after
                // their labels.
                Log::Error(fmt::format("{}{}",
                                       attribution ? "Error enviando atribución: " : "Error verifying installation: ",
                                       response ? response->error : ""));
                Log::Error(
                    fmt::format("{}{}", attribution ? "Respuesta: " : "Response: ", response ? response->body : ""));
            },
            3);
    }

    static void CheckRewards() { Services::ClaimPendingRewards(); }
};

/// An older verifier of deep links that a scene may carry.
class DeeplinkHandler final : public Component {
    Shared<IAdvertisementIdProvider> idProvider;
    Shared<INetworkRequestHandler> requestHandler;

public:
    COMPONENT(DeeplinkHandler, Component, OPERATION(OnDeepLinkActivated));

    // Reads the token only from the link's own parameters, not from a nested referrer, and ends
    // quietly when there is none. It sends no attribution source or data and raises no event.
    void OnDeepLinkActivated(std::string url) {
        std::string token;
        try {
            const std::size_t question = url.find('?');
            token = Value(ParseQueryString(question == std::string::npos ? "" : url.substr(question + 1)),
                          "tracking_token");
        } catch (const std::exception& error) {
            Log::Error(std::string("Error parsing deeplink URL: ") + error.what());
            return;
        }
        if (token.empty())
            return;
        const std::string deviceId = Device::DeviceId();
        idProvider->GetAdvertisementId(
            [this, token, deviceId](std::string adId, std::string) {
                WebForm form;
                form.AddField("tracking_token", token);
                form.AddField("device_id", deviceId);
                if (!adId.empty())
                    form.AddField("ad_id", adId);
                const Ref<ConfigManager> config = ConfigManager::Instance();
                form.AddField("package_name", config ? config->ApplicationIdentifier() : std::string());
                // The form moves into the routine's own frame, so it outlives this callback.
                StartRoutine(Verify(std::move(form)));
            },
            false);
    }

protected:
    // Makes its own pair of services, so it works without DeeplinkManager; they must exist before
    // a link is handled.
    void Awake() override {
        idProvider = MakeService<AdvertisementIdProvider>(HomeScene());
        requestHandler = MakeService<NetworkRequestHandler>(HomeScene());
    }

private:
    Task<> Verify(WebForm form) {
        co_await requestHandler->SendRequest(
            WithTimeout(HttpRequest::Post(ApiUrl("/track/verify-install"), std::move(form))),
            [](const HttpResponse& response) {
                try {
                    const Json reply = Json::Parse(response.body);
                    // The outcome is only logged. A reply that succeeded with any reward status
                    // other than "rewarded" leaves no line.
                    if (reply["success"].AsBool() && reply["reward_status"].AsString() == "rewarded")
                        Log::Info("Reward received: " + reply["reward_item_id"].AsString());
                } catch (const std::exception& error) {
                    Log::Error(std::string("Error verifying installation: ") + error.what());
                }
            },
            [](const HttpResponse* response) {
                Log::Error("Error verifying installation: " + (response ? response->error : std::string()));
            },
            3);
    }
};

// Gives callers the manager through its interface, so they need not know the class defined here.
// The first call creates it, which on a first launch also starts the referrer check.
Ref<IDeepLinkManager> DeepLinkManagerInstance() {
    return DeeplinkManager::Instance();
}

} // namespace QCrosspromo
