/*
 * Turns events of an enemy or of the player into sounds and particle effects. A Start method finds
 * the source of its event, through the parents or a field set beforehand, and subscribes a
 * handler; where an enemy part is absent, the component stays silent. When the event comes, the
 * handler asks the small guards at the top about state, distance or luck, picks a name and hands
 * it to the audio provider. The guards look the state up at that moment, so nothing goes stale
 * between events. Three components also keep time, two by counting down in Update and one by
 * awaiting delays.
 */
#include "ai/hooks/sound_feedback.h"

#include "platform/physics/character_controller.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {

// Each call draws afresh. The comparison is strict: at 0.5 a draw of 0.49 passes and 0.5 does not,
// and a probability of 0 never passes.
bool Chance(float probability) {
    return Random::Range(0.0f, 1.0f) < probability;
}

// An empty list gives an empty name, which callers still hand on. The index relies on the integer
// range leaving out its upper bound: with 3 names it is 0, 1 or 2.
std::string PickName(const List<std::string>& names) {
    return names.Count() > 0 ? names[Random::Range(0, names.Count())] : std::string();
}

/// A guard whose part is absent passes.
bool IsAwake(const Component& component) {
    const Ref<IDeactivatable> deactivatable = component.FindInParent<IDeactivatable>();
    return !deactivatable || !deactivatable->Disabled();
}

bool Alive(const Component& component) {
    const Ref<IKillable> killable = component.FindInParent<IKillable>();
    return !killable || killable->IsAlive();
}

// The default is the reverse of the two guards above: without an animator the enemy counts as not
// running, so a missing part again does not block the cue.
bool Running(const Component& component) {
    const Ref<IEnemyAnimator> animator = component.FindInParent<IEnemyAnimator>();
    return animator && animator->Running();
}

// Measures in all three dimensions from the object of the player's character controller: 1.2 m
// sideways and 1.2 m up make about 1.7 m, which is out of reach. A missing movement, controller or
// point counts as far away, but `player` itself must be set.
bool PlayerNear(const Ref<IPlayer>& player, const Ref<Transform>& point) {
    const Ref<IPlayerMovement> movement = player->PlayerMovement();
    if (!movement || !movement->CharacterController() || !point)
        return false;
    return glm::distance(movement->CharacterController()->Owner().Position(), point->Position()) < 1.5f;
}

// A system still playing is stopped first, so that a second event close to the first begins the
// effect again.
void Restart(const Ref<ParticleSystem>& ps) {
    if (ps->IsPlaying())
        ps->Stop();
    ps->Play();
}

} // namespace

void PlaySoundOnHearNoise::Start() {
    listenAbility = FindInParent<IEnemyListenNoiseAbility>();
    if (!listenAbility)
        return;
    listenAbility->OnHearAlarm.Subscribe(this, &PlaySoundOnHearNoise::Play);
    listenAbility->OnHearNoise.Subscribe(this, &PlaySoundOnHearNoise::Play);
}

// Chance comes last, so a draw is made only for an enemy whose state allows the cue.
void PlaySoundOnHearNoise::Play() {
    if (!IsAwake(*this) || !Alive(*this) || Running(*this) || !Chance(probabilityToPlay))
        return;
    audioProvider->CheckSoundBarrierAndPlay3DSoundFollowingTransform(PickName(audioNamesEffect), Owner());
}

void PlaySoundOnSeePlayer::Start() {
    playerFollow = FindInParent<Behaviour::IEnemyFollowPlayerBehaviour>();
    if (playerFollow)
        playerFollow->OnSeePlayerReaction.Subscribe(this, [this] {
            audioProvider->CheckSoundBarrierAndPlay3DSoundFollowingTransform(PickName(audioNamesEffect), Owner());
        });
}

void PlaySoundOnStopFollowingPlayer::Start() {
    enemyFollowPlayerBehaviour = FindInParent<Behaviour::IEnemyFollowPlayerBehaviour>();
    if (enemyFollowPlayerBehaviour)
        enemyFollowPlayerBehaviour->OnStopFollowingPlayer.Subscribe(this, [this] {
            if (player->CanMove() && Chance(probToPlay))
                audioProvider->Play3DSoundAtTransform(PickName(audioNamesEffect), Owner());
        });
}

void PlaySoundOnArriveLastSeenPosition::Start() {
    lookForPlayer = FindInParent<Behaviour::IEnemyLookForPlayerBehaviour>();
    if (lookForPlayer)
        lookForPlayer->OnTargetNewPositionFound.Subscribe(this, [this] {
            if (Alive(*this) && Chance(probabilityToPlay))
                audioProvider->CheckSoundBarrierAndPlay3DSoundFollowingTransform(PickName(audioNamesEffect), Owner());
        });
}

void PlaySoundOnLeaveMyZone::Start() {
    if (playerOnMyZoneBehaviour)
        playerOnMyZoneBehaviour->OnLeaveMyZone.Subscribe(this, [this] {
            if (Chance(probabilityToPlay))
                audioProvider->CheckSoundBarrierAndPlay3DSoundFollowingTransform(PickName(audioNamesEffect), Owner());
        });
}

void PlaySoundAfterAttack::Start() {
    // The killer is needed only for subscribing, so it is not kept in a field.
    if (const auto killer = FindInParent<IEnemyPlayerKiller>())
        killer->OnPlayerIsDead.Subscribe(this, [this] {
            if (Chance(probabilityToPlay))
                audioProvider->Play3DSoundFollowingTransform(PickName(audioNamesEffect), Owner());
        });
}

void PlaySoundOnPlayerIsDead::Start() {
    if (enemyPlayerKiller)
        enemyPlayerKiller->OnPlayerIsDead.Subscribe(this, [this] { audioProvider->PlaySound(audioName); });
}

void PlaySoundOnElectrocute::Start() {
    electrocutable = FindInParent<IElectrocutable>();
    if (!electrocutable)
        return;
    electrocutable->OnElectrocuted.Subscribe(this, [this] { Play(true); });
    electrocutable->OnTemporarilyElectrocuted.Subscribe(this, [this] { Play(false); });
}

// Permanent electrocution passes true and the temporary kind false. An enemy already disabled or
// dead when the event arrives neither plays nor stops anything.
void PlaySoundOnElectrocute::Play(bool stopOthers) {
    if (!IsAwake(*this) || !Alive(*this))
        return;
    // Comes before the draw, so the enemy's other sounds end even if no cue follows, and before
    // the play, which it would otherwise cut off.
    if (stopOthers)
        audioProvider->StopAll3DSoundOfTransform(Owner());
    if (Chance(probabilityToPlay))
        audioProvider->Play3DSoundFollowingTransform(PickName(audioNamesEffect), Owner());
}

void PlaySoundOnTryCatchPlayer::Start() {
    if (animator)
        animator->OnTryCatchPlayer.Subscribe(
            this, [this] { audioProvider->Play3DSoundAtTransform(PickName(audioNamesEffect), Owner()); });
}

void PlaySoundNearKillTransform::Play() {
    if (PlayerNear(player, killTransform))
        audioProvider->Play3DSoundAtTransform(PickName(audioNamesEffect), killTransform);
}

void PlaySoundOnRestingCloseEyes::Start() {
    enemyRestBehaviour = FindInParent<IEnemyRestBehaviour>();
    if (!enemyRestBehaviour)
        return;
    enemyRestBehaviour->OnCloseEyes.Subscribe(this, [this] {
        if (!Chance(probabilityToPlay))
            return;
        // The name is random, so it is kept for the stop at the end of the rest.
        currentlyPlayingSound = PickName(audioNamesEffect);
        audioProvider->CheckSoundBarrierAndPlay3DSoundFollowingTransform(currentlyPlayingSound, Owner());
    });
    enemyRestBehaviour->OnStopResting.Subscribe(this, [this] {
        // The name is still empty if the rest ends before a cue was ever drawn.
        if (!currentlyPlayingSound.empty())
            audioProvider->Stop3DSoundOfTransform(currentlyPlayingSound, Owner());
    });
}

void PlaySoundOnSleep::Start() {
    if (!rest)
        return;
    rest->OnStartResting.Subscribe(this, &PlaySoundOnSleep::OnStartSleep);
    rest->OnStopResting.Subscribe(this, &PlaySoundOnSleep::OnEndSleep);
    // One rest may raise both end events; the second call only clears the same flag and asks for
    // the same stop.
    rest->OnEndBehaviour.Subscribe(this, &PlaySoundOnSleep::OnEndSleep);
}

void PlaySoundOnSleep::OnStartSleep() {
    playSound = true;
    currentTime = timeBetweenSounds;
}

void PlaySoundOnSleep::OnEndSleep() {
    playSound = false;
    if (!playingSound.empty())
        audioProvider->Stop3DSoundOfTransform(playingSound, Owner());
}

void PlaySoundOnSleep::Update() {
    // Ends the sleep for a rest whose object is switched off, without waiting for an end event. It
    // stands before the flag check and repeats each frame while that object is inactive.
    if (const Ref<Component> body = rest.As<Component>(); body && !body->Owner().ActiveInHierarchy())
        OnEndSleep();
    if (!playSound)
        return;
    currentTime -= Time::DeltaTime();
    if (currentTime <= 0) {
        playingSound = PickName(audioNamesEffect);
        audioProvider->Play3DSoundFollowingTransform(playingSound, Owner());
        // Starts a full interval again and drops the overshoot: with 5 s and frames of 0.3 s, the
        // sound comes at the 17th frame, after 5.1 s.
        currentTime = timeBetweenSounds;
    }
}

void PlaySoundRandomlyIfEnemyIsWalking::Start() {
    if (enemyWalkerNavigation)
        enemyWalkerNavigation->OnWalkSpeedUpdated.Subscribe(this, &PlaySoundRandomlyIfEnemyIsWalking::Try);
}

// One attempt at a time: wait, look again, play, then hold off until the sound has had its time.
// `checking` spans the whole attempt and must be cleared on each normal way out, or no later speed
// update could start another.
Task<> PlaySoundRandomlyIfEnemyIsWalking::Try(float speed) {
    if (speed == 0 || enemyWalkerNavigation->IsRunning() || checking)
        co_return;
    checking = true;
    // Speed updates are not listened to during the first wait.
    enemyWalkerNavigation->OnWalkSpeedUpdated.Unsubscribe(this, &PlaySoundRandomlyIfEnemyIsWalking::Try);
    co_await timeAdapter->Delay(TimeSpan(secondsToTrySound), ctProvider->GetToken());
    enemyWalkerNavigation->OnWalkSpeedUpdated.Subscribe(this, &PlaySoundRandomlyIfEnemyIsWalking::Try);
    // The enemy may have broken into a run during the wait; the attempt is then given up, and the
    // next speed update may begin a new one.
    if (enemyWalkerNavigation->IsRunning()) {
        checking = false;
        co_return;
    }
    audioProvider->Play3DSoundFollowingTransform(soundName, Owner());
    // Updates arrive again by now but return at once on `checking`. With a wait of 3 s and a
    // duration of 2 s, attempts begin at least 5 s apart.
    co_await timeAdapter->Delay(TimeSpan(maxSoundSecondsDuration), ctProvider->GetToken());
    checking = false;
}

void PlaySoundWhileFollowPlayer::DoOnFollowPlayer() {
    audioProvider->CheckSoundBarrierAndPlay3DSoundFollowingTransform(PickName(audioNamesEffect), Owner());
}

// Stops whatever 3D sounds this object has, not just the one picked at the start of the chase.
void PlaySoundWhileFollowPlayer::DoOnStopFollowPlayer() {
    audioProvider->StopAll3DSoundOfTransform(Owner());
}

void PlaySoundOnFollowPlayer::PlayVoice() {
    if (!Alive(*this))
        return;
    if (playLoopSound)
        Detach(PlayLoop());
    else
        audioProvider->CheckSoundBarrierAndPlay3DSoundFollowingTransform(PickName(audioNamesEffect), Owner());
}

Task<> PlaySoundOnFollowPlayer::PlayLoop() {
    // Held in the coroutine, so each start later stops the name it picked, even if another chase
    // has picked a different one meanwhile.
    const std::string name = PickName(audioNamesEffect);
    audioProvider->CheckSoundBarrierAndPlay3DSoundFollowingTransform(name, Owner());
    co_await timeAdapter->Delay(TimeSpan(duration));
    audioProvider->Stop3DSoundOfTransform(name, Owner());
}

void PlaySoundOnReachPatrolPoint::PlayVoice() {
    if (Alive(*this) && Chance(probabilityToPlay))
        audioProvider->CheckSoundBarrierAndPlay3DSoundFollowingTransform(PickName(audioNamesEffect), Owner());
}

void SoundPlayerFromAnimationEvent::PlaySoundFromAnimationEvent(std::string soundName) {
    audioProvider->CheckSoundBarrierAndPlay3DSoundFollowingTransform(soundName, Owner());
}

void SoundPlayerFromAnimationEvent::PlaySoundFromAnimationEventSometimes(std::string soundName) {
    // Goes through the virtual method, so an override of it also governs the occasional sounds.
    if (Chance(probToPlay))
        PlaySoundFromAnimationEvent(soundName);
}

void PlayParticleSystemOnStunPlayer::Start() {
    player->OnPlayerStun.Subscribe(this, &PlayParticleSystemOnStunPlayer::HandlePlayerStun);
}

void PlayParticleSystemOnStunPlayer::HandlePlayerStun() {
    if (PlayerNear(player, killTransform))
        Restart(ps);
}

void PlayParticleSystemOnTryCatchPlayer::Start() {
    if (animator)
        animator->OnTryCatchPlayer.Subscribe(this, [this] { Restart(ps); });
}

void PlaySoundWhileTemporarilyDisable::Start() {
    // The event only moves the flag; Update does the playing.
    if (disabler)
        disabler->OnTemporarilyDisabled.Subscribe(this, [this](bool disabled) { canPlay = disabled; });
}

void PlaySoundWhileTemporarilyDisable::Update() {
    if (!canPlay)
        return;
    if (timeCount <= 0) {
        audioProvider->CheckSoundBarrierAndPlay3DSoundFollowingTransform(audioNameEffect, &Owner());
        timeCount = secondsBetweenSounds;
    }
    // Counts only while disabled. With an interval of 5 s, a disable that ends after 2 s leaves
    // about 3 s, so the next one is silent for that long before its first sound.
    timeCount -= Time::DeltaTime();
}

void PlayParticleSystemWhileTemporarilyDisable::Start() {
    if (disabler)
        disabler->OnTemporarilyDisabled.Subscribe(this, [this](bool disabled) {
            if (disabled)
                ps->Play();
            else
                ps->Stop();
        });
}

} // namespace Tolbarrows::Game::IA::Enemy
