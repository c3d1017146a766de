#pragma once

#include "prelude.h"

namespace Tolbarrows::Data::Cloud::RemoteConfig {

class FetchIntParameterOnCloudRemoteConfigInitialized;

/// Acts once on an int value of remote configuration: the fetch component on its own object names the parameter and
/// raises its event only when the parameter is present.
class DoOnFetchIntParameterOnCloudRemoteConfig : public Component {
protected:
    Ref<FetchIntParameterOnCloudRemoteConfigInitialized> intRemoteConfigListener;

    void Awake() override;
    void OnDestroy() override;

    virtual void DOOnFetchIntParameter(int value) = 0;

public:
    COMPONENT(DoOnFetchIntParameterOnCloudRemoteConfig, Component);
};

} // namespace Tolbarrows::Data::Cloud::RemoteConfig
