#pragma once

#include "support/engine_test.h"

#include "platform/canvas/controls.h"
#include "platform/canvas/layout.h"

namespace Testing {

/// A screen of 1920 × 1080 pixels, and fingers to touch it with.
class CanvasTest : public EngineTest {
protected:
    CanvasTest() { Canvases::SetScreenSize(1920, 1080); }

    void Down(int finger, Vector2 at) { Report(finger, at, PointerPhase::Down); }
    void Move(int finger, Vector2 at) { Report(finger, at, PointerPhase::Move); }
    void Up(int finger, Vector2 at) { Report(finger, at, PointerPhase::Up); }
    void Tap(Vector2 at, int finger = 0) {
        Down(finger, at);
        Up(finger, at);
    }
    /// The centre of an element on the screen.
    Vector2 CentreOf(std::string_view path) {
        const auto corners = Get<RectTransform>(path)->WorldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }

private:
    void Report(int finger, Vector2 at, PointerPhase phase) {
        Canvases::Pointer(finger, at, phase);
        RunFrames();
    }
};

} // namespace Testing
