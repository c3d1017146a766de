/*
 * Loads small levels of event components, achieves and fails named events by hand, and checks
 * which further events follow. Achieved tells the present state of an event, which a fail takes
 * back. Achievements counts log lines instead, so it can tell a second achievement from a first
 * that still stands. Each test loads its own level and then works through it in order, later
 * checks relying on the counts built up before.
 */
#include "environment/api/counters.h"
#include "platform/canvas/text.h"
#include "support/level_world.h"

namespace Testing {
namespace {

class EventLogicTest : public LevelTest {
protected:
    void Achieve(const std::string& name) { Event(name)->Achieve(); }
    void Fail(const std::string& name) { Event(name)->Fail(); }
    // Counts from the log, so failing an event does not lower the number.
    int Achievements(const std::string& name) { return Logged("Achieved event: " + name); }
};

// All, Again and SoloDone come from three components of one type, which differ in their lists and
// in whether a failed event is subtracted.
TEST_F(EventLogicTest, CombinatorsDeriveEventsFromLists) {
    LoadLevel(R"(
- name: Gates
  components:
    - AchieveCheckableEventIfAnyCheckableEventIsAchieved:
        {eventsToCheckName: [A, B], achieveEventNameOnAchievedAllEvents: Any, subtractFailEvents: true}
    - AchieveCheckableEventOnCheckMultipleCheckableEvents:
        {eventsToCheckName: [A, B], achieveEventNameOnAchievedAllEvents: All, failCheckableOnSubstract: true}
    - +AchieveCheckableEventOnCheckMultipleCheckableEvents:
        {eventsToCheckName: [A, B], achieveEventNameOnAchievedAllEvents: Again, failCheckableOnSubstract: true,
         substractFailEvents: true}
    - +AchieveCheckableEventOnCheckMultipleCheckableEvents:
        {eventsToCheckName: [Solo], achieveEventNameOnAchievedAllEvents: SoloDone, failCheckableOnSubstract: true}
    - AchieveEventOnAchieveMultipleCheckableEvents: {eventsToCheckName: [X, Y, Z], achieveEventNameOnAchievedAllEvents: Counted}
)");
    Achieve("A");
    EXPECT_TRUE(Achieved("Any"));
    EXPECT_FALSE(Achieved("All"));
    Achieve("B");
    EXPECT_TRUE(Achieved("All"));
    EXPECT_TRUE(Achieved("Again"));
    // Any needs one of its events and keeps B. All needs both and has `failCheckableOnSubstract`
    // set, so it fails along with A.
    Fail("A");
    EXPECT_TRUE(Achieved("Any")) << "B still is";
    EXPECT_FALSE(Achieved("All"));
    // The pair is complete again. Again subtracted the failed A and now counts it anew, so it is
    // achieved a second time; All did not subtract and stays failed.
    Achieve("A");
    EXPECT_FALSE(Achieved("All")) << "without substractFailEvents only once";
    EXPECT_TRUE(Achieved("Again"));
    Fail("A");
    Fail("B");
    EXPECT_FALSE(Achieved("Any")) << "none left";

    Achieve("Solo");
    EXPECT_TRUE(Achieved("SoloDone"));
    Fail("Solo");
    EXPECT_FALSE(Achieved("SoloDone")) << "a one-event list fails its result too";

    // The list names X, Y and Z, yet three achievements of X alone reach its count of three. Y and
    // Z are not touched.
    Achieve("X");
    Achieve("X");
    EXPECT_FALSE(Achieved("Counted"));
    Achieve("X");
    EXPECT_TRUE(Achieved("Counted")) << "repeats count";
}

// Knock feeds two separate counts, the counter on Knocks and the one inside Door, and the expected
// numbers follow them knock by knock. Lock reads the counter on Knocks whenever it is asked to
// check.
TEST_F(EventLogicTest, CountersCountEveryAchievementAndReactToCounts) {
    LoadLevel(R"(
- {name: Canvas, components: [Canvas], children: [{name: Score, components: [RectTransform, Text]}]}
- name: Knocks
  components:
    - CountOnAchieveCheckableEvent: {checkableEventToCheck: Knock}
    - AchieveCheckableEventOnCounterCountsToValue: {valueToCount: 2, checkableEventToAchieve: Second}
    - AchieveCheckableEventOnCounterCounts: {checkableEventToAchieve: Heard}
    - ResetCounterOnAchieveCheckableEvent: {checkableEventToCheck: Quiet}
- name: Door
  components:
    - AchieveCheckableEventOnAchieveCheckableEventCounter: {counter: 3, checkableEventToCheck: Knock, checkableEventToAchieve: Opened}
- name: Tally
  components:
    - AddCountToCounterOnAchieveCheckableEvent: {checkableEventToCheck: Coin, text: /Canvas/Score, format: 'Coins: {0}'}
- name: Lock
  components:
    - CountersCombinationChecker:
        checkerID: 7
        countersCombination: [{counter: /Knocks, countValueWanted: 3}]
    - AchieveCheckableEventOnCheckerCheck: {checkableEventToAchievePrefix: Code}
- {name: Plain, components: [Checker: {checkerID: 0}, AchieveCheckableEventOnCheckerCheck]}
)");
    const Ref<ICounter> knocks = Get<ICounter>("/Knocks");
    const Ref<::Engine::Text> score = Get<::Engine::Text>("/Canvas/Score");
    for (int i = 0; i < 2; ++i)
        Achieve("Knock");
    EXPECT_EQ(knocks->CurrentCount(), 2);
    EXPECT_EQ(Achievements("Heard"), 2);
    // Heard follows each count, while Second fires just when the count arrives at 2.
    EXPECT_EQ(Achievements("Second"), 1);
    // A check that does not pass achieves nothing, and it can be asked again later.
    Get<IChecker>("/Lock")->Check();
    EXPECT_EQ(Achievements("Code7"), 0) << "two of three";
    Achieve("Knock");
    EXPECT_EQ(Achievements("Opened"), 1);
    // The fourth knock is one past Door's target of 3, and Opened is achieved again.
    Achieve("Knock");
    EXPECT_EQ(Achievements("Opened"), 2) << "every achievement past the target";
    // The counter stands at 4 by now and 3 are wanted, so a count above the wanted one passes as
    // well.
    Get<IChecker>("/Lock")->Check();
    EXPECT_EQ(Achievements("Code7"), 1);
    // This component sets no prefix, and the checker's ID is 0, so the event is named "0".
    Get<IChecker>("/Plain")->Check();
    EXPECT_EQ(Achievements("0"), 1) << "an empty prefix names the event by the digit alone";

    Achieve("Quiet");
    EXPECT_EQ(knocks->CurrentCount(), 0);
    Achieve("Knock");
    Achieve("Knock");
    // Counts 3 and 4 of the first climb added nothing; the second achievement comes from climbing
    // from 0 to 2 again after Quiet.
    EXPECT_EQ(Achievements("Second"), 2) << "again after a reset and a new climb";

    EXPECT_EQ(score->GetText(), "") << "nothing shows before the first count";
    Achieve("Coin");
    Achieve("Coin");
    // The {0} in the format is replaced by the count.
    EXPECT_EQ(score->GetText(), "Coins: 2");
}

// Early has no `secondsToWait`, so it is due at once and is checked before the test runs any time
// of its own.
TEST_F(EventLogicTest, TheTimedAchieverCountsOnlyUnpausedPlay) {
    LoadLevel(R"(
- {name: Clock, components: [AchieveCheckableEventOnTimePlaying: {secondsToWait: 2, eventToAchieveName: Late}]}
- {name: Now, components: [AchieveCheckableEventOnTimePlaying: {eventToAchieveName: Early}]}
)");
    EXPECT_TRUE(Achieved("Early")) << "zero seconds: in the first frame";
    Time::SetScale(0);
    // Longer than the two seconds Late waits for, but the time scale is 0, so none of it counts.
    Run(3);
    EXPECT_FALSE(Achieved("Late"));
    Time::SetScale(1);
    Run(2.1f);
    EXPECT_TRUE(Achieved("Late"));
    EXPECT_EQ(Achievements("Late"), 1);
}

TEST_F(EventLogicTest, TheTimedAchieverWaitsForAnAchievedEventToFail) {
    LoadLevel(R"(
- {name: Clock, components: [AchieveCheckableEventOnTimePlaying: {secondsToWait: 1, eventToAchieveName: Late}]}
)");
    // Achieved by hand before the timer is due. The timer then passes its one second without
    // achieving the event a second time.
    Achieve("Late");
    Run(2);
    EXPECT_EQ(Achievements("Late"), 1);
    // The wait is already over, so once the event has failed, two frames are enough and no new
    // second is needed.
    Fail("Late");
    RunFrames(2);
    EXPECT_TRUE(Achieved("Late"));
    // The game must end before the event is failed; the other way round, the timer could achieve
    // it again as it just did.
    Resolve<IGameRestarter>()->EndGame();
    Fail("Late");
    RunFrames(2);
    EXPECT_FALSE(Achieved("Late")) << "the end of the game stops the count";
}

} // namespace
} // namespace Testing
