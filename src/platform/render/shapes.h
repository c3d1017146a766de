#pragma once

#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace Engine {

class Camera;

/// Unlit geometry that is built again for every camera that sees it, drawn after the transparent meshes and fogged
/// like them. The material gives the texture and the blend: `Additive` adds, anything else blends by alpha.
class ShapeRenderer : public Component {
public:
    COMPONENT(ShapeRenderer, Component, FIELD(material), FIELD(hiddenAlpha));

    Ref<Material> material;
    /// The parts that nearer surfaces hide are drawn too, faintly, at this fraction of their alpha, so that a guide
    /// such as a path on the floor still reads under a door's leaf or behind a table. 0 leaves them hidden.
    float hiddenAlpha = 0;

    virtual Bounds WorldBounds() const = 0;
    /// Appends triangles as position, texture coordinate and sRGB colour with alpha: nine floats a corner.
    virtual void Build(const Camera& camera, std::vector<float>& corners) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// A ribbon through points that always faces the camera, such as a laser or a cable.
class LineRenderer final : public ShapeRenderer {
public:
    COMPONENT(LineRenderer, ShapeRenderer, FIELD(positions), FIELD(useWorldSpace), FIELD(loop), FIELD(width),
              FIELD(startColor), FIELD(endColor));

    /// In the object's space unless `useWorldSpace`.
    List<Vector3> positions;
    bool useWorldSpace = false;
    /// Joins the last point to the first.
    bool loop = false;
    float width = 0.05f;
    Color startColor = Colors::white;
    Color endColor = Colors::white;

    int PositionCount() const { return positions.Count(); }
    void SetPositions(List<Vector3> points) { positions = std::move(points); }
    /// Throws `std::out_of_range`.
    void SetPosition(int index, Vector3 position) { positions[index] = position; }

    Bounds WorldBounds() const override;
    void Build(const Camera& camera, std::vector<float>& corners) const override;

private:
    Vector3 WorldPoint(int index) const;
};

/// A picture standing in the world, centred on its object in the object's XY plane, or turned to the camera.
class SpriteRenderer final : public ShapeRenderer {
public:
    COMPONENT(SpriteRenderer, ShapeRenderer, FIELD(sprite), FIELD(color), FIELD(size), FIELD(billboard), FIELD(flipX),
              FIELD(flipY));

    /// Replaces the material's texture when set.
    Ref<Texture> sprite;
    Color color = Colors::white;
    /// Metres, before the object's scale.
    Vector2 size{1, 1};
    bool billboard = false;
    bool flipX = false;
    bool flipY = false;

    Bounds WorldBounds() const override;
    void Build(const Camera& camera, std::vector<float>& corners) const override;
};

} // namespace Engine
