/*
 * Runs the Porter and the automaton together in one small house and watches how they act on each
 * other. The fixture loads the house with its spots, sets the difficulty and starts the zones, but
 * leaves both AIs idle until a test calls StartBoth. From then on the tests only advance time and
 * read states, scene objects and the recorded sounds and noises. One test wakes the resting Porter
 * with a noise of its own, the other with the automaton's alarm.
 */
#include "ai/support/house.h"

#include "chapters/hx5/prototype_patrol.h"
#include "chapters/hx5/villain_rest.h"

namespace Testing {
namespace {

using HX5::Game::IA::Enemy::Behaviour::EnemyRestGorvBehaviour;
using HX5::Game::IA::Enemy::Behaviour::VXPrototypePatrolBehaviour;
using Tolbarrows::Game::IA::Enemy::Behaviour::State;

// The house as the Galleries, its spots volumes on the trigger layer as in the level: the Porter's bed (with its
// curtain) in the west room and his sacks in the east room, the stove and the trough in the hall; the automaton
// shuttles from the bed's foot to the trough.
constexpr const char* galleries = R"(
- {name: Curtain, position: [-6, 1.2, 3]}
- {name: CurtainDrawn, position: [-6, 1.2, 2]}
- {name: CurtainOpen, position: [-6, 1.2, 3.5]}
- {name: Breath, active: false, position: [6, 0.6, 2.5], components: [{ParticleSystem: {playOnAwake: false}}]}
- name: Bed
  layer: Triggers
  position: [-6, 1, 2.5]
  components:
    - BoxCollider: {isTrigger: true, size: [1.2, 2, 1.2]}
    - TaggedEnemyDoAnimationOnTriggerEnter: {enemyTag: Porter, transformWhereDoAnimation: Lie, clips: [data/porter_moments#LieInBed], walkAfterAnimation: false}
  children: [{name: Lie, position: [0, -1, 0]}]
- name: Sacks
  layer: Triggers
  position: [6, 1, 2.5]
  components:
    - BoxCollider: {isTrigger: true, size: [1.2, 2, 1.2]}
    - TaggedEnemyDoAnimationOnTriggerEnter: {enemyTag: Porter, transformWhereDoAnimation: Lie, clips: [data/porter_moments#LieOnSacks], walkAfterAnimation: false}
  children: [{name: Lie, position: [0, -1, 0]}]
- name: Stove
  layer: Triggers
  position: [0, 1, 3]
  components:
    - BoxCollider: {isTrigger: true, size: [1.2, 2, 1.2]}
    - TaggedEnemyDoAnimationOnTriggerEnter: {enemyTag: Porter, transformWhereDoAnimation: Warm, clips: [data/porter_moments#WarmHands]}
  children: [{name: Warm, position: [0, -1, 0]}]
- name: Trough
  layer: Triggers
  position: [0, 1, -3]
  components:
    - BoxCollider: {isTrigger: true, size: [1.2, 2, 1.2]}
    - TaggedEnemyDoAnimationOnTriggerEnter: {enemyTag: Porter, transformWhereDoAnimation: Drink, clips: [data/porter_moments#Drink]}
  children: [{name: Drink, position: [0, -1, 0]}]
- template: enemies/porter
  with: {name: Porter, start: /West/W1, beds: [/Bed, /Sacks], chores: [/Stove, /Trough], curtain: /Curtain, curtainDrawn: /CurtainDrawn, curtainOpen: /CurtainOpen, breath: /Breath}
- {name: BedFoot, position: [-5, 0, 1.5]}
- {name: TroughSide, position: [0.8, 0, -3]}
- template: enemies/automaton
  with: {name: Automaton, start: /East/E2, bedFoot: /BedFoot, trough: /TroughSide}
)";

// Holds the two enemies and the Porter's rest behaviour, looked up again for each test after its
// scene is loaded.
class GalleriesEnemiesTest : public EngineTest {
protected:
    // The scene has to be loaded first, as the lookups by path below need its objects. Difficulty
    // and zones are set here too, so they are in place before any AI starts.
    void SetUp() override {
        Load(HouseYaml(0, {0, 0, 40}) + galleries);
        Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Medium);
        Resolve<IZonesDataProvider>()->OnStartGame();
        porter = Get<MainEnemyAI>("/Porter");
        automaton = Get<MainEnemyAI>("/Automaton");
        rest = Get<EnemyRestGorvBehaviour>("/Porter");
    }
    void StartBoth() {
        Await(porter->StartAI(source.Token()));
        Await(automaton->StartAI(source.Token()));
    }

    // Its token goes to both AIs and to the alarm. No test here cancels it, so the enemies keep
    // acting through every later Run.
    CancellationSource source;
    Ref<MainEnemyAI> porter, automaton;
    Ref<EnemyRestGorvBehaviour> rest;
};

TEST_F(GalleriesEnemiesTest, ThePorterLiesDownAtARestSpotAndANoiseWakesHimAndSendsHimToLook) {
    StartBoth();
    EXPECT_EQ(porter->EnemyBehaviour()->MyState(), State::Rest);
    // The limit of 30 covers the walk from his start to whichever spot he takes.
    ASSERT_TRUE(RunUntil([&] { return rest->InPrimaryRest(); }, 30)) << "he reaches a rest spot and lies down";
    const Ref<EnemyDoAnimationOnTriggerEnter> spot = rest->CurrentRestSpot();
    ASSERT_TRUE(spot);
    // The template gives him two beds, /Bed and /Sacks, and the test accepts either. Each has its
    // own sign: the curtain for the bed, the breath for the sacks.
    if (spot->Owner().Name() == "Bed") {
        // Gives the curtain time to travel from z 3, where the scene places it, to z 2, the place
        // of CurtainDrawn. The comparison below is of whole positions, so it must have arrived.
        Run(1);
        EXPECT_EQ(At("/Curtain")->Position(), At("/CurtainDrawn")->Position()) << "his curtain is drawn";
    } else {
        EXPECT_TRUE(At("/Breath")->ActiveSelf()) << "his breath clouds by the cold stove";
    }

    // Bound by reference, so the sounds recorded during the next Run are seen without fetching the
    // list again.
    const std::vector<std::string>& played = Resolve<IAudioProvider>().As<RecordingAudio>()->played;
    Run(4.5f);
    EXPECT_NE(std::ranges::find(played, "PorterSnore"), played.end()) << "he snores as he lies";

    // The origin lies in the hall, equally far from both beds: 6 across and 2.5 along the floor,
    // which is 6.5. The outcome therefore doesn't hang on which spot he took.
    Resolve<INoiseManager>()->AddNoise({0, 0, 0}, NoiseIntensity::Strong);
    EXPECT_TRUE(RunUntil([&] { return porter->EnemyBehaviour()->MyState() == State::GoToCheckLocation; }, 10))
        << "he gets up and goes to the noise";
    EXPECT_FALSE(rest->InPrimaryRest());
}

TEST_F(GalleriesEnemiesTest, TheAutomatonShuttlesItsSheetsAndItsAlarmBringsThePorter) {
    StartBoth();
    const Ref<VXPrototypePatrolBehaviour> patrol = Get<VXPrototypePatrolBehaviour>("/Automaton");
    int waypoints = 0;
    // The counter tells the two ends of the shuttle apart: 1 is the bed's foot and 2 is the
    // trough. Each wait stops at its own number, so the sheets are checked at the right end.
    patrol->OnReachPatrolWaypoint.Subscribe(&listener, [&] { ++waypoints; });
    ASSERT_TRUE(RunUntil([&] { return waypoints == 1; }, 60)) << "it reaches the bed's foot";
    EXPECT_TRUE(At("/Automaton/Basket/Sheet1")->ActiveSelf()) << "it takes the sheets";
    ASSERT_TRUE(RunUntil([&] { return waypoints == 2; }, 60)) << "and carries them to the trough";
    // The sheets go in one after another, so the basket needs a moment after the arrival before
    // Sheet3 is gone.
    Run(1);
    EXPECT_FALSE(At("/Automaton/Basket/Sheet3")->ActiveSelf()) << "tipped in one by one";

    // Its alarm: red cheeks that flash as Strong noises, which wake the Porter.
    ASSERT_TRUE(RunUntil([&] { return rest->InPrimaryRest(); }, 60));
    // Started without waiting for it, since the cheeks and the noises have to be looked at while
    // the alarm is still going. StopAlarm below ends it.
    Detach(patrol->DoAlarm(source.Token()));
    RunFrames(2);
    EXPECT_TRUE(At("/Automaton/AlarmCheeks")->ActiveSelf());
    const auto& noises = Resolve<INoiseManager>().As<NoiseBoard>()->added;
    EXPECT_NE(std::ranges::find(noises, NoiseIntensity::Strong), noises.end());
    EXPECT_TRUE(RunUntil([&] { return porter->EnemyBehaviour()->MyState() == State::GoToCheckLocation; }, 10));
    patrol->StopAlarm();
    Run(0.5f);
    EXPECT_FALSE(At("/Automaton/AlarmCheeks")->ActiveSelf());
}

} // namespace
} // namespace Testing
