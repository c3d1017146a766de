#pragma once

#include "platform/canvas/pointer.h"
#include "platform/canvas/text.h"
#include "platform/scene/designer_event.h"

namespace Engine {

ENUM(SelectableTransition, None, ColorTint);

/// The colours of a control's states, multiplied with its target graphic's colour.
struct ColorBlock {
    Color normalColor = Colors::white;
    /// Under the mouse.
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    RECORD(FIELD(normalColor), FIELD(highlightedColor), FIELD(pressedColor), FIELD(disabledColor));
};

/// What controls share: an interactable switch, which the groups above can overrule, and a tint of the target graphic
/// for the states normal, highlighted under the mouse, pressed and disabled.
class SelectableControl : public Component,
                          public IPointerDownHandler,
                          public IPointerUpHandler,
                          public IPointerEnterHandler,
                          public IPointerExitHandler {
public:
    COMPONENT(SelectableControl, Component, FIELD(interactable), FIELD(transition), FIELD(targetGraphic),
              FIELD(colors));

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// Its own switch and those of its groups.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }
    bool IsHighlighted() const { return hovered; }
    Ref<Graphic> TargetGraphic() const { return targetGraphic; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void UpdateTint();

    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    bool pressed = false;
    bool hovered = false;
    bool wasInteractable = true;
};

/// Calls `onClick` when clicked while interactable.
class Button final : public SelectableControl, public IPointerClickHandler {
public:
    COMPONENT(Button, SelectableControl, FIELD(onClick), OPERATION(Press));

    DesignerEvent onClick;

    /// As a click would.
    void Press();
    void OnPointerClick(const PointerEventData& data) override;
};

class Toggle;

/// Keeps at most one of its toggles on; with `allowSwitchOff` none may be on.
class ToggleGroup final : public Component {
public:
    COMPONENT(ToggleGroup, Component, FIELD(allowSwitchOff));

    bool AllowSwitchOff() const { return allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff = value; }
    bool AnyTogglesOn() const;

private:
    friend class Toggle;
    void TurnedOn(Toggle& toggle);
    void Add(Toggle& toggle);
    void Remove(Toggle& toggle);

    bool allowSwitchOff = false;
    std::vector<Ref<Toggle>> toggles;
};

/// A switch that shows `graphic` while on. `OnValueChanged` tells of every change, also one that code makes, unless it
/// goes through `SetIsOnWithoutNotify`.
class Toggle final : public SelectableControl, public IPointerClickHandler {
public:
    COMPONENT(Toggle, SelectableControl, FIELD(isOn), FIELD(graphic), FIELD(group), FIELD(onValueChanged),
              OPERATION(SetIsOn));

    Event<bool> OnValueChanged;
    /// Designers' calls for each change.
    DesignerEvent onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    Ref<ToggleGroup> Group() const { return group; }
    void SetGroup(Ref<ToggleGroup> value);

    void OnPointerClick(const PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn = false;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
};

ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

/// A value between two ends that the finger sets along the slider. `fillRect` grows from the start towards the value
/// and `handleRect` stands at it, both in their parent's rectangle. `OnValueChanged` tells of every change, also one
/// that code makes, unless it goes through `SetValueWithoutNotify`.
class Slider final : public SelectableControl, public IDragHandler {
public:
    COMPONENT(Slider, SelectableControl, FIELD(minValue), FIELD(maxValue), FIELD(wholeNumbers), FIELD(value),
              FIELD(direction), FIELD(fillRect), FIELD(handleRect), OPERATION(SetValue));

    Event<float> OnValueChanged;

    float Value() const { return value; }
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);
    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    void SetRange(float min, float max);
    void SetWholeNumbers(bool whole);

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    bool UsesDragThreshold() const override { return false; }

protected:
    void Awake() override;

private:
    void Set(float newValue, bool notify);
    void FollowPointer(const PointerEventData& data);
    void Place();

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
};

ENUM(InputContentType, Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password, Pin);
/// How an edit ended: Return on a single line, Escape, a press or another field taking the focus, or code.
ENUM(EditEnd, Submitted, Cancelled, FocusLost, Deactivated);

/// A line of text that the player edits: a click focuses it, typing goes into it, and Return, a click elsewhere or
/// `DeactivateField` ends the edit. `textComponent` shows the text (stars for a password) and `placeholder` stands in
/// while it is empty.
class InputField final : public SelectableControl, public IPointerClickHandler {
public:
    COMPONENT(InputField, SelectableControl, FIELD(text), FIELD(textComponent), FIELD(placeholder),
              FIELD(characterLimit), FIELD(contentType), FIELD(multiLine));

    /// Each change of the text, by typing or by `SetText`.
    Event<std::string> OnValueChanged;
    /// When an edit ends; `LastEditEnd` says how.
    Event<std::string> OnEndEdit;

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool IsFocused() const;
    void ActivateField();
    void DeactivateField(EditEnd how = EditEnd::Deactivated);
    EditEnd LastEditEnd() const { return lastEditEnd; }

    void OnPointerClick(const PointerEventData& data) override;

    // From the canvas while focused.
    void Type(std::string_view typed);
    void Press(Canvases::EditKey key);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Set(std::string value, bool notify);
    bool Accepts(char32_t character, std::size_t position, const std::u32string& current) const;
    void Show();

    std::string text;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    InputContentType contentType = InputContentType::Standard;
    bool multiLine = false;
    // In code points.
    std::size_t caret = 0;
    EditEnd lastEditEnd = EditEnd::Deactivated;
};

ENUM(ScrollMovement, Unrestricted, Elastic, Clamped);

/// A window onto a larger `content` that the finger drags and the mouse wheel turns, `scrollSensitivity` units a step.
/// Elastic content springs back into the viewport after a drag; with inertia it glides on and slows down. The wheel
/// never takes the content past its ends.
class ScrollRect final : public Component,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    COMPONENT(ScrollRect, Component, FIELD(content), FIELD(viewport), FIELD(horizontal), FIELD(vertical),
              FIELD(movementType), FIELD(elasticity), FIELD(inertia), FIELD(decelerationRate),
              FIELD(scrollSensitivity));

    Event<Vector2> OnValueChanged;

    Ref<RectTransform> Content() const { return content; }
    /// 0 shows the left or bottom end, 1 the right or top.
    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    void StopMovement() { velocity = {0, 0}; }
    Vector2 Velocity() const { return velocity; }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data) override;

protected:
    void LateUpdate() override;

private:
    RectTransform& Viewport();
    /// How far the content lies outside the viewport, in viewport units, if it moved by `delta`.
    Vector2 Overshoot(Vector2 delta);
    void MoveContent(Vector2 position);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 60;

    bool dragging = false;
    Vector2 dragStartLocal{0, 0};
    Vector2 contentStart{0, 0};
    Vector2 velocity{0, 0};
    Vector2 previousPosition{0, 0};
    Vector2 elasticVelocity{0, 0};
};

} // namespace Engine
