/*
 * Turns SDL events and events pushed by the program into input state that stays the same for a
 * frame. In the input phase `InputSystem::Step` clears what lasted one frame, polls the window
 * into the queue, and then times and applies the queued events in order, passing pointer, scroll
 * and text input on to the canvas. The `UserInput` functions share that one system: the `Push`
 * functions only add to its queue, and the getters read the result. Positions have their origin at
 * the bottom left, so SDL's vertical coordinates are flipped on the way in. A locked cursor is
 * held by SDL's relative mode, or by warping where that does not work.
 */
#include "platform/input/input.h"

#include "platform/canvas/canvas.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/input/input_system.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace Engine {
namespace {

// Scales mouse motion for the axes: 30 pixels to the right read as 3 on "Mouse X".
constexpr float mouseAxisPerPixel = 0.1f;

// The mask keeps the index within 0 to 127, so the key arrays need 128 entries. Two keys whose
// values differ by 128 would share one.
std::size_t IndexOf(Key key) {
    return static_cast<std::size_t>(key) & 127u;
}

// The ranges rely on both enumerations numbering these keys without gaps. 0 stands apart because
// SDL places it after 9. Scancodes name positions on the keyboard, so the result does not depend
// on its layout.
Key KeyOf(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
    case SDL_SCANCODE_0:
        return Key::Alpha0;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
        return Key::Return;
    case SDL_SCANCODE_KP_ENTER:
        return Key::Return;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_DELETE:
        return Key::Delete;
    case SDL_SCANCODE_UP:
        return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
        return Key::DownArrow;
    case SDL_SCANCODE_LEFT:
        return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
        return Key::RightArrow;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightControl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    default:
        // `PollWindow` drops these, so unmapped keys never reach the key state.
        return Key::None;
    }
}

// The keys that edit the canvas's focused text field. Single-line fields take up and down as the start and the end.
std::optional<Canvases::EditKey> EditKeyOf(Key key) {
    switch (key) {
    case Key::Backspace:
        return Canvases::EditKey::Backspace;
    case Key::Delete:
        return Canvases::EditKey::Delete;
    case Key::Return:
        return Canvases::EditKey::Return;
    case Key::Escape:
        return Canvases::EditKey::Escape;
    case Key::LeftArrow:
        return Canvases::EditKey::Left;
    case Key::RightArrow:
        return Canvases::EditKey::Right;
    case Key::UpArrow:
        return Canvases::EditKey::Home;
    case Key::DownArrow:
        return Canvases::EditKey::End;
    default:
        return std::nullopt;
    }
}

// Any number but 0 and 1 gives `Mouse2`, so the button getters check the range before they ask.
Key MouseKey(int button) {
    return button == 0 ? Key::Mouse0 : button == 1 ? Key::Mouse1 : Key::Mouse2;
}

// SDL counts buttons left, middle, right from 1; the game counts left, right, middle from 0.
int ButtonOf(std::uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        // Further buttons have no number in the game; `PollWindow` drops their events.
        return -1;
    }
}

// The window whose OpenGL context is current on the calling thread, or null when video is not
// initialized or no context is current.
SDL_Window* Window() {
    return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr;
}

// Used to flip vertical positions. Without a window the configured height stands in.
int WindowHeight() {
    int width = 0;
    int height = 0;
    if (SDL_Window* window = Window())
        SDL_GetWindowSize(window, &width, &height);
    else
        height = Runtime::Options().windowHeight;
    return height;
}

/// Where the pointer really is, in pixels from the window's top left corner, and the window's centre; relative mode
/// keeps the pointer's own position to itself, so the desktop is asked.
struct PointerPlace {
    int x = 0;
    int y = 0;
    int centreX = 0;
    int centreY = 0;
    int windowX = 0;
    int windowY = 0;
};

std::optional<PointerPlace> PlaceOfPointer(SDL_Window* window) {
    const Uint32 flags = SDL_GetWindowFlags(window);
    // Not the player's window: the pointer is theirs to use elsewhere.
    if ((flags & (SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_MOUSE_FOCUS)) == 0 || (flags & SDL_WINDOW_MINIMIZED) != 0)
        return std::nullopt;
    PointerPlace place;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GetWindowPosition(window, &place.windowX, &place.windowY);
    int globalX = 0;
    int globalY = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    // Desktop coordinates minus the window's corner: a pointer at (500, 400) with the window at
    // (100, 50) is at (400, 350) in it. `WarpToCentre` adds the corner back.
    place.x = globalX - place.windowX;
    place.y = globalY - place.windowY;
    // Whole pixels, so that a pointer warped to the centre compares equal to it afterwards.
    place.centreX = width / 2;
    place.centreY = height / 2;
    return place;
}

/// Whether the desktop let the pointer be put there.
bool WarpToCentre(const PointerPlace& place) {
    return SDL_WarpMouseGlobal(place.windowX + place.centreX, place.windowY + place.centreY) == 0;
}

} // namespace

bool HasDesktopWindow() {
    // The window is tested first because SDL names no driver while video is off, and a string view
    // must not be made from null.
    return Window() != nullptr && std::string_view(SDL_GetCurrentVideoDriver()) != "offscreen";
}

InputSystem::InputSystem() {
    simulatesTouch = Runtime::Options().touch;
    // Made during play, the first span begins now.
    spanEnd = Time::RealTime();
}

InputSystem::~InputSystem() = default;

void InputSystem::Step(Phase phase) {
    if (phase != Phase::Input)
        return;
    // Must come before anything is applied, since it wipes the marks that the events of this frame
    // are about to set.
    BeginFrame();
    if (HasDesktopWindow())
        PollWindow();
    FollowCanvasTextEntry();
    // What arrives while these are handled belongs to the next frame.
    std::deque<InputEvent> events;
    events.swap(queue);
    // Each span begins where the last one ended, so held time is neither lost nor counted twice
    // between frames.
    spanStart = spanEnd;
    spanEnd = std::max(Time::RealTime(), spanStart);
    for (std::size_t key = 0; key < held.size(); ++key) {
        // A key still held from the frame before counts from the start of this span, unless an
        // event below says otherwise.
        downSince[key] = spanStart;
        heldSeconds[key] = 0;
    }
    for (const InputEvent& event : events) {
        // Timed first, because `TimeKey` compares the event with `held` as it was before the
        // event, and `Apply` changes it.
        TimeKey(event);
        Apply(event);
    }
    const double span = spanEnd - spanStart;
    for (std::size_t key = 0; key < held.size(); ++key) {
        // Closes the stretch of keys still down at the end. In a span of 20 ms, a key pressed at 5
        // ms and released at 15 ms was already given its 10 ms by `TimeKey`, and its share is 0.5.
        if (held[key])
            heldSeconds[key] += spanEnd - downSince[key];
        // A frame that took no time, as the first, has no span to share: a key down counts whole.
        heldShare[key] =
            span > 0 ? static_cast<float>(std::clamp(heldSeconds[key] / span, 0.0, 1.0)) : (held[key] ? 1.0f : 0.0f);
    }
    // Copied once after all events, so the touches and their indices stay the same until the next
    // input phase.
    for (const auto& [id, touch] : fingers)
        touches.push_back(touch);
}

void InputSystem::TimeKey(const InputEvent& event) {
    // Skips what `Apply` does not count as a press either: repeats, and editing keys while a
    // canvas field has them. Mouse buttons arrive under other types and are not timed, so their
    // share is 0 or 1.
    if ((event.type != InputEventType::KeyDown && event.type != InputEventType::KeyUp) || event.repeat ||
        (canvasTextEntry && EditKeyOf(event.key)))
        return;
    const std::size_t key = IndexOf(event.key);
    // A negative time means that the moment is unknown, and the span's start is taken. Other times
    // are clamped into the span, because an event may be older than the last frame's end.
    const double at = event.time < 0 ? spanStart : std::clamp(event.time, spanStart, spanEnd);
    if (event.type == InputEventType::KeyDown && !held[key])
        downSince[key] = at;
    else if (event.type == InputEventType::KeyUp && held[key])
        heldSeconds[key] += at - downSince[key];
}

void InputSystem::FollowCanvasTextEntry() {
    // The canvas's wish changes in its pointer phase; text typed from the next frame on reaches the field.
    const bool wanted = Canvases::WantsTextEntry();
    // Acts on changes only, so SDL's text input is not started again in each frame. Both calls
    // below also switch the `textEntry` flag that the game's own text entry uses.
    if (wanted == canvasTextEntry)
        return;
    canvasTextEntry = wanted;
    if (wanted)
        UserInput::StartTextEntry();
    else
        UserInput::StopTextEntry();
}

void InputSystem::BeginFrame() {
    down.fill(false);
    up.fill(false);
    mouseDelta = {0, 0};
    wheel = {0, 0};
    typed.clear();
    // A finger that ended is removed one frame later, which lets the game see its last phase once.
    // The others become stationary until a move says otherwise. `held` is not cleared here, since
    // it outlasts the frame.
    for (auto it = fingers.begin(); it != fingers.end();) {
        if (it->second.phase == TouchPhase::Ended || it->second.phase == TouchPhase::Canceled) {
            it = fingers.erase(it);
            continue;
        }
        it->second.phase = TouchPhase::Stationary;
        it->second.deltaPosition = {0, 0};
        ++it;
    }
    touches.clear();
}

void InputSystem::PollWindow() {
    const float height = static_cast<float>(WindowHeight());
    bool relativeMotion = false;
    SDL_Event event;
    // In this loop `continue` discards an event, while `break` leaves the switch and puts the
    // filled `input` in the queue.
    while (SDL_PollEvent(&event)) {
        InputEvent input;
        switch (event.type) {
        case SDL_QUIT:
            Runtime::Quit();
            continue;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                Runtime::Quit();
                continue;
            }
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_GAINED && event.window.event != SDL_WINDOWEVENT_FOCUS_LOST)
                continue;
            input.type = InputEventType::Focus;
            // Focus travels in the text field: any text means gained, empty means lost. `Apply`
            // reads it that way.
            input.text = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? "1" : "";
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            input.repeat = event.key.repeat != 0;
            // The device's clock counts milliseconds from its start; the frame's is read at the frame's start.
            input.time = Time::RealTime() - (static_cast<double>(SDL_GetTicks()) - event.key.timestamp) / 1000.0;
            input.type = event.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
            input.key = KeyOf(event.key.keysym.scancode);
            if (input.key == Key::None)
                continue;
            break;
        case SDL_MOUSEMOTION:
            input.type = InputEventType::MouseMove;
            input.position = {static_cast<float>(event.motion.x), height - static_cast<float>(event.motion.y)};
            // The pointer's jump to the centre when it is held or let go is no motion of the player's; a pointer held
            // by warping has its motion measured after the poll.
            if (!lockChanged && !(cursorLocked && hold == Hold::Warp)) {
                // SDL counts downwards, so the vertical motion changes sign to match the flipped
                // position.
                input.delta = {static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel)};
                // Remembers whether the device itself reported motion; `HoldPointer` needs this to
                // tell a working relative mode from one that lets the pointer go.
                relativeMotion = relativeMotion || event.motion.xrel != 0 || event.motion.yrel != 0;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            input.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown : InputEventType::MouseUp;
            input.id = ButtonOf(event.button.button);
            if (input.id < 0)
                continue;
            input.position = {static_cast<float>(event.button.x), height - static_cast<float>(event.button.y)};
            break;
        case SDL_MOUSEWHEEL:
            input.type = InputEventType::MouseWheel;
            input.delta = {static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)};
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL also makes touches out of mouse events. Those are skipped, or one click would
            // arrive both as mouse and as finger.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
                continue;
            input.type = event.type == SDL_FINGERDOWN ? InputEventType::TouchDown
                         : event.type == SDL_FINGERUP ? InputEventType::TouchUp
                                                      : InputEventType::TouchMove;
            // Cut to 31 bits, so the id fits an `int` and is never negative.
            input.id = static_cast<int>(event.tfinger.fingerId & 0x7fffffff);
            int width = 0;
            int windowHeight = 0;
            if (SDL_Window* window = Window())
                SDL_GetWindowSize(window, &width, &windowHeight);
            // SDL gives finger positions as fractions of the window: (0.25, 0.25) in a window of
            // 800 by 600 becomes (200, 450).
            input.position = {event.tfinger.x * static_cast<float>(width), (1 - event.tfinger.y) * height};
            break;
        }
        case SDL_TEXTINPUT:
            input.type = InputEventType::Text;
            input.text = event.text.text;
            break;
        default:
            continue;
        }
        queue.push_back(std::move(input));
    }
    // Runs after the poll, when `relativeMotion` is complete. In the poll after a change of lock
    // it is left out, as the pointer has just been moved by the program.
    if (cursorLocked && !lockChanged)
        HoldPointer(relativeMotion);
    lockChanged = false;
}

// Keeps a locked pointer near the centre. In warp mode it also produces the motion, by comparing
// where the pointer is with where it was left; in relative mode it watches whether that mode works
// and changes to warping if not.
void InputSystem::HoldPointer(bool relativeMotion) {
    SDL_Window* window = Window();
    if (!window)
        return;
    const std::optional<PointerPlace> place = PlaceOfPointer(window);
    if (!place)
        return;
    const int dx = place->x - place->centreX;
    const int dy = place->y - place->centreY;
    if (hold == Hold::Warp) {
        // Measured from where the pointer was left: the centre, or where it stayed when the desktop refused the warp,
        // so that a pointer that cannot be moved back does not turn the view on and on.
        const int fromX = leftAt ? leftAt->first : place->centreX;
        const int fromY = leftAt ? leftAt->second : place->centreY;
        // No motion, so no event and no warp.
        if (place->x == fromX && place->y == fromY)
            return;
        InputEvent motion;
        motion.type = InputEventType::MouseMove;
        motion.position = {static_cast<float>(place->centreX), WindowHeight() - static_cast<float>(place->centreY)};
        // With the pointer left at (400, 300) and now at (410, 295), the delta is (10, 5). The
        // position reported is the centre, so `MousePosition` stays there while the pointer is
        // held.
        motion.delta = {static_cast<float>(place->x - fromX), -static_cast<float>(place->y - fromY)};
        // `Step` takes the queue after the poll, so this motion still counts in the current frame.
        queue.push_back(std::move(motion));
        // Empty after a successful warp, which makes the centre the next starting point; otherwise
        // the pointer's present place is.
        leftAt = WarpToCentre(*place) ? std::nullopt : std::optional(std::pair(place->x, place->y));
        return;
    }
    // Relative mode reads the device's own motion and leaves the pointer where it is; some desktops still move it, up
    // to the window's edge, where its motion stops. Held at the centre it never gets there, and a warp is no motion
    // of the device's. A pointer that moves while relative mode reports nothing is not held by it at all.
    if (dx == 0 && dy == 0) {
        strayPolls = 0;
        return;
    }
    // Counts polls in a row that find the pointer off centre without reported motion. One poll
    // with motion, or with the pointer at the centre, starts again from zero, so a single odd
    // reading does not change the mode.
    strayPolls = relativeMotion ? 0 : strayPolls + 1;
    if (strayPolls >= 3) {
        Log::Info("The desktop's relative mouse mode does not hold the pointer; it is held by warping instead");
        hold = Hold::Warp;
        // Relative mode is left before the grab and the hidden cursor take its place. Nothing here
        // sets `hold` back, so later locks go straight to warping.
        SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_SetWindowGrab(window, SDL_TRUE);
        SDL_ShowCursor(SDL_DISABLE);
    }
    (void)WarpToCentre(*place);
}

// Forgets the measurements of this lock but keeps `hold`, so the next lock uses the method already
// found to work.
void InputSystem::StopHolding() {
    SDL_Window* window = Window();
    strayPolls = 0;
    leftAt.reset();
    if (window && hold == Hold::Warp)
        SDL_SetWindowGrab(window, SDL_FALSE);
}

void InputSystem::Apply(const InputEvent& event) {
    switch (event.type) {
    case InputEventType::KeyDown:
        // While a field is edited its keys are the field's alone, so that Escape or Return there does not also
        // pause or act in the game; they repeat while held.
        if (const std::optional<Canvases::EditKey> edit = EditKeyOf(event.key); edit && canvasTextEntry) {
            Canvases::PressEditKey(*edit);
            break;
        }
        if (event.repeat)
            break;
        // A second down for a key already held is no new press. A press and a release in the same
        // frame leave both `down` and `up` set and `held` false, so short taps are still seen.
        if (!held[IndexOf(event.key)])
            down[IndexOf(event.key)] = true;
        held[IndexOf(event.key)] = true;
        break;
    case InputEventType::KeyUp:
        // Releases are not diverted to a text field, so a key that was held when editing began
        // does not stay held. An up without a press before it leaves no mark.
        if (held[IndexOf(event.key)])
            up[IndexOf(event.key)] = true;
        held[IndexOf(event.key)] = false;
        break;
    case InputEventType::MouseMove:
        mousePosition = event.position;
        // Added up, because several motions can arrive in one frame.
        mouseDelta += event.delta;
        // As a finger, the mouse does something only between its press and release; moving without
        // a press tells the canvas nothing.
        if (simulatesTouch && fingers.contains(0) && fingers[0].phase != TouchPhase::Ended) {
            Touch& touch = fingers[0];
            touch.deltaPosition += event.position - touch.position;
            touch.position = event.position;
            // A new touch keeps `Began` for its whole first frame, even if it moves, or the game
            // would miss the start.
            if (touch.phase != TouchPhase::Began)
                touch.phase = TouchPhase::Moved;
            Canvases::Pointer(0, event.position, PointerPhase::Move);
        } else if (!simulatesTouch) {
            Canvases::Pointer(0, event.position, held[IndexOf(Key::Mouse0)] ? PointerPhase::Move : PointerPhase::Hover);
        }
        break;
    case InputEventType::MouseDown:
    case InputEventType::MouseUp: {
        mousePosition = event.position;
        // As fingers, the mouse reaches the canvas with the touches; otherwise its first button is finger 0.
        if (simulatesTouch) {
            if (event.id == 0)
                Apply({event.type == InputEventType::MouseDown ? InputEventType::TouchDown : InputEventType::TouchUp,
                       Key::None, 0, event.position});
            break;
        }
        const bool down = event.type == InputEventType::MouseDown;
        // Compared before the `Apply` below changes `held`, so the canvas hears of a press or
        // release once, even if the event is repeated.
        if (event.id == 0 && held[IndexOf(Key::Mouse0)] != down)
            Canvases::Pointer(0, event.position, down ? PointerPhase::Down : PointerPhase::Up);
        // Buttons are kept as keys from here on, which lets the mouse getters and `AnyKey` read
        // the same arrays.
        Apply({down ? InputEventType::KeyDown : InputEventType::KeyUp, MouseKey(event.id)});
        break;
    }
    case InputEventType::MouseWheel:
        wheel += event.delta;
        // Goes to the place of the last mouse event, since the wheel event brings no position of
        // its own.
        Canvases::Scroll(mousePosition, event.delta);
        break;
    case InputEventType::TouchDown: {
        Touch& touch = fingers[event.id];
        // Overwrites an old entry with the same id, so a reused finger starts afresh.
        touch = {event.id, event.position, {0, 0}, TouchPhase::Began};
        Canvases::Pointer(event.id, event.position, PointerPhase::Down);
        break;
    }
    case InputEventType::TouchMove: {
        const auto found = fingers.find(event.id);
        // A move for a finger that is not down is ignored instead of creating a touch without a
        // beginning.
        if (found == fingers.end())
            break;
        Touch& touch = found->second;
        // Measured from the last known position and summed: moves from 100 to 104 and on to 110 in
        // one frame give 10.
        touch.deltaPosition += event.position - touch.position;
        touch.position = event.position;
        if (touch.phase != TouchPhase::Began)
            touch.phase = TouchPhase::Moved;
        Canvases::Pointer(event.id, event.position, PointerPhase::Move);
        break;
    }
    case InputEventType::TouchUp: {
        const auto found = fingers.find(event.id);
        if (found == fingers.end())
            break;
        Touch& touch = found->second;
        if (touch.phase == TouchPhase::Began) {
            // A tap within one frame: the game sees it begin now and end in the next.
            queue.push_back(event);
            break;
        }
        touch.deltaPosition += event.position - touch.position;
        touch.position = event.position;
        touch.phase = TouchPhase::Ended;
        // A cancelled touch comes as an up too: the canvas lets go of the finger either way.
        Canvases::Pointer(event.id, event.position, PointerPhase::Up);
        break;
    }
    case InputEventType::Text:
        // The two receivers are independent: the same text can go to `InputString` and to the
        // canvas's field.
        if (textEntry)
            typed += event.text;
        if (canvasTextEntry)
            Canvases::EnterText(event.text);
        break;
    case InputEventType::Focus:
        focus = !event.text.empty();
        break;
    case InputEventType::Quit:
        Runtime::Quit();
        break;
    }
}

// Only queues. The getters show the effect after the next input phase, and events pushed while
// that phase applies its own wait for the following one.
void UserInput::Push(InputEvent event) {
    InputSystem::Get().queue.push_back(std::move(event));
}

void UserInput::PushKey(Key key, bool down) {
    Push({down ? InputEventType::KeyDown : InputEventType::KeyUp, key});
}

void UserInput::PushMouseMove(Vector2 position, Vector2 delta) {
    Push({InputEventType::MouseMove, Key::None, 0, position, delta});
}

void UserInput::PushMouseButton(int button, bool down, Vector2 position) {
    Push({down ? InputEventType::MouseDown : InputEventType::MouseUp, Key::None, button, position});
}

void UserInput::PushTouch(int fingerId, TouchPhase phase, Vector2 position) {
    // Ended and cancelled both become an up, and a stationary phase is sent as a move to the given
    // position.
    const InputEventType type = phase == TouchPhase::Began ? InputEventType::TouchDown
                                : phase == TouchPhase::Ended || phase == TouchPhase::Canceled
                                    ? InputEventType::TouchUp
                                    : InputEventType::TouchMove;
    Push({type, Key::None, fingerId, position});
}

void UserInput::PushText(std::string text) {
    Push({InputEventType::Text, Key::None, 0, {0, 0}, {0, 0}, std::move(text)});
}

bool UserInput::GetKey(Key key) {
    return InputSystem::Get().held[IndexOf(key)];
}

// The part of the last span during which the key was down, from 0 to 1, so a short press can count
// for less than a whole frame.
float UserInput::GetKeyHeldShare(Key key) {
    return InputSystem::Get().heldShare[IndexOf(key)];
}

bool UserInput::GetKeyDown(Key key) {
    return InputSystem::Get().down[IndexOf(key)];
}

bool UserInput::GetKeyUp(Key key) {
    return InputSystem::Get().up[IndexOf(key)];
}

bool UserInput::AnyKey() {
    const InputSystem& system = InputSystem::Get();
    // The scan starts at index 1, so index 0 is never reported. Mouse buttons count, as they are
    // held as keys.
    return std::any_of(system.held.begin() + 1, system.held.end(), [](bool on) { return on; });
}

bool UserInput::AnyKeyDown() {
    const InputSystem& system = InputSystem::Get();
    return std::any_of(system.down.begin() + 1, system.down.end(), [](bool on) { return on; });
}

bool UserInput::GetMouseButton(int button) {
    return button >= 0 && button <= 2 && GetKey(MouseKey(button));
}

bool UserInput::GetMouseButtonDown(int button) {
    return button >= 0 && button <= 2 && GetKeyDown(MouseKey(button));
}

bool UserInput::GetMouseButtonUp(int button) {
    return button >= 0 && button <= 2 && GetKeyUp(MouseKey(button));
}

// Mouse axes give the motion of the frame, scaled for X and Y and unscaled for the wheel; the two
// key axes give -1, 0 or 1. A name that is not listed throws.
float UserInput::GetAxisRaw(std::string_view name) {
    const InputSystem& system = InputSystem::Get();
    const auto held = [&](Key key) { return system.held[IndexOf(key)] ? 1.0f : 0.0f; };
    if (name == "Mouse X")
        return system.mouseDelta.x * mouseAxisPerPixel;
    if (name == "Mouse Y")
        return system.mouseDelta.y * mouseAxisPerPixel;
    if (name == "Mouse ScrollWheel")
        return system.wheel.y;
    if (name == "Horizontal")
        return std::clamp(held(Key::D) + held(Key::RightArrow), 0.0f, 1.0f) -
               std::clamp(held(Key::A) + held(Key::LeftArrow), 0.0f, 1.0f);
    if (name == "Vertical")
        return std::clamp(held(Key::W) + held(Key::UpArrow), 0.0f, 1.0f) -
               std::clamp(held(Key::S) + held(Key::DownArrow), 0.0f, 1.0f);
    throw std::invalid_argument(fmt::format("There is no input axis \"{}\"", name));
}

float UserInput::GetAxis(std::string_view name) {
    // No smoothing: both functions give the same value.
    return GetAxisRaw(name);
}

Vector2 UserInput::MousePosition() {
    return InputSystem::Get().mousePosition;
}

Vector2 UserInput::MouseScrollDelta() {
    return InputSystem::Get().wheel;
}

bool UserInput::MousePresent() {
    return !InputSystem::Get().simulatesTouch;
}

int UserInput::TouchCount() {
    return static_cast<int>(InputSystem::Get().touches.size());
}

// Takes a position in this frame's list, not a finger id; the id is in the touch returned. An
// index outside the list throws, so ask `TouchCount` first.
Touch UserInput::GetTouch(int index) {
    const std::vector<Touch>& touches = InputSystem::Get().touches;
    if (index < 0 || static_cast<std::size_t>(index) >= touches.size())
        throw std::out_of_range(fmt::format("There is no touch {} of {}", index, touches.size()));
    return touches[static_cast<std::size_t>(index)];
}

bool UserInput::TouchSupported() {
    return InputSystem::Get().simulatesTouch || SDL_GetNumTouchDevices() > 0;
}

bool UserInput::SimulatesTouch() {
    return InputSystem::Get().simulatesTouch;
}

void UserInput::SetSimulatesTouch(bool on) {
    InputSystem::Get().simulatesTouch = on;
}

bool UserInput::CursorLocked() {
    return InputSystem::Get().cursorLocked;
}

void UserInput::SetCursorLocked(bool locked) {
    InputSystem& system = InputSystem::Get();
    // Joined with the old value, so locking and unlocking between two polls still counts as a
    // change, although the final state is the same. `PollWindow` then ignores the motion that the
    // warp causes.
    system.lockChanged = system.lockChanged || system.cursorLocked != locked;
    system.cursorLocked = locked;
    // Without a desktop window only the state above is kept, and `CursorLocked` still answers
    // correctly.
    if (!HasDesktopWindow())
        return;
    if (!locked) {
        system.StopHolding();
        SDL_SetRelativeMouseMode(SDL_FALSE);
        // Gives back the visibility last asked for, which may be hidden.
        SDL_ShowCursor(system.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
        return;
    }
    SDL_Window* window = Window();
    // A result other than 0 means that SDL cannot provide the mode. The second test below must
    // follow this one, so that the fallback takes effect in the same call.
    if (system.hold == InputSystem::Hold::Relative && SDL_SetRelativeMouseMode(SDL_TRUE) != 0) {
        Log::Info("The desktop has no relative mouse mode; the pointer is held by warping instead");
        system.hold = InputSystem::Hold::Warp;
    }
    if (system.hold == InputSystem::Hold::Warp) {
        SDL_SetWindowGrab(window, SDL_TRUE);
        SDL_ShowCursor(SDL_DISABLE);
    }
    if (const std::optional<PointerPlace> place = PlaceOfPointer(window))
        if (!WarpToCentre(*place))
            system.leftAt = std::pair(place->x, place->y);
}

bool UserInput::CursorVisible() {
    // A locked cursor counts as hidden, while the stored wish is kept for the unlock.
    return InputSystem::Get().cursorVisible && !InputSystem::Get().cursorLocked;
}

void UserInput::SetCursorVisible(bool visible) {
    InputSystem::Get().cursorVisible = visible;
    if (HasDesktopWindow())
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// Refers to the live string, which the next input phase clears; copy it to keep the text longer.
const std::string& UserInput::InputString() {
    return InputSystem::Get().typed;
}

void UserInput::StartTextEntry() {
    // Set even without a window, so text from `PushText` is collected there too.
    InputSystem::Get().textEntry = true;
    if (Window())
        SDL_StartTextInput();
}

void UserInput::StopTextEntry() {
    InputSystem::Get().textEntry = false;
    if (Window())
        SDL_StopTextInput();
}

bool UserInput::TextEntryActive() {
    return InputSystem::Get().textEntry;
}

bool UserInput::HasFocus() {
    return InputSystem::Get().focus;
}

} // namespace Engine
