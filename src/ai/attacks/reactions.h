#pragma once

#include "ai/abilities/enemy_animator.h"
#include "ai/abilities/sight.h"
#include "ai/damage/hitter.h"
#include "ai/damage/killable.h"
#include "environment/api/hit_contracts.h"
#include "environment/api/noise.h"
#include "interaction/api/interactable.h"
#include "player/api/controls.h"
#include "state/api/state_reactions.h"

namespace Tolbarrows::Game::IA::Enemy {

/// Plays one animator state for a time.
class PlayCustomReactAnimation final : public EnemyReactionManager {
    Ref<Abilities::EnemyAnimatorAbility> enemyAnimatorAbility;
    std::string animatorStateName;
    float animationReactionTime = 0;
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(PlayCustomReactAnimation, EnemyReactionManager, FIELD(enemyAnimatorAbility), FIELD(animatorStateName),
              FIELD(animationReactionTime), SERVICE(timeAdapter));

    Task<> ManageEnemyReaction(CancellationToken token) override;
};

/// The same in whole seconds, cut short at the end of the running second by a loud enough noise, which is reported
/// again afterwards so that the enemy hears it, or by an interruption, which leaves out the end of the reaction.
class PlayCustomReactAnimationInterruptibleByNoiseIntensity final : public EnemyReactionManager,
                                                                    public virtual IInterruptible {
    Ref<Abilities::EnemyAnimatorAbility> enemyAnimatorAbility;
    std::string animatorStateName;
    float animationReactionTime = 0;
    Ref<::Engine::Transform> stopSoundsOfTransform;
    NoiseIntensity noiseIntensityToInterruptReaction = NoiseIntensity::Alarm;
    Ref<ITimeAdapter> timeAdapter;
    Ref<IAudioProvider> audioProvider;
    Ref<INoiseManager> noiseManager;

public:
    COMPONENT(PlayCustomReactAnimationInterruptibleByNoiseIntensity, EnemyReactionManager, FIELD(enemyAnimatorAbility),
              FIELD(animatorStateName), FIELD(animationReactionTime), FIELD(stopSoundsOfTransform),
              FIELD(noiseIntensityToInterruptReaction), SERVICE(timeAdapter), SERVICE(audioProvider),
              SERVICE(noiseManager));

    Task<> ManageEnemyReaction(CancellationToken token) override;
    void Interrupt() override;

private:
    void StopSounds();

    bool interrupted = false;
};

/// Holds an animator bool for a time, then waits for the recovery.
class ReactWithAnimatorParameterForTime : public EnemyReactionManager {
protected:
    Ref<Abilities::EnemyAnimatorAbility> enemyAnimatorAbility;
    std::string animatorParameter;
    float animationReactionTime = 0;
    float animationRecoverBackTime = 0;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;

    Task<> HoldParameter();

public:
    COMPONENT(ReactWithAnimatorParameterForTime, EnemyReactionManager, FIELD(enemyAnimatorAbility),
              FIELD(animatorParameter), FIELD(animationReactionTime), FIELD(animationRecoverBackTime),
              SERVICE(timeAdapter), SERVICE(ctProvider));

    Task<> ManageEnemyReaction(CancellationToken token) override;
};

/// The same, but a crouching or climbing enemy takes a deadly hit as a ragdoll instead.
class ReactWithAnimatorParameterForTimeCheckingCrouchClimb final : public ReactWithAnimatorParameterForTime {
    Ref<EnemyHitter> enemyHitter;

public:
    COMPONENT(ReactWithAnimatorParameterForTimeCheckingCrouchClimb, ReactWithAnimatorParameterForTime,
              FIELD(enemyHitter));

    Task<> ManageEnemyReaction(CancellationToken token) override;
};

/// The enemy holds the player until the struggle view hides, the enemy dies or the player is killed. A second capture
/// while one runs completes at once.
class CapturePlayerEnemyReaction final : public EnemyReactionManager {
    Ref<Abilities::EnemyAnimatorAbility> enemyAnimatorAbility;
    std::string animatorCatchingParameter;
    std::string recoverFromCaptureAnimatorStateName;
    float disableAfterCatchTime = 0;
    Ref<KillableEnemy> killableEnemy;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<IPlayer> player;
    Ref<Input::IGameInputControllerManager> gameInputControllerManager;

public:
    COMPONENT(CapturePlayerEnemyReaction, EnemyReactionManager, FIELD(enemyAnimatorAbility),
              FIELD(animatorCatchingParameter), FIELD(recoverFromCaptureAnimatorStateName),
              FIELD(disableAfterCatchTime), FIELD(killableEnemy), SERVICE(timeAdapter), SERVICE(ctProvider),
              SERVICE(player), SERVICE(gameInputControllerManager));

    Task<> ManageEnemyReaction(CancellationToken token) override;
    bool DoingCapture() const { return doingCapture; }

private:
    bool doingCapture = false;
    bool playerKilled = false;
};

/// The close reaction within `distanceToChange` of the player, the far one beyond it.
class EnemyReactionManagerByDistanceToPlayer final : public EnemyReactionManager {
    Ref<EnemyReactionManager> closeReaction;
    Ref<EnemyReactionManager> farReaction;
    float distanceToChange = 5;
    Ref<IPlayer> player;

public:
    COMPONENT(EnemyReactionManagerByDistanceToPlayer, EnemyReactionManager, FIELD(closeReaction), FIELD(farReaction),
              FIELD(distanceToChange), SERVICE(player));

    Task<> ManageEnemyReaction(CancellationToken token) override;
};

/// Runs reactions one after another; an interruption passes to the running one and starts no further one.
class MultiReactionsManager final : public EnemyReactionManager, public virtual IInterruptible {
    List<Ref<EnemyReactionManager>> enemyReactionManagers;

public:
    COMPONENT(MultiReactionsManager, EnemyReactionManager, FIELD(enemyReactionManagers));

    Task<> ManageEnemyReaction(CancellationToken token) override;
    void Interrupt() override;

private:
    bool interrupted = false;
};

/// Reacts to the start of a reaction.
class OnReactionConsequence : public Component {
protected:
    Ref<EnemyReactionManager> enemyReactionManager;

    void Start() override;

public:
    COMPONENT(OnReactionConsequence, Component, FIELD(enemyReactionManager));

    virtual void DoOnReaction() = 0;
};

/// Reacts to the end of a reaction.
class OnEndReactionConsequence : public Component {
protected:
    Ref<EnemyReactionManager> enemyReactionManager;

    void Start() override;

public:
    COMPONENT(OnEndReactionConsequence, Component, FIELD(enemyReactionManager));

    virtual void DoOnEndReaction() = 0;
};

class PlaySoundOnReaction final : public OnReactionConsequence {
    std::string audioName;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnReaction, OnReactionConsequence, FIELD(audioName), SERVICE(audioProvider));

    void DoOnReaction() override { audioProvider->Play3DSoundFollowingTransform(audioName, &Owner()); }
};

class PlaySoundOnEndReaction final : public OnEndReactionConsequence {
    std::string audioName;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnEndReaction, OnEndReactionConsequence, FIELD(audioName), SERVICE(audioProvider));

    void DoOnEndReaction() override { audioProvider->Play3DSoundFollowingTransform(audioName, &Owner()); }
};

/// A use of the object makes the enemy play a reaction; the use does not wait for it.
class PlayEnemyCustomReactAnimationOnInteract final : public Interaction::OnInteract {
    Ref<Abilities::EnemyAnimatorAbility> enemyAnimatorAbility;
    Ref<EnemyReactionManager> enemyReactionManager;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(PlayEnemyCustomReactAnimationOnInteract, OnInteract, FIELD(enemyAnimatorAbility),
              FIELD(enemyReactionManager), SERVICE(ctProvider));

    Task<> DoOnInteract(CancellationToken token) override;
};

/// Cuts the interruptible reaction on its own object short when a checkable event is achieved.
class InterruptInterruptibleOnAchieveCheckableEvent final : public ::Tolbarrows::Data::OnAchieveCheckableEvent {
public:
    COMPONENT(InterruptInterruptibleOnAchieveCheckableEvent, OnAchieveCheckableEvent);

protected:
    void OnAchieveBehaviour() override;
};

/// Cuts the interruptible reaction on its own object short when the player dies.
class InterruptInterruptibleOnPlayerIsDead final : public Component {
    Ref<IPlayer> player;

public:
    COMPONENT(InterruptInterruptibleOnPlayerIsDead, Component, SERVICE(player));

protected:
    void Start() override;
};

/// Cuts the interruptible reaction on its own object short when the enemy sees one of its targets.
class InterruptInterruptibleOnSeeTarget final : public Component {
    Ref<Abilities::SeeMultiTargetAbility> seeTargetAbility;

public:
    COMPONENT(InterruptInterruptibleOnSeeTarget, Component, FIELD(seeTargetAbility));

protected:
    void Start() override;
};

} // namespace Tolbarrows::Game::IA::Enemy
