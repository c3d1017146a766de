// The playtest bot: the real game on the shipped content, stepped, with a scratch data folder. It reads the world to
// decide what to do, and acts only as a player could: keys, the mouse and fingers. Its last line is a JSON summary,
// with the memory that the process holds after each game, so that growth from game to game shows. The helped plan wins
// with the hint book's help: it finds the store door and the yard gate by the book's radars alone, takes the store
// door's and the chain's skips and the loft keypad's power-up, and watches their rewarded adverts to the end.

#include "support/sandbox.h"

#include "ai/api/abilities.h"
#include "ai/api/brain.h"
#include "ai/api/enemy_behaviour.h"
#include "ai/api/enemy_interaction.h"
#include "ai/api/ride.h"
#include "ai/api/targets.h"
#include "app/api/localization.h"
#include "app/api/routes.h"
#include "app/api/session.h"
#include "chapters/hx5/board_cleaner.h"
#include "chapters/hx5/prototype_patrol.h"
#include "chapters/hx5/villain_rest.h"
#include "chapters/hx7/arcade.h"
#include "cutscenes/characters/behaviour.h"
#include "environment/api/teleport.h"
#include "hints/api/hints.h"
#include "hints/routes/route_widget.h"
#include "interaction/api/doors.h"
#include "interaction/api/interactable.h"
#include "interaction/api/interactable_component.h"
#include "interaction/api/items.h"
#include "interaction/api/selection.h"
#include "interaction/hiding/hiding.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/text.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"
#include "platform/render/shapes.h"
#include "platform/services/house_adverts.h"
#include "platform/storage/json.h"
#include "platform/storage/localization.h"
#include "player/api/controls.h"
#include "player/api/hands.h"
#include "player/api/input_views.h"
#include "player/api/player.h"
#include "player/input/movement_look_inputs.h"
#include "puzzles/api/items_facade.h"
#include "puzzles/board/board.h"
#include "state/api/checkable_events.h"
#include "state/api/settings.h"
#include "ui/api/device_keyboard.h"
#include "ui/api/overlays.h"
#include "ui/api/transition.h"
#include "ui/api/view.h"
#include "ui/widgets/settings_widget.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <malloc.h>
#include <optional>
#include <regex>
#include <span>
#include <string>
#include <unordered_map>

namespace Playtest {

using namespace Engine;
using Tolbarrows::Data::ICheckableEventsProvider;
using Tolbarrows::Game::IMainGame;
using Tolbarrows::Game::Input::IGameInputControllerManager;
using Tolbarrows::Game::Interaction::IInteractable;
using Tolbarrows::Game::Interaction::IOpenClose;
using Tolbarrows::Game::Interaction::ISelectable;
using Tolbarrows::Game::Items::Spawn::IItemsFacade;
using Tolbarrows::Game::Player::IPlayer;

enum class Plan { Win, Lose, Monkey, Helped, Guided, Keeper, Extras };
enum class Controls { Keyboard, Touch };

struct Options {
    Plan plan = Plan::Win;
    Controls controls = Controls::Keyboard;
    std::uint64_t seed = 1;
    float minutes = 30;
    /// Games that the lose plan loses before it ends.
    int games = 1;
    std::filesystem::path screenshots;
    /// Played in a window of the screen, in real time, to be watched; headless otherwise.
    bool window = false;
    /// Every frame drawn and shown in a real window at this quality, with the frame rate that it reaches printed as the
    /// run goes; the game still runs on the stepped clock, so it plays as it does unwatched.
    std::optional<QualityLevel> frameRate;
    /// The language of the game's texts, as a player who chose it in the settings before.
    std::string language;
    /// The route chosen on the play menu, as a player who has won the way out before and so may choose any; by
    /// default the plan's own: the Keeper's Night for the keeper plan, the way out for the others.
    std::optional<int> route;
    /// The monkey rides the lift down from the office at the start of each game, and again whenever a life or a ride
    /// brings it back up, and plays in the Filter House.
    bool filterHouse = false;
};

constexpr float frameSeconds = 1.0f / 60;
/// The player walks the mesh; the ladders and chutes on it are the Warden's.
constexpr AreaMask walkedAreas = Areas::all & ~((1 << Areas::ladder) | (1 << Areas::teleport));
constexpr float softLockSeconds = 60;

[[noreturn]] void Usage(const std::string& fault) {
    std::cerr
        << "playtest: " << fault << "\n"
        << "usage: playtest --plan win|lose|monkey|helped|guided|keeper|extras --controls keyboard|touch --seed N "
           "[--minutes M] "
           "[--games N] [--screenshots DIR] [--window yes] [--frame-rate low|medium|high] [--language NAME] "
           "[--route 0|1] [--filter-house yes]\n";
    std::exit(2);
}

Options Parse(int argc, char** argv) {
    Options options;
    for (int index = 1; index < argc; ++index) {
        const std::string flag = argv[index];
        if (index + 1 >= argc)
            Usage(flag + " needs a value");
        const std::string value = argv[++index];
        if (flag == "--plan") {
            if (value == "win")
                options.plan = Plan::Win;
            else if (value == "lose")
                options.plan = Plan::Lose;
            else if (value == "monkey")
                options.plan = Plan::Monkey;
            else if (value == "helped")
                options.plan = Plan::Helped;
            else if (value == "guided")
                options.plan = Plan::Guided;
            else if (value == "keeper")
                options.plan = Plan::Keeper;
            else if (value == "extras")
                options.plan = Plan::Extras;
            else
                Usage("no plan " + value);
        } else if (flag == "--controls") {
            if (value == "keyboard")
                options.controls = Controls::Keyboard;
            else if (value == "touch")
                options.controls = Controls::Touch;
            else
                Usage("no controls " + value);
        } else if (flag == "--seed") {
            const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), options.seed);
            if (fault != std::errc{} || end != value.data() + value.size())
                Usage("the seed is a whole number");
        } else if (flag == "--minutes") {
            try {
                options.minutes = std::stof(value);
            } catch (const std::exception&) {
                Usage("the minutes are a number");
            }
            if (!(options.minutes > 0))
                Usage("the minutes are more than 0");
        } else if (flag == "--games") {
            const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), options.games);
            if (fault != std::errc{} || end != value.data() + value.size() || options.games < 1)
                Usage("the games are a whole number of 1 or more");
        } else if (flag == "--screenshots") {
            options.screenshots = value;
        } else if (flag == "--window") {
            options.window = value == "yes";
        } else if (flag == "--filter-house") {
            options.filterHouse = value == "yes";
        } else if (flag == "--route") {
            if (value == "0" || value == "1")
                options.route = value[0] - '0';
            else
                Usage("the route is 0 or 1");
        } else if (flag == "--language") {
            options.language = value;
        } else if (flag == "--frame-rate") {
            if (value == "low")
                options.frameRate = QualityLevel::Low;
            else if (value == "medium")
                options.frameRate = QualityLevel::Medium;
            else if (value == "high")
                options.frameRate = QualityLevel::High;
            else
                Usage("no quality " + value);
        } else {
            Usage("unknown flag " + flag);
        }
    }
    if (options.window && options.frameRate)
        Usage("--frame-rate measures the stepped game; it takes no --window");
    if (options.filterHouse && options.plan != Plan::Monkey)
        Usage("--filter-house is the monkey's; the extras plan goes down by itself");
    return options;
}

/// The process's resident memory now, or its peak: "VmRSS" or "VmHWM".
double RssMegabytes(std::string_view which) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(which) && line.size() > which.size() && line[which.size()] == ':')
            return std::stod(line.substr(which.size() + 1)) / 1024;
    return 0;
}

/// The time of every frame, kept as counts in buckets of a microsecond so that a run of hours holds no more than a
/// short one: the run's own record must not show as the game's growth from game to game.
class FrameTimes {
public:
    void Add(float milliseconds) {
        const auto bucket = static_cast<std::size_t>(std::max(0.0f, milliseconds) * bucketsPerMillisecond);
        if (bucket < counts.size())
            ++counts[bucket];
        else
            slow.push_back(milliseconds);
        ++total;
    }
    std::int64_t Count() const { return total; }
    /// The time that 99 of every 100 frames took at most, to a microsecond.
    float Percentile99() const {
        if (total == 0)
            return 0;
        const std::int64_t rank = std::min(total - 1, total * 99 / 100);
        std::int64_t seen = 0;
        for (std::size_t bucket = 0; bucket < counts.size(); ++bucket)
            if ((seen += counts[bucket]) > rank)
                return static_cast<float>(bucket + 1) / bucketsPerMillisecond;
        std::vector<float> sorted = slow;
        std::sort(sorted.begin(), sorted.end());
        return sorted[static_cast<std::size_t>(rank - seen)];
    }

private:
    static constexpr float bucketsPerMillisecond = 1000;
    /// Up to 50 ms; slower frames are rare and kept as they are.
    std::vector<std::uint32_t> counts = std::vector<std::uint32_t>(50'000);
    std::vector<float> slow;
    std::int64_t total = 0;
};

/// The frame rate in the window over each second of real time, printed as it goes, and the slowest second in a level.
class WindowRate {
public:
    /// `cameras`: how many cameras drew the frame.
    void Frame(double milliseconds, bool inLevel, float gameSeconds, int cameras) {
        times.push_back(milliseconds);
        spent += milliseconds;
        mostCameras = std::max(mostCameras, cameras);
        level = level && inLevel;
        if (spent < 1000)
            return;
        std::sort(times.begin(), times.end());
        const double rate = static_cast<double>(times.size()) * 1000 / spent;
        const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
        std::fprintf(stderr, "window at %.0f s%s: %.1f frames a second, 99th percentile %.2f ms, up to %d cameras\n",
                     gameSeconds, level ? " in the level" : "", rate, p99, mostCameras);
        if (level) {
            slowest = std::min(slowest, rate);
            levelFrames += static_cast<double>(times.size());
            levelMilliseconds += spent;
        }
        times.clear();
        spent = 0;
        level = true;
        mostCameras = 0;
    }
    /// The slowest second's rate and the rate over all the seconds in a level; 0 where none was.
    double Slowest() const { return levelFrames > 0 ? slowest : 0; }
    double Mean() const { return levelMilliseconds > 0 ? levelFrames * 1000 / levelMilliseconds : 0; }

private:
    std::vector<double> times;
    double spent = 0;
    bool level = true;
    int mostCameras = 0;
    double slowest = std::numeric_limits<double>::max();
    double levelFrames = 0;
    double levelMilliseconds = 0;
};

/// The bytes that the program's allocations hold now, without what the allocator keeps free: what grows when the
/// resident memory does shows whether the game keeps more or the allocator only spreads out.
double HeapMegabytes() {
    return static_cast<double>(mallinfo2().uordblks) / (1024 * 1024);
}

/// What the bot sees of the game at one moment.
struct Sight {
    Ref<IPlayer> player;
    bool controlsShown = false;
    /// The game held still: by the pause menu, the hints book, a transition or the like. The controls may still be
    /// drawn beneath what holds it.
    bool paused = false;
    bool inLevel = false;
    List<Ref<Button>> buttons;
    /// The on-screen keyboard, while it is open for typing.
    Ref<::Tolbarrows::Views::IDeviceKeyboard> keyboard;
    /// The view through a spyglass, while the player looks through one.
    bool closeUp = false;

    Ref<Button> ButtonNamed(std::string_view name) const {
        for (const Ref<Button>& button : buttons)
            if (button->Owner().Name() == name)
                return button;
        return nullptr;
    }
    bool AnyWayOn() const { return controlsShown || !buttons.empty(); }
};

class Bot {
public:
    explicit Bot(Options options)
        : options(std::move(options)), random(this->options.seed * 7919 + 17),
          sandbox(RuntimeOptions{.seed = this->options.seed,
                                 .headless = true,
                                 // Nothing listens to the bot's game, as nothing listens to the headless program's.
                                 .innerSoundDevice = false,
                                 .touch = this->options.controls == Controls::Touch},
                  this->options.window) {}

    int Run() {
        const auto wallStart = std::chrono::steady_clock::now();
        sandbox.KeepErrorsOnly();
        sandbox.UseApplication();
        if (!options.language.empty() && !ContainsLanguage(options.language)) {
            std::cerr << "playtest: the game has no language " << options.language << "\n";
            return 2;
        }
        sandbox.LoadScene("GameLauncherScene");
        ListenToTheGame();
        const int limit = static_cast<int>(options.minutes * 60 / frameSeconds);
        // A monkey that played to the end without a fault has done what it was asked.
        std::string outcome = options.plan == Plan::Monkey ? "monkey" : "timeout";
        while (frames < limit) {
            if (const auto ended = Step()) {
                outcome = *ended;
                break;
            }
        }
        const std::vector<std::string> errors = sandbox.TakeErrors();
        for (const std::string& error : errors)
            std::cerr << "error: " << error << "\n";
        std::cerr << "games " << gamesStarted << ", deaths " << deaths << ", completed " << completions << ", pauses "
                  << pauses << ", programs quit " << programsQuit << "\n";
        // A monkey that never reached a game has not played.
        const bool played = options.plan != Plan::Monkey || gamesStarted > 0;
        // The start-up alone sends to both analytics services, so every run leaves both files.
        const bool analyticsWritten = LineCount("analytics.jsonl") > 0 && LineCount("attribution.jsonl") > 0;
        if (!analyticsWritten)
            std::cerr << "error: the analytics files are missing from the data folder\n";
        const bool extrasMet = options.plan != Plan::Extras || extrasSeen.All();
        if (!extrasMet)
            std::cerr << "error: the Filter House's steps were not all seen\n";
        const bool met = outcome == Wanted() && played && errors.empty() && analyticsWritten && extrasMet;
        Summary(outcome, errors.size(), std::chrono::steady_clock::now() - wallStart);
        sandbox.Shutdown();
        return met ? 0 : 1;
    }

private:
    Options options;
    RandomStream random;
    Testing::Sandbox sandbox;
    int frames = 0;
    FrameTimes frameTimes;
    /// The frames of play alone, in a level: the menus' and the start-up advert's frames are the same in every game,
    /// so that in a short game they would set the figure of all frames.
    FrameTimes levelFrameTimes;
    WindowRate windowRate;
    mutable std::unordered_map<std::string, Ref<SceneObject>> objectsByPath;
    double levelLoadMs = 0;
    float stuckSeconds = 0;
    float controlsLostSeconds = 0;
    int gamesStarted = 0;
    std::vector<double> rssAfterGames;
    std::vector<double> heapAfterGames;
    int programsQuit = 0;
    int pauses = 0;
    int deaths = 0;
    bool wasInLevel = false;
    bool wasAlive = false;
    std::chrono::steady_clock::time_point levelAsked;
    bool waitingForLevel = false;
    float nextActionAt = 0;
    float nextScreenshotAt = 30;
    int screenshotsTaken = 0;
    /// The owner of the bot's subscriptions to the game's own events.
    struct Listener : Object {};
    Listener listener;
    int completions = 0;
    /// Wins of the Keeper's Night, route 1.
    int keepersNightWins = 0;
    /// What became of the on-screen keyboard's openings and of the looks through the spyglass, whatever led there.
    Ref<::Tolbarrows::Views::IDeviceKeyboard> openKeyboard;
    int keyboardsOpened = 0;
    int keyboardsDone = 0;
    int keyboardsCancelled = 0;
    int keyboardsLostFocus = 0;
    int charactersTyped = 0;
    bool wasCloseUp = false;
    int closeUpsEntered = 0;
    int closeUpsLeft = 0;

    static bool ContainsLanguage(const std::string& language) {
        const List<std::string> languages = Localization::Languages();
        return std::find(languages.begin(), languages.end(), language) != languages.end();
    }
    /// The language as the languages screen sets it, so that the settings keep it; once the game's services are up.
    void ChooseTheLanguage() {
        const Ref<Container> context = sandbox.Context();
        if (options.language.empty() || !context)
            return;
        const auto localization = context->TryResolve<Tolbarrows::Utils::ILocalizationService>();
        const auto settings = context->TryResolve<Tolbarrows::Data::ISettings>();
        if (!localization || !settings)
            return;
        const int language = localization->GetLanguageID(options.language);
        localization->SetLanguage(language);
        settings->UpdateSettings(language, "Language");
    }

    /// A route asked for, and the keeper plan's Keeper's Night, is open to the run's player, as to one who has won the
    /// way out on Easy before; once the game's services are up.
    bool routesOpened = false;
    void OpenTheRoutes() {
        const Ref<Container> context = sandbox.Context();
        const auto routes = context ? context->TryResolve<Tolbarrows::Game::IRouteManager>() : nullptr;
        if (!routes)
            return;
        if (routes->GetMaxDifficulty(0) < static_cast<int>(Tolbarrows::Data::DifficultyMode::Easy))
            routes->SetMaxDifficultyAchieved(0, static_cast<int>(Tolbarrows::Data::DifficultyMode::Easy));
        routesOpened = true;
    }

    /// Hears the game say that it was completed, as the game-complete screen does.
    void ListenToTheGame() {
        if (const Ref<IMainGame> game = Scenes::Find<IMainGame>())
            game->OnMainGameCompleted.Subscribe(&listener, [this] {
                ++completions;
                if (OnTheKeepersNight())
                    ++keepersNightWins;
                // Won on the pony's back, through the rotten rail: the level ends with the ride.
                if (Riding())
                    ++play.ridesWon;
            });
    }

    std::string Wanted() const {
        switch (options.plan) {
        case Plan::Win:
            return "win";
        case Plan::Lose:
            return "lose";
        case Plan::Monkey:
            return "monkey";
        case Plan::Helped:
        case Plan::Guided:
        case Plan::Keeper:
        case Plan::Extras:
            return "win";
        }
        return {};
    }

    float GameSeconds() const { return frames * frameSeconds; }

    /// Runs one frame of the game and times it: every frame counts towards the frame times, whatever asked for it.
    void RunFrame() {
        const auto start = std::chrono::steady_clock::now();
        sandbox.RunFrames();
        if (options.frameRate) {
            // The settings apply the player's level as they load; the run's own level is the one watched.
            if (Render::Quality() != *options.frameRate)
                Render::SetQuality(*options.frameRate);
            Render::ShowFrame();
        }
        const float ms = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
        frameTimes.Add(ms);
        if (wasInLevel)
            levelFrameTimes.Add(ms);
        if (porterAwakeFrame)
            porterAwakeFrames.Add(ms);
        if (arcadeRunFrame)
            arcadeRunFrames.Add(ms);
        if (options.frameRate)
            windowRate.Frame(ms, wasInLevel, GameSeconds(), Render::Stats().cameras);
    }

    /// One frame: look, perhaps act, then let the game run it. Answers the outcome once the run is over.
    std::optional<std::string> Step() {
        // The game's services come up over the launcher's first frames, and its settings apply theirs as they load.
        if (!options.language.empty() && Localization::Language() != options.language)
            ChooseTheLanguage();
        if ((options.route || options.plan == Plan::Keeper) && !routesOpened)
            OpenTheRoutes();
        const Sight sight = Look();
        if (const auto ended = Judge(sight))
            return ended;
        if (GameSeconds() >= nextActionAt)
            Act(sight);
        if (shotAt >= 0 && GameSeconds() >= shotAt) {
            shotAt = -1;
            Screenshot(shotName);
        }
        if (GameSeconds() >= nextScreenshotAt) {
            nextScreenshotAt += 30;
            Screenshot("at-" + std::to_string(static_cast<int>(GameSeconds())) + "s");
        }
        RunFrame();
        ++frames;
        if (Runtime::QuitRequested()) {
            if (options.plan != Plan::Monkey)
                return "quit";
            // As a player would: the program closed, so it is started again on the same data folder.
            ++programsQuit;
            sandbox.Restart();
            sandbox.KeepErrorsOnly();
            sandbox.UseApplication();
            sandbox.LoadScene("GameLauncherScene");
            ListenToTheGame();
            wasInLevel = wasAlive = false;
            stuckSeconds = controlsLostSeconds = 0;
            choseDifficulty = false;
        }
        return std::nullopt;
    }

    Sight Look() {
        Sight sight;
        const Ref<Container> context = sandbox.Context();
        sight.player = context ? context->TryResolve<IPlayer>() : nullptr;
        for (const Ref<Scene>& scene : Scenes::Loaded())
            if (scene->Name() != "GameLauncherScene" && scene->Name() != "MainMenu")
                sight.inLevel = true;
        if (context)
            if (const Ref<IGameInputControllerManager> manager = context->TryResolve<IGameInputControllerManager>())
                if (const auto controller = manager->GameInputController())
                    if (const Ref<::Tolbarrows::Views::View> view =
                            controller->ControllerView().As<::Tolbarrows::Views::View>())
                        sight.controlsShown = view->Visible() && view->Owner().ActiveInHierarchy();
        if (context)
            if (const auto pause = context->TryResolve<Tolbarrows::Game::IPauseController>())
                sight.paused = pause->IsPaused();
        for (const Ref<::Tolbarrows::Views::IDeviceKeyboard>& keyboard :
             Scenes::FindAll<::Tolbarrows::Views::IDeviceKeyboard>())
            if (keyboard->Status() == ::Tolbarrows::Views::KeyboardStatus::Visible)
                sight.keyboard = keyboard;
        for (const Ref<Tolbarrows::Game::Input::ITelescopeInputView>& glass :
             Scenes::FindAll<Tolbarrows::Game::Input::ITelescopeInputView>())
            if (const Ref<::Tolbarrows::Views::View> view = glass.As<::Tolbarrows::Views::View>())
                sight.closeUp = sight.closeUp || (view->Visible() && view->Owner().ActiveInHierarchy());
        for (const Ref<Button>& button : Scenes::FindAll<Button>()) {
            if (!button->Owner().ActiveInHierarchy() || !button->IsInteractable())
                continue;
            const Ref<RectTransform> rect = button->Owner().Find<RectTransform>();
            if (!rect)
                continue;
            const Ref<SceneObject> hit = Canvases::HitTest(Centre(rect));
            if (hit && (hit.Get() == &button->Owner() || hit->IsChildOf(button->Owner())))
                sight.buttons.Add(button);
        }
        return sight;
    }

    static Vector2 Centre(const Ref<RectTransform>& rect) {
        const auto corners = rect->WorldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }

    /// Counts lives, measures the level's load and watches for a game that no longer lets the player on.
    std::optional<std::string> Judge(const Sight& sight) {
        if (sight.inLevel && !wasInLevel) {
            ++gamesStarted;
            if (waitingForLevel)
                levelLoadMs = std::max(
                    levelLoadMs,
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - levelAsked).count());
            waitingForLevel = false;
            Screenshot("level");
        }
        const bool alive = sight.player && sight.player->Alive();
        if (wasAlive && !alive && sight.inLevel) {
            ++deaths;
            Debug("a life lost" + (stage ? std::string(" on the way to ") + stage : std::string()));
            // A life begins elsewhere: what the radars led to is to be found again from there.
            ForgetTheFinds();
        }
        if (wasInLevel && !sight.inLevel) {
            Screenshot("after-game");
            rssAfterGames.push_back(RssMegabytes("VmRSS"));
            heapAfterGames.push_back(HeapMegabytes());
            if (options.plan == Plan::Lose && deaths > 0 && std::ssize(rssAfterGames) >= options.games)
                return "lose";
        }
        // Won once the game said so and its menu is back.
        if (Wins() && (options.plan == Plan::Keeper ? keepersNightWins : completions) > 0 && !sight.inLevel &&
            sight.ButtonNamed("Play"))
            return "win";
        wasInLevel = sight.inLevel;
        wasAlive = alive;
        Overlays(sight);

        stuckSeconds = sight.AnyWayOn() ? 0 : stuckSeconds + frameSeconds;
        // A pause or a cutscene shows its buttons: a way on that the player takes, not controls that were lost.
        const bool ownsControls = !alive || sight.controlsShown || !sight.inLevel || !sight.buttons.empty();
        controlsLostSeconds = ownsControls ? 0 : controlsLostSeconds + frameSeconds;
        if (stuckSeconds > softLockSeconds || controlsLostSeconds > softLockSeconds) {
            std::cerr << "soft-lock at " << GameSeconds() << " s: "
                      << (stuckSeconds > softLockSeconds ? "a screen with no way on"
                                                         : "a living player without controls")
                      << "\n";
            Screenshot("soft-lock");
            return "soft-lock";
        }
        return std::nullopt;
    }

    /// Counts the keyboard's openings and how each ended, and the looks through the spyglass.
    void Overlays(const Sight& sight) {
        using ::Tolbarrows::Views::KeyboardStatus;
        if (sight.keyboard && sight.keyboard != openKeyboard) {
            ++keyboardsOpened;
            keysToType = random.Range(1, 10);
            Debug("the keyboard is open");
        }
        if (openKeyboard && sight.keyboard != openKeyboard) {
            const KeyboardStatus status = openKeyboard->Status();
            Debug("the keyboard closed: " + ToString(status) + " \"" + openKeyboard->Text() + "\"");
            if (status == KeyboardStatus::Done)
                ++keyboardsDone;
            else if (status == KeyboardStatus::LostFocus)
                ++keyboardsLostFocus;
            else
                ++keyboardsCancelled;
        }
        openKeyboard = sight.keyboard;
        if (sight.closeUp != wasCloseUp) {
            ++(sight.closeUp ? closeUpsEntered : closeUpsLeft);
            Debug(sight.closeUp ? "through the spyglass" : "away from the spyglass");
        }
        wasCloseUp = sight.closeUp;
        Machinery(sight);
        CountThePlay(sight);
    }

    void Act(const Sight& sight) {
        // The keyboard pauses the game and hides the controls: it is typed on, as a player signs.
        if (options.plan == Plan::Monkey && sight.inLevel && sight.keyboard) {
            Sign(sight);
            return;
        }
        // The monkey walks only while the game goes on: a screen over a paused game, such as the hints book that its H
        // opens, is dealt with first, as a player closes a book before walking on.
        if ((options.plan == Plan::Extras || options.filterHouse) && LiftMapUp()) {
            LetGo();
            ChooseAStop(sight);
            return;
        }
        // Knocked down by the pony or pinned by Bess, the player breaks free with the button, tapped again and again.
        if (const Ref<Button> free =
                options.plan == Plan::Keeper && OnTheKeepersNight() ? sight.ButtonNamed("Free") : nullptr) {
            LetGo();
            LetTheReinsGo();
            Debug("breaks free");
            Tap(Centre(free->Owner().Require<RectTransform>()));
            Wait(0.1f);
            return;
        }
        if (!sight.inLevel || !sight.controlsShown ||
            ((options.plan == Plan::Monkey || options.plan == Plan::Helped || options.plan == Plan::Guided) &&
             sight.paused)) {
            LetGo();
            Menus(sight);
            return;
        }
        // The keyboard set is current at the start; a player with a touch screen switches as anyone can, with F1.
        if (options.controls == Controls::Touch && !Touches()) {
            Key(Key::F1);
            Wait(0.5f);
            return;
        }
        // A hiding place walked into on the way shuts behind the player and holds it still: out again through its
        // door, which the view from inside is on, as the line there says.
        if (options.plan != Plan::Monkey && sight.player && !sight.player->CanMove() && HiddenInAPlace()) {
            LetGo();
            if (GameSeconds() - leftHidingAt > 1.5f) {
                leftHidingAt = GameSeconds();
                Debug("out of the hiding place");
                UseButton(sight);
            }
            return;
        }
        switch (options.plan) {
        case Plan::Lose:
            SeekTheEnemy(sight);
            break;
        case Plan::Monkey:
            Monkey(sight);
            break;
        case Plan::Win:
        case Plan::Helped:
        case Plan::Guided:
        case Plan::Keeper:
        case Plan::Extras:
            FindTheWayOut(sight);
            break;
        }
    }

    static bool HiddenInAPlace() {
        for (const Ref<Tolbarrows::Game::Interaction::HideOnEnterPlace>& place :
             Scenes::FindAll<Tolbarrows::Game::Interaction::HideOnEnterPlace>())
            if (place->Hidden())
                return true;
        return false;
    }
    float leftHidingAt = -10;

    /// Through the screens towards a game: the age, the start, a difficulty that suits the plan, and on.
    void Menus(const Sight& sight) {
        if (options.plan == Plan::Helped && RunTheBookErrand(sight))
            return;
        if (options.plan == Plan::Guided && WatchTheAdvert())
            return;
        if (options.plan == Plan::Monkey && random.Range(0, 5) == 0 && !sight.buttons.empty()) {
            Press(sight.buttons[random.Range(0, sight.buttons.Count())]);
            return;
        }
        // A book or a list over the game is looked at a little, then closed.
        if (const Ref<Button> close = options.plan == Plan::Monkey ? sight.ButtonNamed("Close") : nullptr;
            close && random.Range(0, 3) == 0) {
            Press(close);
            return;
        }
        if (const Ref<Slider> age = AgeSlider(); age && age->Value() < 10) {
            Tap(Centre(age->Owner().Require<RectTransform>()));
            return;
        }
        const char* difficulty = Wins() ? "Easy" : "Medium";
        if (const Ref<Button> choice = sight.ButtonNamed(difficulty); choice && !choseDifficulty) {
            choseDifficulty = true;
            Press(choice);
            return;
        }
        // After a start, the choice of route: the one asked for, which a win of the way out before has opened; else
        // the keeper plan plays the Keeper's Night, as a player who has won the way out before, and every other plan
        // the way out.
        if (options.route)
            if (const Ref<Button> asked = sight.ButtonNamed("Route" + std::to_string(*options.route))) {
                Press(asked);
                return;
            }
        if (const Ref<Button> night = options.plan == Plan::Keeper ? sight.ButtonNamed("Route1") : nullptr) {
            Press(night);
            return;
        }
        if (const Ref<Button> route = sight.ButtonNamed("Route0")) {
            Press(route);
            return;
        }
        // After the end of a won game, the credits lead back to the menu.
        if (const Ref<Button> back = completions > 0 ? sight.ButtonNamed("Back") : nullptr) {
            Press(back);
            return;
        }
        if (options.plan == Plan::Win && DailyRewards(sight))
            return;
        // A fresh install ticks the tutorial: the plans that go for the way out play as one who knows the game.
        if (const Ref<Toggle> tutorial = TutorialToggle();
            tutorial && tutorial->IsOn() && options.plan != Plan::Monkey) {
            Tap(Centre(tutorial->Owner().Require<RectTransform>()));
            Wait(0.6f);
            return;
        }
        for (const char* name : {"Accept", "Play", "Start", "Continue", "Skip"})
            if (const Ref<Button> button = sight.ButtonNamed(name)) {
                if (std::string_view(name) == "Start") {
                    levelAsked = std::chrono::steady_clock::now();
                    waitingForLevel = true;
                    choseDifficulty = false;
                }
                Press(button);
                return;
            }
        // A screen with none of the ways on that the bot knows, such as the settings: any of its buttons, at times.
        if (!sight.buttons.empty() && random.Range(0, 4) == 0) {
            Press(sight.buttons[random.Range(0, sight.buttons.Count())]);
            return;
        }
        Wait(0.5f);
    }
    bool choseDifficulty = false;

    /// Once, from the first menu, as a player who sees the coin: the daily rewards are opened, the day is claimed, the
    /// panel's counter must rise by the first day's 10, and the panel is closed. A counter that does not rise is an
    /// error of the run.
    bool DailyRewards(const Sight& sight) {
        if (dailyRewards.closed)
            return false;
        if (const Ref<Button> claim = sight.ButtonNamed("Claim"); claim && !dailyRewards.claimed) {
            dailyRewards.before = CoinsShown(claim);
            dailyRewards.claimed = true;
            Debug("claims the daily reward with " + std::to_string(dailyRewards.before) + " coins");
            Press(claim);
            return true;
        }
        if (dailyRewards.claimed)
            if (const Ref<Button> close = sight.ButtonNamed("Close")) {
                dailyRewards.after = CoinsShown(close);
                if (dailyRewards.after != dailyRewards.before + 10)
                    Log::Error(Format("The daily reward's counter went from {0} to {1}, not up by 10",
                                      dailyRewards.before, dailyRewards.after));
                dailyRewards.closed = true;
                Press(close);
                return true;
            }
        if (const Ref<Button> open = sight.ButtonNamed("DailyRewards"); open && !dailyRewards.opened) {
            dailyRewards.opened = true;
            Press(open);
            return true;
        }
        return false;
    }
    /// The coins on the counter of the panel that holds the button.
    static int CoinsShown(const Ref<Button>& button) {
        for (Ref<SceneObject> at = button->Owner().Parent(); at; at = at->Parent())
            if (const Ref<SceneObject> amount = at->FindChild("Coins/Amount"))
                return std::atoi(amount->Require<Text>()->GetText().c_str());
        return -1;
    }
    struct {
        bool opened = false;
        bool claimed = false;
        bool closed = false;
        int before = -1;
        int after = -1;
    } dailyRewards;

    bool Wins() const {
        return options.plan == Plan::Win || options.plan == Plan::Helped || options.plan == Plan::Guided ||
               options.plan == Plan::Keeper || options.plan == Plan::Extras;
    }

    static Ref<Toggle> TutorialToggle() {
        for (const Ref<Toggle>& toggle : Scenes::FindAll<Toggle>())
            if (toggle->Owner().Name() == "Tutorial" && toggle->Owner().ActiveInHierarchy() && toggle->IsInteractable())
                return toggle;
        return nullptr;
    }

    Ref<Slider> AgeSlider() const {
        for (const Ref<Slider>& slider : Scenes::FindAll<Slider>())
            if (slider->Owner().ActiveInHierarchy() && slider->IsInteractable() && slider->Owner().Parent() &&
                slider->Owner().Parent()->Parent() && slider->Owner().Parent()->Parent()->Name() == "AgeQuestion")
                return slider;
        return nullptr;
    }

    /// Walks at the nearest enemy and lets it catch the player.
    void SeekTheEnemy(const Sight& sight) {
        const Ref<SceneObject> enemy = NearestEnemy(sight);
        if (std::getenv("PLAYTEST_DEBUG") && enemy)
            std::cerr << GameSeconds() << " player " << ToString(sight.player->PlayerTransform()->Position()) << " fwd "
                      << ToString(sight.player->PlayerTransform()->Forward()) << " enemy "
                      << ToString(enemy->Position()) << " sees "
                      << (enemy->Find<::Tolbarrows::Game::IA::Enemy::IEnemySeeTarget>() &&
                          enemy->Find<::Tolbarrows::Game::IA::Enemy::IEnemySeeTarget>()->SeeTarget())
                      << " target "
                      << (enemy->Find<::Tolbarrows::Game::IA::Enemy::IEnemySeeTarget>() &&
                                  enemy->Find<::Tolbarrows::Game::IA::Enemy::IEnemySeeTarget>()->CurrentTarget()
                              ? 1
                              : 0)
                      << " visible "
                      << (sight.player->TargetBehaviour() ? sight.player->TargetBehaviour()->IsVisible() : -1)
                      << " masked "
                      << (sight.player->TargetBehaviour() ? sight.player->TargetBehaviour()->MaskedToEnemiesWithLevel()
                                                          : -1)
                      << " stunnable " << sight.player->CanBeStunned() << " hit " << [&]() -> std::string {
                const Ref<::Tolbarrows::Game::IA::Enemy::ITarget> target = sight.player->TargetBehaviour();
                const Ref<SceneObject> eyes = enemy->FindDescendant("Eyes");
                if (!target || !eyes || !target->CheckPosition())
                    return "?";
                const Vector3 aim = target->CheckPosition()->Position();
                const auto hit = Physics::Raycast(Ray{eyes->Position(), Maths::Normalized(aim - eyes->Position())}, 15,
                                                  LayerMask::All(), QueryTriggers::Ignore);
                return (hit ? hit->collider->Owner().Path() : std::string("none")) + " col " +
                       (target->Collider() ? target->Collider()->Owner().Path() : std::string("null")) + " aim " +
                       ToString(aim) + " ang " + std::to_string(Maths::Angle(aim - eyes->Position(), eyes->Forward()));
            }() << " state "
                << (enemy->Find<::Tolbarrows::Game::IA::Enemy::IAI>() &&
                            enemy->Find<::Tolbarrows::Game::IA::Enemy::IAI>()->EnemyBehaviour()
                        ? static_cast<int>(
                              enemy->Find<::Tolbarrows::Game::IA::Enemy::IAI>()->EnemyBehaviour()->MyState())
                        : -1)
                << "\n";
        if (!enemy) {
            Explore(sight);
            return;
        }
        WalkTowards(sight, enemy->Position());
    }

    /// The volumes tagged "Crouch", active or not, in the order of the tree. They are placed with a level, so they are
    /// gathered again only when the roots of the loaded scenes change: a walk over every object in every frame cost
    /// more than anything else the bot does.
    static const std::vector<Ref<SceneObject>>& LowPassages() {
        // Held as handles, so that a root destroyed reads as empty rather than as another object at its address.
        static std::vector<Ref<SceneObject>> roots;
        static std::vector<Ref<SceneObject>> passages;
        const List<Ref<SceneObject>> now = Scenes::AllRoots();
        if (std::equal(now.begin(), now.end(), roots.begin(), roots.end(),
                       [](const Ref<SceneObject>& a, const Ref<SceneObject>& b) { return b && a.Get() == b.Get(); }))
            return passages;
        roots.assign(now.begin(), now.end());
        passages.clear();
        const auto visit = [&](auto& self, SceneObject& object) -> void {
            if (object.Tag() == "Crouch")
                passages.emplace_back(object);
            for (const Shared<SceneObject>& child : object.ChildrenUnchecked())
                self(self, *child);
        };
        for (const Ref<SceneObject>& root : Scenes::AllRoots())
            visit(visit, *root);
        return passages;
    }

    /// Within a step of a passage too low to stand in: the volumes tagged "Crouch" that lie under one.
    static bool NearLowPassage(const Sight& sight) {
        return NearLowPassage(sight.player->PlayerTransform()->Position());
    }
    static bool NearLowPassage(Vector3 at) {
        for (const Ref<SceneObject>& passage : LowPassages())
            if (const Ref<Collider> volume = passage ? passage->Find<Collider>() : nullptr;
                volume && passage->ActiveInHierarchy()) {
                Bounds reach = volume->WorldBounds();
                reach.min -= Vector3(0.7f, 0.5f, 0.7f);
                reach.max += Vector3(0.7f, 0.5f, 0.7f);
                if (reach.Contains(at))
                    return true;
            }
        return false;
    }

    /// Crouches when a low passage is a step away, as a player who sees the main would. Answers whether it did.
    bool StoopUnderLowPassage(const Sight& sight) {
        if (!sight.player->IsStanding() || !NearLowPassage(sight))
            return false;
        Debug("under the low main");
        LetGo();
        PressControl(sight, Key::C, "Crouch");
        Wait(0.5f);
        return true;
    }

    /// Along the navigation mesh, as a player who knows the house would: towards the next corner of the way, stooping
    /// under a low main. The ladders and chutes of the enemies' mesh are not a walker's way.
    void WalkTowards(const Sight& sight, Vector3 goal) {
        if (StoopUnderLowPassage(sight))
            return;
        const Vector3 from = sight.player->PlayerTransform()->Position();
        NavMeshPath path;
        Vector3 next = goal;
        if (NavMesh::CalculatePath(from, goal, walkedAreas, path) && path.Corners().Count() > 1) {
            next = path.Corners()[1];
            if (glm::distance(Maths::Flattened(next), Maths::Flattened(from)) < 0.4f && path.Corners().Count() > 2)
                next = path.Corners()[2];
        }
        TurnTowards(sight, next);
        Walk(0.4f);
    }

    /// Wanders: walks, turns at random, and looks about.
    void Explore(const Sight&) {
        Turn(random.Range(-120.0f, 120.0f));
        Walk(random.Range(0.5f, 2.0f));
    }

    /// Play mixed with random input: keys, taps, pauses, deaths by the enemy, and leaving through the pause menu. Now
    /// and then an errand, as a curious player goes out of their way: to sign the visitors' book, to look out through
    /// the spyglass, to get the pumps going and the engine with them, or to go down into the culvert; on the Keeper's
    /// Night, as often as not, to the pony, to be charged, mount it and ride. Below, in the Filter House, the errands
    /// are its own: the gallery, the trolley's console, the automaton, the Porter and the cabinet.
    void Monkey(const Sight& sight) {
        // Off the pony, no rein is held; on it, one is now and then, as a rider pokes at the reins.
        if (!Riding())
            LetTheReinsGo();
        else if (errand != ErrandKind::Pony && random.Range(0, 4) == 0) {
            static constexpr Rein reins[] = {Rein::None, Rein::Forward, Rein::Left, Rein::Right};
            HoldRein(sight, reins[random.Range(0, 4)]);
            Wait(random.Range(0.3f, 3.0f));
            return;
        }
        // Below, the Filter House is where it plays: back down whenever a life or the lift has brought it up.
        if (options.filterHouse && sight.player->Alive() && !InTheFilterHouse(sight)) {
            CallTheLift(sight, "Galleries");
            return;
        }
        if (Errand(sight))
            return;
        // K takes whatever skip is offered, for an advert.
        static constexpr Engine::Key keys[] = {Key::E, Key::Q, Key::C, Key::F, Key::R, Key::X, Key::T,
                                               Key::G, Key::H, Key::K, Key::A, Key::S, Key::D, Key::Space};
        switch (random.Range(0, 12)) {
        case 0:
            // A pause; the menus then carry on, or leave for the main menu now and then.
            Key(Key::Escape);
            ++pauses;
            Wait(random.Range(0.5f, 3.0f));
            break;
        case 1:
        case 2:
            Key(keys[random.Range(0, static_cast<int>(std::size(keys)))]);
            break;
        case 3: {
            const Vector2 screen = Canvases::ScreenSize();
            Tap({random.Range(0.0f, screen.x), random.Range(0.0f, screen.y)});
            break;
        }
        case 4:
            if (!sight.buttons.empty())
                Press(sight.buttons[random.Range(0, sight.buttons.Count())]);
            break;
        case 5:
            Wait(random.Range(0.5f, 4.0f));
            break;
        case 6:
        case 7:
            SeekTheEnemy(sight);
            break;
        default:
            Explore(sight);
            break;
        }
    }

    // ---- the monkey's errands ----

    enum class ErrandKind {
        None,
        Book,
        Spyglass,
        Pumps,
        Culvert,
        Log,
        Pony,
        Gallery,
        Trolley,
        Automaton,
        Porter,
        Cabinet
    };
    ErrandKind errand = ErrandKind::None;
    float errandSince = 0;
    float nextErrandAt = -1;
    int errandGame = 0;
    int errandsStarted = 0;
    int errandsMet = 0;
    int errandsGivenUp = 0;
    /// How the current errand has gone: reached what it went for, and for how much longer it stays there.
    bool errandReached = false;
    float lingerUntil = 0;
    /// Keys the monkey types on the keyboard before it ends the line.
    int keysToType = 0;

    /// Works on the errand, or starts one when its time has come. Answers true while the errand takes the frame.
    bool Errand(const Sight& sight) {
        if (errandGame != gamesStarted) {
            // A new game: the doors are to be found out about again.
            errandGame = gamesStarted;
            errand = ErrandKind::None;
            lockedDoors.clear();
            triedDoor = nullptr;
            approach = {};
            // The Filter House's console and gate start afresh too, with a new chalked code.
            extrasSeen = {};
            keysPressed = leversPulled = 0;
            liftCode.clear();
        }
        if (nextErrandAt < 0)
            nextErrandAt = GameSeconds() + random.Range(20.0f, 90.0f);
        // The saddle of a pony that lies dazed close by is tried at once, as anyone who sees it offered would.
        const bool saddleOffered = errand == ErrandKind::None && !options.filterHouse && OnTheKeepersNight() &&
                                   PonyDazed() && !Riding() && Object("Paddock/KeepersNight/Pony/Saddle") &&
                                   glm::distance(Feet(sight), Pony()->Position()) < 6;
        if (errand == ErrandKind::None) {
            if (GameSeconds() < nextErrandAt && !saddleOffered)
                return false;
            if (saddleOffered)
                errand = ErrandKind::Pony;
            else if (options.filterHouse)
                errand = static_cast<ErrandKind>(
                    random.Range(static_cast<int>(ErrandKind::Gallery), static_cast<int>(ErrandKind::Cabinet) + 1));
            // On the Keeper's Night the pony in its paddock is what draws a curious player as often as not.
            else if (OnTheKeepersNight() && random.Range(0, 2) == 0)
                errand = ErrandKind::Pony;
            // Once the engine runs, its culvert is what a curious player goes to see first.
            else
                errand = EngineRuns() ? ErrandKind::Culvert : static_cast<ErrandKind>(random.Range(1, 6));
            // A log read once is not read again: the spyglass instead.
            if (errand == ErrandKind::Log && Achieved("LogRead"))
                errand = ErrandKind::Spyglass;
            errandSince = GameSeconds();
            errandReached = false;
            approach = {};
            pumps = {};
            culvert = {};
            pumps.slurryFirst = random.Range(0, 3) == 0;
            below = {};
            below.rightProgram = random.Range(0, 2) == 0;
            below.presses = random.Range(3, 9);
            keysPressed = 0;
            ++errandsStarted;
            Debug(std::string("errand: ") + ErrandName(errand));
        }
        const auto end = [&](bool met) {
            Debug(met ? "errand done" : "errand given up");
            ++(met ? errandsMet : errandsGivenUp);
            // The engine that the pumps' errand started is soon off again: its culvert is gone to at once.
            const bool started = met && errand == ErrandKind::Pumps;
            errand = ErrandKind::None;
            nextErrandAt = GameSeconds() + (started ? 0 : random.Range(60.0f, 180.0f));
            LetGo();
        };
        if (errand == ErrandKind::Pumps || errand == ErrandKind::Culvert) {
            // The machinery's errands are long ones, and outlast a life: the bucket, the boiler and the panel keep.
            if (GameSeconds() - errandSince > (errand == ErrandKind::Pumps ? 420 : 150)) {
                end(false);
                return false;
            }
            if (!sight.player->Alive())
                return false;
            if (errand == ErrandKind::Pumps ? WorkThePumps(sight) : GoThroughTheCulvert(sight)) {
                end(true);
                return false;
            }
            return true;
        }
        if (errand >= ErrandKind::Pony) {
            // The pony's and the Filter House's errands outlast a life, as the machinery's do; the cabinet lies behind
            // the trolley, the chalk and the gate, a long way round.
            if (GameSeconds() - errandSince > (errand == ErrandKind::Cabinet ? 480 : 180)) {
                end(false);
                return false;
            }
            if (!sight.player->Alive())
                return false;
            if (ErrandBelowOrOnThePony(sight)) {
                end(true);
                return false;
            }
            return true;
        }
        if (errand == ErrandKind::Log && !sight.closeUp) {
            if (Achieved("LogRead")) {
                end(true);
                return false;
            }
            if (!sight.player->Alive() || GameSeconds() - errandSince > 150) {
                end(false);
                return false;
            }
            ReadTheLog(sight);
            return true;
        }
        if (sight.closeUp) {
            if (errand == ErrandKind::Spyglass && !errandReached) {
                errandReached = true;
                lingerUntil = GameSeconds() + random.Range(2.0f, 8.0f);
            }
            LookAbout(sight);
            return true;
        }
        if (errandReached) {
            // Back from the glass, or the book signed: the keyboard itself is typed on while it is open.
            end(true);
            return false;
        }
        if (!sight.player->Alive() || GameSeconds() - errandSince > 150) {
            end(false);
            return false;
        }
        if (!sight.player->IsStanding() && !NearLowPassage(sight)) {
            LetGo();
            PressControl(sight, Key::C, "StandUp");
            Wait(1);
            return true;
        }
        const Ref<SceneObject> target = Object(errand == ErrandKind::Book ? "VisitorsBook/Book" : "Spyglass");
        if (!target) {
            end(false);
            return false;
        }
        UseOn(sight, target, Press::Use);
        return true;
    }

    static const char* ErrandName(ErrandKind kind) {
        switch (kind) {
        case ErrandKind::Book:
            return "the visitors' book";
        case ErrandKind::Spyglass:
            return "the spyglass";
        case ErrandKind::Pumps:
            return "the pumps";
        case ErrandKind::Culvert:
            return "the culvert";
        case ErrandKind::Log:
            return "the engineer's log";
        case ErrandKind::Pony:
            return "the pony";
        case ErrandKind::Gallery:
            return "the tin-duck gallery";
        case ErrandKind::Trolley:
            return "the trolley's console";
        case ErrandKind::Automaton:
            return "the automaton";
        case ErrandKind::Porter:
            return "the Porter";
        case ErrandKind::Cabinet:
            return "the cabinet";
        case ErrandKind::None:
            break;
        }
        return "nothing";
    }

    // ---- the machinery: the bucket, the boiler, the pump panel, the engine and its culvert ----

    /// How the pumps' errand has gone.
    struct PumpsErrand {
        /// The butt's slurry is tried on the boiler first, as a player who does not yet know it wants clean water.
        bool slurryFirst = false;
        bool slurryRefused = false;
        /// The lever chosen for the figure now due, and what it was chosen for: the code and the pips lit.
        int lever = 0;
        std::string chosenFor;
    };
    PumpsErrand pumps;
    /// How the culvert's errand has gone: the sump walked into, carried through, and the way back tried or not.
    struct CulvertErrand {
        bool walkedIn = false;
        bool carried = false;
        bool back = false;
        /// Walks into the end that did not carry the player.
        int tries = 0;
    };
    CulvertErrand culvert;
    /// What the monkey met of the machinery, whatever led there.
    int panelPulls = 0;
    int boilersFilled = 0;
    int boilerRefusals = 0;
    int pumpsPrimed = 0;
    int enginesStarted = 0;
    int culvertVisits = 0;
    int culvertTrips = 0;
    bool wasTeleporting = false;
    bool wasEngineRunning = false;
    bool wasPrimed = false;
    bool wasBoilerFilled = false;
    bool wasPanelAwake = false;
    bool wasHoldingBucket = false;
    /// What the monkey met of the drowned engineer, whatever led there: his sighting, his log read, and his winds of
    /// the gramophone where he lost the player.
    int engineersSeen = 0;
    int logsRead = 0;
    int gramophoneWinds = 0;
    bool wasEngineerSeen = false;
    bool wasLogRead = false;
    bool wasLastSpread = false;
    int windsGame = -1;
    /// A screenshot asked for a moment after what the machinery did, once the view shows it.
    std::string shotName;
    float shotAt = -1;
    void ShootLater(const std::string& name, float seconds) {
        if (options.screenshots.empty())
            return;
        shotName = name;
        shotAt = GameSeconds() + seconds;
    }

    bool EngineRuns() const {
        const Ref<SceneObject> dry = Object("Culvert/Dry");
        return dry && dry->ActiveSelf();
    }
    /// The level's teleport zones, looked up once a game.
    Ref<Tolbarrows::Game::Environment::ITeleportZonesController> zones;
    int zonesGame = -1;
    bool Teleporting() {
        if (zonesGame != gamesStarted || !zones) {
            zonesGame = gamesStarted;
            zones = Scenes::Find<Tolbarrows::Game::Environment::ITeleportZonesController>();
        }
        return zones && zones->Teleporting();
    }
    bool Usable(std::string_view path) const {
        const Ref<SceneObject> object = Object(path);
        const Ref<Tolbarrows::Game::Interaction::Interactable> interactable =
            object ? object->Find<Tolbarrows::Game::Interaction::Interactable>() : nullptr;
        return interactable && interactable->Enabled();
    }

    /// Counts what the machinery did this frame: a filled boiler, primed pumps, an engine started, a trip begun.
    void Machinery(const Sight& sight) {
        if (!sight.inLevel) {
            wasTeleporting = wasEngineRunning = wasPrimed = wasBoilerFilled = wasPanelAwake = wasHoldingBucket = false;
            wasEngineerSeen = wasLogRead = wasLastSpread = false;
            return;
        }
        Engineer();
        const bool teleporting = Teleporting(), running = EngineRuns();
        const bool primed = Achieved("PumpsPrimed"), filled = Achieved("BoilerFilled");
        const bool awake = Achieved("PanelTouched"), bucket = sight.player && Holds(sight, "Bucket");
        if (teleporting && !wasTeleporting) {
            ++culvertTrips;
            Debug("into the culvert");
            ShootLater("culvert-dark", 2.5f);
        }
        if (!teleporting && wasTeleporting) {
            // Soon after: a bot that goes straight back walks into the end's dark mouth within two seconds.
            Debug("out of the culvert");
            ShootLater("culvert-out", 0.5f);
        }
        if (running && !wasEngineRunning) {
            ++enginesStarted;
            Debug("the engine runs");
            ShootLater("engine-running", 2);
        }
        if (awake && !wasPanelAwake)
            ShootLater("pump-clock", 1);
        if (bucket && !wasHoldingBucket)
            ShootLater("bucket", 0.5f);
        if (primed && !wasPrimed) {
            ++pumpsPrimed;
            Debug("the pumps are primed");
        }
        if (filled && !wasBoilerFilled) {
            ++boilersFilled;
            Debug("the boiler is filled");
        }
        if (wasEngineRunning && !running)
            Debug("the engine stalls");
        wasTeleporting = teleporting;
        wasPanelAwake = awake;
        wasHoldingBucket = bucket;
        wasEngineRunning = running;
        wasPrimed = primed;
        wasBoilerFilled = filled;
    }

    /// Counts what the engineer did this frame: seen, his log read, the gramophone wound.
    void Engineer() {
        const bool seen = Achieved("EngineerSeen"), read = Achieved("LogRead");
        const bool lastSpread = Usable("EngineersLog/Photograph");
        if (seen && !wasEngineerSeen) {
            ++engineersSeen;
            Debug("the engineer is seen");
            ShootLater("engineer-glimpse", 1);
        }
        if (read && !wasLogRead) {
            ++logsRead;
            Debug("his log is read");
        }
        if (lastSpread && !wasLastSpread)
            ShootLater("log-last-spread", 0.3f);
        wasEngineerSeen = seen;
        wasLogRead = read;
        wasLastSpread = lastSpread;
        // His use of what the quarters hand him, heard once a game.
        if (windsGame != gamesStarted)
            if (const Ref<SceneObject> used = Object("Engineer/Ghost/Events/Used")) {
                windsGame = gamesStarted;
                used->Require<Tolbarrows::Game::Character::Behaviour::CharacterBehaviourEvent>()->OnAchieve.Subscribe(
                    &listener, [this](const std::string&) {
                        ++gramophoneWinds;
                        Debug("the engineer winds the gramophone");
                        ShootLater("gramophone-wound", 1.5f);
                    });
            }
    }

    // ---- what the monkey did: the pony, the player's own luck, the Filter House ----

    /// Counted whatever led there, for the monkey's summary.
    struct Play {
        int ridesBegun = 0, ridesGotOff = 0, ridesThrown = 0, ridesCaught = 0, ridesForcedOff = 0, ridesWon = 0;
        int rears = 0, saddlesOffered = 0;
        int catches = 0, kills = 0, stuns = 0, itemsTaken = 0;
        int rodeDown = 0, portersWoken = 0, alarms = 0, trolleysOnThePlate = 0, gatesOpened = 0;
        int galleryGames = 0, galleriesWon = 0, cabinetRuns = 0;
    } play;
    /// What the counts were last taken from, so that each is listened to once a game.
    Ref<IPlayer> watchedPlayer;
    Ref<Tolbarrows::Game::Player::IItemsGrabber> watchedGrabber;
    bool onThePony = false;
    Ref<Tolbarrows::Game::IA::Enemy::IEnemyRide> watchedRide;
    /// A ride ended this frame whose reason is not yet known: the throw and the force tell theirs as the ride ends.
    bool rideEndPending = false;
    bool wasPonyDazed = false, wasInTheFilterHouse = false, wasPorterAwake = false, wasAlarming = false;
    bool wasOnThePlate = false, wasGateOpen = false, wasHoldingCorkGun = false, wasGalleryWon = false;
    bool wasArcadeRunning = false;
    /// The frames with the Porter up from his rest and the automaton about, the player in the Galleries; and the
    /// frames of a run of the cabinet.
    FrameTimes porterAwakeFrames;
    FrameTimes arcadeRunFrames;
    /// What the frame about to run is: counted towards the figures above.
    bool porterAwakeFrame = false;
    bool arcadeRunFrame = false;

    bool PorterAwake() const {
        const Ref<SceneObject> porter = Object("FilterHouseGalleries/Porter");
        const auto brain = porter ? porter->Find<Tolbarrows::Game::IA::Enemy::IAI>() : nullptr;
        const auto behaviour = brain ? brain->EnemyBehaviour() : nullptr;
        return behaviour && porter->ActiveInHierarchy() &&
               behaviour->MyState() != Tolbarrows::Game::IA::Enemy::Behaviour::State::Rest;
    }
    bool Alarming() const {
        const Ref<SceneObject> automaton = Object("FilterHouseGalleries/Automaton");
        const auto patrol =
            automaton ? automaton->Find<HX5::Game::IA::Enemy::Behaviour::VXPrototypePatrolBehaviour>() : nullptr;
        return patrol && patrol->Alarming();
    }
    bool ArcadeRunning() const {
        const Ref<SceneObject> manager = Object("FilterHouse/Recreation/MoorRunner/Arcade/Manager");
        const auto arcade = manager ? manager->Find<HX7::Game::Minigame::ArcadeGameManager>() : nullptr;
        return arcade && arcade->State() == HX7::Game::Minigame::ArcadeMachineState::PLAYING;
    }

    void ListenToThePlayer(const Ref<IPlayer>& player) {
        // The hands come up a little after the player.
        const Ref<Tolbarrows::Game::Player::IItemsGrabber> grabber = player ? player->ItemsGrabber() : nullptr;
        if (grabber != watchedGrabber) {
            watchedGrabber = grabber;
            if (grabber) {
                grabber->OnItemGrabbed.UnsubscribeAll(&listener);
                grabber->OnItemGrabbed.Subscribe(
                    &listener, [this](const Ref<Tolbarrows::Game::Interaction::IGrabbable>&) { ++play.itemsTaken; });
            }
        }
        if (player == watchedPlayer)
            return;
        watchedPlayer = player;
        if (!player)
            return;
        // The same player may come back in a later game: listened to once.
        player->OnCatched.UnsubscribeAll(&listener);
        player->OnKilledByEnemy.UnsubscribeAll(&listener);
        player->OnPlayerStun.UnsubscribeAll(&listener);
        player->OnCatched.Subscribe(&listener, [this] { ++play.catches; });
        player->OnKilledByEnemy.Subscribe(&listener, [this] {
            ++play.kills;
            if (rideEndPending) {
                rideEndPending = false;
                ++play.ridesCaught;
            }
        });
        player->OnPlayerStun.Subscribe(&listener, [this] { ++play.stuns; });
    }
    void ListenToTheRide() {
        const Ref<SceneObject> rein = Object("Paddock/KeepersNight/Pony/Rein");
        const auto ride = rein ? rein->Find<Tolbarrows::Game::IA::Enemy::IEnemyRide>() : nullptr;
        if (ride == watchedRide)
            return;
        watchedRide = ride;
        if (!ride)
            return;
        ride->OnRide.UnsubscribeAll(&listener);
        ride->OnEndRide.UnsubscribeAll(&listener);
        ride->OnStunned.UnsubscribeAll(&listener);
        ride->OnRide.Subscribe(&listener, [this] {
            onThePony = true;
            ++play.ridesBegun;
            Debug("on the pony");
            ShootLater("on-the-pony", 2);
        });
        // The ride's end is told on every kill of the player, ridden or not.
        ride->OnEndRide.Subscribe(&listener, [this] {
            rideEndPending = onThePony;
            onThePony = false;
        });
        ride->OnStunned.Subscribe(&listener, [this] { ++play.rears; });
        const Ref<Container> context = sandbox.Context();
        const auto events = context ? context->TryResolve<ICheckableEventsProvider>() : nullptr;
        if (!events)
            return;
        // The throw and the force achieve their events right after the ride ends, in the same call.
        events->GetCheckableEvent("PonyThrew")->OnAchieve.UnsubscribeAll(&listener);
        events->GetCheckableEvent("PonyForcedOff")->OnAchieve.UnsubscribeAll(&listener);
        events->GetCheckableEvent("PonyThrew")->OnAchieve.Subscribe(&listener, [this] {
            if (rideEndPending) {
                rideEndPending = false;
                ++play.ridesThrown;
            }
        });
        events->GetCheckableEvent("PonyForcedOff")->OnAchieve.Subscribe(&listener, [this] {
            if (rideEndPending) {
                rideEndPending = false;
                ++play.ridesForcedOff;
            }
        });
    }

    /// Counts what the monkey's play did this frame, and what the next frame is for the frame figures.
    void CountThePlay(const Sight& sight) {
        // A ride that ended with neither a throw, a force nor a kill was left by the rider.
        if (rideEndPending) {
            rideEndPending = false;
            ++play.ridesGotOff;
            Debug("off the pony");
        }
        if (!sight.inLevel || !sight.player) {
            onThePony = false;
            wasPonyDazed = wasInTheFilterHouse = wasPorterAwake = wasAlarming = false;
            wasOnThePlate = wasGateOpen = wasHoldingCorkGun = wasGalleryWon = wasArcadeRunning = false;
            porterAwakeFrame = arcadeRunFrame = false;
            return;
        }
        ListenToThePlayer(sight.player);
        ListenToTheRide();
        const bool dazed = PonyDazed(), below = InTheFilterHouse(sight), awake = PorterAwake();
        const bool alarming = Alarming(), plate = EventAchieved("TrolleyOnPlate");
        const bool gate = EventAchieved("LowerGateOpen"), corkGun = Holds(sight, "CorkGun");
        const bool won = EventAchieved("GalleryWon"), running = ArcadeRunning();
        const auto rising = [this](bool now, bool& was, int& count, const char* what) {
            if (now && !was) {
                ++count;
                Debug(what);
            }
            was = now;
        };
        rising(dazed && !Riding(), wasPonyDazed, play.saddlesOffered, "the pony lies dazed");
        rising(below, wasInTheFilterHouse, play.rodeDown, "down in the Filter House");
        rising(awake, wasPorterAwake, play.portersWoken, "the Porter is up");
        rising(alarming, wasAlarming, play.alarms, "the automaton's alarm");
        rising(plate, wasOnThePlate, play.trolleysOnThePlate, "the trolley on the plate");
        rising(gate, wasGateOpen, play.gatesOpened, "the lower gate open");
        rising(corkGun, wasHoldingCorkGun, play.galleryGames, "a gallery game");
        rising(won, wasGalleryWon, play.galleriesWon, "the gallery won");
        rising(running, wasArcadeRunning, play.cabinetRuns, "a run of the cabinet");
        const Ref<SceneObject> automaton = Object("FilterHouseGalleries/Automaton");
        porterAwakeFrame = awake && automaton && automaton->ActiveInHierarchy() && below && !InTheRecreationRoom(sight);
        arcadeRunFrame = running;
    }
    // ---- the monkey's errands to the pony and below ----

    /// How an errand of the pony's or the Filter House's has gone.
    struct BelowErrand {
        /// The trolley's console: the program that takes the tub onto the plate, or so many keys at random.
        bool rightProgram = false;
        int presses = 0;
        std::string key;
        /// Until when the pony is ridden, the gallery played, the cabinet run or the Porter watched, once begun.
        float until = -1;
        bool begun = false;
    };
    BelowErrand below;

    bool ErrandBelowOrOnThePony(const Sight& sight) {
        switch (errand) {
        case ErrandKind::Pony:
            return RideThePonyAWhile(sight);
        case ErrandKind::Gallery:
            return PlayAtTheGallery(sight);
        case ErrandKind::Trolley:
            return PokeAtTheConsole(sight);
        case ErrandKind::Automaton:
            return Alarming() || ShowItselfToTheAutomaton(sight);
        case ErrandKind::Porter:
            return WatchThePorter(sight);
        case ErrandKind::Cabinet:
            return PlayTheCabinet(sight);
        default:
            return true;
        }
    }
    float BeginOnce(float from, float to) {
        if (!below.begun) {
            below.begun = true;
            below.until = GameSeconds() + random.Range(from, to);
        }
        return below.until;
    }

    /// Into the paddock to be charged, into the saddle while the pony lies dazed, then the reins pulled at random
    /// until it is time to get off, or the pony throws the rider first. Knocked down, the rider breaks free.
    bool RideThePonyAWhile(const Sight& sight) {
        if (const Ref<Button> free = sight.ButtonNamed("Free")) {
            LetGo();
            Tap(Centre(free->Owner().Require<RectTransform>()));
            Wait(0.1f);
            return false;
        }
        if (!Riding()) {
            LetTheReinsGo();
            if (below.begun)
                return true;
            if (PonyDazed())
                MountThePony(sight);
            else
                BeChargedByThePony(sight);
            return false;
        }
        LetGo();
        if (GameSeconds() > BeginOnce(8, 60)) {
            LetTheReinsGo();
            PressControl(sight, Key::E, "GetOff");
            Wait(1);
            return false;
        }
        static constexpr Rein reins[] = {Rein::None, Rein::Forward, Rein::Left, Rein::Right};
        HoldRein(sight, reins[random.Range(0, 4)]);
        Wait(random.Range(0.5f, 3.0f));
        return false;
    }

    /// The bell rung from the booth, then corks at the ducks, mostly, and into the wall now and then, until the game
    /// is won or it is time to give it up, by Leave or by stepping out of the booth.
    bool PlayAtTheGallery(const Sight& sight) {
        if (!InTheGalleries(sight))
            return false;
        if (!Holds(sight, "CorkGun")) {
            if (below.begun)
                return true;
            InAGalleryGame(sight);
            return false;
        }
        LetGo();
        if (GameSeconds() > BeginOnce(10, 90)) {
            if (random.Range(0, 2) == 0)
                PressControl(sight, Key::Backspace, "Skip");
            else {
                Turn(180);
                Walk(1.5f);
            }
            Wait(1.5f);
            return false;
        }
        if (const Ref<SceneObject> duck = NextDuck(); duck && random.Range(0, 4) != 0) {
            if (!AimAt(sight, duck->Position() + Vector3(0, 0.14f, 0)))
                return false;
        } else {
            Turn(random.Range(-30.0f, 30.0f));
        }
        PressControl(sight, Key::R, "Shoot");
        Wait(0.6f);
        return false;
    }

    /// The trolley's console: the program that takes the tub onto the plate, or keys pressed at random.
    bool PokeAtTheConsole(const Sight& sight) {
        if (below.rightProgram) {
            if (!PressKeys(sight, {"Left", "Up", "Right", "Down", "Store"}))
                return false;
            LetGo();
            return true;
        }
        if (keysPressed >= below.presses)
            return true;
        if (!InTheGalleries(sight) || GameSeconds() < nextActionAt)
            return false;
        static constexpr const char* keys[] = {"Up", "Down", "Left", "Right", "Store", "Reset"};
        if (below.key.empty())
            below.key = keys[random.Range(0, static_cast<int>(std::size(keys)))];
        if (UseOn(sight, Object("FilterHouse/Console/" + below.key), Press::Use)) {
            ++keysPressed;
            below.key.clear();
            Wait(0.5f);
        }
        return false;
    }

    /// Up to the Porter wherever he is, asleep or about, and a while in his sight.
    bool WatchThePorter(const Sight& sight) {
        if (!InTheGalleries(sight))
            return false;
        const Ref<SceneObject> porter = Object("FilterHouseGalleries/Porter");
        if (!porter || !porter->ActiveInHierarchy())
            return true;
        if (below.begun)
            return GameSeconds() > below.until;
        const auto floor = NavMesh::SamplePosition(porter->Position(), 1.5f);
        if (!GoTo(sight, floor ? floor->position : porter->Position(), 1.5f))
            return false;
        LetGo();
        AimAt(sight, porter->Position() + Vector3(0, 0.8f, 0));
        BeginOnce(3, 20);
        return false;
    }

    /// The long way to the cabinet, as the extras plan goes: the trolley onto the plate, the code that it uncovers,
    /// the gate's levers, the lift down; then runs of the cabinet, a jump at random, for a while.
    bool PlayTheCabinet(const Sight& sight) {
        if (!EventAchieved("TrolleyOnPlate")) {
            if (ProgramTheTrolley(sight))
                return false;
            // A tub left off its stand by an earlier program is not brought onto the plate: given up.
            return keysPressed >= 5 && GameSeconds() - errandSince > 240;
        }
        if (!EventAchieved("LowerGateOpen")) {
            if (liftCode.empty())
                ReadTheChalkCode(sight);
            else
                PullTheGatesLevers(sight);
            return false;
        }
        if (!InTheRecreationRoom(sight)) {
            CallTheLift(sight, InTheFilterHouse(sight) ? "Recreation" : "Galleries");
            return false;
        }
        if (below.begun && GameSeconds() > below.until)
            return true;
        const Ref<SceneObject> body = Object("FilterHouse/Recreation/MoorRunner/Body");
        if (!ArcadeRunning()) {
            if (UseOn(sight, body, Press::Use))
                Wait(1.5f);
            return false;
        }
        BeginOnce(10, 60);
        LetGo();
        UseButton(sight);
        Wait(random.Range(0.2f, 1.5f));
        return false;
    }

    /// The code chalked on the engine hall's slate, told by the shapes of its figures against the numbers chalked
    /// under the levers, as a player who read it remembers it; empty while it shows none.
    std::string Slate() const {
        std::string code;
        for (int position = 0; position < 3; ++position) {
            const Ref<SceneObject> figure = Object("PumpSlate/Figure" + std::to_string(position) + "/chalk_1");
            const Ref<MeshRenderer> chalk = figure ? figure->Find<MeshRenderer>() : nullptr;
            const Ref<Mesh> shown = chalk ? chalk->GetMesh() : nullptr;
            char read = 0;
            for (int digit = 1; digit <= 5 && shown; ++digit) {
                const std::string number = std::to_string(digit);
                const Ref<SceneObject> under = Object("PumpPanel/Lever" + number + "/Number/chalk_" + number);
                const Ref<MeshRenderer> mesh = under ? under->Find<MeshRenderer>() : nullptr;
                if (mesh && mesh->GetMesh() == shown)
                    read = static_cast<char>('0' + digit);
            }
            if (!read)
                return {};
            code += read;
        }
        return code;
    }
    /// The pips that light as the figures of a code go in.
    int PipsLit() const {
        int lit = 0;
        for (int pip = 0; pip < 3; ++pip)
            if (const Ref<SceneObject> lamp = Object("PumpPanel/Pip" + std::to_string(pip) + "/Lit");
                lamp && lamp->ActiveSelf())
                ++lit;
        return lit;
    }

    /// The pumps, as far as they go: the boiler filled from the bucket while it is dry, the panel woken and the code of
    /// its slate pulled three times over, a wrong lever now and then, and the engine started by its clutch. A run that
    /// times out is woken again. Answers true once the engine runs.
    bool WorkThePumps(const Sight& sight) {
        TrackAim(sight);
        if (EngineRuns())
            return true;
        if (const Ref<SceneObject> clutch = Object("EngineClutch")) {
            const Ref<Collider> free = clutch->Find<Collider>();
            if (free && free->IsEnabled()) {
                UseOn(sight, clutch, Press::Use);
                return false;
            }
        }
        if (!Achieved("BoilerFilled")) {
            const Ref<SceneObject> bucket = Item("Bucket");
            if (!bucket || !bucket->ActiveInHierarchy()) {
                Explore(sight);
                return false;
            }
            if (!Holds(sight, "Bucket")) {
                Take(sight, bucket);
                return false;
            }
            const Ref<SceneObject> water = bucket->FindChild("Water"), slurry = bucket->FindChild("Slurry");
            const bool ofWater = water && water->ActiveSelf(), ofSlurry = slurry && slurry->ActiveSelf();
            if (pumps.slurryFirst && !pumps.slurryRefused) {
                if (!ofSlurry)
                    UseOn(sight, Object("WaterButt/Fill"), Press::Use);
                else if (UseOn(sight, Object("FeedFunnel/Mouth"), Press::Use)) {
                    pumps.slurryRefused = true;
                    ++boilerRefusals;
                }
                return false;
            }
            UseOn(sight, ofWater ? Object("FeedFunnel/Mouth") : Object("LinenSink"), Press::Use);
            return false;
        }
        // The panel: the first pull wakes it and starts the clock, the slate then shows the run's code.
        int figure = 1;
        if (Achieved("PanelTouched")) {
            const std::string code = Slate();
            const int lit = PipsLit();
            // A whole code lights all three pips before they go out for the next.
            if (code.empty() || lit >= static_cast<int>(code.size())) {
                LetGo();
                Wait(0.3f);
                return false;
            }
            // One choice a figure, a wrong lever now and then, kept while the bot walks to it.
            if (const std::string due = code + std::to_string(lit); pumps.chosenFor != due) {
                pumps.chosenFor = due;
                pumps.lever = code[static_cast<std::size_t>(lit)] - '0';
                if (random.Range(0, 10) == 0)
                    pumps.lever = pumps.lever % 5 + 1;
            }
            figure = pumps.lever;
        }
        const std::string lever = "PumpPanel/Lever" + std::to_string(figure);
        if (!Usable(lever)) {
            // The levers rest for a moment after each figure.
            LetGo();
            Wait(0.3f);
            return false;
        }
        if (UseOn(sight, Object(lever), Press::Use)) {
            ++panelPulls;
            pumps.chosenFor.clear();
            Wait(0.6f);
        }
        return false;
    }

    /// The culvert: the sump's grating slid aside and the sump walked into. While the engine runs it carries the
    /// player to the outfall, and every other time back again from there; flooded, it is only a wet floor. Answers
    /// true once the visit is over.
    bool GoThroughTheCulvert(const Sight& sight) {
        TrackAim(sight);
        if (Teleporting() || !sight.player->CanMove()) {
            // In the drain: the trip goes on by itself.
            culvert.carried = true;
            LetGo();
            Wait(0.5f);
            return false;
        }
        const Ref<SceneObject> grating = Object("Culvert/Grating");
        if (!grating)
            return true;
        if (culvert.carried) {
            // Out at the far end. Now and then straight back the other way, while it is still dry.
            if (!culvert.back && EngineRuns() && random.Range(0, 2) == 0) {
                culvert.back = true;
                culvert.carried = false;
                culvert.walkedIn = false;
            } else {
                return true;
            }
        }
        const bool fromOutfall = culvert.back;
        if (!fromOutfall && grating->Position().x < -3.0f) {
            UseOn(sight, grating, Press::Use);
            return false;
        }
        if (culvert.walkedIn) {
            // Walked in and nothing took the player: flooded while the engine stands, or the volume missed, which is
            // tried again a few times.
            if (!EngineRuns() || ++culvert.tries >= 3)
                return true;
            culvert.walkedIn = false;
        }
        // To the edge of the end, then into it, as a player steps down into the sump or under the outfall's slab.
        const Vector3 edge = fromOutfall ? Vector3{12.2f, 0, -12.6f} : Vector3{-1.8f, 0, 13.3f};
        const Vector3 into = fromOutfall ? Vector3{16, 1, -12.6f} : Vector3{-5, 1, 13.3f};
        if (!GoTo(sight, edge, 0.35f)) {
            if (unreachable)
                return true;
            return false;
        }
        if (!AimAt(sight, into))
            return false;
        ++culvertVisits;
        Debug(std::string("into the ") + (fromOutfall ? "outfall" : "sump"));
        Walk(2.5f);
        culvert.walkedIn = true;
        Wait(0.5f);
        return false;
    }

    /// The engineer's log on the control room's table: its pages turned by the front clip to the last spread, where
    /// the photograph in its back cover is taken. While a page turns, or the photograph's words are shown, it waits.
    void ReadTheLog(const Sight& sight) {
        if (!sight.player->IsStanding() && !NearLowPassage(sight)) {
            LetGo();
            PressControl(sight, Key::C, "StandUp");
            Wait(1);
            return;
        }
        const char* next = Usable("EngineersLog/Photograph") ? "EngineersLog/Photograph" : "EngineersLog/NextTab";
        if (!Usable(next)) {
            LetGo();
            Wait(0.5f);
            return;
        }
        UseOn(sight, Object(next), Press::Use);
    }

    /// Through the spyglass: looks about the yard for a while, then leaves it by its button or its key.
    void LookAbout(const Sight& sight) {
        LetGo();
        if (GameSeconds() < lingerUntil) {
            Look(random.Range(-25.0f, 25.0f), random.Range(-8.0f, 8.0f));
            Wait(random.Range(0.3f, 1.2f));
            return;
        }
        if (options.controls == Controls::Keyboard && random.Range(0, 2) == 0)
            Key(Key::Q);
        else if (const Ref<Button> leave = sight.ButtonNamed("Leave"))
            Press(leave);
        Wait(1);
    }

    /// Types on the open keyboard a few keys at a time, with a slip now and then, and ends the line: mostly with
    /// Enter or Done, at times with Escape or Cancel, or by a press beside the keyboard.
    void Sign(const Sight& sight) {
        LetGo();
        if (errand == ErrandKind::Book)
            errandReached = true;
        if (keysToType > 0) {
            --keysToType;
            static constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
            const bool slip = random.Range(0, 8) == 0;
            const char letter = letters[static_cast<std::size_t>(random.Range(0, static_cast<int>(letters.size())))];
            if (options.controls == Controls::Keyboard) {
                if (slip) {
                    Key(Key::Backspace);
                } else {
                    const Engine::Key key = static_cast<Engine::Key>(static_cast<int>(Key::A) + (letter - 'A'));
                    UserInput::PushKey(key, true);
                    UserInput::PushText(std::string(1, static_cast<char>(letter - 'A' + 'a')));
                    RunFrame();
                    UserInput::PushKey(key, false);
                    RunFrame();
                    frames += 2;
                }
            } else if (const Ref<Button> button = sight.ButtonNamed(slip ? "Backspace" : std::string(1, letter))) {
                Tap(Centre(button->Owner().Require<RectTransform>()));
            }
            charactersTyped += slip ? 0 : 1;
            Wait(random.Range(0.1f, 0.5f));
            return;
        }
        const int how = random.Range(0, 10);
        if (how < 7) {
            if (options.controls == Controls::Keyboard && how < 4)
                Key(Key::Return);
            else if (const Ref<Button> done = sight.ButtonNamed("Done"))
                Press(done);
        } else if (how < 9) {
            if (options.controls == Controls::Keyboard && how < 8)
                Key(Key::Escape);
            else if (const Ref<Button> cancel = sight.ButtonNamed("Cancel"))
                Press(cancel);
        } else {
            // Beside the panel, on the dimmed game.
            Tap({8, 8});
        }
        keysToType = 0;
        Wait(0.5f);
    }

    /// The nearest walker of the navigation mesh that hunts the player: the cat is none.
    Ref<SceneObject> NearestEnemy(const Sight& sight) const {
        if (!sight.player)
            return nullptr;
        const Vector3 from = sight.player->PlayerTransform()->Position();
        Ref<SceneObject> best;
        float bestDistance = 1e9f;
        for (const Ref<SceneObject>& walker : Testing::HuntingWalkers()) {
            const float distance = glm::distance(from, walker->Position());
            if (distance < bestDistance)
                best = walker, bestDistance = distance;
        }
        return best;
    }

    void TurnTowards(const Sight& sight, Vector3 target) {
        const Ref<Transform> body = sight.player->PlayerTransform();
        Vector3 towards = target - body->Position();
        towards.y = 0;
        if (glm::length(towards) < 0.01f)
            return;
        const Vector3 forward = body->Forward();
        const float angle = Maths::SignedAngle(Vector3{forward.x, 0, forward.z}, towards, Vector3{0, 1, 0});
        Turn(angle);
    }

    // ---- the win plan: the way out, as a player who knows the station takes it ----

    /// One goal of the way out. It answers whether the world shows it met; when not, it takes one step towards it.
    using Goal = bool (Bot::*)(const Sight&);
    struct Stage {
        const char* name;
        Goal goal;
    };
    /// The stage worked on, and what the bot remembers of this game: a life may put items back, the code stays.
    const char* stage = nullptr;
    std::string code;
    int codeOfGame = 0;
    float readingUntil = -1;

    /// The first goal of the way out that is not met gets the frame. Every decision reads the world afresh.
    void FindTheWayOut(const Sight& sight) {
        static constexpr Stage wayOut[] = {
            {"take the key", &Bot::TakeTheKey},
            {"open the store", &Bot::OpenTheStore},
            {"break the chest", &Bot::BreakTheChest},
            {"take the fuse", &Bot::TakeTheFuse},
            {"fit the fuse", &Bot::FitTheFuse},
            {"take the jaws", &Bot::TakeTheJaws},
            {"read the note", &Bot::ReadTheNote},
            {"open the loft", &Bot::OpenTheLoft},
            {"make the cutters", &Bot::MakeTheCutters},
            {"take the cutters", &Bot::TakeTheCutters},
            {"cut the chain", &Bot::CutTheChain},
            {"open the gate", &Bot::OpenTheGate},
            {"walk out", &Bot::WalkOut},
        };
        // With help: the store door found by the book's radars and skipped, the keypad's power-up from the book, and
        // the yard gate found by the radars, its chain skipped twice.
        static constexpr Stage helpedWayOut[] = {
            {"find the store door", &Bot::FindTheStoreDoor},
            {"skip the store door", &Bot::SkipTheStoreDoor},
            {"power up the keypad", &Bot::PowerUpTheKeypad},
            {"find the yard gate", &Bot::FindTheYardGate},
            {"skip the chain", &Bot::SkipTheChain},
            {"open the gate", &Bot::OpenTheGate},
            {"walk out", &Bot::WalkOut},
        };
        // The foreman's way out, taken on odd seeds: his diary, his tallies, his locker, his buried tins and the brass
        // key of the padlock, then the gate as on the main way.
        static constexpr Stage foremansWayOut[] = {
            {"read the diary", &Bot::ReadTheDiary},
            {"find the tallies", &Bot::FindTheTallies},
            {"open the foreman's locker", &Bot::OpenTheForemansLocker},
            {"take the detector", &Bot::TakeTheDetector},
            {"dig up the tins", &Bot::DigUpTheTins},
            {"unlock the chain", &Bot::UnlockTheChain},
            {"open the gate", &Bot::OpenTheGate},
            {"walk out", &Bot::WalkOut},
        };
        // A new game: a new code, and doors to find out about again.
        if (codeOfGame != gamesStarted) {
            code.clear();
            codeOfGame = gamesStarted;
            lockedDoors.clear();
            triedDoor = nullptr;
            approach = {};
            // A fuse that an earlier game's player let fall may lie about still; this game's lies in the chest.
            fuse = Object("ToolChest/Fuse");
            // The Filter House's console and gate start afresh, with a new chalked code.
            keysPressed = 0;
            liftCode.clear();
            leversPulled = 0;
            ForgetTheFinds();
            jawsTaken = false;
            guidedTo.clear();
            rideLinedUp = false;
            Debug(OnTheKeepersNight() ? "a new game of the Keeper's Night" : "a new game");
        }
        // A game won waits for its end.
        if (OnTheKeepersNight() ? keepersNightWins > 0 : completions > 0) {
            LetGo();
            return;
        }
        TrackAim(sight);
        // The keypad's screen, up again once the loft is open, is closed: it would hide the touch controls.
        if (DoorOpen("Doors/Loft/Door") || CuttersMade())
            if (const Ref<Button> cancel = sight.ButtonNamed("Cancel")) {
                LetGo();
                Press(cancel);
                return;
            }
        // On the pony the reins are all there is to do; off it, none are held.
        if (OnTheKeepersNight() && Riding()) {
            RideOut(sight);
            return;
        }
        LetTheReinsGo();
        if (Dodge(sight))
            return;
        // Some lives begin crouched: up first, for the way is planned for a standing player.
        if (!sight.player->IsStanding() && !NearLowPassage(sight) && !sneaking) {
            LetGo();
            PressControl(sight, Key::C, "StandUp");
            Wait(1);
            return;
        }
        // The Filter House first, then the main way out.
        static constexpr Stage extrasWayOut[] = {
            {"ride down", &Bot::RideDown},
            {"try the barred stop", &Bot::TryTheBarredStop},
            {"pass the Porter asleep", &Bot::PassThePorterAsleep},
            {"win the gallery", &Bot::WinTheGallery},
            {"read the prize note", &Bot::ReadThePrizeNote},
            {"leave a gallery game", &Bot::LeaveAGalleryGame},
            {"show itself to the automaton", &Bot::ShowItselfToTheAutomaton},
            {"get away from the Porter", &Bot::GetAwayFromThePorter},
            {"store a short program", &Bot::StoreAShortProgram},
            {"overfill the console", &Bot::OverfillTheConsole},
            {"reset the console", &Bot::ResetTheConsole},
            {"program the trolley", &Bot::ProgramTheTrolley},
            {"read the chalk code", &Bot::ReadTheChalkCode},
            {"pull the gate's levers", &Bot::PullTheGatesLevers},
            {"ride to the recreation room", &Bot::RideToTheRecreationRoom},
            {"ride up", &Bot::RideUp},
            {"take the key", &Bot::TakeTheKey},
            {"open the store", &Bot::OpenTheStore},
            {"break the chest", &Bot::BreakTheChest},
            {"take the fuse", &Bot::TakeTheFuse},
            {"fit the fuse", &Bot::FitTheFuse},
            {"take the jaws", &Bot::TakeTheJaws},
            {"read the note", &Bot::ReadTheNote},
            {"open the loft", &Bot::OpenTheLoft},
            {"make the cutters", &Bot::MakeTheCutters},
            {"take the cutters", &Bot::TakeTheCutters},
            {"cut the chain", &Bot::CutTheChain},
            {"open the gate", &Bot::OpenTheGate},
            {"walk out", &Bot::WalkOut},
        };
        // Guided by the route widget: each place found by the route's line alone, its hint unlocked by advert where it
        // is locked; the fuse's errand is the one that the keypad's hint tells of.
        static constexpr Stage guidedWayOut[] = {
            {"find the key by the widget", &Bot::FindTheKeyByWidget},
            {"take the key", &Bot::TakeTheKey},
            {"find the store door by the widget", &Bot::FindTheStoreByWidget},
            {"open the store", &Bot::OpenTheStore},
            {"find the jaws by the widget", &Bot::FindTheJawsByWidget},
            {"take the jaws", &Bot::TakeTheJawsOnce},
            {"find the note by the widget", &Bot::FindTheNoteByWidget},
            {"read the note", &Bot::ReadTheNote},
            {"break the chest", &Bot::BreakTheChest},
            {"take the fuse", &Bot::TakeTheFuse},
            {"fit the fuse", &Bot::FitTheFuse},
            {"take the jaws again", &Bot::TakeTheJaws},
            {"find the keypad by the widget", &Bot::FindTheKeypadByWidget},
            {"open the loft", &Bot::OpenTheLoft},
            {"find the handles by the widget", &Bot::FindTheHandlesByWidget},
            {"make the cutters", &Bot::MakeTheCutters},
            {"take the cutters", &Bot::TakeTheCutters},
            {"find the gate by the widget", &Bot::FindTheGateByWidget},
            {"cut the chain", &Bot::CutTheChain},
            {"open the gate", &Bot::OpenTheGate},
            {"walk out", &Bot::WalkOut},
        };
        // The Keeper's Night: out on the pony through the rotten rail.
        static constexpr Stage keepersWayOut[] = {
            {"be charged by the pony", &Bot::BeChargedByThePony},
            {"mount the pony", &Bot::MountThePony},
            {"ride out", &Bot::RideOut},
        };
        const std::span<const Stage> stages = OnTheKeepersNight()            ? std::span<const Stage>(keepersWayOut)
                                              : options.plan == Plan::Helped ? std::span<const Stage>(helpedWayOut)
                                              : options.plan == Plan::Extras ? std::span<const Stage>(extrasWayOut)
                                              : options.plan == Plan::Guided ? std::span<const Stage>(guidedWayOut)
                                              : options.seed % 2             ? std::span<const Stage>(foremansWayOut)
                                                                             : std::span<const Stage>(wayOut);
        for (const Stage& next : stages)
            if (!(this->*next.goal)(sight)) {
                if (stage != next.name) {
                    Debug(std::string("goal: ") + next.name);
                    stage = next.name;
                    approach = {};
                }
                return;
            }
    }

    // ---- the extras plan: the Filter House under the moor ----

    // The bot rides the engineer's lift down from the office, asks the map for the barred stop and reads its refusal,
    // crouches past the Night Porter while he sleeps, tries the console three ways wrong and then programs the trolley
    // onto the plate, reads the code chalked behind the shutter that the trolley's bell lifts, pulls the gate's levers
    // with one wrong figure first, rides to the Recreation room and up again, and then takes the main way out. Every
    // step is counted, and the run passes only when each was seen.

    /// The Filter House's origin, as the level places it.
    static constexpr Vector3 filterHouse{0, -60, 40};
    struct ExtrasSeen {
        bool rodeDown = false, barredRefused = false, shortRefused = false, fullBuzzed = false, reset = false,
             onThePlate = false, codeRead = false, wrongLever = false, gateOpen = false, recreation = false,
             rodeUp = false;
        bool passedAsleep = false, alarmRaised = false, gotAway = false;
        bool galleryWon = false, prizeRead = false, galleryLeft = false;
        bool All() const {
            return rodeDown && barredRefused && shortRefused && fullBuzzed && reset && onThePlate && codeRead &&
                   wrongLever && gateOpen && recreation && rodeUp && passedAsleep && alarmRaised && gotAway &&
                   galleryWon && prizeRead && galleryLeft;
        }
    } extrasSeen;
    /// The stop that the current step asks the lift for, and the keys pressed towards the current program.
    std::string wantedStop;
    bool liftMapShot = false;
    int keysPressed = 0;
    std::string liftCode;
    int leversPulled = 0;

    Vector3 Feet(const Sight& sight) const { return sight.player->PlayerTransform()->Position(); }
    bool InTheFilterHouse(const Sight& sight) const { return Feet(sight).y < filterHouse.y + 20; }
    bool InTheRecreationRoom(const Sight& sight) const {
        return InTheFilterHouse(sight) && Feet(sight).z < filterHouse.z - 5.3f;
    }
    bool LiftMapUp() const {
        const Ref<SceneObject> map = Object("FilterHouse/LiftMap/Map");
        return map && map->ActiveInHierarchy() && map->Require<::Engine::CanvasGroup>()->Alpha() > 0.99f;
    }
    /// Calls the lift at the panel of where the player is, for the stop that the step wants.
    bool CallTheLift(const Sight& sight, const char* stop) {
        wantedStop = stop;
        const char* panel = !InTheFilterHouse(sight)     ? "OfficeLift/Panel"
                            : InTheRecreationRoom(sight) ? "FilterHouse/Lift/RecreationPanel"
                                                         : "FilterHouse/Lift/GalleriesPanel";
        if (UseOn(sight, Object(panel), Press::Use))
            Wait(1);
        return false;
    }
    /// On the map: the stop wanted, or Back once a barred stop has said why not.
    void ChooseAStop(const Sight& sight) {
        if (GameSeconds() < nextActionAt)
            return;
        if (wantedStop == "Recreation" && !EventAchieved("LowerGateOpen")) {
            if (Shown("The lift won't go down there") || Shown("El ascensor no baja")) {
                extrasSeen.barredRefused = true;
                Debug("the barred stop says why not");
                if (const Ref<Button> back = sight.ButtonNamed("Back"))
                    Press(back);
                return;
            }
        }
        if (!liftMapShot) {
            liftMapShot = true;
            Screenshot("the-lift-map");
        }
        if (const Ref<Button> stop = sight.ButtonNamed(wantedStop.empty() ? "Back" : wantedStop))
            Press(stop);
        else if (const Ref<Button> back = sight.ButtonNamed("Back"))
            Press(back);
    }
    static bool Shown(std::string_view words) {
        for (const Ref<Text>& text : Scenes::FindAll<Text>())
            if (text->Owner().ActiveInHierarchy() && text->GetText().find(words) != std::string::npos)
                return true;
        return false;
    }
    /// Down to the Galleries first, whenever a step of the Filter House finds the player up in the station.
    bool InTheGalleries(const Sight& sight) {
        if (InTheFilterHouse(sight) && !InTheRecreationRoom(sight))
            return true;
        CallTheLift(sight, "Galleries");
        return false;
    }
    bool RideDown(const Sight& sight) {
        if (extrasSeen.rodeDown)
            return true;
        if (InTheFilterHouse(sight)) {
            extrasSeen.rodeDown = true;
            return true;
        }
        return CallTheLift(sight, "Galleries");
    }
    bool TryTheBarredStop(const Sight& sight) {
        if (extrasSeen.barredRefused)
            return true;
        if (!InTheGalleries(sight))
            return false;
        return CallTheLift(sight, "Recreation");
    }
    /// Presses the console's keys in turn; answers true once the last is pressed.
    bool PressKeys(const Sight& sight, std::initializer_list<const char*> keys) {
        if (!InTheGalleries(sight))
            return false;
        if (keysPressed >= static_cast<int>(keys.size()))
            return true;
        if (GameSeconds() < nextActionAt)
            return false;
        const char* key = keys.begin()[keysPressed];
        if (UseOn(sight, Object(std::string("FilterHouse/Console/") + key), Press::Use)) {
            ++keysPressed;
            Wait(0.5f);
        }
        return false;
    }
    bool StoreAShortProgram(const Sight& sight) {
        if (extrasSeen.shortRefused)
            return true;
        if (PressKeys(sight, {"Up", "Left", "Down", "Store"})) {
            extrasSeen.shortRefused = Shown("Four moves, no fewer.") || Shown("Cuatro movimientos");
            keysPressed = 0;
        }
        return false;
    }
    bool OverfillTheConsole(const Sight& sight) {
        if (extrasSeen.fullBuzzed)
            return true;
        if (PressKeys(sight, {"Up", "Right"})) {
            extrasSeen.fullBuzzed = Shown("The console buzzes") || Shown("La consola zumba");
            keysPressed = 0;
        }
        return false;
    }
    bool ResetTheConsole(const Sight& sight) {
        if (extrasSeen.reset)
            return true;
        if (PressKeys(sight, {"Reset"})) {
            extrasSeen.reset = !Object("FilterHouse/Console/Slot0/Up")->ActiveSelf();
            keysPressed = 0;
        }
        return false;
    }
    /// From the tub's stand by the lift: west to the buffer, north onto the plate, then two moves that change nothing.
    bool ProgramTheTrolley(const Sight& sight) {
        if (extrasSeen.onThePlate || EventAchieved("TrolleyOnPlate")) {
            extrasSeen.onThePlate = true;
            return true;
        }
        // The tub then rolls for some seconds, watched from where the bot pressed.
        if (PressKeys(sight, {"Left", "Up", "Right", "Down", "Store"}))
            LetGo();
        return false;
    }
    /// The three chalked figures, read from the slate's figures as they are drawn.
    bool ReadTheChalkCode(const Sight& sight) {
        if (!liftCode.empty() || extrasSeen.gateOpen)
            return true;
        if (!InTheGalleries(sight))
            return false;
        const Ref<SceneObject> slate = Object("FilterHouse/Shutter/Slate");
        if (!GoTo(sight, filterHouse + Vector3(1.75f, 0, 3.3f), 0.6f))
            return false;
        LetGo();
        if (!AimAt(sight, slate->Position()))
            return false;
        std::string read;
        for (int figure = 0; figure < 3; ++figure) {
            const Ref<MeshRenderer> drawn =
                Object(Format("FilterHouse/Shutter/Slate/Figure{0}/chalk_1", figure))->Require<MeshRenderer>();
            const std::string shape = drawn->GetMesh() ? drawn->GetMesh()->AssetPath() : "";
            const std::size_t digit = shape.find("chalk_");
            if (digit == std::string::npos || digit + 6 >= shape.size())
                return false;
            read += shape[digit + 6];
        }
        liftCode = read;
        extrasSeen.codeRead = true;
        Debug("the chalk says " + liftCode);
        return true;
    }
    bool PullTheGatesLevers(const Sight& sight) {
        if (extrasSeen.gateOpen || EventAchieved("LowerGateOpen")) {
            extrasSeen.gateOpen = true;
            return true;
        }
        if (!InTheGalleries(sight) || GameSeconds() < nextActionAt)
            return false;
        // One wrong figure first, then the code; a wrong pull starts the code over.
        const char wrong = liftCode[0] == '4' ? '1' : static_cast<char>(liftCode[0] + 1);
        const int step = leversPulled % 4;
        const char figure = step == 0 ? wrong : liftCode[step - 1];
        if (UseOn(sight, Object(std::string("FilterHouse/GateLock/Lever") + figure), Press::Use)) {
            if (step == 0)
                extrasSeen.wrongLever = true;
            ++leversPulled;
            Wait(step == 0 ? 2.2f : 1.4f);
        }
        return false;
    }
    bool RideToTheRecreationRoom(const Sight& sight) {
        if (extrasSeen.recreation)
            return true;
        if (InTheRecreationRoom(sight)) {
            // Up to the cabinet against the south wall, and a look at its lit sign.
            const Ref<SceneObject> sign = Object("FilterHouse/Recreation/MoorRunner/Body/Marquee");
            if (!GoTo(sight, filterHouse + Vector3(8.5f, 0, -11.2f), 0.5f))
                return false;
            LetGo();
            if (sign && !AimAt(sight, sign->Position()))
                return false;
            Screenshot("the-cabinet");
            extrasSeen.recreation = true;
            return true;
        }
        if (!InTheFilterHouse(sight))
            return CallTheLift(sight, "Galleries");
        return CallTheLift(sight, "Recreation");
    }
    bool RideUp(const Sight& sight) {
        if (extrasSeen.rodeUp)
            return true;
        if (!InTheFilterHouse(sight)) {
            extrasSeen.rodeUp = true;
            return true;
        }
        return CallTheLift(sight, "Office");
    }

    // ---- the Galleries: past the sleeping Porter ----

    // The bot waits by the lift until the Porter lies down in his bed or on his sacks, and crouches past him to the
    // gallery's booth at the west end.

    /// In front of the booth's counter, facing the ducks on the west wall.
    static constexpr Vector3 booth = filterHouse + Vector3(-4.8f, 0, 0);
    /// By the lift at the east end, the furthest from his bed that the Galleries go.
    static constexpr Vector3 byTheLift = filterHouse + Vector3(10.8f, 0, -0.6f);
    bool sneaking = false;
    int deathsAtTheAlarm = -1;

    bool PorterAsleep() const {
        const Ref<SceneObject> porter = Object("FilterHouseGalleries/Porter");
        const auto rest = porter ? porter->Find<HX5::Game::IA::Enemy::Behaviour::EnemyRestGorvBehaviour>() : nullptr;
        return rest && rest->InPrimaryRest();
    }

    bool PassThePorterAsleep(const Sight& sight) {
        if (extrasSeen.passedAsleep)
            return true;
        if (!InTheGalleries(sight))
            return false;
        if (Feet(sight).x < filterHouse.x - 3.5f && PorterAsleep()) {
            sneaking = false;
            extrasSeen.passedAsleep = true;
            Debug("past the sleeping Porter");
            return true;
        }
        // Until he lies down, or once he wakes on the way, back by the lift to wait.
        if (!PorterAsleep()) {
            sneaking = false;
            if (GoTo(sight, byTheLift, 0.6f))
                Wait(0.5f);
            return false;
        }
        sneaking = true;
        if (sight.player->IsStanding()) {
            LetGo();
            PressControl(sight, Key::C, "Crouch");
            Wait(0.6f);
            return false;
        }
        GoTo(sight, booth, 0.5f);
        return false;
    }

    // ---- the Galleries: the tin-duck gallery ----

    // At the booth the bot rings the bell and, cork gun in hand, shoots first the duck that the wiper hangs over, which
    // holds the wiper there in anger, then the ducks that it cannot reach from where it hangs, then the rest. It reads
    // the prize note, then plays a second game and gives it up with Leave.

    Ref<SceneObject> GalleryPart(const std::string& path) const {
        return Object("FilterHouseGalleries/TinDuckGallery/" + path);
    }
    /// Rings the bell from the booth; true while a game is on, the gun in hand.
    bool InAGalleryGame(const Sight& sight) {
        if (Holds(sight, "CorkGun"))
            return true;
        const Ref<SceneObject> bell = GalleryPart("Bell");
        const auto usable = bell ? bell->Find<Tolbarrows::Game::Interaction::Interactable>() : nullptr;
        if (!usable || !usable->Enabled() || GameSeconds() < nextActionAt)
            return false;
        // From the booth's side of the counter, where stepping out gives the game up.
        if (!GoTo(sight, booth, 0.4f))
            return false;
        LetGo();
        TrackAim(sight);
        if (AimAt(sight, AimPoint(bell)) && Aims(sight, bell) && AimedAWhile()) {
            UseButton(sight);
            Wait(1);
        }
        return false;
    }
    /// The standing duck to shoot next: the wiper's own, then one it cannot reach from where it hangs, then any.
    Ref<SceneObject> NextDuck() const {
        using Tolbarrows::Game::Puzzles::IBoardSquare;
        const Ref<SceneObject> wiperObject = GalleryPart("Wiper");
        const auto wiper =
            wiperObject ? wiperObject->Find<HX5::Game::IA::Enemy::Behaviour::VXBoardCleanerBehaviour>() : nullptr;
        const auto board =
            GalleryPart("Board") ? GalleryPart("Board")->Find<Tolbarrows::Game::Puzzles::Board>() : nullptr;
        if (!wiper || !board)
            return nullptr;
        const Ref<IBoardSquare> under = wiper->CurrentSquare();
        const List<Ref<IBoardSquare>> reach =
            under ? board->GetAdjacentAccessibleSquares(under) : List<Ref<IBoardSquare>>{};
        Ref<SceneObject> farther, near;
        for (const Ref<Tolbarrows::Game::Puzzles::BoardSquare>& duck : board->AllSquares()) {
            if (duck->Checked())
                continue;
            if (Ref<IBoardSquare>(duck) == under && !wiper->Moving())
                return Ref<SceneObject>(duck->Owner());
            const bool reachable = std::any_of(reach.begin(), reach.end(), [&](const Ref<IBoardSquare>& next) {
                return next == Ref<IBoardSquare>(duck);
            });
            Ref<SceneObject>& pick = reachable ? near : farther;
            if (!pick)
                pick = Ref<SceneObject>(duck->Owner());
        }
        return farther ? farther : near;
    }
    bool WinTheGallery(const Sight& sight) {
        if (extrasSeen.galleryWon)
            return true;
        if (EventAchieved("GalleryWon")) {
            extrasSeen.galleryWon = true;
            Debug("the gallery won");
            Screenshot("the-gallery-won");
            return true;
        }
        if (!InTheGalleries(sight) || !InAGalleryGame(sight))
            return false;
        LetGo();
        const Ref<SceneObject> duck = NextDuck();
        if (!duck || GameSeconds() < nextActionAt)
            return false;
        if (!AimAt(sight, duck->Position() + Vector3(0, 0.14f, 0)))
            return false;
        PressControl(sight, Key::R, "Shoot");
        // The gun's pause between corks, and a moment to see the duck fall.
        Wait(0.6f);
        return false;
    }
    bool ReadThePrizeNote(const Sight& sight) {
        if (extrasSeen.prizeRead)
            return true;
        if (GameSeconds() < prizeReadingUntil) {
            LetGo();
            if (ShownCode().empty())
                return false;
            extrasSeen.prizeRead = true;
            Debug("the prize note says " + ShownCode());
            return true;
        }
        // The game ends half a second after the win, and the gun goes back.
        if (Holds(sight, "CorkGun"))
            return false;
        // The note lies on the counter's top, read from the booth.
        const Ref<SceneObject> note = GalleryPart("PrizeDrawer/Note");
        if (!InTheGalleries(sight) || !note || !note->ActiveInHierarchy() || GameSeconds() < nextActionAt ||
            !GoTo(sight, booth, 0.4f))
            return false;
        LetGo();
        TrackAim(sight);
        if (AimAt(sight, AimPoint(note)) && Aims(sight, note) && AimedAWhile()) {
            UseButton(sight);
            prizeReadingUntil = GameSeconds() + 4;
            Wait(1);
        }
        return false;
    }
    float prizeReadingUntil = -1;
    bool LeaveAGalleryGame(const Sight& sight) {
        if (extrasSeen.galleryLeft)
            return true;
        if (leftAt >= 0) {
            // Leave is answered with the end of the game: the gun put away and the bell back on.
            const Ref<SceneObject> bell = GalleryPart("Bell");
            const auto usable = bell ? bell->Find<Tolbarrows::Game::Interaction::Interactable>() : nullptr;
            if (EventAchieved("GallerySkip") && !Holds(sight, "CorkGun") && usable && usable->Enabled()) {
                extrasSeen.galleryLeft = true;
                Debug("left a gallery game");
                return true;
            }
            if (GameSeconds() - leftAt > 4)
                leftAt = -1;
            return false;
        }
        if (!InTheGalleries(sight) || !InAGalleryGame(sight) || GameSeconds() < nextActionAt)
            return false;
        LetGo();
        PressControl(sight, Key::Backspace, "Skip");
        leftAt = GameSeconds();
        return false;
    }
    float leftAt = -1;

    bool ShowItselfToTheAutomaton(const Sight& sight) {
        if (extrasSeen.alarmRaised)
            return true;
        const Ref<SceneObject> automaton = Object("FilterHouseGalleries/Automaton");
        const auto patrol =
            automaton ? automaton->Find<HX5::Game::IA::Enemy::Behaviour::VXPrototypePatrolBehaviour>() : nullptr;
        if (!patrol || !InTheGalleries(sight))
            return false;
        if (patrol->Alarming()) {
            extrasSeen.alarmRaised = true;
            deathsAtTheAlarm = deaths;
            Debug("the automaton's alarm");
            return true;
        }
        // A couple of metres ahead of it, where its lamps look.
        const Vector3 ahead = automaton->Position() + Maths::Flattened(automaton->Forward()) * 2.2f;
        const auto floor = NavMesh::SamplePosition(ahead, 1.0f);
        if (!GoTo(sight, floor ? floor->position : ahead, 0.8f))
            return false;
        LetGo();
        AimAt(sight, automaton->Position() + Vector3(0, 1, 0));
        return false;
    }
    /// Away from the Porter whom the alarm brings: up in the lift, which he does not take, with no life lost since.
    bool GetAwayFromThePorter(const Sight& sight) {
        if (extrasSeen.gotAway)
            return true;
        if (deaths != deathsAtTheAlarm) {
            // Caught: show itself again and try once more.
            extrasSeen.alarmRaised = false;
            return false;
        }
        if (!InTheFilterHouse(sight)) {
            extrasSeen.gotAway = true;
            Debug("away from the Porter, up in the station");
            return true;
        }
        return CallTheLift(sight, "Office");
    }

    // ---- the way out with help ----

    // The places are found as a player with the book's help finds them: the radars are switched on from a page of the
    // book, then the readout at the top of the screen says what they follow and how far away it is on the floor, with
    // an arrow when it lies a floor up or down, and the pale line on the floor leads there, by the stairs when it lies
    // on the other floor. The bot walks along the line as it is drawn, and takes the stairs where the line ends at
    // them; the radars switch off on arrival. The navigation mesh serves only for what a player sees close by: the last
    // steps to the thing found, the stairs underfoot, and a way out of the Warden's reach.

    /// What the readout of the radars shows, while it is up.
    struct Reading {
        std::string name;
        float metres = 0;
        /// 1 when the arrow points up, -1 down, 0 when there is none.
        int arrow = 0;
    };
    std::optional<Reading> RadarReading() const {
        for (const Ref<::Tolbarrows::Views::IRadarView>& radar : Scenes::FindAll<::Tolbarrows::Views::IRadarView>()) {
            const Ref<::Tolbarrows::Views::View> view = radar.As<::Tolbarrows::Views::View>();
            // The book's readout at the top of the screen; the route widget's is read by the guided plan.
            if (!view || !view->Visible() || !view->Owner().ActiveInHierarchy() ||
                view->Owner().Path().find("RouteWidget") != std::string::npos)
                continue;
            const Ref<SceneObject> distance = view->Owner().FindChild("Distance");
            const Ref<SceneObject> name = view->Owner().FindChild("Name");
            const Ref<SceneObject> arrow = view->Owner().FindChild("Arrow");
            if (!distance || !name || !arrow)
                continue;
            const std::string shown = distance->Require<Text>()->GetText();
            Reading reading;
            const char* end = shown.data() + shown.size();
            if (std::from_chars(shown.data(), end, reading.metres).ec != std::errc{})
                continue;
            reading.name = name->Require<Text>()->GetText();
            const Ref<Image> icon = arrow->Require<Image>();
            if (icon->IsEnabled() && icon->GetSprite())
                reading.arrow = icon->GetSprite()->AssetPath().find("down") != std::string::npos ? -1 : 1;
            return reading;
        }
        return std::nullopt;
    }
    /// The points of the line on the floor, while it is drawn.
    List<Vector3> RadarLine() const {
        const Ref<SceneObject> line = Object("Radars/Path/Line");
        const Ref<LineRenderer> drawn = line ? line->Find<LineRenderer>() : nullptr;
        if (!drawn || !line->ActiveInHierarchy() || !drawn->useWorldSpace)
            return {};
        return drawn->positions;
    }

    /// What the bot asks of the book when it opens it: a page, and its parts to buy and use or switch on, in turn.
    struct BookErrand {
        const char* tab = "Puzzles";
        const char* term = nullptr;
        std::vector<const char*> parts;
    };
    std::optional<BookErrand> bookErrand;
    /// The name under which the book lists each page, as the radar's readout names what it follows.
    std::unordered_map<std::string, std::string> pageNames;
    /// The pages whose place the radars led to in this life, and the last distance read on the way to each.
    std::unordered_map<std::string, float> lastMetres;
    std::vector<std::string> found;
    std::optional<Vector3> stairsGoal;
    /// The end of the line, at the head or the foot of the stairs, when the bot set off down or up them, and when it
    /// last reached a step it headed for: a step short of the other floor is followed by another.
    Vector3 stairsFrom{};
    float stairsLeftAt = -10;
    float advertSeenAt = -10;
    int radarsAsked = 0;
    int radarFinds = 0;
    float radarMetresWalked = 0;
    std::optional<Vector3> lastFollowedAt;

    /// Whether the screen is still behind a curtain, as when a life begins: a book opened now would hold the game, and
    /// the curtain with it, over its page.
    static bool Curtained() {
        for (const Ref<::Tolbarrows::Views::ISceneTransitionView>& curtain :
             Scenes::FindAll<::Tolbarrows::Views::ISceneTransitionView>())
            if (const Ref<::Tolbarrows::Views::View> view = curtain.As<::Tolbarrows::Views::View>();
                view && view->Visible() && view->Owner().ActiveInHierarchy())
                return true;
        return false;
    }
    /// H, to open the book at the errand's page, once nothing covers the screen.
    void OpenTheBook(const Sight& sight) {
        LetGo();
        if (!sight.paused && !Curtained())
            PressControl(sight, Key::H, "Hints");
        Wait(1);
    }

    void ForgetTheFinds() {
        found.clear();
        lastMetres.clear();
        stairsGoal.reset();
        lastFollowedAt.reset();
    }
    bool Found(const std::string& term) const { return std::find(found.begin(), found.end(), term) != found.end(); }

    /// Opens the book for the page's radars, or follows them while the readout names the page. Answers true on arrival.
    bool FindByRadar(const Sight& sight, const char* term) {
        if (Found(term))
            return true;
        const std::optional<Reading> reading = RadarReading();
        const List<Vector3> line = RadarLine();
        const auto name = pageNames.find(term);
        const bool following = reading && name != pageNames.end() && reading->name == name->second;
        if (!following || line.Count() < 2) {
            // Switched off close by: the radars stop as the player arrives.
            if (const auto last = lastMetres.find(term); last != lastMetres.end() && last->second < 1.5f && !reading) {
                Debug(std::string("the radars led to ") + term);
                found.emplace_back(term);
                ++radarFinds;
                stairsGoal.reset();
                lastFollowedAt.reset();
                LetGo();
                return true;
            }
            lastMetres.erase(term);
            lastFollowedAt.reset();
            if (!bookErrand) {
                Debug(std::string("the book, for the radars of ") + term);
                ++radarsAsked;
            }
            bookErrand = BookErrand{"Puzzles", term, {"AdvancedRadar", "Radar"}};
            OpenTheBook(sight);
            return false;
        }
        if (!lastMetres.contains(term)) {
            Debug(Format("following the radars to {0}: {1} m, arrow {2}, {3} points, from {4}", term, reading->metres,
                         reading->arrow, line.Count(), ToString(sight.player->PlayerTransform()->Position())));
            ShootLater(std::string("radar-") + term, 0.3f);
        }
        lastMetres[term] = reading->metres;
        FollowTheLine(sight, line, *reading);
        return false;
    }

    /// Along the drawn line: towards its next point ahead. Where it ends at the stairs, short of the place that the
    /// readout says is further, the stairs there are taken the way that the arrow points.
    void FollowTheLine(const Sight& sight, const List<Vector3>& line, const Reading& reading) {
        const Vector3 from = sight.player->PlayerTransform()->Position();
        if (lastFollowedAt)
            radarMetresWalked += glm::distance(Maths::Flattened(*lastFollowedAt), Maths::Flattened(from));
        lastFollowedAt = from;
        const Vector3 end = line[line.Count() - 1];
        // On the way down or up the stairs the line still ends at their head or foot behind, until the player reaches
        // the other floor and it is drawn from there.
        const bool atPassage = glm::distance(Maths::Flattened(end), Maths::Flattened(from)) < 1 && reading.metres > 2;
        const bool onTheStairs =
            (stairsGoal || GameSeconds() < stairsLeftAt + 3) && glm::distance(end, stairsFrom) < 0.5f;
        if (atPassage || onTheStairs) {
            if (!stairsGoal)
                stairsFrom = end;
            TakeTheStairs(sight, reading.arrow);
            return;
        }
        if (stairsGoal)
            Debug("off the stairs at " + ToString(from) + ": the line leads on from the other floor");
        stairsGoal.reset();
        if (ClimbAlongTheLine(sight, line))
            return;
        // The line runs on under the corridor's low main, as the mesh does: the player stoops for it.
        if (StoopUnderLowPassage(sight))
            return;
        Vector3 next = end;
        for (int point = 1; point < line.Count(); ++point)
            if (glm::distance(Maths::Flattened(line[point]), Maths::Flattened(from)) >= 0.4f) {
                next = line[point];
                break;
            }
        // Pressed off the floor's walkable part, as into a corner behind the barrels, the line starts a step away,
        // where the mesh is: back onto it first, rather than straight at the line's next bend through what is between.
        if (glm::distance(Maths::Flattened(line[0]), Maths::Flattened(from)) > 0.6f)
            next = line[0];
        List<Vector3> corners;
        for (const Vector3& point : line)
            corners.Add(point - Vector3(0, 0.1f, 0));
        if (const std::optional<Vector3> through = ThroughDoorway(from, corners))
            next = *through;
        OpenWhatBlocks(sight);
        Head(sight, next, true);
        Unstick(sight, end);
    }

    /// The ladder that the bot climbs along the line: its far end, the end it set off from, whether up, and since when.
    std::optional<Vector3> ladderEnd;
    Vector3 ladderStart{};
    bool ladderUp = false;
    float ladderSince = 0;

    /// Where the line rises or falls steeply over a short way, it takes the hall's iron ladder, which the player climbs
    /// as the Warden does: at its foot the bot looks up the rungs and pushes on until it is off them at the top; at its
    /// head it looks down them to the foot. Answers true while it climbs.
    bool ClimbAlongTheLine(const Sight& sight, const List<Vector3>& line) {
        const Vector3 feet = sight.player->PlayerTransform()->Position() - Vector3(0, 0.6f, 0);
        if (!ladderEnd) {
            for (int point = 0; point + 1 < std::min(line.Count(), 4); ++point) {
                const Vector3 start = line[point];
                const Vector3 end = line[point + 1];
                const float rise = end.y - start.y;
                const float run = glm::distance(Maths::Flattened(start), Maths::Flattened(end));
                if (std::abs(rise) < 2 || run > 0.5f * std::abs(rise))
                    continue;
                if (glm::distance(Maths::Flattened(start), Maths::Flattened(feet)) > 0.8f ||
                    std::abs(start.y - feet.y) > 0.8f)
                    return false;
                ladderStart = start;
                ladderEnd = end;
                ladderUp = rise > 0;
                ladderSince = GameSeconds();
                Debug(std::string(ladderUp ? "up" : "down") + " the ladder to " + ToString(end));
                break;
            }
            if (!ladderEnd)
                return false;
        }
        const auto climber = sight.player.As<Tolbarrows::Game::Player::IClimber>();
        const bool climbing = climber && climber->Climbing();
        const bool there = ladderUp ? feet.y > ladderEnd->y - 0.4f : feet.y < ladderEnd->y + 0.4f;
        // Given up after a while, or when the bot was taken off elsewhere, as by the Warden.
        const bool away = glm::distance(Maths::Flattened(feet), Maths::Flattened(ladderStart)) > 2.5f;
        if ((there && !climbing) || away || GameSeconds() - ladderSince > 20) {
            if (!there)
                Debug("off the ladder at " + ToString(feet) + " short of its end");
            ladderEnd.reset();
            LetGo();
            progressBest = 1e9f;
            return false;
        }
        // Onto the foot of the ladder first, square in front of it, where its volume takes the player on.
        if (ladderUp && !climbing) {
            if (glm::distance(Maths::Flattened(feet), Maths::Flattened(ladderStart)) > 0.2f) {
                Head(sight, ladderStart, true);
                return true;
            }
        }
        // Up: over the rungs to above the head, which brings the body over the top; down: at the foot.
        const Vector3 aim = ladderUp ? *ladderEnd + Vector3(0, 1.1f, 0) : *ladderEnd;
        const Vector3 forward = sight.player->PlayerCamera()->Transform()->Forward();
        const Vector3 wanted = Maths::Normalized(aim - sight.player->PlayerCamera()->Transform()->Position());
        AimAt(sight, aim);
        HoldForward(glm::dot(forward, wanted) > std::cos(glm::radians(15.0f)));
        return true;
    }

    /// Down or up the stairs that the player stands at, as they are seen: the floor a few steps off that lies lower, or
    /// higher, and is reached by a short walk. With no arrow, whichever way the stairs go.
    void TakeTheStairs(const Sight& sight, int arrow) {
        const Vector3 feet = sight.player->PlayerTransform()->Position() - Vector3(0, 0.6f, 0);
        // Once down or up, the line is drawn afresh from the other floor.
        if (stairsGoal) {
            if (GoTo(sight, *stairsGoal, 0.4f)) {
                stairsGoal.reset();
                stairsLeftAt = GameSeconds();
                Wait(0.3f);
            }
            return;
        }
        for (const int way : arrow != 0 ? std::vector<int>{arrow} : std::vector<int>{-1, 1}) {
            float best = std::numeric_limits<float>::infinity();
            for (int side = 0; side < 24; ++side) {
                const float angle = glm::radians(15.0f * static_cast<float>(side));
                const Vector3 wanted =
                    feet + Vector3(2.6f * std::sin(angle), 1.4f * static_cast<float>(way), 2.6f * std::cos(angle));
                const auto hit = NavMesh::SamplePosition(wanted, 0.5f);
                if (!hit || (hit->position.y - feet.y) * static_cast<float>(way) < 0.9f)
                    continue;
                const List<Vector3> walk = Way(feet, hit->position);
                if (walk.Empty() || Length(walk) > 4 || Length(walk) >= best)
                    continue;
                best = Length(walk);
                stairsGoal = hit->position;
            }
            if (stairsGoal) {
                Debug("the line ends at the stairs: " + std::string(way < 0 ? "down" : "up") + " them to " +
                      ToString(*stairsGoal));
                ShootLater("radar-stairs", 0.1f);
                return;
            }
        }
        Debug("the line ends here, and no stairs are in sight from " + ToString(feet));
        Explore(sight);
    }

    bool FindTheStoreDoor(const Sight& sight) {
        return EventAchieved("StoreOpened") || FindByRadar(sight, "puzzle_store_door");
    }

    bool FindTheYardGate(const Sight& sight) { return ChainCut() || FindByRadar(sight, "puzzle_yard_gate"); }

    // A door shuts again when a life ends; the event says that its skip was taken.
    bool SkipTheStoreDoor(const Sight& sight) {
        if (EventAchieved("StoreOpened"))
            return true;
        if (!HouseAdverts::Current())
            UseOn(sight, Object("Doors/Store/Door"), Press::Skip);
        return false;
    }

    /// Opens the book; once it is open the menus buy and use the keypad's power-up (`RunTheBookErrand`).
    bool PowerUpTheKeypad(const Sight& sight) {
        if (EventAchieved("LoftOpened"))
            return true;
        bookErrand = BookErrand{"Puzzles", "puzzle_loft_keypad", {"PowerUp"}};
        OpenTheBook(sight);
        return false;
    }

    bool SkipTheChain(const Sight& sight) {
        if (ChainCut())
            return true;
        if (!HouseAdverts::Current())
            UseOn(sight, Object("Gate/Chain"), Press::Skip);
        return false;
    }

    /// In the open book: the errand's page, each of its parts bought with an advert where locked, then the power-up
    /// used or the radar switched on; with nothing more to do there, the book is closed. Over any rewarded advert the
    /// bot waits, and a moment after it, as the part that it bought comes on.
    bool RunTheBookErrand(const Sight& sight) {
        // A rewarded advert is watched to its end: closing it would forfeit the help.
        if (const Ref<HouseAdvert> advert = HouseAdverts::Current(); advert && advert->IsRewarded()) {
            advertSeenAt = GameSeconds();
            Wait(0.5f);
            return true;
        }
        if (HouseAdverts::Current())
            return false;
        Ref<SceneObject> panel;
        for (const Ref<Tolbarrows::Game::Hints::IHintsUIView>& book :
             Scenes::FindAll<Tolbarrows::Game::Hints::IHintsUIView>())
            if (const Ref<Tolbarrows::Views::View> view = book.As<Tolbarrows::Views::View>(); view && view->Visible())
                panel = view->Owner().FindChild("Panel");
        if (!panel)
            return false;
        if (GameSeconds() - advertSeenAt < 1.5f) {
            Wait(0.5f);
            return true;
        }
        const Ref<Button> close = sight.ButtonNamed("Close");
        // Something over the book, such as the caught screen that waits for the game to run on: it is closed with
        // Escape, to be opened again once nothing covers it.
        const auto reach = [&](const Ref<Button>& button) {
            if (std::find(sight.buttons.begin(), sight.buttons.end(), button) != sight.buttons.end()) {
                Press(button);
                return;
            }
            Debug("the book is covered: closed for a while");
            Key(Key::H);
        };
        if (!bookErrand) {
            if (close)
                Press(close);
            Wait(0.5f);
            return true;
        }
        const bool items = std::string_view(bookErrand->tab) == "Items";
        const Ref<SceneObject> list = panel->FindChild(items ? "ItemList" : "PuzzleList");
        if (!list->ActiveInHierarchy()) {
            if (const Ref<Button> tab = sight.ButtonNamed(bookErrand->tab))
                Press(tab);
            return true;
        }
        for (const Ref<SceneObject>& entry : list->FindChild("Content")->Children()) {
            const Ref<SceneObject> name = entry->FindChild("Name");
            if (name->Require<LocalizedText>()->Term() != bookErrand->term)
                continue;
            pageNames[bookErrand->term] = name->Require<Text>()->GetText();
            if (!entry->FindChild("Selected")->ActiveSelf()) {
                reach(entry->Require<Button>());
                return true;
            }
        }
        const Ref<SceneObject> page = panel->FindChild(items ? "ItemPage" : "PuzlePage");
        for (const char* name : bookErrand->parts) {
            const Ref<SceneObject> part = page->FindChild(name);
            const Ref<SceneObject> unlock = part->FindChild("Unlock");
            if (unlock->ActiveInHierarchy()) {
                Debug(std::string("unlocking ") + name + " of " + bookErrand->term);
                reach(unlock->Require<Button>());
                Wait(1);
                return true;
            }
            if (std::string_view(name) == "PowerUp") {
                reach(part->FindChild("Use")->Require<Button>());
                bookErrand.reset();
                Wait(1);
                return true;
            }
            const Ref<SceneObject> toggle = part->FindChild("Switch");
            if (!toggle->Require<Tolbarrows::UI::Widgets::CustomCheckboxWidget>()->GetBool()) {
                reach(toggle->Require<Button>());
                Wait(0.5f);
                return true;
            }
        }
        bookErrand.reset();
        if (close)
            Press(close);
        Wait(0.5f);
        return true;
    }

    // ---- the way out by the route widget ----

    // The widget under the hints button shows the route's current hint; a locked one is unlocked by a rewarded advert
    // (U, or its button), the radar switched on (N, or its switch), and the warm line on the floor followed as the
    // book's line is, until the widget's readout says the place is near. The bot reads the widget and the line, not
    // the map; the last steps to what it found are a player's who sees it.

    Ref<Tolbarrows::Game::Hints::RouteHintsWidgetView> RouteWidget() const {
        for (const Ref<Tolbarrows::Game::Hints::RouteHintsWidgetView>& widget :
             Scenes::FindAll<Tolbarrows::Game::Hints::RouteHintsWidgetView>())
            if (widget->Visible() && widget->Owner().ActiveInHierarchy())
                return widget;
        return nullptr;
    }
    /// The widget's own readout, while its radar part is shown and reads a distance.
    std::optional<Reading> WidgetReading(const Ref<Tolbarrows::Game::Hints::RouteHintsWidgetView>& widget) const {
        const Ref<SceneObject> readout = widget->Owner().FindChild("Body/Radar/Readout");
        if (!readout || !readout->ActiveInHierarchy())
            return std::nullopt;
        const std::string shown = readout->FindChild("Distance")->Require<Text>()->GetText();
        Reading reading;
        if (std::from_chars(shown.data(), shown.data() + shown.size(), reading.metres).ec != std::errc{})
            return std::nullopt;
        reading.name = readout->FindChild("Name")->Require<Text>()->GetText();
        return reading;
    }
    List<Vector3> RouteLine() const {
        const Ref<SceneObject> line = Object("PowerUps/RouteRadars/RoutePath/Line");
        const Ref<LineRenderer> drawn = line ? line->Find<LineRenderer>() : nullptr;
        if (!drawn || !line->ActiveInHierarchy() || !drawn->useWorldSpace)
            return {};
        return drawn->positions;
    }
    /// A rewarded advert is watched to its end, and a moment after it, as the hint it bought comes on.
    bool WatchTheAdvert() {
        if (const Ref<HouseAdvert> advert = HouseAdverts::Current(); advert && advert->IsRewarded()) {
            advertSeenAt = GameSeconds();
            LetGo();
            Wait(0.5f);
            return true;
        }
        return GameSeconds() - advertSeenAt < 1.5f && (Wait(0.5f), true);
    }
    /// A widget control: its key on the keyboard set, a tap on the touch set.
    void WidgetControl(const Ref<Tolbarrows::Game::Hints::RouteHintsWidgetView>& widget, Engine::Key key,
                       const char* path) {
        LetGo();
        if (options.controls == Controls::Keyboard)
            Key(key);
        else
            Tap(Centre(widget->Owner().FindChild(path)->Require<RectTransform>()));
        Wait(0.6f);
    }

    std::string guidedTo;
    float guidedSince = 0;
    float radarQuietSince = -1;
    int hintsUnlocked = 0;

    /// The way out's hints in the route's order, to tell whether the widget shows one past the hint sought.
    static int RouteRank(std::string_view hint) {
        static constexpr std::string_view order[] = {"FindKey",  "OpenStore",   "TakeJaws",    "FindCode",
                                                     "OpenLoft", "TakeHandles", "MakeCutters", "HoldCutters",
                                                     "CutChain", "WalkOut"};
        for (int rank = 0; rank < static_cast<int>(std::size(order)); ++rank)
            if (order[rank] == hint)
                return rank;
        return -1;
    }

    /// Done once the route has moved past the hint, or once the readout says its place is near.
    bool FindByWidget(const Sight& sight, const char* hintName) {
        if (Found(hintName))
            return true;
        if (WatchTheAdvert())
            return false;
        const Ref<Tolbarrows::Game::Hints::RouteHintsWidgetView> widget = RouteWidget();
        const Ref<Tolbarrows::Game::Hints::IRouteHint> shown = widget ? widget->DisplayedHint() : nullptr;
        if (!shown) {
            LetGo();
            Wait(0.5f);
            return false;
        }
        const std::string name = shown->Name();
        if (RouteRank(name) > RouteRank(hintName))
            return true;
        if (name != hintName) {
            // Not there yet: the route catches up within a second or two of a completion.
            LetGo();
            Wait(0.5f);
            return false;
        }
        if (guidedTo != hintName) {
            guidedTo = hintName;
            guidedSince = GameSeconds();
            radarQuietSince = -1;
            lastFollowedAt.reset();
            stairsGoal.reset();
            Debug(std::string("the widget shows ") + hintName);
        }
        if (widget->Owner().FindChild("Body/Unlock")->ActiveSelf()) {
            Debug(std::string("unlocking ") + hintName + " by advert");
            ++hintsUnlocked;
            WidgetControl(widget, Key::U, "Body/Unlock/Button");
            Wait(1.5f);
            return false;
        }
        const bool ticked = widget->Owner().FindChild("Body/Radar/Switch/Box/Tick")->Require<Image>()->IsEnabled();
        if (!ticked) {
            Debug("the route radar switched on");
            WidgetControl(widget, Key::N, "Body/Radar/Switch");
            return false;
        }
        const std::optional<Reading> reading = WidgetReading(widget);
        const List<Vector3> line = RouteLine();
        if (!reading || line.Count() < 2) {
            // Ticked and silent, as after a death: switched off and on again.
            if (radarQuietSince < 0)
                radarQuietSince = GameSeconds();
            if (GameSeconds() - radarQuietSince > 2) {
                Debug("the route radar is silent: off and on again");
                WidgetControl(widget, Key::N, "Body/Radar/Switch");
                radarQuietSince = -1;
            } else {
                LetGo();
            }
            return false;
        }
        radarQuietSince = -1;
        // The route's readout has no arrow: a line that ends at the stairs leads to the other floor from this one.
        Reading towards = *reading;
        towards.arrow = sight.player->PlayerTransform()->Position().y < 2 ? 1 : -1;
        const bool atLineEnd = glm::distance(Maths::Flattened(line[line.Count() - 1]),
                                             Maths::Flattened(sight.player->PlayerTransform()->Position())) < 0.6f;
        if (reading->metres < 1.6f || (atLineEnd && reading->metres < 3.5f)) {
            Debug(Format("the widget led to {0}", hintName));
            found.emplace_back(hintName);
            ++radarFinds;
            stairsGoal.reset();
            lastFollowedAt.reset();
            LetGo();
            return true;
        }
        FollowTheLine(sight, line, towards);
        return false;
    }

    /// Taken once for the route, which then moves on to the note; the fuse's errand puts them down for a while.
    bool jawsTaken = false;
    bool TakeTheJawsOnce(const Sight& sight) {
        if (jawsTaken || TakeTheJaws(sight))
            jawsTaken = true;
        return jawsTaken;
    }

    bool FindTheKeyByWidget(const Sight& sight) {
        return Holds(sight, "Key") || DoorOpen("Doors/Store/Door") || FindByWidget(sight, "FindKey");
    }
    bool FindTheStoreByWidget(const Sight& sight) {
        return DoorOpen("Doors/Store/Door") || FindByWidget(sight, "OpenStore");
    }
    bool FindTheJawsByWidget(const Sight& sight) {
        return Holds(sight, "CutterJaws") || CuttersMade() || FindByWidget(sight, "TakeJaws");
    }
    bool FindTheNoteByWidget(const Sight& sight) { return !code.empty() || FindByWidget(sight, "FindCode"); }
    bool FindTheKeypadByWidget(const Sight& sight) {
        return DoorOpen("Doors/Loft/Door") || CuttersMade() || FindByWidget(sight, "OpenLoft");
    }
    bool FindTheHandlesByWidget(const Sight& sight) { return CuttersMade() || FindByWidget(sight, "TakeHandles"); }
    bool FindTheGateByWidget(const Sight& sight) { return ChainCut() || FindByWidget(sight, "CutChain"); }

    bool TakeTheKey(const Sight& sight) {
        const Ref<SceneObject> key = Item("item_iron_key");
        // A key that went into the lock is no longer in play; the lock remembers it.
        if (Holds(sight, "Key") || DoorOpen("Doors/Store/Door") || !key || !key->ActiveInHierarchy())
            return true;
        Take(sight, key);
        return false;
    }

    bool OpenTheStore(const Sight& sight) {
        if (DoorOpen("Doors/Store/Door"))
            return true;
        UseOn(sight, Object("Doors/Store/Door"), Press::Use);
        return false;
    }

    /// The tool chest's lid is nailed down: each use is a blow, and the last one breaks the boards off.
    bool BreakTheChest(const Sight& sight) {
        const Ref<SceneObject> chest = Object("ToolChest");
        const Ref<Collider> lid = chest ? chest->Find<Collider>() : nullptr;
        if (!lid || !lid->IsEnabled() || PowerOn())
            return true;
        UseOn(sight, chest, Press::Use);
        return false;
    }

    bool TakeTheFuse(const Sight& sight) {
        if (Holds(sight, "Fuse") || PowerOn())
            return true;
        Take(sight, Fuse());
        return false;
    }

    bool FitTheFuse(const Sight& sight) {
        if (PowerOn())
            return true;
        // Dropped on the way, as by a death: it is taken up again first.
        if (!Holds(sight, "Fuse")) {
            Take(sight, Fuse());
            return false;
        }
        UseOn(sight, Object("Power/FuseBox"), Press::Use);
        return false;
    }

    bool TakeTheJaws(const Sight& sight) {
        if (Holds(sight, "CutterJaws") || CuttersMade())
            return true;
        Take(sight, Item("item_cutter_jaws"));
        return false;
    }

    bool ReadTheNote(const Sight& sight) {
        if (!code.empty())
            return true;
        if (GameSeconds() < readingUntil) {
            LetGo();
            code = ShownCode();
            if (!code.empty())
                Debug("the code is " + code);
            return !code.empty();
        }
        Ref<SceneObject> note;
        if (const Ref<SceneObject> notes = Object("PowerUps/CodeNotes"))
            for (const Ref<SceneObject>& place : notes->Children())
                if (place->ActiveInHierarchy())
                    note = place;
        if (UseOn(sight, note, Press::Use))
            readingUntil = GameSeconds() + 4;
        return false;
    }

    bool OpenTheLoft(const Sight& sight) {
        if (DoorOpen("Doors/Loft/Door") || CuttersMade())
            return true;
        if (Dial(sight))
            return false;
        UseOn(sight, Object("LoftKeypad"), Press::Use);
        return false;
    }

    bool MakeTheCutters(const Sight& sight) {
        if (CuttersMade())
            return true;
        // The jaws in the hand and the handles aimed at: the action puts them together.
        UseOn(sight, Item("item_cutter_handles"), Press::Action);
        return false;
    }

    bool TakeTheCutters(const Sight& sight) {
        if (Holds(sight, "BoltCutters") || ChainCut())
            return true;
        for (const Ref<Tolbarrows::Game::Interaction::IGrabbable>& item :
             Scenes::FindAll<Tolbarrows::Game::Interaction::IGrabbable>())
            if (ObjectOf(item)->Name() == "BoltCutters") {
                Take(sight, ObjectOf(item));
                return false;
            }
        LetGo();
        return false;
    }

    bool CutTheChain(const Sight& sight) {
        if (ChainCut())
            return true;
        UseOn(sight, Object("Gate/Chain"), Press::Use);
        return false;
    }

    bool OpenTheGate(const Sight& sight) {
        for (const char* leaf : {"Gate/West", "Gate/East"})
            if (!DoorOpen(leaf)) {
                UseOn(sight, Object(leaf), Press::Use);
                return false;
            }
        return true;
    }

    /// Through the open gate and on over the moor, until the game says it is won.
    bool WalkOut(const Sight& sight) {
        const Vector3 from = sight.player->PlayerTransform()->Position();
        // Along the mesh to the gateway, then straight on through it.
        if (from.z > -12 && !GoTo(sight, {0, 0, -12.6f}, 0.8f))
            return false;
        Head(sight, {0, from.y, -22}, true);
        return false;
    }

    // ---- the keeper's night: out on the pony ----

    // On the Keeper's Night the yard's east gate stands open onto the pony's paddock. The bot walks in where the pony
    // sees it, is charged and knocked down, breaks free, uses the saddle while the pony lies dazed, and rides it round
    // and out through the rotten east rail onto the moor.

    bool OnTheKeepersNight() const {
        const Ref<Container> context = sandbox.Context();
        const auto routes = context ? context->TryResolve<Tolbarrows::Game::IRouteManager>() : nullptr;
        return routes && routes->CurrentRoute() == 1;
    }
    Ref<SceneObject> Pony() const { return Object("Paddock/KeepersNight/Pony"); }
    bool PonyDazed() const {
        const Ref<SceneObject> pony = Pony();
        const auto life = pony ? pony->Find<Tolbarrows::Game::IA::Enemy::IKillable>() : nullptr;
        return life && !life->IsAlive();
    }
    bool Riding() const { return EventAchieved("PonyMounted"); }
    /// Bess asleep where she stands, penned, calmed, or not there at all.
    bool BessHarmless() const {
        const Ref<SceneObject> bess = Object("KeepersNight/Bess");
        if (!bess || !bess->ActiveInHierarchy() || EventAchieved("BessPenned"))
            return true;
        const auto animator = bess->Find<Tolbarrows::Game::IA::Enemy::IDeactivatable>();
        return animator && animator->Disabled();
    }
    /// In the hall, inside the main door to the yard and behind the front wall west of it, out of the sight of Bess's
    /// round through the doorway.
    static constexpr Vector3 byTheMainDoor{-3.5f, 0, 2.5f};
    /// The paddock's middle, and the rotten rail's gap in its east side with the moor beyond, as the level has them.
    static constexpr Vector3 paddockMiddle{20.25f, 0, -7};
    static constexpr Vector3 insideTheRottenRail{24, 0, -7};
    static constexpr Vector3 beyondTheRottenRail{29, 0, -7};

    /// Stands in the pony's sight, a few steps before it, until it charges and lies dazed.
    bool BeChargedByThePony(const Sight& sight) {
        if (Riding() || PonyDazed())
            return true;
        const Ref<SceneObject> pony = Pony();
        if (!pony || !pony->ActiveInHierarchy())
            return false;
        const Vector3 at = sight.player->PlayerTransform()->Position();
        if (GameSeconds() > nextPonyNote) {
            nextPonyNote = GameSeconds() + 5;
            const Ref<Tolbarrows::Game::IA::Enemy::IAI> brain = pony->Find<Tolbarrows::Game::IA::Enemy::IAI>();
            const auto behaviour = brain ? brain->EnemyBehaviour() : nullptr;
            Debug("at " + ToString(at) + ", the pony at " + ToString(pony->Position()) +
                  (behaviour ? " in " + ToString(behaviour->MyState()) : std::string(" idle")) +
                  (BessHarmless() ? ", Bess harmless" : ", Bess awake"));
        }
        // Into the paddock first, by its open gate; then before the pony, where it looks. Bess keeps the yard: the way
        // across it is taken while she naps, from the hall inside the main door.
        if (at.x < 15.8f) {
            if (at.z > 0.5f && !BessHarmless()) {
                if (GoTo(sight, byTheMainDoor, 0.6f))
                    Wait(0.5f);
                return false;
            }
            GoTo(sight, paddockMiddle, 1);
            return false;
        }
        Vector3 before = pony->Position() + Maths::Flattened(pony->Forward()) * 4.0f;
        before.x = std::clamp(before.x, 16.0f, 24.5f);
        before.z = std::clamp(before.z, -13.5f, -1.0f);
        if (!GoTo(sight, before, 1.2f))
            return false;
        LetGo();
        AimAt(sight, pony->Position() + Vector3(0, 1, 0));
        return false;
    }

    /// The saddle of the dazed pony, used before it gets up.
    bool MountThePony(const Sight& sight) {
        if (Riding())
            return true;
        if (!PonyDazed())
            return false;
        UseOn(sight, Object("Paddock/KeepersNight/Pony/Saddle"), Press::Use);
        return false;
    }

    /// Steers the ridden pony round inside the rotten rail, then straight at it, galloping where the keys can.
    bool RideOut(const Sight& sight) {
        if (!Riding()) {
            LetTheReinsGo();
            return false;
        }
        const Ref<SceneObject> pony = Pony();
        if (!pony)
            return false;
        const Vector3 at = Maths::Flattened(pony->Position());
        if (!rideLinedUp && glm::distance(at, Maths::Flattened(insideTheRottenRail)) < 1)
            rideLinedUp = true;
        const Vector3 to = (rideLinedUp ? beyondTheRottenRail : insideTheRottenRail) - at;
        const Vector3 ahead = pony->Forward();
        const float angle = glm::degrees(std::atan2(ahead.x * to.z - ahead.z * to.x, ahead.x * to.x + ahead.z * to.z));
        HoldRein(sight, std::abs(angle) < 8 ? Rein::Forward : angle > 0 ? Rein::Left : Rein::Right);
        return false;
    }
    bool rideLinedUp = false;
    float nextPonyNote = 0;

    /// What the rider holds: the keys W, A or D, or a finger on the touch set's left or right arrow. The touch set has
    /// no gallop: there the pony trots on by itself.
    enum class Rein { None, Forward, Left, Right };
    Rein reinHeld = Rein::None;
    Vector2 reinFinger{};
    void HoldRein(const Sight& sight, Rein rein) {
        if (rein == reinHeld)
            return;
        LetTheReinsGo();
        if (options.controls == Controls::Keyboard) {
            UserInput::PushKey(rein == Rein::Forward ? Key::W : rein == Rein::Left ? Key::A : Key::D, true);
            reinHeld = rein;
            return;
        }
        if (rein == Rein::Forward)
            return;
        const Ref<Button> arrow = sight.ButtonNamed(rein == Rein::Left ? "RideLeft" : "RideRight");
        if (!arrow)
            return;
        reinFinger = Centre(arrow->Owner().Require<RectTransform>());
        UserInput::PushTouch(reinFingerId, TouchPhase::Began, reinFinger);
        reinHeld = rein;
    }
    void LetTheReinsGo() {
        if (reinHeld == Rein::None)
            return;
        if (options.controls == Controls::Keyboard)
            UserInput::PushKey(reinHeld == Rein::Forward ? Key::W : reinHeld == Rein::Left ? Key::A : Key::D, false);
        else
            UserInput::PushTouch(reinFingerId, TouchPhase::Ended, reinFinger);
        reinHeld = Rein::None;
    }
    static constexpr int reinFingerId = 7;

    // ---- the foreman's way ----

    /// The diary is read once a game; its cutscene's skip button is pressed by the menus.
    int diaryReadInGame = 0;
    bool ReadTheDiary(const Sight& sight) {
        if (diaryReadInGame == gamesStarted || HoldsOrUsedTheBrassKey(sight))
            return true;
        if (UseOn(sight, Object("ForemansDiary"), Press::Use))
            diaryReadInGame = gamesStarted;
        return false;
    }

    /// Walks into the nearest tally left, by the way there.
    bool FindTheTallies(const Sight& sight) {
        if (Achieved("AllTallies"))
            return true;
        const Vector3 from = sight.player->PlayerTransform()->Position();
        Ref<SceneObject> nearest;
        float best = std::numeric_limits<float>::infinity();
        if (const Ref<SceneObject> tallies = Object("Tallies"))
            for (const Ref<SceneObject>& tally : tallies->Children()) {
                if (!tally->ActiveInHierarchy())
                    continue;
                const List<Vector3> way = Route(from, Floor(tally->Position()));
                const float length = way.Empty() ? 1e6f : Length(way);
                if (length < best)
                    best = length, nearest = tally;
            }
        if (!nearest) {
            LetGo();
            return false;
        }
        GoTo(sight, Floor(nearest->Position()), 0.2f);
        return false;
    }
    /// A point of the floor under a thing that hangs in the air.
    static Vector3 Floor(Vector3 at) { return {at.x, at.y >= 3.3f ? 3.4f : 0.0f, at.z}; }

    bool OpenTheForemansLocker(const Sight& sight) {
        if (DoorOpen("ForemansLocker/Door") || Holds(sight, "MetalDetector") || HoldsOrUsedTheBrassKey(sight))
            return true;
        UseOn(sight, Object("ForemansLocker/Door"), Press::Use);
        return false;
    }

    bool TakeTheDetector(const Sight& sight) {
        if (Holds(sight, "MetalDetector") || HoldsOrUsedTheBrassKey(sight))
            return true;
        Take(sight, Item("MetalDetector"));
        return false;
    }

    /// Digs where the set awaits a find: the one spot that is enabled. The last find puts the key in the hand.
    bool DigUpTheTins(const Sight& sight) {
        if (HoldsOrUsedTheBrassKey(sight))
            return true;
        if (const Ref<SceneObject> spots = Object("DigSpots"))
            for (const Ref<SceneObject>& spot : spots->Children())
                if (const Ref<IInteractable> dig = spot->Find<IInteractable>(); dig && dig->Enabled()) {
                    UseOn(sight, spot, Press::Use);
                    return false;
                }
        // Before the set has drawn its spots, or while the key flies to the hand.
        LetGo();
        Wait(0.5f);
        return false;
    }

    bool UnlockTheChain(const Sight& sight) {
        if (ChainCut())
            return true;
        UseOn(sight, Object("Gate/Chain"), Press::Use);
        return false;
    }

    bool HoldsOrUsedTheBrassKey(const Sight& sight) const { return Holds(sight, "BrassKey") || ChainCut(); }
    bool Achieved(const char* event) const {
        const Ref<Container> context = sandbox.Context();
        const Ref<ICheckableEventsProvider> events =
            context ? context->TryResolve<ICheckableEventsProvider>() : nullptr;
        return events && events->GetCheckableEvent(event)->Achieved();
    }

    // ---- what the bot reads of the way out ----

    /// An object by its path from a root. The bot asks for the same few every frame, so each is kept once found, for
    /// as long as it lives at that path: a search through every scene at each ask was a twentieth of the run.
    Ref<SceneObject> Object(std::string_view path) const {
        Ref<SceneObject>& kept = objectsByPath[std::string(path)];
        if (!kept || !StandsAt(*kept, path))
            kept = Scenes::FindObject("/" + std::string(path));
        return kept;
    }
    static bool StandsAt(const SceneObject& object, std::string_view path) {
        Ref<SceneObject> at(const_cast<SceneObject&>(object));
        while (at) {
            const std::size_t slash = path.rfind('/');
            const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
            if (at->Name() != name)
                return false;
            at = at->Parent();
            if (slash == std::string_view::npos)
                return !at;
            path = path.substr(0, slash);
        }
        return false;
    }
    Ref<SceneObject> Item(const char* name) const {
        const Ref<Container> context = sandbox.Context();
        const Ref<IItemsFacade> items = context ? context->TryResolve<IItemsFacade>() : nullptr;
        return items ? items->GetGameplayItem(name, false, true) : nullptr;
    }
    static bool Holds(const Sight& sight, std::string_view name) {
        const auto grabber = sight.player->ItemsGrabber();
        const Ref<Tolbarrows::Game::Interaction::IGrabbable> item = grabber ? grabber->CurrentItem() : nullptr;
        return item && ObjectOf(item) && ObjectOf(item)->Name() == name;
    }
    bool DoorOpen(std::string_view path) const {
        const Ref<SceneObject> door = Object(path);
        const Ref<IOpenClose> leaf = door ? door->Find<IOpenClose>() : nullptr;
        return leaf && leaf->IsOpen();
    }
    /// The handles are used up when the cutters are made.
    bool CuttersMade() const {
        const Ref<SceneObject> handles = Item("item_cutter_handles");
        return ChainCut() || (handles && !handles->ActiveInHierarchy());
    }
    /// This game's fuse, wherever it is now: in the chest, in the hand or where it fell.
    Ref<SceneObject> fuse;
    Ref<SceneObject> Fuse() const { return fuse; }
    /// The fuse sits in the fuse box's slot.
    bool PowerOn() const {
        const Ref<SceneObject> slot = Object("Power/FuseBox/Slot");
        return slot && slot->Children().Count() > 0;
    }
    bool EventAchieved(const char* name) const {
        const Ref<Container> context = sandbox.Context();
        const Ref<ICheckableEventsProvider> events =
            context ? context->TryResolve<ICheckableEventsProvider>() : nullptr;
        return events && events->GetCheckableEvent(name)->Achieved();
    }
    bool ChainCut() const {
        const Ref<SceneObject> chain = Object("Gate/Chain");
        return chain && !chain->ActiveInHierarchy();
    }
    /// The four digits that a shown text holds, if one does.
    static std::string ShownCode() {
        static const std::regex fourDigits{"\\b[0-9]{4}\\b"};
        for (const Ref<Text>& text : Scenes::FindAll<Text>()) {
            std::smatch match;
            const std::string& shown = text->GetText();
            if (text->Owner().ActiveInHierarchy() && std::regex_search(shown, match, fourDigits))
                return match.str();
        }
        return {};
    }
    /// What the selector aims at, as the object that owns it.
    static Ref<SceneObject> Aimed(const Sight& sight) {
        const auto selector = sight.player->ItemsSelector();
        const Ref<ISelectable> selected = selector ? selector->ItemSelected() : nullptr;
        return selected ? ObjectOf(selected) : nullptr;
    }
    static bool Aims(const Sight& sight, const Ref<SceneObject>& target) {
        const Ref<SceneObject> aimed = Aimed(sight);
        return aimed && target && (aimed == target || aimed->IsChildOf(*target));
    }
    Ref<SceneObject> aimedObject;
    float aimedSince = 0;
    bool AimedAWhile() const { return aimedObject && GameSeconds() - aimedSince > 0.3f; }
    /// The use control offers itself a moment after the aim arrives, as its icon shows: whatever walks to things and
    /// opens doors on the way keeps note of when the aim last changed, before it asks whether it has settled.
    void TrackAim(const Sight& sight) {
        if (const Ref<SceneObject> aimed = Aimed(sight); aimed != aimedObject) {
            aimedObject = aimed;
            aimedSince = GameSeconds();
        }
    }
    /// The middle of what a player would aim at: its colliders, or its origin.
    static Vector3 AimPoint(const Ref<SceneObject>& target) {
        if (const Ref<Collider> collider = target->Find<Collider>())
            return collider->WorldBounds().Center();
        if (const Ref<Collider> collider = target->FindInChildren<Collider>())
            return collider->WorldBounds().Center();
        return target->Position();
    }

    // ---- going to things and using them ----

    enum class Press { Use, Action, Skip };
    /// How the bot is getting at one thing: the places to stand that it tries in turn.
    struct Approach {
        const SceneObject* target = nullptr;
        List<Vector3> places;
        int place = 0;
        float placeSince = 0;
        float aimingSince = -1;
        int pressed = 0;
        std::size_t locks = 0;
    };
    Approach approach;

    void Take(const Sight& sight, const Ref<SceneObject>& item) { UseOn(sight, item, Press::Use); }

    /// Walks to a place from which the thing can be aimed at, aims at it and presses. Answers true on the press.
    bool UseOn(const Sight& sight, const Ref<SceneObject>& target, Press press) {
        TrackAim(sight);
        if (!target || !target->ActiveInHierarchy()) {
            LetGo();
            return false;
        }
        // What is learnt of the locks changes the best places.
        if (approach.target != target.Get() || approach.place >= approach.places.Count() ||
            approach.locks != lockedDoors.size()) {
            const int pressed = approach.target == target.Get() ? approach.pressed : 0;
            approach = {target.Get(), PlacesToStand(sight, target), 0, GameSeconds()};
            approach.pressed = pressed;
            approach.locks = lockedDoors.size();
            Debug("towards " + target->Path() + " at " + ToString(target->Position()) + " from " +
                  std::to_string(approach.places.Count()) + " places");
            if (approach.places.Empty()) {
                Explore(sight);
                return false;
            }
        }
        const Vector3 place = approach.places[approach.place];
        const auto nextPlace = [&](const char* why) {
            Debug(std::string("another place: ") + why);
            ++approach.place;
            approach.placeSince = GameSeconds();
            approach.aimingSince = -1;
        };
        if (approach.aimingSince < 0) {
            if (!GoTo(sight, place, 0.3f)) {
                if (unreachable)
                    nextPlace("no way there");
                else if (GameSeconds() - approach.placeSince > 25)
                    nextPlace("too long on the way");
                return false;
            }
            approach.aimingSince = GameSeconds();
        }
        LetGo();
        const bool steady = AimAt(sight, AimPoint(target));
        if (steady && Aims(sight, target) && AimedAWhile()) {
            Debug("press on " + target->Path());
            if (press == Press::Use)
                UseButton(sight);
            else if (press == Press::Action)
                ActionButton(sight);
            else
                PressControl(sight, Key::K, "Cheater");
            ++approach.pressed;
            approach.aimingSince = GameSeconds();
            Wait(1);
            return true;
        }
        if (GameSeconds() - approach.aimingSince > 4) {
            const Ref<Transform> eye = sight.player->PlayerCamera()->Transform();
            Debug("aim from " + ToString(eye->Position()) + " at " + ToString(AimPoint(target)) + " looking " +
                  ToString(YawPitch(eye->Forward())) + " wanting " +
                  ToString(YawPitch(AimPoint(target) - eye->Position())) + " aimed " +
                  (Aimed(sight) ? Aimed(sight)->Path() : std::string("none")));
            nextPlace("cannot aim");
        }
        return false;
    }

    /// Places on the floor of the thing, near enough to reach it, nearest first by the way there.
    List<Vector3> PlacesToStand(const Sight& sight, const Ref<SceneObject>& target) {
        const Vector3 at = AimPoint(target);
        const Vector3 from = sight.player->PlayerTransform()->Position();
        // The station's two floors, or the Filter House's deep under the moor.
        const float floor = at.y < filterHouse.y + 20 ? filterHouse.y : at.y >= 3.3f ? 3.4f : 0;
        struct Candidate {
            Vector3 place;
            float cost;
            int order;
            /// The view from there meets something else first, close to the thing: what it sits in, or the wall
            /// that it hangs on the far side of. Such places come after those with a clear view.
            bool screened;
        };
        std::vector<Candidate> candidates;
        // On the thing's own floor first; then at its own height, as for something that lies on the stairs between
        // the floors. Where the floor stops short of it, as the control room's does at the railing over the
        // stairwell that its pump panel hangs above, from the stairs below, looking up.
        for (const float below : {-1.0f, 0.0f, 1.5f, 2.3f}) {
            if (!candidates.empty())
                break;
            for (const float away : {0.9f, 1.2f, 0.6f})
                for (int side = 0; side < 12; ++side) {
                    const float angle = glm::radians(30.0f * static_cast<float>(side) + (away > 1 ? 15.0f : 0));
                    const Vector3 wanted{at.x + away * std::sin(angle), below < 0 ? floor : at.y - below,
                                         at.z + away * std::cos(angle)};
                    const auto hit = NavMesh::SamplePosition(wanted, 0.35f);
                    if (!hit || (below < 0 && std::abs(hit->position.y - floor) > 0.4f) ||
                        (below == 0 && std::abs(hit->position.y - at.y) > 0.6f))
                        continue;
                    // Nothing in between that the view would meet first, but for what the thing sits in, as a sink's
                    // basin round its water. By a low passage the bot crouches, and looks from lower down.
                    const Vector3 eye = hit->position + Vector3{0, NearLowPassage(hit->position) ? 0.5f : 1.5f, 0};
                    if (glm::distance(eye, at) > 1.9f)
                        continue;
                    const auto met =
                        Physics::Raycast(Ray{eye, Maths::Normalized(at - eye)}, glm::distance(eye, at) + 0.1f,
                                         LayerMask::All(), QueryTriggers::Ignore);
                    const bool screened = met && met->collider && &met->collider->Owner() != target.Get() &&
                                          !met->collider->Owner().IsChildOf(*target);
                    if (screened && glm::distance(met->point, at) > 0.5f)
                        continue;
                    // Only a place that the way reaches: one on an island of the mesh, as inside the engine's
                    // railings, is never arrived at.
                    NavMeshPath path;
                    if (!NavMesh::CalculatePath(from, hit->position, walkedAreas, path) ||
                        path.Status() != NavMeshPathStatus::PathComplete)
                        continue;
                    // A way through a locked door is a long one round it, if there is one at all.
                    float cost = ThroughLockedDoor(path.Corners()) ? 100 : 0;
                    for (int corner = 1; corner < path.Corners().Count(); ++corner)
                        cost += glm::distance(path.Corners()[corner - 1], path.Corners()[corner]);
                    candidates.push_back({hit->position, cost, static_cast<int>(candidates.size()), screened});
                }
        }
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            if (a.screened != b.screened)
                return !a.screened;
            return a.cost != b.cost ? a.cost < b.cost : a.order < b.order;
        });
        List<Vector3> places;
        for (const Candidate& candidate : candidates)
            if (places.Count() < 6)
                places.Add(candidate.place);
        return places;
    }

    /// Dials the code on the keypad's screen, when it is up: taps each wheel's up button until it shows its digit.
    bool Dial(const Sight& sight) {
        for (int wheel = 0; wheel < 4; ++wheel) {
            Ref<Button> up;
            for (const Ref<Button>& button : sight.buttons)
                if (button->Owner().Name() == "Up" && button->Owner().Parent() &&
                    button->Owner().Parent()->Name() == "Wheel" + std::to_string(wheel))
                    up = button;
            if (!up)
                return false;
            const Ref<SceneObject> label = up->Owner().Parent()->FindChild("Digit/Label");
            const std::string shown = label ? label->Require<Text>()->GetText() : "";
            if (shown.size() == 1 && code.size() == 4 && shown[0] != code[static_cast<std::size_t>(wheel)]) {
                LetGo();
                Tap(Centre(up->Owner().Require<RectTransform>()));
                Wait(0.1f);
                return true;
            }
        }
        // Every wheel shows its digit: the keypad takes the code.
        LetGo();
        Wait(0.5f);
        return true;
    }

    /// Along the navigation mesh towards a place; answers true once there. Sets `unreachable` when it cannot be.
    bool unreachable = false;
    float unreachableSince = -1;
    bool GoTo(const Sight& sight, Vector3 goal, float within) {
        unreachable = false;
        const Vector3 from = sight.player->PlayerTransform()->Position();
        const float feet = from.y - 0.6f;
        if (glm::distance(Maths::Flattened(goal), Maths::Flattened(from)) < within && std::abs(goal.y - feet) < 1.2f) {
            LetGo();
            return true;
        }
        if (StoopUnderLowPassage(sight))
            return false;
        // From the feet: on a stair under the floor above, the middle of the body is nearer that floor than the stair,
        // and a way from there leads straight across the stairwell into its railing.
        const List<Vector3> corners = Route(from - Vector3(0, 0.6f, 0), goal);
        if (corners.Empty()) {
            unreachable = true;
            LetGo();
            Wait(0.25f);
            // Nowhere can be reached from where the player stands, as in a doorway off the mesh: a few steps aside.
            if (unreachableSince < 0)
                unreachableSince = GameSeconds();
            else if (GameSeconds() - unreachableSince > 3) {
                Debug("no way on from " + ToString(from) + ": a few steps aside");
                Turn(random.Range(-150.0f, 150.0f));
                Walk(random.Range(0.4f, 1.2f));
                unreachableSince = -1;
                detourGoal = Vector3{1e9f};
            }
            return false;
        }
        unreachableSince = -1;
        Vector3 next = goal;
        for (int corner = 1; corner < corners.Count(); ++corner) {
            next = corners[corner];
            if (glm::distance(Maths::Flattened(next), Maths::Flattened(from)) >= 0.3f)
                break;
        }
        if (const std::optional<Vector3> through = ThroughDoorway(from, corners))
            next = *through;
        OpenWhatBlocks(sight);
        Head(sight, next, true);
        Unstick(sight, goal);
        return false;
    }

    /// A doorway as a player sees it: the middle of its opening on the floor, the way through it, and its door.
    struct Doorway {
        Vector3 middle;
        Vector3 through;
        Ref<SceneObject> door;
    };
    std::vector<Doorway> Doorways() const {
        std::vector<Doorway> doorways;
        // Each door hangs from an object that stands in its doorway, turned as the wall is.
        if (const Ref<SceneObject> doors = Object("Doors"))
            for (const Ref<SceneObject>& frame : doors->Children())
                if (const Ref<SceneObject> door = frame->FindChild("Door"))
                    doorways.push_back({frame->Position(), frame->Forward(), door});
        return doorways;
    }

    /// Where to head instead of the route's next corner when the route leads through a doorway near by: as a person
    /// walks, onto the line through the doorway's middle, then straight along it and out the other side. The route
    /// itself would keep clear of an open leaf; a person goes by the opening they see.
    std::optional<Vector3> ThroughDoorway(Vector3 from, const List<Vector3>& corners) const {
        constexpr float near = 2.5f;
        const Vector3 feet = from - Vector3(0, 0.6f, 0);
        for (const Doorway& doorway : Doorways()) {
            const Vector3 offset = Maths::Flattened(feet - doorway.middle);
            const float along = glm::dot(offset, doorway.through);
            const Vector3 across = glm::cross(Vectors::up, doorway.through);
            const float aside = glm::dot(offset, across);
            if (std::abs(feet.y - doorway.middle.y) > 1 || std::abs(along) > near || std::abs(aside) > 1.5f)
                continue;
            // The route crosses the doorway's wall within the opening.
            const float side = along < 0 ? -1.0f : 1.0f;
            bool crosses = false;
            Vector3 previous = feet;
            for (int corner = 1; corner < corners.Count() && !crosses; ++corner) {
                const Vector3 point = corners[corner] - doorway.middle;
                const float beyond = glm::dot(Maths::Flattened(point), doorway.through);
                if (beyond * side < 0) {
                    const Vector3 last = previous - doorway.middle;
                    const float before = glm::dot(Maths::Flattened(last), doorway.through);
                    const float t = before / (before - beyond);
                    const Vector3 crossing = last + (point - last) * t;
                    // Through this opening, not through the one above or below it on another floor.
                    crosses =
                        std::abs(glm::dot(Maths::Flattened(crossing), across)) < 1.2f && std::abs(crossing.y) < 1.5f;
                }
                previous = corners[corner];
            }
            if (!crosses)
                continue;
            // Off the middle line and still short of the doorway: onto the line first; then straight through.
            const Vector3 onTheLine = doorway.middle + doorway.through * side * std::max(std::abs(along) - 0.6f, 0.9f);
            if (std::abs(aside) > 0.15f && std::abs(along) > 0.9f)
                return onTheLine + Vector3(0, 0.6f, 0);
            return doorway.middle - doorway.through * side * 1.2f + Vector3(0, 0.6f, 0);
        }
        return std::nullopt;
    }

    /// Whether a door is seen shut: its leaf drawn across the middle of its doorway. Doors elsewhere, as a locker's,
    /// are taken as the game tells.
    bool LooksShut(const Ref<SceneObject>& door, const Ref<IOpenClose>& leaf) const {
        for (const Doorway& doorway : Doorways()) {
            if (!door->IsChildOf(*doorway.door) && door != doorway.door)
                continue;
            for (const Ref<MeshRenderer>& drawn : doorway.door->FindAllInChildren<MeshRenderer>()) {
                Bounds bounds = drawn->WorldBounds();
                bounds.min -= Vector3(0.1f);
                bounds.max += Vector3(0.1f);
                if (bounds.Contains(doorway.middle + Vector3(0, 1, 0)))
                    return true;
            }
            return false;
        }
        return !leaf->IsOpen();
    }

    /// The corners of the way from one place to another that keeps clear of the doors found locked: the direct way
    /// if it is clear, else from waypoint to waypoint of the rooms, the shortest such way.
    List<Vector3> Route(Vector3 from, Vector3 goal) {
        const List<Vector3> direct = Way(from, goal);
        if (lockedDoors.empty() || (!direct.Empty() && !ThroughLockedDoor(direct)))
            return direct;
        // The waypoints to pass are chosen when the goal or the locks change; the leg to the next one is planned
        // afresh at every step.
        if (glm::distance(detourGoal, goal) > 0.5f || detourLocks != lockedDoors.size()) {
            detourGoal = goal;
            detourLocks = lockedDoors.size();
            detourFound = PlanDetour(from, goal);
            Debug("a way round the locked doors through " + std::to_string(detour.size()) + " waypoints" +
                  (detourFound ? "" : ": none"));
        }
        // No way round: the place cannot be reached while those doors stay shut.
        if (!detourFound)
            return {};
        while (!detour.empty() && glm::distance(Maths::Flattened(detour.front()), Maths::Flattened(from)) < 0.8f &&
               std::abs(detour.front().y - from.y) < 1.5f)
            detour.erase(detour.begin());
        if (detour.empty())
            return direct;
        const List<Vector3> leg = Way(from, detour.front());
        return leg.Empty() ? direct : leg;
    }
    Vector3 detourGoal{1e9f};
    std::size_t detourLocks = 0;
    std::vector<Vector3> detour;
    bool detourFound = false;

    static List<Vector3> Way(Vector3 a, Vector3 b) {
        NavMeshPath path;
        if (!NavMesh::CalculatePath(a, b, walkedAreas, path) || path.Status() != NavMeshPathStatus::PathComplete)
            return {};
        return path.Corners();
    }
    static float Length(const List<Vector3>& corners) {
        float total = 0;
        for (int corner = 1; corner < corners.Count(); ++corner)
            total += glm::distance(corners[corner - 1], corners[corner]);
        return total;
    }
    /// The length of a way clear of the locked doors, or none.
    std::optional<float> ClearLength(Vector3 a, Vector3 b) const {
        const List<Vector3> corners = Way(a, b);
        if (corners.Empty() || ThroughLockedDoor(corners))
            return std::nullopt;
        return Length(corners);
    }

    /// The ways between the waypoints that keep clear of the locked doors, measured once for each set of locks.
    struct WaypointGraph {
        std::size_t locks = static_cast<std::size_t>(-1);
        std::vector<Vector3> places;
        std::vector<std::vector<float>> lengths;
    };
    WaypointGraph graph;

    /// Sets `detour` to the waypoints of the shortest way round the locked doors; answers whether there is one.
    bool PlanDetour(Vector3 from, Vector3 goal) {
        constexpr float none = std::numeric_limits<float>::infinity();
        if (graph.locks != lockedDoors.size()) {
            graph = {lockedDoors.size(), Waypoints(), {}};
            const std::size_t count = graph.places.size();
            graph.lengths.assign(count, std::vector<float>(count, none));
            for (std::size_t a = 0; a < count; ++a)
                for (std::size_t b = a + 1; b < count; ++b)
                    if (const auto length = ClearLength(graph.places[a], graph.places[b]))
                        graph.lengths[a][b] = graph.lengths[b][a] = *length;
        }
        // Dijkstra from where the player stands, through the waypoints, to the goal.
        const std::size_t count = graph.places.size();
        std::vector<float> best(count, none), toGoal(count, none);
        std::vector<std::size_t> previous(count, count);
        std::vector<bool> done(count, false);
        for (std::size_t index = 0; index < count; ++index) {
            best[index] = ClearLength(from, graph.places[index]).value_or(none);
            toGoal[index] = ClearLength(graph.places[index], goal).value_or(none);
        }
        float bestTotal = none;
        std::size_t last = count;
        for (std::size_t round = 0; round < count; ++round) {
            std::size_t next = count;
            for (std::size_t index = 0; index < count; ++index)
                if (!done[index] && best[index] < none && (next == count || best[index] < best[next]))
                    next = index;
            if (next == count)
                break;
            done[next] = true;
            if (best[next] + toGoal[next] < bestTotal)
                bestTotal = best[next] + toGoal[next], last = next;
            for (std::size_t other = 0; other < count; ++other)
                if (!done[other] && best[next] + graph.lengths[next][other] < best[other]) {
                    best[other] = best[next] + graph.lengths[next][other];
                    previous[other] = next;
                }
        }
        detour.clear();
        for (std::size_t at = last; at < count; at = previous[at])
            detour.insert(detour.begin(), graph.places[at]);
        return last < count;
    }

    /// Where the Warden's rounds go: a place in every room, under the level's zones.
    static std::vector<Vector3> Waypoints() {
        std::vector<Vector3> places;
        // The station's zones, and those of a place with zones of its own, as the Filter House's Galleries.
        for (const Ref<SceneObject>& root : Scenes::AllRoots()) {
            const Ref<SceneObject> zones = root->Name() == "Zones" ? root : root->FindChild("Zones");
            if (zones)
                for (const Ref<SceneObject>& zone : zones->Children())
                    for (const Ref<SceneObject>& waypoint : zone->Children())
                        places.push_back(waypoint->Position());
        }
        return places;
    }

    /// Whether a way crosses one of the doors found locked, while it is closed.
    bool ThroughLockedDoor(const List<Vector3>& corners) const {
        for (const Ref<SceneObject>& door : lockedDoors) {
            const Ref<Collider> collider = door ? door->Find<Collider>() : nullptr;
            if (!collider)
                continue;
            Bounds box = collider->WorldBounds();
            box.min -= Vector3{0.1f, 0.7f, 0.1f};
            box.max += Vector3{0.1f, 0, 0.1f};
            for (int corner = 1; corner < corners.Count(); ++corner)
                if (SegmentMeetsBox(corners[corner - 1], corners[corner], box))
                    return true;
        }
        return false;
    }
    static bool SegmentMeetsBox(Vector3 a, Vector3 b, const Bounds& box) {
        float enter = 0, leave = 1;
        for (int axis = 0; axis < 3; ++axis) {
            const float delta = b[axis] - a[axis];
            if (std::abs(delta) < 1e-6f) {
                if (a[axis] < box.min[axis] || a[axis] > box.max[axis])
                    return false;
                continue;
            }
            float near = (box.min[axis] - a[axis]) / delta, far = (box.max[axis] - a[axis]) / delta;
            if (near > far)
                std::swap(near, far);
            enter = std::max(enter, near);
            leave = std::min(leave, far);
            if (enter > leave)
                return false;
        }
        return true;
    }

    /// A closed door in the way is opened, as a player would before walking through; one that stays shut is locked,
    /// and the ways go round it until it is seen open.
    void OpenWhatBlocks(const Sight& sight) {
        std::erase_if(lockedDoors, [](const Ref<SceneObject>& door) {
            const Ref<IOpenClose> leaf = door ? door->Find<IOpenClose>() : nullptr;
            return !leaf || leaf->IsOpen();
        });
        // The Warden's doors are never locked: a closed one has been shut again.
        if (triedDoor && GameSeconds() > triedDoorAt + 1.5f) {
            if (const Ref<IOpenClose> leaf = triedDoor->Find<IOpenClose>();
                leaf && !leaf->IsOpen() && !triedDoor->Find<Tolbarrows::Game::IA::Enemy::IInteractableByEnemy>() &&
                std::find(lockedDoors.begin(), lockedDoors.end(), triedDoor) == lockedDoors.end()) {
                Debug("locked: " + triedDoor->Path());
                lockedDoors.push_back(triedDoor);
            }
            triedDoor = nullptr;
        }
        TrackAim(sight);
        const Ref<SceneObject> aimed = Aimed(sight);
        const auto selector = sight.player->ItemsSelector();
        if (!aimed || !selector || triedDoor || !AimedAWhile())
            return;
        const Ref<IOpenClose> door = aimed->Find<IOpenClose>();
        if (door && LooksShut(aimed, door) &&
            std::find(lockedDoors.begin(), lockedDoors.end(), aimed) == lockedDoors.end()) {
            Debug("a door in the way: " + aimed->Path());
            triedDoor = aimed;
            triedDoorAt = GameSeconds();
            // It swings open: stand back from it until it has, then the way goes round the open leaf.
            LetGo();
            UseButton(sight);
            Wait(1.2f);
        }
    }
    Ref<SceneObject> triedDoor;
    float triedDoorAt = 0;
    std::vector<Ref<SceneObject>> lockedDoors;

    /// When the walk makes no headway, a few steps aside and back, then on.
    void Unstick(const Sight& sight, Vector3 goal) {
        const Vector3 at = sight.player->PlayerTransform()->Position();
        const float distance = glm::distance(at, goal);
        if (distance < progressBest - 0.3f || GameSeconds() < progressSince) {
            progressBest = distance;
            progressSince = std::max(progressSince, GameSeconds());
            return;
        }
        if (GameSeconds() - progressSince < 3)
            return;
        Debug("stuck at " + ToString(at) + (sight.player->CanMove() ? "" : ", unable to move") +
                  (sight.paused ? ", the game paused" : "") + [&]() -> std::string {
            const auto layout = Touches();
            const Ref<SceneObject> hit = layout ? Canvases::HitTest(layout->stick) : nullptr;
            return layout ? ", the stick is under " + (hit ? hit->Path() : std::string("nothing")) : "";
        }());
        LetGo();
        Turn(random.Range(-100.0f, 100.0f));
        Walk(random.Range(0.4f, 1.2f));
        progressBest = 1e9f;
        progressSince = GameSeconds() + 0.1f;
    }
    float progressBest = 1e9f;
    float progressSince = 0;

    // ---- the Warden ----

    /// Whether the Warden is after the player: chasing them, and seeing them near.
    bool Hunted(const Ref<SceneObject>& enemy, Vector3 at) const {
        using namespace Tolbarrows::Game::IA::Enemy;
        const Ref<IAI> brain = enemy->Find<IAI>();
        const auto behaviour = brain ? brain->EnemyBehaviour() : nullptr;
        const bool chasing = behaviour && behaviour->MyState() == Behaviour::State::FollowPlayer;
        const Ref<IEnemySeeTarget> eyes = enemy->Find<IEnemySeeTarget>();
        const bool seen = eyes && eyes->SeeTarget();
        const float distance = glm::distance(enemy->Position(), at);
        return chasing && seen && distance < 12;
    }

    /// Keeps out of the Warden's way while it hunts the player: off to the waypoint whose way leads furthest from it,
    /// held to for a few seconds. A flight that has gone on long without shaking him off ends for a while, and the
    /// bot carries on with the way out. Answers true while it flees.
    bool Dodge(const Sight& sight) {
        const Ref<SceneObject> enemy = NearestEnemy(sight);
        const Vector3 at = sight.player->PlayerTransform()->Position();
        if (!enemy || !Hunted(enemy, at) || GameSeconds() < boldUntil) {
            if (refuge)
                Debug("no longer fleeing");
            refuge.reset();
            fleeingSince = -1;
            return false;
        }
        if (fleeingSince < 0)
            fleeingSince = GameSeconds();
        if (GameSeconds() - fleeingSince > 10) {
            Debug("he keeps after the player: on with the way out");
            boldUntil = GameSeconds() + 15;
            return false;
        }
        const Vector3 warden = enemy->Position();
        if (!refuge || GameSeconds() > refugeChosenAt + 4 ||
            glm::distance(Maths::Flattened(*refuge), Maths::Flattened(at)) < 1) {
            refugeChosenAt = GameSeconds();
            refuge = Refuge(at, warden);
            Debug("away from " + enemy->Name() + " at " + ToString(warden) +
                  (refuge ? " to " + ToString(*refuge) : ": nowhere"));
        }
        if (!refuge)
            return false;
        GoTo(sight, *refuge, 0.8f);
        return true;
    }
    std::optional<Vector3> refuge;
    float refugeChosenAt = 0;
    float fleeingSince = -1;
    float boldUntil = 0;

    /// A waypoint to run to: reachable, its way setting off away from the Warden, as far from him as can be.
    std::optional<Vector3> Refuge(Vector3 at, Vector3 warden) const {
        std::optional<Vector3> best;
        float bestScore = -1e9f;
        const Vector3 towardsHim = Maths::Normalized(Maths::Flattened(warden - at));
        for (const Vector3& place : Waypoints()) {
            if (glm::distance(Maths::Flattened(place), Maths::Flattened(at)) < 2)
                continue;
            const List<Vector3> way = Way(at, place);
            if (way.Count() < 2 || ThroughLockedDoor(way) || Length(way) > 25)
                continue;
            // The first few metres of the way lead away from him, or at least not at him.
            const Vector3 setOff = Maths::Flattened(way[1] - at);
            if (glm::length(setOff) > 0.1f && glm::dot(Maths::Normalized(setOff), towardsHim) > 0.3f)
                continue;
            const float score = glm::distance(place, warden) - 0.3f * Length(way);
            if (score > bestScore)
                bestScore = score, best = place;
        }
        return best;
    }

    // ---- looking and walking, through the devices ----

    static Vector2 YawPitch(Vector3 direction) {
        return {glm::degrees(std::atan2(direction.x, direction.z)),
                -glm::degrees(std::atan2(direction.y, glm::length(Vector2(direction.x, direction.z))))};
    }

    /// Faces the point, the view level, and walks on when roughly facing it.
    void Head(const Sight& sight, Vector3 point, bool walk) {
        const Ref<Transform> body = sight.player->PlayerTransform();
        Vector3 towards = point - body->Position();
        towards.y = 0;
        if (glm::length(towards) < 0.01f)
            return;
        const float yaw = Maths::DeltaAngle(YawPitch(body->Forward()).x, YawPitch(towards).x);
        const float pitch = YawPitch(sight.player->PlayerCamera()->Transform()->Forward()).y;
        // The body turns at once; the view's pitch follows over a few frames, so it is corrected now and then.
        const bool level = frames % 12 == 0 && std::abs(pitch) > 4;
        Look(yaw, level ? -pitch : 0);
        HoldForward(walk && std::abs(yaw) < 50);
    }

    /// Turns the view onto the point; answers true once it has settled there.
    bool AimAt(const Sight& sight, Vector3 point) {
        const Ref<Transform> eye = sight.player->PlayerCamera()->Transform();
        const Vector2 wanted = YawPitch(point - eye->Position());
        const Vector2 now = YawPitch(eye->Forward());
        const Vector2 error{Maths::DeltaAngle(now.x, wanted.x), wanted.y - now.y};
        if (std::abs(error.x) < 1.5f && std::abs(error.y) < 1.5f)
            return true;
        // The view eases towards where it was turned: wait for it before turning it again.
        if (frames - lastAimFrame < 10)
            return false;
        lastAimFrame = frames;
        Look(error.x, error.y);
        return false;
    }
    int lastAimFrame = 0;

    /// Degrees a pixel of the mouse and of a look drag turn the view, from the look sensitivity of the settings:
    /// a pixel is a tenth of the mouse axis, which the keyboard set multiplies by 25; a drag's pixel counts as the
    /// drag area's scale says.
    float DegreesPerPixel(bool mouse) const {
        const Ref<Container> context = sandbox.Context();
        const auto settings = context ? context->TryResolve<Tolbarrows::Data::ISettings>() : nullptr;
        const float sensitivity = settings ? settings->GetFloatProperty("SensivityValue") : 4;
        float dragScale = 1;
        if (!mouse)
            for (const Ref<Tolbarrows::Views::Input::GameLookInputMobile>& area :
                 Scenes::FindAll<Tolbarrows::Views::Input::GameLookInputMobile>())
                dragScale = area->DragScale();
        return sensitivity * frameSeconds * (mouse ? 0.1f * 25 : dragScale);
    }

    /// Turns the view by so many degrees to the right and down.
    void Look(float yaw, float pitch) {
        if (yaw == 0 && pitch == 0)
            return;
        if (options.controls == Controls::Keyboard) {
            const float perPixel = DegreesPerPixel(true);
            UserInput::PushMouseMove({640, 360}, {yaw / perPixel, -pitch / perPixel});
            return;
        }
        const std::optional<TouchLayout> layout = Touches();
        if (!layout)
            return;
        const float perPixel = DegreesPerPixel(false);
        Vector2 move{yaw / perPixel, -pitch / perPixel};
        const float reach = 180;
        if (glm::length(move) > reach)
            move *= reach / glm::length(move);
        // A finger rests on the look area and moves by the turn; far from where it came down, it lifts and comes down
        // again. The first movement of a drag only starts it.
        if (lookFinger && glm::distance(*lookFinger + move, layout->look) > 2 * reach) {
            UserInput::PushTouch(lookFingerId, TouchPhase::Ended, *lookFinger);
            RunFrame();
            ++frames;
            lookFinger.reset();
        }
        if (!lookFinger) {
            lookFinger = layout->look;
            UserInput::PushTouch(lookFingerId, TouchPhase::Began, *lookFinger);
            RunFrame();
            *lookFinger += Vector2{1, 0};
            UserInput::PushTouch(lookFingerId, TouchPhase::Moved, *lookFinger);
            RunFrame();
            frames += 2;
        }
        *lookFinger += move;
        UserInput::PushTouch(lookFingerId, TouchPhase::Moved, *lookFinger);
    }
    static constexpr int lookFingerId = 5;
    static constexpr int stickFingerId = 6;
    std::optional<Vector2> lookFinger;
    bool forwardHeld = false;

    /// Walks forward while held: W, or a thumb pushing the stick up.
    void HoldForward(bool walk) {
        // The game lets go of the stick at cutscenes and the like: the thumb then comes down again.
        if (forwardHeld && options.controls == Controls::Touch) {
            const Ref<Container> context = sandbox.Context();
            const Ref<IGameInputControllerManager> manager =
                context ? context->TryResolve<IGameInputControllerManager>() : nullptr;
            const auto controller = manager ? manager->GameInputController() : nullptr;
            if (controller && controller->MovementInput() && controller->MovementInput()->Input().vertical < 0.3f) {
                UserInput::PushTouch(stickFingerId, TouchPhase::Ended, Vector2{0, 0});
                RunFrame();
                ++frames;
                forwardHeld = false;
            }
        }
        if (walk == forwardHeld)
            return;
        if (options.controls == Controls::Keyboard) {
            UserInput::PushKey(Key::W, walk);
            forwardHeld = walk;
            return;
        }
        const std::optional<TouchLayout> layout = Touches();
        if (!layout)
            return;
        const Vector2 pushed = layout->stick + Vector2{0, layout->stickReach};
        if (walk) {
            UserInput::PushTouch(stickFingerId, TouchPhase::Began, layout->stick);
            RunFrame();
            ++frames;
            UserInput::PushTouch(stickFingerId, TouchPhase::Moved, pushed);
        } else {
            UserInput::PushTouch(stickFingerId, TouchPhase::Ended, pushed);
        }
        forwardHeld = walk;
    }

    /// Stops walking and lifts the fingers.
    void LetGo() {
        HoldForward(false);
        if (lookFinger) {
            UserInput::PushTouch(lookFingerId, TouchPhase::Ended, *lookFinger);
            lookFinger.reset();
        }
    }

    /// The use button: E, or a tap on the touch set's use button.
    void UseButton(const Sight& sight) { PressControl(sight, Key::E, "Use"); }
    /// The action button of the held item or the aimed thing: F, or the touch set's action button.
    void ActionButton(const Sight& sight) { PressControl(sight, Key::F, "Action"); }
    void PressControl(const Sight& sight, Engine::Key key, const char* button) {
        if (options.controls == Controls::Keyboard) {
            Key(key);
            return;
        }
        if (const Ref<Button> shown = sight.ButtonNamed(button))
            Tap(Centre(shown->Owner().Require<RectTransform>()));
        else
            Debug(std::string("no ") + button + " button");
    }

    void Debug(const std::string& line) const {
        if (std::getenv("PLAYTEST_DEBUG"))
            std::cerr << GameSeconds() << " " << line << "\n";
    }

    // ---- acting, only through the devices ----

    /// Where the touch set's stick and look area are on the screen, read from their own layout, so that the bot's
    /// fingers land where a player's would whatever the screen's size.
    struct TouchLayout {
        Vector2 stick;
        float stickReach = 0;
        Vector2 look;
    };
    std::optional<TouchLayout> Touches() const {
        const Ref<Container> context = sandbox.Context();
        const Ref<IGameInputControllerManager> manager =
            context ? context->TryResolve<IGameInputControllerManager>() : nullptr;
        const auto controller = manager ? manager->GameInputController() : nullptr;
        if (!controller || !controller->MovementInput() || !controller->LookInput())
            return std::nullopt;
        const Ref<RectTransform> stick = controller->MovementInput()->RectTransform();
        // The keyboard set's movement view is no stick: it has no finger to follow.
        if (!stick || !stick->Owner().Find<Image>())
            return std::nullopt;
        const Ref<::Tolbarrows::Views::View> lookView = controller->LookInput().As<::Tolbarrows::Views::View>();
        const Ref<RectTransform> look = lookView ? lookView->Owner().Find<RectTransform>() : nullptr;
        if (!look)
            return std::nullopt;
        TouchLayout layout;
        layout.stick = Centre(stick);
        const auto stickCorners = stick->WorldCorners();
        layout.stickReach = (stickCorners[2].x - stickCorners[0].x) * 0.3f;
        // A free spot of the look area: the buttons over it would take the finger instead.
        const auto corners = look->WorldCorners();
        layout.look = Centre(look);
        for (const float up : {0.5f, 0.65f, 0.35f, 0.8f, 0.2f})
            for (const float across : {0.5f, 0.3f, 0.7f}) {
                const Vector2 at = corners[0] + (corners[2] - corners[0]) * Vector2{across, up};
                if (const Ref<SceneObject> hit = Canvases::HitTest(at); hit && hit.Get() == &look->Owner()) {
                    layout.look = at;
                    return layout;
                }
            }
        return layout;
    }

    /// Turns the view to the right by so many degrees, and lifts the finger when it was a drag.
    void Turn(float degrees) {
        // A drag turns the view by the pixels it moves, a frame at a time.
        const float most = options.controls == Controls::Keyboard ? 360 : 30;
        for (float left = degrees; std::abs(left) > 0.01f;) {
            const float now = std::clamp(left, -most, most);
            Look(now, 0);
            RunFrame();
            ++frames;
            left -= now;
        }
        if (lookFinger) {
            UserInput::PushTouch(lookFingerId, TouchPhase::Ended, *lookFinger);
            lookFinger.reset();
        }
    }

    void Walk(float seconds) {
        const int steps = static_cast<int>(seconds / frameSeconds);
        if (options.controls == Controls::Keyboard) {
            UserInput::PushKey(Key::W, true);
            Frames(steps);
            UserInput::PushKey(Key::W, false);
        } else {
            const std::optional<TouchLayout> layout = Touches();
            if (!layout)
                return;
            const Vector2 stick = layout->stick;
            const Vector2 pushed = stick + Vector2{0, layout->stickReach};
            UserInput::PushTouch(6, TouchPhase::Began, stick);
            RunFrame();
            UserInput::PushTouch(6, TouchPhase::Moved, pushed);
            Frames(steps);
            UserInput::PushTouch(6, TouchPhase::Ended, pushed);
        }
        RunFrame();
        ++frames;
    }

    void Key(Engine::Key key) {
        if (std::getenv("PLAYTEST_DEBUG"))
            std::cerr << GameSeconds() << " key " << ToString(key) << "\n";
        UserInput::PushKey(key, true);
        RunFrame();
        UserInput::PushKey(key, false);
        RunFrame();
        frames += 2;
    }

    void Press(const Ref<Button>& button) {
        if (std::getenv("PLAYTEST_DEBUG"))
            std::cerr << GameSeconds() << " press " << button->Owner().Path() << "\n";
        Tap(Centre(button->Owner().Require<RectTransform>()));
        Wait(0.6f);
    }

    void Tap(Vector2 at) {
        if (options.controls == Controls::Keyboard) {
            UserInput::PushMouseButton(0, true, at);
            RunFrame();
            UserInput::PushMouseButton(0, false, at);
        } else {
            UserInput::PushTouch(0, TouchPhase::Began, at);
            RunFrame();
            UserInput::PushTouch(0, TouchPhase::Ended, at);
        }
        RunFrame();
        frames += 2;
    }

    void Wait(float seconds) { nextActionAt = GameSeconds() + seconds; }

    /// Steps while watching, so that a long walk is judged frame by frame too.
    void Frames(int count) {
        for (int index = 0; index < count; ++index) {
            RunFrame();
            ++frames;
        }
    }

    void Screenshot(const std::string& what) {
        if (options.screenshots.empty())
            return;
        std::filesystem::create_directories(options.screenshots);
        const std::filesystem::path file =
            options.screenshots / (std::to_string(++screenshotsTaken) + "-" + what + ".png");
        Render::SaveScreenshot(file);
    }

    /// A digest of where everything stands, so that two runs of one seed can be compared.
    std::string StateHash() const {
        std::uint64_t hash = 1469598103934665603ull;
        const auto mix = [&hash](std::int64_t value) {
            for (int byte = 0; byte < 8; ++byte) {
                hash ^= static_cast<std::uint64_t>(value >> (byte * 8)) & 0xff;
                hash *= 1099511628211ull;
            }
        };
        const std::function<void(const SceneObject&)> visit = [&](const SceneObject& object) {
            if (!object.ActiveInHierarchy())
                return;
            const Vector3 at = object.Position();
            mix(Maths::RoundToInt(at.x * 100));
            mix(Maths::RoundToInt(at.y * 100));
            mix(Maths::RoundToInt(at.z * 100));
            for (const Shared<SceneObject>& child : object.ChildrenUnchecked())
                visit(*child);
        };
        for (const Ref<SceneObject>& root : Scenes::AllRoots())
            visit(*root);
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return text;
    }

    /// The lines of a file of the game's data folder; 0 when there is none.
    int LineCount(std::string_view fileName) const {
        std::ifstream file(sandbox.DataDir() / fileName);
        return static_cast<int>(std::count(std::istreambuf_iterator<char>(file), {}, '\n'));
    }

    void Summary(const std::string& outcome, std::size_t errors, std::chrono::steady_clock::duration wall) {
        const float p99 = frameTimes.Percentile99();
        Json summary = Json::MakeObject();
        summary.Set("outcome", outcome);
        summary.Set("frames", frames);
        summary.Set("game_seconds", GameSeconds());
        summary.Set("wall_seconds", std::chrono::duration<double>(wall).count());
        summary.Set("frame_ms_p99", p99);
        summary.Set("level_frame_ms_p99", levelFrameTimes.Percentile99());
        summary.Set("level_load_ms", levelLoadMs);
        summary.Set("peak_rss_mb", RssMegabytes("VmHWM"));
        Json afterGames = Json::MakeArray();
        for (const double megabytes : rssAfterGames)
            afterGames.Add(megabytes);
        summary.Set("rss_mb_after_games", afterGames);
        Json heapAfter = Json::MakeArray();
        for (const double megabytes : heapAfterGames)
            heapAfter.Add(megabytes);
        summary.Set("heap_mb_after_games", heapAfter);
        Json keyboard = Json::MakeObject();
        keyboard.Set("opened", keyboardsOpened);
        keyboard.Set("done", keyboardsDone);
        keyboard.Set("cancelled", keyboardsCancelled);
        keyboard.Set("lost_focus", keyboardsLostFocus);
        keyboard.Set("characters", charactersTyped);
        summary.Set("keyboard", keyboard);
        Json closeUps = Json::MakeObject();
        closeUps.Set("entered", closeUpsEntered);
        closeUps.Set("left", closeUpsLeft);
        summary.Set("close_ups", closeUps);
        Json errands = Json::MakeObject();
        errands.Set("started", errandsStarted);
        errands.Set("met", errandsMet);
        errands.Set("given_up", errandsGivenUp);
        summary.Set("errands", errands);
        Json radars = Json::MakeObject();
        radars.Set("asked", radarsAsked);
        radars.Set("found", radarFinds);
        radars.Set("hints_unlocked", hintsUnlocked);
        radars.Set("metres_followed", radarMetresWalked);
        summary.Set("radars", radars);
        Json machinery = Json::MakeObject();
        machinery.Set("panel_pulls", panelPulls);
        machinery.Set("boiler_refusals", boilerRefusals);
        machinery.Set("boilers_filled", boilersFilled);
        machinery.Set("pumps_primed", pumpsPrimed);
        machinery.Set("engines_started", enginesStarted);
        machinery.Set("culvert_visits", culvertVisits);
        machinery.Set("culvert_trips", culvertTrips);
        summary.Set("machinery", machinery);
        if (options.plan == Plan::Win) {
            Json daily = Json::MakeObject();
            daily.Set("claimed", dailyRewards.claimed);
            daily.Set("coins_before", dailyRewards.before);
            daily.Set("coins_after", dailyRewards.after);
            summary.Set("daily_reward", daily);
        }
        if (options.plan == Plan::Extras) {
            Json house = Json::MakeObject();
            house.Set("rode_down", extrasSeen.rodeDown);
            house.Set("barred_refused", extrasSeen.barredRefused);
            house.Set("short_refused", extrasSeen.shortRefused);
            house.Set("full_buzzed", extrasSeen.fullBuzzed);
            house.Set("reset", extrasSeen.reset);
            house.Set("on_the_plate", extrasSeen.onThePlate);
            house.Set("code_read", extrasSeen.codeRead);
            house.Set("wrong_lever", extrasSeen.wrongLever);
            house.Set("gate_open", extrasSeen.gateOpen);
            house.Set("recreation", extrasSeen.recreation);
            house.Set("rode_up", extrasSeen.rodeUp);
            house.Set("passed_the_porter_asleep", extrasSeen.passedAsleep);
            house.Set("alarm_raised", extrasSeen.alarmRaised);
            house.Set("got_away", extrasSeen.gotAway);
            house.Set("gallery_won", extrasSeen.galleryWon);
            house.Set("prize_read", extrasSeen.prizeRead);
            house.Set("gallery_left", extrasSeen.galleryLeft);
            summary.Set("filter_house", house);
        }
        if (options.plan == Plan::Monkey) {
            Json rides = Json::MakeObject();
            rides.Set("saddles_offered", play.saddlesOffered);
            rides.Set("begun", play.ridesBegun);
            rides.Set("got_off", play.ridesGotOff);
            rides.Set("thrown", play.ridesThrown);
            rides.Set("caught", play.ridesCaught);
            rides.Set("forced_off", play.ridesForcedOff);
            rides.Set("won", play.ridesWon);
            rides.Set("rears", play.rears);
            summary.Set("rides", rides);
            Json player = Json::MakeObject();
            player.Set("catches", play.catches);
            player.Set("kills", play.kills);
            player.Set("stuns", play.stuns);
            player.Set("items_taken", play.itemsTaken);
            summary.Set("player", player);
            Json house = Json::MakeObject();
            house.Set("rode_down", play.rodeDown);
            house.Set("porters_woken", play.portersWoken);
            house.Set("alarms", play.alarms);
            house.Set("trolleys_on_the_plate", play.trolleysOnThePlate);
            house.Set("gates_opened", play.gatesOpened);
            house.Set("gallery_games", play.galleryGames);
            house.Set("galleries_won", play.galleriesWon);
            house.Set("cabinet_runs", play.cabinetRuns);
            summary.Set("filter_house", house);
        }
        // The frames while the Galleries' two are about, and while a run of the cabinet is on: what they cost.
        Json stretches = Json::MakeObject();
        stretches.Set("porter_awake_frames", porterAwakeFrames.Count());
        stretches.Set("porter_awake_frame_ms_p99", porterAwakeFrames.Percentile99());
        stretches.Set("cabinet_run_frames", arcadeRunFrames.Count());
        stretches.Set("cabinet_run_frame_ms_p99", arcadeRunFrames.Percentile99());
        summary.Set("filter_house_frames", stretches);
        Json engineer = Json::MakeObject();
        engineer.Set("seen", engineersSeen);
        engineer.Set("logs_read", logsRead);
        engineer.Set("gramophone_winds", gramophoneWinds);
        summary.Set("engineer", engineer);
        if (options.frameRate) {
            Json window = Json::MakeObject();
            window.Set("slowest_second_fps", windowRate.Slowest());
            window.Set("mean_fps", windowRate.Mean());
            summary.Set("frame_rate", window);
        }
        Json analytics = Json::MakeObject();
        analytics.Set("backend_lines", LineCount("analytics.jsonl"));
        analytics.Set("attribution_lines", LineCount("attribution.jsonl"));
        summary.Set("analytics", analytics);
        summary.Set("errors", static_cast<int>(errors));
        summary.Set("state_hash", StateHash());
        std::cout << summary.Dump() << std::endl;
    }
};

} // namespace Playtest

int main(int argc, char** argv) {
    const Playtest::Options options = Playtest::Parse(argc, argv);
    // A measured run opens a real window on the desktop's display, though its clock is stepped.
    if (options.frameRate)
        setenv("SDL_VIDEODRIVER", "x11", 0);
    return Playtest::Bot(options).Run();
}
