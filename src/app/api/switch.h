#pragma once

#include "prelude.h"

namespace Tolbarrows::Utils {

/// A two-state value that tells when it is turned. Setting `State` directly raises nothing.
class Switch final : public virtual Object {
public:
    Event<bool> OnSwitch;

    static Shared<Switch> On();
    static Shared<Switch> Off();
    bool State() const { return state; }
    void SetState(bool value) { state = value; }
    void TurnOn();
    void TurnOff();

private:
    bool state = false;
};

} // namespace Tolbarrows::Utils
