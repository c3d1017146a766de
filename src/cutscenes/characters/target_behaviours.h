#pragma once

#include "ai/api/targets.h"
#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "cutscenes/characters/walkers.h"
#include "player/api/player.h"

namespace Tolbarrows::Game::Character::Abilities {

/// Looks for the player every 200 ms of game time and tells the outcome of every look, a miss as often as a sighting.
/// Each begin starts a poll of its own, so a stop and a begin within one period leave two running.
class CharacterSeeTargetAbility : public CharacterAbility {
public:
    Event<> OnSeeTarget;
    Event<> OnLostTarget;

protected:
    LayerMask layersToCheck;
    Ref<::Engine::Transform> originTransform;
    float maxDistance = 15;
    float minDistance = 1.5f;
    float maxAngleToSee = 90;
    int maskPlayerToLevel = 1;
    bool canSeePlayerWhileStuned = true;
    bool canSeePlayerInGhostMode = false;
    Ref<Behaviour::CharacterBehaviourEvent> onSeeTargetEvent;
    Ref<Behaviour::CharacterBehaviourEvent> onLostTargetEvent;
    bool looking = false;
    Ref<IA::Enemy::ITarget> currentTarget;
    bool seeTarget = false;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ITimeAdapter> timeAdapter;
    Ref<Player::IPlayer> player;

    Task<> Poll(CancellationToken token);
    bool Sees();
    bool IsOfPlayersTargetType(const Ref<IA::Enemy::ITarget>& target) const;

public:
    COMPONENT(CharacterSeeTargetAbility, CharacterAbility, FIELD(layersToCheck), FIELD(originTransform),
              FIELD(maxDistance), FIELD(minDistance), FIELD(maxAngleToSee), FIELD(maskPlayerToLevel),
              FIELD(canSeePlayerWhileStuned), FIELD(canSeePlayerInGhostMode), FIELD(onSeeTargetEvent),
              FIELD(onLostTargetEvent), SERVICE(ctProvider), SERVICE(timeAdapter), SERVICE(player),
              OPERATION(SetTarget));

    void BeginAbility() override;
    void StopAbility() override { looking = false; }
    virtual void SetTarget();
    virtual bool CheckTargetVisibility(Ref<IA::Enemy::ITarget> target);
    /// Where the target's feet are, or the zero vector without a target.
    Vector3 CurrentTargetPosition() const;
    bool Looking() const { return looking; }
    bool SeeTarget() const { return seeTarget; }
};

} // namespace Tolbarrows::Game::Character::Abilities

namespace Tolbarrows::Game::Character::Behaviour {

/// Walks after the player while it is seen, stopping `distanceToStop` short. Lost, it waits, walks to where the player
/// is by then, waits there and waits once more before it gives up. The give-up still comes after the behaviour has
/// ended, when nothing saw the player meanwhile.
class FollowTargetBehaviour final : public CharacterBehaviour {
    Ref<Abilities::CharacterWalkerNavigation> characterWalkerNavigation;
    Ref<Abilities::CharacterSeeTargetAbility> characterSeeTargetAbility;
    float distanceToStop = 0.5f;
    Ref<CharacterBehaviourEvent> behaviourEventCantFindTarget;
    float secondsToWaitTargetWhenLost = 0;
    float secondsToDefinitelyForgetTarget = 0;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ITimeAdapter> timeAdapter;
    bool subscribed = false;
    bool followingTarget = false;
    bool checkingFollowing = false;
    Vector3 lastTargetKnownPosition{0, 0, 0};

    Vector3 TargetPoint() const;
    float DistanceTo(Vector3 point) const;
    void HandleSeeTarget();
    void HandleLostTarget() { Detach(CheckLostTarget()); }
    void HandleDestinationReached() { Detach(GiveUpUnlessSeen()); }
    Task<> CheckLostTarget();
    Task<> ForgetTarget();
    Task<> GiveUpUnlessSeen();

public:
    COMPONENT(FollowTargetBehaviour, CharacterBehaviour, FIELD(characterWalkerNavigation),
              FIELD(characterSeeTargetAbility), FIELD(distanceToStop), FIELD(behaviourEventCantFindTarget),
              FIELD(secondsToWaitTargetWhenLost), FIELD(secondsToDefinitelyForgetTarget), SERVICE(ctProvider),
              SERVICE(timeAdapter));

    void BeginBehaviour() override;
    void EndBehaviour() override;
    bool FollowingTarget() const { return followingTarget; }
    bool CheckingFollowing() const { return checkingFollowing; }
    Vector3 LastTargetKnownPosition() const { return lastTargetKnownPosition; }
};

/// Runs to the hiding point farthest from the player at each sighting, and once there, unseen for
/// `secondsToWaitTargetWhenLost`, tells that it feels safe. Of two points equally far the one listed first wins.
class RunAwayFromTargetBehaviour final : public CharacterBehaviour {
    Ref<Abilities::CharacterSeeTargetAbility> characterSeeTargetAbility;
    Ref<Abilities::CharacterWalkerNavigation> characterWalkerNavigation;
    Ref<CharacterBehaviourEvent> behaviourEventDoesNotSeeTarget;
    float secondsToWaitTargetWhenLost = 2;
    List<Ref<::Engine::Transform>> transformsToRunAway;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ITimeAdapter> timeAdapter;
    bool subscribed = false;
    bool runningAway = false;
    bool isWaitingSeePlayer = false;

    void HandleSeeTarget();
    void HandleDestinationReached() { Detach(WaitToFeelSafe()); }
    Task<> WaitToFeelSafe();

public:
    COMPONENT(RunAwayFromTargetBehaviour, CharacterBehaviour, FIELD(characterSeeTargetAbility),
              FIELD(characterWalkerNavigation), FIELD(behaviourEventDoesNotSeeTarget),
              FIELD(secondsToWaitTargetWhenLost), FIELD(transformsToRunAway), SERVICE(ctProvider),
              SERVICE(timeAdapter));

    void BeginBehaviour() override;
    void EndBehaviour() override;
    std::string Validate() const override;
    bool RunningAway() const { return runningAway; }
};

} // namespace Tolbarrows::Game::Character::Behaviour
