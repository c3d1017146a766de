// A minigame's points, what shows them, the win at a maximum and the reactions to a win.

#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "interaction/api/interactable_component.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "puzzles/api/game_timer.h"
#include "puzzles/api/score.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Puzzles {

/// Starts at 0 with its object; nothing is saved.
class GameScore final : public Component, public virtual IGameScore {
    int score = 0;

public:
    COMPONENT(GameScore, Component, OPERATION(ResetScore));

    int Score() const override { return score; }
    void AddScore(int addValue) override {
        score += addValue;
        OnUpdateScore(score);
    }
    void ResetScore() override {
        score = 0;
        OnUpdateScore(0);
    }
};

/// Shows nothing before the first change of the score.
class GameScoreShower : public Component {
protected:
    Ref<IGameScore> gameScore;

    void Start() override {
        if (gameScore)
            gameScore->OnUpdateScore.Subscribe(this, &GameScoreShower::DoOnUpdateScore);
    }
    virtual void DoOnUpdateScore(int score) = 0;

public:
    COMPONENT(GameScoreShower, Component, FIELD(gameScore));
};

/// The first `score` objects of one list on, the first `score` of the other off.
class SceneObjectsScoreShower final : public GameScoreShower {
    List<Ref<SceneObject>> sceneObjectsToShowScore;
    List<Ref<SceneObject>> sceneObjectsToHideScore;

public:
    COMPONENT(SceneObjectsScoreShower, GameScoreShower, FIELD(sceneObjectsToShowScore), FIELD(sceneObjectsToHideScore));

protected:
    void DoOnUpdateScore(int score) override {
        for (int i = 0; i < sceneObjectsToShowScore.Count(); ++i)
            if (sceneObjectsToShowScore[i])
                sceneObjectsToShowScore[i]->SetActive(i < score);
        for (int i = 0; i < sceneObjectsToHideScore.Count(); ++i)
            if (sceneObjectsToHideScore[i])
                sceneObjectsToHideScore[i]->SetActive(i >= score);
    }
};

class GameScoreWinCondition : public Component, public virtual IGameScoreWinCondition {
public:
    COMPONENT(GameScoreWinCondition, Component);
};

/// Wins at every change that leaves the score at or above the maximum: there is no latch, and a maximum of 0 also
/// wins on a reset.
class MaxScoreWinCondition final : public GameScoreWinCondition {
    Ref<IGameScore> gameScore;
    int maxScore = 0;

public:
    COMPONENT(MaxScoreWinCondition, GameScoreWinCondition, FIELD(gameScore), FIELD(maxScore));

protected:
    void Start() override {
        if (gameScore)
            gameScore->OnUpdateScore.Subscribe(this, &MaxScoreWinCondition::CheckMaxScore);
    }

private:
    void CheckMaxScore(int currentScore) {
        if (currentScore >= maxScore)
            OnWin();
    }
};

/// A reaction to the win condition on its own object; without one it stays inert.
class OnWinCondition : public Component {
protected:
    float delaySeconds = 0;
    Ref<IGameScoreWinCondition> winCondition;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;

    void Start() override {
        winCondition = Find<IGameScoreWinCondition>();
        if (winCondition)
            winCondition->OnWin.Subscribe(this, &OnWinCondition::DoOnWinCondition);
    }
    virtual void DoOnWinCondition() = 0;

    /// Each win waits anew, so repeated wins repeat the effect.
    Task<> Delay() { co_await timeAdapter->Delay(TimeSpan(delaySeconds), ctProvider->GetToken()); }

public:
    COMPONENT(OnWinCondition, Component, FIELD(delaySeconds), SERVICE(timeAdapter), SERVICE(ctProvider));
};

class AchieveCheckableEventOnWinCondition final : public OnWinCondition {
    std::string eventToAchieveOnCheatName;
    bool achieveEventJustOnce = true;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnWinCondition, OnWinCondition, FIELD(eventToAchieveOnCheatName),
              FIELD(achieveEventJustOnce), SERVICE(checkableEventsProvider));

protected:
    void DoOnWinCondition() override {
        const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(eventToAchieveOnCheatName);
        if (!achieveEventJustOnce || !event->Achieved())
            event->Achieve();
    }
};

class AddForceToRigibodyOnWinCondition final : public OnWinCondition {
    Ref<Rigidbody> rb;
    Vector3 force{};

    Task<> Push() {
        co_await Delay();
        if (rb->IsKinematic())
            rb->SetKinematic(false);
        rb->AddForce(force);
    }

public:
    COMPONENT(AddForceToRigibodyOnWinCondition, OnWinCondition, FIELD(rb), FIELD(force));

protected:
    void DoOnWinCondition() override { Detach(Push()); }
};

/// The cancel ends the run, so the timer's end reactions run on a win too.
class CancelGameTimerOnWinCondition final : public OnWinCondition {
    Ref<IGameTimer> gameTimer;

    Task<> Cancel() {
        co_await Delay();
        gameTimer->OnTimerCanceled();
    }

public:
    COMPONENT(CancelGameTimerOnWinCondition, OnWinCondition, FIELD(gameTimer));

protected:
    void DoOnWinCondition() override { Detach(Cancel()); }
};

class DisableInteractableOnWinCondition final : public OnWinCondition {
    Ref<Interactable> interactable;

    Task<> Disable() {
        co_await Delay();
        interactable->SetEnabled(false);
    }

public:
    COMPONENT(DisableInteractableOnWinCondition, OnWinCondition, FIELD(interactable));

protected:
    void DoOnWinCondition() override { Detach(Disable()); }
};

class EnableColliderOnWinCondition final : public OnWinCondition {
    Ref<Collider> colliderToEnable;

public:
    COMPONENT(EnableColliderOnWinCondition, OnWinCondition, FIELD(colliderToEnable));

protected:
    void DoOnWinCondition() override { colliderToEnable->EnableComponent(true); }
};

} // namespace Tolbarrows::Game::Puzzles
