#pragma once

#include "app/api/session.h"

namespace Tolbarrows::Game {

/// The start and end of a game and of its level, for the many scene components that listen. It keeps nothing else.
class GameRestarter final : public Component, public virtual IGameRestarter {
public:
    COMPONENT(GameRestarter, Component);

    void EndGame() override { OnEndGame(); }
    void StartGame() override { OnStartGame(); }
    void StartLevel() override { OnStartLevel(); }
    void EndLevel() override { OnEndLevel(); }
};

} // namespace Tolbarrows::Game
