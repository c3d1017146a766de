#pragma once

#include "platform/core/enum.h"
#include "platform/core/event.h"

#include <string>

namespace Engine {

ENUM(AdvertFormat, AppOpen, Interstitial, Rewarded);

struct AdvertError {
    int code = 0;
    std::string message;
};

/// What one advert paid, with the placement it was shown at.
struct AdvertRevenue {
    double revenue = 0;
    std::string currency;
    /// "exact", "estimated" or "undefined".
    std::string precision;
    std::string placement;

    /// "0.000000 USD (exact) at LAUNCH".
    std::string ToString() const;
};

struct AdvertReward {
    std::string label;
    int amount = 0;
};

/// The adverts of one format. Every notification comes on the main thread, in a later step than the call that caused
/// it. A show gives opened, revenue, reward (rewarded only, and only if watched to the end), closed; or open-failed
/// alone. It is not loaded from a show until the next load succeeds: nothing reloads by itself.
class IAdvertUnit : public virtual Object {
public:
    Event<> OnLoaded;
    Event<AdvertError> OnLoadFailed;
    Event<> OnOpened;
    Event<AdvertError> OnOpenFailed;
    Event<AdvertRevenue> OnRevenuePaid;
    Event<AdvertReward> OnRewardEarned;
    Event<> OnClosed;

    virtual AdvertFormat Format() const = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Load() = 0;
    virtual void Show(std::string placement) = 0;
};

/// What the player has agreed to, set before the start.
struct MediationPrivacy {
    /// Whether the service asks the player itself.
    bool consentDialog = false;
    bool gdprConsent = false;
    /// The player is a child.
    bool coppa = false;
    /// The player has opted out of the sale of data.
    bool ccpa = false;
};

/// The service that fills advert slots. It starts once in a process and says so once, with whether that worked; its
/// units exist only once it has started, and only for the formats it offers.
class IAdvertMediation : public virtual Object {
public:
    /// Success, and the error when it failed.
    Event<bool, AdvertError> OnStarted;

    virtual void SetPrivacy(const MediationPrivacy& privacy) = 0;
    virtual const MediationPrivacy& Privacy() const = 0;
    /// A second call changes nothing and is not answered again.
    virtual void Start() = 0;
    virtual bool IsStarted() const = 0;
    /// Empty when the format is not offered or the service has not started.
    virtual Ref<IAdvertUnit> Unit(AdvertFormat format) = 0;
};

} // namespace Engine
