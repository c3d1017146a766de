/*
 * Keeps named flags in maps that fill on demand, and ties components to them by name. A lookup
 * creates a missing flag, so whoever subscribes and whoever raises may ask in either order and
 * still meet at one object, until a reset empties the maps.
 */
#include "state/events/q_events.h"

#include "state/events/checkable_events.h"

namespace Tolbarrows::Data {

Ref<IQSimpleEvent> QEventProvider::GetQEvent(std::string name) {
    // Indexing inserts an empty entry under a copy of the name, so the name itself can still be
    // moved into the new flag.
    Shared<IQSimpleEvent>& found = _simpleEvents[name];
    if (!found)
        found = MakeShared<QEvent>(std::move(name));
    return found;
}

Ref<IQEvent> QEventProvider::GetTypedQEvent(std::type_index type, std::string name, Maker make) {
    // Keying by type first keeps the caller's cast back to its typed interface matched to what
    // `make` built.
    Shared<IQEvent>& found = _typedEvents[type][name];
    if (!found)
        found = make(std::move(name));
    return found;
}

void QEventProvider::ResetAllQEvents() {
    KeepHeldFlags(forgotten);
    for (auto& [name, simple] : _simpleEvents)
        forgotten.Add(simple);
    for (auto& [type, events] : _typedEvents)
        for (auto& [name, typed] : events)
            forgotten.Add(typed);
    // Cleared only once `forgotten` shares ownership of each flag.
    _simpleEvents.clear();
    _typedEvents.clear();
}

void QEventsInstaller::InstallBindings(Container& container) {
    container.Bind<IQEventProvider>().To<QEventProvider>();
}

void OnAchieveQEvent::Start() {
    QEventsProvider->GetQEvent(QEventToCheck)->OnAchieve.Subscribe(this, &OnAchieveQEvent::OnAchieve);
}

void OnAchieveQEvent::OnDestroy() {
    if (QEventsProvider)
        QEventsProvider->GetQEvent(QEventToCheck)->OnAchieve.Unsubscribe(this, &OnAchieveQEvent::OnAchieve);
}

void OnFailQEvent::Start() {
    QEventsProvider->GetQEvent(QEventToCheck)->OnFail.Subscribe(this, &OnFailQEvent::OnFail);
}

void OnFailQEvent::OnDestroy() {
    if (QEventsProvider)
        QEventsProvider->GetQEvent(QEventToCheck)->OnFail.Unsubscribe(this, &OnFailQEvent::OnFail);
}

} // namespace Tolbarrows::Data
