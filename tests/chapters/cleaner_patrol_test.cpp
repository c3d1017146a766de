/*
 * Tests two machines, a board's cleaner and a patrolling prototype, with animators and sounds that
 * the tests control. The cleaner's tests check squares on a board of nine, let time run and read
 * where the wiper, its rope and its triggers stand. The prototype's tests start its tasks
 * directly, end clips by hand and follow its waypoints, load and cheeks. Many waits fall in the
 * middle of a timed step or just past its end, so they depend on how long the behaviours take.
 */
#include "hx5_doubles.h"

#include "app/services/time_adapter.h"
#include "chapters/hx5/board_cleaner.h"
#include "chapters/hx5/prototype_patrol.h"
#include "platform/physics/collider.h"
#include "puzzles/board/board.h"
#include "state/events/checkable_events.h"

#include "../app/null_services.h"

namespace Testing {

/// A mesh's blend-shape weights, as the cleaner sets them.
class RopeWeights final : public Component, public virtual ::Engine::IBlendShapes {
public:
    COMPONENT(RopeWeights, Component);
    // Reading a missing key of a map creates a 0, so Rope() gives 0 while no weight has been set.
    std::map<int, float> weights;
    // One shape is known, Rope at index 0; another name gets -1, the usual sign for a shape that
    // does not exist.
    int BlendShapeIndex(std::string_view name) const override { return name == "Rope" ? 0 : -1; }
    void SetBlendShapeWeight(int index, float weight) override { weights[index] = weight; }
};

/// The sounds the prototype follows itself with, and how many of them still play.
class AlarmSounds final : public Service, public NullAudioProvider {
public:
    int played = 0, stopped = 0;
    // The empty result passes for a sound that no longer plays, so the alarm starts its siren
    // again while it flashes; that is how played can reach 2 during a single sighting.
    Shared<IAudioResult> Play3DSoundFollowingTransform(std::string, Ref<Transform>) override {
        ++played;
        return {};
    }
    Shared<IAudioResult> Stop3DSoundOfTransform(std::string, Ref<Transform>) override {
        ++stopped;
        return {};
    }
};

// The gallery, the laundry and the arch all name this installer in their scene text, so renaming
// it means changing those as well.
class MachineServices final : public Installer {
public:
    COMPONENT(MachineServices, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<IAudioProvider>().To<AlarmSounds>();
        container.Bind<ITimeAdapter>().To<BasicTimeAdapter>();
        container.Bind<ICheckableEventsProvider>().To<::Tolbarrows::Data::CheckableEventsProvider>();
    }
};

namespace {

using HX5::Game::IA::Enemy::Behaviour::VXBoardCleanerBehaviour;
using HX5::Game::IA::Enemy::Behaviour::VXPrototypePatrolBehaviour;
using Tolbarrows::Game::IA::Enemy::Behaviour::State;
using Tolbarrows::Game::IA::Enemy::Behaviour::Transition;
using Tolbarrows::Game::Puzzles::Board;
using Tolbarrows::Game::Puzzles::BoardSquare;

// Nine ducks, rows top to bottom at heights 2, 1 and 0, columns at x -1, 0 and 1; the wiper begins on FIRST.
constexpr const char* gallery = R"(
- {name: Services, components: [MachineServices]}
- name: Board
  components: [{Board: {boardSquares: [{Squares: [A, B, C]}, {Squares: [D, E, F]}, {Squares: [G, H, I]}]}}]
  children:
    - {name: A, position: [-1, 2, 0], components: [BoardSquare]}
    - {name: B, position: [0, 2, 0], components: [BoardSquare]}
    - {name: C, position: [1, 2, 0], components: [BoardSquare]}
    - {name: D, position: [-1, 1, 0], components: [BoardSquare]}
    - {name: E, position: [0, 1, 0], components: [BoardSquare]}
    - {name: F, position: [1, 1, 0], components: [BoardSquare]}
    - {name: G, position: [-1, 0, 0], components: [BoardSquare]}
    - {name: H, position: [0, 0, 0], components: [BoardSquare]}
    - {name: I, position: [1, 0, 0], components: [BoardSquare]}
- {name: Pulley, position: [-1, 3, 0], components: [RopeWeights]}
- name: Wiper
  position: POSITION
  components:
    - {Animator: {controller: anim/test_wiper}}
    - VXBoardCleanerBehaviour: {board: /Board, firstSquare: /Board/FIRST, anim: ., pulleyTransform: /Pulley, pulleyMeshRenderer: /Pulley}
)";

// Fixture for the board of squares A to I. The letters are the objects' names in the scene, the
// arguments of the helpers and the basis of the arithmetic in At0.
class CleanerTest : public EngineTest {
protected:
    void LoadGallery(const std::string& first = "G") {
        // The controller has one state and no transitions, so nothing in it uses up a trigger:
        // what the tests read with GetBool is what the cleaner has set or cleared.
        Content::Provide("anim/test_wiper.yaml", R"(
type: AnimatorController
parameters: [{name: MoveUp, type: Trigger}, {name: MoveDown, type: Trigger}, {name: MoveLeft, type: Trigger}, {name: MoveRight, type: Trigger}, {name: Clean, type: Trigger}, {name: Angry, type: Trigger}, {name: IdleModifier, type: Float}]
layers: [{name: Base, states: [{name: Idle, clip: {loop: true, length: 1}}]}]
)");
        // The template's two words in capitals are replaced in a copy. The wiper has to stand on
        // its first square from the start, so its position is worked out from the same letter. If
        // a word were missing from the template, replace would throw.
        std::string text = gallery;
        text.replace(text.find("FIRST"), 5, first);
        const Vector3 start = At0(first);
        text.replace(text.find("POSITION"), 8, "[" + std::to_string(start.x) + ", " + std::to_string(start.y) + ", 0]");
        Load(text);
        cleaner = Get<VXBoardCleanerBehaviour>("/Wiper");
        anim = Get<Animator>("/Wiper");
    }
    /// Where a square stands, before the level is loaded.
    static Vector3 At0(const std::string& square) {
        // G has index 6: column 6 % 3 - 1 = -1 and height 2 - 6 / 3 = 0. The result must agree
        // with the positions written in the gallery, and the argument must be a letter from A to
        // I.
        const int index = square[0] - 'A';
        return {static_cast<float>(index % 3 - 1), static_cast<float>(2 - index / 3), 0};
    }
    Ref<BoardSquare> Square(const std::string& name) { return Get<BoardSquare>("/Board/" + name); }
    // The cast leads to the component's owner, whose name is the square's letter.
    std::string Current() { return cleaner->CurrentSquare().As<BoardSquare>()->Owner().Name(); }
    float Rope() { return Get<RopeWeights>("/Pulley")->weights[0]; }

    Ref<VXBoardCleanerBehaviour> cleaner;
    Ref<Animator> anim;
};

TEST_F(CleanerTest, ACheckUnderTheIdleCleanerAngersItWithoutAMove) {
    LoadGallery();
    Square("G")->Check();
    EXPECT_TRUE(anim->GetBool("Angry"));
    EXPECT_FALSE(cleaner->Moving());
    // Longer than a whole move, so one that started late would show in the square and the
    // position.
    Run(3);
    EXPECT_EQ(Current(), "G");
    EXPECT_EQ(At("/Wiper")->Position(), At0("G"));
}

TEST_F(CleanerTest, ItMovesToACheckedNeighbourDeafToChecksAndCleansIt) {
    LoadGallery();
    Square("I")->Check();
    EXPECT_FALSE(cleaner->Moving()) << "I is no neighbour of G";
    Square("D")->Check();
    EXPECT_TRUE(cleaner->Moving());
    EXPECT_TRUE(anim->GetBool("MoveUp"));
    // A move takes more than 1 s and no more than 2.4 s, so the next two checks fall in the middle
    // of it.
    Run(1);
    Square("H")->Check();
    Square("G")->Check();
    EXPECT_FALSE(anim->GetBool("Angry")) << "checks while it moves are not heard";
    Run(1.4f);
    EXPECT_FALSE(cleaner->Moving());
    EXPECT_EQ(Current(), "D");
    EXPECT_EQ(At("/Wiper")->Position(), At0("D"));
    EXPECT_NEAR(At("/Pulley")->Position().x, -1, 1e-4);
    // D is one row above G, and a row up winds the rope by 50, here from 0.
    EXPECT_NEAR(cleaner->PulleyValue(), 50, 1e-3);
    EXPECT_NEAR(Rope(), 50, 1e-3) << "the rope follows the pulley value";
    EXPECT_TRUE(anim->GetBool("Clean"));
    EXPECT_FALSE(anim->GetBool("MoveUp"));
    // The value is left open; the test fixes just its range.
    EXPECT_GE(anim->GetFloat("IdleModifier"), 0);
    EXPECT_LE(anim->GetFloat("IdleModifier"), 1);
    Run(3);
    // G is a neighbour of D and still checked, so there is a square to go to, yet the wiper stays
    // until a new check calls it.
    EXPECT_EQ(Current(), "D") << "the checks made during the move wait for the next check";

    std::vector<std::string> heard;
    // Locals are destroyed in reverse order, so the listener that owns the subscriptions goes
    // before the vector they write to.
    Object listener;
    Square("D")->OnPreCheck.Subscribe(&listener, [&] { heard.emplace_back("pre-check"); });
    Square("D")->OnUncheck.Subscribe(&listener, [&] { heard.emplace_back("uncheck"); });
    Square("D")->OnEnemyUncheck.Subscribe(&listener, [&] { heard.emplace_back("enemy uncheck"); });
    // The cleaning steps are called by hand. The second CleanCurrentSquare finds the square
    // already unchecked and raises nothing, which is why the list holds three words and not five.
    cleaner->BeginCleaningCurrentSquare();
    cleaner->CleanCurrentSquare();
    cleaner->CleanCurrentSquare();
    EXPECT_EQ(heard, (std::vector<std::string>{"pre-check", "uncheck", "enemy uncheck"}));
    EXPECT_FALSE(Square("D")->Checked());
}

TEST_F(CleanerTest, TheRopeWindsByFiftyARowWithinItsHundred) {
    struct Case {
        std::string from, to;
        float before, after;
        const char* trigger;
    };
    // 80 + 50 would be 130 and 30 - 50 would be -20, so the first two cases run into the limits of
    // 100 and 0. Moves along a row leave the rope at 40.
    const Case cases[] = {{"G", "D", 80, 100, "MoveUp"},
                          {"D", "G", 30, 0, "MoveDown"},
                          {"E", "D", 40, 40, "MoveLeft"},
                          {"E", "F", 40, 40, "MoveRight"}};
    bool first = true;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.from + " to " + test.to);
        // The first case uses the engine as the fixture set it up; the later ones restart it
        // before they load their scene.
        if (!first)
            Restart();
        first = false;
        LoadGallery(test.from);
        // Must come before the check that starts the move, so that the winding begins from this
        // value.
        cleaner->SetPulleyValue(test.before);
        Square(test.to)->Check();
        EXPECT_TRUE(anim->GetBool(test.trigger));
        Run(2.5f);
        EXPECT_NEAR(cleaner->PulleyValue(), test.after, 1e-3);
        EXPECT_NEAR(Rope(), test.after, 1e-3);
        EXPECT_EQ(Current(), test.to);
    }
}

TEST_F(CleanerTest, AResetDuringAMoveLeavesTheWiperOnItsFirstSquareAndListening) {
    LoadGallery();
    Square("D")->Check();
    // After 1 s the move is under way but not finished, which the rope's value between 0 and 50
    // confirms further down.
    Run(1);
    Get<Board>("/Board")->ResetBoard();
    EXPECT_EQ(Current(), "G");
    EXPECT_EQ(At("/Wiper")->Position(), At0("G"));
    // With the first second this makes 3 s, past the moment at which the stopped move would have
    // arrived.
    Run(2);
    EXPECT_EQ(Current(), "G") << "the stopped move does not end on its target";
    EXPECT_EQ(At("/Wiper")->Position(), At0("G"));
    EXPECT_FALSE(anim->GetBool("Clean"));
    EXPECT_FALSE(cleaner->Moving());
    const float rope = cleaner->PulleyValue();
    EXPECT_GT(rope, 0) << "the pulley stays where the reset found it";
    EXPECT_LT(rope, 50);

    // H lies beside G but diagonally from D, so a move to it also shows that the reset put the
    // current square back to G.
    Square("H")->Check();
    EXPECT_TRUE(cleaner->Moving()) << "it hears checks again";
    Run(2.5f);
    EXPECT_EQ(Current(), "H");
}

// The prototype between its two points, with its load and its two pairs of cheeks.
constexpr const char* laundry = R"(
- {name: Services, components: [MachineServices]}
- {name: Point1, position: [0, 0, 0]}
- {name: Point2, position: [10, 0, 0]}
- name: Automaton
  position: [0.5, 0, 0]
  components:
    - HeldClipsAnimator
    - VXPrototypeObjectsAnimationManager: {trash: [Sheet1, Sheet2, Sheet3]}
    - VXPrototypePatrolBehaviour: {transformToAnim1: /Point1, transformToAnim2: /Point2, objectsAnimationManager: ., cheeks: Cheeks, alarmCheeks: RedCheeks, alarmAudioName: Siren}
  children:
    - {name: Sheet1, active: false}
    - {name: Sheet2, active: false}
    - {name: Sheet3, active: false}
    - {name: Cheeks}
    - {name: RedCheeks, active: false}
)";

// Fixture for the prototype. The tests call its tasks themselves and collect what it announces in
// targets, waypoints and begins.
class PrototypeTest : public EngineTest {
protected:
    void LoadLaundry() {
        Load(laundry);
        patrol = Get<VXPrototypePatrolBehaviour>("/Automaton");
        animator = Get<HeldClipsAnimator>("/Automaton");
        // Both transitions lead back to Patrol, which gives the two tasks a state to end with that
        // the tests can compare.
        patrol->SetOnTransition(Transition::SeePlayer, State::Patrol);
        patrol->SetOnTransition(Transition::TargetReached, State::Patrol);
        // Subscribed at load, before BeginBehaviour, so the first target is collected too. The
        // handlers write to the fixture's members through this.
        patrol->OnTargetNewPositionFound.Subscribe(&listener, [this](Vector3 at) { targets.push_back(at); });
        patrol->OnReachPatrolWaypoint.Subscribe(&listener, [this] { ++waypoints; });
        patrol->OnBeginPatrol.Subscribe(&listener, [this] { ++begins; });
    }
    // Counts the pieces that are active, from 0 to 3, so the tests see how much of the load is
    // left but not which piece went first.
    int Sheets() {
        int shown = 0;
        for (const char* sheet : {"Sheet1", "Sheet2", "Sheet3"})
            shown += At(std::string("/Automaton/") + sheet)->ActiveSelf() ? 1 : 0;
        return shown;
    }
    // Red and Amber are read from separate objects, so a moment with both or neither of them shown
    // fails one of a pair of checks.
    bool Red() { return At("/Automaton/RedCheeks")->ActiveSelf(); }
    bool Amber() { return At("/Automaton/Cheeks")->ActiveSelf(); }

    Ref<VXPrototypePatrolBehaviour> patrol;
    Ref<HeldClipsAnimator> animator;
    std::vector<Vector3> targets;
    int waypoints = 0, begins = 0;
};

TEST_F(PrototypeTest, ItTakesItsLoadAtTheFirstPointAndTipsItPieceByPieceAtTheSecond) {
    LoadLaundry();
    Await(patrol->BeginBehaviour(animator, {}));
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(animator->walks, 1);
    EXPECT_EQ(targets, (std::vector<Vector3>{{0, 0, 0}}));

    // The task is kept and not awaited yet, because it waits for the clip that the animator holds
    // until EndClip. This allows a look at the state in between.
    Task<State> first = patrol->DoOnTargetReached({});
    ASSERT_EQ(animator->stops.size(), 1u);
    EXPECT_EQ(animator->stops[0], At("/Point1"));
    EXPECT_EQ(waypoints, 0) << "not before its animation";
    animator->EndClip();
    // Await takes the task over, hence the move; first must not be used after this.
    EXPECT_EQ(Await(std::move(first)), State::Patrol);
    EXPECT_EQ(waypoints, 1);
    EXPECT_EQ(targets.back(), Vector3(10, 0, 0));
    EXPECT_EQ(Sheets(), 3);

    // Nothing walks the machine here, so the test puts it beside the second point, at the same 0.5
    // from it as the start lies from the first.
    At("/Automaton")->SetPosition({9.5f, 0, 0});
    Task<State> second = patrol->DoOnTargetReached({});
    EXPECT_EQ(animator->stops.back(), At("/Point2"));
    animator->EndClip();
    EXPECT_EQ(Await(std::move(second)), State::Patrol);
    EXPECT_EQ(waypoints, 2);
    EXPECT_EQ(targets.back(), Vector3(0, 0, 0));
    EXPECT_EQ(Sheets(), 2) << "one at once";
    // One piece has already gone with the end of the clip and the rest follow at short intervals:
    // looks after 0.25 s and 0.45 s find 1 and 0 left.
    Run(0.25f);
    EXPECT_EQ(Sheets(), 1);
    Run(0.2f);
    EXPECT_EQ(Sheets(), 0);
}

TEST_F(PrototypeTest, SeeingThePlayerItStopsAndFlashesItsCheeksForTheReactionTimeThenWalksOn) {
    LoadLaundry();
    Await(patrol->BeginBehaviour(animator, {}));
    // Left running, so the alarm can be watched while the reaction lasts. The second sighting
    // below is awaited at once and must not start another reaction.
    Task<State> sighting = patrol->DoOnSeePlayer({});
    EXPECT_EQ(animator->reactions, 1);
    EXPECT_EQ(animator->standstills, 1);
    EXPECT_TRUE(patrol->Alarming());
    EXPECT_TRUE(Red());
    EXPECT_FALSE(Amber());
    EXPECT_GE(Resolve<IAudioProvider>().As<AlarmSounds>()->played, 1);
    EXPECT_EQ(Await(patrol->DoOnSeePlayer({})), State::Patrol) << "a second sighting answers at once";
    EXPECT_EQ(animator->reactions, 1);

    // The looks at 0.3 s and 0.5 s fall into flashes of opposite colour, the first having been
    // red.
    Run(0.3f);
    EXPECT_FALSE(Red());
    EXPECT_TRUE(Amber());
    Run(0.2f);
    EXPECT_TRUE(Red());
    EXPECT_GE(Resolve<IAudioProvider>().As<AlarmSounds>()->played, 2) << "a siren that no longer plays sounds again";

    // In all 0.3 + 0.2 + 4.6 = 5.1 s, enough for the reaction to end. IsCompleted is asked before
    // Await, so the end has to come within this time and not through further waiting.
    Run(4.6f);
    EXPECT_TRUE(sighting.IsCompleted());
    EXPECT_EQ(Await(std::move(sighting)), State::Patrol);
    // One walk comes from BeginBehaviour, the other from the end of the reaction.
    EXPECT_EQ(animator->walks, 2);
    EXPECT_FALSE(patrol->SeeingPlayer());
    EXPECT_EQ(Resolve<IAudioProvider>().As<AlarmSounds>()->stopped, 1);
    Run(0.5f);
    EXPECT_TRUE(Amber());
    EXPECT_FALSE(Red());
}

TEST_F(PrototypeTest, AnAlarmStoppedWhileTheRedCheeksShowEndsAfterTheNextFlashWithTheNormalOnes) {
    LoadLaundry();
    // The alarm is started without a sighting, so the test itself decides when it stops. One frame
    // later the red cheeks show, which is the moment the test wants to stop it.
    Detach(patrol->DoAlarm({}));
    RunFrames(1);
    ASSERT_TRUE(Red());
    patrol->StopAlarm();
    Run(0.1f);
    EXPECT_TRUE(Red()) << "the flash runs out";
    Run(0.15f);
    EXPECT_TRUE(Amber());
    EXPECT_FALSE(Red());
    // Looked at again a second later, in case another flash was still to come.
    Run(1);
    EXPECT_TRUE(Amber());
    EXPECT_FALSE(Red());
}

TEST_F(PrototypeTest, AMechVolumeStagesTheAutomatonAndLetsThePorterThrough) {
    Load(R"(
- {name: Services, components: [MachineServices]}
- name: Arch
  components: [{BoxCollider: {isTrigger: true, size: 2}}, {VXMechDoAnimationOnTriggerEnter: {transformWhereDoAnimation: Bow}}]
  children: [{name: Bow, position: [0, 0, 1]}]
- {name: Automaton, position: [0, 0, 8], components: [{BoxCollider: {size: 0.5}}, VXMech, HeldClipsAnimator, StandingWalker]}
- {name: Porter, position: [3, 0, 8], components: [{BoxCollider: {size: 0.5}}, HeldClipsAnimator, StandingWalker]}
)");
    // Found through its base type; the component in the scene is the VXMech variant.
    const Ref<EnemyDoAnimationOnTriggerEnter> arch = Get<EnemyDoAnimationOnTriggerEnter>("/Arch");
    int done = 0;
    arch->OnAnimationDone.Subscribe(&listener, [&] { ++done; });
    // The entry is called by hand. Both walkers stand at z 8, outside the arch's box, which
    // reaches 1 to each side, so physics raises no entry of its own. The porter differs from the
    // automaton in having no VXMech.
    arch->OnTriggerEnter(*Get<Collider>("/Porter"));
    EXPECT_TRUE(Get<HeldClipsAnimator>("/Porter")->stops.empty());
    arch->OnTriggerEnter(*Get<Collider>("/Automaton"));
    const Ref<HeldClipsAnimator> automaton = Get<HeldClipsAnimator>("/Automaton");
    ASSERT_EQ(automaton->stops.size(), 1u);
    EXPECT_EQ(automaton->stops[0], At("/Arch/Bow"));
    automaton->EndClip();
    // One frame lets the volume go on after the clip has ended and announce that the animation is
    // done.
    RunFrames(1);
    EXPECT_EQ(done, 1);
}

} // namespace
} // namespace Testing
