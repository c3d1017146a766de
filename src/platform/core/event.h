#pragma once

#include "platform/core/counted.h"
#include "platform/core/object.h"

#include <array>
#include <bit>
#include <type_traits>
#include <vector>

namespace Engine {

/// Names one subscription, so that a closure can be removed again.
enum class Subscription : std::uint64_t { none };

/// What all events share, whatever they carry.
class EventBase {
public:
    /// Removes the latest subscription of that object and method. Removing an absent one is harmless.
    template <class Owner, class Method, class Class>
    void Unsubscribe(Owner* owner, Method Class::* method) {
        Remove(FindLast(owner, KeyOf(method)));
    }
    void Unsubscribe(Subscription subscription) { Remove(subscription); }
    /// Removes every subscription of one owner.
    void UnsubscribeAll(const Object* owner);
    void Clear() { handlers = {}; }

    int ListenerCount() const;
    /// Of all events together: a count that keeps growing shows a leak.
    static int LiveSubscriptions();

protected:
    using MethodKey = std::array<std::uintptr_t, 2>;

    struct Handler : Detail::Counted {
        Handler();
        virtual ~Handler();

        Lifeline owner;
        MethodKey method{};
        Subscription id;
    };

    /// A handler with what a raise reads of it kept beside it rather than behind it: where its owner's life is told,
    /// and the function that calls it.
    struct Entry {
        Detail::CountedPointer<Handler> handler;
        Object* const* owner;
        void (*call)();

        Handler* operator->() const noexcept { return handler.Get(); }
    };

    // A raise holds on to the list it began with; a change during the raise makes a new one.
    struct HandlerList : Detail::Counted {
        std::vector<Entry> items;
    };

    // The raise's own hold on its list. Freeing a list that a raise held last is rare and done out of line, so that
    // what a raise costs stays small enough to be written where the event is raised.
    class RaiseHold {
    public:
        explicit RaiseHold(HandlerList& list) noexcept : list(list) { ++list.holders; }
        RaiseHold(const RaiseHold&) = delete;
        ~RaiseHold() {
            if (--list.holders == 0)
                Free(&list);
        }

    private:
        HandlerList& list;
    };
    static void Free(HandlerList* list) noexcept;

    template <class Method, class Class>
    static MethodKey KeyOf(Method Class::* method) {
        return std::bit_cast<MethodKey>(method);
    }

    Subscription Add(Detail::CountedPointer<Handler> handler, void (*call)());
    void AddAllOf(const EventBase& other);
    Subscription FindLast(const Object* owner, const MethodKey& method) const;

    Detail::CountedPointer<HandlerList> handlers;

private:
    void Remove(Subscription subscription);
    std::vector<Entry>& Writable();
};

/// A multicast callback, raised by calling it. Handlers run in subscription order, from a snapshot taken when the raise
/// begins; an exception ends the raise and reaches the raiser. A subscription ends when its owner is destroyed.
/// A handler takes all the arguments or none, and if it answers a task, that task is detached.
template <class... Arguments>
class Event : public EventBase {
public:
    template <class Owner, class Method, class Class>
    Subscription Subscribe(Owner* owner, Method Class::* method) {
        return Attach(owner, KeyOf(method), [target = static_cast<Class*>(owner), method](const Arguments&... values) {
            if constexpr (std::is_invocable_v<decltype(method), Class*, const Arguments&...>)
                (void)(target->*method)(values...);
            else
                (void)(target->*method)();
        });
    }

    template <class Closure>
        requires(!std::is_member_pointer_v<Closure>)
    Subscription Subscribe(const Object* owner, Closure closure) {
        return Attach(owner, {}, [closure = std::move(closure)](const Arguments&... values) mutable {
            if constexpr (std::is_invocable_v<Closure&, const Arguments&...>)
                (void)closure(values...);
            else
                (void)closure();
        });
    }

    /// Subscribes unless that object and method are subscribed already.
    template <class Owner, class Method, class Class>
    void SubscribeUnique(Owner* owner, Method Class::* method) {
        if (FindLast(owner, KeyOf(method)) == Subscription::none)
            Subscribe(owner, method);
    }

    /// Adds the subscribers that `other` has now.
    void AddSubscribersOf(const Event& other) { AddAllOf(other); }

    [[gnu::always_inline]] void operator()(const Arguments&... values) const {
        HandlerList* const snapshot = handlers.Get();
        if (!snapshot)
            return;
        const RaiseHold hold(*snapshot);
        OnBehalfOf acting(nullptr);
        for (const Entry& entry : snapshot->items)
            if (const Object* owner = *entry.owner) {
                acting.Switch(owner);
                reinterpret_cast<Call*>(entry.call)(*entry.handler.Get(), values...);
            }
    }

private:
    // A plain function pointer rather than a virtual call: a raise then costs little more than a `std::function`.
    using Call = void(Handler&, const Arguments&...);

    template <class Function>
    struct Bound final : Handler {
        explicit Bound(Function function) : function(std::move(function)) {}
        static void Invoke(Handler& self, const Arguments&... values) { static_cast<Bound&>(self).function(values...); }

        Function function;
    };

    template <class Function>
    Subscription Attach(const Object* owner, MethodKey method, Function function) {
        if (!owner)
            throw MissingReference(typeid(Object));
        Detail::CountedPointer<Handler> handler = new Bound<Function>(std::move(function));
        handler->owner = owner->Life();
        handler->method = method;
        Call* call = &Bound<Function>::Invoke;
        return Add(std::move(handler), reinterpret_cast<void (*)()>(call));
    }
};

} // namespace Engine
