#include "platform/tween/tween_animation.h"

namespace Engine {

Ref<Transform> TweenAnimation::Target() const {
    return target ? target : Ref<Transform>(Owner());
}

void TweenAnimation::Awake() {
    const Ref<Transform> moved = Target();
    switch (kind) {
    case TweenAnimationKind::LocalMove:
        startValue = moved->LocalPosition();
        break;
    case TweenAnimationKind::Move:
        startValue = moved->Position();
        break;
    case TweenAnimationKind::LocalRotate:
        startValue = moved->LocalEulerAngles();
        break;
    case TweenAnimationKind::Rotate:
        startValue = moved->EulerAngles();
        break;
    case TweenAnimationKind::Scale:
        startValue = moved->LocalScale();
        break;
    }
}

void TweenAnimation::Start() {
    if (autoPlay)
        Restart();
}

void TweenAnimation::PutAtStart() const {
    const Ref<Transform> moved = Target();
    switch (kind) {
    case TweenAnimationKind::LocalMove:
        moved->SetLocalPosition(startValue);
        break;
    case TweenAnimationKind::Move:
        moved->SetPosition(startValue);
        break;
    case TweenAnimationKind::LocalRotate:
        moved->SetLocalEulerAngles(startValue);
        break;
    case TweenAnimationKind::Rotate:
        moved->SetEulerAngles(startValue);
        break;
    case TweenAnimationKind::Scale:
        moved->SetLocalScale(startValue);
        break;
    }
}

void TweenAnimation::Restart() {
    current.Kill();
    PutAtStart();
    const Ref<Transform> moved = Target();
    switch (kind) {
    case TweenAnimationKind::LocalMove:
        current = Tweens::LocalMove(moved, endValue, duration);
        break;
    case TweenAnimationKind::Move:
        current = Tweens::Move(moved, endValue, duration);
        break;
    case TweenAnimationKind::LocalRotate:
        current = Tweens::LocalRotate(moved, endValue, duration, RotateMode::Full);
        break;
    case TweenAnimationKind::Rotate:
        current = Tweens::Rotate(moved, endValue, duration, RotateMode::Full);
        break;
    case TweenAnimationKind::Scale:
        current = Tweens::Scale(moved, endValue, duration);
        break;
    }
    current = current.SetEase(ease).SetDelay(delay).SetRelative(relative).SetLoops(loops, loopType);
}

} // namespace Engine
