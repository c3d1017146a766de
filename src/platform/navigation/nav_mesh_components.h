#pragma once

#include "platform/navigation/navigation.h"
#include "platform/scene/component.h"

namespace Engine {

/// A way between two points of the mesh that is not walked on its surface: a ladder, a jump, a teleport. Its ends are
/// its own position and `endPoint`, both in its object's space, unless `start` or `end` name objects.
class OffMeshLink final : public Component {
    Ref<SceneObject> start;
    Ref<SceneObject> end;
    Vector3 endPoint{0, 0, 1};
    bool biDirectional = true;
    bool activated = true;
    /// 1 takes the link out of use.
    int area = Areas::walkable;

public:
    COMPONENT(OffMeshLink, Component, FIELD(start), FIELD(end), FIELD(endPoint), FIELD(biDirectional), FIELD(activated),
              FIELD(area));
    ~OffMeshLink() override;

    Vector3 StartPosition() const;
    Vector3 EndPosition() const;
    bool BiDirectional() const { return biDirectional; }
    bool Activated() const { return activated; }
    void SetActivated(bool value);
    int Area() const { return area; }
    void SetArea(int value);
    /// Usable by agents: activated, enabled and not in the area that is not walkable.
    bool Usable() const { return activated && IsActiveAndEnabled() && area != Areas::notWalkable; }

    std::string Validate() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

ENUM(ObstacleShape, Box, Capsule);

/// Something in agents' way that is not part of the mesh, such as a door. Enabled, it is known to the navigation;
/// carving, it also cuts its shape out of the mesh, so that paths go round it. A closed door that does not carve is
/// walked through by paths, and its own colliders stay out of the mesh.
class NavMeshObstacle final : public Component {
    ObstacleShape shape = ObstacleShape::Box;
    Vector3 center{0};
    Vector3 size{1};
    float radius = 0.5f;
    float height = 2;
    bool carving = false;

public:
    COMPONENT(NavMeshObstacle, Component, FIELD(shape), FIELD(center), FIELD(size), FIELD(radius), FIELD(height),
              FIELD(carving));
    ~NavMeshObstacle() override;

    bool Carving() const { return carving; }
    void SetCarving(bool value);
    ObstacleShape Shape() const { return shape; }
    Vector3 Center() const { return center; }
    Vector3 Size() const { return size; }
    float Radius() const { return radius; }
    float Height() const { return height; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPoseChanged() override;
};

/// Bakes the colliders on its object and below it as one area, such as 3 for a ladder's foot or 1 for ground that
/// agents must not walk.
class NavMeshArea final : public Component {
    int area = Areas::walkable;

public:
    COMPONENT(NavMeshArea, Component, FIELD(area));

    int Area() const { return area; }
    std::string Validate() const override;
};

} // namespace Engine
