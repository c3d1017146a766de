#pragma once

#include "platform/canvas/draw_list.h"
#include "platform/canvas/rect_transform.h"

namespace Engine {

/// The root of a screen's UI: the object and everything below it are drawn over the scene, in the order of the tree,
/// and laid out again only when something in it changes. A canvas below another is an ordinary element of that one.
class Canvas final : public Component {
public:
    COMPONENT(Canvas, Component, FIELD(sortingOrder), OPERATION(SetSortingOrder));

    /// Canvases with a higher order are drawn later, over the others.
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order);
    /// Canvas units to screen pixels.
    float ScaleFactor() const { return scaleFactor; }
    /// The size in canvas units.
    Vector2 Size() const { return size; }
    /// How many times it has been laid out.
    int LayoutCount() const { return layoutCount; }
    /// Asks for a layout in this frame's layout phase.
    void MarkDirty() { dirty = true; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTreeChanged() override;

private:
    friend class CanvasLayout;
    friend class CanvasSystem;

    int sortingOrder = 0;
    float scaleFactor = 1;
    Vector2 size{0, 0};
    int layoutCount = 0;
    bool dirty = true;
    /// Something below it moved: laid out again only if a pose differs from the one its last layout left.
    bool poseDirty = false;
    std::uint64_t order = 0;
};

ENUM(CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize);

/// Sizes the canvas on its object for the screen. With `ScaleWithScreenSize` a screen of the reference resolution maps
/// one to one; otherwise the scale follows the width (match 0), the height (match 1) or a blend of both in log space.
class CanvasScaler final : public Component {
public:
    COMPONENT(CanvasScaler, Component, FIELD(scaleMode), FIELD(scaleFactor), FIELD(referenceResolution),
              FIELD(matchWidthOrHeight));

    CanvasScaleMode Mode() const { return scaleMode; }
    void SetMode(CanvasScaleMode mode);
    Vector2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Vector2 resolution);
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);
    void SetScaleFactor(float factor);
    /// The canvas scale for a screen of that size in pixels.
    float ScaleFor(Vector2 screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
};

/// Fades and switches a subtree: its alpha multiplies those of the groups above it, and it can stop the subtree from
/// taking pointers or from reacting to them. With `ignoreParentGroups` it starts afresh.
class CanvasGroup final : public Component {
public:
    COMPONENT(CanvasGroup, Component, FIELD(alpha), FIELD(interactable), FIELD(blocksRaycasts),
              FIELD(ignoreParentGroups));

    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// When false, pointers pass through the subtree to what lies below it.
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value);
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    /// What the groups from this object up allow: interaction, and the pointer hits.
    static bool AllowsInteraction(const SceneObject& object);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

/// Clips what is drawn below its object to its rectangle, and pointers with it.
class RectMask final : public Component {
public:
    COMPONENT(RectMask, Component);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Keeps its element inside the part of the screen that no notch or rounded corner covers.
class SafeArea final : public Component {
public:
    COMPONENT(SafeArea, Component);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// `Hover` is a mouse that moves with no button down: it lights up what lies under it.
ENUM(PointerPhase, Down, Move, Up, Hover);

/// The screen canvases, seen from outside: the screen they fill, the pointers they take and what they draw.
namespace Canvases {

/// In pixels. The renderer sets it whenever the window changes; until then it is the window size of the options.
void SetScreenSize(int width, int height);
Vector2 ScreenSize();
/// The part of the screen in pixels from the bottom left that is free to use. The whole screen unless set.
void SetSafeArea(Rect area);
Rect GetSafeArea();

/// Takes one pointer report, which the canvas delivers in the next pointer phase: in this frame when it comes from the
/// input phase. A finger is one pointer; a mouse is finger 0. Positions are screen pixels from the bottom left.
void Pointer(int fingerId, Vector2 position, PointerPhase phase);
/// Takes a turn of the mouse wheel at a screen point, in steps, delivered as `Pointer` reports are.
void Scroll(Vector2 position, Vector2 steps);
/// How far in pixels a finger must move before a drag begins. 10 unless set.
void SetDragThreshold(float pixels);
float DragThreshold();
/// The topmost element that takes pointers at that screen point, or an empty handle.
Ref<SceneObject> HitTest(Vector2 screen);
/// Whether the finger went down on an element and is still down.
bool IsPointerOverCanvas(int fingerId);

/// Text that the player typed, in UTF-8, for the focused text field.
void EnterText(std::string_view text);
ENUM(EditKey, Backspace, Delete, Return, Escape, Left, Right, Home, End);
void PressEditKey(EditKey key);
/// Whether a text field is being edited, so that the device should take text.
bool WantsTextEntry();

/// Lays out every changed canvas now.
void ForceUpdateCanvases();

} // namespace Canvases

} // namespace Engine
