#include "render_test.h"

#include "platform/render/particles.h"

namespace Testing {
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
    EXPECT_NEAR(fire->ParticleCount(), 10, 2);
    EXPECT_NEAR(smoke->ParticleCount(), 10, 2);

    fire->Stop(false);
    EXPECT_FALSE(fire->IsEmitting());
    EXPECT_TRUE(fire->IsPlaying());
    EXPECT_TRUE(smoke->IsEmitting());
    Run(0.6f);
    EXPECT_EQ(fire->ParticleCount(), 0);
    EXPECT_FALSE(fire->IsPlaying());
    fire->Stop();
    EXPECT_FALSE(smoke->IsEmitting());
    Run(1.1f);
    EXPECT_FALSE(smoke->IsPlaying());

    // A system that does not loop stops by itself.
    const Ref<ParticleSystem> sparks = Get<ParticleSystem>("/Sparks");
    EXPECT_FALSE(sparks->IsPlaying());
    sparks->Play();
    sparks->Emit(3);
    EXPECT_EQ(sparks->ParticleCount(), 3);
    sparks->Clear();
    EXPECT_EQ(sparks->ParticleCount(), 0);
}

} // namespace
} // namespace Testing
