#pragma once

#include "ai/api/targets.h"
#include "platform/physics/collider.h"

namespace Tolbarrows::Game::IA::Enemy {

/// The collider that sight rays must meet and the point they aim at.
struct TargetColliderCheckPosition {
    Ref<::Engine::Collider> Collider;
    Ref<::Engine::Transform> CheckPosition;

    RECORD(FIELD(Collider), FIELD(CheckPosition));
};

/// The component base of targets. It answers true to `CanBeCatched` and does nothing when caught or hit.
class TargetBehaviour : public Component, public virtual ITarget {
protected:
    Ref<::Engine::Transform> feetPos;
    TargetColliderCheckPosition targetCollidersCheckPositionFree;

public:
    COMPONENT(TargetBehaviour, Component, FIELD(feetPos), FIELD(targetCollidersCheckPositionFree));

    bool IsVisible() const override;
    void SetIsVisible(bool visible) override;
    bool Alive() const override;
    virtual void SetAlive(bool alive);
    int MaskedToEnemiesWithLevel() const override;
    void SetMaskedToEnemiesWithLevel(int level) override;
    bool CanBeCatched(Ref<::Engine::Transform> feet, Ref<::Engine::Transform> eyes, Ref<::Engine::Transform> catcher,
                      LayerMask layersToCheck) override;
    void OnCatch(Ref<::Engine::Transform> attachTo) override;
    void OnHit() override;
    void FinishCatch() override;
    Ref<::Engine::Transform> CheckPosition() const override;
    Ref<::Engine::Transform> FeetPosition() const override;
    Ref<::Engine::Collider> Collider() const override;

private:
    bool isVisible = true;
    int maskedToEnemiesWithLevel = 0;
    bool alive = false;
};

} // namespace Tolbarrows::Game::IA::Enemy
