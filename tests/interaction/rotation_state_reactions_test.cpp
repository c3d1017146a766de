/*
 * Turns a cock by interacting with it and follows its position, which runs from 0 to 3 and round
 * again, along with the event that holds only at 0. The starting position is drawn at random, so
 * the tests seed the generator before each load and restart between loads.
 */
#include "interaction/reactions/rotation_state_reactions.h"
#include "interaction/support/items_world.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;

class RotationStateTest : public ItemsTest {
protected:
    /// A cock whose count starts where asked: the start is drawn, so the seeds are tried until one draws it.
    Ref<CheckRotationStateOnInteract> LoadStartingAt(int start) {
        for (std::uint64_t seed = 1; seed < 200; ++seed) {
            // The seed has to be set before the level loads, as the start is drawn during the load
            // or the two frames after it. When no seed fits, the result is null, so callers assert
            // on it before use.
            Random::Seed(seed);
            LoadLevel(R"(
- name: Cock
  components: [Interactable, {CheckRotationStateOnInteract: {eventToAchieveOnCorrect: CockToWhistle}}]
)");
            RunFrames(2);
            if (const auto cock = Get<CheckRotationStateOnInteract>("/Cock"); cock->CurrentID() == start)
                return cock;
            Restart();
        }
        ADD_FAILURE() << "no seed starts at " << start;
        return nullptr;
    }
    void Turn() { Await(Get<Interactable>("/Cock")->Interact({})); }
};

TEST_F(RotationStateTest, TheEventHoldsOnlyAtPositionZeroAndIsAchievedAndFailedOnceAtEachPassage) {
    const auto cock = LoadStartingAt(2);
    ASSERT_TRUE(cock);
    // Both log columns are running totals. The first turn, from 2 to 3, logs no failure, because
    // the event had not been achieved yet.
    const struct {
        int position;
        bool achieved;
        int achieveLogs, failLogs;
    } turns[] = {{3, false, 0, 0}, {0, true, 1, 0},  {1, false, 1, 1},
                 {2, false, 1, 1}, {3, false, 1, 1}, {0, true, 2, 1}};
    for (const auto& [position, achieved, achieveLogs, failLogs] : turns) {
        Turn();
        SCOPED_TRACE(Format("at {0}", position));
        EXPECT_EQ(cock->CurrentID(), position);
        EXPECT_EQ(Achieved("CockToWhistle"), achieved);
        EXPECT_EQ(Logged("achieve rotation event"), achieveLogs);
        EXPECT_EQ(Logged("fail rotation event"), failLogs);
    }
}

TEST_F(RotationStateTest, FromZeroTheFirstTurnFailsTheEventOnlyIfItWasAchieved) {
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before ? "achieved before" : "not achieved");
        const auto cock = LoadStartingAt(0);
        ASSERT_TRUE(cock);
        EXPECT_FALSE(Achieved("CockToWhistle")) << "the start itself achieves nothing";
        // Achieved by hand, since starting at 0 does not do it; only then does the turn to 1 have
        // something to fail.
        if (before)
            Resolve<ICheckableEventsProvider>()->GetCheckableEvent("CockToWhistle")->Achieve();
        Turn();
        EXPECT_EQ(cock->CurrentID(), 1);
        EXPECT_FALSE(Achieved("CockToWhistle"));
        EXPECT_EQ(Logged("fail rotation event"), before ? 1 : 0);
        Restart();
    }
}

TEST_F(RotationStateTest, TheStartIsDrawnFromZeroToTwo) {
    std::set<int> starts;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Random::Seed(seed);
        LoadLevel(R"(
- name: Cock
  components: [Interactable, {CheckRotationStateOnInteract: {eventToAchieveOnCorrect: CockToWhistle}}]
)");
        RunFrames(2);
        starts.insert(Get<CheckRotationStateOnInteract>("/Cock")->CurrentID());
        Restart();
    }
    // Position 3 can be reached by turning, but is not among the starts. The seeds are fixed, so
    // the same forty draws come up on each run.
    EXPECT_EQ(starts, (std::set<int>{0, 1, 2}));
}

} // namespace
} // namespace Testing
