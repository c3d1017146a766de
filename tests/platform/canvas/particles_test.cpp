/*
 * Follows one particle burst from Play to the last particle's death, by counting particles and
 * their quads on the canvas's draw list. Time moves only through RunFrames and Run, so the checks
 * depend on the seconds run so far.
 */
#include "canvas_test.h"

#include "platform/canvas/canvas_particles.h"

namespace Testing {
namespace {

using ParticlesTest = CanvasTest;

TEST_F(ParticlesTest, ParticlesAreBornFlyAndDieAndTheCanvasRestsOnceTheyAreGone) {
    Load(R"(
- name: UI
  components: [Canvas]
  children:
    - name: Sparks
      components:
        - RectTransform
        - CanvasParticles: {playOnAwake: false, looping: false, duration: 1, burst: 5, emissionRate: 10, startLifetime: 0.5, startSpeed: 100, spreadAngle: 0}
      children:
        - {name: More, components: [{CanvasParticles: {playOnAwake: false, burst: 3, emissionRate: 0}}]}
)");
    const Ref<CanvasParticles> sparks = Get<CanvasParticles>("/UI/Sparks");
    const Ref<CanvasParticles> more = Get<CanvasParticles>("/UI/Sparks/More");
    EXPECT_FALSE(sparks->IsPlaying());
    sparks->Play();
    RunFrames();
    EXPECT_TRUE(more->IsPlaying()) << "with its children";
    EXPECT_EQ(more->ParticleCount(), 3);
    EXPECT_EQ(sparks->ParticleCount(), 5);
    EXPECT_EQ(Canvases::DrawList().vertices.size(), 4u * 8);
    // Removes the child's particles, so that the quads counted later are those of the sparks
    // alone.
    more->Stop(false);
    more->Clear(false);

    Run(0.25f);
    // The front particle is from the first burst. Emission at 10 a second has added others since.
    EXPECT_NEAR(sparks->Particles().front().position.y, 25, 2) << "straight up at 100 units a second";
    EXPECT_GT(sparks->ParticleCount(), 5);
    Run(1);
    EXPECT_FALSE(sparks->IsEmitting()) << "one cycle only";
    // Sparks born by the end of the first second live for 0.5 more, so none is left after about
    // 1.85.
    Run(0.6f);
    EXPECT_FALSE(sparks->IsPlaying());
    EXPECT_EQ(Canvases::DrawList().vertices.size(), 0u);
    const int layouts = Get<Canvas>("/UI")->LayoutCount();
    RunFrames(3);
    EXPECT_EQ(Get<Canvas>("/UI")->LayoutCount(), layouts);
    EXPECT_TRUE(CallOperation(*sparks, "DoPlay"));
    EXPECT_TRUE(sparks->IsEmitting());
}

} // namespace
} // namespace Testing
