#pragma once

#include "ai/behaviours/rest.h"
#include "ai/hooks/follow_patrol_events.h"
#include "ai/zones/zone_detection.h"
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "app/services/randomizable_sounds.h"
#include "environment/api/hit_contracts.h"
#include "platform/render/particles.h"
#include "player/api/player.h"

namespace Tolbarrows::Game::IA::Enemy {

/// A cue when the enemy hears a noise or an alarm, now and then, unless it is disabled, dead or running.
class PlaySoundOnHearNoise final : public Component {
    List<std::string> audioNamesEffect;
    float probabilityToPlay = 0.5f;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnHearNoise, Component, FIELD(audioNamesEffect), FIELD(probabilityToPlay),
              SERVICE(audioProvider));

protected:
    void Start() override;

private:
    void Play();
    Ref<IEnemyListenNoiseAbility> listenAbility;
};

/// A cue when the enemy reacts to seeing the player.
class PlaySoundOnSeePlayer final : public Component {
    List<std::string> audioNamesEffect;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnSeePlayer, Component, FIELD(audioNamesEffect), SERVICE(audioProvider));

protected:
    void Start() override;

private:
    Ref<Behaviour::IEnemyFollowPlayerBehaviour> playerFollow;
};

/// A cue when a chase stops, while the player can move.
class PlaySoundOnStopFollowingPlayer final : public Component {
    List<std::string> audioNamesEffect;
    float probToPlay = 0.5f;
    Ref<IPlayer> player;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnStopFollowingPlayer, Component, FIELD(audioNamesEffect), FIELD(probToPlay), SERVICE(player),
              SERVICE(audioProvider));

protected:
    void Start() override;

private:
    Ref<Behaviour::IEnemyFollowPlayerBehaviour> enemyFollowPlayerBehaviour;
};

/// A cue when the search heads for a new place.
class PlaySoundOnArriveLastSeenPosition final : public Component {
    List<std::string> audioNamesEffect;
    float probabilityToPlay = 1;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnArriveLastSeenPosition, Component, FIELD(audioNamesEffect), FIELD(probabilityToPlay),
              SERVICE(audioProvider));

protected:
    void Start() override;

private:
    Ref<Behaviour::IEnemyLookForPlayerBehaviour> lookForPlayer;
};

/// A cue when the enemy walks out of its walkable zones.
class PlaySoundOnLeaveMyZone final : public Component {
    List<std::string> audioNamesEffect;
    Ref<EnemyPlayerOnMyZoneBehaviour> playerOnMyZoneBehaviour;
    float probabilityToPlay = 1;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnLeaveMyZone, Component, FIELD(audioNamesEffect), FIELD(playerOnMyZoneBehaviour),
              FIELD(probabilityToPlay), SERVICE(audioProvider));

protected:
    void Start() override;
};

/// A cue after the enemy's kill is over.
class PlaySoundAfterAttack final : public Component {
    List<std::string> audioNamesEffect;
    float probabilityToPlay = 1;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundAfterAttack, Component, FIELD(audioNamesEffect), FIELD(probabilityToPlay),
              SERVICE(audioProvider));

protected:
    void Start() override;
};

/// A flat sound when a killer's kill is over.
class PlaySoundOnPlayerIsDead final : public Component {
    Ref<IEnemyPlayerKiller> enemyPlayerKiller;
    std::string audioName;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnPlayerIsDead, Component, FIELD(enemyPlayerKiller), FIELD(audioName), SERVICE(audioProvider));

protected:
    void Start() override;
};

/// A cue when the enemy is electrocuted, for good or for a while.
class PlaySoundOnElectrocute final : public Component {
    List<std::string> audioNamesEffect;
    float probabilityToPlay = 0.5f;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnElectrocute, Component, FIELD(audioNamesEffect), FIELD(probabilityToPlay),
              SERVICE(audioProvider));

protected:
    void Start() override;

private:
    void Play(bool stopOthers);
    Ref<IElectrocutable> electrocutable;
};

/// A cue when an attack animation starts.
class PlaySoundOnTryCatchPlayer final : public Component {
    List<std::string> audioNamesEffect;
    Ref<IEnemyAnimator> animator;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnTryCatchPlayer, Component, FIELD(audioNamesEffect), FIELD(animator), SERVICE(audioProvider));

protected:
    void Start() override;
};

/// A cue at `killTransform` when a happening of the player comes within 1.5 m of it.
class PlaySoundNearKillTransform : public Component {
protected:
    List<std::string> audioNamesEffect;
    Ref<::Engine::Transform> killTransform;
    Ref<IPlayer> player;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundNearKillTransform, Component, FIELD(audioNamesEffect), FIELD(killTransform), SERVICE(player),
              SERVICE(audioProvider));

protected:
    void Play();
};

/// When the player is stunned.
class PlaySoundOnStunPlayer final : public PlaySoundNearKillTransform {
public:
    COMPONENT(PlaySoundOnStunPlayer, PlaySoundNearKillTransform);

protected:
    void Start() override { player->OnPlayerStun.Subscribe(this, &PlaySoundOnStunPlayer::Play); }
};

/// When the player dies by accident.
class PlaySoundOnFallPlayer final : public PlaySoundNearKillTransform {
public:
    COMPONENT(PlaySoundOnFallPlayer, PlaySoundNearKillTransform);

protected:
    void Start() override { player->OnDeadByAccident.Subscribe(this, &PlaySoundOnFallPlayer::Play); }
};

/// A sound while a resting enemy's eyes are closed.
class PlaySoundOnRestingCloseEyes final : public Component {
    List<std::string> audioNamesEffect;
    float probabilityToPlay = 1;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnRestingCloseEyes, Component, FIELD(audioNamesEffect), FIELD(probabilityToPlay),
              SERVICE(audioProvider));

protected:
    void Start() override;

private:
    Ref<IEnemyRestBehaviour> enemyRestBehaviour;
    std::string currentlyPlayingSound;
};

/// Snores every `timeBetweenSounds` while its rest lasts, the first one after a full interval.
class PlaySoundOnSleep final : public Component {
    List<std::string> audioNamesEffect;
    float timeBetweenSounds = 5;
    /// Any resting behaviour: the plain one, or a chapter's that raises its rest events itself.
    Ref<Behaviour::IEnemyRestBehaviour> rest;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnSleep, Component, FIELD(audioNamesEffect), FIELD(timeBetweenSounds), FIELD(rest),
              SERVICE(audioProvider));

protected:
    void Start() override;
    void Update() override;

private:
    void OnStartSleep();
    void OnEndSleep();

    std::string playingSound;
    bool playSound = false;
    float currentTime = 0;
};

/// Now and then a sound while the enemy walks, not while it runs.
class PlaySoundRandomlyIfEnemyIsWalking final : public Component {
    std::string soundName;
    float secondsToTrySound = 0;
    float maxSoundSecondsDuration = 0;
    Ref<IEnemyWalker> enemyWalkerNavigation;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundRandomlyIfEnemyIsWalking, Component, FIELD(soundName), FIELD(secondsToTrySound),
              FIELD(maxSoundSecondsDuration), FIELD(enemyWalkerNavigation), SERVICE(timeAdapter), SERVICE(ctProvider),
              SERVICE(audioProvider));

protected:
    void Start() override;

private:
    Task<> Try(float speed);

    bool checking = false;
};

/// A sound now and then while the enemy is disabled for a time, the first at once. What is left of the interval is
/// kept for the next disable.
class PlaySoundWhileTemporarilyDisable final : public Component {
    std::string audioNameEffect;
    float secondsBetweenSounds = 5;
    Ref<EnemyTemporarilyDisabler> disabler;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundWhileTemporarilyDisable, Component, FIELD(audioNameEffect), FIELD(secondsBetweenSounds),
              FIELD(disabler), SERVICE(audioProvider));

protected:
    void Start() override;
    void Update() override;

private:
    bool canPlay = false;
    float timeCount = 0;
};

/// Particles while the enemy is disabled for a time.
class PlayParticleSystemWhileTemporarilyDisable final : public Component {
    Ref<ParticleSystem> ps;
    Ref<EnemyTemporarilyDisabler> disabler;

public:
    COMPONENT(PlayParticleSystemWhileTemporarilyDisable, Component, FIELD(ps), FIELD(disabler));

protected:
    void Start() override;
};

/// A sound from the chase's start to its end.
class PlaySoundWhileFollowPlayer final : public WhileFollowPlayer {
    List<std::string> audioNamesEffect;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundWhileFollowPlayer, WhileFollowPlayer, FIELD(audioNamesEffect), SERVICE(audioProvider));

    void DoOnFollowPlayer() override;
    void DoOnStopFollowPlayer() override;
};

/// A voice at the start of a chase.
class PlayVoiceOnFollowPlayer : public OnFollowPlayer {
public:
    COMPONENT(PlayVoiceOnFollowPlayer, OnFollowPlayer);

    void DoOnFollowPlayer() override { PlayVoice(); }
    virtual void PlayVoice() = 0;
};

/// The chase voice; a looping one is stopped `duration` seconds after each start.
class PlaySoundOnFollowPlayer final : public PlayVoiceOnFollowPlayer {
    List<std::string> audioNamesEffect;
    float duration = 5;
    bool playLoopSound = true;
    Ref<ITimeAdapter> timeAdapter;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnFollowPlayer, PlayVoiceOnFollowPlayer, FIELD(audioNamesEffect), FIELD(duration),
              FIELD(playLoopSound), SERVICE(timeAdapter), SERVICE(audioProvider));

    void PlayVoice() override;

private:
    Task<> PlayLoop();
};

/// A voice of a set at the start of a chase, whether the enemy is alive or not.
class PlayRandomizableVoicesOnFollowPlayer final : public PlayVoiceOnFollowPlayer {
    Ref<RandomizableSetOfSounds> randomizableSetOfSounds;

public:
    COMPONENT(PlayRandomizableVoicesOnFollowPlayer, PlayVoiceOnFollowPlayer, FIELD(randomizableSetOfSounds));

    void PlayVoice() override { randomizableSetOfSounds->PlayRandomSound(&Owner()); }
};

/// A voice at each patrol waypoint.
class PlayVoiceOnReachPatrolPoint : public OnReachPatrolPoint {
public:
    COMPONENT(PlayVoiceOnReachPatrolPoint, OnReachPatrolPoint);

    void DoOnReachPatrolPoint() override { PlayVoice(); }
    virtual void PlayVoice() = 0;
};

class PlaySoundOnReachPatrolPoint final : public PlayVoiceOnReachPatrolPoint {
    List<std::string> audioNamesEffect;
    float probabilityToPlay = 1;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(PlaySoundOnReachPatrolPoint, PlayVoiceOnReachPatrolPoint, FIELD(audioNamesEffect),
              FIELD(probabilityToPlay), SERVICE(audioProvider));

    void PlayVoice() override;
};

/// A voice of a set at each patrol waypoint.
class PlayRandomizableVoicesOnReachPatrolPoint final : public PlayVoiceOnReachPatrolPoint {
    Ref<RandomizableSetOfSounds> randomizableSetOfSounds;

public:
    COMPONENT(PlayRandomizableVoicesOnReachPatrolPoint, PlayVoiceOnReachPatrolPoint, FIELD(randomizableSetOfSounds));

    void PlayVoice() override { randomizableSetOfSounds->PlayRandomSound(&Owner()); }
};

/// Plays the sounds that the enemy's clips name in their events.
class SoundPlayerFromAnimationEvent : public Component {
    float probToPlay = 0.5f;
    Ref<IAudioProvider> audioProvider;

public:
    COMPONENT(SoundPlayerFromAnimationEvent, Component, FIELD(probToPlay), SERVICE(audioProvider),
              OPERATION(PlaySoundFromAnimationEvent), OPERATION(PlaySoundFromAnimationEventSometimes));

    virtual void PlaySoundFromAnimationEvent(std::string soundName);
    void PlaySoundFromAnimationEventSometimes(std::string soundName);
};

/// Particles at the stun of a player within 1.5 m of `killTransform`.
class PlayParticleSystemOnStunPlayer : public Component {
protected:
    Ref<ParticleSystem> ps;
    Ref<::Engine::Transform> killTransform;
    Ref<IPlayer> player;

public:
    COMPONENT(PlayParticleSystemOnStunPlayer, Component, FIELD(ps), FIELD(killTransform), SERVICE(player));

protected:
    void Start() override;
    virtual void HandlePlayerStun();
};

/// Particles when an attack animation starts.
class PlayParticleSystemOnTryCatchPlayer final : public Component {
    Ref<ParticleSystem> ps;
    Ref<IEnemyAnimator> animator;

public:
    COMPONENT(PlayParticleSystemOnTryCatchPlayer, Component, FIELD(ps), FIELD(animator));

protected:
    void Start() override;
};

} // namespace Tolbarrows::Game::IA::Enemy
