#pragma once

#include "platform/canvas/controls.h"
#include "state/api/checkable_events.h"
#include "state/api/save_load.h"

namespace Tolbarrows::UI::Widgets {

/// A control that shows one saved value and announces each change. It never writes the value: a save companion on
/// its object does.
class IWidget : public virtual Object {
public:
    Event<> OnUpdateValue;
    /// For listeners; no widget raises it.
    Event<> OnGetValue;

    virtual std::string PropertyName() const = 0;
    virtual bool Initialized() const = 0;
    virtual void RefreshValue() = 0;
    virtual void UpdateValue() = 0;
    virtual void SetInteractable(bool interactable) = 0;
};

class IBoolWidget : public virtual Object {
public:
    virtual bool GetBool() = 0;
    virtual void SetBool(bool b) = 0;
};

class IIntWidget : public virtual Object {
public:
    virtual int GetInt() = 0;
    virtual void SetInt(int v) = 0;
};

class IFloatWidget : public virtual Object {
public:
    virtual float GetFloat() = 0;
};

class IStringWidget : public virtual Object {
public:
    virtual std::string GetString() = 0;
};

class ISelectOption : public virtual Object {
public:
    virtual void ReleaseOption() = 0;
    virtual void Selected() = 0;
    virtual void Deselected() = 0;
};

class IWidgetInteractResponse : public virtual Object {
public:
    Event<> OnSelect;
    Event<> OnDeselect;

    virtual void Select() = 0;
    virtual void Deselect() = 0;
};

/// Dresses an option when it is selected or deselected.
class BasicWidgetInteractResponse : public Component, public virtual IWidgetInteractResponse {
public:
    COMPONENT(BasicWidgetInteractResponse, Component);

    void Select() override {}
    void Deselect() override {}

protected:
    void Start() override;
};

/// One choice of an option group; its button or toggle raises `OnSelectOption` with its value.
class SelectOption : public Component, public virtual ISelectOption {
protected:
    int optionValue = 0;
    Ref<SceneObject> responses;

public:
    COMPONENT(SelectOption, Component, FIELD(optionValue), FIELD(responses));

    Event<int> OnSelectOption;

    int OptionValue() const { return optionValue; }
    virtual void Init() {}
    virtual void InteractSelectOption() { OnSelectOption(optionValue); }
    void ReleaseOption() override {}
    void Selected() override;
    void Deselected() override;

protected:
    void OnDestroy() override { ReleaseOption(); }
};

/// The base of the widgets bound to saved values. It reads the value at its first run and again each time it is
/// enabled after that.
class Widget : public Component, public virtual IWidget {
protected:
    std::string propertyName;
    bool initialized = false;
    Ref<ISaveLoadService> saveLoadService;

public:
    COMPONENT(Widget, Component, FIELD(propertyName), SERVICE(saveLoadService));

    std::string PropertyName() const override { return propertyName; }
    bool Initialized() const override { return initialized; }
    void UpdateValue() override { OnUpdateValue(); }
    void Initialize() {
        initialized = true;
        RefreshValue();
    }

protected:
    void OnEnable() override {
        if (initialized)
            RefreshValue();
    }
    void Start() override {
        AttachControl();
        if (!initialized) {
            initialized = true;
            RefreshValue();
        }
    }
    /// Listens to the control's changes.
    virtual void AttachControl() = 0;
};

/// Starts each option and has the group hear its choice.
template <class Group>
void InitOptions(const List<Ref<SelectOption>>& options, Group* group) {
    for (const Ref<SelectOption>& option : options) {
        option->Init();
        option->OnSelectOption.Subscribe(group, &Group::OnOptionSelected);
    }
}

/// Lets the options' sources drop their control listeners.
void ReleaseOptions(const List<Ref<SelectOption>>& options);

/// Achieves the named event while the option group on the object holds 1, and fails it otherwise; nothing without one.
void AchieveOrFail(const SceneObject& object, ICheckableEventsProvider& events, const std::string& eventName);

/// The options of a group, selected by value: the others are told first, then the first of that value.
void DressOptions(const List<Ref<SelectOption>>& options, int selected);

/// Puts a group's marker on an option at once, or moves it there over `duration`, on unscaled time when the game is
/// paused. An option outside the list leaves the marker where it is.
void PlaceMarker(Ref<Transform> marker, const List<Ref<SelectOption>>& options, int position, bool move, float duration,
                 bool paused, Tween& tween);

/// A group of options; each is chosen directly and a value is never wrapped or clamped.
class OptionSelectionWidget : public Widget, public virtual IIntWidget {
protected:
    int selected = 0;
    List<Ref<SelectOption>> options;

public:
    COMPONENT(OptionSelectionWidget, Widget, FIELD(options));

    void RefreshValue() override {
        selected = saveLoadService->LoadService()->LoadIntProperty(PropertyName());
        OnOptionSelected(selected);
    }
    void SetInteractable(bool) override {}
    int GetInt() override { return selected; }
    void SetInt(int v) override { selected = v; }
    virtual void OnOptionSelected(int optionValue);
    Ref<SelectOption> GetOption(int id) const { return options[id]; }

protected:
    void AttachControl() override;
    void OnDestroy() override;
};

} // namespace Tolbarrows::UI::Widgets
