/*
 * Keeps images and texts in step with a settings widget. OnUpdateWidget listens to the widget's
 * OnUpdateValue and first runs the subclass's UpdateWidget, then the optional condition, which
 * passes the widget on to the effects. The checkbox, slider and option widgets raise that event
 * before they write the setting, so code reached from here has to read the new value from the
 * widget and not from the settings.
 */
#include "app/api/localization.h"
#include "ui/widgets/settings_widget.h"

namespace Tolbarrows::UI::Widgets::Tools {

class IWidgetUpdateCondition : public virtual Object {
public:
    virtual void OnUpdate(Ref<SettingsWidget> widget) = 0;
};

// An effect is given the widget, not the value, and must ask it for what it needs.
class IWidgetUpdateConditionEffect : public virtual Object {
public:
    virtual void OnUpdateEffect(Ref<SettingsWidget> widget) = 0;
};

/// Hands a widget's change on to the effects on its own object.
class WidgetUpdateCondition final : public Component, public virtual IWidgetUpdateCondition {
public:
    COMPONENT(WidgetUpdateCondition, Component);

    void OnUpdate(Ref<SettingsWidget> widget) override {
        for (const Ref<IWidgetUpdateConditionEffect>& effect : FindAll<IWidgetUpdateConditionEffect>())
            effect->OnUpdateEffect(widget);
    }
};

class IOnUpdateWidget : public virtual Object {
public:
    virtual Ref<SettingsWidget> Widget() const = 0;
    virtual Ref<IWidgetUpdateCondition> Condition() const = 0;
    virtual void OnUpdate() = 0;
};

/// Restyles part of a screen at each change of a settings widget, and once when it is created, before the widget's
/// own first refresh.
class OnUpdateWidget : public Component, public virtual IOnUpdateWidget {
protected:
    Ref<SettingsWidget> widget;
    // May be empty; OnUpdate then stops after the restyling.
    Ref<WidgetUpdateCondition> condition;

public:
    COMPONENT(OnUpdateWidget, Component, FIELD(widget), FIELD(condition));

    Ref<SettingsWidget> Widget() const override { return widget; }
    Ref<IWidgetUpdateCondition> Condition() const override { return condition; }
    void OnUpdate() override {
        UpdateWidget();
        if (condition)
            condition->OnUpdate(widget);
    }

protected:
    // The pass at the end gives the screen a first look without waiting for a change. It calls the
    // subclass's UpdateWidget, so whatever that uses must be set by the time Awake runs.
    void Awake() override {
        widget->OnUpdateValue.Subscribe(this, &OnUpdateWidget::OnUpdate);
        OnUpdate();
    }
    virtual void UpdateWidget() = 0;
};

// Restyles nothing itself; it serves to run the condition and its effects when the widget changes.
class UpdateWidgetBasic final : public OnUpdateWidget {
public:
    COMPONENT(UpdateWidgetBasic, OnUpdateWidget);

protected:
    void UpdateWidget() override {}
};

// The widget must be a CheckBoxSettingsWidget that already holds its toggle: GetBool reads the
// toggle, and the first pass comes from Awake, while the widget looks for a toggle of its own only
// in Start.
class WidgetUpdateSpriteOnCheckbox final : public OnUpdateWidget {
    Ref<Image> image;
    Ref<Sprite> selectedSprite;
    Ref<Sprite> unselectedSprite;

public:
    COMPONENT(WidgetUpdateSpriteOnCheckbox, OnUpdateWidget, FIELD(image), FIELD(selectedSprite),
              FIELD(unselectedSprite));

protected:
    void UpdateWidget() override {
        image->SetSprite(widget.As<CheckBoxSettingsWidget>()->GetBool() ? selectedSprite : unselectedSprite);
    }
};

// Has the same needs as the sprite variant. It hands a key to the LocalizedText on the label's
// object and does not write the text itself.
class WidgetUpdateTextOnCheckbox final : public OnUpdateWidget {
    Ref<Text> textMesh;
    std::string enabledKey;
    std::string disabledKey;

public:
    COMPONENT(WidgetUpdateTextOnCheckbox, OnUpdateWidget, FIELD(textMesh), FIELD(enabledKey), FIELD(disabledKey));

protected:
    void UpdateWidget() override {
        const bool on = widget.As<CheckBoxSettingsWidget>()->GetBool();
        textMesh->Owner().Require<LocalizedText>()->SetTerm(on ? enabledKey : disabledKey);
    }
};

/// The rule keys of one difficulty.
struct GameDifficultyRules {
    DifficultyMode difficultyMode = DifficultyMode::Ghost;
    List<std::string> rules;

    RECORD(FIELD(difficultyMode), FIELD(rules));
};

/// Shows the rules of the chosen difficulty on its labels and hides the labels left over.
class UpdateTextsOnUpdateWidget final : public OnUpdateWidget {
    List<GameDifficultyRules> gameDifficulties;
    List<Ref<Text>> texts;
    Ref<ILocalizationService> localization;

public:
    COMPONENT(UpdateTextsOnUpdateWidget, OnUpdateWidget, FIELD(gameDifficulties), FIELD(texts), SERVICE(localization));

protected:
    void UpdateWidget() override {
        // Before the widget has read its setting this is 0, so the first pass picks the difficulty
        // whose enum value is 0, if it is listed.
        const int chosen = widget.As<OptionSelectionSettingsWidget>()->Selected();
        int shown = 0;
        for (const GameDifficultyRules& entry : gameDifficulties) {
            if (static_cast<int>(entry.difficultyMode) != chosen)
                continue;
            // More rules than labels: those that fit.
            for (; shown < entry.rules.Count() && shown < texts.Count(); ++shown) {
                const Ref<Text> label = texts[shown];
                // The label's parent is switched, not the label, so whatever else sits under that
                // parent appears and disappears with it. Two labels under one parent would hide
                // each other.
                label->Owner().Parent()->SetActive(true);
                label->SetText(localization->GetLocalizedText(entry.rules[shown]));
                if (const Ref<LocalizedText> localized = label->Find<LocalizedText>())
                    localized->SetTerm(entry.rules[shown]);
            }
            // The first entry for a difficulty wins; a second one with the same mode is not read.
            break;
        }
        // Starts where the filling stopped: 3 rules on 5 labels hide labels 3 and 4, and 7 rules
        // on 5 labels hide none. With no entry for the chosen difficulty, shown is still 0 and
        // every label is hidden.
        for (int index = shown; index < texts.Count(); ++index)
            texts[index]->Owner().Parent()->SetActive(false);
    }
};

} // namespace Tolbarrows::UI::Widgets::Tools
