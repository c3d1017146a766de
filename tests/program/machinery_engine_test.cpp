// The pump panel against the clock and the beam engine's run in the shipped Waterworks, played from the launcher by
// the keys a player presses. The bucket that fills the boiler is placed elsewhere; here "BoilerFilled" is achieved
// through the level's events, as the bucket's pour would.

#include "session_world.h"

#include "ai/api/abilities.h"
#include "environment/api/movement.h"
#include "environment/api/noise.h"
#include "interaction/api/codes.h"
#include "interaction/api/interactable_component.h"
#include "interaction/api/selection.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"
#include "puzzles/timer/game_timer.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Environment::MovementController;
using Tolbarrows::Game::Environment::Noise::INoiseManager;
using Tolbarrows::Game::Environment::Noise::NoiseIntensity;
using Tolbarrows::Game::IA::Enemy::IEnemyListenNoiseAbility;
using Tolbarrows::Game::Interaction::Interactable;
using Tolbarrows::Game::Interaction::IPasswordsProvider;
using Tolbarrows::Game::Interaction::ISelectable;
using Tolbarrows::Game::Puzzles::GameTimer;

class MachineryEngineTest : public RealSessionTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        Launch();
        AnswerTheAge();
        Random::Seed(static_cast<unsigned>(GetParam()));
        StartGame("Easy");
        ASSERT_EQ(level, "Waterworks");
        Resolve<INoiseManager>()->OnNoise.Subscribe(&listener, [this](Vector3 at, auto, NoiseIntensity intensity) {
            if (intensity == NoiseIntensity::Strong)
                strongNoises.push_back(at);
        });
    }

    /// Stands there, looks at the point and uses what is aimed at with E.
    void UseFrom(Vector3 feet, Vector3 point, std::string_view path) {
        Stand(feet);
        LookAt(point);
        const Ref<ISelectable> selected = Player()->ItemsSelector()->ItemSelected();
        ASSERT_TRUE(Aims(At(path))) << path << " is not aimed at, but "
                                    << (selected ? ObjectOf(selected)->Path() : "nothing");
        Press(Key::E);
    }
    /// Stands on the control room's floor in front of lever 1 to 5, from the left, of the panel on the south wall,
    /// and pulls it.
    void PullFromTheFloor(int lever) {
        const float x = 8.05f - 0.35f * static_cast<float>(lever);
        ASSERT_NO_FATAL_FAILURE(UseFrom({x, 3.4f, 9.0f}, {x, 4.6f, 8.25f}, Format("/PumpPanel/Lever{0}", lever)));
    }
    /// Pulls a lever and lets it come back.
    void Pull(int lever) {
        ASSERT_NO_FATAL_FAILURE(PullFromTheFloor(lever));
        Run(1);
    }
    /// Pulls the figures of the code, each after the levers' rest.
    void Enter(const std::string& code) {
        for (const char figure : code) {
            ASSERT_NO_FATAL_FAILURE(Pull(figure - '0'));
            Run(1.5f);
        }
    }
    bool Achieved(const char* event) {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(event)->Achieved();
    }
    void FillTheBoiler() { Resolve<ICheckableEventsProvider>()->GetCheckableEvent("BoilerFilled")->Achieve(); }

    /// The code chalked on the engine hall's slate, read by the shapes of its figures against the numbers chalked
    /// under the levers; "-" where none is.
    std::string Slate() {
        std::string code;
        for (int position = 0; position < 3; ++position) {
            const Ref<Mesh> shown =
                At(Format("/PumpSlate/Figure{0}/chalk_1", position))->Require<MeshRenderer>()->GetMesh();
            char figure = '-';
            for (int digit = 1; digit <= 5; ++digit)
                if (shown &&
                    shown ==
                        At(Format("/PumpPanel/Lever{0}/Number/chalk_{0}", digit))->Require<MeshRenderer>()->GetMesh())
                    figure = static_cast<char>('0' + digit);
            code += figure;
        }
        return code;
    }
    std::string Lit(const char* row) {
        std::string lit;
        for (int lamp = 0; lamp < 3; ++lamp)
            lit += At(Format("/PumpPanel/{0}{1}/Lit", row, lamp))->ActiveSelf() ? 'o' : '.';
        return lit;
    }
    std::string Clock() {
        if (!At("/PumpHud")->ActiveInHierarchy())
            return "";
        std::string shown;
        for (int digit = 0; digit < 3; ++digit)
            shown += Get<Text>(Format("/PumpHud/Digits/D{0}", digit))->GetText();
        return shown;
    }
    Ref<GameTimer> PumpClock() { return Get<GameTimer>("/PumpClock"); }
    Ref<GameTimer> EngineClock() { return Get<GameTimer>("/EngineClock"); }
    Ref<MovementController> Bob() { return Get<MovementController>("/PumpGauges/Slot/Bob"); }
    bool LeversOn() {
        for (int lever = 1; lever <= 5; ++lever)
            if (!Get<Interactable>(Format("/PumpPanel/Lever{0}", lever))->Enabled())
                return false;
        return true;
    }
    /// Wakes the panel with a pull and reads the fresh code off the slate.
    std::string Wake() {
        const float needle = At("/PumpGauges/Dial/Pivot")->LocalEulerAngles().z;
        Pull(1);
        EXPECT_TRUE(RunUntil([] { return Shown("The pumps shudder awake."); }, 2));
        EXPECT_TRUE(PumpClock()->TimeRunning()) << "the first pull starts the clock";
        EXPECT_TRUE(Achieved("PanelTouched"));
        const std::string code = Slate();
        EXPECT_EQ(code, Resolve<IPasswordsProvider>()->GetPassword("Pumps").value_or("")) << "chalked for this run";
        EXPECT_EQ(code.find('-'), std::string::npos);
        EXPECT_EQ(Lit("Pip"), "...") << "the waking pull is no figure";
        Run(3);
        EXPECT_NE(At("/PumpGauges/Dial/Pivot")->LocalEulerAngles().z, needle) << "the needle falls";
        return code;
    }
    /// Primes the pumps by three codes, from a filled boiler.
    void Prime() {
        FillTheBoiler();
        const std::string code = Wake();
        for (int point = 0; point < 3; ++point)
            ASSERT_NO_FATAL_FAILURE(Enter(code));
        ASSERT_TRUE(Achieved("PumpsPrimed"));
    }
    bool HeardStrongNear(Vector3 place) {
        for (const Vector3& at : strongNoises)
            if (glm::distance(at, place) < 3)
                return true;
        return false;
    }
    static void Keep(const std::string& name) { KeepScreenshot(name); }

    std::vector<Vector3> strongNoises;
};

// Dry before the boiler has water; then a pull wakes it, the clock counts down on the HUD, and three whole codes,
// each a lamp, prime the pumps: the clock stops, the levers rest, the safety valve's weight jumps and the clutch comes
// free. A wrong figure drops the bob back to the score's pace.
TEST_P(MachineryEngineTest, ThreeCodesBeforeTheTimeRunsOutPrimeThePumps) {
    At("/Warden")->SetActive(false);
    EXPECT_EQ(Clock(), "") << "no digits before a run";
    Pull(1);
    EXPECT_TRUE(RunUntil([] { return Shown("The pumps are dry."); }, 2));
    EXPECT_FALSE(PumpClock()->TimeRunning());
    EXPECT_FALSE(Achieved("PanelTouched"));
    Run(3);

    FillTheBoiler();
    const std::string code = Wake();
    EXPECT_EQ(Clock().size(), 3u);
    EXPECT_EQ(Clock().substr(0, 2), "08") << "Easy counts down from 90: " << Clock();
    Stand({7, 3.4f, 9.7f});
    LookAt({7, 4.85f, 8.15f});
    Keep("engine-pump-panel-running");

    const float rest = Bob()->Speed();
    Pull(code[0] - '0');
    EXPECT_EQ(Lit("Pip"), "o..");
    EXPECT_GT(Bob()->Speed(), rest) << "a right figure speeds the bob up";
    Run(1.5f);
    Pull(code[1] == '1' ? 2 : 1);
    EXPECT_FLOAT_EQ(Bob()->Speed(), rest) << "a wrong one drops it to the pace of no points";
    Run(1.5f);
    EXPECT_EQ(Lit("Pip"), "...") << "and the figures start over";

    for (int point = 1; point <= 2; ++point) {
        ASSERT_NO_FATAL_FAILURE(Enter(code));
        EXPECT_EQ(Lit("Lamp"), std::string(point, 'o') + std::string(3 - point, '.')) << "after code " << point;
    }
    EXPECT_FALSE(Achieved("PumpsPrimed"));
    ASSERT_NO_FATAL_FAILURE(Enter(code.substr(0, 2)));
    ASSERT_NO_FATAL_FAILURE(PullFromTheFloor(code[2] - '0'));
    EXPECT_TRUE(RunUntil([&] { return At("/EngineRun/SafetyWeight")->Position().y > 4.4f; }, 1.5f))
        << "the safety valve's weight jumps";
    Run(2.5f);
    EXPECT_TRUE(Achieved("PumpsPrimed"));
    EXPECT_TRUE(Shown("The pumps are primed."));
    EXPECT_FALSE(PumpClock()->TimeRunning()) << "the win stops the clock";
    EXPECT_EQ(Clock(), "");
    EXPECT_EQ(Lit("Lamp"), "...") << "the run's end sets the score back";
    EXPECT_TRUE(At("/EngineClutch")->Require<Collider>()->IsEnabled()) << "the clutch is free";
    EXPECT_FALSE(LeversOn()) << "the panel rests while the engine may run";
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

// A run that times out with a point scored: the lamp goes out, the panel falls asleep, and the next pull wakes it for
// a new run with a fresh code.
TEST_P(MachineryEngineTest, ARunThatTimesOutStartsOver) {
    At("/Warden")->SetActive(false);
    FillTheBoiler();
    const std::string code = Wake();
    ASSERT_NO_FATAL_FAILURE(Enter(code));
    EXPECT_EQ(Lit("Lamp"), "o..");
    ASSERT_TRUE(RunUntil([&] { return !PumpClock()->TimeRunning(); }, 90)) << "the clock never ran out";
    RunFrames(3);
    EXPECT_EQ(Lit("Lamp"), "...");
    EXPECT_EQ(Clock(), "");
    EXPECT_FALSE(Achieved("PanelTouched")) << "asleep again";
    EXPECT_FALSE(Achieved("PumpsPrimed"));
    EXPECT_TRUE(LeversOn());

    Run(2);
    const std::string again = Wake();
    EXPECT_EQ(Clock().substr(0, 2), "08") << "a whole new run";
    ASSERT_NO_FATAL_FAILURE(Enter(again));
    EXPECT_EQ(Lit("Lamp"), "o..") << "counted from nothing";
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

// The clutch starts the engine: it turns, steams, chugs and glows, the culvert runs dry, and its knocking brings the
// Warden to the hall, sooner each time, until it stalls and the panel wakes for another go.
TEST_P(MachineryEngineTest, TheEnginesKnockingKeepsTheWardenInTheHallUntilItStalls) {
    ASSERT_NO_FATAL_FAILURE(Prime());
    // Out of his way in the shut loft, past the first rounds of a life.
    Stand({10, 3.4f, 4});
    Run(30);
    const Ref<SceneObject> warden = At("/Warden");
    // The knocks, told from his other noises by where they are made: at one of the four places round the engine.
    std::vector<Vector3> heard;
    warden->Require<IEnemyListenNoiseAbility>()->OnHearNoise.Subscribe(&listener, [&](Vector3 at, auto) {
        for (const char* point : {"South", "North", "West", "East"})
            if (glm::distance(at, At(Format("/EngineRun/Knocks/{0}", point))->Position()) < 0.01f)
                heard.push_back(at);
    });
    const auto inHall = [&] {
        const Vector3 at = warden->Position();
        return at.x > -5 && at.x < 5 && at.z > 0 && at.z < 14 && at.y < 2;
    };

    strongNoises.clear();
    const Color cold = Get<MeshRenderer>("/EngineRun/FireDoor")->GetMaterial()->color;
    ASSERT_NO_FATAL_FAILURE(UseFrom({0.2f, 0, 7.2f}, {0.2f, 1.15f, 8.1f}, "/EngineClutch"));
    ASSERT_TRUE(RunUntil([&] { return Achieved("EngineRunning"); }, 2));
    EXPECT_TRUE(EngineClock()->TimeRunning());
    EXPECT_TRUE(HeardStrongNear(At("/BeamEngineStart")->Position())) << "the engine starts loudly";
    EXPECT_TRUE(At("/EngineRun/Dust")->ActiveSelf()) << "and shakes dust from the roof";
    for (const char* on : {"/EngineRun/Steam", "/EngineRun/Chug", "/Culvert/Dry"})
        EXPECT_TRUE(At(on)->ActiveSelf()) << on;
    EXPECT_FALSE(At("/EngineClutch")->Require<Collider>()->IsEnabled()) << "one pull a run";
    const float rod = At("/EngineRun/PistonRod")->Position().y;
    const float wheel = At("/EngineHall/Flywheel")->EulerAngles().z;
    Run(3.2f);
    EXPECT_NE(At("/EngineRun/PistonRod")->Position().y, rod) << "the piston rod slides";
    EXPECT_NE(At("/EngineHall/Flywheel")->EulerAngles().z, wheel) << "the flywheel turns";
    EXPECT_GT(Get<MeshRenderer>("/EngineRun/FireDoor")->GetMaterial()->color.r, cold.r + 0.3f) << "the fire door glows";
    Stand({-0.5f, 0, 4.5f});
    LookAt({0.6f, 1.8f, 8.6f});
    Keep("engine-running");
    Stand({10, 3.4f, 4});

    // The first knock comes at once, but he hears only while he listens: not while he goes to see the start's noise.
    ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }, 20)) << "no knock was heard";
    EXPECT_TRUE(RunUntil(inHall, 45)) << "he went to the hall; he is at " << ToString(warden->Position());
    ASSERT_TRUE(RunUntil([&] { return Achieved("EngineStalled"); }, 60)) << "the engine never stalled";
    EXPECT_GE(heard.size(), 5u) << "knocks every 12 s and sooner, over 90 s";
    for (const char* off : {"/EngineRun/Steam", "/EngineRun/Chug", "/Culvert/Dry"})
        EXPECT_FALSE(At(off)->ActiveSelf()) << off;
    EXPECT_TRUE(LeversOn()) << "the panel wakes for another go";

    const std::size_t atStall = heard.size();
    Run(25);
    EXPECT_EQ(heard.size(), atStall) << "no knock after the stall";
}

INSTANTIATE_TEST_SUITE_P(Seeds, MachineryEngineTest, testing::Values(1, 2, 3));

} // namespace
} // namespace Testing
