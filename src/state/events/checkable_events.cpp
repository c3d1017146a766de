#include "state/events/checkable_events.h"

namespace Tolbarrows::Data {

void CheckableEvent::Achieve() {
    achieved = true;
    Log::Info("Achieved event: " + name);
    try {
        OnAchieve();
    } catch (...) {
        // Listeners of a flag must not stop the one who achieves it; the rest of this notification is skipped.
    }
}

void CheckableEvent::Fail() {
    Log::Info("Failed event: " + name);
    achieved = false;
    try {
        OnFail();
    } catch (...) {
    }
}

Ref<ICheckableSimpleEvent> CheckableEventsProvider::GetCheckableEvent(std::string name) {
    for (const Shared<CheckableEvent>& found : checkableEvents)
        if (found->Name() == name)
            return found;
    const Shared<CheckableEvent> created = checkableEvents.Add(MakeShared<CheckableEvent>(name));
    OnAddCheckableEvent(name);
    return created;
}

void CheckableEventsProvider::Reset() {
    // The flags of the game before last are let go now that the objects of that game that held them are gone.
    KeepHeldFlags(forgotten);
    forgotten.AddRange(checkableEvents);
    checkableEvents.Clear();
}

void OnAchieveCheckableEvent::Start() {
    checkableEventsProvider->GetCheckableEvent(checkableEventToCheck)
        ->OnAchieve.Subscribe(this, &OnAchieveCheckableEvent::OnAchieveBehaviour);
}

void OnAchieveCheckableEvent::OnDestroy() {
    if (checkableEventsProvider)
        checkableEventsProvider->GetCheckableEvent(checkableEventToCheck)
            ->OnAchieve.Unsubscribe(this, &OnAchieveCheckableEvent::OnAchieveBehaviour);
}

void OnFailCheckableEvent::Start() {
    checkableEventsProvider->GetCheckableEvent(checkableEventToCheck)
        ->OnFail.Subscribe(this, &OnFailCheckableEvent::OnFailBehaviour);
}

void OnFailCheckableEvent::OnDestroy() {
    if (checkableEventsProvider)
        checkableEventsProvider->GetCheckableEvent(checkableEventToCheck)
            ->OnFail.Unsubscribe(this, &OnFailCheckableEvent::OnFailBehaviour);
}

CheckableEventDebug::CheckableEventDebug(const Ref<ICheckableSimpleEvent>& checkableEvent)
    : name(checkableEvent->Name()) {
    checkableEvent->OnAchieve.Subscribe(this, [this] { achieved = true; });
    checkableEvent->OnFail.Subscribe(this, [this] { achieved = false; });
}

void CheckableEventsDebugger::Awake() {
    checkableEvents.Clear();
    if (checkableEventsProvider)
        checkableEventsProvider->OnAddCheckableEvent.Subscribe(this, &CheckableEventsDebugger::HandleAddCheckableEvent);
}

void CheckableEventsDebugger::HandleAddCheckableEvent(const std::string& eventName) {
    checkableEvents.Add(MakeShared<CheckableEventDebug>(checkableEventsProvider->GetCheckableEvent(eventName)));
    // A stable order by name: each entry goes after every entry whose name is not greater.
    sortedcheckables.Clear();
    for (const Shared<CheckableEventDebug>& entry : checkableEvents) {
        int at = sortedcheckables.Count();
        while (at > 0 && entry->name < sortedcheckables[at - 1]->name)
            --at;
        sortedcheckables.Insert(at, entry);
    }
    sortedCheckableEvents.Clear();
    for (const Shared<CheckableEventDebug>& entry : sortedcheckables)
        sortedCheckableEvents.Add(entry);
}

} // namespace Tolbarrows::Data
