/*
 * Fills, drains and pours out a four-unit bucket loaded from level text, and checks both the
 * returned values and the order in which its events fire. The handlers subscribed in SetUp write
 * each event into `told`; Start brings the bucket to a known level and then clears that record, so
 * a test compares just what its own steps caused. Two scales are in play: levels run from 0 to 1
 * as a share of the bucket, units are that share times four. The last test loads faulty levels and
 * so does without the fixture.
 */
#include "environment/api/containers.h"
#include "support/level_world.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Environment;

/// A bucket of four units with its effects, a funnel that takes half a bucket of water, and a record of what the
/// bucket tells.
class ContainersTest : public LevelTest {
protected:
    // Clear and Poured both begin inactive, so seeing either one shown proves that an effect
    // switched it on. The funnel's 0.5 is a share of the bucket, which makes two units of four.
    void SetUp() override {
        LoadLevel(R"(
- {name: Water, components: [Containable: {containableName: Water}]}
- {name: Slurry, components: [Containable: {containableName: Slurry}]}
- name: Bucket
  components:
    - Container: {maxContainableUnits: 4}
    - AchieveCheckableEventOnEmptyContainer: {checkableEventName: Emptied}
    - AchieveCheckableEventOnFillContainer: {checkableEventPrefix: BucketOf}
    - ActiveObjectOnFillContainerWithContainable: {objectToActive: /Bucket/Clear, containable: /Water}
    - SetObjectActiveOnEmptyContainer: {objectToSet: /Bucket/Poured, setActive: true}
  children: [{name: Clear, active: false}, {name: Poured, active: false}]
- name: Funnel
  components:
    - ContainableGetter: {containable: /Water, amountToGet: 0.5}
    - AchieveCheckableEventOnGetContainable: {eventName: BoilerFed}
    - AchieveCheckableEventOnWrongContainable: {eventName: Refused}
)");
        bucket = Get<IContainer>("/Bucket");
        water = Get<IContainable>("/Water");
        slurry = Get<IContainable>("/Slurry");
        funnel = Get<IContainableGetter>("/Funnel");
        const Object* listener = At("/Bucket").Get();
        // The number is the level after the fill, not the amount added: a quarter poured onto a
        // half is told as "fill Water 0.75".
        bucket->OnFill.Subscribe(listener, [this](Ref<IContainable> kind, float level) {
            told.push_back(fmt::format("fill {} {}", kind->Name(), level));
        });
        // This fires on partial takes as well as on a full drain, and the number is what remains:
        // taking 0.25 from 0.5 is told as "empty 0.25".
        bucket->OnEmpty.Subscribe(listener, [this](float level) { told.push_back(fmt::format("empty {}", level)); });
        funnel->OnNotAmount.Subscribe(listener, [this] { told.push_back("not amount"); });
    }
    bool Shown(const std::string& path) { return At(path)->ActiveSelf(); }
    /// Starts from `level` of `kind`, or from an empty bucket without a kind, and forgets what that told.
    void Start(const Ref<IContainable>& kind, float level) {
        // The drain comes first so that whatever an earlier case left cannot add to the new level.
        bucket->Empty();
        // A null kind leaves the bucket drained, and `level` is then ignored.
        if (kind)
            bucket->FillContainableAmount(kind, level);
        // Cleared last, because the drain and the fill above are themselves told.
        told.clear();
    }

    Ref<IContainer> bucket;
    Ref<IContainable> water;
    Ref<IContainable> slurry;
    Ref<IContainableGetter> funnel;
    // Events in the order they fired, from the bucket and the funnel together, so one comparison
    // checks the wording, the order and that nothing extra was told.
    std::vector<std::string> told;
};

// Each row sets a starting level, pours once and compares four things: the overflow returned, the
// units held, the kind held and the events told. The whole and per-unit fills follow the table
// because they take other arguments.
TEST_F(ContainersTest, FillsAddUpToAFullBucketAndAnotherKindPoursTheOldAway) {
    struct Case {
        const char* what;
        bool startWithWater;
        float startLevel;
        bool pourWater;
        float amount;
        // The part of `amount` that did not fit, on the 0 to 1 scale: 0.5 + 0.75 is 1.25, so the
        // level stops at 1 and 0.25 comes back.
        float overflow;
        float level;
        std::vector<std::string> told;
    };
    // The first row meets a bucket that has not been filled yet, and "empty 0" is still told
    // before the fill. The same kind is added without an empty. Another kind empties the bucket
    // first, so half a bucket of slurry into a full bucket of water ends at 0.5 with no overflow.
    const std::vector<Case> cases = {
        {"into an empty bucket", false, 0, true, 1, 0, 1, {"empty 0", "fill Water 1"}},
        {"the same into a full one", true, 1, true, 1, 1, 1, {"fill Water 1"}},
        {"another kind", true, 1, false, 0.5f, 0, 0.5f, {"empty 0", "fill Slurry 0.5"}},
        {"a quarter onto a half", true, 0.5f, true, 0.25f, 0, 0.75f, {"fill Water 0.75"}},
        {"three quarters onto a half", true, 0.5f, true, 0.75f, 0.25f, 1, {"fill Water 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.startWithWater ? water : nullptr, c.startLevel);
        EXPECT_FLOAT_EQ(bucket->FillContainableAmount(c.pourWater ? water : slurry, c.amount), c.overflow);
        // Turns the level into units: 0.75 of four is 3.
        EXPECT_FLOAT_EQ(bucket->CurrentContainableUnits(), c.level * 4);
        EXPECT_EQ(bucket->CurrentContainable(), c.pourWater ? water : slurry);
        EXPECT_EQ(told, c.told);
    }

    Start(nullptr, 0);
    EXPECT_FLOAT_EQ(bucket->Fill(slurry), 0) << "a whole fill always leaves it full";
    EXPECT_FLOAT_EQ(bucket->CurrentContainableUnits(), 4);
    Start(nullptr, 0);
    // This call takes units rather than a share, so 1 becomes 1 / 4 = 0.25. The slurry from the
    // whole fill above was the last kind held, and "empty 0" is told before the water.
    EXPECT_FLOAT_EQ(bucket->FillContainableUnits(water, 1), 0);
    EXPECT_FLOAT_EQ(bucket->CurrentContainableUnits(), 1) << "one unit of four is a quarter";
    EXPECT_EQ(told, (std::vector<std::string>{"empty 0", "fill Water 0.25"}));
}

// A take either yields the whole amount asked for or returns null and changes nothing. The amounts
// are halves and quarters, which floats hold exactly, so the second take lands on 0 with no
// remainder.
TEST_F(ContainersTest, TakingExactlyTheLevelEmptiesItButKeepsTheKindForTheNextFill) {
    Start(water, 0.5f);
    EXPECT_FALSE(bucket->GetCointainableAmount(1)) << "less than asked is refused";
    // Asking for nothing is refused too, even though the bucket holds water.
    EXPECT_FALSE(bucket->GetCointainableAmount(0));
    EXPECT_TRUE(told.empty());

    EXPECT_EQ(bucket->GetCointainableAmount(0.25f), water);
    // 0.5 - 0.25 - 0.25 reaches 0, and this last take still returns the water; the kind reads as
    // null from here on.
    EXPECT_EQ(bucket->GetCointainableAmount(0.25f), water);
    EXPECT_EQ(told, (std::vector<std::string>{"empty 0.25", "empty 0"})) << "partial takes tell of a lower level";
    EXPECT_FALSE(bucket->CurrentContainable()) << "none at level 0";
    EXPECT_FALSE(bucket->GetCointainableAmount(0.25f));

    // Drops the two "empty" entries so that the next comparison sees just the fill.
    told.clear();
    // Had the bucket forgotten its kind, "empty 0" would come before this fill, as it does for a
    // bucket not yet filled.
    EXPECT_FLOAT_EQ(bucket->FillContainableAmount(water, 0.5f), 0);
    EXPECT_EQ(told, (std::vector<std::string>{"fill Water 0.5"})) << "the kept kind is added to, not poured away";
}

// Walks the funnel through four situations: nothing in the bucket, the wrong kind, enough water,
// and some water but less than its portion. An empty bucket raises "not amount", while too little
// water raises nothing at all.
TEST_F(ContainersTest, TheFunnelTakesItsKindTellsOfTheWrongOneAndOfNothing) {
    const Ref<ICheckableEventsProvider> events = Resolve<ICheckableEventsProvider>();
    Start(nullptr, 0);
    funnel->TryGetContainableFromContainer(bucket);
    EXPECT_EQ(told, (std::vector<std::string>{"not amount"}));

    Start(slurry, 1);
    funnel->TryGetContainableFromContainer(bucket);
    EXPECT_TRUE(Achieved("Refused"));
    EXPECT_FLOAT_EQ(bucket->CurrentContainableUnits(), 4) << "left untouched";
    // A refusal shows in the Refused event alone; neither a level change nor "not amount" is told.
    EXPECT_TRUE(told.empty());

    Start(water, 1);
    funnel->TryGetContainableFromContainer(bucket);
    EXPECT_TRUE(Achieved("BoilerFed"));
    EXPECT_FLOAT_EQ(bucket->CurrentContainableUnits(), 2);
    // An achieved event stays achieved, so it is failed here; otherwise the check after the second
    // take would pass on the first take's result.
    events->GetCheckableEvent("BoilerFed")->Fail();
    funnel->TryGetContainableFromContainer(bucket);
    EXPECT_TRUE(Achieved("BoilerFed")) << "the second half";
    // Failed once more so that the last check can show that a quarter bucket does not feed the
    // boiler.
    events->GetCheckableEvent("BoilerFed")->Fail();
    told.clear();
    // Two takes of 0.5 have used up the full bucket, so this third try finds it empty.
    funnel->TryGetContainableFromContainer(bucket);
    EXPECT_EQ(told, (std::vector<std::string>{"not amount"}));

    // A quarter is one unit and the portion is two, so the unit stays where it is.
    Start(water, 0.25f);
    funnel->TryGetContainableFromContainer(bucket);
    EXPECT_TRUE(told.empty()) << "too little is neither taken nor told of";
    EXPECT_FALSE(Achieved("BoilerFed"));
    EXPECT_FLOAT_EQ(bucket->CurrentContainableUnits(), 1);
}

TEST_F(ContainersTest, TheBucketsEffectsFollowItsFillsAndItsEmpties) {
    // Later counts are compared with this one, so achievements logged earlier do not matter.
    const int emptiedBefore = Logged("Achieved event: Emptied");
    bucket->Fill(water);
    EXPECT_TRUE(Achieved("BucketOfWater"));
    EXPECT_TRUE(Shown("/Bucket/Clear"));
    EXPECT_EQ(Logged("Achieved event: Emptied"), emptiedBefore + 1) << "the empty before a first fill counts too";
    EXPECT_TRUE(Shown("/Bucket/Poured"));

    // Hidden again so that the check after the half take cannot pass on the state left by the
    // first fill.
    At("/Bucket/Poured")->SetActive(false);
    bucket->Fill(slurry);
    EXPECT_TRUE(Achieved("BucketOfSlurry"));
    EXPECT_FALSE(Shown("/Bucket/Clear")) << "another kind hides the water";
    bucket->GetCointainableAmount(0.5f);
    EXPECT_TRUE(Shown("/Bucket/Poured")) << "whatever is left";
    // The three are the empty before the first fill, the water poured out for the slurry, and the
    // half take.
    EXPECT_EQ(Logged("Achieved event: Emptied"), emptiedBefore + 3);
}

// The error must name the faulty field, so that whoever wrote the level can find it. Both values
// are rejected while the level loads, before anything uses the component.
TEST_F(LevelTest, ABucketOfNoUnitsAndANegativePortionAreContentFaults) {
    const std::vector<std::pair<std::string, std::string>> faults = {
        {"Container: {maxContainableUnits: 0}", "maxContainableUnits"},
        {"ContainableGetter: {amountToGet: -1}", "amountToGet"},
    };
    for (const auto& [component, field] : faults) {
        try {
            LoadLevel("- {name: Odd, components: [{" + component + "}]}\n");
            // Reached when loading did not throw. It records the failure and lets the loop go on
            // to the other fault.
            ADD_FAILURE() << component << " was accepted";
        } catch (const ContentError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(field));
        }
    }
}

} // namespace
} // namespace Testing
