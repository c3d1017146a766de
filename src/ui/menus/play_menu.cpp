#include "ads/api/ads.h"
#include "app/api/routes.h"
#include "platform/canvas/controls.h"
#include "ui/api/menus.h"
#include "ui/api/view.h"
#include "ui/widgets/settings_widget.h"

namespace Tolbarrows::Views {

using UI::Widgets::CheckBoxSettingsWidget;
using UI::Widgets::CustomCheckboxWidget;
using UI::Widgets::OptionSelectionSettingsWidget;

/// The choices before a game: difficulty and options, then a plain start or one with more traps after a rewarded
/// advert. Every choice travels through the settings registry; the opener only hears the two events. With a route
/// choice, a start first asks for the route and sets it; backing out of the choice returns to the menu.
class PlayMenu : public View, public virtual IPlayMenu {
    Ref<View> header;
    Ref<Button> playGameButton;
    Ref<Button> playWithTrapsGameButton;
    Ref<Button> closeButton;
    Ref<OptionSelectionSettingsWidget> selectionDifficultyWidget;
    Ref<CheckBoxSettingsWidget> tutorialWidget;
    Ref<CheckBoxSettingsWidget> interactionPreviewWidget;
    Ref<CheckBoxSettingsWidget> skipIntro;
    Ref<CheckBoxSettingsWidget> darkerWidget;
    // A marker-moving option group; its own class is private to the widgets.
    Ref<OptionSelectionSettingsWidget> graphicsQualityWidget;
    Ref<CheckBoxSettingsWidget> subtitlesWidget;
    Ref<CustomCheckboxWidget> trapSkinWidget;
    int startWithTrapsIfClicked = 5;
    Ref<IAdsRVDisplayer> adsRVDisplayer;
    std::string startWithTrapsAdPlacementName = "STARTUP_WITH_TRAPS";
    Ref<IRouteSelectionView> routeSelectionView;
    Ref<IRouteManager> routeManager;
    bool choosing = false;

public:
    COMPONENT(PlayMenu, View, FIELD(header), FIELD(playGameButton), FIELD(playWithTrapsGameButton), FIELD(closeButton),
              FIELD(selectionDifficultyWidget), FIELD(tutorialWidget), FIELD(interactionPreviewWidget),
              FIELD(skipIntro), FIELD(darkerWidget), FIELD(graphicsQualityWidget), FIELD(subtitlesWidget),
              FIELD(trapSkinWidget), FIELD(startWithTrapsIfClicked), SERVICE(adsRVDisplayer),
              FIELD(startWithTrapsAdPlacementName), FIELD(routeSelectionView), OPTIONAL_SERVICE(routeManager));

    Ref<CustomCheckboxWidget> TrapSkinWidget() const { return trapSkinWidget; }

    using View::Show;
    Task<> Show(CancellationToken token) override {
        if (playWithTrapsGameButton)
            playWithTrapsGameButton->SetInteractable(true);
        Detach(WatchTrapsButton());
        if (header)
            Detach(header->Show(token));
        co_await View::Show(token);
    }

    virtual void OnUpdateGraphics() {
        settings->UpdateSettings(graphicsQualityWidget->Selected(), "GraphicsQuality");
        settings->UpdateQuality();
    }

protected:
    void Start() override {
        View::Start();
        playGameButton->onClick.Subscribe(this, [this] { Detach(Start(false)); });
        if (playWithTrapsGameButton)
            playWithTrapsGameButton->onClick.Subscribe(this, [this] { Detach(Start(true)); });
        if (closeButton)
            closeButton->onClick.Subscribe(this, [this] { OnClickCloseMenu(); });
        if (selectionDifficultyWidget)
            selectionDifficultyWidget->OnUpdateValue.Subscribe(this, [this] {
                settings->SetDifficultyMode(
                    static_cast<::Tolbarrows::Data::DifficultyMode>(selectionDifficultyWidget->Selected()));
            });
        if (graphicsQualityWidget)
            graphicsQualityWidget->OnUpdateValue.Subscribe(this, [this] { OnUpdateGraphics(); });
        if (trapSkinWidget) {
            // The checkbox does not switch itself: the menu switches it, tells its listeners and stores the choice.
            trapSkinWidget->OnClickCheckboxEvent.Subscribe(this, [this] {
                if (trapSkinWidget->GetBool())
                    trapSkinWidget->SetDisable();
                else
                    trapSkinWidget->SetEnable();
                trapSkinWidget->UpdateValue();
            });
            trapSkinWidget->OnUpdateValue.Subscribe(
                this, [this] { settings->UpdateSettings(trapSkinWidget->GetBool(), trapSkinWidget->PropertyName()); });
        }
    }

    void OnDestroy() override {
        if (selectionDifficultyWidget)
            selectionDifficultyWidget->OnUpdateValue.UnsubscribeAll(this);
        for (const Ref<CheckBoxSettingsWidget>& widget :
             {tutorialWidget, skipIntro, interactionPreviewWidget, darkerWidget, subtitlesWidget})
            if (widget)
                widget->OnUpdateValue.UnsubscribeAll(this);
    }

private:
    // Runs until the next start, also across closes, so that the button follows the advert's readiness.
    Task<> WatchTrapsButton() {
        CompletionSource<> started;
        const Subscription listener = OnClickStartGame.Subscribe(this, [started] { started.TrySetResult(); });
        while (!started.IsCompleted()) {
            if (playWithTrapsGameButton)
                playWithTrapsGameButton->SetInteractable(adsRVDisplayer->CanDisplayAd(startWithTrapsAdPlacementName));
            co_await Wait::RealSeconds(1);
        }
        OnClickStartGame.Unsubscribe(listener);
    }

    Task<> Start(bool withTraps) {
        if (choosing)
            co_return;
        if (!co_await ChooseRoute())
            co_return;
        if (withTraps) {
            if (!co_await adsRVDisplayer->DisplayAd(startWithTrapsAdPlacementName))
                co_return;
            settings->SetStartTraps(startWithTrapsIfClicked);
        }
        OnClickStartGame();
    }

    /// False when the player backed out. The choice lies over the menu, which stays as it is below it.
    Task<bool> ChooseRoute() {
        if (!routeSelectionView || !routeManager)
            co_return true;
        const FlagGuard busy(choosing);
        const int route = co_await routeSelectionView->ShowAndGetRoute(CancellationToken{});
        if (route < 0)
            co_return false;
        routeManager->SetCurrentRoute(route);
        co_return true;
    }
};

} // namespace Tolbarrows::Views
