/*
 * Simulates small squares that are born, fly and die, and draws the living ones as quads. Update
 * picks the clock and hands its step to Simulate, which moves and ages the particles, drops the
 * dead and then has Emit append new ones. Simulate marks the canvas dirty so that Populate, which
 * only reads the particles, can draw them anew. Play and Stop switch emission alone, so particles
 * outlive a Stop.
 */
#include "platform/canvas/canvas_particles.h"

#include "platform/canvas/canvas_system.h"
#include "platform/core/clock.h"

#include <cmath>
#include <numbers>

namespace Engine {

template <class Action>
void CanvasParticles::ForEach(bool withChildren, Action action) {
    if (!withChildren) {
        action(*this);
        return;
    }
    for (const Ref<CanvasParticles>& system : Owner().FindAllInChildren<CanvasParticles>(true))
        action(*system);
}

void CanvasParticles::Play(bool withChildren) {
    ForEach(withChildren, [](CanvasParticles& system) {
        // A system already emitting is left alone, so a repeated Play neither restarts its cycle
        // nor fires its burst again.
        if (system.emitting)
            return;
        system.emitting = true;
        system.cycleTime = 0;
        system.emitDebt = 0;
        system.burstDone = false;
        system.SetDirty();
    });
}

void CanvasParticles::Stop(bool withChildren) {
    ForEach(withChildren, [](CanvasParticles& system) { system.emitting = false; });
}

void CanvasParticles::Clear(bool withChildren) {
    ForEach(withChildren, [](CanvasParticles& system) {
        if (!system.particles.empty())
            system.SetDirty();
        system.particles.clear();
    });
}

void CanvasParticles::Emit(int count) {
    // Births beyond maxParticles are dropped, not saved for later: with 98 alive and a cap of 100,
    // a count of 5 adds 2.
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) {
        const float spread = std::clamp(spreadAngle, 0.0f, 180.0f);
        const float angle = (90 + random.Range(-spread, spread)) * std::numbers::pi_v<float> / 180;
        const Vector2 direction{std::cos(angle), std::sin(angle)};
        // The square root spreads births evenly over the disc: a random 0.25 gives half the
        // radius, and the disc within half the radius holds a quarter of the area.
        const float radius = shapeRadius * std::sqrt(random.Value());
        const float around = random.Range(0.0f, 2 * std::numbers::pi_v<float>);
        particles.push_back({Vector2(std::cos(around), std::sin(around)) * radius, direction * startSpeed, 0,
                             std::max(startLifetime, 1e-3f)});
    }
    if (count > 0)
        SetDirty();
}

void CanvasParticles::Awake() {
    if (playOnAwake)
        Play(false);
}

void CanvasParticles::OnDisable() {
    Graphic::OnDisable();
    particles.clear();
}

void CanvasParticles::Update() {
    Simulate(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void CanvasParticles::Simulate(float deltaTime) {
    // An idle system returns before SetDirty, so it asks for no layout.
    if (deltaTime <= 0 || (!emitting && particles.empty()))
        return;
    for (Particle& particle : particles) {
        particle.age += deltaTime;
        particle.velocity += gravity * deltaTime;
        particle.position += particle.velocity * deltaTime;
    }
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    if (emitting) {
        if (!burstDone) {
            Emit(burst);
            burstDone = true;
        }
        // Fractions of a particle are carried over: at 10 a second, a step of 0.25 s owes 2.5,
        // emits 2 and keeps 0.5, so the next such step owes 3.
        emitDebt += emissionRate * deltaTime;
        const int due = static_cast<int>(emitDebt);
        emitDebt -= static_cast<float>(due);
        Emit(due);
        cycleTime += deltaTime;
        if (cycleTime >= duration) {
            if (looping) {
                // The time past the end counts towards the next cycle; the lower bound keeps fmod
                // from dividing by zero.
                cycleTime = std::fmod(cycleTime, std::max(duration, 1e-3f));
                burstDone = false;
            } else
                emitting = false;
        }
    }
    SetDirty();
}

void CanvasParticles::Populate(const Rect&, float, std::vector<Quad>& quads) {
    const CanvasTexture* texture = sprite ? &sprite->Texture() : nullptr;
    const Vector2 white = Detail::WhiteUv();
    const Vector2 uvLow = texture ? Vector2(0, 0) : white;
    const Vector2 uvHigh = texture ? Vector2(1, 1) : white;
    // Particles start at the pivot, which is the origin of the element's own units.
    for (const Particle& particle : particles) {
        const float t = Maths::Clamp01(particle.age / particle.lifetime);
        const float half = Maths::Lerp(startSize, endSize, t) * 0.5f;
        Quad quad{};
        const Vector2 low = particle.position - Vector2(half);
        const Vector2 high = particle.position + Vector2(half);
        quad.corners[0] = low;
        quad.corners[1] = {high.x, low.y};
        quad.corners[2] = high;
        quad.corners[3] = {low.x, high.y};
        quad.uvs[0] = uvLow;
        quad.uvs[1] = {uvHigh.x, uvLow.y};
        quad.uvs[2] = uvHigh;
        quad.uvs[3] = {uvLow.x, uvHigh.y};
        quad.color = Maths::Lerp(startColor, endColor, t);
        quad.texture = texture;
        quads.push_back(quad);
    }
}

} // namespace Engine
