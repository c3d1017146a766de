/*
 * Replaces the walk requests and the sight reaction of the standard enemy animator. A walk passes
 * the minion's own checks and then those of the base class; the reaction plays its clips, raises
 * the alarm and then asks for a walk. That walk waits on the minion's own end event, so a finished
 * reaction has to raise it.
 */
#include "ai/abilities/minion_animator.h"

#include "environment/api/hit_contracts.h"

namespace Tolbarrows::Game::IA::Enemy::Abilities {

namespace {
constexpr float clipFade = 0.2f;
constexpr int electrocutedRetryMilliseconds = 100;
const std::string fallSoundName = "ChickenFall";
} // namespace

// A minion without an IKillable counts as dead and is refused a walk, whereas the base class's
// StartWalking lets a missing one pass.
bool MinionsAnimatorAbility::MinionAlive() const {
    const auto killable = Find<IKillable>();
    return killable && killable->IsAlive();
}

bool MinionsAnimatorAbility::MayWalk() const {
    return MinionAlive() && !Disabled();
}

void MinionsAnimatorAbility::StartWalking() {
    if (MayWalk())
        EnemyAnimatorAbility::StartWalking();
}

void MinionsAnimatorAbility::StartWalking(bool run) {
    if (MayWalk())
        Detach(WalkUnlessElectrocuted(run));
}

Task<> MinionsAnimatorAbility::WalkUnlessElectrocuted(bool run) {
    const auto electrocutable = Find<Environment::IElectrocutable>();
    // There is one retry: a minion still electrocuted after 100 ms loses this request and needs a
    // new one.
    if (electrocutable && electrocutable->Electrocuted()) {
        co_await timeAdapter->Delay(electrocutedRetryMilliseconds, ctProvider->GetToken());
        if (electrocutable && electrocutable->Electrocuted())
            co_return;
    }
    // The qualified call is needed: a plain StartWalking(run) would come back to this class's
    // override and start over.
    EnemyAnimatorAbility::StartWalking(run);
}

Task<> MinionsAnimatorAbility::WaitSeePlayerReactionEnds() {
    const CompletionSource<> ended;
    const auto owner = MakeShared<Object>();
    seeplayerReactionEnds.Subscribe(owner.Get(), [ended] { ended.TrySetResult(); });
    co_await ended.GetTask();
    seeplayerReactionEnds.UnsubscribeAll(owner.Get());
}

bool MinionsAnimatorAbility::ClipMayPlay(int index) const {
    // Conditions count only when there is one per clip: three clips with two conditions all play.
    // An empty condition lets its clip through.
    if (clipConditions.Count() != seePlayerReactionClips.Count())
        return true;
    const std::string& condition = clipConditions[index];
    return condition.empty() || animator->GetBool(condition);
}

Task<> MinionsAnimatorAbility::PlayAndWait(Ref<AnimationClip> clip, CancellationToken token) {
    animator->CrossFadeInFixedTime(clip->AssetName(), clipFade);
    co_await timeAdapter->Delay(TimeSpan(clip->Length()), token);
}

Task<> MinionsAnimatorAbility::SeePlayerReaction(CancellationToken token) {
    if (InteractingWithPlayer() || reactionPlaying)
        co_return;
    reactionPlaying = true;
    // Noted before the reaction's own clips take over, and played again after the alarm.
    const Ref<AnimationClip> resumeClip = playingClip ? currentClip : Ref<AnimationClip>{};
    for (int i = 0; i < seePlayerReactionClips.Count() && player->Alive() && MinionAlive(); ++i) {
        if (enemyWalker)
            enemyWalker->StopAbility();
        if (ClipMayPlay(i))
            co_await PlayAndWait(seePlayerReactionClips[i], token);
    }
    if (settings->DifficultyMode() != DifficultyMode::Ghost)
        noiseManager->AddNoise(Owner().Position(), Environment::Noise::NoiseIntensity::Alarm);
    if (resumeClip && MinionAlive())
        co_await PlayAndWait(resumeClip, token);
    // `reactionPlaying` is still set, so a walk asked for here parks until the event below
    // releases it.
    if (!InteractingWithPlayer() && player->Alive() && MinionAlive() && !animator->GetBool("attacking"))
        StartWalking(runWhenSeePlayer);
    seeplayerReactionEnds();
    reactionPlaying = false;
}

Task<> MinionsAnimatorAbility::ForceReaction(Ref<EnemyReactionManager> seePlayerManager, CancellationToken token) {
    co_await EnemyAnimatorAbility::ForceReaction(seePlayerManager, token);
    // The base class raises its own event, but a minion's parked walk waits on this one.
    seeplayerReactionEnds();
}

void MinionsAnimatorAbility::AnimationHitPlayerSound() {
    audioProvider->Play3DSoundAtPosition(hitPlayerSoundName, Owner().Position());
}

void MinionsAnimatorAbility::FallSound() {
    audioProvider->StopAll3DSoundOfTransform(&Owner());
    audioProvider->Play3DSoundAtTransform(fallSoundName, &Owner());
}

} // namespace Tolbarrows::Game::IA::Enemy::Abilities
