/*
 * Fades a view in and out through its canvas group and keeps the visible flag, the active state
 * and the input in step. The flag changes first and the fade follows, so a show and a hide can
 * overtake each other: the later call replaces the shared tween, and the overtaken one checks the
 * flag after its wait. A show ends by allowing interaction, a hide by switching the object off and
 * showing the previous window, if there is one.
 */
#include "ui/api/view.h"

#include "app/api/cancellation.h"
#include "platform/canvas/canvas_tweens.h"
#include "ui/api/transparency.h"

#include <fmt/format.h>

namespace Tolbarrows::Views {

namespace {
const char* Flag(bool value) {
    return value ? "True" : "False";
}
} // namespace

bool View::Visible() const {
    return visible;
}

void View::SetVisible(bool value) {
    visible = value;
}

Ref<::Engine::CanvasGroup> View::CanvasGroup() const {
    return canvasGroup;
}

void View::Awake() {
    canvasGroup = Find<::Engine::CanvasGroup>();
    Owner().SetLocalScale(Vector3(1));
}

void View::Start() {
    // A view shown before its start is left alone. Otherwise it is switched off here without a
    // fade and without raising OnHide.
    if (Visible())
        return;
    // Derived views may override Awake without caching the group, as the popups do.
    if (!canvasGroup)
        canvasGroup = Find<::Engine::CanvasGroup>();
    canvasGroup->SetAlpha(0);
    if (logEnabled)
        Log::Info("DESACTIVAR " + Owner().Name());
    Owner().SetActive(false);
}

void View::SetHighLight(bool highLight) {
    DoHighLight(highLightRectTransform, highLight);
}

Task<> View::Show(CancellationToken token) {
    if (logEnabled)
        Log::Info("Show View " + Owner().Name());
    co_await Show(showTimeSeconds, token);
}

Task<> View::Hide(CancellationToken token) {
    if (logEnabled)
        Log::Info("Hide View " + Owner().Name());
    co_await Hide(hideTimeSeconds, token);
}

Task<> View::Show(Ref<IWindow> previous, CancellationToken token) {
    // Stored even when the view is already visible and the show below returns at once. The window
    // is shown again at the end of a completed hide.
    previousWindow = previous;
    co_await Show(token);
}

Task<> View::Show(float showSeconds, CancellationToken token) {
    if (Visible())
        co_return;
    SetVisible(true);
    if (tweenerShowHide.IsActive())
        tweenerShowHide.Kill();
    if (!canvasGroup)
        canvasGroup = Find<::Engine::CanvasGroup>();
    if (logEnabled)
        Log::Info(
            fmt::format("Show View before Tween {0}, Paused = {1}", Owner().Name(), Flag(pauseController->IsPaused())));
    // Raycasts are blocked from the start of the fade, while interaction is turned on only at its
    // end.
    canvasGroup->SetBlocksRaycasts(true);
    tweenerShowHide = ShowTween(showSeconds);
    OnShow();
    co_await AwaitAsync(tweenerShowHide, token);
    // A hide may have started during the fade; interaction must not be turned on again for a view
    // on its way out.
    if (Visible()) {
        if (logEnabled)
            Log::Info(fmt::format("Show View after Tween {0}, Paused = {1}", Owner().Name(),
                                  Flag(pauseController->IsPaused())));
        canvasGroup->SetInteractable(true);
    }
}

Tween View::ShowTween(float duration) {
    if (logEnabled)
        Log::Info("ACTIVAR " + Owner().Name());
    Owner().SetActive(true);
    // A setting of 0.3 gives a target of 0.7, but only for a view with an ITransparentable; others
    // fade to 1.
    const float target = Find<ITransparentable>() ? 1 - settings->GetFloatProperty("Transparency") : 1.0f;
    // The pause is read once, when the tween is made. Unscaled time lets a view opened during a
    // pause still fade in.
    return Tweens::Fade(canvasGroup, target, duration).SetEase(Ease::Linear).SetUnscaled(pauseController->IsPaused());
}

Tween View::HideTween(float duration) {
    return Tweens::Fade(canvasGroup, 0, duration).SetEase(Ease::Linear).SetUnscaled(pauseController->IsPaused());
}

Task<> View::Hide(float hideSeconds, CancellationToken token) {
    if (!Visible())
        co_return;
    SetVisible(false);
    if (tweenerShowHide)
        tweenerShowHide.Kill();
    DoHighLight(highLightRectTransform, false);
    if (!canvasGroup)
        canvasGroup = Find<::Engine::CanvasGroup>();
    canvasGroup->SetInteractable(false);
    canvasGroup->SetBlocksRaycasts(false);
    tweenerShowHide = HideTween(hideSeconds);
    if (logEnabled)
        Log::Info(
            fmt::format("Hide View before Tween {0}, Paused = {1}", Owner().Name(), Flag(pauseController->IsPaused())));
    co_await AwaitAsync(tweenerShowHide, token);
    if (logEnabled)
        Log::Info(
            fmt::format("Hide View after Tween {0}, Paused = {1}", Owner().Name(), Flag(pauseController->IsPaused())));
    // Shown again during the fade: the object must stay active, so OnHide is not raised and the
    // previous window is not shown.
    if (Visible())
        co_return;
    if (logEnabled)
        Log::Info(fmt::format("DESACTIVAR {0}, Paused = {1}", Owner().Name(), Flag(pauseController->IsPaused())));
    OnHide();
    Owner().SetActive(false);
    if (const Ref<IWindow> previous = previousWindow)
        co_await previous->Show(token);
}

void View::DoHighLight(Ref<RectTransform> rectTransform, bool highLight) {
    if (!rectTransform)
        return;
    SceneObject& element = rectTransform->Owner();
    if (highLight) {
        // The pulse is relative, from 1 to 1.2 and back without end. Without this reset, a new
        // pulse begun at 1.2 would swing up to 1.4.
        if (dot) {
            dot.Kill();
            element.SetLocalScale(Vector3(1));
        }
        dot = Tweens::Scale(element, Vector3(0.2f), 1)
                  .SetRelative()
                  .SetEase(Ease::OutElastic)
                  .SetLoops(Tween::endless, LoopType::Yoyo);
        return;
    }
    dot.Kill();
    element.SetLocalScale(Vector3(1));
}

} // namespace Tolbarrows::Views
