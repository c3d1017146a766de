#pragma once

#include "environment/api/consequence_bases.h"
#include "state/api/state_reactions.h"

namespace Tolbarrows::Game::Environment {

/// Counts the achievements of one named event, also of one already achieved.
class CountOnAchieveCheckableEvent final : public OnAchieveCheckableEvent, public virtual ICounter {
    int count = 0;

public:
    COMPONENT(CountOnAchieveCheckableEvent, OnAchieveCheckableEvent);

    int CurrentCount() const override { return count; }
    void ResetCounter() override;
    void AddCount();

private:
    void OnAchieveBehaviour() override { AddCount(); }
};

/// Reacts when the counter on its own object reaches `valueToCount` exactly.
class OnCounterCountsToValueConsequence : public OnCounterCountsConsequence {
protected:
    int valueToCount = 0;

    void DoOnCount(int count) override {
        if (count == valueToCount)
            DoOnCountToValue();
    }
    virtual void DoOnCountToValue() = 0;

public:
    COMPONENT(OnCounterCountsToValueConsequence, OnCounterCountsConsequence, FIELD(valueToCount));
};

/// One counter and the count it must have reached.
struct CounterCountChecker {
    Ref<CountOnAchieveCheckableEvent> counter;
    int countValueWanted = 0;

    bool CheckCount() const { return counter->CurrentCount() >= countValueWanted; }

    RECORD(FIELD(counter), FIELD(countValueWanted));
};

} // namespace Tolbarrows::Game::Environment
