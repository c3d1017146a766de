#include "support/engine_test.h"

#include "platform/input/device.h"
#include "platform/input/input.h"

namespace Testing {
namespace {

using InputTest = EngineTest;

TEST_F(InputTest, AKeyIsDownInTheFrameAfterItArrivesAndHeldUntilReleased) {
    Input::PushKey(Key::W, true);
    EXPECT_FALSE(Input::GetKey(Key::W));
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_TRUE(Input::AnyKeyDown());
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
    RunFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::GetKey(Key::W));
    Input::PushKey(Key::S, true);
    RunFrames(1);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
    Input::PushKey(Key::W, false);
    Input::PushKey(Key::S, false);
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    EXPECT_FALSE(Input::GetKey(Key::W));
    EXPECT_FALSE(Input::AnyKey());

    // A press and release within one frame is seen going down and up.
    Input::PushKey(Key::Space, true);
    Input::PushKey(Key::Space, false);
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_THROW(Input::GetAxis("Jump"), std::invalid_argument);
}

TEST_F(InputTest, MouseAxesAreATenthOfAPixelUpPositiveAndLastOneFrame) {
    Input::PushMouseMove({100, 50}, {4, 1});
    Input::PushMouseMove({102, 52}, {2, 2});
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.6f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.3f);
    EXPECT_EQ(Input::MousePosition(), Vector2(102, 52));
    RunFrames(1);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_EQ(Input::MousePosition(), Vector2(102, 52));

    Input::PushMouseButton(1, true, {10, 10});
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKey(Key::Mouse1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(10, 10));
}

TEST_F(InputTest, FingersBeginMoveAndEndEachWithItsOwnId) {
    Input::PushTouch(3, TouchPhase::Began, {10, 10});
    Input::PushTouch(7, TouchPhase::Began, {200, 100});
    RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    Input::PushTouch(3, TouchPhase::Moved, {15, 12});
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 2));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    Input::PushTouch(3, TouchPhase::Ended, {15, 12});
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);

    // A tap inside one frame still begins before it ends.
    Input::PushTouch(1, TouchPhase::Began, {5, 5});
    Input::PushTouch(1, TouchPhase::Ended, {5, 5});
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, TypedTextArrivesOnlyWhileTextEntryIsOn) {
    Input::PushText("ignored");
    RunFrames(1);
    EXPECT_EQ(Input::InputString(), "");
    Input::StartTextEntry();
    Input::PushText("Gr");
    Input::PushText("\xc3\xa1");
    RunFrames(1);
    EXPECT_EQ(Input::InputString(), "Gr\xc3\xa1");
    RunFrames(1);
    EXPECT_EQ(Input::InputString(), "");
    Input::StopTextEntry();
    EXPECT_FALSE(Input::TextEntryActive());
}

TEST_F(InputTest, CursorLockHidesTheCursorAndKeepsTheAxes) {
    Input::SetCursorLocked(true);
    EXPECT_TRUE(Input::CursorLocked());
    EXPECT_FALSE(Input::CursorVisible());
    Input::PushMouseMove({0, 0}, {-10, 0});
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), -1);
    Input::SetCursorLocked(false);
    EXPECT_TRUE(Input::CursorVisible());
    Input::SetCursorVisible(false);
    EXPECT_FALSE(Input::CursorVisible());
}

class TouchOptionTest : public EngineTest {
protected:
    TouchOptionTest() : EngineTest(RuntimeOptions{.touch = true}) {}
};

TEST_F(TouchOptionTest, TheMouseActsAsAFinger) {
    EXPECT_TRUE(Input::SimulatesTouch());
    EXPECT_FALSE(Input::MousePresent());
    Input::PushMouseButton(0, true, {40, 30});
    RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(40, 30));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Input::PushMouseMove({50, 30}, {10, 0});
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
    Input::PushMouseButton(0, false, {50, 30});
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    RunFrames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
}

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
    EXPECT_EQ(Device::OpenedUrls().size(), 5u + 1u);
    EXPECT_EQ(Device::OpenedUrls().back(), "https://a.org/?q=$(reboot);x");
    EXPECT_EQ(Logged("only http, https and market"), 7);
}

TEST_F(InputTest, TheDeviceKeepsItsIdAndReportsItself) {
    const std::string id = Device::DeviceId();
    EXPECT_EQ(id.size(), 32u);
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
    Device::SetTargetFrameRate(0);
    EXPECT_EQ(Device::TargetFrameRate(), -1);
    Device::SetVSync(false);
    EXPECT_FALSE(Device::VSync());
    Device::SetNeverSleep(true);
    EXPECT_TRUE(Device::NeverSleep());
}

} // namespace
} // namespace Testing
