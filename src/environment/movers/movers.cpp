// Scenery that moves while a game timer runs, the speed set from a score, and three small scene helpers.

#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "app/services/by_difficulty.h"
#include "environment/api/movement.h"
#include "environment/movers/instantiated_objects.h"
#include "interaction/api/reaction_contracts.h"
#include "platform/animation/animator.h"
#include "platform/tween/tween.h"
#include "puzzles/api/game_timer.h"
#include "puzzles/api/score.h"

namespace Tolbarrows::Game::Environment {

/// Slides back and forth towards `goToTransform` while the timer runs, then back to `initialTransform`. The speed at
/// a run's start sets the length of a leg (`animDuration` × speed); each later change sets the rate. A timer end
/// brings the speed back to its value at the run's start.
class DoMovementWhileTimer final : public MovementController {
    Ref<Puzzles::IGameTimer> gameTimer;
    float animDuration = 1;
    float speed = 1;
    Ref<Transform> goToTransform;
    Ref<Transform> initialTransform;
    float initialSpeed = 1;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<ITimeAdapter> timeAdapter;
    Tween tween;

public:
    COMPONENT(DoMovementWhileTimer, MovementController, FIELD(gameTimer), FIELD(animDuration), FIELD(speed),
              FIELD(goToTransform), FIELD(initialTransform), SERVICE(ctProvider), SERVICE(timeAdapter));

    float Speed() const override { return speed; }
    void SetSpeed(float value) override {
        speed = value;
        OnChangeSpeed();
    }
    float InitialSpeed() const override { return initialSpeed; }
    void SetInitialSpeed(float value) override { initialSpeed = value; }
    void AddSpeed(float value) override {
        speed += value;
        OnChangeSpeed();
    }
    void PauseMovementForSeconds(float seconds) override { OnPauseForSeconds(seconds); }

protected:
    void Start() override {
        initialSpeed = speed;
        if (gameTimer)
            gameTimer->OnTimerBegin.Subscribe(this, &DoMovementWhileTimer::HandleTimerBegin);
    }

private:
    void HandleTimerBegin(float) { Detach(Run()); }

    Task<> Run() {
        // A second begin during the run is ignored.
        gameTimer->OnTimerBegin.Unsubscribe(this, &DoMovementWhileTimer::HandleTimerBegin);
        initialSpeed = speed;
        tween = Tweens::Move(&Owner(), goToTransform->Position(), animDuration * speed)
                    .SetEase(Ease::Linear)
                    .SetLoops(Tween::endless, LoopType::Yoyo)
                    .SetTimeScale(1);
        OnPauseForSeconds.Subscribe(this, &DoMovementWhileTimer::HandlePause);
        OnChangeSpeed.Subscribe(this, &DoMovementWhileTimer::HandleSpeedChange);
        gameTimer->OnTimerEnd.Subscribe(this, &DoMovementWhileTimer::HandleStop);
        co_await AwaitAsync(tween, ctProvider->GetToken());
        gameTimer->OnTimerEnd.Unsubscribe(this, &DoMovementWhileTimer::HandleStop);
        OnChangeSpeed.Unsubscribe(this, &DoMovementWhileTimer::HandleSpeedChange);
        OnPauseForSeconds.Unsubscribe(this, &DoMovementWhileTimer::HandlePause);
        if (initialTransform)
            co_await AwaitAsync(Tweens::Move(&Owner(), initialTransform->Position(), 0.2f).SetEase(Ease::Linear));
        gameTimer->OnTimerBegin.Subscribe(this, &DoMovementWhileTimer::HandleTimerBegin);
    }

    void HandleStop() {
        tween.Kill();
        speed = initialSpeed;
    }
    void HandleSpeedChange() { tween.SetTimeScale(speed); }
    void HandlePause(float seconds) { Detach(PauseFor(seconds)); }

    Task<> PauseFor(float seconds) {
        const Tween paused = tween;
        paused.Pause();
        co_await timeAdapter->Delay(TimeSpan(seconds), ctProvider->GetToken());
        if (paused.IsActive())
            paused.Play();
    }
};

/// Turns at a steady rate while the timer runs: by `goToRotation` over the run's time, and on at that rate, then back
/// to `initialRotation`.
class DoRotateAlongTimer final : public Component {
    Ref<Puzzles::IGameTimer> gameTimer;
    Vector3 goToRotation{};
    Vector3 initialRotation{};
    Ref<ICancellationTokenProvider> ctProvider;
    Tween tween;

public:
    COMPONENT(DoRotateAlongTimer, Component, FIELD(gameTimer), FIELD(goToRotation), FIELD(initialRotation),
              SERVICE(ctProvider));

protected:
    void Start() override {
        if (gameTimer)
            gameTimer->OnTimerBegin.Subscribe(this, &DoRotateAlongTimer::HandleTimerBegin);
    }

private:
    void HandleTimerBegin(float seconds) { Detach(Run(seconds)); }

    Task<> Run(float seconds) {
        gameTimer->OnTimerBegin.Unsubscribe(this, &DoRotateAlongTimer::HandleTimerBegin);
        tween = Tweens::Rotate(&Owner(), goToRotation * 0.5f, seconds * 0.5f, RotateMode::Shortest)
                    .SetEase(Ease::Linear)
                    .SetLoops(Tween::endless, LoopType::Incremental);
        gameTimer->OnTimerEnd.Subscribe(this, &DoRotateAlongTimer::HandleStop);
        co_await AwaitAsync(tween, ctProvider->GetToken());
        // Also when the token ended it, so that a later run does not hold a second stop handler.
        gameTimer->OnTimerEnd.Unsubscribe(this, &DoRotateAlongTimer::HandleStop);
        co_await AwaitAsync(Tweens::Rotate(&Owner(), initialRotation, 0.2f).SetEase(Ease::Linear));
        gameTimer->OnTimerBegin.Subscribe(this, &DoRotateAlongTimer::HandleTimerBegin);
    }

    void HandleStop() {
        gameTimer->OnTimerEnd.Unsubscribe(this, &DoRotateAlongTimer::HandleStop);
        tween.Kill();
    }
};

/// The speed from the score: one step by difficulty for each point.
class MovementSpeedManagerByScore final : public MovementSpeedManager {
    Ref<MovementController> movementController;
    Ref<Puzzles::IGameScore> gameScore;
    Ref<ByDifficultyDataProvider<float>> addSpeedEachLevel;

public:
    COMPONENT(MovementSpeedManagerByScore, MovementSpeedManager, FIELD(movementController), FIELD(gameScore),
              FIELD(addSpeedEachLevel));

    void SetToCurrentLevel() override {
        movementController->SetSpeed(movementController->InitialSpeed() +
                                     addSpeedEachLevel->GetData() * static_cast<float>(gameScore->Score()));
    }
    void Restart() override { movementController->SetSpeed(movementController->InitialSpeed()); }
};

/// Now and then cross-fades to one of its states, the first time after a wait. Each enabling starts the waits anew.
class PlayRandomAnimations final : public Component {
    float minAnimDuration = 15;
    float maxAnimDuration = 20;
    Ref<Animator> animator;
    List<std::string> animNames;
    Ref<ITimeAdapter> timeAdapter;
    int loops = 0;

public:
    COMPONENT(PlayRandomAnimations, Component, FIELD(minAnimDuration), FIELD(maxAnimDuration), FIELD(animator),
              FIELD(animNames), SERVICE(timeAdapter));

protected:
    void OnEnable() override { Detach(Play(++loops)); }

private:
    Task<> Play(int loop) {
        while (loop == loops && IsActiveAndEnabled()) {
            co_await timeAdapter->Delay(TimeSpan(Random::Range(minAnimDuration, maxAnimDuration)));
            if (loop != loops || !IsActiveAndEnabled())
                break;
            animator->CrossFade(Random::Pick(animNames), 0.2f);
            // A wait of no length must not cross-fade again within the frame.
            co_await Wait::NextFrame();
        }
    }
};

class SetAnimatorTimeOnStart final : public Component {
    std::string parameterName;
    float parameterValue = 0;

public:
    COMPONENT(SetAnimatorTimeOnStart, Component, FIELD(parameterName), FIELD(parameterValue));

protected:
    void Start() override {
        if (const Ref<Animator> animator = Find<Animator>())
            animator->SetFloat(parameterName, parameterValue);
    }
};

} // namespace Tolbarrows::Game::Environment
