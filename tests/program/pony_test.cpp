// The pony of the keeper's night, on the shipped level from the launcher, by input: a player who stands in its
// paddock is charged and knocked down, which leaves the pony dazed; its saddle is then used, and the ride, steered
// with the keys, gallops through the rotten east rail and out onto the moor, which ends the game, or knocks the Warden
// down when galloped into him. On the way out the paddock is there, but its pony is not, and the east gate is shut.

#include "session_world.h"

#include "ai/attacks/ride.h"
#include "ai/attacks/ride_steering.h"
#include "ai/brain/basic_ai.h"
#include "ai/damage/killable.h"
#include "app/api/routes.h"
#include "app/session/enemies_starter.h"
#include "platform/animation/animator.h"
#include "platform/render/camera.h"
#include "ui/api/view.h"

namespace Testing {
namespace {

using Tolbarrows::Game::EnemiesStarter;
using Tolbarrows::Game::IRouteManager;
using Tolbarrows::Game::IA::Enemy::EnemyRide;
using Tolbarrows::Game::IA::Enemy::KillableEnemy;
using Tolbarrows::Game::IA::Enemy::RideSteering;

class PonyTest : public RealSessionTest {
protected:
    /// From the menu into a game on Easy, on the route of the button named, the way out having been won before.
    void StartOn(const char* route) {
        Launch();
        AnswerTheAge();
        Resolve<IRouteManager>()->SetMaxDifficultyAchieved(0, static_cast<int>(DifficultyMode::Easy));
        TapWhenShown("Play");
        TapWhenShown("Easy");
        TapWhenShown("Start");
        TapWhenShown(route);
        ASSERT_TRUE(RunUntil([&] { return Scenes::Get(level) && Player()->Alive() && ControlsShown(); }, 90));
        Run(5);
    }
    /// Stands in the pony's sight to be charged, breaks free, and uses the saddle of the pony lying dazed.
    void MountDazedPony() {
        const auto pony = Get<KillableEnemy>("/Paddock/KeepersNight/Pony");
        Stand(Pony() + Maths::Flattened(At("/Paddock/KeepersNight/Pony")->Forward()) * 4.0f);
        LookAt(Pony() + Vector3(0, 1, 0));
        ASSERT_TRUE(RunUntil([&] { return !pony->IsAlive(); }, 30));
        BreakFree();
        const Vector3 saddle = At("/Paddock/KeepersNight/Pony/Saddle")->Position();
        Stand(Vector3(saddle.x, 0, saddle.z) + Vector3(1.2f, 0, 0.4f));
        LookAt(saddle, 5);
        Press(Key::E, 5);
    }
    /// Down, the player breaks free with the button, as from a catch.
    void BreakFree() {
        for (int tap = 0; tap < 30 && !Player()->CanMove(); ++tap) {
            if (Reachable("Free"))
                TapWhenShown("Free", 1);
            else
                RunFrames(5);
        }
        ASSERT_TRUE(RunUntil([&] { return Player()->Alive() && Player()->CanMove(); }, 8));
    }
    auto Event(const char* name) { return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name); }
    Vector3 Pony() { return At("/Paddock/KeepersNight/Pony")->Position(); }
    /// Holds the keys that steer the ride towards the point, galloping once it faces it, until `done` or the time.
    bool RideTowards(Vector3 point, const std::function<bool()>& done, float seconds) {
        Key held = Key::None;
        const bool reached = RunUntil(
            [&] {
                const Vector3 to = point - Pony();
                const Vector3 ahead = At("/Paddock/KeepersNight/Pony")->Forward();
                const float angle =
                    glm::degrees(std::atan2(ahead.x * to.z - ahead.z * to.x, ahead.x * to.x + ahead.z * to.z));
                const Key key = std::abs(angle) < 8 ? Key::W : angle > 0 ? Key::A : Key::D;
                if (key != held) {
                    if (held != Key::None)
                        UserInput::PushKey(held, false);
                    UserInput::PushKey(key, true);
                    held = key;
                }
                return done();
            },
            seconds);
        if (held != Key::None)
            UserInput::PushKey(held, false);
        RunFrames(2);
        return reached;
    }
};

TEST_F(PonyTest, TheDazedPonyIsMountedAndRidingItThroughTheRottenRailWins) {
    StartOn("Route1");
    ASSERT_TRUE(At("/Paddock/KeepersNight")->ActiveInHierarchy()) << "the keeper's night has its pony";
    Scenes::Find<EnemiesStarter>()->StopEnemies();
    const auto ride = Get<EnemyRide>("/Paddock/KeepersNight/Pony/Rein");
    const auto pony = Get<KillableEnemy>("/Paddock/KeepersNight/Pony");

    // On foot, the rotten rail holds: a player walking into it stays in the paddock.
    Stand({23.5f, 0, -7});
    LookAt({27, 1.2f, -7});
    UserInput::PushKey(Key::W, true);
    Run(2);
    UserInput::PushKey(Key::W, false);
    RunFrames(2);
    EXPECT_FALSE(Event("EastRailBroken")->Achieved());
    EXPECT_LT(Player()->PlayerTransform()->Position().x, 25.25f) << "held by the rail";

    // In the paddock, in its sight: it charges and knocks the player down, and lies dazed.
    const Vector3 ahead = At("/Paddock/KeepersNight/Pony")->Forward();
    Stand(Pony() + Maths::Flattened(ahead) * 4.0f);
    LookAt(Pony() + Vector3(0, 1, 0));
    const auto brain = Get<Tolbarrows::Game::IA::Enemy::MainEnemyAI>("/Paddock/KeepersNight/Pony");
    bool knockedDown = false;
    Player()->OnPlayerStun.Subscribe(&listener, [&] { knockedDown = true; });
    ASSERT_TRUE(RunUntil([&] { return !pony->IsAlive(); }, 30))
        << "the pony stands at " << ToString(Pony()) << " in "
        << (brain->EnemyBehaviour() ? ToString(brain->EnemyBehaviour()->MyState()) : "no state");
    const float dazedAt = Time::Now();
    EXPECT_TRUE(knockedDown) << "the charge knocks the player down";
    BreakFree();

    // Its saddle, used while it lies dazed, mounts the player.
    const Vector3 saddle = At("/Paddock/KeepersNight/Pony/Saddle")->Position();
    Stand(Vector3(saddle.x, 0, saddle.z) + Vector3(1.2f, 0, 0.4f));
    LookAt(saddle, 5);
    ASSERT_TRUE(Aims(At("/Paddock/KeepersNight/Pony/Saddle")))
        << "the saddle, at " << ToString(saddle) << ", can be aimed at";
    Press(Key::E, 5);
    EXPECT_LT(Time::Now() - dazedAt, 12) << "still dazed";
    ASSERT_TRUE(ride->Riding());
    EXPECT_TRUE(Event("PonyMounted")->Achieved());
    EXPECT_TRUE(Get<RideSteering>("/Paddock/KeepersNight/Pony")->Steering());
    Run(1);
    // Mounted, the rider looks ahead over the pony's head, and the trap's button is away while the ride lasts, though
    // the knock-down's end brings the on-foot buttons back meanwhile.
    const auto ahead2D = [&] {
        return glm::dot(glm::normalize(Maths::Flattened(::Engine::Camera::Main()->Owner().Forward())),
                        Maths::Flattened(At("/Paddock/KeepersNight/Pony")->Forward()));
    };
    EXPECT_GT(ahead2D(), 0.99f);
    const auto controls = Resolve<IGameInputControllerManager>()->GameInputController();
    EXPECT_FALSE(controls->TrapInputView()->Visible());
    KeepScreenshot("pony_ride");

    // Steered round to the rotten rail and galloped at it, it breaks the rail and carries the player out.
    const Vector3 inside{24, 0, -7}, gap{25.25f, 0, -7}, beyond{29, 0, -7};
    ASSERT_TRUE(RideTowards(
        inside, [&] { return glm::distance(Maths::Flattened(Pony()), Maths::Flattened(inside)) < 1; }, 20))
        << "the pony stands at " << ToString(Pony());
    EXPECT_GT(ahead2D(), 0.99f) << "the view turns with the pony";
    ASSERT_TRUE(RideTowards(
        beyond, [&] { return Event("GameCompleted")->Achieved(); }, 10))
        << "the pony stands at " << ToString(Pony());
    EXPECT_TRUE(Event("EastRailBroken")->Achieved());
    EXPECT_GT(Pony().x, gap.x) << "through the gap";
    ASSERT_TRUE(RunUntil([&] { return completions > 0; }, 10));
}

TEST_F(PonyTest, GallopedIntoTheWardenThePonyKnocksHimDown) {
    StartOn("Route1");
    Scenes::Find<EnemiesStarter>()->StopEnemies();
    MountDazedPony();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Get<EnemyRide>("/Paddock/KeepersNight/Pony/Rein")->Riding());

    // The Warden in the paddock's middle; the rider gallops at him.
    const Vector3 middle{20, 0, -7};
    At("/Warden")->SetPosition(middle);
    RunFrames(2);
    const auto warden = Get<KillableEnemy>("/Warden");
    ASSERT_TRUE(RideTowards(
        middle, [&] { return !warden->IsAlive(); }, 20))
        << "the pony at " << ToString(Pony()) << ", the Warden at " << ToString(At("/Warden")->Position());
}

TEST_F(PonyTest, TheRideShowsOnlyItsOwnControlsAndHoldsTheRiderInTheSaddleUntilItEnds) {
    StartOn("Route1");
    Scenes::Find<EnemiesStarter>()->StopEnemies();
    const auto controls = Resolve<IGameInputControllerManager>()->GameInputController();
    const auto shown = [](const auto& view) { return view.template As<::Tolbarrows::Views::View>()->Visible(); };
    MountDazedPony();
    if (HasFatalFailure())
        return;
    const auto ride = Get<EnemyRide>("/Paddock/KeepersNight/Pony/Rein");
    ASSERT_TRUE(ride->Riding());
    const auto saddle = At("/Paddock/KeepersNight/Pony/Saddle");
    const auto seated = [&] {
        return glm::distance(Maths::Flattened(Player()->PlayerTransform()->Position()),
                             Maths::Flattened(saddle->Position())) < 0.6f;
    };

    // On Easy the ride lasts 30 s: the knock-down's end and the pony's daze (12 s) both come and go meanwhile, and the
    // walk keys, pressed all along, never take the rider off the pony.
    UserInput::PushKey(Key::S, true);
    const float mounted = Time::Now();
    bool heldThroughout = true, onlyRideControls = true;
    EXPECT_TRUE(RunUntil(
        [&] {
            if (!ride->Riding())
                return true;
            if (Time::Now() - mounted > 1) {
                heldThroughout = heldThroughout && !Player()->CanMove() && seated();
                onlyRideControls = onlyRideControls && !shown(controls->MovementInput()) &&
                                   !shown(controls->BendDownInputView()) && !shown(controls->StandUpInputView()) &&
                                   !shown(controls->ShootWeaponInputView()) && !shown(controls->TrapInputView());
            }
            return false;
        },
        40))
        << "the ride never ended";
    UserInput::PushKey(Key::S, false);
    EXPECT_TRUE(heldThroughout) << "the rider was let walk while in the saddle";
    EXPECT_TRUE(onlyRideControls) << "an on-foot control showed during the ride";
    EXPECT_GT(Time::Now() - mounted, 25) << "the ride ended early";
    EXPECT_FALSE(ride->Riding());

    // Thrown at the ride's end, the player gets up and walks again with the on-foot controls back.
    BreakFree();
    EXPECT_TRUE(RunUntil(
        [&] {
            return shown(controls->MovementInput()) &&
                   (shown(controls->BendDownInputView()) || shown(controls->StandUpInputView()));
        },
        3))
        << "the on-foot controls stay away after the ride";
}

TEST_F(PonyTest, OnTheWayOutThePaddockHasNoPonyAndTheEastGateIsShut) {
    StartOn("Route0");
    EXPECT_FALSE(At("/Paddock/KeepersNight")->ActiveInHierarchy());
    EXPECT_TRUE(At("/EastGate/Shut")->ActiveInHierarchy());
    EXPECT_FALSE(At("/EastGate/Open")->ActiveInHierarchy());
}

} // namespace
} // namespace Testing
