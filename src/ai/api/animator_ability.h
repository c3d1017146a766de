#pragma once

#include "ai/api/targets.h"
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "player/api/player.h"

namespace Tolbarrows::Game::IA::Enemy::Abilities {

/// The standard implementation of an enemy's animator. Every operation may be overridden, as chapter enemies do with
/// `Sleep` and `GetUp`.
class EnemyAnimatorAbility : public Component, public virtual IEnemyAnimator, public virtual IDeactivatable {
protected:
    Ref<::Engine::Animator> animator;
    /// Where a grabbed target is attached.
    Ref<::Engine::Transform> killPosition;
    std::string hitSoundName = "Slap";
    /// The body's capsule, switched off while sleeping.
    Ref<::Engine::Collider> enemyCapsuleCollider;
    /// Its length is the time of getting up.
    Ref<AnimationClip> getUpClip;
    float dampTimeForAnimator = 0;
    float dampDeltaTimeForAnimator = 0;
    /// Empty for none.
    std::string dieSoundName;
    float seePlayerReactionTime = 1;
    Ref<IPlayer> player;
    Ref<IAudioProvider> audioProvider;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;

    /// Set by the first `Init`.
    Ref<IEnemyWalker> enemyWalker;

public:
    COMPONENT(EnemyAnimatorAbility, Component, FIELD(animator), FIELD(killPosition), FIELD(hitSoundName),
              FIELD(enemyCapsuleCollider), FIELD(getUpClip), FIELD(dampTimeForAnimator),
              FIELD(dampDeltaTimeForAnimator), FIELD(dieSoundName), FIELD(seePlayerReactionTime), SERVICE(player),
              SERVICE(audioProvider), SERVICE(timeAdapter), SERVICE(ctProvider), OPERATION(HitPlayerSound),
              OPERATION(PlaySound), OPERATION(AnimationOnHitPlayer), OPERATION(AnimationOnCatchPlayer),
              OPERATION(OnFinishCatch), OPERATION(OnDie));

    /// A first-sight or forced reaction ended.
    Event<> seeplayerReactionEnds;

    Ref<IEnemyWalker> EnemyWalker() const override;
    Ref<::Engine::Transform> TransformToCatchPlayer() const override;
    void SetTransformToCatchPlayer(Ref<::Engine::Transform> transform) override;
    Ref<::Engine::Animator> Animator() const override;
    bool InteractingWithPlayer() const override;
    void SetInteractingWithPlayer(bool interacting) override;
    bool Running() const override;
    void Init(Ref<IEnemyWalker> walker) override;
    void StopToInteract() override;
    void StopWalking() override;
    void StartWalking(bool run) override;
    void StartWalking() override;
    Task<> SeePlayerReaction(CancellationToken token) override;
    void Sleep() override;
    void StartCrouching() override;
    void StopCrouching() override;
    void StartClimbing(bool climbUp) override;
    void StopClimbing() override;
    Task<> GetUp(CancellationToken token) override;
    void Rest() override;
    void OnResurrect() override;
    Task<bool> PlayCustomAnimation(List<Ref<AnimationClip>> clips, bool walk) override;
    Task<bool> PlayCustomAnimation(List<Ref<AnimationClip>> clips, bool walk, float time) override;
    Task<bool> StopAtTransformAndPlayCustomAnimation(Ref<::Engine::Transform> transformWhereStop,
                                                     List<Ref<AnimationClip>> clips, bool walk,
                                                     float animationTime) override;
    bool Disabled() const override;
    void SetDisabled(bool disabled) override;

    virtual void StopOnSeePlayer();
    virtual Task<> WaitSeePlayerReactionEnds();
    virtual void PlayCatchAnimation();
    virtual void OnFinishCatch();
    virtual void AnimationOnCatchPlayer();
    virtual Task<> ForceReaction(Ref<EnemyReactionManager> seePlayerManager, CancellationToken token);
    /// Turns back on the agent and capsule that `Sleep` turned off, without moving or playing anything.
    void WakeBody();
    virtual Task<> ManageSeePlayerReaction(CancellationToken token);

    // Called by name from the enemy's clips.
    void HitPlayerSound();
    void PlaySound(std::string soundName);
    void AnimationOnHitPlayer();
    void OnDie();

    Ref<AnimationClip> CurrentClip() const { return currentClip; }
    bool ReactionPlaying() const { return reactionPlaying; }

protected:
    void Update() override;

private:
    Task<> WalkWhenFree(bool run, bool keepRunFlag);
    /// Steps shared by the first-sight and the forced reaction; false when no reaction may start.
    bool BeginReaction();
    void EndReaction(bool run);

    Ref<::Engine::Transform> transformToCatchPlayer;
    Ref<IKillable> killable;
    Ref<IEnemyPlayerKiller> killer;
    bool interactingWithPlayer = false;
    bool running = false;
    bool waitingSeePlayerReaction = false;
    bool disabled = false;

protected:
    // For animators that replace the first-sight reaction.
    Ref<AnimationClip> currentClip;
    bool reactionPlaying = false;
    bool playingClip = false;
};

} // namespace Tolbarrows::Game::IA::Enemy::Abilities
