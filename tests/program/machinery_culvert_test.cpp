// The culvert under the Waterworks' yard, the slept-in beds and the brass trap, in the shipped game played by input
// events.

#include "session_world.h"
#include "support/engine_test.h"

#include "environment/api/teleport.h"
#include "platform/canvas/canvas.h"
#include "platform/navigation/navigation.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"
#include "ui/api/transition.h"
#include "ui/api/view.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Environment::ITeleportZonesController;
using Tolbarrows::Views::ISceneTransitionView;
using Tolbarrows::Views::View;

class MachineryCulvertTest : public RealSessionTest {
protected:
    void SetUp() override {
        Launch();
        AnswerTheAge();
    }
    /// A new game on Easy without the Warden, who would only get in the way of the walk.
    void Begin() {
        StartGame("Easy");
        At("/Warden")->SetActive(false);
    }

    /// Walks forward, the way the view looks, until `until` holds or the time is up.
    bool WalkUntil(const std::function<bool()>& until, float seconds) {
        UserInput::PushKey(Key::W, true);
        const bool reached = RunUntil(until, seconds);
        UserInput::PushKey(Key::W, false);
        RunFrames(2);
        return reached;
    }
    Vector3 Feet() { return Player()->PlayerTransform()->Position() - Vector3(0, 0.6f, 0); }
    /// With CREWMOOR_SCREENSHOTS set, what the player sees now is kept there under this name, to look at.
    static void Keep(const std::string& name) { KeepScreenshot("culvert-" + name); }

    bool Dark() {
        const Ref<View> curtain = Resolve<ISceneTransitionView>().As<View>();
        return curtain->Visible() && curtain->CanvasGroup()->Alpha() > 0.95f;
    }
    /// The curtain's "Loading" line, with its points, is up on the screen.
    bool LoadingLineShown() {
        const Ref<View> curtain = Resolve<ISceneTransitionView>().As<View>();
        const Ref<SceneObject> line = curtain->Owner().FindChild("Loading");
        return line && line->ActiveInHierarchy() && line->Find<::Engine::CanvasGroup>()->Alpha() > 0.05f;
    }
    bool Playable() {
        const Ref<View> curtain = Resolve<ISceneTransitionView>().As<View>();
        return Player()->CanMove() && Player()->CanLook() && !curtain->Visible() &&
               !Resolve<ITeleportZonesController>()->Teleporting();
    }

    /// Walks into the end in front, through the dark, and out at the other end; then walks and looks about there.
    void CrawlThrough(const char* from, Vector3 towards, const std::function<bool(Vector3)>& outThere) {
        SCOPED_TRACE(from);
        LookAt(towards);
        ASSERT_TRUE(WalkUntil([&] { return !Player()->CanMove(); }, 4)) << "the end never took the player";
        ASSERT_TRUE(RunUntil([&] { return Dark(); }, 3)) << "the screen did not go dark";
        Run(3);
        EXPECT_TRUE(Dark()) << "the crawl is in the dark";
        EXPECT_FALSE(LoadingLineShown()) << "a crawl is no load";
        Keep(std::string("dark-from-") + from);
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12)) << "never out at the other end";
        const Ref<View> curtain = Resolve<ISceneTransitionView>().As<View>();
        EXPECT_FALSE(curtain->Owner().ActiveSelf()) << "the dark has lifted by the trip's end";
        EXPECT_LT(curtain->CanvasGroup()->Alpha(), 0.05f);
        EXPECT_TRUE(outThere(Feet())) << ToString(Feet());
        Keep(std::string("out-from-") + from);

        const Vector3 before = Feet();
        const float yaw = Player()->PlayerCamera()->Transform()->EulerAngles().y;
        for (int frame = 0; frame < 20; ++frame) {
            UserInput::PushMouseMove({640, 360}, {10, 0});
            RunFrames();
        }
        EXPECT_GT(std::abs(Player()->PlayerCamera()->Transform()->EulerAngles().y - yaw), 5) << "looking about";
        LookAt(Feet() + Vector3(0, 1, 0) + (before.x < 0 ? Vector3(1, 0, 0) : Vector3(-1, 0, 0)));
        WalkUntil([] { return false; }, 0.6f);
        EXPECT_GT(glm::distance(before, Feet()), 0.5f) << "walking on";
        EXPECT_NEAR(Feet().y, 0.1f, 0.2f) << "on the ground there";
        Keep(std::string("walking-from-") + from);
    }
};

// Both ends lie on ground that the Warden's navigation leaves out, so he is never started or sent into one, while the
// hall and the yard round them stay his.
struct MachineryCulvertLevelTest : EngineTest {
    MachineryCulvertLevelTest() {
        LoadScene("Waterworks");
        // Alone, the level misses the launcher's services; only its shape is looked at here.
        (void)TakeErrors();
    }
};

TEST_F(MachineryCulvertLevelTest, TheWardenCannotWalkOntoEitherEndOfTheCulvert) {
    const struct {
        const char* where;
        Vector3 at;
        bool his;
    } points[] = {
        {"the sump", {-3.6f, 0, 13.3f}, false},
        {"the outfall's apron", {13.7f, 0, -12.6f}, false},
        {"the hall by the tank", {-1.5f, 0, 12.5f}, true},
        {"the yard by the outfall", {11.5f, 0, -11}, true},
    };
    for (const auto& [where, at, his] : points) {
        const auto hit = NavMesh::SamplePosition(at, 0.25f);
        EXPECT_EQ(hit.has_value(), his) << where;
    }
}

// The culvert is open while the engine runs, which sets /Culvert/Dry on (the engine's own test runs it); here the test
// sets it on and off itself. With the grating aside it carries the player from the sump to the outfall and back.
/// The same on each of three seeds, which draw where the game's items and the level's randomised pieces lie.
class MachineryCulvertOnSeedsTest : public MachineryCulvertTest, public testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override {
        MachineryCulvertTest::SetUp();
        Random::Seed(GetParam());
    }
};

TEST_P(MachineryCulvertOnSeedsTest, WhileDryTheCulvertCarriesThePlayerBothWaysAndOtherwiseNowhere) {
    Begin();
    const Ref<SceneObject> grating = Object("Culvert/Grating");
    const auto inTheHall = [](Vector3 at) { return at.x > -4.9f && at.x < 4.9f && at.z > 0 && at.z < 13.9f; };
    Stand({-1.8f, 0, 13.3f});
    LookAt(grating->Position());
    ASSERT_TRUE(Aims(grating));
    Press(Key::E);
    ASSERT_TRUE(RunUntil([&] { return grating->Position().x > -2.7f; }, 3)) << "the grating slides aside";
    Keep("sump-open");

    // Flooded, the sump is only a sump.
    LookAt({-5, 1, 13.3f});
    WalkUntil([] { return false; }, 2.5f);
    EXPECT_TRUE(Playable());
    EXPECT_TRUE(inTheHall(Feet())) << ToString(Feet());

    At("/Culvert/Dry")->SetActive(true);
    Stand({-1.8f, 0, 13.3f});
    CrawlThrough("the sump", {-5, 1, 13.3f},
                 [](Vector3 at) { return at.x > 11 && at.x < 13.15f && std::abs(at.z + 12.6f) < 0.8f; });
    Stand({11.2f, 0, -11.6f});
    LookAt({14.6f, 0.5f, -12.6f});
    Keep("outfall");
    Stand({12.2f, 0, -12.6f});
    CrawlThrough("the outfall", {16, 1, -12.6f}, [&](Vector3 at) { return inTheHall(at) && at.x > -3.1f; });

    At("/Culvert/Dry")->SetActive(false);
    LookAt({-5, 1, 13.3f});
    WalkUntil([] { return false; }, 2.5f);
    EXPECT_TRUE(Playable()) << "the engine stopped: flooded again";
    EXPECT_TRUE(inTheHall(Feet())) << ToString(Feet());
}

// Whichever place a life begins at, the bed or cot nearest to it is the one slept in; the first life of a new game
// begins by a cot.
TEST_P(MachineryCulvertOnSeedsTest, ALifeBeginsByTheSleptInCotAndTheOtherBedsAreMade) {
    Begin();
    const char* const beds[] = {"Beds/Quarters", "Beds/BoilerRoomCot", "Beds/OfficeCot", "Beds/CorridorCot"};
    const char* nearest = nullptr;
    for (const char* bed : beds)
        if (!nearest ||
            glm::distance(Object(bed)->Position(), Feet()) < glm::distance(Object(nearest)->Position(), Feet()))
            nearest = bed;
    EXPECT_NE(std::string(nearest), "Beds/Quarters") << "the first life begins away from the quarters";
    EXPECT_LT(glm::distance(Object(nearest)->Position(), Feet()), 3.5f);
    for (const char* bed : beds) {
        SCOPED_TRACE(bed);
        const std::string renderer =
            std::string(bed) == "Beds/Quarters" ? "/Quarters/Bed/iron_bed" : "/" + std::string(bed) + "/cot";
        const Ref<Mesh> mesh = Get<MeshRenderer>(renderer)->GetMesh();
        ASSERT_TRUE(mesh) << "a bed never blanks";
        EXPECT_EQ(mesh->AssetName().find("slept") != std::string::npos, bed == nearest);
    }
    LookAt(Object(nearest)->Position() + Vector3(0, 0.4f, 0));
    Keep("slept-in-cot");
}

INSTANTIATE_TEST_SUITE_P(Seeds, MachineryCulvertOnSeedsTest, testing::Values(1u, 2u, 3u));

// The "Alternative trap look" ticked on the play menu gives the level's traps their brass jaws.
TEST_F(MachineryCulvertTest, WithTheAlternativeLookTheTrapsHaveBrassJaws) {
    TapWhenShown("Play");
    TapWhenShown("Easy");
    TapWhenShown("TrapSkin");
    TapWhenShown("Start");
    TapWhenShown("Route0");
    ASSERT_TRUE(RunUntil([&] { return Scenes::Get(level) && Player()->Alive() && ControlsShown(); }, 90));
    Run(5);
    EXPECT_TRUE(Resolve<ISettings>()->GetBoolProperty("PremiumSkinSelected"));
    for (const char* trap : {"Traps/Corridor", "Traps/Yard"}) {
        SCOPED_TRACE(trap);
        EXPECT_TRUE(Object(std::string(trap) + "/Brass/Open")->ActiveInHierarchy());
        EXPECT_FALSE(Object(std::string(trap) + "/Brass/Closed")->ActiveInHierarchy());
        EXPECT_FALSE(Object(std::string(trap) + "/Iron")->ActiveSelf());
    }
    At("/Warden")->SetActive(false);
    Stand({-3, 0, 15.9f});
    LookAt({-3, 0, 16.5f});
    Keep("brass-trap");
}

} // namespace
} // namespace Testing
