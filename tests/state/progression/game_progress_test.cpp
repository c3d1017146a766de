/*
 * Runs the mission and day services against a scene of puzzles, days and settings, and checks
 * which objects get switched, which events are achieved and what is logged. LoadLevel loads the
 * scene, fetches the services from it, then picks the Easy difficulty and three lives, and it has
 * to come before progress is used. The day follows from the lives left: three lives give day 0,
 * two give day 1. Entering a location picks the mission that starts there, and the mission's own
 * events follow after a wait.
 */
#include "state/progression/game_progress.h"
#include "state/support/scene_bindings.h"
#include "state/support/state_test.h"

namespace Testing {
namespace {

/// A usable object that only keeps its switch.
class Usable final : public Component, public virtual IInteractable {
public:
    COMPONENT(Usable, Component, FIELD(on));
    // A scene can start the object switched off, which lets a test see a mission switch it on.
    bool on = true;
    bool Enabled() const override { return on; }
    void SetEnabled(bool enabled) override { on = enabled; }
    bool MetConditions() override { return true; }
    // The result mirrors the switch, whereas InteractWithoutCondition below succeeds even when it
    // is off.
    Task<bool> Interact(CancellationToken) override { co_return on; }
    Task<bool> InteractWithoutCondition(CancellationToken) override { co_return true; }
    void StopInteraction() override {}
};

/// Counts the lives that start.
class LifeCounter final : public OnNewLifeStarts {
public:
    COMPONENT(LifeCounter, OnNewLifeStarts);
    int lives = 0;
    void DoOnNewLifeStarts() override { ++lives; }
};

// The starting states are the reverse of what entering the cellar should give: its puzzle begins
// inactive and off, the attic's active and on, so a service that did nothing would be noticed.
// Days are listed for Easy alone, and just two of them, which leaves room for the missing-day
// cases.
constexpr const char* level = R"(
- name: Services
  components: [{SceneBindings: {settings: /Settings, progress: /Progress, appDoubles: true}}]
- name: Settings
  components: [{Settings: {intLabelProperties: [{label: Difficulty}]}}]
- {name: Day0, active: false}
- {name: Day1, active: false}
- {name: StartPuzzle, active: false, components: [{Usable: {on: false}}]}
- {name: CellarPuzzle, active: false, components: [{Usable: {on: false}}]}
- {name: AtticPuzzle, components: [Usable]}
- {name: Lives, components: [LifeCounter]}
- name: Progress
  components:
    - GameProgressServiceSeveralMissions:
        startMissionSoundName: MissionStart
        customGameModesProperties:
          - {difficulty: Easy, days: [{activeObjects: [/Day0]}, {activeObjects: [/Day1]}]}
        progressItems:
          - {chapterName: Start, startLocation: Initial,
             puzzles: [{puzleName: P0, objectsToSetActive: [/StartPuzzle], interactables: [/StartPuzzle]}]}
          - {chapterName: Cellar, startMessage: Below, startLocation: 3,
             achieventEventNamesOnStart: [CellarOpen, "", CellarLit],
             puzzles: [{puzleName: P3, objectsToSetActive: [/CellarPuzzle], interactables: [/CellarPuzzle]}]}
          - {chapterName: Attic, startLocation: 4,
             puzzles: [{puzleName: P4, objectsToSetActive: [/AtticPuzzle], interactables: [/AtticPuzzle]}]}
)";

struct GameProgressTest : EngineTest {
    Ref<Settings> settings;
    Ref<GameProgressServiceSeveralMissions> progress;
    Ref<ICheckableEventsProvider> events;

    void LoadLevel(const std::string& yaml = level) {
        Load(installers + yaml);
        settings = Get<Settings>("/Settings");
        progress = Get<GameProgressServiceSeveralMissions>("/Progress");
        events = Resolve<ICheckableEventsProvider>();
        // The setting is found by its label, which the scene must declare under
        // intLabelProperties.
        settings->UpdateSettings(static_cast<int>(DifficultyMode::Easy), "Difficulty");
        settings->SetCurrentGameLifes(3);
    }
};

TEST_F(GameProgressTest, EachLifeActivatesItsDayAndKeepsEarlierDays) {
    LoadLevel();
    progress->InitializeGame({});
    EXPECT_TRUE(At("/Day0")->ActiveSelf());
    EXPECT_FALSE(At("/Day1")->ActiveSelf());
    EXPECT_EQ(Logged("Current day is 0"), 1);
    settings->SetCurrentGameLifes(2);
    // The service reads the lives and does not take one away, so the test lowers them to 2 first.
    // Day 1 is then switched on, and day 0 stays on.
    progress->OnStartNewDay();
    EXPECT_TRUE(At("/Day0")->ActiveSelf());
    EXPECT_TRUE(At("/Day1")->ActiveSelf());
    EXPECT_EQ(Logged("Current day is 1"), 1);
    EXPECT_EQ(Logged("Active object Day1"), 1);
    EXPECT_EQ(Get<LifeCounter>("/Lives")->lives, 0) << "this service announces no new life";
}

TEST_F(GameProgressTest, MissingDaysAndDifficultiesAreLoggedAndSkipped) {
    LoadLevel();
    // No lives left gives day 3, but Easy lists only days 0 and 1.
    settings->SetCurrentGameLifes(0);
    EXPECT_NO_THROW(progress->OnStartNewDay());
    EXPECT_EQ(Logged("No day 3 for the difficulty Easy"), 1);
    settings->SetDifficultyMode(DifficultyMode::Hard);
    // One life would be day 2, yet the message names the difficulty, as Hard has no days to look
    // in.
    settings->SetCurrentGameLifes(1);
    EXPECT_NO_THROW(progress->OnStartNewDay());
    EXPECT_EQ(Logged("No day objects for the difficulty Hard"), 1);
    // Both gaps are reported as ordinary log lines and not as errors.
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(GameProgressTest, EnteringALocationSwitchesToItsMissionAndAchievesItsEventsASecondLater) {
    LoadLevel();
    progress->InitializeGame({});
    EXPECT_EQ(progress->CurrentGame()->ChapterName(), "Start");
    EXPECT_TRUE(At("/StartPuzzle")->ActiveSelf());
    Ref<IGameProgressItem> started;
    // Subscribed after InitializeGame, so started can't hold the initial mission.
    progress->OnStartMission.Subscribe(&listener, [&](Ref<IGameProgressItem> mission) { started = mission; });

    // The await returns once the mission is switched, titled and announced. Its events come later,
    // which is why they are still unachieved below.
    Await(progress->OnStartLocation(static_cast<Location>(3), {}));
    EXPECT_EQ(started->ChapterName(), "Cellar");
    EXPECT_TRUE(At("/CellarPuzzle")->ActiveSelf());
    EXPECT_TRUE(Get<Usable>("/CellarPuzzle")->on);
    // Entering one mission also closes the others: the attic began active and enabled and is now
    // neither.
    EXPECT_FALSE(At("/AtticPuzzle")->ActiveSelf());
    EXPECT_FALSE(Get<Usable>("/AtticPuzzle")->on);
    EXPECT_TRUE(At("/StartPuzzle")->ActiveSelf()) << "the initial mission is left alone";
    EXPECT_EQ(Resolve<IAudioProvider>().As<RecordingAudio>()->played, std::vector<std::string>{"MissionStart"});
    // Chapter name and start message reach the title view together, as one entry.
    EXPECT_EQ(Resolve<Tolbarrows::Views::ISceneTransitionView>().As<TitleBoard>()->titles,
              std::vector<std::string>{"English:Cellar|English:Below"});
    EXPECT_EQ(Logged("Enable progress of game starting at location 3"), 1);

    EXPECT_FALSE(events->GetCheckableEvent("CellarOpen")->Achieved());
    // The two runs close in on the one-second wait from both sides: nothing at 0.9 seconds,
    // everything at 1.1.
    Run(0.9f);
    EXPECT_FALSE(events->GetCheckableEvent("CellarOpen")->Achieved());
    Run(0.2f);
    EXPECT_TRUE(events->GetCheckableEvent("CellarOpen")->Achieved());
    EXPECT_TRUE(events->GetCheckableEvent("CellarLit")->Achieved());
    // Three names are configured and the middle one is empty, so two are logged.
    EXPECT_EQ(Logged("Achieved event: "), 2) << "the empty name is skipped";
}

TEST_F(GameProgressTest, ACancelledWaitAchievesNothingAndAnUnknownLocationIsSkipped) {
    LoadLevel();
    progress->InitializeGame({});
    CancellationSource source;
    Await(progress->OnStartLocation(static_cast<Location>(3), source.Token()));
    // Cancelled after the await has returned, so the mission has started and just the wait for its
    // events is cut short. The 1.5 seconds would have been enough for them.
    source.Cancel();
    Run(1.5f);
    EXPECT_FALSE(events->GetCheckableEvent("CellarOpen")->Achieved());
    // No item has 9 as its start location, so the call logs this and ends normally.
    EXPECT_NO_THROW(Await(progress->OnStartLocation(static_cast<Location>(9), {})));
    EXPECT_EQ(Logged("No mission starts at location 9"), 1);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(GameProgressTest, TheOneMissionServiceAnnouncesEveryLifeAndItsMission) {
    Load(installers + std::string(R"(
- name: Services
  components: [{SceneBindings: {settings: /Settings, progress: /Progress, appDoubles: true}}]
- {name: Settings, components: [Settings]}
- {name: Lives, components: [LifeCounter]}
- name: Progress
  components: [{GameProgressServiceOneMission: {gameProgressItem: {chapterName: Only}}}]
)"));
    const Ref<IGameProgressService> service = Resolve<IGameProgressService>();
    std::string mission;
    // Subscribed before InitializeGame, which is the call that announces the single mission.
    service->OnStartMission.Subscribe(&listener, [&](Ref<IGameProgressItem> item) { mission = item->ChapterName(); });
    service->InitializeGame({});
    EXPECT_EQ(mission, "Only");
    service->OnStartNewDay();
    service->OnStartNewDay();
    // One for each OnStartNewDay, unlike the service with several missions, where the count stays
    // at 0.
    EXPECT_EQ(Get<LifeCounter>("/Lives")->lives, 2);
    EXPECT_TRUE(service->OnStartLocation(Location::Initial, {}).IsCompleted());

    // Built directly, without a scene or bindings, since these two members throw at once.
    BasicGameProgressService basic;
    EXPECT_THROW(basic.CurrentGame(), NotImplemented);
    // The exception leaves the call itself and is not stored in the returned task, which is why
    // discarding the task is enough here.
    EXPECT_THROW((void)basic.OnStartLocation(Location::Initial, {}), NotImplemented);
}

TEST_F(GameProgressTest, TheSkinComponentAchievesItsEventOnlyWithTheSkinChosen) {
    Load(installers + std::string(R"(
- name: Services
  components: [{SceneBindings: {settings: /Settings, progress: /Progress, appDoubles: true}}]
- {name: Settings, components: [{Settings: {booleanLabelProperties: [{label: PremiumSkinSelected}]}}]}
- {name: Progress, components: [GameProgressServiceOneMission]}
)"));
    // Set before the second Load, because the component looks at the setting as it is loaded. The
    // objects of the first Load are still needed then.
    Get<Settings>("/Settings")->UpdateSettings(true, "PremiumSkinSelected");
    Load("- {name: Skin, components: [{AchieveEventIfSkinActivatedRP2: {eventToAchieve: SkinOn}}]}");
    EXPECT_TRUE(Resolve<ICheckableEventsProvider>()->GetCheckableEvent("SkinOn")->Achieved());
}

} // namespace
} // namespace Testing
