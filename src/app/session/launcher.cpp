// The launcher and the small pieces around the main game.

#include "app/api/cancellation.h"
#include "app/api/session.h"
#include "app/session/game_restarter.h"
#include "environment/api/splash.h"
#include "liveops/api/analytics.h"
#include "state/settings/settings_persistence.h"

namespace Tolbarrows::Game {

/// Starts the application's one game sequence after the video splash, and cancels the application token when the
/// sequence ends. A sequence that fails leaves the token as it is.
class GameLauncher final : public Component {
    Ref<TolbarrowsGame> gameToLaunch;
    Ref<IVideoSplashScreen> splashScreen;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(GameLauncher, Component, FIELD(gameToLaunch), FIELD(splashScreen), SERVICE(ctProvider));

    static constexpr double splashLimitSeconds = 5;

    void Start() override { Detach(LaunchGame(ctProvider->GetToken())); }

    Task<> LaunchGame(CancellationToken token) {
        splashEnded = CompletionSource<bool>();
        if (splashScreen) {
            splashScreen->OnSplashFinished.Subscribe(this, &GameLauncher::OnEndSplash);
            splashScreen->OnSplashStarted.Subscribe(this, &GameLauncher::OnStartSplash);
            splashScreen->Play();
        }
        co_await WhenAny(Task<>(splashEnded.GetTask()), Wait::RealSeconds(splashLimitSeconds, token));
        if (splashScreen)
            splashScreen->OnSplashFinished.Unsubscribe(this, &GameLauncher::OnEndSplash);
        co_await gameToLaunch->PlayGameSequence(token);
        ctProvider->CancelToken();
        // The application ends with the launcher's sequence.
        Runtime::Quit();
    }

private:
    void OnEndSplash() { splashEnded.TrySetResult(true); }
    /// The start needs no answer.
    void OnStartSplash() { splashScreen->OnSplashStarted.Unsubscribe(this, &GameLauncher::OnStartSplash); }

    CompletionSource<bool> splashEnded;
};

/// Plays the first of its games and answers true, whatever that game answered.
class GameSelector final : public TolbarrowsGame {
    List<Ref<TolbarrowsGame>> games;
    /// Kept for the designers' wiring; the selection does not use it.
    Ref<SceneObject> canvasRoot;

public:
    COMPONENT(GameSelector, TolbarrowsGame, FIELD(games), FIELD(canvasRoot));

    Task<bool> PlayGameSequence(CancellationToken token) override {
        if (games.Empty()) {
            Log::Error("Selection Out Of Range Of Games");
            co_return false;
        }
        co_await games[0]->PlayGameSequence(token);
        co_return true;
    }
};

} // namespace Tolbarrows::Game

namespace Crewmoor::Game {

/// Loads the first scene of its list that the build holds, replacing the open scenes, without the scene loader.
class GameSceneSelector final : public Component {
    List<std::string> gameLoadScenes;
    /// Kept for the designers' wiring; the selection does not use it.
    Ref<SceneObject> gameSelectorView;

public:
    COMPONENT(GameSceneSelector, Component, FIELD(gameLoadScenes), FIELD(gameSelectorView));

    void Start() override { Detach(SelectGame()); }

    Task<bool> SelectGame() {
        const List<std::string>& build = Project::Current().scenes;
        for (const std::string& sceneName : gameLoadScenes)
            if (build.Contains(sceneName)) {
                Detach(Scenes::Load(sceneName, LoadSceneMode::Single));
                co_return true;
            }
        co_return false;
    }
};

} // namespace Crewmoor::Game

namespace Crewmoor::Game::Data {

class CrewmoorAnalyticsManager final : public MainGameAnalytics {
public:
    COMPONENT(CrewmoorAnalyticsManager, MainGameAnalytics);
};

/// The game's settings loader is not written: the settings come from the save.
class CrewmoorGameSettingsLoader final : public GameSettingsLoader {
public:
    COMPONENT(CrewmoorGameSettingsLoader, GameSettingsLoader);

    void LoadSettings() override {
        throw std::logic_error("CrewmoorGameSettingsLoader.LoadSettings is not implemented");
    }
};

} // namespace Crewmoor::Game::Data
