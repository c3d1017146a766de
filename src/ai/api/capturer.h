#pragma once

#include "ai/api/damage.h"
#include "interaction/api/reaction_contracts.h"

namespace Tolbarrows::Game::IA::Enemy {

/// The base of capture devices; the level's reset makes it ready again.
class Capturer : public Component, public virtual ICapturer, public virtual IOnReset {
public:
    COMPONENT(Capturer, Component);

    bool CaptureDone() const override;
    void DOReset() override;

protected:
    void SetCaptureDone(bool done);

private:
    bool captureDone = false;
};

} // namespace Tolbarrows::Game::IA::Enemy
