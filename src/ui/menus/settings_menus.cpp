/*
 * Connects two option windows to the widgets on them: each window subscribes to its buttons and
 * widgets in `Start` and drops those subscriptions in `OnDestroy`. The handlers take no argument,
 * so each reads the widget's present value back and passes it to the audio provider, the settings,
 * the stick or the localization service. Shows and hides started by a click are detached, so the
 * click handler does not wait for them. The windows differ in their tokens: the settings window
 * asks its provider for one at each use, while the language window keeps the one from its latest
 * show.
 */
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "platform/canvas/controls.h"
#include "player/api/controls.h"
#include "ui/api/view.h"
#include "ui/widgets/settings_widget.h"

namespace Tolbarrows::Views {

using Game::Input::IGameInputControllerManager;
using UI::Widgets::CustomCheckboxWidget;
using UI::Widgets::OptionSelectionSettingsWidget;
using UI::Widgets::SettingsSliderWidget;

/// The player's standing options, opened from the main menu. Volumes, quality and the stick size apply at once; the
/// widgets store their own values. Closing it brings back the window it was opened over.
class SettingsUIView : public View {
    Ref<Button> backButton;
    Ref<Button> creditsButton;
    Ref<Button> languagesButton;
    Ref<SettingsSliderWidget> sensitivitySlider;
    Ref<SettingsSliderWidget> musicSlider;
    Ref<SettingsSliderWidget> soundSlider;
    Ref<SettingsSliderWidget> joystickSlider;
    // Marker-moving option groups; their own class is private to the widgets.
    Ref<OptionSelectionSettingsWidget> qualityWidget;
    Ref<CustomCheckboxWidget> trapSkinWidget;
    Ref<OptionSelectionSettingsWidget> vibrationWidget;
    Ref<View> creditsView;
    Ref<View> languagesView;
    Ref<IAudioProvider> audioProvider;
    Ref<IGameInputControllerManager> gameInputControllerManager;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(SettingsUIView, View, FIELD(backButton), FIELD(creditsButton), FIELD(languagesButton),
              FIELD(sensitivitySlider), FIELD(musicSlider), FIELD(soundSlider), FIELD(joystickSlider),
              FIELD(qualityWidget), FIELD(trapSkinWidget), FIELD(vibrationWidget), FIELD(creditsView),
              FIELD(languagesView), SERVICE(audioProvider), SERVICE(gameInputControllerManager), SERVICE(ctProvider));

    SettingsUIView() {
        showTimeSeconds = 0.2f;
        hideTimeSeconds = 0.2f;
    }

    using View::Show;
    // Overriding this overload would hide the base's other `Show` overloads by name; the
    // using-declaration above keeps them callable on this class.
    Task<> Show(CancellationToken token) override { co_await View::Show(token); }

    virtual Ref<CustomCheckboxWidget> TrapSkinWidget() const { return trapSkinWidget; }

    // The choice is stored before `UpdateQuality` runs, because that call gets no level of its
    // own. `Start` reaches this method through a lambda, so an override in a derived class is the
    // one that runs.
    virtual void OnUpdateGraphics() {
        settings->UpdateSettings(qualityWidget->Selected(), "GraphicsQuality");
        settings->UpdateQuality();
    }

    // Does nothing here. It is the place for a derived class to react to a new vibration choice,
    // and it is called only when a vibration group is assigned.
    virtual void OnUpdateVibration() {}

protected:
    void Start() override {
        View::Start();
        backButton->onClick.Subscribe(this, [this] { Detach(Close()); });
        creditsButton->onClick.Subscribe(this, [this] { Detach(creditsView->Show(ctProvider->GetToken())); });
        languagesButton->onClick.Subscribe(this, [this] { Detach(languagesView->Show(ctProvider->GetToken())); });
        musicSlider->OnUpdateValue.Subscribe(this, [this] { audioProvider->SetMusicVolume(musicSlider->GetFloat()); });
        soundSlider->OnUpdateValue.Subscribe(this, [this] { audioProvider->SetSoundVolume(soundSlider->GetFloat()); });
        qualityWidget->OnUpdateValue.Subscribe(this, [this] { OnUpdateGraphics(); });
        joystickSlider->OnUpdateValue.Subscribe(this, &SettingsUIView::ResizeStick);
        // The vibration group and the trap skin box may be left unassigned. The buttons, sliders
        // and quality group used above are not tested, so they must be assigned before `Start`.
        if (vibrationWidget)
            vibrationWidget->OnUpdateValue.Subscribe(this, [this] { OnUpdateVibration(); });
        if (trapSkinWidget)
            trapSkinWidget->OnClickCheckboxEvent.Subscribe(this, &SettingsUIView::ToggleTrapSkin);
    }

    // Removal goes by subscriber: `this` has to be the same object that `Start` passed to
    // `Subscribe`. Listeners that other objects added to these widgets stay.
    void OnDestroy() override {
        for (const Ref<Button>& button : {backButton, creditsButton, languagesButton})
            if (button)
                button->onClick.UnsubscribeAll(this);
        for (const Ref<SettingsSliderWidget>& slider : {musicSlider, soundSlider, joystickSlider})
            if (slider)
                slider->OnUpdateValue.UnsubscribeAll(this);
        for (const Ref<OptionSelectionSettingsWidget>& widget : {qualityWidget, vibrationWidget})
            if (widget)
                widget->OnUpdateValue.UnsubscribeAll(this);
        if (trapSkinWidget)
            trapSkinWidget->OnClickCheckboxEvent.UnsubscribeAll(this);
    }

private:
    // Names the base's `Hide` outright, so the back button would not run an override of it in a
    // derived class.
    Task<> Close() { co_await View::Hide(ctProvider->GetToken()); }

    // Without a current controller, or with one that has no movement view, the call changes
    // nothing and is not repeated later; the next slider change tries again.
    void ResizeStick() {
        const Ref<Game::Input::IGameInputController> controls = gameInputControllerManager->GameInputController();
        if (!controls)
            return;
        const Ref<Game::Input::IGameMovementInputView> stick = controls->MovementInput();
        if (!stick)
            return;
        // The stick stays square and its side grows linearly with the slider: a value of 0.5 gives
        // 200 by 200.
        const float size = joystickSlider->GetFloat() * 400;
        stick->RectTransform()->SetSizeDelta({size, size});
    }

    // Stored as the play and pause menus store it, so a choice made here is not lost.
    void ToggleTrapSkin() {
        if (trapSkinWidget->GetBool())
            trapSkinWidget->SetDisable();
        else
            trapSkinWidget->SetEnable();
        trapSkinWidget->UpdateValue();
        // Reads the box again after the flip above, so the new state is stored and not the one the
        // click found.
        settings->UpdateSettings(trapSkinWidget->GetBool(), trapSkinWidget->PropertyName());
    }
};

/// One option per language; a choice switches every text at once and is stored by the widget under its label.
class LanguagesUIView : public View {
    Ref<Button> backButton;
    Ref<OptionSelectionSettingsWidget> languageSelection;
    Ref<ILocalizationService> localizationService;
    CancellationToken ct;

public:
    COMPONENT(LanguagesUIView, View, FIELD(backButton), FIELD(languageSelection), SERVICE(localizationService));

    using View::Show;
    Task<> Show(CancellationToken token) override {
        // Stored before the await, so a back press while the window is still appearing already
        // hides it under this show's token.
        ct = token;
        co_await View::Show(token);
    }

protected:
    void Start() override {
        View::Start();
        ct = {};
        backButton->onClick.Subscribe(this, [this] { Detach(View::Hide(ct)); });
        // The selection is passed on unconverted, so the options have to follow the service's own
        // way of identifying languages.
        languageSelection->OnUpdateValue.Subscribe(
            this, [this] { localizationService->SetLanguage(languageSelection->Selected()); });
    }

    void OnDestroy() override {
        if (backButton)
            backButton->onClick.UnsubscribeAll(this);
        if (languageSelection)
            languageSelection->OnUpdateValue.UnsubscribeAll(this);
    }
};

} // namespace Tolbarrows::Views
