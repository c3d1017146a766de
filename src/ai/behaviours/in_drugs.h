#pragma once

#include "ai/api/enemy_behaviour.h"
#include "app/api/audio.h"
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "platform/animation/animation_clip.h"
#include "player/api/player.h"

#include <optional>

namespace Tolbarrows::Game::IA::Enemy::Behaviour {

/// Drugged for `secondsInDrugs`: stopped, eyes closed, its voice playing. Only the end of the time ends the behaviour;
/// the game's end, a catch or an accidental death of the player, and a change of state cut it short without that end.
class EnemyInDrugsBehaviour final : public EnemyBehaviour {
    float secondsInDrugs = 6;
    std::string inDrugsVoice;
    List<Ref<AnimationClip>> inDrugsClips;
    Ref<IPlayer> player;
    Ref<ITimeAdapter> timeAdapter;
    Ref<IGameRestarter> gameRestarter;
    Ref<IAudioProvider> audioService;

public:
    COMPONENT(EnemyInDrugsBehaviour, EnemyBehaviour, FIELD(secondsInDrugs), FIELD(inDrugsVoice), FIELD(inDrugsClips),
              SERVICE(player), SERVICE(timeAdapter), SERVICE(gameRestarter), SERVICE(audioService));

    Task<> BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) override;
    void SetBehaviourFinished() override;
    bool InDrugs() const { return inDrugs; }

protected:
    void Awake() override { SetMyState(State::InDrugs); }

private:
    Task<> CountDown(CompletionSource<bool> source, CancellationToken token);
    void Interrupt();

    std::optional<CompletionSource<bool>> tcs;
    bool inDrugs = false;
};

} // namespace Tolbarrows::Game::IA::Enemy::Behaviour
