/*
 * Rasterises box faces into a small grid of depths and tests other boxes against it. Begin sizes
 * and clears the grid and stores the matrix and eye that AddBox and Hides read, so it comes first
 * for each view, then the boxes, then the queries. AddBox passes the faces turned to the eye to
 * DrawPolygon, which clips, projects and fills them. Where a step meets numbers it can't use, it
 * covers nothing or answers "not hidden", which costs drawing but loses no object.
 */
#include "platform/render/occlusion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

// Marks a cell that nothing covers: it is above every finite depth, so Hides fails on it. It also
// seeds the running minimums and, negated, the maximums.
constexpr float nothing = std::numeric_limits<float>::infinity();

struct ScreenPoint {
    float x;
    float y;
    float z;
};

// Maps -1..1 after the divide to cell units, so x/w = 0 lands at 128 of 256. Callers must first
// rule out a w near zero.
ScreenPoint ToScreen(const Vector4& clip) {
    const float inverse = 1.0f / clip.w;
    return {(clip.x * inverse * 0.5f + 0.5f) * static_cast<float>(OcclusionBuffer::width),
            (clip.y * inverse * 0.5f + 0.5f) * static_cast<float>(OcclusionBuffer::height), clip.z * inverse};
}

// Screen coordinates held near the buffer, so that far-off points stay within int.
float Near(float coordinate, int size) {
    // The two cells of margin keep an off-screen point off screen after rounding: x = 9000 becomes
    // 258, still past cell 255, so the cell range comes out empty.
    return std::clamp(coordinate, -2.0f, static_cast<float>(size) + 2.0f);
}

} // namespace

void OcclusionBuffer::Begin(const Matrix4& matrix, Vector3 eyePosition) {
    viewProjection = matrix;
    eye = eyePosition;
    depth.assign(static_cast<std::size_t>(width * height), nothing);
    empty = true;
}

void OcclusionBuffer::AddBox(const Matrix4& localToWorld, const Bounds& local) {
    // A box flattened to almost no volume has no usable inverse for finding the eye in its space.
    // Skipping it merely hides less.
    const float determinant = glm::determinant(glm::mat3(localToWorld));
    if (!std::isfinite(determinant) || std::abs(determinant) < 1e-12f)
        return;
    // In the box's own space its faces lie square to the axes, so facing is one comparison per
    // face, even for a turned or unevenly scaled box. With x from -1 to 1 and the eye at x = 3,
    // only the face at x = 1 is drawn of that pair.
    const Vector3 eyeLocal = Vector3(glm::inverse(localToWorld) * Vector4(eye, 1));
    const Matrix4 toClip = viewProjection * localToWorld;
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            const float plane = side == 0 ? local.min[axis] : local.max[axis];
            // Only the faces that the eye is outside of are seen; from within the box none are.
            if ((side == 0 && eyeLocal[axis] >= plane) || (side == 1 && eyeLocal[axis] <= plane))
                continue;
            // The two axes that span the face; axis 1 gives 2 and 0. The corners below go round
            // its rim in order, as DrawPolygon needs, but clockwise or not depends on the side.
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            std::array<Vector4, 4> corners;
            const float us[4] = {local.min[u], local.max[u], local.max[u], local.min[u]};
            const float vs[4] = {local.min[v], local.min[v], local.max[v], local.max[v]};
            for (int corner = 0; corner < 4; ++corner) {
                Vector3 point;
                point[axis] = plane;
                point[u] = us[corner];
                point[v] = vs[corner];
                corners[static_cast<std::size_t>(corner)] = toClip * Vector4(point, 1);
            }
            DrawPolygon(corners.data(), 4);
        }
}

void OcclusionBuffer::DrawPolygon(const Vector4* corners, int count) {
    // Cut away what lies before the near plane, where z < -w.
    std::array<Vector4, 8> kept;
    // One plane cuts a convex polygon into at most one corner more, so a box face ends with five
    // at most, within the eight slots.
    int keptCount = 0;
    for (int index = 0; index < count; ++index) {
        const Vector4& a = corners[index];
        const Vector4& b = corners[(index + 1) % count];
        const float da = a.z + a.w;
        const float db = b.z + b.w;
        if (da >= 0)
            kept[static_cast<std::size_t>(keptCount++)] = a;
        // The edge crosses the plane, so the crossing joins the outline between its ends. With da
        // = 1 and db = -3 it lies 1 / 4 of the way from a to b.
        if ((da >= 0) != (db >= 0))
            kept[static_cast<std::size_t>(keptCount++)] = a + (b - a) * (da / (da - db));
    }
    if (keptCount < 3)
        return;
    std::array<ScreenPoint, 8> points;
    float minX = nothing, maxX = -nothing, minY = nothing, maxY = -nothing, farthest = -nothing;
    for (int index = 0; index < keptCount; ++index) {
        // Even past the near plane w may be too small to divide by; the whole polygon is then
        // dropped.
        if (kept[static_cast<std::size_t>(index)].w <= 1e-6f)
            return;
        const ScreenPoint point = ToScreen(kept[static_cast<std::size_t>(index)]);
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
            return;
        points[static_cast<std::size_t>(index)] = point;
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
        farthest = std::max(farthest, point.z);
    }
    // The cells whose centres the polygon's bounds hold.
    const int x0 = std::max(0, static_cast<int>(std::ceil(Near(minX, width) - 0.5f)));
    // Cell x has its centre at x + 0.5. Bounds of 3.2 to 5.4 give cells 3 and 4, with centres 3.5
    // and 4.5.
    const int x1 = std::min(width - 1, static_cast<int>(std::floor(Near(maxX, width) - 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(Near(minY, height) - 0.5f)));
    const int y1 = std::min(height - 1, static_cast<int>(std::floor(Near(maxY, height) - 0.5f)));
    if (x0 > x1 || y0 > y1)
        return;

    // The plane of depths, z = a x + b y + c, from the widest triangle of the fan, and the polygon's turning.
    float area = 0;
    float a = 0, b = 0;
    const ScreenPoint& p0 = points[0];
    float widest = 0;
    for (int index = 1; index + 1 < keptCount; ++index) {
        const ScreenPoint& p1 = points[static_cast<std::size_t>(index)];
        const ScreenPoint& p2 = points[static_cast<std::size_t>(index + 1)];
        // Twice the triangle's signed area; the sign tells which way it turns on the screen.
        const float det = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
        area += det;
        // The slopes are divided by det, so the largest triangle gives the smallest rounding
        // error. A sliver left by clipping could throw the plane far off.
        if (std::abs(det) > widest) {
            widest = std::abs(det);
            a = ((p1.z - p0.z) * (p2.y - p0.y) - (p2.z - p0.z) * (p1.y - p0.y)) / det;
            b = ((p1.x - p0.x) * (p2.z - p0.z) - (p2.x - p0.x) * (p1.z - p0.z)) / det;
        }
    }
    // A face seen edge-on covers nothing, and its slopes would be meaningless.
    if (widest < 1e-4f)
        return;
    const float turning = area > 0 ? 1.0f : -1.0f;
    const float c = p0.z - a * p0.x - b * p0.y;
    // The farthest the face lies within a cell, from the cell's centre.
    const float slack = 0.5f * (std::abs(a) + std::abs(b));

    struct Edge {
        float dx, dy, offset;
    };
    std::array<Edge, 8> edges;
    for (int index = 0; index < keptCount; ++index) {
        const ScreenPoint& from = points[static_cast<std::size_t>(index)];
        const ScreenPoint& to = points[static_cast<std::size_t>((index + 1) % keptCount)];
        // Inside where (to - from) x (p - from) has the polygon's turning.
        const float ex = (to.x - from.x) * turning;
        const float ey = (to.y - from.y) * turning;
        // Expands the cross product into dx * x + dy * y + offset. From (0, 0) to (4, 0) with
        // turning 1 this is {0, 4, 0}, so the point (1, 2) gives 8 and is inside.
        edges[static_cast<std::size_t>(index)] = {-ey, ex, ey * from.x - ex * from.y};
    }
    for (int y = y0; y <= y1; ++y) {
        const float cy = static_cast<float>(y) + 0.5f;
        float* row = depth.data() + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = x0; x <= x1; ++x) {
            const float cx = static_cast<float>(x) + 0.5f;
            bool inside = true;
            for (int index = 0; index < keptCount && inside; ++index) {
                const Edge& edge = edges[static_cast<std::size_t>(index)];
                inside = edge.dx * cx + edge.dy * cy + edge.offset >= 0;
            }
            if (!inside)
                continue;
            // The slack moves the depth from the centre to the cell's farthest corner: slopes of
            // 0.02 and 0.01 add 0.015. The plane runs on beyond the polygon, so the result is
            // capped at the farthest real corner.
            const float z = std::min(a * cx + b * cy + c + slack, farthest);
            // The nearest cover wins, so the order in which boxes are added doesn't matter.
            row[x] = std::min(row[x], z);
            empty = false;
        }
    }
}

// Reduces the box to its screen rectangle and its nearest corner depth, and compares that one
// depth with every cell in reach.
bool OcclusionBuffer::Hides(const Bounds& world) const {
    if (empty)
        return false;
    float minX = nothing, maxX = -nothing, minY = nothing, maxY = -nothing, nearest = nothing;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of corner pick min or max for x, y and z: 5 is max x, min y, max z.
        const Vector3 point((corner & 1) ? world.max.x : world.min.x, (corner & 2) ? world.max.y : world.min.y,
                            (corner & 4) ? world.max.z : world.min.z);
        const Vector4 clip = viewProjection * Vector4(point, 1);
        // One such corner is enough to give up, since the projected corners would no longer
        // enclose the box.
        if (clip.w <= 1e-6f || clip.z < -clip.w)
            return false;
        const ScreenPoint screen = ToScreen(clip);
        if (!std::isfinite(screen.x) || !std::isfinite(screen.y) || !std::isfinite(screen.z))
            return false;
        minX = std::min(minX, screen.x);
        maxX = std::max(maxX, screen.x);
        minY = std::min(minY, screen.y);
        maxY = std::max(maxY, screen.y);
        nearest = std::min(nearest, screen.z);
    }
    // The cells it touches and a ring round them, for the cells that boxes cover only in part.
    const int x0 = std::max(0, static_cast<int>(std::floor(Near(minX, width))) - 1);
    // A box from x = 10.3 to 12.6 touches cells 10 to 12 and is tested on 9 to 13.
    const int x1 = std::min(width - 1, static_cast<int>(std::floor(Near(maxX, width))) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(Near(minY, height))) - 1);
    const int y1 = std::min(height - 1, static_cast<int>(std::floor(Near(maxY, height))) + 1);
    if (x0 > x1 || y0 > y1)
        return false;
    for (int y = y0; y <= y1; ++y) {
        const float* row = depth.data() + static_cast<std::ptrdiff_t>(y) * width;
        // A tie counts as visible, so a box level with the cover is still drawn.
        for (int x = x0; x <= x1; ++x)
            if (row[x] >= nearest)
                return false;
    }
    return true;
}

} // namespace Engine
