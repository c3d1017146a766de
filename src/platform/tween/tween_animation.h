#pragma once

#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace Engine {

ENUM(TweenAnimationKind, LocalMove, Move, LocalRotate, Rotate, Scale);

/// A tween that a designer sets up on an object: what moves, to where, how. It keeps the pose its target had when it
/// woke, and `Restart` plays again from that pose, wherever an earlier run left the target.
class TweenAnimation final : public Component {
public:
    COMPONENT(TweenAnimation, Component, FIELD(target), FIELD(kind), FIELD(endValue), FIELD(relative), FIELD(duration),
              FIELD(delay), FIELD(ease), FIELD(loops), FIELD(loopType), FIELD(autoPlay), OPERATION(Restart));

    /// Its own object when empty.
    Ref<Transform> target;
    TweenAnimationKind kind = TweenAnimationKind::LocalMove;
    /// A position, Euler angles or a scale, as `kind` says; with `relative`, added to the start value.
    Vector3 endValue{0};
    bool relative = false;
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    /// `Tween::endless` plays forever.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    /// Plays once the object has started.
    bool autoPlay = true;

    /// Puts the target back at its start value and plays from there; a run still going is stopped where it is.
    void Restart();
    /// The run that plays now, or the last one.
    Tween Current() const { return current; }

protected:
    void Awake() override;
    void Start() override;

private:
    Ref<Transform> Target() const;
    void PutAtStart() const;

    Vector3 startValue{0};
    Tween current;
};

} // namespace Engine
