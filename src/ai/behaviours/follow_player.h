#pragma once

#include "ai/api/enemy_behaviour.h"
#include "ai/api/targets.h"
#include "app/api/time_adapter.h"
#include "platform/animation/animation_clip.h"
#include "player/api/player.h"

namespace Tolbarrows::Game::IA::Enemy::Behaviour {

/// The chase: runs at the target's feet every half second and gives up a while after losing sight. The see-player
/// reaction plays at most once every `minTimeBetweenSeePlayerReactions` seconds of game time.
class EnemyFollowPlayerBehaviour : public EnemyBehaviour, public virtual IEnemyFollowPlayerBehaviour {
protected:
    float secondsBetweenFollowingChecking = 0.5f;
    float secondsToForgetPlayer = 4;
    float minTimeBetweenSeePlayerReactions = 10;
    Ref<ITimeAdapter> timeAdapter;
    Ref<IPlayer> player;

public:
    COMPONENT(EnemyFollowPlayerBehaviour, EnemyBehaviour, FIELD(secondsBetweenFollowingChecking),
              FIELD(secondsToForgetPlayer), FIELD(minTimeBetweenSeePlayerReactions), SERVICE(timeAdapter),
              OPTIONAL_SERVICE(player), OPERATION(StopFollowingPlayer));

    bool FollowingPlayer() const override { return updatingPlayerPosition; }
    Task<> BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) override;
    Task<State> DoOnSeePlayer(CancellationToken token) override;
    Task<State> DoOnStopSeeingPlayer(CancellationToken token) override;
    Task<State> DoOnTargetReached(CancellationToken token) override;
    Task<State> DoOnEndState(CancellationToken token) override;
    void SetBehaviourFinished() override;
    void StopFollowingPlayer();
    void DoOnOnTargetNewPositionFound(Vector3 position) { OnTargetNewPositionFound(position); }

protected:
    void Awake() override;
    void Update() override;
    virtual void GoToPlayer();
    virtual Task<> StartFollowingPlayer(CancellationToken token);
    /// Plays the see-player reaction when its cooldown is over; answers whether the behaviour was finished meanwhile.
    Task<bool> PlayReactionIfDue(CancellationToken token);

    bool updatingPlayerPosition = false;
    bool playerLost = true;
    float countdownToForgetPlayer = 0;
    float lastTimeSeePlayerReaction = 0;
    Ref<ITarget> target;
    Ref<IEnemySeeTarget> seeTarget;
    int agentType = 0;
    // Counts the finishes, so that a begin whose reaction outlived the behaviour does not start the chase.
    int finishes = 0;
    // Counts the chases begun: a chase that ends and begins again within one wait leaves only the new loop running.
    int chases = 0;
};

/// An armed enemy's chase: it stands, turns to the player and plays its shooting clips while the player can move.
class EnemyFollowPlayerShooterBehaviour final : public EnemyBehaviour, public virtual IEnemyFollowPlayerBehaviour {
    float minTimeBetweenSeePlayerReactions = 10;
    float minDistanceToShoot = 1.5f;
    List<Ref<AnimationClip>> shootClips;
    Ref<ITimeAdapter> timeAdapter;
    Ref<IPlayer> player;

public:
    COMPONENT(EnemyFollowPlayerShooterBehaviour, EnemyBehaviour, FIELD(minTimeBetweenSeePlayerReactions),
              FIELD(minDistanceToShoot), FIELD(shootClips), SERVICE(timeAdapter), SERVICE(player));

    bool FollowingPlayer() const override { return updatingPlayerPosition; }
    Task<> BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) override;
    Task<State> DoOnEndState(CancellationToken token) override;
    void SetBehaviourFinished() override;

protected:
    void Awake() override;
    void Update() override;

private:
    /// Answers whether the loop started.
    Task<bool> StartFollowingPlayer(CancellationToken token);
    Task<> FaceTargetAndShoot(Vector3 destination);

    bool updatingPlayerPosition = false;
    bool loopRunning = false;
    float lastTimeSeePlayerReaction = 0;
};

} // namespace Tolbarrows::Game::IA::Enemy::Behaviour
