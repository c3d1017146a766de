#pragma once

#include "platform/core/date_time.h"
#include "platform/core/enum.h"
#include "platform/core/task.h"
#include "platform/scene/asset.h"
#include "platform/services/analytics_log.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

/// Our own mobile backend's settings, among the project's settings.
class BackendSettings final : public Asset {
public:
    DATA_ASSET(BackendSettings, Asset, FIELD(remoteConfigUrl), FIELD(requestTimeoutSeconds),
               FIELD(signInTimeoutSeconds));

    /// Where remote values are fetched from: an https address, or http on 127.0.0.1. Empty reads the files.
    std::string remoteConfigUrl;
    double requestTimeoutSeconds = 5;
    /// Real seconds after which an unanswered sign-in ends faulted.
    double signInTimeoutSeconds = 10;
};

ENUM(BackendDependencyStatus, Available, UnavailableOther);
ENUM(BackendTaskStatus, Completed, Cancelled, Faulted);
ENUM(RemoteFetchStatus, NoFetchYet, Success, Failure);
/// What tests make the backend do in place of the normal.
ENUM(BackendBehaviour, Normal, DependenciesMissing, SignInCancelled, SignInFaulted, SignInSlow, StoreFails);

/// How an anonymous sign-in ended; a completed one carries the user.
struct BackendSignIn {
    BackendTaskStatus status = BackendTaskStatus::Faulted;
    std::string error;
    std::vector<std::string> innerErrors;
    std::string userId;
};

/// A remote value, readable as each of the backend's kinds. Numbers that do not parse read as 0.
struct RemoteValue {
    std::string text;

    double AsDouble() const;
    std::int64_t AsLong() const;
};

struct RemoteFetchInfo {
    RemoteFetchStatus status = RemoteFetchStatus::NoFetchYet;
    DateTime time;
};

/// The mobile backend: dependency check, anonymous sign-in, crash switches, analytics, remote values and the cloud
/// store. Every asynchronous answer comes on the main thread, a frame after the call at the earliest.
class IBackend : public virtual Object {
public:
    virtual Task<BackendDependencyStatus> CheckAndFixDependencies() = 0;
    virtual void SetLogLevel(int level) = 0;
    virtual int LogLevel() const = 0;

    virtual Task<BackendSignIn> SignInAnonymously() = 0;
    /// Empty while nobody is signed in.
    virtual std::optional<std::string> CurrentUserId() const = 0;
    virtual void SignOut() = 0;

    virtual void SetCrashCollection(bool enabled) = 0;
    virtual void SetReportUncaughtAsFatal(bool enabled) = 0;
    virtual bool CrashCollection() const = 0;
    virtual bool ReportUncaughtAsFatal() const = 0;

    /// On until switched off; while off, events are dropped.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual bool AnalyticsCollectionEnabled() const = 0;
    /// Ours appends it to "analytics.jsonl" in the data folder, with the parameters in the order given.
    virtual void LogAnalyticsEvent(std::string name, std::vector<AnalyticsParameter> parameters = {}) = 0;

    virtual Task<> SetRemoteDefaults(std::vector<std::pair<std::string, std::string>> defaults) = 0;
    /// Never fails: a failed fetch keeps nothing, warns, and shows in `LastFetch`.
    virtual Task<> FetchRemote(double cacheAgeSeconds) = 0;
    virtual RemoteFetchInfo LastFetch() const = 0;
    virtual Task<bool> ActivateRemote() = 0;
    /// The defaults with the activated values over them.
    virtual std::map<std::string, RemoteValue> RemoteValues() const = 0;

    /// A record of the cloud store. Names other than letters, digits, "-" and "_" fail.
    virtual Task<bool> StoreRecord(std::string name, std::string json) = 0;
    /// True when the record is gone, also when there was none.
    virtual Task<bool> EraseRecord(std::string name) = 0;
};

namespace Backend {

/// Ours, which keeps everything in the data folder.
Shared<IBackend> CreateLocal();
/// Where ours keeps a record.
std::filesystem::path RecordPath(std::string_view name);
bool IsValidRecordName(std::string_view name);

BackendSettings& Settings();
void SetBehaviour(BackendBehaviour behaviour);
BackendBehaviour Behaviour();

} // namespace Backend

} // namespace Engine
