/*
 * Relays instantiation events: on start it finds the instantiator and subscribes to its event,
 * then stores each object announced there and raises its own event with it.
 */
#pragma once

#include "interaction/api/reaction_contracts.h"

namespace Tolbarrows::Game::Environment {

/// Passes on each object that the instancing reaction of its own object makes.
class GetInstantiatedSceneObjectByInstantiator final : public Component {
    Ref<Spawn::ITolbarrowsInstantiator> instantiator;

public:
    Ref<SceneObject> objectToSearch;
    Event<Ref<SceneObject>> OnInstantiatedObject;

    COMPONENT(GetInstantiatedSceneObjectByInstantiator, Component);

protected:
    void Start() override {
        instantiator = Find<Spawn::ITolbarrowsInstantiator>();
        instantiator->OnInstantiate.Subscribe(this, &GetInstantiatedSceneObjectByInstantiator::HandleInstantiate);
    }

private:
    void HandleInstantiate(Ref<SceneObject> object) {
        // Stored before the event goes out, so a listener that reads the field already finds the
        // new object.
        objectToSearch = object;
        OnInstantiatedObject(object);
    }
};

} // namespace Tolbarrows::Game::Environment
