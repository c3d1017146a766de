#include "ui/widgets/settings_widget.h"

#include "app/api/session.h"
#include "state/api/checkable_events.h"

#include <algorithm>

namespace Tolbarrows::UI::Widgets {

void CheckBoxSettingsWidget::AttachControl() {
    if (!toggle)
        toggle = Find<Toggle>();
    if (toggle)
        toggle->OnValueChanged.Subscribe(this, [this](bool on) {
            UpdateValue();
            SetBool(on);
        });
}

void SettingsSliderWidget::AttachControl() {
    if (!slider)
        slider = Find<Slider>();
    if (slider)
        slider->OnValueChanged.Subscribe(this, [this](float value) {
            UpdateValue();
            settings->UpdateSettings(value, PropertyName());
        });
}

void OptionSelectionSettingsWidget::OnOptionSelected(int optionValue) {
    selected = optionValue;
    UpdateValue();
    settings->UpdateSettings(optionValue, PropertyName());
    DressOptions(options, selected);
}

void OptionSelectionSettingsWidget::AttachControl() {
    InitOptions(options, this);
}

void OptionSelectionSettingsWidget::OnDestroy() {
    ReleaseOptions(options);
}

/// A setting's option group whose marker moves to the chosen option; option values are list positions.
class OptionSelectionSettingsWidgetSlider final : public OptionSelectionSettingsWidget {
    Ref<Transform> slider;
    float tweenDuration = 0.25f;
    Ref<IPauseController> pauseController;
    Tween tween;

public:
    COMPONENT(OptionSelectionSettingsWidgetSlider, OptionSelectionSettingsWidget, FIELD(slider), FIELD(tweenDuration),
              SERVICE(pauseController));

    void OnOptionSelected(int optionValue) override {
        const bool move = optionValue != selected;
        OptionSelectionSettingsWidget::OnOptionSelected(optionValue);
        PlaceMarker(slider, options, optionValue, move, tweenDuration, pauseController->IsPaused(), tween);
    }
};

/// Turns a settings option group into a persistent checkable event: 1 achieves it, anything else fails it.
class WidgetAchieveOrFailPersistentEvent final : public Component {
    Ref<SettingsWidget> widget;
    std::string eventName;
    Ref<IPersistentCheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(WidgetAchieveOrFailPersistentEvent, Component, FIELD(eventName), SERVICE(checkableEventsProvider));

protected:
    void Awake() override {
        widget = Find<SettingsWidget>();
        if (widget)
            widget->OnUpdateValue.Subscribe(this, &WidgetAchieveOrFailPersistentEvent::OnChangeProperty);
    }

private:
    void OnChangeProperty() { AchieveOrFail(Owner(), *checkableEventsProvider, eventName); }
};

/// One lamp of the lives widget.
struct AlarmData {
    Ref<Image> shineImg;
    Ref<Image> alarmImg;

    RECORD(FIELD(shineImg), FIELD(alarmImg));
};

/// The look of the lamps for a count of lives lost.
struct AlarmConfig {
    Color shineColor = Colors::white;
    Ref<Sprite> alarm;

    RECORD(FIELD(shineColor), FIELD(alarm));
};

/// Three lamps: one lit at the start of a game and one more for each life lost, in the look of that count. It reads
/// the lives each time it is enabled.
class LifeWidget final : public Component {
    Ref<ISettings> settings;
    List<AlarmData> alarms;
    List<AlarmConfig> configs;

public:
    COMPONENT(LifeWidget, Component, FIELD(alarms), FIELD(configs), SERVICE(settings));

protected:
    void OnEnable() override {
        if (!settings->IsPlaying())
            return;
        int lost = settings->GameLifes() - settings->CurrentGameLifes();
        if (alarms.Empty())
            return;
        if (lost < 0) {
            for (int lamp = 0; lamp < 3; ++lamp)
                Light(lamp, false);
            return;
        }
        // The widget has three lamps and three looks.
        lost = std::min(lost, 2);
        for (int lamp = 0; lamp <= lost; ++lamp) {
            Light(lamp, true);
            alarms[lamp].alarmImg->SetSprite(configs[lost].alarm);
            alarms[lamp].shineImg->SetColor(configs[lost].shineColor);
        }
        for (int lamp = lost + 1; lamp < 3; ++lamp)
            Light(lamp, false);
    }

private:
    void Light(int lamp, bool on) {
        alarms[lamp].shineImg->Owner().SetActive(on);
        alarms[lamp].alarmImg->Owner().SetActive(on);
    }
};

} // namespace Tolbarrows::UI::Widgets
