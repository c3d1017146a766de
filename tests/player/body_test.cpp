#include "platform/navigation/nav_mesh_components.h"
#include "player/support/player_world.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Player::PlayerFallDetector;

TEST_F(PlayerTest, ItWalksAtTheSpeedOfItsPostureAndModifierWhateverTheSticksDiagonal) {
    LoadLevel("");
    StartLife();
    struct Case {
        float horizontal, vertical, modifier;
        Vector3 perSecond;
    };
    // Each case holds the stick for one second, so the distance covered equals the speed. Walking
    // is 4 m/s and the modifier is a percentage on top: 50 gives 6 and -50 gives 2. A full
    // diagonal is still 4 in all, 2.83 along each axis, while half a stick gives half the speed.
    for (const Case& test : {Case{0, 1, 0, {0, 0, 4}}, Case{1, 1, 0, {2.83f, 0, 2.83f}}, Case{0.5f, 0, 0, {2, 0, 0}},
                             Case{0, 1, 50, {0, 0, 6}}, Case{0, -1, -50, {0, 0, -2}}}) {
        player->PlayerMovement()->SetSpeedModifier(test.modifier);
        const Vector3 from = player->Owner().Position();
        Hold(test.horizontal, test.vertical, 1);
        EXPECT_THAT(player->Owner().Position() - from, IsNear(test.perSecond, 0.12f))
            << test.horizontal << ", " << test.vertical << " at " << test.modifier << "%";
    }
    // The last case left -50 behind, which would falsify the crouching speed measured next.
    player->PlayerMovement()->SetSpeedModifier(0);

    Await(player->BendDown({}));
    EXPECT_FLOAT_EQ(player->PlayerMovement()->Speed(), 1.5f);
    const Vector3 from = player->Owner().Position();
    Hold(0, 1, 1);
    EXPECT_NEAR(glm::distance(player->Owner().Position(), from), 1.5f, 0.06f);
}

TEST_F(PlayerTest, WithoutMovementItHangsWhereItIsAndWithMovementItSinksAtAConstantSpeed) {
    LoadLevel("");
    Await(player->Spawn(At("/Start"), true, {}));
    player->Owner().SetPosition({0, 5, 0});
    Run(0.5f);
    EXPECT_NEAR(player->Owner().Position().y, 5, 1e-3f) << "CanMove is off until the life starts";
    player->SetCanMove(true);
    Run(0.25f);
    // A constant 9 m/s takes the body down 2.25 m in a quarter of a second, to 2.75. Accelerating
    // from rest under normal gravity it would have sunk only about 0.3 m.
    EXPECT_NEAR(player->Owner().Position().y, 5 - 9 * 0.25f, 0.1f);
}

TEST_F(PlayerTest, TheViewTurnsByTheSensitivityStaysWithinItsLimitsAndIgnoresInputWhileLookingIsOff) {
    LoadLevel("");
    StartLife();
    const auto movement = player->PlayerCamera()->CameraMovement().As<Tolbarrows::Game::Player::PlayerCameraMovement>();
    ASSERT_TRUE(movement);
    // Feeds the input once per frame, since the turn is the sensitivity of 10 degrees a second
    // times the frame's 1/60 s: 30 frames make 5 degrees.
    const auto look = [&](float horizontal, float vertical, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            player->PlayerCamera()->MoveCamera({horizontal, vertical});
            RunFrames();
        }
    };
    look(1, 0, 30);
    EXPECT_NEAR(movement->DesiredRotation().x, 30 * 10.0f / 60, 1e-3f) << "right by the sensitivity a second";
    RunFrames(30);
    EXPECT_NEAR(player->Owner().EulerAngles().y, 5, 0.01f) << "the body turns with the yaw";
    EXPECT_NEAR(camera->EulerAngles().y, 5, 0.05f);

    // Ten seconds of input ask for 100 degrees, and the pitch stops at 80; up is negative. The
    // inverted second that follows gives -70, which also shows that the excess was dropped and not
    // stored up.
    look(0, 1, 600);
    EXPECT_NEAR(movement->DesiredRotation().y, -80, 1e-3f) << "up to the walking limit";
    settings->bools["InvertY"] = true;
    look(0, 1, 60);
    EXPECT_NEAR(movement->DesiredRotation().y, -70, 1e-3f) << "inverted at once";

    player->SetCanLook(false);
    look(1, 1, 30);
    player->SetCanLook(true);
    // Frames must run after looking is back on, so that input kept from the time it was off would
    // show up as a yaw beyond 5.
    RunFrames(2);
    EXPECT_NEAR(movement->DesiredRotation().x, 5, 1e-3f) << "input while looking was off is lost";

    // 350 and -10 are the same direction; the pitch is kept as a signed angle, the form in which
    // its limits are expressed.
    movement->SetDesiredRotation(20, 350);
    EXPECT_FLOAT_EQ(movement->DesiredRotation().y, -10);
}

// The ceiling's underside is at 0.9, too low for a standing height of 1.2 but clear of a crouched
// 0.4. It spans z from 1.5 to 4.5, so the player starts in the open and can crouch before going
// under.
TEST_F(PlayerTest, ItCrouchesUnderALowCeilingCannotStandThereAndRefusesAPostureChangeWhileOneRuns) {
    LoadLevel(R"(
- name: Ceiling
  position: [0, 1.0, 3]
  components:
    - BoxCollider: {size: [4, 0.2, 3]}
)");
    StartLife();
    const auto controls =
        Resolve<::Tolbarrows::Game::Input::IGameInputControllerManager>().As<OneControlSet>()->controls;
    EXPECT_NEAR(controller->Height(), 1.2f, 1e-3f);
    EXPECT_TRUE(player->CanStandup());

    // The task is kept and awaited only after the stand-up request, so that the request falls in
    // the middle of the crouch.
    Task<> crouch = player->BendDown({});
    RunFrames(5);
    Detach(player->StandUp({}));
    EXPECT_FALSE(player->IsStanding()) << "a stand-up during the crouch does nothing";
    Await(crouch);
    EXPECT_NEAR(controller->Height(), 0.4f, 1e-3f);
    EXPECT_FLOAT_EQ(controller->StepOffset(), 0.25f);
    EXPECT_EQ(controls->bendDown->forced, 1) << "the bend-down button's action, so the stand-up button shows";
    EXPECT_THAT(At("/Player/CheckPositionForEnemies")->LocalPosition(), IsNear(Vector3(0, 0, 0), 1e-4f))
        << "enemies look at the middle of the crouched body";

    // Two seconds at the crouched 1.5 m/s lead 3 m forward, to the middle of the ceiling. The
    // three seconds back cover 4.5 m and bring the body well clear of its edge at 1.5.
    Hold(0, 1, 2);
    EXPECT_GT(player->Owner().Position().z, 2.5f) << "under the ceiling";
    EXPECT_FALSE(player->CanStandup());

    Hold(0, -1, 3);
    EXPECT_TRUE(player->CanStandup());
    Await(player->StandUp({}));
    EXPECT_NEAR(controller->Height(), 1.2f, 1e-3f);
    EXPECT_EQ(controls->standUp->forced, 2) << "the first run's standing height presses it too";
}

TEST_F(PlayerTest, FlyingPassesThroughWallsThatNoLongerHideAnythingAndASecondToggleEndsIt) {
    LoadLevel(R"(
- name: Wall
  position: [0, 1, 2]
  components:
    - BoxCollider: {size: [6, 4, 0.3]}
)");
    StartLife();
    const Ref<Camera> view = camera->Find<Camera>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->useOcclusionCulling);

    player->PlayerMovement()->ToogleFlyMode();
    EXPECT_FALSE(view->useOcclusionCulling);
    Hold(0, 1, 2);
    EXPECT_GT(player->Owner().Position().z, 2.5f) << "through the wall";

    player->PlayerMovement()->ToogleFlyMode();
    EXPECT_TRUE(view->useOcclusionCulling);
    // The wall's far face is at z 2.15. The body returns from behind it and must stay beyond that
    // face, which shows that collisions are back together with occlusion culling.
    Hold(0, -1, 2);
    EXPECT_GT(player->Owner().Position().z, 2.2f) << "the wall stops it again";
}

// The volume reaches from z 0.75 to 2.25, so half a second of walking carries the body into it,
// and the wall behind keeps it from walking out on the far side.
TEST_F(PlayerTest, ItClimbsAlongTheViewInsideAClimbVolumeAndAClimbIsNoFall) {
    LoadLevel(R"(
- name: Ladder
  tag: Climb
  position: [0, 3, 1.5]
  components:
    - BoxCollider: {isTrigger: true, size: [2, 6, 1.5]}
- name: Wall
  position: [0, 3, 2.6]
  components:
    - BoxCollider: {size: [2, 6, 0.2]}
)");
    StartLife();
    Hold(0, 1, 0.5f);
    ASSERT_TRUE(player->Climbing());
    EXPECT_TRUE(player->PlayerMovement().As<Tolbarrows::Game::Player::PlayerMovementClimb>());
    // Would double the walking speed. The climb below must still cover 1.5 s * 2 m/s = 3 m.
    player->PlayerMovement()->SetSpeedModifier(100);

    // Looking straight up while pushing forward climbs up at 2 m/s, whatever the speed says.
    player->PlayerCamera()->CameraMovement()->SetDesiredRotation(0, -89.9f);
    RunFrames(30);
    const float startHeight = player->Owner().Position().y;
    Hold(0, 1, 1.5f);
    EXPECT_NEAR(player->Owner().Position().y - startHeight, 3, 0.15f);

    // Down again, past the volume's lower edge onto the floor: 3 s of climbing, and no death.
    int deaths = 0;
    player->OnDeadByAccident.Subscribe(&listener, [&] { ++deaths; });
    player->PlayerCamera()->CameraMovement()->SetDesiredRotation(0, 89.9f);
    RunFrames(30);
    // At 2 m/s this is enough for 5 m, more than the 3 m just climbed, so the body surely reaches
    // the floor. The view is then levelled and the player backs out of the volume, which ends the
    // climb.
    Hold(0, 1, 2.5f);
    player->PlayerCamera()->CameraMovement()->SetDesiredRotation(0, 0);
    RunFrames(30);
    Hold(0, -1, 1);
    Run(1);
    EXPECT_FALSE(player->Climbing());
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(player->Alive());
}

// Sinking at 9 m/s, the body needs about 1.3 s from 12 m and is at rest at about 0.7. Both runs
// last longer than their fall, so a death on landing would have been recorded.
TEST_F(PlayerTest, ALongFallKillsOnceOnLandingAfterTheHitAndAShortOneDoesNot) {
    LoadLevel("- {name: High, position: [0, 12, 0]}\n- {name: Low, position: [5, 3, 0]}\n");
    std::vector<std::string> events;
    player->OnGetHitEvent.Subscribe(&listener, [&] { events.push_back("hit"); });
    player->OnDeadByAccident.Subscribe(&listener, [&] { events.push_back("dead"); });

    Await(player->Spawn(At("/Low"), true, {}));
    player->Free();
    Run(1.5f);
    EXPECT_TRUE(events.empty()) << "2.3 m take a quarter of a second";

    Await(player->Spawn(At("/High"), true, {}));
    // Spawning again in the same place must not add a second death: the list below holds one hit
    // and one death, in that order.
    Await(player->Spawn(At("/High"), true, {}));
    player->Free();
    Run(2.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"hit", "dead"}));
    EXPECT_FALSE(player->Alive());
    EXPECT_FALSE(player->CanMove());
}

TEST_F(PlayerTest, LifeEventsComeBeforeTheFlagAndANewLifeLeavesNoStunOrClimbBehind) {
    LoadLevel("");
    std::vector<bool> aliveAtLive;
    std::vector<bool> aliveAtKill;
    // The handlers store the flag as it is during the event. The expected false at the start of a
    // life and true at a kill mean that listeners still see the old state.
    player->OnLive.Subscribe(&listener, [&] { aliveAtLive.push_back(player->Alive()); });
    player->OnKilledByEnemy.Subscribe(&listener, [&] { aliveAtKill.push_back(player->Alive()); });
    RunFrames(5);
    EXPECT_TRUE(aliveAtKill.empty()) << "the first run raises nothing";
    EXPECT_FALSE(player->Alive());

    StartLife();
    EXPECT_EQ(aliveAtLive, std::vector<bool>{false});
    EXPECT_TRUE(player->CanBeCatched());

    int stuns = 0;
    player->OnPlayerStun.Subscribe(&listener, [&] { ++stuns; });
    player->Stun(true);
    EXPECT_EQ(stuns, 1);
    EXPECT_TRUE(Get<Animator>("/Player/Body")->GetBool("fall"));
    EXPECT_TRUE(Get<NavMeshObstacle>("/Player/Obstacle")->Carving());
    // Adds a climb to the stun, so that the player dies with both in force and the next life has
    // to undo both: the animator's fall, the carving obstacle and the climbing movement.
    player->Climb();

    Await(player->JumpScare({0, 0, 5}, {}));
    EXPECT_EQ(aliveAtKill, std::vector<bool>{true});
    EXPECT_FALSE(player->Alive());

    player->Reset();
    StartLife();
    EXPECT_FALSE(Get<Animator>("/Player/Body")->GetBool("fall"));
    EXPECT_FALSE(Get<NavMeshObstacle>("/Player/Obstacle")->Carving());
    EXPECT_FALSE(player->Climbing());
    EXPECT_TRUE(player->PlayerMovement().As<Tolbarrows::Game::Player::PlayerMovement>());

    // A stun of a player who could not move throws nobody down, but is still heard.
    player->SetCanMove(false);
    // The event count rises to 2 while the animator stays as it was, so listeners cannot take the
    // event as proof that the player lies on the ground.
    player->Stun(true);
    EXPECT_EQ(stuns, 2);
    EXPECT_FALSE(Get<Animator>("/Player/Body")->GetBool("fall"));
}

TEST_F(PlayerTest, ATeleportTurnsLookingOnAndLeavesMovingAsItWas) {
    LoadLevel("- {name: Far, position: [10, 0.7, 10], rotation: [0, 90, 0]}\n");
    StartLife();
    player->SetCanMove(false);
    player->SetCanLook(false);
    player->Teleport(At("/Far"));
    RunFrames(2);
    EXPECT_THAT(player->Owner().Position(), IsNear(Vector3(10, 0.7f, 10), 0.1f));
    EXPECT_NEAR(camera->EulerAngles().y, 90, 0.5f);
    EXPECT_TRUE(player->CanLook());
    EXPECT_FALSE(player->CanMove());

    // Moving is still off here, so the path does not depend on the player's own movement. Three
    // waypoints at half a second each take 1.5 s, just inside the limit of 1.6.
    Await(player->MoveTo(List<Ref<Transform>>{At("/Start"), At("/Far"), At("/Start")}, {}), 1.6f);
    EXPECT_THAT(player->Owner().Position(), IsNear(Vector3(0, 0.7f, 0), 0.05f)) << "half a second a waypoint";
    EXPECT_TRUE(player->CanBeCatched());
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

using Tolbarrows::Game::Player::PlayerSoundEvents;

TEST_F(PlayerTest, FootstepsSoundBySurfaceAndTheirNoiseIsHeardExceptOnCarpetCrawlsAndGhost) {
    LoadLevel(R"(
- name: Steps
  components:
    - PlayerSoundEvents: {doNoiseOnStep: true}
)");
    const Ref<PlayerSoundEvents> steps = Get<PlayerSoundEvents>("/Steps");
    // References into the recording services, so clearing them below empties the recorders
    // themselves before each case.
    auto& played = Resolve<IAudioProvider>().As<RecordingAudio>()->played;
    auto& noises = Resolve<Environment::Noise::INoiseManager>().As<RecordingNoise>()->noises;
    using enum Environment::Noise::NoiseIntensity;
    struct Case {
        const char* surface;
        bool crawl;
        const char* sound;
        Environment::Noise::NoiseIntensity noise;
    };
    // Sound and noise are separate: grass plays nothing yet makes a weak noise, and a crawl on
    // tiles plays a sound but is silent to enemies, while one through trash is not. A silent step
    // still reaches the noise manager, as one entry of Silence.
    for (const Case& test :
         {Case{"CarpetSurface", false, "PlayerCarpetStep", Silence},
          Case{"MetallicSurface", false, "PlayerMetalStep", Weak}, Case{"Grass", false, nullptr, Weak},
          Case{"TileSurface", true, "PlayerNormalCrawl", Silence},
          Case{"TrashSurface", true, "PlayerTrashCrawl", Weak}}) {
        played.clear();
        noises.clear();
        steps->UpdateFloorTag(test.surface);
        test.crawl ? steps->OnCrawlStep() : steps->OnStep();
        EXPECT_EQ(played, test.sound ? std::vector<std::string>{test.sound} : std::vector<std::string>{})
            << test.surface;
        EXPECT_EQ(noises, std::vector{test.noise}) << test.surface;
    }
    // Read at each step, so it takes effect without a reload. Here the noise manager is not called
    // at all, unlike for a silent step.
    settings->difficulty = ::Tolbarrows::Data::DifficultyMode::Ghost;
    noises.clear();
    steps->OnStep();
    EXPECT_TRUE(noises.empty()) << "enemies on Ghost hear no steps";
}

TEST_F(PlayerTest, ObjectsSwitchOnWhenThePlayerIsAttackedAndOffAtTheNextLifeAndAHitVibratesIfAllowed) {
    LoadLevel(R"(
- name: Blood
  active: false
- name: Hint
)",
              "[ActivateObjectOnPlayerAttacked: {objectsToActivate: [/Blood]}, "
              "DeactivateObjectOnPlayerRespawn: {objectsTodeactivate: [/Hint]}, VibrateOnPlayerAttacked]");
    StartLife();
    EXPECT_FALSE(At("/Hint")->ActiveSelf());
    // The count runs on from whatever happened before, so the test compares against a starting
    // value and not against zero.
    const int vibrations = Device::VibrationCount();
    player->GetHit();
    EXPECT_TRUE(At("/Blood")->ActiveSelf());
    EXPECT_EQ(Device::VibrationCount(), vibrations) << "vibration is off";
    settings->bools["Vibration"] = true;
    // A stun counts as an attack like a hit does, and the setting is looked up at that moment:
    // switching it on after the level was loaded is enough for exactly one vibration.
    player->Stun(false);
    EXPECT_EQ(Device::VibrationCount(), vibrations + 1);
}

TEST_F(PlayerTest, AtTheEndOfAGameThePlayerTakesTheLevelsHeightAndSpeed) {
    LoadLevel(R"(
- name: Ending
  components:
    - ChangePlayerHeightOnGameEnds: {player: /Player, heightModifier: 0.3}
    - ChangePlayerSpeedOnGameEnds: {player: /Player, speedModifier: 50}
)");
    StartLife();
    Resolve<IGameRestarter>()->EndGame();
    RunFrames();
    EXPECT_FLOAT_EQ(player->HeightModifier(), 0.3f);
    // The modifier is added to the standing height: 1.2 + 0.3 = 1.5. A single frame after the end
    // of the game has to be enough.
    EXPECT_NEAR(controller->Height(), 1.5f, 1e-3f) << "at once";
    EXPECT_FLOAT_EQ(player->PlayerMovement()->SpeedModifier(), 50);
}

} // namespace
} // namespace Testing
