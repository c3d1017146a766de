// What the play menu promises a first game, from the launcher: the traps it starts with, the trap button's reason when
// none are left, and the tutorial, which a fresh install ticks.

#include "session_world.h"

#include "interaction/weapons/traps.h"
#include "platform/services/house_adverts.h"
#include "player/gadgets/gadgets.h"
#include "ui/api/view.h"

#include <set>

namespace Testing {
namespace {

using Tolbarrows::Game::Interaction::Weapons::Trap;
using Tolbarrows::Game::Player::PlayerTrapMaker;

class FirstGameTest : public RealSessionTest {
protected:
    explicit FirstGameTest(RuntimeOptions options = {}) : RealSessionTest(std::move(options)) {}
    void SetUp() override {
        Launch();
        AnswerTheAge();
    }
    void TearDown() override { HouseAdverts::SetBehaviour(HouseAdBehaviour::Normal); }

    /// The play menu, on Easy, with whatever is ticked before the game starts.
    void OpenPlayMenu() {
        TapWhenShown("Play");
        TapWhenShown("Easy");
    }
    void AwaitLife() {
        ASSERT_TRUE(RunUntil([&] { return Scenes::Get(level) && Player()->Alive() && ControlsShown(); }, 120))
            << "no life began";
        Run(5);
    }

    Ref<PlayerTrapMaker> TrapMaker() { return Player()->PlayerTransform()->FindInChildren<PlayerTrapMaker>(true); }
    int Traps() { return TrapMaker()->CurrentTrapSpawner()->TrapAmount(); }
    void PressTrapKey() {
        UserInput::PushKey(Key::T, true);
        RunFrames(2);
        UserInput::PushKey(Key::T, false);
        Run(0.5f);
    }
    /// The count on the trap button's badge, or empty while the badge is hidden.
    std::string Badge() {
        for (const Ref<Text>& text : Scenes::FindAll<Text>())
            if (text->Owner().Name() == "Count" && text->Owner().Parent()->Name() == "Badge" &&
                text->Owner().ActiveInHierarchy())
                return text->GetText();
        return {};
    }
    static int TrapsSet() { return static_cast<int>(Scenes::FindAll<Trap>().Count()); }
};

TEST_F(FirstGameTest, StartingWithTrapsAfterTheAdvertGivesFiveAndEachPressPutsOneDown) {
    OpenPlayMenu();
    TapWhenShown("StartWithTraps");
    TapWhenShown("Route0");
    AwaitLife();
    EXPECT_EQ(Traps(), 5);
    EXPECT_EQ(Badge(), "5");
    const int before = TrapsSet();
    PressTrapKey();
    EXPECT_EQ(Traps(), 4);
    EXPECT_EQ(Badge(), "4");
    EXPECT_EQ(TrapsSet(), before + 1) << "a trap lies before the player";
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

TEST_F(FirstGameTest, ATrapPutDownBelongsToTheLevelAndIsGoneWhenTheGameEnds) {
    OpenPlayMenu();
    TapWhenShown("Start");
    TapWhenShown("Route0");
    AwaitLife();
    const List<Ref<Trap>> laid = Scenes::FindAll<Trap>();
    PressTrapKey();
    Ref<Trap> put;
    for (const Ref<Trap>& trap : Scenes::FindAll<Trap>())
        if (!laid.Contains(trap))
            put = trap;
    ASSERT_TRUE(put);
    EXPECT_EQ(put->Owner().GetScene()->Name(), level) << "the player who put it down outlives every level";
    for (int life = 0; life < 3; ++life) {
        Player()->ForceDeath();
        if (life < 2)
            ASSERT_TRUE(RunUntil([&] { return Player()->Alive() && ControlsShown(); }, 60)) << "no next life";
    }
    ASSERT_TRUE(RunUntil([&] { return !Scenes::Get(level) && Reachable("Play"); }, 90)) << "no menu after the game";
    EXPECT_FALSE(put) << "a trap of the game before would be set in the next";
    TakeErrors();
}

/// A session in which no advert is ever ready.
class FirstGameWithoutAdvertsTest : public FirstGameTest {
protected:
    void SetUp() override {
        HouseAdverts::SetBehaviour(HouseAdBehaviour::NoFill);
        FirstGameTest::SetUp();
    }
};

TEST_F(FirstGameWithoutAdvertsTest, WhenTheLastTrapIsDownTheButtonGoesDarkAndTheScreenSaysWhy) {
    OpenPlayMenu();
    TapWhenShown("Start");
    TapWhenShown("Route0");
    AwaitLife();
    ASSERT_EQ(Traps(), 1) << "a plain start gives one";
    EXPECT_FALSE(Shown("Walk about")) << "no tutorial where it was not ticked";
    EXPECT_FALSE(Shown("No traps left"));
    PressTrapKey();
    EXPECT_EQ(Traps(), 0);
    EXPECT_EQ(Badge(), "");
    EXPECT_TRUE(Shown("No traps left")) << "the screen says why the button does nothing now";
    PressTrapKey();
    EXPECT_EQ(Traps(), 0);
    TakeErrors();
}

/// The game as it is first installed.
class FreshInstallTest : public FirstGameTest {
protected:
    FreshInstallTest() { asInstalled = true; }
};

TEST_F(FreshInstallTest, TheTutorialIsTickedAndShowsItsLessons) {
    OpenPlayMenu();
    const Ref<Toggle> toggle = [] {
        for (const Ref<Toggle>& found : Scenes::FindAll<Toggle>())
            if (found->Owner().Name() == "Tutorial" && found->Owner().ActiveInHierarchy())
                return found;
        return Ref<Toggle>{};
    }();
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->IsOn()) << "the play menu shows it ticked";
    ASSERT_TRUE(Resolve<ISettings>()->GetBoolProperty("Tutorial"));
    TapWhenShown("Start");
    TapWhenShown("Route0");
    ASSERT_TRUE(RunUntil([&] { return Scenes::Get(level) && Player()->Alive(); }, 120));
    EXPECT_TRUE(RunUntil([] { return Shown("Walk about, and look around you."); }, 20)) << "the first lesson";
    // As a reader would: the line first, then the keys that it lights up.
    Run(3);
    // A few steps, which keep him in the tutorial's room.
    UserInput::PushKey(Key::W, true);
    Run(0.3f);
    UserInput::PushKey(Key::W, false);
    // Looking about until the next lesson comes.
    EXPECT_TRUE(RunUntil(
        [] {
            UserInput::PushMouseMove({640, 360}, {4, 0});
            return Shown("Listen.");
        },
        20))
        << "how the Warden is heard";
    EXPECT_TRUE(RunUntil([] { return Shown("hide in a wardrobe"); }, 20)) << "and where to hide";
    EXPECT_TRUE(RunUntil([&] { return Player()->CanMove() && ControlsShown(); }, 20)) << "the controls come back";
    // The lessons over, the posture is the player's again: the way out of the tutorial's room runs under the low main.
    const auto controls = Resolve<IGameInputControllerManager>()->GameInputController();
    EXPECT_TRUE(RunUntil([&] { return controls->BendDownInputView()->Visible(); }, 10)) << "the crouch button";
    UserInput::PushKey(Key::C, true);
    RunFrames();
    UserInput::PushKey(Key::C, false);
    EXPECT_TRUE(RunUntil([&] { return !Player()->IsStanding(); }, 3)) << "C crouches";
    EXPECT_TRUE(RunUntil([&] { return controls->StandUpInputView()->Visible(); }, 3)) << "and offers to stand";
    EXPECT_FALSE(Resolve<ICheckableEventsProvider>()->GetCheckableEvent("TutorialAreaLeft")->Achieved())
        << "all this before leaving the room";
    TakeErrors();
}

// Every button of the touch set that the game uses is on screen from the first moment of play, the tutorial's
// lessons or not: the crouch button too, which the lessons of walking and looking must not take away.
class TouchSetFromTheStartTest : public FirstGameTest, public testing::WithParamInterface<bool> {
protected:
    TouchSetFromTheStartTest() : FirstGameTest(RuntimeOptions{.touch = true}) { asInstalled = GetParam(); }
};

TEST_P(TouchSetFromTheStartTest, EveryButtonIsThereFromTheStart) {
    ASSERT_EQ(Resolve<ISettings>()->GetBoolProperty("Tutorial"), GetParam());
    OpenPlayMenu();
    TapWhenShown("Start");
    TapWhenShown("Route0");
    ASSERT_TRUE(RunUntil([&] { return Scenes::Get(level) && Player()->Alive() && ControlsShown(); }, 120));
    const auto controls = Resolve<IGameInputControllerManager>()->GameInputController();
    const auto shown = [](const auto& view) { return view && view.template As<Tolbarrows::Views::View>()->Visible(); };
    // Once they have faded in.
    Run(1);
    std::set<std::string> missing;
    for (int look = 0; look < 30; ++look) {
        Run(0.5f);
        const auto posture = Player()->IsStanding() ? controls->BendDownInputView() : controls->StandUpInputView();
        for (const auto& [name, view] : {std::pair{"crouch", posture},
                                         {"pause", controls->PauseGameInputView()},
                                         {"hints", controls->OpenHintsInputButton()},
                                         {"trap", controls->TrapInputView()}})
            if (!shown(view))
                missing.insert(name);
    }
    KeepScreenshot(GetParam() ? "touch-set-tutorial-on" : "touch-set-tutorial-off");
    EXPECT_TRUE(missing.empty()) << "missing for a while: " << *missing.begin();
    TakeErrors();
}

INSTANTIATE_TEST_SUITE_P(TutorialOnAndOff, TouchSetFromTheStartTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "TutorialOn" : "TutorialOff"; });

} // namespace
} // namespace Testing
