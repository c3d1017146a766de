/*
 * Pushes raw events into UserInput and checks what the game reads from it frame by frame, then
 * does the same for the Device calls. Events wait in a queue until a frame runs, so the tests
 * follow one pattern: push, RunFrames, read. Down and up flags, axes and typed text last for one
 * frame, while held keys, the pointer's position and living touches carry over. TouchOptionTest
 * starts the engine with the touch option, under which the mouse is reported as a finger.
 */
#include "support/engine_test.h"

#include "platform/core/clock.h"
#include "platform/input/device.h"
#include "platform/input/input.h"

#include <functional>

namespace Testing {
namespace {

using InputTest = EngineTest;

TEST_F(InputTest, AKeyIsDownInTheFrameAfterItArrivesAndHeldUntilReleased) {
    UserInput::PushKey(Key::W, true);
    EXPECT_FALSE(UserInput::GetKey(Key::W));
    RunFrames(1);
    EXPECT_TRUE(UserInput::GetKeyDown(Key::W));
    EXPECT_TRUE(UserInput::GetKey(Key::W));
    EXPECT_TRUE(UserInput::AnyKeyDown());
    // W counts +1 and S -1, so holding both gives 0 further down.
    EXPECT_EQ(UserInput::GetAxis("Vertical"), 1);
    RunFrames(1);
    EXPECT_FALSE(UserInput::GetKeyDown(Key::W));
    EXPECT_TRUE(UserInput::GetKey(Key::W));
    UserInput::PushKey(Key::S, true);
    RunFrames(1);
    EXPECT_EQ(UserInput::GetAxis("Vertical"), 0);
    UserInput::PushKey(Key::W, false);
    UserInput::PushKey(Key::S, false);
    RunFrames(1);
    EXPECT_TRUE(UserInput::GetKeyUp(Key::W));
    EXPECT_FALSE(UserInput::GetKey(Key::W));
    EXPECT_FALSE(UserInput::AnyKey());

    // A press and release within one frame is seen going down and up.
    UserInput::PushKey(Key::Space, true);
    UserInput::PushKey(Key::Space, false);
    RunFrames(1);
    EXPECT_TRUE(UserInput::GetKeyDown(Key::Space));
    EXPECT_TRUE(UserInput::GetKeyUp(Key::Space));
    EXPECT_FALSE(UserInput::GetKey(Key::Space));
    // An unknown axis name is an error, not a silent zero.
    EXPECT_THROW(UserInput::GetAxis("Jump"), std::invalid_argument);
}

// The share of a frame's span that a key was down, by the times its press and release were sent.
TEST_F(InputTest, AKeysHeldShareCountsTheTimeItWasDownBetweenTwoFrames) {
    // A frame of a tenth of a second makes the shares easy to read: a press 0.025 s in leaves
    // 0.075 of 0.1, or 0.75.
    Time::SetFixedFrameTime(0.1);
    RunFrames(1);
    // The time is taken before the frame runs, so the given seconds count from the start of the
    // span that the next frame covers.
    const auto sent = [](Key key, bool down, double after) {
        UserInput::Push({.type = down ? InputEventType::KeyDown : InputEventType::KeyUp,
                         .key = key,
                         .time = Time::RealTime() + after});
    };
    // The rows run in order and build on each other, since a key left down in one is still down in
    // the next. The tap lasts from 0.02 to 0.05, which is 0.3 of the span. A release stamped 0.5
    // is cut back to the span's end and gives a full 1. Moving a row changes what the later ones
    // should expect.
    const struct {
        std::function<void()> send;
        float share;
        const char* what;
    } frames[] = {
        {[&] { sent(Key::W, true, 0.025); }, 0.75f, "down a quarter of the way through"},
        {[] {}, 1, "held throughout"},
        {[&] { sent(Key::W, false, 0.04); }, 0.4f, "let go at two fifths"},
        {[&] {
             sent(Key::W, true, 0.02);
             sent(Key::W, false, 0.05);
         },
         0.3f, "a tap between two frames"},
        {[&] { UserInput::PushKey(Key::W, true); }, 1, "a pushed press, with no time, counts from the span's start"},
        {[&] { sent(Key::W, true, 0.05); }, 1, "a second press of a key held changes nothing"},
        {[&] { sent(Key::W, false, 0.5); }, 1, "a time past the span's end counts as its end"},
        {[] {}, 0, "up"},
    };
    for (const auto& [send, share, what] : frames) {
        send();
        RunFrames(1);
        EXPECT_NEAR(UserInput::GetKeyHeldShare(Key::W), share, 1e-4) << what;
    }
    // Put the frame time back to a sixtieth of a second, so that the short span is not left
    // behind.
    Time::SetFixedFrameTime(1.0 / 60);
}

TEST_F(InputTest, MouseAxesAreATenthOfAPixelUpPositiveAndLastOneFrame) {
    UserInput::PushMouseMove({100, 50}, {4, 1});
    UserInput::PushMouseMove({102, 52}, {2, 2});
    RunFrames(1);
    // Moves within one frame add up: 4 + 2 pixels make 0.6, and 1 + 2 make 0.3. The position is
    // not summed; the last one wins.
    EXPECT_FLOAT_EQ(UserInput::GetAxis("Mouse X"), 0.6f);
    EXPECT_FLOAT_EQ(UserInput::GetAxis("Mouse Y"), 0.3f);
    EXPECT_EQ(UserInput::MousePosition(), Vector2(102, 52));
    RunFrames(1);
    EXPECT_EQ(UserInput::GetAxis("Mouse X"), 0);
    EXPECT_EQ(UserInput::MousePosition(), Vector2(102, 52));

    // A button event brings its own position, so the pointer jumps there without a move.
    UserInput::PushMouseButton(1, true, {10, 10});
    RunFrames(1);
    EXPECT_TRUE(UserInput::GetMouseButtonDown(1));
    EXPECT_TRUE(UserInput::GetKey(Key::Mouse1));
    EXPECT_FALSE(UserInput::GetMouseButton(0));
    EXPECT_EQ(UserInput::MousePosition(), Vector2(10, 10));
}

// GetTouch takes an index in order of arrival, not a finger id. Indices shift when an earlier
// finger leaves, so code that follows a finger must compare fingerId.
TEST_F(InputTest, FingersBeginMoveAndEndEachWithItsOwnId) {
    UserInput::PushTouch(3, TouchPhase::Began, {10, 10});
    UserInput::PushTouch(7, TouchPhase::Began, {200, 100});
    RunFrames(1);
    ASSERT_EQ(UserInput::TouchCount(), 2);
    EXPECT_EQ(UserInput::GetTouch(0).fingerId, 3);
    EXPECT_EQ(UserInput::GetTouch(1).phase, TouchPhase::Began);

    UserInput::PushTouch(3, TouchPhase::Moved, {15, 12});
    RunFrames(1);
    EXPECT_EQ(UserInput::GetTouch(0).phase, TouchPhase::Moved);
    // The change since the last frame: (15, 12) less (10, 10).
    EXPECT_EQ(UserInput::GetTouch(0).deltaPosition, Vector2(5, 2));
    // A finger without an event in this frame is reported as stationary, not left out.
    EXPECT_EQ(UserInput::GetTouch(1).phase, TouchPhase::Stationary);

    UserInput::PushTouch(3, TouchPhase::Ended, {15, 12});
    RunFrames(1);
    EXPECT_EQ(UserInput::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays listed for one frame, so the game can see its end, and is then removed;
    // finger 7 moves up to index 0.
    RunFrames(1);
    ASSERT_EQ(UserInput::TouchCount(), 1);
    EXPECT_EQ(UserInput::GetTouch(0).fingerId, 7);
    EXPECT_THROW(UserInput::GetTouch(1), std::out_of_range);

    // A tap inside one frame still begins before it ends.
    UserInput::PushTouch(1, TouchPhase::Began, {5, 5});
    // Both events are queued at once, but the end is held back a frame, since a touch shows one
    // phase at a time.
    UserInput::PushTouch(1, TouchPhase::Ended, {5, 5});
    RunFrames(1);
    EXPECT_EQ(UserInput::GetTouch(0).phase, TouchPhase::Began);
    RunFrames(1);
    EXPECT_EQ(UserInput::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, TypedTextArrivesOnlyWhileTextEntryIsOn) {
    // Text pushed while entry is off is lost, and switching entry on afterwards does not bring it
    // back.
    UserInput::PushText("ignored");
    RunFrames(1);
    EXPECT_EQ(UserInput::InputString(), "");
    UserInput::StartTextEntry();
    UserInput::PushText("Gr");
    // These two bytes are one UTF-8 letter; pieces pushed within a frame are joined in order.
    UserInput::PushText("\xc3\xa1");
    RunFrames(1);
    EXPECT_EQ(UserInput::InputString(), "Gr\xc3\xa1");
    RunFrames(1);
    EXPECT_EQ(UserInput::InputString(), "");
    UserInput::StopTextEntry();
    EXPECT_FALSE(UserInput::TextEntryActive());
}

// Locking hides the cursor and unlocking shows it again, but visibility can also be switched off
// by itself. Motion is read from the deltas, so the axes work although the position stands still.
TEST_F(InputTest, CursorLockHidesTheCursorAndKeepsTheAxes) {
    UserInput::SetCursorLocked(true);
    EXPECT_TRUE(UserInput::CursorLocked());
    EXPECT_FALSE(UserInput::CursorVisible());
    UserInput::PushMouseMove({0, 0}, {-10, 0});
    RunFrames(1);
    EXPECT_FLOAT_EQ(UserInput::GetAxis("Mouse X"), -1);
    UserInput::SetCursorLocked(false);
    EXPECT_TRUE(UserInput::CursorVisible());
    UserInput::SetCursorVisible(false);
    EXPECT_FALSE(UserInput::CursorVisible());
}

class TouchOptionTest : public EngineTest {
protected:
    TouchOptionTest() : EngineTest(RuntimeOptions{.touch = true}) {}
};

TEST_F(TouchOptionTest, TheMouseActsAsAFinger) {
    EXPECT_TRUE(UserInput::SimulatesTouch());
    // The game is told that there is no mouse, and the button below stays up, so a press is not
    // handled twice.
    EXPECT_FALSE(UserInput::MousePresent());
    UserInput::PushMouseButton(0, true, {40, 30});
    RunFrames(1);
    ASSERT_EQ(UserInput::TouchCount(), 1);
    EXPECT_EQ(UserInput::GetTouch(0).position, Vector2(40, 30));
    EXPECT_FALSE(UserInput::GetMouseButton(0));
    UserInput::PushMouseMove({50, 30}, {10, 0});
    RunFrames(1);
    EXPECT_EQ(UserInput::GetTouch(0).phase, TouchPhase::Moved);
    // The finger's movement is the difference between its positions, (50, 30) less (40, 30).
    EXPECT_EQ(UserInput::GetTouch(0).deltaPosition, Vector2(10, 0));
    UserInput::PushMouseButton(0, false, {50, 30});
    RunFrames(1);
    EXPECT_EQ(UserInput::GetTouch(0).phase, TouchPhase::Ended);
    RunFrames(1);
    EXPECT_EQ(UserInput::TouchCount(), 0);
}

// The scheme decides, compared without regard to case. An address with nothing after the scheme,
// with a blank in it or with no scheme at all is refused.
TEST_F(InputTest, OnlyWebAndStoreAddressesAreOpened) {
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://example.org/crewmoor", true},
        {"http://example.org", true},
        {"market://details?id=x", true},
        {"HTTPS://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"https:", false},
        {"https://a.org/ x", false},
        {"https://a.org/?q=$(reboot);x", true},
        {"intent://x", false},
        {"example.org", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.address);
        EXPECT_EQ(Device::OpenUrl(test.address), test.opens);
    }
    // Five rows are accepted and seven refused. Accepted addresses are recorded in order, and each
    // refusal logs one message.
    EXPECT_EQ(Device::OpenedUrls().size(), 5u);
    // Characters that mean something to a shell must come through unchanged, as plain parts of the
    // address.
    EXPECT_EQ(Device::OpenedUrls().back(), "https://a.org/?q=$(reboot);x");
    EXPECT_EQ(Logged("only http, https and market"), 7);
}

TEST_F(InputTest, TheDeviceKeepsItsIdAndReportsItself) {
    const std::string id = Device::DeviceId();
    EXPECT_EQ(id.size(), 32u);
    // The id must come back the same after a restart, so it can't be made anew at each start.
    Restart();
    EXPECT_EQ(Device::DeviceId(), id);
    EXPECT_FALSE(Device::ApplicationVersion().empty());
    EXPECT_GT(Device::SystemMemoryMegabytes(), 0);
    EXPECT_GT(Device::GraphicsMemoryMegabytes(), 0);

    Device::Vibrate();
    Device::Vibrate(50);
    EXPECT_EQ(Device::VibrationCount(), 2);
    Device::SetTargetFrameRate(30);
    EXPECT_EQ(Device::TargetFrameRate(), 30);
    // Zero means no target and reads back as -1.
    Device::SetTargetFrameRate(0);
    EXPECT_EQ(Device::TargetFrameRate(), -1);
    Device::SetVSync(false);
    EXPECT_FALSE(Device::VSync());
    Device::SetNeverSleep(true);
    EXPECT_TRUE(Device::NeverSleep());
}

} // namespace
} // namespace Testing
