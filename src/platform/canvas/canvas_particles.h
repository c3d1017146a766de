#pragma once

#include "platform/canvas/graphic.h"
#include "platform/core/random.h"

namespace Engine {

/// Sprites that are born, fly and fade on the canvas: sparkles on a reward, embers behind a title. They live in the
/// element's own units, so they move with it, and they run on unscaled time unless told otherwise, since menus are
/// shown during a pause. The canvas is laid out again each frame while any are alive.
class CanvasParticles final : public Graphic {
public:
    COMPONENT(CanvasParticles, Graphic, FIELD(sprite), FIELD(playOnAwake), FIELD(looping), FIELD(duration),
              FIELD(startLifetime), FIELD(startSpeed), FIELD(startSize), FIELD(endSize), FIELD(startColor),
              FIELD(endColor), FIELD(gravity), FIELD(emissionRate), FIELD(burst), FIELD(spreadAngle),
              FIELD(shapeRadius), FIELD(maxParticles), FIELD(unscaledTime), OPERATION(DoPlay), OPERATION(DoStop));

    /// Effects let pointers through.
    CanvasParticles() { raycastTarget = false; }

    /// A plain square without one.
    Ref<Sprite> sprite;
    bool playOnAwake = true;
    bool looping = true;
    /// Seconds of emission in one cycle.
    float duration = 5;
    float startLifetime = 1;
    /// Units a second.
    float startSpeed = 100;
    float startSize = 20;
    float endSize = 20;
    Color startColor = Colors::white;
    /// The colour at the end of a life; its alpha fades the particle out.
    Color endColor{1, 1, 1, 0};
    /// Added to the velocity each second, in units per second squared.
    Vector2 gravity{0, 0};
    /// Particles a second.
    float emissionRate = 10;
    /// Particles emitted at once at the start of each cycle.
    int burst = 0;
    /// Particles leave upwards within this angle either side, in degrees; 180 is every way.
    float spreadAngle = 25;
    /// They start within this distance of the pivot.
    float shapeRadius = 0;
    int maxParticles = 100;
    bool unscaledTime = true;

    /// Also those below this object, unless told otherwise.
    void Play(bool withChildren = true);
    /// Emission stops; living particles fly on until they die.
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    /// True while emitting or while particles live.
    bool IsPlaying() const { return emitting || !particles.empty(); }
    bool IsEmitting() const { return emitting; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }

    void DoPlay() { Play(); }
    void DoStop() { Stop(); }

    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0;
        float lifetime = 1;
    };
    const std::vector<Particle>& Particles() const { return particles; }

    void Populate(const Rect& rect, float pixelScale, std::vector<Quad>& quads) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Update() override;
    void Simulate(float deltaTime);
    template <class Action>
    void ForEach(bool withChildren, Action action);

    std::vector<Particle> particles;
    bool emitting = false;
    float cycleTime = 0;
    float emitDebt = 0;
    bool burstDone = false;
    RandomStream random{0xca57};
};

} // namespace Engine
