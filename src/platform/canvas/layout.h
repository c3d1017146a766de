#pragma once

#include "platform/canvas/text.h"

namespace Engine {

/// Sizes for layout groups along one axis. A negative value is unset.
class LayoutElement final : public Component {
public:
    COMPONENT(LayoutElement, Component, FIELD(ignoreLayout), FIELD(minWidth), FIELD(minHeight), FIELD(preferredWidth),
              FIELD(preferredHeight), FIELD(flexibleWidth), FIELD(flexibleHeight));

    bool IgnoreLayout() const { return ignoreLayout; }
    void SetIgnoreLayout(bool value);
    /// Axis 0 is the width.
    float Min(int axis) const { return axis == 0 ? minWidth : minHeight; }
    float Preferred(int axis) const { return axis == 0 ? preferredWidth : preferredHeight; }
    float Flexible(int axis) const { return axis == 0 ? flexibleWidth : flexibleHeight; }
    void SetPreferred(int axis, float value);
    void SetMin(int axis, float value);
    void SetFlexible(int axis, float value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();

    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

/// Space left free inside a layout group.
struct Padding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    RECORD(FIELD(left), FIELD(right), FIELD(top), FIELD(bottom));
};

/// Places the active children that have a `RectTransform` and do not ignore layout. It takes over their anchors,
/// position and, where it controls it, their size.
class LayoutGroup : public Component {
public:
    COMPONENT(LayoutGroup, Component, FIELD(padding), FIELD(childAlignment));

    const Padding& GetPadding() const { return padding; }
    void SetPadding(Padding value);
    TextAnchor ChildAlignment() const { return childAlignment; }
    void SetChildAlignment(TextAnchor value);

    /// Sizes along one axis for the group's parent: min, preferred and flexible.
    virtual Vector3 Measure(int axis, const std::vector<RectTransform*>& children) = 0;
    virtual void Arrange(int axis, RectTransform& self, const std::vector<RectTransform*>& children) = 0;
    void SetDirty();

protected:
    void OnEnable() override;
    void OnDisable() override;
    float StartOffset(RectTransform& self, int axis, float requiredSpace) const;
    float PaddingAlong(int axis) const {
        return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    }

    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
};

/// A row (horizontal) or a column of children, each at its preferred size, with the space left over shared out by
/// their flexible sizes.
class LinearLayoutGroup : public LayoutGroup {
public:
    COMPONENT(LinearLayoutGroup, LayoutGroup, FIELD(spacing), FIELD(childControlWidth), FIELD(childControlHeight),
              FIELD(childForceExpandWidth), FIELD(childForceExpandHeight));

    void SetSpacing(float value);
    Vector3 Measure(int axis, const std::vector<RectTransform*>& children) override;
    void Arrange(int axis, RectTransform& self, const std::vector<RectTransform*>& children) override;

protected:
    virtual bool IsVertical() const = 0;
    Vector3 ChildSizes(RectTransform& child, int axis) const;

    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
public:
    COMPONENT(HorizontalLayoutGroup, LinearLayoutGroup);

protected:
    bool IsVertical() const override { return false; }
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
public:
    COMPONENT(VerticalLayoutGroup, LinearLayoutGroup);

protected:
    bool IsVertical() const override { return true; }
};

ENUM(GridCorner, UpperLeft, UpperRight, LowerLeft, LowerRight);
ENUM(GridAxis, Horizontal, Vertical);
ENUM(GridConstraint, Flexible, FixedColumnCount, FixedRowCount);

/// Cells of one size in rows and columns, filled from `startCorner` along `startAxis`.
class GridLayoutGroup final : public LayoutGroup {
public:
    COMPONENT(GridLayoutGroup, LayoutGroup, FIELD(cellSize), FIELD(spacing), FIELD(startCorner), FIELD(startAxis),
              FIELD(constraint), FIELD(constraintCount));

    void SetCellSize(Vector2 value);
    void SetConstraint(GridConstraint value, int count);
    Vector3 Measure(int axis, const std::vector<RectTransform*>& children) override;
    void Arrange(int axis, RectTransform& self, const std::vector<RectTransform*>& children) override;

private:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    float measuredWidth = 0;
};

ENUM(FitMode, Unconstrained, MinSize, PreferredSize);

/// Sizes its own element to what its content asks for, such as a text or a layout group on the same object.
class ContentSizeFitter final : public Component {
public:
    COMPONENT(ContentSizeFitter, Component, FIELD(horizontalFit), FIELD(verticalFit));

    FitMode Fit(int axis) const { return axis == 0 ? horizontalFit : verticalFit; }
    void SetFit(int axis, FitMode mode);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

namespace Layout {
/// Min, preferred and flexible size of an element along an axis, from its layout group, graphics and layout element.
Vector3 SizesOf(RectTransform& element, int axis);
} // namespace Layout

} // namespace Engine
