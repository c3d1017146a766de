#pragma once

#include "platform/physics/physics.h"
#include "platform/scene/component.h"

#include <memory>

namespace Engine {

namespace PhysicsDetail {
struct ColliderState;
/// Changes whenever a rigid body comes, goes, is switched or moves in the tree, or a collider does: what
/// `AttachedRigidbody` answers can have changed then.
inline std::uint64_t bodyGeneration = 1;
} // namespace PhysicsDetail

ENUM(Axis, X, Y, Z);

/// The solid that a collider stands for, in its object's space and before the object's scale.
struct ColliderShape {
    enum Kind { Box, Sphere, Capsule, Mesh } kind = Box;
    Vector3 center{};
    Vector3 size{1};
    float radius = 0.5f;
    /// A capsule's whole length, end caps included.
    float height = 2;
    Axis axis = Axis::Y;
    /// For a mesh: three corners a triangle.
    const List<Vector3>* triangles = nullptr;
};

/// The shape of an object for contacts, triggers and queries. Without a rigid body on it or above it, a collider is
/// static: it follows its object when moved but pushes nothing. Shapes scale with the object.
class Collider : public Component {
    bool isTrigger = false;

public:
    COMPONENT(Collider, Component, FIELD(isTrigger));
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger);
    /// The body that moves this collider: the nearest active rigid body on this object or above it.
    Ref<Rigidbody> AttachedRigidbody() const;
    /// Along the world axes, around the shape as it is now.
    Bounds WorldBounds() const;
    virtual ColliderShape Shape() const = 0;
    /// The surface as world triangles, three corners each, outward faces turning counter-clockwise seen from outside
    /// along the left-handed axes. Round shapes are approximated.
    std::vector<Vector3> WorldTriangles() const;

    Event<Ref<Collider>> OnTriggerEnter;
    Event<Ref<Collider>> OnTriggerStay;
    Event<Ref<Collider>> OnTriggerExit;
    Event<Collision> OnCollisionEnter;
    Event<Collision> OnCollisionStay;
    Event<Collision> OnCollisionExit;

    PhysicsDetail::ColliderState& State() const { return *state; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPoseChanged() override;
    void OnTreeChanged() override;
    /// A shape field changed at run time.
    void ShapeChanged();

private:
    std::unique_ptr<PhysicsDetail::ColliderState> state;
    // The physics step asks for the body at every contact, and finding it walks the ancestors.
    mutable Rigidbody* attachedBody = nullptr;
    mutable std::uint64_t attachedGeneration = 0;
};

class BoxCollider final : public Collider {
    Vector3 center{0};
    Vector3 size{1};

public:
    COMPONENT(BoxCollider, Collider, FIELD(center), FIELD(size));

    Vector3 Center() const { return center; }
    void SetCenter(Vector3 value);
    Vector3 Size() const { return size; }
    void SetSize(Vector3 value);
    ColliderShape Shape() const override;
    std::string Validate() const override;
};

class SphereCollider final : public Collider {
    Vector3 center{0};
    float radius = 0.5f;

public:
    COMPONENT(SphereCollider, Collider, FIELD(center), FIELD(radius));

    Vector3 Center() const { return center; }
    void SetCenter(Vector3 value);
    float Radius() const { return radius; }
    void SetRadius(float value);
    ColliderShape Shape() const override;
    std::string Validate() const override;
};

/// A capsule along one of its object's axes. A height below twice the radius makes a ball.
class CapsuleCollider final : public Collider {
    Vector3 center{0};
    float radius = 0.5f;
    float height = 2;
    Axis direction = Axis::Y;

public:
    COMPONENT(CapsuleCollider, Collider, FIELD(center), FIELD(radius), FIELD(height), FIELD(direction));

    Vector3 Center() const { return center; }
    void SetCenter(Vector3 value);
    float Radius() const { return radius; }
    void SetRadius(float value);
    float Height() const { return height; }
    void SetHeight(float value);
    Axis Direction() const { return direction; }
    void SetDirection(Axis value);
    ColliderShape Shape() const override;
    std::string Validate() const override;
};

/// Triangles in the object's space, three corners each. A mesh collider is static: a rigid body ignores it.
class MeshCollider final : public Collider {
    List<Vector3> triangles;

public:
    COMPONENT(MeshCollider, Collider, FIELD(triangles));

    const List<Vector3>& Triangles() const { return triangles; }
    void SetTriangles(List<Vector3> corners);
    ColliderShape Shape() const override;
    std::string Validate() const override;
};

} // namespace Engine
