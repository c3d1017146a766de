/*
 * Draws a smooth curve through waypoints and moves an object along it by distance. SmoothPath
 * samples the curve into a table of running lengths, and PointAt searches that table to turn
 * metres into a segment and a place within it. PathCart::Animate advances the position; Place then
 * puts the object at that point and turns it along DirectionAt.
 */
#include "platform/animation/path_cart.h"

#include "platform/core/clock.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr int samplesPerSegment = 24;

} // namespace

int SmoothPath::SegmentCount() const {
    const int count = waypoints.Count();
    if (count < 2)
        return 0;
    return looped ? count : count - 1;
}

// The neighbours at `segment - 1` and `segment + 2` may lie outside the list: a looped path wraps
// them, an open one repeats its end waypoint.
Vector3 SmoothPath::LocalPoint(int segment, float t) const {
    const int count = waypoints.Count();
    const auto at = [&](int index) {
        if (looped)
            return waypoints[((index % count) + count) % count];
        return waypoints[std::clamp(index, 0, count - 1)];
    };
    // Catmull-Rom through the waypoints.
    const Vector3 p0 = at(segment - 1), p1 = at(segment), p2 = at(segment + 1), p3 = at(segment + 2);
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// The waypoints are a public field that can change without notice, so a copy is compared on each
// call and the table rebuilt when it differs.
void SmoothPath::Measure() const {
    if (!lengths.empty() && measured == waypoints && measuredLoop == looped)
        return;
    measured = waypoints;
    measuredLoop = looped;
    // The leading 0 keeps `lengths.back()` valid without segments. Three waypoints on an open path
    // give 2 * 24 + 1 = 49 entries.
    lengths.assign(1, 0);
    const int segments = SegmentCount();
    for (int segment = 0; segment < segments; ++segment) {
        Vector3 last = LocalPoint(segment, 0);
        for (int sample = 1; sample <= samplesPerSegment; ++sample) {
            const Vector3 next = LocalPoint(segment, static_cast<float>(sample) / samplesPerSegment);
            lengths.push_back(lengths.back() + glm::distance(last, next));
            last = next;
        }
    }
}

float SmoothPath::Length() const {
    Measure();
    return lengths.back();
}

float SmoothPath::ToDistance(float value, PathUnits units) const {
    return units == PathUnits::Normalized ? value * Length() : value;
}

Vector3 SmoothPath::PointAt(float value, PathUnits units) const {
    Measure();
    if (waypoints.Empty())
        return Owner().Position();
    if (SegmentCount() == 0)
        return Owner().TransformPoint(waypoints[0]);
    const float total = lengths.back();
    float distance = ToDistance(value, units);
    distance = looped && total > 0 ? Maths::Repeat(distance, total) : std::clamp(distance, 0.0f, total);
    const auto next = std::upper_bound(lengths.begin(), lengths.end(), distance);
    // At the very end the search runs off the table, so the index is held at the last interval:
    // with 49 entries, sample 47 and `along` 1 give segment 1 and t = (23 + 1) / 24 = 1.
    const auto sample =
        std::clamp<std::ptrdiff_t>(next - lengths.begin() - 1, 0, static_cast<std::ptrdiff_t>(lengths.size()) - 2);
    const float span = lengths[static_cast<std::size_t>(sample) + 1] - lengths[static_cast<std::size_t>(sample)];
    const float along = span > 0 ? (distance - lengths[static_cast<std::size_t>(sample)]) / span : 0;
    const int segment = static_cast<int>(sample / samplesPerSegment);
    const float t = (static_cast<float>(sample % samplesPerSegment) + along) / samplesPerSegment;
    return Owner().TransformPoint(LocalPoint(segment, t));
}

// `distance` is already in metres, so PointAt is called with its default units.
Vector3 SmoothPath::DirectionAt(float value, PathUnits units) const {
    constexpr float step = 0.01f;
    const float distance = ToDistance(value, units);
    const float total = Length();
    const float low = looped ? distance - step : std::clamp(distance - step, 0.0f, total);
    const float high = looped ? distance + step : std::clamp(distance + step, 0.0f, total);
    return Maths::Normalized(PointAt(high) - PointAt(low));
}

void PathCart::SetPosition(float value) {
    position = value;
    Place();
}

void PathCart::Place() {
    if (!path)
        return;
    SceneObject& self = Owner();
    self.SetPosition(path->PointAt(position, units));
    if (faceAlong)
        if (const Vector3 direction = path->DirectionAt(position, units); direction != Vector3(0))
            self.SetRotation(Maths::LookRotation(direction));
}

void PathCart::Animate() {
    if (!path)
        return;
    position += speed * (unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    const float end = units == PathUnits::Normalized ? 1 : path->Length();
    // A looped position may run past the end, as PointAt wraps it.
    if (!path->looped)
        position = std::clamp(position, 0.0f, end);
    Place();
}

} // namespace Engine
