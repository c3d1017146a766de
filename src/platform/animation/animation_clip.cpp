/*
 * Turns keyed clips into weighted sums per object, then writes the result to the scene. Sample
 * adds each track or curve value, times a weight, to a PoseBlend; several clips can add to one
 * blend, and Overlay lays one blend over another. No object moves until Apply, which divides each
 * sum by its total weight and fills a transform's shortfall from the RestPose, so the sampling of
 * a frame has to come before it. Bind caches, per root, the objects that a clip's paths lead to.
 * FireEvents works apart from sampling, on a span of time rather than one moment.
 */
#include "platform/animation/animation_clip.h"

#include "platform/core/log.h"
#include "platform/scene/designer_event.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Float weights that should add up to 1 can land just below it. From here up a total counts as
// full, so rounding mixes in no rest pose.
constexpr float fullWeight = 0.999f;

/// Where `time` falls among the keys: the key before it and how far towards the next.
std::pair<std::size_t, float> Locate(const std::vector<float>& times, float time, bool step) {
    // Also covers a track with one key or none, which gives key 0 whatever the time.
    if (times.size() < 2 || time <= times.front())
        return {0, 0};
    if (time >= times.back())
        return {times.size() - 1, 0};
    // The time now lies strictly between the first and last key, so a later key exists and key + 1
    // is in range. With keys at 0, 1 and 3, time 2 finds the key at 3, steps back to key 1 and
    // gives (2 - 1) / 2 = 0.5.
    const auto next = std::upper_bound(times.begin(), times.end(), time);
    const auto key = static_cast<std::size_t>(next - times.begin()) - 1;
    const float span = times[key + 1] - times[key];
    return {key, step || span <= 0 ? 0 : (time - times[key]) / span};
}

// The values must not be empty, as the clamp takes size() - 1; Sample checks that first. Should
// there be fewer values than times, the last value holds for the surplus keys.
template <class T, class Blend>
T Interpolate(const std::vector<float>& times, const std::vector<T>& values, float time, bool step, Blend blend) {
    const auto [key, along] = Locate(times, time, step);
    if (along <= 0 || key + 1 >= values.size())
        return values[std::min(key, values.size() - 1)];
    return blend(values[key], values[key + 1], along);
}

// The axis must be 'x', 'y' or 'z', which become index 0, 1 and 2.
Vector3 WithAxis(Vector3 vector, char axis, float value) {
    vector[axis - 'x'] = value;
    return vector;
}

} // namespace

Ref<SceneObject> FindAnimated(SceneObject& root, std::string_view path) {
    if (path.empty() || path == ".")
        return root;
    if (Ref<SceneObject> found = root.FindChild(path))
        return found;
    // Last resort: "Hinge/Leaf" not found as written becomes a search for "Leaf" at any depth.
    const std::size_t slash = path.rfind('/');
    return root.FindDescendant(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The blend.

PoseBlend::Target& PoseBlend::At(SceneObject& target) {
    // The map holds positions in the vector rather than pointers, because the vector moves its
    // entries as it grows. For the same reason the returned reference lasts only until another
    // object is added.
    if (const auto found = index.find(&target); found != index.end())
        return targets[found->second].second;
    // Must precede the append: the size before it is the new entry's position.
    index.emplace(&target, targets.size());
    return targets.emplace_back(Ref<SceneObject>(target), Target()).second;
}

void PoseBlend::AddPosition(SceneObject& target, Vector3 value, Vector3 weight) {
    Target& entry = At(target);
    // Multiplied axis by axis, so an axis with weight 0 adds nothing and Apply leaves it alone.
    entry.position += value * weight;
    entry.positionWeight += weight;
}

void PoseBlend::AddRotation(SceneObject& target, Quaternion value, float weight) {
    Target& entry = At(target);
    Vector4 added(value.x, value.y, value.z, value.w);
    // Keep to one hemisphere, or opposite signs of one rotation would cancel.
    if (entry.rotationWeight > 0 && glm::dot(entry.rotation, added) < 0)
        added = -added;
    // A plain sum of the four components, not a unit quaternion; Apply normalises it.
    entry.rotation += added * weight;
    entry.rotationWeight += weight;
}

void PoseBlend::AddScale(SceneObject& target, Vector3 value, Vector3 weight) {
    Target& entry = At(target);
    entry.scale += value * weight;
    entry.scaleWeight += weight;
}

void PoseBlend::AddActive(SceneObject& target, bool value, float weight) {
    Target& entry = At(target);
    // Sums the weight of those in favour of on. With 0.7 for on and 0.3 for off, Apply sees 0.7 of
    // 1 and switches the object on.
    entry.active += value ? weight : 0;
    entry.activeWeight += weight;
}

void PoseBlend::AddShape(SceneObject& target, int shape, float value, float weight) {
    auto& [sum, total] = At(target).shapes[shape];
    sum += value * weight;
    total += weight;
}

void PoseBlend::Overlay(const PoseBlend& layer, float weight) {
    if (weight <= 0)
        return;
    for (const auto& [object, given] : layer.targets) {
        if (!object)
            continue;
        Target& mine = At(*object);
        // Both sides are sums, so each is divided by its own total before they are mixed. A base
        // of 2 at total 1 under a layer sum of 3 at total 0.5, which is 6, with weight 0.25 gives
        // 2 * 0.75 + 6 * 0.25 = 3.
        const auto mix = [&](auto& value, float& total, auto added, float addedTotal) {
            if (addedTotal <= 0)
                return;
            const auto normalised = added / addedTotal;
            // Nothing lies below, so the layer's value keeps just the overlay weight, and for a
            // transform Apply makes up the rest from the rest pose.
            if (total <= 0) {
                value = normalised * weight;
                total = weight;
                return;
            }
            value = (value / total) * (1 - weight) + normalised * weight;
            // The value is now an average instead of a sum, which a total of 1 expresses.
            total = 1;
        };
        for (int axis = 0; axis < 3; ++axis) {
            mix(mine.position[axis], mine.positionWeight[axis], given.position[axis], given.positionWeight[axis]);
            mix(mine.scale[axis], mine.scaleWeight[axis], given.scale[axis], given.scaleWeight[axis]);
        }
        // The same hemisphere rule as in AddRotation. Scaling by positive weights does not change
        // the sign of the dot product, so the raw sums can be compared.
        Vector4 rotation = given.rotation;
        if (mine.rotationWeight > 0 && glm::dot(mine.rotation, rotation) < 0)
            rotation = -rotation;
        mix(mine.rotation, mine.rotationWeight, rotation, given.rotationWeight);
        mix(mine.active, mine.activeWeight, given.active, given.activeWeight);
        for (const auto& [shape, values] : given.shapes) {
            auto& [sum, total] = mine.shapes[shape];
            mix(sum, total, values.first, values.second);
        }
    }
}

const RestPose::Pose& RestPose::Of(const SceneObject& target) {
    // Only the first request stores a pose; later ones return it unchanged, however far the object
    // has moved, until Clear.
    const auto [entry, added] = poses.try_emplace(target.InstanceId());
    if (added)
        entry->second = {target.LocalPosition(), target.LocalRotation(), target.LocalScale()};
    return entry->second;
}

void PoseBlend::Apply(RestPose& rest) const {
    for (const auto& [object, entry] : targets) {
        SceneObject* target = object.Get();
        if (!target)
            continue;
        // Has to come before the setters below, or the first pose noted would already be an
        // animated one.
        const RestPose::Pose& own = rest.Of(*target);
        // Average first, then move from the rest value towards it by the total. A rest of 1 with a
        // sum of 1.5 at total 0.5 averages 3 and ends at 1 + (3 - 1) * 0.5 = 2. Totals above 1
        // simply give the average.
        const auto finish = [](auto own, auto sum, float total) {
            const auto value = sum / total;
            return total >= fullWeight ? value : own + (value - own) * total;
        };
        // An axis without weight keeps its current value, not its rest value, so what other code
        // sets there survives.
        const auto perAxis = [&](Vector3 current, Vector3 rested, Vector3 sum, Vector3 total) {
            for (int axis = 0; axis < 3; ++axis)
                if (total[axis] > 0)
                    current[axis] = finish(rested[axis], sum[axis], total[axis]);
            return current;
        };
        if (entry.positionWeight != Vector3(0))
            target->SetLocalPosition(
                perAxis(target->LocalPosition(), own.position, entry.position, entry.positionWeight));
        if (entry.scaleWeight != Vector3(0))
            target->SetLocalScale(perAxis(target->LocalScale(), own.scale, entry.scale, entry.scaleWeight));
        if (entry.rotationWeight > 0) {
            // Vector4 holds x, y, z, w, while the Quaternion constructor takes w first.
            const Vector4 sum = entry.rotation / entry.rotationWeight;
            Quaternion rotation = glm::normalize(Quaternion(sum.w, sum.x, sum.y, sum.z));
            if (entry.rotationWeight < fullWeight)
                rotation = Maths::Slerp(own.rotation, rotation, entry.rotationWeight);
            target->SetLocalRotation(rotation);
        }
        if (entry.activeWeight > 0) {
            // There is no rest state for this flag, so even a small total decides it alone. An
            // exact tie turns the object off.
            const bool active = entry.active / entry.activeWeight > 0.5f;
            if (active != target->ActiveSelf())
                target->SetActive(active);
        }
        // Blend shapes have no rest value either: the result is the plain average, however small
        // the total.
        if (!entry.shapes.empty())
            if (const Ref<IBlendShapes> shapes = target->Find<IBlendShapes>())
                for (const auto& [shape, values] : entry.shapes)
                    shapes->SetBlendShapeWeight(shape, values.first / values.second);
    }
}

// The clip.

float AnimationClip::Length() const {
    // A set length wins even over later keys. Otherwise the latest key or event counts, so keys up
    // to 1.5 and an event at 2 give 2.
    if (length > 0)
        return length;
    float end = 0;
    for (const ClipCurve& curve : curves)
        end = std::max(end, curve.curve.EndTime());
    for (const TransformTrack& track : tracks)
        for (const auto* times : {&track.positionTimes, &track.rotationTimes, &track.scaleTimes, &track.weightTimes})
            if (!times->empty())
                end = std::max(end, times->back());
    for (const AnimationEvent& event : events)
        end = std::max(end, event.time);
    // The comparison with this keeps a clip that names itself from recursing without end; Sample
    // and FireEvents do the same.
    if (keysFrom && keysFrom.Get() != this)
        end = std::max(end, keysFrom->Length());
    return end;
}

float AnimationClip::LocalTime(float time) const {
    const float end = Length();
    if (end <= 0)
        return 0;
    // With a length of 2, time 5 becomes 1 when looping and 2 when not; a clip that does not loop
    // also holds negative times at 0.
    return loop ? Maths::Repeat(time, end) : std::clamp(time, 0.0f, end);
}

const AnimationClip::Binding& AnimationClip::Bind(SceneObject& root) const {
    constexpr std::size_t pruneAbove = 64;
    // Entries of destroyed roots are dropped only when a new root arrives and the cache has grown,
    // which spares the usual sample a sweep.
    if (bindings.size() > pruneAbove && !bindings.contains(root.InstanceId()))
        std::erase_if(bindings, [](const auto& entry) { return !entry.second.root; });
    Binding& binding = bindings[root.InstanceId()];
    // Only the root and the two counts are compared. After a change that keeps them, such as an
    // edited path or a replaced child, Unbind is needed before the new object is found.
    if (binding.root == &root && binding.curveTargets.size() == static_cast<std::size_t>(curves.Count()) &&
        binding.trackTargets.size() == tracks.size())
        return binding;
    binding.root = root;
    binding.curveTargets.clear();
    // A path that finds nothing still takes a slot, since Sample matches targets to curves and
    // tracks by index.
    for (const ClipCurve& curve : curves)
        binding.curveTargets.push_back(FindAnimated(root, curve.path));
    binding.trackTargets.clear();
    for (const TransformTrack& track : tracks)
        binding.trackTargets.push_back(FindAnimated(root, track.path));
    return binding;
}

void AnimationClip::Sample(SceneObject& root, float time, float weight, PoseBlend& blend) const {
    if (weight <= 0)
        return;
    const float at = LocalTime(time);
    // The source gets the time already wrapped or held by this clip, and then applies its own
    // LocalTime to it.
    if (keysFrom && keysFrom.Get() != this)
        keysFrom->Sample(root, at, weight, blend);
    const Binding& binding = Bind(root);
    for (std::size_t index = 0; index < tracks.size(); ++index) {
        SceneObject* target = binding.trackTargets[index].Get();
        if (!target)
            continue;
        const TransformTrack& track = tracks[index];
        if (!track.positions.empty())
            blend.AddPosition(*target,
                              Interpolate(track.positionTimes, track.positions, at, track.step,
                                          [](Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }),
                              Vector3(weight));
        if (!track.rotations.empty())
            blend.AddRotation(*target,
                              Interpolate(track.rotationTimes, track.rotations, at, track.step,
                                          [](Quaternion a, Quaternion b, float t) { return Maths::Slerp(a, b, t); }),
                              weight);
        if (!track.scales.empty())
            blend.AddScale(*target,
                           Interpolate(track.scaleTimes, track.scales, at, track.step,
                                       [](Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }),
                           Vector3(weight));
        if (!track.weights.empty()) {
            // Each key holds a whole list of weights, so the keys are located once and the shapes
            // blended one by one. Both indices are clamped, and shapes missing from either key's
            // list are skipped.
            const auto [key, along] = Locate(track.weightTimes, at, track.step);
            const std::vector<float>& from = track.weights[std::min(key, track.weights.size() - 1)];
            const std::vector<float>& to = track.weights[std::min(key + 1, track.weights.size() - 1)];
            for (std::size_t shape = 0; shape < from.size() && shape < to.size(); ++shape)
                blend.AddShape(*target, static_cast<int>(shape), from[shape] + (to[shape] - from[shape]) * along,
                               weight);
        }
    }

    // Property curves: the components that no curve names keep the object's own value.
    struct Pending {
        // Collects the separate axis curves of one object into whole vectors. Rotation depends on
        // this: its three angles must be joined before they become one quaternion, and it has a
        // single weight, not one per axis.
        SceneObject* target;
        std::optional<Vector3> position, euler, scale;
        Vector3 positionAxes{0}, scaleAxes{0};
    };
    std::vector<Pending> pending;
    // The reference is good only until the next call, which may grow the vector.
    const auto pendingOf = [&](SceneObject* target) -> Pending& {
        for (Pending& entry : pending)
            if (entry.target == target)
                return entry;
        return pending.emplace_back(Pending{target, {}, {}, {}, {}, {}});
    };
    for (int index = 0; index < curves.Count(); ++index) {
        SceneObject* target = binding.curveTargets[static_cast<std::size_t>(index)].Get();
        if (!target)
            continue;
        const ClipCurve& curve = curves[index];
        const float value = curve.curve.Evaluate(at);
        const std::string_view property = curve.property;
        // Used by the three vector branches only, whose names Validate accepts just with x, y or z
        // at the end.
        const char axis = property.size() > 2 ? property.back() : 'x';
        if (property.starts_with("position.")) {
            Pending& entry = pendingOf(target);
            // The first curve for an object starts from its current position, later ones from what
            // is gathered so far. Unnamed axes keep axis weight 0 and so never reach the blend.
            entry.position = WithAxis(entry.position.value_or(target->LocalPosition()), axis, value);
            entry.positionAxes[axis - 'x'] = 1;
        } else if (property.starts_with("rotation.")) {
            Pending& entry = pendingOf(target);
            // Unnamed angles come from the object's current rotation and do count, as the
            // quaternion needs all three.
            entry.euler = WithAxis(entry.euler.value_or(target->LocalEulerAngles()), axis, value);
        } else if (property.starts_with("scale.")) {
            Pending& entry = pendingOf(target);
            entry.scale = WithAxis(entry.scale.value_or(target->LocalScale()), axis, value);
            entry.scaleAxes[axis - 'x'] = 1;
        } else if (property == "active")
            blend.AddActive(*target, value > 0.5f, weight);
        else if (property.starts_with("blendShape."))
            if (const Ref<IBlendShapes> shapes = target->Find<IBlendShapes>()) {
                const std::string_view shape = property.substr(std::string_view("blendShape.").size());
                int shapeIndex = shapes->BlendShapeIndex(shape);
                // A name the mesh does not know may be an index: "blendShape.3" sets shape 3,
                // unless a shape is itself called "3".
                if (shapeIndex < 0 && !shape.empty() && std::isdigit(static_cast<unsigned char>(shape[0])))
                    shapeIndex = std::atoi(std::string(shape).c_str());
                if (shapeIndex >= 0)
                    blend.AddShape(*target, shapeIndex, value, weight);
            }
    }
    for (const Pending& entry : pending) {
        if (entry.position)
            blend.AddPosition(*entry.target, *entry.position, entry.positionAxes * weight);
        if (entry.euler)
            blend.AddRotation(*entry.target, Maths::FromEuler(*entry.euler), weight);
        if (entry.scale)
            blend.AddScale(*entry.target, *entry.scale, entry.scaleAxes * weight);
    }
}

// Operations may destroy the target, so it is checked after each one before anything else is sent.
// A span that runs backwards sends nothing.
void AnimationClip::FireEvents(SceneObject& target, float from, float to, bool inclusive,
                               std::optional<bool> looping) const {
    const Ref<SceneObject> alive = target;
    if (keysFrom && keysFrom.Get() != this) {
        // The source follows this clip's choice of looping instead of its own flag.
        keysFrom->FireEvents(target, from, to, inclusive, looping.value_or(loop));
        if (!alive)
            return;
    }
    const float end = Length();
    if (events.Empty() || to < from)
        return;
    // The start is left out so that back-to-back spans, (0, 1] and then (1, 2], send an event at 1
    // once. The inclusive form lets a first span catch an event at its very start.
    const auto due = [&](float time) { return (time > from || (inclusive && time == from)) && time <= to; };
    // A looping clip's events come again each pass: at their time plus a whole number of lengths.
    const bool repeats = looping.value_or(loop) && end > 0;
    // With length 2 and an event at 0.5, the span from 1.5 to 4.6 covers passes 0 to 2. The event
    // falls at 0.5, 2.5 and 4.5, and the last two are due. Within a pass, events go out in list
    // order, not by time.
    const auto firstPass = repeats ? static_cast<long>(std::floor(from / end)) : 0L;
    const auto lastPass = repeats ? static_cast<long>(std::floor(to / end)) : 0L;
    for (long pass = firstPass; pass <= lastPass; ++pass)
        for (const AnimationEvent& event : events) {
            // Without looping, an event placed beyond a set length is pulled back to the end, so
            // it is still sent when the clip finishes.
            const float time = repeats ? event.time + static_cast<float>(pass) * end : std::min(event.time, end);
            if (!due(time))
                continue;
            Guarded(&target, [&] { SendOperation(target, event.operation, event.argument); });
            if (!alive)
                return;
        }
}

// Reports the first curve whose property Sample would ignore or could not map to an axis; an empty
// result means that each one passed.
std::string AnimationClip::Validate() const {
    for (const ClipCurve& curve : curves) {
        const std::string_view property = curve.property;
        const bool vector = property == "position.x" || property == "position.y" || property == "position.z" ||
                            property == "rotation.x" || property == "rotation.y" || property == "rotation.z" ||
                            property == "scale.x" || property == "scale.y" || property == "scale.z";
        if (!vector && property != "active" && !property.starts_with("blendShape."))
            return "the property " + curve.property +
                   " is none of position.x, rotation.y, scale.z and the like, active or blendShape.NAME";
    }
    return {};
}

} // namespace Engine
