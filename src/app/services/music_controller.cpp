#include "app/api/audio.h"
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "app/session/enemies_starter.h"
#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"
#include "player/api/chase.h"
#include "state/api/progression.h"

#include <optional>

namespace Tolbarrows::Utils {

/// The music over the sound system's playlists. A music name is both a playlist and the song reported for it.
class PlaylistMusicController final : public Component, public virtual IMusicController {
    Ref<AudioMixerSnapshot> pausedSnapshot;
    Ref<AudioMixerSnapshot> unPausedSnapshot;
    bool playingMusic = false;

public:
    COMPONENT(PlaylistMusicController, Component, FIELD(pausedSnapshot), FIELD(unPausedSnapshot),
              OPERATION(StartPlaylist), OPERATION(ChangeMusic), OPERATION(StopMusic));

    bool IsPlayingMusic() const override { return playingMusic; }

    void StartPlaylist(std::string musicName) override {
        playingMusic = true;
        Music::Start(musicName);
        OnPlayMusic();
    }

    void ChangeMusic(std::string musicName) override { SwitchTo(musicName, true); }
    void ChangeMusicPlayRandom(std::string musicName) override { SwitchTo(musicName, false); }

    void FadeCurrentMusic(float volume, float fadeTime) override { Music::FadeTo(volume, fadeTime); }

    void StopMusic() override {
        playingMusic = false;
        Music::Stop();
        OnStopMusic();
    }

    void FilterCurrentMusic(float fadeTime) override { pausedSnapshot->TransitionTo(fadeTime); }
    void UnFilterCurrentMusic(float fadeTime) override { unPausedSnapshot->TransitionTo(fadeTime); }

private:
    /// A piece that plays already goes on; either way the music comes back up to full volume.
    void SwitchTo(const std::string& musicName, bool fromFirstClip) {
        if (Music::CurrentSong() != musicName) {
            playingMusic = true;
            Music::Change(musicName, fromFirstClip);
            if (fromFirstClip)
                Music::Restart();
            else
                Music::PlayRandomSong();
        }
        FadeCurrentMusic(1, 2);
    }
};

/// The music of play: long silences broken by a random ambient piece, the chase piece while an enemy chases, and back
/// to silence when the chase ends. Death and the end of the game stop the loop and leave the music to the game.
class AmbientMusicBase : public Component {
protected:
    int musicRateMin = 40;
    int minMusicDuration = 20;
    int maxMusicDuration = 30;
    int musicRateMax = 80;
    float fadeTime = 2;
    Ref<ITimeAdapter> timeAdapter;
    Ref<IGameRestarter> gameRestarter;
    Ref<IPlayerChaseDetector> chaseAudioBehaviour;
    Ref<IMusicController> musicController;
    /// The level's, found when the component wakes; it announces the player's death.
    Ref<::Tolbarrows::Game::EnemiesStarter> enemiesStarter;
    List<std::string> ambientMusicNames;
    std::string chaseMusicName;
    bool playing = false;
    bool gameIsPlaying = false;
    /// Interrupts the loop's current wait; completed only with false.
    std::optional<CompletionSource<bool>> tcs;

    void Awake() override {
        gameRestarter->OnEndGame.Subscribe(this, &AmbientMusicBase::OnEndGame);
        chaseAudioBehaviour->OnStartChase.Subscribe(this, &AmbientMusicBase::OnStartChase);
        chaseAudioBehaviour->OnEndChase.Subscribe(this, &AmbientMusicBase::OnEndChase);
        enemiesStarter = Scenes::Find<::Tolbarrows::Game::EnemiesStarter>();
        if (enemiesStarter)
            enemiesStarter->OnPlayerIsDead.Subscribe(this, &AmbientMusicBase::OnDead);
    }

    virtual void OnEndGameEventReceived() = 0;
    virtual void OnDeadEventReceived() = 0;

    /// Starts the loop afresh. A loop that still runs is ended first, so that two never share the interrupt signal:
    /// the end of a chase also arrives when no chase was on.
    void StartGameMusic() {
        loop.Stop();
        tcs.reset();
        loop = GameMusic();
    }

public:
    COMPONENT(AmbientMusicBase, Component, FIELD(musicRateMin), FIELD(minMusicDuration), FIELD(maxMusicDuration),
              FIELD(musicRateMax), FIELD(fadeTime), SERVICE(timeAdapter), SERVICE(gameRestarter),
              SERVICE(chaseAudioBehaviour), SERVICE(musicController), FIELD(ambientMusicNames), FIELD(chaseMusicName),
              OPERATION(OnStartGame));

    /// A game is in progress: the loop starts with a silence.
    void OnStartGame() {
        gameIsPlaying = true;
        StartGameMusic();
    }

    bool Playing() const { return playing; }

private:
    Task<> GameMusic() {
        playing = true;
        while (playing) {
            const CompletionSource<bool> interrupt;
            tcs = interrupt;
            const int silence = Random::Range(musicRateMin, musicRateMax);
            co_await WhenAny(interrupt.GetTask(), timeAdapter->Delay(silence * 1000));
            if (!interrupt.IsCompleted()) {
                musicController->ChangeMusic(Random::Pick(ambientMusicNames));
                const int duration = Random::Range(minMusicDuration, maxMusicDuration);
                co_await WhenAny(interrupt.GetTask(), timeAdapter->Delay(duration * 1000));
            }
            if (playing) {
                if (interrupt.IsCompleted() && !interrupt.GetTask().Result()) {
                    playing = false;
                    musicController->ChangeMusicPlayRandom(chaseMusicName);
                } else {
                    musicController->FadeCurrentMusic(0, fadeTime);
                }
            }
            tcs.reset();
        }
    }

    void OnStartChase() {
        if (playing) {
            if (tcs && !tcs->IsCompleted())
                tcs->TrySetResult(false);
        } else {
            musicController->ChangeMusicPlayRandom(chaseMusicName);
        }
    }

    void OnEndChase() {
        musicController->FadeCurrentMusic(0, fadeTime);
        if (gameIsPlaying)
            StartGameMusic();
    }

    void OnStop() {
        playing = false;
        gameIsPlaying = false;
        if (tcs && !tcs->IsCompleted())
            tcs->TrySetResult(false);
    }

    void OnDead() {
        OnDeadEventReceived();
        OnStop();
    }

    void OnEndGame() {
        gameRestarter->OnEndGame.Unsubscribe(this, &AmbientMusicBase::OnEndGame);
        chaseAudioBehaviour->OnStartChase.Unsubscribe(this, &AmbientMusicBase::OnStartChase);
        chaseAudioBehaviour->OnEndChase.Unsubscribe(this, &AmbientMusicBase::OnEndChase);
        if (enemiesStarter)
            enemiesStarter->OnPlayerIsDead.Unsubscribe(this, &AmbientMusicBase::OnDead);
        OnEndGameEventReceived();
        OnStop();
    }

    Task<> loop;
};

/// The level's ambient music: a new loop at the start of every life.
class AmbientMusicBehaviour final : public AmbientMusicBase {
    Ref<IGameProgressService> gameProgress;

public:
    COMPONENT(AmbientMusicBehaviour, AmbientMusicBase, OPTIONAL_SERVICE(gameProgress));

protected:
    void Awake() override {
        AmbientMusicBase::Awake();
        if (gameProgress)
            gameProgress->OnNewLifeStarts.Subscribe(this, &AmbientMusicBehaviour::OnStartLife);
    }

    void OnEndGameEventReceived() override {
        if (gameProgress)
            gameProgress->OnNewLifeStarts.Unsubscribe(this, &AmbientMusicBehaviour::OnStartLife);
    }
    void OnDeadEventReceived() override {}

private:
    void OnStartLife() {
        gameIsPlaying = true;
        StartGameMusic();
    }
};

} // namespace Tolbarrows::Utils
