/*
 * Computes how layout groups size and place their children, and marks the canvas system when a
 * layout setting changes. `Measure` returns a group's minimum, preferred and flexible size along
 * one axis as x, y and z; `Arrange` positions the children through `CanvasLayout`. A linear group
 * handles one axis per call and measures again while arranging. A grid places everything in its
 * vertical pass, and its flexible height relies on the width stored by an earlier `Arrange`, so
 * the horizontal pass has to run before the height is measured.
 */
#include "platform/canvas/layout.h"

#include "platform/canvas/canvas_system.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

void MarkDirty(const Component& component) {
    if (CanvasSystem* system = CanvasSystem::Find())
        system->MarkDirty(component.Owner());
}

/// 0, 0.5 or 1 along an axis: left to right, or top to bottom.
float AlignmentOn(TextAnchor anchor, int axis) {
    // Relies on `TextAnchor` counting in rows of three from the upper left: value 5 gives 1 across
    // and 0.5 down.
    const int value = static_cast<int>(anchor);
    return axis == 0 ? static_cast<float>(value % 3) * 0.5f : static_cast<float>(value / 3) * 0.5f;
}

} // namespace

// LayoutElement

void LayoutElement::Changed() {
    MarkDirty(*this);
}

void LayoutElement::SetIgnoreLayout(bool value) {
    ignoreLayout = value;
    Changed();
}

void LayoutElement::SetPreferred(int axis, float value) {
    (axis == 0 ? preferredWidth : preferredHeight) = value;
    Changed();
}

void LayoutElement::SetMin(int axis, float value) {
    (axis == 0 ? minWidth : minHeight) = value;
    Changed();
}

void LayoutElement::SetFlexible(int axis, float value) {
    (axis == 0 ? flexibleWidth : flexibleHeight) = value;
    Changed();
}

void LayoutElement::OnEnable() {
    Changed();
}

void LayoutElement::OnDisable() {
    Changed();
}

// LayoutGroup

void LayoutGroup::SetDirty() {
    MarkDirty(*this);
}

void LayoutGroup::SetPadding(Padding value) {
    padding = value;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor value) {
    childAlignment = value;
    SetDirty();
}

void LayoutGroup::OnEnable() {
    SetDirty();
}

void LayoutGroup::OnDisable() {
    SetDirty();
}

// `requiredSpace` leaves out the padding, which is added here. With a size of 200, padding of 10
// on each side and 100 required, centring gives 10 + 80 * 0.5 = 50. When the content is too large
// the surplus is negative, and centred content sticks out on both sides.
float LayoutGroup::StartOffset(RectTransform& self, int axis, float requiredSpace) const {
    const float required = requiredSpace + PaddingAlong(axis);
    const float available = self.GetRect().size[axis];
    const float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOn(childAlignment, axis);
}

// LinearLayoutGroup

void LinearLayoutGroup::SetSpacing(float value) {
    spacing = value;
    SetDirty();
}

Vector3 LinearLayoutGroup::ChildSizes(RectTransform& child, int axis) const {
    const bool controls = axis == 0 ? childControlWidth : childControlHeight;
    const bool expands = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    Vector3 sizes;
    if (controls)
        sizes = Layout::SizesOf(child, axis);
    else {
        // A child whose size is not controlled counts with its current size as both minimum and
        // preferred, so the group never plans to shrink it.
        const float size = child.GetRect().size[axis];
        sizes = {size, size, 0};
    }
    // Forced expansion gives a weight of at least 1; a larger flexible size keeps its own weight.
    if (expands)
        sizes.z = std::max(sizes.z, 1.0f);
    return sizes;
}

Vector3 LinearLayoutGroup::Measure(int axis, const std::vector<RectTransform*>& children) {
    const float combinedPadding = PaddingAlong(axis);
    // True when the axis runs across the line of children: the width of a column or the height of
    // a row.
    const bool across = IsVertical() != (axis == 1);
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0;
    for (RectTransform* child : children) {
        const Vector3 sizes = ChildSizes(*child, axis);
        if (across) {
            totalMin = std::max(sizes.x + combinedPadding, totalMin);
            totalPreferred = std::max(sizes.y + combinedPadding, totalPreferred);
            totalFlexible = std::max(sizes.z, totalFlexible);
        } else {
            totalMin += sizes.x + spacing;
            totalPreferred += sizes.y + spacing;
            totalFlexible += sizes.z;
        }
    }
    // Every child added one spacing, one more than there are gaps. Children of 40 and 60 with
    // spacing 5 and a combined padding of 10 come to 10 + 45 + 65 - 5 = 115.
    if (!across && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    return {totalMin, std::max(totalMin, totalPreferred), totalFlexible};
}

void LinearLayoutGroup::Arrange(int axis, RectTransform& self, const std::vector<RectTransform*>& children) {
    const float size = self.GetRect().size[axis];
    const bool controls = axis == 0 ? childControlWidth : childControlHeight;
    const float alignment = AlignmentOn(childAlignment, axis);
    const bool across = IsVertical() != (axis == 1);
    if (across) {
        const float inner = size - PaddingAlong(axis);
        for (RectTransform* child : children) {
            const Vector3 sizes = ChildSizes(*child, axis);
            const float required = std::clamp(inner, sizes.x, sizes.z > 0 ? size : sizes.y);
            const float start = StartOffset(self, axis, required);
            if (controls)
                CanvasLayout::SetChildAlongAxis(*child, axis, start, required);
            else {
                // The child keeps its size and is aligned within the space set aside for it.
                const float offset = (required - child->GetRect().size[axis]) * alignment;
                CanvasLayout::SetChildAlongAxis(*child, axis, start + offset, std::nullopt);
            }
        }
        return;
    }
    const Vector3 totals = Measure(axis, children);
    float position = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0;
    const float surplus = size - totals.y;
    if (surplus > 0) {
        // With nothing flexible, the whole line moves by the alignment; otherwise the children
        // take up the surplus and the line starts at the padding. `StartOffset` adds the padding
        // itself, so it is taken off first.
        if (totals.z == 0)
            position = StartOffset(self, axis, totals.y - PaddingAlong(axis));
        else
            flexibleMultiplier = surplus / totals.z;
    }
    // How far the children get from minimum to preferred: totals of 100 and 200 in a size of 150
    // give 0.5. Below the minimum it stays 0, and the children run over the edge. Equal totals
    // would divide by zero.
    const float minToPreferred = totals.x != totals.y ? Maths::Clamp01((size - totals.x) / (totals.y - totals.x)) : 0;
    for (RectTransform* child : children) {
        const Vector3 sizes = ChildSizes(*child, axis);
        // A surplus of 60 over weights 1 and 2 gives a multiplier of 20, so the children grow by
        // 20 and 40.
        const float childSize = sizes.x + (sizes.y - sizes.x) * minToPreferred + sizes.z * flexibleMultiplier;
        if (controls)
            CanvasLayout::SetChildAlongAxis(*child, axis, position, childSize);
        else {
            const float offset = (childSize - child->GetRect().size[axis]) * alignment;
            CanvasLayout::SetChildAlongAxis(*child, axis, position + offset, std::nullopt);
        }
        position += childSize + spacing;
    }
}

// GridLayoutGroup

void GridLayoutGroup::SetCellSize(Vector2 value) {
    cellSize = value;
    SetDirty();
}

void GridLayoutGroup::SetConstraint(GridConstraint value, int count) {
    constraint = value;
    constraintCount = std::max(count, 1);
    SetDirty();
}

Vector3 GridLayoutGroup::Measure(int axis, const std::vector<RectTransform*>& children) {
    const int count = static_cast<int>(children.size());
    // The bound is applied again where the field is read, so the divisions below have a divisor of
    // at least 1.
    const int fixed = std::max(constraintCount, 1);
    if (axis == 0) {
        // A flexible grid can shrink to one column but prefers a roughly square shape: 10 children
        // ask for 4 columns. Adding `fixed - 1` before dividing rounds up, so 7 children in 3 rows
        // need 3 columns.
        int minColumns = 1;
        int preferredColumns = 1;
        if (constraint == GridConstraint::FixedColumnCount)
            minColumns = preferredColumns = fixed;
        else if (constraint == GridConstraint::FixedRowCount)
            minColumns = preferredColumns = (count + fixed - 1) / fixed;
        else
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        const auto width = [&](int columns) {
            return PaddingAlong(0) + (cellSize.x + spacing.x) * static_cast<float>(columns) - spacing.x;
        };
        return {width(minColumns), std::max(width(minColumns), width(preferredColumns)), 0};
    }
    int rows = 1;
    if (constraint == GridConstraint::FixedColumnCount)
        rows = (count + fixed - 1) / fixed;
    else if (constraint == GridConstraint::FixedRowCount)
        rows = fixed;
    else {
        // The spacing is added because the last column has none after it: without padding, 320
        // wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps rounding
        // error from flooring that to 2.
        const float step = cellSize.x + spacing.x;
        const int columns = step > 0 ? std::max(1, static_cast<int>(std::floor(
                                                       (measuredWidth - PaddingAlong(0) + spacing.x + 0.001f) / step)))
                                     : std::max(count, 1);
        rows = (count + columns - 1) / columns;
    }
    const float height = PaddingAlong(1) + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
    return {height, height, 0};
}

void GridLayoutGroup::Arrange(int axis, RectTransform& self, const std::vector<RectTransform*>& children) {
    const Vector2 size = self.GetRect().size;
    // Stored before the early return, since the horizontal pass is what provides the width for
    // `Measure`.
    measuredWidth = size.x;
    // Both axes are placed at once, in the vertical pass, when the width is settled.
    if (axis == 0 || children.empty())
        return;
    const int count = static_cast<int>(children.size());
    int columns = 1;
    int rows = 1;
    const auto fit = [](float available, float cell, float gap) {
        return cell + gap > 0 ? std::max(1, static_cast<int>(std::floor((available + gap + 0.001f) / (cell + gap))))
                              : std::numeric_limits<int>::max();
    };
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = std::max(constraintCount, 1);
        rows = (count + columns - 1) / columns;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = std::max(constraintCount, 1);
        columns = (count + rows - 1) / rows;
    } else {
        columns = fit(size.x - PaddingAlong(0), cellSize.x, spacing.x);
        rows = fit(size.y - PaddingAlong(1), cellSize.y, spacing.y);
    }
    // The remainder tells right from left and the quotient lower from upper: `LowerLeft`, value 2,
    // gives 0 and 1.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int perLine;
    int shownX;
    int shownY;
    if (startAxis == GridAxis::Horizontal) {
        perLine = columns;
        // Only the columns and rows in use count, so that alignment works on the cells that are
        // filled: 2 children in 5 columns take up 2.
        shownX = std::clamp(columns, 1, count);
        shownY = std::clamp(rows, 1, (count + perLine - 1) / perLine);
    } else {
        perLine = rows;
        shownY = std::clamp(rows, 1, count);
        shownX = std::clamp(columns, 1, (count + perLine - 1) / perLine);
    }
    const Vector2 required{static_cast<float>(shownX) * cellSize.x + static_cast<float>(shownX - 1) * spacing.x,
                           static_cast<float>(shownY) * cellSize.y + static_cast<float>(shownY - 1) * spacing.y};
    const Vector2 start{StartOffset(self, 0, required.x), StartOffset(self, 1, required.y)};
    for (int i = 0; i < count; ++i) {
        int x = startAxis == GridAxis::Horizontal ? i % perLine : i / perLine;
        int y = startAxis == GridAxis::Horizontal ? i / perLine : i % perLine;
        // A grid starting at the right counts its columns from that side: with 3 shown, 0 becomes
        // 2.
        if (cornerX == 1)
            x = shownX - 1 - x;
        if (cornerY == 1)
            y = shownY - 1 - y;
        // The cell size is passed for every child on both axes, so a child's own size does not
        // count in a grid.
        CanvasLayout::SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x),
                                        cellSize.x);
        CanvasLayout::SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y),
                                        cellSize.y);
    }
}

// ContentSizeFitter

void ContentSizeFitter::SetFit(int axis, FitMode mode) {
    (axis == 0 ? horizontalFit : verticalFit) = mode;
    // Only stores the mode and marks the owner; no size changes here.
    MarkDirty(*this);
}

void ContentSizeFitter::OnEnable() {
    MarkDirty(*this);
}

void ContentSizeFitter::OnDisable() {
    MarkDirty(*this);
}

} // namespace Engine
