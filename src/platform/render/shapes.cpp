/*
 * Turns lines and sprites into world-space triangles for one camera, and keeps enabled shapes in
 * the render system's list. Each `Build` appends to the caller's list without clearing it, so
 * several shapes can share one. `WorldBounds` knows no camera, so its boxes leave room for a shape
 * turned towards any of them.
 */
#include "platform/render/shapes.h"

#include "platform/render/camera.h"
#include "platform/render/render_system.h"

namespace Engine {
namespace {

void Corner(std::vector<float>& corners, Vector3 at, Vector2 uv, Color color) {
    corners.insert(corners.end(), {at.x, at.y, at.z, uv.x, uv.y, color.r, color.g, color.b, color.a});
}

// Two triangles through four corners given counterclockwise from the bottom left; shapes are seen from both sides.
void Quad(std::vector<float>& corners, const Vector3 (&at)[4], const Vector2 (&uv)[4], const Color (&color)[4]) {
    // Corners 0 and 2 are written twice, so a quad adds six corners of nine floats, 54 in all.
    for (const int index : {0, 1, 2, 0, 2, 3})
        Corner(corners, at[index], uv[index], color[index]);
}

} // namespace

void ShapeRenderer::OnEnable() {
    RenderSystem::Get().shapes.push_back(this);
}

void ShapeRenderer::OnDisable() {
    if (RenderSystem* system = RenderSystem::Current())
        RemoveFrom(system->shapes, this);
}

Vector3 LineRenderer::WorldPoint(int index) const {
    const Vector3 point = positions[index];
    return useWorldSpace ? point : Owner().TransformPoint(point);
}

Bounds LineRenderer::WorldBounds() const {
    if (positions.Empty())
        return {Owner().Position(), Owner().Position()};
    Bounds bounds{WorldPoint(0), WorldPoint(0)};
    for (int index = 1; index < positions.Count(); ++index)
        bounds.Encapsulate(WorldPoint(index));
    const Vector3 margin(width);
    return {bounds.min - margin, bounds.max + margin};
}

void LineRenderer::Build(const Camera& camera, std::vector<float>& corners) const {
    const int count = positions.Count();
    // Four points make three segments, or four when looped. Two points are never looped, as the
    // way back would cover the same segment; with fewer than two the loop below does not run.
    const int segments = loop && count > 2 ? count : count - 1;
    const Vector3 eye = camera.Owner().Position();
    for (int segment = 0; segment < segments; ++segment) {
        const Vector3 from = WorldPoint(segment);
        const Vector3 to = WorldPoint((segment + 1) % count);
        const Vector3 along = to - from;
        // Perpendicular to both the segment and the line of sight to its middle, so the ribbon
        // faces the camera.
        Vector3 side = glm::cross(along, (from + to) * 0.5f - eye);
        // Coinciding points, or an eye in line with the segment, leave no direction to normalize.
        if (glm::dot(side, side) < 1e-12f)
            continue;
        side = glm::normalize(side) * (width * 0.5f);
        // Colour and texture advance by segment count, not length: the second of four segments
        // runs from 0.25 to 0.5.
        const float start = static_cast<float>(segment) / static_cast<float>(segments);
        const float end = static_cast<float>(segment + 1) / static_cast<float>(segments);
        const Color first = Maths::Lerp(startColor, endColor, start);
        const Color last = Maths::Lerp(startColor, endColor, end);
        Quad(corners, {from - side, to - side, to + side, from + side}, {{start, 0}, {end, 0}, {end, 1}, {start, 1}},
             {first, last, last, first});
    }
}

Bounds SpriteRenderer::WorldBounds() const {
    const Vector3 centre = Owner().Position();
    const Vector3 scale = glm::abs(Owner().WorldScale());
    // Half the diagonal times the largest scale covers any rotation, billboards included: a 3 by 4
    // sprite at scale 2 reaches 5.
    const Vector3 reach(glm::length(Vector2(size) * 0.5f) * std::max({scale.x, scale.y, scale.z}));
    return {centre - reach, centre + reach};
}

void SpriteRenderer::Build(const Camera& camera, std::vector<float>& corners) const {
    const SceneObject& owner = Owner();
    const Vector3 scale = owner.WorldScale();
    const Vector3 right = (billboard ? camera.Owner().Right() : owner.Right()) * (size.x * 0.5f * scale.x);
    const Vector3 up = (billboard ? camera.Owner().Up() : owner.Up()) * (size.y * 0.5f * scale.y);
    const Vector3 centre = owner.Position();
    // Flipping swaps texture coordinates only; the corners keep their places and order.
    const float left = flipX ? 1.0f : 0.0f;
    const float bottom = flipY ? 1.0f : 0.0f;
    Quad(corners, {centre - right - up, centre + right - up, centre + right + up, centre - right + up},
         {{left, bottom}, {1 - left, bottom}, {1 - left, 1 - bottom}, {left, 1 - bottom}},
         {color, color, color, color});
}

} // namespace Engine
