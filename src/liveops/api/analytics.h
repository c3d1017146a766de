#pragma once

#include "prelude.h"

namespace Tolbarrows::Data::Cloud::Analytics {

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
