#pragma once

#include "ai/api/abilities.h"
#include "interaction/api/interactable.h"

namespace Tolbarrows::Game::Interaction {
class IOpenClose;
}

namespace Tolbarrows::Game::IA::Enemy {

/// An interactable that an enemy can operate, such as a door. An enemy's use raises `OnInteractByEnemy` first and then
/// runs the ordinary interaction.
class IInteractableByEnemy : public virtual IInteractable {
public:
    Event<> OnInteractByEnemy;

    virtual Task<> InteractByEnemy(Vector3 normalVectorInteraction, CancellationToken token) = 0;
    /// The marked spot nearest to the enemy from which it can use the object.
    virtual Vector3 GetClosestPositionToInteract(Ref<IEnemyWalker> enemyWalker) = 0;
};

/// Finds doors and interactables in an enemy's way.
class IEnemyInteractableDetector : public virtual IAbility {
public:
    /// The interactable, the surface normal that was hit, and whether it is a door that is open.
    Event<Ref<IInteractableByEnemy>, Vector3, bool> OnInteractionDetected;
};

/// Performs an enemy's interaction.
class IEnemyInteractor : public virtual Object {
public:
    virtual bool Interacting() const = 0;
    virtual Task<> Interact(Ref<IInteractableByEnemy> interactable, Vector3 interactNormal,
                            CancellationToken token) = 0;
};

/// An enemy that can be shut in or called to a place.
class IEnclosableEnemy : public virtual Object {
public:
    virtual void Enclose() = 0;
    virtual void CallToPosition(Vector3 goToPosition) = 0;
};

/// The volume of a door that counts the enemies crossing it.
class IEnemyDoorTrigger : public virtual Object {
public:
    /// Forgets the enemies crossing; called at the start of each life.
    virtual void Init() = 0;
    virtual Ref<IOpenClose> Door() const = 0;
    virtual Ref<IInteractableByEnemy> Interactable() const = 0;
    virtual bool IsSomeoneCrossing() const = 0;
};

} // namespace Tolbarrows::Game::IA::Enemy
