/*
 * Runs a side-scrolling game inside an arcade machine, with a state machine in the manager and a
 * physics-driven runner. An interaction starts a run from the menu or, during play, becomes a
 * jump. Starting covers the screen, enters STARTING and launches `MoveTerrain`, which wakes the
 * runner, enters PLAYING and then moves camera, background and score until the track ends. The
 * runner judges its contacts itself and reports its death through `OnDeath`. Death and completion
 * both pass through `OnStoppedGame`, which settles the high score and fades back to the menu.
 */
#include "chapters/hx7/arcade.h"

#include "platform/storage/preferences.h"

#include <algorithm>
#include <cmath>

namespace HX7::Game::Minigame {
namespace {

/// The sprite of a digit 0 to 9 in a list of ten that runs 1, 2, ..., 9, 0.
Ref<Texture> DigitSprite(const List<Ref<Texture>>& numbers, int digit) {
    // Digit 7 gives index 6 and digit 0 gives index 9. A list too short for the index yields null
    // instead of reading past its end.
    const int index = digit == 0 ? 9 : digit - 1;
    return numbers.HasIndex(index) ? numbers[index] : nullptr;
}

/// To the nearest whole number, halves to the even one.
int RoundHalfToEven(float value) {
    // `nearbyint` follows the current rounding mode, which by default sends 2.5 to 2 and 3.5 to 4.
    // For surface normals this means 0.7 counts as 1 and 0.3 as 0.
    return static_cast<int>(std::nearbyint(value));
}

// The action is taken by value so that the coroutine owns it through the wait; a reference could
// outlive the caller's temporary.
Task<> Delayed(float seconds, std::function<void()> action) {
    co_await Wait::Seconds(seconds);
    action();
}

// An empty text means no problem. Only the count is checked, not the order of the pictures.
std::string NumbersProblem(const List<Ref<Texture>>& numbers) {
    return numbers.Count() == 10 ? "" : "the digit sprites are ten, 1 to 9 and then 0";
}

} // namespace

// Runner bodies.

void RunnerSprite::SetSprite(int index) {
    // Each part has its own list of frames, and a part whose list is shorter than the index keeps
    // the picture it had.
    const auto show = [index](const Ref<SpriteRenderer>& renderer, const List<Ref<Texture>>& frames) {
        if (renderer && frames.HasIndex(index))
            renderer->sprite = frames[index];
    };
    show(head, head_sprites);
    show(front_foot, front_foot_sprites);
    show(back_foot, back_foot_sprites);
}

// Displays.

void ScoreBehaviour::Start() {
    SetScore(currentScore);
}

void ScoreBehaviour::SetScore(int score) {
    currentScore = score;
    // Padding keeps the places fixed: 7 becomes "007" and 42 becomes "042", so `digits[0]` shows
    // the hundreds. The text is walked only as far as both it and the displays reach.
    std::string text = std::to_string(score);
    if (text.size() < 3)
        text.insert(0, 3 - text.size(), '0');
    for (int i = 0; i < digits.Count() && i < static_cast<int>(text.size()); ++i)
        if (digits[i] && text[static_cast<std::size_t>(i)] >= '0' && text[static_cast<std::size_t>(i)] <= '9')
            digits[i]->sprite = DigitSprite(numbers, text[static_cast<std::size_t>(i)] - '0');
}

std::string ScoreBehaviour::Validate() const {
    // `SetScore` pads to three characters, so a fourth display would get no character from a score
    // below 1000.
    if (digits.Count() > 3)
        return "a score shows three digits at most";
    return NumbersProblem(numbers);
}

void ArcadeLifesBehaviour::SetScore(int lifeAmount) {
    // An amount outside 0 to 9 has no single digit and leaves the shown number as it is.
    if (digit && lifeAmount >= 0 && lifeAmount <= 9)
        digit->sprite = DigitSprite(numbers, lifeAmount);
}

std::string ArcadeLifesBehaviour::Validate() const {
    return NumbersProblem(numbers);
}

void SetaBehaviour::OnJump() {
    if (seta_normal)
        seta_normal->SetActive(false);
    if (seta_aplastada)
        seta_aplastada->SetActive(true);
    // The method is called by its name, so this string has to change together with the name of
    // `OnRestore`.
    Invoke("OnRestore", 0.25f);
}

void SetaBehaviour::OnRestore() {
    if (seta_normal)
        seta_normal->SetActive(true);
    if (seta_aplastada)
        seta_aplastada->SetActive(false);
}

// Gravity pads.

Task<> GravityInversor::DisableAndEnableCollider() {
    const Ref<Collider2D> collider = Find<Collider2D>();
    if (!collider)
        co_return;
    // While the collider is off, the runner that has just touched the pad cannot set it off again.
    collider->EnableComponent(false);
    co_await timeAdapter->Delay(200, cancellationTokenProvider->GetToken());
    // Checked again because the collider may have been destroyed during the wait.
    if (collider)
        collider->EnableComponent(true);
}

void GravityInversor::OnCollisionEnter2D(Collider2D& other) {
    // The runner may sit on the object of the collider itself or on that of the body the collider
    // belongs to; both are tried before the contact is ignored.
    Ref<ArcadeCharacterBehaviour> runner = other.Owner().Find<ArcadeCharacterBehaviour>();
    if (!runner)
        if (const Ref<Rigidbody2D> body = other.AttachedRigidbody())
            runner = body->Owner().Find<ArcadeCharacterBehaviour>();
    if (!runner)
        return;
    // A wait that ends as cancelled when the application's token goes; nobody waits for it.
    Detach(StartRoutine(DisableAndEnableCollider()));
    // The new gravity is in force before listeners of `OnInverseGravity` run.
    runner->SetGravityDirection(gravityDirection);
    OnInverseGravity();
}

// The runner.

void ArcadeCharacterBehaviour::Awake() {
    body = Find<Rigidbody2D>();
}

void ArcadeCharacterBehaviour::Update() {
    const Vector3 position = Owner().Position();
    // The starting points of both rays are refreshed before the check for play, so they follow the
    // runner in every state. The contact checks read these stored values.
    finalPositionToCheckBottomColision =
        Vector3(position.x + startBottomDirectionOffset.x, position.y + startBottomDirectionOffset.y, position.z);
    finalPositionToCheckRightColision =
        Vector3(position.x + startRightDirectionOffset.x, position.y + startRightDirectionOffset.y, position.z);
    if (!playing || died)
        return;
    const float height = Owner().LocalPosition().y;
    // Leaving the band of 1.1 above or below the parent's origin is death, which ends a fall in
    // either direction of gravity: 1.2 dies, 1.0 does not.
    if (height < -1.1f || height > 1.1f) {
        OnDied();
        return;
    }
    // A press made shortly before landing is tried again every frame, and jumps at the first that allows it.
    if (Time::Now() - pressedJumpLastTime < jumpTryDelay)
        Jump(true);
}

void ArcadeCharacterBehaviour::FixedUpdate() {
    if (!playing || !body)
        return;
    const Vector2 velocity = body->Velocity();
    const float speed = glm::length(velocity);
    // Scales the vector and keeps its direction: with a limit of 4, a velocity of (3, 4) has speed
    // 5 and becomes (2.4, 3.2). A body at rest does not reach the division.
    if (speed > maxSpeed)
        body->SetVelocity(velocity / speed * maxSpeed);
}

// Expects a `y` of -1 (down) or 1 (up). Magnitudes come from `abs`, so repeated calls do not flip
// back and forth: a jump force of 5 becomes -5 for up, stays -5 on a second call and returns to 5
// for down. A `y` of 0 would wipe out forces, gravity scale and sprite height for good, since
// later calls start from the stored zero.
void ArcadeCharacterBehaviour::SetGravityDirection(Vector2 direction) {
    gravityDirection = direction;
    checkBottomDirectionForCollision = direction;
    jumpForce = std::abs(jumpForce) * -direction.y;
    toadJumpForce = std::abs(toadJumpForce) * -direction.y;
    if (body)
        body->SetGravityScale(std::abs(body->GravityScale()) * -direction.y);
    for (const RunnerSprite& sprite : runner_sprites)
        if (sprite.myTransform) {
            Vector3 scale = sprite.myTransform->LocalScale();
            scale.y = std::abs(scale.y) * -direction.y;
            sprite.myTransform->SetLocalScale(scale);
        }
}

void ArcadeCharacterBehaviour::BlinkCollider() {
    const Ref<Collider2D> collider = Find<Collider2D>();
    if (!collider)
        return;
    // For a tenth of a second the runner makes no contacts, so the ground it is just leaving
    // cannot clear `jumping` at once.
    collider->EnableComponent(false);
    Detach(StartRoutine(Delayed(0.1f, [collider] {
        if (collider)
            collider->EnableComponent(true);
    })));
}

// `jumping` and `toadBooster` both bar a jump, and `CheckTerrainColision` clears them on landing.
void ArcadeCharacterBehaviour::Jump(bool secondTry) {
    if (!toadBooster && !jumping) {
        if (body)
            body->AddForce({0, jumpForce}, ForceMode::Impulse);
        OnJump();
        jumping = true;
        BlinkCollider();
    }
    // Only a real press sets the time. If the retries from `Update` set it too, each would prolong
    // the window and one press would never expire.
    if (!secondTry)
        pressedJumpLastTime = Time::Now();
}

// Thrown by a seta, without asking whether a jump is allowed. `toadBooster` then bars ordinary
// jumps until the runner lands on something that is not a seta.
void ArcadeCharacterBehaviour::ToadJump() {
    OnBoostJump();
    if (body)
        body->AddForce({0, toadJumpForce}, ForceMode::Impulse);
    BlinkCollider();
    toadBooster = true;
}

void ArcadeCharacterBehaviour::OnContact(std::string_view kind, Collider2D& other) {
    if (!playing)
        return;
    if (debug)
        Log::Info(std::string("Arcade contact ") + std::string(kind) + " with " + other.Owner().Name());
    const std::string& tag = other.Owner().Tag();
    // Terrain and setas can be landed on or run into, so rays decide which it was; a trap kills on
    // any contact.
    if (tag == "ArcadeGame_Terrain" || tag == "ArcadeGame_Setas")
        CheckTerrainColision();
    else if (tag == "ArcadeGame_Traps")
        OnDied();
}

// Casts along the direction of gravity, so the "bottom" is the ceiling once gravity points up. The
// result is empty when nothing in `collisionMask` lies within the distance.
std::optional<RaycastHit2D> ArcadeCharacterBehaviour::CheckBottomCollision() const {
    return Physics2D::Raycast(Vector2(finalPositionToCheckBottomColision), checkBottomDirectionForCollision,
                              checkColisionDistance, collisionMask);
}

std::optional<RaycastHit2D> ArcadeCharacterBehaviour::CheckRightCollision() const {
    return Physics2D::Raycast(Vector2(finalPositionToCheckRightColision), checkRightDirectionForCollision,
                              checkColisionDistance, collisionMask);
}

// The order matters: a deadly surface below is ruled out first, then a wall ahead, and what is
// left counts as a landing.
void ArcadeCharacterBehaviour::CheckTerrainColision() {
    const std::optional<RaycastHit2D> bottom = CheckBottomCollision();
    const std::optional<RaycastHit2D> right = CheckRightCollision();
    if (bottom) {
        if (debug)
            Log::Info("Hit Bottom on" + bottom->object->Name() +
                      ", normal direction = " + Engine::ToString(Vector3(bottom->normal, 0)));
        // A surface to stand on faces against gravity. With gravity at -1 a floor's normal of 1
        // differs and passes, while a normal of -1 belongs to an underside and kills.
        if (static_cast<float>(RoundHalfToEven(bottom->normal.y)) == checkBottomDirectionForCollision.y) {
            OnDied();
            return;
        }
    }
    if (right) {
        if (debug)
            Log::Info("Hit Right on" + right->object->Name() +
                      ", normal direction = " + Engine::ToString(Vector3(right->normal, 0)));
        // Rounding separates walls from slopes: a normal with x at -0.9 becomes -1 and is a wall,
        // one at 0.3 becomes 0 and goes on to the landing below.
        const int across = RoundHalfToEven(right->normal.x);
        if (across == -1 || across == 1) {
            // Running into a gravity pad from the side does not kill, but it is no landing either,
            // so the jump flags stay as they are.
            if (!right->collider->Owner().Find<GravityInversor>())
                OnDied();
            return;
        }
    }
    jumping = false;
    if (bottom && bottom->collider->Owner().Tag() == "ArcadeGame_Setas") {
        // The tagged collider may be a child of the object that holds the behaviour, hence the
        // search through the parents. The bounce happens even if no behaviour is found.
        if (const Ref<SetaBehaviour> seta = bottom->collider->Owner().FindInParent<SetaBehaviour>())
            seta->OnJump();
        ToadJump();
    } else {
        toadBooster = false;
    }
}

void ArcadeCharacterBehaviour::StopAnimations() {
    runAnimation.Stop();
    followAnimation.Stop();
}

void ArcadeCharacterBehaviour::OnDied() {
    // Contacts and the height check can each report a death in the same run; the flag lets the
    // first through, so `OnDeath` is raised once.
    if (died) {
        if (debug)
            Log::Info("Double dying!!!!");
        return;
    }
    if (debug)
        Log::Info("ON DIED");
    died = true;
    StopAnimations();
    if (body) {
        body->SetKinematic(true);
        body->SetVelocity({0, 0});
    }
    // Turns the runner upright again, so a run that ended on the ceiling does not hand its
    // inverted gravity to the next.
    SetGravityDirection({0, -1});
    OnDeath();
}

// Clears what the last run left and starts the animations, but not play itself: contacts and jump
// retries wait for the manager to enter PLAYING. The old routines are stopped first, or two loops
// would drive the same sprites.
void ArcadeCharacterBehaviour::OnStartGame() {
    jumping = false;
    toadBooster = false;
    died = false;
    StopAnimations();
    runAnimation = StartRoutine(RunAnimation());
    followAnimation = StartRoutine(FollowAnimation());
}

// Halts the body as death does, but leaves `died` unset and raises no `OnDeath`, so the manager
// sees a completed run.
void ArcadeCharacterBehaviour::OnCompleteGame() {
    if (body) {
        body->SetKinematic(true);
        body->SetVelocity({0, 0});
    }
    StopAnimations();
}

void ArcadeCharacterBehaviour::EnableCharacter() {
    for (const RunnerSprite& sprite : runner_sprites)
        if (sprite.head && &sprite.head->Owner() != &Owner())
            sprite.head->Owner().SetActive(true);
    Owner().SetActive(true);
}

void ArcadeCharacterBehaviour::DisableCharacter() {
    for (const RunnerSprite& sprite : runner_sprites)
        if (sprite.head && &sprite.head->Owner() != &Owner())
            sprite.head->Owner().SetActive(false);
    Owner().SetActive(false);
}

Task<> ArcadeCharacterBehaviour::RunAnimation() {
    // Frames run 0 to 6 and start over, so each part needs seven pictures to change on every step.
    for (int frame = 0;; frame = (frame + 1) % 7) {
        for (RunnerSprite& sprite : runner_sprites)
            sprite.SetSprite(frame);
        // Despite its name the value is the seconds each picture stays: 0.1 shows ten pictures a
        // second.
        co_await Wait::Seconds(runner_animation_framerate);
        // With no positive wait the endless loop still gives up a frame on each turn.
        if (runner_animation_framerate <= 0)
            co_await Wait::NextFrame();
    }
}

Task<> ArcadeCharacterBehaviour::FollowAnimation() {
    for (;;) {
        for (const RunnerSprite& sprite : runner_sprites)
            if (sprite.followHead && sprite.head)
                Detach(StartRoutine(LerpFollow(sprite.head, sprite.followHead->Position().y, animationSmooth)));
        co_await Wait::Seconds(animationSmooth);
        if (animationSmooth <= 0)
            co_await Wait::NextFrame();
    }
}

// The step applies to the distance still left, not to the whole one, so the move is not linear.
// With a `smoothTime` of 0.2 and frames of 0.05, a head at 0 with target 1 goes through 0, 0.25,
// 0.625 and about 0.91. With a `smoothTime` of 0 the first quotient is not a number, the
// comparison fails and nothing moves.
Task<> ArcadeCharacterBehaviour::LerpFollow(Ref<SpriteRenderer> head, float targetPosition, float smoothTime) {
    for (float timer = 0; head && timer / smoothTime < 1; timer += Time::DeltaTime()) {
        const Vector3 position = head->Owner().Position();
        const float step = std::clamp(timer / smoothTime, 0.0f, 1.0f);
        // Its own depth: the arcade's flat world need not lie at z 0.
        head->Owner().SetPosition(Vector3(position.x, position.y + step * (targetPosition - position.y), position.z));
        co_await Wait::NextFrame();
    }
}

// The machine.

void ArcadeGameManager::Awake() {
    // The machine keeps the frame rate that the player chose: it draws at any.
    if (background)
        backgroundStartPosition = background->LocalPosition();
    if (player)
        player->DisableCharacter();
}

void ArcadeGameManager::Start() {
    distance = std::abs(std::abs(startPosition) - std::abs(endPosition));
    // The length of the track sets the length of a run: from 0 to 40 at 0.5 seconds per unit takes
    // 20 seconds.
    duration = durationPerMeter * distance;
    if (player) {
        // Remembered before any run moves the runner; each return to the menu puts it back here.
        playerStartPosition = player->Owner().LocalPosition();
        player->OnDeath.Subscribe(this, &ArcadeGameManager::DoOnDeath);
    }
    // The field serves as the fallback, so it remains the high score until a better one is stored.
    defaultHighscore = Preferences::GetInt(scoreKey, defaultHighscore);
    needToBeatHighscore = highscoreByDifficultyProvider ? highscoreByDifficultyProvider->GetData() : 0;
    UpdateScores();
    // `OnChangeState` ignores a change to the present state, so starting from NONE makes sure that
    // the menu's entry steps run.
    state = ArcadeMachineState::NONE;
    OnChangeState(ArcadeMachineState::MENU);
    // The screen keeps the menu's first picture. The level opens with its clock stopped, under the curtain and the
    // objective, so the camera is put away after a second of real time: on the game's clock it drew all that while.
    Detach(StartRoutine(PuttingAwayCamera()));
}

Task<> ArcadeGameManager::PuttingAwayCamera() {
    co_await Wait::RealSeconds(1);
    // A run begun meanwhile keeps its camera.
    if (state == ArcadeMachineState::MENU)
        DisableRenderTextureCamera();
}

void ArcadeGameManager::OnDestroy() {
    if (player)
        player->OnDeath.Unsubscribe(this, &ArcadeGameManager::DoOnDeath);
}

int ArcadeGameManager::CurrentScore() const {
    return currentScore ? currentScore->CurrentScore() : playerScore;
}

void ArcadeGameManager::After(float seconds, std::function<void()> action) {
    Detach(StartRoutine(Delayed(seconds, std::move(action))));
}

// In states other than MENU and PLAYING a press is dropped.
void ArcadeGameManager::Interact() {
    if (state == ArcadeMachineState::MENU)
        StartGame();
    else if (state == ArcadeMachineState::PLAYING && player)
        player->Jump(false);
}

void ArcadeGameManager::StartGame() {
    // With no lives left nothing starts until `OnWatchVideoForLifes` sets them to 3.
    if (currentLifeAmount == 0)
        return;
    Detach(StartRoutine(StartingGame()));
}

void ArcadeGameManager::OnWatchVideoForLifes() {
    currentLifeAmount = 3;
    if (lifesUI)
        lifesUI->SetScore(currentLifeAmount);
}

void ArcadeGameManager::SetCameraX(float x) {
    if (!arcadeCamera)
        return;
    Vector3 position = arcadeCamera->LocalPosition();
    position.x = x;
    arcadeCamera->SetLocalPosition(position);
}

Task<> ArcadeGameManager::FadeTransition(float alpha, float seconds) {
    const Ref<SpriteRenderer> sprite = transitionSprite ? transitionSprite->Find<SpriteRenderer>() : nullptr;
    // Without a sprite the fade completes at once, so the routines that wait for it still go on.
    if (!sprite)
        co_return;
    // A fade still under way is ended first, or both would write the same alpha.
    Tweens::Kill(sprite);
    co_await AwaitAsync(Tweens::To<float>(
        sprite, [sprite] { return sprite->color.a; }, [sprite](float value) { sprite->color.a = value; }, alpha,
        seconds));
}

Task<> ArcadeGameManager::StartingGame() {
    // On before anything changes, because the menu switches this camera off and the screen would
    // otherwise keep its old picture.
    if (arcadeCamera)
        arcadeCamera->SetActive(true);
    OnChangeState(ArcadeMachineState::PREPARING);
    if (transitionSprite)
        transitionSprite->SetActive(true);
    co_await FadeTransition(1, 1);
    co_await Wait::Seconds(1);
    // Entered while the curtain is opaque, so the change from menu to game screen is hidden.
    // `MoveTerrain` starts here, and play begins about 0.35 seconds later, while the curtain is
    // still fading.
    OnChangeState(ArcadeMachineState::STARTING);
    co_await FadeTransition(0, 2);
    if (transitionSprite)
        transitionSprite->SetActive(false);
}

Task<> ArcadeGameManager::RestartingGame() {
    if (transitionSprite)
        transitionSprite->SetActive(true);
    co_await FadeTransition(1, 1);
    if (audioProvider)
        audioProvider->Play3DSoundAtTransform(arcadeMenuMusicName, machineTransform);
    // Entered behind the opaque curtain, which hides the runner, camera and background as they
    // jump back to their starts.
    OnChangeState(ArcadeMachineState::MENU);
    co_await FadeTransition(0, 2);
    // The machine accepts a press during the two-second fade. If a new run has begun by then,
    // curtain and camera belong to it and must stay on.
    if (state == ArcadeMachineState::MENU) {
        if (transitionSprite)
            transitionSprite->SetActive(false);
        DisableRenderTextureCamera();
    }
}

// One run from start to end. The first short wait leads to the runner being shown and reset, the
// second to PLAYING; the track moves only after both.
Task<> ArcadeGameManager::MoveTerrain() {
    float timer = 0;
    const float lerpTime = duration;
    co_await Wait::Seconds(0.1f);
    OnBeforeGameStarted();
    co_await Wait::Seconds(0.25f);
    OnGameStarted();
    for (;;) {
        const float t = timer / lerpTime;
        // Also when it is no number, as with a track of no length.
        if (!(t < 1)) {
            OnCompleteGame();
            co_return;
        }
        // With a run of 20 seconds over a track from 0 to 40, a timer of 5 gives t 0.25 and puts
        // the camera at 10.
        SetCameraX(startPosition + std::clamp(t, 0.0f, 1.0f) * (endPosition - startPosition));
        const float frame = Time::DeltaTime();
        if (background)
            background->SetLocalPosition(background->LocalPosition() + Vector3(frame * parallaxSpeed, 0, 0));
        timer += frame;
        // Ten points for each second: 3.26 seconds give 32.6 and so 33. The display is touched
        // only when the whole number changes.
        const int score = RoundHalfToEven(timer * 10);
        if (score != playerScore) {
            playerScore = score;
            if (currentScore)
                currentScore->SetScore(score);
        }
        co_await Wait::NextFrame();
    }
}

// Performs the entry steps of the new state. A request for the present state does nothing, so its
// events and sounds are not repeated.
void ArcadeGameManager::OnChangeState(ArcadeMachineState newState) {
    if (newState == state)
        return;
    if (debugEnabled)
        Log::Info("On Change State from " + ToString(state) + " to " + ToString(newState));
    switch (newState) {
    case ArcadeMachineState::MENU:
        // Death and completion leave the body kinematic; it has to be dynamic again before the
        // next run.
        if (player && player->Body())
            player->Body()->SetKinematic(false);
        if (background)
            background->SetLocalPosition(backgroundStartPosition);
        SetCameraX(startPosition);
        if (player) {
            player->DisableCharacter();
            player->Owner().SetLocalPosition(playerStartPosition);
        }
        if (lifesUI)
            lifesUI->SetScore(currentLifeAmount);
        ShowMenuScreen();
        UpdateScores();
        if (player)
            player->StopPlaying();
        break;
    case ArcadeMachineState::DIED:
        OnGameDeathEvent();
        if (lifesUI)
            lifesUI->SetScore(currentLifeAmount);
        // Stops camera and score where the runner died, so `playerScore` still holds the result
        // when `OnStoppedGame` reads it.
        moveTerrain.Stop();
        After(0.25f, [this] { OnStoppedGame(); });
        if (player)
            player->StopPlaying();
        break;
    case ArcadeMachineState::STARTING:
        OnGameStartedEvent();
        ShowGameScreen();
        playerScore = 0;
        if (currentScore)
            currentScore->SetScore(0);
        // Ends a track routine that might still run, since two would both move the camera and
        // write the score.
        moveTerrain.Stop();
        moveTerrain = StartRoutine(MoveTerrain());
        // The runner stays out of play until `MoveTerrain` reaches PLAYING.
        if (player)
            player->StopPlaying();
        break;
    case ArcadeMachineState::PLAYING:
        if (player)
            player->StartPlaying();
        break;
    case ArcadeMachineState::COMPLETED:
        OnGameCompleted();
        if (audioProvider)
            audioProvider->Play3DSoundAtTransform(arcadeGameCompleteSoundName, machineTransform);
        // No stop of `moveTerrain` is needed: completion is called from that routine, which
        // returns right afterwards.
        After(0.25f, [this] { OnStoppedGame(); });
        if (player)
            player->StopPlaying();
        break;
    case ArcadeMachineState::NONE:
    case ArcadeMachineState::PREPARING:
        break;
    }
    // Set after the entry steps, so these still see the old state. A case must not change the
    // state directly, because this line would overwrite the inner change; `OnStoppedGame` is
    // therefore delayed.
    state = newState;
}

void ArcadeGameManager::DoOnDeath() {
    OnChangeState(ArcadeMachineState::DIED);
}

void ArcadeGameManager::OnBeforeGameStarted() {
    if (!player)
        return;
    // Switched on before `OnStartGame`, which starts routines on the runner.
    player->EnableCharacter();
    player->OnStartGame();
}

void ArcadeGameManager::OnGameStarted() {
    OnChangeState(ArcadeMachineState::PLAYING);
}

void ArcadeGameManager::OnCompleteGame() {
    if (player)
        player->OnCompleteGame();
    OnChangeState(ArcadeMachineState::COMPLETED);
}

void ArcadeGameManager::OnStoppedGame() {
    // An equal score is no new record. The field is updated along with the stored value because
    // `UpdateScores` reads it when the menu returns.
    if (playerScore > defaultHighscore) {
        Preferences::SetInt(scoreKey, playerScore);
        Preferences::Save();
        defaultHighscore = playerScore;
    }
    // Judged apart from the record: with a record of 300 and a target of 200, a score of 250
    // stores nothing but still raises `OnBeatHighscore`.
    if (playerScore > needToBeatHighscore)
        OnBeatHighscore();
    Detach(StartRoutine(RestartingGame()));
}

void ArcadeGameManager::UpdateScores() {
    // The player's own line in the table takes the machine's high score before sorting, so its
    // rank follows the record. Without a player the line of `RUNO` takes it.
    const ChildName own = player ? player->PlayerChildName() : ChildName::RUNO;
    for (ChildData& child : childs)
        if (child.child == own)
            child.score = defaultHighscore;
    // Stable: equal scores keep the designer's order.
    childs.Sort([](const ChildData& a, const ChildData& b) { return a.score > b.score; });
    for (int line = 0; line < highscores.Count() && line < childs.Count(); ++line) {
        const HighscoreData& board = highscores[line];
        // A score of 0 hides both the name and the number of its line. After the sort such entries
        // come behind the positive ones.
        const bool shown = childs[line].score != 0;
        if (board.scoreOwner)
            board.scoreOwner->Owner().SetActive(shown);
        if (board.score)
            board.score->Owner().SetActive(shown);
        if (!shown)
            continue;
        if (board.score)
            board.score->SetScore(childs[line].score);
        if (board.scoreOwner)
            board.scoreOwner->sprite = childs[line].sprite;
    }
}

void ArcadeGameManager::ShowMenuScreen() {
    if (menuScreen)
        menuScreen->SetActive(true);
    if (gameScreen)
        gameScreen->SetActive(false);
    if (currentScore)
        currentScore->Owner().SetActive(false);
}

void ArcadeGameManager::ShowGameScreen() {
    if (menuScreen)
        menuScreen->SetActive(false);
    if (gameScreen)
        gameScreen->SetActive(true);
    if (currentScore)
        currentScore->Owner().SetActive(true);
}

void ArcadeGameManager::DisableRenderTextureCamera() {
    if (arcadeCamera)
        arcadeCamera->SetActive(false);
}

// Completes at once; the run goes on in the manager's own routines, so the interaction does not
// wait for it.
Task<> ArcadeMachineInteractable::ItemResponseToInteraction(CancellationToken) {
    if (arcadeGameManager)
        arcadeGameManager->Interact();
    co_return;
}

} // namespace HX7::Game::Minigame
