/*
 * Checks two ways of changing how level objects look: meshes replaced near an enabled marker, and
 * a trap whose children are switched by a skin setting. In the mesh test, activating a marker
 * picks the nearest replaceable, and the previous one goes back to its original mesh. In the trap
 * tests, ChosenSkin writes the setting while objects awake, so it is there when the skin component
 * reads it. Two small helpers load the trap and read the mesh of a renderer.
 */
#include "platform/render/renderer.h"
#include "player/support/doubles.h"
#include "support/engine_test.h"

namespace Testing {

/// The settings of the skin tests: only the bools that a test sets.
class SkinSettingsInstaller final : public Installer {
public:
    COMPONENT(SkinSettingsInstaller, Installer);
    void InstallBindings(Container& container) override { container.Bind<ISettings>().To<MemorySettings>(); }
};

/// Sets the skin setting as the player would have left it, before anything starts.
class ChosenSkin final : public Component {
public:
    COMPONENT(ChosenSkin, Component, FIELD(premium), SERVICE(settings));
    bool premium = false;
    Ref<ISettings> settings;

protected:
    // Written in Awake because the skin component reads the setting only once; a value stored
    // later would not change the trap.
    void Awake() override { settings->UpdateSettings(premium, "PremiumSkinSelected"); }
};

namespace {

// At and Load are made public here because LoadTrap is a free function that loads through the
// fixture.
class ReplaceablesTest : public EngineTest {
public:
    using EngineTest::At;
    using EngineTest::Load;

protected:
    // The object must have a MeshRenderer, but its mesh may be null, which is how a blanked bed
    // shows.
    Ref<Mesh> MeshOf(const std::string& path) { return Get<MeshRenderer>(path)->GetMesh(); }
};

// The distances decide the outcome. NearB at (8, 0, 1) is about 2.2 from BedB and 8.1 from BedA.
// Between at (5, 0, 5) is about 7.1 from all three beds. NearC at (1, 0, 9) is about 1.4 from
// BedC. The markers start inactive, so loading alone replaces nothing.
const char* const beds = R"(
- {name: Beds, components: [{ReplaceablesManager: {replaceablesObjects: [/BedA, /BedB, /BedC]}}]}
- {name: BedA, position: [0, 0, 0], components: [MeshRenderer, {MeshReplaceable: {replaceWithMesh: models/crate.glb#crate, originalMesh: models/iron_bed.glb#iron_bed}}]}
- name: BedB
  position: [10, 0, 0]
  components: [{MeshReplaceable: {replaceWithMesh: models/crate.glb#crate, originalMesh: models/iron_bed.glb#iron_bed, filter: /BedB/Frame}}]
  children: [{name: Frame, components: [MeshRenderer]}]
- {name: BedC, position: [0, 0, 10], components: [MeshRenderer, {MeshReplaceable: {replaceWithMesh: models/crate.glb#crate}}]}
- {name: NearB, position: [8, 0, 1], active: false, components: [ReplaceClosestReplaceableOnEnable]}
- {name: Between, position: [5, 0, 5], active: false, components: [ReplaceClosestReplaceableOnEnable]}
- {name: NearC, position: [1, 0, 9], active: false, components: [ReplaceClosestReplaceableOnEnable]}
)";

TEST_F(ReplaceablesTest, TheReplaceableNearestToAnEnabledMarkerShowsItsReplacementAndTheOthersTheirOwn) {
    Load(beds);
    At("/NearB")->SetActive(true);
    // The two reference meshes are read from the level once the first marker has acted: BedB shows
    // the replacement and BedA its original. The later checks compare against these.
    const Ref<Mesh> cotMesh = MeshOf("/BedB/Frame");
    const Ref<Mesh> bedMesh = MeshOf("/BedA");
    ASSERT_TRUE(cotMesh && bedMesh);
    ASSERT_NE(cotMesh, bedMesh);
    const auto shows = [&](const char* path) {
        const Ref<Mesh> mesh = MeshOf(path);
        // Null is tested first, so a blank renderer is told apart from one with an unexpected
        // mesh.
        return !mesh ? std::string("nothing") : mesh == cotMesh ? "cot" : mesh == bedMesh ? "bed" : "another";
    };
    EXPECT_EQ(shows("/BedB/Frame"), "cot") << "through the renderer it names";
    EXPECT_EQ(shows("/BedA"), "bed");

    // All three beds are equally far, so the order in replaceablesObjects decides and BedA wins.
    At("/Between")->SetActive(true);
    EXPECT_EQ(shows("/BedA"), "cot") << "of equally near ones the first listed, on its own renderer";
    EXPECT_EQ(shows("/BedB/Frame"), "bed") << "set back when a later marker is enabled";

    At("/NearC")->SetActive(true);
    EXPECT_EQ(shows("/BedC"), "cot");
    EXPECT_EQ(shows("/BedA"), "bed");
    // Switching the marker off and on enables it anew. BedA takes the replacement again and BedC
    // must be set back, but its entry names no originalMesh.
    At("/Between")->SetActive(false);
    At("/Between")->SetActive(true);
    EXPECT_EQ(shows("/BedC"), "nothing") << "restored without an original mesh, it blanks";
}

/// The trap's two looks, open and shut, each under its own parent; `premium` is the setting as the player left it.
void LoadTrap(ReplaceablesTest& test, bool premium) {
    // Braces are doubled because the text passes through Format; only {0} is filled in. The
    // children start in the premium look, so the test without the setting proves that all four are
    // switched.
    test.Load(Format(R"(
- {{name: Settings, components: [SkinSettingsInstaller]}}
- {{name: Choice, components: [ChosenSkin: {{premium: {0}}}]}}
- name: Trap
  components: [{{SetPremiumSkin: {{normalSkins: [Iron, IronShut], premiumSkins: [Brass, BrassShut]}}}}]
  children:
    - {{name: Iron, active: false}}
    - {{name: IronShut, active: false}}
    - {{name: Brass}}
    - {{name: BrassShut}}
)",
                     premium ? "true" : "false"));
}

TEST_F(ReplaceablesTest, WithoutTheSettingTheTrapShowsItsNormalLook) {
    LoadTrap(*this, false);
    EXPECT_TRUE(At("/Trap/Iron")->ActiveSelf());
    EXPECT_TRUE(At("/Trap/IronShut")->ActiveSelf());
    EXPECT_FALSE(At("/Trap/Brass")->ActiveSelf());
    EXPECT_FALSE(At("/Trap/BrassShut")->ActiveSelf());
}

TEST_F(ReplaceablesTest, WithTheSettingTheTrapShowsItsAlternativeLookAndKeepsItAfterAChange) {
    LoadTrap(*this, true);
    EXPECT_FALSE(At("/Trap/Iron")->ActiveSelf());
    EXPECT_FALSE(At("/Trap/IronShut")->ActiveSelf());
    EXPECT_TRUE(At("/Trap/Brass")->ActiveSelf());
    EXPECT_TRUE(At("/Trap/BrassShut")->ActiveSelf());
    // The frames that follow give the component time to react, so the check would catch a trap
    // that follows later changes.
    Resolve<ISettings>()->UpdateSettings(false, "PremiumSkinSelected");
    RunFrames(2);
    EXPECT_TRUE(At("/Trap/Brass")->ActiveSelf()) << "the setting is read once";
}

} // namespace
} // namespace Testing
