#pragma once

#include "ai/api/damage.h"
#include "ai/behaviours/rest.h"
#include "ai/damage/hitter.h"
#include "app/api/cancellation.h"
#include "app/api/minigame.h"
#include "app/api/time_adapter.h"
#include "app/services/by_difficulty.h"
#include "app/session/enemies_starter.h"
#include "cutscenes/api/cutscenes.h"
#include "cutscenes/characters/behaviour.h"
#include "cutscenes/characters/death.h"
#include "cutscenes/characters/walkers.h"
#include "interaction/api/interactable.h"
#include "platform/audio/mixer.h"
#include "player/api/player.h"
#include "puzzles/api/game_timer.h"
#include "puzzles/api/tutorial.h"
#include "ui/api/transition.h"

namespace Tolbarrows::Game::Interaction {

/// Plays a named cutscene behind the transition, with the game camera off and selection stopped. The camera, sound,
/// objects, transition and selection come back however the cutscene ends, also on a cancellation or an unknown name.
class PlayCutsceneOnInteract : public OnInteract {
    std::string cutsceneName;
    List<Ref<SceneObject>> objectsToDisableOnStartCutscene;
    List<Ref<SceneObject>> objectsToActiveOnEndCutscene;
    bool keepCutsceneActive = false;
    bool showPlayerAndEnemies = true;
    bool hideGameCamera = true;
    float endFadeOutTime = 0;
    bool awaitStartFadeIn = true;
    bool doTransition = true;
    Ref<AudioMixerSnapshot> cutsceneSnapshot;
    Ref<AudioMixerSnapshot> gameplaySnapshot;
    Ref<ICutsceneManager> cutsceneManager;
    Ref<ISceneTransitionView> sceneTransitionView;
    Ref<IPlayer> player;

    void RestoreGame(CancellationToken token);

public:
    COMPONENT(PlayCutsceneOnInteract, OnInteract, FIELD(cutsceneName), FIELD(objectsToDisableOnStartCutscene),
              FIELD(objectsToActiveOnEndCutscene), FIELD(keepCutsceneActive), FIELD(showPlayerAndEnemies),
              FIELD(hideGameCamera), FIELD(endFadeOutTime), FIELD(awaitStartFadeIn), FIELD(doTransition),
              FIELD(cutsceneSnapshot), FIELD(gameplaySnapshot), SERVICE(cutsceneManager), SERVICE(sceneTransitionView),
              SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Lasts as long as the tutorial step.
class PlayControlsTutorialOnInteract : public OnInteract {
    Ref<Tutorial::ControlsTutorial> controlsTutorial;

public:
    COMPONENT(PlayControlsTutorialOnInteract, OnInteract, FIELD(controlsTutorial));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Lasts as long as the minigame; whether it was won is not looked at.
class PlayMiniGameOnInteract : public OnInteract {
    Ref<MiniGame> miniGame;

public:
    COMPONENT(PlayMiniGameOnInteract, OnInteract, FIELD(miniGame));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Begins a behaviour after a wait in game time that only the end of the game cuts short. Without `doJustOnce` every
/// use starts its own delayed begin.
class BeginCharacterBehaviourWithDelayOnInteract : public OnInteract {
    Ref<CharacterBehaviour> characterBehaviour;
    float secondsDelay = 1;
    bool doJustOnce = false;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> cancellationTokenProvider;
    bool done = false;

public:
    COMPONENT(BeginCharacterBehaviourWithDelayOnInteract, OnInteract, FIELD(characterBehaviour), FIELD(secondsDelay),
              FIELD(doJustOnce), SERVICE(timeAdapter), SERVICE(cancellationTokenProvider));
    Task<> DoOnInteract(CancellationToken token) override;
};

class PauseCharacterWalkerOnInteract : public OnInteract {
    Ref<CharacterWalkerNavigation> characterWalkerNavigation;
    float secondsToPause = 1;

public:
    COMPONENT(PauseCharacterWalkerOnInteract, OnInteract, FIELD(characterWalkerNavigation), FIELD(secondsToPause));
    Task<> DoOnInteract(CancellationToken token) override;
};

class StopCharacterWalkerOnInteract : public OnInteract {
    Ref<CharacterWalkerNavigation> characterWalkerNavigation;

public:
    COMPONENT(StopCharacterWalkerOnInteract, OnInteract, FIELD(characterWalkerNavigation));
    Task<> DoOnInteract(CancellationToken token) override;
};

class CharacterDeathOnInteract : public OnInteract {
    Ref<CharacterDeathManager> characterDeathManager;

public:
    COMPONENT(CharacterDeathOnInteract, OnInteract, FIELD(characterDeathManager));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Kills an enemy for good: it leaves the starter's list at once, and a living one stops, plays `killedAnimation`
/// and dies without a ragdoll. A dead one only loses its way back.
class KillEnemyOnInteract : public OnInteract {
    Ref<IA::Enemy::Abilities::EnemyAnimatorAbility> enemyAnimatorAbility;
    Ref<IA::Enemy::EnemyDisabler> enemyDisabler;
    Ref<IA::Enemy::KillableEnemy> killableEnemy;
    Ref<IA::Enemy::EnemyDeathManager> enemyDeathManager;
    Ref<EnemiesStarter> enemiesStarter;
    std::string killedAnimation;

public:
    COMPONENT(KillEnemyOnInteract, OnInteract, FIELD(enemyAnimatorAbility), FIELD(enemyDisabler), FIELD(killableEnemy),
              FIELD(enemyDeathManager), FIELD(enemiesStarter), FIELD(killedAnimation));
    Task<> DoOnInteract(CancellationToken token) override;
};

class SetEnemyObjectShowerOnInteract : public OnInteract {
    Ref<IA::Enemy::Behaviour::EnemyObjectShowerSetter> enemyObjectShowerSetter;

public:
    COMPONENT(SetEnemyObjectShowerOnInteract, OnInteract, FIELD(enemyObjectShowerSetter));
    Task<> DoOnInteract(CancellationToken token) override;
};

class TryCaptureOnInteract : public OnInteract {
    Ref<IA::Enemy::ICapturer> capturer;

public:
    COMPONENT(TryCaptureOnInteract, OnInteract, FIELD(capturer));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Lasts as long as the timer runs, for the seconds of the current difficulty.
class InitGameTimerOnInteract : public OnInteract {
    Ref<Puzzles::IGameTimer> gameTimer;
    Ref<ByDifficultyDataProvider<float>> timerSeconds;

public:
    COMPONENT(InitGameTimerOnInteract, OnInteract, FIELD(gameTimer), FIELD(timerSeconds));
    Task<> DoOnInteract(CancellationToken token) override;
};

class CancelGameTimerOnInteract : public OnInteract {
    Ref<Puzzles::IGameTimer> gameTimer;

public:
    COMPONENT(CancelGameTimerOnInteract, OnInteract, FIELD(gameTimer));
    Task<> DoOnInteract(CancellationToken token) override;
};

} // namespace Tolbarrows::Game::Interaction
