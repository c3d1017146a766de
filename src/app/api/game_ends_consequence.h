#pragma once

#include "app/api/session.h"

namespace Tolbarrows::Game {

/// Reacts to the end of every game: it subscribes `DoOnGameEnds` when it starts.
class OnGameEndsConsequence : public Component {
protected:
    Ref<IGameRestarter> gameRestarter;

    void Start() override;

    virtual void DoOnGameEnds() = 0;

public:
    COMPONENT(OnGameEndsConsequence, Component, SERVICE(gameRestarter));
};

} // namespace Tolbarrows::Game
