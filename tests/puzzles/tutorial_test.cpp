#include "../player/input/controls_test.h"
#include "puzzles_test.h"

#include "app/api/audio.h"
#include "platform/canvas/text.h"
#include "ui/api/canvas_root.h"
#include "ui/api/view.h"

namespace Testing {
namespace {

/// The services the tutorial needs beyond the controls': the canvas root with the message line and the touch-screen
/// overlay, and the sound.
class TutorialDoubles final : public Installer {
public:
    COMPONENT(TutorialDoubles, Installer, FIELD(root));
    Ref<Component> root;

    void InstallBindings(Container& container) override {
        container.Bind<ICanvasRoot>().FromInstance(root);
        container.Bind<IAudioProvider>().To<SoundLog>();
    }
};

const std::string sharedViews =
    R"(        - {name: Message, components: [RectTransform, CanvasGroup, {GameMessageView: {textMesh: .}}, Text]}
        - {name: Overlay, components: [RectTransform, CanvasGroup, TouchScreenTutorialView]}
)";

/// The canvas root with the views it lists.
std::string Root(const std::string& views) {
    return "- name: Root\n  components: [{CanvasRoot: {gameViews: [" + views + "]}}, {TutorialDoubles: {root: .}}]\n";
}

/// The tutorial of a level with one lever and a lamp, taught step by step: walk, look, crouch, stand up, a text.
const std::string level = R"(
- name: Lever
  components: [Interactable, {BoxCollider: {size: 0.3}}, {PuzzleSelectable: {itemName: item_lever}}]
- {name: Lamp, active: false}
- name: Tutorial
  components:
    - Tutorial:
        miniTutorials: [Steps/Walk, Steps/Look, Steps/Crouch, Steps/Stand, Steps/Text]
        interactablesToDisable: [/Lever]
        selectablesToDisable: [/Lever]
        objectsToActive: [/Lamp]
        eventsToFailOnBeginTutorial: [CellarOpen]
        startTutorialMessage: tutorial_start
        endTutorialMessage: tutorial_end
        eventToEndTutorial: TutorialDone
        endTutorialSound: Fanfare
  children:
    - name: Steps
      children:
        - {name: Walk, components: [PlayerMovementControlTutorial]}
        - {name: Look, components: [CameraControlTutorial]}
        - {name: Crouch, components: [BendDownControlTutorial]}
        - {name: Stand, components: [StandUpControlTutorial]}
        - {name: Text, components: [{ShowTextTutorial: {text: tutorial_text, duration: 1}}]}
- {name: Hints, components: [{HintsButtonTutorial: {text: tutorial_hints, duration: 1}}]}
- {name: LaterHints, components: [{HintsButtonTutorial: {text: tutorial_later, duration: 1}}]}
)";

const std::string allViews = "/UI/Controls/Message, /UI/Controls/Overlay";

/// The tutorial on both real control sets; the parameter says whether the touch set is current.
struct TutorialTest : ControlsTest, testing::WithParamInterface<bool> {
    Task<bool> run;

    /// With `levelApart` the level is a scene of its own, added after the controls as the game adds it.
    explicit TutorialTest(const std::string& views = allViews, bool levelApart = false) {
        LoadControls(sharedViews + Root(views) + (levelApart ? "" : level));
        if (levelApart)
            Load(level, "Level");
        Arm();
        if (Touch())
            SwitchSets();
    }

    bool Touch() const { return GetParam(); }
    void PlayToTheEnd() {
        Start();
        Walk();
        Look();
        Posture("Crouch");
        Posture("StandUp");
        Run(2);
        Flag("TutorialDone")->Achieve();
    }
    void Start() {
        run = Get<IGame>("/Tutorial")->PlayGameSequence({});
        Run(1);
    }

    // What a player does for each step, on the current set.
    void Walk() {
        if (Touch()) {
            const Vector2 stick = CentreOf("/UI/Controls/Touch/Stick/Base");
            Down(0, stick);
            Move(0, stick + Vector2(0, 80));
            Up(0, stick + Vector2(0, 80));
        } else {
            Hold(Key::W, true);
            Hold(Key::W, false);
        }
        Run(0.5f);
    }
    void Look() {
        if (Touch()) {
            Down(1, {1400, 700});
            Move(1, {1450, 700});
            Up(1, {1450, 700});
        } else {
            UserInput::PushMouseMove({900, 500}, {20, 0});
            RunFrames();
        }
        Run(0.5f);
    }
    void Posture(const std::string& button) {
        if (Touch())
            Tap(CentreOf("/UI/Controls/Touch/" + button));
        else
            Press(Key::C);
        Run(1);
    }

    bool LeverSwitchedOff() {
        return !Get<IInteractable>("/Lever")->Enabled() && !Get<Collider>("/Lever")->IsEnabled();
    }
    std::string Message() { return Get<Text>("/UI/Controls/Message")->GetText(); }
    bool Visible(const std::string& view) { return Get<View>("/UI/Controls/" + view)->Visible(); }
    SoundLog& Sounds() { return dynamic_cast<SoundLog&>(*Resolve<IAudioProvider>()); }
    Ref<ICheckableSimpleEvent> Flag(const std::string& name) {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name);
    }
};

TEST_P(TutorialTest, RunsEveryStepOnThePlayersFirstUseAndRestoresTheLevelAtItsEnd) {
    Flag("CellarOpen")->Achieve();
    Flag("TutorialDone")->Achieve();
    Start();
    EXPECT_EQ(Message(), "tutorial_start - NT -");
    EXPECT_TRUE(LeverSwitchedOff());
    EXPECT_TRUE(At("/Lamp")->ActiveSelf());
    EXPECT_FALSE(Flag("CellarOpen")->Achieved());

    Run(2);
    EXPECT_FALSE(Visible("Overlay")) << "the look step waits for the first step";
    Walk();
    EXPECT_TRUE(Visible("Overlay"));
    Look();
    EXPECT_FALSE(Visible("Overlay")) << "the overlay goes with the look step";

    ASSERT_TRUE(Player().standing);
    Posture("Crouch");
    EXPECT_FALSE(Player().standing);
    EXPECT_TRUE(Current()->StandUpInputView()->Visible()) << "the stand-up step shows its button";
    Posture("StandUp");
    EXPECT_TRUE(Player().standing);
    EXPECT_EQ(Message(), "tutorial_text - NT -");

    Run(3);
    EXPECT_FALSE(run.IsCompleted()) << "an end event achieved before the run does not end it";
    EXPECT_TRUE(Sounds().played.empty());
    Flag("TutorialDone")->Achieve();
    EXPECT_TRUE(Await(run));
    EXPECT_EQ(Message(), "tutorial_end - NT -");
    EXPECT_EQ(Sounds().played, std::vector<std::string>{"Fanfare"});
    EXPECT_FALSE(LeverSwitchedOff());
    EXPECT_FALSE(At("/Lamp")->ActiveSelf());
}

TEST_P(TutorialTest, ADeathEndsTheWaitingStepAndTheWalkAndTheNextRunStartsAfresh) {
    Start();
    Player().alive = false;
    Player().OnKilledByEnemy();
    EXPECT_FALSE(Await(run));
    EXPECT_FALSE(Visible("Overlay")) << "no later step starts";
    EXPECT_TRUE(Sounds().played.empty());
    EXPECT_FALSE(LeverSwitchedOff());
    EXPECT_FALSE(At("/Lamp")->ActiveSelf());

    // The next life: the steps wait again and the first death's handlers are gone.
    Player().alive = true;
    PlayToTheEnd();
    EXPECT_TRUE(Await(run));
}

TEST_P(TutorialTest, QuittingOrEndingTheGameEndsTheRunWithoutWaitingForTheSteps) {
    Start();
    ASSERT_TRUE(CallOperation(*Get<Component>("/Tutorial"), "QuitTutorial"));
    EXPECT_FALSE(Await(run)) << "a quit is a cancel";

    Start();
    Walk();
    Resolve<IGameRestarter>()->EndGame();
    EXPECT_TRUE(Await(run)) << "the end of the game ends the waiting look step";
    EXPECT_FALSE(Visible("Overlay"));
    EXPECT_FALSE(LeverSwitchedOff());
    EXPECT_EQ(Sounds().played, std::vector<std::string>{"Fanfare"});
}

TEST_P(TutorialTest, TheHintsStepPointsAtTheBookUnlessThePlayerHasOpenedItAlready) {
    const Task<bool> shown = Get<IGame>("/Hints")->PlayGameSequence({});
    EXPECT_EQ(Message(), "tutorial_hints - NT -");
    Run(0.5f);
    EXPECT_FALSE(shown.IsCompleted()) << "the message is shown for its duration";
    EXPECT_TRUE(Await(shown));
    EXPECT_TRUE(Get<IGame>("/Hints")->PlayGameSequence({}).IsCompleted()) << "a second play has nothing to show";

    // The step listens to the book button of the set that was current when the level started: the keyboard's.
    if (Touch())
        return;
    Press(Key::H);
    const Task<bool> skipped = Get<IGame>("/LaterHints")->PlayGameSequence({});
    EXPECT_TRUE(skipped.IsCompleted() && skipped.Result());
    EXPECT_EQ(Message(), "tutorial_hints - NT -") << "the book was opened before the step";
}

INSTANTIATE_TEST_SUITE_P(ControlSets, TutorialTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Touch" : "Keyboard"; });

/// The level in a scene of its own, which the player can leave.
struct TutorialLevelTest : TutorialTest {
    TutorialLevelTest() : TutorialTest(allViews, true) {}
};

TEST_P(TutorialLevelTest, LeavingTheLevelInMidTutorialLeavesTheNextGamePlayable) {
    Start();
    Walk();
    Await(Scenes::Unload("Level"));
    EXPECT_TRUE(run.IsCancelled());
    // The controls go on without the steps of the level that is gone.
    Walk();
    Look();

    // The next game: its life start shows the controls again, and its level's tutorial runs through.
    Arm();
    Load(level, "Level");
    PlayToTheEnd();
    EXPECT_TRUE(Await(run));
    EXPECT_FALSE(LeverSwitchedOff());
}

INSTANTIATE_TEST_SUITE_P(ControlSets, TutorialLevelTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Touch" : "Keyboard"; });

/// Without the touch-screen overlay the look step breaks.
struct BrokenTutorialTest : TutorialTest {
    BrokenTutorialTest() : TutorialTest("/UI/Controls/Message") {}
};

TEST_P(BrokenTutorialTest, ABrokenStepStillGivesBackTheLevelAndTheMovementControls) {
    Start();
    Walk();
    ASSERT_TRUE(run.IsFailed());
    EXPECT_THROW(run.Result(), std::runtime_error);
    EXPECT_FALSE(LeverSwitchedOff());
    EXPECT_FALSE(At("/Lamp")->ActiveSelf());
    EXPECT_TRUE(Current()->MovementInput()->Visible());
    EXPECT_TRUE(Current()->BendDownInputView()->Visible()) << "standing, the crouch button is the one shown";
}

INSTANTIATE_TEST_SUITE_P(ControlSets, BrokenTutorialTest, testing::Values(false));

} // namespace
} // namespace Testing
