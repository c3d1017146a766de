/*
 * Hands the game one service of each kind, and makes a local one when a kind is asked for while
 * its slot is empty. The getters pass their slot in VendorSystem and a maker to Ensure; the
 * setters fill the same slots, so a service set before the first getter call keeps ours from being
 * made. The Release phase empties the slots again. Of the local services defined here, attribution
 * alone does work, writing a line for each event, while the others answer at once that they have
 * nothing.
 */
#include "platform/services/vendor.h"

#include "platform/core/clock.h"
#include "platform/core/runtime.h"
#include "platform/services/analytics_log.h"
#include "platform/services/house_adverts.h"
#include "platform/storage/json.h"

namespace Engine {
namespace {

// Neither call waits for anything or fails, so callers have to take NoStore as an ordinary
// outcome. The flow given to LaunchFlow is ignored.
class LocalStoreReview final : public IStoreReview {
public:
    Task<StoreReviewFlow> RequestFlow() override { co_return StoreReviewFlow{StoreReviewStatus::NoStore, {}}; }
    Task<StoreReviewStatus> LaunchFlow(StoreReviewFlow) override { co_return StoreReviewStatus::NoStore; }
};

class LocalAdvertisingId final : public IAdvertisingId {
public:
    Task<std::optional<AdvertisingIdentity>> Fetch() override { co_return std::nullopt; }
};

class LocalInstallReferrer final : public IInstallReferrer {
public:
    // The defaults of the struct are the answer: status Unavailable, an empty referrer and both
    // timestamps 0.
    Task<InstallReferrerDetails> Fetch() override { co_return InstallReferrerDetails{}; }
};

/// Appends each event as a line of JSON to a file of the data folder, which survives restarts.
class LocalAttribution final : public IAttribution {
public:
    void Initialize(AttributionSetup given) override {
        if (initialized)
            return;
        initialized = true;
        setup = std::move(given);
    }

    bool IsInitialized() const override { return initialized; }

    // The order is fixed: customize may change the event, the line is made from the result, and
    // posted then sees exactly what was written.
    void Record(std::string name, std::vector<std::pair<std::string, std::string>> parameters) override {
        if (!initialized)
            return;
        AttributionEvent event{std::move(name), std::move(parameters)};
        // Must run before the line is built, which reads both name and parameters from the event:
        // a name changed here is the one logged. The test is needed because calling an empty
        // std::function throws.
        if (setup.customize)
            setup.customize(event);
        Json line = Json::MakeObject();
        line.Set("event", event.name);
        line.Set("time", Time::WallClock().ToUtc().ToIso8601());
        // values refers into line, so the loop below fills the line itself and has to finish
        // before Dump. Values stay text: a parameter level of "3" is written as "3" in quotes, not
        // as a number.
        Json& values = line.Set("parameters", Json::MakeObject());
        for (const auto& [key, value] : event.parameters)
            values.Set(key, value);
        AnalyticsLog::AppendLine(AnalyticsLog::attributionFile, line.Dump());
        if (setup.posted)
            setup.posted(event);
    }

private:
    bool initialized = false;
    AttributionSetup setup;
};

/// Holds the services for the run; each is made when first asked for.
class VendorSystem final : public System {
public:
    // Phases other than Release pass without effect. A getter called after Release would find its
    // slot empty and make a new service.
    void Step(Phase phase) override {
        if (phase == Phase::Release) {
            mediation = nullptr;
            storeReview = nullptr;
            advertisingId = nullptr;
            installReferrer = nullptr;
            attribution = nullptr;
            backend = nullptr;
        }
    }

    static VendorSystem& Get() { return Runtime::Get<VendorSystem>(); }

    // Calls make only for an empty slot. The reference is to what the slot holds now, so a caller
    // that keeps it does not follow a later setter.
    template <class Service>
    static Service& Ensure(Shared<Service>& slot, Shared<Service> (*make)()) {
        if (!slot)
            slot = make();
        return *slot;
    }

    Shared<IAdvertMediation> mediation;
    Shared<IStoreReview> storeReview;
    Shared<IAdvertisingId> advertisingId;
    Shared<IInstallReferrer> installReferrer;
    Shared<IAttribution> attribution;
    Shared<IBackend> backend;
};

} // namespace

// A replaced parameter keeps its place: with a=1, b=2, setting a to 3 gives a=3, b=2. If the name
// occurs twice, only the first is changed, which is also the one that Parameter finds.
void AttributionEvent::SetParameter(std::string key, std::string value) {
    for (auto& [existing, old] : parameters)
        if (existing == key) {
            old = std::move(value);
            return;
        }
    parameters.emplace_back(std::move(key), std::move(value));
}

std::string AttributionEvent::Parameter(std::string_view key) const {
    for (const auto& [existing, value] : parameters)
        if (existing == key)
            return value;
    // An absent parameter and one whose value is empty look the same to the caller.
    return {};
}

IAdvertMediation& Vendor::AdvertMediation() {
    return VendorSystem::Ensure(VendorSystem::Get().mediation, &HouseAdverts::CreateMediation);
}

IStoreReview& Vendor::StoreReview() {
    // The template argument is spelled out because a lambda converts to a function pointer but
    // cannot have Service deduced from it.
    return VendorSystem::Ensure<IStoreReview>(VendorSystem::Get().storeReview,
                                              [] { return Shared<IStoreReview>(MakeShared<LocalStoreReview>()); });
}

IAdvertisingId& Vendor::AdvertisingId() {
    return VendorSystem::Ensure<IAdvertisingId>(
        VendorSystem::Get().advertisingId, [] { return Shared<IAdvertisingId>(MakeShared<LocalAdvertisingId>()); });
}

IInstallReferrer& Vendor::InstallReferrer() {
    return VendorSystem::Ensure<IInstallReferrer>(VendorSystem::Get().installReferrer, [] {
        return Shared<IInstallReferrer>(MakeShared<LocalInstallReferrer>());
    });
}

IAttribution& Vendor::Attribution() {
    return VendorSystem::Ensure<IAttribution>(VendorSystem::Get().attribution,
                                              [] { return Shared<IAttribution>(MakeShared<LocalAttribution>()); });
}

IBackend& Vendor::Backend() {
    return VendorSystem::Ensure(VendorSystem::Get().backend, &Backend::CreateLocal);
}

// As with the other setters, an empty service clears the slot, and the next getter call makes ours
// again.
void Vendor::SetAdvertMediation(Shared<IAdvertMediation> service) {
    VendorSystem::Get().mediation = std::move(service);
}

void Vendor::SetStoreReview(Shared<IStoreReview> service) {
    VendorSystem::Get().storeReview = std::move(service);
}

void Vendor::SetAdvertisingId(Shared<IAdvertisingId> service) {
    VendorSystem::Get().advertisingId = std::move(service);
}

void Vendor::SetInstallReferrer(Shared<IInstallReferrer> service) {
    VendorSystem::Get().installReferrer = std::move(service);
}

void Vendor::SetAttribution(Shared<IAttribution> service) {
    VendorSystem::Get().attribution = std::move(service);
}

void Vendor::SetBackend(Shared<IBackend> service) {
    VendorSystem::Get().backend = std::move(service);
}

} // namespace Engine
