/*
 * Turns pointer events, typed text and calls from code into the state of buttons, toggles,
 * sliders, text fields and scrolling areas, and shows that state through tints, anchors and text.
 * The setters of toggles, sliders and fields check the new value, store it, show it and only then
 * notify, so listeners find the control up to date. Scrolling is spread over time instead: events
 * move the content at once, and LateUpdate goes on with inertia and the pull back to the edges.
 */
#include "platform/canvas/controls.h"

#include "platform/canvas/canvas_system.h"
#include "platform/core/clock.h"
#include "platform/core/text.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// SelectableControl

void SelectableControl::SetInteractable(bool value) {
    if (value == interactable)
        return;
    interactable = value;
    // Otherwise a control disabled under a finger would show as pressed when it is enabled again.
    if (!value)
        pressed = false;
    UpdateTint();
}

bool SelectableControl::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(Owner());
}

// The first state that holds picks the colour: disabled, then pressed, then hovered, then normal.
void SelectableControl::UpdateTint() {
    // Stored before the early return, so that LateUpdate compares against a current value even for
    // a control without a tint.
    wasInteractable = IsInteractable();
    if (transition != SelectableTransition::ColorTint || !targetGraphic)
        return;
    targetGraphic->SetStateTint(!wasInteractable ? colors.disabledColor
                                : pressed        ? colors.pressedColor
                                : hovered        ? colors.highlightedColor
                                                 : colors.normalColor);
}

void SelectableControl::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable())
        return;
    pressed = true;
    UpdateTint();
}

// Unlike a press, a release is taken without asking IsInteractable, so a control disabled in the
// middle of a press still lets go.
void SelectableControl::OnPointerUp(const PointerEventData&) {
    pressed = false;
    UpdateTint();
}

void SelectableControl::OnPointerEnter(const PointerEventData&) {
    hovered = true;
    UpdateTint();
}

void SelectableControl::OnPointerExit(const PointerEventData&) {
    hovered = false;
    UpdateTint();
}

void SelectableControl::Awake() {
    if (!targetGraphic)
        targetGraphic = Find<Graphic>();
}

void SelectableControl::OnEnable() {
    UpdateTint();
}

void SelectableControl::OnDisable() {
    pressed = false;
    hovered = false;
    UpdateTint();
}

void SelectableControl::LateUpdate() {
    // The groups above may have changed.
    if (IsInteractable() != wasInteractable)
        UpdateTint();
}

// Button

void Button::Press() {
    // The check sits here rather than in the click handler, so calls from code obey it too.
    if (IsActiveAndEnabled() && IsInteractable())
        onClick();
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

// ToggleGroup

bool ToggleGroup::AnyTogglesOn() const {
    return std::ranges::any_of(toggles, [](const Ref<Toggle>& toggle) { return toggle && toggle->IsOn(); });
}

void ToggleGroup::Add(Toggle& toggle) {
    // Entries whose toggle is gone are dropped first, and a toggle already listed is not added
    // twice.
    std::erase_if(toggles, [](const Ref<Toggle>& entry) { return !entry; });
    if (std::ranges::find(toggles, Ref<Toggle>(toggle)) != toggles.end())
        return;
    // A toggle that joins while another is on gives way to it.
    if (toggle.isOn && AnyTogglesOn()) {
        // The toggle is not in the list yet, so AnyTogglesOn spoke for the others alone. The field
        // is written directly because Set would refuse to turn it off in a group that does not
        // allow that.
        toggle.isOn = false;
        toggle.ShowGraphic();
        toggle.OnValueChanged(false);
        toggle.onValueChanged();
    }
    toggles.emplace_back(toggle);
}

void ToggleGroup::Remove(Toggle& toggle) {
    std::erase_if(toggles, [&](const Ref<Toggle>& entry) { return !entry || entry.Get() == &toggle; });
}

void ToggleGroup::TurnedOn(Toggle& on) {
    // Walks a copy, since the listeners called below may add or remove toggles of this group.
    for (const Ref<Toggle>& toggle : std::vector(toggles))
        if (toggle && toggle.Get() != &on && toggle->isOn) {
            toggle->isOn = false;
            toggle->ShowGraphic();
            toggle->OnValueChanged(false);
            toggle->onValueChanged();
        }
}

// Toggle

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    if (value == isOn)
        return;
    // The one toggle that is on in a group that needs one stays on.
    if (!value && group && group->IsActiveAndEnabled() && !group->AllowSwitchOff())
        return;
    isOn = value;
    ShowGraphic();
    // The others go off after this toggle is on and before its own listeners run, so neither
    // side's listeners see the group with nothing chosen. The others notify whatever `notify`
    // says.
    if (isOn && group && group->IsActiveAndEnabled())
        group->TurnedOn(*this);
    if (notify) {
        OnValueChanged(isOn);
        onValueChanged();
    }
}

// An inactive toggle only remembers the group; OnEnable adds it later. When an active one joins,
// Add may turn it off in favour of a toggle already on, which is why isOn is read again
// afterwards.
void Toggle::SetGroup(Ref<ToggleGroup> value) {
    if (group)
        group->Remove(*this);
    group = value;
    if (group && IsActiveAndEnabled()) {
        group->Add(*this);
        if (isOn)
            group->TurnedOn(*this);
    }
}

void Toggle::ShowGraphic() {
    // The mark is hidden by a clear tint, so its own colour stays as it was set.
    if (graphic)
        graphic->SetStateTint(isOn ? Colors::white : Colors::clear);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable())
        SetIsOn(!isOn);
}

void Toggle::Awake() {
    SelectableControl::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    SelectableControl::OnEnable();
    if (group)
        group->Add(*this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    SelectableControl::OnDisable();
    // A disabled toggle leaves the list and no longer counts in AnyTogglesOn, but it keeps its
    // group for the next OnEnable.
    if (group)
        group->Remove(*this);
}

// Slider

namespace {

int AxisOf(SliderDirection direction) {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

// True where the value grows towards the lower coordinate: leftwards or downwards.
bool Reversed(SliderDirection direction) {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

} // namespace

void Slider::SetValue(float newValue) {
    Set(newValue, true);
}

void Slider::SetValueWithoutNotify(float newValue) {
    Set(newValue, false);
}

void Slider::Set(float newValue, bool notify) {
    if (!std::isfinite(newValue))
        throw std::invalid_argument("A slider's value must be finite");
    // The bounds are sorted because std::clamp needs the lower one first, while a slider may run
    // from 10 down to 0. Rounding follows clamping: in 0 to 10 with whole numbers, 12.7 gives 10
    // and 3.6 gives 4.
    newValue = std::clamp(newValue, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers)
        newValue = static_cast<float>(Maths::RoundToInt(newValue));
    // Compared after cleaning, so dragging beyond the end of the range does not notify again and
    // again.
    if (newValue == value)
        return;
    value = newValue;
    Place();
    if (notify)
        OnValueChanged(value);
}

float Slider::NormalizedValue() const {
    // An empty range has no proportion to work out, so it counts as its start.
    if (minValue == maxValue)
        return 0;
    return Maths::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(Maths::Lerp(minValue, maxValue, normalized));
}

void Slider::SetRange(float min, float max) {
    minValue = min;
    maxValue = max;
    Set(value, true);
    // Needed even where the value stayed the same, as its share of the range may have changed: 5
    // stands at 0.5 in 0 to 10 but at 0.25 in 0 to 20.
    Place();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers = whole;
    Set(value, true);
}

// Moves the fill and the handle by their anchors along the slider's axis and leaves the other axis
// as it was. At a share of 0.3 from left to right the fill spans 0 to 0.3; from right to left it
// spans 0.7 to 1 and the handle stands at 0.7.
void Slider::Place() {
    const int axis = AxisOf(direction);
    const float at = Reversed(direction) ? 1 - NormalizedValue() : NormalizedValue();
    if (fillRect) {
        Vector2 low = fillRect->AnchorMin();
        Vector2 high = fillRect->AnchorMax();
        low[axis] = Reversed(direction) ? at : 0;
        high[axis] = Reversed(direction) ? 1 : at;
        fillRect->SetAnchorMin(low);
        fillRect->SetAnchorMax(high);
    }
    if (handleRect) {
        Vector2 low = handleRect->AnchorMin();
        Vector2 high = handleRect->AnchorMax();
        low[axis] = high[axis] = at;
        handleRect->SetAnchorMin(low);
        handleRect->SetAnchorMax(high);
    }
}

// The inverse of Place: anchors are shares of the parent's rectangle, so the pointer is measured
// in the parent of the handle, else of the fill, else in the slider itself. In an area 200 wide
// starting at -100, a local x of 50 gives 0.75, or 0.25 when reversed.
void Slider::FollowPointer(const PointerEventData& data) {
    Ref<RectTransform> area;
    if (handleRect && handleRect->Owner().Parent())
        area = handleRect->Owner().Parent()->Find<RectTransform>();
    if (!area && fillRect && fillRect->Owner().Parent())
        area = fillRect->Owner().Parent()->Find<RectTransform>();
    if (!area)
        area = Find<RectTransform>();
    if (!area)
        return;
    const int axis = AxisOf(direction);
    const Rect rect = area->GetRect();
    // An area without extent would mean a division by zero.
    if (rect.size[axis] <= 0)
        return;
    const Vector2 local = area->ScreenToLocal(data.position);
    float at = Maths::Clamp01((local[axis] - rect.Min()[axis]) / rect.size[axis]);
    if (Reversed(direction))
        at = 1 - at;
    SetNormalizedValue(at);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    SelectableControl::OnPointerDown(data);
    if (IsInteractable())
        FollowPointer(data);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable())
        FollowPointer(data);
}

void Slider::Awake() {
    SelectableControl::Awake();
    const float given = value;
    // NaN equals nothing, so Set cannot return early: the value given in the field is clamped,
    // rounded and shown even if it was already right. Nobody is notified.
    value = std::numeric_limits<float>::quiet_NaN();
    Set(given, false);
    Place();
}

// InputField

namespace {

// The caret and the character limit count code points, not bytes.
std::size_t Length(const std::string& text) {
    return Strings::ToCodePoints(text).size();
}

} // namespace

void InputField::SetText(std::string value) {
    Set(std::move(value), true);
}

void InputField::SetTextWithoutNotify(std::string value) {
    Set(std::move(value), false);
}

// Characters that do not fit are dropped one by one rather than refusing the whole text, and each
// is judged by what was accepted before it. In a decimal field "1a.2.3" becomes "1.23"; in an
// integer field "x-5" becomes "-5", since the minus then stands first.
void InputField::Set(std::string value, bool notify) {
    std::u32string accepted;
    for (const char32_t character : Strings::ToCodePoints(value))
        if (Accepts(character, accepted.size(), accepted) &&
            (characterLimit <= 0 || accepted.size() < static_cast<std::size_t>(characterLimit)))
            accepted.push_back(character);
    std::string cleaned = Strings::FromCodePoints(accepted);
    // A text that comes out the same leaves the caret where it was.
    if (cleaned == text)
        return;
    text = std::move(cleaned);
    caret = accepted.size();
    Show();
    if (notify)
        OnValueChanged(text);
}

// The newline is settled before the other control characters, which no content type takes.
// `position` is where the character would go, and `current` is the text without it.
bool InputField::Accepts(char32_t character, std::size_t position, const std::u32string& current) const {
    if (character == U'\n')
        return multiLine;
    if (character < 0x20 || character == 0x7f)
        return false;
    const auto isDigit = character >= U'0' && character <= U'9';
    switch (contentType) {
    case InputContentType::Standard:
    case InputContentType::Password:
        return true;
    case InputContentType::Pin:
        return isDigit;
    case InputContentType::IntegerNumber:
        return isDigit || (character == U'-' && position == 0);
    case InputContentType::DecimalNumber:
        return isDigit || (character == U'-' && position == 0) ||
               (character == U'.' && current.find(U'.') == std::u32string::npos);
    case InputContentType::Alphanumeric:
        return isDigit || (character >= U'a' && character <= U'z') || (character >= U'A' && character <= U'Z');
    }
    return false;
}

bool InputField::IsFocused() const {
    const CanvasSystem* system = CanvasSystem::Find();
    return system && system->focused.Get() == this;
}

void InputField::ActivateField() {
    if (!IsActiveAndEnabled() || !IsInteractable() || IsFocused())
        return;
    CanvasSystem& system = CanvasSystem::Get();
    // The previous field must end before the focus moves, because DeactivateField does nothing for
    // a field that is not focused. The local Ref is needed as that call clears the system's own.
    if (const Ref<InputField> previous = system.focused)
        previous->DeactivateField(EditEnd::FocusLost);
    system.focused = this;
    caret = Length(text);
    Show();
}

void InputField::DeactivateField(EditEnd how) {
    if (!IsFocused())
        return;
    lastEditEnd = how;
    // Focus is given up before Show, which then draws no caret, and before OnEndEdit, so a
    // listener that ends the edit again has no effect. The text stays as typed, whichever way the
    // edit ends.
    CanvasSystem::Get().focused = nullptr;
    Show();
    OnEndEdit(text);
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateField();
}

// Inserts at the caret in a copy of the text and notifies once for the whole run of characters,
// not for each.
void InputField::Type(std::string_view typed) {
    std::u32string current = Strings::ToCodePoints(text);
    bool changed = false;
    for (const char32_t character : Strings::ToCodePoints(typed)) {
        if (character == U'\n' && !multiLine) {
            // Press reads `text` again, so what was typed so far must be stored first. In a field
            // of one line "ab\ncd" enters "ab", submits it and drops "cd".
            if (changed) {
                text = Strings::FromCodePoints(current);
                Show();
                OnValueChanged(text);
                changed = false;
            }
            Press(Canvases::EditKey::Return);
            return;
        }
        caret = std::min(caret, current.size());
        if (characterLimit > 0 && current.size() >= static_cast<std::size_t>(characterLimit))
            break;
        // A refused character is skipped and the rest still tried, whereas a full field ends the
        // loop.
        if (!Accepts(character, caret, current))
            continue;
        current.insert(caret++, 1, character);
        changed = true;
    }
    if (!changed)
        return;
    text = Strings::FromCodePoints(current);
    Show();
    OnValueChanged(text);
}

void InputField::Press(Canvases::EditKey key) {
    using Canvases::EditKey;
    std::u32string current = Strings::ToCodePoints(text);
    caret = std::min(caret, current.size());
    bool changed = false;
    // The caret is a gap between characters. In "abc" with the caret at 2, Backspace leaves "ac"
    // and moves it to 1, while Delete leaves "ab" and keeps it at 2.
    switch (key) {
    case EditKey::Backspace:
        if (caret > 0) {
            current.erase(--caret, 1);
            changed = true;
        }
        break;
    case EditKey::Delete:
        if (caret < current.size()) {
            current.erase(caret, 1);
            changed = true;
        }
        break;
    case EditKey::Left:
        caret = caret > 0 ? caret - 1 : 0;
        break;
    case EditKey::Right:
        caret = std::min(caret + 1, current.size());
        break;
    case EditKey::Home:
        caret = 0;
        break;
    case EditKey::End:
        caret = current.size();
        break;
    case EditKey::Return:
        if (multiLine) {
            current.insert(caret++, 1, U'\n');
            changed = true;
            break;
        }
        // Ending the edit already shows the field, so this case returns instead of going on to
        // Show.
        DeactivateField(EditEnd::Submitted);
        return;
    case EditKey::Escape:
        DeactivateField(EditEnd::Cancelled);
        return;
    }
    if (changed) {
        text = Strings::FromCodePoints(current);
        OnValueChanged(text);
    }
    // Also needed when the text is unchanged, since the caret is part of what is shown.
    Show();
}

// The caret goes in after the masking, or it would become a star too: a pin of 1234 with the caret
// at 2 shows as "**|**". Only the text component sees the stars and the caret; `text` holds
// neither.
void InputField::Show() {
    const bool focused = IsFocused();
    if (textComponent) {
        std::u32string shown = Strings::ToCodePoints(text);
        if (contentType == InputContentType::Password || contentType == InputContentType::Pin)
            shown.assign(shown.size(), U'*');
        if (focused)
            shown.insert(std::min(caret, shown.size()), 1, U'|');
        textComponent->SetText(Strings::FromCodePoints(shown));
    }
    if (placeholder)
        placeholder->SetStateTint(text.empty() && !focused ? Colors::white : Colors::clear);
}

void InputField::Awake() {
    SelectableControl::Awake();
    if (textComponent)
        textComponent->SetRichText(false);
    caret = Length(text);
    Show();
}

void InputField::OnDisable() {
    // Ends the edit first, so that a disabled field does not keep the focus and its listeners hear
    // of the end.
    DeactivateField();
    SelectableControl::OnDisable();
}

// ScrollRect

RectTransform& ScrollRect::Viewport() {
    if (viewport)
        return *viewport;
    return *Owner().Require<RectTransform>();
}

namespace {

/// The content's extent in the viewport's own units.
Rect BoundsIn(RectTransform& view, RectTransform& content) {
    // Starts inside out, so the first corner sets both ends. Taking each corner gives the
    // enclosing box even for content that is turned.
    Vector2 low(std::numeric_limits<float>::max());
    Vector2 high(std::numeric_limits<float>::lowest());
    for (const Vector2& corner : content.WorldCorners()) {
        const Vector2 local = view.ScreenToLocal(corner);
        low = glm::min(low, local);
        high = glm::max(high, local);
    }
    return {low, high - low};
}

} // namespace

// Gives the correction to add once the content has moved by `delta`, not the distance it strayed,
// so the sign points back. With a view of 0 to 100 and content from 0 to 300, a delta of 20 gives
// -20. An axis that does not scroll gives 0.
Vector2 ScrollRect::Overshoot(Vector2 delta) {
    if (!content)
        return {0, 0};
    RectTransform& view = Viewport();
    const Rect viewRect = view.GetRect();
    const Rect bounds = BoundsIn(view, *content);
    Vector2 offset{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical))
            continue;
        float low = bounds.Min()[axis] + delta[axis];
        float high = bounds.Max()[axis] + delta[axis];
        // Content smaller than the view rests where its pivot puts it.
        if (const float excess = viewRect.size[axis] - bounds.size[axis]; excess > 0) {
            // The bounds are widened to the view's size, so one resting place remains. Content 60
            // long in a view of 100 with its pivot at 1 gains 40 below, and then fits only with
            // its top at the view's top.
            low -= excess * content->Pivot()[axis];
            high += excess * (1 - content->Pivot()[axis]);
        }
        if (low > viewRect.Min()[axis])
            offset[axis] = viewRect.Min()[axis] - low;
        else if (high < viewRect.Max()[axis])
            offset[axis] = viewRect.Max()[axis] - high;
    }
    return offset;
}

// The scroll methods move the content through here, so listeners are told just when the position
// really changes.
void ScrollRect::MoveContent(Vector2 position) {
    if (!content || position == content->AnchoredPosition())
        return;
    content->SetAnchoredPosition(position);
    OnValueChanged(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() {
    if (!content)
        return {0, 0};
    RectTransform& view = Viewport();
    const Rect viewRect = view.GetRect();
    const Rect bounds = BoundsIn(view, *content);
    Vector2 result{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        const float room = bounds.size[axis] - viewRect.size[axis];
        // 0 is the left or bottom end and 1 the right or top. With a view of 0 to 100 and content
        // from -50 to 250, the room is 200 and the result 0.25. It is not clamped, so content
        // pulled past an edge gives less than 0 or more than 1.
        result[axis] = room > 0 ? (viewRect.Min()[axis] - bounds.Min()[axis]) / room : 0;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    if (!content)
        return;
    RectTransform& view = Viewport();
    const Rect viewRect = view.GetRect();
    const Rect bounds = BoundsIn(view, *content);
    Vector2 target = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float room = bounds.size[axis] - viewRect.size[axis];
        if (room <= 0)
            continue;
        // Solves NormalizedPosition for the content's lower edge: 0.25 of a room of 200 puts it 50
        // below the view's. The content then shifts by the difference from where that edge is now.
        const float wantedMin = viewRect.Min()[axis] - Maths::Clamp01(position[axis]) * room;
        target[axis] += wantedMin - bounds.Min()[axis];
    }
    // Otherwise the inertia of an earlier drag would carry the content away from the place asked
    // for.
    velocity = {0, 0};
    MoveContent(target);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    if (!content)
        return;
    dragging = true;
    // From where the finger went down, so that the content stays under it.
    dragStartLocal = Viewport().ScreenToLocal(data.pressPosition);
    contentStart = content->AnchoredPosition();
    // Keeps LateUpdate from taking an older position for movement of this drag.
    previousPosition = contentStart;
    velocity = {0, 0};
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!dragging || !content)
        return;
    Vector2 delta = Viewport().ScreenToLocal(data.position) - dragStartLocal;
    if (!horizontal)
        delta.x = 0;
    if (!vertical)
        delta.y = 0;
    const Vector2 current = content->AnchoredPosition();
    // Worked out from the start of the drag rather than the last event, so corrections at the
    // edges do not add up.
    Vector2 position = contentStart + delta;
    // Overshoot starts from where the content lies now, hence the difference from the current
    // position and not from contentStart.
    const Vector2 over = Overshoot(position - current);
    if (movementType == ScrollMovement::Clamped)
        position += over;
    else if (movementType == ScrollMovement::Elastic) {
        const Vector2 viewSize = Viewport().GetRect().size;
        for (int axis = 0; axis < 2; ++axis)
            if (over[axis] != 0 && viewSize[axis] > 0) {
                // Beyond the edge the content follows the finger less and less.
                const float stretch = -over[axis];
                // The stretch shown approaches the view's size without reaching it: in a view of
                // 100, a finger 100 past the edge pulls the content about 35 past it.
                const float rubber = (1 - 1 / (std::abs(stretch) * 0.55f / viewSize[axis] + 1)) * viewSize[axis];
                // The first term brings the content back to the edge, the second lets it out again
                // by the softened stretch in the direction of the pull.
                position[axis] += over[axis] + std::copysign(rubber, stretch);
            }
    }
    MoveContent(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    // The velocity is kept, and LateUpdate lets the content glide on with it.
    dragging = false;
}

void ScrollRect::OnScroll(const PointerEventData& data) {
    if (!content || dragging)
        return;
    // A turn towards the player (down) shows what lies below: the content moves up.
    Vector2 delta{-data.delta.x * scrollSensitivity, -data.delta.y * scrollSensitivity};
    if (!horizontal)
        delta.x = 0;
    if (!vertical)
        delta.y = 0;
    if (delta == Vector2(0, 0))
        return;
    velocity = {0, 0};
    const Vector2 position = content->AnchoredPosition() + delta;
    // The wheel stops at the edge for every movement type, elastic included.
    MoveContent(position + Overshoot(position - content->AnchoredPosition()));
}

void ScrollRect::LateUpdate() {
    if (!content)
        return;
    const float deltaTime = Time::UnscaledDeltaTime();
    if (deltaTime <= 0)
        return;
    Vector2 position = content->AnchoredPosition();
    if (dragging) {
        // The velocity moves part of the way to the finger's: a fifth in a frame of 0.02 s. One
        // jerky frame thus counts for little, and a finger held still before release lets the
        // speed die down.
        if (inertia)
            velocity = Maths::Lerp(velocity, (position - previousPosition) / deltaTime, deltaTime * 10);
        previousPosition = position;
        return;
    }
    const Vector2 over = Overshoot({0, 0});
    // Content at rest within its limits needs no further work this frame.
    if (over == Vector2(0, 0) && velocity == Vector2(0, 0))
        return;
    for (int axis = 0; axis < 2; ++axis) {
        if (movementType == ScrollMovement::Elastic && over[axis] != 0) {
            float speed = elasticVelocity[axis];
            position[axis] =
                Maths::SmoothDamp(position[axis], position[axis] + over[axis], speed, elasticity, deltaTime);
            elasticVelocity[axis] = speed;
            if (std::abs(over[axis]) < 0.5f) {
                position[axis] += over[axis];
                elasticVelocity[axis] = 0;
            }
            // Past an edge the spring alone moves the content, so the glide is dropped on that
            // axis.
            velocity[axis] = 0;
        } else if (inertia) {
            // The rate is the share of speed left after one second, whatever the frame rate: at
            // 0.25, two steps of half a second take 400 to 200 and then to 100.
            velocity[axis] *= std::pow(decelerationRate, deltaTime);
            // The decay alone would not reach zero, and the early return above needs exactly that.
            if (std::abs(velocity[axis]) < 1)
                velocity[axis] = 0;
            position[axis] += velocity[axis] * deltaTime;
        } else {
            velocity[axis] = 0;
        }
    }
    if (movementType == ScrollMovement::Clamped) {
        // Moved first because Overshoot measures the content where it really is; the move below
        // then takes back what went past the edge.
        MoveContent(position);
        position += Overshoot({0, 0});
    }
    MoveContent(position);
    previousPosition = position;
}

} // namespace Engine
