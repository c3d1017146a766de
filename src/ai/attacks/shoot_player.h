#pragma once

#include "ai/abilities/sight.h"
#include "ai/abilities/walker.h"
#include "ai/damage/killable.h"
#include "interaction/weapons/projectiles.h"
#include "platform/animation/animator.h"

namespace Tolbarrows::Game::IA::Enemy {

/// A reaction that aims at the sight's current target and holds the shooting pose until one shot is fired, the target
/// is lost or one of the two dies; the clip's event fires the weapon. Nothing may stand between the eye and the target,
/// up to 20 m. An empty or dropped weapon only pauses. A run asked for while one is on completes at once.
class ShootPlayerManager final : public EnemyReactionManager {
    Ref<Interaction::Weapons::EnemyWeapon> enemyWeapon;
    Ref<::Engine::Animator> animator;
    Ref<AnimationClip> prepareToShootClip;
    Ref<AnimationClip> stopShootingClip;
    std::string animParameterToShoot;
    Ref<Abilities::SeeMultiTargetAbility> seeTargetAbility;
    Ref<Abilities::FaceToTargetRotationModifier> faceToTarget;
    Ref<KillableEnemy> killableEnemy;
    LayerMask layerToCheckCanShoot;
    Ref<ITimeAdapter> timeAdapter;
    Ref<IPlayer> player;
    bool shooting = false;

public:
    COMPONENT(ShootPlayerManager, EnemyReactionManager, FIELD(enemyWeapon), FIELD(animator), FIELD(prepareToShootClip),
              FIELD(stopShootingClip), FIELD(animParameterToShoot), FIELD(seeTargetAbility), FIELD(faceToTarget),
              FIELD(killableEnemy), FIELD(layerToCheckCanShoot), SERVICE(timeAdapter), SERVICE(player));

    Task<> ManageEnemyReaction(CancellationToken token) override;
    bool Shooting() const { return shooting; }

private:
    bool WayIsClear() const;
    bool BothAlive() const;
};

} // namespace Tolbarrows::Game::IA::Enemy
