#pragma once

#include "platform/core/random.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/layers.h"

namespace Engine {

class Collider;

/// A component that hears of particles hitting colliders: on the object hit, where `other` is the particle system's
/// object, and on the particle system's object, where `other` is the object hit. It runs once per particle that hits.
class IParticleCollisionListener : public virtual Object {
public:
    virtual void OnParticleCollision(SceneObject& other) = 0;
};

/// Sprites that are born, fly and fade: smoke, sparks, drips. They live in world space, so moving the emitter leaves
/// its particles behind. The simulation runs on game time and has its own random stream; drawing never changes it.
/// With `collision` on, each particle's step is tested against the solid colliders of `collidesWith` (trigger volumes
/// are passed through), and a particle that hits one dies there.
class ParticleSystem final : public Component {
public:
    COMPONENT(ParticleSystem, Component, FIELD(material), FIELD(playOnAwake), FIELD(looping), FIELD(duration),
              FIELD(startLifetime), FIELD(startSpeed), FIELD(startSize), FIELD(endSize), FIELD(startColor),
              FIELD(endColor), FIELD(gravity), FIELD(emissionRate), FIELD(burst), FIELD(coneAngle), FIELD(shapeRadius),
              FIELD(maxParticles), FIELD(collision), FIELD(collidesWith), OPERATION(DoPlay), OPERATION(DoStop));

    /// Its texture is the sprite; `Additive` suits sparks and `Transparent` smoke.
    Ref<Material> material;
    bool playOnAwake = true;
    bool looping = true;
    /// Seconds of emission in one cycle.
    float duration = 5;
    float startLifetime = 2;
    float startSpeed = 1;
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor = Colors::white;
    /// The colour at the end of a life; its alpha fades the particle out.
    Color endColor{1, 1, 1, 0};
    /// Added to the velocity each second, in metres per second squared.
    Vector3 gravity{0, 0, 0};
    /// Particles a second.
    float emissionRate = 10;
    /// Particles emitted at once at the start of each cycle.
    int burst = 0;
    /// Particles leave along the object's forward axis within this cone, in degrees; 180 is every way.
    float coneAngle = 25;
    /// They start within this distance of the object.
    float shapeRadius = 0;
    int maxParticles = 200;
    bool collision = false;
    LayerMask collidesWith = LayerMask::All();

    /// Also those of the systems below this one, unless told otherwise.
    void Play(bool withChildren = true);
    /// Emission stops; living particles fly on until they die.
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    /// True while emitting or while particles live.
    bool IsPlaying() const;
    bool IsEmitting() const { return emitting; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }

    void DoPlay() { Play(); }
    void DoStop() { Stop(); }

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
    };
    const std::vector<Particle>& Particles() const { return particles; }
    Color ColorOf(const Particle& particle) const;
    float SizeOf(const Particle& particle) const;
    Bounds WorldBounds() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Update() override;
    void Simulate(float deltaTime);
    void Emission(float deltaTime);
    /// Moves a particle by one step and answers the collider it hit on the way, if it was tested and hit one.
    Ref<Collider> Step(Particle& particle, float deltaTime) const;
    void TellHits(const std::vector<Ref<Collider>>& hits);

    std::vector<Particle> particles;
    bool emitting = false;
    float cycleTime = 0;
    float emitDebt = 0;
    bool burstDone = false;
    RandomStream random{0x5eed};
};

} // namespace Engine
