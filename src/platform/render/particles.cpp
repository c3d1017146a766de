/*
 * Moves, ages, emits and removes the particles of one emitter, and reports their collisions.
 * Update runs Simulate with the frame's time: it steps the living particles, erases the dead, lets
 * Emission add new ones and tells listeners of the hits last. Play and Stop only switch emission,
 * which runs on the cycle time, the burst flag and a fractional debt of particles. While enabled,
 * the system is listed with the render system by plain pointer.
 */
#include "platform/render/particles.h"

#include "platform/core/clock.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

/// Shorter steps are not tested: a particle at rest hits nothing new.
constexpr float minimumTestedStep = 1e-5f;
constexpr float surfaceMargin = 0.01f;

} // namespace

void ParticleSystem::Awake() {
    if (playOnAwake)
        emitting = true;
}

void ParticleSystem::OnEnable() {
    RenderSystem::Get().particleSystems.push_back(this);
}

// The list holds a raw pointer, so the system must leave it here. Current may give null, and then
// there is no list to leave.
void ParticleSystem::OnDisable() {
    if (RenderSystem* system = RenderSystem::Current())
        RemoveFrom(system->particleSystems, this);
}

namespace {

// Runs an action on this system alone, or on every system that the search from its object returns.
template <class Action>
void ForTree(ParticleSystem& root, bool withChildren, Action action) {
    if (!withChildren) {
        action(root);
        return;
    }
    for (const Ref<ParticleSystem>& system : root.Owner().FindAllInChildren<ParticleSystem>(true))
        action(*system);
}

} // namespace

void ParticleSystem::Play(bool withChildren) {
    ForTree(*this, withChildren, [](ParticleSystem& system) {
        // A system that already emits keeps its cycle, so repeated calls don't fire the burst
        // again. One that had stopped starts a fresh cycle; its living particles stay.
        if (!system.emitting) {
            system.emitting = true;
            system.cycleTime = 0;
            system.emitDebt = 0;
            system.burstDone = false;
        }
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForTree(*this, withChildren, [](ParticleSystem& system) { system.emitting = false; });
}

// Leaves emission as it is, so a system that is still emitting fills up again.
void ParticleSystem::Clear(bool withChildren) {
    ForTree(*this, withChildren, [](ParticleSystem& system) { system.particles.clear(); });
}

bool ParticleSystem::IsPlaying() const {
    return emitting || !particles.empty();
}

// Works whether or not the system is emitting. Particles beyond the limit are dropped, not owed:
// with 195 alive and a limit of 200, a count of 10 adds 5.
void ParticleSystem::Emit(int count) {
    const SceneObject& owner = Owner();
    const Vector3 origin = owner.Position();
    const Quaternion rotation = owner.Rotation();
    const float halfCone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f) * 0.5f);
    for (int index = 0; index < count && static_cast<int>(particles.size()) < maxParticles; ++index) {
        // A direction evenly spread over the cap of the cone.
        const float cosine = 1 - random.Value() * (1 - std::cos(halfCone));
        // The area of a band on a sphere grows with the difference in cosine, which is why the
        // cosine is drawn evenly and not the angle. The max keeps rounding from giving the root a
        // negative number.
        const float sine = std::sqrt(std::max(0.0f, 1 - cosine * cosine));
        const float turn = random.Range(0.0f, glm::two_pi<float>());
        const Vector3 direction = rotation * Vector3(sine * std::cos(turn), sine * std::sin(turn), cosine);
        Particle particle;
        particle.position = origin + random.InsideUnitSphere() * shapeRadius;
        particle.velocity = direction * startSpeed;
        // Keeps the lifetime above zero, as ColorOf and SizeOf divide by it.
        particle.lifetime = std::max(startLifetime, 0.001f);
        particles.push_back(particle);
    }
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

// Velocity changes before position, so gravity counts within the same step: from rest, -10 over
// 0.1 s gives a speed of -1 and a move of -0.1. A hit ends the particle's life, but Simulate does
// the erasing.
Ref<Collider> ParticleSystem::Step(Particle& particle, float deltaTime) const {
    const Vector3 from = particle.position;
    particle.age += deltaTime;
    particle.velocity += gravity * deltaTime;
    particle.position += particle.velocity * deltaTime;
    const Vector3 step = particle.position - from;
    const float length = glm::length(step);
    if (!collision || length < minimumTestedStep)
        return nullptr;
    // A little past the end: a step that ends on a surface must meet it there, as the next one starts inside and a
    // query skips what it starts in.
    const Vector3 reach = step * ((length + surfaceMargin) / length);
    // A step of 0.09 is tested over 0.1. The length check above also keeps the stretch from
    // dividing by zero.
    const std::optional<RaycastHit> hit = Physics::Linecast(from, from + reach, collidesWith, QueryTriggers::Ignore);
    if (!hit)
        return nullptr;
    particle.position = hit->point;
    // An age equal to the lifetime is enough for Simulate to erase it in the same update.
    particle.age = particle.lifetime;
    return hit->collider;
}

namespace {

/// The objects that hear of a hit on a collider: its own, and its body's if that is another.
std::vector<Ref<SceneObject>> HitObjectsOf(const Collider& collider) {
    // The collider's own object stays first and the body's, if added, last; TellHits relies on
    // that when it takes back().
    std::vector<Ref<SceneObject>> objects{Ref<SceneObject>(collider.Owner())};
    if (const Ref<Rigidbody> body = collider.AttachedRigidbody(); body && &body->Owner() != &collider.Owner())
        objects.emplace_back(body->Owner());
    return objects;
}

void TellListenersOn(SceneObject& hearer, SceneObject& other) {
    // Kept apart first, as a listener may add or take away components.
    std::vector<Shared<Component>> listeners;
    for (const Shared<Component>& component : hearer.ComponentsUnchecked())
        if (IsKindOf<IParticleCollisionListener>(*component))
            listeners.push_back(component);
    // Being active is checked at each call, since an earlier listener may have disabled a later
    // one.
    for (const Shared<Component>& component : listeners)
        if (auto* listener = dynamic_cast<IParticleCollisionListener*>(component.Get());
            listener && component->IsActiveAndEnabled())
            Guarded(component.Get(), [&] { listener->OnParticleCollision(other); });
}

} // namespace

void ParticleSystem::TellHits(const std::vector<Ref<Collider>>& hits) {
    // Listeners may destroy this system, so the loop works from this reference and the caller's
    // list and reads no member afterwards. References are tested again before use for the same
    // reason.
    const Ref<SceneObject> self(Owner());
    for (const Ref<Collider>& collider : hits) {
        if (!collider)
            continue;
        const std::vector<Ref<SceneObject>> objects = HitObjectsOf(*collider);
        for (const Ref<SceneObject>& object : objects)
            if (object && self)
                TellListenersOn(*object, *self);
        // The system hears of the object that the hit is reported for, the body's when there is one.
        if (self && objects.back())
            TellListenersOn(*self, *objects.back());
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    // Told after the step, so that a listener may stop, clear or destroy the system.
    std::vector<Ref<Collider>> hits;
    for (Particle& particle : particles)
        if (Ref<Collider> hit = Step(particle, deltaTime))
            hits.push_back(std::move(hit));
    // Erasing before emission frees room under maxParticles, and new particles take their first
    // step in the next update.
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    if (emitting)
        Emission(deltaTime);
    // Must stay the last step: after it the system may be gone.
    if (!hits.empty())
        TellHits(hits);
}

// Fires the cycle's burst, then the steady flow, then moves the cycle on.
void ParticleSystem::Emission(float deltaTime) {
    if (!burstDone) {
        Emit(burst);
        burstDone = true;
    }
    // A single cycle emits just for what is left of it: at 4.9 of 5 seconds, a step of 0.3 counts
    // as 0.1.
    const float remaining = looping ? deltaTime : std::max(0.0f, std::min(deltaTime, duration - cycleTime));
    emitDebt += emissionRate * remaining;
    // The fraction is carried over, or a low rate would emit nothing. At 10 a second and steps of
    // 0.016 s the debt grows by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
    const int count = static_cast<int>(emitDebt);
    emitDebt -= static_cast<float>(count);
    Emit(count);
    cycleTime += deltaTime;
    if (cycleTime >= duration) {
        if (looping) {
            // Carries the overshoot into the next cycle: 5.2 of 5 becomes 0.2. The max avoids a
            // remainder by zero. The new burst waits for the next call, and a step spanning
            // several cycles still earns one burst.
            cycleTime = std::fmod(cycleTime, std::max(duration, 0.001f));
            burstDone = false;
        } else {
            emitting = false;
        }
    }
}

// Blends by the share of life spent: at 0.5 of 2 seconds that is 0.25, so an alpha going from 1 to
// 0 stands at 0.75.
Color ParticleSystem::ColorOf(const Particle& particle) const {
    return Maths::Lerp(startColor, endColor, particle.age / particle.lifetime);
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    return Maths::Lerp(startSize, endSize, particle.age / particle.lifetime);
}

// With no particles this is a single point at the object, not an empty box.
Bounds ParticleSystem::WorldBounds() const {
    if (particles.empty())
        return {Owner().Position(), Owner().Position()};
    Bounds bounds{particles.front().position, particles.front().position};
    for (const Particle& particle : particles)
        bounds.Encapsulate(particle.position);
    // Positions are sprite centres, so the box grows by the larger of the two sizes, between which
    // every particle's size lies.
    const Vector3 margin(std::max(startSize, endSize));
    return {bounds.min - margin, bounds.max + margin};
}

} // namespace Engine
