#pragma once

#include "platform/core/enum.h"
#include "platform/core/task.h"
#include "platform/services/adverts.h"
#include "platform/services/backend.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

ENUM(StoreReviewStatus, Done, NoStore, Failed);

/// Leave from the store to show its review dialog once. The store decides whether the dialog shows, and never says.
struct StoreReviewFlow {
    StoreReviewStatus status = StoreReviewStatus::NoStore;
    std::string token;
};

class IStoreReview : public virtual Object {
public:
    virtual Task<StoreReviewFlow> RequestFlow() = 0;
    /// Uses the flow up.
    virtual Task<StoreReviewStatus> LaunchFlow(StoreReviewFlow flow) = 0;
};

/// The identifier that the system lends for advertising.
struct AdvertisingIdentity {
    std::string id;
    /// Such as "gaid" or "idfa".
    std::string type;
    bool limitTracking = false;
};

class IAdvertisingId : public virtual Object {
public:
    /// Nothing where the system lends none.
    virtual Task<std::optional<AdvertisingIdentity>> Fetch() = 0;
};

ENUM(InstallReferrerStatus, Ok, Unavailable, NotSupported);

/// What the store passed on to this install about the link it came from.
struct InstallReferrerDetails {
    InstallReferrerStatus status = InstallReferrerStatus::Unavailable;
    /// A query text, such as "utm_source=store&tracking_token=ab12".
    std::string referrer;
    std::int64_t clickTimestamp = 0;
    std::int64_t installBeginTimestamp = 0;
};

class IInstallReferrer : public virtual Object {
public:
    virtual Task<InstallReferrerDetails> Fetch() = 0;
};

/// One event for the attribution service, which the customize callback may add to before it is recorded.
struct AttributionEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> parameters;

    /// Replaces a parameter of that name, or adds it at the end.
    void SetParameter(std::string key, std::string value);
    /// Empty if it has none of that name.
    std::string Parameter(std::string_view key) const;
};

struct AttributionSetup {
    std::string appId;
    std::string appKey;
    std::string appVersion;
    bool developMode = false;
    /// Called with each event before it is recorded.
    std::function<void(AttributionEvent&)> customize;
    /// Called with each event after it is recorded.
    std::function<void(const AttributionEvent&)> posted;
};

/// Attributes installs and records events. Events before `Initialize` are dropped, as the service would drop them.
class IAttribution : public virtual Object {
public:
    /// Once; a second call changes nothing.
    virtual void Initialize(AttributionSetup setup) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Record(std::string name, std::vector<std::pair<std::string, std::string>> parameters = {}) = 0;
};

/// The vendors' services that the game reaches. Each is ours unless replaced: ours sends nothing anywhere. The store
/// has no review dialog, there is no advertising identifier, the install referrer is unavailable, attribution writes
/// its events to "attribution.jsonl" in the data folder, and the mediation shows house adverts. They last until the
/// engine stops.
namespace Vendor {

IAdvertMediation& AdvertMediation();
IStoreReview& StoreReview();
IAdvertisingId& AdvertisingId();
IInstallReferrer& InstallReferrer();
IAttribution& Attribution();
/// Ours keeps its user, remote values and cloud records in the data folder.
IBackend& Backend();

/// For another platform's services, or a test's. Takes effect for later calls.
void SetAdvertMediation(Shared<IAdvertMediation> service);
void SetStoreReview(Shared<IStoreReview> service);
void SetAdvertisingId(Shared<IAdvertisingId> service);
void SetInstallReferrer(Shared<IInstallReferrer> service);
void SetAttribution(Shared<IAttribution> service);
void SetBackend(Shared<IBackend> service);

} // namespace Vendor

} // namespace Engine
