#pragma once

#include "prelude.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>

namespace Tolbarrows::Data::Cloud::Analytics {

/// One parameter value of an analytics event: none, text, integer, floating or bool. None is not empty text.
using AnalyticsValue = std::variant<std::monostate, std::string, std::int64_t, double, bool>;
/// Parameters in the order they are sent.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

/// The names that producers list to keep an event from a service.
inline constexpr std::string_view backendAnalyticsName = "BackendAnalytics";
inline constexpr std::string_view attributionAnalyticsName = "AttributionAnalytics";

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

/// Any value as an analytics value: texts, integers, floating numbers, bools, none and optionals of them. Any other
/// type throws `std::logic_error`, as the services take no other.
template <class T>
AnalyticsValue ToAnalyticsValue(const T& value) {
    if constexpr (std::is_same_v<T, AnalyticsValue>)
        return value;
    else if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, std::nullopt_t> ||
                       std::is_same_v<T, std::nullptr_t>)
        return {};
    else if constexpr (std::is_same_v<T, bool>)
        return value;
    else if constexpr (std::is_integral_v<T>)
        return static_cast<std::int64_t>(value);
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<double>(value);
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        return std::string(std::string_view(value));
    else if constexpr (IsOptional<T>::value)
        return value ? ToAnalyticsValue(*value) : AnalyticsValue{};
    else
        throw std::logic_error(std::string("El tipo ") + typeid(T).name() + " no es soportado.");
}

/// A value's default text form: none is empty, bools "True" and "False", numbers as the fewest digits that read back.
std::string AnalyticsValueText(const AnalyticsValue& value);
/// A map's text form: each entry "[key, value]", joined by ", ".
std::string AnalyticsParametersText(const AnalyticsParameters& parameters);

/// One analytics service. Each event is kept in its history, logged, delivered and then told to its listeners.
class ICloudAnalytics : public virtual Object {
public:
    /// The event's name and its one parameter's name, none for an event that has only a name.
    Event<std::string, std::optional<std::string>> OnLogSimpleEvent;
    /// The event's name and the very map that the producer built.
    Event<std::string, AnalyticsParameters> OnLogDictionaryEvent;

    /// Compared exactly with the producers' exclusion lists.
    virtual std::string GetServiceName() const = 0;
    template <class T>
    void LogEvent(std::string eventName, std::string parameterName, const T& value) {
        LogEventValue(std::move(eventName), std::move(parameterName), ToAnalyticsValue(value));
    }
    virtual void LogEvent(std::string eventName) = 0;
    virtual void LogEvent(std::string eventName, const AnalyticsParameters& dictionary) = 0;
    /// The one-parameter form, which the template hands on.
    virtual void LogEventValue(std::string eventName, std::string parameterName, AnalyticsValue value) = 0;
};

/// The fan-out of analytics events to every service but the named ones. A service that throws stops the fan-out, and
/// the producer meets the exception.
class IAnalyticsManager : public virtual Object {
public:
    virtual void LogEvent(std::string eventName, List<std::string> servicesToIgnore) = 0;
    virtual void LogEvent(std::string eventName, AnalyticsParameters parameters,
                          List<std::string> servicesToIgnore) = 0;
    template <class T>
    void LogEvent(std::string eventName, std::string parameterName, const T& value,
                  List<std::string> servicesToIgnore) {
        LogEventValue(std::move(eventName), std::move(parameterName), ToAnalyticsValue(value),
                      std::move(servicesToIgnore));
    }
    virtual void LogEventValue(std::string eventName, std::string parameterName, AnalyticsValue value,
                               List<std::string> servicesToIgnore) = 0;
};

/// The base of the game's analytics manager component; it has no fields and no behaviour of its own.
class MainGameAnalytics : public Component {
public:
    COMPONENT(MainGameAnalytics, Component);
};

/// The credentials of the attribution service, loaded by the name "AttributionCredentials". An empty identifier means
/// the application's own. They ship empty: a deployment fills them.
class AttributionCredentialsAsset final : public Asset {
    std::string identifier;
    std::string appKey;
    bool developMode = false;

public:
    DATA_ASSET(AttributionCredentialsAsset, Asset, FIELD(identifier), FIELD(appKey), FIELD(developMode));

    const std::string& Identifier() const { return identifier; }
    const std::string& AppKey() const { return appKey; }
    bool DevelopMode() const { return developMode; }
    void SetCredentials(std::string value) { identifier = std::move(value); }
    /// Stores the flag as given: true keeps the develop mode on.
    void SetReleaseMode(bool flag) { developMode = flag; }
};

/// What the attribution events tell of the advert mediation.
class AttributionExtraInfoAsset final : public Asset {
    std::string mediationSdkVersion = "0";

public:
    DATA_ASSET(AttributionExtraInfoAsset, Asset, FIELD(mediationSdkVersion));

    const std::string& MediationSdkVersion() const { return mediationSdkVersion; }
    /// Answers whether the version changed.
    bool SetMediationSdkVersion(std::string version) {
        if (version == mediationSdkVersion)
            return false;
        mediationSdkVersion = std::move(version);
        return true;
    }
};

} // namespace Tolbarrows::Data::Cloud::Analytics

namespace Tolbarrows::Analytics {

/// The engine's own analytics, which the game does not call; scenes that hold it keep working.
class IAnalyticsService : public virtual Object {
public:
    virtual void Initialize() = 0;
    virtual void End() = 0;
    virtual void CustomEvent(std::string eventName, ::Tolbarrows::Data::Cloud::Analytics::AnalyticsParameters data) = 0;
    virtual void SimpleEvent(std::string eventName) = 0;
};

} // namespace Tolbarrows::Analytics
