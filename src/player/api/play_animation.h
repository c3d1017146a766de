#pragma once

#include "app/api/time_adapter.h"
#include "player/api/controls.h"
#include "player/api/player.h"
#include "player/api/scripted_animation.h"

namespace Tolbarrows::Game::Player {

/// The base of scripted animations: it blocks and gives back the player's movement and look as its switches say, and
/// moves the camera onto the animation before the clip plays.
class PlayAnimation : public Component, public virtual IPlayAnimation {
protected:
    /// Where the player stands after the animation, and its Euler angles.
    Vector3 animationEndPosition{};
    Vector3 animationEndRotation{};
    bool startStandup = false;
    bool endStandup = false;
    float preparePlayerForAnimationTime = 0.5f;
    Ref<IPlayer> player;
    Ref<IGameInputControllerManager> gameInputControllerManager;
    Ref<ITimeAdapter> timeAdapter;
    bool blockPlayerMoveOnStart = false;
    bool blockPlayerLookOnStart = false;
    bool unblockPlayerMoveOnEnd = false;
    bool unblockPlayerLookOnEnd = false;

public:
    COMPONENT(PlayAnimation, Component, FIELD(animationEndPosition), FIELD(animationEndRotation), FIELD(startStandup),
              FIELD(endStandup), FIELD(preparePlayerForAnimationTime), SERVICE(player),
              SERVICE(gameInputControllerManager), SERVICE(timeAdapter), FIELD(blockPlayerMoveOnStart),
              FIELD(blockPlayerLookOnStart), FIELD(unblockPlayerMoveOnEnd), FIELD(unblockPlayerLookOnEnd));

    Task<> EndAnimation(CancellationToken token) override;
    Task<> PreparePlayerForAnimation(CancellationToken token) override;
    Ref<::Engine::Transform> Transform() const override;
    Vector3 AnimationEndPosition() const override { return animationEndPosition; }
    Vector3 AnimationEndRotation() const override { return animationEndRotation; }
};

} // namespace Tolbarrows::Game::Player
