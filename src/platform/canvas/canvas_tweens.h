#pragma once

#include "platform/canvas/controls.h"
#include "platform/tween/tween.h"

// Tweens of canvas values, made like the tween module's own: each dies with its target.
namespace Engine::Tweens {

/// A group's alpha.
Tween Fade(Ref<CanvasGroup> target, float end, float duration);
/// A graphic's colour alpha.
Tween Fade(Ref<Graphic> target, float end, float duration);
Tween ToColor(Ref<Graphic> target, Color end, float duration);
Tween Fill(Ref<Image> target, float end, float duration);
/// Through `SetValue`, so the slider tells of each step.
Tween Value(Ref<Slider> target, float end, float duration);
Tween AnchorPosition(Ref<RectTransform> target, Vector2 end, float duration);

} // namespace Engine::Tweens
