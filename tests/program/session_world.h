#pragma once

// The shipped game, headless, with every real service, driven by taps on the real canvas where a player would tap.

#include "support/engine_test.h"

#include "app/api/session.h"
#include "app/session/crewmoor_game.h"
#include "interaction/api/selection.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/text.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/storage/preferences.h"
#include "player/api/controls.h"
#include "player/api/hands.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"
#include "state/api/settings.h"
#include "ui/api/view.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace Testing {

using Tolbarrows::Data::DifficultyMode;
using Tolbarrows::Game::Input::IGameInputControllerManager;
using Tolbarrows::Game::Player::IPlayer;

/// With CREWMOOR_SCREENSHOTS naming a folder, what the player sees now is kept there as `name`.png, to look at. A run
/// that names a video driver in SDL_VIDEODRIVER also shows the frame in a real window and holds it there for a second
/// of real time, so that the window itself can be looked at; the game's stepped clock does not move meanwhile.
inline void KeepScreenshot(const std::string& name) {
    const char* folder = std::getenv("CREWMOOR_SCREENSHOTS");
    if (!folder)
        return;
    const bool watched = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (watched)
        Render::ShowFrame();
    Render::SaveScreenshot(std::filesystem::path(folder) / (name + ".png"));
    if (watched)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

class RealSessionTest : public EngineTest {
protected:
    explicit RealSessionTest(RuntimeOptions options = {}) : EngineTest(std::move(options)) {}

    /// The settings left as a fresh install has them, the tutorial ticked.
    bool asInstalled = false;

    void Launch() {
        UseApplication();
        LoadScene("GameLauncherScene");
        game = Scenes::Find<IMainGame>();
        ASSERT_TRUE(game);
        // A fresh install ticks the tutorial. The tests play as one who knows the game, and untick it, but for those
        // of a fresh install.
        if (!asInstalled) {
            const Ref<Tolbarrows::Data::ISettings> settings = Resolve<Tolbarrows::Data::ISettings>();
            ASSERT_TRUE(RunUntil([&] { return settings->SettingsInitialized(); }, 10)) << "the settings never loaded";
            settings->UpdateSettings(false, std::string("Tutorial"));
        }
        level = game.As<Crewmoor::Game::CrewmoorGame>()->GameSceneName();
        game->OnMainGameStart.Subscribe(&listener, [this] { ++starts; });
        game->OnGameOver.Subscribe(&listener, [this] { ++gameOvers; });
        game->OnGameBackToMenu.Subscribe(&listener, [this] { ++backToMenu; });
        game->OnMainGameCompleted.Subscribe(&listener, [this] { ++completions; });
        game->OnMainGamePlayerDeath.Subscribe(&listener, [this] { ++deaths; });
    }

    /// A key pressed for a frame and let go, with `framesAfter` frames for what it does.
    void Press(Key key, int framesAfter = 2) {
        UserInput::PushKey(key, true);
        RunFrames();
        UserInput::PushKey(key, false);
        RunFrames(framesAfter);
    }

    /// A button that a tap at its centre would reach, by the name of its object.
    Ref<Button> Reachable(std::string_view name) {
        for (const Ref<Button>& button : Scenes::FindAll<Button>()) {
            if (button->Owner().Name() != name || !button->Owner().ActiveInHierarchy() || !button->IsInteractable())
                continue;
            const Vector2 at = CentreOf(button);
            const Ref<SceneObject> hit = Canvases::HitTest(at);
            if (hit && (hit.Get() == &button->Owner() || hit->IsChildOf(button->Owner())))
                return button;
        }
        return nullptr;
    }
    static Vector2 CentreOf(const Ref<Button>& button) {
        const auto corners = button->Owner().Require<RectTransform>()->WorldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }
    /// Waits until the button can be reached, then taps it with the mouse.
    void TapWhenShown(std::string_view name, float seconds = 40) {
        ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Reachable(name)); }, seconds)) << name << " never came";
        const Vector2 at = CentreOf(Reachable(name));
        UserInput::PushMouseButton(0, true, at);
        RunFrames();
        UserInput::PushMouseButton(0, false, at);
        RunFrames(2);
    }

    /// The age question of the first start, answered with the slider.
    void AnswerTheAge() {
        ASSERT_TRUE(RunUntil([] { return Preferences::Has("Age") || FindAgeSlider(); }, 40));
        if (const Ref<Slider> slider = FindAgeSlider()) {
            slider->SetValue(30);
            TapWhenShown("Accept");
        }
    }
    static Ref<Slider> FindAgeSlider() {
        for (const Ref<Slider>& slider : Scenes::FindAll<Slider>())
            if (slider->Owner().ActiveInHierarchy() && slider->IsInteractable())
                if (const Ref<SceneObject> screen =
                        slider->Owner().Parent() ? slider->Owner().Parent()->Parent() : nullptr;
                    screen && screen->Name() == "AgeQuestion")
                    return slider;
        return nullptr;
    }

    /// Whether a text on screen holds these words.
    static bool Shown(std::string_view words) {
        for (const Ref<Text>& text : Scenes::FindAll<Text>())
            if (text->Owner().ActiveInHierarchy() && text->GetText().find(words) != std::string::npos)
                return true;
        return false;
    }

    Ref<IPlayer> Player() { return Resolve<IPlayer>(); }

    // ---- the player put in place, as a test does to come to the point ----

    Ref<SceneObject> Object(std::string_view path) { return At("/" + std::string(path)); }
    /// Puts the player's feet there; the body's origin is its middle.
    void Stand(Vector3 feet) {
        Player()->PlayerMovement()->SetCharacterControllerPositionAndRotation(feet + Vector3(0, 0.6f, 0), {0, 0, 0});
        RunFrames(3);
    }
    void LookAt(Vector3 point, int settleFrames = 2) {
        const Vector3 to = point - Player()->PlayerCamera()->Transform()->Position();
        const auto movement = Player()->PlayerCamera()->CameraMovement();
        movement->SetDesiredRotation(glm::degrees(std::atan2(to.x, to.z)),
                                     -glm::degrees(std::atan2(to.y, glm::length(Vector2(to.x, to.z)))));
        movement->ForceRotation();
        RunFrames(settleFrames);
    }
    /// Whether the centre of the view selects the target or a part of it.
    bool Aims(const Ref<SceneObject>& target) {
        const Ref<Tolbarrows::Game::Interaction::ISelectable> selected = Player()->ItemsSelector()->ItemSelected();
        const Ref<SceneObject> owner = selected ? ObjectOf(selected) : nullptr;
        return owner && target && (owner == target || owner->IsChildOf(*target));
    }
    /// Stands on the floor by the point, at the first of the distances and sides from which the target can be aimed
    /// at there, and aims at it.
    void Approach(const Ref<SceneObject>& target, Vector3 at, std::initializer_list<float> distances) {
        const float floor = at.y >= 3.3f ? 3.4f : 0;
        for (const float away : distances)
            for (int side = 0; side < 8; ++side) {
                const float angle = glm::radians(45.0f * static_cast<float>(side));
                Stand({at.x + away * std::sin(angle), floor, at.z + away * std::cos(angle)});
                LookAt(at);
                if (Aims(target))
                    return;
            }
        FAIL() << target->Path() << " cannot be aimed at, at " << ToString(at);
    }
    bool ControlsShown() {
        const auto controller = Resolve<IGameInputControllerManager>()->GameInputController();
        const Ref<Tolbarrows::Views::View> view = controller->ControllerView().As<Tolbarrows::Views::View>();
        return view && view->Visible();
    }
    /// From the menu into a new game, on the difficulty given and the way out, until the player has the controls.
    void StartGame(const char* difficulty) {
        TapWhenShown("Play");
        TapWhenShown(difficulty);
        TapWhenShown("Start");
        // The way out, where the play menu asks for a route.
        if (RunUntil([&] { return static_cast<bool>(Reachable("Route0")); }, 5))
            TapWhenShown("Route0");
        ASSERT_TRUE(RunUntil([&] { return Scenes::Get(level) && Player()->Alive() && ControlsShown(); }, 90))
            << "no life began";
        // The curtain lifts and the objective fades while the life arms its pause and its end.
        Run(5);
    }
    void AwaitNextLife() {
        ASSERT_TRUE(RunUntil([&] { return Player()->Alive() && ControlsShown(); }, 60)) << "no next life";
    }
    void AwaitMenu() {
        ASSERT_TRUE(RunUntil([&] { return !Scenes::Get(level) && Reachable("Play"); }, 90))
            << "the menu did not come back";
    }

    Ref<IMainGame> game;
    /// The level that the launcher names.
    std::string level;
    int starts = 0, gameOvers = 0, backToMenu = 0, completions = 0, deaths = 0;
};

} // namespace Testing
