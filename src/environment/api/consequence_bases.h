#pragma once

#include "ai/api/damage.h"
#include "environment/api/counters.h"

namespace Tolbarrows::Game::Environment {

/// Reacts to each count of the counter on its own object.
class OnCounterCountsConsequence : public Component {
protected:
    Ref<ICounter> counter;

    void Start() override;
    void OnDestroy() override;

    virtual void DoOnCount(int count) = 0;

public:
    COMPONENT(OnCounterCountsConsequence, Component);
};

/// Reacts when the electrocutable on its own object is shocked; without one it subscribes nothing.
class OnElectrocuted : public Component {
protected:
    Ref<IElectrocutable> electrocutable;

    void Start() override;
    void OnDestroy() override;

    virtual void DoOnElectrocuted() = 0;

public:
    COMPONENT(OnElectrocuted, Component);
};

/// Reacts to the shock and to the recovery. Its object must carry an electrocutable.
class OnElectrocutedAndRestored : public Component {
protected:
    Ref<IElectrocutable> electrocutable;

    void Start() override;
    void OnDestroy() override;

    virtual void DoOnElectrocuted() = 0;
    virtual void DoOnRestoredAfterElectrocuted() = 0;

public:
    COMPONENT(OnElectrocutedAndRestored, Component);
};

/// Reacts when the projectile target on its own object is hit; without one it subscribes nothing.
class OnHittedByProjectil : public Component {
protected:
    Ref<IHittableByProjectil> hittableByProjectil;

    void Start() override;
    void OnDestroy() override;

    virtual void DoOnHittedByProjectil() = 0;

public:
    COMPONENT(OnHittedByProjectil, Component);
};

/// Reacts to the hit and to the recovery. Its object must carry a projectile target.
class OnHittedByProjectilAndRestored : public Component {
protected:
    Ref<IHittableByProjectil> hittableByProjectil;

    void Start() override;
    void OnDestroy() override;

    virtual void DoOnHittedByProjectil() = 0;
    virtual void DoOnRestoredByHittedByProjectil() = 0;

public:
    COMPONENT(OnHittedByProjectilAndRestored, Component);
};

} // namespace Tolbarrows::Game::Environment
