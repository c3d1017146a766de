/*
 * Checks how scripted characters change behaviour on events, count kills and recoveries, walk, and
 * handle ragdoll bones and footsteps. LoadCharacter puts the bindings in front of each scene; the
 * test then raises events or calls the components directly and runs game time where something has
 * to pass. Behaviours report through a shared journal, whose order shows that one ends before the
 * next begins. Walkers and death managers are followed by counting their events instead.
 */
#include "../state/support/app_doubles.h"
#include "../ui/ui_test.h"

#include "cutscenes/characters/behaviour.h"
#include "cutscenes/characters/death.h"
#include "cutscenes/characters/walkers.h"
#include "state/events/checkable_events.h"

#include "platform/physics/rigidbody.h"

namespace Testing {
namespace {

using namespace ::Tolbarrows::Game::Character;
using namespace ::Tolbarrows::Game::Character::Abilities;
using namespace ::Tolbarrows::Game::Character::Behaviour;

// Shared by the whole file because the behaviours that write to it are created from YAML. SetUp
// empties it before each test.
List<std::string> journal;

/// A behaviour that writes its begins and ends, and at a begin which behaviours of its character are current.
class JournalBehaviour final : public CharacterBehaviour {
public:
    COMPONENT(JournalBehaviour, CharacterBehaviour);

    // Lists the current behaviours at the moment of the begin, looking through the parent's
    // children, so a JournalBehaviour must have a parent object. "begin Flee with Flee" shows that
    // Follow had already stopped being current; had it not, its name would stand in the entry too.
    void BeginBehaviour() override {
        std::string current;
        for (const Ref<CharacterBehaviour>& behaviour : Owner().Parent()->FindAllInChildren<CharacterBehaviour>())
            if (behaviour->IsCurrentCharacterBehaviour())
                current += " " + behaviour->Owner().Name();
        journal.Add("begin " + Owner().Name() + " with" + current);
    }
    void EndBehaviour() override { journal.Add("end " + Owner().Name()); }
};

// Provides the two services these scenes resolve: checkable events, which the stopper is triggered
// through, and an audio provider that records the sounds asked for.
class CharacterBindings final : public Installer {
public:
    COMPONENT(CharacterBindings, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>();
        container.Bind<IAudioProvider>().To<RecordingAudio>();
    }
};

class CharactersTest : public UiTest {
protected:
    void SetUp() override { journal.Clear(); }
    void LoadCharacter(const std::string& roots) {
        // The roots are appended to a YAML list, so they must be list items that begin in the
        // first column.
        LoadUi("", "- {name: More, components: [CharacterBindings]}\n" + roots);
    }
    // Goes through the event component itself, the same object that the switchers in the scene
    // refer to.
    void Raise(std::string_view path) { Get<CharacterBehaviourEvent>(path)->AchieveEvent(); }
};

/// Follow switches to Flee when the target is seen; Flee goes back on "Lost" and starts over on "Seen" again; Guard
/// has two switchers for one event. Only Follow begins by itself.
const char* const switchGraph = R"(
- name: Events
  children:
    - {name: Seen, components: [{CharacterBehaviourEvent: {eventName: Seen}}]}
    - {name: Lost, components: [{CharacterBehaviourEvent: {eventName: Lost}}]}
    - {name: Noise, components: [{CharacterBehaviourEvent: {eventName: Noise}}]}
- name: Character
  components: [{BeginCharacterBehaviourOnStart: {characterBehaviour: Follow}}]
  children:
    - name: Follow
      components: [{JournalBehaviour: {characterBehaviourSwitchers: [ToFlee]}}]
      children: [{name: ToFlee, components: [{CharacterBehaviourSwitcher: {characterBehaviourEventToCheck: /Events/Seen, switchToBehaviour: /Character/Flee}}]}]
    - name: Flee
      components: [{JournalBehaviour: {characterBehaviourSwitchers: [Back, Again]}}]
      children:
        - {name: Back, components: [{CharacterBehaviourSwitcher: {characterBehaviourEventToCheck: /Events/Lost, switchToBehaviour: /Character/Follow}}]}
        - {name: Again, components: [{CharacterBehaviourSwitcher: {characterBehaviourEventToCheck: /Events/Seen, switchToBehaviour: /Character/Flee}}]}
    - name: Guard
      components: [{JournalBehaviour: {characterBehaviourSwitchers: [One, Two]}}]
      children:
        - {name: One, components: [{CharacterBehaviourSwitcher: {characterBehaviourEventToCheck: /Events/Noise, switchToBehaviour: /Character/Follow}}]}
        - {name: Two, components: [{CharacterBehaviourSwitcher: {characterBehaviourEventToCheck: /Events/Noise, switchToBehaviour: /Character/Follow}}]}
    - name: Asleep
      active: false
      components: [JournalBehaviour]
- name: Stopper
  components: [{StopCurrentCharacterBehaviourOnAchieveCheckableEvent: {eventToCheckName: Freeze, behavioursParentTransform: /Character}}]
)";

TEST_F(CharactersTest, ARaisedEventEndsTheCurrentBehaviourBeforeTheNextBeginsAndSelfSwitchesStartOver) {
    LoadCharacter(switchGraph);
    // Loading is enough: the component on Character begins Follow as the scene starts.
    EXPECT_EQ(journal, (List<std::string>{"begin Follow with Follow"}));
    Raise("/Events/Lost");
    EXPECT_EQ(journal.Count(), 1) << "Follow does not listen to Lost";

    journal.Clear();
    // Seen is awaited by Follow and by Flee. If Flee heard the raise that brought it in, it would
    // switch to itself at once and the journal would hold a second pair of entries.
    Raise("/Events/Seen");
    EXPECT_EQ(journal, (List<std::string>{"end Follow", "begin Flee with Flee"}))
        << "the new behaviour's listening starts inside the raise and does not hear it";
    journal.Clear();
    Raise("/Events/Seen");
    // A switch to itself is a full restart, with an end and a begin, and is not skipped because
    // the behaviour is already current.
    EXPECT_EQ(journal, (List<std::string>{"end Flee", "begin Flee with Flee"}));
    journal.Clear();
    Raise("/Events/Lost");
    EXPECT_EQ(journal, (List<std::string>{"end Flee", "begin Follow with Follow"}));

    // A second initialize begins again and listens once: one raise, one switch.
    Get<CharacterBehaviour>("/Character/Follow")->Initialize();
    // Drops the begin that the second Initialize has just written.
    journal.Clear();
    Raise("/Events/Seen");
    // Had the second Initialize added another subscription, this pair would appear twice.
    EXPECT_EQ(journal, (List<std::string>{"end Follow", "begin Flee with Flee"}));
}

TEST_F(CharactersTest, TwoSwitchersOfOneEventSwitchTwiceAndAStopperLeavesNoBehaviourCurrent) {
    LoadCharacter(switchGraph);
    // Follow began with the scene and has to be stopped first, so that Guard is the only one
    // running.
    Get<CharacterBehaviour>("/Character/Follow")->StopBehaviour();
    Get<CharacterBehaviour>("/Character/Guard")->Initialize();
    journal.Clear();
    // Both switchers hear the same raise, and the first does not silence the second. Each ends the
    // behaviour it belongs to, not the current one: hence Guard ends twice and Follow begins twice
    // without ending between.
    Raise("/Events/Noise");
    EXPECT_EQ(journal,
              (List<std::string>{"end Guard", "begin Follow with Follow", "end Guard", "begin Follow with Follow"}));

    // Its object is inactive, yet Initialize still makes it current, which sets up the check that
    // the stopper passes it over.
    Get<CharacterBehaviour>("/Character/Asleep")->Initialize();
    journal.Clear();
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("Freeze")->Achieve();
    EXPECT_EQ(journal, (List<std::string>{"end Follow"})) << "an inactive behaviour is not stopped";
    EXPECT_TRUE(Get<CharacterBehaviour>("/Character/Asleep")->IsCurrentCharacterBehaviour());
    // Follow would switch to Flee on Seen if its switcher were still subscribed after the stop.
    Raise("/Events/Seen");
    EXPECT_EQ(journal.Count(), 1) << "nothing listens any more";
}

TEST_F(CharactersTest, KillsWhileDeadAbsorbOneRecoveryEach) {
    // K is a kill, R a recovery; then whether the character is alive and how often each event was raised.
    struct Case {
        // Steps are carried out from left to right, one letter at a time.
        const char* steps;
        bool alive;
        int deaths;
        int recoveries;
    };
    // In KKR the one recovery is used up by the second kill, so the character stays dead; KKRR
    // revives on the second recovery. KKKRR also revives on its second, so a third kill in a row
    // adds nothing more to work off. A recovery while alive raises no event and is not saved up:
    // RKR counts one recovery, the last.
    const Case cases[] = {
        {"KKR", false, 1, 0}, {"KKRR", true, 1, 1}, {"KKKRR", true, 1, 1}, {"R", true, 0, 0}, {"RKR", true, 1, 1},
    };
    std::string roots;
    // This loop and the next run to 5, the number of cases, so both limits must follow when a case
    // is added. Each case has its own manager, and no kill carries over to the next.
    for (int index = 0; index < 5; ++index)
        roots += Format("- {{name: C{0}, components: [CharacterDeathManager]}}\n", index);
    LoadCharacter(roots);
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(cases[index].steps);
        const Ref<CharacterDeathManager> death = Get<CharacterDeathManager>("/C" + std::to_string(index));
        int deaths = 0, recoveries = 0;
        // The handlers refer to the two counters of this round, so the listener is marked
        // destroyed at the end of the round, before the counters go.
        Listener counting;
        death->OnDead.Subscribe(&counting, [&] { ++deaths; });
        death->OnRecover.Subscribe(&counting, [&] { ++recoveries; });
        for (const char step : std::string_view(cases[index].steps))
            step == 'K' ? death->Kill() : death->Recover();
        // Counting the events as well as the state shows that a repeated kill does not raise
        // OnDead again.
        EXPECT_EQ(death->IsAlive(), cases[index].alive);
        EXPECT_EQ(deaths, cases[index].deaths);
        EXPECT_EQ(recoveries, cases[index].recoveries);
        counting.MarkDestroyed();
    }
}

TEST_F(CharactersTest, ARecoveryBeginsItsBehaviourLaterOnlyIfTheCharacterIsStillAlive) {
    LoadCharacter(R"(
- name: Character
  components:
    - CharacterDeathManager
    - {BeginBehaviourOnCharacterRecoverFromDeath: {characterBehaviour: Idle, secondsToRecover: 1}}
    - {SetObjectActiveOnCharacterDead: {objectToSet: Lamp}}
    - {SetObjectActiveOnCharacterRecoverFromDead: {objectToSet: Lamp}}
    - {StopCurrentCharacterBehaviourOnDead: {behavioursParentTransform: .}}
  children:
    - {name: Idle, components: [JournalBehaviour]}
    - {name: Lamp}
)");
    const Ref<CharacterDeathManager> death = Get<CharacterDeathManager>("/Character");
    death->Kill();
    // The lamp follows death and recovery at once, without a frame between; only the behaviour
    // waits for secondsToRecover.
    EXPECT_FALSE(At("/Character/Lamp")->ActiveSelf());
    death->Recover();
    EXPECT_TRUE(At("/Character/Lamp")->ActiveSelf());
    Run(0.5f);
    EXPECT_TRUE(journal.Empty());
    // 0.5 + 0.6 = 1.1 s after the recovery, just past the wait of 1 s.
    Run(0.6f);
    EXPECT_EQ(journal, (List<std::string>{"begin Idle with Idle"}));

    death->Kill();
    EXPECT_EQ(journal.Last(), "end Idle") << "the death stops the current behaviour";
    death->Recover();
    Run(0.5f);
    // Dies again halfway through the wait. The next second runs to 1.5 s after the recovery, so
    // the moment at which Idle would have begun has passed when the journal is checked.
    death->Kill();
    Run(1);
    EXPECT_EQ(journal.Last(), "end Idle") << "a character that died again during the wait stays stopped";
}

/// A patrol with no idle time: at each arrival it walks on to the next point at once.
class WalkOnAtArrival final : public Component {
public:
    COMPONENT(WalkOnAtArrival, Component, FIELD(walker), FIELD(points));
    Ref<CharacterWalkerNavigation> walker;
    List<Ref<SceneObject>> points;
    int next = 0;
    int arrivals = 0;

protected:
    void Start() override {
        // The next walk is ordered from inside the walker's own arrival report. A walker that
        // cleared its state after reporting would wipe out the new walk, which is the case this
        // component exists to provoke.
        walker->OnWalkerDestinationReached.Subscribe(this, [this] {
            ++arrivals;
            // Arrivals are counted even when no point is left, so one listed point gives two
            // arrivals: the walk the test orders and the one ordered here.
            if (next < points.Count())
                walker->WalkTo(points[next++]->Position());
        });
    }
};

// The floor's top lies at y 0. The wall is 0.4 deep around z 4, so its near face stands at z 3.8,
// across the way of a walker that goes from the origin along z.
const char* const walkYaml = R"(
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [20, 1, 20]}}]
- {name: Arrived, components: [{CharacterBehaviourEvent: {eventName: Arrived}}]}
- {name: Stopped, components: [{CharacterBehaviourEvent: {eventName: Stopped}}]}
- {name: P1, position: [3, 0, 0]}
- {name: P2, position: [3, 0, 3]}
- {name: Wall, position: [0, 1, 4], components: [{BoxCollider: {size: [6, 2, 0.4]}}]}
)";

TEST_F(CharactersTest, AWalkerThatWalksOnInItsArrivalHandlerKeepsWalkingAndReportsEachArrivalOnce) {
    LoadCharacter(std::string(walkYaml) + R"(
- name: Walker
  components:
    - NavMeshAgent: {speed: 2}
    - {CharacterWalkerNavigation: {navMeshAgent: ., onReachDestinationEvent: /Arrived, walkSpeed: 2}}
    - {WalkOnAtArrival: {walker: ., points: [/P2]}}
)");
    const Ref<CharacterWalkerNavigation> walker = Get<CharacterWalkerNavigation>("/Walker");
    int achieved = 0;
    Get<CharacterBehaviourEvent>("/Arrived")->OnAchieve.Subscribe(&listener, [&](std::string) { ++achieved; });
    walker->WalkTo(At("/P1")->Position());
    // The way to P1 and on to P2 is 3 + 3 = 6 m, about 3 s at 2 m/s, so 8 s leaves room for
    // starting and turning.
    ASSERT_TRUE(RunUntil([&] { return Get<WalkOnAtArrival>("/Walker")->arrivals == 2; }, 8));
    EXPECT_THAT(At("/Walker")->Position(), IsNear(At("/P2")->Position(), 0.6f));
    // The event named in the scene is raised once for each arrival, in step with the walker's own.
    EXPECT_EQ(achieved, 2);
    EXPECT_FALSE(walker->Walking());
    Run(1);
    EXPECT_EQ(Get<WalkOnAtArrival>("/Walker")->arrivals, 2) << "each walk is reported once";

    // While paused a walk is refused, and the walker stands until it is given one again.
    const Task<> pause = walker->PauseWalk(0.5f, {});
    // The refused walk is dropped, not kept for later: after the pause the walker is still not
    // walking.
    walker->WalkTo(At("/P1")->Position());
    EXPECT_FALSE(walker->Walking());
    EXPECT_TRUE(walker->PauseWalk(5, {}).IsCompleted()) << "a second pause ends at once";
    // The pause lasts 0.5 s. The second call asked for 5 s but did not lengthen it, or this wait
    // of 1 s would run out.
    Await(pause, 1);
    EXPECT_FALSE(walker->Paused());
    EXPECT_FALSE(walker->Walking());
}

TEST_F(CharactersTest, DeathForbidsWalkingUntilTheRecoveryGivesItBack) {
    LoadCharacter(std::string(walkYaml) + R"(
- name: Walker
  components:
    - NavMeshAgent: {speed: 2}
    - {CharacterWalkerNavigation: {navMeshAgent: ., onReachDestinationEvent: /Arrived, walkSpeed: 2}}
    - CharacterDeathManager
    - {CharacterCannotWalkOnDead: {characterWalkerNavigation: .}}
    - {CharacterCanWalkOnRecoverFromDeath: {characterWalkerNavigation: .}}
)");
    const Ref<CharacterWalkerNavigation> walker = Get<CharacterWalkerNavigation>("/Walker");
    const Ref<CharacterDeathManager> death = Get<CharacterDeathManager>("/Walker");
    walker->WalkTo(At("/P1")->Position());
    // At 2 m/s he covers at most 0.6 m of the 3 m, so the kill finds him on his way.
    Run(0.3f);
    death->Kill();
    RunFrames();
    EXPECT_FALSE(walker->CanWalk());
    // Taken after the kill and a frame, so the position is where he stopped.
    const Vector3 fallen = At("/Walker")->Position();
    walker->WalkTo(At("/P2")->Position());
    Run(1);
    EXPECT_THAT(At("/Walker")->Position(), IsNear(fallen, 0.1f)) << "a dead character does not walk";
    death->Recover();
    EXPECT_TRUE(walker->CanWalk());
    // The recovery gives back the leave to walk; the test then orders a walk of its own.
    walker->WalkTo(At("/P2")->Position());
    EXPECT_TRUE(RunUntil([&] { return !walker->Walking(); }, 8));
}

TEST_F(CharactersTest, TheStraightWalkerRampsToAWholeSpeedAndStopsAtAWall) {
    LoadCharacter(std::string(walkYaml) + R"(
- name: Walker
  components:
    - NavMeshAgent: {speed: 2}
    - {CharacterWalkerInDirectionNavigation: {navMeshAgent: ., onReachDestinationEvent: /Arrived, onWalkerStoppedWalking: /Stopped, walkSpeed: 1.9}}
)");
    const Ref<CharacterWalkerInDirectionNavigation> walker = Get<CharacterWalkerInDirectionNavigation>("/Walker");
    int stops = 0;
    walker->OnWalkerStopped.Subscribe(&listener, [&] { ++stops; });
    // The walk has no destination and goes on until something stops it, so its task is detached
    // and the test follows it through OnWalkerStopped.
    Detach(walker->StartWalk({0, 0, 0}, false));
    Run(1.5f);
    EXPECT_TRUE(walker->WalkingInDirection());
    EXPECT_FLOAT_EQ(walker->WalkSpeedToApply(), 1) << "1.9 m/s is cut to 1";
    // The wall's face is 3.8 m from the start. At 1 m/s that takes about 4 s with the ramp, within
    // the 1.5 + 6 s allowed.
    ASSERT_TRUE(RunUntil([&] { return stops == 1; }, 6)) << "the wall stops it";
    EXPECT_LT(At("/Walker")->Position().z, 4);
    EXPECT_GT(At("/Walker")->Position().z, 3);
}

TEST_F(CharactersTest, ABoneRemembersItsPoseAndTheFloorTagChoosesTheStep) {
    LoadCharacter(R"(
- name: Floor
  tag: MetallicSurface
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [20, 1, 20]}}]
- name: Rug
  tag: CarpetSurface
  position: [5, 0, 0]
  components: [{BoxCollider: {size: [2, 0.1, 2]}}]
- name: Body
  position: [0, 1, 0]
  components: [GroundDetector]
  children:
    - name: Arm
      position: [0.3, 0.2, 0]
      rotation: [0, 0, 30]
      components: [{BoxCollider: {size: 0.1}}, {Rigidbody: {isKinematic: true}}, RagdollBone]
)");
    const Ref<RagdollBone> bone = Get<RagdollBone>("/Body/Arm");
    bone->Initialize();
    EXPECT_TRUE(bone->Kinematic());
    // The scene gives the arm neither a tag nor a layer, so both come from Initialize.
    EXPECT_EQ(At("/Body/Arm")->Tag(), "Body");
    EXPECT_EQ(At("/Body/Arm")->GetLayer().Name(), "Ragdoll");
    bone->SetKinematic(false);
    // Let go, the arm falls from y 1 + 0.2 = 1.2 towards the floor.
    Run(1);
    EXPECT_LT(At("/Body/Arm")->Position().y, 0.5f) << "it fell";
    bone->RestoreBone();
    EXPECT_TRUE(bone->Kinematic());
    // The pose is restored relative to the body, to the values the scene gave it, both place and
    // turn.
    EXPECT_THAT(At("/Body/Arm")->LocalPosition(), IsNear(Vector3(0.3f, 0.2f, 0), 1e-4f));
    EXPECT_NEAR(At("/Body/Arm")->LocalEulerAngles().z, 30, 0.01f);

    const Ref<GroundDetector> feet = Get<GroundDetector>("/Body");
    // The cast to a reference throws std::bad_cast if another audio provider is bound, so the test
    // fails here and not with an empty list.
    auto& audio = dynamic_cast<RecordingAudio&>(*Resolve<IAudioProvider>());
    feet->OnStep();
    feet->OnCrawlStep();
    // The rug covers x 4 to 6 and its top lies at y 0.05, above the floor's 0, so its tag is the
    // one that counts here.
    At("/Body")->SetPosition({5, 1, 0});
    feet->OnStep();
    // The floor ends at x 10. At x 50 there is nothing underneath, yet a step still sounds, with
    // the surface of the step before.
    At("/Body")->SetPosition({50, 1, 0});
    feet->OnStep();
    EXPECT_EQ(feet->LastSurface(), "CarpetSurface") << "no floor keeps the last";
    EXPECT_EQ(audio.played,
              (std::vector<std::string>{"GorvMetalStep", "GorvMetalCrawl", "GorvCarpetStep", "GorvCarpetStep"}));
}

} // namespace
} // namespace Testing
