/*
 * Checks light probes from both ends: how a set handed to Render lights what is drawn, and how a
 * bake fills such a set from a scene's lamps and surfaces. The first test builds its probes by
 * hand and compares pixels of a moving and a still box, then evaluates the harmonics directly. The
 * second bakes one room twice, with its lamp open and boxed in, and compares the light that
 * arrives from chosen directions. It then sends the baked set through its text form and back.
 */
#include "render_test.h"

#include "platform/render/light_probe_bake.h"

namespace Testing {
namespace {

class LightProbesTest : public RenderTest {};

// What counts as moving is the Rigidbody: it sits on Crate, while the mesh is on its child Lid, so
// a body further up makes the mesh take probe light. No lamp is loaded, which leaves ambient light
// as the only difference between the boxes.
TEST_F(LightProbesTest, WhatMovesIsLitByTheNearestProbesAndWhatStaysPutByTheFlatAmbient) {
    Load(R"(
- name: Eye
  components: [{Camera: {clearFlags: SolidColor, backgroundColor: "#000000"}}]
- name: Wall
  position: [-1.2, 0, 3]
  components: [{MeshRenderer: {materials: [{color: "#ffffff"}]}}, {BoxShape: {size: [1, 1, 1]}}]
- name: Crate
  position: [1.2, 0, 3]
  components: [{Rigidbody: {isKinematic: true, useGravity: false}}]
  children: [{name: Lid, components: [{MeshRenderer: {materials: [{color: "#ffffff"}]}}, {BoxShape: {size: [1, 1, 1]}}]}]
)");
    RenderSettings settings;
    settings.ambientColor = Color{0.5f, 0.5f, 0.5f, 1};
    Render::SetSettings(settings);
    const Vector2 wall(Screen::Width() * 0.3f, Screen::Height() * 0.5f);
    const Vector2 crate(Screen::Width() * 0.7f, Screen::Height() * 0.5f);
    EXPECT_EQ(Pixel(wall), Pixel(crate)) << "without probes both take the flat ambient";

    const Shared<LightProbes> probes = MakeShared<LightProbes>();
    // The crate at (1.2, 0, 3) is about 1 from the first probe and 31 from the second, so the
    // first must outweigh the other almost wholly.
    probes->positions = {Vector3(1, 0, 2), Vector3(-30, 0, 0)};
    probes->bakedProbes = {ProbeHarmonics::Flat({0.8f, 0.1f, 0}), ProbeHarmonics::Flat({0, 0, 1})};
    Render::SetProbes(probes);
    const glm::ivec3 lit = Pixel(crate);
    EXPECT_GT(lit.x, 200) << "the crate takes the red of the probe near it";
    EXPECT_LT(lit.z, 60) << "and hardly any of the far blue one";
    EXPECT_THAT(Pixel(wall).x, testing::AllOf(testing::Ge(126), testing::Le(130))) << "the wall stays flat grey";
    EXPECT_EQ(Pixel(wall).x, Pixel(wall).z);

    // A probe's light has a direction: light from above only brightens what faces up.
    ProbeHarmonics above;
    // Dividing by the factors of the constant and the vertical basis function leaves 0.5 + 0.5 ×
    // y: 1 for straight up, 0 for straight down.
    above.terms[0] = Vector3(0.5f) / 0.282095f;
    above.terms[1] = Vector3(0.5f) / 0.488603f;
    EXPECT_THAT(above.Evaluate(Vectors::up), IsNear(Vector3(1), 1e-4f));
    EXPECT_THAT(above.Evaluate(Vectors::down), IsNear(Vector3(0), 1e-4f));
    // The second argument is the ambient to fall back on. Black here, it would show as a darker
    // result if it were mixed in at a probe's own place.
    EXPECT_THAT(probes->At(Vector3(1, 0, 2), Vector3(0)).Evaluate(Vectors::forward),
                IsNear(Vector3(0.8f, 0.1f, 0), 1e-4f));
    EXPECT_THAT(probes->At(Vector3(12, 0, 2), Vector3(0.3f)).Evaluate(Vectors::forward), IsNear(Vector3(0.3f), 1e-4f))
        << "far from every probe the flat ambient lights it";
    // The probes were given to Render and not to the scene, so they are taken back by hand.
    Render::SetProbes(nullptr);
}

TEST_F(LightProbesTest, ABakeGathersTheLampsLightOffTheSurfacesThatItReachesAndWritesItAsText) {
    // Loads the room, bakes it and clears it away, so that both bakes start alike. The shade is a
    // collider without a mesh: it can stop rays but adds no surface to be seen.
    const auto bake = [&](bool lampBoxedIn) {
        Load(std::string(R"(
- name: Floor
  position: [0, -0.1, 0]
  components: [{BoxCollider: {size: [3, 0.2, 3]}}]
- name: Wall
  position: [0, 1, 1.6]
  components: [{BoxCollider: {size: [3, 3, 0.2]}}, {MeshRenderer: {materials: [{color: "#ffffff"}]}}, {BoxShape: {size: [3, 3, 0.2]}}]
- name: Ceiling
  position: [0, 3, 0]
  components: [{BoxCollider: {size: [3, 0.2, 3]}}]
- name: Lamp
  position: [0, 1.2, 0.8]
  rotation: [0, 180, 0]
  components: [{Light: {type: Point, color: "#ff2000", intensity: 2, range: 4}}]
)") + (lampBoxedIn ? "- {name: Shade, position: [0, 1.2, 0.8], components: [{BoxCollider: {size: 0.8}}]}\n" : ""));
        RenderSettings settings;
        settings.ambientColor = Color{0.1f, 0.1f, 0.1f, 1};
        Render::SetSettings(settings);
        // The floor is 3 × 3, so a spacing of 3 leaves room for a single probe.
        const Shared<LightProbes> probes = LightProbeBake::Bake(*At("/Floor")->GetScene(), {.spacing = 3});
        // The roots have to go before the next bake, which loads objects of the same names and
        // finds its scene through /Floor. The frame after the loop runs before that load.
        for (const Ref<SceneObject>& root : Scenes::AllRoots())
            if (root->Name() != "Eye")
                root->Destroy();
        RunFrames(1);
        return probes;
    };
    const Shared<LightProbes> open = bake(false);
    ASSERT_EQ(open->Count(), 1) << "one probe over the floor, under the ceiling";
    EXPECT_THAT(open->positions[0], IsNear(Vector3(0, 1.2f, 0), 1e-3f));
    const ProbeHarmonics light = open->bakedProbes[0];
    // The ambient of 0.1 is an sRGB value, and 0.01 is about what it comes to in linear light, so
    // this is what a probe holds with no lamp reaching it.
    const Vector3 flat = ProbeHarmonics::Flat(Vector3(0.01f)).Evaluate(Vectors::forward);
    EXPECT_GT(light.Evaluate(Vectors::forward).x, flat.x + 0.1f) << "the lit wall throws the lamp's red back";
    EXPECT_GT(light.Evaluate(Vectors::forward).x, light.Evaluate(Vectors::back).x);
    // The lamp's colour has no blue, so blue ahead comes from the ambient alone and red must stand
    // well above it.
    EXPECT_GT(light.Evaluate(Vectors::forward).x, 4 * light.Evaluate(Vectors::forward).z);

    const Shared<LightProbes> shaded = bake(true);
    ASSERT_EQ(shaded->Count(), 1);
    // The shade reaches from z = 0.4 to 1.2 around the lamp, and the wall's face is at 1.5, so
    // every path from lamp to wall crosses it.
    EXPECT_THAT(shaded->bakedProbes[0].Evaluate(Vectors::forward), IsNear(flat, 0.02f))
        << "a lamp in a closed shade lights no wall: its shadow rays meet the shade";

    Content::Provide("scenes/Test.probes", open->Write());
    const Ref<LightProbes> read = Content::Load<LightProbes>("scenes/Test.probes");
    ASSERT_EQ(read->Count(), 1);
    EXPECT_THAT(read->bakedProbes[0].Evaluate(Vectors::forward), IsNear(light.Evaluate(Vectors::forward), 1e-4f));
    Content::Provide("scenes/Bad.probes", "# light probes\n0 1 2 3\n");
    EXPECT_THROW(
        {
            try {
                Content::Load<LightProbes>("scenes/Bad.probes");
            } catch (const ContentError& error) {
                EXPECT_THAT(error.what(), testing::HasSubstr("scenes/Bad.probes:2: a probe is 30 numbers"));
                // Thrown on because EXPECT_THROW sees only the type; the inner catch is there to
                // check the text first.
                throw;
            }
        },
        ContentError);
}

} // namespace
} // namespace Testing
