// What the player would hear, shown in the shipped game: the Warden's steps glow at the screen's edge on the side
// they come from, as loud as they reach the player's ears; and a catch in a close-up leaves it for the caught screen.

#include "session_world.h"

#include "app/api/routes.h"
#include "app/session/enemies_starter.h"
#include "interaction/api/items.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_bank.h"
#include "platform/canvas/graphic.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "player/api/controls.h"
#include "player/api/hands.h"
#include "puzzles/api/items_facade.h"
#include "puzzles/api/starting_puzzles.h"
#include "state/api/checkable_events.h"

namespace Testing {
namespace {

class WardenHeardTest : public RealSessionTest {
protected:
    explicit WardenHeardTest(RuntimeOptions options = {}) : RealSessionTest(std::move(options)) {}
    void SetUp() override {
        Launch();
        AnswerTheAge();
        StartGame("Medium");
    }
    /// He comes up behind the player: set down two steps behind, walking up to the player's back.
    /// Only set down, he would walk on with his round, which in the linen room drops him down its chute before he
    /// has looked round.
    void WardenComesUpBehind() {
        const Vector3 player = Player()->PlayerTransform()->Position();
        const Ref<NavMeshAgent> agent = At("/Warden")->Require<NavMeshAgent>();
        agent->Warp({player.x, 3.4f, player.z + 2});
        agent->SetDestination({player.x, 3.4f, player.z});
    }
    /// The glow of an edge of the screen now.
    static float Glow(const char* side) {
        return Scenes::Find<Canvas>() ? FindEdge(side)->Require<Image>()->GetColor().a : 0;
    }
    static Ref<SceneObject> FindEdge(const char* side) {
        for (const Ref<Image>& image : Scenes::FindAll<Image>())
            if (image->Owner().Name() == side && image->Owner().Parent() &&
                image->Owner().Parent()->Name() == "HeardSounds")
                return &image->Owner();
        throw std::runtime_error(std::string("no edge ") + side);
    }
    /// The brightest each edge grows within a second of one step played at `offset` from the player's eyes, in the
    /// frame of the view (x to the right, z ahead), at `volume`.
    std::map<std::string, float> StepAt(Vector3 offset, float volume = 1) {
        Run(1.5f);
        const Ref<Transform> eyes = Player()->PlayerCamera()->Transform();
        const Vector3 at = eyes->Position() + eyes->Right() * offset.x + Vector3(0, offset.y, 0) +
                           Maths::Flattened(eyes->Forward()) * offset.z;
        const Ref<Voice> step = Audio::PlayAt("WardenStep", at);
        EXPECT_TRUE(step) << "the Warden's steps are a sound of the game";
        if (step)
            step->SetVolume(volume);
        std::map<std::string, float> brightest;
        for (int frame = 0; frame < 30; ++frame) {
            RunFrames();
            for (const char* side : {"Ahead", "Behind", "Left", "Right"})
                brightest[side] = std::max(brightest[side], Glow(side));
        }
        return brightest;
    }
    /// Whether an edge glows as drawn on screen: the image, the groups over it and its canvas.
    static bool Drawn(const char* side) {
        if (!Scenes::Find<Canvas>())
            return false;
        const Ref<SceneObject> edge = FindEdge(side);
        if (!edge->ActiveInHierarchy())
            return false;
        float alpha = edge->Require<Image>()->GetColor().a;
        for (Ref<SceneObject> at = edge; at; at = at->Parent()) {
            if (const Ref<CanvasGroup> group = at->Find<CanvasGroup>())
                alpha *= group->Alpha();
            if (const Ref<Canvas> canvas = at->Find<Canvas>(); canvas && !canvas->IsEnabled())
                return false;
        }
        return alpha > 0.05f;
    }
    void SetCues(bool on) { Resolve<Tolbarrows::Data::ISettings>()->UpdateSettings(on, std::string("SoundCues")); }
};

TEST_F(WardenHeardTest, AStepGlowsAtTheEdgeItComesFromBrighterNearerAndFainterThroughAWall) {
    // Only the steps played here are heard: the Warden is away, and his sounds stay.
    At("/Warden")->SetActive(false);
    Audio::AddBank(Content::Load<SoundBank>("data/warden_sounds"));
    SetCues(true);
    const struct {
        Vector3 offset;
        const char* side;
    } sides[] = {{{-4, 0, 0}, "Left"}, {{4, 0, 0}, "Right"}, {{0, 0, 5}, "Ahead"}, {{0.5f, 0, -5}, "Behind"}};
    for (const auto& [offset, side] : sides) {
        SCOPED_TRACE(side);
        const std::map<std::string, float> glow = StepAt(offset);
        for (const auto& [edge, alpha] : glow)
            if (edge == side)
                EXPECT_GT(alpha, 0.2f);
            else
                EXPECT_EQ(alpha, 0) << edge << " glows too";
    }
    // Over the glow, boot prints that say it is someone walking: shown with the step, swollen as it is heard, their
    // own size again soon after.
    Run(1.5f);
    const Ref<Transform> eyes = Player()->PlayerCamera()->Transform();
    Audio::PlayAt("WardenStep", eyes->Position() - eyes->Right() * 3.0f);
    RunFrames(2);
    const Ref<SceneObject> prints = FindEdge("LeftSteps");
    EXPECT_GT(prints->Require<Image>()->GetColor().a, 0.5f);
    EXPECT_GT(prints->LocalScale().x, 1.1f) << "the prints throb with the step";
    if (const char* folder = std::getenv("CREWMOOR_SCREENSHOTS"))
        Render::SaveScreenshot(std::filesystem::path(folder) / "heard-step-left.png");
    EXPECT_EQ(FindEdge("RightSteps")->Require<Image>()->GetColor().a, 0);
    Run(0.6f);
    EXPECT_FLOAT_EQ(prints->LocalScale().x, 1);
    // By how loud it reaches the ears: near, far, and far with the wall's dulling that halves its level.
    const float near = StepAt({-3, 0, 0})["Left"];
    const float far = StepAt({-15, 0, 0})["Left"];
    const float walled = StepAt({-15, 0, 0}, 0.5f)["Left"];
    EXPECT_GT(near, far * 1.5f);
    EXPECT_GT(far, walled * 1.2f);
    EXPECT_GT(walled, 0) << "a step through a wall is still shown";
    // Past the farthest that a step carries it is as quiet as there, and a sound of another kind shows nothing.
    EXPECT_NEAR(StepAt({-40, 0, 0})["Left"], StepAt({-20, 0, 0})["Left"], 0.01f);
    Run(1.5f);
    Audio::PlayAt("DoorWoodOpen", Player()->PlayerCamera()->Transform()->Position() + Vector3(2, 0, 0));
    Run(0.3f);
    for (const char* edge : {"Ahead", "Behind", "Left", "Right"})
        EXPECT_EQ(Glow(edge), 0) << edge;
    // The setting off, nothing glows; the glow fades of itself.
    SetCues(false);
    for (const auto& [edge, alpha] : StepAt({-3, 0, 0}))
        EXPECT_EQ(alpha, 0) << edge;
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

// A step stays where it was heard, not where the view was: turned to face it while it fades, the player sees its
// glow move ahead, and after half a turn the other way it glows on the side it now lies.
TEST_F(WardenHeardTest, AStepsGlowFollowsItsPlaceAsTheViewTurns) {
    At("/Warden")->SetActive(false);
    Audio::AddBank(Content::Load<SoundBank>("data/warden_sounds"));
    SetCues(true);
    Run(1.5f);
    const Ref<Transform> eyes = Player()->PlayerCamera()->Transform();
    const Vector3 step = eyes->Position() + eyes->Right() * 4.0f + Maths::Flattened(eyes->Forward()) * 0.5f;
    Audio::PlayAt("WardenStep", step);
    RunFrames(2);
    ASSERT_GT(Glow("Right"), 0.2f) << "heard on the right";
    // Turned round towards it, as a player does at a step heard beside him.
    LookAt(step + Vector3(0, 1.6f, 0), 1);
    EXPECT_GT(Glow("Ahead"), 0.2f) << "now ahead";
    EXPECT_EQ(Glow("Right"), 0) << "no longer on the right";
    EXPECT_EQ(Glow("Left"), 0);
    EXPECT_EQ(FindEdge("RightSteps")->Require<Image>()->GetColor().a, 0);
    // Turned on past it, it lies on the left.
    const Vector3 past = eyes->Position() - Maths::Flattened(eyes->Right()) * 4.0f;
    LookAt(Vector3(past.x, eyes->Position().y, past.z), 1);
    EXPECT_GT(Glow("Right"), 0.2f) << "the view turned left of it, it lies on the right";
    EXPECT_EQ(Glow("Ahead"), 0);
    TakeErrors();
}

// The real Warden on his round: his steps light the edges while he walks within earshot.
TEST_F(WardenHeardTest, TheWardensOwnStepsOnHisRoundAreShown) {
    SetCues(true);
    float brightest = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const char* side : {"Ahead", "Behind", "Left", "Right"})
                brightest = std::max(brightest, Glow(side));
            return brightest > 0.1f;
        },
        120))
        << "in two minutes no step of his was shown";
    TakeErrors();
}

// A game with no sound device at all, as on a machine without one: the setting is ticked by itself, and the Warden's
// steps on his round light the edges all the same.
class SilentWardenHeardTest : public WardenHeardTest {
protected:
    SilentWardenHeardTest() : WardenHeardTest(RuntimeOptions{.innerSoundDevice = false}) {}
};

TEST_F(SilentWardenHeardTest, WithNoSoundDeviceTheWardensStepsAreShown) {
    ASSERT_FALSE(Audio::HasDevice());
    EXPECT_TRUE(Resolve<Tolbarrows::Data::ISettings>()->GetBoolProperty("SoundCues"))
        << "a game that cannot be heard shows what would be heard";
    float brightest = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const char* side : {"Ahead", "Behind", "Left", "Right"})
                brightest = std::max(brightest, Glow(side));
            return brightest > 0.1f;
        },
        120))
        << "in two minutes no step of his was shown";
    TakeErrors();
}

// The Warden standing still, his steps silent: a few metres away each of his breaths glows at an edge of the screen,
// and from across the hall none shows.
TEST_F(WardenHeardTest, AWardenStandingStillNearbyIsShownByHisBreathing) {
    SetCues(true);
    // Stopped, and his body too, whose clips would still sound steps.
    Scenes::Find<Tolbarrows::Game::EnemiesStarter>()->StopEnemies();
    for (const Ref<Animator>& body : At("/Warden")->FindAllInChildren<Animator>(true))
        body->EnableComponent(false);
    const Ref<NavMeshAgent> agent = At("/Warden")->Require<NavMeshAgent>();
    // Over twenty seconds, breath after breath, or never.
    for (const auto& [away, glows] : {std::pair{2.5f, 2}, {14.0f, 0}}) {
        SCOPED_TRACE(away);
        Stand({0, 0, 11});
        LookAt({0, 1.6f, 0});
        agent->Warp({away, 0, 11});
        // Past the step that setting him down may sound.
        Run(2.5f);
        int glowed = 0;
        bool was = false;
        for (int frame = 0; frame < 20 * 60; ++frame) {
            RunFrames();
            bool now = false;
            for (const char* side : {"Ahead", "Behind", "Left", "Right"})
                now = now || Drawn(side);
            glowed += now && !was;
            was = now;
        }
        if (glows > 0)
            EXPECT_GE(glowed, glows) << "glows of his breathing at an edge";
        else
            EXPECT_EQ(glowed, 0) << "glows from across the hall";
    }
    TakeErrors();
}

// Caught while looking through the linen room's spyglass, as the view goes onto the glass or once it is there: the
// close-up ends, the view comes back to the player's own eyes and field of view, and the caught screen tells the lives
// left as after any catch.
TEST_F(WardenHeardTest, ACatchAtTheSpyglassLeavesTheCloseUpForTheCaughtScreen) {
    for (const float lookingFor : {0.0f, 1.0f}) {
        SCOPED_TRACE(lookingFor);
        Player()->PlayerMovement()->SetCharacterControllerPositionAndRotation({-10, 4.0f, 1.6f}, {0, 180, 0});
        RunFrames(3);
        LookAt(At("/Spyglass")->Position() + Vector3(0, 1.1f, 0));
        Press(Key::E, 0);
        Run(lookingFor);
        // He is there at once, behind the player.
        WardenComesUpBehind();
        const int before = deaths;
        ASSERT_TRUE(RunUntil([&] { return deaths > before; }, 20)) << "he did not catch the player at the glass";
        ASSERT_TRUE(RunUntil([&] { return Shown("Lives left: " + std::to_string(2 - before)); }, 15))
            << "no caught screen";
        AwaitNextLife();
        EXPECT_EQ(Player()->PlayerCamera()->Camera()->fieldOfView, 60) << "the close-up's view is gone";
        EXPECT_LT(
            glm::distance(Player()->PlayerCamera()->Transform()->Position(), Player()->PlayerTransform()->Position()),
            1);
    }
    TakeErrors();
}

// Caught holding the iron key: the catch drops it where the player stood, it stays there to be found again, and the
// new life's lines say where it lies.
TEST_F(WardenHeardTest, ANewLifeAfterACatchSaysWhereTheThingHeldWent) {
    const Ref<SceneObject> key =
        Resolve<Tolbarrows::Game::Items::Spawn::IItemsFacade>()->GetGameplayItem("item_iron_key", false, true);
    ASSERT_TRUE(key);
    Detach(Player()->ItemsGrabber()->FastGrabItem(key->Require<Tolbarrows::Game::Interaction::IGrabbable>(), {}));
    ASSERT_TRUE(RunUntil([&] { return Player()->ItemsGrabber()->CarryingItem(); }, 3)) << "the key is in the hand";
    // In the linen room, with the Warden there at once, behind the player.
    Player()->PlayerMovement()->SetCharacterControllerPositionAndRotation({-10, 4.0f, 1.6f}, {0, 180, 0});
    RunFrames(3);
    const Vector3 caughtAt = Player()->PlayerTransform()->Position();
    WardenComesUpBehind();
    ASSERT_TRUE(RunUntil([&] { return deaths == 1; }, 20)) << "he did not catch the player";
    AwaitNextLife();
    EXPECT_TRUE(RunUntil([] { return Shown("A new life") && Shown("You dropped the Key where he caught you"); }, 10))
        << "the new life does not say where the key went";
    KeepScreenshot("new-life-key-dropped");
    EXPECT_FALSE(Player()->ItemsGrabber()->CarryingItem());
    EXPECT_TRUE(key->ActiveInHierarchy() && key->Position().y > -1) << "the key is still in the station";
    EXPECT_LT(glm::distance(Maths::Flattened(key->Position()), Maths::Flattened(caughtAt)), 2)
        << "let go, it falls by the player's feet, not flung across the room";
    // Caught again with empty hands, the next life says nothing of it.
    Player()->PlayerMovement()->SetCharacterControllerPositionAndRotation({-10, 4.0f, 1.6f}, {0, 180, 0});
    RunFrames(3);
    WardenComesUpBehind();
    ASSERT_TRUE(RunUntil([&] { return deaths == 2; }, 20)) << "he did not catch the player again";
    AwaitNextLife();
    ASSERT_TRUE(RunUntil([] { return Shown("A new life"); }, 10));
    Run(0.5f);
    EXPECT_FALSE(Shown("where he caught you"));
    TakeErrors();
}

// Caught at the loft's keypad with its digits on screen: the keypad's close-up ends with the catch, and the caught
// screen comes as after any catch.
TEST_F(WardenHeardTest, ACatchAtTheKeypadLeavesItForTheCaughtScreen) {
    Resolve<Tolbarrows::Data::ICheckableEventsProvider>()->GetCheckableEvent("PowerOn")->Achieve();
    const Ref<SceneObject> keypad = At("/LoftKeypad");
    Approach(keypad, keypad->Position(), {1.0f, 1.4f});
    Press(Key::E);
    const auto entry = [] {
        const List<Ref<Tolbarrows::Game::Puzzles::IEnterCodeView>> views =
            Scenes::FindAll<Tolbarrows::Game::Puzzles::IEnterCodeView>();
        return !views.Empty() && views.First().As<Tolbarrows::Views::View>()->Visible();
    };
    ASSERT_TRUE(RunUntil(entry, 3)) << "the keypad's digits did not come up";
    WardenComesUpBehind();
    ASSERT_TRUE(RunUntil([&] { return deaths == 1; }, 20)) << "he did not catch the player at the keypad";
    ASSERT_TRUE(RunUntil([&] { return Shown("Lives left: 2"); }, 15)) << "no caught screen";
    AwaitNextLife();
    EXPECT_FALSE(entry()) << "the keypad's digits are gone";
    TakeErrors();
}

// On the keeper's night Bess is heard too: her bark as she sights the player and her growl as she lunges show at the
// edge, so that a player who cannot hear her sees her coming before she pins him.
class BessHeardTest : public WardenHeardTest {
protected:
    void SetUp() override {
        Launch();
        AnswerTheAge();
        Resolve<Tolbarrows::Game::IRouteManager>()->SetMaxDifficultyAchieved(0, 1);
        StartGame("Easy", 1);
    }
};

TEST_F(BessHeardTest, HerCatchComesAfterHerBarkOrGrowlWasShown) {
    ASSERT_TRUE(At("/KeepersNight")->ActiveInHierarchy());
    At("/Warden")->SetActive(false);
    SetCues(true);
    // In her way, in the open, ahead of her as she trots, and facing away: she is behind him.
    const Ref<SceneObject> bess = At("/KeepersNight/Bess");
    const auto agent = bess->Require<NavMeshAgent>();
    ASSERT_TRUE(RunUntil([&] { return glm::length(agent->Velocity()) > 0.5f; }, 20)) << "she walks on";
    const Vector3 ahead = bess->Position() + 4.0f * bess->Forward();
    Player()->PlayerMovement()->SetCharacterControllerPositionAndRotation(ahead + Vector3(0, 0.6f, 0), {0, 0, 0});
    LookAt(ahead + 3.0f * bess->Forward() + Vector3(0, 1.2f, 0));
    double lastShown = -100;
    bool caught = false, warned = false;
    // She pins him: a stun, or a catch.
    const auto pinned = [&] {
        if (caught)
            return;
        caught = true;
        warned = Time::Now() - lastShown < 4;
    };
    Player()->OnCatched.Subscribe(&listener, pinned);
    Player()->OnPlayerStun.Subscribe(&listener, pinned);
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const char* side : {"Ahead", "Behind", "Left", "Right"})
                if (Drawn(side))
                    lastShown = Time::Now();
            return caught;
        },
        30))
        << "she never caught the player, she is at " << ToString(bess->Position()) << ", he at "
        << ToString(Player()->PlayerTransform()->Position());
    EXPECT_TRUE(warned) << "caught by her with nothing of hers shown in the last moments";
    TakeErrors();
}

// A player who stands where the Warden's round comes, in the open hall and in rooms behind doors, on several draws
// of his round: every catch by him, walking up, comes after his steps were shown at an edge of the screen.
struct StandingPlace {
    const char* name;
    Vector3 feet;
};
class WardenHeardOnSeedsTest : public WardenHeardTest,
                               public testing::WithParamInterface<std::tuple<int, StandingPlace>> {
protected:
    void SetUp() override {
        Launch();
        AnswerTheAge();
        Random::Seed(static_cast<unsigned>(std::get<0>(GetParam())));
        StartGame("Medium");
    }
};

TEST_P(WardenHeardOnSeedsTest, EveryCatchByHimWalkingUpComesAfterAShownStep) {
    SetCues(true);
    Player()->PlayerMovement()->SetCharacterControllerPositionAndRotation(
        std::get<1>(GetParam()).feet + Vector3(0, 0.6f, 0), {0, 180, 0});
    RunFrames(3);
    double lastShown = -100;
    bool caught = false;
    Player()->OnCatched.Subscribe(&listener, [&] {
        caught = true;
        EXPECT_LT(Time::Now() - lastShown, 4) << "caught with no step of his shown in the last moments";
    });
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const char* side : {"Ahead", "Behind", "Left", "Right"})
                if (Drawn(side))
                    lastShown = Time::Now();
            return caught;
        },
        240))
        << "in four minutes he never caught the player";
    TakeErrors();
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, WardenHeardOnSeedsTest,
    testing::Combine(testing::Values(1, 2, 3),
                     testing::Values(StandingPlace{"Hall", {0, 0, 11}}, StandingPlace{"Office", {11, 0, 12}},
                                     StandingPlace{"Workshop", {11, 0, 4}})),
    [](const auto& info) { return std::get<1>(info.param).name + std::to_string(std::get<0>(info.param)); });

} // namespace
} // namespace Testing
