// The challenge timer, the components that start and cancel it, and those that follow its runs.

#include "puzzles/timer/game_timer.h"

#include "app/api/cancellation.h"
#include "app/api/game_ends_consequence.h"
#include "app/api/session.h"
#include "interaction/api/reaction_contracts.h"
#include "platform/canvas/text.h"
#include "puzzles/api/score.h"
#include "state/api/checkable_events.h"
#include "state/api/settings.h"

namespace Tolbarrows::Game::Puzzles {

// Resumes a run in progress or starts a new one, and completes when that new run has ended. With a
// run in progress the call returns at once and its time and token go unused: a 60-second run
// resumed by a call for 30 keeps its 60.
Task<> GameTimer::InitTimer(float time, CancellationToken token) {
    // The checks start over after each wait, because the state may have changed meanwhile: the
    // token may be cancelled, or another caller waiting for the same run may have started the next
    // one, which this call then only resumes.
    while (true) {
        if (token.IsCancelled())
            co_return;
        if (timeRunning) {
            pause = false;
            co_return;
        }
        if (lastRun.IsCompleted())
            break;
        // A cancelled run counts on to the end of its frame wait: it ends first, so that it never counts into this one.
        co_await Task<>(lastRun);
    }
    lastRun = Run(time, token);
    co_await Task<>(lastRun);
}

// Raises begin, then ticks frame by frame, then end. End comes after a cancel as well as after the
// limit, so its listeners cannot tell the two apart.
Task<> GameTimer::Run(float time, CancellationToken token) {
    const int run = ++runs;
    // Both end with the run, so a later cancel of this token, or of the timer, reaches only the run it belongs to.
    const CancellationRegistration registration = token.Register([this, run] { CancelTimer(run); });
    // Begin is raised before the clock is reset, so a listener that reads the timer here still
    // gets the previous run's CurrentTime, with TimeRunning false.
    OnTimerBegin(time);
    const auto cancel = OnTimerCanceled.Subscribe(this, [this, run] { CancelTimer(run); });
    const ScopeGuard unsubscribe([this, cancel] { OnTimerCanceled.Unsubscribe(cancel); });

    timeRunning = true;
    pause = false;
    currentTime = 0;
    while (timeRunning && run == runs) {
        if (!pause)
            currentTime += Time::DeltaTime();
        co_await Wait::NextFrame();
        // The limit is checked after the frame wait, and the frame that passes it raises no tick.
        // With a limit of 1 and frames of 0.4 seconds, ticks come at 0.4 and 0.8, and 1.2 ends the
        // run. A time of exactly 1 would still tick.
        if (time > 0 && currentTime > time)
            timeRunning = false;
        else
            OnTick(currentTime);
    }
    OnTimerEnd();
}

// Does not end the run on the spot: it clears the flag, and Run leaves its loop and raises
// OnTimerEnd once its frame wait is over.
void GameTimer::CancelTimer(int run) {
    if (run == runs)
        timeRunning = false;
}

// Stops through the event rather than the flag, so other listeners of OnTimerCanceled hear it too.
// The handler that Run adds does the stopping; with no listeners nothing is raised.
void GameTimer::StopTimer() {
    if (OnTimerCanceled.ListenerCount() > 0)
        OnTimerCanceled();
}

namespace {

Ref<GameTimer> OwnOr(const Component& component, const Ref<GameTimer>& assigned) {
    return assigned ? assigned : component.Find<GameTimer>();
}

} // namespace

/// Acts on a timer at each achievement of one event, but only from a game's start to its end: an event achieved
/// before the game started does not reach it.
class GameTimerEventListener : public Component {
protected:
    std::string checkableEventToStart;
    Ref<GameTimer> gameTimer;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<IGameRestarter> gameRestarter;

    void Start() override {
        gameTimer = OwnOr(*this, gameTimer);
        gameRestarter->OnStartGame.Subscribe(this, &GameTimerEventListener::SubscribeEvents);
        gameRestarter->OnEndGame.Subscribe(this, &GameTimerEventListener::UnsubscribeEvents);
    }
    void SubscribeEvents() {
        checkableEventsProvider->GetCheckableEvent(checkableEventToStart)
            ->OnAchieve.SubscribeUnique(this, &GameTimerEventListener::Act);
    }
    void UnsubscribeEvents() {
        checkableEventsProvider->GetCheckableEvent(checkableEventToStart)
            ->OnAchieve.Unsubscribe(this, &GameTimerEventListener::Act);
    }
    virtual void Act() = 0;

public:
    DESCRIBE(Component, FIELD(checkableEventToStart), FIELD(gameTimer), SERVICE(checkableEventsProvider),
             SERVICE(ctProvider), SERVICE(gameRestarter));
};

class StartGameTimerOnAchieveCheckableEvent final : public GameTimerEventListener {
    int timeToCount = 0;

public:
    COMPONENT(StartGameTimerOnAchieveCheckableEvent, GameTimerEventListener, FIELD(timeToCount));

protected:
    // Act returns nothing to await, so the task is detached and the run goes on by itself. An
    // achievement during a run only lifts a pause.
    void Act() override { Detach(gameTimer->InitTimer(static_cast<float>(timeToCount), ctProvider->GetToken())); }
};

/// The seconds by difficulty, Ghost first; a difficulty past the list's end takes the first entry.
class StartGameTimerByDifficultyOnAchieveCheckableEvent final : public GameTimerEventListener {
    List<int> timeToCount;
    Ref<ISettings> settings;

public:
    COMPONENT(StartGameTimerByDifficultyOnAchieveCheckableEvent, GameTimerEventListener, FIELD(timeToCount),
              SERVICE(settings));

    // Without settings the first entry is used. With entries 90, 60 and 45, index 2 gives 45 and
    // index 3 falls back to 90. The list needs at least one entry, since the fallback reads entry
    // 0.
    int TimeOnRide() const {
        const int index = settings ? static_cast<int>(settings->DifficultyMode()) : 0;
        return index >= 0 && index < timeToCount.Count() ? timeToCount[index] : timeToCount[0];
    }

protected:
    void Act() override { Detach(gameTimer->InitTimer(static_cast<float>(TimeOnRide()), ctProvider->GetToken())); }
};

class CancelGameTimerOnAchieveCheckableEvent final : public GameTimerEventListener {
public:
    COMPONENT(CancelGameTimerOnAchieveCheckableEvent, GameTimerEventListener);

protected:
    void Act() override { gameTimer->OnTimerCanceled(); }
};

/// Without it a timer runs on through the end-of-game cutscenes.
class CancelGameTimerOnEndGame final : public OnGameEndsConsequence {
    Ref<GameTimer> gameTimer;

public:
    COMPONENT(CancelGameTimerOnEndGame, OnGameEndsConsequence, FIELD(gameTimer));

protected:
    void Start() override {
        gameTimer = OwnOr(*this, gameTimer);
        OnGameEndsConsequence::Start();
    }
    void DoOnGameEnds() override { gameTimer->OnTimerCanceled(); }
};

// Base for components that react to a run's beginning. Unlike the event listeners above, it looks
// for no timer by itself: with the field empty it stays idle.
class OnTimerBegins : public Component {
protected:
    Ref<GameTimer> gameTimer;

    void Start() override {
        if (gameTimer)
            gameTimer->OnTimerBegin.Subscribe(this, &OnTimerBegins::DoOnTimerBegins);
    }
    virtual void DoOnTimerBegins(float time) = 0;

public:
    COMPONENT(OnTimerBegins, Component, FIELD(gameTimer));
};

// Reacts to the end of a run, whether it passed its limit or was cancelled, so subclasses act in
// both cases.
class OnTimerEnds : public Component {
protected:
    Ref<GameTimer> gameTimer;

    void Start() override {
        if (gameTimer)
            gameTimer->OnTimerEnd.Subscribe(this, &OnTimerEnds::DoOnTimerEnds);
    }
    virtual void DoOnTimerEnds() = 0;

public:
    COMPONENT(OnTimerEnds, Component, FIELD(gameTimer));
};

class SetObjectsActiveOnTimerBegins final : public OnTimerBegins {
    List<Ref<SceneObject>> objects;
    bool setActive = true;

public:
    COMPONENT(SetObjectsActiveOnTimerBegins, OnTimerBegins, FIELD(objects), FIELD(setActive));

protected:
    void DoOnTimerBegins(float) override {
        for (const Ref<SceneObject>& object : objects)
            if (object)
                object->SetActive(setActive);
    }
};

class SetObjectsActiveOnTimerEnds final : public OnTimerEnds {
    List<Ref<SceneObject>> objects;
    bool setActive = true;

public:
    COMPONENT(SetObjectsActiveOnTimerEnds, OnTimerEnds, FIELD(objects), FIELD(setActive));

protected:
    void DoOnTimerEnds() override {
        for (const Ref<SceneObject>& object : objects)
            if (object)
                object->SetActive(setActive);
    }
};

class ResetOnTimerEnds final : public OnTimerEnds {
    Ref<IResetable> resetable;

public:
    COMPONENT(ResetOnTimerEnds, OnTimerEnds, FIELD(resetable));

protected:
    void DoOnTimerEnds() override { resetable->Reset(); }
};

// A cancelled run clears the score too, for instance one that CancelGameTimerOnEndGame stops on
// the same timer.
class ResetGameScoreOnTimerEnds final : public OnTimerEnds {
    Ref<IGameScore> gameScore;

public:
    COMPONENT(ResetGameScoreOnTimerEnds, OnTimerEnds, FIELD(gameScore));

protected:
    void DoOnTimerEnds() override { gameScore->ResetScore(); }
};

/// One digit a label: the seconds left, or the seconds counted when the run has no limit, with leading zeros. A
/// longer number shows its first digits; a negative one its minus sign first.
class DoShowTextNumbersAlongTimer : public Component {
    Ref<GameTimer> gameTimer;
    List<Ref<Text>> codeLabels;
    float totalTime = 0;
    std::string format;

public:
    COMPONENT(DoShowTextNumbersAlongTimer, Component, FIELD(gameTimer), FIELD(codeLabels));

protected:
    void Start() override {
        if (!gameTimer)
            return;
        gameTimer->OnTimerBegin.Subscribe(this, &DoShowTextNumbersAlongTimer::InitTimer);
        gameTimer->OnTick.Subscribe(this, &DoShowTextNumbersAlongTimer::UpdateTimer);
        gameTimer->OnTimerEnd.Subscribe(this, &DoShowTextNumbersAlongTimer::ResetText);
        format.append(static_cast<std::size_t>(codeLabels.Count()), '0');
    }

    virtual void UpdateTimer(float time) {
        // Both times are cut to whole seconds before subtracting: with a limit of 90, a time of
        // 12.7 gives 90 - 12 = 78, and three labels show 078.
        const long long value = totalTime > 0 ? static_cast<long long>(totalTime) - static_cast<long long>(time)
                                              : static_cast<long long>(time);
        std::string digits = std::to_string(value < 0 ? -value : value);
        if (digits.size() < format.size())
            digits.insert(0, format.size() - digits.size(), '0');
        const std::string text = (value < 0 ? "-" : "") + digits;
        // The padding makes the text at least as long as the label count taken in Start, which
        // keeps substr within it; a position past the end would throw.
        for (int i = 0; i < codeLabels.Count(); ++i)
            if (codeLabels[i])
                codeLabels[i]->SetText(text.substr(static_cast<std::size_t>(i), 1));
    }

    virtual void ResetText() {
        for (const Ref<Text>& label : codeLabels)
            if (label)
                label->SetText({});
    }

private:
    // The limit arrives with OnTimerBegin, which Run raises before its first tick, so each
    // countdown uses its own run's limit.
    void InitTimer(float time) { totalTime = time; }
};

} // namespace Tolbarrows::Game::Puzzles
