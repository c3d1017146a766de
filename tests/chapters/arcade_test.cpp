/*
 * Drives the arcade machine through whole runs and reads back its state, scores, events and scene.
 * A test loads the scene through the shared fixture, subscribes a recorder where the order or
 * number of events matters, then alternates presses with simulated time. The manager's Interact is
 * the start button in the menu and the jump during a run, so what a press does depends on the
 * state reached by then. Many waits are placed between two state changes, so altering one can move
 * a test into another state.
 */
#include "arcade_world.h"

#include "environment/counters/counters.h"
#include "platform/storage/preferences.h"

namespace Testing {
namespace {

/// What the arcade's events said, in order.
struct Heard {
    // Words are appended in the order in which the events are raised, so comparing the whole
    // vector checks order and number together.
    std::vector<std::string> said;
    // The lambdas keep a pointer to this Heard, so it must stay where it is, and no event may be
    // raised once it is gone. Call this after LoadArcade, which sets the manager and the runner.
    void Listen(Listener& owner, ArcadeGameManager& manager, ArcadeCharacterBehaviour& runner) {
        manager.OnGameStartedEvent.Subscribe(&owner, [this] { said.push_back("started"); });
        manager.OnGameDeathEvent.Subscribe(&owner, [this] { said.push_back("death"); });
        manager.OnGameCompleted.Subscribe(&owner, [this] { said.push_back("completed"); });
        manager.OnBeatHighscore.Subscribe(&owner, [this] { said.push_back("beat"); });
        runner.OnJump.Subscribe(&owner, [this] { said.push_back("jump"); });
        runner.OnBoostJump.Subscribe(&owner, [this] { said.push_back("boost"); });
    }
    int Count(const std::string& what) const { return static_cast<int>(std::ranges::count(said, what)); }
};

TEST_F(ArcadeTest, ARunGoesFromTheMenuAlongTheTrackToItsEndAndKeepsARecordThatBeatsTheTarget) {
    // A record of 10 lies below both the target of 15 and the 20 points that this track can give,
    // so one run beats both.
    LoadArcade(2, 4, ", defaultHighscore: 10");
    Heard heard;
    heard.Listen(listener, *manager, *runner);
    EXPECT_EQ(manager->State(), ArcadeMachineState::MENU);
    EXPECT_EQ(manager->Duration(), 2);
    EXPECT_EQ(manager->NeedToBeatHighscore(), 15) << "Easy's target";
    Run(1.1f);
    EXPECT_FALSE(At("/Arcade/Rig")->ActiveSelf()) << "the screen's camera rests a second after start-up";
    EXPECT_FALSE(At("/Arcade/Rig/Runner")->ActiveSelf());

    manager->Interact();
    EXPECT_EQ(manager->State(), ArcadeMachineState::PREPARING);
    EXPECT_TRUE(At("/Arcade/Rig")->ActiveSelf());
    manager->Interact();
    EXPECT_EQ(manager->State(), ArcadeMachineState::PREPARING) << "presses between the menu and the run do nothing";
    // Play begins between 2.2 s and 2.5 s after the press, so the two waits catch STARTING first
    // and PLAYING next.
    Run(2.2f);
    EXPECT_EQ(manager->State(), ArcadeMachineState::STARTING);
    EXPECT_TRUE(At("/Arcade/Rig/Game")->ActiveSelf());
    EXPECT_FALSE(At("/Arcade/Rig/Menu")->ActiveSelf());
    Run(0.3f);
    ASSERT_EQ(manager->State(), ArcadeMachineState::PLAYING);
    EXPECT_TRUE(runner->Playing());
    Run(1);
    // A unit of track a second: the score counts its tenths.
    const float along = static_cast<float>(manager->PlayerScore()) / 10;
    // Play began up to 0.3 s before the last second, hence about 1.1 units: 11 points give 1.1,
    // which puts the rig near 3.1 and the background, at half the speed, near 0.55.
    EXPECT_NEAR(along, 1.1f, 0.15f);
    EXPECT_NEAR(At("/Arcade/Rig")->LocalPosition().x, 2 + along, 0.08f);
    EXPECT_NEAR(At("/Arcade/Rig/Runner")->Position().x, 2 + along, 0.08f) << "the runner rides along";
    EXPECT_NEAR(At("/Arcade/Background")->LocalPosition().x, 0.5f * along, 0.04f) << "the moor drifts slower";
    EXPECT_EQ(Shown("/Arcade/Rig/Game/Score"), fmt::format("{:03}", manager->PlayerScore()));

    Run(1);
    EXPECT_EQ(manager->State(), ArcadeMachineState::COMPLETED);
    EXPECT_EQ(manager->PlayerScore(), 20) << "tenths of a second survived";
    Run(0.3f);
    EXPECT_EQ(Preferences::GetInt("arcade_score"), 20);
    EXPECT_EQ(manager->DefaultHighscore(), 20);
    Run(1.1f);
    EXPECT_EQ(manager->State(), ArcadeMachineState::MENU);
    // The whole list is compared, so a jump, boost or death sound in this run without jumps would
    // fail here.
    EXPECT_EQ(audio->played, (std::vector<std::string>{"arcade_game_complete", "arcade_menu_music"}));
    EXPECT_EQ(At("/Arcade/Rig")->LocalPosition().x, 2) << "back at the start";
    Run(2.1f);
    EXPECT_FALSE(At("/Arcade/Rig")->ActiveSelf());
    EXPECT_FALSE(At("/Arcade/Rig/Fade")->ActiveSelf());
    EXPECT_EQ(heard.said, (std::vector<std::string>{"started", "completed", "beat"}));
    // Still the third line, since 300 and 160 stay ahead of 20.
    EXPECT_EQ(Shown("/Arcade/Rig/Menu/Line2/Score"), "020") << "the player's line shows the new record";
}

TEST_F(ArcadeTest, ATrackWhoseEndsLieAsFarFromZeroCompletesAtOnceWithNoScore) {
    LoadArcade(-3, 3);
    // The duration comes from the ends' distances from zero, here 3 - 3 = 0, whereas a track from
    // 2 to 4 gives 2 s.
    EXPECT_EQ(manager->Duration(), 0);
    Run(1.1f);
    manager->Interact();
    // Single frames make the loop stop at the first of the two states, so even one frame of
    // PLAYING would be caught.
    while (manager->State() != ArcadeMachineState::PLAYING && manager->State() != ArcadeMachineState::COMPLETED)
        RunFrames(1);
    EXPECT_EQ(manager->State(), ArcadeMachineState::COMPLETED) << "on the very frame that it began";
    EXPECT_EQ(manager->PlayerScore(), 0);
}

TEST_F(ArcadeTest, ARecordIsKeptOnlyWhenBeatenAndTheTargetIsRewardedEvenBelowTheRecord) {
    // This must come before LoadArcade, because the manager already has the stored record once the
    // scene is loaded. With 20 stored and 20 scored, the run ties the record and still passes the
    // target of 15.
    Preferences::SetInt("arcade_score", 20);
    LoadArcade(2, 4);
    Heard heard;
    heard.Listen(listener, *manager, *runner);
    EXPECT_EQ(manager->DefaultHighscore(), 20) << "the stored record wins over the designer's";
    StartRun();
    Run(2.5f);
    EXPECT_EQ(manager->PlayerScore(), 20);
    EXPECT_EQ(manager->DefaultHighscore(), 20);
    EXPECT_EQ(heard.Count("beat"), 1) << "above the target of 15, though not above the record";
}

// One obstacle and whether it kills. The name also becomes the suffix of the test's name, so it
// must be unique and made of letters, digits or underscores.
struct Hazard {
    const char* name;
    // Appended to the scene's top-level list, hence the leading dash in each text.
    const char* yaml;
    bool dies;
};

class ArcadeHazardTest : public ArcadeTest, public testing::WithParamInterface<Hazard> {};

TEST_P(ArcadeHazardTest, TrapsFallsAndWallsAheadKillTheRunnerButAPadsWallDoesNotAndDeathsCostNoLife) {
    const Hazard& hazard = GetParam();
    // With its end at 12 the track lasts 10 s, so no run can complete during the second that is
    // checked.
    LoadArcade(2, 12, "", hazard.yaml);
    // The gap is made by cutting the ground at 2.4, as its scene entry is an empty object. The
    // runner is 0.2 wide, so nothing is left below it once its centre passes 2.5. The name is
    // turned into a string because two char pointers would be compared by address.
    if (std::string(hazard.name) == "Gap")
        Get<EdgeCollider2D>("/Ground")->SetPoints({{-5, -0.5f}, {2.4f, -0.5f}});
    Heard heard;
    heard.Listen(listener, *manager, *runner);
    StartRun();
    // The hazards stand a metre ahead: a second of the run. A pad's wall lets the runner through for a moment.
    Run(1.0f);
    EXPECT_EQ(heard.Count("death"), hazard.dies ? 1 : 0);
    if (!hazard.dies)
        return;
    EXPECT_NE(manager->State(), ArcadeMachineState::PLAYING);
    // At ten points a second, 12 would mean 1.2 s survived, so the death has to come from the
    // obstacle about a metre ahead.
    EXPECT_LT(manager->PlayerScore(), 12);
    // This covers the way from the death back to the menu, where the next StartRun has to press.
    Run(3.5f);
    EXPECT_EQ(manager->State(), ArcadeMachineState::MENU);
    EXPECT_EQ(manager->CurrentLifeAmount(), 3);
    StartRun();
    EXPECT_FALSE(runner->Died()) << "and a new run starts at once";
}

// The pad's wall pulls along (0, -1), the direction the runner's gravity already has, so it stands
// there as an obstacle and turns nothing. The trap's near edge is at 3 - 0.05 = 2.95, which the
// runner's front, 0.1 ahead of its centre, reaches after about 0.85 s.
INSTANTIATE_TEST_SUITE_P(
    Hazards, ArcadeHazardTest,
    testing::Values(
        Hazard{"Trap",
               "- {name: Spikes, tag: ArcadeGame_Traps, position: [3, -0.45, 0], components: [{BoxCollider2D: {size: "
               "[0.1, 0.1]}}]}",
               true},
        Hazard{"Wall",
               "- {name: Wall, tag: ArcadeGame_Terrain, position: [3.2, 0, 0], components: [{BoxCollider2D: {size: "
               "[0.2, 1]}}]}",
               true},
        Hazard{"PadWall",
               "- {name: Pad, tag: ArcadeGame_Terrain, position: [3.2, -0.35, 0], components: [{BoxCollider2D: "
               "{size: [0.2, 0.3]}}, {GravityInversor: {gravityDirection: [0, -1]}}]}",
               false},
        Hazard{"Gap", "- {name: Hole}", true}),
    [](const testing::TestParamInfo<Hazard>& info) { return std::string(info.param.name); });

TEST_F(ArcadeTest, AJumpIsOneUntilLandingAndAPressJustBeforeLandingJumpsOnLanding) {
    // The track lasts 28 s, so its end cannot cut the jumps short.
    LoadArcade(2, 30);
    Heard heard;
    heard.Listen(listener, *manager, *runner);
    StartRun();
    Run(0.3f);
    manager->Interact();
    EXPECT_EQ(heard.Count("jump"), 1);
    EXPECT_TRUE(runner->Jumping());
    EXPECT_GT(runner->Body()->Velocity().y, 2.5f);
    Run(0.15f);
    manager->Interact();
    EXPECT_EQ(heard.Count("jump"), 1) << "no jump in the air";
    // Up and down again takes about 0.6 s; a press 0.05 s before the ground is kept for the landing.
    float landing = 0;
    // The runner rests near -0.39, so falling below -0.3 means that it is just above the ground.
    // The test on landing allows a single press, even if the kept jump starts at once and Jumping
    // stays true. The limit of 120 frames ends the loop if the runner does not come down.
    for (int frame = 0; frame < 120 && runner->Jumping(); ++frame) {
        if (runner->Body()->Velocity().y < 0 && At("/Arcade/Rig/Runner")->Position().y < -0.3f && landing == 0) {
            landing = Time::Now();
            manager->Interact();
        }
        RunFrames(1);
    }
    Run(0.1f);
    // Zero would mean that the press near the ground was never made.
    EXPECT_GT(landing, 0);
    EXPECT_EQ(heard.Count("jump"), 2);
}

TEST_F(ArcadeTest, AMushroomBoostsAndSquashesAndPressesDoNothingUntilPlainGround) {
    LoadArcade(2, 30, "", R"(
- name: Seta
  tag: ArcadeGame_Setas
  position: [2, -0.45, 0]
  components: [{BoxCollider2D: {size: [0.4, 0.1]}}, {SetaBehaviour: {seta_normal: /Seta/Normal, seta_aplastada: /Seta/Squashed}}]
  children: [{name: Normal}, {name: Squashed, active: false}]
)");
    Heard heard;
    heard.Listen(listener, *manager, *runner);
    StartRun();
    // The mushroom lies under the starting point, so the boost comes as the run begins. The wait
    // is kept to two frames because the mushroom stays squashed for just a quarter of a second.
    RunFrames(2);
    EXPECT_EQ(heard.Count("boost"), 1);
    EXPECT_TRUE(runner->ToadBooster());
    EXPECT_TRUE(At("/Seta/Squashed")->ActiveSelf());
    EXPECT_FALSE(At("/Seta/Normal")->ActiveSelf());
    manager->Interact();
    EXPECT_EQ(heard.Count("jump"), 0) << "a press during the boost";
    Run(0.3f);
    EXPECT_TRUE(At("/Seta/Normal")->ActiveSelf()) << "it stands up again a quarter of a second later";
    // A jump of 3 stays up about 0.6 s, so the boost of 4 takes about 0.8 s; 0.3 s and 1.5 s
    // together leave ample time to land.
    Run(1.5f);
    EXPECT_FALSE(runner->ToadBooster()) << "landed on plain ground";
    manager->Interact();
    EXPECT_EQ(heard.Count("jump"), 1);
}

TEST_F(ArcadeTest, APadTurnsTheRunnersGravityAndADeathTurnsItBackButACompletedRunKeepsIt) {
    LoadArcade(2, 4, "", R"(
- name: Ceiling
  tag: ArcadeGame_Terrain
  components: [{EdgeCollider2D: {points: [[-5, 0.5], [40, 0.5]]}}]
- name: Pad
  tag: ArcadeGame_Terrain
  position: [2.6, -0.45, 0]
  components: [{BoxCollider2D: {size: [0.2, 0.1]}}, {GravityInversor: {gravityDirection: [0, 1]}}]
)");
    int flips = 0;
    Get<GravityInversor>("/Pad")->OnInverseGravity.Subscribe(&listener, [&] { ++flips; });
    StartRun();
    Run(0.8f);
    EXPECT_EQ(flips, 1);
    EXPECT_THAT(Vector3(runner->GravityDirection(), 0), IsNear(Vector3(0, 1, 0), 1e-6));
    EXPECT_LT(runner->JumpForce(), 0);
    EXPECT_LT(runner->Body()->GravityScale(), 0);
    EXPECT_LT(At("/Arcade/Rig/Runner")->LocalScale().y, 0) << "drawn upside down";
    // Under the ceiling at 0.5 the runner's centre settles about 0.1 lower, near 0.4, since its
    // box is 0.2 high.
    Run(0.6f);
    EXPECT_GT(At("/Arcade/Rig/Runner")->Position().y, 0.3f) << "on the ceiling";
    EXPECT_FALSE(runner->Died());
    Run(1);
    ASSERT_EQ(manager->State(), ArcadeMachineState::COMPLETED);
    EXPECT_THAT(Vector3(runner->GravityDirection(), 0), IsNear(Vector3(0, 1, 0), 1e-6));
    // Called by hand on a finished run. The completed run has kept the turned gravity, as checked
    // just before, so the restored values that follow come from this call.
    runner->OnDied();
    EXPECT_TRUE(runner->Body()->IsKinematic());
    EXPECT_EQ(runner->Body()->Velocity(), Vector2(0));
    EXPECT_THAT(Vector3(runner->GravityDirection(), 0), IsNear(Vector3(0, -1, 0), 1e-6));
    EXPECT_GT(runner->JumpForce(), 0);
    EXPECT_GT(At("/Arcade/Rig/Runner")->LocalScale().y, 0);
}

TEST_F(ArcadeTest, TheBoardOrdersTheChildrenHidesTheEmptyAndShowsThePlayersRecord) {
    LoadArcade(2, 4);
    // TOBRAN 300, DARU 160, the player with the designer's 120, NEVO without a score.
    EXPECT_EQ(Shown("/Arcade/Rig/Menu/Line0/Score"), "300");
    EXPECT_EQ(Get<SpriteRenderer>("/Arcade/Rig/Menu/Line0")->sprite->AssetPath(), "ui/bell.png");
    EXPECT_EQ(Shown("/Arcade/Rig/Menu/Line1/Score"), "160");
    EXPECT_EQ(Shown("/Arcade/Rig/Menu/Line2/Score"), "120");
    // This is the sprite of RUNO, whose own 5 points do not appear: the player's record takes
    // their place.
    EXPECT_EQ(Get<SpriteRenderer>("/Arcade/Rig/Menu/Line2")->sprite->AssetPath(), "ui/back.png");
    EXPECT_FALSE(At("/Arcade/Rig/Menu/Line3")->ActiveSelf());
    EXPECT_FALSE(At("/Arcade/Rig/Menu/Line3/Score")->ActiveSelf());

    // The display can be set without a run, while its parent Game is still inactive.
    const Ref<ScoreBehaviour> score = Get<ScoreBehaviour>("/Arcade/Rig/Game/Score");
    score->SetScore(7);
    EXPECT_EQ(Shown("/Arcade/Rig/Game/Score"), "007");
    score->SetScore(1234);
    EXPECT_EQ(Shown("/Arcade/Rig/Game/Score"), "123") << "three places show the first three digits";
    Get<ArcadeLifesBehaviour>("/Arcade/Rig/Lives")->SetScore(0);
    EXPECT_EQ(Get<SpriteRenderer>("/Arcade/Rig/Lives")->sprite->AssetPath(), Digit(0));
}

TEST_F(ArcadeTest, TheMachineTakesTheUseActionWhileItsInteractableAllowsIt) {
    LoadArcade(2, 4, "", R"(
- name: Cabinet
  components: [{ArcadeMachineInteractable: {arcadeGameManager: /Arcade/Manager}}]
)");
    const Ref<ArcadeMachineInteractable> cabinet = Get<ArcadeMachineInteractable>("/Cabinet");
    cabinet->SetEnabled(false);
    // The task is let go and the state is read at once, so a press that is accepted must reach the
    // manager before the task first waits.
    Detach(cabinet->Interact({}));
    EXPECT_EQ(manager->State(), ArcadeMachineState::MENU);
    cabinet->SetEnabled(true);
    Detach(cabinet->Interact({}));
    EXPECT_EQ(manager->State(), ArcadeMachineState::PREPARING);
    manager->OnWatchVideoForLifes();
    EXPECT_EQ(manager->CurrentLifeAmount(), 3);
}

} // namespace
} // namespace Testing
