#pragma once

// The 2D physics module's own view of its world, for its source files alone. It names the library's classes without
// including them.

#include "platform/core/runtime.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

class b2Body;
class b2Fixture;
class b2World;

namespace Engine {
namespace Physics2DDetail {

inline bool Finite(Vector2 vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y);
}

struct Body2DState {
    Rigidbody2D* rigidbody = nullptr;
    bool wanted = false;
    b2Body* body = nullptr;
    /// Where the world last put the object, to tell when something else moved it.
    Vector3 writtenPosition{0};
    float writtenAngle = 0;
    /// What was asked of the body before it was in the world.
    Vector2 velocity{0};
    Vector2 pendingForce{0};
};

struct Collider2DState {
    Collider2D* collider = nullptr;
    bool wanted = false;
    /// The shape or the body it belongs to must be made again.
    bool dirty = true;
    /// A box is one fixture; an edge is one a segment, as the library's chains are solid from one side only.
    std::vector<b2Fixture*> fixtures;
    /// The body the fixtures are on: its rigid body's, or a static one of its own.
    b2Body* body = nullptr;
    Body2DState* owner = nullptr;
    /// For a static collider: where its body was put.
    Vector3 builtPosition{0};
    float builtAngle = 0;
    Vector3 builtScale{1};
};

/// Two colliders in contact, keyed in a stable order.
struct PairKey {
    std::uint64_t first;
    std::uint64_t second;
    auto operator<=>(const PairKey&) const = default;
};

struct Touch2D {
    Ref<Collider2D> a;
    Ref<Collider2D> b;
    /// Touching pieces: an edge's segments each touch on their own.
    int pieces = 0;
    bool entered = false;
};

/// The 2D physics system: a Box2D world that mirrors the 2D colliders and bodies of the loaded scenes. Components only
/// take note of their changes; the world catches up before each query and step.
class Physics2DWorld final : public System {
public:
    Physics2DWorld();
    ~Physics2DWorld() override;

    /// The world if one exists, for components that outlive it at shutdown.
    static Physics2DWorld* Current();

    void Step(Phase phase) override;

    void Want(Rigidbody2D& body, bool wanted);
    void Want(Collider2D& collider, bool wanted);
    void Rebuild(Collider2D& collider);
    /// A body came, went or moved in the tree: every collider asks again which body it is on.
    void BodiesChanged();
    void Forget(Body2DState& state);
    void Forget(Collider2DState& state);

    /// Builds what was noted and moves the library's bodies to where their objects were moved.
    void Sync();

    Vector2 Gravity() const { return gravity; }
    void SetGravity(Vector2 value);
    b2World& World() { return *world; }

    // For the contact listener.
    void Began(b2Fixture* a, b2Fixture* b);
    void Ended(b2Fixture* a, b2Fixture* b);

private:
    void CreateBody(Body2DState& state);
    void DestroyBody(Body2DState& state);
    void BuildCollider(Collider2DState& state);
    void DestroyFixture(Collider2DState& state);
    void FitMass(Body2DState& state);
    void WriteBack();
    void ReportContacts();

    class ContactListener;
    std::unique_ptr<ContactListener> listener;
    std::unique_ptr<b2World> world;
    Vector2 gravity{0, -9.81f};
    std::set<Body2DState*> bodies;
    std::set<Collider2DState*> colliders;
    std::map<PairKey, Touch2D> touching;
    /// Pairs that parted since the last report, with the colliders as they were.
    struct Parting {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        /// It began and ended before any report: its listeners hear of both.
        bool unheard = false;
    };
    std::vector<Parting> parted;
    bool anyDirty = false;
    bool inStep = false;
    bool exiting = false;
};

} // namespace Physics2DDetail
} // namespace Engine
