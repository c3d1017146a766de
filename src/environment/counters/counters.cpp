/*
 * Counts achievements of named events and passes each new count on to whatever listens. An
 * achievement raises a counter, the counter announces the value through `OnCount`, and
 * consequences that found the counter through `ICounter` may then achieve further events by name.
 * A reset travels separately, through `OnResetCount`, and does not pass for a count. Checkers work
 * on demand instead: `Check` announces a number through `OnCheck`, which is turned into an event
 * name. Variants ending in `OnEnable` listen between enabling and disabling, the others from
 * `Start` on.
 */
#include "environment/counters/counters.h"
#include "platform/canvas/text.h"

namespace Tolbarrows::Game::Environment {

// The count is zeroed before the announcement, so a listener that reads `CurrentCount` gets 0.
// `OnCount` stays silent here, so a consequence waiting for the value 0 is not set off by a reset.
void CountOnAchieveCheckableEvent::ResetCounter() {
    count = 0;
    OnResetCount();
}

// Raises first and announces after, so the first achievement is told as 1 and `CurrentCount`
// already agrees with the value passed.
void CountOnAchieveCheckableEvent::AddCount() {
    ++count;
    OnCount(count);
}

/// Counts the achievements of one named event into a text. Nothing shows until the first count or reset.
class AddCountToCounterOnAchieveCheckableEvent : public Component, public virtual ICounter {
protected:
    std::string checkableEventToCheck;
    Ref<::Engine::Text> text;
    // Every `{0}` is replaced by the count: "Found {0}" shows "Found 3" at a count of 3. A format
    // without it shows the same text at each count.
    std::string format;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    int count = 0;

    void Start() override {
        count = 0;
        Event().OnAchieve.Subscribe(this, &AddCountToCounterOnAchieveCheckableEvent::AddCount);
    }
    // Looked up by name at each call and dereferenced untested, so the provider must return an
    // event for this name.
    ICheckableSimpleEvent& Event() { return *checkableEventsProvider->GetCheckableEvent(checkableEventToCheck); }

public:
    COMPONENT(AddCountToCounterOnAchieveCheckableEvent, Component, FIELD(checkableEventToCheck), FIELD(text),
              FIELD(format), SERVICE(checkableEventsProvider));

    int CurrentCount() const override { return count; }
    // Listeners hear of the reset before the text is rewritten.
    void ResetCounter() override {
        count = 0;
        OnResetCount();
        UpdateText();
    }
    // The text is written last and from the field, not from the value announced. If a listener
    // resets the counter during `OnCount(5)`, the text ends at 0 and not at 5.
    void AddCount() {
        ++count;
        OnCount(count);
        UpdateText();
    }
    std::string Validate() const override { return text ? "" : "text: a text is required"; }

private:
    void UpdateText() {
        const std::string shown = Strings::ReplaceAll(format, "{0}", std::to_string(count));
        text->SetText(shown);
    }
};

/// The same, counting only while enabled and from zero at every enabling.
class AddCountToCounterOnAchieveCheckableEventOnEnable final : public AddCountToCounterOnAchieveCheckableEvent {
public:
    COMPONENT(AddCountToCounterOnAchieveCheckableEventOnEnable, AddCountToCounterOnAchieveCheckableEvent);

private:
    // Left empty to keep out the base's subscription, so that enabling and disabling alone decide
    // when achievements count.
    void Start() override {}
    // The reset comes before the subscription and writes the text as well, so zero shows at once,
    // without waiting for a first achievement.
    void OnEnable() override {
        ResetCounter();
        Event().OnAchieve.Subscribe(this, &AddCountToCounterOnAchieveCheckableEventOnEnable::AddCount);
    }
    // Stops the counting only: the last count stays readable, and in the text, until the next
    // enabling resets it.
    void OnDisable() override {
        Event().OnAchieve.Unsubscribe(this, &AddCountToCounterOnAchieveCheckableEventOnEnable::AddCount);
    }
};

// The subscription names a virtual method, so each derived class gets its own `DoOnCount` called.
// The counter is kept for `OnDestroy`.
void OnCounterCountsConsequence::Start() {
    counter = Find<ICounter>();
    if (counter)
        counter->OnCount.Subscribe(this, &OnCounterCountsConsequence::DoOnCount);
}

void OnCounterCountsConsequence::OnDestroy() {
    if (counter)
        counter->OnCount.Unsubscribe(this, &OnCounterCountsConsequence::DoOnCount);
}

class AchieveCheckableEventOnCounterCounts final : public OnCounterCountsConsequence {
    std::string checkableEventToAchieve;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnCounterCounts, OnCounterCountsConsequence, FIELD(checkableEventToAchieve),
              SERVICE(checkableEventsProvider));

private:
    void DoOnCount(int) override { checkableEventsProvider->GetCheckableEvent(checkableEventToAchieve)->Achieve(); }
};

// The base compares for equality: with a value of 3, counts 1 and 2 do nothing, 3 achieves the
// event and 4 does nothing. After a reset the third count achieves it again.
class AchieveCheckableEventOnCounterCountsToValue final : public OnCounterCountsToValueConsequence {
    std::string checkableEventToAchieve;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnCounterCountsToValue, OnCounterCountsToValueConsequence,
              FIELD(checkableEventToAchieve), SERVICE(checkableEventsProvider));

private:
    void DoOnCountToValue() override { checkableEventsProvider->GetCheckableEvent(checkableEventToAchieve)->Achieve(); }
};

/// Resets the counter on its own object at each achievement of a named event.
class ResetCounterOnAchieveCheckableEvent final : public Component {
    std::string checkableEventToCheck;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ICounter> counter;

public:
    COMPONENT(ResetCounterOnAchieveCheckableEvent, Component, FIELD(checkableEventToCheck),
              SERVICE(checkableEventsProvider));

private:
    void Start() override {
        counter = Find<ICounter>();
        checkableEventsProvider->GetCheckableEvent(checkableEventToCheck)
            ->OnAchieve.Subscribe(this, &ResetCounterOnAchieveCheckableEvent::Reset);
    }
    // Without a counter on the object the achievement is ignored.
    void Reset() {
        if (counter)
            counter->ResetCounter();
    }
};

/// The same while enabled; the counter is looked up again at each enabling.
class ResetCounterOnAchieveCheckableEventOnEnable final : public Component {
    std::string checkableEventToCheck;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ICounter> counter;

public:
    COMPONENT(ResetCounterOnAchieveCheckableEventOnEnable, Component, FIELD(checkableEventToCheck),
              SERVICE(checkableEventsProvider));

private:
    void OnEnable() override {
        counter = Find<ICounter>();
        checkableEventsProvider->GetCheckableEvent(checkableEventToCheck)
            ->OnAchieve.Subscribe(this, &ResetCounterOnAchieveCheckableEventOnEnable::Reset);
    }
    void OnDisable() override {
        checkableEventsProvider->GetCheckableEvent(checkableEventToCheck)
            ->OnAchieve.Unsubscribe(this, &ResetCounterOnAchieveCheckableEventOnEnable::Reset);
    }
    void Reset() {
        if (counter)
            counter->ResetCounter();
    }
};

/// Announces its identifier whenever asked.
class Checker final : public Component, public virtual IChecker {
    int checkerID = 0;

public:
    COMPONENT(Checker, Component, FIELD(checkerID));
    void Check() override { OnCheck(checkerID); }
};

/// Announces its identifier when every listed counter has reached its count.
class CountersCombinationChecker final : public Component, public virtual IChecker {
    List<CounterCountChecker> countersCombination;
    int checkerID = 0;

public:
    COMPONENT(CountersCombinationChecker, Component, FIELD(countersCombination), FIELD(checkerID));
    // Stops at the first counter that falls short. For wanted counts 2 and 3, counts of 5 and 2
    // announce nothing, while 5 and 3 do, since more than wanted also passes. An empty list
    // passes, and as no result is remembered, each further call announces again.
    void Check() override {
        for (const CounterCountChecker& entry : countersCombination)
            if (!entry.CheckCount())
                return;
        OnCheck(checkerID);
    }
};

/// Achieves the event named by its prefix and the identifier of each check of the checker on its own object.
class AchieveCheckableEventOnCheckerCheck final : public Component {
    std::string checkableEventToAchievePrefix;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IChecker> checker;

public:
    COMPONENT(AchieveCheckableEventOnCheckerCheck, Component, FIELD(checkableEventToAchievePrefix),
              SERVICE(checkableEventsProvider));

private:
    void Start() override {
        checker = Find<IChecker>();
        if (checker)
            checker->OnCheck.Subscribe(this, &AchieveCheckableEventOnCheckerCheck::DoOnCheckerCheck);
    }
    // The number is appended without a separator: prefix "Door" and identifier 4 achieve "Door4".
    void DoOnCheckerCheck(int checkerID) {
        checkableEventsProvider->GetCheckableEvent(checkableEventToAchievePrefix + std::to_string(checkerID))
            ->Achieve();
    }
};

} // namespace Tolbarrows::Game::Environment
