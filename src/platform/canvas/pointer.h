#pragma once

#include "platform/canvas/canvas.h"

namespace Engine {

/// What a handler learns of one finger.
struct PointerEventData {
    int fingerId = 0;
    /// Screen pixels from the bottom left.
    Vector2 position{0, 0};
    /// Since the finger's last report.
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    bool dragging = false;
    /// The topmost element under the finger now.
    Ref<SceneObject> hit;
    /// What took the finger's down.
    Ref<SceneObject> pressed;
};

// Components that take pointers. An event goes to the topmost element under the finger and from there up to the nearest
// object with a handler for it, which takes it with all its handlers of that kind. Once down, a finger stays with the
// objects that took its down and its drag, wherever it moves.

class IPointerDownHandler : public virtual Object {
public:
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

/// Goes to what took the down, when the finger lifts or when a drag elsewhere takes it over.
class IPointerUpHandler : public virtual Object {
public:
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

/// A finger that lifts over the object that took its down, unless a drag elsewhere took it over.
/// The mouse came over the object or one below it, with no button down.
class IPointerEnterHandler : public virtual Object {
public:
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

/// The mouse left the object, or the object stopped taking pointers.
class IPointerExitHandler : public virtual Object {
public:
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

class IPointerClickHandler : public virtual Object {
public:
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IBeginDragHandler : public virtual Object {
public:
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

/// Found when the finger goes down; drags begin once it has moved beyond the threshold.
class IDragHandler : public virtual Object {
public:
    virtual void OnDrag(const PointerEventData& data) = 0;
    /// A control that follows the finger at once, such as a slider, answers false.
    virtual bool UsesDragThreshold() const { return true; }
};

class IEndDragHandler : public virtual Object {
public:
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

/// The mouse wheel turned over the object: `delta` is in wheel steps, up and right positive.
class IScrollHandler : public virtual Object {
public:
    virtual void OnScroll(const PointerEventData& data) = 0;
};

} // namespace Engine
