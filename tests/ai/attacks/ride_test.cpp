/*
 * Puts a player on a pony in a small paddock and checks how a ride begins, what may end it, and
 * what it does to the player's buttons, legs and steering. Each test starts from the same scene on
 * Easy with the shoot button shown, and most of them mount by achieving the event that the ride
 * listens for. Time then passes through Run and RunFrames, so a limit in seconds is checked by
 * stopping just short of it and then just past it. Two subscriptions write "ride" and "end" into
 * one list, which shows their order and would show an end told twice.
 */
#include "ai/attacks/ride.h"
#include "ai/attacks/ride_steering.h"
#include "ai/damage/wall_hits.h"
#include "ai/support/ride_world.h"
#include "platform/animation/constraints.h"
#include "platform/input/input.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::IA::Enemy;
using Tolbarrows::Data::DifficultyMode;

/// A reaction of one second that counts itself.
class CountedReaction final : public EnemyReactionManager {
public:
    COMPONENT(CountedReaction, EnemyReactionManager);
    int reactions = 0;

    Task<> ManageEnemyReaction(CancellationToken token) override {
        // Counted before the wait, so a test that detaches the task can read the number at once,
        // while the reaction itself still has its second to run.
        ++reactions;
        co_await Wait::Seconds(1, token);
    }
};

/// A pony in a paddock that the player mounts when "PonyMounted" is achieved, and the keyboard's riding view.
const std::string paddockYaml = R"(
- {name: Bindings, components: [{RideWorldBindings: {player: /Player, settings: /Settings}}]}
- name: Settings
  components: [{Settings: {intLabelProperties: [{label: Difficulty}]}}]
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [20, 1, 20]}}]
- name: Pony
  components:
    - NavMeshAgent: {}
    - CountedReaction
    - EnemyRide:
        timeOnRide: [0, 30, 20, 10]
        checkableEventToRide: PonyMounted
        checkableEventToUnride: PonyLeft
        checkableEventToForceUnride: PonyForcedOff
        checkableEventAtThrowPlayer: PonyThrew
    - RideHitWall: {agent: ., enemyReaction: ., hitAudioName: PonyHitWall}
    - RideSteering: {agent: ., saddle: Saddle, trotSpeed: 2, gallopSpeed: 5, turnSpeed: 90, rearSeconds: 1.5}
  children:
    - {name: Saddle, position: [0, 1.4, 0]}
)";

class RideTest : public EngineTest {
protected:
    void SetUp() override {
        Load(paddockYaml + ridingViewYaml + PlayerYaml({0, 0, -5}));
        SetDifficulty(DifficultyMode::Easy);
        ride = Get<EnemyRide>("/Pony");
        player = Get<StandInPlayer>("/Player");
        events = Resolve<ICheckableEventsProvider>();
        controls = Resolve<IGameInputControllerManager>().As<RidingControlSets>()->controls;
        controls->views.Add(Get<Tolbarrows::Views::View>("/RidingView"));
        Resolve<IGameInputControllerManager>()->OnControllersChanged(0);
        // Shoot is shown and trap is left alone, so the end of a ride can be checked both for a
        // button that must come back and for one that must not.
        Await(controls->shoot->Show({}));
        ride->OnRide.Subscribe(&listener, [this] { told.push_back("ride"); });
        ride->OnEndRide.Subscribe(&listener, [this] { told.push_back("end"); });
        RunFrames(2);
    }

    void SetDifficulty(DifficultyMode mode) { Resolve<ISettings>()->SetDifficultyMode(mode); }
    // The ride answers within this call: tests read its effects without running a frame.
    void Mount() { events->GetCheckableEvent("PonyMounted")->Achieve(); }
    bool Achieved(const std::string& name) { return events->GetCheckableEvent(name)->Achieved(); }
    // A press takes four frames, two down and two up, so the release has been seen before the next
    // key goes down.
    void Press(Key key) {
        UserInput::PushKey(key, true);
        RunFrames(2);
        UserInput::PushKey(key, false);
        RunFrames(2);
    }

    Ref<EnemyRide> ride;
    Ref<StandInPlayer> player;
    Ref<ICheckableEventsProvider> events;
    Shared<RidingControls> controls;
    std::vector<std::string> told;
};

TEST_F(RideTest, EachDifficultyHasItsTimeOnTheCreatureAndAShortListFallsBackToItsFirst) {
    // The order follows timeOnRide in the paddock, [0, 30, 20, 10]: Ghost reads entry 0 and Hard
    // entry 3.
    const std::vector<std::pair<DifficultyMode, int>> times = {{DifficultyMode::Ghost, 0},
                                                               {DifficultyMode::Easy, 30},
                                                               {DifficultyMode::Medium, 20},
                                                               {DifficultyMode::Hard, 10}};
    for (const auto& [mode, seconds] : times) {
        SetDifficulty(mode);
        EXPECT_EQ(ride->TimeOnRide(), seconds) << ToString(mode);
    }
    // Three entries end at index 2, so Hard, which reads index 3, gets the first one, 7. The
    // braces are doubled because Format would take a single one for a field.
    Load(Format(R"(
- {{name: Short, components: [{{EnemyRide: {{timeOnRide: [7, 30, 20], checkableEventToRide: ShortRide}}}}]}}
)"));
    SetDifficulty(DifficultyMode::Hard);
    EXPECT_EQ(Get<EnemyRide>("/Short")->TimeOnRide(), 7);
}

TEST_F(RideTest, TheMountTakesTheButtonsAndTheLegsAndTheLeaveKeyWorksOnlyOnceSettled) {
    Mount();
    EXPECT_FALSE(player->canMove);
    EXPECT_FALSE(controls->shoot->shown);
    EXPECT_FALSE(controls->trap->shown);
    EXPECT_TRUE(Get<Tolbarrows::Views::View>("/RidingView")->Visible());
    EXPECT_EQ(told, (std::vector<std::string>{"ride"}));

    Press(Key::E);
    EXPECT_TRUE(ride->Riding()) << "no leaving in the first half second";
    // Together with the frames of the refused press, this takes the ride past its first half
    // second.
    Run(0.5f);
    ASSERT_TRUE(ride->CanRide());
    Press(Key::E);
    EXPECT_FALSE(ride->Riding());
    EXPECT_TRUE(player->canMove);
    EXPECT_TRUE(controls->shoot->shown) << "the shoot button was there before the ride, and comes back";
    EXPECT_FALSE(controls->trap->shown) << "the trap button was not";
    EXPECT_FALSE(Get<Tolbarrows::Views::View>("/RidingView")->Visible());
    EXPECT_FALSE(Achieved("PonyMounted"));
    EXPECT_TRUE(Achieved("PonyLeft"));
    EXPECT_EQ(told, (std::vector<std::string>{"ride", "end"}));
    // Leaving by the key is no throw, so the player is not stunned.
    EXPECT_EQ(player->stuns, 0);
}

TEST_F(RideTest, AButtonShownDuringTheRideWaitsForItsEnd) {
    // Trap starts hidden, so if it is up after the ride, the Show made during the ride put it
    // there.
    Await(controls->trap->Hide({}));
    Mount();
    Run(0.6f);
    // As the controls come back at the end of a fall that the creature gave.
    Await(controls->trap->Show({}));
    // The awaited Show has finished although the button is still hidden: whoever shows a button
    // during a ride is not held up until its end.
    EXPECT_FALSE(controls->trap->shown);
    Press(Key::E);
    ASSERT_FALSE(ride->Riding());
    EXPECT_TRUE(controls->trap->shown);
    EXPECT_TRUE(controls->shoot->shown);
    // Outside a ride, a button shown stays.
    Await(controls->trap->Hide({}));
    Await(controls->trap->Show({}));
    EXPECT_TRUE(controls->trap->shown);
}

TEST_F(RideTest, TheSteeringKeysAreRelayedAsTheRidesEvents) {
    std::vector<std::string> steered;
    ride->OnGoLeft.Subscribe(&listener, [&] { steered.push_back("left"); });
    ride->OnGoRight.Subscribe(&listener, [&] { steered.push_back("right"); });
    ride->OnForward.Subscribe(&listener, [&] { steered.push_back("forward"); });
    ride->OnStop.Subscribe(&listener, [&] { steered.push_back("stop"); });
    Mount();
    // Each key is down for one frame, so the list has one entry a key even if a held key were to
    // repeat its event.
    for (const Key key : {Key::A, Key::D, Key::W, Key::S}) {
        UserInput::PushKey(key, true);
        RunFrames(1);
        UserInput::PushKey(key, false);
        RunFrames(1);
    }
    EXPECT_EQ(steered, (std::vector<std::string>{"left", "right", "forward", "stop"}));
}

TEST_F(RideTest, TheCreatureThrowsThePlayerAtEasysTimeAndNeverOnGhost) {
    Mount();
    // 29.5 s and then 1 s more put the two checks on either side of Easy's 30 s.
    Run(29.5f);
    EXPECT_TRUE(ride->Riding());
    Run(1);
    EXPECT_FALSE(ride->Riding());
    EXPECT_EQ(player->stuns, 1) << "thrown down";
    EXPECT_TRUE(Achieved("PonyThrew"));
    EXPECT_TRUE(player->canMove);

    SetDifficulty(DifficultyMode::Ghost);
    Mount();
    // 120 s is far beyond the longest limit in the list, 30 s.
    Run(120);
    EXPECT_TRUE(ride->Riding()) << "0 keeps the player on until they leave";
    EXPECT_EQ(player->stuns, 1);
}

TEST_F(RideTest, ANewMountCancelsTheThrowThatWasDue) {
    Mount();
    Run(20);
    Mount();
    // Now 40 s after the first mount but 20 s after the second. The 11 s below bring the second to
    // 31 s, and its throw is the one stun counted.
    Run(20);
    EXPECT_TRUE(ride->Riding()) << "the first mount's throw would have come at 30 s";
    Run(11);
    EXPECT_EQ(player->stuns, 1);
}

TEST_F(RideTest, ThrowsThatFallDueWhileStoppingIsDisabledWaitAndThrowOnce) {
    Mount();
    Run(1);
    ride->DisableStopRide();
    // Two throws fall due while stopping is disabled, and they are kept as one: EnableStopRide
    // carries it out within the call and leaves nothing for the next EnableStopRide.
    ride->ThrowPlayer();
    ride->ThrowPlayer();
    EXPECT_TRUE(ride->Riding());
    EXPECT_EQ(player->stuns, 0);
    ride->EnableStopRide();
    EXPECT_EQ(player->stuns, 1);
    EXPECT_FALSE(ride->Riding());
    ride->EnableStopRide();
    EXPECT_EQ(player->stuns, 1) << "no leftover throw";

    Mount();
    Run(1);
    ride->DisableStopRide();
    ride->ThrowPlayer();
    // The mount comes between the waiting throw and EnableStopRide, so a throw kept from the old
    // ride would hit the new one here.
    Mount();
    ride->EnableStopRide();
    EXPECT_EQ(player->stuns, 1) << "a new ride forgets the waiting throw";
    EXPECT_TRUE(ride->Riding());
}

TEST_F(RideTest, ADeathByAnEnemyEndsTheRideAndALateMountWaitFreesNobody) {
    Mount();
    RunFrames(10);
    // Ten frames after the mount, its half-second wait is still running when the death ends the
    // ride.
    player->OnKilledByEnemy();
    EXPECT_FALSE(ride->Riding());
    EXPECT_EQ(told, (std::vector<std::string>{"ride", "end"}));
    EXPECT_TRUE(Achieved("PonyLeft"));

    player->canMove = false; // held by the enemy's kill
    Run(1);
    // If the late wait settled the ended ride, the leave key would work again: it would free a
    // player whom the kill holds, and tell a second "end".
    EXPECT_FALSE(ride->CanRide()) << "the mount wait outlived its ride";
    Press(Key::E);
    EXPECT_FALSE(player->canMove);
    EXPECT_EQ(told, (std::vector<std::string>{"ride", "end"}));
}

TEST_F(RideTest, AForcedEndWorksOnlyOnceSettledAndABrainStopEndsTheRide) {
    Mount();
    events->GetCheckableEvent("PonyForcedOff")->Achieve();
    EXPECT_TRUE(ride->Riding());
    Run(0.6f);
    events->GetCheckableEvent("PonyForcedOff")->Achieve();
    EXPECT_FALSE(ride->Riding());

    Mount();
    Run(0.6f);
    // The test stops whatever abilities it finds from the pony and does not call the ride itself,
    // so the end has to follow from that stop.
    for (const Ref<IAbility>& ability : At("/Pony")->FindAll<IAbility>())
        ability->StopAbility();
    EXPECT_FALSE(ride->Riding());
}

TEST_F(RideTest, AWallStunsTheRideAboveItsSpeedOnceInFiveSeconds) {
    const auto wall = Get<RideHitWall>("/Pony");
    const auto agent = Get<NavMeshAgent>("/Pony");
    const auto reaction = Get<CountedReaction>("/Pony");
    const auto& played = Resolve<IAudioProvider>().As<RecordingAudio>()->played;
    int stuns = 0;
    ride->OnStunned.Subscribe(&listener, [&] { ++stuns; });
    const auto hitAt = [&](float speed) {
        // The speed is set right before the hit, since the wall judges by the agent's velocity.
        // HitWall is detached because it runs through the one-second reaction, and the counts are
        // read before that is over.
        agent->SetVelocity({0, 0, speed});
        Detach(wall->HitWall());
    };

    // The limit itself does not stun: 15 passes and 15.5 does. Nobody is mounted in this test, so
    // the stun is told without a rider too.
    hitAt(15);
    EXPECT_EQ(stuns, 0) << "15 m/s is a touch";
    EXPECT_FALSE(wall->Hitted());
    hitAt(15.5f);
    EXPECT_EQ(stuns, 1);
    EXPECT_EQ(reaction->reactions, 1);
    EXPECT_EQ(std::ranges::count(played, std::string("PonyHitWall")), 1);
    // With the first stun at 0 s, its reaction ends at 1 s and the pause at about 6 s. The hits at
    // 1.2 s and 5.7 s are refused and the one at 6.4 s counts, so a refused hit does not start the
    // five seconds anew.
    Run(1.2f);
    hitAt(20);
    Run(4.5f);
    hitAt(20);
    EXPECT_EQ(stuns, 1) << "within 5 s of the reaction's end";
    Run(0.7f);
    hitAt(20);
    EXPECT_EQ(stuns, 2);
}

TEST_F(RideTest, TheRiddenPonyTrotsTurnsGallopsHaltsAndRearsAtAWallAndSetsThePlayerDown) {
    // The constraint is what ties the player to the saddle, so it must be there before the mount.
    At("/Player")->AddComponent(MakeShared<ParentConstraint>());
    const auto steering = Get<RideSteering>("/Pony");
    const auto agent = Get<NavMeshAgent>("/Pony");
    // The twelve frames after the release let speed and turn settle before anything is measured.
    const auto hold = [&](Key key, float seconds) {
        UserInput::PushKey(key, true);
        Run(seconds);
        UserInput::PushKey(key, false);
        RunFrames(12);
    };
    Mount();
    RunFrames(2);
    ASSERT_TRUE(steering->Steering());
    Vector3 start = At("/Pony")->Position();
    Run(1);
    EXPECT_NEAR(glm::distance(At("/Pony")->Position(), start), 2, 0.2f) << "a trot by itself";
    EXPECT_THAT(At("/Player")->Position(), IsNear(At("/Pony/Saddle")->Position(), 0.05f)) << "in the saddle";
    EXPECT_NEAR(glm::length(agent->Velocity()), 2, 0.01f) << "the triggers read the trot";

    hold(Key::D, 1);
    // One second at turnSpeed 90 gives 90 degrees, and the pony turns a little further as the key
    // comes up; 89 to 105 is accepted.
    EXPECT_NEAR(At("/Pony")->EulerAngles().y, 97, 8) << "a quarter turn right, and the moment after the key";
    start = At("/Pony")->Position();
    UserInput::PushKey(Key::W, true);
    Run(1);
    EXPECT_NEAR(steering->CurrentSpeed(), 5, 0.01f) << "a gallop while forward is held";
    UserInput::PushKey(Key::W, false);
    RunFrames(12);
    EXPECT_NEAR(steering->CurrentSpeed(), 2, 0.01f) << "then a trot again";
    UserInput::PushKey(Key::S, true);
    RunFrames(5);
    EXPECT_EQ(steering->CurrentSpeed(), 0) << "halted while stop is held";
    UserInput::PushKey(Key::S, false);
    RunFrames(12);

    // The rearing lasts rearSeconds, 1.5 s. The leave key is refused during it although the ride
    // settled long ago, and works after the 1.6 s below.
    ride->StunByHit();
    RunFrames(2);
    EXPECT_TRUE(steering->Rearing());
    EXPECT_EQ(steering->CurrentSpeed(), 0);
    Press(Key::E);
    EXPECT_TRUE(ride->Riding()) << "no getting off a rearing pony";
    Run(1.6f);
    EXPECT_FALSE(steering->Rearing());
    Press(Key::E);
    EXPECT_FALSE(ride->Riding());
    EXPECT_FALSE(steering->Steering());
    EXPECT_FALSE(At("/Player")->Find<ParentConstraint>()->constraintActive) << "let go of the saddle";
}

} // namespace
} // namespace Testing
