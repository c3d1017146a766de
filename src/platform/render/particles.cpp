#include "platform/render/particles.h"

#include "platform/core/clock.h"
#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void ParticleSystem::Awake() {
    if (playOnAwake)
        emitting = true;
}

void ParticleSystem::OnEnable() {
    RenderSystem::Get().particleSystems.push_back(this);
}

void ParticleSystem::OnDisable() {
    if (RenderSystem* system = RenderSystem::Current())
        RemoveFrom(system->particleSystems, this);
}

namespace {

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

void ParticleSystem::Clear(bool withChildren) {
    ForTree(*this, withChildren, [](ParticleSystem& system) { system.particles.clear(); });
}

bool ParticleSystem::IsPlaying() const {
    return emitting || !particles.empty();
}

void ParticleSystem::Emit(int count) {
    const SceneObject& owner = Owner();
    const Vector3 origin = owner.Position();
    const Quaternion rotation = owner.Rotation();
    const float halfCone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f) * 0.5f);
    for (int index = 0; index < count && static_cast<int>(particles.size()) < maxParticles; ++index) {
        // A direction evenly spread over the cap of the cone.
        const float cosine = 1 - random.Value() * (1 - std::cos(halfCone));
        const float sine = std::sqrt(std::max(0.0f, 1 - cosine * cosine));
        const float turn = random.Range(0.0f, glm::two_pi<float>());
        const Vector3 direction = rotation * Vector3(sine * std::cos(turn), sine * std::sin(turn), cosine);
        Particle particle;
        particle.position = origin + random.InsideUnitSphere() * shapeRadius;
        particle.velocity = direction * startSpeed;
        particle.lifetime = std::max(startLifetime, 0.001f);
        particles.push_back(particle);
    }
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Simulate(float deltaTime) {
    for (Particle& particle : particles) {
        particle.age += deltaTime;
        particle.velocity += gravity * deltaTime;
        particle.position += particle.velocity * deltaTime;
    }
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    if (!emitting)
        return;
    if (!burstDone) {
        Emit(burst);
        burstDone = true;
    }
    const float remaining = looping ? deltaTime : std::max(0.0f, std::min(deltaTime, duration - cycleTime));
    emitDebt += emissionRate * remaining;
    const int count = static_cast<int>(emitDebt);
    emitDebt -= static_cast<float>(count);
    Emit(count);
    cycleTime += deltaTime;
    if (cycleTime >= duration) {
        if (looping) {
            cycleTime = std::fmod(cycleTime, std::max(duration, 0.001f));
            burstDone = false;
        } else {
            emitting = false;
        }
    }
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    return Maths::Lerp(startColor, endColor, particle.age / particle.lifetime);
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    return Maths::Lerp(startSize, endSize, particle.age / particle.lifetime);
}

Bounds ParticleSystem::WorldBounds() const {
    if (particles.empty())
        return {Owner().Position(), Owner().Position()};
    Bounds bounds{particles.front().position, particles.front().position};
    for (const Particle& particle : particles)
        bounds.Encapsulate(particle.position);
    const Vector3 margin(std::max(startSize, endSize));
    return {bounds.min - margin, bounds.max + margin};
}

} // namespace Engine
