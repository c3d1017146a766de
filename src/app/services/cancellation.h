#pragma once

#include "app/api/cancellation.h"
#include "app/api/factory.h"

#include <optional>

namespace Tolbarrows::Utils {

/// The application's token, one per container. A cancelled source is never reused: the next `GetToken` makes a new one,
/// while the tokens handed out before stay cancelled.
class MainCancellationTokenProvider final : public Service, public virtual ICancellationTokenProvider {
public:
    DESCRIBE(Service);

    void CancelToken() override;
    CancellationToken GetToken() override;

private:
    std::optional<CancellationSource> cts;
    CancellationToken ct;
};

/// Copies through the container that bound it, so that every component of the copy has its services when it wakes.
class FactoryDI final : public Service, public virtual ITolbarrowsFactory {
public:
    DESCRIBE(Service, SERVICE(diContainer));

    Ref<SceneObject> InstantiatePrefab(Ref<SceneObject> original) override;
    Ref<SceneObject> InstantiatePrefab(Ref<SceneObject> original, Ref<Transform> parent) override;

private:
    Ref<Container> diContainer;
};

} // namespace Tolbarrows::Utils
