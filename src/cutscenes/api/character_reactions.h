#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Interaction {
class Interactable;
}

namespace Tolbarrows::Game::Character {

/// One short scripted act of a character, played in a chain: an animation, a use of an object, a move to a spot.
class ICharacterReaction : public virtual Object {
public:
    virtual Task<> React(CancellationToken token) = 0;
};

/// Holds the object that a character's next interaction uses. The level's volumes hand it over as a tagged collider
/// comes in and take it back as it goes; `RemoveInteractable` clears it only while it is still that object.
class IPendingInteractableByInteractable : public virtual Object {
public:
    virtual void AddInteractable(Ref<Interaction::Interactable> interactable) = 0;
    virtual void RemoveInteractable(Ref<Interaction::Interactable> interactable) = 0;
};

/// Holds the object that a character's interaction reaction uses; it stays pending after each use.
class IPendingInteractableOfReaction : public virtual Object {
public:
    virtual void AddInteractable(Ref<Interaction::Interactable> interactable) = 0;
    /// Clears whatever is pending.
    virtual void RemoveInteractable() = 0;
};

/// Lets a character play its chain of reactions, or keeps it from doing so.
class IReactionSwitch : public virtual Object {
public:
    virtual void EnableReact() = 0;
    virtual void DisableReact() = 0;
};

} // namespace Tolbarrows::Game::Character
