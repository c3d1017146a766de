#pragma once

#include "platform/core/runtime.h"
#include "platform/input/input.h"

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <utility>

namespace Engine {

/// The input's system: in `Input` it takes the window's events and those that were pushed, in order, and turns them
/// into this frame's state. It is made by the window, or by the first question about input.
class InputSystem final : public System {
public:
    InputSystem();
    ~InputSystem() override;

    void Step(Phase phase) override;
    static InputSystem& Get() { return Runtime::Get<InputSystem>(); }

    std::deque<InputEvent> queue;

    std::array<bool, 128> held{};
    std::array<bool, 128> down{};
    std::array<bool, 128> up{};
    /// Of the span from the last input phase to this one, the share for which each key was down.
    std::array<float, 128> heldShare{};
    Vector2 mousePosition{0, 0};
    Vector2 mouseDelta{0, 0};
    Vector2 wheel{0, 0};
    std::vector<Touch> touches;
    std::string typed;
    bool textEntry = false;
    bool simulatesTouch = false;
    bool cursorLocked = false;
    /// The cursor was held or let go since the window was last polled.
    bool lockChanged = false;
    bool cursorVisible = true;
    /// How a locked cursor is held: by the window system's relative mode, or, where that does not keep the pointer
    /// still, by warping it back to the window's centre at every poll and reading how far it went as the motion.
    enum class Hold { Relative, Warp };
    Hold hold = Hold::Relative;
    /// Polls in a row at which relative mode left the pointer away from the centre with no motion to show for it.
    int strayPolls = 0;
    /// Where a pointer held by warping was left when the desktop would not put it back at the centre.
    std::optional<std::pair<int, int>> leftAt;
    bool focus = true;
    /// Text entry is on because a canvas field is being edited.
    bool canvasTextEntry = false;

    /// Holds the locked pointer by `hold`; `StopHolding` lets it go.
    void HoldPointer(bool relativeMotion);
    void StopHolding();

private:
    void PollWindow();
    void Apply(const InputEvent& event);
    /// Counts a key's press or release at its time into the span's shares.
    void TimeKey(const InputEvent& event);

    /// The span that this frame's events were sent in, on the clock of `Time::RealTime`, and, within it, since when
    /// each key held now has been down.
    double spanStart = 0;
    double spanEnd = 0;
    std::array<double, 128> downSince{};
    std::array<double, 128> heldSeconds{};
    void BeginFrame();
    void FollowCanvasTextEntry();
    // Fingers by id; those that ended last frame are dropped at the next.
    std::map<int, Touch> fingers;
};

/// A window that can have input: open, and not offscreen.
bool HasDesktopWindow();

} // namespace Engine
