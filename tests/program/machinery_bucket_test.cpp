// The bucket for the boiler and the coal hopper, played on the shipped level by the keys a player presses: the bucket
// found where the game put it, filled at the butt and refused at the boiler's feed, then filled at the sink and poured
// in; the hopper's three lumps of coal, and one thrown.

#include "session_world.h"
#include "support/engine_test.h"

#include "environment/api/noise.h"
#include "environment/noise/noise_manager.h"
#include "interaction/api/interactable.h"
#include "interaction/api/items.h"
#include "interaction/api/selection.h"
#include "platform/physics/collider.h"
#include "platform/render/render.h"
#include "player/api/hands.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Environment::Noise::INoiseManager;
using Tolbarrows::Game::Environment::Noise::NoiseIntensity;
using Tolbarrows::Game::Interaction::IGrabbable;

class BucketAndHopperTest : public RealSessionTest {
protected:
    void SetUp() override {
        Launch();
        AnswerTheAge();
    }
    /// A game on Easy from this seed, with the Warden sent away and every noise written down.
    void Begin(unsigned seed) {
        Random::Seed(seed);
        StartGame("Easy");
        ASSERT_EQ(level, "Waterworks");
        At("/Warden")->SetActive(false);
        Resolve<INoiseManager>()->OnNoise.Subscribe(
            &listener, [this](Vector3 at, auto, NoiseIntensity intensity) { noises.push_back({at, intensity}); });
    }
    void Press(Key key) { RealSessionTest::Press(key, 3); }
    /// Aims at the target from close by and presses E.
    void UseOn(const Ref<SceneObject>& target, Vector3 at) {
        ASSERT_NO_FATAL_FAILURE(Approach(target, at, {0.6f, 0.9f, 1.2f}));
        Press(Key::E);
    }
    /// The boiler's feed, used from in front of it, where a player comes to it from the yard door.
    void UseTheFunnel() {
        const Ref<SceneObject> mouth = Object("FeedFunnel/Mouth");
        Stand({-3.2f, 0, 1.35f});
        LookAt(mouth->Find<Collider>()->WorldBounds().Center());
        ASSERT_TRUE(Aims(mouth)) << "the funnel is not aimed at";
        Press(Key::E);
    }
    void UseOn(std::string_view path) {
        const Ref<SceneObject> target = Object(path);
        ASSERT_NO_FATAL_FAILURE(UseOn(target, target->Find<Collider>()->WorldBounds().Center()));
    }
    Ref<SceneObject> Held() {
        const auto item = Player()->ItemsGrabber()->CurrentItem();
        return item ? ObjectOf(item) : nullptr;
    }
    bool Achieved(const char* event) {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(event)->Achieved();
    }
    /// The live copies of an item, by the name of their object.
    static std::vector<Ref<SceneObject>> Live(std::string_view name) {
        std::vector<Ref<SceneObject>> found;
        for (const Ref<IGrabbable>& item : Scenes::FindAll<IGrabbable>())
            if (ObjectOf(item)->Name() == name && ObjectOf(item)->ActiveInHierarchy())
                found.push_back(ObjectOf(item));
        return found;
    }
    /// With CREWMOOR_SCREENSHOTS set, what the player sees now is kept there under this name, to look at.
    static void Keep(const std::string& name) { KeepScreenshot(name); }
    /// The level the noises heard so far have raised; a Weak noise adds a tenth of the threshold, a Medium one half.
    float NoiseLevel() {
        return Resolve<INoiseManager>().As<Tolbarrows::Game::Environment::Noise::NoiseManager>()->NoiseCurrentLevel();
    }
    int Heard(NoiseIntensity intensity, Vector3 near, float within) {
        return static_cast<int>(std::ranges::count_if(noises, [&](const Noise& noise) {
            return noise.intensity == intensity && glm::distance(noise.at, near) < within;
        }));
    }

    struct Noise {
        Vector3 at;
        NoiseIntensity intensity;
    };
    std::vector<Noise> noises;
};

// The bucket lies at the place drawn for it: these seeds draw each of its three places. The butt's slurry is refused
// by the boiler and stays in the bucket, the sink's water pours the slurry away, and the boiler takes the water.
struct BucketPlace {
    unsigned seed;
    const char* place;
};
class BucketTest : public BucketAndHopperTest, public ::testing::WithParamInterface<BucketPlace> {};

TEST_P(BucketTest, TheBucketIsFoundWhereItWasPutAndOnlyCleanWaterFillsTheBoiler) {
    const auto [seed, place] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Begin(seed));
    const std::vector<Ref<SceneObject>> buckets = Live("Bucket");
    ASSERT_EQ(buckets.size(), 1u) << "one bucket in play";
    const Ref<SceneObject> bucket = buckets.front();
    for (const char* marker : {"ByTheSink", "InTheWorkshop", "ByTheButt"})
        EXPECT_EQ(Object(std::string("Bucket/") + marker)->ActiveSelf(), std::string_view(marker) != place)
            << marker << ": the seed no longer draws " << place << "; pick another";
    EXPECT_LT(glm::distance(bucket->Position(), Object(std::string("Bucket/") + place)->Position()), 0.3f)
        << "the bucket lies at " << ToString(bucket->Position());
    const Ref<SceneObject> water = bucket->FindChild("Water"), slurry = bucket->FindChild("Slurry");
    EXPECT_FALSE(water->ActiveSelf());
    EXPECT_FALSE(slurry->ActiveSelf());

    // With empty hands the sink and the funnel say what they want.
    ASSERT_NO_FATAL_FAILURE(UseOn("LinenSink"));
    EXPECT_TRUE(RunUntil([] { return Shown("You need something to carry water in."); }, 2));
    Run(3);
    ASSERT_NO_FATAL_FAILURE(UseTheFunnel());
    EXPECT_TRUE(RunUntil([] { return Shown("It takes water, poured from a bucket."); }, 2));
    Run(3);

    ASSERT_NO_FATAL_FAILURE(UseOn(bucket, bucket->Position()));
    ASSERT_TRUE(RunUntil([&] { return Held() == bucket; }, 3)) << "the bucket is in the hand";
    ASSERT_NO_FATAL_FAILURE(UseOn("WaterButt/Fill"));
    Run(0.5f);
    EXPECT_TRUE(Achieved("BucketOfSlurry"));
    EXPECT_TRUE(slurry->ActiveSelf()) << "green to the brim";
    EXPECT_FALSE(water->ActiveSelf());

    const Ref<SceneObject> lid = Object("FeedFunnel/Lid");
    const auto lidAngle = [&] { return Maths::DeltaAngle(0, lid->LocalEulerAngles().x); };
    ASSERT_NO_FATAL_FAILURE(UseTheFunnel());
    EXPECT_TRUE(RunUntil([] { return Shown("The boiler would choke on that."); }, 2));
    EXPECT_TRUE(RunUntil([&] { return lidAngle() < -70; }, 1)) << "the lid lifts";
    Keep(Format("bucket-refused-{0}", place));
    EXPECT_FALSE(Achieved("BoilerFilled"));
    EXPECT_TRUE(slurry->ActiveSelf()) << "the slurry stays in the bucket";
    Run(2);
    EXPECT_NEAR(lidAngle(), 0, 1) << "and falls shut";

    ASSERT_NO_FATAL_FAILURE(UseOn("LinenSink"));
    Run(0.5f);
    EXPECT_TRUE(Achieved("BucketOfWater"));
    EXPECT_TRUE(water->ActiveSelf()) << "the slurry poured away for clean water";
    EXPECT_FALSE(slurry->ActiveSelf());

    ASSERT_NO_FATAL_FAILURE(UseTheFunnel());
    EXPECT_TRUE(RunUntil([] { return Shown("The water runs down into the boiler."); }, 2));
    EXPECT_TRUE(Achieved("BoilerFilled"));
    EXPECT_FALSE(water->ActiveSelf()) << "poured out";
    EXPECT_EQ(Held(), bucket) << "the bucket stays in the hand";
    EXPECT_TRUE(TakeErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(Seeds, BucketTest,
                         ::testing::Values(BucketPlace{2, "InTheWorkshop"}, BucketPlace{3, "ByTheButt"},
                                           BucketPlace{1, "ByTheSink"}),
                         [](const auto& info) { return std::string(info.param.place); });

// Each use of the hopper lets a lump of coal down its chute with a Weak noise and sinks the heap; the third empties it,
// and it answers no more. A lump thrown lands well away with a Medium noise.
TEST_F(BucketAndHopperTest, TheHopperDropsThreeLumpsOfCoalAndAThrownOneKnocksWhereItLands) {
    ASSERT_NO_FATAL_FAILURE(Begin(1));
    const Ref<SceneObject> hopper = Object("CoalHopper"), heap = Object("CoalHopper/Heap");
    const Vector3 mouth = Object("CoalHopper/Chute/Mouth")->Position();
    const Vector3 aim = hopper->Position() + Vector3(0, 1.3f, 0);
    EXPECT_TRUE(Live("CoalLump").empty());
    float height = heap->LocalScale().y;
    for (int use = 1; use <= 3; ++use) {
        SCOPED_TRACE(use);
        const float quiet = NoiseLevel();
        ASSERT_NO_FATAL_FAILURE(UseOn(hopper, aim));
        EXPECT_NEAR(NoiseLevel() - quiet, 1, 0.1f) << "a Weak noise";
        Run(0.3f);
        EXPECT_EQ(Live("CoalLump").size(), static_cast<size_t>(use - 1)) << "not before half a second";
        Run(1);
        const std::vector<Ref<SceneObject>> lumps = Live("CoalLump");
        ASSERT_EQ(lumps.size(), static_cast<size_t>(use)) << "a new lump each use";
        EXPECT_TRUE(std::ranges::any_of(lumps, [&](const Ref<SceneObject>& lump) {
            return glm::distance(Maths::Flattened(lump->Position()), Maths::Flattened(mouth)) < 0.4f &&
                   lump->Position().y < 0.2f;
        })) << "fallen at the chute's mouth";
        EXPECT_LT(heap->LocalScale().y, height - 0.1f) << "the heap sinks";
        height = heap->LocalScale().y;
        Run(use == 3 ? 0.5f : 2.5f);
    }
    EXPECT_TRUE(RunUntil([] { return Shown("The hopper is empty."); }, 2));
    Keep("hopper-empty");
    EXPECT_GT(height, 0);
    Stand(hopper->Position() + Vector3(0, 0, -0.8f));
    LookAt(aim);
    const float quiet = NoiseLevel();
    Press(Key::E);
    Run(1.5f);
    EXPECT_EQ(Live("CoalLump").size(), 3u) << "no more";
    EXPECT_LE(NoiseLevel(), quiet) << "and no rattle";
    EXPECT_NEAR(heap->LocalScale().y, height, 1e-4f);

    const Ref<SceneObject> lump = Live("CoalLump").front();
    ASSERT_NO_FATAL_FAILURE(UseOn(lump, lump->Position()));
    ASSERT_TRUE(RunUntil([&] { return Held() == lump; }, 3)) << "the lump is in the hand";
    // Thrown out across the boiler room, towards its door onto the yard.
    Stand({-9.5f, 0, 7.5f});
    LookAt({-9.5f, 1.8f, 2});
    const float before = NoiseLevel();
    Press(Key::Q);
    ASSERT_TRUE(
        RunUntil([&] { return NoiseLevel() > before + 4 || Heard(NoiseIntensity::Medium, lump->Position(), 1); }, 4))
        << "it lands with a Medium knock, at " << ToString(lump->Position());
    EXPECT_GT(glm::distance(lump->Position(), Vector3(-9.5f, 0, 7.5f)), 2.5f) << "thrown, not dropped";
    EXPECT_FALSE(Held());
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace Testing
