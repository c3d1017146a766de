#pragma once

#include "liveops/api/remote_config.h"

namespace Tolbarrows::Data::Cloud::RemoteConfig {

/// Raises `OnFetchAndActivateSuccessfulEvent` when its backend step reports success, also after a failed fetch.
class CloudRemoteConfigInitializerBase : public Component, public virtual ICloudRemoteConfigInitializer {
public:
    COMPONENT(CloudRemoteConfigInitializerBase, Component);

    Task<bool> Initialize() override;

protected:
    virtual Task<bool> InitializeSDK() = 0;
};

/// Reads remote values; a subclass reads its backend.
class CloudRemoteConfigLoaderBase : public Component, public virtual ICloudRemoteConfigLoader {
public:
    COMPONENT(CloudRemoteConfigLoaderBase, Component);
};

/// Reads its value once, when remote configuration is ready. One made after that never reads.
class OnCloudRemoteConfigInitialized : public Component {
public:
    COMPONENT(OnCloudRemoteConfigInitialized, Component, SERVICE(cloudRemoteConfig));

protected:
    Ref<ICloudRemoteConfigInitializer> cloudRemoteConfig;

    void Awake() override;
    virtual void DOOnCloudRemoteConfigInitialized() = 0;
};

/// Raises its event with the value of `parameterName` when it is present and parses.
template <class T>
class FetchParameterOnCloudRemoteConfigInitialized : public OnCloudRemoteConfigInitialized {
public:
    DESCRIBE(OnCloudRemoteConfigInitialized, SERVICE(cloudRemoteConfigLoader), FIELD(parameterName));

    Event<T> OnFetchParameterEvent;

    const std::string& ParameterName() const { return parameterName; }

protected:
    Ref<ICloudRemoteConfigLoader> cloudRemoteConfigLoader;
    std::string parameterName;

    void DOOnCloudRemoteConfigInitialized() override;
};

/// Raises its event only when both values are present and parse.
template <class T1, class T2>
class FetchMultipleParameterOnCloudRemoteConfigInitialized : public OnCloudRemoteConfigInitialized {
public:
    DESCRIBE(OnCloudRemoteConfigInitialized, SERVICE(cloudRemoteConfigLoader), FIELD(parameterName1),
             FIELD(parameterName2));

    Event<T1, T2> OnFetchParameterEvents;

protected:
    Ref<ICloudRemoteConfigLoader> cloudRemoteConfigLoader;
    std::string parameterName1;
    std::string parameterName2;

    void DOOnCloudRemoteConfigInitialized() override;
};

class FetchBoolParameterOnCloudRemoteConfigInitialized final
    : public FetchParameterOnCloudRemoteConfigInitialized<bool> {
public:
    COMPONENT(FetchBoolParameterOnCloudRemoteConfigInitialized, FetchParameterOnCloudRemoteConfigInitialized<bool>);
};

class FetchIntParameterOnCloudRemoteConfigInitialized final : public FetchParameterOnCloudRemoteConfigInitialized<int> {
public:
    COMPONENT(FetchIntParameterOnCloudRemoteConfigInitialized, FetchParameterOnCloudRemoteConfigInitialized<int>);
};

class FetchStringParameterOnCloudRemoteConfigInitialized final
    : public FetchParameterOnCloudRemoteConfigInitialized<std::string> {
public:
    COMPONENT(FetchStringParameterOnCloudRemoteConfigInitialized,
              FetchParameterOnCloudRemoteConfigInitialized<std::string>);
};

using FetchMultipleStringParameters = FetchMultipleParameterOnCloudRemoteConfigInitialized<std::string, std::string>;

class FetchMultipleStringParameterOnCloudRemoteConfigInitialized final : public FetchMultipleStringParameters {
public:
    COMPONENT(FetchMultipleStringParameterOnCloudRemoteConfigInitialized, FetchMultipleStringParameters);
};

/// Acts once on a bool value of the fetch component on its own object; without one it stays inert.
class DoOnFetchBoolParameterOnCloudRemoteConfig : public Component {
public:
    COMPONENT(DoOnFetchBoolParameterOnCloudRemoteConfig, Component);

protected:
    Ref<FetchBoolParameterOnCloudRemoteConfigInitialized> boolRemoteConfigListener;

    void Awake() override;
    virtual void DOOnFetchBoolParameter(bool value) = 0;
};

class DoOnFetchStringParameterOnCloudRemoteConfig : public Component {
public:
    COMPONENT(DoOnFetchStringParameterOnCloudRemoteConfig, Component);

protected:
    Ref<FetchStringParameterOnCloudRemoteConfigInitialized> stringRemoteConfigListener;

    void Awake() override;
    virtual void DOOnFetchStringParameter(std::string value) = 0;
};

class DoOnFetchMultipleStringParameterOnCloudRemoteConfig : public Component {
public:
    COMPONENT(DoOnFetchMultipleStringParameterOnCloudRemoteConfig, Component);

protected:
    Ref<FetchMultipleStringParameterOnCloudRemoteConfigInitialized> stringRemoteConfigListener;

    void Awake() override;
    virtual void DOOnFetchMultipleStringParameter(std::string value1, std::string value2) = 0;
};

} // namespace Tolbarrows::Data::Cloud::RemoteConfig
