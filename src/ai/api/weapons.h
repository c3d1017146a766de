#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::IA::Enemy {

/// A weapon an enemy holds in its hands and loses when its body goes limp.
class IEnemyDroppableWeapon : public virtual Object {
public:
    Event<> OnReleaseWeapon;
    Event<> OnTakeWeapon;

    virtual void ReleaseWeapon() = 0;
    virtual void TakeWeapon() = 0;
    virtual Ref<SceneObject> WeaponGraphics() const = 0;
    virtual void SetWeaponGraphics(Ref<SceneObject> graphics) = 0;
};

} // namespace Tolbarrows::Game::IA::Enemy
