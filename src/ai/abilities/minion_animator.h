#pragma once

#include "ai/api/animator_ability.h"
#include "environment/api/noise.h"
#include "state/api/settings.h"

namespace Tolbarrows::Game::IA::Enemy::Abilities {

/// The animator of a small enemy that gives the alarm: at first sight it plays its clips in order, each only while its
/// animator bool is on, then reports an Alarm noise where it stands (not on Ghost). Its reactions end on a list of its
/// own, which hides the standard one: whoever waits on a minion's reaction waits through `WaitSeePlayerReactionEnds`.
/// The alarm is reported even when a cancelled token cut the clips short.
class MinionsAnimatorAbility final : public EnemyAnimatorAbility {
    List<Ref<AnimationClip>> seePlayerReactionClips;
    List<std::string> clipConditions;
    bool runWhenSeePlayer = true;
    std::string hitPlayerSoundName;
    Ref<Environment::Noise::INoiseManager> noiseManager;
    Ref<ISettings> settings;

public:
    COMPONENT(MinionsAnimatorAbility, EnemyAnimatorAbility, FIELD(seePlayerReactionClips), FIELD(clipConditions),
              FIELD(runWhenSeePlayer), FIELD(hitPlayerSoundName), SERVICE(noiseManager), SERVICE(settings),
              OPERATION(AnimationHitPlayerSound), OPERATION(FallSound));

    /// The end of the minion's own reactions.
    Event<> seeplayerReactionEnds;

    void StartWalking(bool run) override;
    void StartWalking() override;
    Task<> WaitSeePlayerReactionEnds() override;
    Task<> SeePlayerReaction(CancellationToken token) override;
    Task<> ForceReaction(Ref<EnemyReactionManager> seePlayerManager, CancellationToken token) override;

    // Called by name from the minion's clips.
    void AnimationHitPlayerSound();
    void FallSound();

private:
    bool MinionAlive() const;
    bool MayWalk() const;
    bool ClipMayPlay(int index) const;
    Task<> WalkUnlessElectrocuted(bool run);
    Task<> PlayAndWait(Ref<AnimationClip> clip, CancellationToken token);
};

} // namespace Tolbarrows::Game::IA::Enemy::Abilities
