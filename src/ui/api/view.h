#pragma once

#include "app/api/session.h"
#include "state/api/settings.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
} // namespace Engine

namespace Tolbarrows::Views {

/// What every screen, overlay and on-screen control offers: an animated, awaitable show and hide. A show of a view that
/// is visible already does nothing and raises nothing.
class IWindow : public virtual Object {
public:
    /// When a hidden view starts to show, before its fade-in completes.
    Event<> OnShow;
    /// When a hide's fade has ended, before the object is deactivated.
    Event<> OnHide;

    virtual void SetHighLight(bool highLight) = 0;
    virtual Task<> Show(CancellationToken token) = 0;
    virtual Task<> Show(float showSeconds, CancellationToken token) = 0;
    /// Shows, and re-shows `previousWindow` after every later completed hide.
    virtual Task<> Show(Ref<IWindow> previousWindow, CancellationToken token) = 0;
    virtual Task<> Hide(CancellationToken token) = 0;
    virtual Task<> Hide(float hideSeconds, CancellationToken token) = 0;
};

/// The marker of every view. Screen interfaces extend it so that they can be found in the canvas root's list.
class IGameView : public virtual IWindow {};

/// The base of every screen. Its object needs a canvas group. Fades run on while the game is paused; a subclass that
/// has its own first-frame or creation step runs the base one first.
class View : public Component, public virtual IGameView {
protected:
    float showTimeSeconds = 0.2f;
    float hideTimeSeconds = 0.2f;
    bool logEnabled = false;
    Ref<IPauseController> pauseController;
    Ref<ISettings> settings;

    void Start() override;
    void Awake() override;
    virtual Tween ShowTween(float duration);
    virtual Tween HideTween(float duration);
    virtual void DoHighLight(Ref<RectTransform> rectTransform, bool highLight);

public:
    COMPONENT(View, Component, FIELD(showTimeSeconds), FIELD(hideTimeSeconds), FIELD(logEnabled),
              SERVICE(pauseController), SERVICE(settings));

    virtual bool Visible() const;
    virtual void SetVisible(bool visible);
    Ref<CanvasGroup> GetCanvasGroup() const;

    void SetHighLight(bool highLight) final;
    Task<> Show(CancellationToken token) override;
    Task<> Show(float showSeconds, CancellationToken token) override;
    Task<> Show(Ref<IWindow> previousWindow, CancellationToken token) final;
    Task<> Hide(CancellationToken token) override;
    Task<> Hide(float hideSeconds, CancellationToken token) override;

private:
    /// Pulses while `HighLight` is on; without it the highlight does nothing.
    Ref<RectTransform> highLightRectTransform;
    Ref<CanvasGroup> canvasGroup;
    bool visible = false;
    Tween tweenerShowHide;
    Ref<IWindow> previousWindow;
    Tween dot;
};

} // namespace Tolbarrows::Views

namespace Tolbarrows::UI::Utilities::ViewExtensions {

/// The first view of the list that implements `T`, or an empty handle. This is how every part reaches a screen.
template <class T>
Ref<T> GetFirstViewOfType(const List<Ref<::Tolbarrows::Views::View>>& views) {
    for (const Ref<::Tolbarrows::Views::View>& view : views)
        if (Ref<T> found = view.template As<T>())
            return found;
    return nullptr;
}

} // namespace Tolbarrows::UI::Utilities::ViewExtensions
