// The level's logic gates: checkable events derived from time, counts and lists of other events.

#include "app/api/session.h"
#include "environment/api/counters.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Environment {

/// Achieves an event after some seconds of unpaused play. With the once flag, an event that is achieved already is
/// tried again every frame, so a later fail makes it achieved on the next frame.
class AchieveCheckableEventOnTimePlaying final : public Component {
    int secondsToWait = 0;
    std::string eventToAchieveName;
    bool achieveEventJustOnce = true;
    bool countDown = true;
    float secondsWaiting = 0;
    Ref<IGameRestarter> gameRestarter;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnTimePlaying, Component, FIELD(secondsToWait), FIELD(eventToAchieveName),
              FIELD(achieveEventJustOnce), SERVICE(gameRestarter), SERVICE(checkableEventsProvider),
              OPERATION(BeginCountTime));

    void BeginCountTime() { countDown = true; }

private:
    void Start() override {
        secondsWaiting = static_cast<float>(secondsToWait);
        gameRestarter->OnEndGame.Subscribe(this, &AchieveCheckableEventOnTimePlaying::CancelCountDown);
        countDown = true;
    }
    void Update() override {
        if (!countDown)
            return;
        secondsWaiting -= Time::DeltaTime();
        if (secondsWaiting <= 0)
            AchieveEvent();
    }
    void AchieveEvent() {
        const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(eventToAchieveName);
        if (achieveEventJustOnce && event->Achieved())
            return;
        event->Achieve();
        countDown = false;
    }
    void CancelCountDown() { countDown = false; }
    void OnDestroy() override { countDown = false; }
};

} // namespace Tolbarrows::Game::Environment

namespace Tolbarrows::Game::Interaction {

/// Achieves its result at the Nth achievement of an event and at every one after. A reset is announced before the
/// count drops, so its listeners still read the old count.
class AchieveCheckableEventOnAchieveCheckableEventCounter final : public Component, public virtual ICounter {
    int counter = 0;
    std::string checkableEventToAchieve;
    std::string checkableEventToCheck;
    int count = 0;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnAchieveCheckableEventCounter, Component, FIELD(counter),
              FIELD(checkableEventToAchieve), FIELD(checkableEventToCheck), SERVICE(checkableEventsProvider));

    int CurrentCount() const override { return count; }
    void ResetCounter() override {
        OnResetCount();
        count = 0;
    }

private:
    void Start() override {
        count = 0;
        checkableEventsProvider->GetCheckableEvent(checkableEventToCheck)
            ->OnAchieve.Subscribe(this, &AchieveCheckableEventOnAchieveCheckableEventCounter::AddCount);
    }
    void AddCount() {
        ++count;
        OnCount(count);
        // A listener of the count may have reset it.
        if (count >= counter)
            checkableEventsProvider->GetCheckableEvent(checkableEventToAchieve)->Achieve();
    }
};

/// The shared start of the list combinators: both handlers on every listed event, in order.
class MultipleCheckableEventsCombinator : public Component {
protected:
    List<std::string> eventsToCheckName;
    std::string achieveEventNameOnAchievedAllEvents;
    int count = 0;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    void Start() override { Subscribe(); }
    virtual void Subscribe() {
        for (const std::string& name : eventsToCheckName) {
            const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(name);
            event->OnAchieve.Subscribe(this, &MultipleCheckableEventsCombinator::EventCheckableOnAchieve);
            event->OnFail.Subscribe(this, &MultipleCheckableEventsCombinator::EventCheckableOnFail);
        }
    }
    virtual void EventCheckableOnAchieve() = 0;
    virtual void EventCheckableOnFail() = 0;

    Ref<ICheckableSimpleEvent> Result() {
        return checkableEventsProvider->GetCheckableEvent(achieveEventNameOnAchievedAllEvents);
    }
    int CountAchieved() {
        int achieved = 0;
        for (const std::string& name : eventsToCheckName)
            achieved += checkableEventsProvider->GetCheckableEvent(name)->Achieved() ? 1 : 0;
        return achieved;
    }

public:
    COMPONENT(MultipleCheckableEventsCombinator, Component, FIELD(eventsToCheckName),
              FIELD(achieveEventNameOnAchievedAllEvents), SERVICE(checkableEventsProvider));
};

/// Any of: each achievement of a listed event achieves the result; with `subtractFailEvents`, the result fails once
/// none is achieved any more.
class AchieveCheckableEventIfAnyCheckableEventIsAchieved final : public MultipleCheckableEventsCombinator {
    bool subtractFailEvents = false;

public:
    COMPONENT(AchieveCheckableEventIfAnyCheckableEventIsAchieved, MultipleCheckableEventsCombinator,
              FIELD(subtractFailEvents));

protected:
    void EventCheckableOnAchieve() override { Result()->Achieve(); }
    void EventCheckableOnFail() override {
        if (!subtractFailEvents)
            return;
        count = eventsToCheckName.Count() - CountAchieved();
        if (count == eventsToCheckName.Count())
            Result()->Fail();
    }
};

/// All of, by the events' states. Without `substractFailEvents` the result is achieved at most once.
class AchieveCheckableEventOnCheckMultipleCheckableEvents final : public MultipleCheckableEventsCombinator {
    bool failCheckableOnSubstract = false;
    bool substractFailEvents = false;
    bool done = false;
    List<Ref<ICheckableSimpleEvent>> checkables;
    Ref<ICheckableSimpleEvent> checkableToAchieve;

public:
    COMPONENT(AchieveCheckableEventOnCheckMultipleCheckableEvents, MultipleCheckableEventsCombinator,
              FIELD(failCheckableOnSubstract), FIELD(substractFailEvents));

protected:
    void Subscribe() override {
        checkables.Clear();
        for (const std::string& name : eventsToCheckName) {
            const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(name);
            checkables.Add(event);
            event->OnAchieve.Subscribe(this,
                                       &AchieveCheckableEventOnCheckMultipleCheckableEvents::EventCheckableOnAchieve);
            event->OnFail.Subscribe(this, &AchieveCheckableEventOnCheckMultipleCheckableEvents::EventCheckableOnFail);
        }
        checkableToAchieve = Result();
    }
    void EventCheckableOnAchieve() override {
        count = 0;
        for (const Ref<ICheckableSimpleEvent>& event : checkables)
            count += event->Achieved() ? 1 : 0;
        if (count == eventsToCheckName.Count() && !checkableToAchieve->Achieved() && (substractFailEvents || !done)) {
            checkableToAchieve->Achieve();
            done = true;
        }
    }
    void EventCheckableOnFail() override {
        if (!failCheckableOnSubstract)
            return;
        count = 0;
        for (const Ref<ICheckableSimpleEvent>& event : checkables)
            count += event->Achieved() ? 0 : 1;
        // Once no listed event is achieved, a result that still is must fail too, or a one-event list never fails it.
        if (count != eventsToCheckName.Count() || checkableToAchieve->Achieved())
            checkableToAchieve->Fail();
    }
};

/// All of, by counting achievements: repeats of one event count, and a fail takes one off with `subtractFailEvents`.
class AchieveEventOnAchieveMultipleCheckableEvents final : public MultipleCheckableEventsCombinator {
    bool subtractFailEvents = false;

public:
    COMPONENT(AchieveEventOnAchieveMultipleCheckableEvents, MultipleCheckableEventsCombinator,
              FIELD(subtractFailEvents));

protected:
    void EventCheckableOnAchieve() override {
        ++count;
        if (count == eventsToCheckName.Count() && !achieveEventNameOnAchievedAllEvents.empty())
            Result()->Achieve();
    }
    void EventCheckableOnFail() override {
        if (subtractFailEvents)
            --count;
    }
};

} // namespace Tolbarrows::Game::Interaction
