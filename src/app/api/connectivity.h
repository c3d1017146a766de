#pragma once

#include "prelude.h"

namespace Tolbarrows::Utils {

/// Whether the network can be reached. `IsConnectionAvailable` is the last known answer and costs nothing; the instant
/// forms ask now.
class IConnectivityChecker : public virtual Object {
public:
    Event<bool> OnConnectionStatusChanged;

    virtual bool IsConnectionAvailable() const = 0;
    virtual bool IsConnectionAvailableInstant() = 0;
    virtual Task<bool> IsConnectionAvailableInstantAsync(CancellationToken token) = 0;
};

} // namespace Tolbarrows::Utils
