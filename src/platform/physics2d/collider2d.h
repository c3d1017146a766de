#pragma once

#include "platform/physics2d/physics2d.h"
#include "platform/scene/component.h"

#include <memory>

namespace Engine {

namespace Physics2DDetail {
struct Collider2DState;
} // namespace Physics2DDetail

/// The outline of an object in the flat world, in its object's XY plane and scaled with it. It takes its object's layer
/// and tag, and switches in and out of the world with its component and object. Without a 2D rigid body on it or above
/// it, a collider is static: it follows its object when moved but pushes nothing.
class Collider2D : public Component {
    Vector2 offset{0};

public:
    COMPONENT(Collider2D, Component, FIELD(offset));
    Collider2D();
    ~Collider2D() override;

    Vector2 Offset() const { return offset; }
    void SetOffset(Vector2 value);
    /// The body that moves this collider: the nearest active 2D rigid body on this object or above it.
    Ref<Rigidbody2D> AttachedRigidbody() const;

    Physics2DDetail::Collider2DState& State() const { return *state; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTreeChanged() override;
    /// A shape field changed at run time.
    void ShapeChanged();

private:
    std::unique_ptr<Physics2DDetail::Collider2DState> state;
};

class BoxCollider2D final : public Collider2D {
    Vector2 size{1};

public:
    COMPONENT(BoxCollider2D, Collider2D, FIELD(size));

    Vector2 Size() const { return size; }
    void SetSize(Vector2 value);
    std::string Validate() const override;
};

/// A line through points, open at both ends, such as the outline of the ground: solid from either side.
class EdgeCollider2D final : public Collider2D {
    List<Vector2> points{Vector2(-0.5f, 0), Vector2(0.5f, 0)};

public:
    COMPONENT(EdgeCollider2D, Collider2D, FIELD(points));

    const List<Vector2>& Points() const { return points; }
    /// Throws `std::invalid_argument` for fewer than two points or two in a row at one place.
    void SetPoints(List<Vector2> value);
    std::string Validate() const override;
};

} // namespace Engine
