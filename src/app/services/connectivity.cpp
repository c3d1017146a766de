/*
 * Tells the game whether it is online, either by asking the platform whether a network is up or by
 * requesting the configured addresses until one answers with a success status. Both checkers raise
 * OnConnectionStatusChanged, which OnCheckConnection subscribes to when it starts. The probe's
 * last answer, time-out and address list are static, so every user of the probe shares them.
 */
#include "app/services/connectivity.h"

#include "platform/net/http.h"

namespace Tolbarrows::Utils {

const ConnectivitySettings& ConnectivitySettings::Current() {
    if (const Ref<ConnectivitySettings> settings = Project::Settings<ConnectivitySettings>())
        return *settings;
    // Built once and kept, so the returned reference stays valid after the call.
    static const Shared<ConnectivitySettings> none = MakeShared<ConnectivitySettings>();
    return *none;
}

bool NetworkReachable() {
    return Http::Reachable();
}

namespace InternetConnectionCheckerTool {
namespace {
bool cachedResponse = false;
} // namespace

int& TimeOut() {
    static int timeOut = 5000;
    return timeOut;
}

bool CachedResponse() {
    return cachedResponse;
}

List<std::string>& TestUrls() {
    // Copied from the settings on the first call only; later changes to the settings do not reach
    // the probes, while changes through the returned reference do.
    static List<std::string> testUrls = ConnectivitySettings::Current().testUrls;
    return testUrls;
}

Task<bool> CheckIfOnline(std::string address, CancellationToken token) {
    constexpr long firstSuccess = 200;
    constexpr long lastSuccess = 299;
    HttpRequest request;
    request.url = std::move(address);
    request.timeoutSeconds = TimeOut() / 1000.0;
    try {
        const HttpResponse response = co_await Http::Send(std::move(request), std::move(token));
        // Both ends count: 204 is online, 304 and 404 are offline.
        co_return response.status >= firstSuccess&& response.status <= lastSuccess;
    } catch (...) {
        // A time-out, no network, a bad address or the token: offline, and nothing for the caller to handle.
        co_return false;
    }
}

Task<bool> Check(CancellationToken token) {
    // A copy, because the loop suspends at each request and a change to the shared list meanwhile
    // would upset the iteration.
    const List<std::string> addresses = TestUrls();
    for (const std::string& address : addresses)
        if (co_await CheckIfOnline(address, token)) {
            cachedResponse = true;
            co_return true;
        }
    // Reached when no address succeeded, and also when the list is empty.
    cachedResponse = false;
    co_return false;
}

} // namespace InternetConnectionCheckerTool

void OnCheckConnection::Start() {
    if (connectivityChecker)
        connectivityChecker->OnConnectionStatusChanged.Subscribe(this, &OnCheckConnection::DoOnConnectionStatusChanged);
}

/// Asks only whether a network is up, polled in real time. Its routine stops with its object.
class ConnectivityChecker final : public Component, public virtual IConnectivityChecker {
    float checkInterval = 60;
    bool currentConnectionStatus = false;

public:
    COMPONENT(ConnectivityChecker, Component, FIELD(checkInterval));

    bool IsConnectionAvailable() const override { return currentConnectionStatus; }
    bool IsConnectionAvailableInstant() override { return NetworkReachable(); }
    Task<bool> IsConnectionAvailableInstantAsync(CancellationToken) override { co_return NetworkReachable(); }

protected:
    void Awake() override {
        currentConnectionStatus = NetworkReachable();
        StartRoutine(Poll());
    }

private:
    Task<> Poll() {
        co_await Wait::RealSeconds(1);
        // Announced without a comparison, so listeners learn the starting status; later rounds
        // announce only changes.
        OnConnectionStatusChanged(currentConnectionStatus);
        while (true) {
            co_await Wait::RealSeconds(checkInterval);
            const bool status = NetworkReachable();
            if (status != currentConnectionStatus)
                OnConnectionStatusChanged(status);
            currentConnectionStatus = status;
        }
    }
};

/// Probes the internet in a loop from its start: soon again after an offline answer, seldom after an online one.
class NetworkConnectivityChecker final : public Component, public virtual IConnectivityChecker {
    bool automaticCheckStarted = false;
    bool startAutomaticCheckOnStart = true;
    int timeOut = 5000;
    float timeBetweenPositiveChecks = 5;
    float timeBetweenNegativeChecks = 0.5f;
    CancellationSource mycts;

public:
    COMPONENT(NetworkConnectivityChecker, Component, FIELD(startAutomaticCheckOnStart), FIELD(timeOut),
              FIELD(timeBetweenPositiveChecks), FIELD(timeBetweenNegativeChecks));

    bool IsConnectionAvailable() const override {
        // The first question starts the loop if nothing has yet, which changes the object and so
        // needs the cast in a const method. The answer is the shared one, false until a probe has
        // succeeded.
        if (!automaticCheckStarted)
            Detach(const_cast<NetworkConnectivityChecker*>(this)->StartAutomaticCheck(mycts.Token()));
        return InternetConnectionCheckerTool::CachedResponse();
    }

    bool IsConnectionAvailableInstant() override {
        // The probe cannot block the main thread without a network layer to wait on: it answers within the call.
        const Task<bool> check = IsConnectionAvailableInstantAsync({});
        return check.IsCompleted() ? check.Result() : InternetConnectionCheckerTool::CachedResponse();
    }

    Task<bool> IsConnectionAvailableInstantAsync(CancellationToken token) override {
        // Taken before the probe overwrites the shared answer; only a difference is announced.
        const bool before = InternetConnectionCheckerTool::CachedResponse();
        const bool online = co_await InternetConnectionCheckerTool::Check(token);
        if (InternetConnectionCheckerTool::CachedResponse() != before)
            OnConnectionStatusChanged(InternetConnectionCheckerTool::CachedResponse());
        co_return online;
    }

    Task<> StartAutomaticCheck(CancellationToken token) {
        if (automaticCheckStarted)
            co_return;
        // Raised before the first suspension, so that a second call during the probe returns
        // instead of running another loop.
        automaticCheckStarted = true;
        co_await InternetConnectionCheckerTool::Check(token);
        OnConnectionStatusChanged(InternetConnectionCheckerTool::CachedResponse());
        while (true) {
            const bool before = InternetConnectionCheckerTool::CachedResponse();
            // With the defaults, 5 seconds after an online answer and 0.5 after an offline one.
            const double pause = before ? timeBetweenPositiveChecks : timeBetweenNegativeChecks;
            try {
                co_await Wait::RealSeconds(pause, token);
            } catch (const OperationCancelled&) {
                // Cancellation surfaces at this wait, since the probe turns a cancelled request
                // into an offline answer. Clearing the flag keeps the guard above from refusing a
                // later start.
                automaticCheckStarted = false;
                throw;
            }
            co_await InternetConnectionCheckerTool::Check(token);
            if (InternetConnectionCheckerTool::CachedResponse() != before)
                OnConnectionStatusChanged(InternetConnectionCheckerTool::CachedResponse());
        }
    }

protected:
    void Start() override {
        // Set before the loop starts, because each request reads the shared time-out when it is
        // built.
        InternetConnectionCheckerTool::TimeOut() = timeOut;
        mycts = CancellationSource();
        if (startAutomaticCheckOnStart)
            Detach(StartAutomaticCheck(mycts.Token()));
    }

    void OnDestroy() override {
        // The loop is detached, so it is ended through its token.
        if (!mycts.IsCancelled())
            mycts.Cancel();
    }
};

} // namespace Tolbarrows::Utils
