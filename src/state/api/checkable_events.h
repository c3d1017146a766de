#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Data {
class IAssetData;
}

namespace Tolbarrows::Data {

/// A named progress flag of the current game. `Fail` clears it and notifies on every call, also when nothing changes.
class ICheckableEvent : public virtual Object {
public:
    Event<> OnFail;

    virtual std::string Name() const = 0;
    virtual bool Achieved() const = 0;
    /// Logs "Failed event: " and the name.
    virtual void Fail() = 0;
};

/// A flag without a value. `Achieve` logs "Achieved event: " and the name and notifies on every call; an exception of a
/// subscriber is swallowed and the subscribers after it are not called in that notification.
class ICheckableSimpleEvent : public virtual ICheckableEvent {
public:
    Event<> OnAchieve;

    virtual void Achieve() = 0;
};

/// A flag that hands a value to its subscribers. The value is not stored; typed events log nothing and let subscriber
/// exceptions through.
template <class T>
class ICheckableTypedEvent : public virtual ICheckableEvent {
public:
    Event<T> OnAchieve;

    virtual void Achieve(T value) = 0;
};

/// The registry of flags by exact name. The first request for a name creates the flag unachieved; `Reset` forgets
/// every flag, and subscriptions made on the old flags stay on them.
class ICheckableEventsProvider : public virtual Object {
public:
    /// The name of each flag it creates.
    Event<std::string> OnAddCheckableEvent;

    virtual Ref<ICheckableSimpleEvent> GetCheckableEvent(std::string name) = 0;
    virtual void Reset() = 0;
};

/// A second registry of the same kind, which the end-of-game reset leaves alone.
class IPersistentCheckableEventsProvider : public virtual ICheckableEventsProvider {};

/// The registry of typed flags, bound for int, float, bool, scene object and `IAssetData`; objects travel as handles,
/// as in `ICheckableTypedEventsProvider<Ref<IAssetData>>`. It announces nothing.
template <class T>
class ICheckableTypedEventsProvider : public virtual Object {
public:
    virtual Ref<ICheckableTypedEvent<T>> GetCheckableEvent(std::string name) = 0;
    virtual void Reset() = 0;
};

} // namespace Tolbarrows::Data
