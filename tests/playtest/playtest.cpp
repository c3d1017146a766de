// The playtest bot: the real game on the shipped content, stepped, with a scratch data folder. It reads the world to
// decide what to do, and acts only as a player could: keys, the mouse and fingers. Its last line is a JSON summary,
// with the memory that the process holds after each game, so that growth from game to game shows.

#include "support/sandbox.h"

#include "ai/api/abilities.h"
#include "ai/api/brain.h"
#include "ai/api/enemy_behaviour.h"
#include "ai/api/targets.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/rect_transform.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/storage/json.h"
#include "player/api/controls.h"
#include "player/api/input_views.h"
#include "player/api/player.h"
#include "state/api/settings.h"
#include "ui/api/view.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace Playtest {

using namespace Engine;
using Tolbarrows::Game::Input::IGameInputControllerManager;
using Tolbarrows::Game::Player::IPlayer;

enum class Plan { Win, Lose, Monkey };
enum class Controls { Keyboard, Touch };

struct Options {
    Plan plan = Plan::Win;
    Controls controls = Controls::Keyboard;
    std::uint64_t seed = 1;
    float minutes = 30;
    /// Games that the lose plan loses before it ends.
    int games = 1;
    std::filesystem::path screenshots;
};

constexpr float frameSeconds = 1.0f / 60;
constexpr float softLockSeconds = 60;

[[noreturn]] void Usage(const std::string& fault) {
    std::cerr << "playtest: " << fault << "\n"
              << "usage: playtest --plan win|lose|monkey --controls keyboard|touch --seed N [--minutes M] "
                 "[--games N] [--screenshots DIR]\n";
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
        } else {
            Usage("unknown flag " + flag);
        }
    }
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

/// What the bot sees of the game at one moment.
struct Sight {
    Ref<IPlayer> player;
    bool controlsShown = false;
    bool inLevel = false;
    List<Ref<Button>> buttons;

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
          sandbox(RuntimeOptions{
              .seed = this->options.seed, .headless = true, .touch = this->options.controls == Controls::Touch}) {}

    int Run() {
        const auto wallStart = std::chrono::steady_clock::now();
        sandbox.KeepErrorsOnly();
        sandbox.UseApplication();
        sandbox.LoadScene("GameLauncherScene");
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
        std::cerr << "games " << gamesStarted << ", deaths " << deaths << ", pauses " << pauses << ", programs quit "
                  << programsQuit << "\n";
        // A monkey that never reached a game has not played.
        const bool played = options.plan != Plan::Monkey || gamesStarted > 0;
        const bool met = outcome == Wanted() && played && errors.empty();
        Summary(outcome, errors.size(), std::chrono::steady_clock::now() - wallStart);
        sandbox.Shutdown();
        return met ? 0 : 1;
    }

private:
    Options options;
    RandomStream random;
    Testing::Sandbox sandbox;
    int frames = 0;
    std::vector<float> frameMilliseconds;
    double levelLoadMs = 0;
    float stuckSeconds = 0;
    float controlsLostSeconds = 0;
    int gamesStarted = 0;
    std::vector<double> rssAfterGames;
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

    std::string Wanted() const {
        switch (options.plan) {
        case Plan::Win:
            return "win";
        case Plan::Lose:
            return "lose";
        case Plan::Monkey:
            return "monkey";
        }
        return {};
    }

    float GameSeconds() const { return frames * frameSeconds; }

    /// One frame: look, perhaps act, then let the game run it. Answers the outcome once the run is over.
    std::optional<std::string> Step() {
        const Sight sight = Look();
        if (const auto ended = Judge(sight))
            return ended;
        if (GameSeconds() >= nextActionAt)
            Act(sight);
        if (GameSeconds() >= nextScreenshotAt) {
            nextScreenshotAt += 30;
            Screenshot("at-" + std::to_string(static_cast<int>(GameSeconds())) + "s");
        }
        const auto start = std::chrono::steady_clock::now();
        sandbox.RunFrames();
        frameMilliseconds.push_back(
            std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count());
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
        if (wasAlive && !alive && sight.inLevel)
            ++deaths;
        if (wasInLevel && !sight.inLevel) {
            Screenshot("after-game");
            rssAfterGames.push_back(RssMegabytes("VmRSS"));
            if (options.plan == Plan::Lose && deaths > 0 && std::ssize(rssAfterGames) >= options.games)
                return "lose";
        }
        wasInLevel = sight.inLevel;
        wasAlive = alive;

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

    void Act(const Sight& sight) {
        if (!sight.inLevel || !sight.controlsShown) {
            Menus(sight);
            return;
        }
        // The keyboard set is current at the start; a player with a touch screen switches as anyone can, with F1.
        if (options.controls == Controls::Touch && !Touches()) {
            Key(Key::F1);
            Wait(0.5f);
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
            Explore(sight);
            break;
        }
    }

    /// Through the screens towards a game: the age, the start, a difficulty that suits the plan, and on.
    void Menus(const Sight& sight) {
        if (options.plan == Plan::Monkey && random.Range(0, 5) == 0 && !sight.buttons.empty()) {
            Press(sight.buttons[random.Range(0, sight.buttons.Count())]);
            return;
        }
        if (const Ref<Slider> age = AgeSlider(); age && age->Value() < 10) {
            Tap(Centre(age->Owner().Require<RectTransform>()));
            return;
        }
        const char* difficulty = options.plan == Plan::Win ? "Easy" : "Medium";
        if (const Ref<Button> choice = sight.ButtonNamed(difficulty); choice && !choseDifficulty) {
            choseDifficulty = true;
            Press(choice);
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

    /// Along the navigation mesh, as a player who knows the house would: towards the next corner of the way.
    void WalkTowards(const Sight& sight, Vector3 goal) {
        const Vector3 from = sight.player->PlayerTransform()->Position();
        NavMeshPath path;
        Vector3 next = goal;
        if (NavMesh::CalculatePath(from, goal, Areas::all, path) && path.Corners().Count() > 1) {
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

    /// Play mixed with random input: keys, taps, pauses, deaths by the enemy, and leaving through the pause menu.
    void Monkey(const Sight& sight) {
        static constexpr Engine::Key keys[] = {Key::E, Key::Q, Key::C, Key::F, Key::R, Key::X,    Key::T,
                                               Key::G, Key::H, Key::A, Key::S, Key::D, Key::Space};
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

    /// The nearest walker of the navigation mesh: the enemies are the only ones.
    Ref<SceneObject> NearestEnemy(const Sight& sight) const {
        if (!sight.player)
            return nullptr;
        const Vector3 from = sight.player->PlayerTransform()->Position();
        Ref<SceneObject> best;
        float bestDistance = 1e9f;
        for (const Ref<NavMeshAgent>& agent : Scenes::FindAll<NavMeshAgent>()) {
            const float distance = glm::distance(from, agent->Owner().Position());
            if (distance < bestDistance)
                best = &agent->Owner(), bestDistance = distance;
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

    void Turn(float degrees) {
        if (options.controls == Controls::Keyboard) {
            const float pixels = degrees * 4;
            UserInput::PushMouseMove({640, 360}, {pixels, 0});
            sandbox.RunFrames();
            ++frames;
        } else {
            const std::optional<TouchLayout> layout = Touches();
            if (!layout)
                return;
            const Vector2 from = layout->look;
            UserInput::PushTouch(5, TouchPhase::Began, from);
            sandbox.RunFrames();
            UserInput::PushTouch(5, TouchPhase::Moved, from + Vector2{degrees * 2, 0});
            sandbox.RunFrames();
            UserInput::PushTouch(5, TouchPhase::Ended, from + Vector2{degrees * 2, 0});
            sandbox.RunFrames();
            frames += 3;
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
            sandbox.RunFrames();
            UserInput::PushTouch(6, TouchPhase::Moved, pushed);
            Frames(steps);
            UserInput::PushTouch(6, TouchPhase::Ended, pushed);
        }
        sandbox.RunFrames();
        ++frames;
    }

    void Key(Engine::Key key) {
        if (std::getenv("PLAYTEST_DEBUG"))
            std::cerr << GameSeconds() << " key " << ToString(key) << "\n";
        UserInput::PushKey(key, true);
        sandbox.RunFrames();
        UserInput::PushKey(key, false);
        sandbox.RunFrames();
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
            sandbox.RunFrames();
            UserInput::PushMouseButton(0, false, at);
        } else {
            UserInput::PushTouch(0, TouchPhase::Began, at);
            sandbox.RunFrames();
            UserInput::PushTouch(0, TouchPhase::Ended, at);
        }
        sandbox.RunFrames();
        frames += 2;
    }

    void Wait(float seconds) { nextActionAt = GameSeconds() + seconds; }

    /// Steps while watching, so that a long walk is judged frame by frame too.
    void Frames(int count) {
        for (int index = 0; index < count; ++index) {
            sandbox.RunFrames();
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

    void Summary(const std::string& outcome, std::size_t errors, std::chrono::steady_clock::duration wall) {
        std::vector<float> sorted = frameMilliseconds;
        std::sort(sorted.begin(), sorted.end());
        const float p99 = sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
        Json summary = Json::MakeObject();
        summary.Set("outcome", outcome);
        summary.Set("frames", frames);
        summary.Set("game_seconds", GameSeconds());
        summary.Set("wall_seconds", std::chrono::duration<double>(wall).count());
        summary.Set("frame_ms_p99", p99);
        summary.Set("level_load_ms", levelLoadMs);
        summary.Set("peak_rss_mb", RssMegabytes("VmHWM"));
        Json afterGames = Json::MakeArray();
        for (const double megabytes : rssAfterGames)
            afterGames.Add(megabytes);
        summary.Set("rss_mb_after_games", afterGames);
        summary.Set("errors", static_cast<int>(errors));
        summary.Set("state_hash", StateHash());
        std::cout << summary.Dump() << std::endl;
    }
};

} // namespace Playtest

int main(int argc, char** argv) {
    return Playtest::Bot(Playtest::Parse(argc, argv)).Run();
}
