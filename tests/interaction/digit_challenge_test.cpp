/*
 * Pulls numbered levers of a panel whose code is 314 and compares lamps, events and reactions with
 * what each digit should cause. LoadPanel has to come first: it writes the scene text, registers
 * the code and subscribes to the panel's events, which land in told in the order raised. Pull then
 * enters one digit, and Lit reads the lamps back as text. The recording components write speed
 * calls into one shared list, so the order among reactions can be compared as well. Runs of 2.1 s
 * step just past the panel's wait of 2 s before it starts over.
 */
#include "app/api/factory.h"
#include "interaction/codes/digit_challenge.h"
#include "interaction/codes/passwords.h"
#include "player/support/doubles.h"
#include "state/events/checkable_events.h"
#include "state/support/app_doubles.h"

namespace Testing {

using namespace Tolbarrows::Game::Interaction;

/// The services of a digit-entry panel.
class DigitPanelBindings final : public Installer {
public:
    COMPONENT(DigitPanelBindings, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<IPasswordsProvider>().To<PasswordsProvider>();
        container.Bind<ITimeAdapter>().To<GameTime>();
        container.Bind<ICancellationTokenProvider>().To<TokenProvider>();
        container.Bind<ICheckableEventsProvider>().To<::Tolbarrows::Data::CheckableEventsProvider>();
        container.Bind<ISettings>().To<MemorySettings>();
        container.Bind<IAudioProvider>().To<RecordingAudio>();
        container.Bind<ITolbarrowsFactory>().To<ContainerFactory>();
    }
};

/// A mover whose speed calls are kept as "add 1.5", "set 2" and "pause 3".
class RecordingMovement final : public ::Tolbarrows::Game::Environment::MovementController {
public:
    std::vector<std::string> calls;
    COMPONENT(RecordingMovement, ::Tolbarrows::Game::Environment::MovementController);
    float Speed() const override { return 0; }
    void SetSpeed(float speed) override { calls.push_back(Format("set {0}", speed)); }
    float InitialSpeed() const override { return 0; }
    void SetInitialSpeed(float) override {}
    void AddSpeed(float value) override { calls.push_back(Format("add {0}", value)); }
    void PauseMovementForSeconds(float seconds) override { calls.push_back(Format("pause {0}", seconds)); }
};

/// A speed manager that counts its calls to the level of the score as "level".
class RecordingSpeedLevel final : public ::Tolbarrows::Game::Environment::MovementSpeedManager {
public:
    // Not owned, and null until the test points it at the list of the RecordingMovement on the
    // same object. It must be set before the first pull that reaches SetToCurrentLevel, which
    // writes through it.
    std::vector<std::string>* calls = nullptr;
    COMPONENT(RecordingSpeedLevel, ::Tolbarrows::Game::Environment::MovementSpeedManager);
    void SetToCurrentLevel() override { calls->push_back("level"); }
    void Restart() override {}
};

/// A score that keeps its total.
class TotalScore final : public Component, public virtual ::Tolbarrows::Game::Puzzles::IGameScore {
public:
    int total = 0;
    COMPONENT(TotalScore, Component);
    int Score() const override { return total; }
    // The total changes before the event is raised, so listeners get the new sum: 0 plus 10
    // reports 10.
    void AddScore(int value) override { OnUpdateScore(total += value); }
    void ResetScore() override { OnUpdateScore(total = 0); }
};

namespace {

/// A pump panel of five numbered levers (checkers 1 to 5, and 12) against code "Pumps", three lamp rows of ten
/// digits each, and a lever interactable that the panel locks after every digit.
class DigitChallengeTest : public EngineTest {
protected:
    Ref<ShowPasswordInputByCheckers> panel;
    std::vector<std::string> told;

    // The text in reactions continues the component list of the panel and must be indented like
    // its entries; level follows it as further root objects, starting at the first column.
    void LoadPanel(const std::string& reactions = "", const std::string& level = "") {
        std::string rows;
        // Each row stands for a place in the code, counted from 0, and each index in a row for a
        // digit, so a 4 at place 1 lights /Lamps/L14.
        for (int position = 0; position < 3; ++position) {
            rows += "        - GameObjects: [";
            for (int digit = 0; digit < 10; ++digit)
                rows += (digit ? ", " : "") + ("/Lamps/L" + std::to_string(position)) + std::to_string(digit);
            rows += "]\n";
        }
        std::string lamps;
        for (int position = 0; position < 3; ++position)
            for (int digit = 0; digit < 10; ++digit)
                lamps += "    - {name: L" + std::to_string(position) + std::to_string(digit) + ", active: false}\n";
        std::string levers;
        for (int id : {1, 2, 3, 4, 5, 12})
            levers += "    - {name: C" + std::to_string(id) +
                      ", components: [Checker: {checkerID: " + std::to_string(id) + "}]}\n";
        Load(R"(
- {name: Bindings, components: [DigitPanelBindings]}
- name: Lamps
  children:
)" + lamps + R"(
- name: Levers
  children:
)" + levers + R"(
- name: Lever
  components: [BoxCollider, Interactable]
- name: Panel
  components:
    - GameObjectsPasswordShower:
        gameObjectsToShow:
)" + rows + R"(
    - ShowPasswordInputByCheckers:
        passwordID: Pumps
        secondsBeforeReset: 2
        checkers: [/Levers/C1, /Levers/C2, /Levers/C3, /Levers/C4, /Levers/C5, /Levers/C12]
)" + reactions +
             level);
        Resolve<IPasswordsProvider>()->RegisterPassword("Pumps", "314");
        panel = Get<ShowPasswordInputByCheckers>("/Panel");
        const Ref<IPasswordEnterer> enterer = panel;
        // A right digit is told as right, any, and the one that completes the code adds whole
        // after them. The order comes from the panel and not from the order of these
        // subscriptions, since each is to an event of its own.
        enterer->OnDigitEnteredRight.Subscribe(&listener, [this] { told.push_back("right"); });
        enterer->OnDigitEnteredWrong.Subscribe(&listener, [this] { told.push_back("wrong"); });
        enterer->OnDigitEntered.Subscribe(&listener, [this] { told.push_back("any"); });
        enterer->OnPasswordEntered.Subscribe(&listener, [this] { told.push_back("whole"); });
    }

    // One frame passes per pull, far less than the 2 s wait, so several pulls in a row all fall
    // before a start-over.
    void Pull(int checker) {
        Get<::Tolbarrows::Game::Environment::IChecker>("/Levers/C" + std::to_string(checker))->Check();
        RunFrames(1);
    }
    /// The lit lamp of each position, or "-".
    std::string Lit() const {
        std::string lit;
        for (int position = 0; position < 3; ++position) {
            char shown = '-';
            // A later lit digit overwrites an earlier one in the same row. With only L03 and L11
            // lit the result is "31-".
            for (int digit = 0; digit < 10; ++digit)
                if (At("/Lamps/L" + std::to_string(position) + std::to_string(digit))->ActiveSelf())
                    shown = static_cast<char>('0' + digit);
            lit += shown;
        }
        return lit;
    }
};

TEST_F(DigitChallengeTest, DigitsAreJudgedInOrderAndEachWrongOrWholeCodeStartsOverAfterItsWait) {
    struct Case {
        std::vector<int> pulls;
        std::string litAfterPulls;
        std::vector<std::string> told;
        std::string litAfterWait;
    };
    const Case cases[] = {
        {{3, 1, 4}, "314", {"right", "any", "right", "any", "right", "any", "whole"}, "---"},
        {{3, 5}, "3--", {"right", "any", "wrong", "any"}, "---"},
        // The wrong digit's wait does not hold the entry back: the 1 is judged at the second place and shown, and the
        // start-over at the end of that wait clears both.
        {{3, 5, 1}, "31-", {"right", "any", "wrong", "any", "right", "any"}, "---"},
        // A lever of two figures counts as its first.
        {{3, 12}, "31-", {"right", "any", "right", "any"}, "31-"},
    };
    // One panel for all: each case ends after its start-overs, and the last leaves its digits standing.
    LoadPanel();
    for (const Case& test : cases) {
        for (int pull : test.pulls)
            Pull(pull);
        EXPECT_EQ(Lit(), test.litAfterPulls);
        EXPECT_EQ(told, test.told);
        // Only a wrong digit or a whole code starts the wait. In the last case the right digits 3
        // and 1 still stand after the same 2.1 s.
        Run(2.1f);
        EXPECT_EQ(Lit(), test.litAfterWait);
        // Cleared after the wait, so that events raised during it cannot count towards the next
        // case.
        told.clear();
    }
}

TEST_F(DigitChallengeTest, AWholeCodeIgnoresLeversUntilItStartsOverInGameTime) {
    LoadPanel();
    for (int pull : {3, 1, 4})
        Pull(pull);
    told.clear();
    // The code is already whole, so this 4 must neither raise an event nor change a lamp.
    Pull(4);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(Lit(), "314");

    // The run of 3 s is longer than the 2 s wait, so a wait that ignored the time scale would have
    // ended and cleared the lamps.
    Time::SetScale(0);
    Run(3);
    EXPECT_EQ(Lit(), "314") << "a paused game does not start over";
    Time::SetScale(1);
    Run(2.1f);
    EXPECT_EQ(Lit(), "---");
    Pull(3);
    EXPECT_EQ(Lit(), "3--") << "the next lever is judged as a first digit";
    EXPECT_EQ(panel->CurrentNDigit(), 1);
}

TEST_F(DigitChallengeTest, ReactionsLockTheLeverCopyByDifficultyAndAchieveAtEveryWholeCode) {
    LoadPanel(R"(    - DisableInteractableForSecondsOnDigitEntered: {interactableToDisable: /Lever, secondsToDisable: 2}
    - CopyNObjectsByDifficultOnDigitEnterWrong: {copyMakers: [/Makers/A, /Makers/B, /Makers/C], nCopies: /Makers}
    - AchieveCheckableEventOnPasswordEntered: {eventToAchieve: PumpsPrimed}
    - PlaySoundOnDigitEnteredWrong: {audioName: Clank}
)",
              R"(
- name: Pebble
  active: false
- name: Makers
  components: [ByDifficultyIntProvider: {valuesByDifficulty: [{DifficultyMode: Medium, Value: 5}]}]
  children:
    - {name: A, components: [CopyMaker: {objectToCopy: /Pebble}]}
    - {name: B, components: [CopyMaker: {objectToCopy: /Pebble}]}
    - {name: C, components: [CopyMaker: {objectToCopy: /Pebble}]}
)");
    const Ref<Interactable> lever = Get<Interactable>("/Lever");
    int achieved = 0;
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("PumpsPrimed")->OnAchieve.Subscribe(&listener, [&] {
        ++achieved;
    });

    // The code starts with 3, so 2 is wrong at once, and this one pull sets off both the reaction
    // to every digit and those to a wrong one.
    Pull(2);
    EXPECT_FALSE(lever->Enabled());
    // The inactive original counts too: 1 + 3 copies = 4. The provider offers 5 for Medium, but
    // there are only three makers, and each copies once.
    const auto pebbles = std::ranges::count_if(
        Scenes::AllRoots(), [](const Ref<SceneObject>& root) { return root->Name().starts_with("Pebble"); });
    EXPECT_EQ(pebbles, 4) << "each of the three makers copies once";
    EXPECT_EQ(Resolve<IAudioProvider>().As<RecordingAudio>()->played, std::vector<std::string>{"Clank"});
    // Outlasts both the lock of the lever and the start-over after the wrong digit, each 2 s.
    Run(2.1f);
    EXPECT_TRUE(lever->Enabled());

    for (int round = 0; round < 2; ++round) {
        for (int pull : {3, 1, 4})
            Pull(pull);
        // Without this wait the second round's levers would be ignored, as the panel would still
        // hold a whole code.
        Run(2.1f);
    }
    EXPECT_EQ(achieved, 2) << "without achieveOnce every whole code achieves again";
}

// The mover, the score and the meshes hear a right digit, a wrong one and the whole code each through their own
// reaction, in the order the panel reports them.
TEST_F(DigitChallengeTest, SpeedScoreAndMeshReactionsFollowRightWrongAndWholeCodes) {
    LoadPanel(R"(    - PauseMovementControllerOnDigitEntered: {movementController: /Pump, secondsToPause: 3}
    - AddSpeedOnDigitEnteredRight: {movementController: /Pump, addSpeedValues: /Steps}
    - SetSpeedOnDigitEnteredWrong: {movementController: /Pump, speedValue: 1}
    - SetSpeedToLevelOnDigitEnteredWrong: {movementSpeedManager: /Pump}
    - AddSpeedOnPasswordEntered: {movementController: /Pump, addSpeedValue: 4}
    - SetSpeedOnPasswordEntered: {movementController: /Pump, speedValue: 9}
    - LevelUpSpeedOnPasswordEntered: {movementSpeedManager: /Pump}
    - AddScoreOnPasswordEntered: {gameScore: /Score, scoreToAdd: 10}
    - HideMeshesOnPasswordEntered: {meshFilters: [/Dial]}
)",
              R"(
- name: Pump
  components: [RecordingMovement, RecordingSpeedLevel]
- {name: Steps, components: [ByDifficultyFloatProvider: {valuesByDifficulty: [{DifficultyMode: Medium, Value: 0.5}]}]}
- {name: Score, components: [TotalScore]}
- {name: Dial, components: [{MeshRenderer: {mesh: models/crate.glb#crate}}]}
)");
    const Ref<RecordingMovement> pump = Get<RecordingMovement>("/Pump");
    Get<RecordingSpeedLevel>("/Pump")->calls = &pump->calls;
    // The reactions to a right or wrong digit come before the one to any digit, and those to the
    // whole code last. The third digit of the last case therefore gives add 0.5, pause 3, then add
    // 4, set 9, level.
    const struct {
        std::vector<int> pulls;
        std::vector<std::string> calls;
        int score;
    } cases[] = {
        {{3}, {"add 0.5", "pause 3"}, 0},
        {{5}, {"set 1", "level", "pause 3"}, 0},
        {{3, 1, 4}, {"add 0.5", "pause 3", "add 0.5", "pause 3", "add 0.5", "pause 3", "add 4", "set 9", "level"}, 10},
    };
    // The cases depend on their order. The 3 of the first stays entered, as a right digit starts
    // no wait; the 5 is then wrong in the second place and its start-over clears the entry, so the
    // last case begins at the first digit.
    for (const auto& [pulls, calls, score] : cases) {
        SCOPED_TRACE(::testing::PrintToString(pulls));
        EXPECT_TRUE(Get<MeshRenderer>("/Dial")->GetMesh()) << "only a whole code hides the dial";
        pump->calls.clear();
        for (int pull : pulls)
            Pull(pull);
        EXPECT_EQ(pump->calls, calls);
        EXPECT_EQ(Get<TotalScore>("/Score")->total, score);
        Run(2.1f);
    }
    EXPECT_FALSE(Get<MeshRenderer>("/Dial")->GetMesh());
}

} // namespace
} // namespace Testing
