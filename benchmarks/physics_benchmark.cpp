/*
 * Times the engine's physics in two ways, each reduced to a ratio. One benchmark sends the same
 * rays through the engine and through a bare Bullet world built from the same boxes. The other
 * steps a crowded scene and a sparser one with identical moving bodies. Fixed random seeds give
 * both sides of the ray comparison equal input, and the clocks read inside the helpers leave scene
 * building out of the counters.
 */
#include "support/sandbox.h"

#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>

namespace {

using namespace Testing;

constexpr int boxCount = 1000;
constexpr int rayCount = 256;

/// Boxes scattered through a 60 m cube, the same in every run.
std::vector<std::pair<Vector3, Vector3>> ScatteredBoxes() {
    RandomStream random(7);
    std::vector<std::pair<Vector3, Vector3>> boxes;
    for (int i = 0; i < boxCount; ++i)
        boxes.emplace_back(Vector3(random.Range(-30.0f, 30.0f), random.Range(0.0f, 60.0f), random.Range(-30.0f, 30.0f)),
                           Vector3(random.Range(0.5f, 3.0f), random.Range(0.5f, 3.0f), random.Range(0.5f, 3.0f)));
    return boxes;
}

std::vector<Ray> ScatteredRays() {
    RandomStream random(11);
    std::vector<Ray> rays;
    // Rays start at z = -40, outside the boxes, which reach no further than z = -31.5 (centre -30,
    // half of size 3). The steepest direction, (0.5, 0.5, 1), keeps about 0.816 of its length
    // along z, so a cast of 100 still ends near z = 41.6, beyond the far side.
    for (int i = 0; i < rayCount; ++i)
        rays.push_back({{random.Range(-40.0f, 40.0f), random.Range(0.0f, 60.0f), -40},
                        Maths::Normalized({random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f), 1})});
    return rays;
}

/// The same boxes straight in the library, with its own ray callback.
struct BareWorld {
    // Declaration order matters here: the dispatcher takes the configuration's address, and the
    // world takes all three.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    BareWorld() {
        for (const auto& [position, size] : ScatteredBoxes()) {
            // Bullet's box shape takes half extents, so a size of 3 becomes 1.5.
            auto& shape = shapes.emplace_back(
                std::make_unique<btBoxShape>(btVector3(size.x * 0.5f, size.y * 0.5f, size.z * 0.5f)));
            auto& object = objects.emplace_back(std::make_unique<btCollisionObject>());
            object->setCollisionShape(shape.get());
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(), {position.x, position.y, position.z}));
            world.addCollisionObject(object.get());
        }
    }

    // Looks for the closest hit within 100 units, the same reach that the engine's raycast is
    // given, so that both sides search equally far.
    bool Cast(const Ray& ray) {
        const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
        const Vector3 end = ray.PointAt(100);
        const btVector3 to(end.x, end.y, end.z);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        world.rayTest(from, to, callback);
        return callback.hasHit();
    }
};

void LoadBoxes(Sandbox& sandbox) {
    std::string yaml;
    for (const auto& [position, size] : ScatteredBoxes())
        yaml += Format("- {{position: [{0}, {1}, {2}], components: [BoxCollider: {{size: [{3}, {4}, {5}]}]}\n",
                       position.x, position.y, position.z, size.x, size.y, size.z);
    sandbox.Load(yaml);
}

template <class Cast>
double SecondsFor(const std::vector<Ray>& rays, Cast cast) {
    const auto start = std::chrono::steady_clock::now();
    int hits = 0;
    for (const Ray& ray : rays)
        hits += cast(ray) ? 1 : 0;
    // Keeps the hit count observable, or the compiler could discard casts whose results nobody
    // reads.
    benchmark::DoNotOptimize(hits);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A ray through the engine's physics against the same ray straight through the library; `ratio` is the first's
/// time over the second's.
void BM_RaycastAgainstBareLibrary(benchmark::State& state) {
    Sandbox sandbox;
    LoadBoxes(sandbox);
    BareWorld bare;
    const std::vector<Ray> rays = ScatteredRays();
    double ours = 0, theirs = 0;
    // Both sides run in every iteration, so a slow spell of the machine tends to touch both. The
    // framework's own time therefore covers the two together, while the counters keep them apart.
    for (auto _ : state) {
        ours +=
            SecondsFor(rays, [](const Ray& ray) { return Physics::Raycast(ray, 100, LayerMask::All()).has_value(); });
        theirs += SecondsFor(rays, [&](const Ray& ray) { return bare.Cast(ray); });
    }
    state.SetItemsProcessed(state.iterations() * rayCount);
    state.counters["ratio"] = ours / theirs;
    state.counters["ns_per_ray"] = ours * 1e9 / (static_cast<double>(state.iterations()) * rayCount);
}
BENCHMARK(BM_RaycastAgainstBareLibrary);

/// A physics step among resting statics and triggers, with a controller, a kinematic body and a dynamic one moving.
/// `ratio` compares a full scene with one of a tenth of the statics and triggers.
double StepSeconds(int statics, int triggers, int steps) {
    Sandbox sandbox;
    RandomStream random(3);
    // The slab is 1 thick and centred at y = -0.5, which puts its top at y = 0.
    std::string yaml = "- {position: [0, -0.5, 0], components: [BoxCollider: {size: [200, 1, 200]}]}\n";
    for (int i = 0; i < statics; ++i)
        yaml += Format("- {{position: [{0}, {1}, {2}], components: [BoxCollider: {{size: 1}]}\n",
                       random.Range(-90.0f, 90.0f), random.Range(0.5f, 3.0f), random.Range(-90.0f, 90.0f));
    for (int i = 0; i < triggers; ++i)
        yaml += Format("- {{position: [{0}, 1, {1}], components: [BoxCollider: {{size: 3, isTrigger: true}]}\n",
                       random.Range(-90.0f, 90.0f), random.Range(-90.0f, 90.0f));
    yaml += R"(
- name: Walker
  position: [0, 0.05, 0]
  components: [CharacterController: {center: [0, 0.9, 0], radius: 0.4, height: 1.8}]
- name: Cart
  position: [5, 1, 0]
  components: [SphereCollider: {radius: 0.5}, Rigidbody: {isKinematic: true}]
- name: Ball
  position: [-5, 0.5, 0]
  components: [SphereCollider: {radius: 0.5}, Rigidbody]
)";
    sandbox.Load(yaml);
    const Ref<CharacterController> walker = sandbox.Get<CharacterController>("/Walker");
    const Ref<SceneObject> cart = sandbox.At("/Cart");
    const Ref<Rigidbody> ball = sandbox.Get<Rigidbody>("/Ball");
    auto& world = Runtime::Get<PhysicsDetail::PhysicsWorld>();
    // The clock starts after loading, so the result covers the moves and the steps but not the
    // scene's construction.
    const auto start = std::chrono::steady_clock::now();
    for (int step = 0; step < steps; ++step) {
        // At 0.01 radians a step, 600 steps turn 6 radians, just short of a full circle.
        const float angle = static_cast<float>(step) * 0.01f;
        // The downward part keeps pressing the walker to the floor while it circles at 3 units a
        // second.
        walker->Move(Vector3(std::cos(angle), -9, std::sin(angle)) * Time::fixedDeltaTime * 3.0f);
        cart->SetPosition({5 + 40 * std::sin(angle), 1, 40 * std::cos(angle)});
        // Only the horizontal velocity is replaced; the vertical one stays as the simulation left
        // it.
        ball->SetVelocity({3 * std::cos(angle), ball->Velocity().y, 3 * std::sin(angle)});
        world.Step(Phase::Physics);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StepAmongStaticsAndTriggers(benchmark::State& state) {
    constexpr int steps = 600;
    double full = 0, tenth = 0;
    for (auto _ : state) {
        full += StepSeconds(2000, 200, steps);
        tenth += StepSeconds(200, 20, steps);
    }
    // Near 1, the surroundings cost almost nothing; near 10, the cost grows in proportion to them.
    state.counters["ratio"] = full / tenth;
    state.counters["us_per_step"] = full * 1e6 / (static_cast<double>(state.iterations()) * steps);
}
BENCHMARK(BM_StepAmongStaticsAndTriggers)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
