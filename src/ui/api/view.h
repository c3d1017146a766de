#pragma once

#include "app/api/session.h"
#include "platform/canvas/rect_transform.h"
#include "state/api/settings.h"
#include "ui/api/window.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
} // namespace Engine

namespace Tolbarrows::Views {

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
    COMPONENT(View, Component, FIELD(showTimeSeconds), FIELD(hideTimeSeconds), FIELD(highLightRectTransform),
              FIELD(logEnabled), SERVICE(pauseController), SERVICE(settings));

    virtual bool Visible() const;
    virtual void SetVisible(bool visible);
    Ref<::Engine::CanvasGroup> CanvasGroup() const;

    void SetHighLight(bool highLight) final;
    Task<> Show(CancellationToken token) override;
    Task<> Show(float showSeconds, CancellationToken token) override;
    Task<> Show(Ref<IWindow> previousWindow, CancellationToken token) final;
    Task<> Hide(CancellationToken token) override;
    Task<> Hide(float hideSeconds, CancellationToken token) override;

private:
    /// Pulses while `HighLight` is on; without it the highlight does nothing.
    Ref<RectTransform> highLightRectTransform;
    Ref<::Engine::CanvasGroup> canvasGroup;
    bool visible = false;
    Tween tweenerShowHide;
    Ref<IWindow> previousWindow;
    Tween dot;
};

} // namespace Tolbarrows::Views
