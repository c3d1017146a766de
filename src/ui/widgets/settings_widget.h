#pragma once

#include "state/api/settings.h"
#include "ui/widgets/widget.h"

namespace Tolbarrows::UI::Widgets {

/// The base of the controls bound to a labelled setting. Unlike a saved-value widget it writes its own value, after
/// it has raised `OnUpdateValue`, so a listener reads the new value from the widget and the old one from the settings.
class SettingsWidget : public Component {
protected:
    std::string propertyName;
    Ref<ISettings> settings;
    bool initialized = false;

public:
    COMPONENT(SettingsWidget, Component, FIELD(propertyName), SERVICE(settings));

    Event<> OnUpdateValue;
    /// For listeners; no widget raises it.
    Event<> OnGetValue;

    std::string PropertyName() const { return propertyName; }
    bool Initialized() const { return initialized; }
    void Initialize() {
        initialized = true;
        RefreshValue();
    }
    virtual void UpdateValue() { OnUpdateValue(); }
    virtual void RefreshValue() = 0;
    virtual void SetInteractable(bool interactable) = 0;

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
    virtual void AttachControl() = 0;
};

/// A setting on a toggle.
class CheckBoxSettingsWidget final : public SettingsWidget, public virtual IBoolWidget {
    Ref<Toggle> toggle;

public:
    COMPONENT(CheckBoxSettingsWidget, SettingsWidget, FIELD(toggle));

    void RefreshValue() override {
        if (toggle)
            toggle->SetIsOn(settings->GetBoolProperty(PropertyName()));
    }
    void SetInteractable(bool interactable) override { toggle->SetInteractable(interactable); }
    bool GetBool() override { return toggle->IsOn(); }
    void SetBool(bool b) override {
        toggle->SetIsOn(b);
        settings->UpdateSettings(b, PropertyName());
    }

protected:
    void AttachControl() override;
};

/// A checkbox that only tells of its clicks; its owner decides, calls `SetEnable` or `SetDisable` and writes the
/// setting itself.
class CustomCheckboxWidget final : public SettingsWidget, public virtual IBoolWidget {
    Ref<Button> button;
    Ref<SceneObject> enabledImage;
    bool isOn = false;

public:
    COMPONENT(CustomCheckboxWidget, SettingsWidget, FIELD(button), FIELD(enabledImage), OPERATION(SetEnable),
              OPERATION(SetDisable));

    Event<> OnClickCheckboxEvent;

    void RefreshValue() override {
        isOn = settings->GetBoolProperty(PropertyName());
        CustomUpdate();
    }
    void SetInteractable(bool interactable) override { button->SetInteractable(interactable); }
    bool GetBool() override { return isOn; }
    void SetBool(bool b) override { isOn = b; }
    virtual void CustomUpdate() { enabledImage->SetActive(isOn); }
    virtual void CheckboxClicked() { OnClickCheckboxEvent(); }
    virtual void SetEnable() {
        isOn = true;
        CustomUpdate();
    }
    virtual void SetDisable() {
        isOn = false;
        CustomUpdate();
    }

protected:
    void AttachControl() override { button->onClick.Subscribe(this, &CustomCheckboxWidget::CheckboxClicked); }
};

/// A float setting on a slider.
class SettingsSliderWidget final : public SettingsWidget, public virtual IFloatWidget {
    Ref<Slider> slider;

public:
    COMPONENT(SettingsSliderWidget, SettingsWidget, FIELD(slider));

    void RefreshValue() override {
        if (slider)
            slider->SetValue(settings->GetFloatProperty(PropertyName()));
    }
    void SetInteractable(bool interactable) override { slider->SetInteractable(interactable); }
    float GetFloat() override { return slider->Value(); }

protected:
    void AttachControl() override;
};

/// An int setting as a group of options. Every refresh writes the value back unchanged.
class OptionSelectionSettingsWidget : public SettingsWidget, public virtual IIntWidget {
protected:
    int selected = 0;
    List<Ref<SelectOption>> options;

public:
    COMPONENT(OptionSelectionSettingsWidget, SettingsWidget, FIELD(options));

    void RefreshValue() override {
        selected = settings->GetIntProperty(PropertyName());
        OnOptionSelected(selected);
    }
    void SetInteractable(bool) override {}
    int GetInt() override { return selected; }
    void SetInt(int v) override { selected = v; }
    int Selected() const { return selected; }
    virtual void OnOptionSelected(int optionValue);
    Ref<SelectOption> GetOption(int id) const { return options[id]; }

protected:
    void AttachControl() override;
    void OnDestroy() override;
};

} // namespace Tolbarrows::UI::Widgets
