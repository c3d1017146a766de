#pragma once

#include "interaction/api/collisions.h"
#include "platform/physics/rigidbody.h"

namespace Tolbarrows::Game::Interaction {

/// The contact gate of a physical object: silent until `fireEventsEnabled` is on, and only for contacts at or above
/// its minimum speed. It needs a rigid body on its own object.
class Collisionable : public Component, public virtual ICollisionable, public virtual ICollisionListener {
    float minVelocityForEvent = 0;
    bool kinematicOnStart = true;
    bool fireEventsEnabled = false;
    Ref<Rigidbody> mRigidbody;

    void Awake() override;

public:
    COMPONENT(Collisionable, Component, FIELD(minVelocityForEvent), FIELD(kinematicOnStart), FIELD(fireEventsEnabled));
    void SetKinematic(bool isKinematic) override;
    bool FireEventsEnabled() const { return fireEventsEnabled; }
    void SetFireEventsEnabled(bool enabled) { fireEventsEnabled = enabled; }
    void OnCollisionEnter(const Collision& collision) override;
};

} // namespace Tolbarrows::Game::Interaction
