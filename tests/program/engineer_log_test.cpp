// The engineer's log, the laundry cocks and the staff lockers, played on the shipped level by the keys a player
// presses, on three seeds: the log's clips off while a page turns and at either end, and its photograph at the last
// spread; the cocks turned in the order the duty board's tags give, and the code the meter then shows opening the
// loft, after a wrong order is refused; the drawn locker, shut until the log is read, and its coat's pockets.

#include "session_world.h"
#include "support/engine_test.h"

#include "ads/api/ads.h"
#include "environment/api/noise.h"
#include "environment/noise/noise_manager.h"
#include "interaction/api/codes.h"
#include "interaction/api/door_component.h"
#include "interaction/api/interactable_component.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "platform/physics/collider.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Environment::Noise::INoiseManager;
using Tolbarrows::Game::Environment::Noise::NoiseIntensity;
using Tolbarrows::Game::Interaction::Interactable;
using Tolbarrows::Game::Interaction::InteractableOpenClose;
using Tolbarrows::Game::Interaction::IPasswordsProvider;
using Tolbarrows::Monetization::Ads::IAdsRVDisplayer;

class EngineerLogTest : public RealSessionTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override {
        Launch();
        AnswerTheAge();
        Random::Seed(GetParam());
        StartGame("Easy");
        ASSERT_EQ(level, "Waterworks");
        At("/Warden")->SetActive(false);
        Resolve<INoiseManager>()->OnNoise.Subscribe(
            &listener, [this](Vector3 at, auto, NoiseIntensity intensity) { noises.push_back({at, intensity}); });
    }
    void Use() { Press(Key::E, 3); }
    void UseOn(const Ref<SceneObject>& target) {
        ASSERT_NO_FATAL_FAILURE(Approach(target, target->Find<Collider>()->WorldBounds().Center(), {0.7f, 1, 1.3f}));
        Use();
    }
    bool On(const Ref<SceneObject>& object) { return object->Require<Interactable>()->Enabled(); }
    auto Event(const char* name) { return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name); }
    Ref<InteractableOpenClose> Door(const Ref<SceneObject>& object) { return object->Require<InteractableOpenClose>(); }
    /// The level the noises so far have raised: a Weak noise adds a tenth of the threshold, a Medium one half.
    float NoiseLevel() {
        return Resolve<INoiseManager>().As<Tolbarrows::Game::Environment::Noise::NoiseManager>()->NoiseCurrentLevel();
    }
    int Heard(NoiseIntensity intensity, Vector3 near, float within) {
        return static_cast<int>(std::ranges::count_if(noises, [&](const auto& noise) {
            return noise.second == intensity && glm::distance(noise.first, near) < within;
        }));
    }
    /// With CREWMOOR_SCREENSHOTS set, what the player sees now is kept there under this name, to look at.
    static void Keep(const std::string& name) { KeepScreenshot(name); }

    std::vector<std::pair<Vector3, NoiseIntensity>> noises;
};

// A turn takes both clips off until its clip ends; then each comes back but at its own end of the book, and the
// photograph in the back cover comes free only at the last spread.
TEST_P(EngineerLogTest, TheLogsClipsRestDuringATurnAndAtEitherEndAndTheLastSpreadGivesUpThePhotograph) {
    const Ref<SceneObject> next = Object("EngineersLog/NextTab"), back = Object("EngineersLog/BackTab");
    const Ref<SceneObject> photograph = Object("EngineersLog/Photograph");
    EXPECT_TRUE(On(next));
    EXPECT_FALSE(On(back)) << "at the front cover";
    EXPECT_FALSE(On(photograph));

    const auto turn = [&](const Ref<SceneObject>& tab) {
        ASSERT_NO_FATAL_FAILURE(UseOn(tab));
        EXPECT_FALSE(On(next)) << "no second turn while one runs";
        EXPECT_FALSE(On(back));
        Run(1);
    };
    ASSERT_NO_FATAL_FAILURE(turn(next));
    EXPECT_TRUE(On(next));
    EXPECT_TRUE(On(back));
    EXPECT_FALSE(On(photograph));
    ASSERT_NO_FATAL_FAILURE(turn(next));
    EXPECT_FALSE(On(next)) << "at the last spread";
    EXPECT_TRUE(On(back));
    EXPECT_TRUE(On(photograph));
    // Where the photograph can be reached from, for a try before its time.
    ASSERT_NO_FATAL_FAILURE(Approach(photograph, photograph->Find<Collider>()->WorldBounds().Center(), {0.7f, 1}));
    const Vector3 reach = Player()->PlayerTransform()->Position() - Vector3(0, 0.6f, 0);
    // As a reader sees it, from the open floor at the table's end.
    Stand({11.25f, 3.4f, 11});
    LookAt(Object("EngineersLog")->Position());
    Keep("engineer-log-last-spread");
    ASSERT_NO_FATAL_FAILURE(turn(back));
    EXPECT_TRUE(On(next));
    EXPECT_FALSE(On(photograph)) << "tucked in again once the page is turned back";
    ASSERT_NO_FATAL_FAILURE(turn(back));
    EXPECT_TRUE(On(next));
    EXPECT_FALSE(On(back)) << "back at the front cover";

    // Used before its time the photograph stays put; at the last spread it comes free and the log is read.
    Stand(reach);
    LookAt(photograph->Find<Collider>()->WorldBounds().Center());
    Use();
    Run(1);
    EXPECT_FALSE(Event("LogRead")->Achieved());
    ASSERT_NO_FATAL_FAILURE(turn(next));
    ASSERT_NO_FATAL_FAILURE(turn(next));
    ASSERT_NO_FATAL_FAILURE(UseOn(photograph));
    EXPECT_TRUE(RunUntil([] { return Shown("STAFF 2"); }, 2)) << "the key behind it";
    EXPECT_FALSE(photograph->FindChild("Print")->ActiveSelf()) << "taken";
    EXPECT_FALSE(On(photograph));
    EXPECT_FALSE(Event("LogRead")->Achieved()) << "not before its words have been shown";
    EXPECT_TRUE(RunUntil([&] { return Event("LogRead")->Achieved(); }, 7));
    EXPECT_TRUE(RunUntil([] { return Shown("The Engineer: 1 of 3"); }, 2)) << "his count";
}

// The tags on the duty board give each cock its turn: a wrong order only makes the main groan once its handles have
// flashed, and all four turn again; the right one lights them and the meter's wheels show the keypad's code, three
// of seven blank, which opens the loft.
TEST_P(EngineerLogTest, TheCocksInTheBoardsOrderShowTheKeypadsCodeOnTheMeterAndAWrongOrderGroans) {
    const std::vector<std::string> cocks{"Tee", "Lever", "Wheel", "Key"};
    std::vector<Ref<SceneObject>> byTurn(4);
    for (const std::string& cock : cocks) {
        const Ref<SceneObject> hook = Object("DutyBoard/Under" + cock);
        ASSERT_EQ(hook->Children().Count(), 1) << cock << ": one tag on its hook";
        const std::string tag = hook->Children()[0]->Name();
        const int number = tag.back() - '0';
        ASSERT_TRUE(tag.starts_with("Tag") && number >= 1 && number <= 4) << tag;
        ASSERT_FALSE(byTurn[number - 1]) << "two cocks with turn " << number;
        byTurn[number - 1] = Object("LaundryCocks/" + cock);
    }
    Stand({12.6f, 0, 12.4f});
    LookAt(Object("DutyBoard")->Position());
    Keep(Format("engineer-duty-board-{0}", GetParam()));

    const Ref<SceneObject> figures = Object("WaterMeter/Figures");
    // The first two swapped: wrong, told only after the fourth.
    std::vector<Ref<SceneObject>> wrong = byTurn;
    std::swap(wrong[0], wrong[1]);
    for (const Ref<SceneObject>& cock : wrong) {
        ASSERT_NO_FATAL_FAILURE(UseOn(cock));
        EXPECT_FALSE(On(cock)) << "turned";
    }
    float quiet = NoiseLevel();
    Run(0.8f);
    EXPECT_LT(NoiseLevel(), quiet + 1) << "nothing is told before the handles flash";
    EXPECT_TRUE(RunUntil([&] { return NoiseLevel() > quiet + 4; }, 2)) << "the main groans, a Medium noise";
    EXPECT_TRUE(RunUntil([&] { return std::ranges::all_of(byTurn, [&](const auto& cock) { return On(cock); }); }, 2));
    EXPECT_FALSE(Event("CocksOpen")->Achieved());
    EXPECT_FALSE(figures->ActiveSelf()) << "the meter reads nothing";

    Run(3);
    for (const Ref<SceneObject>& cock : byTurn)
        ASSERT_NO_FATAL_FAILURE(UseOn(cock));
    quiet = NoiseLevel();
    ASSERT_TRUE(RunUntil([&] { return Event("CocksOpen")->Achieved(); }, 3));
    EXPECT_GT(byTurn[0]->Require<MeshRenderer>()->SharedMaterial()->emission.r, 0) << "the handles are lit";
    EXPECT_FALSE(On(byTurn[3])) << "a solved main stays turned";
    Run(2);
    EXPECT_LT(NoiseLevel(), quiet + 1) << "no groan at the right order";

    // The code, read off the wheels that turned up a figure, in their order.
    ASSERT_TRUE(figures->ActiveSelf());
    std::string code;
    int blanks = 0;
    for (const Ref<SceneObject>& wheel : figures->Children()) {
        if (!wheel->ActiveSelf()) {
            ++blanks;
            continue;
        }
        const Ref<Mesh> mesh = wheel->Require<MeshRenderer>()->GetMesh();
        for (char digit = '0'; digit <= '9'; ++digit)
            if (mesh == Content::Load<Mesh>(Format("models/meter_digit_{0}.glb#meter_digit_{0}", digit)))
                code += digit;
    }
    EXPECT_EQ(blanks, 3);
    EXPECT_EQ(code, Resolve<IPasswordsProvider>()->GetPassword("Keypad").value_or("")) << "the keypad's code";
    ASSERT_NO_FATAL_FAILURE(Approach(Object("WaterMeter"), Object("WaterMeter")->Position(), {0.6f, 0.9f}));
    Keep(Format("engineer-meter-{0}", GetParam()));

    // With the power on, the meter's figures open the loft.
    Event("PowerOn")->Achieve();
    const Ref<SceneObject> keypad = Object("LoftKeypad");
    Stand({11.6f, 3.4f, 9});
    LookAt(keypad->Position());
    ASSERT_TRUE(Aims(keypad));
    Use();
    const auto wheel = [](int index) -> Ref<Button> {
        for (const Ref<Button>& button : Scenes::FindAll<Button>())
            if (button->Owner().Name() == "Up" && button->Owner().Parent() &&
                button->Owner().Parent()->Name() == Format("Wheel{0}", index) && button->Owner().ActiveInHierarchy())
                return button;
        return nullptr;
    };
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(wheel(0)); }, 3)) << "the keypad shows its screen";
    Run(0.3f);
    ASSERT_EQ(code.size(), 4u);
    for (int index = 0; index < 4; ++index) {
        const Ref<Button> up = wheel(index);
        const int shown = std::stoi(up->Owner().Parent()->FindChild("Digit/Label")->Require<Text>()->GetText());
        for (int step = (code[static_cast<std::size_t>(index)] - '0' - shown + 10) % 10; step > 0; --step)
            up->Press();
    }
    EXPECT_TRUE(RunUntil([&] { return Door(Object("Doors/Loft/Door"))->IsOpen(); }, 3)) << "the loft opens";
}

// One locker, drawn at each game, holds his coat: it is shut until the log is read, the others never open. The coat's
// letter is the last of his traces; its pockets give one thing a search until they are empty, and an advert fills
// them again.
TEST_P(EngineerLogTest, TheDrawnLockerOpensOnceTheLogIsReadAndTheCoatsPocketsRunOutUntilAnAdvertRestoresThem) {
    const Ref<SceneObject> coat = Object("EngineersCoat");
    Ref<SceneObject> his;
    for (const Ref<SceneObject>& locker : Object("StaffLockers")->Children())
        if (!his ||
            glm::distance(coat->Position(), locker->Position()) < glm::distance(coat->Position(), his->Position()))
            his = locker;
    const Vector3 offset = coat->Position() - his->Position();
    ASSERT_LT(glm::length(Vector2(offset.x, offset.z)), 0.1f)
        << "the coat hangs in a locker, at " << ToString(coat->Position());
    const Ref<SceneObject> door = his->FindChild("Door");
    Stand({3.52f, 0, 16.6f});
    LookAt({3.52f, 1.1f, 14.4f});
    Keep("engineer-lockers");
    for (const Ref<SceneObject>& locker : Object("StaffLockers")->Children())
        if (locker != his) {
            ASSERT_NO_FATAL_FAILURE(UseOn(locker->FindChild("Door")));
            EXPECT_TRUE(RunUntil([] { return Shown("Rusted shut"); }, 2));
            EXPECT_FALSE(Door(locker->FindChild("Door"))->IsOpen());
            Run(3);
            break;
        }
    ASSERT_NO_FATAL_FAILURE(UseOn(door));
    EXPECT_TRUE(RunUntil([] { return Shown("T. HALE"); }, 2)) << "his card, and locked";
    EXPECT_FALSE(Door(door)->IsOpen());
    Run(3);

    Event("LogRead")->Achieve();
    Run(3);
    ASSERT_NO_FATAL_FAILURE(UseOn(door));
    ASSERT_TRUE(RunUntil([&] { return Door(door)->IsOpen(); }, 2)) << "his key opens it";
    Run(1);
    Stand(his->Position() + his->Forward() * 1.2f);
    LookAt(coat->Position() + Vector3(0, -0.5f, 0));
    Keep(Format("engineer-locker-{0}", GetParam()));

    ASSERT_NO_FATAL_FAILURE(UseOn(Object("EngineersCoat/Letter")));
    EXPECT_TRUE(RunUntil([] { return Shown("Dear Alice"); }, 2));
    EXPECT_TRUE(RunUntil([&] { return Event("LetterRead")->Achieved(); }, 10));
    EXPECT_TRUE(RunUntil([] { return Shown("The Engineer: 2 of 3"); }, 2)) << "his count";
    Run(3);

    const std::vector<std::string> finds{"Photo", "Pipe", "Bottle", "Rat"};
    const auto left = [&] {
        return std::ranges::count_if(
            finds, [&](const std::string& find) { return On(Object("EngineersCoat/Pockets/" + find)); });
    };
    const Ref<SceneObject> pockets = Object("EngineersCoat/Pockets"), full = Object("EngineersCoat/Pockets/Full");
    for (int search = 1; search <= 4; ++search) {
        ASSERT_NO_FATAL_FAILURE(UseOn(pockets));
        Run(1);
        EXPECT_EQ(left(), 4 - search) << "search " << search;
        // A search lasts as long as what it turned up is told.
        Run(3.5f);
    }
    EXPECT_FALSE(full->ActiveSelf());
    EXPECT_TRUE(Event("PocketsEmpty")->Achieved());
    ASSERT_NO_FATAL_FAILURE(UseOn(pockets));
    EXPECT_TRUE(RunUntil([] { return Shown("Nothing left"); }, 2)) << "a search of empty pockets";
    EXPECT_EQ(Heard(NoiseIntensity::Strong, coat->Position(), 2), 1) << "the rat's shriek";
    EXPECT_TRUE(Object("EngineersCoat/Dropped")->ActiveSelf()) << "the bottle dropped out";

    // The coat offers its advert once the pockets are empty; watched, it puts everything back.
    ASSERT_TRUE(RunUntil([&] { return Resolve<IAdsRVDisplayer>()->CanDisplayAd("ActionButton"); }, 60))
        << "no advert to offer";
    const Ref<SceneObject> body = Object("EngineersCoat/Body");
    ASSERT_NO_FATAL_FAILURE(Approach(body, body->Find<Collider>()->WorldBounds().Center(), {0.8f, 1.1f}));
    RunFrames(3);
    Keep("engineer-coat-advert");
    Press(Key::V, 3);
    EXPECT_TRUE(RunUntil([&] { return full->ActiveSelf() && left() == 4; }, 20)) << "the pockets are full again";
    EXPECT_FALSE(Event("PocketsEmpty")->Achieved());
}

INSTANTIATE_TEST_SUITE_P(Seeds, EngineerLogTest, testing::Values(1u, 2u, 3u));

} // namespace
} // namespace Testing
