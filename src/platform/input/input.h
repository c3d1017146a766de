#pragma once

#include "platform/core/enum.h"
#include "platform/core/maths.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// clang-format off
ENUM(Key, None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
     Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
     Space, Return, Escape, Tab, Backspace, Delete, UpArrow, DownArrow, LeftArrow, RightArrow,
     LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
     F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Mouse0, Mouse1, Mouse2);
// clang-format on
ENUM(TouchPhase, Began, Moved, Stationary, Ended, Canceled);
ENUM(InputEventType, KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, MouseWheel, TouchDown, TouchMove, TouchUp, Text,
     Focus, Quit);

/// One thing a device reported. The window's events and a test's alike go through `UserInput::Push`.
struct InputEvent {
    InputEventType type = InputEventType::KeyDown;
    Key key = Key::None;
    /// Mouse buttons 0 to 2; for touches the finger's id.
    int id = 0;
    /// Pixels from the bottom left.
    Vector2 position{0, 0};
    /// Mouse motion in pixels, up positive, also while the cursor is locked; wheel steps for `MouseWheel`.
    Vector2 delta{0, 0};
    /// UTF-8 for `Text`; for `Focus`, "1" when the window gains it.
    std::string text;
    /// A `KeyDown` of a key held long enough to repeat. Only a text field being edited takes it.
    bool repeat = false;
    /// When the device sent it, in seconds on the clock of `Time::RealTime`; negative for the start of the span that
    /// the next frame reads, as a pushed event is taken.
    double time = -1;
};

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

/// The keys, the mouse and the fingers as they stood at the start of this frame. Events that arrive during a frame
/// count from the next one. With touch controls the mouse acts as finger 0 and its buttons read as up.
namespace UserInput {

/// Queues an event for the next input phase, as if a device had sent it.
void Push(InputEvent event);
/// Shorthands for tests and tools.
void PushKey(Key key, bool down);
void PushMouseMove(Vector2 position, Vector2 delta);
void PushMouseButton(int button, bool down, Vector2 position);
void PushTouch(int fingerId, TouchPhase phase, Vector2 position);
void PushText(std::string text);

bool GetKey(Key key);
/// How much of the time from the last frame's input to this one's the key was down, from 0 to 1, by the times the
/// device sent its presses and releases: a key pressed or let go partway through counts that part, and a quick tap
/// that went down and up between two frames the time between. Walking by it follows the key, whatever the frames.
float GetKeyHeldShare(Key key);
bool GetKeyDown(Key key);
bool GetKeyUp(Key key);
bool AnyKey();
bool AnyKeyDown();
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);

/// "Mouse X" and "Mouse Y" are mouse motion this frame, 0.1 a pixel, up positive. "Mouse ScrollWheel" is wheel
/// steps. "Horizontal" and "Vertical" are -1, 0 or 1 from WASD and the arrows. Throws `std::invalid_argument` for an
/// axis that does not exist.
float GetAxis(std::string_view name);
float GetAxisRaw(std::string_view name);
/// Pixels from the bottom left.
Vector2 MousePosition();
Vector2 MouseScrollDelta();
bool MousePresent();

int TouchCount();
/// Throws `std::out_of_range`.
Touch GetTouch(int index);
bool TouchSupported();
/// Whether the mouse acts as a finger. The `touch` option starts it so.
bool SimulatesTouch();
void SetSimulatesTouch(bool on);

/// A locked cursor stays in the window and is hidden; the axes still report motion.
bool CursorLocked();
void SetCursorLocked(bool locked);
bool CursorVisible();
void SetCursorVisible(bool visible);

/// Text typed this frame, in UTF-8, while text entry is on.
const std::string& InputString();
void StartTextEntry();
void StopTextEntry();
bool TextEntryActive();

bool HasFocus();

} // namespace UserInput

} // namespace Engine
