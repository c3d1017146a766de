/*
 * Runs a metal detector and pickups that fly to the player in small item levels and judges them by
 * outward signs: needle angle, sound calls, noises and an achieved event. Each level has an
 * installer that puts PlacedAudio in place of the audio provider, and the tests read that recorder
 * back from the container. A loader must run before the other helpers, since they use objects of
 * the loaded level. The detector tests then pitch the view and read the needle, while the pickup
 * tests spawn a tally and wait for the event count.
 */
#include "app/null_services.h"
#include "interaction/items/collectables.h"
#include "interaction/support/items_world.h"
#include "platform/physics/collider.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;
using namespace Tolbarrows::Game::Interaction::Collectables;

/// The sounds as "play NAME" and "stop NAME", with where each 3D one played.
class PlacedAudio final : public Service, public NullAudioProvider {
public:
    std::vector<std::string> calls;
    // Filled by 3D sounds alone, while calls also takes plain plays and stops, so the two indices
    // agree only until the first call that is not a 3D play.
    std::vector<Vector3> where;

    Shared<IAudioResult> PlaySound(std::string name) override {
        calls.push_back("play " + name);
        return nullptr;
    }
    void StopSound(std::string name) override { calls.push_back("stop " + name); }
    Shared<IAudioResult> Play3DSoundAtTransform(std::string name, Ref<Transform> transform) override {
        calls.push_back("play " + name);
        where.push_back(transform->Position());
        return nullptr;
    }
};

/// After the items' bindings: sounds with their places.
class PlacedAudioBindings final : public Installer {
public:
    COMPONENT(PlacedAudioBindings, Installer);
    void InstallBindings(Container& container) override { container.Rebind<IAudioProvider>().To<PlacedAudio>(); }
};

class DetectorTest : public ItemsTest {
protected:
    /// The detector on the table at the right, with its reach; a dig spot 2.5 m ahead on the ground.
    void LoadDetector(float reach) {
        LoadLevel(Format(R"(
- name: Sounds
  components: [PlacedAudioBindings]
- name: Table
  position: [0.5, 0.4, 0.3]
  components: [BoxCollider: {{size: [0.3, 0.8, 0.8]}}]
- name: Detector
  layer: Items
  position: [0.5, 0.85, 0.3]
  components:
    - Rigidbody: {{isKinematic: true}}
    - BoxCollider: {{size: 0.1}}
    - Selectable: {{itemName: item_detector}}
    - Interactable
    - Grabbable: {{itemAsset: {{type: ItemDataAsset, itemName: Detector}}}}
    - MetalDetector: {{detectMetalsPosition: Head, detectMaxDistance: {0}, detectorBar: Needle}}
  children: [{{name: GrabTransform}}, {{name: Head, position: [0, -0.6, 0.3]}}, {{name: Needle, rotation: [10, 0, 5]}}]
- name: Spot
  template: interaction/dig_spot
  position: [0, 0, 2.5]
)",
                         reach));
        detector = At("/Detector");
        Resolve<IItemsInteractorPreview>()->Begin();
        LookAt("/Detector");
        Use();
        // Carrying alone is not enough: the wait also lasts until the interactor has finished
        // grabbing, at most 2 s. A failed ASSERT leaves just this helper, and the calling test
        // runs on.
        ASSERT_TRUE(RunUntil([&] { return grabber->CarryingItem() && !interactor->Grabbing(); }, 2));
    }
    /// Turns the view to that pitch, positive downwards, and lets the detector search.
    void Pitch(float degrees) {
        player->PlayerCamera()->CameraMovement()->SetDesiredRotation(0, degrees);
        player->PlayerCamera()->CameraMovement()->ForceRotation();
        Run(0.3f);
    }
    /// From -180 to 180.
    float Needle() {
        // An angle reported as 270 becomes 270 - 360 = -90, the value the tests use for a needle
        // at rest; 180 stays 180.
        const float y = detector->FindChild("Needle")->LocalEulerAngles().y;
        return y > 180 ? y - 360 : y;
    }
    Ref<SceneObject> detector;

    bool Sounding() {
        const std::vector<std::string>& calls = Resolve<IAudioProvider>().As<PlacedAudio>()->calls;
        // Walks back from the newest call to the last one about the detecting sound, so other
        // sounds in between do not matter. A "play" there gives true, a "stop" gives false, and so
        // does a list without either.
        const auto last = std::ranges::find_if(calls.rbegin(), calls.rend(), [](const std::string& call) {
            return call.ends_with("MetalDetectorDetecting");
        });
        return last != calls.rend() && last->starts_with("play");
    }
};

TEST_F(DetectorTest, TheNeedleSwingsTowardsTheSpotUnderfootAndTheDetectorSoundsWithinThreeMetres) {
    LoadDetector(5);
    Pitch(60);
    const float distance = glm::distance(detector->FindChild("Head")->Position(), At("/Spot")->Position());
    ASSERT_LT(distance, 3);
    // The needle sweeps 180 degrees over the reach: at a distance of 0 it points to 90, at 2.5 of
    // 5 m to (1 - 0.5) * 180 - 90 = 0, and at the full 5 m to -90, which is also its rest.
    EXPECT_NEAR(Needle(), (1 - distance / 5) * 180 - 90, 1);
    EXPECT_NEAR(detector->FindChild("Needle")->LocalEulerAngles().x, 10, 0.01f) << "only the needle's own axis turns";
    EXPECT_TRUE(Sounding());
    EXPECT_EQ(std::ranges::count(Resolve<IAudioProvider>().As<PlacedAudio>()->calls, "play MetalDetectorDetecting"), 1)
        << "started once";

    Get<IInteractable>("/Spot")->SetEnabled(false);
    Run(0.3f);
    EXPECT_NEAR(Needle(), -90, 0.01f) << "a spot that cannot be used is not sensed";
    EXPECT_FALSE(Sounding());
    Get<IInteractable>("/Spot")->SetEnabled(true);
    Run(0.3f);
    EXPECT_TRUE(Sounding());

    Pitch(-60);
    const float above = glm::distance(detector->FindChild("Head")->Position(), At("/Spot")->Position());
    EXPECT_NEAR(Needle(), (1 - above / 5) * 180 - 90, 1) << "looking up passes the tilt test too";
    EXPECT_EQ(Sounding(), above < 3);

    Await(grabber->DropItem());
    Run(0.3f);
    EXPECT_FALSE(Sounding()) << "a dropped detector is silent";
    const float rest = Needle();
    // Puts the spot right at the head, where a detector still searching would swing to (1 - 0) *
    // 180 - 90 = 90. The exact comparison below holds only when nothing turns the needle any more.
    At("/Spot")->SetPosition(detector->FindChild("Head")->Position());
    Run(0.3f);
    EXPECT_EQ(Needle(), rest) << "and searches no more";
}

struct RestCase {
    float reach;
    float pitch;
    bool sounds;

    friend void PrintTo(const RestCase& rest, std::ostream* out) {
        *out << "reach " << rest.reach << ", pitch " << rest.pitch;
    }
};

class DetectorRestTest : public DetectorTest, public testing::WithParamInterface<RestCase> {};

// A reach of 0 has nothing to scale the needle by; under 3 m of reach the detector sounds whenever it looks down,
// marked objects in range or not; looking ahead, it neither sounds nor swings.
TEST_P(DetectorRestTest, TheNeedleRestsOutOfReachAndAtReachZero) {
    LoadDetector(GetParam().reach);
    Pitch(GetParam().pitch);
    // A division by a reach of 0 could put NaN into the rotation. The w component shows that
    // directly, apart from a needle that merely has a wrong angle.
    EXPECT_FALSE(std::isnan(detector->FindChild("Needle")->LocalRotation().w));
    EXPECT_NEAR(Needle(), -90, 0.01f);
    EXPECT_EQ(Sounding(), GetParam().sounds);
}

// With a reach of 5 the test above sees the needle swing at a pitch of 60, so the third case
// differs from it by its pitch of 30 alone.
INSTANTIATE_TEST_SUITE_P(Reaches, DetectorRestTest,
                         testing::Values(RestCase{0, 60, true}, RestCase{2, 60, true}, RestCase{5, 30, false}));

/// A pool of tallies that fly to the player, each achieving "TallyFound" with a chime and a weak noise.
class PickupsTest : public ItemsTest {
protected:
    void LoadPickups(bool recycle = true) {
        LoadLevel(Format(R"(
- name: Sounds
  components: [PlacedAudioBindings]
- name: Collectables
  components: [{{GameModuleCollectables: {{collectablesFactory: /Collectables, poolService: /Pools}}}}, {{CollectablesFactory: {{provider: /Collectables}}}}, {{CollectablesProvider: {{collectables: [/Tally]}}}}]
- name: Pools
  position: [20, 0, 20]
  components: [PoolService]
  children:
    - {{name: Tallies, components: [{{Pool: {{poolName: Tally, spawner: .}}}}, CollectablesPoolSpawner]}}
- name: Tally
  template: interaction/pickup
  with: {{recycle: {0}}}
  active: false
)",
                         recycle));
        factory = Resolve<ICollectablesFactory>();
        Resolve<ICheckableEventsProvider>()->GetCheckableEvent("TallyFound")->OnAchieve.Subscribe(&listener, [this] {
            ++found;
        });
    }
    // The amount goes into the single collectable rather than multiplying it: 3 still yields one
    // object whose Amount() is 3. The horseshoe is asked for every time although the provider
    // lists only the tally, so a second object would show that an unknown name got through.
    Ref<Collectable> Spawn(Vector3 position, int amount = 1) {
        const List<Ref<Collectable>> spawned =
            factory->Populate({{"Tally", amount, position, {}}, {"Horseshoe", 1, position, {}}});
        EXPECT_EQ(spawned.Count(), 1) << "a name without a template is left out";
        return spawned.Empty() ? nullptr : spawned[0];
    }
    PlacedAudio& Audio() { return *Resolve<IAudioProvider>().As<PlacedAudio>(); }

    Ref<ICollectablesFactory> factory;
    int found = 0;
};

TEST_F(PickupsTest, ATallyFliesToThePlayerAtItsOwnHeightAndChimesWhereItWasTakenBeforeGoingBackToItsPool) {
    LoadPickups();
    EXPECT_EQ(factory->GetCollectable("Tally"), At("/Tally"));
    EXPECT_FALSE(factory->GetCollectable("tally")) << "names are compared exactly";
    const Ref<Collectable> tally = Spawn({0.6f, 1.0f, 1.2f}, 3);
    ASSERT_TRUE(tally);
    EXPECT_EQ(tally->Amount(), 3);
    EXPECT_THAT(tally->Owner().Position(), IsNear(Vector3(0.6f, 1.0f, 1.2f), 1e-4f));

    std::vector<float> heights;
    tally->Owner().SetPosition({0.2f, 1, 0.3f});
    // Heights are sampled on each poll while the tally is active; once it is back in the pool its
    // position no longer belongs to the flight.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (tally->Owner().ActiveSelf())
                heights.push_back(tally->Owner().Position().y);
            return found == 1;
        },
        2));
    for (const float height : heights)
        EXPECT_NEAR(height, 1.0f, 1e-4f);
    const Vector3 feet = At("/Player")->Position();
    ASSERT_EQ(Audio().calls, (std::vector<std::string>{"play GrabItemDefault", "play KeyJingle"}));
    EXPECT_THAT(Audio().where[1], IsNear(Vector3(feet.x, 1.0f, feet.z), 0.05f)) << "the chime is where it was taken";
    ASSERT_EQ(Noises().size(), 1u);
    EXPECT_EQ(Noises()[0].intensity, NoiseIntensity::Weak);
    EXPECT_THAT(Noises()[0].position, IsNear(Audio().where[1], 1e-4f)) << "so is the noise enemies hear";
    EXPECT_FALSE(tally->Owner().ActiveSelf()) << "back in its pool";
    EXPECT_EQ(tally->Owner().Parent(), At("/Pools/Tallies"));

    // Handed out again, it can be taken again.
    EXPECT_EQ(Spawn({0.2f, 1, 0.3f}), tally);
    EXPECT_TRUE(RunUntil([&] { return found == 2; }, 2)) << "its collider is on again";
}

TEST_F(PickupsTest, ATallyRefusedInFlightIsTakenOnceThePlayerCanMoveAgain) {
    LoadPickups(false);
    const Ref<Collectable> tally = Spawn({0.2f, 1, 0.3f});
    // The first sound marks the start of the flight. Movement is taken away only after it, so the
    // refusal falls on the arrival and not on the start.
    ASSERT_TRUE(RunUntil([&] { return !Audio().calls.empty(); }, 1)) << "the flight began";
    player->SetCanMove(false);
    Run(1);
    EXPECT_EQ(found, 0);
    EXPECT_TRUE(tally->Owner().Require<Collider>()->IsEnabled()) << "it can be walked into again";

    Run(1);
    EXPECT_EQ(found, 0) << "not while the player cannot move";
    player->SetCanMove(true);
    // Nothing has moved the player since the refusal, so the tally has to be taken through lasting
    // contact and not through a new entry into its collider.
    ASSERT_TRUE(RunUntil([&] { return found == 1; }, 2)) << "the player still stands in it";
    EXPECT_TRUE(tally->Owner().ActiveSelf()) << "not recycled";
    // The tally is still active under the standing player, so this further second would reveal a
    // repeated achievement.
    Run(1);
    EXPECT_EQ(found, 1) << "taken once";
}

} // namespace
} // namespace Testing
