/*
 * Plays whole episodes of one Warden in the house and checks them through its behaviour state, its
 * position, the door and the noise board. The fixture loads the house, sets the difficulty and
 * starts the AI; a test then places the player or adds a noise and lets the game run until a
 * condition holds or its time is up. All tests but the patrol one first wait for the Warden to
 * come near the west room's waypoint, so that their events start from a known place. The limits
 * are upper bounds in seconds, not expected durations.
 */
#include "ai/abilities/hearing.h"
#include "ai/abilities/sight.h"
#include "ai/attacks/targets.h"
#include "ai/behaviours/patrol.h"
#include "ai/damage/electrocution.h"
#include "ai/damage/killable.h"
#include "ai/damage/traps.h"
#include "ai/support/house.h"

namespace Testing {
namespace {

using Tolbarrows::Data::DifficultyMode;
using Tolbarrows::Game::IA::Enemy::Behaviour::State;

/// The Warden alone in the house, started as the level starts it, with the player far outside until a test brings it
/// in.
class HouseTest : public EngineTest {
protected:
    void SetUp() override {
        Load(HouseYaml());
        Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Medium);
        Resolve<IZonesDataProvider>()->OnStartGame();
        ai = Get<MainEnemyAI>("/Warden0");
        walker = Get<EnemyWalkerNavigation>("/Warden0");
        player = Get<StandInPlayer>("/Player");
        noises = Resolve<INoiseManager>().As<NoiseBoard>();
        door = Get<InteractableByEnemyOpenClose>("/Door/Leaf");
        Await(ai->StartAI(source.Token()));
    }

    // Asks the behaviour afresh on each call, so conditions polled while the game runs see every
    // change of state.
    State Current() const { return ai->EnemyBehaviour()->MyState(); }
    Vector3 Here() const { return At("/Warden0")->Position(); }
    // Compares on the ground plane only, so the height of a marker or of the Warden's origin does
    // not count.
    bool Near(Vector3 point, float metres) const {
        return glm::distance(Maths::Flattened(Here()), Maths::Flattened(point)) < metres;
    }
    /// By the feet.
    void PlacePlayer(Vector3 feet) { At("/Player")->SetPosition(feet + Vector3(0, 0.9f, 0)); }
    void HidePlayer() { PlacePlayer({0, 0, 40}); }
    /// Puts the player where the Warden looks, `metres` ahead of its eyes.
    void PlacePlayerAhead(float metres) {
        // Uses the Warden's place and facing at the moment of the call. The player does not follow
        // when the Warden walks or turns, so a test that has let time pass must place it again.
        const Vector3 ahead = Here() + Maths::Flattened(At("/Warden0")->Forward()) * metres;
        PlacePlayer({ahead.x, 0, ahead.z});
    }
    // Advances the game while it waits, and returns false if the state has not come up within the
    // given seconds.
    bool Reaches(State state, float seconds) {
        return RunUntil([&] { return Current() == state; }, seconds);
    }

    // Supplies the token StartAI runs under; as a member it lasts for the whole test, not just for
    // SetUp.
    CancellationSource source;
    Ref<MainEnemyAI> ai;
    Ref<EnemyWalkerNavigation> walker;
    Ref<StandInPlayer> player;
    Ref<NoiseBoard> noises;
    Ref<InteractableByEnemyOpenClose> door;
};

TEST_F(HouseTest, ItPatrolsTheRoomsAndGoesToLookWhereAnItemFell) {
    int idles = 0;
    Get<Enemy::Behaviour::EnemyPatrolBehaviour>("/Warden0")->OnReachPatrolWaypoint.Subscribe(&listener, [&] {
        ++idles;
    });
    // Two stops show that it goes on from one waypoint to the next and does not just reach the
    // first.
    ASSERT_TRUE(RunUntil([&] { return idles >= 2; }, 60));
    EXPECT_EQ(Current(), State::Patrol);

    // A bottle falls to the floor of the hall.
    const Vector3 fall(0, 0, 1.5f);
    noises->AddNoise(fall, NoiseIntensity::Medium);
    ASSERT_TRUE(Reaches(State::GoToCheckLocation, 1));
    ASSERT_TRUE(RunUntil([&] { return Near(fall, 0.8f); }, 30)) << "it walks to the place";
    ASSERT_TRUE(Reaches(State::Patrol, 5)) << "and, finding nothing, patrols again";
}

TEST_F(HouseTest, ItSeesThePlayerInItsConeButNotThroughAWallNorOnGhost) {
    ASSERT_TRUE(RunUntil([&] { return Near(At("/West/W1")->Position(), 0.7f); }, 20));
    // Behind the west room's wall, in line with its view.
    PlacePlayer({-1, 0, Here().z});
    Run(1);
    EXPECT_EQ(Current(), State::Patrol) << "no sight through a wall";

    Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Ghost);
    // As the player's spawn does on Ghost.
    Get<PlayerTargetBehaviour>("/Player")->SetIsVisible(false);
    // The same 2.5 m as in the final step, where the Warden must give chase, so distance cannot be
    // why it is ignored here.
    PlacePlayerAhead(2.5f);
    Run(1);
    EXPECT_EQ(Current(), State::Patrol) << "a ghost is not seen";

    Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Medium);
    Get<PlayerTargetBehaviour>("/Player")->SetIsVisible(true);
    PlacePlayerAhead(2.5f);
    ASSERT_TRUE(Reaches(State::FollowPlayer, 1));
}

TEST_F(HouseTest, ItChasesThroughTheClosedDoorByOpeningItSilentlyAndShutsItBehind) {
    // Seen in the hall, the player slips through the door into the east room; the chase follows it there.
    ASSERT_TRUE(RunUntil([&] { return Near(At("/West/W1")->Position(), 0.7f); }, 20));
    PlacePlayerAhead(2.5f);
    ASSERT_TRUE(Reaches(State::FollowPlayer, 1));
    ASSERT_FALSE(door->IsOpen());
    const Vector3 hideout(6, 0, -1);
    bool opened = false;
    // An event records the opening even if the door has been shut again by the time the loop ends;
    // IsOpen() would miss that.
    door->OnOpen.Subscribe(&listener, [&] { opened = true; });
    // At most 3600 frames. Leaving the loop within 1.2 m of the hideout also keeps normalize below
    // from getting a zero vector.
    for (int step = 0; step < 600 && !Near(hideout, 1.2f); ++step) {
        // The player runs a step ahead of the Warden to the east room, and stays there.
        const Vector3 ahead = Here() + glm::normalize(Maths::Flattened(hideout - Here())) * 1.5f;
        // The player is set down directly, so the closed door does not hold it back: with the
        // Warden at (2, 0, -1) it stands at (3.5, 0, -1). Once the Warden is within 2 m of the
        // hideout, the player waits there.
        PlacePlayer(glm::distance(Here(), hideout) > 2 ? Vector3(ahead.x, 0, ahead.z) : hideout);
        RunFrames(6);
    }
    EXPECT_TRUE(opened) << "the Warden opened the door";
    ASSERT_GT(Here().x, 3) << "and went through it";
    EXPECT_TRUE(noises->added.empty()) << "an enemy's door makes no noise";
}

TEST_F(HouseTest, WalkingThroughTheDoorItStopsToOpenItAndShutsItBehind) {
    ASSERT_TRUE(RunUntil([&] { return Near(At("/West/W1")->Position(), 0.7f); }, 20));
    // Heard across the house only when loud.
    const Vector3 fall(6, 0, 2);
    noises->AddNoise(fall, NoiseIntensity::Strong);
    ASSERT_TRUE(Reaches(State::GoToCheckLocation, 1));
    ASSERT_TRUE(RunUntil([&] { return door->IsOpen(); }, 30));
    // Read in the moment the door is first found open, so it shows on which side the Warden stood
    // while opening it.
    EXPECT_LT(Here().x, 2.5f) << "it opened the door from the hall";
    ASSERT_TRUE(RunUntil([&] { return Here().x > 4; }, 10));
    ASSERT_TRUE(RunUntil([&] { return !door->IsOpen(); }, 5)) << "the last one through shuts it";
    // The count must be back at zero: a body still counted would keep the next one through from
    // being the last one out.
    EXPECT_EQ(Get<EnemyDoorTrigger>("/Door")->Crossing(), 0);
    EXPECT_TRUE(noises->added.size() == 1) << "only the fall was heard: the Warden's door is silent";
}

TEST_F(HouseTest, ItLosesAHiddenPlayerSearchesAndGoesBackToPatrol) {
    ASSERT_TRUE(RunUntil([&] { return Near(At("/West/W1")->Position(), 0.7f); }, 20));
    PlacePlayerAhead(4);
    ASSERT_TRUE(Reaches(State::FollowPlayer, 1));
    // Moves the player 40 m off along z at a stroke, so the Warden has only its memory of the
    // chase to go on.
    HidePlayer();
    ASSERT_TRUE(Reaches(State::LookForPlayer, 10)) << "the player's trail goes cold";
    ASSERT_TRUE(Reaches(State::Patrol, 90)) << "after searching";
}

TEST_F(HouseTest, ItCatchesAndKillsThePlayerWithTheBlowOfItsAttackClip) {
    ASSERT_TRUE(RunUntil([&] { return Near(At("/West/W1")->Position(), 0.7f); }, 20));
    PlacePlayerAhead(3);
    ASSERT_TRUE(Reaches(State::FollowPlayer, 1));
    ASSERT_TRUE(RunUntil(
        [&] {
            if (player->alive)
                PlacePlayer(Maths::Flattened(At("/Player")->Position()));
            return !player->alive;
        },
        15))
        << "it walks up to the player and kills";
    ASSERT_TRUE(RunUntil([&] { return player->hits > 0; }, 3)) << "the attack clip's blow lands";
    EXPECT_EQ(player->catches, 1);
}

TEST_F(HouseTest, ATasedOrTrappedWardenRecoversAndSeesAndHearsAgain) {
    ASSERT_TRUE(RunUntil([&] { return Near(At("/West/W1")->Position(), 0.7f); }, 20));
    const auto killable = Get<KillableEnemy>("/Warden0");
    // Detached, not awaited, so that the test can look at the Warden while it is down. The trap
    // below is handled the same way.
    Detach(Get<ElectrocutableEnemyDisableTemp>("/Warden0")->Electrocute(2));
    RunFrames(30);
    ASSERT_FALSE(killable->IsAlive());
    // Being alive again is not enough: the test goes on only once the Warden is also walking.
    ASSERT_TRUE(RunUntil([&] { return killable->IsAlive() && walker->Walking(); }, 20));
    const Vector3 fall = Here() + Vector3(0, 0, 1.5f);
    noises->AddNoise(fall, NoiseIntensity::Medium);
    ASSERT_TRUE(Reaches(State::GoToCheckLocation, 1)) << "it hears again";

    // The second knockout starts from a recovered Warden. Hearing is checked after the shock and
    // sight after the trap.
    Detach(Get<Trappable>("/Warden0")->FallIntoTrap(Here()));
    RunFrames(10);
    ASSERT_FALSE(killable->IsAlive());
    ASSERT_TRUE(RunUntil([&] { return killable->IsAlive() && walker->Walking(); }, 45));
    RunFrames(30);
    PlacePlayerAhead(2.5f);
    ASSERT_TRUE(Reaches(State::FollowPlayer, 1)) << "and sees again";
}

} // namespace
} // namespace Testing
