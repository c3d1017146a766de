/*
 * Builds tweens of canvas values by giving To a getter, a setter, an end value and a duration.
 * Both functions capture the target's Ref by value, so neither depends on the caller's variable.
 */
#include "platform/canvas/canvas_tweens.h"

namespace Engine {

Tween Tweens::Fade(Ref<CanvasGroup> target, float end, float duration) {
    return To<float>(
        target, [target] { return target->Alpha(); }, [target](float alpha) { target->SetAlpha(alpha); }, end,
        duration);
}

// The setter reads the colour afresh at each step and replaces only its alpha, so red, green and
// blue may change during the fade.
Tween Tweens::Fade(Ref<Graphic> target, float end, float duration) {
    return To<float>(
        target, [target] { return target->GetColor().a; },
        [target](float alpha) { target->SetColor(target->GetColor().WithAlpha(alpha)); }, end, duration);
}

Tween Tweens::ToColor(Ref<Graphic> target, Color end, float duration) {
    return To<Color>(
        target, [target] { return target->GetColor(); }, [target](Color color) { target->SetColor(color); }, end,
        duration);
}

Tween Tweens::Fill(Ref<Image> target, float end, float duration) {
    return To<float>(
        target, [target] { return target->FillAmount(); }, [target](float amount) { target->SetFillAmount(amount); },
        end, duration);
}

// SetValue clamps and may round, so a slider of whole numbers jumps from one to the next instead
// of gliding.
Tween Tweens::Value(Ref<Slider> target, float end, float duration) {
    return To<float>(
        target, [target] { return target->Value(); }, [target](float value) { target->SetValue(value); }, end,
        duration);
}

Tween Tweens::AnchorPosition(Ref<RectTransform> target, Vector2 end, float duration) {
    return To<Vector2>(
        target, [target] { return target->AnchoredPosition(); },
        [target](Vector2 position) { target->SetAnchoredPosition(position); }, end, duration);
}

} // namespace Engine
