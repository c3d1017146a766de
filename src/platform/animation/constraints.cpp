/*
 * Adjusts objects from the place of others: one component turns a bone towards a target, the other
 * makes its object follow a weighted mix of sources. Both take the target's or sources' present
 * transforms each time `Animate` runs. The first also remembers the rotation it wrote, to tell its
 * own result from a new pose.
 */
#include "platform/animation/constraints.h"

#include "platform/core/clock.h"

namespace Engine {

void HeadLookAt::SetTarget(Ref<Transform> value) {
    target = value;
    point.reset();
}

void HeadLookAt::SetTargetPoint(Vector3 value) {
    target = nullptr;
    point = value;
}

void HeadLookAt::ClearTarget() {
    target = nullptr;
    point.reset();
}

std::optional<Vector3> HeadLookAt::Aim() const {
    if (target)
        return target->Position();
    return point;
}

void HeadLookAt::Animate() {
    SceneObject& bone = head ? *head : Owner();
    const std::optional<Vector3> aim = Aim();
    const float delta = unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    const float goal = aim ? weight : 0;
    // The step is scaled by `weight`, so easing in takes `blendTime` whatever the weight: with 0.5
    // and 0.2 seconds it moves 2.5 a second and arrives after 0.2.
    current = blendTime > 0 ? Maths::MoveTowards(current, goal, delta * weight / blendTime) : goal;

    // If the bone still has the rotation written last time, nothing has posed it since and the old
    // base stands. Taking the turned rotation as the base would add turn upon turn.
    if (!written || bone.LocalRotation() != *written)
        base = bone.LocalRotation();
    bone.SetLocalRotation(base);
    if (current <= 0 || !aim) {
        written = base;
        return;
    }
    const Quaternion posed = bone.Rotation();
    const Vector3 looking = posed * Maths::Normalized(forwardAxis);
    const Vector3 wanted = Maths::Normalized(*aim - bone.Position());
    if (wanted == Vector3(0)) {
        written = base;
        return;
    }
    const float angle = Maths::Angle(looking, wanted);
    const Quaternion turn = Maths::FromToRotation(looking, wanted);
    // An angle of 90 with a `maxAngle` of 60 gives a share of 2/3, so the head stops at 60.
    const float share = angle > maxAngle && angle > 0 ? maxAngle / angle : 1;
    const Quaternion limited = Maths::Slerp(Maths::identity, turn, share);
    bone.SetRotation(Maths::Slerp(posed, limited * posed, current));
    written = bone.LocalRotation();
}

void ParentConstraint::KeepOffsets() {
    const SceneObject& self = Owner();
    for (ConstraintSource& entry : sources)
        if (entry.source) {
            // Offsets are stored in the source's own space; `Animate` applies the reverse, so the
            // object stays put until a source moves.
            entry.positionOffset = entry.source->InverseTransformPoint(self.Position());
            entry.rotationOffset = Maths::ToEuler(glm::inverse(entry.source->Rotation()) * self.Rotation());
        }
}

void ParentConstraint::Animate() {
    if (!constraintActive || weight <= 0)
        return;
    Vector3 position{0};
    Vector4 rotation{0};
    float total = 0;
    for (const ConstraintSource& entry : sources) {
        if (!entry.source || entry.weight <= 0)
            continue;
        position += entry.source->TransformPoint(entry.positionOffset) * entry.weight;
        const Quaternion turned = entry.source->Rotation() * Maths::FromEuler(entry.rotationOffset);
        Vector4 added(turned.x, turned.y, turned.z, turned.w);
        // A quaternion and its negative are the same rotation, but summed with opposite signs they
        // would cancel out.
        if (total > 0 && glm::dot(rotation, added) < 0)
            added = -added;
        rotation += added * entry.weight;
        total += entry.weight;
    }
    if (total <= 0)
        return;
    SceneObject& self = Owner();
    // Dividing by the total makes the weights relative: 1 and 3 count as 0.25 and 0.75.
    const Vector4 sum = rotation / total;
    const Quaternion blended = glm::normalize(Quaternion(sum.w, sum.x, sum.y, sum.z));
    const float share = Maths::Clamp01(weight);
    self.SetPositionAndRotation(Maths::Lerp(self.Position(), position / total, share),
                                Maths::Slerp(self.Rotation(), blended, share));
}

} // namespace Engine
