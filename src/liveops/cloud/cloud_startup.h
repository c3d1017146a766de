#pragma once

#include "liveops/api/cloud.h"

namespace Tolbarrows::Data::Cloud {

/// Starts the backend 200 ms of real time after it starts, then signs in, and raises exactly one of its events.
/// There is no retry and no time-out: a backend that never answers leaves start-up waiting.
class CloudInitializerBase : public Component, public virtual ICloudInitializer {
public:
    COMPONENT(CloudInitializerBase, Component, SERVICE(authenticator), SERVICE(qLogger));

    bool UpdateCloudOnExit() const override { return updateCloudOnExit; }
    void SetUpdateCloudOnExit(bool value) override { updateCloudOnExit = value; }
    bool CheckingDependencies() const { return checkingDependencies; }

protected:
    static constexpr double startDelaySeconds = 0.2;

    bool updateCloudOnExit = false;
    bool checkingDependencies = false;
    Ref<ICloudAuthenticator> authenticator;
    Ref<IQLogger> qLogger;

    void Awake() override;
    void Start() override;
    virtual Task<bool> InitializeSDK() = 0;

private:
    Task<> StartUp();
};

/// The sign-in's events and flow; a subclass signs in with its backend.
class CloudAuthenticatorBase : public Component, public virtual ICloudAuthenticator {
public:
    COMPONENT(CloudAuthenticatorBase, Component, SERVICE(qLogger));

    bool Authenticated() const override { return authenticated; }
    Task<bool> Authenticate() override;
    Task<> SignOut() override;

protected:
    /// Never cleared, not even by a sign-out.
    bool authenticated = false;
    Ref<IQLogger> qLogger;

    virtual Task<bool> AuthenticateSDK() = 0;
    virtual Task<> SignOutSDK() = 0;
};

/// The subscription to the cloud success event, which runs `CloudInitialized` once per raise. One made after the
/// event never runs.
class OnCloudInitialized : public Component {
public:
    COMPONENT(OnCloudInitialized, Component, SERVICE(cloudInitializer));

protected:
    Ref<ICloudInitializer> cloudInitializer;

    void Awake() override;
    virtual void CloudInitialized() = 0;
};

} // namespace Tolbarrows::Data::Cloud
