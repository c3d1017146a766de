#pragma once

#include "platform/scene/component.h"

#include <array>

namespace Engine {

/// An axis-aligned rectangle by its lower-left corner and its size.
struct Rect {
    Vector2 position{0, 0};
    Vector2 size{0, 0};

    Vector2 Min() const { return position; }
    Vector2 Max() const { return position + size; }
    Vector2 Center() const { return position + size * 0.5f; }
    /// Edges included.
    bool Contains(Vector2 point) const;
    bool operator==(const Rect&) const = default;
};

/// Where a canvas element sits in its parent's rectangle. The anchors are fractions of the parent's rectangle; the
/// element's size is the anchors' span plus `sizeDelta`, and `anchoredPosition` places its pivot from the anchors.
/// The object's local position follows from these at each layout, so a move of the object is read back into
/// `anchoredPosition`. An element without one fills its parent.
class RectTransform final : public Component {
public:
    COMPONENT(RectTransform, Component, FIELD(anchorMin), FIELD(anchorMax), FIELD(pivot), FIELD(anchoredPosition),
              FIELD(sizeDelta));

    Vector2 AnchorMin() const { return anchorMin; }
    Vector2 AnchorMax() const { return anchorMax; }
    Vector2 Pivot() const { return pivot; }
    Vector2 AnchoredPosition();
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetPivot(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetSizeDelta(Vector2 value);
    /// The corners' distances from their anchors: lower left and upper right.
    Vector2 OffsetMin();
    Vector2 OffsetMax();
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    /// Sets the size along one axis (0 is X) without moving the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// In the element's own units, with the pivot at the origin, as of the last layout. Lays out first if the canvas
    /// has changed.
    Rect GetRect();
    /// Screen pixels: lower left, upper left, upper right, lower right.
    std::array<Vector2, 4> WorldCorners();
    /// A screen point in the element's own units, as `GetRect` measures them.
    Vector2 ScreenToLocal(Vector2 screen);
    bool ContainsScreenPoint(Vector2 screen);
    /// Lays out this element's canvas now, so that sizes and positions read back at once.
    void ForceRebuildLayout();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPoseChanged() override;
    void OnTreeChanged() override;

private:
    friend class CanvasLayout;
    friend class Text;

    void Changed();

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // From the last layout: the rectangle, and the anchors' point in the parent from which the position was written.
    Rect rect;
    Vector2 reference{0, 0};
    Vector3 writtenPosition{0, 0, 0};
    bool placed = false;
};

} // namespace Engine
