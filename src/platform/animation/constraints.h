#pragma once

#include "platform/animation/animated_component.h"

namespace Engine {

/// Turns a head, or any bone, towards a target once the animation has posed it: no further than `maxAngle` from where
/// the animation points it, easing in when a target is given and out when it is taken away.
class HeadLookAt final : public AnimatedComponent {
public:
    COMPONENT(HeadLookAt, AnimatedComponent, FIELD(head), FIELD(target), FIELD(weight), FIELD(maxAngle),
              FIELD(blendTime), FIELD(forwardAxis), FIELD(unscaledTime), OPERATION(ClearTarget));

    /// Its own object when empty.
    Ref<Transform> head;
    Ref<Transform> target;
    float weight = 1;
    float maxAngle = 70;
    /// Seconds to ease fully in or out.
    float blendTime = 0.3f;
    /// The head's own axis that looks.
    Vector3 forwardAxis = Vectors::forward;
    bool unscaledTime = false;

    HeadLookAt() : AnimatedComponent(Stage::Constraint) {}

    void SetTarget(Ref<Transform> value);
    /// Looks at a fixed point instead of an object.
    void SetTargetPoint(Vector3 point);
    void ClearTarget();
    /// How far it turns the head now, 0 to `weight`.
    float CurrentWeight() const { return current; }

protected:
    void Animate() override;

private:
    std::optional<Vector3> Aim() const;

    std::optional<Vector3> point;
    float current = 0;
    // The head's rotation before the turn, and what the turn left, so that an unanimated head is not turned again.
    Quaternion base = Maths::identity;
    std::optional<Quaternion> written;
};

/// One object that a parent constraint follows, with an offset in its space.
struct ConstraintSource {
    Ref<Transform> source;
    float weight = 1;
    Vector3 positionOffset{0};
    /// Euler degrees.
    Vector3 rotationOffset{0};

    RECORD(FIELD(source), FIELD(weight), FIELD(positionOffset), FIELD(rotationOffset));
};

/// Moves its object as if it were a child of its sources, blended by their weights, without changing its parent.
class ParentConstraint final : public AnimatedComponent {
public:
    COMPONENT(ParentConstraint, AnimatedComponent, FIELD(sources), FIELD(weight), FIELD(constraintActive),
              OPERATION(KeepOffsets));

    List<ConstraintSource> sources;
    float weight = 1;
    bool constraintActive = true;

    ParentConstraint() : AnimatedComponent(Stage::Constraint) {}

    /// Sets each source's offsets to where the object is now, so that it keeps its place as they move.
    void KeepOffsets();
    void SetConstraintActive(bool value) { constraintActive = value; }

protected:
    void Animate() override;
};

} // namespace Engine
