/*
 * Carries an analytics event from a producer to the services. AnalyticsManager passes it in turn
 * to each service that the producer has not excluded by name. The service's shared front half then
 * records it, writes a log line, calls its own LogEventSDK overload and tells its listeners, all
 * within the same call. The backend service sends straight away and catches standard exceptions,
 * while the attribution service discards events until InitializeAttribution has run, which takes
 * loaded credentials and an advertising identifier. Both turn parameter values into text before
 * sending.
 */
#include "liveops/analytics/analytics_services.h"

#include "platform/core/build_info.h"

#include <fmt/core.h>

#include <cmath>

namespace Tolbarrows::Data::Cloud::Analytics {

namespace {

constexpr std::string_view analyticsTitle = "ANALYTICS";
constexpr std::string_view credentialsName = "data/AttributionCredentials";
/// Stands for the application when the credentials name no attribution identifier.
constexpr std::string_view applicationIdentifier = "crewmoor";

// Non-finite values are spelled out here because fmt would write them as "nan" and "inf".
std::string NumberText(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    return fmt::format("{}", value);
}

// Builds a list of pairs and not a map, so the order and any repeated names survive.
std::vector<std::pair<std::string, std::string>> TextParameters(const AnalyticsParameters& parameters) {
    std::vector<std::pair<std::string, std::string>> texts;
    texts.reserve(parameters.size());
    for (const auto& [name, value] : parameters)
        texts.emplace_back(name, AnalyticsValueText(value));
    return texts;
}

} // namespace

std::string AnalyticsValueText(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
            // The branch is chosen at compile time for each alternative. Bool needs its own, as
            // std::to_string would turn true into "1". Only std::int64_t reaches the last branch,
            // so 42 gives "42".
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, std::string>)
                return held;
            else if constexpr (std::is_same_v<T, bool>)
                return held ? "True" : "False";
            else if constexpr (std::is_same_v<T, double>)
                return NumberText(held);
            else
                return std::to_string(held);
        },
        value);
}

// A level of 3 and a won of true give "[level, 3], [won, True]"; no parameters give empty text.
std::string AnalyticsParametersText(const AnalyticsParameters& parameters) {
    std::string text;
    for (const auto& [name, value] : parameters) {
        // Every entry adds at least its brackets, so the text is empty only before the first one.
        if (!text.empty())
            text += ", ";
        text += "[" + name + ", " + AnalyticsValueText(value) + "]";
    }
    return text;
}

// The front half.

void CloudAnalyticsBase::WriteLine(const std::string& text) {
    // Without a logger only the line is lost; the event still goes on to delivery and the
    // listeners.
    if (logger)
        logger->LogWithTitle(std::string(analyticsTitle), text, ::Tolbarrows::Utils::LoggerColor::WHITE);
}

void CloudAnalyticsBase::LogEvent(std::string eventName) {
    logEvents.Add({eventName, std::nullopt});
    WriteLine("LOGEVENT(parameter):" + eventName);
    LogEventSDK(eventName);
    if (OnLogSimpleEvent.ListenerCount() > 0)
        OnLogSimpleEvent(eventName, std::nullopt);
}

// Listeners get the parameter's name but not its value. A set optional tells them this form from
// the name-only one, which passes std::nullopt on the same event.
void CloudAnalyticsBase::LogEventValue(std::string eventName, std::string parameterName, AnalyticsValue value) {
    logEvents.Add({eventName, std::nullopt});
    WriteLine("LOGEVENT:" + eventName);
    LogEventSDK(eventName, parameterName, value);
    if (OnLogSimpleEvent.ListenerCount() > 0)
        OnLogSimpleEvent(eventName, std::optional<std::string>(parameterName));
}

// Raises OnLogDictionaryEvent and not OnLogSimpleEvent, so a listener that wants all forms must
// subscribe to both.
void CloudAnalyticsBase::LogEvent(std::string eventName, const AnalyticsParameters& dictionary) {
    logEvents.Add({eventName, dictionary});
    WriteLine("LOGEVENT:" + eventName);
    LogEventSDK(eventName, dictionary);
    if (OnLogDictionaryEvent.ListenerCount() > 0)
        OnLogDictionaryEvent(eventName, dictionary);
}

// These defaults deliver nothing. A service that leaves one of the three overloads without an
// override still records and logs that form, but sends it nowhere.
void CloudAnalyticsBase::LogEventSDK(const std::string&, const std::string&, const AnalyticsValue&) {}
void CloudAnalyticsBase::LogEventSDK(const std::string&) {}
void CloudAnalyticsBase::LogEventSDK(const std::string&, const AnalyticsParameters&) {}

// The fan-out.

template <class Deliver>
void AnalyticsManager::FanOut(const List<std::string>& servicesToIgnore, Deliver deliver) {
    // Names must match exactly, and a name that no service has excludes nothing. With
    // "BackendAnalytics" in the list, only the other services get the event; an empty list reaches
    // them all.
    for (const Ref<ICloudAnalytics>& service : analyticsServices)
        if (!servicesToIgnore.Contains(service->GetServiceName()))
            deliver(*service);
}

void AnalyticsManager::LogEvent(std::string eventName, List<std::string> servicesToIgnore) {
    // FanOut finishes before this method returns, so the lambda may capture by reference. The name
    // is copied for each service; moving it would leave later ones without it.
    FanOut(servicesToIgnore, [&](ICloudAnalytics& service) { service.LogEvent(eventName); });
}

void AnalyticsManager::LogEvent(std::string eventName, AnalyticsParameters parameters,
                                List<std::string> servicesToIgnore) {
    FanOut(servicesToIgnore, [&](ICloudAnalytics& service) { service.LogEvent(eventName, parameters); });
}

void AnalyticsManager::LogEventValue(std::string eventName, std::string parameterName, AnalyticsValue value,
                                     List<std::string> servicesToIgnore) {
    // The value is already an AnalyticsValue, so the call goes to LogEventValue directly and every
    // service gets the same converted value.
    FanOut(servicesToIgnore, [&](ICloudAnalytics& service) { service.LogEventValue(eventName, parameterName, value); });
}

// The backend.

void BackendCloudAnalytics::OnStart() {
    Vendor::Backend().SetAnalyticsCollectionEnabled(true);
}

void BackendCloudAnalytics::LogEventSDK(const std::string& eventName) {
    // The catch keeps a backend failure from ending the fan-out, so the services after this one
    // still get the event. Exceptions not derived from std::exception pass through.
    try {
        Vendor::Backend().LogAnalyticsEvent(eventName);
    } catch (const std::exception& error) {
        Log::Error(std::string("Exception sending analytics event ") + error.what());
    }
}

void BackendCloudAnalytics::LogEventSDK(const std::string& eventName, const std::string& parameterName,
                                        const AnalyticsValue& value) {
    try {
        Vendor::Backend().LogAnalyticsEvent(eventName, {{parameterName, AnalyticsValueText(value)}});
    } catch (const std::exception& error) {
        Log::Error(std::string("Exception sending analytics event ") + error.what());
    }
}

void BackendCloudAnalytics::LogEventSDK(const std::string& eventName, const AnalyticsParameters& parameters) {
    // The conversion to text sits inside the try as well, so a failure there is also logged and
    // not thrown to the producer.
    try {
        std::vector<AnalyticsParameter> sent;
        sent.reserve(parameters.size());
        for (const auto& [name, value] : parameters)
            sent.push_back({name, AnalyticsValueText(value)});
        Vendor::Backend().LogAnalyticsEvent(eventName, std::move(sent));
    } catch (const std::exception& error) {
        Log::Error(std::string("Exception sending analytics event with parameters ") + error.what());
    }
}

// Attribution.

void AttributionCloudAnalytics::OnStart() {
    Log::Info("Starting the attribution analytics.");
    // A ContentError leaves the credentials null, so a failed load and an empty result both end at
    // the check below.
    try {
        credentials = Content::TryLoad<AttributionCredentialsAsset>(credentialsName);
    } catch (const ContentError& error) {
        Log::Warning(error.what());
    }
    // Returning here also skips the subscription. The service then stays uninitialized and goes on
    // dropping events.
    if (!credentials) {
        Log::Error("No se pudo cargar el asset de credenciales de atribución (AttributionCredentials).");
        return;
    }
    // The identifier may have arrived before this component started, so it is asked for first; the
    // subscription is only for one still to come.
    if (campaignManager->GotTolID()) {
        InitializeAttribution(campaignManager->TolIDType(), campaignManager->TolID());
        return;
    }
    campaignManager->OnGetTolID.Subscribe(this, &AttributionCloudAnalytics::InitializeAttribution);
}

// Needs loaded credentials, which OnStart ensures before it calls or subscribes this. A repeated
// announcement of the identifier stops at the flag, so the vendor is set up once.
void AttributionCloudAnalytics::InitializeAttribution(std::string idType, std::string id) {
    if (initialized)
        return;
    // The service outlives this component: after a reload its callback must not reach a destroyed one.
    const Ref<AttributionCloudAnalytics> self(this);
    Vendor::Attribution().Initialize({
        .appId = credentials->Identifier().empty() ? std::string(applicationIdentifier) : credentials->Identifier(),
        .appKey = credentials->AppKey(),
        .appVersion = BuildInfo::Version(),
        .developMode = credentials->DevelopMode(),
        .customize =
            [self](AttributionEvent& event) {
                // Customizers get a pointer to the outgoing event itself, so the parameters they
                // set change it in place.
                if (self && self->OnCustomizeEvents.ListenerCount() > 0)
                    self->OnCustomizeEvents(&event);
            },
        .posted = [](const AttributionEvent&) {},
    });
    // Must come before the "UserInfo" event, which LogEventSDK would otherwise drop. If Initialize
    // throws, the flag stays false and a later call can try again.
    initialized = true;
    // Calls the delivery directly, so "UserInfo" appears neither in the history nor to the
    // listeners. An empty type and identifier go out as "UNKNOWN" and "-".
    LogEventSDK("UserInfo", AnalyticsParameters{{"TolUIDType", idType.empty() ? std::string("UNKNOWN") : idType},
                                                {"TolUID", id.empty() ? std::string("-") : id}});
}

void AttributionCloudAnalytics::LogEventSDK(const std::string& eventName) {
    // Events that come too early are not queued for later. The front half has already put them in
    // the history, and its listeners are still told.
    if (!initialized)
        return;
    Log::Info("LogEventSDK: " + eventName);
    Vendor::Attribution().Record(eventName);
}

void AttributionCloudAnalytics::LogEventSDK(const std::string& eventName, const std::string& parameterName,
                                            const AnalyticsValue& value) {
    if (!initialized)
        return;
    const std::string text = AnalyticsValueText(value);
    Log::Info(Format("LogEventSDK: {0} - {1} - {2}", eventName, parameterName, text));
    Vendor::Attribution().Record(eventName, {{parameterName, text}});
}

void AttributionCloudAnalytics::LogEventSDK(const std::string& eventName, const AnalyticsParameters& parameters) {
    if (!initialized)
        return;
    // The bracketed text is only for the log; the service receives the parameters as separate
    // pairs.
    Log::Info(Format("LogEventSDK: {0} - {1}", eventName, AnalyticsParametersText(parameters)));
    Vendor::Attribution().Record(eventName, TextParameters(parameters));
}

} // namespace Tolbarrows::Data::Cloud::Analytics

namespace Tolbarrows::Core::Installers {

/// Binds the fan-out and its two services, in this order: the binding order is the order of the fan-out.
class AnalyticsInstaller final : public Installer {
    Ref<SceneObject> analyticsManager;
    Ref<SceneObject> backendCloudAnalytics;
    Ref<SceneObject> attributionCloudAnalytics;

public:
    COMPONENT(AnalyticsInstaller, Installer, FIELD(analyticsManager), FIELD(backendCloudAnalytics),
              FIELD(attributionCloudAnalytics));

    void InstallBindings(Container& container) override {
        using namespace ::Tolbarrows::Data::Cloud::Analytics;
        container.Bind<AnalyticsManager, IAnalyticsManager>().FromTemplate(analyticsManager).Eager();
        // Both services share one interface, and AnalyticsManager receives them as a list. Another
        // service needs its own binding here, and its place decides its turn.
        container.Bind<ICloudAnalytics>().FromTemplate(backendCloudAnalytics).Eager();
        container.Bind<ICloudAnalytics>().FromTemplate(attributionCloudAnalytics).Eager();
    }
};

} // namespace Tolbarrows::Core::Installers
