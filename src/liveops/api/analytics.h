#pragma once

#include "prelude.h"

#include <cstdint>
#include <variant>

namespace Tolbarrows::Data::Cloud::Analytics {

/// One parameter value of an analytics event: none, text, integer, floating or bool. None is not empty text.
using AnalyticsValue = std::variant<std::monostate, std::string, std::int64_t, double, bool>;
/// Parameters in the order they are sent.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

/// The fan-out of analytics events to every service but the named ones.
class IAnalyticsManager : public virtual Object {
public:
    virtual void LogEvent(std::string eventName, AnalyticsParameters parameters,
                          List<std::string> servicesToIgnore) = 0;
};

/// The base of the game's analytics manager component; it has no fields and no behaviour of its own.
class MainGameAnalytics : public Component {
public:
    COMPONENT(MainGameAnalytics, Component);
};

/// The credentials of the attribution service. An empty identifier means the application's own.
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
};

} // namespace Tolbarrows::Data::Cloud::Analytics
