// The keys and buttons that the README promises, pressed on the shipped game as a player presses them: in play, in the
// menus, and with the touch set that `--touch` starts with.

#include "session_world.h"

#include "app/api/session.h"
#include "hints/api/hints.h"
#include "interaction/api/door_component.h"
#include "interaction/api/selection.h"
#include "player/api/hands.h"
#include "puzzles/api/items_facade.h"
#include "ui/api/menus.h"
#include "ui/api/transition.h"

#include "platform/canvas/controls.h"
#include "platform/render/camera.h"

namespace Testing {
namespace {

using Tolbarrows::Game::IPauseController;
using Tolbarrows::Game::Hints::IHintsUIView;
using Tolbarrows::Game::Input::IGameInputController;
using Tolbarrows::Game::Interaction::InteractableOpenClose;
using Tolbarrows::Game::Interaction::ISelectable;
using Tolbarrows::Game::Items::Spawn::IItemsFacade;
using Tolbarrows::Views::View;

/// A key pressed and let go within one frame, as a quick tap on a real keyboard often is.
void Tap(Key key) {
    UserInput::PushKey(key, true);
    UserInput::PushKey(key, false);
}

class ControlsTest : public RealSessionTest {
protected:
    explicit ControlsTest(RuntimeOptions options = {}) : RealSessionTest(std::move(options)) {}

    void SetUp() override { Launch(); }

    Ref<IGameInputController> Controls() { return Resolve<IGameInputControllerManager>()->GameInputController(); }
    /// A control set by the name of its object.
    Ref<IGameInputController> Set(const std::string& name) {
        return ObjectOf(Resolve<IGameInputControllerManager>())
            ->FindChild("Sets")
            ->FindChild(name)
            ->Find<IGameInputController>();
    }
    bool Paused() { return Resolve<IPauseController>()->IsPaused(); }
    /// Whether a view of that kind is on screen.
    template <class Interface>
    static bool ViewShown() {
        for (const Ref<Interface>& found : Scenes::FindAll<Interface>())
            if (const Ref<View> view = found.template As<View>(); view && view->Visible())
                return true;
        return false;
    }

    void LookAt(Vector3 point) { RealSessionTest::LookAt(point, 3); }
    /// Stands beside the item, on whichever side it can be seen from, and aims at it.
    bool Approach(const Ref<SceneObject>& item) {
        const Vector3 at = item->Position();
        const float floor = at.y >= 3.3f ? 3.4f : 0;
        for (const float away : {0.5f, 0.75f})
            for (int side = 0; side < 8; ++side) {
                const float angle = glm::radians(45.0f * static_cast<float>(side));
                Stand({at.x + away * std::sin(angle), floor, at.z + away * std::cos(angle)});
                LookAt(at);
                if (Aims(item))
                    return true;
            }
        return false;
    }
};

TEST_F(ControlsTest, EveryKeyOfTheReadmeDoesWhatItSaysInPlay) {
    AnswerTheAge();
    StartGame("Easy");
    At("/Warden")->SetActive(false);
    const auto grabber = Player()->ItemsGrabber();

    // The keys that need nothing aimed at, each a tap within one frame.
    int traps = 0;
    Controls()->TrapInputView()->OnActionBegin.Subscribe(&listener, [&] { ++traps; });
    const struct {
        Key key;
        const char* what;
        std::function<bool()> done;
    } taps[] = {
        {Key::C, "C crouches", [&] { return !Player()->IsStanding(); }},
        {Key::C, "C stands up again", [&] { return Player()->IsStanding(); }},
        {Key::T, "T reaches the trap button", [&] { return traps == 1; }},
        {Key::H, "H opens the hint book", [&] { return ViewShown<IHintsUIView>() && Paused(); }},
        {Key::H, "H closes it", [&] { return !ViewShown<IHintsUIView>() && !Paused(); }},
        {Key::Escape, "Escape pauses", [&] { return ViewShown<Tolbarrows::Views::IPauseUIView>() && Paused(); }},
        {Key::Escape, "Escape resumes", [&] { return !ViewShown<Tolbarrows::Views::IPauseUIView>() && !Paused(); }},
        {Key::H, "H opens the hint book again", [&] { return ViewShown<IHintsUIView>(); }},
        {Key::Escape, "Escape closes it and does not pause",
         [&] { return !ViewShown<IHintsUIView>() && !ViewShown<Tolbarrows::Views::IPauseUIView>() && !Paused(); }},
    };
    for (const auto& [key, what, done] : taps) {
        Tap(key);
        EXPECT_TRUE(RunUntil(done, 3)) << what;
        // Screens fade and the body takes its time to crouch: the next key waits until the last has had its effect.
        Run(1.5f);
    }

    // E picks up what is aimed at, and Q drops it.
    const Ref<SceneObject> key = Resolve<IItemsFacade>()->GetGameplayItem("item_iron_key", false, true);
    ASSERT_TRUE(key && Approach(key));
    Press(Key::E);
    ASSERT_TRUE(RunUntil([&] { return grabber->CarryingItem() && !Player()->ItemsInteractor()->Grabbing(); }, 3))
        << "E picks the key up";
    Run(0.5f);
    Press(Key::Q);
    EXPECT_TRUE(RunUntil([&] { return !grabber->CarryingItem(); }, 3)) << "Q drops it";

    // E opens the wardrobe's door; walking in hides; E on the door again lets the player out.
    const Ref<SceneObject> wardrobe = At("/Quarters/Wardrobe");
    const Vector3 front = wardrobe->Position() + wardrobe->Forward() * 1.1f;
    Stand({front.x, wardrobe->Position().y, front.z});
    LookAt(wardrobe->Position() + wardrobe->Rotation() * Vector3(0, 1, 0.3f));
    ASSERT_TRUE(Aims(At("/Quarters/Wardrobe/Door")));
    Press(Key::E);
    EXPECT_TRUE(RunUntil([&] { return At("/Quarters/Wardrobe/Door")->Require<InteractableOpenClose>()->IsOpen(); }, 2))
        << "E opens the wardrobe";
    Run(0.5f);
    LookAt(wardrobe->Position() + Vector3(0, 1, 0));
    UserInput::PushKey(Key::W, true);
    EXPECT_TRUE(RunUntil([&] { return !Player()->TargetBehaviour()->IsVisible(); }, 5)) << "walking in hides";
    UserInput::PushKey(Key::W, false);
    Run(1.5f);
    EXPECT_TRUE(Shown("the Warden cannot see you")) << "the player is told that he is hidden";
    LookAt(wardrobe->Position() + wardrobe->Rotation() * Vector3(0, 1, 0.3f));
    Press(Key::E);
    EXPECT_TRUE(RunUntil([&] { return Player()->TargetBehaviour()->IsVisible(); }, 3)) << "E on the door lets him out";
    Run(1);
    EXPECT_FALSE(Shown("the Warden cannot see you")) << "out again, the notice goes";

    // W A S D walk: forward, where the view looks, to the left, back and to the right; in the corridor's middle,
    // facing along it, with room every way.
    Stand({0, 0, 16.3f});
    LookAt({6, 1.6f, 16.3f});
    Run(0.5f);
    const Vector3 ahead = glm::normalize(Maths::Flattened(Player()->PlayerCamera()->Transform()->Forward()));
    const Vector3 right = glm::normalize(Maths::Flattened(Player()->PlayerCamera()->Transform()->Right()));
    const struct {
        Key key;
        Vector3 way;
    } walks[] = {{Key::W, ahead}, {Key::A, -right}, {Key::S, -ahead}, {Key::D, right}};
    for (const auto& [walkKey, way] : walks) {
        const Vector3 before = Player()->PlayerTransform()->Position();
        UserInput::PushKey(walkKey, true);
        Run(0.4f);
        UserInput::PushKey(walkKey, false);
        Run(0.3f);
        const Vector3 moved = Maths::Flattened(Player()->PlayerTransform()->Position() - before);
        EXPECT_GT(glm::dot(moved, way), 0.3f) << "key " << static_cast<int>(walkKey);
        EXPECT_LT(glm::length(moved - way * glm::dot(moved, way)), 0.2f) << "and that way only";
    }
}

// W held walks by the game's own time: frames that come late, as on a loaded machine, walk as far in all as frames on
// time, none dropped and none counted twice.
TEST_F(ControlsTest, WHeldWalksAsFarWhetherTheFramesComeOnTimeOrLate) {
    AnswerTheAge();
    StartGame("Easy");
    At("/Warden")->SetActive(false);
    constexpr double onTime = 1.0 / 60;
    std::vector<double> late(12, onTime);
    for (const double frame : {0.2, 0.05, 0.05, 0.1, 0.15})
        late.push_back(frame);
    const auto walk = [&](const std::vector<double>& frames) {
        // East of the low main, along the corridor: a flat run.
        Stand({4.6f, 0, 16.3f});
        LookAt({9, 1.6f, 16.3f});
        Run(0.5f);
        const Vector3 before = Player()->PlayerTransform()->Position();
        UserInput::PushKey(Key::W, true);
        for (const double frame : frames) {
            Time::SetFixedFrameTime(frame);
            RunFrames();
        }
        Time::SetFixedFrameTime(onTime);
        UserInput::PushKey(Key::W, false);
        RunFrames(3);
        return glm::length(Maths::Flattened(Player()->PlayerTransform()->Position() - before));
    };
    // Three quarters of a second either way.
    const float steady = walk(std::vector<double>(45, onTime));
    const float uneven = walk(late);
    EXPECT_GT(steady, 1) << "a good stride's walk";
    EXPECT_NEAR(uneven, steady, 0.02f) << "the late frames walk as far";

    // Presses that begin and end partway through frames of a fifth of a second, as the keyboard times them: each walks
    // for as long as it was held, a tap between two frames too.
    const float speed = steady / 0.75f;
    const struct {
        double down, up;
        const char* what;
    } presses[] = {{0.05, 0.15, "a tap within one late frame"},
                   {0.15, 0.45, "a press from late in one frame to early in the next but one"},
                   {0.0, 0.6, "a press over three whole frames"}};
    for (const auto& [down, up, what] : presses) {
        Stand({4.6f, 0, 16.3f});
        LookAt({9, 1.6f, 16.3f});
        Run(0.5f);
        const Vector3 before = Player()->PlayerTransform()->Position();
        Time::SetFixedFrameTime(0.2);
        // Each frame reads what was sent since the last: the span from this frame's time to the next one's.
        const double start = Time::RealTime();
        for (int frame = 0; frame * 0.2 < up + 0.2; ++frame) {
            const double from = start + frame * 0.2, to = from + 0.2;
            for (const auto& [at, type] :
                 {std::pair{start + down, InputEventType::KeyDown}, {start + up, InputEventType::KeyUp}})
                if (at >= from && at < to)
                    UserInput::Push({.type = type, .key = Key::W, .time = at});
            RunFrames();
        }
        Time::SetFixedFrameTime(onTime);
        RunFrames(3);
        const float walked = glm::length(Maths::Flattened(Player()->PlayerTransform()->Position() - before));
        EXPECT_NEAR(walked, speed * static_cast<float>(up - down), 0.03f) << what;
    }
}

// H pressed as a new life begins, while the curtain still hangs over the game or fades: the book stays shut, the
// curtain lifts and play goes on; once it is up, H opens the book as ever.
TEST_F(ControlsTest, TheHintKeyAsANewLifeBeginsLeavesTheCurtainToLift) {
    AnswerTheAge();
    StartGame("Easy");
    At("/Warden")->SetActive(false);
    const Ref<View> view = Resolve<Tolbarrows::Views::ISceneTransitionView>().As<View>();
    SceneObject& curtain = view->Owner();
    Player()->ForceDeath();
    ASSERT_TRUE(RunUntil(
        [&] { return Player()->Alive() && ControlsShown() && !view->Visible() && curtain.ActiveInHierarchy(); }, 60))
        << "the curtain's fade as the new life begins";
    Tap(Key::H);
    Run(0.2f);
    EXPECT_TRUE(RunUntil([&] { return !curtain.ActiveInHierarchy(); }, 5)) << "the curtain stays up";
    EXPECT_FALSE(ViewShown<IHintsUIView>());
    EXPECT_FALSE(Paused());
    Tap(Key::H);
    EXPECT_TRUE(RunUntil([&] { return ViewShown<IHintsUIView>() && Paused(); }, 3)) << "H opens the book in play";
    Run(1.5f);
    Tap(Key::H);
    EXPECT_TRUE(RunUntil([&] { return !ViewShown<IHintsUIView>() && !Paused(); }, 3)) << "H closes it";
}

TEST_F(ControlsTest, TheMenusAnswerTheArrowsReturnEscapeAndTheWheel) {
    // The age: the arrows move the slider a year a press, held they run on; Return accepts.
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(FindAgeSlider()); }, 40));
    const Ref<Slider> age = FindAgeSlider();
    Run(0.5f);
    for (int press = 0; press < 4; ++press) {
        Tap(Key::RightArrow);
        RunFrames(2);
    }
    Tap(Key::LeftArrow);
    RunFrames(2);
    EXPECT_EQ(age->Value(), 4) << "from 1: four up, one down";
    UserInput::PushKey(Key::UpArrow, true);
    Run(1.5f);
    UserInput::PushKey(Key::UpArrow, false);
    RunFrames();
    EXPECT_GT(age->Value(), 12) << "held, it runs on";
    Tap(Key::Return);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Reachable("Play")); }, 10)) << "Return accepts the age";
    EXPECT_TRUE(Preferences::Has("Age"));

    // Escape goes back: from the credits to the settings, to the menu; out of the play menu.
    TapWhenShown("Settings");
    TapWhenShown("Credits");
    ASSERT_TRUE(RunUntil([] { return Shown("Thank you for playing"); }, 5));
    Run(0.5f);
    Tap(Key::Escape);
    EXPECT_TRUE(RunUntil([] { return !Shown("Thank you for playing"); }, 3)) << "Escape leaves the credits";
    EXPECT_TRUE(RunUntil([&] { return static_cast<bool>(Reachable("Credits")); }, 3)) << "back in the settings";
    Run(0.5f);
    Tap(Key::Escape);
    EXPECT_TRUE(RunUntil([&] { return static_cast<bool>(Reachable("Play")); }, 3)) << "and back in the menu";
    TapWhenShown("Play");
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Reachable("Start")); }, 5));
    Run(0.5f);
    Tap(Key::Escape);
    EXPECT_TRUE(RunUntil([&] { return static_cast<bool>(Reachable("Play")) && !Reachable("Start"); }, 3))
        << "Escape closes the play menu";

    // The wheel over the hint book's item list scrolls it so far that its last entry comes into view.
    TapWhenShown("Hints");
    TapWhenShown("Items");
    Run(0.5f);
    Ref<ScrollRect> list;
    for (const Ref<ScrollRect>& found : Scenes::FindAll<ScrollRect>())
        if (found->Owner().Name() == "ItemList" && found->Owner().ActiveInHierarchy())
            list = found;
    ASSERT_TRUE(list);
    const auto port = list->Owner().Require<RectTransform>()->WorldCorners();
    SceneObject& content = list->Content()->Owner();
    const Ref<RectTransform> last = content.Child(content.ChildCount() - 1)->Find<RectTransform>();
    const auto inView = [&](const Ref<RectTransform>& entry) {
        const auto own = entry->WorldCorners();
        return own[0].y >= port[0].y - 0.5f && own[1].y <= port[1].y + 0.5f;
    };
    ASSERT_FALSE(inView(last)) << "the list is longer than its view";
    // The pointer rests in the gap between the first two entries, where no entry catches it.
    const auto first = content.Child(0)->Find<RectTransform>()->WorldCorners();
    const auto second = content.Child(1)->Find<RectTransform>()->WorldCorners();
    UserInput::PushMouseMove({(port[0].x + port[2].x) * 0.5f, (first[0].y + second[1].y) * 0.5f}, {0, 0});
    for (int step = 0; step < 30; ++step) {
        UserInput::Push({.type = InputEventType::MouseWheel, .delta = {0, -1}});
        RunFrames();
    }
    EXPECT_TRUE(inView(last)) << "the wheel brings the last entry into view";
    last->Owner().Require<Button>()->Press();
    Run(0.5f);
    for (int step = 0; step < 30; ++step) {
        UserInput::Push({.type = InputEventType::MouseWheel, .delta = {0, 1}});
        RunFrames();
    }
    EXPECT_TRUE(inView(content.Child(0)->Find<RectTransform>())) << "and back up to the first";
    Tap(Key::Escape);
    EXPECT_TRUE(RunUntil([&] { return !ViewShown<IHintsUIView>() && static_cast<bool>(Reachable("Play")); }, 3))
        << "Escape closes the hint book";
}

TEST_F(ControlsTest, TheButtonsOfBothSetsLeaveTheHeldItemAndTheMiddleOfTheScreenInView) {
    AnswerTheAge();
    StartGame("Easy");
    At("/Warden")->SetActive(false);
    const Ref<SceneObject> key = Resolve<IItemsFacade>()->GetGameplayItem("item_iron_key", false, true);
    ASSERT_TRUE(key && Approach(key));
    Press(Key::E);
    ASSERT_TRUE(RunUntil([&] { return Player()->ItemsGrabber()->CarryingItem(); }, 3));
    LookAt(Player()->PlayerCamera()->Transform()->Position() + Vector3(0, 0, 5));
    for (const char* set : {"Keyboard", "Touch"}) {
        SCOPED_TRACE(set);
        Run(1);
        // The hand holds the item low and right of the middle; a square of a fifth of the screen's height about it
        // takes in the key and the larger bolt cutters alike.
        const Vector3 hand = Player()->PlayerCamera()->Camera()->WorldToScreenPoint(
            Player()->PlayerTransform()->FindDescendant("Hand")->Position());
        const Vector2 screen = Canvases::ScreenSize();
        const float half = screen.y * 0.1f;
        const Vector2 low{hand.x - half, hand.y - half}, high{hand.x + half, hand.y + half};
        // Where the Warden is seen coming: the middle half of the width, from the top of the bottom third to a fifth
        // below the top. Every button on screen keeps out of it.
        const Vector2 middleLow{screen.x * 0.25f, screen.y / 3}, middleHigh{screen.x * 0.75f, screen.y * 0.8f};
        for (const Ref<Tolbarrows::Game::Input::IGameInputView>& view :
             Scenes::FindAll<Tolbarrows::Game::Input::IGameInputView>()) {
            SceneObject& owner = *ObjectOf(view);
            if (!owner.IsChildOf(*ObjectOf(Set(set))) || !owner.Find<Button>() || !view->Visible())
                continue;
            const auto corners = owner.Require<RectTransform>()->WorldCorners();
            EXPECT_TRUE(corners[2].x < middleLow.x || corners[0].x > middleHigh.x || corners[2].y < middleLow.y ||
                        corners[0].y > middleHigh.y)
                << owner.Name() << " stands in the middle of the screen";
        }
        int shown = 0;
        for (const Ref<Tolbarrows::Game::Input::IGameInputView>& view :
             Scenes::FindAll<Tolbarrows::Game::Input::IGameInputView>()) {
            SceneObject& owner = *ObjectOf(view);
            if (!owner.IsChildOf(*ObjectOf(Set(set))) || !view->Visible())
                continue;
            ++shown;
            const auto corners = owner.Require<RectTransform>()->WorldCorners();
            const bool apart =
                corners[2].x < low.x || corners[0].x > high.x || corners[2].y < low.y || corners[0].y > high.y;
            EXPECT_TRUE(apart) << owner.Name() << " covers the held item";
        }
        EXPECT_GT(shown, 2) << "the set's buttons were looked at";
        Press(Key::F1);
    }
}

RuntimeOptions WithTouch() {
    RuntimeOptions options;
    options.touch = true;
    return options;
}

class TouchControlsTest : public ControlsTest {
protected:
    TouchControlsTest() : ControlsTest(WithTouch()) {}
};

TEST_F(TouchControlsTest, TouchStartsWithTheTouchSetAndF1KeepsTheTrapButtonBothWays) {
    AnswerTheAge();
    StartGame("Ghost");
    const Ref<IGameInputController> touch = Controls();
    EXPECT_EQ(touch.Get(), Set("Touch").Get()) << "the touch set is on screen from the start";
    EXPECT_TRUE(touch->TrapInputView()->Visible()) << "with its trap button";
    for (const char* set : {"Keyboard", "Touch"}) {
        SCOPED_TRACE(set);
        Press(Key::F1);
        Run(1);
        EXPECT_EQ(Controls().Get(), Set(set).Get());
        EXPECT_TRUE(Controls()->TrapInputView()->Visible()) << "the trap button came along";
    }
}

} // namespace
} // namespace Testing
