/*
 * Holds a canvas element's placement values and turns them into rectangles, corners and hit tests.
 * Setters store a value and mark the owner through Changed; the rectangle itself is worked out
 * later by the canvas system. WorldCorners, ScreenToLocal and ContainsScreenPoint go through
 * GetRect, which first runs a pending layout. `reference` and `writtenPosition` tie the object's
 * pose to `anchoredPosition`, so setters consult AnchoredPosition before they change a value it
 * must survive.
 */
#include "platform/canvas/rect_transform.h"

#include "platform/canvas/canvas_system.h"

namespace Engine {

bool Rect::Contains(Vector2 point) const {
    return point.x >= position.x && point.y >= position.y && point.x <= position.x + size.x &&
           point.y <= position.y + size.y;
}

namespace {

void RequireFinite(Vector2 value, const char* what) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y))
        throw std::invalid_argument(std::string("A rectangle's ") + what + " must be finite");
}

} // namespace

void RectTransform::Changed() {
    if (CanvasSystem* system = CanvasSystem::Find())
        system->MarkDirty(Owner());
}

// With a reference of 50 and a written position of 60, an object since moved to 75 reads as 25.
Vector2 RectTransform::AnchoredPosition() {
    // A move of the object since the last layout counts, as the next layout would read it back.
    if (placed && Owner().LocalPosition() != writtenPosition)
        return Vector2(Owner().LocalPosition()) - reference;
    return anchoredPosition;
}

void RectTransform::SetAnchorMin(Vector2 value) {
    RequireFinite(value, "anchor");
    // Stores a pending move while `reference` still belongs to the old anchors.
    anchoredPosition = AnchoredPosition();
    anchorMin = value;
    Changed();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    RequireFinite(value, "anchor");
    anchoredPosition = AnchoredPosition();
    anchorMax = value;
    Changed();
}

void RectTransform::SetPivot(Vector2 value) {
    RequireFinite(value, "pivot");
    anchoredPosition = AnchoredPosition();
    pivot = value;
    Changed();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    RequireFinite(value, "position");
    anchoredPosition = value;
    if (placed) {
        // The object itself moves at once, so that its pose reads true before the next layout.
        writtenPosition = Vector3(reference + value, Owner().LocalPosition().z);
        // `writtenPosition` is set before the move, so that AnchoredPosition does not take this
        // for a move from outside.
        Owner().SetLocalPosition(writtenPosition);
    }
    Changed();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    RequireFinite(value, "size");
    anchoredPosition = AnchoredPosition();
    sizeDelta = value;
    Changed();
}

Vector2 RectTransform::OffsetMin() {
    return AnchoredPosition() - sizeDelta * pivot;
}

Vector2 RectTransform::OffsetMax() {
    return AnchoredPosition() + sizeDelta * (Vector2(1) - pivot);
}

// The upper right corner stays put. With size 100, pivot 0.5 and position 0, raising the offset
// from -50 to -30 gives size 80 and position 10, so the edges lie at -30 and 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 offset = value - OffsetMin();
    const Vector2 position = AnchoredPosition();
    sizeDelta -= offset;
    SetAnchoredPosition(position + offset * (Vector2(1) - pivot));
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - OffsetMax();
    const Vector2 position = AnchoredPosition();
    sizeDelta += offset;
    SetAnchoredPosition(position + offset * pivot);
}

// In a parent 200 wide, anchors at 0.25 and 0.75 span 100, so a size of 150 stores a delta of 50.
// Without a parent rectangle the span counts as 0.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Ref<SceneObject> parent = Owner().Parent();
    float parentSize = 0;
    if (parent)
        if (const Ref<RectTransform> parentRect = parent->Find<RectTransform>())
            parentSize = parentRect->rect.size[axis];
    Vector2 delta = sizeDelta;
    delta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
    SetSizeDelta(delta);
}

Rect RectTransform::GetRect() {
    // A call made while a layout runs gets the rectangle as it stands instead of starting another
    // layout.
    if (CanvasSystem* system = CanvasSystem::Find(); system && !system->layingOut)
        system->LayOutDirty();
    return rect;
}

std::array<Vector2, 4> RectTransform::WorldCorners() {
    const Rect local = GetRect();
    const Matrix4& matrix = Owner().LocalToWorld();
    const auto corner = [&](Vector2 point) { return Vector2(matrix * Vector4(point, 0, 1)); };
    return {corner(local.Min()), corner({local.Min().x, local.Max().y}), corner(local.Max()),
            corner({local.Max().x, local.Min().y})};
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) {
    (void)GetRect();
    return Vector2(glm::inverse(Owner().LocalToWorld()) * Vector4(screen, 0, 1));
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) {
    const Vector2 local = ScreenToLocal(screen);
    return rect.Contains(local);
}

void RectTransform::ForceRebuildLayout() {
    // Marked first, so that the canvas is laid out even if nothing in it had changed.
    if (const Ref<Canvas> canvas = FindInParent<Canvas>())
        canvas->MarkDirty();
    CanvasSystem::Get().LayOutDirty();
}

void RectTransform::OnEnable() {
    Changed();
}

void RectTransform::OnDisable() {
    Changed();
}

void RectTransform::OnPoseChanged() {
    if (CanvasSystem* system = CanvasSystem::Find())
        system->MarkPoseDirty(Owner());
}

void RectTransform::OnTreeChanged() {
    if (CanvasSystem* system = CanvasSystem::Find())
        system->MarkAllDirty();
}

} // namespace Engine
