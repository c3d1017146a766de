#pragma once

#include "platform/core/maths.h"

#include <vector>

namespace Engine {

/// A coarse depth buffer of the solid boxes in a camera's view, drawn on the processor before the camera draws, which
/// tells what lies wholly behind them: the rooms behind a wall, the storey below a floor. It errs towards drawing.
/// Boxes cover a cell only where its centre lies inside them, at the farthest depth they have within the cell, and a
/// box counts as hidden only if every cell it touches, and each cell around those, is covered nearer than its nearest
/// corner. Depths are those of clip space over w, which vary linearly across a face on the screen.
class OcclusionBuffer {
public:
    static constexpr int width = 256;
    static constexpr int height = 144;

    /// Empties it for a view from `eye`.
    void Begin(const Matrix4& viewProjection, Vector3 eye);
    /// Draws the faces of a closed box that face the eye: `local` is the box in the space of `localToWorld`.
    void AddBox(const Matrix4& localToWorld, const Bounds& local);
    /// Whether the box lies wholly behind what has been drawn. A box that reaches the camera's near plane never does.
    bool Hides(const Bounds& world) const;

    /// The depth held by a cell, from -1 at the near plane to 1 at the far one; above 1 where nothing covers it.
    float DepthAt(int x, int y) const { return depth[static_cast<std::size_t>(y * width + x)]; }

private:
    /// A convex polygon in clip space, cut at the near plane.
    void DrawPolygon(const Vector4* corners, int count);

    Matrix4 viewProjection{1};
    Vector3 eye{0};
    std::vector<float> depth;
    bool empty = true;
};

} // namespace Engine
