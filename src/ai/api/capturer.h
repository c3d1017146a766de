#pragma once

#include "ai/api/damage.h"
#include "interaction/api/reaction_contracts.h"

namespace Tolbarrows::Game::IA::Enemy {

/// What a capture device takes. A capture is final: nothing lets it go again.
class Capturable : public Component, public virtual ICapturable {
public:
    COMPONENT(Capturable, Component);

    bool Captured() const override { return captured; }
    void Capture() override;

private:
    bool captured = false;
};

/// The base of capture devices; the level's reset makes it ready again, and the enemies it took stay taken.
class Capturer : public Component, public virtual ICapturer, public virtual IOnReset {
public:
    COMPONENT(Capturer, Component);

    bool CaptureDone() const override;
    void DOReset() override;

protected:
    void SetCaptureDone(bool done);
    /// Takes one capturable and tells the device's effects.
    void Capture(Ref<Capturable> capturable);

private:
    bool captureDone = false;
};

} // namespace Tolbarrows::Game::IA::Enemy
