/*
 * Keeps the screen's UI laid out, answers hit tests and merges what the canvases draw into one
 * list. A change first leaves a mark on the canvases above it: a full one, a pose one, or a
 * graphic queued for a new colour. LayOutDirty tries the cheap repairs, Repose and Recolor, and
 * falls back to LayOut, which rebuilds a canvas's Output. If something changed, it joins the root
 * outputs in drawing order and raises the list's revision. Step does this before it delivers
 * queued pointer and scroll reports, and again in the layout phase.
 */
#include "platform/canvas/canvas.h"

#include "platform/canvas/canvas_system.h"
#include "platform/canvas/font_engine.h"
#include "platform/core/log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

CanvasSystem::CanvasSystem() {
    const RuntimeOptions& options = Runtime::Options();
    screen = {static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)};
}

CanvasSystem::~CanvasSystem() = default;

void CanvasSystem::Step(Phase phase) {
    switch (phase) {
    case Phase::Pointer: {
        // Layout comes before delivery, so that the reports meet the hit areas of the current tree
        // and not those of the last frame.
        LayOutDirty();
        // Handlers may report more; those wait for the next frame.
        std::deque<PointerReport> due;
        due.swap(reports);
        for (const PointerReport& report : due)
            Deliver(report);
        std::deque<ScrollReport> turns;
        // Swapped only after the pointer reports have gone out, so a wheel turn queued by a
        // pointer handler is still delivered in this step, while one queued by a scroll handler
        // waits.
        turns.swap(scrolls);
        for (const ScrollReport& report : turns)
            Deliver(report);
        break;
    }
    case Phase::Layout:
        LayOutDirty();
        break;
    case Phase::Release:
        canvases.clear();
        outputs.clear();
        fingers.clear();
        scrolls.clear();
        hovered = nullptr;
        mouseHovers = false;
        focused = nullptr;
        drawList = {};
        break;
    default:
        break;
    }
}

void CanvasSystem::Register(Canvas& canvas) {
    // The order breaks ties between equal sorting orders. It is taken anew at each registration:
    // if canvases with orders 4 and 5 stand level and the first is disabled and enabled again, it
    // gets 6 or more and is drawn over the second.
    canvas.order = nextCanvasOrder++;
    canvases.emplace_back(canvas);
    canvas.dirty = true;
    listChanged = true;
}

void CanvasSystem::Unregister(Canvas& canvas) {
    std::erase_if(canvases, [&](const Ref<Canvas>& entry) { return !entry || entry.Get() == &canvas; });
    // Outputs are keyed by address, so the entry has to go with the canvas, or a later canvas at
    // the same address would find it.
    outputs.erase(&canvas);
    listChanged = true;
}

void CanvasSystem::MarkDirty(const SceneObject& object) {
    // The layout writes to the tree itself. LayOut clears the mark before it runs, so a mark set
    // by its own writes would stay and ask for another layout.
    if (layingOut)
        return;
    // Marks the canvases all the way up, not just the nearest, because an inner canvas is drawn as
    // part of the outer one.
    for (const SceneObject* at = &object; at; at = at->Parent().Get())
        for (const Shared<Component>& component : at->ComponentsUnchecked())
            if (auto* canvas = dynamic_cast<Canvas*>(component.Get()))
                canvas->dirty = true;
}

void CanvasSystem::MarkPoseDirty(const SceneObject& object) {
    if (layingOut)
        return;
    // The lighter mark: Moved later compares poses and decides whether a layout is needed at all.
    for (const SceneObject* at = &object; at; at = at->Parent().Get())
        for (const Shared<Component>& component : at->ComponentsUnchecked())
            if (auto* canvas = dynamic_cast<Canvas*>(component.Get()))
                canvas->poseDirty = true;
}

void CanvasSystem::MarkColorDirty(Graphic& graphic) {
    if (layingOut)
        return;
    // Only the canvas at the top draws: one inside it is an element of it.
    Canvas* top = nullptr;
    // The walk goes on to the top of the tree and the last canvas found wins, which is the
    // outermost.
    for (const SceneObject* at = &graphic.Owner(); at; at = at->Parent().Get())
        for (const Shared<Component>& component : at->ComponentsUnchecked())
            if (auto* canvas = dynamic_cast<Canvas*>(component.Get()))
                top = canvas;
    const auto found = top ? outputs.find(top) : outputs.end();
    // Recolouring in place needs vertices to write to. Without an output, with a full layout
    // already due, or for a graphic that has not been painted yet, the change becomes an ordinary
    // full mark.
    if (found == outputs.end() || top->dirty || !found->second.painted.contains(&graphic)) {
        MarkDirty(graphic.Owner());
        return;
    }
    found->second.recolored.emplace_back(graphic);
}

// Writes new colours into the vertices of the last layout, leaving positions and batches as they
// are. False means that a layout is needed; vertices changed before that do not matter, since
// LayOut starts from an empty output.
bool CanvasSystem::Recolor(Canvas& canvas) {
    Output& output = outputs[&canvas];
    std::vector<Ref<Graphic>> recolored;
    recolored.swap(output.recolored);
    for (const Ref<Graphic>& graphic : recolored) {
        if (!graphic)
            return false;
        const auto found = output.painted.find(graphic.Get());
        // A hidden graphic had quads left out because they were clear. They have no vertices here,
        // so a new colour could not make them appear.
        if (found == output.painted.end() || found->second.hidden)
            return false;
        const Output::Painted& painted = found->second;
        // The quads of one graphic stand in a row, four vertices to a quad. With firstQuad 3 and
        // quadCount 2 this visits quads 3 and 4, whose vertices are 12 to 15 and 16 to 19.
        for (int quad = painted.firstQuad; quad < painted.firstQuad + painted.quadCount; ++quad) {
            const Output::PaintedQuad& at = output.paintedQuads[static_cast<std::size_t>(quad)];
            const Color color = Detail::QuadColor(*graphic, at.color, at.ownColor, painted.alpha);
            // A quad that turns clear leaves the list, which a layout does.
            if (color.a <= 0)
                return false;
            for (int corner = 0; corner < 4; ++corner)
                output.vertices[static_cast<std::size_t>(at.firstVertex + corner)].color = color;
        }
    }
    return true;
}

void CanvasSystem::MarkAllDirty() {
    if (layingOut)
        return;
    for (const Ref<Canvas>& canvas : canvases)
        if (canvas)
            canvas->dirty = true;
}

namespace {

/// A canvas below another active canvas is an element of that one.
bool IsRoot(const Canvas& canvas) {
    // Only an active and enabled canvas further up counts; below a disabled one this canvas is
    // still a root.
    for (Ref<SceneObject> at = canvas.Owner().Parent(); at; at = at->Parent())
        for (const Shared<Component>& component : at->ComponentsUnchecked())
            if (auto* outer = dynamic_cast<Canvas*>(component.Get()); outer && outer->IsActiveAndEnabled())
                return false;
    return true;
}

/// The poses of an object and all that is active below it, in the order of the tree: what goes inactive or active marks
/// the canvas dirty itself. Reading a pose lets the next write to it be heard again, so a comparison that finds them
/// all the same has read them all.
void ReadPoses(const SceneObject& object, std::vector<Matrix4>& poses) {
    poses.push_back(object.LocalToWorld());
    for (const Shared<SceneObject>& child : object.ChildrenUnchecked())
        if (child->ActiveInHierarchy())
            ReadPoses(*child, poses);
}

/// The objects that were turned or scaled where they stood since `poses`, in the order of the tree; false where the
/// tree itself differs or an object stands elsewhere, which a layout reads back.
bool MovedObjects(const SceneObject& object, const std::vector<Matrix4>& poses, std::size_t& at,
                  std::vector<const SceneObject*>& moved) {
    // More active objects than recorded poses: something was added since.
    if (at >= poses.size())
        return false;
    const Matrix4& was = poses[at++];
    if (const Matrix4& now = object.LocalToWorld(); now != was) {
        // Column 3 is the world position. Turning a parent by 90 degrees also carries off a child
        // 10 units to its right, so that case ends here and goes to a layout, while a turned
        // object without children passes.
        if (now[3] != was[3])
            return false;
        moved.push_back(&object);
    }
    // Skips inactive children just as ReadPoses does; the two walks must visit the same objects in
    // the same order for `at` to name the right pose.
    for (const Shared<SceneObject>& child : object.ChildrenUnchecked())
        if (child->ActiveInHierarchy() && !MovedObjects(*child, poses, at, moved))
            return false;
    return true;
}

} // namespace

// Tells whether the canvas needs a full layout after a pose mark. When the moved objects can be
// repaired in place it does so, sets `reposed` and returns false.
bool CanvasSystem::Moved(Canvas& canvas) {
    const auto found = outputs.find(&canvas);
    if (found == outputs.end())
        return true;
    std::size_t at = 0;
    std::vector<const SceneObject*> moved;
    // Poses left over after the walk mean that the tree has shrunk, which MovedObjects alone does
    // not notice.
    if (!MovedObjects(canvas.Owner(), found->second.poses, at, moved) || at != found->second.poses.size())
        return true;
    if (moved.empty())
        return false;
    if (!Repose(canvas, moved))
        return true;
    // The new poses become the base of the next comparison; with the old ones the same objects
    // would count as moved again.
    found->second.poses.clear();
    ReadPoses(canvas.Owner(), found->second.poses);
    reposed = true;
    return false;
}

// Moves the vertices and hit areas of turned or scaled images without a layout. The first loop
// only checks and the second only writes, so a refusal leaves the output untouched and the lookups
// in the second loop cannot fail.
bool CanvasSystem::Repose(Canvas& canvas, const std::vector<const SceneObject*>& moved) {
    Output& output = outputs[&canvas];
    for (const SceneObject* object : moved) {
        // The canvas's own place and a mask's edges need the layout; so does text, whose letters are drawn for the
        // size they are seen at.
        if (object == &canvas.Owner())
            return false;
        for (const Shared<Component>& component : object->ComponentsUnchecked()) {
            if (!component->IsActiveAndEnabled())
                continue;
            if (IsKindOf<RectMask>(*component) || IsKindOf<Canvas>(*component))
                return false;
            if (!IsKindOf<Graphic>(*component))
                continue;
            // A clipped image is refused because the layout dropped its quads that lay wholly
            // outside the clip, and a turn could bring them into view.
            const auto found = output.painted.find(static_cast<const Graphic*>(component.Get()));
            if (!IsKindOf<Image>(*component) || found == output.painted.end() || found->second.hidden ||
                found->second.clipped)
                return false;
        }
    }
    for (const SceneObject* object : moved) {
        const Matrix4& matrix = object->LocalToWorld();
        for (const Shared<Component>& component : object->ComponentsUnchecked()) {
            if (!component->IsActiveAndEnabled() || !IsKindOf<Graphic>(*component))
                continue;
            const Output::Painted& painted = output.painted.at(static_cast<const Graphic*>(component.Get()));
            for (int quad = painted.firstQuad; quad < painted.firstQuad + painted.quadCount; ++quad) {
                // The corners are kept in the object's own space, so the new matrix applies to
                // them directly and no error builds up over many turns.
                const Output::PaintedQuad& at = output.paintedQuads[static_cast<std::size_t>(quad)];
                for (int corner = 0; corner < 4; ++corner)
                    output.vertices[static_cast<std::size_t>(at.firstVertex + corner)].position =
                        Vector2(matrix * Vector4(at.corners[corner], 0, 1));
            }
        }
        // Hit tests go through the inverse matrix, so it has to follow, or pointers would still
        // meet the old shape.
        for (HitArea& hit : output.hits)
            if (hit.object == object)
                hit.worldToLocal = glm::inverse(matrix);
    }
    return true;
}

void CanvasSystem::LayOutDirty() {
    // A call made from within a layout returns at once rather than starting a second one on
    // half-built outputs.
    if (layingOut)
        return;
    // The sort dereferences both sides, so empty handles must be gone first.
    std::erase_if(canvases, [](const Ref<Canvas>& canvas) { return !canvas; });
    std::sort(canvases.begin(), canvases.end(), [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
        return a->SortingOrder() != b->SortingOrder() ? a->SortingOrder() < b->SortingOrder() : a->order < b->order;
    });
    // A new sorting order or a removed canvas needs no layout, only a fresh merge of the stored
    // outputs, which this flag brings about.
    bool changed = listChanged;
    // A full atlas that grew or was cleared moves glyphs already placed, so then everything is laid out once more.
    for (int pass = 0; pass < 3; ++pass) {
        // Compared again after the pass. If the atlas still changes in the third pass, the
        // canvases stay marked and the next call carries on.
        const std::uint64_t generation = Detail::AtlasGeneration();
        // Walks a copy, so that canvases which register or leave during a layout do not disturb
        // the loop.
        for (const Ref<Canvas>& canvas : std::vector(canvases)) {
            // The repairs run from cheap to dear: pose, then colour, then layout. A step that
            // fails sets `dirty`, which skips the rest and leads to LayOut; a canvas already dirty
            // goes there directly.
            if (canvas && !canvas->dirty && canvas->poseDirty) {
                canvas->poseDirty = false;
                reposed = false;
                canvas->dirty = Moved(*canvas);
                changed = changed || reposed;
            }
            if (canvas && !canvas->dirty) {
                if (const auto found = outputs.find(canvas.Get());
                    found != outputs.end() && !found->second.recolored.empty()) {
                    canvas->dirty = !Recolor(*canvas);
                    changed = true;
                }
            }
            if (!canvas || !canvas->dirty)
                continue;
            LayOut(*canvas);
            changed = true;
        }
        if (generation == Detail::AtlasGeneration())
            break;
        MarkAllDirty();
    }
    listChanged = false;
    // List and revision stay as they were, so an equal revision means an equal list.
    if (!changed)
        return;
    drawList.screenWidth = static_cast<int>(screen.x);
    drawList.screenHeight = static_cast<int>(screen.y);
    drawList.vertices.clear();
    drawList.batches.clear();
    for (const Ref<Canvas>& canvas : canvases) {
        // A canvas inside another has its elements in the output of the outer one.
        if (!canvas || !IsRoot(*canvas))
            continue;
        const auto found = outputs.find(canvas.Get());
        if (found == outputs.end())
            continue;
        // Batches count vertices from the start of their own canvas. If the first canvas brought 8
        // vertices, a batch of the second that starts at 0 starts at 8 in the merged list.
        const int base = static_cast<int>(drawList.vertices.size());
        drawList.vertices.insert(drawList.vertices.end(), found->second.vertices.begin(), found->second.vertices.end());
        for (CanvasBatch batch : found->second.batches) {
            batch.firstVertex += base;
            CanvasBatch* last = drawList.batches.empty() ? nullptr : &drawList.batches.back();
            // Neighbours with the same texture and clip become one batch, also across canvases:
            // one covering vertices 0 to 7 and a next one of 4 starting at 8 join to 12 vertices.
            if (last && last->texture == batch.texture && last->clipped == batch.clipped &&
                last->clipMin == batch.clipMin && last->clipMax == batch.clipMax &&
                last->firstVertex + last->vertexCount == batch.firstVertex)
                last->vertexCount += batch.vertexCount;
            else
                drawList.batches.push_back(batch);
        }
    }
    ++drawList.revision;
}

void CanvasSystem::LayOut(Canvas& canvas) {
    canvas.dirty = false;
    canvas.poseDirty = false;
    Output& output = outputs[&canvas];
    // Drops the old vertices, hits, poses and queued colours together. A canvas that is no root
    // keeps this empty output and so draws nothing and takes no hits itself.
    output = {};
    if (!IsRoot(canvas))
        return;
    // Must be reset after the run. Were an exception to pass the guarded call, the flag would stay
    // set and later marks and layouts would be ignored.
    layingOut = true;
    // A fault, such as a missing font, is logged once: the canvas is not dirty again until it changes.
    Guarded(&canvas, [&] { CanvasLayout(canvas, output).Run(screen, safeArea); });
    layingOut = false;
    // Read after the run, since the layout itself moves objects; Moved compares against these
    // poses.
    ReadPoses(canvas.Owner(), output.poses);
    ++canvas.layoutCount;
}

Ref<SceneObject> CanvasSystem::HitTest(Vector2 point) {
    // Backwards through the sorted canvases, and below backwards through the hits, which the
    // layout adds parent first: what is drawn last is asked first.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        if (!*canvas || !IsRoot(**canvas))
            continue;
        const auto found = outputs.find(canvas->Get());
        if (found == outputs.end())
            continue;
        const std::vector<HitArea>& hits = found->second.hits;
        for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) {
            // The object may be gone since the layout, so its life is checked before the handle is
            // given out.
            if (!hit->life.Target())
                continue;
            if (hit->clipped && (point.x < hit->clipMin.x || point.y < hit->clipMin.y || point.x > hit->clipMax.x ||
                                 point.y > hit->clipMax.y))
                continue;
            // World positions on a canvas are screen pixels, so the inverse matrix takes the point
            // straight into the element's space, where the test also holds for turned elements.
            if (hit->rect.Contains(Vector2(hit->worldToLocal * Vector4(point, 0, 1))))
                return hit->object;
        }
    }
    return nullptr;
}

// Canvas

void Canvas::SetSortingOrder(int value) {
    sortingOrder = value;
    // The canvas's own output does not depend on its order, so only the merge is redone.
    if (CanvasSystem* system = CanvasSystem::Find())
        system->listChanged = true;
}

void Canvas::OnEnable() {
    CanvasSystem::Get().Register(*this);
    // A canvas inside another is an element of that one.
    CanvasSystem::Get().MarkDirty(Owner());
}

void Canvas::OnDisable() {
    if (CanvasSystem* system = CanvasSystem::Find()) {
        system->Unregister(*this);
        system->MarkDirty(Owner());
    }
}

void Canvas::OnTreeChanged() {
    if (CanvasSystem* system = CanvasSystem::Find()) {
        // A move in the tree can turn a root into an element of another canvas or the other way
        // round, so the other canvases are laid out again too.
        system->listChanged = true;
        system->MarkAllDirty();
    }
}

// CanvasScaler

namespace {

void MarkDirty(const Component& component) {
    if (CanvasSystem* system = CanvasSystem::Find())
        system->MarkDirty(component.Owner());
}

} // namespace

void CanvasScaler::SetMode(CanvasScaleMode mode) {
    scaleMode = mode;
    MarkDirty(*this);
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    referenceResolution = resolution;
    MarkDirty(*this);
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    matchWidthOrHeight = Maths::Clamp01(match);
    MarkDirty(*this);
}

void CanvasScaler::SetScaleFactor(float factor) {
    scaleFactor = factor;
    MarkDirty(*this);
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
    // A factor of zero or less gives 1, because the layout divides the screen by the result.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return scaleFactor > 0 ? scaleFactor : 1;
    if (screen.x <= 0 || screen.y <= 0)
        return 1;
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    // Blending logarithms treats twice and half alike. For a reference of 1920 by 1080, a match of
    // 0.5 and a screen of 3840 by 540, byWidth is 1 and byHeight is -1, so the scale is 1; a plain
    // mean of 2 and 0.5 would give 1.25.
    return std::exp2(byWidth + (byHeight - byWidth) * Maths::Clamp01(matchWidthOrHeight));
}

void CanvasScaler::OnEnable() {
    MarkDirty(*this);
}

void CanvasScaler::OnDisable() {
    MarkDirty(*this);
}

// CanvasGroup

void CanvasGroup::Changed() {
    MarkDirty(*this);
}

void CanvasGroup::SetAlpha(float value) {
    // NaN equals nothing, so it would get past the early return below on each call, and a quad
    // with such an alpha would not count as clear.
    if (!std::isfinite(value))
        throw std::invalid_argument("A group's alpha must be finite");
    value = Maths::Clamp01(value);
    // Compared after clamping, so a fade that overshoots from 1 to 1.2 costs no layout.
    if (value == alpha)
        return;
    alpha = value;
    Changed();
}

void CanvasGroup::SetInteractable(bool value) {
    interactable = value;
    Changed();
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
    blocksRaycasts = value;
    Changed();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    ignoreParentGroups = value;
    Changed();
}

// Walks up from the object and stops at the first active group that is not interactable. Only that
// flag is read here; blocksRaycasts takes effect in the layout, which then adds no hit areas.
bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    for (const SceneObject* at = &object; at; at = at->Parent().Get()) {
        bool stop = false;
        for (const Shared<Component>& component : at->ComponentsUnchecked()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(component.Get());
            if (!group || !group->IsActiveAndEnabled())
                continue;
            if (!group->interactable)
                return false;
            // Noted rather than acted on at once, so that the other groups on the same object
            // still have their say before the walk ends.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop)
            break;
    }
    return true;
}

void CanvasGroup::OnEnable() {
    Changed();
}

void CanvasGroup::OnDisable() {
    Changed();
}

void RectMask::OnEnable() {
    // Clips are worked out during a layout and stored in batches and hits, so switching a mask
    // takes a new layout to show.
    MarkDirty(*this);
}

void RectMask::OnDisable() {
    MarkDirty(*this);
}

void SafeArea::OnEnable() {
    MarkDirty(*this);
}

void SafeArea::OnDisable() {
    // The layout wrote its anchors into the element's own; nothing here puts earlier ones back, so
    // the element stays where the safe area put it.
    MarkDirty(*this);
}

// Canvases

const CanvasDrawList& Canvases::DrawList() {
    return CanvasSystem::Get().drawList;
}

void Canvases::SetScreenSize(int width, int height) {
    CanvasSystem& system = CanvasSystem::Get();
    // At least one pixel each way, because the layout divides by the screen size; a window of 0 by
    // 0 counts as 1 by 1.
    const Vector2 size{static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
    if (size == system.screen)
        return;
    system.screen = size;
    // The draw list carries the screen size as well, so it is renewed even when there is no canvas
    // to lay out.
    system.listChanged = true;
    system.MarkAllDirty();
}

Vector2 Canvases::ScreenSize() {
    return CanvasSystem::Get().screen;
}

void Canvases::SetSafeArea(Rect area) {
    CanvasSystem& system = CanvasSystem::Get();
    system.safeArea = area;
    system.MarkAllDirty();
}

Rect Canvases::GetSafeArea() {
    const CanvasSystem& system = CanvasSystem::Get();
    // While no area is set, the answer follows the screen through later changes of size.
    return system.safeArea.value_or(Rect{{0, 0}, system.screen});
}

void Canvases::Pointer(int fingerId, Vector2 position, PointerPhase phase) {
    CanvasSystem::Get().reports.push_back({fingerId, position, phase});
}

void Canvases::Scroll(Vector2 position, Vector2 steps) {
    CanvasSystem::Get().scrolls.push_back({position, steps});
}

void Canvases::SetDragThreshold(float pixels) {
    CanvasSystem::Get().dragThreshold = std::max(pixels, 0.0f);
}

float Canvases::DragThreshold() {
    return CanvasSystem::Get().dragThreshold;
}

Ref<SceneObject> Canvases::HitTest(Vector2 screen) {
    CanvasSystem& system = CanvasSystem::Get();
    // Brings in changes made since the last layout phase, so the answer fits the tree as it is
    // now.
    system.LayOutDirty();
    return system.HitTest(screen);
}

bool Canvases::IsPointerOverCanvas(int fingerId) {
    const CanvasSystem& system = CanvasSystem::Get();
    const auto found = system.fingers.find(fingerId);
    return found != system.fingers.end() && found->second.down && found->second.hitAtPress;
}

void Canvases::EnterText(std::string_view text) {
    // Without a focused field the text is dropped, not kept for a later one.
    if (const Ref<InputField> field = CanvasSystem::Get().focused)
        field->Type(text);
}

void Canvases::PressEditKey(EditKey key) {
    if (const Ref<InputField> field = CanvasSystem::Get().focused)
        field->Press(key);
}

bool Canvases::WantsTextEntry() {
    const Ref<InputField> field = CanvasSystem::Get().focused;
    // A field can still hold the focus after it was switched off; it then asks for no text.
    return field && field->IsActiveAndEnabled();
}

void Canvases::ForceUpdateCanvases() {
    CanvasSystem::Get().LayOutDirty();
}

} // namespace Engine
