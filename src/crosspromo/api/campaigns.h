#pragma once

#include "crosspromo/api/models.h"

namespace QCrosspromo::Models {
struct Campaign;
struct InstallVerifyTrack;
} // namespace QCrosspromo::Models

namespace QCrosspromo::Interfaces {

/// Tells of the clicks and impressions of campaign interstitials.
class ITrackingService : public virtual Object {
public:
    /// The campaign, its tracking token and the placement.
    Event<Campaign, std::string, std::string> OnImpressionClicked;
    Event<Campaign, std::string> OnImpressionTracked;
};

/// Finds the tracking token of an install that came from a campaign click.
class IDeepLinkManager : public virtual Object {
public:
    Event<InstallVerifyTrack> OnInstallReferrerReceived;
};

/// The campaign's full-screen interstitial.
class IInterstitialService : public virtual Object {
public:
    Event<> OnInterstitialClosed;

    virtual Ref<ITrackingService> TrackingService() const = 0;
    /// A routine stepped each frame.
    virtual Task<> PreloadInterstitial(Campaign campaign) = 0;
    virtual void ShowInterstitial(Campaign campaign, std::string placementName) = 0;
    virtual void Reset() = 0;
    virtual bool IsInterstitialPreloaded() const = 0;
    virtual bool InterstitialReady() const = 0;
};

/// The cross-promotion client as the rest of the game sees it.
class ICampaignManager : public virtual Object {
public:
    /// The advertising identifier's type, then the identifier.
    Event<std::string, std::string> OnGetTolID;
    Event<> OnCampaignAvailable;

    virtual Ref<ITrackingService> TrackingService() const = 0;
    /// Made on first use.
    virtual Ref<IDeepLinkManager> DeepLinkManager() = 0;
    virtual Ref<IInterstitialService> InterstitialService() const = 0;
    virtual std::string TolID() const = 0;
    virtual void SetTolID(std::string id) = 0;
    /// "GAID" or empty.
    virtual std::string TolIDType() const = 0;
    virtual void SetTolIDType(std::string type) = 0;
    /// The identifier request has answered, whatever the answer.
    virtual bool GotTolID() const = 0;
    /// Starts registration and campaign loading.
    virtual void Initialize() = 0;
    /// Without a loaded interstitial it reports that none is ready and starts loading one.
    virtual void ShowInterstitial(std::string placementName) = 0;
    virtual bool CampaignAvailable() const = 0;
};

} // namespace QCrosspromo::Interfaces
