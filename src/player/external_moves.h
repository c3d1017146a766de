#pragma once

#include "app/api/cancellation.h"
#include "player/api/player.h"

namespace Tolbarrows::Game::Player {

/// Pushes the player back by a scripted move, for the level's push-back volumes. It sits on the body's object. A
/// player who died meanwhile gets neither movement nor look back.
class ExternalMovesReceiver final : public Component {
    Ref<ICancellationTokenProvider> cancellationTokenProvider;

public:
    COMPONENT(ExternalMovesReceiver, Component, SERVICE(cancellationTokenProvider));

    /// Against `externalMoveEffectDirection`, by `distance` metres over `duration` seconds.
    Task<> ApplyMoveByDirection(float distance, float duration, Vector3 externalMoveEffectDirection, Curve curve);

protected:
    void Start() override;

private:
    Ref<IPlayer> player;
};

} // namespace Tolbarrows::Game::Player
