#pragma once

#include "prelude.h"

namespace Tolbarrows::Marketing {

/// The game-community service. There is none on this platform: ours only records that it was started, and whether
/// with keys, and writes one line that never holds them. It sends nothing anywhere.
class ICommunityService : public virtual Object {
public:
    virtual void Start(const std::string& appKey, const std::string& appSecret) = 0;
    virtual void CommonInitialization() = 0;

    virtual int Starts() const = 0;
    virtual int Initializations() const = 0;
    /// Whether the last start had both a key and a secret.
    virtual bool StartedWithKeys() const = 0;
};

/// The service that the game reaches, ours unless replaced.
ICommunityService& Community();
/// For a test's double; takes effect for later calls.
void SetCommunity(Shared<ICommunityService> service);

/// The service's own start component: a game's starter derives from it and starts the service when it wakes.
class CommunityStartComponent : public Component {
public:
    COMPONENT(CommunityStartComponent, Component);

protected:
    void StartService(const std::string& appKey, const std::string& appSecret) { Community().Start(appKey, appSecret); }
    void CommonInitialization() { Community().CommonInitialization(); }
};

} // namespace Tolbarrows::Marketing
