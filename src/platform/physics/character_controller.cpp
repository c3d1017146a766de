/*
 * Moves an upright capsule through the physics world by sweeps instead of forces. `Move` checks
 * the request, then a `Mover` pushes the capsule out of overlaps, tries the motion raised by a
 * step, slides along what it meets and comes down again. The Bullet callbacks pick out the
 * contacts that count, and every obstacle kept goes into a shared list of touches. Once the new
 * place, flags and velocity are set, `Tell` reports those touches to listeners. The flags of one
 * move decide whether the next may climb a step.
 */
#include "platform/physics/physics_world.h"

#include "platform/core/clock.h"
#include "platform/core/log.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace Engine {
using namespace PhysicsDetail;

namespace {

// Bounds the work in a corner where each slide runs into another surface; whatever motion is left
// after the last pass is dropped.
constexpr int slideIterations = 4;
constexpr int depenetrationIterations = 4;
/// Moves shorter than this are not swept.
constexpr float shortestSweep = 1e-6f;
/// Overlaps shallower than this are left alone, so that resting contacts do not jitter.
constexpr float allowedPenetration = 1e-3f;
/// A hit whose normal faces the motion less than this is passed by.
constexpr float grazing = 1e-4f;
/// How far past a steep contact the controller looks for the flat top of a stair.
constexpr float edgeProbe = 0.05f;

/// Whether the controller may run into that collider at all.
bool MeetsController(PhysicsWorld& world, const CharacterController& controller, const Collider* other) {
    return other && other != &controller && !other->IsTrigger() && !other->Owner().IsChildOf(controller.Owner()) &&
           world.MayMeet(controller, *other);
}

// Keeps the nearest hit that really blocks the sweep. `collider` stays null when nothing does,
// which is how `Sweep` tells a free path.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(PhysicsWorld& world, const CharacterController& controller, btVector3 direction)
        : world(world), controller(controller), direction(direction) {}

    // Replaces the library's own group and mask test. Whether two colliders may meet is settled in
    // `addSingleResult`, where the exact collider is known.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != controller.State().object.get() &&
               (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const btCollisionObject* object = result.m_hitCollisionObject;
        // Only for an object marked `bodyObject` does the index help to choose the collider. For
        // others, such as a static mesh where it numbers a triangle, -1 is passed.
        Collider* other = PhysicsWorld::ColliderOf(object, object->getUserIndex() == bodyObject ? index : -1);
        if (!MeetsController(world, controller, other))
            return m_closestHitFraction;
        const btTransform& pose = object->getWorldTransform();
        // The library may give the normal in the hit object's space, so it is turned by that
        // object's rotation before being compared with the world direction of the sweep.
        const btVector3 normal =
            (normalInWorldSpace ? result.m_hitNormalLocal : pose.getBasis() * result.m_hitNormalLocal).normalized();
        // Leaving a surface, or sliding along it, does not stop the move.
        if (normal.dot(direction) > -grazing)
            return m_closestHitFraction;
        // Ignored hits return the fraction unchanged, so they do not shorten the sweep and hide a
        // blocking collider farther on.
        if (result.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = result.m_hitFraction;
            collider = other;
            hitNormal = normal;
            hitPoint = normalInWorldSpace ? result.m_hitPointLocal : pose * result.m_hitPointLocal;
        }
        return m_closestHitFraction;
    }

    Collider* collider = nullptr;
    btVector3 hitNormal{0, 0, 0};
    btVector3 hitPoint{0, 0, 0};

private:
    PhysicsWorld& world;
    const CharacterController& controller;
    btVector3 direction;
};

// Finds the single deepest overlap and the direction that leads out of it. `Depenetrate` makes a
// fresh one for each pass.
class PenetrationCallback final : public btCollisionWorld::ContactResultCallback {
public:
    PenetrationCallback(PhysicsWorld& world, const CharacterController& controller)
        : world(world), controller(controller) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int index0,
                             const btCollisionObjectWrapper* wrapper1, int, int index1) override {
        const btCollisionObject* self = controller.State().object.get();
        // The controller can be either object of the pair, and the index and normal of the other
        // side depend on which.
        const bool selfFirst = wrapper0->getCollisionObject() == self;
        const btCollisionObject* object = selfFirst ? wrapper1->getCollisionObject() : wrapper0->getCollisionObject();
        const int index = selfFirst ? index1 : index0;
        Collider* other = PhysicsWorld::ColliderOf(object, object->getUserIndex() == bodyObject ? index : -1);
        if (object == self || !MeetsController(world, controller, other))
            return 0;
        if (point.getDistance() < deepest) {
            deepest = point.getDistance();
            // The library's normal points from the second object towards the first. It leads the
            // controller out when the controller is first and has to be reversed when it is
            // second.
            push = selfFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        }
        return 0;
    }

    // Distances are negative inside an overlap. Starting at -0.001 means that a contact at -0.0005
    // is passed by and one at -0.02 is kept; a value still at the start means that nothing was
    // found.
    float deepest = -allowedPenetration;
    btVector3 push{0, 0, 0};

private:
    PhysicsWorld& world;
    const CharacterController& controller;
};

// One contact met during a move, kept until `Tell` reports it.
struct Touch {
    Collider* collider;
    Vector3 point;
    Vector3 normal;
    Vector3 direction;
    // The length that was asked for, not the distance covered. `Sweep` fills in its own length
    // with the skin included, so `Slide` and `Descend` overwrite it.
    float length;
};

/// One move of a controller: sweeps its capsule with the library and slides along what it meets.
class Mover {
public:
    // Needs a controller whose collision object and shape exist; `Move` checks both first. The
    // slope limit becomes a cosine so that it compares directly with a normal's height: 45 degrees
    // gives about 0.707, and a normal with a larger `y` is walkable.
    Mover(PhysicsWorld& world, CharacterController& controller)
        : world(world), controller(controller), object(*controller.State().object),
          shape(*static_cast<btConvexShape*>(controller.State().shape.get())),
          cosSlope(std::cos(glm::radians(controller.SlopeLimit()))), skin(std::max(controller.SkinWidth(), 0.0f)) {}

    Vector3 Centre() const { return FromBullet(object.getWorldTransform().getOrigin()); }

    void PlaceAt(Vector3 centre) {
        object.setWorldTransform(ToBullet(centre, Maths::identity));
        // The library finds candidates by their stored boxes, so the box has to follow the new
        // pose at once.
        world.World().updateSingleAabb(&object);
    }

    // Each pass leaves only the deepest overlap and tests again, because one push can press the
    // capsule into something else. With `deepest` at -0.02 and `push` pointing up, the centre
    // rises by 0.02. The last push is only in the returned centre, not yet in the object's pose.
    Vector3 Depenetrate(Vector3 centre) {
        for (int i = 0; i < depenetrationIterations; ++i) {
            PlaceAt(centre);
            PenetrationCallback callback(world, controller);
            world.World().contactTest(&object, callback);
            if (callback.deepest >= -allowedPenetration)
                break;
            centre += FromBullet(callback.push) * -callback.deepest;
        }
        return centre;
    }

    // `end` receives the final centre and the answer is what was touched. Sideways, upward and
    // downward parts are handled apart, so that a step can be climbed before the fall is applied.
    CollisionFlags Run(Vector3 motion, bool wasGrounded, Vector3& end) {
        const Vector3 start = Depenetrate(Centre());
        const Vector3 horizontal(motion.x, 0, motion.z);
        const float rise = std::max(motion.y, 0.0f);
        const float fall = std::max(-motion.y, 0.0f);

        float stepUp = 0;
        // Only a controller that stood on something after its last move may step up; otherwise it
        // could climb ledges in mid-air.
        if (glm::length(horizontal) > shortestSweep && controller.StepOffset() > 0 && wasGrounded) {
            float reached = 0;
            stepUp = controller.StepOffset();
            // Looks for headroom first. With a step of 0.3 and a skin of 0.08 it sweeps 0.38 up; a
            // ceiling met at 0.2 leaves a step of 0.12, and one met within the skin leaves none.
            if (Sweep(start, Vectors::up * (stepUp + skin), reached))
                stepUp = std::clamp(reached - skin, 0.0f, stepUp);
        }
        CollisionFlags flags = CollisionFlags::None;
        // Marks where this attempt's touches begin, so that a step that is taken back reports
        // nothing.
        const std::size_t touchesBefore = touches.size();
        bool steep = false;
        end = Walk(start, horizontal, rise, stepUp, fall, flags, steep);
        if (steep && stepUp > 0) {
            // With a raised step, `Descend` returns straight after storing its steep contact, so
            // the last touch is the one to examine.
            if (IsStairEdge(touches.back().point, horizontal)) {
                // Standing on the edge of a stair: the next move goes on up.
                flags = flags | CollisionFlags::Below;
            } else {
                // The step led onto a slope too steep to stand on: take the move again without it.
                touches.resize(touchesBefore);
                flags = CollisionFlags::None;
                // A step of 0 also lets `Descend` slide down the steep surface, which it does not
                // do after a raised step.
                end = Walk(start, horizontal, rise, 0, fall, flags, steep);
            }
        }
        // `Walk` only calculates a position; the object itself is moved here, once the attempt is
        // settled.
        PlaceAt(end);
        return flags;
    }

    std::vector<Touch> touches;

private:
    Vector3 Walk(Vector3 start, Vector3 horizontal, float rise, float stepUp, float fall, CollisionFlags& flags,
                 bool& steep) {
        // The raise is not swept here, as `Run` has already cut it to the free height.
        Vector3 position = start + Vectors::up * stepUp;
        position = Slide(position, horizontal, true, flags);
        if (rise > 0)
            position = Slide(position, Vectors::up * rise, false, flags);
        steep = false;
        // The raise is given back together with the fall: 0.3 of step and 0.02 of fall make a drop
        // of 0.32, so on level ground the step leaves no trace.
        const float drop = stepUp + fall;
        if (drop > 0)
            position = Descend(position, drop, stepUp == 0, flags, steep);
        return position;
    }

    // Answers whether something blocks the motion and how far away it is. When the path is free or
    // the motion too short, `distance` and `touch` stay as they were.
    bool Sweep(Vector3 from, Vector3 motion, float& distance, Touch* touch = nullptr) {
        const float length = glm::length(motion);
        if (length < shortestSweep)
            return false;
        SweepCallback callback(world, controller, ToBullet(motion / length));
        world.World().convexSweepTest(&shape, ToBullet(from, Maths::identity), ToBullet(from + motion, Maths::identity),
                                      callback);
        if (!callback.collider)
            return false;
        // The library gives the hit as a fraction of the sweep: 0.5 of a 0.38 sweep is 0.19.
        distance = callback.m_closestHitFraction * length;
        if (touch)
            *touch = {callback.collider, FromBullet(callback.hitPoint), FromBullet(callback.hitNormal), motion / length,
                      length};
        return true;
    }

    // The normal points from the surface to the capsule, so a floor has a high `y` and a ceiling a
    // low one. With a 45 degree limit, 0.707 and above is ground, below -0.707 is overhead and the
    // rest is a side.
    CollisionFlags Classify(Vector3 normal) const {
        if (normal.y >= cosSlope)
            return CollisionFlags::Below;
        if (normal.y < -cosSlope)
            return CollisionFlags::Above;
        return CollisionFlags::Sides;
    }

    /// Sweeps a little beyond the motion, so that the skin is kept to what lies just past its end.
    Vector3 Slide(Vector3 position, Vector3 motion, bool horizontal, CollisionFlags& flags) {
        // Kept to notice when sliding would turn the controller back.
        const Vector3 intended = motion;
        for (int i = 0; i < slideIterations; ++i) {
            const float length = glm::length(motion);
            if (length < shortestSweep)
                break;
            const Vector3 direction = motion / length;
            float distance = 0;
            Touch touch{};
            if (!Sweep(position, direction * (length + skin), distance, &touch)) {
                position += motion;
                break;
            }
            // Stops a skin short of the hit. For a move of 0.1 with a skin of 0.08, a hit at 0.15
            // allows 0.07, and a hit at 0.05 allows 0, never a step backwards.
            const float travel = std::clamp(distance - skin, 0.0f, length);
            position += direction * travel;
            touch.length = length;
            touches.push_back(touch);
            flags = flags | Classify(touch.normal);
            Vector3 normal = touch.normal;
            // Without the flattening, sliding along a steep surface would carry a walking
            // controller up it. A walkable normal keeps its height, which is what takes the
            // controller uphill.
            if (horizontal && normal.y < cosSlope) {
                // Too steep to walk up: a wall, whatever its lean.
                normal = Maths::Normalized(Maths::Flattened(normal));
                // A normal with no sideways part gives no wall to slide along.
                if (normal == Vectors::zero)
                    break;
            }
            Vector3 remaining = direction * (length - travel);
            // Takes out the part that runs into the surface. A remaining (0.1, 0, 0) against the
            // normal (-0.6, 0, 0.8) becomes (0.064, 0, 0.048), which runs along the wall.
            remaining -= normal * glm::dot(remaining, normal);
            // In a sharp corner the slide can point back against the original motion; stopping
            // there keeps the capsule from bouncing between two walls.
            if (glm::dot(remaining, intended) <= 0)
                break;
            motion = remaining;
        }
        return position;
    }

    // Lowers the capsule by up to `drop`. `steep` tells `Run` that it came down on something it
    // cannot stand on, and `slideOnSteep` is false while a step is being tried, so that `Run` can
    // judge that contact first.
    Vector3 Descend(Vector3 position, float drop, bool slideOnSteep, CollisionFlags& flags, bool& steep) {
        float distance = 0;
        Touch touch{};
        if (!Sweep(position, Vectors::down * (drop + skin), distance, &touch))
            return position + Vectors::down * drop;
        const float travel = std::clamp(distance - skin, 0.0f, drop);
        position += Vectors::down * travel;
        touch.length = drop;
        touches.push_back(touch);
        if (touch.normal.y >= cosSlope) {
            flags = flags | CollisionFlags::Below;
            return position;
        }
        // A steep slope or an edge below: slide down along it with what is left of the fall.
        steep = true;
        flags = flags | CollisionFlags::Sides;
        if (!slideOnSteep)
            return position;
        Vector3 remaining = Vectors::down * (drop - travel);
        // Leaves only the part of the fall that runs down along the surface.
        remaining -= touch.normal * glm::dot(remaining, touch.normal);
        return Slide(position, remaining, false, flags);
    }

    /// Whether a steep contact is the edge of something flat: a stair, not a slope. It looks just past the edge, in
    /// the direction of the move.
    bool IsStairEdge(Vector3 point, Vector3 horizontal) {
        // The probe is a short vertical ray 0.05 further along the move, from 0.05 above the
        // contact to 0.05 below it. A stair's flat top crosses it, while a steep slope is either
        // missed or hit with a steep normal.
        const Vector3 inward = Maths::Normalized(horizontal) * edgeProbe;
        const btVector3 from = ToBullet(point + inward + Vectors::up * edgeProbe);
        const btVector3 to = ToBullet(point + inward + Vectors::down * edgeProbe);
        // Applies the same rules as the sweeps, so a trigger or a part of the controller's own
        // object cannot pass for a stair.
        struct Callback final : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& from, const btVector3& to, Mover& mover)
                : ClosestRayResultCallback(from, to), mover(mover) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return object != &mover.object &&
                       (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0;
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
                const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
                const btCollisionObject* object = result.m_collisionObject;
                const Collider* other =
                    PhysicsWorld::ColliderOf(object, object->getUserIndex() == bodyObject ? index : -1);
                if (!MeetsController(mover.world, mover.controller, other))
                    return m_closestHitFraction;
                return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
            }
            Mover& mover;
        } callback(from, to, *this);
        world.World().rayTest(from, to, callback);
        // Flat here means walkable, by the same slope limit as the ground.
        return callback.hasHit() && callback.m_hitNormalWorld.normalized().y() >= cosSlope;
    }

    PhysicsWorld& world;
    CharacterController& controller;
    btCollisionObject& object;
    const btConvexShape& shape;
    float cosSlope;
    float skin;
};

// Reports each collider once, with its first touch, even when several slides met it.
void Tell(CharacterController& controller, const std::vector<Touch>& touches) {
    std::vector<const Collider*> told;
    for (const Touch& touch : touches) {
        if (std::find(told.begin(), told.end(), touch.collider) != told.end())
            continue;
        told.push_back(touch.collider);
        ControllerColliderHit hit;
        hit.controller = controller;
        hit.collider = touch.collider;
        hit.rigidbody = touch.collider->AttachedRigidbody();
        // The hit names the body's object when there is one, which may be an ancestor of the
        // object that holds the collider.
        hit.object =
            hit.rigidbody ? Ref<SceneObject>(hit.rigidbody->Owner()) : Ref<SceneObject>(touch.collider->Owner());
        hit.point = touch.point;
        hit.normal = touch.normal;
        hit.moveDirection = touch.direction;
        hit.moveLength = touch.length;
        // A list of its own that shares ownership, so a listener may add or remove components
        // while it is walked.
        const std::vector<Shared<Component>> components = controller.Owner().ComponentsUnchecked();
        for (const Shared<Component>& component : components)
            if (auto* listener = dynamic_cast<IControllerHitListener*>(component.Get());
                listener && component->IsActiveAndEnabled())
                Guarded(component.Get(), [&] { listener->OnControllerColliderHit(hit); });
        Guarded(&controller, [&] { controller.OnColliderHit(hit); });
    }
}

// Answers true when the value was refused, so callers return at once and keep the old value.
bool Refuse(const CharacterController& controller, std::string_view what, bool finite) {
    if (!finite)
        Log::Error(controller.Owner().Path() + ": a character controller refused a " + std::string(what) +
                   " that is not finite");
    return !finite;
}

} // namespace

CollisionFlags CharacterController::Move(Vector3 motion) {
    if (Refuse(*this, "move", Maths::IsFinite(motion)) || !IsActiveAndEnabled())
        return CollisionFlags::None;
    PhysicsWorld& world = Runtime::Get<PhysicsWorld>();
    world.Sync();
    if (!State().object || !State().shape)
        return CollisionFlags::None;
    // Too short a move counts as standing still. The flags of the last real move stay, so a
    // grounded controller remains grounded.
    if (glm::length(motion) < minMoveDistance) {
        velocity = Vectors::zero;
        return flags;
    }
    Mover mover(world, *this);
    // Taken before overlaps are resolved, so being pushed out of one counts towards the velocity.
    const Vector3 before = mover.Centre();
    Vector3 end;
    // `IsGrounded` is read before `flags` is assigned, so it still answers for the previous move.
    flags = mover.Run(motion, IsGrounded(), end);
    const float delta = Time::DeltaTime();
    // A displacement of 0.05 in a frame of 0.02 seconds gives 2.5 a second. A frame of no length
    // gives zero instead of a division by zero.
    velocity = delta > 0 ? (end - before) / delta : Vectors::zero;
    world.PlaceController(*this);
    // Comes last, so listeners that ask the controller find this move's flags and velocity.
    Tell(*this, mover.touches);
    return flags;
}

void CharacterController::SetCenter(Vector3 value) {
    if (Refuse(*this, "centre", Maths::IsFinite(value)))
        return;
    center = value;
    ShapeChanged();
}

void CharacterController::SetRadius(float value) {
    if (Refuse(*this, "radius", std::isfinite(value)))
        return;
    radius = value;
    ShapeChanged();
}

void CharacterController::SetHeight(float value) {
    if (Refuse(*this, "height", std::isfinite(value)))
        return;
    height = value;
    ShapeChanged();
}

ColliderShape CharacterController::Shape() const {
    return {.kind = ColliderShape::Capsule, .center = center, .radius = radius, .height = height, .axis = Axis::Y};
}

std::string CharacterController::Validate() const {
    // Unlike a capsule collider, a controller may not have a radius of 0. A height below twice the
    // radius is accepted and makes a ball.
    return radius <= 0 || height < 0 ? "a character controller needs a radius above 0 and a height of 0 or more" : "";
}

} // namespace Engine
