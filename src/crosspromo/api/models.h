#pragma once

#include "prelude.h"

#include <map>

namespace QCrosspromo::Models {

/// One campaign as the campaign server sends it. Only a campaign with an id can be shown; its medium is an image
/// unless `media_type` says "video" in any case.
struct Campaign {
    std::string id;
    std::string name;
    std::string start_date;
    std::string end_date;
    std::string media_type;
    std::string image_url;
    std::string redirect_url;
    std::string status;
    int priority = 0;
    int impressions = 0;
    int clicks = 0;
    std::string current_placement;
    bool reward_enabled = false;
    std::string reward_item_id;
    std::string reward_type;
    std::string package_name;

    bool operator==(const Campaign&) const = default;
};

/// The reply of the campaign fetch; no campaign when the server has none for this game.
struct CampaignsResponse {
    std::optional<::QCrosspromo::Models::Campaign> campaign;
};

/// A generic reply of the server, which no request of the client reads.
struct APIResponse {
    bool success = false;
    std::string message;
    std::map<std::string, std::string> data;
};

/// The server's answer to an install verification or attribution.
struct InstallVerifyResponse {
    std::string campaign_id;
    std::string campaign_name;
    bool success = false;
    std::string message;
    std::string reward_status;
    std::string reward_item_id;
};

/// An install that came through a campaign or a store campaign, as the analytics report it.
struct InstallVerifyTrack {
    std::string campaign_id;
    std::string campaign_name;
    std::string attributionSource;
    std::string attributionDataJson;
    std::string tracking_token;
    std::string device_id;
    std::string package_name;
    std::optional<::QCrosspromo::Models::InstallVerifyResponse> installVerifyResponse;

    InstallVerifyTrack() = default;
    InstallVerifyTrack(std::string trackingToken, std::string deviceId, std::string packageName)
        : tracking_token(std::move(trackingToken)), device_id(std::move(deviceId)),
          package_name(std::move(packageName)) {}

    void SetInstallVerifyResponse(InstallVerifyResponse response) { installVerifyResponse = std::move(response); }
    void SetCampaignData(std::string campaignId, std::string campaignName) {
        campaign_id = std::move(campaignId);
        campaign_name = std::move(campaignName);
    }
    void SetAttributionSource(std::string source, std::string dataJson) {
        attributionSource = std::move(source);
        attributionDataJson = std::move(dataJson);
    }

    const std::string& TrackingToken() const { return tracking_token; }
    const std::string& DeviceId() const { return device_id; }
    const std::string& PackageName() const { return package_name; }
    const std::string& AttributionSource() const { return attributionSource; }
    const std::string& AttributionDataJson() const { return attributionDataJson; }
    const std::string& CampaignId() const { return campaign_id; }
    const std::string& CampaignName() const { return campaign_name; }
};

} // namespace QCrosspromo::Models
