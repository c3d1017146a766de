/*
 * Passes prefab copying on to the container, makes and flips switches that announce their state,
 * and keeps chosen objects across scene loads.
 */
#include "app/api/switch.h"
#include "app/services/cancellation.h"

namespace Tolbarrows::Utils {

Ref<SceneObject> FactoryDI::InstantiatePrefab(Ref<SceneObject> original) {
    return diContainer->Instantiate(std::move(original));
}

Ref<SceneObject> FactoryDI::InstantiatePrefab(Ref<SceneObject> original, Ref<Transform> parent) {
    return diContainer->Instantiate(std::move(original), std::move(parent));
}

Shared<Switch> Switch::On() {
    const Shared<Switch> result = MakeShared<Switch>();
    // Set directly rather than through TurnOn, so making a switch raises no event.
    result->state = true;
    return result;
}

Shared<Switch> Switch::Off() {
    return MakeShared<Switch>();
}

void Switch::TurnOn() {
    // Stored before the event, which is raised even if the switch was already on.
    state = true;
    OnSwitch(true);
}

void Switch::TurnOff() {
    state = false;
    OnSwitch(false);
}

/// Keeps its object, and the object's root with it, across scene loads.
class DontDestroyOnLoadBehaviour final : public Component {
public:
    COMPONENT(DontDestroyOnLoadBehaviour, Component);

protected:
    void Awake() override { Owner().KeepAcrossLoads(); }
};

} // namespace Tolbarrows::Utils
