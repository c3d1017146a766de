/*
 * Checks objects that follow others, then a video splash screen, each with its own fixture. The
 * follower tests move targets, run frames and compare poses, using short runs to show that a
 * movement is eased and longer ones to show where it settles. The splash tests listen to the start
 * and finish events and note the player's state at that moment, because the order of announcing,
 * playing and hiding is what they check.
 */
#include "environment/api/splash.h"
#include "environment/followers/followers.h"
#include "platform/video/video_player.h"
#include "support/engine_test.h"

#include <fstream>

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Environment;

class FollowersTest : public EngineTest {
protected:
    Ref<FollowTransformSmooth> follower;
    Ref<Transform> camera;

    // Eye sits 1.6 above Body, which stands at the origin, so the camera starts two metres behind
    // the point it follows. Seat is turned by 90 degrees to give the camera a rotation to copy as
    // well as a position.
    void SetUp() override {
        Load(R"(
- name: Body
  children:
    - {name: Eye, position: [0, 1.6, 0]}
- {name: Seat, position: [5, 0, 0], rotation: [0, 90, 0]}
- {name: Camera, position: [0, 1.6, -2], components: [FollowTransformSmooth: {transformToFollow: /Body/Eye}]}
- {name: Turret, position: [0, 0, 0], components: [LookAtTransform: {transformToFollow: /Seat}]}
- {name: Bone, position: [1, 2, 3], rotation: [0, 45, 0]}
- {name: DeathCamera, components: [FollowRagdoll: {transformToFollow: /Bone}]}
)");
        follower = Get<FollowTransformSmooth>("/Camera");
        camera = At("/Camera");
    }
};

TEST_F(FollowersTest, DetachedTheCameraEasesOntoThePointAndStandsStillWhilePaused) {
    RunFrames(3);
    // The distance starts at 2. A jump would leave almost nothing after three frames, and the same
    // value serves as the reference for the pause.
    const float left = glm::distance(camera->Position(), Vector3(0, 1.6f, 0));
    EXPECT_GT(left, 0.1f) << "eased, not jumped";
    Time::SetScale(0);
    RunFrames(10);
    EXPECT_FLOAT_EQ(glm::distance(camera->Position(), Vector3(0, 1.6f, 0)), left);
    Time::SetScale(1);
    Run(1);
    EXPECT_THAT(camera->Position(), IsNear(Vector3(0, 1.6f, 0), 0.01f));
    // Moves the followed point from a height of 1.6 to 1, and the camera eases after it.
    follower->SetTransformToFollowPosition({0, 1, 0});
    Run(1);
    EXPECT_THAT(camera->Position(), IsNear(Vector3(0, 1, 0), 0.01f));
}

// Attached, the camera follows in two ways: a target at most 30 centimetres away is met within one
// frame, a farther one is eased towards.
TEST_F(FollowersTest, AttachedTheCameraSnapsOntoTheOffsetWithinThirtyCentimetres) {
    // The offset points straight up, so the turn of the seat does not change it: (5, 0, 0) becomes
    // (5, 0.2, 0).
    Await(follower->AttachToTransformAndCopy(At("/Seat"), {0, 0.2f, 0}, 0.5f, {}));
    EXPECT_TRUE(follower->Attached);
    Run(0.5f);
    EXPECT_THAT(camera->Position(), IsNear(Vector3(5, 0.2f, 0), 1e-3f));
    EXPECT_THAT(camera->Forward(), IsNear(At("/Seat")->Forward(), 0.01f));

    // A step of 0.2 lies within the 0.3 limit.
    At("/Seat")->SetPosition({5.2f, 0, 0});
    RunFrames(1);
    EXPECT_THAT(camera->Position(), IsNear(Vector3(5.2f, 0.2f, 0), 1e-3f)) << "snapped";
    // From 5.2 to 7 is 1.8, well past the limit, so after one frame the camera is still short of
    // 6.5.
    At("/Seat")->SetPosition({7, 0, 0});
    RunFrames(1);
    EXPECT_LT(camera->Position().x, 6.5f) << "eased";
    Run(1);
    EXPECT_THAT(camera->Position(), IsNear(Vector3(7, 0.2f, 0), 0.01f));

    follower->Disattach();
    EXPECT_FALSE(follower->Attached);
    Run(1);
    EXPECT_THAT(camera->Position(), IsNear(Vector3(0, 1.6f, 0), 0.01f)) << "back on the eye point, without offset";
}

TEST_F(FollowersTest, ACancelledAttachStillEndsAttachedAndAJumpCopiesPoseAtOnce) {
    CancellationSource cancel;
    // The task is kept and not awaited, so that it can be cancelled two frames into its five
    // seconds.
    const Task<> attach = follower->AttachToTransform(At("/Seat"), {}, 5, cancel.Token());
    RunFrames(2);
    cancel.Cancel();
    // The cancelled task has to end within 0.1 seconds, and without an error.
    Await(attach, 0.1f);
    EXPECT_TRUE(follower->Attached);

    // No frame runs between the jump and the checks, so the pose must be copied inside the call
    // itself.
    follower->JumpToTarget();
    EXPECT_THAT(camera->Position(), IsNear(Vector3(5, 0, 0), 1e-4f));
    EXPECT_THAT(camera->Forward(), IsNear(At("/Seat")->Forward(), 1e-4f));
}

// From the origin, the seat at (5, 0, 0) lies along (1, 0, 0), which is where the turret must
// point.
TEST_F(FollowersTest, TheTurretLooksAtItsTargetAndTheRagdollCameraSticksToTheBone) {
    RunFrames(2);
    EXPECT_THAT(At("/Turret")->Forward(), IsNear(Vector3(1, 0, 0), 1e-4f));
    EXPECT_THAT(At("/DeathCamera")->Position(), IsNear(Vector3(1, 2, 3), 1e-4f));
    EXPECT_THAT(At("/DeathCamera")->Forward(), IsNear(At("/Bone")->Forward(), 1e-4f));
    Get<LookAtTransform>("/Turret")->SetTransformToFollow({});
    // A turret that still followed the seat would now turn to (0, 0, 1).
    At("/Seat")->SetPosition({0, 0, 5});
    RunFrames(2);
    EXPECT_THAT(At("/Turret")->Forward(), IsNear(Vector3(1, 0, 0), 1e-4f)) << "no target, no turning";
}

/// The launcher's splash, from its template, on the real video player.
class SplashTest : public EngineTest {
protected:
    Ref<IVideoSplashScreen> splash;
    Ref<VideoPlayer> player;
    std::vector<std::string> told;
    // Frames shown, read inside the finish handler while the splash object is still active.
    int framesAtEnd = 0;

    void SetUp() override {
        Load("- {template: environment/video_splash, name: Splash}\n");
        splash = Get<IVideoSplashScreen>("/Splash");
        player = Get<VideoPlayer>("/Splash");
        // Records "late" if playback is already running when the start is announced, so the
        // expected "started" also proves the order.
        splash->OnSplashStarted.Subscribe(&listener,
                                          [this] { told.push_back(player->IsPlaying() ? "late" : "started"); });
        // Does the same for the end: "finished" means the object was still active when the event
        // fired, and hiding came afterwards.
        splash->OnSplashFinished.Subscribe(&listener, [this] {
            framesAtEnd = player->FramesShown();
            told.push_back(At("/Splash")->ActiveSelf() ? "finished" : "hidden first");
        });
    }
};

TEST_F(SplashTest, TheVideoPlaysToItsEndAndThenDisappears) {
    splash->Play();
    ASSERT_TRUE(RunUntil([&] { return !told.empty(); }, 5));
    EXPECT_EQ(told, std::vector<std::string>{"started"}) << "announced before playback starts";
    // The longer limit leaves room for the whole video to play.
    ASSERT_TRUE(RunUntil([&] { return told.size() == 2; }, 60));
    EXPECT_EQ(told[1], "finished");
    EXPECT_GT(framesAtEnd, 1);
    EXPECT_FALSE(At("/Splash")->ActiveSelf());
}

// Both faults take the same path: no start event, one logged error, and the finish event straight
// away, so whoever waits for the splash is not held up.
TEST_F(SplashTest, AMissingOrBrokenVideoEndsTheSplashAtOnce) {
    player->SetClip("video/none.mp4");
    splash->Play();
    ASSERT_TRUE(RunUntil([&] { return !told.empty(); }, 1));
    EXPECT_EQ(told, std::vector<std::string>{"finished"}) << "never started";
    EXPECT_EQ(Logged("[VideoPlayer] Play Movie Error: "), 1);

    // The first run hid the object when it ended, so it is shown again before the second Play.
    At("/Splash")->SetActive(true);
    told.clear();
    const auto broken = DataDir() / "broken.mp4";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the player opens the file.
    std::ofstream(broken) << "not a video at all";
    player->SetFile(broken);
    splash->Play();
    ASSERT_TRUE(RunUntil([&] { return !told.empty(); }, 1));
    EXPECT_EQ(told, std::vector<std::string>{"finished"});
    // The log still holds the error of the missing clip, so the total is two.
    EXPECT_EQ(Logged("[VideoPlayer] Play Movie Error: "), 2);
}

} // namespace
} // namespace Testing
