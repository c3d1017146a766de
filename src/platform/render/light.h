#pragma once

#include "platform/scene/component.h"

namespace Engine {

ENUM(LightType, Directional, Point, Spot);

/// A light along its object's forward axis. Of the lights that ask for shadows only one casts them, a spot or a
/// directional one: the brightest, and at the low quality level none.
class Light final : public Component {
public:
    COMPONENT(Light, Component, FIELD(type), FIELD(color), FIELD(intensity), FIELD(range), FIELD(spotAngle),
              FIELD(shadows), FIELD(shadowStrength), FIELD(cullingMask));

    LightType type = LightType::Point;
    Color color = Colors::white;
    float intensity = 1;
    /// Metres, for point and spot lights: the light fades to nothing there.
    float range = 10;
    /// The full cone, in degrees.
    float spotAngle = 30;
    bool shadows = false;
    float shadowStrength = 1;
    /// The layers it lights.
    LayerMask cullingMask = LayerMask::All();

    /// The enabled lights.
    static List<Ref<Light>> All();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
