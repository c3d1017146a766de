/*
 * Lets a test drive the real session code with no screens, sound, adverts or thinking enemies
 * behind it. SessionDoubles binds the service doubles and the player in the container, while the
 * other component doubles belong on scene objects; the session reaches them through their
 * interfaces. Many calls leave a line in the journal and finish at once, but some hold the session
 * until the test lets it go on: the menu waits for Choose, and the input controller can wait for
 * its armed source. Tests can then compare the journal's lines and their order, or read the
 * doubles' public fields.
 */
#pragma once

// Stand-ins for the services and scene components of the parts that the session drives, each writing what it is asked
// into one journal, and the installer that binds them with the real restarter, scene loader and pause.

#include "app/null_services.h"
#include "app/session/game_restarter.h"
#include "app/session/pause.h"
#include "app/session/scene_loader_service.h"
#include "platform/audio/mixer.h"
#include "support/engine_test.h"

#include <map>

namespace Testing {

// Shared by the whole program, as an inline variable is one object in all the sources that include
// the header. Nothing here empties it, so a test that counts lines must clear it first or it also
// counts what earlier tests noted.
inline std::vector<std::string> journal;

inline void Note(std::string line) {
    journal.push_back(std::move(line));
}

// Counts whole lines only: after Note("title Day 1"), asking for "title" gives 0.
inline int Noted(std::string_view line) {
    return static_cast<int>(std::count(journal.begin(), journal.end(), line));
}

struct FakeTimeAdapter final : Service, virtual ITimeAdapter {
    Task<> Delay(int milliseconds) override { return Wait::Seconds(static_cast<float>(milliseconds) / 1000); }
    Task<> Delay(TimeSpan duration) override { return Wait::Seconds(static_cast<float>(duration.count())); }
    // ThrowIfCancelled makes this form end as cancelled, while the TimeSpan form below passes on
    // the wait's own result. The cast to float before dividing keeps fractions: 1500 ms become 1.5
    // s, not 1.
    Task<> Delay(int milliseconds, CancellationToken token) override {
        co_await Wait::Seconds(static_cast<float>(milliseconds) / 1000, token);
        token.ThrowIfCancelled();
    }
    Task<> Delay(TimeSpan duration, CancellationToken token) override {
        return Wait::Seconds(static_cast<float>(duration.count()), token);
    }
    Task<> Yield() override { return Wait::EndOfFrame(); }
};

struct FakeTokenProvider final : Service, virtual ICancellationTokenProvider {
    CancellationSource source;
    int cancelled = 0;
    void CancelToken() override {
        ++cancelled;
        source.Cancel();
    }
    CancellationToken GetToken() override {
        // The cancelled source is replaced only when the next token is asked for. Tokens handed
        // out before stay cancelled, and the new caller gets a live one, even if CancelToken came
        // before the first GetToken.
        if (source.IsCancelled())
            source = CancellationSource();
        return source.Token();
    }
};

struct FakeSettings final : Service, NullSettings {
    ::Tolbarrows::Data::DifficultyMode difficulty = ::Tolbarrows::Data::DifficultyMode::Easy;
    int gameLifes = 3;
    int currentLifes = 0;
    int startTraps = 0;
    bool playing = false;
    std::map<std::string, bool> flags{{"SkipIntro", true}, {"Tutorial", true}};
    ::Tolbarrows::Data::DifficultyMode DifficultyMode() const override { return difficulty; }
    void SetDifficultyMode(::Tolbarrows::Data::DifficultyMode mode) override { difficulty = mode; }
    int GameLifes() const override { return gameLifes; }
    int CurrentGameLifes() const override { return currentLifes; }
    void SetCurrentGameLifes(int lives) override { currentLifes = lives; }
    int StartTraps() const override { return startTraps; }
    void SetStartTraps(int traps) override { startTraps = traps; }
    bool IsPlaying() const override { return playing; }
    void SetIsPlaying(bool value) override { playing = value; }
    // A label that is not in the map reads as false. The contains test must come first, since at
    // throws for a missing key.
    bool GetBoolProperty(std::string label) const override { return flags.contains(label) && flags.at(label); }
};

struct FakeCheckableEvent final : virtual ICheckableSimpleEvent {
    std::string name;
    bool achieved = false;
    std::string Name() const override { return name; }
    bool Achieved() const override { return achieved; }
    void Fail() override { achieved = false; }
    // The flag is set before the event is raised, so a subscriber that asks Achieved gets true.
    // Achieving twice raises twice, and Fail raises nothing.
    void Achieve() override {
        achieved = true;
        OnAchieve();
    }
};

struct FakeCheckableEvents final : Service, virtual ICheckableEventsProvider {
    std::map<std::string, Shared<FakeCheckableEvent>> events;
    int resets = 0;
    // The first request for a name creates its event and later ones return the same object, so the
    // session's subscription and a test's Achieve meet on it. The reference into the map matters:
    // assigning to it fills the entry itself.
    Ref<ICheckableSimpleEvent> GetCheckableEvent(std::string name) override {
        Shared<FakeCheckableEvent>& event = events[name];
        if (!event) {
            event = MakeShared<FakeCheckableEvent>();
            event->name = name;
        }
        return event;
    }
    void Reset() override {
        ++resets;
        // After a reset the same name gives a new event that is not achieved and has no
        // subscribers, so a test must ask again instead of keeping an earlier reference.
        events.clear();
    }
};

struct FakeAssetEvents final : Service, virtual ICheckableTypedEventsProvider<Ref<IAssetData>> {
    int resets = 0;
    Ref<ICheckableTypedEvent<Ref<IAssetData>>> GetCheckableEvent(std::string) override { return {}; }
    void Reset() override { ++resets; }
};

struct FakeLifeProgress final : NullLifeProgressView {
    Task<> ShowLifeProgress(CancellationToken) override {
        Note("life progress");
        return {};
    }
};

struct FakeTransitionView final : Service, NullSceneTransitionView {
    Shared<FakeLifeProgress> lifeProgress = MakeShared<FakeLifeProgress>();
    Task<> Show(float seconds, CancellationToken) override {
        Note(fmt::format("transition shown over {}", seconds));
        return {};
    }
    Task<> Hide(float seconds, CancellationToken) override {
        Note(fmt::format("transition hidden over {}", seconds));
        return {};
    }
    Task<> ShowTitle(std::string title, std::string, CancellationToken) override {
        Note("title " + title);
        return {};
    }
    Task<> ShowTitleFor(std::string title, float, CancellationToken) override {
        Note("title " + title);
        return {};
    }
    Task<> ShowLoading(CancellationToken) override {
        Note("loading");
        return {};
    }
    Task<> ShowLoadingWithSplash(float seconds, CancellationToken) override {
        Note(fmt::format("loading with splash over {}", seconds));
        return {};
    }
    Ref<ILifeProgressView> LifeProgressView() const override { return lifeProgress; }
};

struct FakeMainMenu final : Service, NullMainMenu {
    CompletionSource<bool> choice;
    bool waiting = false;
    float shownAt = -1;
    Task<> Show(float, CancellationToken) override {
        shownAt = Time::Now();
        return {};
    }
    Task<bool> StartGame(CancellationToken) override {
        Note("menu");
        waiting = true;
        // Each opening gets its own source, so an earlier choice cannot answer it. For the same
        // reason Choose must come after StartGame: an earlier call completes a source that is
        // replaced here, and the menu keeps waiting.
        choice = CompletionSource<bool>();
        return choice.GetTask();
    }
    void Choose(bool play) {
        // Cleared before the result is set: if completing the source runs the session on at once
        // and it opens the menu again, the true set by StartGame must not be overwritten.
        waiting = false;
        choice.TrySetResult(play);
    }
};

struct FakeMusic final : Service, NullMusicController {
    void StartPlaylist(std::string name) override { Note("playlist " + name); }
    void StopMusic() override { Note("music stopped"); }
};

struct FakeMixer final : virtual IGetMixer {
    // FakeCutscenes reads the reverb level from the same asset path. The two must stay equal, or a
    // level set through this mixer would not show in the cutscene's journal line.
    Ref<AudioMixer> MixerResult() const override { return Content::Load<AudioMixer>("audio/test/effects"); }
};

struct FakeAudio final : Service, NullAudioProvider {
    void StopAll() override { Note("sounds stopped"); }
    Shared<IGetMixer> GetSfxMixer() override { return MakeShared<FakeMixer>(); }
};

/// An advert that opens and closes as soon as it is shown.
struct FakeAds final : Service, NullAdsIVDisplayer, virtual IAdsIVCallbacks {
    bool ready = true;
    bool CanDisplayAd(std::string) override { return ready; }
    // Both events are raised before the task yields its result, so subscribers have seen the
    // advert open and close when the awaiting code goes on. The ready flag is not consulted here.
    Task<bool> DisplayAd(std::string placement) override {
        Note("advert " + placement);
        OnIVOpenedEvent();
        OnIVClosedEvent();
        co_return true;
    }
    void SetCachePlacementInfo(AdCachePlacementInfo) override {}
};

struct FakeAppOpenAdverts final : Service, NullAdsAOACallbacks {};

struct FakeCampaigns final : Service, NullCampaignManager {
    void ShowInterstitial(std::string placement) override { Note("campaign " + placement); }
};

struct FakeLocalization final : Service, NullLocalizationService {
    // Returning the key lets tests expect keys instead of translated text. The one exception
    // carries a placeholder, so that a count put in by the caller shows: 2 gives "2 lives left".
    std::string GetLocalizedText(std::string key) override {
        return key == "ingame_msg_died_info" ? "{0} lives left" : key;
    }
};

/// The level's introduction, which is its own object.
class FakeIntroduction final : public Component, public NullCutscene {
public:
    COMPONENT(FakeIntroduction, Component);
    std::string CutSceneName() const override { return "Introduction"; }
    Ref<::Engine::Transform> Transform() const override { return Owner(); }
    float LeftTime() const override { return 3; }
};

struct FakeCutscenes final : Service, NullCutsceneManager {
    std::string last;
    List<Ref<ICutscene>> Cutscenes() const override {
        return List<Ref<ICutscene>>(Scenes::FindAll<FakeIntroduction>(true));
    }
    Task<> PlayCutscene(std::string name, float, bool, bool, CancellationToken) override {
        // The level is read at the moment of playing, so the line shows whether it had been set to
        // -80 before the cutscene began. The comparison is exact: a value still on its way, such
        // as -79.5, gives the plain line.
        const auto reverb = Content::Load<AudioMixer>("audio/test/effects")->GetFloat("SFXReverbVolume");
        Note("cutscene " + name + (reverb == -80.0f ? " without reverb" : ""));
        last = name;
        return {};
    }
    std::string LastCutscenePlayedName() const override { return last; }
    void StopCutscenes() override { Note("cutscenes stopped"); }
};

struct FakeProgress final : Service, NullGameProgressService {
    void InitializeGame(CancellationToken) override { Note("progress initialised"); }
    void OnStartNewDay() override { Note("new day"); }
};

struct FakeItems final : Service, NullItemsFacade {
    void OnStartGame() override { Note("items placed"); }
};

struct FakeChase final : Service, NullPlayerChaseDetector {};
struct FakeZones final : Service, NullZonesDataProvider {};
struct FakeNoise final : Service, NullNoiseManager {
    void SetToSilence() override { Note("silence"); }
};
struct FakePreview final : Service, NullItemsInteractorPreview {};
struct FakeCanvas final : Service, NullCanvasRoot {};

struct FakeMovement final : NullPlayerMovement {
    bool canMove = false;
    bool CanMove() const override { return canMove; }
    void SetCanMove(bool value) override { canMove = value; }
};

struct FakeCameraMovement final : NullPlayerCameraMovement {};

struct FakeCamera final : NullPlayerCamera {
    Shared<FakeCameraMovement> movement = MakeShared<FakeCameraMovement>();
    Ref<IPlayerCameraMovement> CameraMovement() const override { return movement; }
};

/// The player is its own object, which the session switches on and off.
class FakePlayer final : public Component, public NullPlayer {
public:
    COMPONENT(FakePlayer, Component);
    Shared<FakeMovement> movement = MakeShared<FakeMovement>();
    Shared<FakeCamera> camera = MakeShared<FakeCamera>();
    // Separate from the flag in movement: SetCanMove on the player leaves the movement part as it
    // was, so a test can see which of the two the session switched.
    bool canMove = false;
    Ref<Transform> PlayerTransform() const override { return Owner(); }
    Ref<IPlayerMovement> PlayerMovement() const override { return movement; }
    Ref<IPlayerCamera> PlayerCamera() const override { return camera; }
    void SetCanMove(bool value) override { canMove = value; }
    void ForceDeath() override { OnDeadByAccident(); }
};

/// The controls of the main game's object; arming them can be held to look at the moment in between.
class FakeInputController final : public Component, public NullPlayerInputController {
public:
    COMPONENT(FakeInputController, Component);
    // Awaited only if holdArming is set before InitPlayerInput gets that far. The call then has
    // noted "input armed" but leaves inputOn false until the test completes this source. The
    // cancellation token is ignored, so cancelling does not release the hold.
    CompletionSource<> armed;
    bool holdArming = false;
    bool inputOn = false;
    Task<> InitPlayerInput(CancellationToken) override {
        Note("input armed");
        if (holdArming)
            co_await armed;
        inputOn = true;
    }
    Task<> SpawnPlayer(Ref<Transform> transform, bool, bool, CancellationToken) override {
        Note("spawned at " + transform->Name());
        return {};
    }
    Task<> StopPlayerInput(CancellationToken) override {
        inputOn = false;
        return {};
    }
};

class FakeAudioZones final : public Component, public NullAudioZonesController {
public:
    COMPONENT(FakeAudioZones, Component);
};

/// Each starting situation is a child of its object, shown in turn.
class FakeStartingPuzzles final : public Component, public NullFirstPuzzleManager {
public:
    COMPONENT(FakeStartingPuzzles, Component);
    int current = 0;
    // The index grows and wraps here: with 3 children, index 4 gives child 1. The object needs at
    // least one child, since a remainder by 0 is undefined.
    Ref<Transform> PlayerPuzzleTransform() const override { return Owner().Child(current % Owner().ChildCount()); }
    void ShowTutorialPuzzle() override { current = 0; }
    void ShowNextPuzzle() override { ++current; }
};

class FakeGhostMode final : public Component, public virtual IGhostMode {
public:
    COMPONENT(FakeGhostMode, Component);
    void Play(CancellationToken) override { Note("ghost breaks"); }
    void Stop() override { Note("ghost breaks stopped"); }
};

class FakeGameOverCutscenes final : public Component, public virtual ICutsceneFromPlayerSwaperProvider {
public:
    COMPONENT(FakeGameOverCutscenes, Component, SERVICE(cutscenes));
    Ref<ICutsceneManager> cutscenes;
    Task<> GetCutsceneForCurrentPlayer(float fadeOutTime, bool keep, bool show, CancellationToken token) override {
        // Goes through the injected manager, so with FakeCutscenes bound the end of a game appears
        // in the journal as a line beginning "cutscene GameOver1" and becomes the last one played.
        return cutscenes->PlayCutscene("GameOver1", fadeOutTime, keep, show, token);
    }
};

/// Reports its end after `seconds`, or never when that is negative.
class FakeSplash final : public Component, public virtual IVideoSplashScreen {
public:
    COMPONENT(FakeSplash, Component, FIELD(seconds));
    float seconds = 2;
    // Returns at once; Finish runs on detached and raises OnSplashFinished after the wait. A
    // negative time starts nothing, which lets a test see how the session copes with a splash that
    // never reports.
    void Play() override {
        if (seconds >= 0)
            Detach(Finish());
    }
    Task<> Finish() {
        co_await Wait::Seconds(seconds);
        OnSplashFinished();
    }
};

struct FakeBehaviour final : NullEnemyBehaviour {
    Game::IA::Enemy::Behaviour::State state{};
    Game::IA::Enemy::Behaviour::State MyState() const override { return state; }
};

/// A brain that starts at once and notes where.
class FakeBrain final : public Component, public NullAI {
public:
    COMPONENT(FakeBrain, Component);
    // Empty until the brain is started. Each start makes a new one, and StopAI leaves it in place,
    // so the last state can still be read after stopping.
    Shared<FakeBehaviour> behaviour;
    Ref<Game::IA::Enemy::Behaviour::IEnemyBehaviour> EnemyBehaviour() const override { return behaviour; }
    Task<> StartAI(CancellationToken) override {
        behaviour = MakeShared<FakeBehaviour>();
        Note("started " + Owner().Name());
        return {};
    }
    Task<> StartAI(Ref<Game::IA::Enemy::IEnemyStatePosition> at, CancellationToken) override {
        behaviour = MakeShared<FakeBehaviour>();
        // Copies the saved state into the new behaviour, so MyState agrees with the position
        // restored from. The plain start leaves the value-initialised state; the words "restored"
        // and "started" tell the two apart in the journal.
        behaviour->state = at->State();
        Note("restored " + Owner().Name() + " at " + at->BeginInTransform()->Name());
        return {};
    }
    void StopAI() override { Note("stopped " + Owner().Name()); }
};

class FakeKiller final : public Component, public NullEnemyPlayerKiller {
public:
    COMPONENT(FakeKiller, Component);
};

class FakeKillable final : public Component, public NullKillable {
public:
    COMPONENT(FakeKillable, Component);
    bool IsAlive() const override { return true; }
};

/// A door with its interactable on one object.
class FakeDoor final : public Component, public NullInteractable, public NullOpenClose {
public:
    COMPONENT(FakeDoor, Component, FIELD(enabledItem), FIELD(open), FIELD(autoClose));
    bool enabledItem = true;
    bool open = true;
    bool autoClose = true;
    bool Enabled() const override { return enabledItem; }
    bool IsOpen() const override { return open; }
    bool CloseAutomaticallyOnRespawn() const override { return autoClose; }
    Task<> SetClosed(bool, bool doAnimation) override {
        open = doAnimation;
        return {};
    }
};

/// Binds every stand-in, with the real restarter, scene loader and pause.
class SessionDoubles final : public Installer {
public:
    COMPONENT(SessionDoubles, Installer);

    void InstallBindings(Container& container) override {
        container.Bind<ITimeAdapter>().To<FakeTimeAdapter>();
        container.Bind<ICancellationTokenProvider>().To<FakeTokenProvider>();
        container.Bind<ISettings>().To<FakeSettings>();
        container.Bind<ICheckableEventsProvider>().To<FakeCheckableEvents>();
        container.Bind<ICheckableTypedEventsProvider<Ref<IAssetData>>>().To<FakeAssetEvents>();
        container.Bind<ISceneTransitionView>().To<FakeTransitionView>();
        container.Bind<IMainMenu>().To<FakeMainMenu>();
        container.Bind<IMusicController>().To<FakeMusic>();
        container.Bind<IAudioProvider>().To<FakeAudio>();
        // One binding covers both interfaces, so that code which subscribed through
        // IAdsIVCallbacks hears the events that DisplayAd raises.
        container.Bind<IAdsIVDisplayer, IAdsIVCallbacks>().To<FakeAds>();
        container.Bind<IAdsAOACallbacks>().To<FakeAppOpenAdverts>();
        container.Bind<ICampaignManager>().To<FakeCampaigns>();
        container.Bind<ILocalizationService>().To<FakeLocalization>();
        container.Bind<ICutsceneManager>().To<FakeCutscenes>();
        container.Bind<IGameProgressService>().To<FakeProgress>();
        container.Bind<IItemsFacade>().To<FakeItems>();
        container.Bind<IPlayerChaseDetector>().To<FakeChase>();
        container.Bind<IZonesDataProvider>().To<FakeZones>();
        container.Bind<INoiseManager>().To<FakeNoise>();
        container.Bind<IItemsInteractorPreview>().To<FakePreview>();
        container.Bind<ICanvasRoot>().To<FakeCanvas>();
        // The player is a component and needs an object to live on, hence ToNewComponent rather
        // than To.
        container.Bind<IPlayer>().ToNewComponent<FakePlayer>();
        container.Bind<IGameRestarter>().ToNewComponent<Game::GameRestarter>();
        container.Bind<ISceneLoaderService>().To<SceneManagement::SceneLoaderService>().Eager();
        container.Bind<IPauseController>().To<Game::PauseViewController>();
    }
};

} // namespace Testing
