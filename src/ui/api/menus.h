#pragma once

#include "ui/api/window.h"

namespace Tolbarrows::UI::Widgets {
class OptionSelectionSettingsWidget;
}

namespace Tolbarrows::Views {

/// The main menu. `StartGame` answers true when the player starts a game and false when the menu is closed; then the
/// menu starts hiding.
class IMainMenu : public virtual IGameView {
public:
    virtual Task<bool> StartGame(CancellationToken token) = 0;
    virtual void CloseGame() = 0;
};

/// The play menu.
class IPlayMenu : public virtual IWindow {
public:
    /// The play button, or the play-with-traps button once its rewarded video was earned.
    Event<> OnClickStartGame;
    Event<> OnClickCloseMenu;
};

/// The pause screen. Leaving is raised only once the player accepts its popup, or at once when it has none.
class IPauseUIView : public virtual IGameView {
public:
    /// The continue button; it also shows the game's controls again.
    Event<> OnContinueGameActionBegin;
    Event<> OnExitGameActionBegin;

    virtual Ref<UI::Widgets::OptionSelectionSettingsWidget> ControlsHintsWidget() const = 0;
    virtual Task<> BackToMenu(CancellationToken token) = 0;
};

/// The screen after a completed game; it completes when the player presses its back-to-menu button.
class ICompleteGameUIView : public virtual IGameView {
public:
    virtual Task<> ShowGameComplete(std::string text, CancellationToken token) = 0;
};

class IGameOverUIView : public virtual IGameView {
public:
    virtual Task<> ShowGameOver(std::string subtitleKey, CancellationToken token) = 0;
};

/// A screen that offers choices and answers the one the player takes.
template <class T>
class IOptionSelectionView : public virtual IGameView {
public:
    virtual Task<T> ShowAndWaitAnswer(CancellationToken token) = 0;
};

/// One button per game of the series; it answers the chosen game's position.
class IGameSelectorView : public virtual IOptionSelectionView<int> {};

/// The choice of a route: the chosen route's index, also announced, or -1 when the player backs out.
class IRouteSelectionView : public virtual IGameView {
public:
    Event<int> OnSelectRoute;

    virtual Task<int> ShowAndGetRoute(CancellationToken token) = 0;
};

/// A full-screen menu with a close action.
class IUIView : public virtual Object {
public:
    Event<> OnCloseHintsViewActionBegin;
};

/// The hint diary: hint lines and recipe lines in two tabs.
class IDiaryUIView : public virtual IUIView, public virtual IGameView {
public:
    virtual void UpdateContent(List<std::string> hints, List<std::string> recipeData) = 0;
};

/// The designer-made interfaces of buttons that their look components react to.
class IButtonSelectable : public virtual Object {
public:
    Event<> OnPrepareSelected;
};

class IButtonLockeable : public virtual Object {
public:
    Event<> OnPrepareLocked;
};

class IButtonUnlockeable : public virtual Object {
public:
    Event<> OnPrepareUnlocked;
};

} // namespace Tolbarrows::Views
