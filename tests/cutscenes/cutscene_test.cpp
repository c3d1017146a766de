/*
 * Checks the timing of a cutscene without the manager: skipping, fading out, game time against
 * unscaled time, and the blocked skip. Each cutscene sits on one object with the director of a 12
 * s sequence. LoadCutscenes builds those objects from lists of fields, and Take chooses the pair
 * that a test works on. The tests then read the time, the time left and the state of the play's
 * task.
 */
#include "../ui/ui_test.h"

#include "cutscenes/cutscene.h"

#include "platform/animation/sequence.h"

namespace Testing {
namespace {

using ::Tolbarrows::Game::Cutscenes::Cutscene;

/// Cutscenes of 12 s on their own, played without the manager, one for each list of fields: /S0, /S1 and so on.
class CutsceneTest : public UiTest {
protected:
    // Each list of fields is pasted straight after the cutscene's name, so one that is not empty
    // has to begin with a comma. The list ", canSkip: true" as the first entry gives
    // {cutsceneAnimation: ., cutSceneName: S0, canSkip: true}, where the dot points at the
    // director on the same object. Ends with the first pair taken.
    void LoadCutscenes(std::initializer_list<std::string> fieldLists) {
        Content::Provide("data/test_twelve.yaml", "type: Sequence\nduration: 12\n");
        std::string roots;
        int index = 0;
        for (const std::string& fields : fieldLists)
            roots += Format("- name: S{0}\n  components:\n    - {{SequenceDirector: {{sequence: data/test_twelve}}}}\n"
                            "    - {{Cutscene: {{cutsceneAnimation: ., cutSceneName: S{0}{1}}}}}\n",
                            index++, fields);
        LoadUi("", roots);
        Take(0);
    }
    void LoadCutscene(const std::string& fields) { LoadCutscenes({fields}); }
    // Sets both references from the same object; changing one alone would have a test move one
    // sequence and measure another.
    void Take(int index) {
        cutscene = Get<Cutscene>("/S" + std::to_string(index));
        director = Get<SequenceDirector>("/S" + std::to_string(index));
    }

    Ref<Cutscene> cutscene;
    Ref<SequenceDirector> director;
};

TEST_F(CutsceneTest, ASkipJumpsCloseToTheEndOrCountsTheTailFromWhereItCame) {
    // The time after the skip, where -1 is where it was, and what is left then.
    struct Case {
        const char* fields;
        float skipAt;
        float timeAfterSkip;
        float leftAfterSkip;
    };
    // From 9 s a skip goes to 12 - 0.5 = 11.5 s. At 11.8 s that point is already past, so the time
    // stays and 0.2 s are left. Without skipToEnd the time stays as well and the tail counts from
    // there: 0.5 s from 10 s, or the given 2 s from 4 s.
    const Case cases[] = {
        {"", 9, 11.5f, 0.5f},
        {"", 11.8f, -1, -1},
        {", skipToEnd: false", 10, -1, 0.5f},
        {", skipToEnd: false, cutsceneDurationSinceSkip: 2", 4, -1, 2},
    };
    LoadCutscenes({cases[0].fields, cases[1].fields, cases[2].fields, cases[3].fields});
    int skips = 0;
    for (int index = 0; index < 4; ++index) {
        const Case& test = cases[index];
        SCOPED_TRACE(std::string(test.fields) + " at " + std::to_string(test.skipAt));
        Take(index);
        const Task<> play = cutscene->Play(0, {});
        // Moves the sequence directly, so that no case has to run for seconds before its skip.
        director->SetTime(test.skipAt);
        const float at = cutscene->CurrentTime();
        cutscene->Skip();
        EXPECT_TRUE(cutscene->Skipped());
        EXPECT_NEAR(cutscene->CurrentTime(), test.timeAfterSkip < 0 ? at : test.timeAfterSkip, 1e-4f);
        // Where the case gives -1, the skip changed nothing and the time left is still 12 minus
        // the time before it.
        EXPECT_NEAR(cutscene->LeftTime(), test.leftAfterSkip < 0 ? 12 - at : test.leftAfterSkip, 1e-4f);
        // One frame is enough for the play to complete; it does not wait for the tail, which may
        // be 2 s long.
        RunFrames();
        EXPECT_TRUE(play.IsCompleted());
        // Subscribed after the first skip, so the count sees the late one alone.
        cutscene->OnCutsceneSkip.Subscribe(&listener, [&] { ++skips; });
        cutscene->Skip();
        EXPECT_EQ(skips, 0) << "a skip after the play does nothing";
        cutscene->OnCutsceneSkip.UnsubscribeAll(&listener);

        const Task<> again = cutscene->Play(0, {});
        EXPECT_FALSE(cutscene->Skipped()) << "a new play starts unskipped";
        cutscene->Skip();
    }
}

TEST_F(CutsceneTest, AFadeOutLongerThanTheSequenceEndsThePlayInTheFrameItBegins) {
    LoadCutscene("");
    int begun = 0;
    cutscene->OnCutsceneBegin.Subscribe(&listener, [&] { ++begun; });
    const Task<> play = cutscene->Play(12, {});
    // No frame has run since Play, so the task was complete when it was returned, with the begin
    // already raised.
    EXPECT_TRUE(play.IsCompleted());
    EXPECT_EQ(begun, 1);
    EXPECT_TRUE(cutscene->IsPlaying()) << "the rest plays on for the caller to fade";

    // Starts over while the first play's sequence still runs. It takes the full 12 s from here:
    // open at 11.9 s, complete at 12.1 s.
    const Task<> whole = cutscene->Play(0, {});
    Run(11.9f);
    EXPECT_FALSE(whole.IsCompleted());
    Run(0.2f);
    EXPECT_TRUE(whole.IsCompleted()) << "a held sequence ends the play when nothing is left";
    // Neither play may leave a listener behind on the skip event.
    EXPECT_FALSE(cutscene->OnCutsceneSkip.ListenerCount());
}

TEST_F(CutsceneTest, OnGameTimeThePausedGameHoldsTheSequenceAndOtherwiseItRunsOn) {
    LoadCutscenes({", useGameTime: true", ""});
    for (const bool gameTime : {true, false}) {
        SCOPED_TRACE(gameTime ? "game time" : "unscaled time");
        Take(gameTime ? 0 : 1);
        // Paused before the play begins, so the sequence on game time does not move at all until
        // the game goes on.
        Await(Pause().PauseGame(false, {}));
        // A fade of 11 s leaves 12 - 11 = 1 s until the play completes, less than either run of
        // 1.5 s.
        const Task<> play = cutscene->Play(11, {});
        Run(1.5f);
        EXPECT_EQ(play.IsCompleted(), !gameTime);
        // On game time all 12 s are left; on unscaled time 12 - 1.5 = 10.5 s are, as the sequence
        // runs on after the play has completed.
        EXPECT_NEAR(cutscene->LeftTime(), gameTime ? 12 : 10.5f, 0.05f);
        Pause().UnpauseGame(true);
        Run(1.5f);
        EXPECT_TRUE(play.IsCompleted());
    }
}

TEST_F(CutsceneTest, ABlockedSkipHidesTheButtonAndNoConditionMeansNoAlternative) {
    LoadCutscene(", canSkip: true");
    EXPECT_TRUE(cutscene->CanSkip());
    // The block overrides canSkip without changing it, so lifting it brings the skip back.
    cutscene->SetBlockSkip(true);
    EXPECT_FALSE(cutscene->CanSkip());
    cutscene->SetBlockSkip(false);
    EXPECT_TRUE(cutscene->CanSkip());
    // Completes at once with false, so a caller can go straight on with the cutscene itself.
    const Task<bool> alternative = cutscene->PlayAlternativeCutscene(false, true, {});
    ASSERT_TRUE(alternative.IsCompleted());
    EXPECT_FALSE(alternative.Result());
    // Nothing has been played here, so the call must leave the time at 0.
    cutscene->SetTime(5);
    EXPECT_EQ(cutscene->CurrentTime(), 0) << "a sequence that does not play is not moved";
}

} // namespace
} // namespace Testing
