/*
 * Lays out one canvas and turns it into vertices, batches and hit areas. CanvasLayout::Run fits
 * the root to the screen, then PlaceTree walks the tree twice, for widths and then for heights,
 * setting each rectangle before those below it. Once the rectangles stand, Emit walks the tree
 * again, carrying alpha, pointer blocking and clip downwards, while AddQuads and AddHit append to
 * the output in drawing order. Beside the vertices the output records which quads belong to which
 * graphic, so that CanvasSystem can recolour or turn them later without a layout.
 */
#include "platform/canvas/canvas_system.h"
#include "platform/canvas/layout.h"

#include <algorithm>

namespace Engine {
namespace {

/// The component as a `T`, or null. A layout asks this of every component of every element, so the answer for each
/// class is remembered rather than cast for again, which walks its class tree comparing names.
template <class T>
T* As(Component* component) {
    return IsKindOf<T>(*component) ? static_cast<T*>(component) : nullptr;
}

// The first active component of the kind, in the order of the components; a second one on the same
// object has no effect where this is used.
template <class T>
T* Enabled(const SceneObject& object) {
    for (const Shared<Component>& component : object.ComponentsUnchecked())
        if (auto* found = As<T>(component.Get()); found && component->IsActiveAndEnabled())
            return found;
    return nullptr;
}

/// The rectangle of an object without a `RectTransform`: its parent's, seen from where the object stands.
Rect FillingRect(const SceneObject& object, const Rect& parentRect) {
    // For a parent rectangle that starts at (-100, -50) and an object at (30, 0), the result
    // starts at (-130, -50) and so covers the same area.
    return {parentRect.position - Vector2(object.LocalPosition()), parentRect.size};
}

} // namespace

Color Detail::QuadColor(const Graphic& graphic, Color quad, bool ownColor, float alpha) {
    Color color = ownColor ? quad.WithAlpha(quad.a * graphic.GetColor().a) * graphic.StateTint()
                           : quad * (graphic.GetColor() * graphic.StateTint());
    color.a *= alpha;
    return color;
}

// The children that a layout group arranges. Those left out for IgnoreLayout are still placed by
// PlaceTree, from their own anchors.
std::vector<RectTransform*> Detail::LaidOutChildren(const SceneObject& object) {
    std::vector<RectTransform*> children;
    for (const Shared<SceneObject>& child : object.ChildrenUnchecked()) {
        if (!child->ActiveInHierarchy())
            continue;
        RectTransform* rect = child->Find<RectTransform>().Get();
        if (!rect || !rect->IsEnabled())
            continue;
        if (const LayoutElement* element = Enabled<LayoutElement>(*child); element && element->IgnoreLayout())
            continue;
        children.push_back(rect);
    }
    return children;
}

// Returns the minimum, preferred and flexible size in x, y and z. The group's measure comes first,
// graphics can raise the preferred size, and a LayoutElement overrides both where its value is not
// negative.
Vector3 Layout::SizesOf(RectTransform& element, int axis) {
    const SceneObject& object = element.Owner();
    Vector3 sizes{0, 0, 0};
    if (LayoutGroup* group = Enabled<LayoutGroup>(object))
        sizes = group->Measure(axis, Detail::LaidOutChildren(object));
    for (const Shared<Component>& component : object.ComponentsUnchecked())
        if (auto* graphic = As<Graphic>(component.Get()); graphic && graphic->IsActiveAndEnabled()) {
            const float preferred = graphic->PreferredSize()[axis];
            sizes.y = std::max(sizes.y, preferred);
        }
    if (const LayoutElement* element = Enabled<LayoutElement>(object)) {
        if (element->Min(axis) >= 0)
            sizes.x = element->Min(axis);
        if (element->Preferred(axis) >= 0)
            sizes.y = element->Preferred(axis);
        if (element->Flexible(axis) >= 0)
            sizes.z = element->Flexible(axis);
    }
    // The preferred size is at least the minimum: a text that prefers 80 with a minimum of 100 and
    // no preferred size set ends at 100 for both.
    sizes.y = std::max(sizes.x, sizes.y);
    return sizes;
}

void CanvasLayout::Place(RectTransform& element, const Rect& parentRect) {
    SceneObject& object = element.Owner();
    // A position that differs from the one last written was set from outside, and is taken over as
    // the new anchored position. With a reference of 50, a written x of 60 and an object now at
    // 80, it becomes 30. Without this the layout would undo the move.
    if (element.placed && object.LocalPosition() != element.writtenPosition)
        element.anchoredPosition = Vector2(object.LocalPosition()) - element.reference;
    // The anchors are fractions of the parent. With a parent from -100 to 100, anchors 0 and 1, a
    // sizeDelta of -20 and a pivot of 0.5, the size is 180, the reference 0 and the rectangle runs
    // from -90 to 90 around the pivot.
    const Vector2 anchorLow = parentRect.position + parentRect.size * element.anchorMin;
    const Vector2 anchorHigh = parentRect.position + parentRect.size * element.anchorMax;
    const Vector2 size = anchorHigh - anchorLow + element.sizeDelta;
    element.reference = anchorLow + (anchorHigh - anchorLow) * element.pivot;
    element.rect = {-element.pivot * size, size};
    const Vector3 position(element.reference + element.anchoredPosition, object.LocalPosition().z);
    if (position != object.LocalPosition())
        object.SetLocalPosition(position);
    // Remembered even when nothing was written, as the next call compares against it.
    element.writtenPosition = position;
    element.placed = true;
}

void CanvasLayout::Run(Vector2 screenSize, std::optional<Rect> safe) {
    screen = screenSize;
    safeArea = safe.value_or(Rect{{0, 0}, screenSize});
    SceneObject& root = canvas.Owner();
    const CanvasScaler* scaler = Enabled<CanvasScaler>(root);
    const float scale = scaler ? scaler->ScaleFor(screen) : 1.0f;
    canvas.scaleFactor = scale;
    canvas.size = screen / scale;
    // The root covers the screen, so that world positions below it are screen pixels.
    // Written only where it differs, so that the poses below, already known, are not worked out again.
    if (root.Rotation() != Maths::identity)
        root.SetRotation(Maths::identity);
    if (const Vector3 centre(screen * 0.5f, 0); root.Position() != centre)
        root.SetPosition(centre);
    const Vector3 parentScale = root.Parent() ? root.Parent()->WorldScale() : Vector3(1);
    // Divides out the scale of the objects above: for a canvas scale of 2 under a parent scaled by
    // 4 the root gets 0.5, so one canvas unit is 2 pixels again.
    if (const Vector3 own(scale / parentScale.x, scale / parentScale.y, 1 / parentScale.z); root.LocalScale() != own)
        root.SetLocalScale(own);
    const Rect rootRect{-canvas.size * 0.5f, canvas.size};
    // The screen decides the root's place, not its anchors. The reference is worked backwards so
    // that reference plus anchored position still gives the position just set.
    if (RectTransform* own = root.Find<RectTransform>().Get()) {
        own->rect = rootRect;
        own->writtenPosition = root.LocalPosition();
        own->reference = Vector2(root.LocalPosition()) - own->anchoredPosition;
        own->placed = true;
    }

    // The whole tree gets its widths before its heights, so that a height which depends on a
    // width, as with wrapped text, is measured against the final one.
    for (int axis = 0; axis < 2; ++axis) {
        if (LayoutGroup* group = Enabled<LayoutGroup>(root))
            if (RectTransform* own = root.Find<RectTransform>().Get())
                group->Arrange(axis, *own, Detail::LaidOutChildren(root));
        for (const Shared<SceneObject>& child : root.ChildrenUnchecked())
            if (child->ActiveInHierarchy())
                PlaceTree(*child, rootRect, axis);
    }

    // A group on the canvas object itself covers everything.
    float alpha = 1;
    bool blocks = true;
    for (const Shared<Component>& component : root.ComponentsUnchecked())
        if (const auto* group = As<CanvasGroup>(component.Get()); group && group->IsActiveAndEnabled()) {
            alpha *= group->Alpha();
            blocks = blocks && group->BlocksRaycasts();
        }
    const Clip clip;
    // Graphics on the canvas object itself lie under everything else.
    AddQuads(root, rootRect, alpha, clip);
    AddHit(root, rootRect, blocks, clip);
    for (const Shared<SceneObject>& child : root.ChildrenUnchecked())
        if (child->ActiveInHierarchy())
            Emit(*child, rootRect, alpha, blocks, clip);
}

// Used to place a child by its distance from the parent's left edge, or from the top edge on axis
// 1. Without a size the child keeps the span of its current rectangle.
void CanvasLayout::SetChildAlongAxis(RectTransform& child, int axis, float position, std::optional<float> size) {
    const float span = size.value_or(child.rect.size[axis]);
    child.anchorMin[axis] = child.anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    child.sizeDelta[axis] = span;
    // The anchored position is that of the pivot, and y points up. For position 10, span 40 and
    // pivot 0.5, x becomes 30 and y becomes -30, which covers 10 to 50 below the top.
    child.anchoredPosition[axis] =
        axis == 0 ? position + span * child.pivot[axis] : -position - span * (1 - child.pivot[axis]);
    // Makes Place use the new anchored position; otherwise it could read the object's old position
    // back over it.
    child.placed = false;
}

void CanvasLayout::PlaceTree(SceneObject& object, const Rect& parentRect, int axis) {
    RectTransform* element = object.Find<RectTransform>().Get();
    Rect rect;
    if (element && element->IsEnabled()) {
        if (const SafeArea* safe = Enabled<SafeArea>(object)) {
            // Fractions of the screen, applied to the parent's rectangle, so they fit when the
            // parent fills the canvas. On a screen 2000 high with a safe area from 100 to 1900,
            // the element runs from 0.05 to 0.95.
            element->anchorMin = (safeArea.Min()) / screen;
            element->anchorMax = (safeArea.Max()) / screen;
            element->sizeDelta = {0, 0};
            element->anchoredPosition = {0, 0};
            element->placed = false;
            (void)safe;
        }
        // Placed before it is measured, because the measure may need the current rectangle, such
        // as the width when axis is 1.
        Place(*element, parentRect);
        if (const ContentSizeFitter* fitter = Enabled<ContentSizeFitter>(object);
            fitter && fitter->Fit(axis) != FitMode::Unconstrained) {
            const Vector3 sizes = Layout::SizesOf(*element, axis);
            const float wanted = fitter->Fit(axis) == FitMode::MinSize ? sizes.x : sizes.y;
            const float parentSpan = parentRect.size[axis] * (element->anchorMax[axis] - element->anchorMin[axis]);
            // Place adds the anchored span to sizeDelta, so it is taken off here: a wanted 150
            // between anchors 0 and 1 of a parent 200 wide gives -50.
            element->sizeDelta[axis] = wanted - parentSpan;
            Place(*element, parentRect);
        }
        // Arranged only after the element's own size is final, and before the children are placed
        // below from the anchors this sets.
        if (LayoutGroup* group = Enabled<LayoutGroup>(object))
            group->Arrange(axis, *element, Detail::LaidOutChildren(object));
        rect = element->rect;
    } else {
        rect = FillingRect(object, parentRect);
    }
    for (const Shared<SceneObject>& child : object.ChildrenUnchecked())
        if (child->ActiveInHierarchy())
            PlaceTree(*child, rect, axis);
}

// Alpha, blocks and clip are passed by value, so what a group or mask changes reaches the objects
// below it but not its siblings.
void CanvasLayout::Emit(SceneObject& object, const Rect& parentRect, float alpha, bool blocks, Clip clip) {
    const RectTransform* element = object.Find<RectTransform>().Get();
    const Rect rect = element && element->IsEnabled() ? element->rect : FillingRect(object, parentRect);
    for (const Shared<Component>& component : object.ComponentsUnchecked()) {
        const auto* group = As<CanvasGroup>(component.Get());
        if (!group || !group->IsActiveAndEnabled())
            continue;
        // Under an alpha of 0.5 a group of 0.8 gives 0.4; with IgnoreParentGroups it gives 0.8.
        alpha = (group->IgnoreParentGroups() ? 1 : alpha) * group->Alpha();
        blocks = (group->IgnoreParentGroups() || blocks) && group->BlocksRaycasts();
    }
    const Matrix4& matrix = object.LocalToWorld();
    if (Enabled<RectMask>(object)) {
        // The clip is an upright box in screen pixels around the four corners. A turned mask
        // therefore clips to its bounds: a 100 pixel square at 45 degrees lets through a box of
        // about 141.
        Vector2 low(std::numeric_limits<float>::max());
        Vector2 high(std::numeric_limits<float>::lowest());
        for (const Vector2& corner :
             {rect.Min(), rect.Max(), Vector2(rect.Min().x, rect.Max().y), Vector2(rect.Max().x, rect.Min().y)}) {
            const Vector2 world(matrix * Vector4(corner, 0, 1));
            low = glm::min(low, world);
            high = glm::max(high, world);
        }
        if (clip.on) {
            // Keeps what both masks show. Where they do not meet, high is held at low: 0 to 100
            // outside and 150 to 200 inside gives 150 to 150, an empty box rather than one turned
            // inside out.
            low = glm::max(low, clip.min);
            high = glm::max(glm::min(high, clip.max), low);
        }
        clip = {true, low, high};
    }
    AddQuads(object, rect, alpha, clip);
    AddHit(object, rect, blocks, clip);
    for (const Shared<SceneObject>& child : object.ChildrenUnchecked())
        if (child->ActiveInHierarchy())
            Emit(*child, rect, alpha, blocks, clip);
}

// Adds at most one area for an object, however many graphics it has. It covers the whole rectangle
// and does not look at colour or alpha, so a fully clear graphic still takes pointers.
void CanvasLayout::AddHit(SceneObject& object, const Rect& rect, bool blocks, const Clip& clip) {
    if (!blocks)
        return;
    for (const Shared<Component>& component : object.ComponentsUnchecked()) {
        const auto* graphic = As<Graphic>(component.Get());
        if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->RaycastTarget())
            continue;
        output.hits.push_back(
            {&object, object.Life(), glm::inverse(object.LocalToWorld()), rect, clip.on, clip.min, clip.max});
        return;
    }
}

void CanvasLayout::AddQuads(SceneObject& object, const Rect& rect, float alpha, const Clip& clip) {
    const Matrix4& matrix = object.LocalToWorld();
    // Screen pixels per unit along the object's x axis, handed to the graphic when it fills in its
    // quads.
    const float pixelScale = glm::length(Vector3(matrix[0]));
    for (const Shared<Component>& component : object.ComponentsUnchecked()) {
        auto* graphic = As<Graphic>(component.Get());
        if (!graphic || !graphic->IsActiveAndEnabled())
            continue;
        quads.clear();
        graphic->Populate(rect, pixelScale, quads);
        // Snapping only keeps glyphs sharp on an element that is not turned.
        const bool upright = std::abs(matrix[0][1]) < 1e-5f && std::abs(matrix[1][0]) < 1e-5f;
        CanvasSystem::Output::Painted& painted = output.painted[graphic];
        // The quads added next belong to this graphic and lie in a row, so the first index and a
        // count are enough to find them again.
        painted = {static_cast<int>(output.paintedQuads.size()), 0, alpha, false, clip.on};
        for (const Graphic::Quad& quad : quads) {
            const Color color = Detail::QuadColor(*graphic, quad.color, quad.ownColor, alpha);
            if (color.a <= 0) {
                // Tells Recolor and Repose that quads are missing, so that they leave this graphic
                // to a layout.
                painted.hidden = true;
                continue;
            }
            CanvasVertex corners[4];
            for (int i = 0; i < 4; ++i)
                corners[i] = {Vector2(matrix * Vector4(quad.corners[i], 0, 1)), quad.uvs[i], color};
            if (quad.snap && upright) {
                // The whole quad shifts by what rounds its first corner: from 10.3 to 10 each
                // corner moves by -0.3, so the size stays the same.
                const Vector2 shift = glm::round(corners[0].position) - corners[0].position;
                for (CanvasVertex& corner : corners)
                    corner.position += shift;
            }
            Vector2 low(std::numeric_limits<float>::max());
            Vector2 high(std::numeric_limits<float>::lowest());
            for (const CanvasVertex& corner : corners) {
                low = glm::min(low, corner.position);
                high = glm::max(high, corner.position);
            }
            // Leaves out quads wholly outside the clip, those that just touch its edge included.
            // One that is partly inside is kept whole, with the clip stored in its batch.
            if (clip.on && (high.x <= clip.min.x || high.y <= clip.min.y || low.x >= clip.max.x || low.y >= clip.max.y))
                continue;
            const CanvasTexture* texture = quad.texture ? quad.texture : &Detail::GlyphAtlas();
            // Only the last batch can be extended, because quads must keep their order: textures
            // A, B, A make three batches, not two.
            CanvasBatch* last = output.batches.empty() ? nullptr : &output.batches.back();
            if (!last || last->texture != texture || last->clipped != clip.on ||
                (clip.on && (last->clipMin != clip.min || last->clipMax != clip.max))) {
                output.batches.push_back(
                    {texture, clip.min, clip.max, clip.on, static_cast<int>(output.vertices.size()), 0});
                last = &output.batches.back();
            }
            // Recorded before the vertices are added, while their count is still the index of this
            // quad's first one. Colour and corners are stored untouched by alpha and matrix, so
            // that both can be applied afresh.
            output.paintedQuads.push_back({static_cast<int>(output.vertices.size()),
                                           quad.color,
                                           quad.ownColor,
                                           {quad.corners[0], quad.corners[1], quad.corners[2], quad.corners[3]}});
            ++painted.quadCount;
            output.vertices.insert(output.vertices.end(), std::begin(corners), std::end(corners));
            last->vertexCount += 4;
        }
    }
}

} // namespace Engine
