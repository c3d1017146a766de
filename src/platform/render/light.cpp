/*
 * Enabled lights keep themselves in a list of raw pointers on the render system, which `All`
 * copies out; listing and disabling tolerate having no current system.
 */
#include "platform/render/light.h"

#include "platform/render/render_system.h"

namespace Engine {

List<Ref<Light>> Light::All() {
    List<Ref<Light>> all;
    if (RenderSystem* system = RenderSystem::Current())
        for (Light* light : system->lights)
            all.Add(light);
    return all;
}

void Light::OnEnable() {
    RenderSystem::Get().lights.push_back(this);
}

void Light::OnDisable() {
    if (RenderSystem* system = RenderSystem::Current())
        RemoveFrom(system->lights, this);
}

} // namespace Engine
