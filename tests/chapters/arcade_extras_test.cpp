/*
 * Checks what follows from the arcade's events: the advert after a death, the achieved event and
 * the tray's prize after a completed run, and the sounds. The scene comes from the shared arcade
 * fixture, with further objects appended to its text. The first test raises the death event by
 * hand and needs no run; the other two play one from the menu.
 */
#include "arcade_world.h"

#include "environment/counters/counters.h"

namespace Testing {
namespace {

class ArcadeExtrasTest : public ArcadeTest {
protected:
    void LoadWithExtras() {
        LoadArcade(2, 4, "", R"(
- name: Ads
  components:
    - ArcadeAdsBehaviour: {arcadeGameManager: /Arcade/Manager}
    - CountOnAchieveCheckableEvent: {checkableEventToCheck: ArcadeRunStarted}
)");
        ads = Get<ArcadeAdsBehaviour>("/Ads");
        adverts = Resolve<::Tolbarrows::Monetization::Ads::IAdsIVDisplayer>().As<OfferedAdverts>();
        runStarted = Resolve<ICheckableEventsProvider>()->GetCheckableEvent("ArcadeRunStarted");
    }

    /// A run that dies with that score on the display.
    void DieWith(int score) {
        // The score goes first, because the total read straight after the event has already grown
        // by it.
        Get<ScoreBehaviour>("/Arcade/Rig/Game/Score")->SetScore(score);
        manager->OnGameDeathEvent();
    }

    Ref<ArcadeAdsBehaviour> ads;
    Ref<OfferedAdverts> adverts;
    Ref<ICheckableSimpleEvent> runStarted;
};

TEST_F(ArcadeExtrasTest, AnInterstitialFollowsTheDeathThatTakesTheScoresOver200OnceTwoRunsHaveStarted) {
    LoadWithExtras();
    runStarted->Achieve();
    DieWith(150);
    EXPECT_EQ(ads->TotalScored(), 150);
    DieWith(60);
    EXPECT_EQ(ads->TotalScored(), 210) << "the counter at 1 keeps the total growing";
    runStarted->Achieve();
    // The second start brings the count to 2, so this death, with 210 + 5 = 215, meets both
    // conditions. Total and count fall back to 0 at once, while the advert waits about a second.
    DieWith(5);
    EXPECT_EQ(ads->TotalScored(), 0);
    EXPECT_EQ(Get<CountOnAchieveCheckableEvent>("/Ads")->CurrentCount(), 0);
    Run(0.9f);
    EXPECT_TRUE(adverts->shown.empty()) << "a second later";
    Run(0.2f);
    EXPECT_EQ(adverts->asked, std::vector<std::string>{"MINIGAME"});
    EXPECT_EQ(adverts->shown, std::vector<std::string>{"MINIGAME"});

    // One that cannot be shown is not forced.
    adverts->ready = false;
    runStarted->Achieve();
    runStarted->Achieve();
    DieWith(250);
    Run(1.1f);
    EXPECT_EQ(adverts->asked.size(), 2u);
    EXPECT_EQ(adverts->shown.size(), 1u);
}

TEST_F(ArcadeExtrasTest, ACompletedRunCountsNothingForTheAdvertAndAchievesItsEventAndUsesTheTrayOnce) {
    LoadWithExtras();
    StartRun();
    // The track from 2 to 4 lasts 2 s, so 2.5 s runs past its end, and 2 s survived give 20
    // points.
    Run(2.5f);
    ASSERT_EQ(manager->PlayerScore(), 20);
    EXPECT_EQ(ads->TotalScored(), 0);
    EXPECT_TRUE(Resolve<ICheckableEventsProvider>()->GetCheckableEvent("ArcadeCompleted")->Achieved());
    EXPECT_FALSE(Get<Interactable>("/Tray")->Enabled()) << "the target of 15 was beaten: the tray gave its prize";
}

TEST_F(ArcadeExtrasTest, TheRunnersAndPadsEventsPlayTheirSoundsAtTheMachine) {
    LoadArcade(2, 4, "", R"(
- name: Pad
  tag: ArcadeGame_Terrain
  position: [2.6, -0.45, 0]
  components:
    - BoxCollider2D: {size: [0.2, 0.1]}
    - GravityInversor: {gravityDirection: [0, 1]}
    - PlaySoundOnInverseGravity: {soundName: arcade_flip, pitch: 1.2, transformToSound: /Arcade}
)");
    StartRun();
    // The pad's near edge is at 2.5 and the runner's front is 0.1 ahead of its centre, so they
    // meet at 2.4, about 0.4 s into the run.
    Run(0.6f);
    manager->Interact();
    Run(1);
    ASSERT_TRUE(runner->Died()) << "fallen up, with no ceiling";
    // Counting by name leaves other sounds, such as the menu music, out of the check.
    const auto count = [&](const char* name) { return std::ranges::count(audio->played, name); };
    EXPECT_EQ(count("arcade_jump"), 1);
    EXPECT_EQ(count("arcade_flip"), 1);
    EXPECT_EQ(count("arcade_death"), 1);
}

} // namespace
} // namespace Testing
