/*
 * Turns images into textured quads, validates sprites, and tells the `CanvasSystem` what changed
 * on a graphic. Setters store their value and then mark the owner, or for colours the graphic
 * itself; where no system exists the mark is skipped and the value is still kept.
 * `Image::Populate` settles the rectangle and a `Mapping` from positions to UVs, then picks a path
 * by image type and fill method. The paths append to the caller's list through `AddRect` or
 * `AddTriangle`. Their quads are white, leaving the graphic's colour to be multiplied in later.
 */
#include "platform/canvas/graphic.h"

#include "platform/canvas/canvas_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

// Sprite

int Sprite::Width() {
    return Texture().width;
}

int Sprite::Height() {
    return Texture().height;
}

std::string Sprite::Validate() const {
    if (image.empty())
        return "a sprite needs its image: the file of its picture";
    if (!Content::Exists(image))
        return "there is no picture " + image;
    if (pixelsPerUnit <= 0)
        return "pixelsPerUnit must be above 0";
    if (border.x < 0 || border.y < 0 || border.z < 0 || border.w < 0)
        return "a sprite's borders cannot be negative";
    return {};
}

// Graphic

void Graphic::SetDirty() {
    if (CanvasSystem* system = CanvasSystem::Find())
        system->MarkDirty(Owner());
}

// An equal colour marks nothing, and a new one marks only the colour, not the layout as `SetDirty`
// does.
void Graphic::SetColor(Color value) {
    if (value == color)
        return;
    color = value;
    if (CanvasSystem* system = CanvasSystem::Find())
        system->MarkColorDirty(*this);
}

void Graphic::SetRaycastTarget(bool value) {
    raycastTarget = value;
    SetDirty();
}

void Graphic::SetStateTint(Color tint) {
    if (tint == stateTint)
        return;
    stateTint = tint;
    if (CanvasSystem* system = CanvasSystem::Find())
        system->MarkColorDirty(*this);
}

void Graphic::OnEnable() {
    SetDirty();
}

void Graphic::OnDisable() {
    SetDirty();
}

void Graphic::OnPoseChanged() {
    if (CanvasSystem* system = CanvasSystem::Find())
        system->MarkPoseDirty(Owner());
}

// Image

namespace {

using Quad = Graphic::Quad;

/// Maps a point of a rectangle to its place in a texture region.
struct Mapping {
    Rect area;
    Vector2 uvMin;
    Vector2 uvMax;

    // The lower bound on the size keeps an empty area from dividing by zero. Points are not
    // clamped, so one outside the area maps beyond the region.
    Vector2 operator()(Vector2 point) const {
        const Vector2 t = (point - area.position) / glm::max(area.size, Vector2(1e-6f));
        return uvMin + (uvMax - uvMin) * t;
    }
};

void AddRect(std::vector<Quad>& quads, Vector2 low, Vector2 high, const Mapping& map, const CanvasTexture* texture) {
    if (high.x <= low.x || high.y <= low.y)
        return;
    const Vector2 corners[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
    Quad quad{};
    for (int i = 0; i < 4; ++i) {
        quad.corners[i] = corners[i];
        quad.uvs[i] = map(corners[i]);
    }
    quad.color = Colors::white;
    quad.texture = texture;
    quads.push_back(quad);
}

void AddTriangle(std::vector<Quad>& quads, Vector2 a, Vector2 b, Vector2 c, const Mapping& map,
                 const CanvasTexture* texture) {
    Quad quad{};
    // A quad has four corners, so the last is repeated and the second half of the quad has no
    // area.
    const Vector2 corners[4] = {a, b, c, c};
    for (int i = 0; i < 4; ++i) {
        quad.corners[i] = corners[i];
        quad.uvs[i] = map(corners[i]);
    }
    quad.color = Colors::white;
    quad.texture = texture;
    quads.push_back(quad);
}

/// Where a ray from a point inside the rectangle leaves it.
Vector2 Boundary(const Rect& rect, Vector2 from, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    const Vector2 direction{std::cos(radians), std::sin(radians)};
    float t = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 2; ++axis) {
        // The cosine of 90 degrees comes out as about -4e-8, not 0. From the bottom left corner,
        // that tiny leftward part would meet the left edge at distance 0 and collapse the ray, so
        // such an axis is skipped.
        if (std::abs(direction[axis]) < 1e-6f)
            continue;
        const float edge = direction[axis] > 0 ? rect.Max()[axis] : rect.Min()[axis];
        const float along = (edge - from[axis]) / direction[axis];
        if (along >= 0)
            t = std::min(t, along);
    }
    if (t == std::numeric_limits<float>::max())
        t = 0;
    return from + direction * t;
}

/// A pie of the rectangle about `centre`, from `start` degrees sweeping `sweep` (negative is clockwise).
void AddRadial(std::vector<Quad>& quads, const Rect& rect, Vector2 centre, float start, float sweep, const Mapping& map,
               const CanvasTexture* texture) {
    if (std::abs(sweep) < 1e-4f)
        return;
    // Offsets from `start` along the sweep, positive whichever way it turns. Corners within the
    // sweep are added so that no triangle cuts one off. For a square about its centre with `start`
    // -90 and `sweep` -180, the offsets are 0, 45, 135 and 180, which makes three triangles.
    std::vector<float> angles{0, std::abs(sweep)};
    const Vector2 corners[4] = {rect.Min(), {rect.Max().x, rect.Min().y}, rect.Max(), {rect.Min().x, rect.Max().y}};
    for (const Vector2& corner : corners) {
        if (glm::distance(corner, centre) < 1e-4f)
            continue;
        const float angle = std::atan2(corner.y - centre.y, corner.x - centre.x) * 180 / std::numbers::pi_v<float>;
        // How far along the sweep the corner lies.
        float along = sweep < 0 ? start - angle : angle - start;
        // `fmod` keeps the sign of its input, so a full turn is added and the remainder taken
        // again: -45 becomes 315.
        along = std::fmod(std::fmod(along, 360.0f) + 360.0f, 360.0f);
        if (along > 0 && along < std::abs(sweep))
            angles.push_back(along);
    }
    std::sort(angles.begin(), angles.end());
    const float sign = sweep < 0 ? -1.0f : 1.0f;
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vector2 a = Boundary(rect, centre, start + sign * angles[i]);
        const Vector2 b = Boundary(rect, centre, start + sign * angles[i + 1]);
        AddTriangle(quads, centre, a, b, map, texture);
    }
}

} // namespace

void Image::SetSprite(Ref<Sprite> value) {
    sprite = value;
    SetDirty();
}

void Image::SetType(ImageType value) {
    type = value;
    SetDirty();
}

void Image::SetFillMethod(FillMethod value) {
    fillMethod = value;
    SetDirty();
}

void Image::SetFillAmount(float value) {
    if (!std::isfinite(value))
        throw std::invalid_argument("A fill amount must be finite");
    value = Maths::Clamp01(value);
    // Compared after clamping, so 1.5 on a full image marks nothing.
    if (value == fillAmount)
        return;
    fillAmount = value;
    SetDirty();
}

void Image::SetFillOrigin(int origin) {
    fillOrigin = origin;
    SetDirty();
}

void Image::SetFillClockwise(bool clockwise) {
    fillClockwise = clockwise;
    SetDirty();
}

void Image::SetPreserveAspect(bool value) {
    preserveAspect = value;
    SetDirty();
}

Vector2 Image::PreferredSize() {
    if (!sprite)
        return {0, 0};
    return Vector2(static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height())) / sprite->PixelsPerUnit();
}

void Image::Populate(const Rect& given, float, std::vector<Quad>& quads) {
    const CanvasTexture* texture = sprite ? &sprite->Texture() : nullptr;
    Rect rect = given;
    // Fits the largest rectangle of the sprite's shape into the given one, centred. A square
    // sprite in 200 by 100 gets 100 by 100, with 50 units free on either side. Heights of 0 are
    // left out, as both ratios divide by them.
    if (preserveAspect && sprite && type != ImageType::Sliced && sprite->Height() > 0 && rect.size.y > 0) {
        const float aspect = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
        const Vector2 fitted = rect.size.x / rect.size.y > aspect ? Vector2(rect.size.y * aspect, rect.size.y)
                                                                  : Vector2(rect.size.x, rect.size.x / aspect);
        rect = {rect.Center() - fitted * 0.5f, fitted};
    }
    // Without a sprite both ends of the mapping are this one point, so every corner gets the same
    // UV.
    const Vector2 white = Detail::WhiteUv();
    const Mapping full{rect, texture ? Vector2(0, 0) : white, texture ? Vector2(1, 1) : white};

    // A sliced image without a sprite or borders falls through to the single stretched rectangle
    // below.
    if (type == ImageType::Sliced && sprite && sprite->Border() != Vector4(0)) {
        const Vector2 pixels(static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height()));
        const Vector4 border = sprite->Border();
        Vector2 low{border.x, border.y};
        Vector2 high{border.z, border.w};
        low /= sprite->PixelsPerUnit();
        high /= sprite->PixelsPerUnit();
        // Borders wider than the rectangle shrink together.
        for (int axis = 0; axis < 2; ++axis)
            if (const float total = low[axis] + high[axis]; total > rect.size[axis] && total > 0) {
                // Both sides use the total from before either shrinks: 30 and 10 in a width of 20
                // become 15 and 5.
                low[axis] *= rect.size[axis] / total;
                high[axis] *= rect.size[axis] / total;
            }
        const float xs[4] = {rect.Min().x, rect.Min().x + low.x, rect.Max().x - high.x, rect.Max().x};
        const float ys[4] = {rect.Min().y, rect.Min().y + low.y, rect.Max().y - high.y, rect.Max().y};
        // UVs use the borders in pixels, whatever the units or the shrinking: a border of 12 in a
        // picture 48 wide gives 0.25.
        const float us[4] = {0, border.x / pixels.x, 1 - border.z / pixels.x, 1};
        const float vs[4] = {0, border.y / pixels.y, 1 - border.w / pixels.y, 1};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                const Rect cell{{xs[x], ys[y]}, {xs[x + 1] - xs[x], ys[y + 1] - ys[y]}};
                AddRect(quads, cell.Min(), cell.Max(), {cell, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}}, texture);
            }
        return;
    }
    if (type != ImageType::Filled || fillAmount >= 1) {
        AddRect(quads, rect.Min(), rect.Max(), full, texture);
        return;
    }
    if (fillAmount <= 0)
        return;
    // `%` keeps the sign, so -1 is brought to 3 and the arrays below are indexed from 0 to 3.
    const int origin = ((fillOrigin % 4) + 4) % 4;
    // Angles grow anticlockwise, so a clockwise fill sweeps by negative degrees.
    const float direction = fillClockwise ? -1.0f : 1.0f;
    switch (fillMethod) {
    // The mapping of the whole rectangle is kept, so a quarter fill shows a quarter of the picture
    // and does not squeeze it.
    case FillMethod::Horizontal: {
        const float width = rect.size.x * fillAmount;
        if (origin % 2 == 0)
            AddRect(quads, rect.Min(), {rect.Min().x + width, rect.Max().y}, full, texture);
        else
            AddRect(quads, {rect.Max().x - width, rect.Min().y}, rect.Max(), full, texture);
        break;
    }
    case FillMethod::Vertical: {
        const float height = rect.size.y * fillAmount;
        if (origin % 2 == 0)
            AddRect(quads, rect.Min(), {rect.Max().x, rect.Min().y + height}, full, texture);
        else
            AddRect(quads, {rect.Min().x, rect.Max().y - height}, rect.Max(), full, texture);
        break;
    }
    case FillMethod::Radial90: {
        // From the corners bottom left, top left, top right and bottom right.
        const Vector2 corners[4] = {rect.Min(), {rect.Min().x, rect.Max().y}, rect.Max(), {rect.Max().x, rect.Min().y}};
        const float inwards[4] = {45, -45, -135, 135};
        // `inwards` points between the two edges that meet at the corner; stepping back half the
        // quarter turn puts the start on one of them. From the bottom left, clockwise, that is 45
        // + 45 = 90, and the sweep heads for 0.
        const float start = inwards[origin] - direction * 45;
        AddRadial(quads, rect, corners[origin], start, direction * 90 * fillAmount, full, texture);
        break;
    }
    case FillMethod::Radial180: {
        // From the middle of the bottom, left, top and right edges.
        const Vector2 centres[4] = {{rect.Center().x, rect.Min().y},
                                    {rect.Min().x, rect.Center().y},
                                    {rect.Center().x, rect.Max().y},
                                    {rect.Max().x, rect.Center().y}};
        const float inwards[4] = {90, 0, -90, 180};
        // Steps back half of the half turn: from the bottom, clockwise, it starts at 180, and a
        // fill of 0.5 ends at 90, covering the left half.
        const float start = inwards[origin] - direction * 90;
        AddRadial(quads, rect, centres[origin], start, direction * 180 * fillAmount, full, texture);
        break;
    }
    case FillMethod::Radial360: {
        // Starting at the bottom, right, top or left.
        const float starts[4] = {-90, 0, 90, 180};
        AddRadial(quads, rect, rect.Center(), starts[origin], direction * 360 * fillAmount, full, texture);
        break;
    }
    }
}

} // namespace Engine
