#pragma once

#include "ai/abilities/walker.h"
#include "ai/api/animator_ability.h"
#include "ai/api/brain.h"
#include "app/api/cancellation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace Tolbarrows::Game::IA::Enemy {

/// A tagged enemy that walks in glides to the volume's placement and plays the first reaction it carries; the parts
/// are those of the entering collider's object. Without a reaction manager it only glides.
class EnemyReactionAtTransformGettingComponentsOnTagTriggerEnter final : public Component,
                                                                         public virtual ITriggerListener {
    std::string enemyTag;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(EnemyReactionAtTransformGettingComponentsOnTagTriggerEnter, Component, FIELD(enemyTag),
              SERVICE(ctProvider));

    void OnTriggerEnter(Collider& other) override;

private:
    Task<> React(Ref<SceneObject> enemy);
};

/// A tagged collider that walks in sends the designer's enemy to the volume's placement, where it plays the given
/// reaction; without a reaction manager it only glides.
class EnemyReactionAtTransformOnTagTriggerEnter final : public Component, public virtual ITriggerListener {
    std::string enemyTag;
    Ref<Abilities::EnemyAnimatorAbility> enemyAnimatorAbility;
    Ref<EnemyReactionManager> reactionManager;
    Ref<Abilities::EnemyWalkerNavigation> enemyWalker;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(EnemyReactionAtTransformOnTagTriggerEnter, Component, FIELD(enemyTag), FIELD(enemyAnimatorAbility),
              FIELD(reactionManager), FIELD(enemyWalker), SERVICE(ctProvider));

    void OnTriggerEnter(Collider& other) override;

private:
    Task<> React();
};

/// A tagged collider that walks in makes the designer's enemy play the given reaction where it is.
class EnemyReactionOnTagTriggerEnter final : public Component, public virtual ITriggerListener {
    std::string enemyTag;
    Ref<Abilities::EnemyAnimatorAbility> enemyAnimatorAbility;
    Ref<EnemyReactionManager> reactionManager;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(EnemyReactionOnTagTriggerEnter, Component, FIELD(enemyTag), FIELD(enemyAnimatorAbility),
              FIELD(reactionManager), SERVICE(ctProvider));

    void OnTriggerEnter(Collider& other) override;
};

/// A tagged collider that walks in makes the designer's enemy glide to the volume's placement.
class EnemyMoveToTransformSmoothOnTagTriggerEnter final : public Component, public virtual ITriggerListener {
    std::string enemyTag;
    Ref<Abilities::EnemyWalkerNavigation> enemyWalker;

public:
    COMPONENT(EnemyMoveToTransformSmoothOnTagTriggerEnter, Component, FIELD(enemyTag), FIELD(enemyWalker));

    void OnTriggerEnter(Collider& other) override;
};

/// A tagged collider that walks in sends the designer's enemy walking to a place.
class SetEnemyWalkerDestinationOnTagTriggerEnter final : public Component, public virtual ITriggerListener {
    std::string enemyTag;
    Ref<Abilities::EnemyWalkerNavigation> enemyWalker;
    Ref<::Engine::Transform> newDestinationTransform;

public:
    COMPONENT(SetEnemyWalkerDestinationOnTagTriggerEnter, Component, FIELD(enemyTag), FIELD(enemyWalker),
              FIELD(newDestinationTransform));

    void OnTriggerEnter(Collider& other) override;
};

/// Hands a character that walks in the place its behaviour goes to next, such as a cover to dart to.
class EnemySetNewDestinationOnTriggerEnter final : public Component, public virtual ITriggerListener {
    Ref<::Engine::Transform> nextDestination;

public:
    COMPONENT(EnemySetNewDestinationOnTriggerEnter, Component, FIELD(nextDestination));

    void OnTriggerEnter(Collider& other) override;
};

/// Switches an object when a tagged enemy, its brain on the entering collider's object, walks in.
class ActiveObjectOnEnemyTriggerEnter final : public Component, public virtual ITriggerListener {
    std::string enemyTag;
    Ref<SceneObject> objectToActive;
    bool setEnabledState = true;

public:
    COMPONENT(ActiveObjectOnEnemyTriggerEnter, Component, FIELD(enemyTag), FIELD(objectToActive),
              FIELD(setEnabledState));

    void OnTriggerEnter(Collider& other) override;
};

/// Switches a collider when a tagged collider walks in.
class EnableColliderOnTagTriggerEnter final : public Component, public virtual ITriggerListener {
    std::string tagToCheck;
    Ref<Collider> colliderToEnable;
    bool setEnabledState = true;

public:
    COMPONENT(EnableColliderOnTagTriggerEnter, Component, FIELD(tagToCheck), FIELD(colliderToEnable),
              FIELD(setEnabledState));

    void OnTriggerEnter(Collider& other) override;
};

/// Blinds an enemy that walks in: it loses the player and goes back to its patrol.
class EnemyBlindOnTriggerEnter final : public Component, public virtual ITriggerListener {
public:
    COMPONENT(EnemyBlindOnTriggerEnter, Component);

    void OnTriggerEnter(Collider& other) override;
};

/// Shuts in an enemy that walks in, when it can be shut in.
class EnemyEncloserOnTriggerEnter final : public Component, public virtual ITriggerListener {
public:
    COMPONENT(EnemyEncloserOnTriggerEnter, Component);

    void OnTriggerEnter(Collider& other) override;
};

/// Moves the start place of an enemy that walks in: its next start by its state position begins there.
class ChangeTransformWhereBeginOnTriggerEnter final : public Component, public virtual ITriggerListener {
    Ref<::Engine::Transform> newBeginInTransform;

public:
    COMPONENT(ChangeTransformWhereBeginOnTriggerEnter, Component, FIELD(newBeginInTransform));

    void OnTriggerEnter(Collider& other) override;
};

/// Sets how well targets are hidden from a tagged enemy that walks in.
class ChangeTargetMaskerValueOnTriggerEnter final : public Component, public virtual ITriggerListener {
    int newMaskerValue = 0;
    std::string checkTag;

public:
    COMPONENT(ChangeTargetMaskerValueOnTriggerEnter, Component, FIELD(newMaskerValue), FIELD(checkTag));

    void OnTriggerEnter(Collider& other) override;
};

/// When the enemy beside it sees the player, sends a group of enemies to a place, all but those already in its
/// location. Every sighting report repeats the order.
class MoveEnemyToPositionOnSeePlayer final : public Component {
    List<Ref<SceneObject>> enemiesToMove;
    Ref<::Engine::Transform> transformWhereMove;
    IA::Location locationWhereMove = IA::Location::Initial;

public:
    COMPONENT(MoveEnemyToPositionOnSeePlayer, Component, FIELD(enemiesToMove), FIELD(transformWhereMove),
              FIELD(locationWhereMove));

protected:
    void Awake() override;

private:
    void SendEnemies();
    Ref<IEnemySeeTarget> enemySeeTarget;
};

} // namespace Tolbarrows::Game::IA::Enemy
