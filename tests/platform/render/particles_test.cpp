/*
 * Runs particle systems for set times and compares their counts, states and collisions with what
 * rate, lifetime and speed foretell. One test follows Play and Stop through a parent and its
 * child. The other fires particles at a trigger, a pane on another layer and a body's wall, while
 * ParticleHits components on both sides write down what they hear.
 */
#include "render_test.h"

#include "platform/physics/collider.h"
#include "platform/render/particles.h"

namespace Testing {

/// Writes down each particle hit that its object hears, by the other object's name.
class ParticleHits final : public Component, public virtual IParticleCollisionListener {
public:
    COMPONENT(ParticleHits, Component);
    // Repeats are kept, so the length is the number of hits and not of different objects.
    std::vector<std::string> others;
    void OnParticleCollision(SceneObject& other) override { others.push_back(other.Name()); }
};

namespace {

using ParticlesTest = RenderTest;

TEST_F(ParticlesTest, PlayAndStopReachTheSystemsBelowAndParticlesOutliveTheirEmission) {
    Load(R"(
- name: Fire
  components: [{ParticleSystem: {playOnAwake: false, emissionRate: 20, startLifetime: 0.5}}]
  children:
    - {name: Smoke, components: [{ParticleSystem: {playOnAwake: false, emissionRate: 10, startLifetime: 1}}]}
- {name: Sparks, components: [{ParticleSystem: {looping: false, duration: 0.25, emissionRate: 40, startLifetime: 0.2}}]}
)");
    const Ref<ParticleSystem> fire = Get<ParticleSystem>("/Fire");
    const Ref<ParticleSystem> smoke = Get<ParticleSystem>("/Fire/Smoke");
    EXPECT_FALSE(fire->IsPlaying());
    fire->Play();
    EXPECT_TRUE(smoke->IsPlaying());
    Run(1);
    // Once a lifetime has passed, births and deaths balance at rate × lifetime: 20 × 0.5 and 10 ×
    // 1 both give 10. The margin allows for the steps of the frames.
    EXPECT_NEAR(fire->ParticleCount(), 10, 2);
    EXPECT_NEAR(smoke->ParticleCount(), 10, 2);

    // False keeps the stop from the children. Fire no longer emits but counts as playing while its
    // last particles live, at most 0.5 seconds more.
    fire->Stop(false);
    EXPECT_FALSE(fire->IsEmitting());
    EXPECT_TRUE(fire->IsPlaying());
    EXPECT_TRUE(smoke->IsEmitting());
    Run(0.6f);
    EXPECT_EQ(fire->ParticleCount(), 0);
    EXPECT_FALSE(fire->IsPlaying());
    // Fire has already ended, yet a plain Stop still reaches Smoke below it.
    fire->Stop();
    EXPECT_FALSE(smoke->IsEmitting());
    Run(1.1f);
    EXPECT_FALSE(smoke->IsPlaying());

    // A system that does not loop stops by itself.
    const Ref<ParticleSystem> sparks = Get<ParticleSystem>("/Sparks");
    // About 2.7 seconds have run, far beyond the 0.25 of emission and 0.2 of life.
    EXPECT_FALSE(sparks->IsPlaying());
    sparks->Play();
    sparks->Emit(3);
    // No frame runs after Play, so the three emitted by hand are the only ones.
    EXPECT_EQ(sparks->ParticleCount(), 3);
    sparks->Clear();
    EXPECT_EQ(sparks->ParticleCount(), 0);
}

TEST_F(ParticlesTest, CollidingParticlesDieOnTheFirstSolidColliderOfTheirMaskAndEachHitIsHeardOnce) {
    Load(R"(
- name: Hose
  rotation: [0, 0, 0]
  components: [{ParticleSystem: {playOnAwake: false, startSpeed: 6, startLifetime: 3, coneAngle: 0, collision: true, collidesWith: [Default]}}, ParticleHits]
- name: Plain
  position: [3, 0, 0]
  components: [{ParticleSystem: {playOnAwake: false, startSpeed: 6, startLifetime: 3, coneAngle: 0}}]
- {name: Mist, position: [0, 0, 1], components: [{BoxCollider: {isTrigger: true, size: [8, 2, 0.5]}}, ParticleHits]}
- {name: Glass, position: [0, 0, 2], layer: Items, components: [{BoxCollider: {size: [2, 2, 0.1]}}, ParticleHits]}
- {name: Cart, position: [0, 0, 4], components: [Rigidbody: {isKinematic: true}], children: [{name: Side, components: [{BoxCollider: {size: [8, 2, 0.2]}}, ParticleHits]}]}
)");
    const Ref<ParticleSystem> hose = Get<ParticleSystem>("/Hose");
    const Ref<ParticleSystem> plain = Get<ParticleSystem>("/Plain");
    hose->Emit(4);
    plain->Emit(4);
    // At speed 6 the cart's face at z = 3.9 is reached after 0.65 seconds, well within the
    // lifetime of 3.
    Run(1);

    EXPECT_EQ(hose->ParticleCount(), 0) << "each died where it hit";
    // Each side hears the other: the collider's object hears the hose once for each of the four
    // particles.
    EXPECT_EQ(Get<ParticleHits>("/Cart/Side")->others, std::vector<std::string>(4, "Hose"));
    EXPECT_EQ(Get<ParticleHits>("/Hose")->others, std::vector<std::string>(4, "Cart"))
        << "the body's object is the hit";
    EXPECT_TRUE(Get<ParticleHits>("/Mist")->others.empty()) << "volumes are passed through";
    EXPECT_TRUE(Get<ParticleHits>("/Glass")->others.empty()) << "a layer outside the mask is passed through";

    EXPECT_EQ(plain->ParticleCount(), 4) << "without collisions particles fly through walls";
    // The cart's side is 8 wide and so stands in the way at x = 3 too; beyond 4.5 the particles
    // have passed its back at 4.1.
    for (const ParticleSystem::Particle& particle : plain->Particles())
        EXPECT_GT(particle.position.z, 4.5f);
    Run(1);
    EXPECT_EQ(Get<ParticleHits>("/Cart/Side")->others.size(), 4u) << "nothing more once they are gone";
}

} // namespace
} // namespace Testing
