/*
 * Builds the small arcade scene that its tests share and gives them handles on it. LoadArcade
 * composes the scene as text, with the track's ends, manager fields and further objects spliced
 * in, then fetches the manager, the runner and the audio. The helpers that press, wait and read
 * digits rely on those handles and on the paths in that text, so LoadArcade must be called before
 * them. The installer binds doubles that record sounds and adverts, which lets a test compare what
 * was asked for with what was done.
 */
#pragma once

#include "chapters/hx7/arcade_extras.h"
#include "environment/support/level_world.h"
#include "state/support/app_doubles.h"

namespace Testing {

using namespace ::HX7::Game::Minigame;

/// An interstitial service that shows every advert it is offered and keeps the placements.
class OfferedAdverts final : public Service, public virtual ::Tolbarrows::Monetization::Ads::IAdsIVDisplayer {
public:
    // Grows on each question, whatever the answer, so a refused advert leaves an entry here and
    // none in shown.
    std::vector<std::string> asked;
    std::vector<std::string> shown;
    // The answer that CanDisplayAd gives. DisplayAd does not look at it, so a caller that shows an
    // advert in spite of a refusal is still recorded.
    bool ready = true;

    // Calling back() on an empty vector is undefined, hence the empty text before the first
    // advert.
    std::string LastDisplayedPlacement() const override { return shown.empty() ? "" : shown.back(); }
    // The placement is taken by value, so the coroutine's frame owns the text for as long as the
    // task lives.
    Task<bool> DisplayAd(std::string placement) override {
        shown.push_back(placement);
        co_return true;
    }
    // Goes through the other overload, so both forms leave the same record, by placement name.
    Task<bool> DisplayAd(AdCachePlacementInfo info) override { return DisplayAd(info.placementName); }
    void BeforeDisplayAd(std::string) override {}
    bool CanDisplayAd(std::string placement) override {
        asked.push_back(placement);
        return ready;
    }
    // No limit is kept, so this double does not hold back adverts that follow one another closely.
    void SetAdsFrecuencyLimit(int) override {}
};

/// The arcade's services: the level's, with sounds and adverts that the test reads back.
class ArcadeTestInstaller final : public Installer {
public:
    COMPONENT(ArcadeTestInstaller, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<ITimeAdapter>().To<BasicTimeAdapter>();
        container.Bind<ICancellationTokenProvider>().To<MainCancellationTokenProvider>();
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>().Eager();
        container.Bind<ISettings>().To<LevelTestSettings>();
        // The concrete type matters: LoadArcade casts this service to RecordingAudio, just as a
        // test casts the advert service to OfferedAdverts to read its lists.
        container.Bind<IAudioProvider>().To<RecordingAudio>();
        container.Bind<::Tolbarrows::Monetization::Ads::IAdsIVDisplayer>().To<OfferedAdverts>();
    }
};

/// The arcade on its own: a flat track with a ceiling above its second half, the runner below a camera rig, a trap, a
/// wall, a mushroom and two gravity pads, the displays and the board. Ten icons stand for the digits 1 to 9 and 0.
class ArcadeTest : public EngineTest {
protected:
    // The icons in the order the displays take them, 1 to 9 and then 0. The ten files must differ,
    // since Shown tells the digits apart by path.
    static std::string Digits() {
        return "[ui/arrow_up.png, ui/arrow_down.png, ui/arrow_left.png, ui/arrow_right.png, ui/back.png, "
               "ui/bell.png, ui/book.png, ui/bottle.png, ui/bucket.png, ui/coin.png]";
    }
    // Indexed by the digit itself, so zero comes first here but last in Digits: Digit(5) is the
    // back icon, the fifth of that list. The two tables must change together, and the argument
    // must lie between 0 and 9.
    static std::string Digit(int digit) {
        static const char* const names[] = {"coin", "arrow_up", "arrow_down", "arrow_left", "arrow_right",
                                            "back", "bell",     "book",       "bottle",     "bucket"};
        return std::string("ui/") + names[digit] + ".png";
    }

    // The managerFields text lands inside the manager's braces after its last field, so it must
    // open with a comma, as in ", defaultHighscore: 10". The extra text follows the top-level
    // list, so its entries start with a dash in the first column. The rig is written at x 2
    // whatever the start is.
    void LoadArcade(float start, float end, const std::string& managerFields = "", const std::string& extra = "") {
        Load(R"(
- {name: Installers, components: [ArcadeTestInstaller]}
- name: Arcade
  position: [0, 0, 0]
  children:
    - name: Manager
      components:
        - ArcadeGameManager: {player: /Arcade/Rig/Runner, startPosition: )" +
             Number(start) + ", endPosition: " + Number(end) + R"(, parallaxSpeed: 0.5,
            background: /Arcade/Background, transitionSprite: /Arcade/Rig/Fade, arcadeCamera: /Arcade/Rig,
            currentScore: /Arcade/Rig/Game/Score, lifesUI: /Arcade/Rig/Lives, menuScreen: /Arcade/Rig/Menu,
            gameScreen: /Arcade/Rig/Game, highscoreByDifficultyProvider: /Arcade/Manager, machineTransform: /Arcade,
            childs: [{child: TOBRAN, score: 300, sprite: ui/bell.png}, {child: NEVO, score: 0, sprite: ui/book.png},
                     {child: DARU, score: 160, sprite: ui/coin.png}, {child: RUNO, score: 5, sprite: ui/back.png}],
            highscores: [{scoreOwner: /Arcade/Rig/Menu/Line0, score: /Arcade/Rig/Menu/Line0/Score},
                         {scoreOwner: /Arcade/Rig/Menu/Line1, score: /Arcade/Rig/Menu/Line1/Score},
                         {scoreOwner: /Arcade/Rig/Menu/Line2, score: /Arcade/Rig/Menu/Line2/Score},
                         {scoreOwner: /Arcade/Rig/Menu/Line3, score: /Arcade/Rig/Menu/Line3/Score}])" +
             managerFields + R"(}
        - AchieveCheckableEventOnArcadeGameCompleted: {checkableEventToAchieve: ArcadeCompleted}
        - InteractInteractableOnArcadeGameBeatHighscore: {interactableBeatHighScore: /Tray}
        - ByDifficultyIntProvider: {values: [{DifficultyMode: Easy, Value: 15}], valuesByDifficulty: [{DifficultyMode: Easy, Value: 15}]}
    - name: Background
      position: [0, 0, 3]
      components: [SpriteRenderer]
    - name: Rig
      position: [2, 0, 0]
      components: [{Camera: {orthographic: true, orthographicSize: 1.2}}]
      children:
        - name: Runner
          position: [0, -0.39, 0]
          components:
            - BoxCollider2D: {size: [0.2, 0.2]}
            - Rigidbody2D: {freezeRotation: true}
            - ArcadeCharacterBehaviour: {jumpForce: 3, toadJumpForce: 4, collisionMask: [Default],
                checkColisionDistance: 0.15, runner_sprites: [{myTransform: /Arcade/Rig/Runner}]}
            - PlaySoundOnArcadeCharacterJump: {audioName: arcade_jump, transformWherePlaySound: /Arcade}
            - PlaySoundOnArcadeCharacterBoostJump: {audioName: arcade_boost, transformWherePlaySound: /Arcade}
            - PlaySoundOnArcadeCharacterDeath: {audioName: arcade_death, transformWherePlaySound: /Arcade}
        - {name: Fade, active: false, components: [{SpriteRenderer: {color: "#00000000"}}]}
        - {name: Lives, components: [{ArcadeLifesBehaviour: {numbers: )" +
             Digits() + R"(, digit: /Arcade/Rig/Lives}}, SpriteRenderer]}
        - name: Menu
          children:)" +
             BoardLines() + R"(
        - name: Game
          active: false
          children:
            - {name: Score, components: [{ScoreBehaviour: {numbers: )" +
             Digits() + R"(, digits: [/Arcade/Rig/Game/Score/A, /Arcade/Rig/Game/Score/B, /Arcade/Rig/Game/Score/C]}}],
               children: [{name: A, components: [SpriteRenderer]}, {name: B, components: [SpriteRenderer]}, {name: C, components: [SpriteRenderer]}]}
- name: Tray
  components: [{Interactable: {disableOnInteract: true}}]
- name: Ground
  tag: ArcadeGame_Terrain
  components: [{EdgeCollider2D: {points: [[-5, -0.5], [40, -0.5]]}}]
)" + extra);
        // Fetched after the load, since these objects come from the scene text; the paths must
        // match the names in it.
        manager = Get<ArcadeGameManager>("/Arcade/Manager");
        runner = Get<ArcadeCharacterBehaviour>("/Arcade/Rig/Runner");
        audio = Resolve<IAudioProvider>().As<RecordingAudio>();
    }

    // Writes the shortest text that reads back as the same float, so 0.5 goes into the scene as
    // 0.5 without trailing zeros.
    static std::string Number(float value) { return fmt::format("{}", value); }

    // Each entry begins with a line break and twelve spaces, which places it under Menu's children
    // in LoadArcade's text. The four lines match the manager's four highscores entries. The
    // digits' paths are absolute, so renaming Rig or Menu means changing them here as well.
    static std::string BoardLines() {
        std::string lines;
        for (int line = 0; line < 4; ++line) {
            const std::string path = "/Arcade/Rig/Menu/Line" + std::to_string(line) + "/Score";
            lines +=
                "\n            - {name: Line" + std::to_string(line) +
                ", components: [SpriteRenderer], children: [{name: Score, components: [{ScoreBehaviour: {numbers: " +
                Digits() + ", digits: [" + path + "/A, " + path + "/B, " + path + "/C]}}], children: [" +
                "{name: A, components: [SpriteRenderer]}, {name: B, components: [SpriteRenderer]}, " +
                "{name: C, components: [SpriteRenderer]}]}]}";
        }
        return lines;
    }

    /// The digits a score display shows, as the files of their sprites.
    std::string Shown(const std::string& score) {
        // A child without a sprite, or with one that is no digit, adds nothing, so the text can be
        // shorter than three characters. A score of 7 reads as 007.
        std::string shown;
        for (const char* digit : {"/A", "/B", "/C"}) {
            const Ref<Texture> sprite = Get<SpriteRenderer>(score + digit)->sprite;
            for (int d = 0; d < 10; ++d)
                if (sprite && sprite->AssetPath() == Digit(d))
                    shown += static_cast<char>('0' + d);
        }
        return shown;
    }

    /// Plays from the menu until the runner is on the track.
    void StartRun() {
        // As in play, the run begins once the screen's camera has rested, a second after start-up.
        if (Time::Now() < 1.1f)
            Run(1.1f - Time::Now());
        // The press starts a run from the menu state, so a test that plays twice must first wait
        // for the menu to return. Play begins between 2.2 s and 2.5 s after the press, so after
        // 2.4 s the run is at most about 0.2 s old.
        manager->Interact();
        Run(2.4f);
        // A failed ASSERT_EQ leaves this helper but not the calling test, which goes on.
        ASSERT_EQ(manager->State(), ArcadeMachineState::PLAYING);
    }

    /// Moves the rig along, as a run does, a frame at a time.
    void Carry(float metres, int frames) {
        const Ref<SceneObject> rig = At("/Arcade/Rig");
        for (int frame = 0; frame < frames; ++frame) {
            // Carry(1, 50) moves the rig 0.02 a frame, and the frame run after each step lets
            // physics meet what lies on the way. With frames at 0 the loop does not run, so
            // nothing is divided by zero.
            rig->SetLocalPosition(rig->LocalPosition() + Vector3(metres / static_cast<float>(frames), 0, 0));
            RunFrames(1);
        }
    }

    Ref<ArcadeGameManager> manager;
    Ref<ArcadeCharacterBehaviour> runner;
    Ref<RecordingAudio> audio;
};

} // namespace Testing
