#pragma once

#include "prelude.h"

namespace Engine {
struct Collision;
}

namespace Tolbarrows::Game::Interaction {

/// The contact gate of a physical object.
class ICollisionable : public virtual Object {
public:
    Event<Collision> OnCollision;

    /// Of the rigid body on its object, when there is one.
    virtual void SetKinematic(bool isKinematic) = 0;
};

/// One reaction to a contact that passed the gate.
class IOnCollision : public virtual Object {
public:
    virtual void DoOnCollision(const Collision& collision) = 0;
};

/// One row of a table of sounds by the tag of the object that was struck.
struct SoundNameByTag {
    std::string tag;
    std::string soundName;

    RECORD(FIELD(tag), FIELD(soundName));
};

/// The base of collision reactions.
class OnCollision : public Component, public virtual IOnCollision {
public:
    COMPONENT(OnCollision, Component);
};

} // namespace Tolbarrows::Game::Interaction

namespace Tolbarrows::Game::Interaction::Collectables {

class Collectable;
struct CollectableSpawnData;

/// The templates of the level's pickups by name.
class ICollectablesFactory : public virtual Object {
public:
    virtual List<Ref<Collectable>> Populate(List<CollectableSpawnData> spawnData) = 0;
    /// Exact, case-sensitive; empty when no template has that name.
    virtual Ref<SceneObject> GetCollectable(std::string name) = 0;
};

} // namespace Tolbarrows::Game::Interaction::Collectables
