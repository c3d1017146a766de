#pragma once

#include "platform/animation/animated_component.h"

namespace Engine {

ENUM(PathUnits, Distance, Normalized);

/// A smooth line through waypoints in its object's space, for carts and cameras to ride.
class SmoothPath final : public Component {
public:
    COMPONENT(SmoothPath, Component, FIELD(waypoints), FIELD(looped));

    List<Vector3> waypoints;
    /// Joins the last waypoint back to the first.
    bool looped = false;

    /// Metres along the whole path.
    float Length() const;
    /// The world point at a place along the path, wrapped when looped and held at the ends otherwise.
    Vector3 PointAt(float position, PathUnits units = PathUnits::Distance) const;
    /// The world direction of travel there.
    Vector3 DirectionAt(float position, PathUnits units = PathUnits::Distance) const;
    /// Distance to `units`, or back.
    float ToDistance(float position, PathUnits units) const;

private:
    /// A point of segment `segment` (from waypoint `segment`), `t` 0 to 1 along it, in the path's space.
    Vector3 LocalPoint(int segment, float t) const;
    int SegmentCount() const;
    void Measure() const;

    mutable std::vector<float> lengths;
    mutable List<Vector3> measured;
    mutable bool measuredLoop = false;
};

/// Moves its object along a path at a speed, facing the way it goes.
class PathCart final : public AnimatedComponent {
public:
    COMPONENT(PathCart, AnimatedComponent, FIELD(path), FIELD(speed), FIELD(position), FIELD(units), FIELD(faceAlong),
              FIELD(unscaledTime));

    Ref<SmoothPath> path;
    /// Units a second.
    float speed = 0;
    float position = 0;
    PathUnits units = PathUnits::Distance;
    bool faceAlong = true;
    bool unscaledTime = false;

    PathCart() : AnimatedComponent(Stage::Playback) {}

    void SetPosition(float value);
    float Position() const { return position; }

protected:
    void Animate() override;

private:
    void Place();
};

} // namespace Engine
