#pragma once

#include "state/api/state_reactions.h"

namespace Tolbarrows::Data {

/// A progress flag without a value. Every `Achieve` and `Fail` logs and notifies, whatever the state was; a throwing
/// subscriber is dropped quietly and the subscribers after it miss that notification.
class CheckableEvent final : public virtual ICheckableSimpleEvent {
public:
    explicit CheckableEvent(std::string name) : name(std::move(name)) {}

    void Achieve() override;
    std::string Name() const override { return name; }
    bool Achieved() const override { return achieved; }
    void Fail() override;

private:
    const std::string name;
    bool achieved = false;
};

/// Of the flags that resets forgot, keeps those that a handle still leads to: nobody can raise the others again, and
/// kept, they added up game after game.
template <class Flag>
void KeepHeldFlags(List<Shared<Flag>>& forgotten) {
    List<Shared<Flag>> held;
    for (const Shared<Flag>& flag : forgotten)
        if (flag->Life().Holders() > 1)
            held.Add(flag);
    forgotten = std::move(held);
}

/// The registry of simple flags, searched in order of creation. Forgotten flags stay alive for whoever holds them, so a
/// reaction subscribed before a reset keeps its subscription on the old flag.
class CheckableEventsProvider : public Service, public virtual ICheckableEventsProvider {
public:
    Ref<ICheckableSimpleEvent> GetCheckableEvent(std::string name) override;
    void Reset() override;

    const List<Shared<CheckableEvent>>& CheckableEvents() const { return checkableEvents; }

private:
    List<Shared<CheckableEvent>> checkableEvents;
    List<Shared<CheckableEvent>> forgotten;
};

/// The same kind of registry, as a separate set of flags that the end of a game does not reset.
class PersistentCheckableEventsProvider final : public CheckableEventsProvider,
                                                public virtual IPersistentCheckableEventsProvider {};

/// A flag that hands a value to its subscribers without keeping it. It logs nothing and lets exceptions through.
template <class T>
class CheckableTypedEvent final : public virtual ICheckableTypedEvent<T> {
public:
    explicit CheckableTypedEvent(std::string name) : name(std::move(name)) {}

    void Achieve(T value) override {
        achieved = true;
        this->OnAchieve(value);
    }
    std::string Name() const override { return name; }
    bool Achieved() const override { return achieved; }
    void Fail() override {
        achieved = false;
        this->OnFail();
    }

private:
    const std::string name;
    bool achieved = false;
};

/// The registry of typed flags of one payload type; it announces nothing.
template <class T>
class CheckableTypedEventsProvider final : public Service, public virtual ICheckableTypedEventsProvider<T> {
public:
    Ref<ICheckableTypedEvent<T>> GetCheckableEvent(std::string name) override {
        for (const Shared<CheckableTypedEvent<T>>& found : checkableEvents)
            if (found->Name() == name)
                return found;
        return checkableEvents.Add(MakeShared<CheckableTypedEvent<T>>(std::move(name)));
    }
    void Reset() override {
        KeepHeldFlags(forgotten);
        forgotten.AddRange(checkableEvents);
        checkableEvents.Clear();
    }

private:
    List<Shared<CheckableTypedEvent<T>>> checkableEvents;
    List<Shared<CheckableTypedEvent<T>>> forgotten;
};

/// One line of the debugger: a flag's name and whether it is achieved, following its notifications.
class CheckableEventDebug final : public virtual Object {
public:
    CheckableEventDebug(const Ref<ICheckableSimpleEvent>& checkableEvent);

    std::string name;
    bool achieved = false;
};

/// Lists the flags created after it woke, in order of arrival and by name, and follows their state. It is a read-only
/// view for testers and never unsubscribes.
class CheckableEventsDebugger final : public Component {
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(CheckableEventsDebugger, Component, OPTIONAL_SERVICE(checkableEventsProvider));

    const List<Shared<CheckableEventDebug>>& CheckableEvents() const { return checkableEvents; }
    const List<Shared<CheckableEventDebug>>& SortedCheckableEvents() const { return sortedCheckableEvents; }

protected:
    void Awake() override;

private:
    void HandleAddCheckableEvent(const std::string& eventName);

    List<Shared<CheckableEventDebug>> checkableEvents;
    List<Shared<CheckableEventDebug>> sortedCheckableEvents;
    List<Shared<CheckableEventDebug>> sortedcheckables;
};

/// Holds a flag's name for testers' tools, which achieve or fail it by hand.
class AchieveOrFailEventByNameDevTool final : public Component {
    std::string eventName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveOrFailEventByNameDevTool, Component, FIELD(eventName), SERVICE(checkableEventsProvider));
};

} // namespace Tolbarrows::Data
