#pragma once

#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Environment {

/// A reaction to every achievement of one named event, and for some to every fail. It subscribes when it starts, so
/// an event achieved before does not trigger it.
class CheckableEventReaction : public Component {
protected:
    std::string eventToCheckName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    void Start() override { Subscribe(); }
    void Subscribe() {
        const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(eventToCheckName);
        event->OnAchieve.Subscribe(this, &CheckableEventReaction::EventCheckableOnAchieve);
        if (ReactsToFail())
            event->OnFail.Subscribe(this, &CheckableEventReaction::EventCheckableOnFail);
    }
    void Unsubscribe() {
        const Ref<ICheckableSimpleEvent> event = checkableEventsProvider->GetCheckableEvent(eventToCheckName);
        event->OnAchieve.Unsubscribe(this, &CheckableEventReaction::EventCheckableOnAchieve);
        event->OnFail.Unsubscribe(this, &CheckableEventReaction::EventCheckableOnFail);
    }

    virtual void EventCheckableOnAchieve() = 0;
    virtual void EventCheckableOnFail() {}
    virtual bool ReactsToFail() const { return false; }

public:
    COMPONENT(CheckableEventReaction, Component, FIELD(eventToCheckName), SERVICE(checkableEventsProvider));
};

} // namespace Tolbarrows::Game::Environment
