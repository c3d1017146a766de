/*
 * Connects the widgets of the pause screen to the settings registry, the audio and the on-screen
 * controls. Start attaches a handler to each widget that is present, and the handlers apply a
 * change at once, while the game is still paused. Show hides the touch controls and keeps its
 * token for the exit question, and ContinueGame brings the controls back. Leaving goes through
 * ConfirmExit, which raises the exit event only after the player accepts or when there is no popup
 * to ask with.
 */
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/graphic.h"
#include "player/api/controls.h"
#include "ui/api/canvas_root.h"
#include "ui/api/menus.h"
#include "ui/api/popups.h"
#include "ui/api/view.h"
#include "ui/widgets/settings_widget.h"

namespace Tolbarrows::Views {

using Game::Input::IGameInputControllerManager;
using UI::Widgets::CustomCheckboxWidget;
using UI::Widgets::OptionSelectionSettingsWidget;
using UI::Widgets::SettingsSliderWidget;

/// The screen of a paused game: a few settings that may change during play, continue, and leave after a question. It
/// answers through its two events only; the pause controller pauses, resumes and hides it.
class PauseUIView : public View, public virtual IPauseUIView {
    Ref<Text> gameModeText;
    Ref<Button> continueButton;
    Ref<Button> backToMenuButton;
    Ref<SettingsSliderWidget> sensitivitySlider;
    Ref<SettingsSliderWidget> transparencySlider;
    Ref<SettingsSliderWidget> musicSlider;
    Ref<SettingsSliderWidget> soundSlider;
    Ref<SettingsSliderWidget> joystickSlider;
    // A marker-moving option group; its own class is private to the widgets.
    Ref<OptionSelectionSettingsWidget> vibrationWidget;
    Ref<OptionSelectionSettingsWidget> qualityWidget;
    Ref<CustomCheckboxWidget> trapSkinWidget;
    Ref<OptionSelectionSettingsWidget> controlsHintsWidget;
    // Localization keys indexed by the numeric value of the difficulty mode, so the order must
    // follow that enum and each mode needs an entry.
    List<std::string> gamemodes_keys;
    CancellationToken cancellationToken;
    Ref<IAudioProvider> audioProvider;
    Ref<IGameInputControllerManager> gameInputControllerManager;
    Ref<ILocalizationService> localizationService;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ICanvasRoot> canvasRoot;

public:
    COMPONENT(PauseUIView, View, FIELD(gameModeText), FIELD(continueButton), FIELD(backToMenuButton),
              FIELD(sensitivitySlider), FIELD(transparencySlider), FIELD(musicSlider), FIELD(soundSlider),
              FIELD(joystickSlider), FIELD(vibrationWidget), FIELD(qualityWidget), FIELD(trapSkinWidget),
              FIELD(controlsHintsWidget), FIELD(gamemodes_keys), SERVICE(audioProvider),
              SERVICE(gameInputControllerManager), SERVICE(localizationService), SERVICE(ctProvider),
              SERVICE(canvasRoot));

    using View::Show;
    Task<> Show(CancellationToken token) override {
        if (gameModeText) {
            // Read anew at each show, because the difficulty can differ from one game to the next.
            // Mode 1, for example, shows the translation of gamemodes_keys[1] between two dashes.
            const int mode = static_cast<int>(settings->DifficultyMode());
            gameModeText->SetText("- " + localizationService->GetLocalizedText(gamemodes_keys[mode]) + " -");
        }
        // ConfirmExit passes this token to its popup, so the question is bound to the latest
        // showing of the screen.
        cancellationToken = token;
        // Detached, so the caller waits for this view alone and not for the controls to disappear.
        Detach(gameInputControllerManager->Hide(token));
        return View::Show(token);
    }

    Ref<OptionSelectionSettingsWidget> ControlsHintsWidget() const override { return controlsHintsWidget; }

    // Hides through the base class directly and raises no event; the caller can await the end of
    // the hiding.
    Task<> BackToMenu(CancellationToken token) override { co_await View::Hide(token); }

    virtual void OnUpdateVibration() {}

    virtual void OnUpdateGraphics() {
        // The choice is stored before it is applied, because UpdateQuality receives no value of
        // its own.
        settings->UpdateSettings(qualityWidget->Selected(), "GraphicsQuality");
        settings->UpdateQuality();
    }

    virtual void BackToMenuButtonOnClick() { Detach(ConfirmExit()); }

protected:
    void Start() override {
        View::Start();
        // A widget left unset merely goes without its handler, so a layout may omit any of those
        // checked here.
        if (continueButton)
            continueButton->onClick.Subscribe(this, &PauseUIView::ContinueGame);
        if (backToMenuButton)
            backToMenuButton->onClick.Subscribe(this, [this] { BackToMenuButtonOnClick(); });
        if (transparencySlider)
            transparencySlider->OnUpdateValue.Subscribe(this, [this] {
                settings->UpdateSettings(transparencySlider->GetFloat(), "Transparency");
                settings->UpdateTransparency();
            });
        if (musicSlider)
            musicSlider->OnUpdateValue.Subscribe(this, [this] {
                settings->UpdateSettings(musicSlider->GetFloat(), "Music");
                // The volume is read back from the settings, so what is heard is what was stored.
                audioProvider->SetMusicVolume(settings->GetFloatProperty("Music"));
            });
        if (soundSlider)
            soundSlider->OnUpdateValue.Subscribe(this,
                                                 [this] { audioProvider->SetSoundVolume(soundSlider->GetFloat()); });
        if (joystickSlider)
            joystickSlider->OnUpdateValue.Subscribe(this, &PauseUIView::ResizeStick);
        if (qualityWidget)
            qualityWidget->OnUpdateValue.Subscribe(this, [this] { OnUpdateGraphics(); });
        if (trapSkinWidget)
            trapSkinWidget->OnClickCheckboxEvent.Subscribe(this, &PauseUIView::ToggleTrapSkin);
        if (vibrationWidget)
            vibrationWidget->OnUpdateValue.Subscribe(this, [this] { OnUpdateVibration(); });
    }

    void OnDestroy() override {
        // The handlers refer to this view, so they are detached before it goes. A new subscription
        // in Start needs its counterpart here.
        for (const Ref<Button>& button : {continueButton, backToMenuButton})
            if (button)
                button->onClick.UnsubscribeAll(this);
        for (const Ref<SettingsSliderWidget>& slider : {transparencySlider, musicSlider, soundSlider, joystickSlider})
            if (slider)
                slider->OnUpdateValue.UnsubscribeAll(this);
        for (const Ref<OptionSelectionSettingsWidget>& widget : {qualityWidget, vibrationWidget})
            if (widget)
                widget->OnUpdateValue.UnsubscribeAll(this);
        if (trapSkinWidget)
            trapSkinWidget->OnClickCheckboxEvent.UnsubscribeAll(this);
    }

private:
    void ContinueGame() {
        // The event comes first, so its listeners are called before the touch controls start to
        // return. The controls use a token from the provider, not the one given to Show.
        OnContinueGameActionBegin();
        Detach(gameInputControllerManager->Show(ctProvider->GetToken()));
    }

    void ResizeStick() {
        const Ref<Game::Input::IGameInputController> controls = gameInputControllerManager->GameInputController();
        // There may be no controller, or one without a movement stick; the slider then changes
        // nothing on screen.
        if (!controls)
            return;
        const Ref<Game::Input::IGameMovementInputView> stick =
            UI::Utilities::ViewExtensions::GetFirstViewOfType<Game::Input::IGameMovementInputView>(
                controls->InputViews());
        if (!stick)
            return;
        // The slider's value scales a square of side 400: 0.5 gives 200 by 200, and 0 shrinks the
        // stick to nothing.
        const float size = joystickSlider->GetFloat() * 400;
        stick->RectTransform()->SetSizeDelta({size, size});
    }

    // The checkbox does not switch itself: the menu switches it, tells its listeners and stores the choice.
    void ToggleTrapSkin() {
        if (trapSkinWidget->GetBool())
            trapSkinWidget->SetDisable();
        else
            trapSkinWidget->SetEnable();
        // Listeners are told after the switch, so they read the new state, and the line below
        // stores that same state. A box that was on is disabled first and then stored as false.
        trapSkinWidget->UpdateValue();
        settings->UpdateSettings(trapSkinWidget->GetBool(), "PremiumSkinSelected");
    }

    Task<> ConfirmExit() {
        const Ref<IPopupAcceptCancelPauseView> popup =
            UI::Utilities::ViewExtensions::GetFirstViewOfType<IPopupAcceptCancelPauseView>(canvasRoot->GameViews());
        // Without a popup among the game views the exit goes ahead unasked, so the button still
        // works.
        if (!popup) {
            OnExitGameActionBegin();
            co_return;
        }
        // A refusal raises nothing, and the pause screen stays open as it was.
        if (co_await popup->ShowAndWaitForAcceptOrCancel(cancellationToken))
            OnExitGameActionBegin();
    }
};

} // namespace Tolbarrows::Views
