/*
 * Turns pointer and scroll reports into calls on the handlers of scene objects. Each report is
 * hit-tested, and the event goes to the nearest object, from the one hit upwards, that has a
 * handler of the right kind. A press fixes its targets in a Finger record, and the moves and the
 * release after it go to those targets wherever the pointer is by then. A finger's reports must
 * therefore begin with Down; a Move or Up without one sends nothing. Hover is kept apart, in
 * hovered.
 */
#include "platform/canvas/pointer.h"

#include "platform/canvas/canvas_system.h"
#include "platform/core/log.h"

namespace Engine {
namespace {

template <class Handler>
bool Handles(const SceneObject& object) {
    // A disabled or inactive handler does not count, so the search in HandlerFor passes over it to
    // the parents.
    for (const Shared<Component>& component : object.ComponentsUnchecked())
        if (dynamic_cast<Handler*>(component.Get()) && component->IsActiveAndEnabled())
            return true;
    return false;
}

/// The nearest object from `start` up that has a handler of that kind.
template <class Handler>
Ref<SceneObject> HandlerFor(const Ref<SceneObject>& start) {
    // The object hit is tried first, so a press on an icon inside a button finds the button when
    // the icon handles nothing. A null start answers null.
    for (Ref<SceneObject> at = start; at; at = at->Parent())
        if (Handles<Handler>(*at))
            return at;
    return nullptr;
}

/// Calls every handler of that kind on the object. A handler that throws is logged and the others still run.
template <class Handler, class Call>
void Send(const Ref<SceneObject>& target, Call call) {
    if (!target)
        return;
    // The loop runs over a copy because a handler may add or remove components, and the copy also
    // keeps them alive until the loop ends. Whether one is enabled is asked just before its turn,
    // so one that an earlier handler disabled is skipped.
    for (const Shared<Component>& component : std::vector(target->ComponentsUnchecked()))
        if (auto* handler = dynamic_cast<Handler*>(component.Get()); handler && component->IsActiveAndEnabled())
            Guarded(component.Get(), [&] { call(*handler); });
}

// One active drag handler that wants no threshold decides for the whole object.
bool UsesThreshold(const Ref<SceneObject>& target) {
    if (!target)
        return true;
    for (const Shared<Component>& component : target->ComponentsUnchecked())
        if (auto* handler = dynamic_cast<IDragHandler*>(component.Get()); handler && component->IsActiveAndEnabled())
            if (!handler->UsesDragThreshold())
                return false;
    return true;
}

} // namespace

void CanvasSystem::UpdateHover(const Ref<SceneObject>& hit, const PointerEventData& data) {
    const Ref<SceneObject> target = HandlerFor<IPointerEnterHandler>(hit);
    // Moving between children of the same handling object changes nothing, so no exit and enter
    // are sent.
    if (target == hovered)
        return;
    // The new target is stored before any handler runs, so a hover update started from within a
    // handler compares with the current state. The exit is sent before the enter, and either
    // object may be null.
    const Ref<SceneObject> left = std::exchange(hovered, target);
    Send<IPointerExitHandler>(left, [&](IPointerExitHandler& handler) { handler.OnPointerExit(data); });
    Send<IPointerEnterHandler>(target, [&](IPointerEnterHandler& handler) { handler.OnPointerEnter(data); });
}

void CanvasSystem::Deliver(const ScrollReport& report) {
    PointerEventData data;
    data.position = report.position;
    data.delta = report.steps;
    data.hit = HitTest(report.position);
    Send<IScrollHandler>(HandlerFor<IScrollHandler>(data.hit),
                         [&](IScrollHandler& handler) { handler.OnScroll(data); });
}

void CanvasSystem::Deliver(const PointerReport& report) {
    // A hover needs no finger record. Once one has come, the release of finger 0 updates the hover
    // as well; without one, touches leave the hover alone.
    if (report.phase == PointerPhase::Hover) {
        mouseHovers = true;
        PointerEventData data;
        data.position = report.position;
        data.hit = HitTest(report.position);
        UpdateHover(data.hit, data);
        return;
    }
    // A down that was never lifted: the old press ends first, and its finger with it.
    if (report.phase == PointerPhase::Down)
        if (const auto old = fingers.find(report.fingerId); old != fingers.end() && old->second.down)
            Deliver({report.fingerId, old->second.position, PointerPhase::Up});
    // Looked up only after the old press has ended, because that Up erases the record and would
    // leave the reference dangling.
    Finger& finger = fingers[report.fingerId];
    PointerEventData data;
    data.fingerId = report.fingerId;
    data.position = report.position;
    // Taken before the switch stores the new position. It is zero for a Down, as no press is under
    // way by then.
    data.delta = finger.down ? report.position - finger.position : Vector2(0, 0);
    data.hit = HitTest(report.position);

    switch (report.phase) {
    case PointerPhase::Down: {
        finger = {};
        finger.down = true;
        finger.position = report.position;
        finger.pressPosition = report.position;
        finger.hitAtPress = data.hit;
        data.pressPosition = report.position;

        // A press elsewhere ends an edit.
        if (focused && (!data.hit || !data.hit->IsChildOf(focused->Owner())))
            focused->DeactivateField(EditEnd::FocusLost);

        // The three targets are sought separately and may differ: for a button in a draggable
        // list, the button can take the press and the click while the list takes the drag.
        finger.pressTarget = HandlerFor<IPointerDownHandler>(data.hit);
        finger.clickTarget = HandlerFor<IPointerClickHandler>(data.hit);
        finger.dragTarget = HandlerFor<IDragHandler>(data.hit);
        finger.eligibleForClick = true;
        data.pressed = finger.pressTarget ? finger.pressTarget : finger.clickTarget;
        Send<IPointerDownHandler>(finger.pressTarget,
                                  [&](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
        // Filled in only after the down has been sent. From here an object that handles only
        // clicks counts as the one pressed, both in the event data and when a drag compares its
        // target with it.
        if (!finger.pressTarget)
            finger.pressTarget = finger.clickTarget;
        // The drag begins with the press itself. As dragging is then already set, the Move case
        // skips the step that ends the press, and a click can still follow.
        if (finger.dragTarget && !UsesThreshold(finger.dragTarget)) {
            finger.dragging = true;
            data.dragging = true;
            Send<IBeginDragHandler>(finger.dragTarget, [&](IBeginDragHandler& handler) { handler.OnBeginDrag(data); });
        }
        break;
    }
    case PointerPhase::Move: {
        if (!finger.down)
            return;
        finger.position = report.position;
        data.pressPosition = finger.pressPosition;
        data.pressed = finger.pressTarget;
        if (!finger.dragTarget)
            break;
        // The distance is measured from the press and not from the last report, so small moves add
        // up: with a threshold of 10, three moves of 4 in one direction begin the drag at the
        // third.
        if (!finger.dragging && glm::distance(report.position, finger.pressPosition) >= dragThreshold) {
            finger.dragging = true;
            data.dragging = true;
            Send<IBeginDragHandler>(finger.dragTarget, [&](IBeginDragHandler& handler) { handler.OnBeginDrag(data); });
            // A drag that another object takes ends the press: no click follows.
            if (finger.pressTarget != finger.dragTarget) {
                // When the same object takes both the press and the drag, none of this happens,
                // and a release over it still clicks.
                Send<IPointerUpHandler>(finger.pressTarget,
                                        [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
                finger.eligibleForClick = false;
                finger.pressTarget = nullptr;
                finger.clickTarget = nullptr;
            }
        }
        // The move that crosses the threshold sends both the begin and a first drag.
        data.dragging = finger.dragging;
        if (finger.dragging)
            Send<IDragHandler>(finger.dragTarget, [&](IDragHandler& handler) { handler.OnDrag(data); });
        break;
    }
    case PointerPhase::Up: {
        if (!finger.down)
            return;
        // Copied and erased before any handler runs, so that a handler that delivers reports of
        // its own finds this press already over.
        const Finger ended = finger;
        fingers.erase(report.fingerId);
        data.pressPosition = ended.pressPosition;
        data.pressed = ended.pressTarget;
        data.dragging = ended.dragging;
        // Movement that came with the release is passed on first, so the drag handlers have the
        // last position before the press and the drag end.
        if (ended.dragging && data.delta != Vector2(0, 0))
            Send<IDragHandler>(ended.dragTarget, [&](IDragHandler& handler) { handler.OnDrag(data); });
        Send<IPointerUpHandler>(ended.pressTarget, [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
        // The release must lead to the same click handler as the press, not to the same object:
        // pressing a button's caption and letting go on its icon clicks the button.
        if (ended.eligibleForClick && ended.clickTarget &&
            HandlerFor<IPointerClickHandler>(data.hit) == ended.clickTarget)
            Send<IPointerClickHandler>(ended.clickTarget,
                                       [&](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
        if (ended.dragging)
            Send<IEndDragHandler>(ended.dragTarget, [&](IEndDragHandler& handler) { handler.OnEndDrag(data); });
        // The mouse stays where it was let go: what lies there now is under it.
        if (mouseHovers && report.fingerId == 0)
            UpdateHover(HitTest(report.position), data);
        break;
    }
    // Hover reports have returned before the switch.
    case PointerPhase::Hover:
        break;
    }
}

} // namespace Engine
