/*
 * Ties on-screen controls to saved values by property name and shows which option of a group is
 * chosen. A widget loads its value in RefreshValue and calls UpdateValue when its control changes;
 * savers and the event component listen to OnUpdateValue and read the value back through a typed
 * interface. In an option group, OnOptionSelected stores the value, calls UpdateValue and lets
 * DressOptions pass the choice to the options, whose responses change colour, sprite, text,
 * position or active state. AttachControl subscribes to the controls, so changes made before it
 * are not reported.
 */
#include "ui/widgets/widget.h"

#include "app/api/cancellation.h"
#include "app/api/session.h"
#include "platform/canvas/canvas_tweens.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::UI::Widgets {

// Pointers to virtual members dispatch at the call, so these subscriptions reach the overrides in
// the response classes below. SelectOption calls the same two methods directly, so a response can
// be driven by its own events, by an option, or by both.
void BasicWidgetInteractResponse::Start() {
    OnSelect.Subscribe(this, &BasicWidgetInteractResponse::Select);
    OnDeselect.Subscribe(this, &BasicWidgetInteractResponse::Deselect);
}

// An option without responses is allowed and gives no feedback. The lookup is repeated at each
// call, so responses added later are reached too.
void SelectOption::Selected() {
    if (responses)
        for (const Ref<BasicWidgetInteractResponse>& response : responses->FindAll<BasicWidgetInteractResponse>())
            response->Select();
}

// DressOptions also calls this on options that were not chosen before, so a response must bear
// being deselected twice in a row.
void SelectOption::Deselected() {
    if (responses)
        for (const Ref<BasicWidgetInteractResponse>& response : responses->FindAll<BasicWidgetInteractResponse>())
            response->Deselect();
}

// Works in two passes so that the old choice is undone before the new one is shown, whatever their
// order in the list. With option values 0, 1, 2 and selected 1, options 0 and 2 are deselected,
// then 1 is selected. With selected -1 all three are deselected and none is selected.
void DressOptions(const List<Ref<SelectOption>>& options, int selected) {
    for (const Ref<SelectOption>& option : options)
        if (option->OptionValue() != selected)
            option->Deselected();
    // If two options share the chosen value, the first is selected and the second gets neither
    // call.
    for (const Ref<SelectOption>& option : options)
        if (option->OptionValue() == selected) {
            option->Selected();
            return;
        }
}

// The position is an index into options: with three of them, 2 is the last one accepted and 3
// returns at once. The caller keeps tween and passes it by reference, so that the next call can
// stop a move started by this one.
void PlaceMarker(Ref<Transform> marker, const List<Ref<SelectOption>>& options, int position, bool move, float duration,
                 bool paused, Tween& tween) {
    // A saved value of no option, such as a quality of -1, selects none and leaves the marker.
    if (position < 0 || position >= options.Count())
        return;
    // At a screen's first frame its canvas may not have been laid out yet.
    if (const Ref<RectTransform> element = options[position]->Find<RectTransform>())
        element->ForceRebuildLayout();
    const Vector3 target = options[position]->Owner().Position();
    if (!move) {
        marker->SetPosition(target);
        return;
    }
    // Two moves at once would both write the marker's position. The first call stops the move the
    // caller remembers, the second whatever else is animating the marker.
    tween.Kill();
    Tweens::Kill(marker);
    // Unscaled time runs on while the time scale is 0, so the marker still slides in a paused
    // game. The pause state is taken when the move starts and not looked at again.
    tween = Tweens::Move(marker, target, duration).SetUnscaled(paused);
    Detach(AwaitAsync(tween));
}

// The value is stored first, so whatever UpdateValue sets off already finds the new choice. It is
// not compared with the old one: choosing the same option again repeats the update and the
// dressing.
void OptionSelectionWidget::OnOptionSelected(int optionValue) {
    selected = optionValue;
    UpdateValue();
    DressOptions(options, selected);
}

void OptionSelectionWidget::AttachControl() {
    InitOptions(options, this);
}

void OptionSelectionWidget::OnDestroy() {
    ReleaseOptions(options);
}

void ReleaseOptions(const List<Ref<SelectOption>>& options) {
    for (const Ref<SelectOption>& option : options)
        if (option)
            option->ReleaseOption();
}

// Exactly 1 achieves the event; 0, 2 and -1 all fail it. An object without an int widget leaves
// the event as it was.
void AchieveOrFail(const SceneObject& object, ICheckableEventsProvider& events, const std::string& eventName) {
    const Ref<IIntWidget> value = object.Find<IIntWidget>();
    if (!value)
        return;
    const Ref<ICheckableSimpleEvent> event = events.GetCheckableEvent(eventName);
    if (value->GetInt() == 1)
        event->Achieve();
    else
        event->Fail();
}

/// A saved bool on a toggle.
class CheckBoxWidget final : public Widget, public virtual IBoolWidget {
    Ref<Toggle> toggle;

public:
    COMPONENT(CheckBoxWidget, Widget, FIELD(toggle));

    void RefreshValue() override {
        if (toggle)
            toggle->SetIsOn(saveLoadService->LoadService()->LoadBoolProperty(PropertyName()));
    }
    void SetInteractable(bool interactable) override { toggle->SetInteractable(interactable); }
    bool GetBool() override { return toggle->IsOn(); }
    void SetBool(bool b) override { toggle->SetIsOn(b); }

protected:
    // A toggle set through the field is kept, and the lookup is a fallback. AttachControl repeats
    // it, so it does not matter which of the two runs first.
    void Awake() override {
        if (!toggle)
            toggle = Find<Toggle>();
    }
    void AttachControl() override {
        if (!toggle)
            toggle = Find<Toggle>();
        if (toggle)
            toggle->OnValueChanged.Subscribe(this, [this](bool) { UpdateValue(); });
    }
};

/// A saved text in a field; it tells of a change when the edit ends, not at each character.
class InputWidget final : public Widget, public virtual IStringWidget {
    Ref<InputField> input;

public:
    COMPONENT(InputWidget, Widget);

    // The field is found in AttachControl and not checked here, so a refresh has to come after
    // that. Setting the text without notifying keeps a load from looking like a change to the
    // field's listeners.
    void RefreshValue() override {
        input->SetTextWithoutNotify(saveLoadService->LoadService()->LoadStringProperty(PropertyName()));
    }
    void SetInteractable(bool interactable) override { input->SetInteractable(interactable); }
    std::string GetString() override { return input->GetText(); }

protected:
    void AttachControl() override {
        input = Find<InputField>();
        input->OnEndEdit.Subscribe(this, [this](const std::string&) {
            Log::Info("On End edit");
            UpdateValue();
        });
    }
};

/// A saved float on a slider.
class SliderWidget final : public Widget, public virtual IFloatWidget {
    Ref<Slider> slider;

public:
    COMPONENT(SliderWidget, Widget);

    // The slider is empty until AttachControl has found it; until then a refresh loads nothing.
    void RefreshValue() override {
        if (slider)
            slider->SetValue(saveLoadService->LoadService()->LoadFloatProperty(PropertyName()));
    }
    void SetInteractable(bool interactable) override { slider->SetInteractable(interactable); }
    float GetFloat() override { return slider->Value(); }

protected:
    void AttachControl() override {
        slider = Find<Slider>();
        if (slider)
            slider->OnValueChanged.Subscribe(this, [this](float) { UpdateValue(); });
    }
};

/// An option group whose marker moves to the chosen option; option values are list positions.
class OptionSelectionWidgetSlider final : public OptionSelectionWidget {
    Ref<Transform> slider;
    float tweenDuration = 0.25f;
    Ref<IPauseController> pauseController;
    Tween tween;

public:
    COMPONENT(OptionSelectionWidgetSlider, OptionSelectionWidget, FIELD(slider), FIELD(tweenDuration),
              SERVICE(pauseController));

    // Setting selected before the call hides the difference from OnOptionSelected, so the marker
    // jumps to its place. With 2 saved, 2 != 2 is false and nothing slides; a later choice of 0
    // gives 0 != 2 and slides for tweenDuration.
    void RefreshValue() override {
        selected = saveLoadService->LoadService()->LoadIntProperty(PropertyName());
        OnOptionSelected(selected);
    }

    // The comparison has to come before the base call, which overwrites selected; after it, move
    // would always be false.
    void OnOptionSelected(int optionValue) override {
        const bool move = optionValue != selected;
        OptionSelectionWidget::OnOptionSelected(optionValue);
        PlaceMarker(slider, options, optionValue, move, tweenDuration, pauseController->IsPaused(), tween);
    }
};

/// An option chosen by a button.
class SelectOptionsButtonSource final : public SelectOption {
    Ref<Button> button;

public:
    COMPONENT(SelectOptionsButtonSource, SelectOption, FIELD(button));

    void Init() override { button->onClick.SubscribeUnique(this, &SelectOptionsButtonSource::InteractSelectOption); }
    void ReleaseOption() override {
        if (button)
            button->onClick.Unsubscribe(this, &SelectOptionsButtonSource::InteractSelectOption);
    }
};

/// An option chosen by turning its toggle on; the group's selection turns it on and off.
class SelectOptionsToggleSource final : public SelectOption {
    Ref<Toggle> checkbox;

public:
    COMPONENT(SelectOptionsToggleSource, SelectOption, FIELD(checkbox));

    void Init() override { checkbox->OnValueChanged.SubscribeUnique(this, &SelectOptionsToggleSource::OnUpdateToggle); }
    void ReleaseOption() override {
        if (checkbox)
            checkbox->OnValueChanged.Unsubscribe(this, &SelectOptionsToggleSource::OnUpdateToggle);
    }
    void Selected() override {
        SelectOption::Selected();
        checkbox->SetIsOn(true);
    }
    void Deselected() override {
        SelectOption::Deselected();
        checkbox->SetIsOn(false);
    }

private:
    // Turning off is ignored because the group does it too, through Deselected. If it counted as a
    // choice, moving from option 1 to option 2 would turn toggle 1 off and could choose 1 again.
    void OnUpdateToggle(bool t) {
        if (t)
            InteractSelectOption();
    }
};

class ActivateFeedbackWidgetInteractResponse final : public BasicWidgetInteractResponse {
    Ref<SceneObject> changeActiveStateObject;

public:
    COMPONENT(ActivateFeedbackWidgetInteractResponse, BasicWidgetInteractResponse, FIELD(changeActiveStateObject));

    void Select() override { changeActiveStateObject->SetActive(true); }
    void Deselect() override { changeActiveStateObject->SetActive(false); }
};

// Both colours start as white, so the two states look alike until the fields are set.
class ColorFeedbackWidgetInteractResponse final : public BasicWidgetInteractResponse {
    Ref<Text> text;
    Color selectedColor = Colors::white;
    Color deselectedColor = Colors::white;

public:
    COMPONENT(ColorFeedbackWidgetInteractResponse, BasicWidgetInteractResponse, FIELD(text), FIELD(selectedColor),
              FIELD(deselectedColor));

    void Select() override { text->SetColor(selectedColor); }
    void Deselect() override { text->SetColor(deselectedColor); }
};

class ImageColorFeedbackWidgetInteractResponse final : public BasicWidgetInteractResponse {
    Ref<Image> image;
    Color selectedColor = Colors::white;
    Color deselectedColor = Colors::white;

public:
    COMPONENT(ImageColorFeedbackWidgetInteractResponse, BasicWidgetInteractResponse, FIELD(image), FIELD(selectedColor),
              FIELD(deselectedColor));

    void Select() override { image->SetColor(selectedColor); }
    void Deselect() override { image->SetColor(deselectedColor); }
};

/// Slides an element between two places; a new move first finishes the one running.
class MovementFeedbackWidgetInteractResponse final : public BasicWidgetInteractResponse {
    Ref<RectTransform> moveTransform;
    Vector2 selectedPosition{0, 0};
    Vector2 deselectedPosition{0, 0};
    float movementDuration = 0.15f;
    Ref<IPauseController> pauseController;

public:
    COMPONENT(MovementFeedbackWidgetInteractResponse, BasicWidgetInteractResponse, FIELD(moveTransform),
              FIELD(selectedPosition), FIELD(deselectedPosition), FIELD(movementDuration), SERVICE(pauseController));

    void Select() override { MoveTo(selectedPosition); }
    void Deselect() override { MoveTo(deselectedPosition); }

private:
    // The running move is completed, not just stopped, so the element jumps to that move's end
    // before it sets off again. Deselected 0.05 s into a 0.15 s slide, it jumps to
    // selectedPosition and then takes the full 0.15 s to deselectedPosition.
    void MoveTo(Vector2 position) {
        Tweens::Kill(moveTransform, true);
        Tweens::AnchorPosition(moveTransform, position, movementDuration).SetUnscaled(pauseController->IsPaused());
    }
};

class SpriteChangeFeedbackWidgetInteractResponse final : public BasicWidgetInteractResponse {
    Ref<Image> image;
    Ref<Sprite> selectedSprite;
    Ref<Sprite> deselectedSprite;

public:
    COMPONENT(SpriteChangeFeedbackWidgetInteractResponse, BasicWidgetInteractResponse, FIELD(image),
              FIELD(selectedSprite), FIELD(deselectedSprite));

    void Select() override { image->SetSprite(selectedSprite); }
    void Deselect() override { image->SetSprite(deselectedSprite); }
};

// Works as SpriteChangeFeedbackWidgetInteractResponse does, but its second sprite is registered
// under another field name, unselectedSprite.
class UpdateImageFeedbackWidgetInteractResponse final : public BasicWidgetInteractResponse {
    Ref<Image> image;
    Ref<Sprite> selectedSprite;
    Ref<Sprite> unselectedSprite;

public:
    COMPONENT(UpdateImageFeedbackWidgetInteractResponse, BasicWidgetInteractResponse, FIELD(image),
              FIELD(selectedSprite), FIELD(unselectedSprite));

    void Select() override { image->SetSprite(selectedSprite); }
    void Deselect() override { image->SetSprite(unselectedSprite); }
};

// Sets a term on LocalizedText and not the words themselves. Deselect is not overridden, so this
// class writes no other term when the option is left.
class UpdateTextFeedbackWidgetInteractResponse final : public BasicWidgetInteractResponse {
    Ref<Text> text;
    std::string key;

public:
    COMPONENT(UpdateTextFeedbackWidgetInteractResponse, BasicWidgetInteractResponse, FIELD(text), FIELD(key));

    void Select() override { text->Owner().Require<LocalizedText>()->SetTerm(key); }
};

/// Writes its widget's value under the widget's property name at each change.
class WidgetSaveProperty : public Component {
protected:
    Ref<IWidget> widget;
    Ref<ISaveLoadService> saveLoadService;

public:
    COMPONENT(WidgetSaveProperty, Component, SERVICE(saveLoadService));

protected:
    // Without a widget nothing is subscribed, which is why the subclasses use widget in
    // OnChangeProperty without checking it.
    void Start() override {
        widget = Find<Widget>();
        if (widget)
            widget->OnUpdateValue.Subscribe(this, &WidgetSaveProperty::OnChangeProperty);
    }
    virtual void OnChangeProperty() {}
    Ref<ISaveService> SaveService() const { return saveLoadService->SaveService(); }
};

// Writes under the same PropertyName that CheckBoxWidget::RefreshValue loads from, so a toggle
// comes back as it was left. If the object has no IBoolWidget, nothing is saved; the savers for
// the other types follow the same rule.
class WidgetSaveBoolProperty final : public WidgetSaveProperty {
public:
    COMPONENT(WidgetSaveBoolProperty, WidgetSaveProperty);

protected:
    void OnChangeProperty() override {
        if (const Ref<IBoolWidget> value = Find<IBoolWidget>())
            SaveService()->SaveBoolProperty(widget->PropertyName(), value->GetBool());
    }
};

class WidgetSaveIntProperty final : public WidgetSaveProperty {
public:
    COMPONENT(WidgetSaveIntProperty, WidgetSaveProperty);

protected:
    void OnChangeProperty() override {
        if (const Ref<IIntWidget> value = Find<IIntWidget>())
            SaveService()->SaveIntProperty(widget->PropertyName(), value->GetInt());
    }
};

// With a SliderWidget this saves at each change the slider reports, so one drag can write many
// times.
class WidgetSaveFloatProperty final : public WidgetSaveProperty {
public:
    COMPONENT(WidgetSaveFloatProperty, WidgetSaveProperty);

protected:
    void OnChangeProperty() override {
        if (const Ref<IFloatWidget> value = Find<IFloatWidget>())
            SaveService()->SaveFloatProperty(widget->PropertyName(), value->GetFloat());
    }
};

// InputWidget reports when an edit ends, so a text is written once for the edit and not for each
// letter.
class WidgetSaveStringProperty final : public WidgetSaveProperty {
public:
    COMPONENT(WidgetSaveStringProperty, WidgetSaveProperty);

protected:
    void OnChangeProperty() override {
        if (const Ref<IStringWidget> value = Find<IStringWidget>())
            SaveService()->SaveStringProperty(widget->PropertyName(), value->GetString());
    }
};

/// Achieves its checkable event while the option group on its object holds 1, and fails it otherwise.
class WidgetAchieveOrFailEvent final : public Component {
    Ref<IWidget> widget;
    std::string eventName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(WidgetAchieveOrFailEvent, Component, FIELD(eventName), SERVICE(checkableEventsProvider));

protected:
    // The widget serves here for its change event alone. Nothing is judged yet, so the checkable
    // event stays as it is until the first change.
    void Awake() override {
        widget = Find<Widget>();
        if (widget)
            widget->OnUpdateValue.Subscribe(this, &WidgetAchieveOrFailEvent::OnChangeProperty);
    }

private:
    // The value is judged afresh at each change, so it can go both ways: from 0 to 1 achieves the
    // event, and back to 0 fails it.
    void OnChangeProperty() { AchieveOrFail(Owner(), *checkableEventsProvider, eventName); }
};

} // namespace Tolbarrows::UI::Widgets
