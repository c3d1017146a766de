#pragma once

#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "app/services/by_difficulty.h"
#include "chapters/api/chapter_namespaces.h"
#include "interaction/api/interactable_component.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/shapes.h"

// The Moor Runner: a side-scrolling runner on an arcade machine in the level. Its flat world lies far from the level,
// drawn by a camera of its own into the machine's screen; the player drives it with the use action while aiming at the
// machine. The code moves only the arcade camera, with the runner hanging below it, and the background: the track
// stands still.
namespace HX7::Game::Minigame {

class ArcadeCharacterBehaviour;
class ScoreBehaviour;

ENUM(ArcadeMachineState, NONE = 0, MENU = 1, DIED = 2, PREPARING = 3, STARTING = 4, PLAYING = 5, COMPLETED = 6);

ENUM(ChildName, TOBRAN = 0, NEVO = 1, DARU = 2, RUNO = 3);

/// One child on the high-score board.
struct ChildData {
    ChildName child = ChildName::TOBRAN;
    int score = 0;
    /// What marks the child on the board.
    Ref<Texture> sprite;

    RECORD(FIELD(child), FIELD(score), FIELD(sprite));
};

/// One line of the board.
struct HighscoreData {
    Ref<SpriteRenderer> scoreOwner;
    Ref<ScoreBehaviour> score;

    RECORD(FIELD(scoreOwner), FIELD(score));
};

/// One drawn body of the runner: a head and two feet, seven frames each.
struct RunnerSprite {
    Ref<SpriteRenderer> head;
    Ref<SpriteRenderer> front_foot;
    Ref<SpriteRenderer> back_foot;
    List<Ref<Texture>> head_sprites;
    List<Ref<Texture>> front_foot_sprites;
    List<Ref<Texture>> back_foot_sprites;
    /// Whose height this body's head trails, if any.
    Ref<Transform> followHead;
    /// Turned upside down with the gravity.
    Ref<Transform> myTransform;

    /// Each part shows its frame of that index, when it has one.
    void SetSprite(int index);

    RECORD(FIELD(head), FIELD(front_foot), FIELD(back_foot), FIELD(head_sprites), FIELD(front_foot_sprites),
           FIELD(back_foot_sprites), FIELD(followHead), FIELD(myTransform));
};

/// A number drawn with digit sprites, leftmost first, padded with zeros to three places.
class ScoreBehaviour final : public Component {
    /// The digits 1, 2, ..., 9, 0.
    List<Ref<Texture>> numbers;
    List<Ref<SpriteRenderer>> digits;
    int currentScore = 530;

    void Start() override;

public:
    COMPONENT(ScoreBehaviour, Component, FIELD(numbers), FIELD(digits), FIELD(currentScore));

    int CurrentScore() const { return currentScore; }
    void SetScore(int score);
    std::string Validate() const override;
};

/// The one-digit lives display.
class ArcadeLifesBehaviour final : public Component {
    List<Ref<Texture>> numbers;
    Ref<SpriteRenderer> digit;

public:
    COMPONENT(ArcadeLifesBehaviour, Component, FIELD(numbers), FIELD(digit));

    void SetScore(int lifeAmount);
    std::string Validate() const override;
};

/// A mushroom that squashes for a moment when bounced on.
class SetaBehaviour final : public Component {
    Ref<SceneObject> seta_normal;
    Ref<SceneObject> seta_aplastada;

public:
    COMPONENT(SetaBehaviour, Component, FIELD(seta_normal), FIELD(seta_aplastada), OPERATION(OnRestore));

    void OnJump();
    void OnRestore();
};

/// A pad that turns the runner's gravity to its own direction when touched.
class GravityInversor final : public Component, public ICollisionListener2D {
    Vector2 gravityDirection{0, 1};
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> cancellationTokenProvider;

public:
    COMPONENT(GravityInversor, Component, FIELD(gravityDirection), SERVICE(timeAdapter),
              SERVICE(cancellationTokenProvider));

    Event<> OnInverseGravity;

    Vector2 GravityDirection() const { return gravityDirection; }
    /// The pad's collider off for 200 ms of game time, so that one touch flips once.
    Task<> DisableAndEnableCollider();
    void OnCollisionEnter2D(Collider2D& other) override;
};

/// The runner: a 2D body that the arcade camera carries along the track, which jumps, bounces on mushrooms, turns over
/// on gravity pads and dies on traps, walls ahead and falls.
class ArcadeCharacterBehaviour final : public Component, public ICollisionListener2D {
    ChildName playerChildName = ChildName::RUNO;
    float maxSpeed = 10;
    float jumpForce = 0;
    float toadJumpForce = 0;
    float jumpTryDelay = 0.1f;
    bool jumping = false;
    bool toadBooster = false;
    bool died = false;
    LayerMask collisionMask;
    float checkColisionDistance = 0;
    Vector2 checkBottomDirectionForCollision{0, -1};
    Vector2 startBottomDirectionOffset{0};
    Vector3 finalPositionToCheckBottomColision{0};
    Vector2 checkRightDirectionForCollision{1, 0};
    Vector2 startRightDirectionOffset{0};
    Vector3 finalPositionToCheckRightColision{0};
    bool debug = false;
    float pressedJumpLastTime = -1e6f;
    List<RunnerSprite> runner_sprites;
    float runner_animation_framerate = 0.1f;
    bool playing = false;
    Vector2 gravityDirection{0, -1};
    float animationSmooth = 0.05f;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

public:
    COMPONENT(ArcadeCharacterBehaviour, Component, FIELD(playerChildName), FIELD(maxSpeed), FIELD(jumpForce),
              FIELD(toadJumpForce), FIELD(jumpTryDelay), FIELD(collisionMask), FIELD(checkColisionDistance),
              FIELD(checkBottomDirectionForCollision), FIELD(startBottomDirectionOffset),
              FIELD(checkRightDirectionForCollision), FIELD(startRightDirectionOffset), FIELD(debug),
              FIELD(runner_sprites), FIELD(runner_animation_framerate), FIELD(animationSmooth));

    Event<> OnJump;
    Event<> OnBoostJump;
    Event<> OnDeath;

    Vector2 GravityDirection() const { return gravityDirection; }
    void SetGravityDirection(Vector2 direction);
    ChildName PlayerChildName() const { return playerChildName; }
    Ref<Rigidbody2D> Body() const { return body; }
    bool Playing() const { return playing; }
    bool Jumping() const { return jumping; }
    bool ToadBooster() const { return toadBooster; }
    bool Died() const { return died; }
    float JumpForce() const { return jumpForce; }
    float ToadJumpForce() const { return toadJumpForce; }
    Vector2 CheckBottomDirection() const { return checkBottomDirectionForCollision; }

    void StartPlaying() { playing = true; }
    void StopPlaying() { playing = false; }
    void Jump(bool secondTry);
    void ToadJump();
    void OnStartGame();
    void OnCompleteGame();
    void EnableCharacter();
    void DisableCharacter();
    void OnDied();
    std::optional<RaycastHit2D> CheckBottomCollision() const;
    std::optional<RaycastHit2D> CheckRightCollision() const;
    void CheckTerrainColision();

    void OnCollisionEnter2D(Collider2D& other) override { OnContact("enter", other); }
    void OnCollisionStay2D(Collider2D& other) override { OnContact("stay", other); }

    Task<> RunAnimation();
    Task<> FollowAnimation();
    Task<> LerpFollow(Ref<SpriteRenderer> head, float targetPosition, float smoothTime);

private:
    void OnContact(std::string_view kind, Collider2D& other);
    /// The own collider off, and on again a tenth of a second later.
    void BlinkCollider();
    void StopAnimations();

    Ref<Rigidbody2D> body;
    TaskBase runAnimation;
    TaskBase followAnimation;
};

/// The machine's state machine: its menu, the run along the track, the score and the board.
class ArcadeGameManager final : public Component {
    ArcadeMachineState state = ArcadeMachineState::NONE;
    Ref<ArcadeCharacterBehaviour> player;
    std::string arcadeMenuMusicName = "arcade_menu_music";
    std::string arcadeGameCompleteSoundName = "arcade_game_complete";
    float durationPerMeter = 1;
    float startPosition = 0;
    float endPosition = 0;
    float parallaxSpeed = 0;
    Ref<Transform> background;
    Ref<SceneObject> transitionSprite;
    Vector3 playerStartPosition{0};
    Vector3 backgroundStartPosition{0};
    Ref<Transform> arcadeCamera;
    Ref<ScoreBehaviour> currentScore;
    int playerScore = 0;
    int defaultHighscore = 120;
    Ref<ArcadeLifesBehaviour> lifesUI;
    int currentLifeAmount = 3;
    Ref<SceneObject> menuScreen;
    Ref<SceneObject> gameScreen;
    Ref<::Tolbarrows::Utils::ByDifficultyDataProvider<int>> highscoreByDifficultyProvider;
    List<ChildData> childs;
    List<HighscoreData> highscores;
    Ref<Transform> machineTransform;
    bool debugEnabled = false;
    float distance = 0;
    float duration = 0;
    int needToBeatHighscore = 0;
    Ref<IAudioProvider> audioProvider;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

public:
    COMPONENT(ArcadeGameManager, Component, FIELD(player), FIELD(arcadeMenuMusicName),
              FIELD(arcadeGameCompleteSoundName), FIELD(durationPerMeter), FIELD(startPosition), FIELD(endPosition),
              FIELD(parallaxSpeed), FIELD(background), FIELD(transitionSprite), FIELD(arcadeCamera),
              FIELD(currentScore), FIELD(defaultHighscore), FIELD(lifesUI), FIELD(currentLifeAmount), FIELD(menuScreen),
              FIELD(gameScreen), FIELD(highscoreByDifficultyProvider), FIELD(childs), FIELD(highscores),
              FIELD(machineTransform), FIELD(debugEnabled), SERVICE(audioProvider), OPERATION(Interact),
              OPERATION(StartGame), OPERATION(OnWatchVideoForLifes));

    /// The key of the stored best score.
    static constexpr const char* scoreKey = "arcade_score";

    Event<> OnBeatHighscore;
    Event<> OnGameCompleted;
    Event<> OnGameStartedEvent;
    Event<> OnGameDeathEvent;

    ArcadeMachineState State() const { return state; }
    int CurrentScore() const;
    int PlayerScore() const { return playerScore; }
    int DefaultHighscore() const { return defaultHighscore; }
    int NeedToBeatHighscore() const { return needToBeatHighscore; }
    int CurrentLifeAmount() const { return currentLifeAmount; }
    float Distance() const { return distance; }
    float Duration() const { return duration; }
    const List<ChildData>& Childs() const { return childs; }

    /// The machine's input: starts a run from the menu, jumps during one.
    void Interact();
    void StartGame();
    void OnWatchVideoForLifes();
    void OnChangeState(ArcadeMachineState newState);
    void DoOnDeath();
    void OnBeforeGameStarted();
    void OnGameStarted();
    void OnCompleteGame();
    void OnStoppedGame();
    void UpdateScores();
    void ShowMenuScreen();
    void ShowGameScreen();
    void DisableRenderTextureCamera();

    Task<> StartingGame();
    Task<> RestartingGame();
    Task<> MoveTerrain();

private:
    /// Fades the transition sprite's alpha, after killing what else fades it.
    Task<> FadeTransition(float alpha, float seconds);
    void SetCameraX(float x);
    /// Puts the screen's camera away a second of real time after the machine starts, once it has drawn the menu.
    Task<> PuttingAwayCamera();
    void After(float seconds, std::function<void()> action);

    TaskBase moveTerrain;
};

/// The machine as a thing to use: a successful use goes to the arcade, in place of the usual reactions.
class ArcadeMachineInteractable final : public ::Tolbarrows::Game::Interaction::Interactable {
    Ref<ArcadeGameManager> arcadeGameManager;

protected:
    Task<> ItemResponseToInteraction(CancellationToken token) override;

public:
    COMPONENT(ArcadeMachineInteractable, Interactable, FIELD(arcadeGameManager));
};

} // namespace HX7::Game::Minigame
