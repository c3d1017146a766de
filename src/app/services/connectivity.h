#pragma once

#include "app/api/connectivity.h"

namespace Tolbarrows::Utils {

/// Where the probes and the time service are: deployment settings, listed among the project's settings. They ship
/// empty, and without addresses every probe answers offline.
class ConnectivitySettings final : public Asset {
public:
    DATA_ASSET(ConnectivitySettings, Asset, FIELD(testUrls), FIELD(timeServiceUrl));

    /// Tried in order: a plain-HTTP connectivity-test file, then an HTTPS start page.
    List<std::string> testUrls;
    /// Answers the current UTC time as text.
    std::string timeServiceUrl;

    /// The project's, or the empty settings when it lists none.
    static const ConnectivitySettings& Current();
};

/// Whether any network interface is up, asked of the engine without sending anything.
bool NetworkReachable();

/// The internet probe, whose last answer all checkers share. A failed request is an offline answer, never an error.
namespace InternetConnectionCheckerTool {

/// Milliseconds a request may take.
int& TimeOut();
bool CachedResponse();
List<std::string>& TestUrls();

/// True for a success status.
Task<bool> CheckIfOnline(std::string address, CancellationToken token);
/// The addresses in order until one answers; the answer is also cached.
Task<bool> Check(CancellationToken token);

} // namespace InternetConnectionCheckerTool

/// Reacts to each announced change of connectivity.
class OnCheckConnection : public Component {
protected:
    Ref<IConnectivityChecker> connectivityChecker;

    void Start() override;
    virtual void DoOnConnectionStatusChanged(bool status) = 0;

public:
    COMPONENT(OnCheckConnection, Component, OPTIONAL_SERVICE(connectivityChecker));
};

} // namespace Tolbarrows::Utils
