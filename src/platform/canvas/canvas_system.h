#pragma once

#include "platform/canvas/controls.h"
#include "platform/core/runtime.h"

#include <deque>
#include <map>
#include <unordered_map>

// The canvas module's own state, shared by its source files. Nothing outside the module includes it.
namespace Engine {

/// Where pointers stop: one rectangle of an element, in draw order.
struct HitArea {
    SceneObject* object;
    Lifeline life;
    Matrix4 worldToLocal;
    Rect rect;
    bool clipped;
    Vector2 clipMin;
    Vector2 clipMax;
};

class CanvasSystem final : public System {
public:
    CanvasSystem();
    ~CanvasSystem() override;
    void Step(Phase phase) override;

    static CanvasSystem& Get() { return Runtime::Get<CanvasSystem>(); }
    static CanvasSystem* Find() { return Runtime::TryGet<CanvasSystem>(); }

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    /// Marks the canvas of an object as changed; ignored while a layout is writing poses.
    void MarkDirty(const SceneObject& object);
    /// Marks the canvas of an object whose pose was written: often it is written again as it was, by an animation
    /// held at its end, and then the layout is kept.
    void MarkPoseDirty(const SceneObject& object);
    /// Marks a graphic whose colour or tint changed: where its last layout drew it, the colours of its corners are
    /// worked out again in place, and the canvas is laid out again only where that cannot show the change.
    void MarkColorDirty(Graphic& graphic);
    void MarkAllDirty();
    void LayOutDirty();
    void LayOut(Canvas& canvas);
    /// Whether anything below the canvas stands elsewhere than its last layout left it and needs a layout for it;
    /// what was only turned or scaled in place is moved on the list, and `reposed` then tells so.
    bool Moved(Canvas& canvas);
    bool reposed = false;
    /// Writes the colours of the graphics waiting for it into the canvas's vertices; false where one needs a layout.
    bool Recolor(Canvas& canvas);
    /// Moves the drawn corners and the hit areas of objects that were turned or scaled in place, as a throbbing
    /// mark is; false where a move needs a layout.
    bool Repose(Canvas& canvas, const std::vector<const SceneObject*>& moved);

    struct Finger {
        bool down = false;
        Vector2 position{0, 0};
        Vector2 pressPosition{0, 0};
        Ref<SceneObject> hitAtPress;
        Ref<SceneObject> pressTarget;
        Ref<SceneObject> clickTarget;
        Ref<SceneObject> dragTarget;
        bool dragging = false;
        bool eligibleForClick = false;
    };
    struct PointerReport {
        int fingerId;
        Vector2 position;
        PointerPhase phase;
    };
    void Deliver(const PointerReport& report);
    struct ScrollReport {
        Vector2 position;
        Vector2 steps;
    };
    void Deliver(const ScrollReport& report);
    Ref<SceneObject> HitTest(Vector2 screen);

    Vector2 screen{0, 0};
    std::optional<Rect> safeArea;
    float dragThreshold = 10;
    bool layingOut = false;

    std::vector<Ref<Canvas>> canvases;
    std::uint64_t nextCanvasOrder = 0;
    bool listChanged = true;
    CanvasDrawList drawList;
    // Per canvas, in its order: the draw list part and the hit areas of its last layout.
    struct Output {
        std::vector<CanvasVertex> vertices;
        std::vector<CanvasBatch> batches;
        std::vector<HitArea> hits;
        /// Where the layout left the canvas and everything below it, in the order of the tree.
        std::vector<Matrix4> poses;
        /// A quad that went on the list, with the colour the graphic's own colour tints.
        struct PaintedQuad {
            int firstVertex;
            Color color;
            bool ownColor;
            /// Its corners in its element's own units.
            Vector2 corners[4];
        };
        /// The quads of one graphic, in `paintedQuads`; `hidden` where a quad was left out for being clear, which only
        /// a layout can bring back.
        struct Painted {
            int firstQuad = 0;
            int quadCount = 0;
            float alpha = 1;
            bool hidden = false;
            /// Under a mask, which may leave out a quad that moves.
            bool clipped = false;
        };
        std::vector<PaintedQuad> paintedQuads;
        std::unordered_map<const Graphic*, Painted> painted;
        /// Graphics whose colour changed since the layout.
        std::vector<Ref<Graphic>> recolored;
    };
    std::map<const Canvas*, Output> outputs;

    std::deque<PointerReport> reports;
    std::deque<ScrollReport> scrolls;
    std::map<int, Finger> fingers;
    /// What the mouse lies over, once it has hovered at all: touches never hover.
    Ref<SceneObject> hovered;
    bool mouseHovers = false;
    void UpdateHover(const Ref<SceneObject>& hit, const PointerEventData& data);
    Ref<InputField> focused;
};

/// Lays out one canvas: rectangles, layout groups and fitters, then the quads and hit areas.
class CanvasLayout {
public:
    CanvasLayout(Canvas& canvas, CanvasSystem::Output& output) : canvas(canvas), output(output) {}
    void Run(Vector2 screen, std::optional<Rect> safeArea);

    static void Place(RectTransform& element, const Rect& parentRect);
    /// For layout groups: puts a child at `position` from the group's left or top edge, with that size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, std::optional<float> size);

private:
    struct Clip {
        bool on = false;
        Vector2 min{0, 0};
        Vector2 max{0, 0};
    };

    void PlaceTree(SceneObject& object, const Rect& parentRect, int axis);
    void Emit(SceneObject& object, const Rect& parentRect, float alpha, bool blocks, Clip clip);
    void AddQuads(SceneObject& object, const Rect& rect, float alpha, const Clip& clip);
    void AddHit(SceneObject& object, const Rect& rect, bool blocks, const Clip& clip);

    Canvas& canvas;
    CanvasSystem::Output& output;
    Vector2 screen{0, 0};
    Rect safeArea;
    std::vector<Graphic::Quad> quads;
};

namespace Detail {
/// The glyph atlas, and the place in it of a white texel for plain quads.
CanvasTexture& GlyphAtlas();
Vector2 WhiteUv();
/// The colour of a graphic's quad on the list, under the alpha of its groups.
Color QuadColor(const Graphic& graphic, Color quad, bool ownColor, float alpha);
/// The objects below a canvas element that a layout group places.
std::vector<RectTransform*> LaidOutChildren(const SceneObject& object);
} // namespace Detail

} // namespace Engine
