#pragma once

#include "ui/api/window.h"

namespace Engine {
class Sprite;
}

namespace Tolbarrows::Views {

/// The HUD message line. A colour whose four components are all zero stands for the view's default colour; a duration
/// of 0 for its default showing time. Asking for the text already showing does nothing.
class IGameMessageView : public virtual IGameView {
public:
    /// Each time a new text is put on display.
    Event<> OnShowMessage;

    /// Puts a text on the line without showing it.
    virtual void SetMessage(std::string message) = 0;
    virtual Task<> ShowMessage(std::string message, float duration, float maximumFontSize, CancellationToken token,
                               Color color) = 0;
    virtual Task<> ShowMessage(std::string message, float duration, CancellationToken token, Color color) = 0;
    virtual Task<> ShowMessage(std::string message, CancellationToken token, Color color) = 0;
};

/// A title and several lines. A duration of -1 keeps them up until they are hidden or replaced.
class IMultipleLinesGameMessageView : public virtual IGameView {
public:
    virtual void SetMessages(List<std::string> lines) = 0;
    virtual void SetTitle(std::string title) = 0;
    virtual Task<> ShowMessage(std::string title, List<std::string> lines, float duration, CancellationToken token) = 0;
    virtual Task<> ShowMessageWaiting(std::string title, List<std::string> lines, float duration,
                                      CancellationToken token) = 0;
};

/// The three subtitle lines of cutscenes.
class ISubtitleView : public virtual IGameView {
public:
    /// The three lines and the view, at once.
    virtual Task<> HideSubtitles(CancellationToken token) = 0;
    virtual Task<> ShowMainSubtitle(std::string text, float duration, CancellationToken token, Color color) = 0;
    virtual Task<> ShowSecondarySubtitle(std::string text, float duration, CancellationToken token, Color color) = 0;
    virtual Task<> ShowTopSubtitle(std::string text, float duration, CancellationToken token, Color color) = 0;
};

/// A title shown for some seconds.
class IGameTitlesView : public virtual IGameView {
public:
    virtual Task<> ShowTitle(std::string title, float seconds, CancellationToken token) = 0;
};

/// A panel that slides into view with a text for a lifetime and leaves again.
class IGameNotificationView : public virtual IGameView {
public:
    /// Puts a text on the panel without showing it.
    virtual void SetNotificationMessage(std::string message) = 0;
    virtual Task<> ShowNotification(std::string text, float lifetimeSeconds, CancellationToken token) = 0;
    /// Nothing when it is not showing.
    virtual Task<> HideNotification(float hideSeconds, CancellationToken token) = 0;
};

} // namespace Tolbarrows::Views

namespace Tolbarrows::Views {

class IGameTextNotificationView : public virtual IGameMessageView {};
class ISubtitleMessageView : public virtual IGameMessageView {};

/// A panel with a picture that rises into view; it can carry a bonus badge.
class IGameHudNotificationView : public virtual IGameNotificationView {
public:
    /// Returns at once; the lifetime runs on by itself.
    virtual Task<> ShowNotification(std::string text, float lifetimeSeconds, Ref<Sprite> picture,
                                    CancellationToken token) = 0;
    using IGameNotificationView::ShowNotification;
    virtual void ShowBonusNotification() = 0;
};

class IGameHudMessageNotificationView : public virtual IGameHudNotificationView {};

} // namespace Tolbarrows::Views
