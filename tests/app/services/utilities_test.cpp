/*
 * Checks small helpers: times and countdowns, lists and random picks, hashing, serialized
 * dictionaries, singletons, values by difficulty, layers and object copies. The first half calls
 * plain functions with fixed inputs; the rest loads short scenes and looks at the objects
 * afterwards. Tests of random results draw many times and accept a range wide enough that chance
 * hardly ever leaves it. Some steps run frames first, because destroyed objects are not gone at
 * once.
 */
#include "support/engine_test.h"

#include "app/api/process_state.h"
#include "app/api/scene_helpers.h"
#include "app/services/by_difficulty.h"
#include "app/services/cancellation.h"
#include "app/services/connectivity.h"
#include "app/services/generic_utilities.h"
#include "app/services/scene_utilities.h"
#include "app/services/singleton.h"
#include "app/services/time_utils.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"

namespace Testing {
namespace {

using namespace std::chrono;

// Takes the reading of a clock and its offset from UTC, and stores the instant as the reading
// minus the offset: 01:00 at 60 minutes is the instant 00:00 UTC.
DateTime Date(int year, unsigned month, unsigned day, int hour, int minute, int second, int offsetMinutes = 0) {
    const auto reading =
        sys_days(std::chrono::year(year) / month / day) + hours(hour) + minutes(minute) + seconds(second);
    return DateTime{reading - std::chrono::minutes(offsetMinutes), std::chrono::minutes(offsetMinutes)};
}

struct UtilitiesTest : EngineTest {};

TEST_F(UtilitiesTest, SecondsAndDatesUseTheClockReadingAsItStands) {
    EXPECT_EQ(TimeUtils::DateToSeconds(Date(1970, 1, 1, 0, 0, 0)), 0);
    EXPECT_EQ(TimeUtils::SecondsToDate(0), Date(1970, 1, 1, 0, 0, 0));
    // The instant is 0 seconds after the epoch, but the clock shows 01:00, and the reading is what
    // counts.
    EXPECT_EQ(TimeUtils::DateToSeconds(Date(1970, 1, 1, 1, 0, 0, 60)), 3600) << "a local date gives local seconds";
    // The first date is subtracted from the second: one day of 86400 seconds and one second more.
    EXPECT_EQ(TimeUtils::TimeDiffInSeconds(Date(2024, 1, 1, 0, 0, 0), Date(2024, 1, 2, 0, 0, 1)), 86401);

    const DateTime local = Date(2024, 3, 5, 8, 9, 10, 120);
    // The offset of two hours is not taken off: the text keeps 08:09:10 although the instant is
    // 06:09:10 UTC.
    EXPECT_EQ(TimeUtils::ParseDateToString(local), "2024-03-05T08:09:10Z");
    const auto parsed = TimeUtils::ParseDateTime("2024-03-05T08:09:10Z");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, Date(2024, 3, 5, 8, 9, 10));
    EXPECT_EQ(parsed->utcOffset, minutes(0));
    // Only whole seconds with a closing Z are read; a missing Z, a fraction, a bare date and a
    // numeric offset each give no value.
    for (const char* wrong :
         {"2024-03-05T08:09:10", "2024-03-05T08:09:10.5Z", "2024-03-05", "2024-03-05T08:09:10+01:00"})
        EXPECT_FALSE(TimeUtils::ParseDateTime(wrong)) << wrong;
}

TEST_F(UtilitiesTest, CountdownsShowTheTwoLargestUnits) {
    // Smaller units are cut off, not rounded: 172799 is one second short of two days and shows 1d
    // 23h. A unit that is zero is left out, and zero or negative time gives an empty text.
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, ""},          {-5, ""},       {45, "45s "},      {61, "1m 1s "},      {3600, "1h "},
        {3661, "1h 1m "}, {86400, "1d "}, {90061, "1d 1h "}, {172799, "1d 23h "},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TimeUtils::TimeLeftToString(seconds), text) << seconds;
    // Hours run past 24 instead of turning into days: 100000 is 27 * 3600 + 46 * 60 + 40.
    EXPECT_EQ(TimeUtils::TimeLeftDigitalFormat(100000), "27:46:40");
    EXPECT_EQ(TimeUtils::TimeLeftDigitalFormat(-3), "00:00:00");
    EXPECT_EQ(TimeUtils::DaysLeft(172799), "1");
    EXPECT_EQ(TimeUtils::DaysLeftInt(259200), 3);
    // 125 seconds are 2 minutes and 5 seconds, and D2 pads the seconds to two digits.
    EXPECT_EQ(TimeUtils::TimeLeftInMinutesToString(125, "{0} min {1:D2} s"), "2 min 05 s");
}

TEST_F(UtilitiesTest, NowComparesWithTheWallClock) {
    // The clock shows 22:50 at one hour ahead of UTC, so the instant is 21:50 UTC. The offset lets
    // the checks below tell a reading from an instant.
    Time::SetWallClock(Date(2024, 12, 31, 22, 50, 0, 60));
    // Seventy minutes remain by the local reading; by UTC it would be two hours and ten minutes.
    EXPECT_EQ(TimeUtils::GetTimeToEndOfTheDay(), "1h 10m ");
    // The last day of a leap year.
    EXPECT_EQ(TimeUtils::GetToday(), 366);
    const DateTime now = Time::WallClock();
    EXPECT_TRUE(TimeUtils::IsNowAfterDate(now)) << "equal to the second counts as after";
    EXPECT_FALSE(TimeUtils::IsNowAfterDate(TimeUtils::NowSeconds())) << "the seconds form is strictly after";
    EXPECT_EQ(TimeUtils::TimeLeftToString(now + TimeSpan(61)), "1m 1s ");
    // Here the instants count: from 21:00 to 21:50 UTC are 3000 seconds, more than 2990 and less
    // than 4000. Clock readings would give 6600 and pass both limits.
    EXPECT_TRUE(TimeUtils::HasPassedThisTime(Date(2024, 12, 31, 21, 0, 0), 2990));
    EXPECT_FALSE(TimeUtils::HasPassedThisTime(Date(2024, 12, 31, 21, 0, 0), 4000));
    EXPECT_EQ(TimeRequester::GetCurrentTime().utcOffset, minutes(0)) << "always UTC";
}

TEST_F(UtilitiesTest, ListsCursorsAndPredicates) {
    CircularList<int> list(List<int>{10, 20, 30});
    // The cursor stands on the last element, so Next wraps round to the first, and Previous then
    // wraps back to the last.
    list.Index = 2;
    EXPECT_EQ(list.Next(), 10);
    EXPECT_EQ(list.Previous(), 30);
    list.MoveToEnd();
    EXPECT_EQ(list.Current(), 30);
    list.Reset();
    EXPECT_EQ(list.Current(), 10);
    // A single number makes an empty list with its cursor already at 7, not a list that holds a 7.
    EXPECT_EQ(CircularList<int>(7).Index, 7) << "the number is the cursor";
    EXPECT_THROW(CircularList<int>().Current(), std::out_of_range);

    MethodReuniter<bool> reuniter;
    bool thirdCalled = false;
    reuniter.AddMethod([] { return false; });
    // An empty function may be registered; the check passes over it and goes on to the next.
    reuniter.AddMethod({});
    reuniter.AddMethod([] { return true; });
    // The assignment notes the call and also returns true, so the flag shows whether the check
    // stopped at the earlier match.
    reuniter.AddMethod([&] { return thirdCalled = true; });
    EXPECT_TRUE(reuniter.CheckAtLeastOne(true));
    EXPECT_FALSE(thirdCalled);
    EXPECT_FALSE(MethodReuniter<bool>().CheckAtLeastOne(true));

    List<int> none, one{1}, two{1, 2};
    // Nothing can move in lists this short, but they must pass through unharmed.
    ListExtensions::Shuffle(none);
    ListExtensions::Shuffle(one);
    EXPECT_EQ(one, List<int>{1});
    int moved = 0;
    for (int draw = 0; draw < 200; ++draw) {
        List<int> copy = two;
        ListExtensions::Shuffle(copy);
        // A fair shuffle swaps the pair half of the time, about 100 of 200 draws, with a standard
        // deviation near 7. The limits of 50 and 150 are thus about seven deviations away.
        moved += copy[0] == 2;
    }
    EXPECT_GT(moved, 50);
    EXPECT_LT(moved, 150);
}

TEST_F(UtilitiesTest, WeightedPicksAndTheDeviceIdentifier) {
    // When the weights add up to nothing the first index is chosen, and without weights there is
    // no index, hence -1.
    EXPECT_EQ(MathsTools::GetIndexByProb({0, 0}), 0);
    EXPECT_EQ(MathsTools::GetIndexByProb({}), -1);
    int second = 0;
    for (int draw = 0; draw < 4000; ++draw)
        second += MathsTools::GetIndexByProb({1, 3}) == 1;
    // The second weight is 3 of 4 in total, so it should win three quarters of the draws; the
    // tolerance is nearly six standard deviations.
    EXPECT_NEAR(second / 4000.0, 0.75, 0.04);

    EXPECT_EQ(Encrypting::MD5(""), "D4-1D-8C-D9-8F-00-B2-04-E9-80-09-98-EC-F8-42-7E");
    // The letter takes two bytes in UTF-8 but is replaced by one question mark, as characters are
    // counted and not bytes.
    EXPECT_EQ(Encrypting::MD5("é"), Encrypting::MD5("?")) << "a character outside ASCII counts as a question mark";
    const std::string& unique = Identifier::Unique();
    // Sixteen bytes in hexadecimal without the hyphens that MD5 puts between them.
    EXPECT_EQ(unique.size(), 32u);
    EXPECT_EQ(unique.find('-'), std::string::npos);
    EXPECT_EQ(unique, Strings::ToUpper(unique));
}

/// Holds a dictionary that designers write.
class DictionaryHolder final : public Component {
public:
    COMPONENT(DictionaryHolder, Component, FIELD(dictionary));
    SerializedDictionary<std::string, int> dictionary;
};

TEST_F(UtilitiesTest, ADictionaryIsWrittenAsTwoListsMatchedByPosition) {
    // Matched by position, the lists give a: 1, b: 2 and a: 3, while the fourth key finds no
    // value.
    Load("- {name: Holder, components: [{DictionaryHolder: {dictionary: {keyData: [a, b, a, c], valueData: [1, 2, "
         "3]}}}]}");
    SerializedDictionary<std::string, int>& dictionary = Get<DictionaryHolder>("/Holder")->dictionary;
    EXPECT_EQ(dictionary.size(), 2u);
    EXPECT_EQ(dictionary.at("a"), 3) << "a repeated key keeps its last value";
    EXPECT_FALSE(dictionary.contains("c")) << "a key without a value is dropped";
    dictionary["d"] = 4;
    // Rebuilds both lists from the entries, so the repeated a and the dropped c do not come back.
    dictionary.OnBeforeSerialize();
    EXPECT_EQ(dictionary.keyData, (List<std::string>{"a", "b", "d"}));
    EXPECT_EQ(dictionary.valueData, (List<int>{3, 2, 4}));
}

TEST_F(UtilitiesTest, ASingletonIsFoundOrMadeAndSurvivesLoads) {
    Load(R"(
- {name: First, components: [LocalConfigManager]}
- {name: Second, components: [LocalConfigManager]}
- {name: Kept, components: [DontDestroyOnLoadBehaviour]}
- {name: Left}
)");
    const Ref<LocalConfigManager> first = Get<LocalConfigManager>("/First");
    // The second object destroys itself once frames run, so it has to be looked for afterwards.
    RunFrames();
    EXPECT_FALSE(Scenes::FindObject("/Second")) << "the second one destroys its own object";
    EXPECT_EQ(LocalConfigManager::Instance(), first);
    // Loading another scene removes the ordinary objects of the current one, which Left shows.
    Content::Provide("scenes/Next.yaml", "- {name: Other}");
    Await(Scenes::Load("Next"));
    EXPECT_TRUE(Scenes::FindObject("/Other"));
    EXPECT_TRUE(first) << "it survives a load";
    EXPECT_TRUE(Scenes::FindObject("/Kept")) << "and so does an object marked to";
    EXPECT_FALSE(Scenes::FindObject("/Left"));

    // No object carries this component, so asking for the instance makes one, named after its
    // type.
    const Ref<CloudConfigManager> made = CloudConfigManager::Instance();
    EXPECT_EQ(made->Owner().Name(), "Tolbarrows.Utils.CloudConfigManager (Singleton)");
    EXPECT_EQ(CloudConfigManager::Instance(), made);
    CloudConfigManager::DestroyInstance();
    LocalConfigManager::DestroyInstance();
    RunFrames();
    // The handle does not keep the destroyed object alive and now tests as empty.
    EXPECT_FALSE(made);
    const Ref<CloudConfigManager> again = CloudConfigManager::Instance();
    EXPECT_TRUE(again);
    EXPECT_NE(again, made);
    // The object would outlive later scene loads, so it is destroyed by hand.
    CloudConfigManager::DestroyInstance();
}

/// Binds the settings that keep the difficulty in memory.
class DifficultyInstaller final : public Installer {
public:
    COMPONENT(DifficultyInstaller, Installer, FIELD(settings));
    Ref<SceneObject> settings;
    void InstallBindings(Container& container) override { container.Bind<ISettings>().FromTemplate(settings); }
};

TEST_F(UtilitiesTest, AValueByDifficultyIsTheFirstRowOfTheDifficultyBeingPlayed) {
    Content::Provide("templates/test/settings.yaml", "components: [BasicSettings]");
    Load(R"(
- {name: Installers, components: [{DifficultyInstaller: {settings: template:test/settings}}]}
- name: Values
  components:
    - ByDifficultyIntProvider: {valuesByDifficulty: [{DifficultyMode: Easy, Value: 5}, {DifficultyMode: Easy, Value: 7}]}
    - ByDifficultyFloatProvider: {valuesByDifficulty: [{DifficultyMode: Hard, Value: 0.5}]}
)");
    const Ref<ISettings> settings = Resolve<ISettings>();
    // Asked for by the base template, which finds the concrete int or float component of the same
    // object.
    const auto ints = Get<ByDifficultyDataProvider<int>>("/Values");
    const auto floats = Get<ByDifficultyDataProvider<float>>("/Values");
    settings->SetDifficultyMode(DifficultyMode::Easy);
    // Both rows are for Easy; the first gives 5 and the 7 is never reached.
    EXPECT_EQ(ints->GetData(), 5);
    EXPECT_EQ(floats->GetData(), 0) << "no row for the difficulty";
    settings->SetDifficultyMode(DifficultyMode::Hard);
    EXPECT_EQ(ints->GetData(), 0);
    EXPECT_EQ(floats->GetData(), 0.5f);
}

TEST_F(UtilitiesTest, ALayerChangeSparesTheInterfaceLayerWithItsSubtree) {
    // Glyph lies under the HUD object but is itself on Items, so it shows that the change stops at
    // Icon and does not look at what is below.
    Load(R"(
- name: Hand
  children:
    - name: Icon
      layer: HUD
      children: [{name: Glyph, layer: Items}]
    - name: Model
      children: [{name: Finger}]
)");
    LayerUtils::ChangeLayers(At("/Hand"), "Player");
    for (const char* path : {"/Hand", "/Hand/Model", "/Hand/Model/Finger"})
        EXPECT_EQ(At(path)->GetLayer().Name(), "Player") << path;
    EXPECT_EQ(At("/Hand/Icon")->GetLayer().Name(), "HUD");
    EXPECT_EQ(At("/Hand/Icon/Glyph")->GetLayer().Name(), "Items");
}

/// Binds the factory that the copier needs.
class FactoryInstaller final : public Installer {
public:
    COMPONENT(FactoryInstaller, Installer);
    void InstallBindings(Container& container) override { container.Bind<ITolbarrowsFactory>().To<FactoryDI>(); }
};

/// Counts the copies of the copier beside it.
class CountCopies final : public OnCopied {
public:
    COMPONENT(CountCopies, OnCopied);
    int copies = 0;
    // Called by the copier on the same object, so the count tells how often a copy was announced.
    void DoOnCopied() override { ++copies; }
};

TEST_F(UtilitiesTest, ACopyIsThrownOnlyWithAForceAndDestroyedOnlyWithALifetime) {
    // The original's body is kinematic, to show whether a copy's body was changed. Still sets
    // neither a force nor a lifetime, while Thrower sets both, with a lifetime of 0.
    Load(R"(
- {name: Installers, components: [FactoryInstaller]}
- name: Original
  position: [1, 2, 3]
  components: [{Rigidbody: {isKinematic: true}}, {MeshRenderer: {mesh: models/crate.glb#crate}}]
- name: Still
  components: [{CopyMaker: {objectToCopy: /Original}}, CountCopies, {HideMeshesOnCopied: {meshFilters: [/Original]}}]
- name: Thrower
  components: [{CopyMaker: {objectToCopy: /Original, addForce: [0, 5, 0], destroyCopyOnSeconds: 0, freezeRotation: true}}]
)");
    const Ref<SceneObject> still = Get<ICopyMaker>("/Still")->MakeCopy();
    EXPECT_EQ(Get<CountCopies>("/Still")->copies, 1) << "a copy without a force is announced too";
    EXPECT_FALSE(Get<MeshRenderer>("/Original")->GetMesh()) << "the original's mesh is no longer drawn";
    // The copy keeps its mesh, so hiding the original's does not reach it.
    EXPECT_TRUE(still->Require<MeshRenderer>()->GetMesh()) << "the copy's is";
    EXPECT_TRUE(still->Require<Rigidbody>()->IsKinematic()) << "without a force the body is left alone";

    const Ref<SceneObject> thrown = Get<ICopyMaker>("/Thrower")->MakeCopy();
    const Ref<Rigidbody> body = thrown->Require<Rigidbody>();
    // A kinematic body ignores forces, so it must become dynamic before it can be thrown.
    EXPECT_FALSE(body->IsKinematic()) << "the template's own body is used and made dynamic";
    EXPECT_TRUE(body->FreezeRotation());
    // The copy already had a body, so no second one was added.
    EXPECT_EQ(thrown->FindAll<Rigidbody>().Count(), 1);
    // Until a frame has run the copy still exists, which is why its body could be examined above.
    RunFrames();
    EXPECT_FALSE(thrown) << "a lifetime of 0 ends at the end of the frame";
    RunFrames(10);
    EXPECT_TRUE(still) << "-1 keeps the copy";
}

} // namespace
} // namespace Testing
